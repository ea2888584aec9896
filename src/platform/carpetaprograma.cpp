/*
 * Finds the program folder and gives the paths of files in it. Ruta returns the fixed folder if
 * there is one, else the one found earlier, else it searches and keeps the result. Archivo builds
 * on Ruta, so its first call may also copy the installed files.
 */
#include "carpetaprograma.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString g_fijada;
QString g_encontrada;

// An installed reference folder (it holds the mark ".instalada") is only
// copied from, even by a user who may write it.
bool carpetaDeTrabajo(const QString &ruta)
{
    const QFileInfo fi(ruta);
    return fi.isDir() && fi.isWritable() && !QFileInfo::exists(QDir(ruta).filePath(QStringLiteral(".instalada")));
}

// Adds to destino every file of origen it lacks, keeping the sub-folders;
// the copies are left writable.
void completa(const QString &origen, const QString &destino)
{
    const QDir dOrigen(origen);
    QDir().mkpath(destino);
    // Hidden files are not listed without QDir::Hidden, so the mark ".instalada" does not reach
    // the copy.
    QDirIterator it(origen, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString archivo = it.next();
        const QString copia = QDir(destino).filePath(dOrigen.relativeFilePath(archivo));
        // A file already there stays as it is, changed by the user or not, even when the installed
        // one differs.
        if (QFileInfo::exists(copia))
            continue;
        QDir().mkpath(QFileInfo(copia).absolutePath());
        // QFile::copy carries over the permissions of the source, so a read-only original would
        // give a copy its owner cannot write.
        if (QFile::copy(archivo, copia))
            QFile::setPermissions(copia, QFile::permissions(copia) | QFile::WriteOwner | QFile::ReadOwner);
    }
}

QString encuentra()
{
    // The variable wins over the other places, and its folder is not checked for existence or
    // write access.
    const QString env = qEnvironmentVariable("PARVEL_SHARE_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(env);

    QString instalada;
    if (QCoreApplication::instance()) {
        const QDir exe(QCoreApplication::applicationDirPath());
        // The last one is the build tree's folder seen from src/app.
        for (const QString &rel : {QStringLiteral("../share/parvel"), QStringLiteral("share/parvel"),
                                   QStringLiteral("../../share/parvel")}) {
            const QString c = QDir::cleanPath(exe.filePath(rel));
            if (!QFileInfo(c).isDir())
                continue;
            // A working folder ends the search even after a read-only one was noted; the first of
            // those noted is the source of the copy.
            if (carpetaDeTrabajo(c))
                return c;
            if (instalada.isEmpty())
                instalada = c;
        }
    }

    const QString datos = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!instalada.isEmpty() && !datos.isEmpty())
        completa(instalada, datos);
    return datos.isEmpty() ? instalada : QDir::cleanPath(datos);
}

} // namespace

QString CarpetaPrograma::Ruta()
{
    if (!g_fijada.isEmpty())
        return g_fijada;
    // An empty result is not kept: the next call searches again.
    if (g_encontrada.isEmpty())
        g_encontrada = encuentra();
    return g_encontrada;
}

void CarpetaPrograma::Fija(const QString &ruta)
{
    g_fijada = ruta.isEmpty() ? QString() : QDir::cleanPath(ruta);
    g_encontrada.clear();
}

QString CarpetaPrograma::Archivo(const QString &nombre)
{
    if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String("..")
        || nombre.contains(u'/') || nombre.contains(u'\\') || nombre.contains(QChar(0))
        || QDir::isAbsolutePath(nombre))
        return QString();
    const QDir carpeta(Ruta());
    const QString exacto = carpeta.filePath(nombre);
    if (QFileInfo::exists(exacto))
        return exacto;
    const QStringList entradas = carpeta.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &e : entradas) {
        if (e.compare(nombre, Qt::CaseInsensitive) == 0)
            return carpeta.filePath(e);
    }
    // With no match the path is still given, so a non-empty result does not mean that the file
    // exists.
    return exacto;
}
