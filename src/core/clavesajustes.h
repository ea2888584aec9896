#pragma once

#include "platform/ajuste.h"

#include <QString>

// Every key of the program's settings, with its section and default; the
// settings are read and written only through these.
namespace AjustesParvel {

// The sections of the moment: the open crop's (NomCultivo) and the one of
// its remembered position (SeccionPosicion).
QString SeccionCultivo();
QString SeccionPosicion();

// ---- "Multicultivo": the program as a whole
inline const Ajuste<int> NoCultivo{"Multicultivo", QStringLiteral("NoCultivo"), 2};
inline const Ajuste<int> PasoAct7{"Multicultivo", QStringLiteral("PasoAct7"), 0};
// The last integrated-management year entered from the set-up window.
inline const Ajuste<QString> AnioLastAct{"Multicultivo", QString::fromUtf8("AñoLastAct")};
inline const Ajuste<QString> ModoBDclm{"Multicultivo", QStringLiteral("ModoBDclm"), QStringLiteral("Int")};

// ---- "Configuracion": texts and passwords set up at installation
inline const Ajuste<QString> TelefonoSoporte{"Configuracion", QStringLiteral("TelefonoSoporte"),
                                             QStringLiteral("900 000 000")};
inline const Ajuste<QString> CorreoSoporte{"Configuracion", QStringLiteral("CorreoSoporte"),
                                           QStringLiteral("soporte@parvel.invalid")};
// The support contact named beside its telephone in the message window.
inline const Ajuste<QString> ContactoSoporte{"Configuracion", QStringLiteral("ContactoSoporte"),
                                             QStringLiteral("Soporte Parvel")};
inline const Ajuste<QString> CitaZonasVulnerables{
    "Configuracion", QStringLiteral("CitaZonasVulnerables"),
    QStringLiteral("(Decreto 36/2008, de 5 de febrero, por el que se designan las zonas vulnerables y se "
                   "establecen medidas contra la contaminación por nitratos de origen agrario)")};
// The auxiliary-database password.
inline const Ajuste<QString> ClaveBDAux{"Configuracion", QStringLiteral("ClaveBDAux"), QStringLiteral("Pv5Aux08")};
// The password of the outside system's code-translation database.
inline const Ajuste<QString> ClaveBDQuenaro{"Configuracion", QStringLiteral("ClaveBDQuenaro"),
                                            QStringLiteral("PvlQnr05Exp")};
// The poison information service named in the safety text of treatment orders.
inline const Ajuste<QString> TelefonoToxicologia{"Configuracion", QStringLiteral("TelefonoToxicologia"),
                                                 QStringLiteral("91 562 04 20")};
inline const Ajuste<QString> ServicioToxicologia{"Configuracion", QStringLiteral("ServicioToxicologia"),
                                                 QStringLiteral("Servicio de Información Toxicológica")};
// The region that issues the built-in integrated-production logo.
inline const Ajuste<QString> RegionLogoPI{"Configuracion", QStringLiteral("RegionLogoPI"), QStringLiteral("de Andalucía")};

// ---- "Climaticos"
inline const Ajuste<QString> BDClimaLocate{"Climaticos", QStringLiteral("BDClimaLocate")};

// ---- "Web": the support mailbox, and one web address per page key (see
// DireccionWeb)
inline const Ajuste<QString> CorreoIncidencias{"Web", QStringLiteral("CorreoIncidencias"),
                                               QStringLiteral("incidencias@example.org")};
inline constexpr const char *SeccionWeb = "Web";

// ---- "Creditos": one text per credit key (see TextoCredito)
inline constexpr const char *SeccionCreditos = "Creditos";

// ---- The crop's section
inline const Ajuste<QString> BDLocate{SeccionCultivo, QStringLiteral("BDLocate")};
inline const Ajuste<QString> BDPathLocate{SeccionCultivo, QStringLiteral("BDPathLocate")};
inline const Ajuste<QString> LastBDPath{SeccionCultivo, QStringLiteral("LastBDPath")};
inline const Ajuste<QString> BDPathMultiC{SeccionCultivo, QStringLiteral("BDPathMultiC")};
inline const Ajuste<bool> BDRemind{SeccionCultivo, QStringLiteral("BDRemind"), false};
inline const Ajuste<bool> SoloPPI{SeccionCultivo, QStringLiteral("SoloPPI"), false};
inline const Ajuste<QString> LogoPrint{SeccionCultivo, QStringLiteral("LogoPrint"), QStringLiteral("-")};
inline const Ajuste<QString> TextoOptOrden{SeccionCultivo, QStringLiteral("TextoOptOrden")};
// The copy to parcels: the list position of the datum chosen (default: that
// of the farm holder's datum), and the order number mode.
inline const Ajuste<int> CritBuscaCopy{SeccionCultivo, QStringLiteral("CritBuscaCopy")};
inline const Ajuste<int> ModoCopyAplic{SeccionCultivo, QStringLiteral("ModoCopyAplic"), 1};
inline const Ajuste<int> ModoListParc{SeccionCultivo, QStringLiteral("ModoListParc"), 2};
// The parcel data chosen for the printed parcel list: one "1" or "0" per
// datum 1 to 70.
inline const Ajuste<QString> DParcSelImp{SeccionCultivo, QStringLiteral("DParcSelImp"),
                                         QStringLiteral("1") + QString(69, QLatin1Char('0'))};
inline const Ajuste<QString> fechaDef{SeccionCultivo, QStringLiteral("fechaDef")};
inline const Ajuste<int> DefTipeMiniCh1{SeccionCultivo, QStringLiteral("DefTipeMiniCh1"), 1};
inline const Ajuste<int> DefTipeMiniCh2{SeccionCultivo, QStringLiteral("DefTipeMiniCh2"), 1};
inline const Ajuste<int> iModoMArbol{SeccionCultivo, QStringLiteral("iModoMArbol"), 1};
inline const Ajuste<int> ModoBusca{SeccionCultivo, QStringLiteral("ModoBusca"), 1};
inline const Ajuste<int> CicloHortic{SeccionCultivo, QStringLiteral("CicloHortic"), 0};
inline const Ajuste<bool> BDActualizada{SeccionCultivo, QStringLiteral("BDActualizada"), false};
// The seasonal graph's options and its chart folder ("" = the program folder).
inline const Ajuste<QString> PrefsLeyenda{SeccionCultivo, QStringLiteral("PrefsLeyenda"), QStringLiteral("1111")};
inline const Ajuste<bool> SALEPIEGRAF{SeccionCultivo, QStringLiteral("SALEPIEGRAF"), false};
inline const Ajuste<bool> ESCALLEYEN{SeccionCultivo, QStringLiteral("ESCALLEYEN"), true};
inline const Ajuste<bool> BORDECABEC{SeccionCultivo, QStringLiteral("BORDECABEC"), true};
inline const Ajuste<bool> BORDECABEC3D{SeccionCultivo, QStringLiteral("BORDECABEC3D"), true};
inline const Ajuste<bool> BORDEGRAFC3D{SeccionCultivo, QStringLiteral("BORDEGRAFC3D"), true};
inline const Ajuste<bool> BORDELEYEN3D{SeccionCultivo, QStringLiteral("BORDELEYEN3D"), false};
inline const Ajuste<int> ColorFONDOGr{SeccionCultivo, QStringLiteral("ColorFONDOGr"), 7};
inline const Ajuste<QString> TEXTPIEGRAF{SeccionCultivo, QStringLiteral("TEXTPIEGRAF")};
inline const Ajuste<int> COLORPIEGRAF{SeccionCultivo, QStringLiteral("COLORPIEGRAF"), 0};
inline const Ajuste<QString> FTIPOPIEGRAF{SeccionCultivo, QStringLiteral("FTIPOPIEGRAF"), QStringLiteral("-")};
inline const Ajuste<bool> FITALPIEGRAF{SeccionCultivo, QStringLiteral("FITALPIEGRAF"), false};
inline const Ajuste<bool> FNEGRPIEGRAF{SeccionCultivo, QStringLiteral("FNEGRPIEGRAF"), false};
inline const Ajuste<int> FTAMAPIEGRAF{SeccionCultivo, QStringLiteral("FTAMAPIEGRAF"), 10};
inline const Ajuste<bool> LinVert{SeccionCultivo, QStringLiteral("LinVert"), true};
inline const Ajuste<bool> LinHori{SeccionCultivo, QStringLiteral("LinHori"), true};
inline const Ajuste<QString> TrabajoDG{SeccionCultivo, QStringLiteral("TrabajoDG")};
// The chart print layout: margins and chart size in mm, orientation, folder of its files.
inline const Ajuste<QString> MrgXIMP{SeccionCultivo, QStringLiteral("MrgXIMP"), QStringLiteral("20")};
inline const Ajuste<QString> MrgYIMP{SeccionCultivo, QStringLiteral("MrgYIMP"), QStringLiteral("20")};
inline const Ajuste<QString> AnchoImp{SeccionCultivo, QStringLiteral("AnchoImp"), QStringLiteral("170")};
inline const Ajuste<QString> AltoImp{SeccionCultivo, QStringLiteral("AltoImp"), QStringLiteral("90")};
inline const Ajuste<int> Orientacion{SeccionCultivo, QStringLiteral("Orientacion"), 1};
inline const Ajuste<QString> TrabajoDI{SeccionCultivo, QStringLiteral("TrabajoDI")};
// The parcel-group window's search mode and datum, the bulk land use's search mode.
inline const Ajuste<int> ModoBusqMultParc{SeccionCultivo, QStringLiteral("ModoBusqMultParc"), 3};
inline const Ajuste<int> DParcBusqMultParc{SeccionCultivo, QStringLiteral("DParcBusqMultParc"), 0};
inline const Ajuste<int> ModoBusqMultUso{SeccionCultivo, QStringLiteral("ModoBusqMultUso"), 1};

// ---- The position section: where the working window was left, and the
// parcel search's last choice
inline const Ajuste<QString> ProvIni{SeccionPosicion, QStringLiteral("ProvIni"), QStringLiteral("-")};
inline const Ajuste<QString> TermIni{SeccionPosicion, QStringLiteral("TermIni"), QStringLiteral("-")};
inline const Ajuste<QString> AñoIni{SeccionPosicion, QStringLiteral("AñoIni"), QStringLiteral("-")};
inline const Ajuste<QString> CodParcIni{SeccionPosicion, QStringLiteral("CodParcIni"), QStringLiteral("-")};
inline const Ajuste<QString> NomParcIni{SeccionPosicion, QStringLiteral("NomParcIni"), QStringLiteral("-")};
inline const Ajuste<int> TipoBusca{SeccionPosicion, QStringLiteral("TipoBusca"), 1};
inline const Ajuste<int> CritBusca{SeccionPosicion, QStringLiteral("CritBusca"), 1};
inline const Ajuste<int> CritBusca2{SeccionPosicion, QStringLiteral("CritBusca2"), 1};

// ---- The farm-notebook window: its integrated-production logo ("-" the
// built-in one, "X" none, else a picture path; no default of its own: "-"
// for operators, "X" otherwise) and the irrigation unit of the printed
// notebook ("1" m3/ha, "2" l/m2).
inline const Ajuste<QString> LogoPI{SeccionPosicion, QStringLiteral("LogoPI")};
inline const Ajuste<QString> RiegoLm2{SeccionCultivo, QStringLiteral("uiRIEGOlm2"), QStringLiteral("2")};

} // namespace AjustesParvel
