#pragma once

#include <QSet>
#include <QString>

class BDatos;

// The only-sampled filter of the samplings sheet ("Ver sólo parc.
// muestreadas") lists the sampled parcels by marking them (MARCA) and
// switching the only-marked filter on. This class keeps the marks the user
// had, so that the filter does not replace them for good, and tells the
// delete of the marked parcels when the marks in the database are the
// filter's and not a selection of the user.
//
// frmMain (chkSoloConMuestr Click) calls Activa in place of
// MarcaParcelasConMuestreos when the box is ticked and Desactiva when it is
// unticked; the shutdown and the opening of another database call Desactiva
// too, so the user's marks are back in the file.
class FiltroMuestreadas
{
public:
    // Remembers the marked parcel-campaigns (unless the filter is on
    // already) and marks exactly the sampled ones (MarcaParcelasConMuestreos
    // with the cycle). Errors reach the caller; the filter is then off and
    // the database as it was.
    void Activa(BDatos &BD, short Ciclo);
    // Turns the filter off. When the marks are still those the filter set,
    // the remembered marks come back; when something marked another set
    // since (a parcel search, an inversion), that set stays. A failure is
    // logged (the marks then stay as they are).
    void Desactiva(BDatos &BD);
    bool Activo() const { return m_activo; }
    // True while the filter is on and the marks in the database are
    // exactly those it set.
    bool MarcasDelFiltro(BDatos &BD) const;

    // The marked parcel-campaigns, as CODIGOPT + "|" + ANIO. Errors reach
    // the caller.
    static QSet<QString> LeeMarcas(BDatos &BD);
    // Marks exactly the parcel-campaigns of Marcas, in one transaction.
    // Errors reach the caller; the marks are then as they were.
    static void PonMarcas(BDatos &BD, const QSet<QString> &Marcas);

private:
    bool m_activo = false;
    QSet<QString> m_usuario;
    QSet<QString> m_filtro;
};
