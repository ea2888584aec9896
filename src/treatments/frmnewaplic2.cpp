/*
 * Shows and edits one treatment of a parcel: its header data, the weather during the application
 * and its list of products. Mostrar loads the card through carga and runs it modally; boxes 1 to
 * 24 are either typed in or filled from pick lists according to the entry kind in m_tipos.
 * Products are changed only in m_aplic, and guarda checks everything on a copy before passing it
 * to GuardaFichaAplicacion. m_estado steers the life of the window: -99 while loading, -1 while
 * editing, 0 when leaving without saving and 1 from the moment a save is tried.
 */
#include "frmnewaplic2.h"

#include "fichaaplicacion.h"
#include "listaproductos_ventanas.h"

#include "core/apariencia_ventanas.h"
#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/calendario.h"
#include "core/claves.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/estadoventana.h"
#include "core/filtrosteclas_ventanas.h"
#include "core/listas_ventanas.h"
#include "core/literales.h"
#include "core/numeros.h"
#include "core/registroventanas.h"
#include "model/clmaquina.h"
#include "model/camposcultivo.h"
#include "model/clopcscultivo.h"
#include "model/llenalistas.h"
#include "model/llenavalores.h"
#include "model/llenavalores_ventanas.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/recordset.h"
#include "platform/twips.h"
#include "sheets/registrosopc.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Globales;

namespace {

// Places in twips. The window's top strip holds the menu and the toolbar.
constexpr int Franja = 780;
constexpr int IzqMarco = 105, AnchoMarco = 11790;
// The heights build on one another: the data frame starts at 780 + 600 = 1380 and is 4545 + 1800 +
// 330 = 6675 high, which makes the window 1380 + 6675 + 600 = 8655. Moving the product list
// therefore moves the bottom buttons and the window's edge too.
constexpr int ArribaDatos = Franja + 600;
// Row f of the data starts at 690 + (f - 1) * 270 inside the frame; boxes are 255 high, which
// leaves 15 between rows.
constexpr int ArribaFilas = 690, AltoFila = 270, AltoCaja = 255;
constexpr int ArribaLista = 4545, AltoLista = 1800;
constexpr int AltoMarcoDatos = ArribaLista + AltoLista + 330;
constexpr int AltoVentana = ArribaDatos + AltoMarcoDatos + 600;

// These two are exactly the first 8 characters of the special entries of a list, because
// eligeEnLista compares them with left(8). A longer or shorter text here would never match.
const QString EntradaBorrarDato = QStringLiteral("(Sin dat");
const QString EntradaAnadirDato = QStringLiteral("(Añadir ");
const QString GrupoMaquinas = QStringLiteral("Maquinaria de Aplicación");

QLabel *Etiqueta(QWidget *padre, const QString &texto, const QRect &twips, const QString &nombre)
{
    auto *l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    l->setGeometry(PixelesDeTwips(twips));
    return l;
}

QLabel *Titulo(QWidget *padre, const QString &texto, int izq, int arriba, const QString &nombre)
{
    QLabel *l = Etiqueta(padre, texto, QRect(izq, arriba, 4000, AltoCaja), nombre);
    // The width of 4000 is provisional: the label is fitted to its text only after the font is
    // bold, since bold text takes more room.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->adjustSize();
    return l;
}

// dd/mm/yy or dd/mm/yyyy.
QDate FechaDeTexto(const QString &texto)
{
    // Gives an invalid date for anything but three numeric parts, and also for impossible days
    // such as 31/02/2024, so callers test isValid. In "5/3/24" the year has two digits and goes
    // through Anio4; "5/3/2024" is used as it stands.
    const QStringList p = texto.trimmed().split(QLatin1Char('/'));
    if (p.size() != 3)
        return QDate();
    bool ok1 = false, ok2 = false, ok3 = false;
    const int d = p[0].toInt(&ok1), m = p[1].toInt(&ok2);
    int y = p[2].toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return QDate();
    if (p[2].size() <= 2)
        y = Anio4(p[2]);
    return QDate(y, m, d);
}

QDateEdit *Fecha(QWidget *padre, const QString &formato, const QString &nombre)
{
    auto *d = new QDateEdit(padre);
    d->setObjectName(nombre);
    d->setDisplayFormat(formato);
    d->setDateRange(QDate(1601, 1, 1), QDate(3000, 12, 31));
    TecleoFecha::Instala(d);
    return d;
}

} // namespace

frmNewAplic2::frmNewAplic2(QWidget *padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("frmNewAplic2"));
    setWindowTitle(QStringLiteral("Entrada Ficha Aplicación de Productos"));
    construye();
}

// Creates the controls once and connects them. The numbered boxes have no place yet: their
// position, caption and entry kind come from the database, in disponeDatos.
void frmNewAplic2::construye()
{
    AsignaFuente(this, QStringLiteral("MS Sans Serif"), 8, false, false);
    setFixedSize(PixelesDeTwips(QSize(AnchoMarco + 2 * IzqMarco, AltoVentana)));

    // Menu and toolbar.
    auto *menu = new QMenuBar(this);
    menu->setGeometry(0, 0, width(), PixelesDeTwips(360));
    m_archivo = menu->addMenu(QStringLiteral("&Archivo"));
    m_archivo->setObjectName(QStringLiteral("mnuArchivo"));
    QMenu *fito = m_archivo->addMenu(QStringLiteral("Añadir Producto Fitosanitario..."));
    // The classes run from 1 to 4 and the number is passed on to anadeProducto, which appends it
    // to "TRATFP". Element 0 stays null, and actualizaComandos skips it.
    const char *clases[] = {nullptr, "Insecticida, acaricida...", "Fungicida, nematicida...", "Otros...", "Herbicida"};
    for (int c = 1; c <= 4; ++c) {
        m_fito[size_t(c)] = fito->addAction(QString::fromUtf8(clases[c]));
        connect(m_fito[size_t(c)], &QAction::triggered, this, [this, c] { anadeProducto(c); });
    }
    m_foliar = m_archivo->addAction(QStringLiteral("Añadir Abono Foliar"));
    connect(m_foliar, &QAction::triggered, this, &frmNewAplic2::anadeFoliar);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setGeometry(0, PixelesDeTwips(360), width(), PixelesDeTwips(Franja - 360));
    m_toolbar->setIconSize(QSize(16, 16));
    struct Boton {
        int clase;
        const char *clave, *ayuda, *tipo;
    };
    // A class above 0 opens the product entry for that class, and 0 stands for the foliar
    // fertiliser. The order here is that of the toolbar and differs from the menu's.
    const Boton botones[] = {{4, "NewF4", "Agregar Herbicida", "TRATFP4"},
                             {1, "NewF1", "Agregar Producto contra Plagas", "TRATFP1"},
                             {2, "NewF2", "Agregar Producto contra Enfermedades/nematodos", "TRATFP2"},
                             {3, "NewF3", "Agregar Otros Productos...", "TRATFP3"},
                             {0, "NewA", "Agregar Abono foliar, Corrector carencias...", "FERTI"}};
    for (size_t i = 0; i < 5; ++i) {
        const Boton &b = botones[i];
        QAction *a = m_toolbar->addAction(IconoLineaAplicacion(QLatin1String(b.tipo)), QString::fromUtf8(b.ayuda));
        a->setObjectName(QLatin1String(b.clave));
        a->setToolTip(QString::fromUtf8(b.ayuda));
        const int clase = b.clase;
        connect(a, &QAction::triggered, this, [this, clase] { clase > 0 ? anadeProducto(clase) : anadeFoliar(); });
        m_botones[i] = a;
    }

    // The parcel.
    auto *fraParcela = new QFrame(this);
    fraParcela->setObjectName(QStringLiteral("fraParcela"));
    fraParcela->setFrameShape(QFrame::StyledPanel);
    fraParcela->setGeometry(PixelesDeTwips(QRect(IzqMarco, Franja + 60, AnchoMarco, 480)));
    Etiqueta(fraParcela, QStringLiteral("Provincia: "), QRect(120, 120, 900, AltoCaja), QStringLiteral("lblProvincia"));
    m_dProvin = Etiqueta(fraParcela, QString(), QRect(1020, 120, 1500, AltoCaja), QStringLiteral("lblDProvin"));
    Etiqueta(fraParcela, QStringLiteral("Término: "), QRect(2580, 120, 900, AltoCaja), QStringLiteral("lblTermino"));
    m_dTermin = Etiqueta(fraParcela, QString(), QRect(3480, 120, 2000, AltoCaja), QStringLiteral("lblDTermin"));
    Etiqueta(fraParcela, QStringLiteral("Parcela: "), QRect(5540, 120, 800, AltoCaja), QStringLiteral("lblParcelas"));
    m_dParc = Etiqueta(fraParcela, QString(), QRect(6340, 120, 3200, AltoCaja), QStringLiteral("lblDParc"));
    m_anios = Etiqueta(fraParcela, QString(), QRect(9600, 120, 1320, AltoCaja), QStringLiteral("lblAños"));
    m_dAnio = Etiqueta(fraParcela, QString(), QRect(10920, 120, 840, AltoCaja), QStringLiteral("lblDAño"));
    for (QLabel *l : {m_dProvin, m_dTermin, m_dParc, m_dAnio}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }

    // The data.
    m_fraDatos = new QFrame(this);
    m_fraDatos->setObjectName(QStringLiteral("fraDatos"));
    m_fraDatos->setFrameShape(QFrame::StyledPanel);
    m_fraDatos->setGeometry(PixelesDeTwips(QRect(IzqMarco, ArribaDatos, AnchoMarco, AltoMarcoDatos)));
    m_fraDatos->setAutoFillBackground(true);
    QPalette pal = m_fraDatos->palette();
    pal.setColor(QPalette::Window, QColor(243, 244, 245));
    m_fraDatos->setPalette(pal);
    // A press on the bare frame reaches eventFilter, which closes a pick list left open.
    m_fraDatos->installEventFilter(this);

    m_fraControl = new QFrame(m_fraDatos);
    m_fraControl->setObjectName(QStringLiteral("fraControlMuestr"));
    Etiqueta(m_fraControl, QStringLiteral("Fecha Aplicación:"), QRect(0, 0, 1800, 240), QStringLiteral("Label1"));
    m_dtpFAplic = Fecha(m_fraControl, QStringLiteral("dd/MM/yyyy"), QStringLiteral("dtpFAplic"));
    m_verOrden = new QPushButton(QStringLiteral("Ver Nº orden usadas"), m_fraDatos);
    m_verOrden->setObjectName(QStringLiteral("cmdVerNoOrden"));
    connect(m_verOrden, &QPushButton::clicked, this, &frmNewAplic2::verOrdenes);
    Titulo(m_fraDatos, QStringLiteral("Aplicación"), 5070, 330, QStringLiteral("Label2"));
    m_copia = new QPushButton(m_fraDatos);
    m_copia->setObjectName(QStringLiteral("cmdCopyLastAplic"));
    m_copia->setAccessibleName(QStringLiteral("Rellenar con los datos de la última aplicación"));
    {
        auto *capa = new QVBoxLayout(m_copia);
        capa->setContentsMargins(4, 2, 4, 2);
        auto *t = new QLabel(QStringLiteral("Rellenar con los datos de la última aplicación"), m_copia);
        t->setWordWrap(true);
        t->setAlignment(Qt::AlignCenter);
        // The wrapped caption is a label lying over the button; without this attribute it would
        // take the clicks meant for the button.
        t->setAttribute(Qt::WA_TransparentForMouseEvents);
        capa->addWidget(t);
    }
    connect(m_copia, &QPushButton::clicked, this, &frmNewAplic2::copiaUltima);
    Titulo(m_fraDatos, QStringLiteral("Condiciones durante la aplicación"), 195, ArribaFilas + 8 * AltoFila + 15,
           QStringLiteral("Label4"));

    // Boxes 1 to 20 have a label and are placed from the table; 21 to 24 have none and are placed
    // in code. All start hidden, so a datum the table does not place stays out of sight.
    for (int n = 1; n <= 24; ++n) {
        auto *e = new QLineEdit(m_fraDatos);
        e->setObjectName(QStringLiteral("txtDAplic_%1").arg(n));
        e->installEventFilter(this);
        e->hide();
        m_txt[size_t(n)] = e;
        if (n <= 20) {
            m_lbl[size_t(n)] = Etiqueta(m_fraDatos, QString(), QRect(), QStringLiteral("lblEAplic_%1").arg(n));
            m_lbl[size_t(n)]->setFrameShape(QFrame::Panel);
            m_lbl[size_t(n)]->setFrameShadow(QFrame::Sunken);
            m_lbl[size_t(n)]->hide();
        }
        // A box shows its text after one blank, which separates it from the border. The text is
        // trimmed first so that the blanks do not pile up, and texto removes the blank when
        // reading.
        connect(e, &QLineEdit::editingFinished, this, [e] { e->setText(QLatin1Char(' ') + e->text().trimmed()); });
    }
    // textEdited is sent for typing and not for setText. With textChanged, writing the computed
    // value into the other box would start a second calculation back towards this one.
    connect(m_txt[13], &QLineEdit::textEdited, this, [this] { cambiaSuperficie(13); });
    connect(m_txt[14], &QLineEdit::textEdited, this, [this] { cambiaSuperficie(14); });
    // A typed date is read whole by the date typing, a four-digit year too.
    m_dtpOrden = Fecha(m_fraDatos, QStringLiteral("dd/MM/yy"), QStringLiteral("dtpOrden"));
    // An order date left as the application date follows it when the
    // application date changes; one the user set apart stays.
    connect(m_dtpFAplic, &QDateEdit::dateChanged, this, [this](const QDate &nueva) {
        // The state test keeps the order date still while carga sets the dates. When editing, with
        // both dates on 10/05, a move of the application to 12/05 takes the order date along; an
        // order date of 08/05 stays.
        if (m_estado == -1 && m_aplicacionMostrada.isValid() && m_dtpOrden->date() == m_aplicacionMostrada)
            m_dtpOrden->setDate(nueva);
        m_aplicacionMostrada = nueva;
    });

    m_hasta = Etiqueta(m_fraDatos, QStringLiteral("finalización:"), QRect(), QStringLiteral("lblHasta"));
    m_ha = Etiqueta(m_fraDatos, QStringLiteral(" Ha"), QRect(), QStringLiteral("lblHa"));
    m_porc = Etiqueta(m_fraDatos, QStringLiteral("  %"), QRect(), QStringLiteral("lblPorc"));
    m_fraMasCond = new QFrame(m_fraDatos);
    m_fraMasCond->setObjectName(QStringLiteral("fraMasCond"));
    m_fraMasCond->setAutoFillBackground(true);
    m_fraMasCond->setPalette(pal);
    Etiqueta(m_fraMasCond, QStringLiteral("Temp ºC:"), QRect(0, 30, 780, AltoCaja), QStringLiteral("lblMasCond_0"));
    Etiqueta(m_fraMasCond, QStringLiteral("Veloc. viento Km/h:"), QRect(1455, 30, 1620, AltoCaja),
             QStringLiteral("lblMasCond_1"));
    Etiqueta(m_fraMasCond, QStringLiteral("Dirección:"), QRect(3750, 30, 900, AltoCaja), QStringLiteral("lblMasCond_2"));
    m_fraMasCond->resize(PixelesDeTwips(QSize(4665, AltoCaja + 30)));
    // A change of parent hides a widget in Qt, and disponeDatos shows only boxes 1 to 20, so the
    // four weather boxes are shown explicitly below.
    m_txt[22]->setParent(m_fraMasCond);
    m_txt[22]->setGeometry(PixelesDeTwips(QRect(795, 15, 600, AltoCaja)));
    m_txt[23]->setParent(m_fraMasCond);
    m_txt[23]->setGeometry(PixelesDeTwips(QRect(3090, 15, 600, AltoCaja)));
    for (int n : {21, 22, 23, 24})
        m_txt[size_t(n)]->show();
    FiltroTeclas::Instala(m_txt[22], FiltroTeclas::Decimal);
    FiltroTeclas::Instala(m_txt[23], FiltroTeclas::Decimal);
    // Boxes 21 and 24 open lists (times of day, wind directions).
    for (int n : {21, 24}) {
        m_txt[size_t(n)]->setReadOnly(true);
        m_txt[size_t(n)]->setCursor(Qt::PointingHandCursor);
    }

    // The products.
    Titulo(m_fraDatos, QStringLiteral("Productos empleados"), 195, ArribaLista - 300, QStringLiteral("Label3"));
    const char *gestion[] = {nullptr, "Añadir producto", "Editar producto", "Eliminar producto"};
    for (int i = 1; i <= 3; ++i) {
        auto *b = new QPushButton(QString::fromUtf8(gestion[i]), m_fraDatos);
        b->setObjectName(QStringLiteral("cmdGestProd_%1").arg(i));
        b->setGeometry(PixelesDeTwips(QRect(11445 - 4830 + (i - 1) * 1635, ArribaLista - 360, 1560, 345)));
        m_gestProd[size_t(i)] = b;
    }
    connect(m_gestProd[1], &QPushButton::clicked, this, [this] {
        // Taking the focus to the zero-sized button ends the edit in progress, so the box being
        // typed in sends editingFinished before the menu opens. The other handlers that focus
        // m_dummy rely on the same effect.
        m_dummy->setFocus();
        m_archivo->popup(m_gestProd[1]->mapToGlobal(QPoint(0, m_gestProd[1]->height())));
    });
    connect(m_gestProd[2], &QPushButton::clicked, this, [this] {
        m_dummy->setFocus();
        editaProducto();
    });
    connect(m_gestProd[3], &QPushButton::clicked, this, [this] {
        m_dummy->setFocus();
        eliminaProducto();
    });
    m_productos = new QTreeWidget(m_fraDatos);
    m_productos->setObjectName(QStringLiteral("lvwProductos"));
    m_productos->setRootIsDecorated(false);
    m_productos->setGeometry(PixelesDeTwips(QRect(195, ArribaLista, 11250, AltoLista)));
    PreparaListaProductos(m_productos);
    connect(m_productos, &QTreeWidget::itemDoubleClicked, this, [this] { editaProducto(); });
    Etiqueta(m_fraDatos, QStringLiteral("puede hacer doble clic sobre un producto para editar"),
             QRect(195, ArribaLista + AltoLista + 30, 6000, AltoCaja), QStringLiteral("lblDobleclic"));

    // Pick controls, over the box clicked.
    m_lstOpc = new QListWidget(this);
    m_lstOpc->setObjectName(QStringLiteral("lstOpc"));
    m_lstOpc->hide();
    m_lstOpc->installEventFilter(this);
    connect(m_lstOpc, &QListWidget::itemDoubleClicked, this, [this] { eligeEnLista(); });
    m_maquina = new QComboBox(m_fraDatos);
    m_maquina->setObjectName(QStringLiteral("icmbMaquina"));
    m_maquina->hide();
    connect(m_maquina, &QComboBox::activated, this, &frmNewAplic2::eligeMaquina);

    // The way out.
    const int abajo = ArribaDatos + AltoMarcoDatos + 120;
    m_salir[0] = new QPushButton(QStringLiteral("Salir sin guardar"), this);
    m_salir[0]->setObjectName(QStringLiteral("cmdSalir_0"));
    m_salir[0]->setGeometry(PixelesDeTwips(QRect(IzqMarco + AnchoMarco - 4440, abajo, 2100, 390)));
    m_salir[1] = new QPushButton(QStringLiteral("Guardar y salir"), this);
    m_salir[1]->setObjectName(QStringLiteral("cmdSalir_1"));
    m_salir[1]->setGeometry(PixelesDeTwips(QRect(IzqMarco + AnchoMarco - 2220, abajo, 2100, 390)));
    connect(m_salir[0], &QPushButton::clicked, this, [this] {
        ocultaListas();
        // The state is set before closing, and done is called directly: this way out does not pass
        // through reject and asks nothing.
        m_estado = 0;
        done(0);
    });
    connect(m_salir[1], &QPushButton::clicked, this, [this] {
        ocultaListas();
        m_dummy->setFocus();
        m_estado = 1;
        const short r = guarda();
        // A 1 closes the card as saved. A negative result also closes it, because there is nothing
        // left to edit here. A 0 means the save was refused or failed: the card stays open and
        // returns to the editing state, so that closing it later asks again.
        if (r == 1)
            done(1);
        else if (r < 0)
            done(0);
        else
            m_estado = -1;
    });
    for (QPushButton *b : m_salir)
        b->setAutoDefault(false);
    m_dummy = new QPushButton(this);
    m_dummy->setObjectName(QStringLiteral("cmdDummy"));
    m_dummy->setGeometry(0, 0, 0, 0);
    m_dummy->setAutoDefault(false);
}

// Returns the day of the year stored for the saved treatment, 0 when nothing was saved and -1 when
// another user changed it. NoOrden and FechaAnioNew are rewritten only after a save. RecAplicacion
// is held by address and must outlive the call.
short frmNewAplic2::Mostrar(Recordset &RecAplicacion, QString &FechaAnioNew, QString &NoOrden, const QString &Modo,
                            const QString &Provincia, const QString &Termino, short Anio, const QString &Parcel,
                            const QString &MuestraProd)
{
    m_rec = &RecAplicacion;
    m_modo = Modo;
    m_provincia = Provincia;
    m_termino = Termino;
    m_anio = Anio;
    m_parcela = Parcel;
    m_muestraProd = MuestraProd;
    m_fechaGuardada = FechaAnioNew;
    carga();
    exec();
    if (m_estado <= 0 || !m_guardado)
        return m_cambioAjeno ? -1 : 0;
    NoOrden = m_ordenGuardado;
    FechaAnioNew = m_fechaGuardada;
    return m_diaResultado;
}

void frmNewAplic2::carga()
{
    // Marks the loading phase, during which the handler of the application date leaves the order
    // date alone; showEvent ends it.
    m_estado = -99;
    m_tipoActual = 0;
    try {
        m_rec->MoveFirst();
        m_claveParcela = m_rec->Text(QStringLiteral("CODIGOPT"));
    } catch (const std::exception &) {
        AnotaFallo();
    }
    // Comes before the data are read, as it sets the kinds, length limits and visibility of the
    // boxes that leeAplicacion fills.
    disponeDatos();
    m_superficie = SuperficieParcelaActual();
    m_aplic = clAplicacion();
    try {
        // For the current crop, tells which header data have an open list; abreLista uses the flag
        // to decide whether new values may be added. Codes outside 1 to 20 are ignored because
        // they index the array.
        Recordset rs = BDCmn.AbreStatic(QStringLiteral("SELECT CODDATO, LISTAABIERTA FROM X_APLIC_LA WHERE NoCULTIVO = ? "
                                                       "AND TIPOMUESTREO = 'TRATFA0' ORDER BY CODDATO"),
                                        {int(NoCultivoActual)});
        for (; !rs.Eof(); rs.MoveNext()) {
            const int n = rs.Field(QStringLiteral("CODDATO")).toInt();
            if (n >= 1 && n <= 20)
                m_listaAbierta[size_t(n)] = rs.Field(QStringLiteral("LISTAABIERTA")).toInt() != 0;
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
    // Both modes start from the rows in the recordset. For "EDIT", the order number, year, day and
    // fingerprint are kept now, since guarda needs the key the rows were stored under even after
    // the user changes number or date. For "NEW" with a known surface, the whole parcel is
    // proposed: its area and 100 %.
    if (m_modo == QLatin1String("EDIT") || m_modo == QLatin1String("NEW")) {
        leeAplicacion();
        if (m_modo == QLatin1String("EDIT")) {
            m_ordenAntes = m_aplic.NoOrden;
            m_anioAntes = m_aplic.AnioA;
            m_diaAntes = m_aplic.diaJulA;
            m_diaResultado = m_aplic.diaJulA;
            m_huellaAntes = HuellaFichaAplicacion(*BD, m_aplic);
        } else if (m_superficie > 0) {
            fija(13, TextoNumero(m_superficie));
            fija(14, QStringLiteral("100"));
        }
    }
    // Box 2 holds the order date as text. When it is blank or unreadable, the application date is
    // shown, and with both dates equal the order date then follows changes of the other.
    const QDate orden = FechaDeTexto(texto(2));
    m_dtpOrden->setDate(orden.isValid() ? orden : m_dtpFAplic->date());
    m_aplicacionMostrada = m_dtpFAplic->date();

    m_anios->setText(EtiqCampaniaCorta);
    m_ha->setText(QLatin1Char(' ') + UnidadSuperficie);
    // A name longer than its place ends in "…" and shows whole as a tip.
    for (auto [l, t] : {std::pair{m_dProvin, m_provincia}, {m_dTermin, m_termino}, {m_dParc, m_parcela}}) {
        l->setText(l->fontMetrics().elidedText(QLatin1Char(' ') + t, Qt::ElideRight, l->width()));
        l->setToolTip(t);
    }
    // A campaign that spans two years shows both: 2023 becomes "2023-24".
    QString anio = QString::number(m_anio);
    if (CampDesplazada)
        anio += QLatin1Char('-') + QString::number(m_anio + 1).right(2);
    m_dAnio->setText(QLatin1Char(' ') + anio);
    try {
        RegistrosOPC registros;
        registros.Lista(*BD, 5, 0, m_aplic.CodProvinciaA, m_aplic.CodTerminoA, m_anio, m_aplic.CodParcelaA);
        // The tip of box 1 also serves as storage: verOrdenes shows this same text when its button
        // is pressed.
        m_txt[1]->setToolTip(registros.TextoAyuda());
    } catch (const std::exception &) {
        AnotaFallo();
    }
    actualizaComandos();
}

// Places the header data from the "A" rows of X_APLIC and sets how each box is filled. The table
// gives horizontal positions and widths in twips, while the vertical place is computed from the
// row number. The controls without a row are then placed relative to those boxes.
void frmNewAplic2::disponeDatos()
{
    try {
        Recordset rs = BDCmn.AbreStatic(QStringLiteral("SELECT * FROM X_APLIC WHERE CODDATO LIKE 'A*' ORDER BY CODDATO"));
        for (; !rs.Eof(); rs.MoveNext()) {
            // The number is in the last two characters: "A07" gives 7. A code that gives no number
            // from 1 to 20 is skipped, as it would fall outside the arrays.
            const int n = rs.Text(QStringLiteral("CODDATO")).right(2).toInt();
            if (n < 1 || n > 20)
                continue;
            // The kind is stored before the row is tested, so a datum that is not shown on the
            // card still has its kind.
            m_tipos[size_t(n)] = rs.Field(QStringLiteral("TIPOENTRADA")).toFloat();
            int fila = rs.Field(QStringLiteral("FILADATO")).toInt();
            if (fila <= 0)
                continue;
            // Data 10 to 12 move six rows down, to the section on weather conditions. A row 4 in
            // the table becomes row 10, at 690 + 9 * 270 = 3120, below the heading placed at 690 +
            // 8 * 270 + 15 = 2865.
            if (n >= 10 && n <= 12)
                fila += 6;
            const int arriba = ArribaFilas + (fila - 1) * AltoFila;
            QLabel *l = m_lbl[size_t(n)];
            l->setGeometry(PixelesDeTwips(QRect(rs.Field(QStringLiteral("POSXETI")).toInt(), arriba,
                                                rs.Field(QStringLiteral("LONGETI")).toInt(), AltoCaja)));
            l->setText(QLatin1Char(' ') + rs.Text(QStringLiteral("DESCDATO")));
            l->show();
            QLineEdit *e = m_txt[size_t(n)];
            e->setGeometry(PixelesDeTwips(QRect(rs.Field(QStringLiteral("POSXDATO")).toInt(), arriba,
                                                rs.Field(QStringLiteral("LONGDATO")).toInt(), AltoCaja)));
            const float tipo = m_tipos[size_t(n)];
            // Kinds 1 to 3 are typed: 2 admits whole numbers and 3 decimals. Any other kind makes
            // the box read-only, to be filled only by a list or by code, and shows the hand
            // cursor.
            if (tipo > 0 && tipo < 4) {
                e->setCursor(Qt::IBeamCursor);
                if (n == 13 || n == 14)
                    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                if (n == 12)
                    e->setMaxLength(75);
                else if (n == 13)
                    e->setMaxLength(7);
                else if (n == 14)
                    e->setMaxLength(5);
                if (tipo == 2)
                    FiltroTeclas::Instala(e, FiltroTeclas::Entero);
                else if (tipo == 3)
                    FiltroTeclas::Instala(e, FiltroTeclas::Decimal);
            } else {
                e->setCursor(Qt::PointingHandCursor);
                e->setReadOnly(true);
            }
            // Box 2 stays hidden because the date control m_dtpOrden is laid over its place. It
            // still holds the datum: carga reads the date from it and guarda writes it back.
            e->setVisible(n != 2);
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
    // From here on, places are taken from boxes already set, so this must follow the loop above.
    auto g = [this](int n) { return m_txt[size_t(n)]->geometry(); };
    m_fraControl->setGeometry(QRect(PixelesDeTwips(195), PixelesDeTwips(90), m_lbl[1]->width(), PixelesDeTwips(570)));
    m_dtpFAplic->setGeometry(0, PixelesDeTwips(255), m_lbl[1]->width(), PixelesDeTwips(300));
    m_copia->setGeometry(PixelesDeTwips(QRect(8370, 90, AnchoMarco - 8370 - 135, 540)));
    m_verOrden->setGeometry(g(1).x(), PixelesDeTwips(300), g(1).width(), PixelesDeTwips(300));
    m_ha->setGeometry(g(13).right() + 1 - 1, g(13).y(), PixelesDeTwips(330), g(13).height());
    m_porc->setGeometry(g(14).right() + 1 - 1, g(14).y(), PixelesDeTwips(330), g(14).height());
    m_dtpOrden->setGeometry(g(2).x(), g(2).y() - 1, g(2).width(), g(2).height() + 2);
    // The end time is aligned so that its right edge lies as far from box 10 as box 1 is wide.
    // With box 10 at 100 and 60 wide and box 1 200 wide, it starts at 100 + 200 - 60 = 240 and
    // ends at 300.
    m_txt[21]->setGeometry(g(10).x() + g(1).width() - g(10).width(), g(10).y(), g(10).width(), g(10).height());
    m_hasta->setGeometry(g(10).right() + 1 + PixelesDeTwips(390), g(10).y() + 2,
                         m_txt[21]->x() - (g(10).right() + 1 + PixelesDeTwips(390)), g(10).height());
    m_hasta->show();
    m_fraMasCond->move(m_lbl[5]->x(), g(11).y() - 1);
    m_txt[24]->setGeometry(m_fraMasCond->geometry().right() + 1, m_fraMasCond->y(), PixelesDeTwips(1185), g(11).height());
    // The weather boxes have no row in the table, so their kinds are fixed here: 130 opens the
    // list of hours, 3 is decimal typing and 38 falls among the fixed lists, 31 to 99, of
    // abreLista.
    m_tipos[21] = 130;
    m_tipos[22] = 3;
    m_tipos[23] = 3;
    m_tipos[24] = 38;
    // Datum 9 belongs to crops 0 and 3 only.
    if (NoCultivoActual == 3) {
        m_lbl[9]->setText(QStringLiteral(" Via aplicación"));
        QPalette p = m_lbl[9]->palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        m_lbl[9]->setPalette(p);
    }
    const bool nueve = NoCultivoActual == 0 || NoCultivoActual == 3;
    // The window is not shown yet: a placed datum is one not hidden.
    m_lbl[9]->setVisible(nueve && !m_lbl[9]->isHidden());
    m_txt[9]->setVisible(nueve && !m_txt[9]->isHidden());
}

// Fills the card from the recordset. The boxes are written even when the reading returns nothing,
// and then show whatever m_aplic holds.
void frmNewAplic2::leeAplicacion()
{
    if (m_aplic.LeeAplicacionDeRec(*BD, *m_rec, -1) > 0)
        listaProductos();
    for (int n = 1; n <= 20; ++n)
        fija(n, m_aplic.DatoApl(n));
    // Datum 20 is the packed weather: besides going to box 20 it is split over boxes 21 to 24,
    // which are the ones the user edits.
    const std::array<QString, 4> tiempo = DesempaquetaCondiciones(m_aplic.DatoApl(20));
    for (int i = 0; i < 4; ++i)
        m_txt[size_t(21 + i)]->setText(tiempo[size_t(i)]);
    // The order number read belongs to the source rows; a new treatment must be given its own.
    if (m_modo == QLatin1String("NEW"))
        m_txt[1]->clear();
    // Without a year or a readable date, the card proposes the first day of the campaign.
    // FechaIniCamp has to be day and month, since the year is appended to make the three parts
    // FechaDeTexto expects.
    const QDate aplicacion = m_aplic.AnioA > 0 ? FechaDeTexto(m_aplic.FechaA()) : QDate();
    m_dtpFAplic->setDate(aplicacion.isValid() ? aplicacion
                                              : FechaDeTexto(FechaIniCamp + QLatin1Char('/') + QString::number(m_anio)));
}

void frmNewAplic2::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (VentanaTrabajo)
        VentanaTrabajo->hide();
    if (m_estado == -99) {
        // At the top of the screen once, as it opens: later activations (a
        // message box closed) leave it where it is, under the user's pointer.
        if (windowState() == Qt::WindowNoState && y() != 0)
            move(x(), 0);
        m_estado = -1;
        // Waits for the event loop, so the card is on screen before primeraActivacion opens a
        // message or the product dialog over it.
        QTimer::singleShot(0, this, &frmNewAplic2::primeraActivacion);
    }
}

void frmNewAplic2::changeEvent(QEvent *evento)
{
    QDialog::changeEvent(evento);
    // Hiding is repeated on each activation, in case the work window was shown again while another
    // window had the focus.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (VentanaTrabajo)
            VentanaTrabajo->hide();
    }
}

void frmNewAplic2::primeraActivacion()
{
    // A card opened for editing without an order number is one that was pasted, so the user is
    // reminded of the two data that must change.
    if (m_modo == QLatin1String("EDIT") && m_ordenAntes.isEmpty())
        Mensajes::MsgBox(QStringLiteral("Ficha pegada: No olvide modificar la fecha e introducir el Nº de Orden de "
                                        "Tratamiento"),
                         Mensajes::vbInformation);
    // Opens straight away the product the caller asked for, found by its key. The key is cleared
    // afterwards so the request is served once.
    if (!m_muestraProd.isEmpty()) {
        for (int i = 0; i < m_productos->topLevelItemCount(); ++i)
            if (m_productos->topLevelItem(i)->data(0, Qt::UserRole).toString() == m_muestraProd) {
                m_productos->setCurrentItem(m_productos->topLevelItem(i));
                editaProducto();
                break;
            }
        m_muestraProd.clear();
    }
}

QString frmNewAplic2::texto(int n) const
{
    return m_txt[size_t(n)]->text().trimmed();
}

void frmNewAplic2::fija(int n, const QString &valor)
{
    m_txt[size_t(n)]->setText(QLatin1Char(' ') + valor);
    // A value longer than its box shows its beginning.
    m_txt[size_t(n)]->setCursorPosition(0);
}

// ---- Typing and picking

bool frmNewAplic2::eventFilter(QObject *objeto, QEvent *evento)
{
    // Keys pressed in the pick list are handled apart: one action takes the current entry and the
    // other closes the list without choosing.
    if (objeto == m_lstOpc && evento->type() == QEvent::KeyPress)
        return TeclaDeListaEleccion(evento, [this] { eligeEnLista(); }, [this] { ocultaListas(); });
    if (objeto == m_fraDatos && evento->type() == QEvent::MouseButtonPress) {
        ocultaListas();
        return false;
    }
    for (int n = 1; n <= 24; ++n) {
        if (objeto != m_txt[size_t(n)])
            continue;
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
            pulsaCaja(n);
            break;
        case QEvent::FocusIn:
            // The selection waits until the mouse press has been handled; made at once, the click
            // that gave the focus would place the cursor and undo it. Read-only boxes are left
            // out, as nothing can be typed over them.
            if (m_tipoActual < 4 && !m_txt[size_t(n)]->isReadOnly())
                QTimer::singleShot(0, m_txt[size_t(n)], &QLineEdit::selectAll);
            break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Escape) {
                m_txt[size_t(n)]->setText(m_temp.trimmed());
                // The key is consumed here. Passed on, Escape would reach the dialog and start
                // closing the whole card.
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }
    return QDialog::eventFilter(objeto, evento);
}

// Records which box was clicked, its text and its kind; eligeEnLista and anadeValorLista later
// depend on m_caja and m_tipoActual. Kinds above 4 open a list, and the lower ones leave the box
// to the keyboard.
void frmNewAplic2::pulsaCaja(int n)
{
    ocultaListas();
    m_temp = m_txt[size_t(n)]->text();
    m_caja = n;
    m_tipoActual = m_tipos[size_t(n)];
    if (m_tipoActual > 4)
        abreLista(n);
}

// Chooses the source of the list by entry kind: 7 the machines, 5 the stored values of the datum,
// 31 to 99 a fixed list, 130 the hours, and 701 to 749 the agenda, where 703 asks for type 3. Any
// other kind, or a list without entries, shows nothing.
void frmNewAplic2::abreLista(int n)
{
    const int tipo = int(m_tipoActual);
    if (tipo == 7) {
        abreMaquinas(n);
        return;
    }
    ControlLista &lista = ListaDe(m_lstOpc);
    short r = 0;
    if (tipo == 5)
        r = LlenaComboValoresCampo(*BD, QStringLiteral("Z_DATOS_OPC"), lista, QStringLiteral("DESCDATO"),
                                   QStringLiteral("TIPOOPC"), QStringLiteral("TRATFA0"), short(n), true,
                                   m_listaAbierta[size_t(n)] && !Ventanas().ListasDatos.Vacia());
    else if (tipo >= 31 && tipo <= 99)
        r = LlenaListaFija(lista, short(tipo), true);
    else if (tipo == 130)
        r = LlenaComboHoras(*BD, lista);
    else if (tipo >= 701 && tipo <= 749)
        r = LlenaComboValoresCampo(*BD, QStringLiteral("D_AGENDA2"), lista, QStringLiteral("CODIGO"),
                                   QStringLiteral("TIPODATO"), QString(), short(tipo - 700), true,
                                   !Ventanas().Agenda.Vacia());
    if (r <= 0)
        return;
    const QLineEdit *e = m_txt[size_t(n)];
    const QPoint p = e->mapTo(this, QPoint(0, 0));
    // At most 2400 twips high, and less when the box is near the bottom, so that the list ends 4
    // pixels inside the window.
    const int alto = std::min(PixelesDeTwips(2400), height() - p.y() - 4);
    // As wide as its entries, inside the card: a list that would pass the
    // card's right edge moves left.
    const int ancho = std::min(std::max(e->width(), AnchoDeEntradas(m_lstOpc, alto)), width() - 8);
    // In a window 800 wide, a list 300 wide for a box at 600 starts at min(600, 800 - 4 - 300) =
    // 496.
    m_lstOpc->setGeometry(std::min(p.x(), width() - 4 - ancho), p.y(), ancho, alto);
    SeleccionaEnLista(true, m_lstOpc, texto(n), 0);
    m_lstOpc->show();
    m_lstOpc->raise();
    m_lstOpc->setFocus();
}

void frmNewAplic2::eligeEnLista()
{
    QListWidgetItem *item = m_lstOpc->currentItem();
    if (!item || m_caja <= 0)
        return;
    const QString valor = item->text();
    // The first two branches are commands placed among the values: one empties the box, the other
    // opens the window where entries are added. Only a real value is written into the box.
    if (valor.left(8) == EntradaBorrarDato) {
        m_txt[size_t(m_caja)]->clear();
        ocultaListas();
    } else if (valor.left(8) == EntradaAnadirDato) {
        if (m_tipoActual > 700 && m_tipoActual < 750)
            Ventanas().Agenda(*BD, QString(), short(m_tipoActual - 700), true, QString());
        else
            anadeValorLista();
    } else {
        fija(m_caja, valor);
        ocultaListas();
    }
}

void frmNewAplic2::anadeValorLista()
{
    // Adding values needs both keys to be accepted; the second is not asked for when the first is
    // refused.
    if (!CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada)
        || !CompruebaClaveUsuario(ClaveListasAct, QStringLiteral("Clave2"), ClaveListasDada))
        return;
    Tolera([&] {
        const QString tipo = CatalogoOPC ? CatalogoOPC->Desc1DCod(QStringLiteral("TRATFA0")) : QString();
        Ventanas().ListasDatos(*BD, 2, tipo,
                               LeeCampoXOPC(QStringLiteral("TRATFA0"), QStringLiteral("CODDATO"), short(m_caja),
                                            QStringLiteral("DESCDATO")));
    });
}

void frmNewAplic2::abreMaquinas(int n)
{
    LlenaComboMaquinas(*BD, m_maquina, GrupoMaquinas, !Ventanas().Maquinaria.Vacia(), true);
    // Keys ending in "~" are the commands "Borrar~" and "Añadir~", not machines. If no other key
    // is found, the user is told so and the combo is not opened.
    bool hay = false;
    for (int i = 0; i < m_maquina->count(); ++i)
        hay = hay || !m_maquina->itemData(i).toString().endsWith(QLatin1Char('~'));
    if (!hay) {
        Mensajes::MsgBox(QStringLiteral("No hay fichas de maquinaria"), Mensajes::vbOKOnly, QString());
        return;
    }
    // Over the box alone, its labels left in view; the list that drops
    // down is as wide as its longest machine.
    const QLineEdit *e = m_txt[size_t(n)];
    m_maquina->setGeometry(e->x(), e->y() - 2, e->width(), e->height() + 4);
    int ancho = 0;
    for (int i = 0; i < m_maquina->count(); ++i)
        ancho = std::max(ancho, m_maquina->fontMetrics().horizontalAdvance(m_maquina->itemText(i)));
    m_maquina->view()->setMinimumWidth(std::min(ancho + PixelesDeTwips(600), width() - e->x()));
    // Rebuilds the key of the machine on the card so it can be preselected. Box 6 holds two parts:
    // "X¦Y" gives X and Y, and without the separator the second part is empty. An unknown key
    // gives index -1, which leaves nothing selected.
    const QString clave = ClaveMaquina(texto(5), texto(6).section(QStringLiteral("¦"), 0, 0).trimmed(),
                                       texto(6).section(QStringLiteral("¦"), 1).trimmed());
    const QSignalBlocker bloqueo(m_maquina);
    m_maquina->setCurrentIndex(m_maquina->findData(clave));
    m_maquina->show();
    m_maquina->raise();
    m_maquina->setFocus();
    m_maquina->showPopup();
}

// Boxes 5 and 6 describe one machine and change together. When the chosen one cannot be read, both
// keep their text; in every case the combo is hidden again.
void frmNewAplic2::eligeMaquina(int indice)
{
    const QString clave = m_maquina->itemData(indice).toString();
    if (clave == QLatin1String("Borrar~")) {
        m_txt[5]->clear();
        m_txt[6]->clear();
    } else if (clave == QLatin1String("Añadir~")) {
        Ventanas().Maquinaria(*BD, QString(), m_anio);
    } else {
        clMaquina maquina;
        if (maquina.LeeDeMaquinaK(clave) == 1) {
            fija(5, maquina.TipoM);
            fija(6, maquina.Referencia());
        }
    }
    m_maquina->hide();
}

void frmNewAplic2::ocultaListas()
{
    m_lstOpc->hide();
    // Its list goes with it: a list left open would stay on the screen.
    m_maquina->hidePopup();
    m_maquina->hide();
}

// Keeps area (13) and percentage (14) in step while one of them is typed. With a surface of 4,
// typing 1 in box 13 puts 25 in box 14. Without a known surface the two boxes are independent.
void frmNewAplic2::cambiaSuperficie(int n)
{
    if (m_superficie <= 0)
        return;
    QString valor;
    CalculoSuperficie r;
    if (n == 13) {
        r = PorcentajeDeSuperficie(texto(13), m_superficie, valor);
    } else {
        r = SuperficieDePorcentaje(texto(14), m_superficie, valor);
    }
    const int otra = n == 13 ? 14 : 13;
    switch (r) {
    case CalculoSuperficie::NoNumero:
        m_txt[size_t(otra)]->setText(QStringLiteral(" "));
        return;
    case CalculoSuperficie::Calculado:
        fija(otra, valor);
        return;
    case CalculoSuperficie::Excede:
        Mensajes::MsgBox(TextoExcedeSuperficie(m_superficie), Mensajes::vbExclamation);
        break;
    case CalculoSuperficie::FueraRango:
        Mensajes::MsgBox(QStringLiteral("% entre 0-100"), Mensajes::vbExclamation);
        break;
    }
    // A value out of range empties both boxes, so they never show an area and a percentage that
    // contradict each other, and the focus returns to the box that was being typed in.
    m_txt[13]->clear();
    m_txt[14]->clear();
    m_txt[size_t(n)]->setFocus();
}

void frmNewAplic2::copiaUltima()
{
    m_dummy->setFocus();
    std::array<std::optional<QString>, 21> datos;
    if (!DatosUltimaAplicacion(*BD, m_claveParcela, m_anio, datos))
        return;
    // A datum that was Null in the last treatment leaves its box untouched. Order number and order
    // date are not copied, as the loop starts at 3.
    for (int i = 3; i <= 20; ++i)
        if (datos[size_t(i)])
            fija(i, *datos[size_t(i)]);
}

void frmNewAplic2::verOrdenes()
{
    m_dummy->setFocus();
    const QString usados = m_txt[1]->toolTip();
    Mensajes::MsgBox(usados.isEmpty() ? QStringLiteral("No hay aplicaciones en esta parcela") : usados,
                     Mensajes::vbOKOnly, QStringLiteral("Nº de orden uasdos"));
}

// ---- Products

void frmNewAplic2::listaProductos()
{
    MuestraLineasAplicacion(m_productos, m_aplic);
}

// Adding and editing depend on the product entry window being registered in Ventanas(). Without it
// their commands are disabled; deleting does not need it and stays available.
void frmNewAplic2::actualizaComandos()
{
    const bool entrada = !Ventanas().EntradaProducto.Vacia();
    for (QAction *a : m_fito)
        if (a)
            a->setEnabled(entrada);
    m_foliar->setEnabled(entrada);
    for (QAction *a : m_botones)
        a->setEnabled(entrada);
    m_gestProd[1]->setEnabled(entrada);
    m_gestProd[2]->setEnabled(entrada);
}

// True stops the caller, with the reason already shown. It applies to crops of group 2 whose
// parcel has no species. Callers test it last in their conditions, so the message does not appear
// when something else already prevents the entry.
bool frmNewAplic2::faltaEspecie() const
{
    if (GruposCultivo[size_t(NoCultivoActual)] != 2 || !EspecieParcela.trimmed().isEmpty())
        return false;
    Mensajes::MsgBox(LeeLiteral(QStringLiteral("HorticFALTAsp")), Mensajes::vbInformation);
    return true;
}

// The dialog works on a local product, which joins m_aplic only when the result is above 0;
// cancelling leaves the treatment as it was. The empty key asks for a new line, while
// editaProducto passes the key of an existing one.
void frmNewAplic2::anadeProducto(int clase)
{
    if (Ventanas().EntradaProducto.Vacia() || faltaEspecie())
        return;
    clProducto p;
    p.pTipoMuest = QStringLiteral("TRATFP") + QString::number(clase);
    p.SetDatoP(2, p.DescTipoProd());
    if (Ventanas().EntradaProducto(*BD, p, 1, m_claveParcela, m_anio) <= 0)
        return;
    m_aplic.SetProducto(QString(), p);
    listaProductos();
}

void frmNewAplic2::anadeFoliar()
{
    if (Ventanas().EntradaProducto.Vacia())
        return;
    clProducto f;
    f.SetDatoF(2, QStringLiteral("Foliar"));
    // The fertiliser starts with the treated area of the card, as it is typed at this moment.
    f.SetDatoF(13, texto(13));
    f.pTipoMuest = QStringLiteral("FERTILI");
    if (Ventanas().EntradaProducto(*BD, f, 1, m_claveParcela, m_anio) <= 0)
        return;
    m_aplic.SetFertiliz(QString(), f);
    listaProductos();
}

void frmNewAplic2::editaProducto()
{
    QTreeWidgetItem *item = m_productos->currentItem();
    if (m_productos->topLevelItemCount() == 0 || !item || Ventanas().EntradaProducto.Vacia() || faltaEspecie())
        return;
    const QString clave = item->data(0, Qt::UserRole).toString();
    // The first letter of the key tells the two collections apart: "P" for the products, anything
    // else for the fertilisers. The line must go back to the collection it came from.
    const bool producto = clave.startsWith(QLatin1Char('P'));
    try {
        clProducto linea = producto ? m_aplic.Producto(clave) : m_aplic.Fertiliz(clave);
        if (Ventanas().EntradaProducto(*BD, linea, 2, m_claveParcela, m_anio) <= 0)
            return;
        if (producto)
            m_aplic.SetProducto(clave, linea);
        else
            m_aplic.SetFertiliz(clave, linea);
    } catch (const std::exception &e) {
        Mensajes::MsgBox(QString::fromUtf8(e.what()), Mensajes::vbOKOnly, QString());
    }
    // Also reached after an exception, so the list always shows what m_aplic really holds.
    listaProductos();
}

void frmNewAplic2::eliminaProducto()
{
    QTreeWidgetItem *item = m_productos->currentItem();
    if (m_productos->topLevelItemCount() == 0 || !item)
        return;
    if (Mensajes::MsgBox(QStringLiteral("¿Eliminar producto ") + item->text(0) + QLatin1Char('?'),
                         Mensajes::vbQuestion | Mensajes::vbYesNo)
        != Mensajes::vbYes)
        return;
    // The line leaves m_aplic only; the stored rows change when the card is saved.
    m_aplic.BorraProducto(item->data(0, Qt::UserRole).toString());
    listaProductos();
}

// ---- Leaving

void frmNewAplic2::reject()
{
    ocultaListas();
    if (m_estado == -1) {
        m_estado = 0;
        if (Mensajes::MsgBox(QStringLiteral("¿Guardar cambios en la ficha"), Mensajes::vbQuestion | Mensajes::vbYesNo)
            == Mensajes::vbYes) {
            m_estado = 1;
            const short r = guarda();
            if (r == 0) {
                // A refused save keeps the card open with what was typed.
                m_estado = -1;
                return;
            }
        }
    }
    done(m_guardado ? 1 : 0);
}

// Returns 1 when saved, 0 to keep the card open and -1 to close it without a save. The checks run
// from the cheapest to those that query the database, and each explains its refusal before
// returning.
short frmNewAplic2::guarda()
{
    if (m_aplic.Productos().empty() && m_aplic.Fertilizantes().empty()) {
        if (Mensajes::MsgBox(QStringLiteral("No ha indicado ningun producto. ¿eliminar esta aplicación?"),
                             Mensajes::vbQuestion | Mensajes::vbYesNo)
            == Mensajes::vbYes) {
            // Accepting closes the card, and the state 0 makes Mostrar return 0 and leave the
            // caller's number and date unchanged.
            m_estado = 0;
            return -1;
        }
        return 0;
    }
    const QString orden = texto(1);
    if (orden.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("El dato 'Nº de Orden de tratamiento' es necesario para identificar la "
                                        "Aplicación"),
                         Mensajes::vbInformation);
        m_txt[1]->setFocus();
        return 0;
    }
    if (OrdenReservado(orden)) {
        Mensajes::MsgBox(QStringLiteral("El Nº de orden NUEVA está reservado para las aplicaciones nuevas: indique "
                                        "otro"),
                         Mensajes::vbInformation);
        m_txt[1]->setFocus();
        return 0;
    }
    if (m_dtpOrden->date() > m_dtpFAplic->date()) {
        Mensajes::MsgBox(QStringLiteral("La fecha de la orden de aplicación no puede ser posterior a la aplicación"),
                         Mensajes::vbInformation);
        return 0;
    }
    // The record changes only once every check has passed.
    clAplicacion a = m_aplic;
    // Year, day and the other forms of the date all come from the same control, so they cannot
    // disagree. They must be set before the checks below, which search by a.DiaJesA.
    a.NoOrden = orden;
    const QDate f = m_dtpFAplic->date();
    const QString diaMes = FormatoDiaMes(short(f.day()), short(f.month()));
    a.AnioA = short(f.year());
    a.DiaJesA = DiaJes(diaMes, a.AnioA);
    a.diaJulA = FechaADiaJul(diaMes, a.AnioA, QString());
    a.DiaOrdenA = DiaOrden(a.diaJulA, a.AnioA);
    a.DiaOrdenB = DiaOrden2(a.diaJulA, a.AnioA, m_anio);
    a.DiaJutA = DiaJut(diaMes + QLatin1Char('/') + QString::number(a.AnioA));
    const QDate o = m_dtpOrden->date();
    // The order date returns to its hidden box as day, month and two-digit year, 2024 giving "24".
    // This has to precede the loop that copies the boxes into the record.
    fija(2, FormatoDiaMes(short(o.day()), short(o.month())) + QLatin1Char('/')
                + QString::number(o.year()).right(2));

    const bool nueva = m_modo == QLatin1String("NEW");
    // When editing with the number unchanged there is no query, since the treatment's own header
    // carries that number.
    if ((nueva || orden != m_ordenAntes) && OrdenUsado(*BD, a.CodPTA, a.CampaniaA, orden)) {
        Mensajes::MsgBox(nueva ? QStringLiteral("Nº de orden repetido para esta Parcela y Campaña")
                               : QStringLiteral("Nº de orden repetido para esta parcela"),
                         Mensajes::vbOKOnly, QString());
        m_txt[1]->setFocus();
        return 0;
    }
    // Builds the former day as year * 1000 + day: 2024 and 135 give 2024135. Together with the
    // former order number it lets MateriaRepetida leave out the rows of this same treatment; a new
    // one passes an empty number, and the day is then not used.
    const int diaJesAntes = int(m_anioAntes) * 1000 + m_diaAntes;
    for (const clProducto &p : a.Productos())
        if (MateriaRepetida(*BD, a.CodPTA, a.CampaniaA, a.DiaJesA, p.DatoP(4), nueva ? QString() : m_ordenAntes,
                            diaJesAntes)) {
            Mensajes::MsgBox(QStringLiteral("Materia activa: ") + p.DatoP(4) + QStringLiteral(" repetida para esa fecha"),
                             Mensajes::vbInformation);
            return 0;
        }

    std::array<QString, 4> tiempo;
    for (int i = 0; i < 4; ++i)
        tiempo[size_t(i)] = texto(21 + i);
    // The loop writes the old packed text of box 20 too, so the datum packed from boxes 21 to 24
    // must be stored after it to prevail.
    for (int n = 1; n <= 20; ++n)
        a.SetDatoApl(n, texto(n));
    a.SetDatoApl(20, EmpaquetaCondiciones(tiempo));
    const short guardado =
        GuardaFichaAplicacion(*BD, a, nueva ? QString() : m_ordenAntes, m_anioAntes, m_diaAntes, m_huellaAntes);
    if (guardado < 0) {
        // Another user changed the treatment: the card closes and the sheet
        // reads it again.
        m_estado = 0;
        m_cambioAjeno = true;
        return -1;
    }
    if (guardado != 1)
        return 0;
    // Only after a successful save does the card adopt the copy and keep the number, date and day
    // that Mostrar hands back. After a failure m_aplic is still as it was before the attempt.
    m_aplic = a;
    m_guardado = true;
    m_ordenGuardado = orden;
    m_fechaGuardada = diaMes + QLatin1Char('/') + QString::number(a.AnioA);
    m_diaResultado = a.diaJulA;
    return 1;
}
