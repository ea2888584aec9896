#include "ajustesventana.h"

#include "core/estado.h"
#include "platform/ajustes.h"

using namespace Globales;

namespace {
const QString kApp = QStringLiteral("Parvel");

short numero(const QString &clave, short porDefecto)
{
    bool ok = false;
    const int v = Ajustes::GetSetting(kApp, NomCultivo, clave, QString::number(porDefecto)).trimmed().toInt(&ok);
    return ok ? short(v) : porDefecto;
}

void guarda(const QString &seccion, const QString &clave, const QString &valor)
{
    Ajustes::SaveSetting(kApp, seccion, clave, valor);
}
} // namespace

AjustesVentana LeeAjustesVentana(short modoArbol)
{
    AjustesVentana a;
    ModoListadoParcelas = numero(QStringLiteral("ModoListParc"), 2);
    a.FechaDef = Ajustes::GetSetting(kApp, NomCultivo, QStringLiteral("fechaDef"));
    FiltroSoloPPI = LeeAjusteLogico(NomCultivo, QStringLiteral("SoloPPI"), false);
    a.MiniGrafico1 = numero(QStringLiteral("DefTipeMiniCh1"), 1);
    a.MiniGrafico2 = numero(QStringLiteral("DefTipeMiniCh2"), 1);
    a.ModoArbol = ModoInicio == 0 ? numero(QStringLiteral("iModoMArbol"), 1) : modoArbol;
    if (a.ModoArbol < 1 || a.ModoArbol > 3)
        a.ModoArbol = 1;
    return a;
}

void GuardaAjustesCierre(const AjustesCierre &a)
{
    guarda(SeccionPosicion, QStringLiteral("ProvIni"), a.Provincia);
    guarda(SeccionPosicion, QStringLiteral("TermIni"), a.Termino);
    guarda(SeccionPosicion, QStringLiteral("AñoIni"), QString::number(a.Anio));
    guarda(SeccionPosicion, QStringLiteral("CodParcIni"), a.CodParcela);
    guarda(SeccionPosicion, QStringLiteral("NomParcIni"), a.NomParcela);
    if (ModoInicio == 0)
        guarda(NomCultivo, QStringLiteral("iModoMArbol"), QString::number(a.ModoArbol));
    guarda(NomCultivo, QStringLiteral("ModoBusca"), QString::number(a.OrdenListado));
    guarda(NomCultivo, QStringLiteral("fechaDef"), a.FechaDef);
    guarda(NomCultivo, QStringLiteral("DefTipeMiniCh1"), QString::number(a.MiniGrafico1));
    guarda(NomCultivo, QStringLiteral("DefTipeMiniCh2"), QString::number(a.MiniGrafico2));
    if (CultivoAct == QLatin1String("Horticolas"))
        guarda(NomCultivo, QStringLiteral("CicloHortic"), QString::number(a.Ciclo));
}
