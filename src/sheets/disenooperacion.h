#pragma once

#include "disenohoja.h"

#include <QStringList>

class BDatos;

// The layout of one operation type on the operations sheet, from X_OPCcmn,
// and the type options beside it. The sheet keeps a pool of MaxDatosOPC
// rows: caption k (the row, NORDEN) and value box n (the datum, CODDATO).
struct DisenoOperacion {
    QString Tipo;
    // The rows laid out, in ascending NORDEN; Etiqueta is the row k, Dato
    // the datum n. A datum with entry type below 1 is in the list, hidden.
    std::vector<CampoHoja> Campos;
    // Indexed 1 to the number of description rows (element 0 unused): the
    // entry type of datum n (700 + the agenda kind for an agenda datum) and
    // its open-list flag (off for an agenda datum).
    std::vector<long> TipoEntrada;
    std::vector<bool> ListaAbierta;
    // False when the layout stopped at a row it could not lay out (or the
    // type has no description rows): the rows listed keep their new state
    // and every other control keeps the previous layout's.
    bool Completo = false;
    // NORDEN of the last row laid out; rows above it up to MaxDatosOPC are
    // hidden when the layout is complete.
    short UltimaFila = 0;
};

// Template places of the operations sheet, in twips. The caption and the
// value box are narrower than the design's so that the row ends before the
// type options, which stand at left 8895.
namespace PlantillaOperacion {
inline constexpr int IzqEtiqueta = 195, AnchoEtiqueta = 3585;
inline constexpr int IzqValor = 3795, AnchoValor = 4770;
inline constexpr int IzqBoton = 8565, LadoBoton = 285;
inline constexpr int Arriba = 690, Alto = 285;
inline constexpr int Longitud = 75;
// Frame of the type options and their template.
inline constexpr int IzqTipos = 8895, ArribaTipos = 345, AnchoTipos = 2790, AltoTipos = 6270;
inline constexpr int IzqOpcion = 15, ArribaOpcion = 240, AnchoOpcion = 2730, AltoOpcion = 285;
// "Resumen", right of the record bar and flush with the frame's right edge.
inline constexpr int AnchoTotales = 1215, IzqTotales = IzqTipos + AnchoTipos - AnchoTotales;
} // namespace PlantillaOperacion

// Lays out type Tipo of the operation catalogue (CatalogoOPC): the rows of
// X_OPCcmn of the type's data crop, by NORDEN, from Cmn. Never raises: an
// error (no rows, a CODDATO outside 1 to the number of rows, a missing
// column, a type the catalogue lacks) ends the layout at that row with
// Completo false.
DisenoOperacion ConstruyeFichaOPC(BDatos &Cmn, const QString &Tipo);

// One option of the operations sheet: catalogue position, type code,
// caption (DESCOPC2) and top within the frame of the options.
struct OpcionTipoOPC {
    short Posicion = 0;
    QString Codigo;
    QString Titulo;
    int Arriba = 0;
};

// The options of the catalogue's types other than treatments ("TRAT…"),
// one under the other without gaps, in catalogue order. Raises when no
// catalogue is loaded.
std::vector<OpcionTipoOPC> ConstruyeOpcionesOPC();
