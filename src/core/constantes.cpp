/*
 * Gives the shared captions, table names and sizes their values. IniciaConstantes chooses the
 * campaign captions from NoCultivoActual and ModoInicio, so both must be set before it runs.
 */
#include "constantes.h"

#include "basesdatos.h"
#include "cultivoactual.h"

using namespace Globales;

void IniciaConstantes()
{
    NoAplica = QStringLiteral("No Aplica");
    UnidadesDosis = {QStringLiteral("Kg-l/Ha"), QStringLiteral("%"), QStringLiteral("cc-g/L")};
    // Position 0 is empty so that the record kind indexes directly, and both arrays must keep the
    // same order: kind 3 is "MUESTREO" here and D_MUESTREOS in TablasHoja.
    TitulosHoja = {QString(), QStringLiteral("DATOS PARCELA"), QStringLiteral("OPERACION DE CULTIVO"),
                   QStringLiteral("MUESTREO"), QStringLiteral("ANALISIS")};
    TablasHoja = {QString(), QStringLiteral("D_PARCELAS"), QStringLiteral("D_OPC"), QStringLiteral("D_MUESTREOS"),
                  QStringLiteral("D_ANALISIS")};
    NumEtiqAnalisisB = 8;
    NumDatosAnalisisB = 12;
    NumDatosAnalisisV = 25;
    NumDatosAnalisisT = 25;
    if (NoCultivoActual == CultivoMulticultivo || ModoInicio == 1) {
        EtiqCampania = QStringLiteral("Año de Gestión Integrada:");
        EtiqCampaniaCorta = QStringLiteral("Año G.Integrada:");
    } else {
        EtiqCampania = QStringLiteral("Campaña de cultivo:");
        EtiqCampaniaCorta = QStringLiteral("Camp. cultivo:");
    }
    // This has to run before AbreBDClima, or the path stored by that opening would be lost.
    RutaBDClima.clear();
    MarcaPUsuario = QStringLiteral("PUsuario");
    DescPUsuario = QStringLiteral("Materia activa de usuario");
}

void LeeSeparadorDecimal()
{
    // The shipped databases, the examples and every text the program writes
    // for people use the comma, whatever the desktop's number format.
    SepDecimal = QStringLiteral(",");
    ColorFondoGraf = 7;
    ImagenFondoGraf.clear();
}
