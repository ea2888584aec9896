#include "bdcultivolectura.h"

#include "startup/compruebaversion.h"

#include "platform/errorbd.h"
#include "platform/mensajes.h"

short AbreBDCultivoLectura(BDatos &BD, const QString &Ruta, bool msgErr)
{
    return BD.AbrirLectura(Ruta, msgErr);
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
