/*
 * Builds and serves the list view of a treatment's lines. One function sets the headings and
 * column widths, and another refills the rows from a clAplicacion and gives them the picture of
 * their line kind. Pictures are drawn in code as a coloured square with a letter, so no image
 * files are read. A separate key handler turns Enter and Esc into the caller's choose and hide
 * callbacks.
 */
#include "listaproductos_ventanas.h"

#include "claplicacion.h"

#include "core/listas_ventanas.h"
#include "platform/twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

namespace {

// A small picture: a coloured square with a letter (toolbar and list icons).
QIcon Icono(const QString &letra, const QColor &color)
{
    QPixmap p(16, 16);
    // A new QPixmap has undefined contents, so it is cleared first; otherwise the corners outside
    // the rounded square could show garbage.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(color);
    g.setPen(color.darker(140));
    g.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setBold(true);
    f.setPixelSize(11);
    g.setFont(f);
    g.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letra);
    return QIcon(p);
}

} // namespace

QIcon IconoLineaAplicacion(const QString &tipo)
{
    if (tipo == QLatin1String("TRATFP1"))
        return Icono(QStringLiteral("I"), QColor(190, 50, 40));
    if (tipo == QLatin1String("TRATFP2"))
        return Icono(QStringLiteral("F"), QColor(40, 90, 180));
    if (tipo == QLatin1String("TRATFP3"))
        return Icono(QStringLiteral("O"), QColor(110, 110, 110));
    if (tipo == QLatin1String("TRATFP4"))
        return Icono(QStringLiteral("H"), QColor(40, 140, 60));
    // Any other kind ends here, "FERTI" included, so an unknown kind still gets a picture.
    return Icono(QStringLiteral("A"), QColor(150, 100, 40));
}

void PreparaListaProductos(QTreeWidget *Lista)
{
    QStringList titulos;
    for (const char *t : clAplicacion::TitulosColumnas)
        titulos << QString::fromUtf8(t);
    Lista->setHeaderLabels(titulos);
    // Never narrower than its heading.
    const QFontMetrics medida(Lista->header()->font());
    // The loop runs over the widths but also reads titulos.at(i), so there must be at least as
    // many titles as widths.
    for (int i = 0; i < int(clAplicacion::AnchosColumnas.size()); ++i)
        Lista->setColumnWidth(i, std::max(PixelesDeTwips(clAplicacion::AnchosColumnas[size_t(i)]),
                                          medida.horizontalAdvance(titulos.at(i)) + 16));
    AnchoSegunContenido(Lista);
}

void MuestraLineasAplicacion(QTreeWidget *Lista, clAplicacion &Aplicacion)
{
    Lista->clear();
    QList<FilaVista> filas;
    if (Aplicacion.ListaProductos(filas) <= 0)
        return;
    AnadeFilas(Lista, filas);
    // Pictures are matched to rows by position, which relies on the list having been emptied above
    // and on the rows standing in the order of filas.
    for (int i = 0; i < Lista->topLevelItemCount() && i < filas.size(); ++i)
        Lista->topLevelItem(i)->setIcon(0, IconoLineaAplicacion(filas[i].imagen));
}

bool TeclaDeListaEleccion(QEvent *Evento, const std::function<void()> &Elige, const std::function<void()> &Oculta)
{
    // The cast is unchecked: the caller must pass a key event and nothing else.
    const int tecla = static_cast<QKeyEvent *>(Evento)->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        Elige();
        return true;
    }
    if (tecla == Qt::Key_Escape) {
        Oculta();
        return true;
    }
    return false;
}
