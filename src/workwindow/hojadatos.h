#pragma once

#include "core/parcelaseleccionada.h"
#include "core/progreso.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class BDatos;
class QWidget;

// The seam between the working window and its five record sheets.
//
// The window keeps one HojaDatos per sheet kind (1 parcel data, 2 crop
// operations, 3 samplings, 4 analyses, 5 treatment applications) and shows
// the sheet's Widget() on the page of that kind. It calls the sheet in this
// order: Construye once at start-up (after the lock), then Carga whenever
// the current parcel-campaign or the tab changes, HabilitaEdicion on unlock
// and lock, and Guarda from the lock command before it disables the sheet.

// What the working window offers its sheets. The window outlives them.
class VentanaHojas
{
public:
    virtual ~VentanaHojas() = default;

    // The open parcel database (borrowed; owned by the window).
    virtual BDatos &Bd() = 0;
    virtual const ParcelaSeleccionada &Seleccion() const = 0;
    // Edit state: true while unlocked (EstadoBloqueo 1).
    virtual bool Desbloqueada() const = 0;
    // The unlock command (asks the database password when one is set).
    virtual void Desbloquea() = 0;
    // The lock command: saves the open sheet and disables it. False when the
    // save failed; the user was told, the sheet stays unlocked with its data.
    virtual bool Bloquea() = 0;
    // Reloads the current parcel-campaign (the parcel combo's Click).
    virtual void RecargaParcela() = 0;
    // Makes a parcel-campaign current through the combos (IrAParcela).
    virtual void IrAParcela(bool rellena, const QString &provincia, const QString &termino,
                            const QString &campania, const QString &codParcela,
                            const QString &nombreParcela, const QString &textoParcela) = 0;
    // Refills the parcel history list.
    virtual void RefrescaHistorial() = 0;
    // The hint line under the sheets ("DEF", "NoORDEN").
    virtual void MuestraAviso(const QString &clave) = 0;
    // Where a sheet reports that its work goes on, so the window paints
    // what a closed window left.
    virtual Progreso &Avance() { return SinProgreso(); }

    // The samplings sheet's "Ver sólo parc. muestreadas" (chkSoloConMuestr)
    // was ticked or unticked: the window marks the sampled parcels and
    // filters the lists by the marks.
    virtual void SoloConMuestreos(bool /*marcado*/) {}
    // Reads the associated parcel of a parcel-sheet datum ("muestreos", or
    // "análisis…" with index 1 water, 2 soil, 3 leaf) into the band's labels
    // and returns 1 found, -1 reference parcel, 0 none.
    virtual short LeeParcelaAsociada(const QString & /*tipo*/, int /*indice*/) { return 0; }
    // The parcel sheet's copy (0) or paste (1) of the parcel card.
    virtual void CopiaPegaFicha(int /*indice*/) {}
    // The parcel sheet's new campaign of the parcel (1) or of a group of
    // parcels (2).
    virtual void NuevaCampaniaParcela(int /*indice*/) {}
    // The operations sheet's help link for its kind of sheet.
    virtual void AyudaOperacion(const QString & /*tipoHoja*/) {}
    // The parcel sheet's identification was accepted: the current entry of
    // the parcel combo and the parcel's tree node take its label.
    virtual void EtiquetaIdentificacion(const QString & /*identificacion*/) {}
    // The species label shows EspecieParcela.
    virtual void MuestraEspecie() {}
    // The parcel tree's grouping (1 places, 2 farms, 3 advisers) and its
    // rebuild around the current parcel.
    virtual short ModoArbol() const { return 1; }
    virtual void RehaceArbol() {}
    // The window's "Relación de recintos SIGPAC", when it can open.
    virtual void RelacionRecintos() {}
};

// One record sheet.
class HojaDatos
{
public:
    virtual ~HojaDatos() = default;

    // The sheet's frame (FraDatos of its kind); owned by the sheet until the
    // window puts it on its page, then by that page.
    virtual QWidget *Widget() = 0;
    // Builds the sheet from the description tables at start-up. Returns the
    // number of fields built (the parcel sheet's count is kept by the window).
    virtual int Construye() = 0;
    // Loads the sheet for the current parcel-campaign (CargaFichaActual).
    // The parcel sheet opens the row and points Globales::RecDParc
    // (model/parcelaactual.h) at it; the window reads it from there.
    virtual void Carga(const ParcelaSeleccionada &seleccion) = 0;
    // Saves the record open on the sheet. True when saved or when there is
    // nothing to save; false with the reason in *error (not yet shown) when
    // the save failed, and the typed values stay on the sheet. False with
    // an empty reason when nothing was saved and the user was told already:
    // another user changed the record, which the sheet shows again.
    virtual bool Guarda(QString *error) = 0;
    // Enables or disables the editable controls and the record-bar buttons.
    virtual void HabilitaEdicion(bool habilitar) = 0;
    // Empties the fields (no parcel-campaign current).
    virtual void Limpia() = 0;
    // Hides any open pick list of the sheet (CierraListas).
    virtual void CierraListas() {}
    // Before an unlock: a sheet showing an associated parcel's records goes
    // back to the parcel's own (samplings: "Parcela Asociada" unticked;
    // analyses: "Esta parcela" chosen).
    virtual void AntesDeDesbloquear() {}
    // Puts the focus where editing starts, after an unlock.
    virtual void EnfocaEdicion() {}
    // The tab of the sheet was chosen (tab index 1 to 6; the operations
    // sheet serves tab 4 "Operaciones" and tab 6 "Otras"): AntesDePestana
    // runs before the lock and load of the switch, TrasPestana at its end.
    virtual void AntesDePestana(int /*tab*/) {}
    virtual void TrasPestana(int /*tab*/) {}
    // Lays the sheet out again for what it shows (the samplings sheet: its
    // current sampling type), after the description tables or the species
    // changed.
    virtual void Reconstruye() {}
    // Selects in the sheet's record list the record of that date (as the
    // history list shows it, "dd/mm/yy") and type code, which loads it.
    virtual void SeleccionaFecha(const QString & /*fecha*/, const QString & /*tipo*/) {}
    // The record bar's entry shown ("" none), and the choice of the entry of
    // that text, which loads its record (nothing when the list is empty).
    virtual QString TextoRegistro() const { return QString(); }
    virtual void SeleccionaRegistro(const QString & /*texto*/) {}
    // A control the crop's menu changes name ("lblParcRefHlp",
    // "cmdFichaRes2"): shown (visible 1) or hidden (0) or left (-1), its
    // caption set when texto is not empty. False when the sheet has none of
    // that name.
    virtual bool AjustaControl(const QString & /*nombre*/, short /*visible*/, const QString & /*texto*/)
    {
        return false;
    }

    // The parcel sheet: the text of datum n's box (false when it has no box
    // for it) and the captions of its pages.
    virtual bool LeeDato(int /*noDato*/, QString & /*texto*/) const { return false; }
    // The parcel sheet: the "Parc. asociada:" link with the associated
    // parcel's caption beside it; true when that parcel became current.
    virtual bool VeParcelaAsociada(const QString & /*tituloAsociada*/) { return false; }
    virtual QStringList Paginas() const { return QStringList(); }

    // The samplings and analyses sheets: true while the sheet shows the
    // associated parcel's records; QuitaParcelaAsociada goes back to the
    // parcel's own choice without loading (the window loads next), and
    // OcultaParcelaAsociada hides the choice for a crop without associated
    // parcels.
    virtual bool MuestraParcelaAsociada() const { return false; }
    virtual void QuitaParcelaAsociada() {}
    virtual void OcultaParcelaAsociada() {}
    // The samplings sheet's "Ver sólo parc. muestreadas": true while it is
    // ticked with its filter on; MarcaFiltroMuestreadas ticks or unticks it
    // without running it and colours it on or off.
    virtual bool FiltroMuestreadas() const { return false; }
    // The samplings sheet: the date of the open sampling ("dd/mm/yyyy", ""
    // none), and whether the user changed the summary card's choice of data
    // since the last call (the flag goes back to false).
    virtual QString FechaRegistro() const { return QString(); }
    virtual bool TomaCambioFichaResumen() { return false; }
    virtual void MarcaFiltroMuestreadas(bool /*activo*/) {}
    // The samplings sheet's phenology legend: shown while unlocked; raised
    // a line for the crops that need the room.
    virtual void MuestraLeyenda(bool /*visible*/) {}
    virtual void SubeLeyenda() {}

    // The operations sheet: the hint of the parcel's vulnerable zone, and
    // the operation type to print (the record chosen while the grid is
    // hidden first shows its type); 0 none.
    virtual void FijaAvisoZonaVulnerable(const QString & /*aviso*/) {}
    virtual short OperacionAImprimir() { return 0; }
    // The applications sheet: the chosen application's day (year * 1000 +
    // day) and order number; false when none is chosen.
    virtual bool AplicacionElegida(int & /*diaJes*/, QString & /*noOrden*/) const { return false; }
};

// Runs a sheet's save and turns its failure into the reason HojaDatos::Guarda
// hands back: true when saved, false with the engine's text in *error.
bool GuardaConMotivo(const std::function<void()> &guarda, QString *error);

// Makes the sheet of a kind (1 to 5) for a window. nullptr: the window shows
// an empty frame for that kind. The parent is the page the sheet goes on.
using FabricaHojas =
    std::function<std::unique_ptr<HojaDatos>(int clase, VentanaHojas &ventana, QWidget *padre)>;

// The factory the working window uses at start-up; the record sheets install
// theirs, tests install fakes. An empty function restores the empty frames.
void FijaFabricaHojas(FabricaHojas fabrica);
const FabricaHojas &FabricaHojasActual();
