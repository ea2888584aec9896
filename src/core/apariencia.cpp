#include "apariencia.h"

#include "lienzo.h"
#include "numeros.h"
#include "platform/mensajes.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>

// The resources of a static library are registered by hand; the call must
// stand outside any namespace.
static void iniciaRecursos()
{
    static bool hecho = false;
    if (!hecho) {
        Q_INIT_RESOURCE(nucleo);
        hecho = true;
    }
}

namespace {

// The sort direction a list view keeps between clicks (0 ascending,
// 1 descending), as the list's own property.
const char *const kPropiedadOrden = "parvelOrdenListView";

} // namespace

QPixmap ImagenNoDisponible()
{
    iniciaRecursos();
    return QPixmap(QStringLiteral(":/IMGNO"));
}

void CargaImagenAjustada(const QString &ruta, QLabel *imagen, QLabel *imagenCarga, QWidget *marco,
                         short anchoMarco, short altoMarco)
{
    if (!imagen || !imagenCarga || !marco || altoMarco <= 0)
        return;
    if (!ruta.isEmpty()) {
        QPixmap foto;
        QFileInfo fi(ruta);
        if (!fi.isFile())
            fi.setFile(QString(ruta).replace(u'\\', u'/'));
        if (fi.isFile()) {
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
    const float proporcion = float(foto.width()) / float(foto.height());
    int izquierda = marco->x();
    int arriba = marco->y();
    int ancho = anchoMarco;
    int alto = altoMarco;
    if (float(anchoMarco) / float(altoMarco) >= proporcion) {
        ancho = int(EnteroPar(double(altoMarco) * proporcion));
        izquierda += int(EnteroPar((anchoMarco - ancho) / 2.0));
    } else {
        alto = int(EnteroPar(double(anchoMarco) / proporcion));
        arriba += int(EnteroPar((altoMarco - alto) / 2.0));
    }
    imagen->setScaledContents(true);
    imagen->setGeometry(izquierda, arriba, ancho, alto);
    imagen->setPixmap(foto);
    imagen->setVisible(true);
    imagen->repaint();
}

void AsignaFuente(Lienzo &Objeto, const QString &nombre, short tamano, bool cursiva, bool negrita)
{
    Objeto.SetFontName(nombre);
    Objeto.SetFontSize(tamano);
    Objeto.SetFontItalic(cursiva);
    Objeto.SetFontBold(negrita);
}

void AsignaFuente(QWidget *Objeto, const QString &nombre, short tamano, bool cursiva, bool negrita)
{
    if (!Objeto)
        return;
    QFont f = Objeto->font();
    f.setFamily(Lienzo::FuenteLibre(nombre));
    if (tamano > 0)
        f.setPointSize(tamano);
    f.setItalic(cursiva);
    f.setBold(negrita);
    Objeto->setFont(f);
}

short ExtraeRojo(int color)
{
    return short(color & 0xFF);
}

short ExtraeVerde(int color)
{
    return short((color >> 8) & 0xFF);
}

short ExtraeAzul(int color)
{
    return short((color >> 16) & 0xFF);
}

short CalculaMedidasImpresion(Lienzo &Impresora, short &MargenX, short &MargenY, short &AltoGraf,
                              short &AnchoGraf)
{
    if (!Impresora.Disponible()) {
        Mensajes::MsgBox(QStringLiteral("No se ha podido conectar con una Impresora"), Mensajes::vbExclamation);
        return 0;
    }
    const double ancho = Impresora.ScaleWidth();
    const long long margen = EnteroPar(ancho / 8);
    const long long anchoGraf = EnteroPar(ancho - 2.0 * double(margen));
    MargenX = MargenY = short(margen);
    AnchoGraf = short(anchoGraf);
    AltoGraf = short(EnteroPar(double(anchoGraf) / 2));
    return 1;
}

short CalculaMedidasImpresion(short &MargenX, short &MargenY, short &AltoGraf, short &AnchoGraf)
{
    return CalculaMedidasImpresion(Lienzo::ImpresoraSistema(), MargenX, MargenY, AltoGraf, AnchoGraf);
}

void MarcaTodosLista(QListWidget *lista, bool seleccionado)
{
    if (!lista || lista->count() == 0)
        return;
    lista->setUpdatesEnabled(false);
    for (int i = 0; i < lista->count(); ++i)
        lista->item(i)->setSelected(seleccionado);
    lista->setUpdatesEnabled(true);
}

void OrdenaListView(QTreeWidget *lista, int columnaPulsada, short &columnaEnUso)
{
    if (!lista || lista->topLevelItemCount() == 0 || columnaPulsada < 1
        || columnaPulsada > lista->columnCount())
        return;
    int orden = lista->property(kPropiedadOrden).toInt();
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
    const QList<QTreeWidgetItem *> elegidos = lista->selectedItems();
    if (QTreeWidgetItem *actual = elegidos.isEmpty() ? lista->currentItem() : elegidos.first())
        lista->scrollToItem(actual);
}
