/*
 * Splits machine keys at "¦" and, from the identifier found, looks up the tank volume in
 * D_MAQUINAS. Failures come back as false, an empty string or -1.
 */
#include "maquinatratamiento.h"

#include "core/numeros.h"
#include "platform/fallos.h"

bool PartesClaveMaquina(const QString &Clave, QString &Tipo, QString &MarcaModelo, QString &Identificador)
{
    // mid(1) drops the leading "K" whatever its case.
    const QStringList partes = Clave.mid(1).split(QStringLiteral("¦"));
    if (Clave.isEmpty() || partes.size() != 3)
        return false;
    Tipo = partes[0].trimmed();
    MarcaModelo = partes[1].trimmed();
    Identificador = partes[2].trimmed();
    return true;
}

QString IdentificadorMaquinaTratamiento(const QString &DatoMaquina)
{
    // As a machine key of any type: only the identifier counts.
    QString tipo, marca, id;
    // The prefix supplies the missing type: "Marca X ¦ 123" becomes three parts and gives "123",
    // while "Marca X" makes two and gives an empty string.
    if (!PartesClaveMaquina(QStringLiteral("kPulverizador ¦") + DatoMaquina.trimmed(), tipo, marca, id))
        return QString();
    return id;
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
