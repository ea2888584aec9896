/*
 * Shows the operations or incidents of one parcel, a record at a time, and saves edits to them.
 * Carga lists the records and fills the record bar; a choice there reaches AbreRegistro, which
 * saves the open record first, builds the layout for the new record's type and then fills its
 * boxes. Saving goes through GuardaOperacion, which applies the key-datum rule and writes the
 * boxes in one transaction. The tab number held in m_pestana decides which records are listed and
 * which type options show, so it has to be set before Carga.
 */
#include "frmhojaoperaciones.h"

#include "claveopc.h"
#include "frmbarraregistros.h"
#include "frmhojacampos.h"
#include "pulsacion.h"

#include "core/apariencia_ventanas.h"
#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "model/clopcscultivo.h"
#include "model/registrosdia_ventanas.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/transaccion.h"
#include "platform/twips.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using namespace Globales;

namespace {
constexpr int AnchoMarco = 11760, AltoMarco = 6630;
} // namespace

// Deletes the helper objects here, while the members of this class still exist; left to the
// QObject base destructor, they would go after those members were destroyed. Widgets and layouts
// are left to Qt.
frmHojaOperaciones::~frmHojaOperaciones()
{
    // A copy is needed because each delete changes children(). QPointer turns null if deleting one
    // helper also destroys another, and deleting null does nothing.
    QList<QPointer<QObject>> ayudantes;
    for (QObject *o : children())
        if (!o->isWidgetType() && !qobject_cast<QLayout *>(o))
            ayudantes << o;
    for (const QPointer<QObject> &o : std::as_const(ayudantes))
        delete o.data();
}

frmHojaOperaciones::frmHojaOperaciones(VentanaHojas &ventana, QWidget *padre) : QWidget(padre), m_ventana(ventana)
{
    setObjectName(QStringLiteral("fraDatos2"));
    AsignaFuente(this, QStringLiteral("MS Sans Serif"), 8, false, false);
    setFixedSize(PixelesDeTwips(AnchoMarco), PixelesDeTwips(AltoMarco));

    m_barra = new frmBarraRegistros(2, this);
    m_barra->move(PixelesDeTwips(195), PixelesDeTwips(PlantillaBarra::Arriba));
    m_campos = new frmHojaCampos(this);
    m_dscOpc = new QLabel(this);
    m_dscOpc->setObjectName(QStringLiteral("lblDscOpc"));
    QFont negrita = font();
    negrita.setBold(true);
    m_dscOpc->setFont(negrita);
    m_dscOpc->setGeometry(PixelesDeTwips(QRect(195, 375, 3585, 285)));
    // Kept so that the description can return to its normal colour after being shown in blue as a
    // link.
    m_colorEtiqueta = palette().color(QPalette::WindowText);
    m_linkHlp = new QLabel(this);
    m_linkHlp->setObjectName(QStringLiteral("lblLinkHlp"));
    QFont subrayada = font();
    subrayada.setUnderline(true);
    m_linkHlp->setFont(subrayada);
    QPalette azul = m_linkHlp->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 255));
    m_linkHlp->setPalette(azul);
    m_linkHlp->setCursor(Qt::PointingHandCursor);
    m_linkHlp->setGeometry(PixelesDeTwips(QRect(3795, 375, 5070, 285)));
    m_linkHlp->hide();
    new Pulsacion(m_linkHlp, [this] { emit enlacePulsado(); });
    m_incidencia = new QLabel(this);
    m_incidencia->setObjectName(QStringLiteral("lblIncidenciaOPC"));
    m_incidencia->setGeometry(PixelesDeTwips(QRect(195, 6330, 8370, 255)));
    m_fraTipos = new QGroupBox(QStringLiteral(" Operaciones "), this);
    m_fraTipos->setObjectName(QStringLiteral("fraTipos2"));
    m_fraTipos->setGeometry(PixelesDeTwips(QRect(PlantillaOperacion::IzqTipos, PlantillaOperacion::ArribaTipos,
                                                 PlantillaOperacion::AnchoTipos, PlantillaOperacion::AltoTipos)));
    m_grupoTipos = new QButtonGroup(this);
    m_lstOpc = new QListWidget(this);
    m_lstOpc->hide();
    m_cmdTotalOpc = new QPushButton(QStringLiteral("Resumen"), this);
    m_cmdTotalOpc->setObjectName(QStringLiteral("cmdTotalOpc"));
    m_cmdTotalOpc->setGeometry(PixelesDeTwips(QRect(PlantillaOperacion::IzqTotales, PlantillaBarra::Arriba,
                                                    PlantillaOperacion::AnchoTotales, PlantillaBarra::Alto)));
    // A zero-size widget that can hold the focus. Browsing with the bar moves the focus here, away
    // from the data boxes.
    m_foco = new QWidget(this);
    m_foco->setFocusPolicy(Qt::StrongFocus);
    m_foco->setGeometry(0, 0, 0, 0);
    // Must follow the creation of the bar and the summary button, which it uses. No options exist
    // yet, so its call to muestraOpciones changes nothing.
    FijaPestanaDatos(RegistrosOPC::PestanaOperaciones);

    connect(m_barra, &frmBarraRegistros::registroElegido, this, &frmHojaOperaciones::AbreRegistro);
    connect(m_barra, &frmBarraRegistros::navegado, this, [this] { m_foco->setFocus(); });
    // CampoActivo is set before the signal goes out, so receivers already see the new field.
    // CierraListas later uses it to return the focus.
    connect(m_campos, &frmHojaCampos::valorPulsado, this, [this](int n) {
        CampoActivo = short(n);
        emit campoPulsado(n);
    });
    connect(m_campos, &frmHojaCampos::botonPulsado, this, &frmHojaOperaciones::botonAgendaPulsado);
    connect(m_campos, &frmHojaCampos::etiquetaPulsada, this, &frmHojaOperaciones::etiquetaPulsada);
    // The button id is the option's Posicion, and its "tipo" property carries the code. Both panel
    // variables are updated before tipoElegido is emitted.
    connect(m_grupoTipos, &QButtonGroup::idClicked, this, [this](int posicion) {
        NoOpcPanel = short(posicion);
        if (QRadioButton *o = optOpc(posicion))
            CodOpcPanel = o->property("tipo").toString();
        emit tipoElegido(posicion);
    });
}

// Returns null for a position without a button, since the cast of a null pointer is null.
QRadioButton *frmHojaOperaciones::optOpc(int i) const
{
    return qobject_cast<QRadioButton *>(m_grupoTipos->button(i));
}

int frmHojaOperaciones::Construye()
{
    using namespace PlantillaOperacion;
    // Data are numbered from 1: row 1 sits at Arriba and row 3 two row heights below it.
    for (short i = 1; i <= MaxDatosOPC; ++i) {
        m_campos->Reserva(i);
        m_campos->Etiqueta(i)->setGeometry(
            PixelesDeTwips(QRect(IzqEtiqueta, Arriba + (i - 1) * AltoFilaHoja, AnchoEtiqueta, Alto)));
    }
    try {
        m_opciones = ConstruyeOpcionesOPC();
    } catch (const std::exception &) {
        // If the options cannot be built, the sheet still opens, with no type buttons and the
        // panel variables as they were.
        m_opciones.clear();
    }
    QFont negrita = font();
    negrita.setBold(true);
    for (const OpcionTipoOPC &o : m_opciones) {
        auto *b = new QRadioButton(o.Titulo, m_fraTipos);
        b->setFont(negrita);
        b->setProperty("tipo", o.Codigo);
        b->setGeometry(PixelesDeTwips(QRect(IzqOpcion, o.Arriba, AnchoOpcion, AltoOpcion)));
        m_grupoTipos->addButton(b, o.Posicion);
    }
    // The first option becomes the panel's type without checking its button or emitting
    // tipoElegido.
    if (!m_opciones.empty()) {
        NoOpcPanel = m_opciones.front().Posicion;
        CodOpcPanel = m_opciones.front().Codigo;
    }
    muestraOpciones();
    return MaxDatosOPC;
}

// Switches the sheet between operations and incidents. It does not list the records again; the
// next ListaFechasOPC uses the new tab.
void frmHojaOperaciones::FijaPestanaDatos(short pestana)
{
    m_pestana = pestana;
    m_barra->FijaTitulo(pestana == RegistrosOPC::PestanaIncidencias ? QStringLiteral("Nº y Fecha:")
                                                                     : QStringLiteral("Nº y Fecha Operación:"));
    m_cmdTotalOpc->setVisible(pestana != RegistrosOPC::PestanaIncidencias);
    muestraOpciones();
}

void frmHojaOperaciones::AntesDePestana(int tab)
{
    if (tab == RegistrosOPC::PestanaOperaciones || tab == RegistrosOPC::PestanaIncidencias)
        FijaPestanaDatos(short(tab));
}

// The counterpart of AntesDePestana: that one prepares the sheet, this one announces the change.
// Other tabs are ignored by both.
void frmHojaOperaciones::TrasPestana(int tab)
{
    if (tab == RegistrosOPC::PestanaOperaciones || tab == RegistrosOPC::PestanaIncidencias)
        emit pestanaElegida();
}

// The last three options belong to the incidents tab and the rest to operations. With 10 options,
// indexes 0 to 6 are operations and 7 to 9 incidents.
void frmHojaOperaciones::muestraOpciones()
{
    // Signed on purpose: with fewer than three options m - 3 is negative and all count as
    // incidents, whereas an unsigned subtraction would wrap round.
    const int m = int(m_opciones.size());
    for (int i = 0; i < m; ++i) {
        QRadioButton *b = optOpc(m_opciones[size_t(i)].Posicion);
        const bool ultimas = i >= m - 3;
        b->setVisible(m_pestana == RegistrosOPC::PestanaIncidencias ? ultimas : !ultimas);
    }
}

// A database error leaves the bar empty and the fields hidden, so no data of the previous parcel
// stay on view. Other exceptions pass to the caller.
void frmHojaOperaciones::Carga(const ParcelaSeleccionada &seleccion)
{
    try {
        ListaFechasOPC(seleccion);
    } catch (const ErrorBD &e) {
        m_barra->Vacia();
        OcultaCamposOPC();
        Mensajes::MsgBox(e.Description());
    }
}

void frmHojaOperaciones::ListaFechasOPC(const ParcelaSeleccionada &seleccion)
{
    // Stored before any record opens, because AbreRegistro takes the parcel keys for the incidents
    // line from it.
    m_seleccion = seleccion;
    m_barra->Vacia();
    m_registros.Lista(m_ventana.Bd(), 2, m_pestana, seleccion.CodProvincia, seleccion.CodTermino, seleccion.Anio,
                      seleccion.CodParcela);
    if (m_registros.Cuenta() == 0) {
        OcultaCamposOPC();
        emit registrosListados();
        return;
    }
    QStringList textos;
    for (const RegistrosOPC::Entrada &e : m_registros.Entradas())
        textos << e.Texto;
    m_barra->Llena(textos);
    LimpiaCamposOPC();
    // Positions count from 0, so with 4 records position 3, the last, is selected.
    m_barra->Selecciona(m_registros.Cuenta() - 1);
    emit registrosListados();
}

void frmHojaOperaciones::AbreRegistro(int pos)
{
    // Becomes true only when this call locked the window, so a window that was already locked on
    // entry is not unlocked at the end.
    bool bloqueado = false;
    if (m_ventana.Desbloqueada()) {
        if (!m_ventana.Bloquea()) {
            // The open record could not be saved: it stays open with its data.
            m_barra->Restaura(m_registros.Abierto());
            return;
        }
        bloqueado = true;
    }
    if (!m_registros.Abre(pos)) {
        OcultaCamposOPC();
        return;
    }
    NoOpcActual = short(m_registros.Entradas()[size_t(pos)].Dato);
    QString descripcion;
    TextosOperacion textos;
    try {
        // The entry's number is looked up in the current crop's catalogue, which gives the type
        // code that selects the layout. The lookup throws for a number it does not know.
        clOPCsCultivo &cat = Catalogo();
        TipoHoja = cat.CodDNrd(NoOpcActual);
        textos = TextosTipoOperacion(TipoHoja, cat.Desc1DNrd(NoOpcActual), NoCultivoActual, m_avisoZV);
    } catch (const std::exception &) {
        // A type outside the crop's catalogue: the record is not shown.
        TipoHoja = m_registros.Rec().Text(QStringLiteral("TIPOMUESTREO"));
        // Has to come before the text is set, because it also clears the description. The type
        // code stored in the record is then shown in its place.
        OcultaCamposOPC();
        m_dscOpc->setText(TipoHoja);
        if (bloqueado)
            m_ventana.Desbloquea();
        return;
    }
    m_dscOpc->setText(textos.Descripcion);
    QPalette p = m_dscOpc->palette();
    p.setColor(QPalette::WindowText, textos.EnlaceTotales ? QColor(0, 0, 255) : m_colorEtiqueta);
    m_dscOpc->setPalette(p);
    // The layout comes before the data: it decides which rows are visible, and LeeDatosOPC then
    // fills the boxes.
    ConstruyeFichaOPC(TipoHoja);
    m_linkHlp->setText(textos.Enlace);
    m_linkHlp->setVisible(!textos.Enlace.isEmpty());
    const int diaJes = m_registros.Rec().Field(QStringLiteral("DIAJES")).toInt();
    LeeDatosOPC();
    MuestraIncidencias(m_ventana.Bd(), m_incidencia, m_seleccion.CodProvincia, m_seleccion.CodTermino,
                       m_seleccion.Anio, m_seleccion.CodParcela, diaJes);
    // Editing is enabled again only once the new record's data are in the boxes.
    if (bloqueado)
        m_ventana.Desbloquea();
    m_barra->cmbFechas->setFocus();
}

void frmHojaOperaciones::ConstruyeFichaOPC(const QString &tipo)
{
    m_diseno = ::ConstruyeFichaOPC(BDCmn, tipo);
    // A layout without entry types leaves the previous TipoEntradaOPC and ListaAbiertaOPC in
    // place.
    if (!m_diseno.TipoEntrada.empty()) {
        TipoEntradaOPC = m_diseno.TipoEntrada;
        ListaAbiertaOPC = m_diseno.ListaAbierta;
    }
    for (const CampoHoja &c : m_diseno.Campos)
        m_campos->Aplica(c);
    // Hides rows left over from a longer layout. If UltimaFila is 5, rows 6 to MaxDatosOPC are
    // hidden.
    if (m_diseno.Completo)
        for (int j = m_diseno.UltimaFila + 1; j <= MaxDatosOPC; ++j)
            m_campos->MuestraFila(j, false);
    // The tab order follows the rows.
    std::vector<const CampoHoja *> filas;
    for (const CampoHoja &c : m_diseno.Campos)
        if (c.Visible)
            filas.push_back(&c);
    // The fields need not arrive in row order, so they are sorted before being chained in pairs.
    // Three visible rows give two setTabOrder calls; none or one gives no call.
    std::sort(filas.begin(), filas.end(), [](auto *a, auto *b) { return a->Fila < b->Fila; });
    for (size_t i = 1; i < filas.size(); ++i)
        setTabOrder(m_campos->Valor(filas[i - 1]->Dato), m_campos->Valor(filas[i]->Dato));
}

// Leaves the sheet blank: rows hidden, boxes emptied, and the description cleared and back in its
// normal colour.
void frmHojaOperaciones::OcultaCamposOPC()
{
    for (int k = 1; k <= MaxDatosOPC; ++k)
        m_campos->MuestraFila(k, false);
    LimpiaCamposOPC();
    m_dscOpc->clear();
    QPalette p = m_dscOpc->palette();
    p.setColor(QPalette::WindowText, m_colorEtiqueta);
    m_dscOpc->setPalette(p);
    m_linkHlp->hide();
}

void frmHojaOperaciones::LimpiaCamposOPC()
{
    m_campos->Vacia();
}

void frmHojaOperaciones::LeeDatosOPC()
{
    Recordset &rs = m_registros.Rec();
    if (m_registros.Abierto() < 0 || !rs.IsOpen() || rs.Eof())
        return;
    // Datum n comes from column DATOn. A column the record set lacks gives an empty box, so no
    // text of the previous record remains.
    for (int n = 1; n <= MaxDatosOPC; ++n) {
        const QString columna = QStringLiteral("DATO") + QString::number(n);
        m_campos->FijaTexto(n, rs.HasField(columna) ? rs.Text(columna) : QString());
    }
}

void frmHojaOperaciones::GuardaOperacion()
{
    try {
        // The key and the data are saved together.
        EnTransaccion(m_ventana.Bd(), [&] {
            // Runs before the boxes are read, because a rejected key empties its box and the loop
            // below must collect that empty text.
            aplicaDatoClave();
            std::vector<std::pair<short, QString>> campos;
            // Tests isHidden and not isVisible: the latter is also false when a parent window is
            // not showing, which would drop fields that belong to the layout.
            for (int n = 1; n <= MaxDatosOPC; ++n)
                if (QLineEdit *e = m_campos->Valor(n); e && !e->isHidden())
                    campos.emplace_back(short(n), e->text());
            m_registros.Guarda(campos);
        });
    } catch (...) {
        // Only the record set is read again; the boxes keep what was typed. The exception goes on
        // to the caller, so the failure is still reported.
        ReleeRegistro();
        throw;
    }
}

void frmHojaOperaciones::ReleeRegistro()
{
    Recordset &rs = m_registros.Rec();
    if (m_registros.Abierto() < 0 || !rs.IsOpen() || rs.Eof() || rs.Bof())
        return;
    // This runs inside the catch block of GuardaOperacion, where an exception escaping from here
    // would replace the one that explains the failed save.
    Tolera([&] { rs.Relee(); });
}

// Every way of leaving the record saves it: the key-datum rule runs first,
// so a key typed and left by a browse button, a page key or the lock is
// checked as one accepted in its field.
void frmHojaOperaciones::aplicaDatoClave()
{
    Recordset &rs = m_registros.Rec();
    if (m_registros.Abierto() < 0 || !rs.IsOpen() || NoOpcActual <= 0)
        return;
    // Zero means that the type has no key datum. In that case, or if the catalogue does not know
    // the type, the record is saved without the key rule.
    int clave = 0;
    try {
        clave = Catalogo().NoDClaveDNrd(NoOpcActual);
    } catch (const std::exception &) {
        return;
    }
    QLineEdit *caja = clave > 0 ? m_campos->Valor(clave) : nullptr;
    if (!caja || caja->isHidden())
        return;
    // The key rule works on the record set's current row, so the set is first placed on the open
    // record.
    if (rs.AbsolutePosition() != m_registros.Abierto())
        rs.SetAbsolutePosition(m_registros.Abierto());
    if (AplicaClaveOPC(m_ventana.Bd(), rs, caja->text()) == ResultadoClave::Rechazada)
        caja->clear();
}

bool frmHojaOperaciones::Guarda(QString *error)
{
    return GuardaConMotivo([this] { GuardaOperacion(); }, error);
}

void frmHojaOperaciones::HabilitaEdicion(bool habilitar)
{
    m_campos->Habilita(habilitar);
    m_barra->HabilitaEdicion(habilitar);
}

// With NoOpcActual at 0 and the records released, a later aplicaDatoClave returns at once.
void frmHojaOperaciones::Limpia()
{
    OcultaCamposOPC();
    m_registros.Suelta();
    m_barra->Vacia();
    TipoHoja.clear();
    NoOpcActual = 0;
}

void frmHojaOperaciones::CierraListas()
{
    // With the list already closed nothing is done, so the focus and the notice stay as they are.
    if (m_lstOpc->isHidden())
        return;
    m_lstOpc->hide();
    if (QLineEdit *e = m_campos->Valor(CampoActivo))
        e->setFocus();
    m_ventana.MuestraAviso(QStringLiteral("DEF"));
}

void frmHojaOperaciones::EnfocaEdicion()
{
    // Looks for the visible field on the lowest row, whatever the order of the layout's list.
    const CampoHoja *primero = nullptr;
    for (const CampoHoja &c : m_diseno.Campos)
        if (c.Visible && (!primero || c.Fila < primero->Fila))
            primero = &c;
    if (primero)
        if (QLineEdit *e = m_campos->Valor(primero->Dato))
            e->setFocus();
    CampoActivo = 1;
}

// Finds the entry by date and type description, as the bar's texts do not hold the code. A type
// missing from the catalogue is noted and the selection stays; no match also leaves it alone.
void frmHojaOperaciones::SeleccionaFechaFicha(const QString &fecha, const QString &tipo)
{
    if (m_barra->Cuenta() == 0)
        return;
    QString descripcion;
    try {
        descripcion = Catalogo().Desc2DCod(tipo);
    } catch (const std::exception &) {
        AnotaFallo();
        return;
    }
    const int i = BuscaEntradaFecha(m_barra->Textos(), fecha, descripcion);
    if (i >= 0)
        m_barra->Selecciona(i);
}

void frmHojaOperaciones::keyPressEvent(QKeyEvent *evento)
{
    // The bar gets the page keys only while the option list is closed. Keys it does not take go on
    // to QWidget.
    if (m_lstOpc->isHidden() && m_barra->TeclaPagina(evento))
        return;
    QWidget::keyPressEvent(evento);
}

QString frmHojaOperaciones::TextoRegistro() const
{
    return m_barra->TextoElegido();
}

void frmHojaOperaciones::SeleccionaRegistro(const QString &texto)
{
    m_barra->EligeTexto(texto);
}

short frmHojaOperaciones::OperacionAImprimir()
{
    if (AntesDeImprimir)
        AntesDeImprimir();
    // Pending events run before the number is read, since they or the hook above may change the
    // current operation.
    QCoreApplication::processEvents();
    return NoOpcActual;
}
