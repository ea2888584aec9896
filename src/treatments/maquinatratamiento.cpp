#include "maquinatratamiento.h"

#include "core/numeros.h"
#include "platform/fallos.h"

QString IdentificadorMaquinaTratamiento(const QString &DatoMaquina)
{
    // The machine key "K" + type + " ¦ " + brand-model + " ¦ " + id, with any
    // type: only the identifier counts.
    const QStringList partes = (QStringLiteral("Pulverizador ¦") + DatoMaquina.trimmed()).split(QStringLiteral("¦"));
    if (partes.size() != 3)
        return QString();
    return partes[2].trimmed();
}

float VolumenCubaTratamiento(BDatos &BD, const QString &DatoMaquina)
{
    const QString id = IdentificadorMaquinaTratamiento(DatoMaquina);
    if (id.isEmpty())
        return -1;
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT EXPLOTACION FROM D_MAQUINAS WHERE IDMAQUINA = ?"), {id});
        if (rs.Eof())
            return -1;
        rs.MoveLast();
        return ValorNumerico(rs.Text(QStringLiteral("EXPLOTACION")), -1);
    } catch (const std::exception &) {
        AnotaFallo();
        return -1;
    }
}
