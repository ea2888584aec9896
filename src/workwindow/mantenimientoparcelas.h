#pragma once

#include "filtromuestreadas.h"
#include "hojadatos.h"

#include <QString>

class VentanaTrabajo;

// The parcel-campaign maintenance commands of the working window: delete the
// current parcel-campaign or the marked parcels, duplicate, change the code
// or municipality, copy and paste the parcel-data sheet, invert the marks.
//
// frmMain holds one (inside ComandosTrabajo, comandostrabajo.h) and connects:
//     mnuDelParcela, toolbar "DelParcela"      -> EliminaParcelaCampania()
//     mnuDelParcelasmarcadas                   -> EliminaParcelasMarcadas()
//     mnuDuplica, toolbar "DuplicaParc"        -> DuplicaParcelaCampania()
//     mnuReCodifica                            -> RecodificaParcelaCampania()
//     mnuFParcCP(i), cmdFParcCP(i) (i 0 or 1)  -> CopiaPegaFicha(i)
//     mnuInverSelecc                           -> InvierteSeleccion()
//     chkSoloConMuestr ticked / unticked       -> Muestreadas().Activa(bd, ciclo) / Desactiva(bd)
// Duplicate and recode need the parcel-code dialog (Ventanas().CodigoParcela):
// Disponible() tells whether it is installed.
//
// Every command that changes records asks the database password first
// (CompruebaClaveUsuario with ClaveBDAct, "ClaveBD", ClaveBDDada); a refused
// gate ends it silently. A change that fails leaves the database as it was
// and says so; the completion messages are shown only when the change was
// made.
class MantenimientoParcelas
{
public:
    explicit MantenimientoParcelas(VentanaTrabajo &ventana);

    // False while the parcel-code dialog is not installed (duplicate and
    // recode stay disabled).
    static bool Disponible();

    void EliminaParcelaCampania();
    void EliminaParcelasMarcadas();
    void DuplicaParcelaCampania();
    void RecodificaParcelaCampania();
    // Index 0 copy, 1 paste; only on the parcel-data sheet.
    void CopiaPegaFicha(int indice);
    void InvierteSeleccion();

    // The copy source of the parcel sheet (RecOrigenCopia): the row is read
    // when it is pasted, so a paste takes the values it holds then.
    void FijaOrigenCopia(const QString &codigoPT, short anio);
    bool HayOrigenCopia() const { return !m_origenPT.isEmpty(); }
    // Pastes the source row's data onto the row of (codigoPT, anio): every
    // DATO from DATO2 on that both rows have, except the farm-notebook code,
    // the code within the notebook, the district, the alert-network code
    // and, for crop 18, species, datum 34 and variety. One update: true when
    // written; false with the reason in *error when not (nothing written;
    // no source row, no target row, a refused value). SoloConValor (a new
    // campaign) leaves a datum as it is where the source has none.
    bool PegaFichaParcela(const QString &codigoPT, short anio, QString *error, bool SoloConValor = false);

    FiltroMuestreadas &Muestreadas() { return m_muestreadas; }

private:
    // The gate, then the parcel shown and its land-register municipality;
    // false (the user told why) when there is none or it cannot be read.
    bool parcelaConCatastro(ParcelaSeleccionada &sel, QString &termCatas);

    VentanaTrabajo &m_v;
    QString m_origenPT;
    short m_origenAnio = 0;
    FiltroMuestreadas m_muestreadas;
};

// The database password gate of the working window's commands.
bool PuertaClaveBD();
