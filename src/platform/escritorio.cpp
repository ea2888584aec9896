/*
 * Checks a file path or web address, turns it into a URL and passes it to the desktop, telling the
 * user when the opening fails. Both kinds go through abre, which under the message script records
 * the URL instead. The record and the simulated failure are static state shared by the whole
 * process, and last until LimpiaAbiertos resets them.
 */
#include "escritorio.h"

#include "mensajes.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

QStringList &abiertos()
{
    static QStringList l;
    return l;
}

bool &fallaGuion()
{
    static bool f = false;
    return f;
}

bool abre(const QUrl &url)
{
    // The address is recorded before the result is chosen, so an opening made to fail by
    // FallaAlAbrir still appears in the list.
    if (Mensajes::EnGuion()) {
        abiertos().append(url.toString());
        return !fallaGuion();
    }
    return QDesktopServices::openUrl(url);
}

} // namespace

bool Escritorio::AbreArchivo(const QString &ruta)
{
    // Paths may be built with "\" as the folder separator.
    QFileInfo fi(ruta);
    // The path is tried as given first, because "\" is a legal character in Unix file names; only
    // when that finds no file does "docs\a.pdf" become "docs/a.pdf". A folder fails isFile too.
    if (!fi.isFile())
        fi = QFileInfo(QString(ruta).replace(u'\\', u'/'));
    if (ruta.isEmpty() || !fi.isFile()) {
        Mensajes::MsgBox(QStringLiteral("No se encuentra el archivo ") + ruta, Mensajes::vbExclamation);
        return false;
    }
    if (abre(QUrl::fromLocalFile(fi.absoluteFilePath())))
        return true;
    Mensajes::MsgBox(QStringLiteral("No se ha podido abrir el archivo ") + ruta
                         + QStringLiteral("\rNo hay ningún programa instalado que lo abra."),
                     Mensajes::vbExclamation);
    return false;
}

bool Escritorio::AbreWeb(const QString &direccion)
{
    // Strict parsing rejects malformed addresses instead of repairing them. One typed without a
    // scheme parses as a bare path with an empty host, and is refused below.
    const QUrl url(direccion.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString esquema = url.scheme().toLower();
    if (esquema != QLatin1String("http") && esquema != QLatin1String("https"))
        return false;
    if (abre(url))
        return true;
    Mensajes::MsgBox(QStringLiteral("No se ha podido abrir la dirección ") + direccion.trimmed()
                         + QStringLiteral("\rNo hay ningún navegador que la abra."),
                     Mensajes::vbExclamation);
    return false;
}

const QStringList &Escritorio::Abiertos()
{
    return abiertos();
}

void Escritorio::LimpiaAbiertos()
{
    abiertos().clear();
    fallaGuion() = false;
}

void Escritorio::FallaAlAbrir()
{
    fallaGuion() = true;
}
