#pragma once

#include <QString>

class Recordset;

// What the entry routines of the parcel and operations sheets
// (entradadatos_parcela.h, entradadatos_opc.h, productosopc.h) need of the
// sheet they serve. The sheet widgets implement these; tests use fakes.

// The value fields of a sheet, by field number (the datum number n of the
// column "DATO" + n), 1 to the number of fields.
class FichaEntrada
{
public:
    virtual ~FichaEntrada() = default;

    virtual QString Texto(int campo) const = 0;
    // Writes the field's text as code does (not as the user types).
    virtual void FijaTexto(int campo, const QString &texto) = 0;
    // The caption of the field's label, as shown.
    virtual QString Titulo(int campo) const = 0;
    // The entry type (parcel) or entry-type code (operations) of the field.
    virtual long TipoEntrada(int campo) const = 0;
    // The open-list flag of the datum (LISTAABIERTA).
    virtual bool ListaAbierta(int campo) const = 0;
};

// The sheet and window commands the entry routines call. Every default does
// nothing (or answers "none"), so a sheet implements only what it has.
class EntornoEntrada
{
public:
    virtual ~EntornoEntrada() = default;

    // ---- Both sheets
    // Hides the open pick lists (CierraListas).
    virtual void CierraListas() {}
    // Hides the value pick list while a window opened from it is shown, and
    // shows it again where it was.
    virtual void OcultaLista() {}
    virtual void MuestraLista() {}
    // Moves the focus to the field after campo (the Down key).
    virtual void SiguienteCampo(int /*campo*/) {}

    // ---- The parcel sheet (also reached from the operations sheet)
    // The parcel sheet's fields; nullptr when not reachable.
    virtual FichaEntrada *FichaParcela() { return nullptr; }
    // Saves the parcel sheet into RecDParc (GuardaDatosParcela).
    virtual void GuardaDatosParcela() {}
    // Shows RecDParc again in the parcel sheet (LeeDatosParcela).
    virtual void LeeDatosParcela() {}
    // The identification as last loaded or accepted (Dato1Cargado).
    virtual QString Dato1Cargado() const { return QString(); }
    virtual void FijaDato1Cargado(const QString & /*texto*/) {}
    // Rewrites the current entry of the parcel combo and the parcel tree's
    // node with a new identification.
    virtual void EtiquetaIdentificacion(const QString & /*identificacion*/) {}
    // Shows EspecieParcela in the species label (MuestraEspecie).
    virtual void MuestraEspecie() {}
    // Adapts the parcel sheet to TipoCultivoParcela (AdaptaFichaTipoCultivo).
    virtual void AdaptaFichaTipoCultivo() {}
    // The grouping of the parcel tree (1 provinces, 2 farms, 3 advisers) and
    // its rebuild (icmbModoArbol Click).
    virtual short ModoArbol() const { return 1; }
    virtual void RehaceArbol() {}
    // The window command "Relación de recintos SIGPAC" (mnuRelParcSIG).
    virtual void RelacionRecintos() {}

    // ---- The operations sheet
    // The open operation: the current row of the sheet's record set;
    // nullptr when none is open.
    virtual Recordset *RegistroOPC() { return nullptr; }
    // The open operation's type code (TipoHoja(2)) and its catalogue
    // position (NoOpcActual); "" and 0 when none.
    virtual QString TipoOPC() const { return QString(); }
    virtual short NoOpcActual() const { return 0; }
    // True when the record list of the sheet has entries.
    virtual bool HayRegistrosOPC() const { return false; }
    // Shows the open record in the fields again (LeeDatosOPC).
    virtual void MuestraRegistroOPC() {}
    // Saves the open operation (GuardaOperacion); false when it failed.
    virtual bool GuardaOperacion() { return true; }
    // Selects the record of a date ("dd/mm/yy") and type (SeleccionaFechaFicha).
    virtual void SeleccionaFechaFicha(short /*hoja*/, const QString & /*fecha*/, const QString & /*tipo*/) {}
};
