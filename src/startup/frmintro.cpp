/*
 * Lets the user pick a crop and open its working window, or shows the credits page, in one
 * frameless window. Mostrar builds the widgets through the constructor and then runs carga, which
 * reads the settings, arranges the page for the mode and applies the current crop through
 * eligeCultivo. A click on an option ends in eligeCultivo too, and entraCultivo then hands the
 * chosen key to the Ventanas() registry. Options, keys and titles share one index, the crop
 * number, from 0 to NumCultivos - 1. The current crop number and title are kept outside the class.
 */
#include "frmintro.h"

#include "actualizaestructura.h"
#include "imagenescultivo.h"
#include "introcultivos.h"

#include "core/basesdatos.h"
#include "core/clavesajustes.h"
#include "core/cultivoactual.h"
#include "core/estadoinicio.h"
#include "core/registroventanas.h"

#include "platform/aplicacion.h"
#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

using namespace Globales;

namespace {



constexpr int kAncho = PixelesDeTwips(9600);
constexpr int kAltoCultivo = PixelesDeTwips(5820);
constexpr int kAltoCreditos = PixelesDeTwips(10080);

// Gives a reference to the single slot that holds the loaded window, so callers can replace the
// pointer as well as read it.
frmIntro *&instancia()
{
    static frmIntro *v = nullptr;
    return v;
}

// Sets two palette roles because plain widgets paint their background with Window and push buttons
// with Button. Without autofill a child widget would let its parent's background show through.
void colorFondo(QWidget *w, const QColor &c)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
}

QLabel *etiqueta(QWidget *padre, const QString &texto, const QRect &r)
{
    auto *l = new QLabel(texto, padre);
    l->setGeometry(r);
    return l;
}

} // namespace

// With a window already loaded both arguments are ignored, and that window keeps its mode and
// crop. Changing the mode needs Descarga first, which empties the slot so that the next call
// builds a new window.
frmIntro *frmIntro::Mostrar(short Acerca, const QString &Cult)
{
    if (frmIntro *w = instancia()) {
        w->show();
        w->raise();
        w->activateWindow();
        return w;
    }
    auto *w = new frmIntro(Acerca, Cult);
    // Kept out of the constructor because it shows the window and runs pending events, which needs
    // a fully built object.
    w->carga();
    return w;
}

frmIntro *frmIntro::Instancia()
{
    return instancia();
}

void frmIntro::Descarga()
{
    if (frmIntro *w = instancia()) {
        // Emptied before the close, so a Mostrar call from here on builds a new window instead of
        // raising one that is about to be deleted.
        instancia() = nullptr;
        w->close();
        // WA_DeleteOnClose makes the same request on an accepted close. Qt deletes the object once
        // however often it is asked, and only back in the event loop, so the window's own handlers
        // can finish.
        w->deleteLater();
    }
}

frmIntro::frmIntro(short Acerca, const QString &Cult) : QDialog(nullptr), m_modo(Acerca), m_cultivo(Cult)
{
    instancia() = this;
    setAttribute(Qt::WA_DeleteOnClose);
    TerminaAlCerrarUltima(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Parvel"));
    construye();
    // The callback captures nothing and looks the window up when it is called, so it does nothing
    // while the slot is empty instead of using a stale pointer.
    FijaAvisoActualizando([] {
        if (frmIntro *w = instancia())
            w->MuestraActualizando();
    });
}

frmIntro::~frmIntro()
{
    // Deletion is deferred, so by now the slot may already hold a newer window, which this one
    // must not clear.
    if (instancia() == this) {
        instancia() = nullptr;
    }
    FijaAvisoActualizando({});
}

QRadioButton *frmIntro::OpcionCultivo(int n) const
{
    return n >= 0 && n < NumCultivos ? optCultivo[size_t(n)] : nullptr;
}

// Creates the widgets of both pages at fixed pixel positions, with no layouts; carga later decides
// which page shows. The parents own the widgets, so the member pointers are valid only while the
// window lives.
void frmIntro::construye()
{
    setFixedSize(kAncho, kAltoCultivo);

    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setGeometry(0, 0, kAncho, kAltoCultivo);

    imgBanner = etiqueta(Frame1, QString(), QRect(4, 4, kAncho - 8, 40));
    imgBanner->setPixmap(QPixmap::fromImage(ImagenBanner(kAncho - 8, 40)));

    lblProducto = etiqueta(Frame1, QStringLiteral("Parvel"), QRect(14, 50, 170, 34));
    QFont fp = lblProducto->font();
    fp.setPointSize(20);
    fp.setBold(true);
    lblProducto->setFont(fp);
    lblProducto->setStyleSheet(QStringLiteral("color: rgb(46, 110, 52);"));
    lblVersion = etiqueta(Frame1, QString(), QRect(16, 84, 170, 18));

    imgLogo = etiqueta(Frame1, QString(), QRect(190, 50, 64, 64));
    imgLogo->setToolTip(QString());
    // A label has no clicked signal, so presses on the logo are caught in eventFilter.
    imgLogo->installEventFilter(this);
    imgIco = etiqueta(Frame1, QString(), QRect(262, 52, 32, 32));
    lblCultivo = etiqueta(Frame1, QString(), QRect(300, 54, 170, 28));
    QFont fc = lblCultivo->font();
    fc.setPointSize(13);
    fc.setBold(true);
    lblCultivo->setFont(fc);

    // An empty label that serves as a coloured plate behind imgPatrocinio and lbPielBandera2. Both
    // lie inside its rectangle and must stack above it to be seen.
    Label4 = etiqueta(Frame1, QString(), QRect(474, 48, 156, 78));
    imgPatrocinio = etiqueta(Frame1, QString(), QRect(492, 50, 120, 48));
    imgPatrocinio->setAlignment(Qt::AlignCenter);
    lbPielBandera2 = etiqueta(Frame1, QString(), QRect(476, 98, 152, 28));
    lbPielBandera2->setWordWrap(true);
    lbPielBandera2->setAlignment(Qt::AlignCenter);
    QFont fs = lbPielBandera2->font();
    fs.setPointSize(7);
    lbPielBandera2->setFont(fs);

    imgCredito2 = etiqueta(Frame1, QString(), QRect(300, 88, 24, 24));
    imgCredito2->setPixmap(QPixmap::fromImage(ImagenCultivo(QStringLiteral("IOtros"))).scaled(24, 24));
    lblCredito2 = etiqueta(Frame1, TextoCredito(QStringLiteral("Credito2"), QStringLiteral("Proyecto de registro de "
                                                                                         "producción integrada")),
                           QRect(328, 88, 144, 26));
    lblCredito2->setWordWrap(true);
    lblCredito2->setFont(fs);
    lblCreditoIsbn = etiqueta(Frame1, QString(), QRect(16, 104, 170, 16));
    lblCreditoIsbn->setFont(fs);

    lblActualizando = etiqueta(Frame1, QStringLiteral("Actualizando base de datos..."), QRect(16, 120, 300, 18));
    lblActualizando->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); font-weight: bold;"));
    lblActualizando->hide();

    // Crop choice.
    fraCult = new QFrame(Frame1);
    fraCult->setGeometry(4, 138, kAncho - 8, 200);
    // The group is what makes the options exclusive: they end up under three different parents,
    // and Qt's automatic exclusivity works only among children of the same parent.
    grupoCultivos = new QButtonGroup(this);
    grupoCultivos->setExclusive(true);

    fraCultivosPI = new QGroupBox(QStringLiteral(" Cultivos en Producción Integrada: "), fraCult);
    fraCultivosPI->setGeometry(0, 0, 510, 146);
    // The second column holds the longest captions.
    const int xCol[4] = {10, 128, 268, 386};
    const int anchoCol[4] = {116, 138, 116, 116};
    for (int n = 0; n < NumCultivos; ++n) {
        auto *o = new QRadioButton(TextoOpcionCultivo(n));
        optCultivo[size_t(n)] = o;
        // The button id is the crop number, which idClicked passes on to eligeCultivo.
        grupoCultivos->addButton(o, n);
        int fila = 0;
        int col = 0;
        if (PosicionOpcionCultivo(n, fila, col)) {
            o->setParent(fraCultivosPI);
            // For example, row 2 of column 1 goes to x 128 and y 20 + 2 * 20 = 60. Its width of
            // 138 ends at 266, just before column 2 at 268. The box is 146 high, which leaves room
            // for rows 0 to 5.
            o->setGeometry(xCol[col], 20 + fila * 20, anchoCol[col], 20);
        }
    }
    // Makes a 24-high coloured strip. The two strips cover 148 to 172 and 174 to 198, below the
    // group box that ends at 146 and within the 200 of fraCult.
    auto banda = [&](int y, const QColor &c) {
        auto *f = new QFrame(fraCult);
        f->setGeometry(0, y, 510, 24);
        colorFondo(f, c);
        return f;
    };
    QFrame *bandaDehesa = banda(148, QColor(255, 224, 192));
    optCultivo[14]->setParent(bandaDehesa);
    optCultivo[14]->setGeometry(10, 2, 90, 20);
    lblVadad = etiqueta(bandaDehesa, QStringLiteral("(VADAD)"), QRect(104, 2, 120, 20));
    QFrame *bandaOtros = banda(174, QColor(192, 255, 192));
    optCultivo[18]->setParent(bandaOtros);
    optCultivo[18]->setGeometry(10, 2, 120, 20);
    Label1 = etiqueta(bandaOtros, QStringLiteral("(en otros sistemas de Gestión Integrada)"), QRect(134, 2, 370, 20));
    // The label acts as a longer caption for option 18: eventFilter turns a press on it into that
    // choice.
    Label1->installEventFilter(this);
    // idClicked comes from clicks, not from setChecked, so code that checks an option must call
    // eligeCultivo itself.
    connect(grupoCultivos, &QButtonGroup::idClicked, this, [this](int n) { eligeCultivo(n); });

    cmdEntrar = new QPushButton(QStringLiteral("Entrar"), Frame1);
    cmdEntrar->setGeometry(528, 196, 100, 30);
    cmdEntrar->setDefault(true);
    connect(cmdEntrar, &QPushButton::clicked, this, [this] { entraCultivo(); });
    // Tested once, here: the registry entry must be filled before this window is built, or the
    // button stays disabled.
    cmdEntrar->setEnabled(!Ventanas().VentanaTrabajo.Vacia());
    cmdSalir = new QPushButton(QStringLiteral("Salir"), Frame1);
    cmdSalir->setGeometry(528, 236, 100, 30);
    connect(cmdSalir, &QPushButton::clicked, this, [this] { close(); });
    // A zero-size button that takes the focus in showEvent and eligeCultivo, so no visible control
    // holds it. With autoDefault off it does not become the default button, and the Enter key
    // still presses cmdEntrar.
    cmdDummy = new QPushButton(Frame1);
    cmdDummy->setGeometry(0, 0, 0, 0);
    cmdDummy->setFlat(true);
    cmdDummy->setAutoDefault(false);

    const char *textosGI[2] = {"Entrar en G.Integrada Explotaciones", "Configurar Gestión Integrada Explotaciones"};
    const QColor coloresGI[2] = {QColor(192, 255, 192), QColor(255, 255, 192)};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(QString::fromUtf8(textosGI[i]), Frame1);
        // The left button spans 4 to 306; the right one starts at 312 and ends 4 pixels short of
        // the window's edge.
        b->setGeometry(i == 0 ? 4 : 312, 340, i == 0 ? 302 : kAncho - 316, 28);
        b->setAutoDefault(false);
        b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid gray; border-radius: 3px; }")
                             .arg(coloresGI[i].name()));
        if (i == 0)
            connect(b, &QPushButton::clicked, this,
                    [] { Ventanas().GestionIntegrada(0, 0, QStringLiteral("afrmIntro")); });
        else
            connect(b, &QPushButton::clicked, this, [] { Ventanas().ConfiguraGestionIntegrada(); });
        b->setEnabled(i == 0 ? !Ventanas().GestionIntegrada.Vacia() : !Ventanas().ConfiguraGestionIntegrada.Vacia());
        cmdGIActualizar[size_t(i)] = b;
    }

    imgBase = etiqueta(Frame1, QString(), QRect(1, PixelesDeTwips(5580), kAncho - 2, kAltoCultivo - PixelesDeTwips(5580) - 1));
    imgBase->setPixmap(QPixmap::fromImage(ImagenFranja(kAncho - 2, kAltoCultivo - PixelesDeTwips(5580) - 1)));

    // Credits page.
    fraCredit = new QFrame(Frame1);
    fraCredit->setGeometry(8, 138, kAncho - 16, kAltoCreditos - 138 - 50);
    fraCredit->hide();
    QFont fn = font();
    QFont fb = fn;
    fb.setBold(true);
    int y = 0;
    // Stacks a label at y and moves y down by its height plus a gap of 4, so the order of the
    // calls is the order on the page. The first line, 36 high, puts the second at 40, and that
    // one, 20 high, puts the third at 64.
    auto lineaFija = [&](const QString &texto, bool negrita, int alto) {
        QLabel *l = etiqueta(fraCredit, texto, QRect(0, y, fraCredit->width(), alto));
        l->setWordWrap(true);
        if (negrita)
            l->setFont(fb);
        y += alto + 4;
        return l;
    };
    lineaFija(TextoCredito(QStringLiteral("Titulo"), QStringLiteral("Parvel: registro de la producción integrada de "
                                                                     "los cultivos, parcela a parcela y campaña a "
                                                                     "campaña.")),
              false, 36);
    lineaFija(QStringLiteral("Autores: Información, ilustraciones, software y ayudas elaborada y redactada por"), true,
              20);
    for (int i = 0; i < 2; ++i)
        lblAutores[size_t(i)] = lineaFija(QString(), false, 30);
    lblTitColabora = lineaFija(QStringLiteral("Colaboraciones en la ayuda del cultivo:"), true, 20);
    for (int i = 2; i < 4; ++i)
        lblAutores[size_t(i)] = lineaFija(QString(), false, 30);
    lineaFija(QStringLiteral("Convenio:"), true, 20);
    lblConvenio = lineaFija(QString(), false, 30);
    lineaFija(TextoCredito(QStringLiteral("PieCreditos"),
                           QStringLiteral("Guías de producción integrada elaboradas con la participación de los "
                                          "técnicos de campo y de las agrupaciones de productores.")),
              false, 36);
}

void frmIntro::ajustaColores()
{
    colorFondo(Label4, QColor(240, 240, 240));
    const QColor ventana(250, 250, 255);
    colorFondo(this, ventana);
    for (QWidget *w : {static_cast<QWidget *>(Frame1), static_cast<QWidget *>(fraCult),
                       static_cast<QWidget *>(fraCredit), static_cast<QWidget *>(cmdEntrar),
                       static_cast<QWidget *>(cmdSalir)})
        colorFondo(w, ventana);
    const QColor bloque(255, 224, 214);
    colorFondo(fraCultivosPI, bloque);
    // The options take the colour of what they stand on.
    for (int n = 0; n < NumCultivos; ++n) {
        QPalette p = optCultivo[size_t(n)]->palette();
        p.setColor(QPalette::Window, n == 14 ? QColor(255, 224, 192) : n == 18 ? QColor(192, 255, 192) : bloque);
        optCultivo[size_t(n)]->setPalette(p);
    }
}

void frmIntro::carga()
{
    ajustaColores();
    PasoGestionIntegrada = short(AjustesParvel::PasoAct7.Lee());
    NivelEstructuraBD = QString::fromLatin1(NivelActualBD);
    ModoBDClima = AjustesParvel::ModoBDclm.Lee();
    // A value of 0 hides both integrated management buttons whatever the mode.
    if (PasoGestionIntegrada == 0)
        for (QPushButton *b : cmdGIActualizar)
            b->hide();
    imgBase->move(1, PixelesDeTwips(5580));

    switch (m_modo) {
    case PaginaInicio:
        InicioNormal = 1;
        // Only the start page reads the stored crop number; the other modes go on with the one
        // already in memory.
        NoCultivoActual = short(AjustesParvel::NoCultivo.Lee());
        fraCredit->hide();
        setFixedSize(kAncho, kAltoCultivo);
        LlenaTablasCultivo();
        deshabilitaCultivosSinBD();
        break;
    // The crop tables are not filled here. deshabilitaCultivosSinBD copes with empty keys, and
    // eligeCultivo fills the tables if it finds its key empty.
    case PaginaCultivoOtraVez:
        setFixedSize(kAncho, kAltoCultivo);
        deshabilitaCultivosSinBD();
        break;
    case PaginaCreditos:
        // Both frames start at y 138 and overlap, so one has to be hidden when the other shows.
        fraCult->hide();
        // Runs before eligeCultivo below replaces m_cultivo, so the credits are those of the key
        // given to Mostrar.
        llenaCreditos();
        setFixedSize(kAncho, kAltoCreditos);
        imgBase->hide();
        fraCredit->show();
        cmdSalir->setText(QStringLiteral("Cerrar"));
        cmdSalir->move(kAncho - 4 - cmdSalir->width(), kAltoCreditos - PixelesDeTwips(90) - cmdSalir->height() - 2);
        cmdSalir->show();
        for (QPushButton *b : cmdGIActualizar)
            b->hide();
        break;
    default:
        break;
    }
    // The frame was built with the height of the crop page. Unless it followed the new size, it
    // would cut off the lower part of the taller credits page.
    Frame1->setGeometry(0, 0, width(), height());

    if (m_modo == PaginaInicio || m_modo == PaginaCultivoOtraVez) {
        fraCult->show();
        muestraBotones();
    }
    if (m_modo == PaginaCreditos)
        cmdEntrar->hide();

    // A number out of range leaves every option unchecked and applies no crop. A valid one is
    // applied in credits mode too.
    if (NoCultivoActual >= 0 && NoCultivoActual < NumCultivos) {
        QRadioButton *o = optCultivo[size_t(NoCultivoActual)];
        const QSignalBlocker bloqueo(o);
        o->setChecked(true);
        eligeCultivo(NoCultivoActual);
    }

    // The centre is worked out from rect(), so the final size must be fixed before this point.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    show();
    // Paints the window now, without waiting for the caller to return to the event loop.
    QCoreApplication::processEvents();
    // The window stores the crop number only here; eligeCultivo changes it just in memory.
    AjustesParvel::NoCultivo.Guarda(NoCultivoActual);
}

void frmIntro::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    cmdDummy->setFocus();
}

void frmIntro::keyPressEvent(QKeyEvent *evento)
{
    // Esc is "Salir": the window is unloaded, not only hidden.
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Disables the options whose crop has no auxiliary database. An empty entry in ClavesCultivo means
// the tables are not filled yet, and ClaveCultivoN supplies the key instead. Nothing here enables
// an option again; a new window starts with new options.
void frmIntro::deshabilitaCultivosSinBD()
{
    for (int n = 0; n < NumCultivos; ++n)
        if (!ExisteBDAuxCultivo(ClavesCultivo[size_t(n)].isEmpty() ? ClaveCultivoN(n) : ClavesCultivo[size_t(n)]))
            optCultivo[size_t(n)]->setEnabled(false);
}

void frmIntro::muestraBotones()
{
    cmdEntrar->show();
    cmdSalir->show();
}

// Indexes the tables without a check: n must be in range and its entries filled, which
// eligeCultivo ensures before the call.
void frmIntro::fijaCultivo(int n)
{
    m_cultivo = ClavesCultivo[size_t(n)];
    TituloCultivo = TitulosCultivo[size_t(n)];
    // Message boxes only: a display name would be appended by the desktop
    // to every window title.
    Mensajes::FijaTituloAplicacion(QStringLiteral("Parvel ") + TituloCultivo);
}

// Makes crop n the current one and refreshes the title, pictures and captions that depend on it.
// Option clicks, carga and presses on Label1 all end here. A number out of range changes nothing.
void frmIntro::eligeCultivo(int n)
{
    if (n < 0 || n >= NumCultivos)
        return;
    if (ClavesCultivo[size_t(n)].isEmpty())
        LlenaTablasCultivo();
    NoCultivoActual = short(n);
    fijaCultivo(n);
    lblCultivo->setText(TituloCultivo);

    imgLogo->clear();
    imgIco->clear();
    // The sponsor picture is set below only when the crop has one, so without this the previous
    // crop's picture would remain.
    imgPatrocinio->clear();
    Label4->hide();
    imgLogo->setPixmap(QPixmap::fromImage(ImagenCultivo(QStringLiteral("P") + m_cultivo)));
    imgIco->setPixmap(QPixmap::fromImage(ImagenCultivo(QStringLiteral("I") + m_cultivo)));
    const QString patrocinio = RecursoPatrocinioCultivo(n);
    if (!patrocinio.isEmpty())
        imgPatrocinio->setPixmap(QPixmap::fromImage(ImagenCultivo(patrocinio)));

    lbPielBandera2->setText(PieBanderaCultivo(n));
    lblCreditoIsbn->setText(ReferenciaPublicacionCultivo(n));
    // The plate depends on the caption, not on the picture: with no caption it stays hidden.
    if (!lbPielBandera2->text().isEmpty())
        Label4->show();
    Label4->lower();

    VersionPrograma = QStringLiteral("7.6.3c");
    lblVersion->setText(QStringLiteral("Versión: ") + VersionPrograma);
    QCoreApplication::processEvents();
    cmdDummy->setFocus();
}

// Does not close this window. The wait pointer stays on until the working window unloads it
// through Descarga.
void frmIntro::entraCultivo()
{
    setCursor(Qt::WaitCursor);
    Ventanas().VentanaTrabajo(m_cultivo);
}

// Reached through the callback set in the constructor, or called directly. Events are run after
// each change so that the label and the pointer appear even if the caller then keeps the event
// loop waiting.
void frmIntro::MuestraActualizando()
{
    lblActualizando->show();
    QCoreApplication::processEvents();
    setCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
}

void frmIntro::llenaCreditos()
{
    const CreditosIntro c = CreditosCultivo(m_cultivo);
    for (int i = 0; i < 4; ++i)
        lblAutores[size_t(i)]->setText(c.lineas[i]);
    lblConvenio->setText(c.convenio);
    // Hiding these labels leaves a gap, since the positions are fixed and the lines below do not
    // move up.
    lblTitColabora->setVisible(c.colaboraciones);
    lblAutores[2]->setVisible(c.colaboraciones);
}

// Switches between Int and Ext. A stored value other than Int, an empty one included, counts as
// external and becomes Int. The setting is saved as well, so carga reads the new mode next time.
void frmIntro::cambiaModoClima()
{
    if (ModoBDClima == QLatin1String("Int")) {
        ModoBDClima = QStringLiteral("Ext");
        Mensajes::MsgBox(QStringLiteral("BD clima externa"));
    } else {
        ModoBDClima = QStringLiteral("Int");
        Mensajes::MsgBox(QStringLiteral("BD clima interna"));
    }
    AjustesParvel::ModoBDclm.Guarda(ModoBDClima);
}

bool frmIntro::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonPress) {
        auto *raton = static_cast<QMouseEvent *>(evento);
        if (objeto == imgLogo) {
            // The modifiers must be exactly Ctrl: Ctrl+Shift does nothing. A press on the logo is
            // consumed either way.
            if (raton->button() == Qt::LeftButton && raton->modifiers() == Qt::ControlModifier)
                cambiaModoClima();
            return true;
        }
        if (objeto == Label1) {
            QRadioButton *o = optCultivo[18];
            // Same pattern as in carga: the option is checked silently and the crop is then
            // applied by a direct call.
            const QSignalBlocker bloqueo(o);
            o->setChecked(true);
            eligeCultivo(18);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
