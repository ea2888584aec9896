#pragma once

#include <QString>

#include <functional>

class BDatos;

// The windows of other subsystems that the working window's commands open,
// each as a slot holding the call of its entry method (after the window's
// database property is set to the BDatos passed first).
//
// A slot is empty until the window exists: the command that needs it is then
// not available, and its menu item or button stays disabled (the command
// objects answer Disponible(...) from these slots). The window layer fills
// the slots of the windows that exist once at start-up
// (InstalaAperturas(), frmaperturas.h); a later subsystem adds its window
// there. Tests fill them with scripts.
namespace Aperturas {

// ---- Parcel-campaigns
// frmCodigo.Mostrar (BDc set): the new parcel code, "" when cancelled.
inline std::function<QString(BDatos &BD, short Titulo, const QString &Prov, const QString &CodProv,
                             const QString &Term, const QString &OldCodTCat, const QString &OldCodParc,
                             QString &DevCodTerm, QString &DevCodTCat, short &DevMultiAnio)>
    CodigoParcela;

// What frmNueva exchanges (all by reference).
struct DatosNuevaParcela {
    QString Provin, CodProvin, Termin, CodTermin;
    short Anio = 0;
    QString Parcel, Identif, CodParc;
    short Mode = 0;
    QString DevCodTCat, TitularNP, CifNifTitularNP, NewCultivo, NewCultDura;
};
// frmNueva.Mostrar, the new parcel or campaign wizard: 1 registered, 0
// cancelled. While it is empty the new parcel-campaign asks through the
// parcel-code dialog instead.
inline std::function<short(BDatos &BD, DatosNuevaParcela &Datos)> AsistenteNuevaParcela;
// frmNewMultiParc2.Mostrar: 1 done, 99 an operator must be registered first.
inline std::function<short(BDatos &BD, short &Modo, const QString &DefNomProv, const QString &DefNomTerm,
                           const QString &AuxDato, const QString &AuxDato2, const QString &Campania,
                           const QString &CdDato)>
    NuevaCampaniaGrupo;

// ---- Farms, operators, notebooks, agenda
// frmCuadernExp.Mostrar: "NewOPI", a parcel to open, or "" to refresh.
inline std::function<QString(BDatos &BD, const QString &Origen, const QString &CuadernoSel, QString &Provincia,
                             short &AnioC, int &Modo, short Ciclo)>
    CuadernoExplotacion;
// frmNewOPIaño.Mostrar: a parcel to open, or "" to refresh.
inline std::function<QString(BDatos &BD, const QString &CodCEini, const QString &KeyParcIni, short AnioC,
                             short Ciclo)>
    OperadoresPI;
// frmAgenda.Mostrar: 1 when a record was created, saved or assigned.
inline std::function<short(BDatos &BD, const QString &Ente, short Tipo, bool Nuevo, const QString &NewCifNif)>
    Agenda;
// frmPrExplUsuarProf.Mostrar (holder, tax number, campaign): 1 saved.
inline std::function<short(BDatos &BD, const QString &Titular, const QString &CifNif, short AnioC)>
    UsuariosExplotacion;
// frmPrExplMaquinas.Mostrar (holder, tax number): 1 saved.
inline std::function<short(BDatos &BD, const QString &Titular, const QString &CifNif)> MaquinasExplotacion;
// frmPrExplPozos.Mostrar (…, point name, mode 1 new / 2 edit): 1 saved.
inline std::function<short(BDatos &BD, const QString &Titular, const QString &CifNif, short AnioC,
                           const QString &DescPunto, short Modo)>
    PuntoAgua;
// frmNewCampExpl.Mostrar (campaign): 1 when the copy ran.
inline std::function<short(BDatos &BD, short AnioC)> NuevaCampaniaExplotaciones;
// frmMaquinaria.Mostrar (machine key or "", campaign): 500 when edited.
inline std::function<short(BDatos &BD, const QString &MaquinaK, short AnioC)> Maquinaria;
// frmPlanos.Mostrar (notebook or "", campaign).
inline std::function<void(BDatos &BD, const QString &FincaSel, short Anio)> Planos;

// ---- Entry dialogs, treatments
// frmCalcIF.Mostrar: the maturity index as text, "" when not saved.
inline std::function<QString()> IndiceMadurez;
// frmVistaPrevImp.Mostrar_1Aplic (mode "1", "2", "3", parcel key, campaign,
// year and day of the treatment, order number).
inline std::function<void(BDatos &BD, const QString &Modo, const QString &CodigoPT, short AnioC, short AnioA,
                          short DiaJul, const QString &NoOrden)>
    OrdenTratamiento;
// frmVistaPrevImp.MostrarMultiOrden (campaign text, province, municipality,
// cycle).
inline std::function<void(BDatos &BD, const QString &Campania, const QString &DefNomProv,
                          const QString &DefNomTerm, short CicloH)>
    VariasOrdenes;

// ---- Tools and help
// frmOpenList.Mostrar (tab 1 "Datos Parcela" or 4 "Productos
// Fitosanitarios", preselections).
inline std::function<void(BDatos &BD, short DefLista, const QString &ItemDefecto, const QString &ItemDefecto2)>
    ListasDatos;
// frmRecintMultUSO.Mostrar (campaign, province and municipality names).
inline std::function<void(BDatos &BD, short AnioC, const QString &DefNomProv, const QString &DefNomTerm)>
    UsosRecintos;
// frmTermoHumect.Mostrar.
inline std::function<void()> Termohigrografos;
// frmConvUI.Mostrar.
inline std::function<void()> ConversionUnidades;
// frmPrefs.Nuevas_Prefs (BD set): 1 accepted.
inline std::function<short(BDatos &BD)> Opciones;
// frmEmailSend.Mostrar (mode "INCID", entity, address, file name, file
// path, province).
inline std::function<void(const QString &Modo, const QString &Entidad, const QString &DireMail,
                          const QString &FicheroNom, const QString &FicheroPath, const QString &Provincia)>
    CorreoIncidencias;
// afrmIntro.Mostrar (page mode, crop key).
inline std::function<void(short Modo, const QString &Cultivo)> Portada;
// frmAcercaDe.Mostrar (index 1 to 3) and frmAcercaDe2.Mostrar.
inline std::function<void(short Indice)> Creditos;
inline std::function<void()> Creditos2;

// ---- Data and report menus
// frmRecintos.MostrarRecintosPAR: 99 to assign a land use to many enclosures.
inline std::function<short(BDatos &BD, const QString &TitExplot, const QString &CifNifTitExpl,
                           const QString &CodParcT, short AnioC, const QString &IdParcDato1,
                           const QString &Modo, short CicloH)>
    RecintosParcela;
// frmImpZELT.Mostrar ("VADAD" or "ZELT").
inline std::function<void(BDatos &BD, const QString &Modo)> ImportaMovil;
// frmImpZELTw.Mostrar.
inline std::function<void(BDatos &BD)> ImportaWeb;
// frmImpXLS.Mostrar.
inline std::function<void(BDatos &BD)> ImportaExcel;
// frmImportW.Mostrar: 1 when a database was imported.
inline std::function<short(BDatos &BD)> ImportaParvel;
// frmExpImp.Mostrar ("Exportar" or "Imprimir", province and municipality
// names, year, table).
inline std::function<void(BDatos &BD, const QString &Modo, const QString &Provincia, const QString &Termino,
                          short Anio, const QString &TablaFicha)>
    ExportaImprime;
// frmSelParcela.Mostrar (BDs set): 0, 1, 2 or 99.
inline std::function<short(BDatos &BD, const QString &Valor, QString &Campania, QString &Prov, QString &Term,
                           QString &NomParc, const QString &Modo, short &Ciclo)>
    SeleccionParcela;
// frmImpDParcelas.Mostrar (header, footer).
inline std::function<void(BDatos &BD, const QString &Cabecera, const QString &Pie)> ImprimeDatosParcelas;
// frmImprOPC.Mostrar (parcel key, operation type's description, campaign).
inline std::function<void(const QString &CodigoPT, const QString &NomOPC, const QString &Campania)>
    ImprimeOperaciones;
// frmParcMed.Mostrar: 0 nothing, 1 calculated, 99 parcels deleted.
inline std::function<short(BDatos &BD, const QString &Provin, const QString &Termin, short Anio)> ParcelaMedia;
// frmImprSp.Mostrar ("BajaLuchaBio", entity, campaign).
inline std::function<void(BDatos &BD, const QString &Modo, const QString &Entidad, short AnioC)> ImprimeListado;
// frmResumen.Resumenes (province, municipality, year).
inline std::function<void(BDatos &BD, const QString &Provin, const QString &Termin, short AnioC)> Resumenes;
// frmTotalOpc.Mostrar (title, province, municipality, year, parcel code).
inline std::function<void(BDatos &BD, const QString &Titulo, const QString &CodProvincia,
                          const QString &CodTermino, short AnioC, const QString &CodParcela)>
    TotalesOperaciones;
// frmGraficas.Mostrar: writes back what the user left.
struct DatosGrafica {
    QString Provincia, Termino, Campania, Parcela, Estacion;
    short ModoBusca = 1;
    bool SoloMarcadas = false;
    short Ciclo = 0;
};
inline std::function<void(BDatos &BD, DatosGrafica &Datos)> Graficas;
// frmHojaClima.Mostrar (province name and code).
inline std::function<void(BDatos &BD, const QString &Provincia, const QString &CodProvincia)> HojaClima;

} // namespace Aperturas
