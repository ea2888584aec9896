/*
 * Hands a message to the desktop's mail program, through xdg-email when it is found and otherwise
 * by opening a mailto: address. Entrega checks address and attachment, chooses the way and answers
 * through Hecho at most once. Refusals and the mailto way answer before Entrega returns; a real
 * xdg-email run answers when it ends, fails to start or runs out of time. While
 * Mensajes::EnGuion() is true nothing is launched: each call is recorded in one shared Guion,
 * whose Escritorio supplies the outcome.
 */
#include "correo.h"

#include "mensajes.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace {

// How long the hand-off may keep the window waiting; xdg-email normally
// returns as soon as the mail program has the message. One still running
// afterwards is left to finish on its own.
const int EsperaXdgEmailMs = 20000;

const QString SinProgramaCorreo = QStringLiteral(
    "No hay ningún programa de correo configurado en el escritorio: no se encuentra xdg-email (paquete "
    "xdg-utils) y el escritorio no abre direcciones mailto:.");

struct Guion {
    Correo::Escritorio escritorio;
    QList<Correo::Llamada> llamadas;
};

Guion &guion()
{
    static Guion g;
    return g;
}

// The exit codes of xdg-email.
QString ErrorXdgEmail(int codigo, const QString &adjunto)
{
    // An empty text means success. A code without a case of its own, such as 4, is reported by its
    // number.
    switch (codigo) {
    case 0:
        return QString();
    case 2:
        return QStringLiteral("No se encuentra el fichero adjunto ") + adjunto;
    case 3:
        return QStringLiteral("No hay ningún programa de correo configurado en el escritorio: xdg-email ha terminado "
                              "con el código 3 (no encuentra con qué preparar el mensaje).");
    case 5:
        return QStringLiteral("No se puede leer el fichero adjunto ") + adjunto;
    default:
        return QStringLiteral("El programa de correo no ha podido preparar el mensaje (xdg-email ha terminado con "
                              "el código %1).")
            .arg(codigo);
    }
}

// Runs xdg-email and calls hecho with its exit code, or with -1 and the
// reason when it did not start or crashed; one that does not end in time
// counts as done and is left to finish on its own.
void EjecutaXdgEmail(const QString &programa, const QStringList &argumentos, QObject *contexto,
                     std::function<void(int, const QString &)> hecho)
{
    // Without a parent, so that it outlives contexto; it frees itself when it ends or fails to
    // start. The timer is its child and goes with it.
    auto *p = new QProcess;
    auto *plazo = new QTimer(p);
    plazo->setSingleShot(true);
    // Becomes null when contexto is destroyed, and the answer is then dropped. A null contexto has
    // the same effect, so a caller who wants an answer must pass a living object.
    const QPointer<QObject> vivo(contexto);
    // Whichever comes first answers; the rest find nothing left to do.
    auto responde = std::make_shared<std::function<void(int, const QString &)>>(std::move(hecho));
    // The copies of this lambda share one function through responde. It is moved out and emptied
    // before the call, so a signal that arrives while f runs finds nothing to call.
    const auto una = [responde, vivo](int codigo, const QString &error) {
        if (!*responde)
            return;
        const auto f = std::move(*responde);
        *responde = nullptr;
        if (vivo)
            f(codigo, error);
    };
    QObject::connect(p, &QProcess::finished, p, [p, una](int codigo, QProcess::ExitStatus estado) {
        p->deleteLater();
        if (estado != QProcess::NormalExit)
            una(-1, QStringLiteral("xdg-email no ha terminado bien."));
        else
            una(codigo, QString());
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [p, una](QProcess::ProcessError e) {
        // The other errors are left to the finished handler, which a crash also reaches. A process
        // that never started emits no finished, so it is answered and freed here.
        if (e != QProcess::FailedToStart)
            return;
        una(-1, QStringLiteral("No se ha podido iniciar xdg-email: ") + p->errorString());
        p->deleteLater();
    });
    // Neither stops nor frees the process: its finished handler still does the freeing later, and
    // its answer is then ignored.
    QObject::connect(plazo, &QTimer::timeout, p, [una] { una(0, QString()); });
    p->setProgram(programa);
    p->setArguments(argumentos);
    p->setStandardInputFile(QProcess::nullDevice());
    plazo->start(EsperaXdgEmailMs);
    p->start();
}

} // namespace

bool Correo::DireccionValida(const QString &direccion)
{
    // The address is a bare argument of xdg-email, where a leading hyphen would make it read as an
    // option.
    if (direccion.isEmpty() || direccion.startsWith(u'-') || direccion.count(u'@') != 1)
        return false;
    const int arroba = direccion.indexOf(u'@');
    // Something must stand on both sides of the sign: "a@" and "@b" are refused, while "a@b"
    // passes, as no dot is asked for.
    if (arroba == 0 || arroba == direccion.size() - 1)
        return false;
    // Among these, the comma and semicolon could separate several recipients, and "?" and "&" have
    // a meaning of their own in a mailto: address.
    static const QString prohibidos = QStringLiteral(",;<>()[]\"'?&\\");
    for (const QChar c : direccion)
        if (c.isSpace() || c.category() == QChar::Other_Control || prohibidos.contains(c))
            return false;
    return true;
}

QStringList Correo::ArgumentosXdgEmail(const Mensaje &m)
{
    QStringList a{QStringLiteral("--utf8"), QStringLiteral("--subject"), m.Asunto, QStringLiteral("--body"), m.Texto};
    // Made absolute so that the file is found whatever folder the mail program works in.
    if (!m.Adjunto.isEmpty())
        a << QStringLiteral("--attach") << QFileInfo(m.Adjunto).absoluteFilePath();
    a << m.Para;
    return a;
}

QUrl Correo::DireccionMailto(const Mensaje &m)
{
    // Line breaks of a mailto: body are CR LF.
    QString texto = m.Texto;
    // All breaks become LF first and only then CR LF. Expanding at once would double the CR of a
    // break that already had one; "a\r\nb\rc" ends as "a\r\nb\r\nc".
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    texto.replace(u'\n', QStringLiteral("\r\n"));
    // Each part is encoded before joining, so that its own "&", "?" or "#" cannot end it early:
    // the subject "A & B" becomes "A%20%26%20B".
    const QByteArray codificada = QByteArrayLiteral("mailto:") + QUrl::toPercentEncoding(m.Para, "@")
        + QByteArrayLiteral("?subject=") + QUrl::toPercentEncoding(m.Asunto) + QByteArrayLiteral("&body=")
        + QUrl::toPercentEncoding(texto);
    return QUrl::fromEncoded(codificada, QUrl::StrictMode);
}

void Correo::Entrega(const Mensaje &m, QObject *Contexto, std::function<void(const Resultado &)> Hecho)
{
    Resultado r;
    if (!DireccionValida(m.Para)) {
        r.Error = QStringLiteral("La dirección de correo no es válida: ") + m.Para;
        return Hecho(r);
    }
    if (!m.Adjunto.isEmpty()) {
        const QFileInfo fi(m.Adjunto);
        if (!fi.isFile() || !fi.isReadable()) {
            r.Error = QStringLiteral("No se puede leer el fichero adjunto ") + m.Adjunto;
            return Hecho(r);
        }
    }
    const bool enGuion = Mensajes::EnGuion();
    const QString xdg = enGuion ? (guion().escritorio.HayXdgEmail ? QStringLiteral("xdg-email") : QString())
                                : QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!xdg.isEmpty()) {
        r.Por = XdgEmail;
        const QString adjunto = m.Adjunto;
        // Holds copies, since it may run after Entrega has returned. A code above 0 is turned into
        // a text; with 0 or -1 the error passed in stands, empty for success and the reason for
        // -1.
        auto termina = [r, adjunto, Hecho](int codigo, const QString &error) mutable {
            r.Error = codigo > 0 ? ErrorXdgEmail(codigo, adjunto) : error;
            r.Hecha = r.Error.isEmpty();
            Hecho(r);
        };
        const QStringList argumentos = ArgumentosXdgEmail(m);
        if (enGuion) {
            guion().llamadas << Llamada{xdg, argumentos, QString()};
            termina(guion().escritorio.SalidaXdgEmail, QString());
        } else {
            EjecutaXdgEmail(xdg, argumentos, Contexto, termina);
        }
        return;
    }
    r.Por = Mailto;
    const QUrl url = DireccionMailto(m);
    bool abierta;
    if (enGuion) {
        guion().llamadas << Llamada{QString(), QStringList(), url.toString(QUrl::FullyEncoded)};
        abierta = guion().escritorio.AbreMailto;
    } else {
        abierta = QDesktopServices::openUrl(url);
    }
    if (!abierta) {
        r.Error = SinProgramaCorreo;
        return Hecho(r);
    }
    r.Hecha = true;
    // The mailto: address carries only recipient, subject and body, so the caller learns here that
    // the file did not go with it.
    r.SinAdjunto = !m.Adjunto.isEmpty();
    Hecho(r);
}

void Correo::FijaEscritorio(const Escritorio &e)
{
    guion().escritorio = e;
}

// The reference is to the live list: later calls to Entrega extend it and LimpiaGuion empties it.
const QList<Correo::Llamada> &Correo::Llamadas()
{
    return guion().llamadas;
}

void Correo::LimpiaGuion()
{
    // Clears the recorded calls and the outcomes set by FijaEscritorio together, so a new script
    // must set its own.
    guion() = Guion();
}
