#include "correo.h"

#include "mensajes.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>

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
    switch (codigo) {
    case 0:
        return QString();
    case 2:
        return QStringLiteral("No se encuentra el fichero adjunto ") + adjunto;
    case 3:
        return SinProgramaCorreo;
    case 5:
        return QStringLiteral("No se puede leer el fichero adjunto ") + adjunto;
    default:
        return QStringLiteral("El programa de correo no ha podido preparar el mensaje (xdg-email terminó con el "
                              "código %1).")
            .arg(codigo);
    }
}

// Runs xdg-email: its exit code, or -1 (Error set) when it did not start or
// crashed. One that does not end in time counts as done.
int EjecutaXdgEmail(const QString &programa, const QStringList &argumentos, QString &error)
{
    auto *p = new QProcess;
    QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    QObject::connect(p, &QProcess::errorOccurred, p, [p](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            p->deleteLater();
    });
    p->setProgram(programa);
    p->setArguments(argumentos);
    p->setStandardInputFile(QProcess::nullDevice());
    p->start();
    if (!p->waitForStarted()) {
        error = QStringLiteral("No se ha podido iniciar xdg-email: ") + p->errorString();
        return -1;
    }
    if (!p->waitForFinished(EsperaXdgEmailMs))
        return 0;
    if (p->exitStatus() != QProcess::NormalExit) {
        error = QStringLiteral("xdg-email no ha terminado bien.");
        return -1;
    }
    return p->exitCode();
}

} // namespace

bool Correo::DireccionValida(const QString &direccion)
{
    if (direccion.isEmpty() || direccion.startsWith(u'-') || direccion.count(u'@') != 1)
        return false;
    const int arroba = direccion.indexOf(u'@');
    if (arroba == 0 || arroba == direccion.size() - 1)
        return false;
    static const QString prohibidos = QStringLiteral(",;<>()[]\"'?&\\");
    for (const QChar c : direccion)
        if (c.isSpace() || c.category() == QChar::Other_Control || prohibidos.contains(c))
            return false;
    return true;
}

QStringList Correo::ArgumentosXdgEmail(const Mensaje &m)
{
    QStringList a{QStringLiteral("--utf8"), QStringLiteral("--subject"), m.Asunto, QStringLiteral("--body"), m.Texto};
    if (!m.Adjunto.isEmpty())
        a << QStringLiteral("--attach") << QFileInfo(m.Adjunto).absoluteFilePath();
    a << m.Para;
    return a;
}

QUrl Correo::DireccionMailto(const Mensaje &m)
{
    // Line breaks of a mailto: body are CR LF.
    QString texto = m.Texto;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    texto.replace(u'\n', QStringLiteral("\r\n"));
    const QByteArray codificada = QByteArrayLiteral("mailto:") + QUrl::toPercentEncoding(m.Para, "@")
        + QByteArrayLiteral("?subject=") + QUrl::toPercentEncoding(m.Asunto) + QByteArrayLiteral("&body=")
        + QUrl::toPercentEncoding(texto);
    return QUrl::fromEncoded(codificada, QUrl::StrictMode);
}

Correo::Resultado Correo::Entrega(const Mensaje &m)
{
    Resultado r;
    if (!DireccionValida(m.Para)) {
        r.Error = QStringLiteral("La dirección de correo no es válida: ") + m.Para;
        return r;
    }
    if (!m.Adjunto.isEmpty()) {
        const QFileInfo fi(m.Adjunto);
        if (!fi.isFile() || !fi.isReadable()) {
            r.Error = QStringLiteral("No se puede leer el fichero adjunto ") + m.Adjunto;
            return r;
        }
    }
    const bool enGuion = Mensajes::EnGuion();
    const QString xdg = enGuion ? (guion().escritorio.HayXdgEmail ? QStringLiteral("xdg-email") : QString())
                                : QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!xdg.isEmpty()) {
        r.Por = XdgEmail;
        const QStringList argumentos = ArgumentosXdgEmail(m);
        int codigo;
        if (enGuion) {
            guion().llamadas << Llamada{xdg, argumentos, QString()};
            codigo = guion().escritorio.SalidaXdgEmail;
        } else {
            codigo = EjecutaXdgEmail(xdg, argumentos, r.Error);
        }
        if (codigo > 0)
            r.Error = ErrorXdgEmail(codigo, m.Adjunto);
        r.Hecha = r.Error.isEmpty();
        return r;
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
        return r;
    }
    r.Hecha = true;
    r.SinAdjunto = !m.Adjunto.isEmpty();
    return r;
}

void Correo::FijaEscritorio(const Escritorio &e)
{
    guion().escritorio = e;
}

const QList<Correo::Llamada> &Correo::Llamadas()
{
    return guion().llamadas;
}

void Correo::LimpiaGuion()
{
    guion() = Guion();
}
