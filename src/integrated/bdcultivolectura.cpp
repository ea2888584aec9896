/*
 * Opens a crop database for reading and judges whether it can be used. Opening goes through a
 * session-wide table of converted copies; the version and structure checks then query the opened
 * BDatos, while the in-use test works on the path with its own SQLite connection. Refusals in the
 * version check are shown to the user, whereas the structure checks only return their result.
 */
#include "bdcultivolectura.h"

#include "startup/compruebaversion.h"

#include "startup/actualizaestructura.h"

#include "core/lecturajet.h"
#include "core/versionbd.h"

#include "platform/errorbd.h"
#include "platform/mensajes.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include <map>
#include <memory>

short AbreBDCultivoLectura(BDatos &BD, const QString &Ruta, bool msgErr)
{
    // A Jet crop database is read through a converted copy, made once and kept
    // for the rest of the session, so each build and check reads the same copy
    // without asking again.
    struct Convertida {
        // Held beside the path so that the object that made the copy lives as long as its entry.
        std::unique_ptr<LecturaJet> lectura;
        QString ruta;
    };
    static std::map<QString, Convertida> convertidas;
    // The absolute path makes relative and full spellings of one file share an entry.
    const QString clave = QFileInfo(Ruta).absoluteFilePath();
    QString fuente = Ruta;
    if (auto hecha = convertidas.find(clave); hecha != convertidas.end()) {
        fuente = hecha->second.ruta;
    } else {
        auto lectura = std::make_unique<LecturaJet>(LecturaJet::Temporal);
        fuente = lectura->Prepara(Ruta);
        if (fuente.isEmpty())
            return 0;
        // An unchanged path means nothing was converted, so no entry is made; a failed conversion
        // leaves none either, and the next call tries again.
        if (fuente != Ruta)
            convertidas.emplace(clave, Convertida{std::move(lectura), fuente});
    }
    return BD.AbrirLectura(fuente, msgErr);
}

short CompruebaVersionBDCultivo(BDatos &BD)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM 0VERSION "));
        rs.MoveLast();
        const QVariant v = rs.Field(QStringLiteral("LASTACT"));
        // Tested before toString, which would turn a null into an empty text and hide it from the
        // version comparison.
        if (v.isNull()) {
            Mensajes::MsgBox(QStringLiteral("Uso no válido de Null"), Mensajes::vbOKOnly);
            return 0;
        }
        if (VersionEntre(v.toString(), QStringLiteral("1.0"), QStringLiteral("5.3"))) {
            Mensajes::MsgBox(MensajeVersionAntigua(), Mensajes::vbInformation);
            return 0;
        }
        return 1;
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbOKOnly);
        return 0;
    }
}

bool BaseEnUso(const QString &Ruta)
{
    // Without a log beside it the file is read as it stands, whoever holds it.
    const QFileInfo f(Ruta);
    if (!f.isFile() || !QFileInfo::exists(Ruta + QStringLiteral("-wal")))
        return false;
    // Encoding keeps a "?" or "#" in a file name from being taken as URI syntax: "a#b" becomes
    // "a%23b". Slashes stay as separators.
    const QByteArray uri =
        QByteArray("file:") + QUrl::toPercentEncoding(f.absoluteFilePath(), "/") + QByteArray("?mode=ro");
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 500);
        // Opening alone may not touch the file, so a query forces a read and meets any lock. The
        // mask reduces extended codes to their primary one: 261 becomes 5, SQLITE_BUSY.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) & 0xff;
    }
    // Needed after a failed open too, since SQLite may still have returned a handle; a null one is
    // ignored.
    sqlite3_close_v2(db);
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

bool EstructuraAnterior(BDatos &BD)
{
    const QString codigo = LeeCampoVersion(BD, QStringLiteral("NUEVOCODIGO"));
    // A code that is not three characters long counts as '0', which sorts below any letter.
    const QChar letra = codigo.size() == 3 ? codigo.at(2) : QChar(u'0');
    if (letra.unicode() < QChar::fromLatin1(NivelActualBD[0]).unicode())
        return true;
    bool ok = false;
    const int estado = LeeCampoVersion(BD, QStringLiteral("ESTADO")).trimmed().toInt(&ok);
    // A state that is not a number does not count as older.
    return ok && estado < QByteArray(EstadoActualBD).toInt();
}

QString TextoEstructura(BDatos &BD)
{
    return QStringLiteral("versión ") + LeeCampoVersion(BD, QStringLiteral("LASTACT")) + QStringLiteral(", estructura ")
           + LeeCampoVersion(BD, QStringLiteral("NUEVOCODIGO")) + QLatin1Char(' ')
           + LeeCampoVersion(BD, QStringLiteral("ESTADO"));
}
