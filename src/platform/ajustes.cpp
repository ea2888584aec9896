#include "ajustes.h"

#include "mensajes.h"
#include "motivoescritura.h"
#include "textoajeno.h"
#include "windows1252.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QSysInfo>
#include <QUrl>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString g_carpeta;

// A lock file younger than this may be one another run is making now.
constexpr qint64 kEdadCerrojoNuevo = 1000;

// The lock the settings store takes while it writes a file is left behind
// when a run dies then (empty, if it died while making it), and the next
// run would wait for it to grow old. Its holder keeps a file lock on it for
// as long as it holds it: one nobody holds, whose process is gone or that is
// older than a moment, is gone with its run and is removed.
void quitaCerrojoMuerto(const QString &archivo)
{
    const QString cerrojo = archivo + QStringLiteral(".lock");
    const QByteArray nombre = QFile::encodeName(cerrojo);
    for (int espera = 0; espera < 40; ++espera) {
        const int fd = ::open(nombre.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return;
        struct stat abierto {}, enRuta {};
        // Held: its run is alive, and lets it go when it is done.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &abierto) != 0) {
            ::close(fd);
            return;
        }
        qint64 pid = 0;
        QString equipo, programa;
        const bool muerto = QLockFile(cerrojo).getLockInfo(&pid, &equipo, &programa) && pid > 0
            && (equipo.isEmpty() || equipo == QSysInfo::machineHostName()) && ::kill(pid_t(pid), 0) != 0
            && errno == ESRCH;
        const qint64 edad = QFileInfo(cerrojo).lastModified().msecsTo(QDateTime::currentDateTime());
        const bool quitado = (muerto || edad > kEdadCerrojoNuevo) && ::lstat(nombre.constData(), &enRuta) == 0
            && enRuta.st_dev == abierto.st_dev && enRuta.st_ino == abierto.st_ino
            && ::unlink(nombre.constData()) == 0;
        ::close(fd);
        if (quitado)
            return;
        ::usleep(50 * 1000);
    }
}

// Files of the store found in another encoding, by size and time of change
// as last looked at.
QHash<QString, QPair<qint64, qint64>> &vistos()
{
    static QHash<QString, QPair<qint64, qint64>> v;
    return v;
}

// The text of an INI file an editor saved in another encoding (UTF-16, a
// Windows or MS-DOS code page), as TextoAjeno reads it; a single-byte text
// of no clear code page as Windows-1252. Null for a file the store reads as
// it is; legible false for one that cannot be read.
QString enOtraCodificacion(const QByteArray &b, bool &legible)
{
    QString texto, motivo;
    auto leida = TextoAjeno::Codificacion::Utf8;
    legible = TextoAjeno::Lee(b, texto, motivo, &leida);
    if (!legible && (leida == TextoAjeno::Codificacion::Windows1252 || leida == TextoAjeno::Codificacion::Msdos850)) {
        legible = true;
        return Windows1252::Decodifica(b);
    }
    if (legible && leida == TextoAjeno::Codificacion::Utf8)
        return QString();
    return texto.isNull() ? QStringLiteral("") : texto;
}

// The store reads its files as UTF-8 and writes them back whole: a file in
// another encoding would read as empty and be written over with nothing of
// it. Such a file is written again in UTF-8 with the same text, and one that
// cannot be read is set aside under another name, and the user told, before
// the store opens it. False while the file stays in another encoding (it
// could not be written again): the store then leaves it alone.
bool preparaArchivo(const QString &archivo)
{
    const QFileInfo fi(archivo);
    if (!fi.isFile())
        return true;
    const QPair<qint64, qint64> marca{fi.size(), fi.lastModified().toMSecsSinceEpoch()};
    if (vistos().value(archivo) == marca)
        return true;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QByteArray b = f.readAll();
    f.close();
    bool legible = true;
    const QString texto = enOtraCodificacion(b, legible);
    if (texto.isNull()) {
        vistos().insert(archivo, marca);
        return true;
    }
    quitaCerrojoMuerto(archivo);
    QLockFile cerrojo(archivo + QStringLiteral(".lock"));
    if (!cerrojo.tryLock(5000))
        return false;
    if (legible) {
        QSaveFile nuevo(archivo);
        const QByteArray utf8 = texto.toUtf8();
        return nuevo.open(QIODevice::WriteOnly) && nuevo.write(utf8) == utf8.size() && nuevo.commit();
    }
    QString apartado = archivo + QStringLiteral(".ilegible");
    for (int n = 2; QFileInfo::exists(apartado); ++n)
        apartado = archivo + QStringLiteral(".ilegible-%1").arg(n);
    if (!QFile::rename(archivo, apartado))
        return false;
    Mensajes::MsgBox(QStringLiteral("No se ha podido leer el archivo de configuración '%1': se ha apartado como "
                                    "'%2' y el programa sigue sin la configuración que guardaba.")
                         .arg(QDir::toNativeSeparators(archivo), QDir::toNativeSeparators(apartado)),
                     Mensajes::vbExclamation);
    return true;
}

// Files whose last save failed, told once until a save of them works.
QSet<QString> &sinGuardar()
{
    static QSet<QString> s;
    return s;
}

// Tells the user, once while the saves keep failing, that a save of the
// file failed, and why: the change would seem made for the rest of the run
// and be gone after it.
void avisaSinGuardar(const QString &archivo, const QString &motivo)
{
    if (sinGuardar().contains(archivo))
        return;
    sinGuardar().insert(archivo);
    Mensajes::MsgBox(QStringLiteral("No se ha podido guardar la configuración del programa en '%1': %2. Los cambios "
                                    "de configuración no se conservarán al salir del programa.")
                         .arg(QDir::toNativeSeparators(archivo), motivo),
                     Mensajes::vbExclamation);
}

// Whether the folder takes a file of the size the store writes (about
// bytes). The store does not tell a write cut short by a full disk, and
// writes the file cut: it is only asked to write what fits.
bool cabe(const QString &archivo, qint64 bytes)
{
    const QString motivo = MotivoSinEscribir(QFileInfo(archivo).absolutePath(), bytes);
    if (motivo.isEmpty())
        return true;
    avisaSinGuardar(archivo, motivo);
    return false;
}

// Writes what the store holds of the file.
void guarda(QSettings &s, const QString &archivo)
{
    quitaCerrojoMuerto(archivo);
    s.sync();
    if (s.status() != QSettings::AccessError)
        sinGuardar().remove(archivo);
    else
        avisaSinGuardar(archivo, QStringLiteral("no se puede escribir en el archivo"));
}

// QSettings reads "/" and "\" in a group or key as a level separator, so they
// (and the escape character itself) are written as %XX.
QString escapa(const QString &nombre)
{
    QString r;
    r.reserve(nombre.size());
    for (QChar c : nombre) {
        if (c == u'%')
            r += QLatin1String("%25");
        else if (c == u'/')
            r += QLatin1String("%2F");
        else if (c == u'\\')
            r += QLatin1String("%5C");
        else
            r += c;
    }
    return r;
}

QString desescapa(const QString &nombre)
{
    QString r;
    r.reserve(nombre.size());
    for (qsizetype i = 0; i < nombre.size(); ++i) {
        if (nombre.at(i) == u'%' && i + 2 < nombre.size()) {
            const QString cod = nombre.mid(i + 1, 2).toUpper();
            if (cod == QLatin1String("25") || cod == QLatin1String("2F") || cod == QLatin1String("5C")) {
                r += QChar(cod.toInt(nullptr, 16));
                i += 2;
                continue;
            }
        }
        r += nombre.at(i);
    }
    return r;
}

// The stored name among nombres that matches buscado: the exact one, else one
// equal but for case, else buscado escaped (a new entry).
QString nombreGuardado(const QStringList &nombres, const QString &buscado)
{
    const QString exacto = escapa(buscado);
    if (nombres.contains(exacto))
        return exacto;
    for (const QString &n : nombres) {
        if (desescapa(n).compare(buscado, Qt::CaseInsensitive) == 0)
            return n;
    }
    return exacto;
}

QString texto(const QVariant &v)
{
    // A value another program wrote with bare commas reads back as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1String(", "));
    return v.toString();
}

} // namespace

void Ajustes::FijaCarpeta(const QString &carpeta)
{
    g_carpeta = carpeta;
}

QString Ajustes::Carpeta()
{
    if (!g_carpeta.isEmpty())
        return g_carpeta;
    const QString env = qEnvironmentVariable("PARVEL_SETTINGS_DIR");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QLatin1String("/Parvel");
}

QString Ajustes::Archivo(const QString &app)
{
    const QString nombre = app.isEmpty() ? QStringLiteral("Parvel") : app;
    const QByteArray seguro = QUrl::toPercentEncoding(nombre, QByteArray(), QByteArray("."));
    return QDir(Carpeta()).filePath(QString::fromLatin1(seguro) + QLatin1String(".ini"));
}

QString Ajustes::GetSetting(const QString &app, const QString &seccion, const QString &clave,
                            const QString &porDefecto)
{
    const QString archivo = Archivo(app);
    preparaArchivo(archivo);
    QSettings s(archivo, QSettings::IniFormat);
    const QStringList grupos = s.childGroups();
    const QString grupo = nombreGuardado(grupos, seccion);
    if (!grupos.contains(grupo))
        return porDefecto;
    s.beginGroup(grupo);
    const QStringList claves = s.childKeys();
    const QString k = nombreGuardado(claves, clave);
    if (!claves.contains(k))
        return porDefecto;
    return texto(s.value(k));
}

void Ajustes::SaveSetting(const QString &app, const QString &seccion, const QString &clave,
                          const QString &valor)
{
    QDir().mkpath(Carpeta());
    const QString archivo = Archivo(app);
    const qint64 bytes = QFileInfo(archivo).size() + 3 * (seccion.size() + clave.size() + valor.size()) + 64;
    if (!preparaArchivo(archivo)) {
        avisaSinGuardar(archivo, QStringLiteral("el archivo está en otra codificación y no se ha podido convertir"));
        return;
    }
    if (!cabe(archivo, bytes))
        return;
    QSettings s(archivo, QSettings::IniFormat);
    s.beginGroup(nombreGuardado(s.childGroups(), seccion));
    s.setValue(nombreGuardado(s.childKeys(), clave), valor);
    s.endGroup();
    guarda(s, archivo);
}

void Ajustes::DeleteSetting(const QString &app, const QString &seccion, const QString &clave)
{
    const QString archivo = Archivo(app);
    if (!preparaArchivo(archivo)) {
        avisaSinGuardar(archivo, QStringLiteral("el archivo está en otra codificación y no se ha podido convertir"));
        return;
    }
    QSettings s(archivo, QSettings::IniFormat);
    const QStringList grupos = s.childGroups();
    const QString grupo = nombreGuardado(grupos, seccion);
    if (!grupos.contains(grupo) || !cabe(archivo, QFileInfo(archivo).size()))
        return;
    if (clave.isEmpty()) {
        s.remove(grupo);
    } else {
        s.beginGroup(grupo);
        const QStringList claves = s.childKeys();
        const QString k = nombreGuardado(claves, clave);
        if (claves.contains(k))
            s.remove(k);
        s.endGroup();
    }
    guarda(s, archivo);
}

QList<Ajustes::Par> Ajustes::GetAllSettings(const QString &app, const QString &seccion)
{
    QList<Par> r;
    const QString archivo = Archivo(app);
    preparaArchivo(archivo);
    QSettings s(archivo, QSettings::IniFormat);
    const QStringList grupos = s.childGroups();
    const QString grupo = nombreGuardado(grupos, seccion);
    if (!grupos.contains(grupo))
        return r;
    s.beginGroup(grupo);
    const QStringList claves = s.childKeys();
    for (const QString &k : claves)
        r.append({desescapa(k), texto(s.value(k))});
    return r;
}
