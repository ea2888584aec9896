/*
 * Shows one treatment application read-only and turns clicks into requests for the application
 * card. Construye has to place the fields first, because frmHojaCampos ignores text for a field it
 * has not created. Carga then fills the record bar from m_registros; the position chosen there
 * reaches AbreRegistro, which reads the rows into RecAplicacion, and MuestraAplicacion spreads
 * them over the fields, the product list and the conditions label. The bar and m_registros hold
 * the same entries in the same order, so a position in one is valid in the other.
 */
#include "frmhojaaplicaciones.h"

#include "frmbarraregistros.h"
#include "frmhojacampos.h"
#include "pulsacion.h"

#include "core/apariencia_ventanas.h"
#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/literales.h"
#include "core/registroventanas.h"
#include "core/terminaprograma.h"
#include "model/registrosdia_ventanas.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/twips.h"
#include "treatments/listaproductos_ventanas.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

using namespace Globales;

namespace {
// In twips, as are the rectangles of the layout; they are converted to pixels where they are
// handed to Qt.
constexpr int AnchoMarco = 11770, AltoMarco = 6630;

// The label starts hidden and appears only if Construye finds a valid rectangle for it. Without
// setAutoFillBackground the grey Window colour would not be painted.
QLabel *Unidad(QWidget *padre, const QString &texto)
{
    auto *l = new QLabel(texto, padre);
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    l->setPalette(p);
    l->hide();
    return l;
}
} // namespace

frmHojaAplicaciones::frmHojaAplicaciones(VentanaHojas &ventana, QWidget *padre) : QWidget(padre), m_ventana(ventana)
{
    using namespace PlantillaAplicacion;
    setObjectName(QStringLiteral("fraDatos5"));
    AsignaFuente(this, QStringLiteral("MS Sans Serif"), 8, false, false);
    setFixedSize(PixelesDeTwips(AnchoMarco), PixelesDeTwips(AltoMarco));

    m_barra = new frmBarraRegistros(5, this);
    m_barra->move(PixelesDeTwips(195), PixelesDeTwips(PlantillaBarra::Arriba));
    m_barra->FijaTitulo(QStringLiteral("Nº y Fecha:"));
    m_campos = new frmHojaCampos(this);
    m_ha = Unidad(this, QStringLiteral(" Ha"));
    m_ha->setObjectName(QStringLiteral("lblHa"));
    m_porc = Unidad(this, QStringLiteral("  %"));
    m_condiciones = new QLabel(QStringLiteral("condiciones"), this);
    m_condiciones->setObjectName(QStringLiteral("lblCondiciones"));
    m_condiciones->setCursor(Qt::PointingHandCursor);
    m_condiciones->hide();
    new Pulsacion(m_condiciones, [this] { pideFicha(QString()); });
    m_productos = new QTreeWidget(this);
    m_productos->setObjectName(QStringLiteral("lvwProductos"));
    m_productos->setRootIsDecorated(false);
    m_productos->setGeometry(PixelesDeTwips(QRect(IzqProductos, ArribaProductos, AnchoProductos, AltoProductos)));
    PreparaListaProductos(m_productos);
    m_incidencia = new QLabel(this);
    m_incidencia->setObjectName(QStringLiteral("lblIncidenciaA"));
    m_incidencia->setGeometry(PixelesDeTwips(QRect(195, 5505, AnchoProductos, 255)));
    // A widget of no size that can hold the focus. After the bar navigates, the focus comes here,
    // and the keys this widget ignores travel up to keyPressEvent of the sheet.
    m_foco = new QWidget(this);
    m_foco->setFocusPolicy(Qt::StrongFocus);
    m_foco->setGeometry(0, 0, 0, 0);

    HabilitaEdicion(true);
    connect(m_barra, &frmBarraRegistros::registroElegido, this, &frmHojaAplicaciones::AbreRegistro);
    connect(m_barra, &frmBarraRegistros::navegado, this, [this] { m_foco->setFocus(); });
    // The number of the field clicked is dropped: a click on a header field asks for the card with
    // the empty key, that is, its header.
    connect(m_campos, &frmHojaCampos::valorPulsado, this, [this] { pideFicha(QString()); });
    // Product lines carry their key in the UserRole data of column 0, and that key opens the card
    // on the line.
    connect(m_productos, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item)
            pideFicha(item->data(0, Qt::UserRole).toString());
    });
}

// The key is stored before the hook is tested, so ClaveProdAplic holds the last request even when
// no card is installed.
void frmHojaAplicaciones::pideFicha(const QString &clave)
{
    ClaveProdAplic = clave;
    if (AbreFichaAplicacion)
        AbreFichaAplicacion(clave);
}

int frmHojaAplicaciones::Construye()
{
    m_diseno = ConstruyeFichaAplic(BDCmn, NoCultivoActual);
    // A wrong number of header rows stops the program, since the loops below address data 1 to 20
    // by number. Having no rows at all is a separate result that returns 0 at the end.
    if (m_diseno.Resultado == DisenoAplicacion::NumeroFilas) {
        Mensajes::MsgBox(QStringLiteral("Error en MAXDATAPLIC"), Mensajes::vbCritical);
        TerminaPrograma();
        return 0;
    }
    for (const CampoHoja &c : m_diseno.Campos) {
        m_campos->Aplica(c);
        // Fields are created disabled, and HabilitaEdicion of this sheet touches only the bar, so
        // they are enabled here once. Whether they accept typing still depends on Bloqueado,
        // applied as read-only.
        if (QLineEdit *e = m_campos->Valor(c.Dato))
            e->setEnabled(true);
    }
    // A label whose rectangle is not valid stays hidden, as it was built.
    auto coloca = [](QLabel *l, const QRect &r) {
        if (r.isValid()) {
            l->setGeometry(PixelesDeTwips(r));
            l->show();
        }
    };
    coloca(m_ha, m_diseno.RectHa);
    coloca(m_porc, m_diseno.RectPorc);
    coloca(m_condiciones, m_diseno.RectCondiciones);
    return m_diseno.Resultado == DisenoAplicacion::SinFilas ? 0 : 20;
}

void frmHojaAplicaciones::Carga(const ParcelaSeleccionada &seleccion)
{
    try {
        ListaFechasOPC(seleccion);
    } catch (const ErrorBD &e) {
        // If listing fails, the bar and the card are emptied so that the previous parcel's
        // treatment does not remain under the new selection.
        m_barra->Vacia();
        LimpiaFichaAplic();
        Mensajes::MsgBox(e.Description());
    }
}

void frmHojaAplicaciones::ListaFechasOPC(const ParcelaSeleccionada &seleccion)
{
    // Kept because AbreRegistro receives only a position and takes the parcel codes from here.
    m_seleccion = seleccion;
    m_barra->Vacia();
    m_registros.Lista(m_ventana.Bd(), 5, 0, seleccion.CodProvincia, seleccion.CodTermino, seleccion.Anio,
                      seleccion.CodParcela);
    if (m_registros.Cuenta() == 0) {
        LimpiaFichaAplic();
        return;
    }
    QStringList textos;
    for (const RegistrosOPC::Entrada &e : m_registros.Entradas())
        textos << e.Texto;
    m_barra->Llena(textos, m_registros.TextoAyuda());
    // Positions count from 0: with four entries, position 3 is chosen, the last of the list.
    m_barra->Selecciona(m_registros.Cuenta() - 1);
}

void frmHojaAplicaciones::AbreRegistro(int pos)
{
    if (pos < 0 || pos >= m_registros.Cuenta())
        return;
    // Dato counts from 1 while the day and order lists count from 0, so an entry with Dato 3 reads
    // index 2 of both.
    const int n = m_registros.Entradas()[size_t(pos)].Dato;
    const int diaJes = m_registros.DiasJes()[size_t(n - 1)];
    // The day is a number made of a four-digit year and a three-digit day of the year: 2024135
    // splits into 2024 and 135. The rows are searched with this year, not with that of the
    // selection.
    const QString texto = QString::number(diaJes);
    const short anio = short(texto.left(4).toInt());
    const short dia = short(texto.mid(4, 3).toInt());
    const short filas = AbreOPCsDia(m_ventana.Bd(), RecAplicacion, m_seleccion.CodProvincia, m_seleccion.CodTermino,
                                    anio, m_seleccion.CodParcela, QStringLiteral("TRAT*"), dia,
                                    m_registros.Ordenes()[n - 1]);
    // Cleared before the row count is tested, so an entry that yields no rows leaves a blank card
    // instead of the previous treatment.
    LimpiaFichaAplic();
    if (filas > 0)
        MuestraAplicacion();
    // Clearing the card does not release m_aplicacion, which may still hold an earlier treatment.
    // Its day is therefore used only when rows were just read; otherwise the day of the list entry
    // serves.
    MuestraIncidencias(m_ventana.Bd(), m_incidencia, m_seleccion.CodProvincia, m_seleccion.CodTermino,
                       m_seleccion.Anio, m_seleccion.CodParcela, m_aplicacion && filas > 0 ? m_aplicacion->DiaJesA : diaJes);
}

// True tells the caller that the control belongs to this sheet and has been adjusted; names other
// than lblHa return false and change nothing.
bool frmHojaAplicaciones::AjustaControl(const QString &nombre, short visible, const QString &texto)
{
    if (nombre != QLatin1String("lblHa"))
        return false;
    AjustaControlHoja(m_ha, visible, texto);
    return true;
}

void frmHojaAplicaciones::MuestraAplicacion()
{
    // A new object for each record, so no data of the treatment shown before can mix with this
    // one; the old object is freed by the assignment.
    m_aplicacion = std::make_unique<clAplicacion>();
    m_productos->clear();
    if (m_aplicacion->LeeAplicacionDeRec(m_ventana.Bd(), RecAplicacion, -1) > 0)
        MuestraLineasAplicacion(m_productos, *m_aplicacion);
    for (int n = 1; n <= 20; ++n)
        m_campos->FijaTexto(n, QLatin1Char(' ') + m_aplicacion->DatoApl(n) + QLatin1Char(' '));
    // Datum 20 is used twice here: its first five characters hold the end, appended to field 10,
    // and the whole text goes to TextoMeteo. If it began with "18:45", field 10 would gain " /
    // finalización: 18:45"; five blanks add nothing.
    const QString dato20 = m_aplicacion->DatoApl(20);
    const QString fin = dato20.left(5).trimmed();
    if (!fin.isEmpty())
        m_campos->FijaTexto(10, m_campos->Texto(10) + QStringLiteral(" / finalización: ") + fin);
    m_condiciones->setText(TextoMeteo(dato20));
    // Leaves the recordset on its first row after the reading. The card is already filled by now,
    // so a database error is only passed to AnotaFallo.
    try {
        if (RecAplicacion.IsOpen() && RecAplicacion.RecordCount() > 0)
            RecAplicacion.MoveFirst();
    } catch (const ErrorBD &) {
        AnotaFallo();
    }
}

void frmHojaAplicaciones::LimpiaFichaAplic()
{
    for (int n = 1; n <= 20; ++n)
        m_campos->FijaTexto(n, QString());
    m_productos->clear();
    m_condiciones->clear();
}

void frmHojaAplicaciones::SeleccionaFichaAplic()
{
    try {
        RecAplicacion.MoveFirst();
        const int diaJes = RecAplicacion.Field(QStringLiteral("DIAJES")).toInt();
        const QString orden = RecAplicacion.Text(QStringLiteral("DATO1"));
        // Day and order number must both match. The loop stops at the shorter of the two lists,
        // and if nothing matches the selection stays as it was.
        for (int n = 1; n <= m_barra->Cuenta() && n <= m_registros.Cuenta(); ++n)
            if (m_registros.Ordenes()[n - 1] == orden && m_registros.DiasJes()[size_t(n - 1)] == diaJes) {
                m_barra->Selecciona(n - 1);
                return;
            }
    } catch (const ErrorBD &) {
        AnotaFallo();
    }
}

void frmHojaAplicaciones::SeleccionaFechaFicha(const QString &fecha)
{
    const int i = BuscaEntradaFecha(m_barra->Textos(), fecha, QString());
    // A negative index means no entry has that date, and the current selection is kept.
    if (i >= 0)
        m_barra->Selecciona(i);
}

void frmHojaAplicaciones::HabilitaEdicion(bool habilitar)
{
    m_barra->HabilitaEdicion(habilitar);
    // New, re-dated and pasted treatments go through the application card.
    const RegistroVentanas &v = Ventanas();
    // A new treatment needs both the card and the date entry to be registered; changing a date
    // needs only the card.
    m_barra->cmdNuevoMuest->setEnabled(habilitar && !v.NuevaAplicacion.Vacia() && !v.IntroFecha.Vacia());
    m_barra->cmdEditFecha->setEnabled(habilitar && !v.NuevaAplicacion.Vacia());
    if (m_barra->cmdOpcPega)
        m_barra->cmdOpcPega->setEnabled(!v.NuevaAplicacion.Vacia());
}

void frmHojaAplicaciones::Limpia()
{
    // Goes further than clearing the card: the bar and the list of records are emptied as well, so
    // no position is left to open.
    LimpiaFichaAplic();
    m_barra->Vacia();
    m_registros.Suelta();
}

void frmHojaAplicaciones::keyPressEvent(QKeyEvent *evento)
{
    // The bar gets each key first; those it does not take follow the normal Qt path.
    if (m_barra->TeclaPagina(evento))
        return;
    QWidget::keyPressEvent(evento);
}

QString frmHojaAplicaciones::TextoRegistro() const
{
    return m_barra->TextoElegido();
}

void frmHojaAplicaciones::SeleccionaRegistro(const QString &texto)
{
    m_barra->EligeTexto(texto);
}

bool frmHojaAplicaciones::AplicacionElegida(int &diaJes, QString &noOrden) const
{
    // Needs an entry selected in the bar and a treatment already read. On false, both output
    // arguments are left untouched.
    if (m_barra->Seleccionado() < 0 || !m_aplicacion)
        return false;
    diaJes = m_aplicacion->DiaJesA;
    noOrden = m_aplicacion->NoOrden;
    return true;
}
