/*
 * Resolves a help request to a local HTML page: the file name selects a folder, the folder's map
 * selects a page, and the path is returned only if that page exists on disk. Failures give an
 * empty string, not an error.
 */
#include "paginasayuda.h"

#include "platform/carpetaprograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

QHash<int, QString> leeMapa(const QString &archivo)
{
    QHash<int, QString> mapa;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return mapa;
    // At most six digits, so toInt cannot overflow. The page name admits no slash and no further
    // dot, so a mapped page cannot point outside its folder.
    static const QRegularExpression linea(QStringLiteral("^\\s*(\\d{1,6})\\s+([A-Za-z0-9_]+\\.html)\\s*$"));
    for (const QString &l : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QRegularExpressionMatch m = linea.match(l);
        if (m.hasMatch())
            mapa.insert(m.captured(1).toInt(), m.captured(2));
    }
    return mapa;
}

} // namespace

QString PaginaAyuda(const QString &ArchivoAyuda, int Comando, int Dato)
{
    // Outside Windows QFileInfo takes a backslash for an ordinary character, so a Windows path
    // would not be split into folder and name.
    const QString ruta = QString(ArchivoAyuda).replace(u'\\', u'/');
    const QFileInfo fi(ruta);
    const QString nombre = fi.completeBaseName().toLower();
    if (nombre.isEmpty())
        return QString();
    const QString carpeta = ruta.contains(u'/') ? fi.absolutePath() : CarpetaPrograma::Ruta();
    const QDir libro(QDir(carpeta).filePath(QStringLiteral("ayuda/") + nombre));
    const QHash<int, QString> mapa = leeMapa(libro.filePath(QStringLiteral("contextos.txt")));
    QString pagina = Comando == 15 ? mapa.value(Dato) : QString();
    // Reached for commands other than 15 and for contexts without an entry.
    if (pagina.isEmpty())
        pagina = mapa.value(0);
    if (pagina.isEmpty() || !QFileInfo(libro.filePath(pagina)).isFile())
        return QString();
    return libro.filePath(pagina);
}
