/*
 * Applies pictures, fonts, sorting and screen placement to Qt widgets. OrdenaAlPulsar ties header
 * clicks to OrdenaListView, which keeps the direction as a property of the list and the column in
 * the caller's variable. Both forms of AjustaLetra measure their own room and share one shrinking
 * loop. ColocaEnPantallaAncha takes its rectangle from ColocacionPantallaAncha and leaves the move
 * to ColocaMarco, which also adds an event filter that settles the layout when the window is
 * shown.
 */
#include "apariencia_ventanas.h"

#include "apariencia.h"
#include "lienzo.h"
#include "platform/dialogoarchivo.h"
#include "platform/twips.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

#include <algorithm>

namespace {

// The sort direction a list view keeps between clicks (0 ascending,
// 1 descending), as the list's own property.
const char *const kPropiedadOrden = "parvelOrdenListView";

} // namespace

void CargaImagenAjustada(const QString &ruta, QLabel *imagen, QLabel *imagenCarga, QWidget *marco,
                         short anchoMarco, short altoMarco)
{
    if (!imagen || !imagenCarga || !marco || altoMarco <= 0)
        return;
    // imagenCarga holds the picture at full size and imagen shows it scaled. An empty path skips
    // the loading and fits the picture already held, for instance after the frame has changed
    // size.
    if (!ruta.isEmpty()) {
        QPixmap foto;
        QFileInfo fi(ruta);
        if (!fi.isFile())
            fi.setFile(QString(ruta).replace(u'\\', u'/'));
        if (fi.isFile()) {
            // A file that exists but cannot be read leaves both labels as they were; only a
            // missing file brings up the replacement picture.
            if (!foto.load(fi.absoluteFilePath()))
                return;
        } else {
            foto = ImagenNoDisponible();
        }
        if (foto.isNull())
            return;
        imagenCarga->setPixmap(foto);
        imagenCarga->resize(foto.size());
    }
    const QPixmap foto = imagenCarga->pixmap();
    if (foto.isNull() || foto.height() <= 0)
        return;
    imagen->setScaledContents(true);
    // The frame's position is relative to its parent, so the picture lands on the frame when
    // imagen has that same parent.
    imagen->setGeometry(RectanguloAjustado(foto.size(), marco->pos(), anchoMarco, altoMarco));
    imagen->setPixmap(foto);
    imagen->setVisible(true);
    imagen->repaint();
}

void AsignaFuente(QWidget *Objeto, const QString &nombre, short tamano, bool cursiva, bool negrita)
{
    if (!Objeto)
        return;
    QFont f = Objeto->font();
    f.setFamily(Lienzo::FuenteLibre(nombre));
    // A size of 0 or less keeps the widget's present size, as Qt accepts only point sizes above 0.
    if (tamano > 0)
        f.setPointSize(tamano);
    f.setItalic(cursiva);
    f.setBold(negrita);
    Objeto->setFont(f);
}

void MarcaTodosLista(QListWidget *lista, bool seleccionado)
{
    if (!lista || lista->count() == 0)
        return;
    lista->setUpdatesEnabled(false);
    for (int i = 0; i < lista->count(); ++i) {
        QListWidgetItem *item = lista->item(i);
        item->setSelected(seleccionado);
        if (item->flags() & Qt::ItemIsUserCheckable)
            item->setCheckState(seleccionado ? Qt::Checked : Qt::Unchecked);
    }
    lista->setUpdatesEnabled(true);
}

void OrdenaAlPulsar(QTreeWidget *lista, short *columnaEnUso)
{
    lista->header()->setSectionsClickable(true);
    // The header counts columns from 0 and OrdenaListView from 1. The lambda keeps the pointer, so
    // the caller's variable has to live as long as the list.
    QObject::connect(lista->header(), &QHeaderView::sectionClicked, lista,
                     [lista, columnaEnUso](int columna) { OrdenaListView(lista, columna + 1, *columnaEnUso); });
}

void OrdenaListView(QTreeWidget *lista, int columnaPulsada, short &columnaEnUso)
{
    if (!lista || lista->topLevelItemCount() == 0 || columnaPulsada < 1
        || columnaPulsada > lista->columnCount())
        return;
    int orden = lista->property(kPropiedadOrden).toInt();
    // columnaPulsada counts from 1 and columnaEnUso from 0: with 2 in use, pressing column 3 turns
    // the direction round, while pressing column 1 starts again in ascending order.
    if (columnaPulsada == columnaEnUso + 1)
        orden = orden == 0 ? 1 : 0;
    else
        orden = 0;
    columnaEnUso = short(columnaPulsada - 1);
    lista->setProperty(kPropiedadOrden, orden);
    const Qt::SortOrder qorden = orden == 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
    lista->sortItems(columnaEnUso, qorden);
    lista->header()->setSortIndicatorShown(true);
    lista->header()->setSortIndicator(columnaEnUso, qorden);
    // Sorting can carry the selected row out of sight, so the list scrolls to it, or to the
    // current row when none is selected.
    const QList<QTreeWidgetItem *> elegidos = lista->selectedItems();
    if (QTreeWidgetItem *actual = elegidos.isEmpty() ? lista->currentItem() : elegidos.first())
        lista->scrollToItem(actual);
}

QString EligeFicheroLogo(QWidget *padre, const QString &Tipo)
{
    const QString ruta = DialogoArchivo::Abrir(padre, QStringLiteral("Logotipo ") + Tipo, QString(),
                                               QStringLiteral("Imágenes (*.bmp;*.dib;*.jpg;*.gif)|*.bmp;*.dib;*.jpg;*.gif"));
    return !ruta.isEmpty() && QFileInfo(ruta).isFile() ? ruta : QString();
}

QPushButton *BotonComando(QWidget *padre, const QString &texto)
{
    auto *b = new QPushButton(texto, padre);
    b->setAutoDefault(false);
    return b;
}

QPushButton *BotonFoco()
{
    auto *b = new QPushButton;
    b->setObjectName(QStringLiteral("cmdDummy"));
    b->setFlat(true);
    b->setFixedSize(1, 1);
    b->setAutoDefault(false);
    return b;
}

namespace {
// ancho: the room for the text; sangria, true for a framed label without an
// indent of its own, which keeps half an "x" of its letter before the text.
void ajustaLetra(QWidget *w, const QString &texto, int ancho, QFont base, bool sangria = false)
{
    const auto sobra = [&](const QFont &letra) {
        const QFontMetrics m(letra);
        return m.horizontalAdvance(texto) + (sangria ? m.horizontalAdvance(QLatin1Char('x')) / 2 : 0) > ancho;
    };
    // Half a point goes at each turn and never below 6, even if the text still does not fit: 7
    // goes to 6.5 and then 6. A font sized in pixels reports -1 points and keeps its size.
    for (qreal puntos = base.pointSizeF(); puntos > 6 && sobra(base);) {
        puntos = std::max<qreal>(6, puntos - 0.5);
        base.setPointSizeF(puntos);
    }
    w->setFont(base);
}
} // namespace

void AjustaLetra(QLabel *etiqueta, QFont base)
{
    // A negative indent is Qt's mark for an automatic one; only then, and with a frame, does the
    // half "x" count. An explicit indent is taken off the width instead.
    const int indent = etiqueta->indent();
    ajustaLetra(etiqueta, etiqueta->text(),
                etiqueta->contentsRect().width() - 2 * etiqueta->margin() - std::max(indent, 0), base,
                indent < 0 && etiqueta->frameWidth() > 0);
}

void AjustaLetra(QLineEdit *caja, QFont base)
{
    ajustaLetra(caja, caja->text(), caja->width() - 6, base);
}

QRect ColocacionPantallaAncha(const QRect &pantalla)
{
    // The empty rectangle tells ColocaEnPantallaAncha to leave the window alone. On wider screens
    // the width follows the height: 1000 pixels high gives 1300 wide.
    if (pantalla.width() <= PixelesDeTwips(19200))
        return QRect();
    const int alto = pantalla.height() - PixelesDeTwips(600);
    return QRect(pantalla.topLeft(), QSize(int(alto * 1.3), alto));
}

bool ColocaEnPantallaAncha(QWidget *ventana)
{
    const QScreen *pantalla = ventana ? ventana->screen() : nullptr;
    const QRect r = pantalla ? ColocacionPantallaAncha(pantalla->geometry()) : QRect();
    if (r.isEmpty())
        return false;
    // The maximized or full-screen state has to go first, as it would otherwise govern the
    // window's size and place.
    ventana->setWindowState(ventana->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    ColocaMarco(ventana, r);
    return true;
}

namespace {
// Lays a window out fully as it is shown, before it is mapped. Its children
// lay themselves out as they show; a window that grows from that once mapped
// asks the window manager for the new size while it frames it, and the
// window manager then takes the point given to move() as the client area's,
// with the title bar above it.
class TamanoAlMostrar : public QObject
{
public:
    explicit TamanoAlMostrar(QWidget *ventana)
        : QObject(ventana)
    {
        // ColocaMarco looks for this name among the window's children, so a window placed several
        // times gets a single filter. The window owns it and deletes it.
        setObjectName(QStringLiteral("parvelTamanoAlMostrar"));
        ventana->installEventFilter(this);
    }

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == parent() && evento->type() == QEvent::Show) {
            auto *ventana = static_cast<QWidget *>(objeto);
            // The filter runs before the window handles its own Show event. Layout requests still
            // queued are delivered now, then the window's layout is applied, so its size is
            // settled in time. Returning false lets the event go on to the window.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (QLayout *capa = ventana->layout())
                capa->activate();
        }
        return false;
    }
};
} // namespace

void ColocaMarco(QWidget *ventana, const QRect &zona)
{
    ventana->resize(zona.size());
    ventana->move(zona.topLeft());
    if (!ventana->findChild<TamanoAlMostrar *>(QStringLiteral("parvelTamanoAlMostrar"), Qt::FindDirectChildrenOnly))
        new TamanoAlMostrar(ventana);
}

QIcon IconoEstandar(const QStyle *estilo, QStyle::StandardPixmap sp)
{
    // Icons are made once for each style name and pixmap number and kept until the program ends; a
    // change of style gives another key and so a new icon.
    static QHash<QString, QIcon> hechos;
    const QString clave = estilo->name() + QLatin1Char('|') + QString::number(int(sp));
    auto it = hechos.constFind(clave);
    if (it == hechos.cend())
        it = hechos.insert(clave, estilo->standardIcon(sp));
    return *it;
}
