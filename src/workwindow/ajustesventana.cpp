/*
 * Carries the window's settings between the stored AjustesParvel keys and two plain structs, one
 * filled at start-up and one written at shutdown; two values read go into globals instead.
 */
#include "ajustesventana.h"

#include "core/clavesajustes.h"
#include "core/cultivoactual.h"
#include "core/estadoventana.h"

using namespace Globales;


AjustesVentana LeeAjustesVentana(short modoArbol)
{
    AjustesVentana a;
    ModoListadoParcelas = short(AjustesParvel::ModoListParc.Lee());
    a.FechaDef = AjustesParvel::fechaDef.Lee();
    FiltroSoloPPI = AjustesParvel::SoloPPI.Lee();
    a.MiniGrafico1 = short(AjustesParvel::DefTipeMiniCh1.Lee());
    a.MiniGrafico2 = short(AjustesParvel::DefTipeMiniCh2.Lee());
    a.ModoArbol = ModoInicio == 0 ? short(AjustesParvel::iModoMArbol.Lee()) : modoArbol;
    // A value outside 1 to 3 from either source falls back to 1, so a stored 0 or 7 opens as mode
    // 1.
    if (a.ModoArbol < 1 || a.ModoArbol > 3)
        a.ModoArbol = 1;
    return a;
}

void GuardaAjustesCierre(const AjustesCierre &a)
{
    AjustesParvel::ProvIni.Guarda(a.Provincia);
    AjustesParvel::TermIni.Guarda(a.Termino);
    AjustesParvel::AñoIni.Guarda(QString::number(a.Anio));
    AjustesParvel::CodParcIni.Guarda(a.CodParcela);
    AjustesParvel::NomParcIni.Guarda(a.NomParcela);
    // In the other launch modes the grouping came from the caller, and writing it would replace
    // the user's stored choice.
    if (ModoInicio == 0)
        AjustesParvel::iModoMArbol.Guarda(a.ModoArbol);
    AjustesParvel::ModoBusca.Guarda(a.OrdenListado);
    AjustesParvel::fechaDef.Guarda(a.FechaDef);
    AjustesParvel::DefTipeMiniCh1.Guarda(a.MiniGrafico1);
    AjustesParvel::DefTipeMiniCh2.Guarda(a.MiniGrafico2);
    if (CultivoAct == QLatin1String("Horticolas"))
        AjustesParvel::CicloHortic.Guarda(a.Ciclo);
}
