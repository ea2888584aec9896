/*
 * Runs a modal dialog that takes producers and agricultural parcels from two spreadsheet templates
 * and writes them into the working database or an external one. Control goes through four steps:
 * choose an operator, choose a year registered for it, read the producers template, then read the
 * parcels template; each step sets a flag or fills m_lectura, and importa refuses to start until
 * compruebaPlantillas finds them all in place. m_lectura is the shared result of the readings: the
 * lists are redrawn from it, and their rows carry its keys, so a click can go back from a row to
 * its element. Mostrar must be called after BD is set, because the constructor builds the controls
 * but loads no data.
 */
#include "frmimpzeltw.h"

#include "importacionweb.h"

#include "core/archivos.h"
#include "core/apariencia_ventanas.h"
#include "core/clavesajustes.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/estadoinicio.h"
#include "core/listados_ventanas.h"
#include "core/listas_ventanas.h"
#include "core/literales.h"
#include "core/numeros.h"
#include "core/progreso_ventanas.h"
#include "core/registroventanas.h"
#include "mobileimport/destinobd_ventanas.h"
#include "mobileimport/importacionzelt.h"
#include "model/clenteagenda.h"
#include "model/llenavalores.h"
#include "platform/ajuste.h"
#include "platform/aplicacion.h"
#include "platform/bdatos.h"
#include "platform/carpetaprograma.h"
#include "platform/dialogoarchivo.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "platform/recordset.h"
#include "platform/bloqueobd.h"
#include "workwindow/cursorespera.h"
#include "workwindow/mantenimientoparcelas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Globales;

namespace {

// The folder of the last web template read, in the open crop's section.
const Ajuste<QString> DirImpZLTw{AjustesParvel::SeccionCultivo, QStringLiteral("DirImpZLTw")};

const QString kFiltro = QStringLiteral("Fichero Excel (*.csv;*.xls;*.xlsx;*.txt)|*.csv;*.xls;*.xlsx;*.txt");
// These two styles tell the state of a step: pinta uses green for a step that is done and red for
// one that is still to do or has failed.
const QString kVerde = QStringLiteral("color: rgb(0, 128, 0);");
const QString kRojo = QStringLiteral("color: rgb(255, 0, 0);");

// The incidence marks: a triangle with an exclamation mark, green, amber or red.
QPixmap imagenMarca(const QString &marca, int lado)
{
    // A new QPixmap has undefined contents, so it is made transparent before anything is drawn. An
    // empty mark therefore gives a blank picture of the asked size, not a null one.
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    if (marca.isEmpty())
        return p;
    // Red is the fallback: a mark that is neither Informacion nor Aviso is drawn as an error.
    const QColor color = marca == MarcaIncidencia::Informacion ? QColor(0, 160, 0)
                         : marca == MarcaIncidencia::Aviso     ? QColor(230, 160, 0)
                                                               : QColor(220, 0, 0);
    QPainter d(&p);
    d.setRenderHint(QPainter::Antialiasing);
    QPainterPath t;
    // The triangle keeps one pixel of margin: with lado 16 its corners are (8, 1), (15, 15) and
    // (1, 15).
    t.moveTo(lado / 2.0, 1);
    t.lineTo(lado - 1, lado - 1);
    t.lineTo(1, lado - 1);
    t.closeSubpath();
    d.fillPath(t, color);
    // The stroke grows with the picture but never goes under 1.5: lado 16 gives about 1.8 and lado
    // 32 about 3.6. The bar and the dot below are placed as fractions of lado for the same reason,
    // so both sizes look alike.
    d.setPen(QPen(Qt::white, std::max(1.5, lado / 9.0)));
    d.drawLine(QPointF(lado / 2.0, lado * 0.35), QPointF(lado / 2.0, lado * 0.7));
    d.drawPoint(QPointF(lado / 2.0, lado * 0.84));
    return p;
}

QIcon iconoMarca(const QString &marca)
{
    // No mark gives a null icon instead of a transparent one, so the row does not keep an empty
    // space for it.
    return marca.isEmpty() ? QIcon() : QIcon(imagenMarca(marca, 16));
}

QLabel *recuadro(QWidget *padre)
{
    auto *l = new QLabel(padre);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

QToolButton *boton(QWidget *padre, QStyle::StandardPixmap imagen, const QString &ayuda)
{
    auto *b = new QToolButton(padre);
    b->setIcon(padre->style()->standardIcon(imagen));
    b->setToolTip(ayuda);
    return b;
}

// The items of a list, in order: key in Qt::UserRole, mark in UserRole + 1.
void llena(QTreeWidget *lista, const QList<ElementoWeb> &elementos, bool cultivo = false)
{
    // Clearing deletes the rows, so a QTreeWidgetItem pointer obtained before a refill must not be
    // used after it.
    lista->clear();
    for (const ElementoWeb &e : elementos) {
        auto *it = new QTreeWidgetItem(lista);
        // Both limits count: texts beyond the last column of the list are dropped, and columns
        // without a text stay empty.
        for (int c = 0; c < e.Columnas.size() && c < lista->columnCount(); ++c)
            it->setText(c, e.Columnas[c]);
        // The key, not the row number, links a row with its element. The click handlers and the
        // import look rows up by it, so it must be set on column 0 of each row.
        it->setData(0, Qt::UserRole, e.Clave);
        it->setData(0, Qt::UserRole + 1, e.Icono);
        // Imagen counts from 1 and the icon resources from 0, so an Imagen of 5 asks for the
        // picture numbered 4; zero or less means no crop picture. The crop picture takes the place
        // of the incidence mark in column 0, but the mark can still be read from Qt::UserRole + 1.
        if (cultivo && e.Imagen > 0)
            it->setIcon(0, QIcon(QStringLiteral(":/ICOP") + RellenaCeros(short(e.Imagen - 1), 2)));
        else if (!e.Icono.isEmpty())
            it->setIcon(0, iconoMarca(e.Icono));
    }
}

// Hidden columns still hold their texts, and the column numbers used by the rest of the code do
// not move.
void ocultaColumnas(QTreeWidget *lista, std::initializer_list<int> columnas)
{
    for (int c : columnas)
        lista->setColumnHidden(c, true);
}

} // namespace

frmImpZELTw::frmImpZELTw(QWidget *parent) : QDialog(parent)
{
    // BD is still null here, so nothing built in construye may read the database; Mostrar loads
    // what depends on it.
    construye();
}

void frmImpZELTw::Abre(BDatos &BD)
{
    // The window can live on the stack because Mostrar does not return until it has closed. BD has
    // to be set between the two calls, since Mostrar fills the operator combo from it.
    frmImpZELTw ventana(VentanaActual());
    ventana.BD = &BD;
    ventana.Mostrar();
}

// Builds the controls first and connects the signals last, so the tab and text changes made while
// building do not run the handlers on a half-built window. The order of the tabs is a fixed rule:
// 0 operator, 1 producers, 2 parcels, 3 technical services, 4 enclosures, 5 incidences.
// listaDePestana, cambiaPestana and the setCurrentIndex calls depend on it.
void frmImpZELTw::construye()
{
    setModal(true);
    setWindowTitle(QStringLiteral("Importación datos ZELT-Web"));
    resize(1180, 760);
    auto *principal = new QVBoxLayout(this);

    // Steps 1 to 4.
    auto *pasos = new QGridLayout;
    pasos->addWidget(new QLabel(QStringLiteral("Operador de Producción Integrada:"), this), 0, 0);
    m_cmbOPI = new QComboBox(this);
    m_cmbOPI->setMinimumWidth(360);
    m_cmdNewOPI = boton(this, QStyle::SP_FileIcon, QStringLiteral("Nuevo Operador de PI"));
    auto *filaOPI = new QHBoxLayout;
    filaOPI->addWidget(m_cmbOPI, 1);
    filaOPI->addWidget(m_cmdNewOPI);
    pasos->addLayout(filaOPI, 0, 1);
    // Column 2 of the grid holds the state text of each step, in red or green, written by pinta
    // beside the control it speaks of.
    m_lblHlpNewOPI = new QLabel(this);
    pasos->addWidget(m_lblHlpNewOPI, 0, 2);

    // The label stays empty until Mostrar gives it the text of EtiqCampania.
    m_lblAnio = new QLabel(this);
    pasos->addWidget(m_lblAnio, 1, 0);
    auto *filaAnio = new QHBoxLayout;
    m_cmdAnio0 = boton(this, QStyle::SP_ArrowLeft, QStringLiteral("Campaña anterior"));
    m_txtAnio = new QLineEdit(this);
    m_txtAnio->setFixedWidth(90);
    m_txtAnio->setAlignment(Qt::AlignCenter);
    m_cmdAnio1 = boton(this, QStyle::SP_ArrowRight, QStringLiteral("Campaña siguiente"));
    m_cmdNewCampania = boton(this, QStyle::SP_FileDialogNewFolder, QStringLiteral("Actualizar a esta campaña"));
    filaAnio->addWidget(m_cmdAnio0);
    filaAnio->addWidget(m_txtAnio);
    filaAnio->addWidget(m_cmdAnio1);
    filaAnio->addWidget(m_cmdNewCampania);
    filaAnio->addStretch();
    pasos->addLayout(filaAnio, 1, 1);
    m_lblHlpNewCampania = new QLabel(this);
    pasos->addWidget(m_lblHlpNewCampania, 1, 2);

    const QString titulos[] = {QStringLiteral("Plantilla de Productores:"), QStringLiteral("Plantilla Parcelas/Recintos:")};
    for (int i = 0; i < 2; ++i) {
        m_lblTituloFich[i] = new QLabel(titulos[i], this);
        pasos->addWidget(m_lblTituloFich[i], 2 + i, 0);
        auto *fila = new QHBoxLayout;
        m_txtFichero[i] = new QLineEdit(this);
        // The path cannot be typed. The event filter makes a click on the box work as its open
        // button, so eligePlantilla is the one way to set a path.
        m_txtFichero[i]->setReadOnly(true);
        m_txtFichero[i]->installEventFilter(this);
        m_cmdAbreFichero[i] = boton(this, QStyle::SP_DirOpenIcon, QStringLiteral("Abrir fichero"));
        fila->addWidget(m_txtFichero[i], 1);
        fila->addWidget(m_cmdAbreFichero[i]);
        pasos->addLayout(fila, 2 + i, 1);
        m_lblHlpFichero[i] = new QLabel(this);
        pasos->addWidget(m_lblHlpFichero[i], 2 + i, 2);
    }
    auto *filaMail = new QHBoxLayout;
    filaMail->addStretch();
    filaMail->addWidget(new QLabel(QStringLiteral("Enviar incidencia"), this));
    m_cmdAdeMail = boton(this, QStyle::SP_MessageBoxWarning, QStringLiteral("Enviar incidencia"));
    filaMail->addWidget(m_cmdAdeMail);
    pasos->addLayout(filaMail, 3, 3);
    pasos->setColumnStretch(1, 2);
    pasos->setColumnStretch(2, 2);
    principal->addLayout(pasos);

    m_tabs = new QTabWidget(this);
    m_tabs->addTab(construyeOperador(), QStringLiteral("Operador P. Integrada"));
    // Wraps a list in a tab page with a count label under it. Calls must follow the tab order,
    // because the labels are appended to m_lblCuenta: index 0 is producers, 1 parcels, 2 services,
    // 3 enclosures and 4 incidences, one less than the tab index. The layout is returned so that
    // the parcels page can take more widgets.
    const auto hoja = [this](const QString &titulo, QTreeWidget *lista) {
        auto *w = new QWidget;
        auto *v = new QVBoxLayout(w);
        lista->setParent(w);
        v->addWidget(lista, 1);
        auto *cuenta = new QLabel(w);
        m_lblCuenta << cuenta;
        v->addWidget(cuenta);
        m_tabs->addTab(w, titulo);
        return v;
    };
    m_lvwProd = CreaListaVista(this,
                               {QStringLiteral("Productor"), QStringLiteral("NIF/CIF"), QStringLiteral("Provincia"),
                                QStringLiteral("Municipio"), QStringLiteral("Domicilio"), QStringLiteral("Teléfono"),
                                QStringLiteral("Fax"), QStringLiteral("Nombre"), QStringLiteral("Apell-1"),
                                QStringLiteral("Apell-2"), QStringLiteral("Cód. Postal"), QStringLiteral("Tipo Persona")},
                               {240, 90, 110, 130, 160, 90, 90, 80, 80, 80, 80, 80});
    ocultaColumnas(m_lvwProd, {7, 8, 9});
    hoja(QStringLiteral("Productores"), m_lvwProd);

    m_lvwParc = CreaListaVista(this,
                               {QStringLiteral("Productor"), QStringLiteral("Nº Orden Parcela en Explot."),
                                QStringLiteral("Identificación"), QStringLiteral("Provincia"), QStringLiteral("Municipio"),
                                QStringLiteral("Codigo parc. agrícola"), QStringLiteral("Superf. Total"),
                                QStringLiteral("Técnico"), QStringLiteral("UHC"), QStringLiteral("Cultivo"),
                                QStringLiteral("CodST"), QStringLiteral("Cód. Productor"), QStringLiteral("Importar"),
                                QStringLiteral("Ciclo1"), QStringLiteral("Ciclo2"), QStringLiteral("Ciclo3"),
                                QStringLiteral("Variedad"), QStringLiteral("Variedad C-2"), QStringLiteral("Variedad C-3")},
                               {220, 80, 140, 90, 110, 170, 80, 150, 70, 110, 60, 60, 60, 80, 80, 80, 100, 80, 80});
    ocultaColumnas(m_lvwParc, {10, 11, 12});
    m_lvwParc->setIconSize(QSize(16, 16));
    // The title of this page depends on the crop: crop number 10 gets its own wording and the
    // other crops share the second one.
    QVBoxLayout *vp = hoja(NoCultivoActual == 10 ? QStringLiteral("Parcela/Invernadero")
                                                  : QStringLiteral("Parcelas Agrícolas"),
                           m_lvwParc);
    m_lblParcelaSel = new QLabel(m_lvwParc->parentWidget());
    m_lvwRecin = CreaListaVista(m_lvwParc->parentWidget(),
                                {QStringLiteral("Provincia"), QStringLiteral("Término"), QStringLiteral("Código recinto"),
                                 QStringLiteral("Subrecinto"), QStringLiteral("Superf."), QStringLiteral("Recinto")},
                                {110, 140, 200, 80, 80, 60});
    ocultaColumnas(m_lvwRecin, {5});
    // The page already has the parcel list at 0 and the count at 1. Inserting at 1 and 2 puts the
    // heading and the enclosures between them and leaves the count at the bottom. Both lists have
    // stretch 1, so they share the height equally.
    vp->insertWidget(1, m_lblParcelaSel);
    vp->insertWidget(2, m_lvwRecin, 1);

    m_lvwServ = CreaListaVista(this,
                               {QStringLiteral("Apell-Nombre"), QStringLiteral("NIF"), QStringLiteral("Tipo"),
                                QStringLiteral("Empresa"), QStringLiteral("Nº ROPO"), QStringLiteral("Nombre"),
                                QStringLiteral("Apellido1"), QStringLiteral("Apellido2")},
                               {240, 100, 160, 160, 90, 90, 90, 90});
    hoja(QStringLiteral("Servicios técnicos"), m_lvwServ);

    m_lvwExpl = CreaListaVista(this,
                               {QStringLiteral("Productor"), QStringLiteral("Nº Orden en Explot."),
                                QStringLiteral("Identificación"), QStringLiteral("Provincia"), QStringLiteral("Término"),
                                QStringLiteral("Pol-Parc-Recinto"), QStringLiteral("Subrecinto"), QStringLiteral("Superf."),
                                QStringLiteral("Técnico"), QStringLiteral("UHC"), QStringLiteral("Cultivo"),
                                QStringLiteral("Código Técnico"), QStringLiteral("Productor"),
                                QStringLiteral("Código Recinto"), QStringLiteral("Ciclo1"), QStringLiteral("Ciclo2"),
                                QStringLiteral("Ciclo3"), QStringLiteral("Cod Variedad C1"),
                                QStringLiteral("Cod Variedad C2"), QStringLiteral("Cod Variedad C3")},
                               {220, 80, 140, 90, 110, 110, 70, 70, 150, 70, 110, 60, 60, 170, 80, 80, 80, 100, 100, 100});
    ocultaColumnas(m_lvwExpl, {11, 12});
    hoja(QStringLiteral("Recintos SIGPAC"), m_lvwExpl);

    m_lvwIncid = CreaListaVista(this,
                                {QStringLiteral("Fichero"), QStringLiteral("Nº Línea Excel"), QStringLiteral("Dato"),
                                 QStringLiteral("Incidencia")},
                                {200, 100, 420, 300});
    hoja(QStringLiteral("Incidencias"), m_lvwIncid);
    principal->addWidget(m_tabs, 1);
    m_cmbOPI->setObjectName(QStringLiteral("cmbOPI"));
    m_lvwProd->setObjectName(QStringLiteral("lvwProd"));
    m_lvwParc->setObjectName(QStringLiteral("lvwParc"));
    m_lvwRecin->setObjectName(QStringLiteral("lvwRecin"));
    m_lvwServ->setObjectName(QStringLiteral("lvwServ"));
    m_lvwExpl->setObjectName(QStringLiteral("lvwExpl"));
    m_lvwIncid->setObjectName(QStringLiteral("lvwIncid"));

    auto *abajo = new QHBoxLayout;
    m_imgIncid = new QLabel(this);
    m_imgIncid->setFixedSize(32, 32);
    m_lblMensaje1 = new QLabel(this);
    m_lblMensaje1->setObjectName(QStringLiteral("lblMensaje1"));
    m_lblMensaje1->setWordWrap(true);
    m_cmdExpExc = boton(this, QStyle::SP_DialogSaveButton, QStringLiteral("Exportar a Excel"));
    m_cmdImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    m_cmdImportar1 = new QPushButton(QStringLiteral("Importar en esta B.Datos"), this);
    m_cmdImportar0 = new QPushButton(QStringLiteral("Importar en B.Datos externa"), this);
    m_cmdCancelar = new QPushButton(QStringLiteral("Salir"), this);
    m_cmdAyuda = boton(this, QStyle::SP_DialogHelpButton, QStringLiteral("Ayuda"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so without this the Enter
    // key in the year box could press one of them, an import included.
    for (QPushButton *b : {m_cmdImprimir, m_cmdImportar1, m_cmdImportar0, m_cmdCancelar})
        b->setAutoDefault(false);
    abajo->addWidget(m_imgIncid);
    abajo->addWidget(m_lblMensaje1, 1);
    abajo->addWidget(m_cmdExpExc);
    abajo->addWidget(m_cmdImprimir);
    abajo->addSpacing(30);
    abajo->addWidget(m_cmdImportar1);
    abajo->addWidget(m_cmdImportar0);
    abajo->addWidget(m_cmdCancelar);
    abajo->addWidget(m_cmdAyuda);
    principal->addLayout(abajo);
    construyeAyuda();

    // activated is emitted when the user chooses, not when code calls setCurrentIndex. Code that
    // selects an operator has to call eligeOperador itself, as nuevoOperador does.
    connect(m_cmbOPI, &QComboBox::activated, this, [this] { eligeOperador(); });
    connect(m_cmdNewOPI, &QToolButton::clicked, this, [this] { nuevoOperador(); });
    connect(m_cmdAnio0, &QToolButton::clicked, this, [this] { pasaAnio(-1); });
    connect(m_cmdAnio1, &QToolButton::clicked, this, [this] { pasaAnio(1); });
    // textChanged also fires when code sets the text, and the year buttons rely on it: they write
    // the box, and anioCambiado then checks the year. m_cargando stops this while Mostrar prepares
    // the window.
    connect(m_txtAnio, &QLineEdit::textChanged, this, [this] { anioCambiado(); });
    connect(m_cmdNewCampania, &QToolButton::clicked, this, [this] { nuevaCampania(); });
    for (int i = 0; i < 2; ++i)
        connect(m_cmdAbreFichero[i], &QToolButton::clicked, this, [this, i] { eligePlantilla(i + 1); });
    // cambiaPestana counts tabs from 1, while setCurrentIndex and listaDePestana count from 0.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int i) { cambiaPestana(i + 1); });
    connect(m_lvwParc, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *it) { parcelaElegida(it); });
    connect(m_lvwProd, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *it) { muestraIncidenciaDe(it, 1); });
    connect(m_lvwExpl, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *it) { muestraIncidenciaDe(it, 2); });
    // The arrow keys choose a row as a click does; a list being filled does not.
    const auto conTeclas = [this](QTreeWidget *lista, auto elegida) {
        // The item is null when the list is emptied, and setCurrentItem from code usually finds
        // the focus elsewhere; both cases are left out here. A click on a new row may run the
        // handler twice, through this signal and itemClicked, which is harmless because the
        // handlers just redraw the same data.
        connect(lista, &QTreeWidget::currentItemChanged, this, [lista, elegida](QTreeWidgetItem *it) {
            if (it && lista->hasFocus())
                elegida(it);
        });
    };
    conTeclas(m_lvwParc, [this](QTreeWidgetItem *it) { parcelaElegida(it); });
    conTeclas(m_lvwProd, [this](QTreeWidgetItem *it) { muestraIncidenciaDe(it, 1); });
    conTeclas(m_lvwExpl, [this](QTreeWidgetItem *it) { muestraIncidenciaDe(it, 2); });
    // This list answers to clicks alone, so moving through it with the arrow keys does not open
    // the agenda.
    connect(m_lvwServ, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *it) { servicioElegido(it); });
    OrdenaAlPulsar(m_lvwProd, &m_ultProd);
    OrdenaAlPulsar(m_lvwServ, &m_ultServ);
    OrdenaAlPulsar(m_lvwExpl, &m_ultExpl);
    OrdenaAlPulsar(m_lvwParc, &m_ultParc);
    OrdenaAlPulsar(m_lvwRecin, &m_ultParc);
    connect(m_cmdImprimir, &QPushButton::clicked, this, [this] { imprime(); });
    connect(m_cmdExpExc, &QToolButton::clicked, this, [this] { exportaExcel(); });
    connect(m_cmdAdeMail, &QToolButton::clicked, this, [this] { enviaIncidencia(); });
    connect(m_cmdAyuda, &QToolButton::clicked, this, [this] { muestraAyuda(true); });
    connect(m_cmdImportar0, &QPushButton::clicked, this, [this] { importa(0); });
    connect(m_cmdImportar1, &QPushButton::clicked, this, [this] { importa(1); });
    // It goes through the overridden reject, so this button asks for confirmation just as closing
    // the window does.
    connect(m_cmdCancelar, &QPushButton::clicked, this, [this] { reject(); });
}

// Builds the first tab and returns it without a parent; addTab in construye takes ownership. The
// data fields are display labels filled by eligeOperador and compruebaCampania, and importa reads
// several of them back, so their texts are data as well as display.
QWidget *frmImpZELTw::construyeOperador()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    auto *cod = new QGridLayout;
    cod->addWidget(new QLabel(QStringLiteral("Operador:"), w), 0, 0);
    m_lblNombreOPI = recuadro(w);
    cod->addWidget(m_lblNombreOPI, 0, 1, 1, 3);
    cod->addWidget(new QLabel(QStringLiteral("Código (C.Auton. / C. Provin* - Nº Inscripción en Registro de Operadores):"), w),
                   1, 0, 1, 2);
    m_lblCodigo = recuadro(w);
    cod->addWidget(m_lblCodigo, 1, 2, 1, 2);
    // These three cells take agenda fields 1 to 3; their caption goes in column 0 of the same row.
    for (int i = 0; i < 3; ++i) {
        m_lblNomOPI << recuadro(w);
        cod->addWidget(m_lblNomOPI.last(), 2, 1 + i);
    }
    cod->addWidget(new QLabel(QStringLiteral("Nombre y apellidos:"), w), 2, 0);
    // The order follows the agenda: label i shows agenda field i + 4. The caption at index 5 is
    // empty, but its place must stay or the later fields would shift. Index 0, the tax number, is
    // read back by importa.
    const QStringList etiquetas{QStringLiteral(" CIF/ NIF Titular"), QStringLiteral(" Dirección"),
                                QStringLiteral(" Municipio"),        QStringLiteral(" Provincia"),
                                QStringLiteral(" Teléfono"),         QString(),
                                QStringLiteral(" Fax"),              QStringLiteral(" Correo electrónico"),
                                QStringLiteral(" Código postal")};
    for (int i = 0; i < etiquetas.size(); ++i) {
        auto *dato = recuadro(w);
        m_lblAgOPI << dato;
        // Two fields go on each row, each with a caption and a value. Index 7, for example, falls
        // on row 3 + 3 = 6 with its caption in column 2 and its value in column 3.
        const int fila = 3 + i / 2, col = (i % 2) * 2;
        cod->addWidget(new QLabel(etiquetas[i], w), fila, col);
        cod->addWidget(dato, fila, col + 1);
    }
    cod->setColumnStretch(1, 1);
    cod->setColumnStretch(3, 1);
    v->addLayout(cod);

    auto *camp = new QGridLayout;
    camp->addWidget(new QLabel(QStringLiteral("Entidad de certificación:"), w), 0, 0);
    m_lblEcc = recuadro(w);
    camp->addWidget(m_lblEcc, 0, 1);
    camp->addWidget(new QLabel(QStringLiteral("El operador es un API:"), w), 1, 0);
    m_lblCodAPI = recuadro(w);
    camp->addWidget(m_lblCodAPI, 1, 1);
    m_lblAnio2 = new QLabel(w);
    camp->addWidget(m_lblAnio2, 2, 0);
    m_txtAnio2 = new QLineEdit(w);
    m_txtAnio2->setReadOnly(true);
    camp->addWidget(m_txtAnio2, 2, 1);
    m_lblCampania = new QLabel(w);
    camp->addWidget(m_lblCampania, 3, 0, 1, 2);
    camp->setColumnStretch(1, 1);
    v->addLayout(camp);

    auto *marco = new QFrame(w);
    marco->setFrameShape(QFrame::StyledPanel);
    auto *vm = new QVBoxLayout(marco);
    vm->addWidget(new QLabel(QStringLiteral("Marcar los datos que desee traspasar a la nueva Base de datos"), marco));
    m_chkAgenda = new QCheckBox(QStringLiteral("Datos de la Agenda"), marco);
    // The agenda always goes: the technicians of the parcels live in it.
    m_chkAgenda->setChecked(true);
    m_chkAgenda->setEnabled(false);
    m_chkMaquinaria = new QCheckBox(QStringLiteral("Datos de Maquinaria y revisiones maquinaria"), marco);
    m_chkClima = new QCheckBox(QStringLiteral("Datos Climáticos"), marco);
    vm->addWidget(m_chkAgenda);
    vm->addWidget(m_chkMaquinaria);
    vm->addWidget(m_chkClima);
    v->addWidget(marco);
    v->addWidget(new QLabel(QStringLiteral("Se usará el Cif/Nif Productor para los códigos de cada Cuaderno"), w));
    v->addStretch();
    return w;
}

// Builds the help panel outside any layout of the window, so that muestraAyuda can lay it over the
// tabs.
void frmImpZELTw::construyeAyuda()
{
    m_fraHlp = new QFrame(this);
    m_fraHlp->setFrameShape(QFrame::Box);
    m_fraHlp->setAutoFillBackground(true);
    auto *v = new QVBoxLayout(m_fraHlp);
    auto *aviso = new QLabel(LeeLiteral(QStringLiteral("ImpZELTwHLP00")), m_fraHlp);
    aviso->setWordWrap(true);
    aviso->setStyleSheet(kRojo);
    v->addWidget(aviso);
    // The heading takes index 0 of m_lblHlp, so step n is found at index n.
    m_lblHlp << new QLabel(QStringLiteral("Pasos a seguir para la importación:"), m_fraHlp);
    v->addWidget(m_lblHlp.first());
    for (int n = 1; n <= 12; ++n) {
        // Each step reads its own literal, numbered 1 to 12. A text gets its number in front, so
        // step 3 begins with \"3. \". A single dash or an empty literal gives an empty label,
        // still added to the list so the indexes keep matching the steps.
        QString texto = LeeLiteral(QStringLiteral("ImpZELTwHLP") + RellenaCeros(short(n), 2));
        if (texto == QLatin1String("-"))
            texto.clear();
        else if (!texto.isEmpty())
            texto = QString::number(n) + QStringLiteral(". ") + texto;
        auto *l = new QLabel(texto, m_fraHlp);
        l->setWordWrap(true);
        m_lblHlp << l;
        v->addWidget(l);
    }
    auto *cerrar = new QPushButton(QStringLiteral("Cerrar"), m_fraHlp);
    cerrar->setAutoDefault(false);
    v->addWidget(cerrar, 0, Qt::AlignLeft);
    v->addStretch();
    connect(cerrar, &QPushButton::clicked, this, [this] { muestraAyuda(false); });
    // A child that is not hidden would appear together with the window.
    m_fraHlp->hide();
}

// Puts the window in its starting state and runs it. The whole preparation is done under
// m_cargando, so a change in the year box does not start a database check before an operator has
// been chosen.
void frmImpZELTw::Mostrar()
{
    m_cargando = true;
    pinta(m_lblHlpNewOPI, LeeLiteral(QStringLiteral("ImpZELTw01a")), false);
    pinta(m_lblHlpNewCampania, LeeLiteral(QStringLiteral("ImpZELTw01b")), false);
    m_lblAnio->setText(EtiqCampania);
    m_lblAnio2->setText(EtiqCampania + QStringLiteral(" (seleccionar arriba)"));
    // Only the number is set; the year box is not written here. eligeOperador writes this year
    // into it if it finds the box empty.
    m_anioCamp = CampaniaActual();
    limpiaPlantillas();
    limpiaOperador();
    pinta(m_lblHlpFichero[0], LeeLiteral(QStringLiteral("ImpZELTw03a")), false);
    pinta(m_lblHlpFichero[1], LeeLiteral(QStringLiteral("ImpZELTw04a")), false);
    m_cmdImprimir->setEnabled(false);
    if (BD)
        LlenaComboOPIs(*BD, ListaDe(m_cmbOPI), QStringLiteral("D_AGENDA2"), 0);
    // No operator is preselected, so the user has to choose one and m_operadorOK stays false until
    // then.
    m_cmbOPI->setCurrentIndex(-1);
    // A wide screen: its height less 600 twips, 1.3 times as wide, at the top left.
    const QScreen *pantalla = QGuiApplication::primaryScreen();
    if (pantalla && pantalla->geometry().width() > 1280) {
        const QRect zona = pantalla->availableGeometry();
        // 600 twips are 40 pixels at 15 twips per pixel. With 1040 pixels available the window is
        // 1000 high and 1300 wide, and the width is cut to the available zone if it does not fit.
        const int alto = zona.height() - 40;
        setGeometry(zona.left(), zona.top(), std::min(int(alto * 1.3), zona.width()), alto);
    }
    m_cmdAdeMail->setCursor(Qt::PointingHandCursor);
    m_cargando = false;
    // This has to come after limpiaPlantillas, which replaces the whole of m_lectura.
    m_lectura.RespuestaRepetidos = 0;
    exec();
}

void frmImpZELTw::pinta(QLabel *l, const QString &texto, bool bien)
{
    l->setText(texto);
    l->setStyleSheet(bien ? kVerde : kRojo);
}

// Drops the readings and everything drawn from them together, so no row is left with a key that
// m_lectura no longer holds. The parcels button is disabled because that template is read after
// the producers one.
void frmImpZELTw::limpiaPlantillas()
{
    m_lectura = LecturaWeb();
    m_cmdAbreFichero[1]->setEnabled(false);
    for (QLineEdit *t : m_txtFichero)
        t->clear();
    for (QTreeWidget *l : {m_lvwProd, m_lvwParc, m_lvwRecin, m_lvwServ, m_lvwExpl, m_lvwIncid})
        l->clear();
    for (QLabel *l : m_lblCuenta)
        l->clear();
    m_lblParcelaSel->clear();
}

// Forgets the operator and lowers both flags, so the import is refused until eligeOperador and
// compruebaCampania have succeeded again.
void frmImpZELTw::limpiaOperador()
{
    m_codOPISel.clear();
    m_lblCA.clear();
    m_lblCod1.clear();
    m_lblCod2.clear();
    for (QLabel *l : {m_lblNombreOPI, m_lblCodigo, m_lblEcc, m_lblCodAPI})
        l->clear();
    for (QLabel *l : m_lblNomOPI + m_lblAgOPI)
        l->clear();
    m_lblHlpNewOPI->setVisible(true);
    m_operadorOK = false;
    m_campaniaOK = false;
}

void frmImpZELTw::eligeOperador()
{
    // The old operator is dropped before the new one is examined, so each early return below
    // leaves the window without a valid operator instead of with the previous one.
    limpiaOperador();
    const QString texto = m_cmbOPI->currentText();
    if (m_cmbOPI->currentIndex() < 0 || texto.isEmpty())
        return;
    // The combo text has fixed positions: two characters at 0, two at 3, five at 6, and the name
    // from 14. A text that starts with 01/04-00123 gives 01, 04 and 00123. The first 11
    // characters, separators included, form the code used to search the agenda and D_OPIs, so a
    // change in how the combo is filled breaks this.
    m_lblCA = texto.mid(0, 2);
    m_lblCod1 = texto.mid(3, 2);
    m_lblCod2 = texto.mid(6, 5);
    m_lblNombreOPI->setText(texto.mid(14));
    m_lblCodigo->setText(m_lblCA + QLatin1Char('/') + m_lblCod1 + QLatin1Char('-') + m_lblCod2);
    m_codOPISel = texto.left(11);
    clEnteAgenda e;
    // If the agenda has no such operator, its code and name stay on screen but m_operadorOK is
    // still false.
    if (!BD || e.LeeEnteAgenda(*BD, QStringLiteral("DATO16"), m_codOPISel, 22).isEmpty())
        return;
    for (int i = 0; i < 3; ++i)
        m_lblNomOPI[i]->setText(e.DatoAgenda(i + 1));
    // Field n goes to label n - 4, so fields 4 to 12 fill the nine labels. The leading space is a
    // margin for the eye, which is why importa trims the tax number.
    for (int n = 4; n <= 12; ++n)
        m_lblAgOPI[n - 4]->setText(QLatin1Char(' ') + e.DatoAgenda(n));
    if (m_txtAnio->text().trimmed().isEmpty())
        m_txtAnio->setText(EtiquetaCampania(QString::number(m_anioCamp)));
    // Called directly because a year already in the box is not written again and so sends no
    // textChanged. When the box was empty the check runs twice, with the same result.
    compruebaCampania();
    m_tabs->setCurrentIndex(0);
    pinta(m_lblHlpNewOPI, QStringLiteral("Operador seleccionado OK"), true);
    m_operadorOK = true;
}

// Registers a new operator and leaves it chosen. An empty code from the operator window ends the
// method with the current choice untouched.
void frmImpZELTw::nuevoOperador()
{
    if (!BD || !PuertaClaveBD())
        return;
    const QString codigo = Ventanas().OperadorPI(*BD, 1, QString(), QString());
    if (codigo.isEmpty())
        return;
    // The combo is filled again so that the new operator is in it. Selecting it from code does not
    // emit activated, hence the explicit call to eligeOperador.
    LlenaComboOPIs(*BD, ListaDe(m_cmbOPI), QStringLiteral("D_AGENDA2"), 0);
    SeleccionaEnLista(false, m_cmbOPI, codigo, 0);
    eligeOperador();
}

void frmImpZELTw::avisaFaltaOperador()
{
    // The red background lasts while the message is open; afterwards the combo stays pale green to
    // show where to go.
    m_cmbOPI->setStyleSheet(QStringLiteral("background-color: rgb(255, 0, 0);"));
    Mensajes::MsgBox(QStringLiteral("Primero debe seleccionar o dar de alta un Operador"));
    m_cmbOPI->setStyleSheet(QStringLiteral("background-color: rgb(192, 255, 192);"));
}

void frmImpZELTw::pasaAnio(int paso)
{
    if (!m_operadorOK) {
        avisaFaltaOperador();
        return;
    }
    // Stepping keeps the year between 1901 and 9999: at 1901 the back button does nothing, and at
    // 9999 the forward one.
    if ((paso < 0 && m_anioCamp <= 1901) || (paso > 0 && m_anioCamp >= 9999))
        return;
    // The number must change before the text, because setText runs anioCambiado at once and that
    // reads m_anioCamp.
    m_anioCamp = short(m_anioCamp + paso);
    m_txtAnio->setText(EtiquetaCampania(QString::number(m_anioCamp)));
}

void frmImpZELTw::anioCambiado()
{
    if (m_cargando)
        return;
    // The copy on the operator tab follows each change, an emptied box included. An empty box then
    // stops here, with no database check.
    m_txtAnio2->setText(QLatin1Char(' ') + m_txtAnio->text());
    if (m_txtAnio->text().isEmpty())
        return;
    QString campania = QStringLiteral("Nueva Campaña: ") + m_txtAnio->text();
    // Crop number 19 covers two sowing years: with m_anioCamp at 2024 the text names 2024 for
    // colza and 2025 for Girasol.
    if (NoCultivoActual == 19)
        campania += QStringLiteral(" (siembras colza ") + QString::number(m_anioCamp)
                    + QStringLiteral(" / siembras Girasol ") + QString::number(m_anioCamp + 1) + QLatin1Char(')');
    m_lblCampania->setText(campania);
    compruebaCampania();
    m_tabs->setCurrentIndex(0);
}

// Looks in D_OPIs for the chosen operator in the year m_anioCamp and sets m_campaniaOK. The flag
// is lowered first, so it ends up true only if a row was found and read.
void frmImpZELTw::compruebaCampania()
{
    muestraAyuda(false);
    m_campaniaOK = false;
    m_lblEcc->clear();
    m_lblCodAPI->clear();
    try {
        // A missing database, a search without rows and a failed read all leave through the same
        // exception. The one catch below then shows the red help text, and the user can go on and
        // register the year.
        if (!BD)
            throw ErrorBD(ErrorBD::SinRegistroActual, QString());
        // The year searched is the number m_anioCamp, not the text of the box, which
        // EtiquetaCampania may have written in another form.
        Recordset rs = BD->AbreStatic(QStringLiteral("SELECT * FROM D_OPIs WHERE CODOPI = ? AND AÑOC = ?"),
                                      {m_codOPISel, int(m_anioCamp)});
        if (rs.Eof())
            throw ErrorBD(ErrorBD::SinRegistroActual, QString());
        // If more than one row matches, the last one supplies the certifying company and the API
        // code.
        rs.MoveLast();
        m_lblEcc->setText(rs.Field(QStringLiteral("EMPRCERT")).toString());
        m_lblCodAPI->setText(rs.Field(QStringLiteral("CODAPI")).toString());
    } catch (const ErrorBD &) {
        pinta(m_lblHlpNewCampania, LeeLiteral(QStringLiteral("ImpZELTw01b")), false);
        return;
    }
    pinta(m_lblHlpNewCampania, QStringLiteral("Campaña Operador OK"), true);
    m_campaniaOK = true;
    // Removes the warning that cambiaPestana may have left at the foot of the window, since its
    // cause may have just gone.
    m_imgIncid->clear();
    m_lblMensaje1->clear();
}

void frmImpZELTw::nuevaCampania()
{
    muestraAyuda(false);
    if (!BD || !PuertaClaveBD())
        return;
    if (m_cmbOPI->currentText().isEmpty()) {
        avisaFaltaOperador();
        return;
    }
    // The current values go to the campaign window as local variables that are not read
    // afterwards. What the labels show comes from compruebaCampania, which reads the stored row
    // again.
    QString ecc = m_lblEcc->text(), api = m_lblCodAPI->text();
    const short anio = Ventanas().CampaniaOPI(*BD, m_codOPISel, m_lblNombreOPI->text(), m_anioCamp, ecc, api, 1);
    if (anio <= 0)
        return;
    // Emptying the box first makes the next setText a real change. Without it, registering the
    // year already shown would send no textChanged, and compruebaCampania would not find the new
    // row.
    m_txtAnio->clear();
    m_anioCamp = anio;
    m_txtAnio->setText(EtiquetaCampania(QString::number(m_anioCamp)));
}

// Reads one template, 1 for producers or 2 for parcels, and redraws all that depends on it. The
// controls and the flags of m_lectura are stored from 0, hence the indice - 1.
void frmImpZELTw::eligePlantilla(int indice)
{
    muestraAyuda(false);
    const QString ruta = DialogoArchivo::Abrir(this, QStringLiteral("Seleccion ") + m_lblTituloFich[indice - 1]->text(),
                                               DirImpZLTw.Lee(), kFiltro);
    if (ruta.isEmpty())
        return;
    m_txtFichero[indice - 1]->setText(ruta);
    short leida = 0;
    {
        // The wait cursor belongs to this block, so it ends with the reading and before the
        // results are drawn.
        CursorEspera espera;
        if (indice == 1) {
            // Parcels are read on top of the producers, so a new producers template makes the
            // chosen parcels file invalid. Its button comes back once at least one producer has
            // been read.
            m_txtFichero[1]->clear();
            m_cmdAbreFichero[1]->setEnabled(false);
            leida = m_lectura.LeePlantillaProductores(ruta);
        } else {
            leida = m_lectura.LeePlantillaParcelas(ruta, *BD);
        }
    }
    if (indice == 1)
        muestraProductores();
    // Redrawn for either template, because a new producers reading also affects what is shown of
    // the parcels.
    muestraParcelas();
    muestraIncidencias();
    if (indice == 1) {
        if (leida == 0) {
            pinta(m_lblHlpFichero[0], QStringLiteral("No se ha podido leer ningún Productor"), false);
            m_lblHlpFichero[1]->clear();
        } else {
            m_cmdAbreFichero[1]->setEnabled(true);
            pinta(m_lblHlpFichero[0],
                  QStringLiteral("Verificación de Productores ")
                      + (m_lectura.ConIncidencias[0] ? QStringLiteral("con incidencias") : QStringLiteral("OK")),
                  true);
            pinta(m_lblHlpFichero[1], LeeLiteral(QStringLiteral("ImpZELTw04a")), false);
            m_tabs->setCurrentIndex(1);
        }
    } else if (leida == 0) {
        // Two failures are told apart: no enclosure could be verified, or there are enclosures but
        // no parcel came out of them. Both lead to the incidences tab, where the causes are
        // listed.
        pinta(m_lblHlpFichero[1],
              (m_lectura.Recintos.isEmpty() ? QStringLiteral("No se ha podido verificar ningún Recinto")
                                            : QStringLiteral("No se ha podido leer ninguna Parcela"))
                  + QStringLiteral(" (ver incidencias)"),
              false);
        m_tabs->setCurrentIndex(5);
    } else {
        pinta(m_lblHlpFichero[1],
              QStringLiteral("Verificación de Recintos ")
                  + (m_lectura.ConIncidencias[1] ? QStringLiteral("con incidencias") : QStringLiteral("OK")),
              true);
        if (QTreeWidgetItem *primera = m_lvwParc->topLevelItem(0)) {
            m_lvwParc->setCurrentItem(primera);
            // Called directly because setCurrentItem reaches the handler only if the list has the
            // focus.
            parcelaElegida(primera);
            m_lvwParc->scrollToItem(primera);
        }
        m_tabs->setCurrentIndex(1);
        // cambiaPestana also enables printing, but it does not run when the tab asked for is
        // already the current one.
        m_cmdImprimir->setEnabled(true);
    }
    // The folder is remembered only when the reading returned exactly 1, so a file that gave
    // nothing does not change where the next dialog opens.
    if (leida == 1) {
        QString fichero, carpeta;
        if (SeparaRuta(ruta, fichero, carpeta) == 1)
            DirImpZLTw.Guarda(carpeta);
    }
}

void frmImpZELTw::muestraProductores()
{
    llena(m_lvwProd, m_lectura.Productores.Elementos());
    m_lblCuenta[0]->setText(m_lectura.Productores.isEmpty()
                                ? QString()
                                : QStringLiteral("Productores: ") + QString::number(m_lectura.Productores.size()));
}

void frmImpZELTw::muestraParcelas()
{
    llena(m_lvwParc, m_lectura.Parcelas.Elementos(), true);
    llena(m_lvwServ, m_lectura.Servicios.Elementos());
    llena(m_lvwExpl, m_lectura.Recintos.Elementos());
    m_lvwRecin->clear();
    m_lblParcelaSel->clear();
    // Tells a template not read yet from one read without results: the first leaves the counts
    // blank, the second shows them as 0.
    const bool hay = m_lectura.PlantillaLeida[1];
    m_lblCuenta[1]->setText(hay ? QStringLiteral("Parcelas Agrícolas: ") + QString::number(m_lectura.Parcelas.size())
                                : QString());
    m_lblCuenta[2]->setText(hay ? QStringLiteral("Servicio técnico: ") + QString::number(m_lectura.Servicios.size())
                                : QString());
    m_lblCuenta[3]->setText(hay ? QStringLiteral("Recintos Sigpac: ") + QString::number(m_lectura.Recintos.size())
                                : QString());
}

void frmImpZELTw::muestraIncidencias()
{
    m_lvwIncid->clear();
    for (const Incidencia &i : m_lectura.Incidencias.Lineas()) {
        auto *it = new QTreeWidgetItem(m_lvwIncid);
        // Plantilla is 1 or 2, so one is taken off to reach the title of the template the line
        // came from.
        it->setText(0, m_lblTituloFich[i.Plantilla - 1]->text());
        it->setText(1, QString::number(i.Fila));
        it->setText(2, i.Dato);
        it->setText(3, i.Problema);
        it->setData(0, Qt::UserRole, i.Clave);
        it->setIcon(0, iconoMarca(i.Icono));
    }
}

// Gives the list of the current tab, or null for the operator tab, which has none, and when no tab
// is current. The array must keep the order in which construye adds the tabs.
QTreeWidget *frmImpZELTw::listaDePestana() const
{
    QTreeWidget *listas[] = {nullptr, m_lvwProd, m_lvwParc, m_lvwServ, m_lvwExpl, m_lvwIncid};
    const int i = m_tabs->currentIndex();
    return i >= 0 && i < 6 ? listas[i] : nullptr;
}

// Takes the tab counted from 1 and rewrites the message at the foot: on the operator tab, that the
// operator or its year is missing; on the services tab, that some technician is unresolved. Other
// tabs start with no message until a row is chosen.
void frmImpZELTw::cambiaPestana(int tab)
{
    m_cmdImprimir->setEnabled(tab != 1);
    m_imgIncid->clear();
    m_lblMensaje1->clear();
    if (tab == 1 && (!m_operadorOK || !m_campaniaOK)) {
        m_imgIncid->setPixmap(imagenMarca(MarcaIncidencia::Error, 32));
        m_lblMensaje1->setText(LeeLiteral(QStringLiteral("ImpZELTw02")));
    } else if (tab == 4 && !m_lectura.ServiciosOK && m_lvwServ->topLevelItemCount() > 0) {
        m_imgIncid->setPixmap(imagenMarca(MarcaIncidencia::Aviso, 32));
        m_lblMensaje1->setText(LeeLiteral(QStringLiteral("ImpZELTw41")));
    }
}

void frmImpZELTw::parcelaElegida(QTreeWidgetItem *item)
{
    m_lvwRecin->clear();
    if (!item)
        return;
    m_lblParcelaSel->setText(QStringLiteral("Relación de Recintos para el Productor: ") + item->text(0)
                             + QStringLiteral("  Parcela: nº ") + item->text(1) + QStringLiteral(": Identificación: ")
                             + item->text(2));
    // Busca can give null; the enclosure list, already emptied, then stays empty under the new
    // heading.
    if (const ElementoWeb *p = m_lectura.Parcelas.Busca(item->data(0, Qt::UserRole).toString()))
        llena(m_lvwRecin, m_lectura.RecintosDeParcela(*p));
}

void frmImpZELTw::muestraIncidenciaDe(QTreeWidgetItem *item, int plantilla)
{
    m_imgIncid->clear();
    m_lblMensaje1->clear();
    if (!item)
        return;
    // Incidences are searched by template and key together, so the caller must pass the number of
    // the template that filled the list: 1 for producers, 2 for enclosures.
    m_lblMensaje1->setText(m_lectura.Incidencias.Mensaje(plantilla, item->data(0, Qt::UserRole).toString()));
    const QString marca = item->data(0, Qt::UserRole + 1).toString();
    if (!marca.isEmpty())
        m_imgIncid->setPixmap(imagenMarca(marca, 32));
}

// A click on a technician marked with a warning opens the agenda with the tax number of the row,
// so that the technician can be registered. In other cases, or if none was registered, the
// services are counted again.
void frmImpZELTw::servicioElegido(QTreeWidgetItem *item)
{
    if (item && BD && item->data(0, Qt::UserRole + 1).toString() == MarcaIncidencia::Aviso
        && !Ventanas().Agenda.Vacia()) {
        // The key is copied before the lists are redrawn. muestraParcelas refills this list and
        // deletes item, so nothing may use item after that call.
        const QString clave = item->data(0, Qt::UserRole).toString();
        // TecnicoCreado runs only if the agenda returned a positive number, so leaving the agenda
        // without a choice changes no service.
        if (Ventanas().Agenda(*BD, QString(), 2, true, item->text(1)) > 0 && m_lectura.TecnicoCreado(clave, *BD)) {
            muestraParcelas();
            return;
        }
    }
    m_lectura.RecuentaServicios();
}

void frmImpZELTw::imprime()
{
    QTreeWidget *l = listaDePestana();
    // The title joins the tab name with the operator, for example \"Productores.  Operador: name
    // cód: 01/04-00123\".
    ImpresionLista como;
    como.Titulo = m_tabs->tabText(m_tabs->currentIndex()) + QStringLiteral(".  Operador: ") + m_lblNombreOPI->text()
                  + QStringLiteral("  cód: ") + m_lblCA + QLatin1Char('/') + m_lblCod1 + QLatin1Char('-') + m_lblCod2;
    if (!l) {
        Mensajes::MsgBox(QStringLiteral("Documento enviado a la impresora"));
        return;
    }
    ImprimeListViewConDialogo(this, l, como);
}

void frmImpZELTw::exportaExcel()
{
    QTreeWidget *l = listaDePestana();
    // The operator tab has no list, so there it ends without a message; an empty list is reported
    // to the user instead.
    if (!l)
        return;
    if (l->topLevelItemCount() == 0) {
        Mensajes::MsgBox(QStringLiteral("El listado está vacío"));
        return;
    }
    ListViewAExcelTexto(l);
}

void frmImpZELTw::enviaIncidencia()
{
    // Sending mail depends on a handler being registered in Ventanas(). Without one, the user is
    // shown the address to write to.
    if (Ventanas().EnvioCorreo.Vacia()) {
        Mensajes::MsgBox(QStringLiteral("El envío de correo no está disponible en esta instalación. Escriba a ")
                             + AjustesParvel::CorreoIncidencias.Lee(),
                         Mensajes::vbInformation);
        return;
    }
    Ventanas().EnvioCorreo(QStringLiteral("INCID"), QString(), AjustesParvel::CorreoIncidencias.Lee(), QString(), QString(), QString());
}

void frmImpZELTw::muestraAyuda(bool ver)
{
    if (!ver) {
        m_fraHlp->hide();
        return;
    }
    // The panel is in no layout, so its place is taken from the tabs each time it opens, which
    // picks up any resizing done meanwhile. It must also be raised, or sibling widgets could cover
    // it.
    m_fraHlp->setGeometry(m_tabs->geometry());
    m_fraHlp->raise();
    m_fraHlp->show();
}

bool frmImpZELTw::eventFilter(QObject *objeto, QEvent *evento)
{
    // Releasing the mouse on a path box acts as its open button, but only while that button is
    // enabled, so the parcels template cannot be chosen before the producers. The event is
    // consumed so that the box does not handle it too.
    if (evento->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 2; ++i)
            if (objeto == m_txtFichero[i] && m_cmdAbreFichero[i]->isEnabled()) {
                eligePlantilla(i + 1);
                return true;
            }
    return QDialog::eventFilter(objeto, evento);
}

// Escape and the close button of the window also arrive here, so neither can close it while an
// import is writing; outside an import, each asks for confirmation.
void frmImpZELTw::reject()
{
    if (m_importando)
        return;
    if (Mensajes::MsgBox(QStringLiteral("¿Salir de la importación?"), Mensajes::vbQuestion | Mensajes::vbYesNo)
        == Mensajes::vbYes)
        QDialog::reject();
}

// Checks the steps in the order the user follows them and stops at the first one missing, after
// showing where it is. It returns true only when the operator, its year, both templates and the
// technical services are all in order.
bool frmImpZELTw::compruebaPlantillas()
{
    if (!m_operadorOK || !m_campaniaOK) {
        m_tabs->setCurrentIndex(0);
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("ImpZELTw02")));
        return false;
    }
    // Paints the box red while the message is open and then restores it by copying the style of
    // the other box, which was not touched. It returns false so that the caller can hand the
    // result straight back.
    const auto falta = [](QLineEdit *caja, QLineEdit *otra, const QString &texto) {
        caja->setStyleSheet(QStringLiteral("background-color: rgb(255, 0, 0);"));
        Mensajes::MsgBox(texto);
        caja->setStyleSheet(otra->styleSheet());
        return false;
    };
    if (!m_lectura.PlantillaLeida[0])
        return falta(m_txtFichero[0], m_txtFichero[1], QStringLiteral("Debe seleccionar la plantilla productores"));
    if (!m_lectura.PlantillaLeida[1])
        return falta(m_txtFichero[1], m_txtFichero[0], QStringLiteral("Debe seleccionar la plantilla recintos"));
    if (!m_lectura.ServiciosOK) {
        m_tabs->setCurrentIndex(3);
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("ImpZELTw41")) + QStringLiteral("\r\n")
                         + LeeLiteral(QStringLiteral("ImpZELTw42")));
        return false;
    }
    return true;
}

// Imports into an external database with 0 and into the working one with 1. All checks, the
// password, the destination and the lock come before the first write, so giving up at any of them
// leaves the data as it was.
void frmImpZELTw::importa(int indice)
{
    // The m_importando test comes first, so a second press during an import ends without running
    // the checks or showing their messages.
    if (m_importando || !BD || !compruebaPlantillas())
        return;
    if (m_lvwParc->topLevelItemCount() == 0) {
        m_tabs->setCurrentIndex(2);
        Mensajes::MsgBox(QStringLiteral("No hay parcelas para importar"));
        return;
    }
    // A command that writes many records asks the database password.
    if (!PuertaClaveBD())
        return;
    OperadorWeb op;
    op.CodCA = m_lblCA;
    op.CodProvincia = m_lblCod1;
    op.CodRegistro = m_lblCod2;
    op.Nombre = m_lblNombreOPI->text();
    // Trimmed because eligeOperador put a space before the text; it also goes into the proposed
    // name of the external database.
    op.CifNif = m_lblAgOPI[0]->text().trimmed();
    op.EmpresaCert = m_lblEcc->text();
    op.CodAPI = m_lblCodAPI->text();
    op.TextoAnio = m_txtAnio->text();
    op.AnioCamp = m_anioCamp;
    ImportacionWeb importacion(m_lectura, op);
    // Lets the import show the parcel it is working on. n is a position in m_lectura, which need
    // not match the row on screen once the list has been sorted, so the row is searched by key.
    importacion.AlElegirParcela = [this](int n) {
        const QString clave = m_lectura.Parcelas.Elementos().value(n).Clave;
        for (int i = 0; i < m_lvwParc->topLevelItemCount(); ++i) {
            QTreeWidgetItem *it = m_lvwParc->topLevelItem(i);
            if (it->data(0, Qt::UserRole).toString() != clave)
                continue;
            m_lvwParc->setCurrentItem(it);
            parcelaElegida(it);
            m_lvwParc->scrollToItem(it);
            return;
        }
    };
    const QString pregunta = LeeLiteral(QStringLiteral("ImpZELT05")) + m_txtAnio->text();

    QString destino, plantilla;
    // Declared outside the branch so that the lock lasts through the writing. It is taken only for
    // an external destination.
    BloqueoBD bloqueo;
    if (indice == 0) {
        destino = EligeDestinoBDOperador(this, NombreBDOperadorWeb(op.CifNif, CultivoRecursos),
                                         Mensajes::vbInformation, plantilla);
        if (destino.isEmpty())
            return;
        // The destination is locked before the question is asked; if that fails, nothing has been
        // written yet.
        if (!bloqueo.Adquiere(destino)) {
            Mensajes::MsgBox(LeeLiteral(QStringLiteral("ImpZELT02")), Mensajes::vbInformation);
            return;
        }
    }
    const bool si = Mensajes::MsgBox(pregunta, Mensajes::vbQuestion | Mensajes::vbYesNo) == Mensajes::vbYes;
    // Answering no means different things. For the working database there is nothing left to do;
    // for an external one the import goes on with a null importacion, so the database is still
    // made with the chosen transfer options but without the template data.
    if (!si && indice == 1) {
        Mensajes::MsgBox(QStringLiteral("Importación terminada"), Mensajes::vbInformation);
        return;
    }

    // Brings the parcel list to the front, where AlElegirParcela moves the selection while the
    // import advances.
    m_tabs->setCurrentIndex(2);
    // From here until it is lowered again, reject and importa both refuse to act.
    m_importando = true;
    bool hecho = false;
    QString error;
    {
        // The cursor and the progress window belong to this block and are gone before the final
        // messages appear.
        CursorEspera espera;
        ProgresoVentana avance;
        if (indice == 0) {
            TraspasoWeb traspaso;
            traspaso.Maquinaria = m_chkMaquinaria->isChecked();
            traspaso.Clima = m_chkClima->isChecked();
            hecho = ImportaEnBDNueva(plantilla, destino, *BD, si ? &importacion : nullptr, traspaso, avance, error);
        } else {
            hecho = ImportaEnEstaBD(*BD, importacion, avance, error);
        }
    }
    m_importando = false;
    // The lock is released before the result is shown, so the destination is not held while a
    // message waits for an answer.
    bloqueo.Libera();
    if (!hecho) {
        Mensajes::MsgBox(QStringLiteral("No se ha importado nada: ") + error, Mensajes::vbCritical);
        return;
    }
    const QString texto = indice == 0 ? LeeLiteral(QStringLiteral("ImpZELT03")) + QStringLiteral("\r\r") + destino
                                            + QStringLiteral("\r\r") + LeeLiteral(QStringLiteral("ImpZELT04"))
                                      : QStringLiteral("Importación terminada");
    // Whatever importacion left out is added to the closing message, so a finished import may
    // still report omitted data.
    Mensajes::MsgBox(texto + TextoNoImportado(importacion.Omitidas()), Mensajes::vbInformation);
}
