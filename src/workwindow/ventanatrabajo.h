#pragma once

#include "hojadatos.h"

#include <QString>
#include <QStringList>

class BDatos;
class Progreso;
class QWidget;

// What the working window's commands (maintenance, new parcel-campaign,
// notices and openers, tools, data and report menus) and its farm panel ask
// of the window.
//
// frmMain implements it once and passes *this to each command object:
//     class frmMain : public QMainWindow, public VentanaHojas, public VentanaTrabajo
// The methods that VentanaHojas has too (Bd, Seleccion, Desbloqueada,
// Desbloquea, Bloquea, RecargaParcela, IrAParcela, Avance) have the same signatures,
// so one override in frmMain serves both interfaces.
class VentanaTrabajo
{
public:
    virtual ~VentanaTrabajo() = default;

    // ---- The database and the current parcel-campaign
    // The open parcel database (owned by the window).
    virtual BDatos &Bd() = 0;
    virtual const ParcelaSeleccionada &Seleccion() const = 0;
    // The window itself: parent of dialogs and of the help viewer.
    virtual QWidget *Ventana() = 0;
    // Shows the window again, after a window of another subsystem that may
    // have hidden it.
    virtual void MuestraVentana() = 0;
    // Where a command reports that its work goes on, so the window paints
    // and shows its pointer; the window outlives the command.
    virtual Progreso &Avance() = 0;

    // ---- Edit state (EstadoBloqueo)
    virtual bool Desbloqueada() const = 0;
    // The lock command (mnuCerrarBD Click); false when the open sheet could
    // not be saved (the command then stops).
    virtual bool Bloquea() = 0;
    // The unlock command (asks the database password when one is set).
    virtual void Desbloquea() = 0;
    // The sheet shown, 1 parcel data to 5 applications.
    virtual int HojaActual() const = 0;

    // ---- Selection
    // Makes a parcel-campaign current through the combos (IrAParcela).
    virtual void IrAParcela(bool rellena, const QString &provincia, const QString &termino,
                            const QString &campania, const QString &codParcela,
                            const QString &nombreParcela, const QString &textoParcela) = 0;
    // The province and municipality names of a parcel key, then IrAParcela
    // with the campaign label of the year and the label as parcel text.
    virtual void LeeNombresProvTerm(bool rellena, const QString &codigoPT, short anio,
                                    const QString &etiqueta) = 0;
    // Reloads the current parcel-campaign (cmbParcelas Click).
    virtual void RecargaParcela() = 0;
    // Reads the current row again into the parcel sheet (LeeDatosParcela of
    // the current codes), after a command wrote into D_PARCELAS.
    virtual void RecargaFichaParcela() = 0;
    // Refills cmbParcelas for the current province, municipality and year
    // (listing order, marked-only filter, cycle) and selects its former text
    // again without running its Click.
    virtual void RellenaComboParcelas() = 0;
    // Refills the tree frame's campaign combo (RellenaAnios).
    virtual void RellenaAnios() = 0;
    // When the province combo has entries and none is chosen, chooses its
    // first one and runs its Click.
    virtual void EligePrimeraProvincia() = 0;
    // The tree-mode Click (icmbModoArbol): rebuilds the tree. olvidaGrupo
    // also resets the group last filled to "~".
    virtual void ReconstruyeArbol(bool olvidaGrupo) = 0;
    // After the parcel list mode changed (options): rebuilds the tree's
    // group level, resets the group last filled to "~", refills cmbParcelas
    // with the labels of the new mode and selects the current parcel's.
    virtual void CambiaEtiquetasParcelas() = 0;
    // Chooses the first tab of tbsDatos (parcel data).
    virtual void EligePestaniaDatos() = 0;
    // The text of the parcel sheet's field of a datum number (1 the name,
    // NoDatoTitular the holder, ...); "" when the sheet has no such field.
    virtual QString TextoCampoParcela(int noDato) const = 0;
    // Captions of the parcel sheet's page tabs, in order.
    virtual QStringList PaginasFichaParcela() const = 0;

    // ---- Filters and order
    // The only-marked filter: the toolbar button "SoloMarcadas" pressed.
    virtual bool SoloMarcadas() const = 0;
    // Sets "SoloMarcadas" and runs its toolbar command (AplicaFiltroMarcadas).
    virtual void FijaSoloMarcadas(bool pulsado) = 0;
    // 1 campaign before parcel, -1 parcel before campaign.
    virtual short OrdenListado() const = 0;
    // Chooses a cycle in cmbCiclo and runs its Click (vegetable crop).
    virtual void SeleccionaCiclo(short ciclo) = 0;

    // ---- Tree
    // Key of the tree node selected ("k" + CODIGOPT for a parcel); "" none.
    virtual QString ClaveNodoSeleccionado() const = 0;
    // Grouping mode of the tree, 1 provinces, 2 farms, 3 advisers.
    virtual short ModoArbol() const = 0;
    // Sets the tree-mode combo to a mode and runs its Click.
    virtual void FijaModoArbol(short modo) = 0;
    // Selects the node of a key and runs NodoSeleccionado on the node then
    // selected (the node of the key, or the one selected before when the
    // key is missing).
    virtual void SeleccionaNodo(const QString &clave) = 0;
    // The history list put back below the sheets when it is expanded.
    virtual void RecogeHistorial() = 0;
    // The toolbar button "EXPLOT" is pressed (a farm panel is shown).
    virtual bool VistaExplotacion() const = 0;

    // ---- Sheets
    // The text of a record combo cmbFechas (sheet 2 to 5); "" when none.
    virtual QString TextoRegistroHoja(int hoja) const = 0;
    // Selects the text in the record combo of the sheet (exact, else its
    // last entry), which loads the record.
    virtual void SeleccionaRegistroHoja(int hoja, const QString &texto) = 0;
    // MuestraTipoMuestreo for the sampling type shown on the samplings sheet.
    virtual void MuestraTipoMuestreoActual() = 0;
};
