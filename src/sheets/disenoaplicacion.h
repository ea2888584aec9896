#pragma once

#include "disenohoja.h"

class BDatos;

// The layout of the applications sheet from the twenty header rows
// ("A01" to "A20") of X_APLIC: each row gives the line and the horizontal
// places of its caption and value box.
struct DisenoAplicacion {
    enum Estado {
        Construido,   // the twenty fields are laid out
        SinFilas,     // X_APLIC has no "A" row: the sheet stays empty
        NumeroFilas,  // "A" rows but not twenty: "Error en MAXDATAPLIC"
        Incompleto    // a row could not be read; the fields before it stay
    };
    Estado Resultado = SinFilas;
    // One entry per row read, in CODDATO order; hidden entries (FILADATO 0
    // or less, field 9 of most crops) are in the list with Visible false.
    std::vector<CampoHoja> Campos;
    // The unit labels after fields 13 and 14 and the weather conditions line.
    QRect RectHa, RectPorc, RectCondiciones;

    const CampoHoja *Campo(short n) const;
};

namespace PlantillaAplicacion {
inline constexpr int IzqEtiqueta = 195, Arriba = 690, AnchoEtiqueta = 2400, Alto = 285;
inline constexpr int IzqValor = 2625, AnchoValor = 2430;
inline constexpr int AnchoBoton = 255, AltoBoton = 270;
inline constexpr int AnchoUnidad = 330;
inline constexpr int AltoCondiciones = 195;
// The product list.
inline constexpr int IzqProductos = 195, ArribaProductos = 3045, AnchoProductos = 11250, AltoProductos = 2340;
inline constexpr int AnchoHoja = 11770;
} // namespace PlantillaAplicacion

// Builds the layout for crop Cultivo from X_APLIC of Cmn. Never raises; the
// result tells how far it got.
DisenoAplicacion ConstruyeFichaAplic(BDatos &Cmn, short Cultivo);
