#include "claveopc.h"

#include "core/literales.h"
#include "model/registrosdia.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

namespace {

void EscribeClave(Recordset &rs, const QString &clave)
{
    rs.Edit();
    rs.SetField(QStringLiteral("DATOCLAVE"), clave);
    rs.Update();
}

} // namespace

ResultadoClave AplicaClaveOPC(BDatos &BD, Recordset &Registro, const QString &Texto)
{
    const QString texto = Texto.trimmed();
    try {
        if (Registro.Eof() || Registro.Bof())
            return ResultadoClave::SinCambio;
        const QString guardada = Registro.Text(QStringLiteral("DATOCLAVE"));
        if (texto.isEmpty()) {
            if (guardada == QLatin1String("---"))
                return ResultadoClave::SinCambio;
            EscribeClave(Registro, QStringLiteral("---"));
            return ResultadoClave::Aceptada;
        }
        if (texto == guardada)
            return ResultadoClave::SinCambio;
        // Keys compare ignoring case: a change of case alone is the same key.
        if (texto.compare(guardada, Qt::CaseInsensitive) == 0) {
            EscribeClave(Registro, texto);
            return ResultadoClave::Aceptada;
        }
        const short anio = short(Registro.Text(QStringLiteral("DIAJES")).left(4).toInt());
        // Every type, "OTRAS" too: the files keep no unique index that
        // would refuse an equal key.
        if (CuentaOPCsDia(BD, Registro.Text(QStringLiteral("CODPROVINCIA")), Registro.Text(QStringLiteral("CODTERMINO")),
                          anio, Registro.Text(QStringLiteral("CODPARCELA")), Registro.Text(QStringLiteral("TIPOMUESTREO")),
                          short(Registro.Field(QStringLiteral("DIAJUL")).toInt()), texto)
            == 0) {
            EscribeClave(Registro, texto);
            return ResultadoClave::Aceptada;
        }
    } catch (const std::exception &) {
        if (Registro.EditMode() != Recordset::SinEdicion)
            Registro.CancelUpdate();
        return ResultadoClave::SinCambio;
    }
    Mensajes::MsgBox(LeeLiteral(QStringLiteral("MAINMSG06")), Mensajes::vbExclamation);
    try {
        EscribeClave(Registro, QStringLiteral("---"));
    } catch (const std::exception &) {
        if (Registro.EditMode() != Recordset::SinEdicion)
            Registro.CancelUpdate();
    }
    return ResultadoClave::Rechazada;
}
