/*
 * Decides whether the open operation may take the text of its key datum as DATOCLAVE, and writes
 * the outcome into the current row. An empty text becomes "---". A text that differs from the
 * stored key by more than case is first counted against the operations of the same parcel, year,
 * type and day. The choice is left in nueva: when it stays empty the key is taken, and the row
 * gets "---" instead.
 */
#include "claveopc.h"

#include "core/literales.h"
#include "model/registrosdia.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

namespace {

// Writes the key; a refused write is cancelled and raises.
void EscribeClave(Recordset &rs, const QString &clave)
{
    rs.Edit();
    try {
        rs.SetField(QStringLiteral("DATOCLAVE"), clave);
        rs.Update();
    } catch (...) {
        // Cancels only an edit still pending, so that the row is not left in edit mode when the
        // error goes on to the caller.
        if (rs.EditMode() != Recordset::SinEdicion)
            rs.CancelUpdate();
        throw;
    }
}

} // namespace

ResultadoClave AplicaClaveOPC(BDatos &BD, Recordset &Registro, const QString &Texto)
{
    const QString texto = Texto.trimmed();
    QString nueva;
    try {
        if (Registro.Eof() || Registro.Bof())
            return ResultadoClave::SinCambio;
        const QString guardada = Registro.Text(QStringLiteral("DATOCLAVE"));
        if (texto.isEmpty()) {
            if (guardada == QLatin1String("---"))
                return ResultadoClave::SinCambio;
            nueva = QStringLiteral("---");
        } else if (texto == guardada) {
            return ResultadoClave::SinCambio;
        } else if (texto.compare(guardada, Qt::CaseInsensitive) == 0) {
            // Keys compare ignoring case: a change of case alone is the same key.
            nueva = texto;
        } else {
            // The calendar year is the first four characters of DIAJES: a text beginning "2024"
            // counts against 2024, whatever the campaign.
            const short anio = short(Registro.Text(QStringLiteral("DIAJES")).left(4).toInt());
            // Every type, "OTRAS" too: the files keep no unique index that
            // would refuse an equal key.
            if (CuentaOPCsDia(BD, Registro.Text(QStringLiteral("CODPROVINCIA")),
                              Registro.Text(QStringLiteral("CODTERMINO")), anio,
                              Registro.Text(QStringLiteral("CODPARCELA")), Registro.Text(QStringLiteral("TIPOMUESTREO")),
                              short(Registro.Field(QStringLiteral("DIAJUL")).toInt()), texto)
                == 0)
                nueva = texto;
        }
    } catch (const std::exception &) {
        // Covers the checks alone: EscribeClave runs after this try, so a refused write still
        // reaches the caller.
        return ResultadoClave::SinCambio;
    }
    if (!nueva.isEmpty()) {
        EscribeClave(Registro, nueva);
        return ResultadoClave::Aceptada;
    }
    Mensajes::MsgBox(LeeLiteral(QStringLiteral("MAINMSG06")), Mensajes::vbExclamation);
    EscribeClave(Registro, QStringLiteral("---"));
    return ResultadoClave::Rechazada;
}
