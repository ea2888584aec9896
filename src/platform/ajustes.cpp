#include "ajustes.h"

#include "archivoentero.h"
#include "mensajes.h"
#include "motivoescritura.h"
#include "textoajeno.h"
#include "windows1252.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMap>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QSysInfo>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <functional>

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
// Windows or MS-DOS code page), as TextoAjeno reads it; a UTF-8 file with
// bytes of a code page among its own, each part as what it is; a
// single-byte text of no clear code page as Windows-1252. Null for a file
// the store reads as it is; legible false for one that cannot be read.
QString enOtraCodificacion(const QByteArray &b, bool &legible)
{
    QString texto, motivo;
    auto leida = TextoAjeno::Codificacion::Utf8;
    legible = TextoAjeno::Lee(b, texto, motivo, &leida, TextoAjeno::BytesSueltos::EnWindows1252);
    if (legible && leida == TextoAjeno::Codificacion::Utf8)
        return QString();
    if (!legible && (leida == TextoAjeno::Codificacion::Windows1252 || leida == TextoAjeno::Codificacion::Msdos850)) {
        legible = true;
        return Windows1252::Decodifica(b);
    }
    return texto.isNull() ? QStringLiteral("") : texto;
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

// Why the store's lock on the file could not be taken.
QString motivoCerrojo(const QLockFile &cerrojo, const QString &archivo)
{
    if (cerrojo.error() == QLockFile::LockFailedError)
        return QStringLiteral("otro programa tiene bloqueado el archivo");
    const QString motivo = MotivoSinEscribir(QFileInfo(archivo).absolutePath(), 1);
    if (!motivo.isEmpty())
        return motivo;
    return QStringLiteral("no se ha podido crear su archivo de bloqueo '%1'")
        .arg(QDir::toNativeSeparators(archivo + QStringLiteral(".lock")));
}

// Files the store cannot read, by size and time of change when told: the
// user hears of each once.
QHash<QString, QPair<qint64, qint64>> &avisadosIlegibles()
{
    static QHash<QString, QPair<qint64, qint64>> v;
    return v;
}

// Why a file of the store cannot be read as it is; "" when it can (or is
// not there).
QString motivoIlegible(const QString &archivo)
{
    QFile f(archivo);
    if (!QFileInfo(archivo).exists() || f.open(QIODevice::ReadOnly))
        return QString();
    return f.error() == QFileDevice::PermissionsError ? QStringLiteral("no tiene permiso para leerlo")
                                                      : f.errorString();
}

void avisaIlegible(const QString &archivo, const QString &motivo)
{
    const QFileInfo fi(archivo);
    const QPair<qint64, qint64> marca{fi.size(), fi.lastModified().toMSecsSinceEpoch()};
    if (avisadosIlegibles().value(archivo) == marca)
        return;
    avisadosIlegibles().insert(archivo, marca);
    Mensajes::MsgBox(QStringLiteral("No se ha podido leer el archivo de configuración '%1': %2. El programa sigue sin "
                                    "la configuración que guardaba, y no lo cambia.")
                         .arg(QDir::toNativeSeparators(archivo), motivo),
                     Mensajes::vbExclamation);
}

// The store reads its files as UTF-8: a file in another encoding would
// read as empty and be written over with nothing of it. Such a file is
// written again in UTF-8 with the same text, and one that cannot be read
// is set aside under another name, and the user told, before the store
// opens it. False while the file cannot be read as it is (it could not be
// opened, or stays in another encoding): the user is told, and the store
// leaves it alone.
bool preparaArchivo(const QString &archivo)
{
    const QFileInfo fi(archivo);
    if (!fi.exists())
        return true;
    const QPair<qint64, qint64> marca{fi.size(), fi.lastModified().toMSecsSinceEpoch()};
    if (vistos().value(archivo) == marca)
        return true;
    QFile f(archivo);
    if (!fi.isFile() || !f.open(QIODevice::ReadOnly)) {
        avisaIlegible(archivo, fi.isFile() ? motivoIlegible(archivo) : QStringLiteral("no es un archivo"));
        return false;
    }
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
    if (!cerrojo.tryLock(5000)) {
        avisaIlegible(archivo, QStringLiteral("está en otra codificación y no se ha podido convertir a UTF-8 (%1)")
                                   .arg(motivoCerrojo(cerrojo, archivo)));
        return false;
    }
    if (legible) {
        const int e = EscribeArchivoEntero(archivo, texto.toUtf8());
        if (e != 0)
            avisaIlegible(archivo, QStringLiteral("está en otra codificación y no se ha podido convertir a UTF-8 (%1)")
                                       .arg(MotivoError(e, fi.absolutePath())));
        return e == 0;
    }
    QString apartado = archivo + QStringLiteral(".ilegible");
    for (int n = 2; QFileInfo::exists(apartado); ++n)
        apartado = archivo + QStringLiteral(".ilegible-%1").arg(n);
    if (!QFile::rename(archivo, apartado)) {
        avisaIlegible(archivo, QStringLiteral("no es texto, y no se ha podido apartar (%1)")
                                   .arg(MotivoError(errno, fi.absolutePath())));
        return false;
    }
    Mensajes::MsgBox(QStringLiteral("No se ha podido leer el archivo de configuración '%1': se ha apartado como "
                                    "'%2' y el programa sigue sin la configuración que guardaba.")
                         .arg(QDir::toNativeSeparators(archivo), QDir::toNativeSeparators(apartado)),
                     Mensajes::vbExclamation);
    return true;
}

// The INI text QSettings writes and reads back, for the kinds of value it
// reads from a file: text, lists of texts (bare commas), byte arrays.
void claveIni(const QString &clave, QByteArray &r)
{
    static const char hex[] = "0123456789ABCDEF";
    for (QChar qc : clave) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            r += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
                   || c == u'-' || c == u'.') {
            r += char(c);
        } else if (c <= 0xff) {
            r += '%';
            r += hex[c >> 4];
            r += hex[c & 0xf];
        } else {
            r += "%U";
            for (int d = 12; d >= 0; d -= 4)
                r += hex[(c >> d) & 0xf];
        }
    }
}

void textoIni(const QString &t, QByteArray &r)
{
    const bool crudo = t.startsWith(QLatin1String("@ByteArray(")) || t.startsWith(QLatin1String("@Variant("));
    const qsizetype inicio = r.size();
    bool comillas = false, hexSigue = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c == u';' || c == u',' || c == u'=')
            comillas = true;
        const bool esHex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (hexSigue && esHex) {
            r += "\\x" + QByteArray::number(uint(c), 16);
            continue;
        }
        hexSigue = false;
        switch (c) {
        case u'\0': r += "\\0"; hexSigue = true; break;
        case u'\a': r += "\\a"; break;
        case u'\b': r += "\\b"; break;
        case u'\f': r += "\\f"; break;
        case u'\n': r += "\\n"; break;
        case u'\r': r += "\\r"; break;
        case u'\t': r += "\\t"; break;
        case u'\v': r += "\\v"; break;
        case u'"':
        case u'\\':
            r += '\\';
            r += char(c);
            break;
        default:
            if (c <= 0x1f || (c >= 0x7f && crudo)) {
                r += "\\x" + QByteArray::number(uint(c), 16);
                hexSigue = true;
            } else if (!crudo && t.at(i).isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate()) {
                r += t.mid(i, 2).toUtf8();
                ++i;
            } else if (!crudo) {
                r += QString(t.at(i)).toUtf8();
            } else {
                r += char(c);
            }
        }
    }
    if (comillas || (inicio < r.size() && (r.at(inicio) == ' ' || r.back() == ' '))) {
        r.insert(inicio, '"');
        r += '"';
    }
}

QString comoTextoIni(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray:
        return QStringLiteral("@ByteArray(") + QString::fromLatin1(v.toByteArray()) + QLatin1Char(')');
    default: {
        const QString t = v.toString();
        if (t.contains(QChar::Null))
            return QStringLiteral("@String(") + t + QLatin1Char(')');
        return t.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + t : t;
    }
    }
}

// The whole file for the values, by key of QSettings ("grupo/clave").
QByteArray textoArchivo(const QMap<QString, QVariant> &valores)
{
    QMap<QString, QList<QPair<QString, QVariant>>> secciones;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        const qsizetype barra = it.key().indexOf(QLatin1Char('/'));
        secciones[barra < 0 ? QString() : it.key().left(barra)].append(
            {barra < 0 ? it.key() : it.key().mid(barra + 1), it.value()});
    }
    QByteArray r;
    for (auto s = secciones.cbegin(); s != secciones.cend(); ++s) {
        QByteArray cabecera;
        claveIni(s.key(), cabecera);
        if (cabecera.isEmpty())
            cabecera = "General";
        else if (cabecera.compare("general", Qt::CaseInsensitive) == 0)
            cabecera.prepend('%');
        if (!r.isEmpty())
            r += '\n';
        r += '[' + cabecera + "]\n";
        for (const auto &[clave, valor] : s.value()) {
            claveIni(clave, r);
            r += '=';
            if (valor.typeId() == QMetaType::QStringList) {
                const QStringList lista = valor.toStringList();
                if (lista.isEmpty())
                    r += "@Invalid()";
                for (qsizetype i = 0; i < lista.size(); ++i) {
                    if (i > 0)
                        r += ", ";
                    textoIni(comoTextoIni(lista.at(i)), r);
                }
            } else {
                textoIni(comoTextoIni(valor), r);
            }
            r += '\n';
        }
    }
    return r;
}

// Changes the file through cambio, which gets the store's view of it and
// the values by key, and writes it whole: a new file replaces it only once
// every byte is on the disk, so a failure keeps the file as it was. The
// user is told when it cannot be written. QSettings itself is only read:
// its own save keeps a file cut short by a failed last write.
void cambia(const QString &archivo, const std::function<bool(QSettings &, QMap<QString, QVariant> &)> &cambio)
{
    if (!preparaArchivo(archivo)) {
        avisaSinGuardar(archivo, QStringLiteral("el archivo no se puede leer"));
        return;
    }
    quitaCerrojoMuerto(archivo);
    QLockFile cerrojo(archivo + QStringLiteral(".lock"));
    if (!cerrojo.tryLock(5000)) {
        avisaSinGuardar(archivo, motivoCerrojo(cerrojo, archivo));
        return;
    }
    QMap<QString, QVariant> valores;
    {
        QSettings s(archivo, QSettings::IniFormat);
        if (s.status() == QSettings::AccessError) {
            avisaSinGuardar(archivo, QStringLiteral("el archivo no se puede leer"));
            return;
        }
        for (const QString &k : s.allKeys())
            valores.insert(k, s.value(k));
        if (!cambio(s, valores))
            return;
    }
    const int e = EscribeArchivoEntero(archivo, textoArchivo(valores));
    if (e == 0)
        sinGuardar().remove(archivo);
    else
        avisaSinGuardar(archivo, MotivoError(e, QFileInfo(archivo).absolutePath()));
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
    if (!preparaArchivo(archivo))
        return porDefecto;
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
    cambia(Archivo(app), [&](QSettings &s, QMap<QString, QVariant> &valores) {
        const QString grupo = nombreGuardado(s.childGroups(), seccion);
        s.beginGroup(grupo);
        const QString k = nombreGuardado(s.childKeys(), clave);
        s.endGroup();
        const QString ruta = grupo + QLatin1Char('/') + k;
        if (valores.contains(ruta) && valores.value(ruta).typeId() == QMetaType::QString
            && valores.value(ruta).toString() == valor)
            return false;
        valores.insert(ruta, valor);
        return true;
    });
}

void Ajustes::DeleteSetting(const QString &app, const QString &seccion, const QString &clave)
{
    cambia(Archivo(app), [&](QSettings &s, QMap<QString, QVariant> &valores) {
        const QStringList grupos = s.childGroups();
        const QString grupo = nombreGuardado(grupos, seccion);
        if (!grupos.contains(grupo))
            return false;
        const QString prefijo = grupo + QLatin1Char('/');
        if (clave.isEmpty()) {
            valores.removeIf([&](const auto &it) { return it.key().startsWith(prefijo); });
            return true;
        }
        s.beginGroup(grupo);
        const QStringList claves = s.childKeys();
        const QString k = nombreGuardado(claves, clave);
        s.endGroup();
        return claves.contains(k) && valores.remove(prefijo + k) > 0;
    });
}

QList<Ajustes::Par> Ajustes::GetAllSettings(const QString &app, const QString &seccion)
{
    QList<Par> r;
    const QString archivo = Archivo(app);
    if (!preparaArchivo(archivo))
        return r;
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
