/*
 * Shows the window where the user picks the crops and databases for integrated management, and
 * from there enters it for a year. One row of widgets is built per crop and hidden; the rows in
 * use are then placed one below another, from proposals at the first set-up or from the saved
 * paths later. Choosing, removing or adding a crop changes the row and its setting, and
 * guardaCambios closes the gaps and switches the window from first set-up to configured. A single
 * instance exists at a time, and how it is closed decides whether the front window comes back.
 */
#include "frmmulticultivo1.h"

#include "bdcultivolectura.h"
#include "configuraciongi.h"

#include "core/apariencia_ventanas.h"
#include "core/archivos.h"
#include "core/clavesajustes.h"
#include "core/estadoinicio.h"
#include "core/listas_ventanas.h"
#include "core/registroventanas.h"

#include "platform/aplicacion.h"
#include "startup/gestionbdext.h"
#include "startup/imagenescultivo.h"

#include "platform/bdatos.h"
#include "platform/carpetaprograma.h"
#include "platform/dialogoarchivo.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>

using namespace Globales;

namespace {

// Returned by reference so that the same function reads, sets and clears the pointer. The
// constructor sets it; Descarga, closeEvent and the destructor clear it.
frmMultiCultivo1 *&instancia()
{
    static frmMultiCultivo1 *v = nullptr;
    return v;
}

// Background of a crop in use; kBlanco is that of the others.
const QColor kVerde(192, 255, 192);
const QColor kBlanco(255, 255, 255);
const QColor kCian(192, 255, 255);
const QColor kRojo(255, 0, 0);

// Design measures in twips.
constexpr int kAncho = 15240, kAlto = 11115;
// Top of Frame1, in twips. The heading above it ends at 90 + 300 = 390, so it stays clear of the
// frame.
constexpr int kTopFrame1 = 480;
// Height of the bottom strip in twips; its lowest control, the year box, ends at 780 + 600 = 1380.
constexpr int kAltoDawn = 1500;

// A plain child widget does not paint its own background unless autoFillBackground is on, so the
// palette alone would have no effect.
void fondo(QWidget *w, const QColor &c)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

QRect tw(int x, int y, int ancho, int alto)
{
    return PixelesDeTwips(x, y, ancho, alto);
}

QPushButton *boton(QWidget *padre, const QString &texto, const QRect &r)
{
    QPushButton *b = BotonComando(padre, texto);
    b->setGeometry(r);
    return b;
}

QLabel *etiqueta(QWidget *padre, const QString &texto, const QRect &r)
{
    auto *l = new QLabel(texto, padre);
    l->setGeometry(r);
    return l;
}

} // namespace

// Brings the open window to the front or makes a new one. The pointer returned is valid only until
// the window is closed, because closing deletes it.
frmMultiCultivo1 *frmMultiCultivo1::Mostrar()
{
    if (frmMultiCultivo1 *w = instancia()) {
        w->show();
        w->raise();
        w->activateWindow();
        return w;
    }
    auto *w = new frmMultiCultivo1();
    w->show();
    return w;
}

frmMultiCultivo1 *frmMultiCultivo1::Instancia()
{
    return instancia();
}

// Closes the window without bringing back the front window: the flag is cleared first because
// closeEvent reads it. The pointer is cleared before closing, so Mostrar makes a new window from
// then on.
void frmMultiCultivo1::Descarga()
{
    if (frmMultiCultivo1 *w = instancia()) {
        instancia() = nullptr;
        w->m_salirPulsado = false;
        w->close();
    }
}

// The order matters: preparaVentanaConfig makes the widgets, preparaModoConfig shows or hides them
// and fills the rows, and llenaListaAniosGI fills a combo box made in the first step.
frmMultiCultivo1::frmMultiCultivo1() : QWidget(nullptr, Qt::Window)
{
    instancia() = this;
    setAttribute(Qt::WA_DeleteOnClose);
    TerminaAlCerrarUltima(this);
    m_salirPulsado = false;
    setWindowIcon(QIcon(QPixmap::fromImage(ImagenCultivo(QStringLiteral("IOtros")))));
    preparaVentanaConfig();
    preparaModoConfig();
    llenaListaAniosGI();
}

frmMultiCultivo1::~frmMultiCultivo1()
{
    // The deletion comes after the close, and by then another window may already be registered;
    // its pointer must not be cleared here.
    if (instancia() == this)
        instancia() = nullptr;
}

QLabel *frmMultiCultivo1::Ayuda(int n) const
{
    switch (n) {
    case 0: return lblHlp;
    case 1: return lblHlp1;
    case 2: return lblHlp2;
    case 3: return lblHlp3;
    case 4: return lblHlp4;
    default: return nullptr;
    }
}

// Chooses between the two modes of the window. guardaCambios sets the value to 1 the first time at
// least one crop has a database.
bool frmMultiCultivo1::configurado() const
{
    return PasoGestionIntegrada == 1;
}

// Builds the widgets once, for both modes. Frame1, m_desplaza and fraDawn get no geometry here,
// because resizeEvent lays them out from the window size.
void frmMultiCultivo1::preparaVentanaConfig()
{
    m_textoSinBD = QStringLiteral("clic aqui para usar este cultivo");
    m_topPrimeraFila = 600;
    m_altoFila = 450;
    setWindowTitle(QStringLiteral(" Configuración Gestión Integrada de Explotaciones"));
    resize(PixelesDeTwips(kAncho), PixelesDeTwips(kAlto));

    lblHlp = etiqueta(this,
                      QStringLiteral("  Configuración de Gestión Integrada:   Selección de los cultivos y bases de "
                                     "datos que se utilizarán para las fichas. "),
                      tw(120, 90, 14000, 300));
    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::Box);
    fondo(Frame1, kBlanco);
    m_desplaza = new QScrollArea(Frame1);
    m_desplaza->setFrameShape(QFrame::NoFrame);
    m_filas = new QWidget;
    fondo(m_filas, kBlanco);
    m_desplaza->setWidget(m_filas);
    // The content keeps the size that ajustaContenido gives it; when that is larger than the view,
    // the scroll bars appear.
    m_desplaza->setWidgetResizable(false);

    lblHlp1 = etiqueta(m_filas, QString(), tw(120, 120, 9000, 300));
    QFont negrita = lblHlp1->font();
    negrita.setBold(true);
    lblHlp1->setFont(negrita);

    fraAddCult = new QFrame(m_filas);
    fraAddCult->setGeometry(tw(9600, 30, 5100, 480));
    fondo(fraAddCult, kBlanco);
    cmbCultivos = new QComboBox(fraAddCult);
    cmbCultivos->setGeometry(tw(0, 60, 2900, 345));
    cmdAnadeCult = boton(fraAddCult, QStringLiteral("<< Añadir cultivo"), tw(3000, 45, 2000, 375));
    connect(cmdAnadeCult, &QPushButton::clicked, this, [this] { anadeCultivo(); });

    // Sorted by text: crop 18 has no leading blank and goes last.
    QList<std::pair<QString, int>> entradas;
    for (int i = 0; i < N; ++i) {
        const QString titulo = TituloCultivoN(i);
        entradas << std::pair{i == CultivoMulticultivo ? titulo : QStringLiteral(" ") + titulo, i};
        auto *b = new QPushButton(m_filas);
        b->setIcon(QIcon(QPixmap::fromImage(ImagenCultivo(QStringLiteral("I") + ClaveCultivoN(i)))));
        b->setIconSize(QSize(22, 22));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, i] { eligeBD(i); });
        cmdSelecBD[size_t(i)] = b;
        auto *nombre = new QLabel(QStringLiteral(" ") + titulo, m_filas);
        auto *ruta = new QLabel(m_textoSinBD, m_filas);
        for (QLabel *l : {nombre, ruta}) {
            l->setCursor(Qt::PointingHandCursor);
            l->installEventFilter(this);
            // Holds the crop number, not the position of the row on screen; eventFilter reads it
            // to know which crop was clicked.
            l->setProperty("fila", i);
            fondo(l, kBlanco);
        }
        ruta->setTextInteractionFlags(Qt::NoTextInteraction);
        lblNomCultivo[size_t(i)] = nombre;
        lblDBFulPathC[size_t(i)] = ruta;
        cmdDELcultivo[size_t(i)] = boton(m_filas, QStringLiteral("Quitar cultivo"), QRect());
        connect(cmdDELcultivo[size_t(i)], &QPushButton::clicked, this, [this, i] { quitaCultivo(i); });
        // The rows stay hidden until colocaFilaCultivo gives them a place.
        for (QWidget *w : std::initializer_list<QWidget *>{b, nombre, ruta, cmdDELcultivo[size_t(i)]})
            w->hide();
    }
    std::sort(entradas.begin(), entradas.end(),
              [](const auto &a, const auto &b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
    // The sorted order differs from the crop numbers, so each entry carries its number as data,
    // and anadeCultivo reads that instead of the index.
    for (const auto &[texto, i] : entradas)
        cmbCultivos->addItem(texto, i);
    // Nothing is preselected, which lets anadeCultivo tell that the user has not chosen yet.
    cmbCultivos->setCurrentIndex(-1);

    // The top of 0 is provisional: colocaAyudaFilas moves the label under the last row.
    lblHlp2 = etiqueta(m_filas, QString(), tw(120, 0, 12500, 600));
    lblHlp2->setWordWrap(true);
    fondo(lblHlp2, QColor(255, 255, 225));

    fraDawn = new QFrame(Frame1);
    fondo(fraDawn, palette().color(QPalette::Window));
    lblHlp3 = etiqueta(fraDawn, QString(), tw(120, 45, 7300, 690));
    lblHlp4 = etiqueta(fraDawn, QString(), tw(7500, 45, 7300, 690));
    for (QLabel *l : {lblHlp3, lblHlp4}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    FraAnioGI = new QGroupBox(fraDawn);
    FraAnioGI->setGeometry(tw(120, 780, 4400, 600));
    lblAnios = etiqueta(FraAnioGI, QStringLiteral("Año para Gestión Integrada:"), tw(90, 150, 2700, 330));
    cmbAnios = new QComboBox(FraAnioGI);
    cmbAnios->setObjectName(QStringLiteral("cmbAños"));
    cmbAnios->setGeometry(tw(2850, 120, 1350, 360));
    cmbAnios->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(192, 255, 255); }"));
    FraAnioGI->hide();
    cmdEntrar[1] = boton(fraDawn, QStringLiteral("Entrar y Actualizar para el año >>>"), tw(4650, 840, 3600, 480));
    // Shares the rectangle of cmdEntrar[1], so only one of the two may be visible: this one during
    // the first set-up, the other once configured.
    cmdGuardaCambios = boton(fraDawn, QStringLiteral("Continuar..."), cmdEntrar[1]->geometry());
    cmdEntrar[0] = boton(fraDawn, QStringLiteral("Entrar sin actualizar"), tw(8400, 840, 2500, 480));
    cmdAyuda = boton(fraDawn, QStringLiteral("Ayuda"), tw(11050, 840, 1500, 480));
    cmdSalir = boton(fraDawn, QStringLiteral("Salir"), tw(12700, 840, 1500, 480));
    // The index goes to entra as its argument: 1 enters and updates the chosen year, 0 enters
    // without updating.
    for (int k = 0; k < 2; ++k) {
        connect(cmdEntrar[size_t(k)], &QPushButton::clicked, this, [this, k] { entra(k); });
        // Without the integrated-management window there is nothing to enter.
        cmdEntrar[size_t(k)]->setEnabled(!Ventanas().GestionIntegrada.Vacia());
    }
    connect(cmdGuardaCambios, &QPushButton::clicked, this, [this] { guardaCambios(); });
    connect(cmdAyuda, &QPushButton::clicked, this, [this] {
        MuestraAyuda(this, CarpetaPrograma::Ruta() + QStringLiteral("/ParvelN.chm"), AyudaContexto, 160);
    });
    connect(cmdSalir, &QPushButton::clicked, this, [this] {
        // Set before close(), since closeEvent uses it to decide whether to show the front window.
        m_salirPulsado = true;
        close();
    });
    // Lies outside the visible area and takes the focus after a click, so that no visible button
    // keeps it.
    cmdDummy = new QPushButton(this);
    cmdDummy->setGeometry(-20, -20, 1, 1);
    cmdDummy->setFlat(true);

    ponTextosAyudaGI();
    // Errors ignored: a wide screen takes its own place.
    Tolera([&] { ColocaEnPantallaAncha(this); });
}

// Sets the starting state for the mode. In the first set-up both enter buttons are hidden and
// databases are proposed; once configured, the year box is shown and the saved paths are loaded.
void frmMultiCultivo1::preparaModoConfig()
{
    fondo(fraDawn, Frame1->palette().color(QPalette::Window));
    if (!configurado()) {
        cmdEntrar[0]->hide();
        cmdEntrar[1]->hide();
        proponeBDCultivos();
    } else {
        FraAnioGI->show();
        cmdGuardaCambios->hide();
        cargaCultivosGI();
    }
}

// Gives a row to each crop that has a database folder, also when no file can be proposed; that row
// stays white with the text inviting a click. Proposals are held in m_rutasBDGI only, and reach
// the settings when guardaCambios runs.
void frmMultiCultivo1::proponeBDCultivos()
{
    int posicion = 0;
    for (int i = 0; i < N; ++i) {
        m_carpetasBD[size_t(i)] = CarpetaBDCultivo(short(i));
        if (m_carpetasBD[size_t(i)].isEmpty())
            continue;
        // The position advances only for crops shown: if crops 0, 3 and 7 have folders, they take
        // rows 0, 1 and 2 and m_ultimaFila ends as 2. With none it ends as -1, so that the first
        // crop added goes to row 0.
        colocaFilaCultivo(i, posicion++, true);
        const QString propuesta = PropuestaBDCultivo(short(i), m_carpetasBD[size_t(i)]);
        muestraBDCultivo(i, !propuesta.isEmpty(), propuesta);
    }
    m_ultimaFila = short(posicion - 1);
    colocaAyudaFilas();
}

// Here the saved path decides whether a crop has a row, not its folder. The folder is still read
// for the others, as eligeBD starts its dialog there.
void frmMultiCultivo1::cargaCultivosGI()
{
    int posicion = 0;
    for (int i = 0; i < N; ++i) {
        m_carpetasBD[size_t(i)] = CarpetaBDCultivo(short(i));
        m_rutasBDGI[size_t(i)] = RutaBDMultiCultivo(short(i));
        if (m_rutasBDGI[size_t(i)].isEmpty())
            continue;
        colocaFilaCultivo(i, posicion++, true);
        muestraBDCultivo(i, true, m_rutasBDGI[size_t(i)]);
    }
    m_ultimaFila = short(posicion - 1);
    colocaAyudaFilas();
}

// Lists the years from 2009 to the current one; a clock set before 2009 leaves the list empty.
// During the first set-up no year is selected, so entra will ask for one after the change of mode.
void frmMultiCultivo1::llenaListaAniosGI()
{
    cmbAnios->clear();
    for (int a = 2009; a <= QDate::currentDate().year(); ++a)
        cmbAnios->addItem(QString::number(a));
    cmbAnios->setCurrentIndex(-1);
    // The last index goes along with the remembered year: in 2012 the list holds four years and
    // that index is 3.
    if (configurado() && cmbAnios->count() > 0)
        SeleccionaEnLista(true, cmbAnios, AjustesParvel::AnioLastAct.Lee(), short(cmbAnios->count() - 1));
}

// Writes the help for the current mode. guardaCambios calls it again when the first set-up ends,
// since the labels do not follow the mode by themselves.
void frmMultiCultivo1::ponTextosAyudaGI()
{
    const QString cr(QChar(u'\r'));
    // A CR alone breaks the line in the texts; a label breaks on "\n".
    const auto muestra = [](QLabel *l, const QString &t) { l->setText(QString(t).replace(u'\r', u'\n')); };
    if (!configurado()) {
        muestra(lblHlp1, QStringLiteral(" Cultivos utilizados (resaltados en verde los que tienen bases de datos "
                                         "localizadas). "));
        muestra(lblHlp2, QStringLiteral(" Seleccione haciendo clic en cada cultivo las bases de datos que se "
                                        "utilizarán para Gestión Integrada, o <Quitar cultivo> las que no.")
                             + cr + QStringLiteral("  Puede utilizar <Añadir cultivo> para incluir alguno que no "
                                                   "esté en la lista."));
        muestra(lblHlp3, QStringLiteral(" Finalmente haga clic en el boton <Continuar> para seguir.") + cr
                             + QStringLiteral("(Posteriormente se podrá modificar esta configuración)."));
        lblHlp4->hide();
    } else {
        muestra(lblHlp1, QStringLiteral(" Cultivos y bases de datos actualmente seleccionados para Gestión Integrada."));
        muestra(lblHlp2, QStringLiteral(" Puede añadir o quitar cultivos con los botones correspondientes, o cambiar "
                                        "la base de datos haciendo clic en el cultivo.")
                             + cr + QStringLiteral("  Puede utilizar <Añadir cultivo> para incluir alguno que no "
                                                   "esté en la lista."));
        muestra(lblHlp3, QStringLiteral(" Seleccione un año y haga clic en <Entrar y actualizar> para "
                                        "generar/actualizar los contenidos para Gestión Integrada a partir de los "
                                        "cultivos seleccionados."));
        muestra(lblHlp4, QStringLiteral(" Haciendo clic en <Entrar sin actualizar> se mostrarán los contenidos sin "
                                        "reflejar los cambios que se hubieran realizado en los cultivos "
                                        "seleccionados."));
        lblHlp4->show();
    }
    // The texts name buttons between angle brackets, such as <Quitar cultivo>, which a label left
    // to detect the format could take for markup and not show.
    for (QLabel *l : {lblHlp1, lblHlp2, lblHlp3, lblHlp4})
        l->setTextFormat(Qt::PlainText);
}

// Places the row of crop i at the given position, counted from 0 among the rows shown. Position 2
// gives a top of 450 * 2 + 600 = 1500 twips. The remove button is only hidden here, never shown:
// marcaFilaCultivo shows it, and it reads m_visible, so a row must be placed before it is marked.
void frmMultiCultivo1::colocaFilaCultivo(int i, int posicion, bool visible)
{
    const int arriba = m_altoFila * posicion + m_topPrimeraFila;
    cmdSelecBD[size_t(i)]->setGeometry(tw(240, arriba + 15, 480, 375));
    lblNomCultivo[size_t(i)]->setGeometry(tw(840, arriba + 90, 2700, 285));
    lblDBFulPathC[size_t(i)]->setGeometry(tw(3600, arriba + 90, 8900, 285));
    cmdDELcultivo[size_t(i)]->setGeometry(tw(12650, arriba + 90 - 15, 1700, 330));
    cmdSelecBD[size_t(i)]->setVisible(visible);
    lblNomCultivo[size_t(i)]->setVisible(visible);
    lblDBFulPathC[size_t(i)]->setVisible(visible);
    m_visible[size_t(i)] = visible;
    if (!visible)
        cmdDELcultivo[size_t(i)]->hide();
}

// Changes the row and the path held in memory, not the settings; callers that want the path kept
// must save it as well.
void frmMultiCultivo1::muestraBDCultivo(int i, bool enUso, const QString &ruta)
{
    m_rutasBDGI[size_t(i)] = ruta;
    lblDBFulPathC[size_t(i)]->setText(ruta.isEmpty() ? m_textoSinBD : ruta);
    marcaFilaCultivo(i, enUso);
}

// Green and bold mean in use. The remove button also needs the row to be visible, or it would
// appear alone at the place of a hidden row.
void frmMultiCultivo1::marcaFilaCultivo(int i, bool enUso)
{
    for (QLabel *l : {lblNomCultivo[size_t(i)], lblDBFulPathC[size_t(i)]})
        fondo(l, enUso ? kVerde : kBlanco);
    QFont f = lblNomCultivo[size_t(i)]->font();
    f.setBold(enUso);
    lblNomCultivo[size_t(i)]->setFont(f);
    cmdDELcultivo[size_t(i)]->setVisible(enUso && m_visible[size_t(i)]);
}

// Adds the row after the last one, whatever its crop number; the next guardaCambios puts the rows
// back in crop order.
void frmMultiCultivo1::agregaFilaCultivo(int i)
{
    m_ultimaFila = short(m_ultimaFila + 1);
    colocaFilaCultivo(i, m_ultimaFila, true);
    colocaAyudaFilas();
}

// Saves the chosen path at once, also during the first set-up. The folder is taken from the path
// only when the crop had none, so a folder already set is not replaced.
void frmMultiCultivo1::asignaBDCultivo(int i, const QString &ruta)
{
    muestraBDCultivo(i, true, ruta);
    GuardaRutaBDMultiCultivo(short(i), ruta);
    QString fichero, carpeta;
    if (m_carpetasBD[size_t(i)].isEmpty() && SeparaRuta(ruta, fichero, carpeta)) {
        m_carpetasBD[size_t(i)] = carpeta;
        GuardaCarpetaBDCultivo(short(i), carpeta);
    }
}

// Moves the help text to just below the last row and then resizes the content. With m_ultimaFila
// at 2 the top is 3 * 450 + 600 - 45 = 1905 twips.
void frmMultiCultivo1::colocaAyudaFilas()
{
    const int arriba = (m_ultimaFila + 1) * m_altoFila + m_topPrimeraFila - 45;
    lblHlp2->move(lblHlp2->x(), PixelesDeTwips(arriba));
    ajustaContenido();
}

// The content is never smaller than the view, so its white background fills it; it grows when the
// help text, which goes below the rows, ends further down.
void frmMultiCultivo1::ajustaContenido()
{
    if (!m_desplaza)
        return;
    const QSize vista = m_desplaza->viewport()->size();
    const int alto = std::max(vista.height(), lblHlp2->geometry().bottom() + 8);
    m_filas->resize(std::max(vista.width(), PixelesDeTwips(14800)), alto);
}

// Asks for a database file and takes it only if it opens and CompruebaCultivoBD accepts it for
// this crop; otherwise the row keeps what it had. The dialog starts in the crop's folder, or in
// the program folder when it has none.
void frmMultiCultivo1::eligeBD(int i)
{
    cmdDummy->setFocus();
    m_cultivoFila = short(i);
    const QString carpeta = m_carpetasBD[size_t(i)].isEmpty() ? CarpetaPrograma::Ruta() + QStringLiteral("/")
                                                              : m_carpetasBD[size_t(i)];
    const QString ruta = DialogoArchivo::Abrir(this, QStringLiteral("Selección Base de datos ") + TituloCultivoN(i),
                                               carpeta, QStringLiteral("Base de datos (*.mdb)| *.mdb"));
    if (!ruta.isEmpty()) {
        // Opened only to see its crop: the file is not written.
        BDatos bd;
        if (!AbreBDCultivoLectura(bd, ruta, false)) {
            Mensajes::MsgBox(QStringLiteral("Error al abrir Base de Datos seleccionada"), Mensajes::vbExclamation);
        } else {
            const bool suya = CompruebaCultivoBD(bd, short(i)) == 1;
            // The database was needed only for the check, so it is closed before its path is
            // stored.
            bd.Cerrar();
            if (suya)
                asignaBDCultivo(i, QFileInfo(ruta).absoluteFilePath());
        }
    }
    // Runs also when the dialog was cancelled or the file refused: a row just added by
    // anadeCultivo that got no path is hidden again here. In the first set-up such a row stays
    // until the user continues.
    if (configurado())
        guardaCambios();
}

// Empties the path on screen and in the settings but keeps the crop's folder, so choosing again
// starts there. During the first set-up the row stays visible and can be clicked again; once
// configured, guardaCambios hides it.
void frmMultiCultivo1::quitaCultivo(int i)
{
    cmdDummy->setFocus();
    m_cultivoFila = short(i);
    muestraBDCultivo(i, false, QString());
    GuardaRutaBDMultiCultivo(short(i), QString());
    if (configurado())
        guardaCambios();
}

// Adds the crop chosen in the combo box and asks for its database. A crop without a known folder
// first needs an answer: yes goes on to the file dialog, no leaves to create a database, and
// cancel changes nothing.
void frmMultiCultivo1::anadeCultivo()
{
    cmdDummy->setFocus();
    if (cmbCultivos->currentIndex() < 0) {
        Mensajes::MsgBox(QStringLiteral("Seleccione antes un cultivo en el desplegable"), Mensajes::vbInformation);
        return;
    }
    const int i = cmbCultivos->currentData().toInt();
    if (m_visible[size_t(i)]) {
        Mensajes::MsgBox(QStringLiteral("Cultivo ya seleccionado"), Mensajes::vbInformation);
        return;
    }
    m_carpetasBD[size_t(i)] = CarpetaBDCultivo(short(i));
    if (m_carpetasBD[size_t(i)].isEmpty()) {
        const int r = Mensajes::MsgBox(
            QStringLiteral("Si tiene una base de datos de este cultivo, haga clic en <Si> para localizarla.")
                + QChar(u'\r') + QStringLiteral("Haga clic en <No> para salir y crear una nueva entrando en el cultivo"),
            Mensajes::vbYesNoCancel, QStringLiteral("Añadir cultivo"));
        if (r == Mensajes::vbCancel)
            return;
        if (r == Mensajes::vbNo) {
            // Makes the crop the current one and leaves as the exit button does, so that
            // closeEvent shows the front window. The return is needed because the window is on its
            // way to being deleted.
            NoCultivoActual = short(i);
            m_salirPulsado = true;
            close();
            return;
        }
    }
    // The row must be visible before the choice, because marcaFilaCultivo shows the remove button
    // only on visible rows.
    agregaFilaCultivo(i);
    eligeBD(i);
}

// Saves the path of each visible crop that has one, and numbers those rows again without gaps. If
// crops 0, 3 and 7 are visible and 3 has no path, 0 goes to row 0, 7 to row 1 and m_ultimaFila
// becomes 1.
void frmMultiCultivo1::guardaCambios()
{
    cmdDummy->setFocus();
    int n = 0;
    for (int i = 0; i < N; ++i) {
        if (m_visible[size_t(i)] && !m_rutasBDGI[size_t(i)].isEmpty()) {
            GuardaRutaBDMultiCultivo(short(i), m_rutasBDGI[size_t(i)]);
            colocaFilaCultivo(i, n++, true);
            marcaFilaCultivo(i, true);
        } else {
            // Position 0 is only a placeholder, since the row is hidden. The stored path is not
            // touched here: quitaCultivo has already emptied it when a crop was removed.
            colocaFilaCultivo(i, 0, false);
        }
    }
    if (n > 0) {
        if (!configurado()) {
            // Must come before ponTextosAyudaGI, which picks the texts by configurado(). The
            // setting is saved along with the variable. Of the two enter buttons, only the one
            // that updates is shown at this point.
            PasoGestionIntegrada = 1;
            AjustesParvel::PasoAct7.Guarda(1);
            FraAnioGI->show();
            cmdGuardaCambios->hide();
            cmdEntrar[1]->show();
            ponTextosAyudaGI();
        }
        m_ultimaFila = short(n - 1);
        colocaAyudaFilas();
    } else {
        // With no rows left the help text goes where it would with a single row, at 450 + 600 - 45
        // = 1005 twips. A window already configured stays so, and crops can still be added.
        m_ultimaFila = 0;
        colocaAyudaFilas();
        Mensajes::MsgBox(QStringLiteral("No hay ninguna base de datos seleccionada "), Mensajes::vbOKOnly);
    }
}

// Opens the integrated-management window with the mode and the year. Only k = 1 insists on a year;
// with k = 0 and none chosen, 0 is passed.
void frmMultiCultivo1::entra(int k)
{
    if (k == 1 && cmbAnios->currentIndex() < 0) {
        // The box stays red while the message is open, and gets its usual colour back once the
        // user answers.
        cmbAnios->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(255, 0, 0); }"));
        Mensajes::MsgBox(QStringLiteral("Debe indicar el Año para la Actualización"), Mensajes::vbInformation);
        cmbAnios->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(192, 255, 255); }"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Without a year (a clock before 2009) the remembered one is used.
    const short anio = cmbAnios->currentIndex() < 0 ? 0 : short(cmbAnios->currentText().toInt());
    // Saved for k = 0 too, so that the next time the window opens the list starts from this year.
    if (anio > 0)
        AjustesParvel::AnioLastAct.Guarda(QString::number(anio));
    Ventanas().GestionIntegrada(short(k), anio, QStringLiteral("frmMultiCultivo1"));
    QApplication::restoreOverrideCursor();
}

// The event arrives when the window gains activation and when it loses it; isActiveWindow() keeps
// only the first case. The front window is left open during the first set-up.
void frmMultiCultivo1::changeEvent(QEvent *evento)
{
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The window it came from goes once this one is shown.
        if (configurado())
            Tolera([] { Ventanas().CierraPortada(); });
        cmdDummy->setFocus();
    }
}

// Frees the instance pointer at once, as the object itself is deleted later and Mostrar could be
// called in between. Closing from the title bar leaves m_salirPulsado false, so the front window
// is shown only after the exit button or the "No" answer of anadeCultivo.
void frmMultiCultivo1::closeEvent(QCloseEvent *evento)
{
    // Has no effect when no cursor is set; otherwise it removes the wait cursor that entra may
    // have put up.
    QApplication::restoreOverrideCursor();
    if (instancia() == this)
        instancia() = nullptr;
    const bool salir = m_salirPulsado;
    evento->accept();
    if (salir)
        Tolera([] { Ventanas().Portada(-1, NomCultivo); });
}

// Works from the outside in: fraDawn takes its place from the height of Frame1, the scroll area
// fills what is left above it, and ajustaContenido comes last because it reads the size of the
// view.
void frmMultiCultivo1::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    const int arriba = PixelesDeTwips(kTopFrame1);
    Frame1->setGeometry(4, arriba, width() - 8, height() - arriba - 2);
    const int altoDawn = PixelesDeTwips(kAltoDawn);
    fraDawn->setGeometry(1, Frame1->height() - altoDawn - 2, Frame1->width() - 2, altoDawn);
    m_desplaza->setGeometry(1, 1, Frame1->width() - 2, fraDawn->y() - 2);
    ajustaContenido();
}

// Makes the name and path labels work like the button of their row, as a label has no click signal
// of its own. Releasing any mouse button counts, and returning true stops the event from going on
// to the label.
bool frmMultiCultivo1::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonRelease) {
        const QVariant fila = objeto->property("fila");
        if (fila.isValid()) {
            eligeBD(fila.toInt());
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
