#include "aplicacion.h"

#include "errorbd.h"
#include "iconoprograma.h"
#include "mensajes.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class Aplicacion : public QApplication
{
public:
    Aplicacion(int &argc, char **argv) : QApplication(argc, argv) {}

    bool notify(QObject *receptor, QEvent *evento) override
    {
        // Qt cannot carry an exception through its event loop; past this
        // point it would end the program.
        try {
            return QApplication::notify(receptor, evento);
        } catch (const std::exception &e) {
            Mensajes::MsgBox(TextoErrorAplicacion(&e), Mensajes::vbCritical);
        } catch (...) {
            Mensajes::MsgBox(TextoErrorAplicacion(nullptr), Mensajes::vbCritical);
        }
        return false;
    }
};

// Texts of Qt's file dialogs that the system's Spanish translation lacks.
class TextosQtQueFaltan : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *contexto, const char *texto, const char *, int) const override
    {
        if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0)
            return {};
        static const QHash<QByteArray, QString> textos = {
            {"Folder", QStringLiteral("Carpeta")}, {"Drive", QStringLiteral("Unidad")},
            {"File", QStringLiteral("Fichero")},   {"File Folder", QStringLiteral("Carpeta")},
            {"Alias", QStringLiteral("Enlace")},   {"Shortcut", QStringLiteral("Acceso directo")},
            {"Unknown", QStringLiteral("Desconocido")}, {"Computer", QStringLiteral("Equipo")},
        };
        return textos.value(texto);
    }

    bool isEmpty() const override { return false; }
};

// The signal handler's end of the pair, and whether the end has begun.
int g_senal[2] = {-1, -1};
bool g_terminando = false;

void alTerminarLaSesion(int)
{
    const int guardado = errno;
    const char c = 1;
    (void)!::write(g_senal[1], &c, 1);
    errno = guardado;
}

// A window of the program on screen: menus, pop-up lists and tips are not.
bool esVentanaMostrada(const QWidget *w)
{
    const Qt::WindowType tipo = w->windowType();
    return w->isVisible() && tipo != Qt::Popup && tipo != Qt::ToolTip && tipo != Qt::SplashScreen
           && !w->testAttribute(Qt::WA_DontShowOnScreen);
}

// Goes with the window it is a child of.
class FinAlCerrar : public QObject
{
public:
    using QObject::QObject;

    ~FinAlCerrar() override
    {
        if (QCoreApplication::closingDown())
            return;
        // The window it handed over to may still be on its way.
        QTimer::singleShot(0, qApp, [] {
            // Without an event loop (code that drives the windows itself)
            // there is no program to end.
            if (QThread::currentThread()->loopLevel() == 0)
                return;
            const QWidgetList ventanas = QApplication::topLevelWidgets();
            if (std::none_of(ventanas.begin(), ventanas.end(), esVentanaMostrada))
                QCoreApplication::quit();
        });
    }
};

} // namespace

void CierraAlTerminarLaSesion(std::function<void()> cierre)
{
    if (g_senal[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_senal) != 0)
        return;
    auto *aviso = new QSocketNotifier(g_senal[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, aviso, [aviso, cierre = std::move(cierre)] {
        char c[16];
        while (::read(g_senal[0], c, sizeof c) > 0) {
        }
        if (g_terminando)
            return;
        g_terminando = true;
        aviso->setEnabled(false);
        Mensajes::SinNadieQueResponda();
        // A box or dialog waiting for an answer gives way first; the end
        // runs once its own event loop has returned.
        for (int i = 0; i < 20; ++i) {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *d = qobject_cast<QDialog *>(modal))
                d->done(QDialog::Rejected);
            else if (modal)
                modal->close();
            else
                break;
        }
        QTimer::singleShot(0, QCoreApplication::instance(), cierre);
    });
    struct sigaction sa {};
    sa.sa_handler = alTerminarLaSesion;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
}

bool TerminandoLaSesion()
{
    return g_terminando;
}

QWidget *VentanaActual()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    if (QWidget *w = QApplication::activeWindow(); w && esVentanaMostrada(w))
        return w;
    // The one shown last lies on top: windows are listed as they were first
    // shown.
    const QWindowList orden = QGuiApplication::topLevelWindows();
    QWidget *arriba = nullptr;
    qsizetype lugar = -1;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (const qsizetype i = orden.indexOf(w->windowHandle()); esVentanaMostrada(w) && i > lugar) {
            lugar = i;
            arriba = w;
        }
    return arriba;
}

void TerminaAlCerrarUltima(QWidget *ventana)
{
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    new FinAlCerrar(ventana);
}

void FijaFormatoEspanol()
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
}

std::unique_ptr<QCoreApplication> CreaAplicacion(int &argc, char **argv)
{
    // Qt takes the system's locale (dates and sizes in the file dialogs)
    // from the environment when it first needs it: it reads a Spanish one.
    // The C library keeps the user's own, with the point of C for numbers
    // (libraries that write files print numbers through it).
    const bool habia = qEnvironmentVariableIsSet("LC_ALL");
    const QByteArray antes = qgetenv("LC_ALL");
    qputenv("LC_ALL", "es_ES.UTF-8");
    auto app = std::make_unique<Aplicacion>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    (void)QLocale::system();
    if (habia)
        qputenv("LC_ALL", antes);
    else
        qunsetenv("LC_ALL");
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    FijaFormatoEspanol();
    // Qt's own texts (file dialogs, context menus, standard buttons) in
    // Spanish, from the system's Qt translations.
    auto *qt = new QTranslator(app.get());
    if (qt->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    QCoreApplication::installTranslator(new TextosQtQueFaltan(app.get()));
    // Windows without an icon of their own show the program's.
    QApplication::setWindowIcon(IconoPrograma());
    return app;
}

QString TextoErrorAplicacion(const std::exception *e)
{
    if (const auto *bd = dynamic_cast<const ErrorBD *>(e))
        return QStringLiteral("Error %1: %2").arg(bd->Number()).arg(bd->Description());
    if (e && e->what() && *e->what())
        return QStringLiteral("Se ha producido un error inesperado: %1").arg(QString::fromLocal8Bit(e->what()));
    return QStringLiteral("Se ha producido un error inesperado.");
}
