/*
 * A modal editor for three header lines and the height of the header, with a picture that shows
 * them as they will be drawn. Edita_Cabecera copies the caller's lines into m_lineas, runs the
 * dialog and writes them back only when it is accepted. Text, colour, font and justification go to
 * the line that actual() picks through m_linea, and redibuja then paints the three lines again.
 * The height has no field of its own: it is the height of m_pctTitulo, read by Altura(). abrir and
 * guardar exchange the same lines and height with a header file.
 */
#include "graph/frmcabecera.h"

#include "core/archivos.h"
#include "core/estadoventana.h"
#include "core/lienzo.h"
#include "core/literales.h"
#include "graph/dibujografica.h"
#include "graph/ficherosgrafica.h"
#include "graph/opcionesgrafica.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QString FiltroCBP = QStringLiteral("Cabecera Parvel (*.CBP)|*.CBP");
// These limits hold for the steps of cambiaAltura; Edita_Cabecera and abrir set the height they
// receive without comparing it with them.
constexpr short AlturaMinima = 50;
constexpr short AlturaMaxima = 200;
} // namespace

frmCabecera::frmCabecera(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(" Edición Cabecera de Gráfica"));
    for (Cabecera &c : m_lineas)
        IniciaCabecera(c);
    construye();
}

void frmCabecera::construye()
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(3, 0, 3, 6);
    auto *barraMenu = new QMenuBar(this);
    raiz->setMenuBar(barraMenu);
    auto *tlbOpc = new QToolBar(this);
    raiz->addWidget(tlbOpc);

    auto nueva = [this](QMenu *menu, const char *nombre, const char *texto, const char *atajo, auto orden) {
        QAction *a = menu->addAction(QString::fromUtf8(texto));
        a->setObjectName(QString::fromUtf8(nombre));
        if (atajo)
            a->setShortcut(QKeySequence(QString::fromUtf8(atajo)));
        connect(a, &QAction::triggered, this, orden);
        return a;
    };
    QMenu *archivo = barraMenu->addMenu(QStringLiteral("&Archivo"));
    nueva(archivo, "mnuAbrir", "Abrir Cabecera", "Ctrl+A", [this] { abrir(); });
    nueva(archivo, "mnuGuardar", "Guardar Cabecera", "Ctrl+G", [this] { guardar(); });
    archivo->addSeparator();
    nueva(archivo, "mnuSalir", "&Salir", "Ctrl+E", [this] { salir(); });
    QMenu *cab = barraMenu->addMenu(QStringLiteral("&Cabecera"));
    nueva(cab, "mnuBorrar", "Borrar", "Ctrl+B", [this] { borra(); });
    nueva(cab, "mnuAumenta", "Aumenta Altura Cabecera", nullptr, [this] { cambiaAltura(5); });
    nueva(cab, "mnuDisminuye", "Disminuye Altura Cabecera", nullptr, [this] { cambiaAltura(-5); });
    QMenu *texto = barraMenu->addMenu(QStringLiteral("&Texto"));
    nueva(texto, "mnuFuente", "Fuente", nullptr, [this] { fuente(); });
    nueva(texto, "mnuColor", "Color", nullptr, [this] { color(); });
    QMenu *just = texto->addMenu(QStringLiteral("Justificación"));
    nueva(just, "mnuJust1", "Izquierda", nullptr, [this] { justifica(1); });
    nueva(just, "mnuJust2", "Centro", nullptr, [this] { justifica(2); });
    nueva(just, "mnuJust3", "Derecha", nullptr, [this] { justifica(3); });
    QAction *ayuda = barraMenu->addAction(QStringLiteral("Ay&uda"));
    connect(ayuda, &QAction::triggered, this, [this] { MuestraAyuda(this, Globales::ArchivoAyuda, 15, 6100); });

    struct Boton {
        const char *clave, *texto, *consejo, *menu;
    };
    const Boton botones[] = {
        {"Load", "Abrir", "Abrir Fichero de Cabecera", "mnuAbrir"},
        {"Save", "Guardar", "Guardar Fichero de Cabecera", "mnuGuardar"},
        {"CabeAume", "Aumentar", "Aumenta altura Cabecera", "mnuAumenta"},
        {"CabeDism", "Disminuir", "Disminuye altura Cabecera", "mnuDisminuye"},
        {"Borrar", "Borrar", "Borrar Cabecera", "mnuBorrar"},
        {"Salir", "Salir", "Salir de Diseño de Cabecera", "mnuSalir"},
    };
    for (const Boton &b : botones) {
        QAction *a = tlbOpc->addAction(QString::fromUtf8(b.texto));
        a->setObjectName(QString::fromUtf8(b.clave));
        a->setToolTip(QString::fromUtf8(b.consejo));
        // The toolbar button fires the menu action, so both share one handler. The menu has to
        // exist by now, and the name must match one given to nueva above; otherwise findChild
        // returns null and the button does nothing.
        QAction *m = findChild<QAction *>(QString::fromUtf8(b.menu));
        connect(a, &QAction::triggered, m, &QAction::trigger);
    }

    m_pctTitulo = new QLabel(this);
    m_pctTitulo->setObjectName(QStringLiteral("pctTitulo"));
    // An explicit minimum lets the layout make the label narrower than its pixmap, which is as
    // wide as the last redraw; without it the window could not shrink below that width.
    m_pctTitulo->setMinimumWidth(100);
    raiz->addWidget(m_pctTitulo);
    raiz->addSpacing(10);

    auto *fraTitulo = new QGroupBox(this);
    fraTitulo->setObjectName(QStringLiteral("fraTitulo"));
    auto *fila = new QHBoxLayout(fraTitulo);
    auto *cmdFont = new QPushButton(QStringLiteral("Fuente"), fraTitulo);
    cmdFont->setObjectName(QStringLiteral("cmdFont"));
    cmdFont->setToolTip(QStringLiteral("Selección Tipo de Letra"));
    connect(cmdFont, &QPushButton::clicked, this, [this] { fuente(); });
    auto *cmdColor = new QPushButton(QStringLiteral("Color"), fraTitulo);
    cmdColor->setObjectName(QStringLiteral("cmdColor"));
    cmdColor->setToolTip(QStringLiteral("Selección Color"));
    connect(cmdColor, &QPushButton::clicked, this, [this] { color(); });
    fila->addWidget(cmdFont);
    fila->addWidget(cmdColor);
    const char *justs[][2] = {{"Izquierda", "Justificación izquierda"}, {"Centro", "Centrado"},
                              {"Derecha", "Justificación derecha"}};
    for (int j = 0; j < 3; ++j) {
        m_optJust[j] = new QRadioButton(QString::fromUtf8(justs[j][0]), fraTitulo);
        m_optJust[j]->setObjectName(QStringLiteral("optJust%1").arg(j + 1));
        m_optJust[j]->setToolTip(QString::fromUtf8(justs[j][1]));
        // toggled fires for the button going off as well as for the one going on; only the latter
        // may write, with j + 1 as the value (1 left, 2 centre, 3 right).
        connect(m_optJust[j], &QRadioButton::toggled, this, [this, j](bool activo) {
            if (activo)
                justifica(short(j + 1));
        });
        fila->addWidget(m_optJust[j]);
    }
    m_cmbTitulos = new QComboBox(fraTitulo);
    m_cmbTitulos->setObjectName(QStringLiteral("cmbTitulos"));
    m_cmbTitulos->addItem(QStringLiteral("Arriba"), 1);
    m_cmbTitulos->addItem(QStringLiteral("Centro"), 3);
    m_cmbTitulos->addItem(QStringLiteral("Abajo"), 2);
    connect(m_cmbTitulos, &QComboBox::currentIndexChanged, this, [this] { eligeLinea(); });
    fila->addWidget(m_cmbTitulos);
    fila->addWidget(new QLabel(QStringLiteral("Texto:"), fraTitulo));
    m_txtTitulo = new QLineEdit(fraTitulo);
    m_txtTitulo->setObjectName(QStringLiteral("txtTitulo"));
    connect(m_txtTitulo, &QLineEdit::textChanged, this, [this](const QString &t) {
        // eligeLinea fills this box with the flag raised, so only a change made by the user is
        // stored in the line.
        if (m_eligiendo)
            return;
        actual().Tex = t;
        redibuja();
    });
    fila->addWidget(m_txtTitulo, 1);
    raiz->addWidget(fraTitulo);

    auto *fraBotones = new QDialogButtonBox(this);
    fraBotones->setObjectName(QStringLiteral("fraBotones"));
    QPushButton *aceptar = fraBotones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    aceptar->setDefault(true);
    fraBotones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cmdCancelar"));
    connect(fraBotones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(fraBotones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    raiz->addWidget(fraBotones);
    // The window opens maximised; the stretch takes the spare height and keeps the controls
    // together at the top.
    raiz->addStretch(1);
}

short frmCabecera::Altura() const
{
    return short(m_pctTitulo->height());
}

short frmCabecera::Edita_Cabecera(short &Anchura, Cabecera &Tit1, Cabecera &Tit2, Cabecera &Tit3)
{
    m_lineas = {Tit1, Tit2, Tit3};
    m_pctTitulo->setFixedHeight(std::max<short>(1, Anchura));
    // A step of 0 passes both limit tests, so this only redraws at the height just set.
    cambiaAltura(0);
    // Going through -1 makes the index change even if 0 was already current, so eligeLinea runs
    // and shows the text of the new first line.
    m_cmbTitulos->setCurrentIndex(-1);
    m_cmbTitulos->setCurrentIndex(0);
    setWindowState(windowState() | Qt::WindowMaximized);
    if (exec() != QDialog::Accepted)
        return 0;
    Tit1 = m_lineas[0];
    Tit2 = m_lineas[1];
    Tit3 = m_lineas[2];
    Anchura = Altura();
    return 1;
}

// The picture is as wide as the label, which follows the window, so a new size needs a new
// drawing.
void frmCabecera::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    redibuja();
}

void frmCabecera::redibuja()
{
    // At least 1 by 1, because an image with an empty size cannot be painted on.
    const QSize tam = m_pctTitulo->size().expandedTo(QSize(1, 1));
    QImage img(tam, QImage::Format_ARGB32_Premultiplied);
    EstadoDibujo e;
    img.fill(e.ColorVentana);
    {
        // The canvas ends with this block, before the image is turned into a pixmap.
        Lienzo l(&img, Lienzo::Pixeles);
        e.AnchoGraf = short(tam.width());
        DibujaCabecera(l, Pantalla, m_lineas[0], m_lineas[1], m_lineas[2], e, Globales::OpcionesGraf);
    }
    m_pctTitulo->setPixmap(QPixmap::fromImage(img));
}

// The limit is tested on the height before the step. From 50, thirty steps of 5 end exactly on
// 200, where the next one is refused; a height below 50 can still grow but not shrink.
void frmCabecera::cambiaAltura(short paso)
{
    const short h = Altura();
    if ((paso > 0 && h >= AlturaMaxima) || (paso < 0 && h <= AlturaMinima))
        return;
    m_pctTitulo->setFixedHeight(h + paso);
    redibuja();
}

void frmCabecera::eligeLinea()
{
    if (m_cmbTitulos->currentIndex() < 0)
        return;
    // m_linea has to change first, since actual() and the handlers fired below work on the line it
    // names.
    m_linea = short(m_cmbTitulos->currentData().toInt());
    m_eligiendo = true;
    m_txtTitulo->setText(actual().Tex);
    m_eligiendo = false;
    // A value outside 1 to 3 is brought inside and stored back: 0 becomes 1. justifica is called
    // directly because setChecked sends no signal when that button was already on, and the picture
    // would keep its old state.
    const short j = std::clamp<short>(actual().JustifTex, 1, 3);
    m_optJust[j - 1]->setChecked(true);
    justifica(j);
}

void frmCabecera::justifica(short j)
{
    actual().JustifTex = j;
    redibuja();
}

void frmCabecera::color()
{
    QColor c = ColorDeValor(actual().ColorTex);
    if (!DialogoArchivo::Color(this, c))
        return;
    actual().ColorTex = ValorDeColor(c);
    redibuja();
}

void frmCabecera::fuente()
{
    QFont q = FuenteQt(actual().Fuent);
    // An empty family counts as a cancelled dialog, so the line keeps its font.
    if (!DialogoArchivo::Fuente(this, q) || q.family().isEmpty())
        return;
    FuenteDeQt(actual().Fuent, q);
    redibuja();
}

// Resets the three lines, whichever one is selected, and leaves the height alone. The caller's
// lines change only if the dialog is accepted afterwards.
void frmCabecera::borra()
{
    for (Cabecera &c : m_lineas)
        IniciaCabecera(c);
    m_cmbTitulos->setCurrentIndex(-1);
    m_cmbTitulos->setCurrentIndex(0);
    redibuja();
}

// Yes ends the dialog like Aceptar and another answer ends it like Cancelar, so Edita_Cabecera
// returns 1 or 0 accordingly.
void frmCabecera::salir()
{
    if (Mensajes::MsgBox(LeeLiteral(QStringLiteral("CABACTE01")), Mensajes::vbYesNo) == Mensajes::vbYes)
        accept();
    else
        reject();
}

// The bytes are made from the present lines and height before the save dialog opens. Saving
// neither closes nor accepts the editor, and the path chosen is not kept.
void frmCabecera::guardar()
{
    QString ruta;
    GuardaFicheroElegido(this, LeeLiteral(QStringLiteral("CABSAVE01")), QString(), FiltroCBP, QString(),
                         EscribeFicheroCabecera(m_lineas, Altura()), ruta);
}

void frmCabecera::abrir()
{
    FicheroCabecera f;
    QString ruta;
    if (!AbreFicheroElegido(this, LeeLiteral(QStringLiteral("CABOPEN01")), QString(), FiltroCBP,
                            [&f](const QByteArray &d, QString &e) { return LeeFicheroCabecera(d, f, e); }, ruta))
        return;
    // A file may hold fewer than three lines: with one, only m_lineas[0] is replaced and the other
    // two stay. The reader's limit of three keeps i inside the array. A file without a height
    // keeps the present one.
    for (size_t i = 0; i < f.Lineas.size(); ++i)
        m_lineas[i] = f.Lineas[i];
    if (f.Alto)
        m_pctTitulo->setFixedHeight(*f.Alto);
    cambiaAltura(0);
    m_cmbTitulos->setCurrentIndex(-1);
    m_cmbTitulos->setCurrentIndex(0);
}
