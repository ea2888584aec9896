/*
 * Opens the two auxiliary databases, reads the version record of the crop one and gives access to
 * a few related settings. Both openings share one helper, which turns each kind of failure into a
 * notice naming the file to replace. BDAux has to be open before its version is checked, since
 * LeeValorVersiones queries it directly.
 */
#include "basesdatos.h"

#include "clavesajustes.h"
#include "cultivoactual.h"
#include "textosql.h"

#include "platform/carpetaprograma.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

using namespace Globales;

namespace {

// Message of an auxiliary database that could not be opened.
void avisoBDAux(const QString &inicio, const QString &ruta)
{
    Mensajes::MsgBox(inicio + QStringLiteral("Puede que necesite copiar o reemplazar el archivo:") + QLatin1Char('\r')
                         + ruta + QLatin1Char('\r')
                         + QStringLiteral("con el suministrado en la última versión o actualización"),
                     Mensajes::vbExclamation);
}

// A result other than 1 and an exception end the same way: the notice is shown and 0 returned.
// Only the exception is also passed to AnotaFallo.
short abreBDAux(BDatos &bd, const QString &ruta, const QString &inicio)
{
    try {
        if (bd.Abrir(ruta, ClaveBDAuxiliar()) == 1)
            return 1;
    } catch (const std::exception &) {
        AnotaFallo();
    }
    avisoBDAux(inicio, ruta);
    return 0;
}

} // namespace

QString RutaBDAuxCultivo()
{
    // Only the first five characters of CultivoBD count: "ABCDEFG" gives "/PVABCDE.MDB", and a
    // shorter value is used whole.
    return CarpetaPrograma::Ruta() + QStringLiteral("/PV") + CultivoBD.left(5) + QStringLiteral(".MDB");
}

QString RutaBDAuxComun()
{
    return CarpetaPrograma::Ruta() + QStringLiteral("/PVCmn.MDB");
}

short AbreBDAuxCultivo()
{
    return abreBDAux(BDAux, RutaBDAuxCultivo(), QStringLiteral("No se ha podido abrir la Base de Datos auxiliar."));
}

short AbreBDAuxComun()
{
    return abreBDAux(BDCmn, RutaBDAuxComun(),
                     QStringLiteral("No se ha podido abrir la Base de Datos auxiliar común."));
}

short CompruebaVersionAux()
{
    // The shared value is overwritten even when the reading fails, so afterwards it is empty
    // rather than holding an earlier version.
    VersionBDAux = LeeValorVersiones(QStringLiteral("LASTVERSBD"));
    if (!VersionBDAux.isEmpty())
        return 1;
    AvisoErrorVersionAux();
    return 0;
}

QString LeeValorVersiones(const QString &codigo)
{
    try {
        Recordset rs = BDAux.AbreStatic(QStringLiteral("SELECT * FROM 0_VERSIONES WHERE CODIGO = ")
                                        + TextoSQL(codigo) + QLatin1Char(' '));
        // If several rows share the code, VALOR is taken from the last one.
        rs.MoveLast();
        return rs.Text(QStringLiteral("VALOR"));
    } catch (const std::exception &) {
        return QString();
    }
}

void AvisoErrorVersionAux()
{
    Mensajes::MsgBox(QStringLiteral("Error al leer versiones en base datos auxiliar: ") + RutaBDAuxCultivo()
                         + QLatin1Char('\r') + QStringLiteral("Puede que esta base de datos esté dañada. ")
                         + QStringLiteral("Debe volver a realizar la última actualización"),
                     Mensajes::vbExclamation);
}

bool LeeBDActualizada()
{
    return AjustesParvel::BDActualizada.Lee();
}

void GuardaBDActualizada(bool valor)
{
    AjustesParvel::BDActualizada.Guarda(valor);
}

QString ClaveBDAuxiliar()
{
    return AjustesParvel::ClaveBDAux.Lee();
}
