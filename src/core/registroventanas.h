#pragma once

#include "core/parcelaseleccionada.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <type_traits>
#include <utility>

class BDatos;
class Recordset;
struct Curva;
class clProducto;
struct Cabecera;

template<typename Firma>
class Apertura;

// One slot of the window registry: the call of a window's entry method.
// An empty slot is a window that is not available: Vacia() is true, which
// disables every command, menu item, button and link that opens it, and a
// call does nothing and returns R() (0, "" or nothing: the "cancelled"
// answer of every slot below unless its comment says otherwise).
template<typename R, typename... A>
class Apertura<R(A...)>
{
public:
    Apertura() = default;

    // Installs the call (a window's entry method, or a test's script).
    template<typename F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Apertura> && std::is_invocable_r_v<R, F &, A...>)
    Apertura &operator=(F &&llamada)
    {
        m_llamada = std::forward<F>(llamada);
        return *this;
    }
    void Vaciar() { m_llamada = nullptr; }
    bool Vacia() const { return !m_llamada; }

    R operator()(A... a) const
    {
        if (!m_llamada)
            return R();
        return m_llamada(std::forward<A>(a)...);
    }

private:
    std::function<R(A...)> m_llamada;
};

// What the new parcel or campaign wizard exchanges (all by reference).
struct DatosNuevaParcela {
    QString Provin, CodProvin, Termin, CodTermin;
    short Anio = 0;
    QString Parcel, Identif, CodParc;
    short Mode = 0;
    QString DevCodTCat, TitularNP, CifNifTitularNP, NewCultivo, NewCultDura;
};

// What the graphs window receives and writes back when the user leaves it.
struct DatosGrafica {
    QString Provincia, Termino, Campania, Parcela, Estacion;
    short ModoBusca = 1;
    bool SoloMarcadas = false;
    short Ciclo = 0;
};

// Every window that another window, a command or a plain routine opens, one
// slot each. The program installs each window that exists once at start-up
// (InstalaVentanas, src/app); a subsystem that adds a window installs it
// there. A slot taking a BDatos first is the window's database property,
// set before the entry method runs. Tests may script the slots of windows
// that do not exist yet.
struct RegistroVentanas {
    // ---- Start-up and integrated management
    // frmMain.Mostrar (crop key): the working window, shown modeless; "".
    Apertura<QString(const QString &NombreCultivo)> VentanaTrabajo;
    // frmMain.Mostrar2 (crop key, grouping mode): the working window opened
    // from integrated management on the crop's database; "".
    Apertura<QString(const QString &NombreCultivo, short ModoArbol)> VentanaTrabajoGI;
    // afrmIntro.Mostrar (page mode -1, 0 or 1, crop key), modeless.
    Apertura<void(short Modo, const QString &Cultivo)> Portada;
    // frmMultiCultivo2.Mostrar (1 rebuild the combined database, year to
    // build or 0, name of the opening window), modeless.
    Apertura<void(short ActualizarAll, short AnioAct, const QString &Origen)> GestionIntegrada;
    // Unloads frmMultiCultivo2 (the working window's first activation).
    Apertura<void()> CierraGestionIntegrada;
    // frmMultiCultivo1.Mostrar: the integrated-management set-up, modeless.
    Apertura<void()> ConfiguraGestionIntegrada;
    // Unloads frmMultiCultivo1 (the integrated-management window's first
    // activation).
    Apertura<void()> CierraConfiguraGestionIntegrada;
    // Unloads afrmIntro (the working window's first activation).
    Apertura<void()> CierraPortada;
    // frmAyuda.Muestra (page, first page of its help): the help window,
    // modeless.
    Apertura<void(const QString &Pagina, const QString &Inicio)> Ayuda;

    // ---- Jet databases
    // frmConversionJet.Mostrar (Jet file, path of the new database): reads
    // the Jet file into the new database, showing its progress with a stop
    // button; 1 converted, 0 refused (after its message) or stopped.
    Apertura<short(const QString &RutaJet, const QString &Destino)> ConversionJet;

    // ---- Passwords
    // frmClave.Mostrar (mode "ESTABLECER", "SOLICITAR" or "ELIMINAR", kind
    // "ClaveBD" or "Clave2", stored password): "ESTABLECER" the new password
    // or "" cancelled; "SOLICITAR" the stored password once entered, ""
    // cancelled; "ELIMINAR" "" once entered, the stored password cancelled.
    Apertura<QString(const QString &Modo, const QString &TipoClave, const QString &ClaveAct)> Clave;

    // ---- Parcel-campaigns
    // frmCodigo.Mostrar: the new parcel code, "" when cancelled.
    Apertura<QString(BDatos &BD, short Titulo, const QString &Prov, const QString &CodProv, const QString &Term,
                     const QString &OldCodTCat, const QString &OldCodParc, QString &DevCodTerm, QString &DevCodTCat,
                     short &DevMultiAnio)>
        CodigoParcela;
    // frmNueva.Mostrar, the new parcel or campaign wizard: 1 registered, 0
    // cancelled.
    Apertura<short(BDatos &BD, DatosNuevaParcela &Datos)> AsistenteNuevaParcela;
    // frmNewMultiParc2.Mostrar (mode by reference: 1 a campaign for the
    // marked parcels, 2 add them to a notebook, 3 write auxdato2 into column
    // CdDato; default province and municipality names, auxDato, auxdato2,
    // campaign text, CdDato): 1 done, 99 an operator must be registered
    // first, 0 closed without applying.
    Apertura<short(BDatos &BD, short &Modo, const QString &DefNomProv, const QString &DefNomTerm,
                   const QString &AuxDato, const QString &AuxDato2, const QString &Campania, const QString &CdDato)>
        MultiParcelas;
    // frmSelParcela.Mostrar: 0 cancelled, 1, 2 or 99.
    Apertura<short(BDatos &BD, const QString &Valor, QString &Campania, QString &Prov, QString &Term,
                   QString &NomParc, const QString &Modo, short &Ciclo)>
        SeleccionParcela;

    // ---- Farms, operators, notebooks, agenda, machinery
    // frmCuadernExp.Mostrar (origin "MAIN", "MULTI" or "OPI", notebook or "",
    // province and campaign by reference, mode 1 new or 2 open by
    // reference, cycle): "NewOPI", a parcel to open (label "~" year key), a
    // notebook code, or "" to refresh.
    Apertura<QString(BDatos &BD, const QString &Origen, const QString &CuadernoSel, QString &Provincia, short &AnioC,
                     int &Modo, short Ciclo)>
        CuadernoExplotacion;
    // frmNewOPIaño.Mostrar (notebook to start from, "~" year and parcel key
    // of the current parcel or "", campaign, cycle): a parcel to open, or ""
    // to refresh.
    Apertura<QString(BDatos &BD, const QString &CodCEini, const QString &KeyParcIni, short AnioC, short Ciclo)>
        OperadoresPI;
    // frmNewOPI.Mostrar (mode 1 new or 2 edit, the operator's code and
    // name): the operator code saved, "" when nothing was saved.
    Apertura<QString(BDatos &BD, int Modo, const QString &OldCodOPI, const QString &NomOPI)> OperadorPI;
    // frmNewOPIaño2.Mostrar (operator code and name, year, certification
    // body and API flag by reference, mode 1 new or 2 edit): the campaign
    // year saved; 0 when nothing was, or in mode 2 with both values as given.
    Apertura<short(BDatos &BD, const QString &CodOPI, const QString &NomOPI, short AnioC, QString &Ecc,
                   QString &CodAPI, int Modo)>
        CampaniaOPI;
    // frmNewCE.Mostrar (campaign or 0, the notebook code by reference: in,
    // an operator code + "-----" to preset; out, the code made): 1 created,
    // 0 closed, -99 a new operator was asked for.
    Apertura<short(BDatos &BD, short AnioC, QString &CodActCE)> NuevoCuaderno;
    // frmResDecaim.Mostrar (grower-group code, campaign): a parcel to open
    // (identification "~" year key), "" when none was picked.
    Apertura<QString(BDatos &BD, const QString &CodVADAD, short AnioC)> Decaimiento;
    // frmAgenda.Mostrar (entity to select or "", type, open a new entity at
    // once, tax number for it): 1 when a record was created, saved or
    // assigned.
    Apertura<short(BDatos &BD, const QString &Ente, short Tipo, bool Nuevo, const QString &NewCifNif)> Agenda;
    // frmPrExplUsuarProf.Mostrar (holder, tax number, campaign): 1 saved.
    Apertura<short(BDatos &BD, const QString &Titular, const QString &CifNif, short AnioC)> UsuariosExplotacion;
    // frmPrExplMaquinas.Mostrar (holder, tax number): 1 saved.
    Apertura<short(BDatos &BD, const QString &Titular, const QString &CifNif)> MaquinasExplotacion;
    // frmPrExplPozos.Mostrar (…, point name, mode 1 new / 2 edit): 1 saved.
    Apertura<short(BDatos &BD, const QString &Titular, const QString &CifNif, short AnioC, const QString &DescPunto,
                   short Modo)>
        PuntoAgua;
    // frmNewCampExpl.Mostrar (campaign): 1 when the copy ran.
    Apertura<short(BDatos &BD, short AnioC)> NuevaCampaniaExplotaciones;
    // frmMaquinaria.Mostrar (machine key or "", campaign): 500 when edited.
    Apertura<short(BDatos &BD, const QString &MaquinaK, short AnioC)> Maquinaria;
    // frmPlanos.Mostrar (notebook or "", campaign).
    Apertura<void(BDatos &BD, const QString &FincaSel, short Anio)> Planos;
    // frmRecintos.MostrarRecintosPAR: 99 to assign a land use to many
    // enclosures.
    Apertura<short(BDatos &BD, const QString &TitExplot, const QString &CifNifTitExpl, const QString &CodParcT,
                   short AnioC, const QString &IdParcDato1, const QString &Modo, short CicloH)>
        RecintosParcela;
    // frmRecintos.MostrarRecintosUHC (year, crop unit, notebook, cycle): the
    // SIGPAC enclosures of a crop unit.
    Apertura<void(BDatos &BD, short Anio, const QString &UHC, const QString &Cuaderno, short Ciclo)> RecintosUHC;

    // ---- Entry dialogs of the record sheets
    // frmIntroFecha.Mostrar (first date, caption, campaign, the date chosen
    // by reference, mode): the day of the year accepted, 0 cancelled.
    Apertura<short(const QString &FechaIni, const QString &Descripcion, short Campania, QString &FechaSel,
                   const QString &Modo)>
        IntroFecha;
    // frmNuevaFecha.Mostrar (kind of datum, caption, type and date by
    // reference, campaign, parcel): the day of the year of the record made,
    // 0 cancelled.
    Apertura<short(BDatos &BD, short TipoDato, const QString &Descripcion, QString &Tipo, short Campania,
                   const ParcelaSeleccionada &Parcela, QString &Fecha)>
        NuevaFecha;
    // frmIntroPorcent.Mostrar ("EdadDehesa", "RegenDehesa", "GraminLegum"):
    // 1 accepted with the values written back.
    Apertura<short(const QString &Modo, QString &Valor1, QString &Valor2)> IntroPorcent;
    // frmSelecSp.Mostrar: the chosen crop's duration ("ANUAL", "PANUAL")
    // with Cultivo set; "" when nothing was chosen.
    Apertura<QString(QString &Cultivo)> SelecSp;
    // frmIVarRemol.Mostrar ("DPARC", "DOPC"): 1 accepted with the five
    // values (main variety, its %, second variety, its %, others) back.
    Apertura<short(BDatos &BD, const QString &Modo, std::array<QString, 5> &Variedades)> IVarRemol;
    // frmExpVORNc.Mostrar (province code, code, species): the new
    // alert-network code, "" when cancelled.
    Apertura<QString(const QString &CodProvincia, const QString &Codigo, const QString &Especie)> ExpVORNc;
    // frmCalibrePatata.Mostrar (kilos, calibre text): the new calibre text,
    // "" when cancelled.
    Apertura<QString(long Kilos, const QString &Calibre)> CalibrePatata;
    // frmFertiliz.Mostrar2 on the fertiliser data 1 to 20 of a line (element
    // 0 unused) and the fertigation text: 1 accepted.
    Apertura<short(std::array<QString, 21> &DatosF, QString &Fertirriego)> Fertiliz;
    // frmSelDatoDeOPC.Mostrar (parcel key, datum, campaign, mode): the datum
    // wanted of an earlier operation, "" when none.
    Apertura<QString(BDatos &BD, const QString &CodigoPT, const QString &Identificacion, short Anio,
                     const QString &Modo)>
        SelDatoDeOPC;
    // frmRecolec.Mostrar (parcel key, campaign): the harvest summary.
    Apertura<void(BDatos &BD, const QString &CodigoPT, short Anio)> Recolec;
    // frmFichaRes.Mostrar (parcel-campaign, the date to show first as
    // "dd/mm/yyyy" or "", the flag that makes the own card rebuild its
    // layout by reference, alert-network card, the species of an
    // alert-network card): the sampling summary card, which writes the
    // samplings itself and sets the flag (false after an own card, true
    // after an alert-network card).
    Apertura<void(BDatos &BD, const ParcelaSeleccionada &Parcela, const QString &Fecha, bool &ActLista, bool ModoVORN,
                  const QString &Especie)>
        FichaResumen;
    // The phenology dialog (mode "VORN" or "", the stage text by reference):
    // 1 accepted, 0 cancelled.
    Apertura<short(const QString &Modo, QString &Estados)> Fenologia;
    // frmGraf2.Mostrar (window caption, chart title, the names and values
    // of the series, chart mode 1 to 5 or 0 or less for the default
    // style's): the chart of percentages, styles kept in BD.
    Apertura<void(BDatos &BD, const QString &TituloVentana, const QString &TituloGrafico, const QStringList &Nombres,
                  const QList<double> &Valores, short Modo)>
        GraficoTarta;
    // frmPreImp.Presenta (caller "GP" or "G2", the chart's picture, left and
    // top margins, chart height and width in printer twips by reference,
    // header height in millimetres): 1 accepted with the four measures
    // written back; any other result leaves them.
    Apertura<short(const QString &Origen, const QImage &Imagen, short &MargenX, short &MargenY, short &AltoG,
                   short &AnchoG, float AltoCab)>
        PresentacionImpresion;
    // frmCabecera.Edita_Cabecera (header height in pixels, the three header
    // lines, all by reference): 1 accepted with them written back, 0 cancelled.
    Apertura<short(short &Anchura, Cabecera &Tit1, Cabecera &Tit2, Cabecera &Tit3)> EdicionCabecera;

    // ---- Treatments
    // frmNewAplic2.Mostrar on the rows of a treatment (mode "NEW" or "EDIT",
    // parcel, product key): the day of the year saved with Fecha and Orden
    // set, 0 cancelled.
    Apertura<short(BDatos &BD, Recordset &Filas, QString &Fecha, QString &Orden, const QString &Modo,
                   const ParcelaSeleccionada &Parcela, const QString &ClaveProducto)>
        NuevaAplicacion;
    // frmNewAProd.Mostrar on one line of a treatment (mode 1 new, 2 edit,
    // parcel key, campaign): above 0 when accepted, the line edited in place.
    Apertura<short(BDatos &BD, clProducto &Linea, short Modo, const QString &CodigoPT, short Anio)> EntradaProducto;
    // frmCalcIF.Mostrar: the maturity index as text, "" when not saved.
    Apertura<QString()> IndiceMadurez;
    // frmVistaPrevImp.Mostrar_1Aplic (mode "1", "2", "3", parcel key,
    // campaign, year and day of the treatment, order number).
    Apertura<void(BDatos &BD, const QString &Modo, const QString &CodigoPT, short AnioC, short AnioA, short DiaJul,
                  const QString &NoOrden)>
        OrdenTratamiento;
    // frmCopiaOpc.Mostrar (mode "Aplic" a treatment, whose rows Origen
    // holds, header first; any other text the operation on Origen's current
    // row; campaign; the current parcel-campaign row or nullptr): the copy
    // to parcels of the campaign, written by the window itself.
    Apertura<void(BDatos &BD, const QString &Modo, short AnioC, Recordset &Origen, Recordset *DParcelas)>
        CopiaParcelas;
    // frmVistaPrevImp.MostrarMultiOrden (campaign text, province,
    // municipality, cycle).
    Apertura<void(BDatos &BD, const QString &Campania, const QString &DefNomProv, const QString &DefNomTerm,
                  short CicloH)>
        VariasOrdenes;

    // ---- Tools and help
    // frmOpenList.Mostrar (the list's tab, 1 parcel data, 2 operations, 3
    // active substances, 4 plant-protection products, …; two entries to
    // preselect): the value-list editor.
    Apertura<short(BDatos &BD, short DefLista, const QString &ItemDefecto, const QString &ItemDefecto2)>
        ListasDatos;
    // frmRecintMultUSO.Mostrar (campaign, province and municipality names).
    Apertura<void(BDatos &BD, short AnioC, const QString &DefNomProv, const QString &DefNomTerm)> UsosRecintos;
    // frmTermoHumect.Mostrar.
    Apertura<void()> Termohigrografos;
    // frmConvUI.Mostrar.
    Apertura<void()> ConversionUnidades;
    // frmPrefs.Nuevas_Prefs: 1 accepted.
    Apertura<short(BDatos &BD)> Opciones;
    // frmEmailSend.Mostrar (mode "INCID" a support message, "EXPDATOS" or
    // "EXPVORN" an exported file; entity, address, file name, file path,
    // province).
    Apertura<void(const QString &Modo, const QString &Entidad, const QString &DireMail, const QString &FicheroNom,
                  const QString &FicheroPath, const QString &Provincia)>
        EnvioCorreo;
    // frmeMail.Mostrar (address and sender entity, both by reference): 1 when
    // an address was chosen.
    Apertura<short(BDatos &BD, QString &DireMail, QString &Remitente)> DestinatarioCorreo;
    // frmAcercaDe.Mostrar (index 1 to 3) and frmAcercaDe2.Mostrar.
    Apertura<void(short Indice)> Creditos;
    Apertura<void()> Creditos2;

    // ---- Data and report menus
    // frmImpZELT.Mostrar ("VADAD" or "ZELT").
    Apertura<void(BDatos &BD, const QString &Modo)> ImportaMovil;
    // frmImpZELTw.Mostrar.
    Apertura<void(BDatos &BD)> ImportaWeb;
    // frmImpXLS.Mostrar.
    Apertura<void(BDatos &BD)> ImportaExcel;
    // frmImportW.Mostrar: 1 when a database was imported.
    Apertura<short(BDatos &BD)> ImportaParvel;
    // frmExpImp.Mostrar ("Exportar" or "Imprimir", province and municipality
    // names, year, table).
    Apertura<void(BDatos &BD, const QString &Modo, const QString &Provincia, const QString &Termino, short Anio,
                  const QString &TablaFicha)>
        ExportaImprime;
    // frmImpDParcelas.Mostrar (header, footer).
    Apertura<void(BDatos &BD, const QString &Cabecera, const QString &Pie)> ImprimeDatosParcelas;
    // frmImprOPC.Mostrar (parcel key, operation type's description,
    // campaign).
    Apertura<void(const QString &CodigoPT, const QString &NomOPC, const QString &Campania)> ImprimeOperaciones;
    // frmParcMed.Mostrar: 0 nothing, 1 calculated, 99 parcels deleted.
    Apertura<short(BDatos &BD, const QString &Provin, const QString &Termin, short Anio)> ParcelaMedia;
    // frmImprSp.Mostrar ("BajaLuchaBio", entity, campaign).
    Apertura<void(BDatos &BD, const QString &Modo, const QString &Entidad, short AnioC)> ImprimeListado;
    // frmResumen.Resumenes (province, municipality, year).
    Apertura<void(BDatos &BD, const QString &Provin, const QString &Termin, short AnioC)> Resumenes;
    // frmTotalOpc.Mostrar (title, province code, municipality code, year,
    // parcel code).
    Apertura<void(BDatos &BD, const QString &Titulo, const QString &CodProvincia, const QString &CodTermino,
                  short AnioC, const QString &CodParcela)>
        TotalesOperaciones;
    // frmGraficas.Mostrar: writes back what the user left.
    Apertura<void(BDatos &BD, DatosGrafica &Datos)> Graficas;
    // frmMeses.Entra_Meses (first and last month by reference): 1 accepted.
    Apertura<short(short &MesIni, short &MesFin)> Meses;
    // frmCurva.Edita_Curva (the curve edited in place, its position by
    // reference, the number of curves): 0 cancelled, 1 accepted, 2 delete.
    Apertura<short(BDatos &BD, Curva &Cur, short &NoCurva, short MaxCurvas)> EdicionCurva;
    // frmGOpc.Mostrar (icon number of the operation type; picture path,
    // height 0 to 10, caption place and caption by reference): 1 accepted.
    Apertura<short(BDatos &BD, short NumIco, QString &Ruta, short &Fila, short &PosTexto, QString &Texto)>
        IconoOperacion;
    // frmGPrefs.Mostrar: the graph options; 1 accepted, with the options in
    // force and the stored ones saved.
    Apertura<short()> PreferenciasGrafica;
    // frmHojaClima.Mostrar (province name and code).
    Apertura<void(BDatos &BD, const QString &Provincia, const QString &CodProvincia)> HojaClima;
    // frmSelDir.Mostrar (title, folder shown first): the folder chosen,
    // "" when cancelled.
    Apertura<QString(const QString &Titulo, const QString &PathIni)> SeleccionCarpeta;
    // frmActClima.Mostrar: 1 when the last import found climate text files.
    Apertura<short(BDatos &BD)> ImportaClima;
    // frmClimaEI2.Mostrar: the climate text file export.
    Apertura<void(BDatos &BD)> ExportaClima;
    // frmActCAP.Mostrar (folder of the station network's daily files): 1
    // when it held any and they were imported.
    Apertura<short(BDatos &BD, const QString &DirClima)> ImportaDiariosClima;
};

// The process-wide registry.
RegistroVentanas &Ventanas();
