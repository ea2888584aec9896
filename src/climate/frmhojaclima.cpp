/*
 * Shows and edits the daily climate records of one station and year in a grid, and manages
 * stations and years. The selection runs as a cascade: eligeProvincia fills the stations and calls
 * eligeEstacion, which fills the years and calls eligeAnio, which loads the model. Later steps
 * rely on the values earlier ones left in m_codProvincia, m_codEstacion and m_anio. Commands that
 * change stations or years run the cascade again afterwards. While a panel for a new station or
 * year is open, habilitaHoja keeps the sheet disabled. BDe has to be set before Mostrar, which
 * opens nothing without a usable climate database.
 */
#include "frmhojaclima.h"

#include "ajustesclima.h"
#include "importaclima.h"
#include "modelodatosclima.h"

#include "core/apariencia_ventanas.h"
#include "core/archivos.h"
#include "core/basesdatos.h"
#include "core/calendario.h"
#include "core/clima.h"
#include "core/disponibilidad_ventanas.h"
#include "core/listas_ventanas.h"
#include "core/literales.h"
#include "core/numeros.h"
#include "core/registroventanas.h"

#include "model/llenalugares.h"

#include "platform/errorbd.h"
#include "platform/escritorio.h"
#include "platform/mensajes.h"
#include "platform/transaccion.h"
#include "platform/twips.h"

#include "startup/actclima.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaProperty>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Saves a typed cell through the model and tells why a refused one was not.
class DelegadoDatosClima : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const override
    {
        auto *m = static_cast<ModeloDatosClima *>(modelo);
        // The user property is where a Qt editor keeps its value, so this reads whichever kind of
        // editor the base class made.
        const QByteArray propiedad = editor->metaObject()->userProperty().name();
        const QString texto = editor->property(propiedad).toString();
        // Rows from Filas() on are not stored yet. This is read before the save, so the answer
        // does not depend on what setData does to the count.
        const bool nueva = indice.row() >= m->Filas();
        // A refusal with an empty Error() has nothing to tell, so it ends as quietly as a success.
        if (m->setData(indice, texto, Qt::EditRole) || m->Error().isEmpty())
            return;
        const bool dia = m->Error() == QStringLiteral("Día duplicado o dato Día no válido");
        Mensajes::MsgBox(m->Error(), dia ? Mensajes::vbInformation : Mensajes::vbExclamation);
        // A refused day of the new row stays typed in its cell, where the
        // user puts it right: the row has no day to take anything else.
        auto *vista = qobject_cast<QAbstractItemView *>(parent());
        if (!nueva || !vista || (indice.column() != ModeloDatosClima::ColFecha
                                 && indice.column() != ModeloDatosClima::ColDiaJul))
            return;
        // The view closes this editor after setModelData returns, so the cell is opened again from
        // the event loop. The persistent index follows the cell if rows move and turns invalid if
        // the model is reset in between, for instance by loading another station-year.
        const QPersistentModelIndex celda(indice);
        QTimer::singleShot(0, vista, [vista, celda, texto] {
            if (!celda.isValid())
                return;
            vista->setCurrentIndex(celda);
            vista->edit(celda);
            // The reopened editor starts from the model's value; the refused text replaces it.
            if (auto *e = qobject_cast<QLineEdit *>(vista->indexWidget(celda)))
                e->setText(texto);
        });
    }
};

QString textoAnio(short anio)
{
    // 1111 is the number of the average year, which the caption shows by name; 2023 simply gives
    // "2023".
    return anio == 1111 ? QStringLiteral("MEDIA") : QString::number(anio);
}

// The wait pointer for as long as it lives.
struct PunteroEspera {
    // Qt stacks override cursors, so each one set here needs exactly one restore. The destructor
    // does it even when an exception leaves the scope.
    PunteroEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~PunteroEspera() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Builds the window from top to bottom. The panels are children of the dialog outside its layout:
// they float over the grid, and colocaPaneles places them.
frmHojaClima::frmHojaClima(QWidget *padre) : QDialog(padre)
{
    setWindowTitle(QStringLiteral("Parvel: Ficheros de Datos Clima"));
    // The window is still hidden, so its resize event arrives only when it is shown, by which time
    // the panels that resizeEvent moves exist.
    resize(PixelesDeTwips(QSize(15240, 10830)));
    auto *capas = new QVBoxLayout(this);
    capas->setContentsMargins(PixelesDeTwips(90), 0, PixelesDeTwips(90), PixelesDeTwips(150));
    capas->setSpacing(2);
    construyeMenus();
    capas->setMenuBar(m_menus);
    capas->addWidget(m_toolbar);
    construyeSelectores();
    capas->addWidget(m_fraEstacion);

    m_marcoRejilla = new QFrame;
    m_marcoRejilla->setFrameShape(QFrame::StyledPanel);
    auto *rejilla = new QVBoxLayout(m_marcoRejilla);
    rejilla->setContentsMargins(0, 0, 0, 0);
    rejilla->setSpacing(0);
    m_caption = new QLabel;
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setStyleSheet(QStringLiteral("QLabel { background: palette(dark); color: palette(bright-text); "
                                            "padding: 2px; }"));
    rejilla->addWidget(m_caption);
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_modelo = new ModeloDatosClima(this);
    m_grid->setModel(m_modelo);
    m_grid->setItemDelegate(new DelegadoDatosClima(m_grid));
    m_grid->horizontalHeader()->setDefaultSectionSize(PixelesDeTwips(1000));
    m_grid->verticalHeader()->setDefaultSectionSize(PixelesDeTwips(285));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->installEventFilter(this);
    rejilla->addWidget(m_grid);
    capas->addWidget(m_marcoRejilla, 1);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &frmHojaClima::cambioFila);
    // A model reset leaves the view without a current cell. Setting it to the date of the first
    // row makes cambioFila refresh the day shown. The connection has to come after setModel, so
    // that the view has already reset itself when this runs.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] {
        m_grid->setCurrentIndex(m_modelo->index(0, ModeloDatosClima::ColFecha));
    });

    construyePaneles();
}

frmHojaClima::~frmHojaClima() = default;

// Adds a menu entry and files it in m_acciones under its name, by which habilitaHoja looks entries
// up. The menu owns the action; an empty atajo sets no shortcut.
QAction *frmHojaClima::accion(QMenu *menu, const QString &nombre, const QString &texto, const QString &atajo)
{
    QAction *a = menu->addAction(texto);
    if (!atajo.isEmpty())
        a->setShortcut(QKeySequence(atajo));
    a->setObjectName(nombre);
    m_acciones.insert(nombre, a);
    return a;
}

void frmHojaClima::construyeMenus()
{
    m_menus = new QMenuBar(this);
    m_mnuArchivo = m_menus->addMenu(QStringLiteral("&Archivo"));
    m_acciones.insert(QStringLiteral("mnuArchivo"), m_mnuArchivo->menuAction());
    QMenu *a = m_mnuArchivo;
    connect(accion(a, QStringLiteral("mnuNuevaEstacion"), QStringLiteral("&Nueva estación..."),
                   QStringLiteral("Ctrl+N")),
            &QAction::triggered, this, &frmHojaClima::nuevaEstacion);
    connect(accion(a, QStringLiteral("mnuNuevoAño"), QStringLiteral("Nuevo &año de estación..."),
                   QStringLiteral("Ctrl+A")),
            &QAction::triggered, this, &frmHojaClima::nuevoAnio);
    a->addSeparator();
    connect(accion(a, QStringLiteral("mnuRenEstacion"), QStringLiteral("Cambiar nombre estación")),
            &QAction::triggered, this, &frmHojaClima::renombraEstacion);
    a->addSeparator();
    connect(accion(a, QStringLiteral("mnuEliminaEst"), QStringLiteral("Eliminar e&stación"), QStringLiteral("Ctrl+D")),
            &QAction::triggered, this, &frmHojaClima::eliminaEstacion);
    connect(accion(a, QStringLiteral("mnuEliminar"), QStringLiteral("&Eliminar estación-año"),
                   QStringLiteral("Ctrl+E")),
            &QAction::triggered, this, &frmHojaClima::eliminaEstacionAnio);
    a->addSeparator();
    QAction *importar = accion(a, QStringLiteral("mnuImportar"), QStringLiteral("I&mportar ficheros Clima Parvel"),
                               QStringLiteral("Ctrl+M"));
    connect(importar, &QAction::triggered, this, &frmHojaClima::importa);
    AtaAVentana(importar, HayVentana(Ventanas().ImportaClima));
    QAction *diarios = accion(a, QStringLiteral("mnuImpCAP"), QStringLiteral("Importar Diarios MERVAL"));
    connect(diarios, &QAction::triggered, this, &frmHojaClima::importaDiarios);
    AtaAVentana(diarios, [] { return !Ventanas().ImportaDiariosClima.Vacia() && !Ventanas().SeleccionCarpeta.Vacia(); });
    a->addSeparator();
    QAction *exportar =
        accion(a, QStringLiteral("mnuExportar"), QStringLiteral("E&xportar ficheros clima"), QStringLiteral("Ctrl+X"));
    connect(exportar, &QAction::triggered, this, &frmHojaClima::exporta);
    AtaAVentana(exportar, HayVentana(Ventanas().ExportaClima));
    a->addSeparator();
    connect(accion(a, QStringLiteral("mnuSalir"), QStringLiteral("&Salir")), &QAction::triggered, this,
            [this] { done(QDialog::Accepted); });

    QMenu *h = m_menus->addMenu(QStringLiteral("&Herramientas"));
    m_acciones.insert(QStringLiteral("mnuTools"), h->menuAction());
    QAction *buscar = accion(h, QStringLiteral("mnuSearch"), QStringLiteral("Buscar &fecha"), QStringLiteral("Ctrl+F"));
    connect(buscar, &QAction::triggered, this, &frmHojaClima::BuscaFecha);
    AtaAVentana(buscar, HayVentana(Ventanas().IntroFecha));
    connect(accion(h, QStringLiteral("mnuCalcula"), QStringLiteral("Calcula &tª medias"), QStringLiteral("Ctrl+T")),
            &QAction::triggered, this, &frmHojaClima::CalculaTempMedias);
    QAction *ayuda = m_menus->addAction(QStringLiteral("Ay&uda"));
    ayuda->setObjectName(QStringLiteral("mnuAyuda"));
    m_acciones.insert(QStringLiteral("mnuAyuda"), ayuda);
    const auto muestraAyuda = [this] { MuestraAyuda(this, QStringLiteral("ParvelN.chm"), AyudaContexto, 90); };
    connect(ayuda, &QAction::triggered, this, muestraAyuda);

    m_toolbar = new QToolBar(this);
    m_toolbar->setIconSize(QSize(24, 24));
    const auto boton = [this](const QString &clave, const QString &consejo, QStyle::StandardPixmap imagen) {
        QAction *b = m_toolbar->addAction(style()->standardIcon(imagen), consejo);
        b->setToolTip(consejo);
        b->setObjectName(clave);
        m_botones.insert(clave, b);
        return b;
    };
    connect(boton(QStringLiteral("Nueva"), QStringLiteral("Nueva..."), QStyle::SP_FileDialogNewFolder),
            &QAction::triggered, this, [this] { muestraOpcionesNueva(true); });
    connect(boton(QStringLiteral("Calcula"), QStringLiteral("Calcula T. media = (T.max + T.min) / 2"),
                  QStyle::SP_BrowserReload),
            &QAction::triggered, this, &frmHojaClima::CalculaTempMedias);
    // A separate action from the menu's mnuSearch, so it needs its own connection and its own tie
    // to the date dialog. A change to one has to be made to the other.
    QAction *bBuscar = boton(QStringLiteral("Buscar"), QStringLiteral("Buscar fecha"), QStyle::SP_FileDialogContentsView);
    connect(bBuscar, &QAction::triggered, this, &frmHojaClima::BuscaFecha);
    AtaAVentana(bBuscar, HayVentana(Ventanas().IntroFecha));
    connect(boton(QStringLiteral("Help"), QStringLiteral("Ayuda"), QStyle::SP_DialogHelpButton), &QAction::triggered,
            this, muestraAyuda);
    connect(boton(QStringLiteral("Salir"), QStringLiteral("Salir"), QStyle::SP_DialogCloseButton), &QAction::triggered,
            this, [this] { done(QDialog::Accepted); });
}

void frmHojaClima::construyeSelectores()
{
    m_fraEstacion = new QFrame;
    m_fraEstacion->setFrameShape(QFrame::StyledPanel);
    m_fraEstacion->setFixedHeight(PixelesDeTwips(855));
    const auto etiqueta = [this](const QString &texto, int x, int ancho) {
        auto *l = new QLabel(texto, m_fraEstacion);
        l->setGeometry(PixelesDeTwips(x, 90, ancho, 240));
    };
    const auto combo = [this](int x, int ancho) {
        auto *c = new QComboBox(m_fraEstacion);
        c->setGeometry(PixelesDeTwips(x, 345, ancho, 330));
        return c;
    };
    etiqueta(QStringLiteral("Provincia:"), 120, 2400);
    m_cmbProvincias = combo(120, 2400);
    etiqueta(QStringLiteral("Estación:"), 2640, 3000);
    m_cmbEstac = combo(2640, 3000);
    etiqueta(QStringLiteral("Año:"), 5760, 1200);
    m_cmbAnios = combo(5760, 1200);
    etiqueta(QStringLiteral("Fecha:"), 7080, 1500);
    m_data1 = new QLabel(m_fraEstacion);
    m_data1->setObjectName(QStringLiteral("Data1"));
    m_data1->setGeometry(PixelesDeTwips(7080, 345, 1500, 330));
    m_data1->setFrameShape(QFrame::Panel);
    m_data1->setFrameShadow(QFrame::Sunken);
    m_data1->setAlignment(Qt::AlignCenter);
    const QString textos[2] = {QStringLiteral("Página para la descarga de datos climáticos (VORN)"),
                               QStringLiteral("Página para la descarga de datos climáticos (MERVAL)")};
    const QString claves[2] = {QStringLiteral("DescargaClimaVORN"), QStringLiteral("DescargaClimaMERVAL")};
    for (int i = 0; i < 2; ++i) {
        // The href only turns the text into a link. The label does not open it: linkActivated
        // does, with the address looked up under the key at the time of the click.
        m_links[i] = new QLabel(QStringLiteral("<a href=\"#\">") + textos[i] + QStringLiteral("</a>"), m_fraEstacion);
        m_links[i]->setGeometry(PixelesDeTwips(8760, 120 + i * 330, 5600, 285));
        m_links[i]->setCursor(Qt::PointingHandCursor);
        const QString clave = claves[i];
        connect(m_links[i], &QLabel::linkActivated, this, [clave] {
            Escritorio::AbreWeb(DireccionWeb(clave, QStringLiteral("https://www.example.org/parvel/clima/")));
        });
    }
    // activated comes only from a user's choice, not from setCurrentIndex. That is why code that
    // selects an entry itself also has to call the matching elige method.
    connect(m_cmbProvincias, &QComboBox::activated, this, &frmHojaClima::eligeProvincia);
    connect(m_cmbEstac, &QComboBox::activated, this, &frmHojaClima::eligeEstacion);
    connect(m_cmbAnios, &QComboBox::activated, this, &frmHojaClima::eligeAnio);
}

// Builds two hidden frames that lie over the sheet: m_fraOpciones asks whether a station or a year
// is wanted, and m_fraFondo takes its data. The methods that open them disable the sheet, and
// those that close them enable it again.
void frmHojaClima::construyePaneles()
{
    const auto cierre = [](QWidget *padre) {
        auto *b = new QPushButton(padre);
        b->setIcon(padre->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        b->setFlat(true);
        b->setAutoDefault(false);
        return b;
    };
    m_fraOpciones = new QFrame(this);
    m_fraOpciones->setFrameShape(QFrame::Box);
    m_fraOpciones->setAutoFillBackground(true);
    m_fraOpciones->setGeometry(PixelesDeTwips(0, 0, 4500, 2115));
    auto *abrir = new QLabel(QStringLiteral("Abrir..."), m_fraOpciones);
    abrir->setGeometry(PixelesDeTwips(120, 90, 3000, 255));
    QPushButton *cerrarOpt = cierre(m_fraOpciones);
    cerrarOpt->setGeometry(PixelesDeTwips(4140, 45, 315, 285));
    m_optNueva[0] = new QRadioButton(QStringLiteral("Nueva estación"), m_fraOpciones);
    m_optNueva[0]->setGeometry(PixelesDeTwips(240, 450, 4100, 285));
    m_optNueva[1] = new QRadioButton(QStringLiteral("Nuevo año para la estación seleccionada"), m_fraOpciones);
    m_optNueva[1]->setGeometry(PixelesDeTwips(240, 810, 4100, 285));
    m_cmdAceptarOpt = new QPushButton(QStringLiteral("Aceptar"), m_fraOpciones);
    m_cmdAceptarOpt->setGeometry(PixelesDeTwips(1920, 1515, 1155, 375));
    m_cmdCancelarOpt = new QPushButton(QStringLiteral("Cancelar"), m_fraOpciones);
    m_cmdCancelarOpt->setGeometry(PixelesDeTwips(3195, 1515, 1155, 375));
    m_fraOpciones->hide();
    // The panel is closed first, because closing enables the sheet and the method called next
    // disables it again for the panel it opens. In the other order the sheet would be live under
    // an open panel.
    connect(m_cmdAceptarOpt, &QPushButton::clicked, this, [this] {
        muestraOpcionesNueva(false);
        if (m_optNueva[0]->isChecked())
            nuevaEstacion();
        else
            nuevoAnio();
    });
    connect(m_cmdCancelarOpt, &QPushButton::clicked, this, [this] { muestraOpcionesNueva(false); });
    connect(cerrarOpt, &QPushButton::clicked, this, [this] { muestraOpcionesNueva(false); });

    m_fraFondo = new QFrame(this);
    m_fraFondo->setFrameShape(QFrame::Box);
    m_fraFondo->setAutoFillBackground(true);
    m_fraFondo->setGeometry(PixelesDeTwips(0, 0, 5400, 3600));
    auto *nueva = new QFrame(m_fraFondo);
    nueva->setGeometry(PixelesDeTwips(60, 60, 5280, 3480));
    m_label6 = new QLabel(nueva);
    m_label6->setGeometry(PixelesDeTwips(60, 45, 4700, 300));
    QFont negrita = m_label6->font();
    negrita.setBold(true);
    m_label6->setFont(negrita);
    QPushButton *cerrarNew = cierre(nueva);
    cerrarNew->setGeometry(PixelesDeTwips(4900, 30, 315, 285));
    const auto fila = [nueva](const QString &texto, int y) {
        auto *l = new QLabel(texto, nueva);
        l->setGeometry(PixelesDeTwips(180, y, 1800, 300));
    };
    fila(QStringLiteral("Provincia:"), 480);
    m_cmbNewProvincia = new QComboBox(nueva);
    m_cmbNewProvincia->setGeometry(PixelesDeTwips(2040, 450, 3000, 330));
    fila(QStringLiteral("Nombre Estación:"), 930);
    m_txtDesEstacion = new QLineEdit(nueva);
    m_txtDesEstacion->setObjectName(QStringLiteral("txtDesEstacion"));
    m_txtDesEstacion->setMaxLength(30);
    m_txtDesEstacion->setGeometry(PixelesDeTwips(2040, 900, 3000, 330));
    fila(QStringLiteral("Código Estación:"), 1380);
    m_txtCodEstacion = new QLineEdit(nueva);
    m_txtCodEstacion->setObjectName(QStringLiteral("txtCodEstacion"));
    m_txtCodEstacion->setMaxLength(10);
    // The code proposed from the name fills the box: entered by a click too,
    // it is selected whole, so that a code typed takes its place.
    m_txtCodEstacion->installEventFilter(this);
    m_txtCodEstacion->setGeometry(PixelesDeTwips(2040, 1350, 1800, 330));
    auto *fraAnio = new QGroupBox(nueva);
    fraAnio->setGeometry(PixelesDeTwips(180, 1800, 3660, 780));
    auto *lAnio = new QLabel(QStringLiteral("Año:"), fraAnio);
    lAnio->setGeometry(PixelesDeTwips(120, 270, 900, 300));
    m_cmdAtras = new QPushButton(fraAnio);
    m_cmdAtras->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    m_cmdAtras->setGeometry(PixelesDeTwips(1140, 240, 450, 360));
    m_txtAnio = new QLineEdit(fraAnio);
    m_txtAnio->setReadOnly(true);
    m_txtAnio->setAlignment(Qt::AlignCenter);
    m_txtAnio->setGeometry(PixelesDeTwips(1650, 240, 1200, 360));
    m_cmdAvance = new QPushButton(fraAnio);
    m_cmdAvance->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    m_cmdAvance->setGeometry(PixelesDeTwips(2910, 240, 450, 360));
    m_cmdAceptarNew = new QPushButton(QStringLiteral("Aceptar"), nueva);
    m_cmdAceptarNew->setGeometry(PixelesDeTwips(2640, 2880, 1155, 375));
    m_cmdCancelarNew = new QPushButton(QStringLiteral("Cancelar"), nueva);
    m_cmdCancelarNew->setGeometry(PixelesDeTwips(3915, 2880, 1155, 375));
    for (QPushButton *b : {m_cmdAtras, m_cmdAvance})
        b->setAutoDefault(false);
    m_fraFondo->hide();

    // The code follows the name as it is typed, cut to the ten characters its box takes: "Estanque
    // Norte" proposes "Estanque N". A later change of the name overwrites a code typed by hand.
    connect(m_txtDesEstacion, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_txtCodEstacion->setText(t.left(10)); });
    connect(m_cmdAtras, &QPushButton::clicked, this, [this] {
        // The arrows are the only way to change the year, as its box is read-only. m_anioNuevo
        // holds the value that gets stored; at 1500 one more step back leaves it at 1500, and 9999
        // is the upper end.
        if (m_anioNuevo > 1500)
            --m_anioNuevo;
        m_txtAnio->setText(QString::number(m_anioNuevo));
    });
    connect(m_cmdAvance, &QPushButton::clicked, this, [this] {
        if (m_anioNuevo < 9999)
            ++m_anioNuevo;
        m_txtAnio->setText(QString::number(m_anioNuevo));
    });
    connect(m_cmdAceptarNew, &QPushButton::clicked, this, &frmHojaClima::guardaNuevaEstacion);
    connect(m_cmdCancelarNew, &QPushButton::clicked, this, &frmHojaClima::cierraPanelNueva);
    connect(cerrarNew, &QPushButton::clicked, this, &frmHojaClima::cierraPanelNueva);
}

// Gives the climate database in use, or null when BDe is missing, the mode is neither "Int" nor
// "Ext", or the database is closed. Callers give up on null. The first two tests come before
// BDTablasClima, which needs a BDe to work on.
BDatos *frmHojaClima::bdClima() const
{
    if (!BDe || (Globales::ModoBDClima != QLatin1String("Int") && Globales::ModoBDClima != QLatin1String("Ext")))
        return nullptr;
    BDatos &bd = BDTablasClima(*BDe);
    return bd.EstaAbierta() ? &bd : nullptr;
}

// Opens the window on the province, station and year saved when it was last closed; the given
// province counts only when none was saved. The order is fixed: each elige call fills the list in
// which the next step selects, and a step that selects nothing ends the chain.
void frmHojaClima::Mostrar(const QString &Provincia, const QString &CodProvin)
{
    m_nomProvincia = Provincia;
    m_codProvincia = CodProvin;
    if (!bdClima()) {
        Mensajes::MsgBox(QStringLiteral("No se pueden leer los datos climáticos: la base de datos de clima no "
                                        "está abierta"),
                         Mensajes::vbExclamation);
        return;
    }
    // With m_recarga false eligeAnio would note the year without loading it, and the cascade below
    // would leave the grid unfilled.
    m_recarga = true;
    // Large screens: a window as high as the screen less 600 twips, 1.3 times
    // as wide, at the top left.
    if (const QScreen *pantalla = screen(); pantalla && pantalla->geometry().width() > PixelesDeTwips(19200)) {
        // At 15 twips to the pixel, a screen with 1040 pixels available in height gives alto 1000
        // and a width of 1300.
        const int alto = pantalla->availableGeometry().height() - PixelesDeTwips(600);
        ColocaMarco(this, QRect(pantalla->availableGeometry().topLeft(), QSize(int(alto * 1.3), alto)));
    }
    const QString estacion = AjustesClima::EstacIniClima.Lee();
    const QString anio = AjustesClima::AnioIniClima.Lee();
    if (const QString provincia = AjustesClima::ProvIniClima.Lee(); !provincia.isEmpty())
        m_nomProvincia = provincia;
    try {
        LlenaProvinciasClima(*BDe, ListaDe(m_cmbProvincias));
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
    }
    if (SeleccionaEnLista(true, m_cmbProvincias, m_nomProvincia, 0) >= 0) {
        eligeProvincia();
        if (SeleccionaEnLista(true, m_cmbEstac, estacion, 0) >= 0) {
            eligeEstacion();
            if (SeleccionaEnLista(true, m_cmbAnios, anio, 0) >= 0)
                eligeAnio();
        }
    } else {
        cargaDatosEstacionAnio(QString(), QString(), 0);
        m_grid->setEnabled(false);
    }
    exec();
}

// Takes the chosen province and refills the stations. Without any, the station, its years and
// m_anio are cleared and an empty sheet is loaded, so that later commands do not act on the
// station shown before. Otherwise the first station is chosen and the cascade goes on; a caller
// that wants another one selects it afterwards.
void frmHojaClima::eligeProvincia()
{
    const int i = m_cmbProvincias->currentIndex();
    if (i < 0)
        return;
    m_codProvincia = RellenaCeros(short(m_cmbProvincias->itemData(i).toInt()), 2);
    m_nomProvincia = m_cmbProvincias->itemText(i);
    // A failed reading leaves n at 0 and so ends like a province without stations.
    short n = 0;
    try {
        n = LlenaEstaciones(*BDe, ListaDe(m_cmbEstac), m_codProvincia);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
    }
    if (n <= 0 || m_cmbEstac->count() == 0) {
        m_cmbAnios->clear();
        m_codEstacion.clear();
        m_nomEstacion.clear();
        m_anio = 0;
        cargaDatosEstacionAnio(m_codEstacion, m_nomEstacion, m_anio);
        m_grid->setEnabled(false);
        return;
    }
    m_grid->setEnabled(true);
    {
        const QSignalBlocker bloqueo(m_cmbEstac);
        m_cmbEstac->setCurrentIndex(0);
    }
    eligeEstacion();
}

void frmHojaClima::eligeEstacion()
{
    const int i = m_cmbEstac->currentIndex();
    if (i < 0 || m_cmbEstac->count() == 0)
        return;
    m_nomEstacion = m_cmbEstac->itemText(i);
    // The code is found by position: entry i of the box belongs to entry i of
    // Globales::CodigosEstacion, so reordering one without the other would pair names with wrong
    // codes. A position past the end gives an empty code.
    m_codEstacion = i < Globales::CodigosEstacion.size() ? Globales::CodigosEstacion[i] : QString();
    const short n = LlenaAniosEstacion(*BDe, ListaDe(m_cmbAnios), m_codEstacion, false);
    if (n > 0) {
        // The year in m_anio is tried first, so that moving to another station keeps the year
        // where both have it.
        SeleccionaEnLista(true, m_cmbAnios, QString::number(m_anio), 0);
        eligeAnio();
    } else {
        // 0 stands for no year, and habilitaHoja keeps the grid disabled while m_anio has that
        // value.
        m_anio = 0;
        cargaDatosEstacionAnio(m_codEstacion, m_nomEstacion, 0);
        m_grid->setEnabled(false);
    }
}

// Last step of the cascade. With m_recarga false it only updates m_anio, which lets
// guardaNuevaEstacion pass through other stations and years without loading their days.
void frmHojaClima::eligeAnio()
{
    const int i = m_cmbAnios->currentIndex();
    if (i < 0 || m_cmbAnios->count() == 0)
        return;
    m_anio = short(m_cmbAnios->itemData(i).toInt());
    if (m_recarga) {
        cargaDatosEstacionAnio(m_codEstacion, m_nomEstacion, m_anio);
        m_grid->setEnabled(true);
    }
}

// Loads the model and names the station-year in the caption; empty texts and year 0 give the empty
// sheet. Hiding the columns again here also ends the wider view that CalculaTempMedias leaves.
void frmHojaClima::cargaDatosEstacionAnio(const QString &Codigo, const QString &Nombre, short Anio)
{
    try {
        m_modelo->Carga(*BDe, Codigo, Anio);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
    }
    m_caption->setText(QStringLiteral("Estación ") + Nombre + QLatin1Char(' ') + textoAnio(Anio));
    ocultaColumnas(ModeloDatosClima::ColDiaJut);
}

// Hides the columns from 0 up to and including hasta, shows the rest and sets the widths. It
// relies on the column order in ModeloDatosClima: a column added before ColAnio or ColDiaJut is
// hidden with them.
void frmHojaClima::ocultaColumnas(int hasta)
{
    // A column is as wide as the grid's default or as its date or the
    // longest line of its caption needs, so neither is cut.
    const QFontMetrics textos(m_grid->font());
    const QFontMetrics titulos(m_grid->horizontalHeader()->font());
    const int margen = 2 * m_grid->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    for (int c = 0; c < m_modelo->columnCount(); ++c) {
        m_grid->setColumnHidden(c, c <= hasta);
        int ancho = PixelesDeTwips(1000);
        if (c == ModeloDatosClima::ColFecha)
            ancho = std::max(ancho, textos.horizontalAdvance(QStringLiteral("00/00/0000")) + margen);
        // Only the widest line of a caption counts: with lines of 40 and 70 pixels and a margen of
        // 16 the column needs 86, unless the default width is larger.
        for (const QString &l : m_modelo->headerData(c, Qt::Horizontal).toString().split(QLatin1Char('\n')))
            ancho = std::max(ancho, titulos.horizontalAdvance(l) + margen);
        m_grid->setColumnWidth(c, ancho);
    }
}

// Shows the day of the current row. A row without a positive day, or a day that gives no date in
// m_anio, leaves the previous date in place. m_diaTexto keeps the date for BuscaFecha, which adds
// the year.
void frmHojaClima::cambioFila()
{
    const short dia = m_modelo->DiaJul(m_grid->currentIndex().row());
    if (dia <= 0)
        return;
    const QString texto = DiaJulAFecha(dia, m_anio);
    if (texto.isEmpty())
        return;
    m_diaTexto = texto;
    m_data1->setText(texto);
}

// Refills the lists after an import and returns to the province and station selected before. Their
// texts are read first, because filling the boxes again replaces their entries.
void frmHojaClima::rellenaListas()
{
    const QString provincia = m_cmbProvincias->currentText();
    const QString estacion = m_cmbEstac->currentText();
    try {
        LlenaProvinciasClima(*BDe, ListaDe(m_cmbProvincias));
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
    }
    if (SeleccionaEnLista(true, m_cmbProvincias, provincia, 0) >= 0) {
        eligeProvincia();
        if (SeleccionaEnLista(true, m_cmbEstac, estacion, 0) >= 0)
            eligeEstacion();
    }
}

// Turns the sheet, toolbar, selectors and menu commands off while a panel is open, so that the
// selection cannot change under it. Turning them on does not always bring back the grid: without a
// year there is nothing to edit in it.
void frmHojaClima::habilitaHoja(bool activa)
{
    m_grid->setEnabled(activa && m_anio != 0);
    m_toolbar->setEnabled(activa);
    m_fraEstacion->setEnabled(activa);
    m_mnuArchivo->setEnabled(activa);
    m_acciones[QStringLiteral("mnuCalcula")]->setEnabled(activa);
    m_acciones[QStringLiteral("mnuSearch")]->setEnabled(activa);
}

void frmHojaClima::muestraOpcionesNueva(bool visible)
{
    if (visible) {
        colocaPaneles();
        // Proposes a new year when a station is selected and a new station when none is, since a
        // year needs a station to belong to.
        m_optNueva[m_cmbEstac->currentIndex() < 0 ? 0 : 1]->setChecked(true);
        m_fraOpciones->show();
        m_fraOpciones->raise();
        // Return accepts this panel while it is open. The role is given up on closing, as
        // m_cmdAceptarNew takes it in the other panel.
        m_cmdAceptarOpt->setDefault(true);
        habilitaHoja(false);
    } else {
        m_fraOpciones->hide();
        m_cmdAceptarOpt->setDefault(false);
        habilitaHoja(true);
    }
}

void frmHojaClima::nuevaEstacion()
{
    // Set before the panel opens, because muestraPanelNueva shows the year box but does not fill
    // it.
    m_anioNuevo = short(QDate::currentDate().year());
    m_txtAnio->setText(QString::number(m_anioNuevo));
    muestraPanelNueva(QStringLiteral(" Nueva Estación "), false);
}

void frmHojaClima::nuevoAnio()
{
    if (m_cmbEstac->currentIndex() < 0) {
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("CLIMAHOMSG01")), Mensajes::vbExclamation);
        return;
    }
    m_anioNuevo = short(QDate::currentDate().year());
    m_txtAnio->setText(QString::number(m_anioNuevo));
    muestraPanelNueva(QStringLiteral(" Nuevo Año de Estación "), true);
}

// One panel serves both commands. For a new year the name and code are those of the selected
// station and are locked; for a new station the name starts empty and both can be typed.
// guardaNuevaEstacion later tells the two cases apart by whether the name box is enabled.
void frmHojaClima::muestraPanelNueva(const QString &titulo, bool deAnio)
{
    m_label6->setText(titulo);
    LlenaComboProvincias(*BDe, ListaDe(m_cmbNewProvincia), false);
    SeleccionaEnLista(true, m_cmbNewProvincia, m_nomProvincia, 0);
    if (deAnio) {
        m_txtDesEstacion->setText(m_nomEstacion);
        // Has to follow the name: setting that has just filled this box with the code proposed
        // from it.
        m_txtCodEstacion->setText(m_codEstacion);
    } else {
        m_txtDesEstacion->clear();
    }
    m_txtDesEstacion->setEnabled(!deAnio);
    m_txtCodEstacion->setEnabled(!deAnio);
    habilitaHoja(false);
    colocaPaneles();
    m_fraFondo->show();
    m_fraFondo->raise();
    m_cmdAceptarNew->setDefault(true);
    m_cmdCancelarNew->setFocus();
}

void frmHojaClima::cierraPanelNueva()
{
    habilitaHoja(true);
    m_fraFondo->hide();
    m_cmdAceptarNew->setDefault(false);
}

// Returns 1 and fills both arguments when name and code are not empty. Otherwise it tells which
// one is missing, moves the focus to its box and returns 0 with the arguments untouched.
short frmHojaClima::validaNuevaEstacion(QString &nombre, QString &codigo)
{
    if (m_txtDesEstacion->text().isEmpty()) {
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("CLIMAHOERR03")), Mensajes::vbExclamation);
        m_txtDesEstacion->setFocus();
        return 0;
    }
    if (m_txtCodEstacion->text().isEmpty()) {
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("CLIMAHOERR04")), Mensajes::vbExclamation);
        m_txtCodEstacion->setFocus();
        return 0;
    }
    nombre = m_txtDesEstacion->text();
    codigo = m_txtCodEstacion->text();
    return 1;
}

// Stores the new station with its first year, or just a new year, and then selects it. The checks
// the user can put right come before cierraPanelNueva, so the panel stays open for them. Once
// hidden, its boxes keep their values and are still read below.
void frmHojaClima::guardaNuevaEstacion()
{
    QString nombre, codigo;
    if (validaNuevaEstacion(nombre, codigo) == 0)
        return;
    if (m_cmbNewProvincia->currentIndex() < 0) {
        Mensajes::MsgBox(QStringLiteral("No hay ninguna provincia para la estación"), Mensajes::vbExclamation);
        return;
    }
    cierraPanelNueva();
    const QString provincia = RellenaCeros(short(m_cmbNewProvincia->currentData().toInt()), 2);
    if (!bdClima())
        return;
    // A new station and its first year are stored together or not at all.
    const bool conEstacion = m_txtDesEstacion->isEnabled();
    try {
        EnTransaccion(*bdClima(), [&] {
            if (conEstacion)
                EscribeEstacionOAnio(*BDe, QStringLiteral("ESTACIONES"), provincia, codigo, nombre, 0);
            EscribeEstacionOAnio(*BDe, QStringLiteral("ESTACIONANIO"), QString(), codigo, QString(), m_anioNuevo);
        });
    } catch (const ErrorBD &e) {
        // A repeated key is what the literal names; any other refusal says why.
        QString texto = LeeLiteral(conEstacion ? QStringLiteral("CLIMAHOERR01") : QStringLiteral("CLIMAHOERR02"));
        if (e.Number() != ErrorBD::ClaveDuplicada)
            texto += QStringLiteral("\r\n") + e.Description();
        Mensajes::MsgBox(texto, Mensajes::vbExclamation);
        return;
    }
    // Off while the cascade runs below, since it would load other years on its way to the new one.
    // It must be on again before the last eligeAnio, the call that loads the new year.
    m_recarga = false;
    try {
        LlenaProvinciasClima(*BDe, ListaDe(m_cmbProvincias));
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
    }
    if (SeleccionaEnLista(true, m_cmbProvincias, m_cmbNewProvincia->currentText(), 0) >= 0)
        eligeProvincia();
    if (SeleccionaEnLista(true, m_cmbEstac, nombre, 0) >= 0)
        eligeEstacion();
    m_recarga = true;
    // If the cascade already ended on the new year, only the loading is left. Otherwise the year
    // is selected in its box first: with 2024 just stored and m_anio at 2020, the second branch
    // runs.
    if (m_anio == m_anioNuevo) {
        eligeAnio();
    } else if (SeleccionaEnLista(true, m_cmbAnios, QString::number(m_anioNuevo), 0) >= 0) {
        eligeAnio();
    }
    m_data1->clear();
}

void frmHojaClima::renombraEstacion()
{
    BDatos *bd = bdClima();
    if (m_cmbEstac->currentIndex() < 0 || !bd)
        return;
    // Cut to 30 characters, the same limit the name box of the new station panel has.
    const QString nombre = Mensajes::InputBox(QStringLiteral("Teclear nuevo nombre para estación (max. 30 caracteres)"),
                                              QStringLiteral("Renombrar estación"))
                               .left(30);
    if (nombre.isEmpty())
        return;
    try {
        // A station of the unknown province has whatever code its file gave.
        if (m_codProvincia == ProvinciaClimaDesconocida)
            bd->Ejecutar(QStringLiteral("UPDATE ESTACIONES SET DesEstac = ? WHERE CodEstac = ?"), {nombre, m_codEstacion});
        else
            bd->Ejecutar(QStringLiteral("UPDATE ESTACIONES SET DesEstac = ? WHERE CodProvincia = ? AND CodEstac = ?"),
                         {nombre, m_codProvincia, m_codEstacion});
        // The box still holds the old name, so the stations are read again and this one is then
        // found by its new name.
        eligeProvincia();
        if (SeleccionaEnLista(true, m_cmbEstac, nombre, 0) >= 0)
            eligeEstacion();
    } catch (const ErrorBD &) {
        Mensajes::MsgBox(QStringLiteral("Error: No se ha podido renombrar la estación"), Mensajes::vbOKOnly);
    }
}

void frmHojaClima::eliminaEstacion()
{
    BDatos *bd = bdClima();
    if (!bd || m_cmbEstac->currentIndex() < 0)
        return;
    // A station can go only once it has no years left; eliminaEstacionAnio removes those one at a
    // time.
    if (m_cmbAnios->count() > 0) {
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("CLIMAHOMSG02")), Mensajes::vbInformation);
        return;
    }
    if (Mensajes::MsgBox(QStringLiteral("¿Eliminar Estación ") + m_nomEstacion, Mensajes::vbQuestion | Mensajes::vbYesNo)
        != Mensajes::vbYes)
        return;
    try {
        // Days left without their year go with the station.
        EnTransaccion(*bd, [&] {
            bd->Ejecutar(QStringLiteral("DELETE FROM DATOS WHERE CODESTAC = ?"), {m_codEstacion});
            bd->Ejecutar(QStringLiteral("DELETE FROM ESTACIONES WHERE CodEstac = ?"), {m_codEstacion});
        });
        eligeProvincia();
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
    }
}

void frmHojaClima::eliminaEstacionAnio()
{
    BDatos *bd = bdClima();
    if (!bd)
        return;
    if (m_cmbAnios->currentIndex() < 0) {
        Mensajes::MsgBox(QStringLiteral("No hay año seleccionado. ") + QLatin1Char('\r')
                             + QStringLiteral("Si no hay años para la estación y desea eliminarla, usar 'eliminar "
                                              "estación'"),
                         Mensajes::vbInformation);
        return;
    }
    if (Mensajes::MsgBox(QStringLiteral("¿Eliminar Estación-año ") + m_nomEstacion + QStringLiteral("  ")
                             + QString::number(m_anio),
                         Mensajes::vbQuestion | Mensajes::vbYesNo)
        == Mensajes::vbYes) {
        try {
            // The days and the year's own record go in one transaction, so that a failure of the
            // second deletion does not leave a year without its days.
            EnTransaccion(*bd, [&] {
                BorraDatosEstacionAnio(*BDe, QStringLiteral("DATOS"), m_codEstacion, m_anio);
                BorraDatosEstacionAnio(*BDe, QStringLiteral("ESTACIONANIO"), m_codEstacion, m_anio);
            });
        } catch (const ErrorBD &e) {
            Mensajes::MsgBox(QStringLiteral("No se ha podido eliminar la estación-año: ") + e.Description(),
                             Mensajes::vbExclamation);
        }
    }
    // Runs after a "no" or a failure too, and takes the selection back to the first station of the
    // province.
    eligeProvincia();
}

void frmHojaClima::importa()
{
    if (!bdClima() || Ventanas().ImportaClima(*BDe) == 0)
        return;
    rellenaListas();
}

void frmHojaClima::importaDiarios()
{
    if (!bdClima())
        return;
    const QString carpeta = Ventanas().SeleccionCarpeta(
        QStringLiteral("Seleccione la carpeta con los ficheros diarios de clima MERVAL (.csv) a importar")
            + QStringLiteral("\r\n") + QStringLiteral("NOTA: No renombrar los ficheros originales"),
        AjustesClima::DirImpMERVAL.Lee());
    if (carpeta.isEmpty())
        return;
    AjustesClima::DirImpMERVAL.Guarda(carpeta);
    if (Ventanas().ImportaDiariosClima(*BDe, carpeta) == 0)
        return;
    // Has to come before rellenaListas, which reloads the sheet, for its changes to show there.
    CompletaFechasClima(*BDe);
    rellenaListas();
}

void frmHojaClima::exporta()
{
    if (!bdClima())
        return;
    PunteroEspera espera;
    Ventanas().ExportaClima(*BDe);
}

void frmHojaClima::BuscaFecha()
{
    // The dialog reads whole dates: the day shown, in the station's year
    // (the average year in the current one, as the dialog takes it).
    const int anio = m_anio == 1111 ? QDate::currentDate().year() : m_anio;
    // With "15/03" in m_diaTexto and 2023 in m_anio the dialog starts at "15/03/2023". Before any
    // day has been shown it starts with an empty text.
    const QString inicial = m_diaTexto.isEmpty() ? QString() : m_diaTexto + QLatin1Char('/') + QString::number(anio);
    QString elegida;
    if (Ventanas().IntroFecha(inicial, QStringLiteral("Fecha a Buscar"), m_anio, elegida, QString()) == 0)
        return;
    // The day and month chosen, counted in the station's year: the dialog
    // counts in the year it shows.
    const short dia = FechaADiaJul(elegida.left(5), m_anio, QString());
    // The year of the count matters: counted from 1 January, 1 March is day 60 in 2023 but 61 in
    // 2024. A result that is not positive names no day to look for.
    if (dia <= 0)
        return;
    const int fila = m_modelo->FilaDeDia(dia);
    if (fila < 0) {
        Mensajes::MsgBox(QStringLiteral("No hay ningún registro actual") + QStringLiteral(". Puede que la última fecha "
                                                                                          "este repetida"),
                         Mensajes::vbExclamation);
        return;
    }
    // Keeps the column the user was in. Without a current cell the column is -1, and ColFecha
    // takes its place, as it does for the columns before it.
    const int columna = std::max(m_grid->currentIndex().column(), int(ModeloDatosClima::ColFecha));
    m_grid->setCurrentIndex(m_modelo->index(fila, columna));
    m_grid->scrollTo(m_grid->currentIndex());
}

void frmHojaClima::CalculaTempMedias()
{
    if (m_modelo->Filas() == 0) {
        Mensajes::MsgBox(QStringLiteral("No se puede calcular ahora"), Mensajes::vbInformation);
        return;
    }
    short r = 0;
    {
        // The block ends the wait pointer before a message can appear.
        PunteroEspera espera;
        r = m_modelo->CalculaTempMedias();
    }
    if (r < 0)
        Mensajes::MsgBox(m_modelo->Error(), Mensajes::vbExclamation);
    // Until the next station-year the day columns show too.
    ocultaColumnas(ModeloDatosClima::ColAnio);
}

void frmHojaClima::borraCelda()
{
    const QModelIndex i = m_grid->currentIndex();
    // No message is needed without a current cell, after a successful deletion or when the model
    // gives no error text. Of the errors, ErrorBD::ValorNulo is shown as information and the
    // others as a warning.
    if (!i.isValid() || m_modelo->BorraCelda(i) || m_modelo->Error().isEmpty())
        return;
    Mensajes::MsgBox(m_modelo->Error(),
                     m_modelo->NumeroError() == ErrorBD::ValorNulo ? Mensajes::vbInformation : Mensajes::vbExclamation);
}

bool frmHojaClima::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_txtCodEstacion && evento->type() == QEvent::FocusIn) {
        // A click gives the focus first and only then places the cursor, which would undo a
        // selection made now; the timer waits until that is over. With the box as its context, the
        // timer does nothing if the box is destroyed first.
        QTimer::singleShot(0, m_txtCodEstacion, [c = m_txtCodEstacion] { c->selectAll(); });
        return false;
    }
    if (objeto == m_grid && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Delete) {
        // Keys typed into an open editor go to the editor, not here.
        borraCelda();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// Puts the options panel at the top left corner of the grid's frame and the data panel in its
// middle. Frame and panels are all children of the dialog, so they share coordinates: in a frame
// 900 pixels wide, a panel of 360 starts 270 from its left edge.
void frmHojaClima::colocaPaneles()
{
    const QRect r = m_marcoRejilla->geometry();
    m_fraOpciones->move(r.topLeft());
    m_fraFondo->move(r.left() + (r.width() - m_fraFondo->width()) / 2,
                     r.top() + (r.height() - m_fraFondo->height()) / 2);
}

void frmHojaClima::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    colocaPaneles();
}

// Calls done directly instead of reject, which would stop at an open panel and leave the window on
// the screen. The event is ignored because done hides the window itself.
void frmHojaClima::closeEvent(QCloseEvent *evento)
{
    // The close box closes the window, an open panel with it.
    evento->ignore();
    if (m_fraFondo->isVisible())
        cierraPanelNueva();
    if (m_fraOpciones->isVisible())
        muestraOpcionesNueva(false);
    done(QDialog::Rejected);
}

// One press closes one thing: while a panel is visible only that panel goes, and the next press
// closes the window.
void frmHojaClima::reject()
{
    // Escape closes an open panel first.
    if (m_fraFondo->isVisible()) {
        cierraPanelNueva();
        return;
    }
    if (m_fraOpciones->isVisible()) {
        muestraOpcionesNueva(false);
        return;
    }
    done(QDialog::Rejected);
}

// The exit commands, Escape and the close box all end here, so the selection is saved however the
// window is left. The texts shown are stored, not the codes, because Mostrar looks them up in the
// lists by text.
void frmHojaClima::done(int resultado)
{
    AjustesClima::ProvIniClima.Guarda(m_cmbProvincias->currentText());
    AjustesClima::EstacIniClima.Guarda(m_cmbEstac->currentText());
    AjustesClima::AnioIniClima.Guarda(m_cmbAnios->currentText());
    QDialog::done(resultado);
}
