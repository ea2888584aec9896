#include "bdcultivolectura.h"

#include "startup/compruebaversion.h"

#include "core/lecturajet.h"

#include "platform/errorbd.h"
#include "platform/mensajes.h"

#include <QFileInfo>

#include <map>
#include <memory>

short AbreBDCultivoLectura(BDatos &BD, const QString &Ruta, bool msgErr)
{
    // A Jet crop database is read through a converted copy, made once and kept
    // for the rest of the session, so each build and check reads the same copy
    // without asking again.
    struct Convertida {
        std::unique_ptr<LecturaJet> lectura;
        QString ruta;
    };
    static std::map<QString, Convertida> convertidas;
    const QString clave = QFileInfo(Ruta).absoluteFilePath();
    QString fuente = Ruta;
    if (auto hecha = convertidas.find(clave); hecha != convertidas.end()) {
        fuente = hecha->second.ruta;
    } else {
        auto lectura = std::make_unique<LecturaJet>(LecturaJet::Temporal);
        fuente = lectura->Prepara(Ruta);
        if (fuente.isEmpty())
            return 0;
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
