#pragma once

#include "disenohoja.h"

#include <QStringList>

class BDatos;

// The layout of the parcel data sheet of the open crop, from X_PARCELAS.
struct DisenoParcela {
    // One entry per datum, in reading order (PAGINA, NORDEN); data of page
    // 0 or less have an entry too (a hidden field whose value is still read
    // and saved) with the template's empty caption and entry type 0.
    std::vector<CampoHoja> Campos;
    // The page tabs: "Identificación", "Agronómicos", and with data on page
    // 3 also "Cultivo" and a fourth tab.
    QStringList Pestanas;
    // Indexed 1 to NumDatos (element 0 unused): entry type of each datum
    // (0 for the district and for data of page 0 or less) and its page.
    std::vector<long> TipoEntrada;
    std::vector<short> Pagina;
    // The last datum, in reading order, whose entry type is 6 (the climate
    // station); 0 when none.
    short NoDatoEstacion = 0;
    short NumDatos = 0;

    // The entry of datum n; nullptr when there is none.
    const CampoHoja *Campo(short n) const;
};

// Template places of the parcel sheet's controls, in twips.
namespace PlantillaParcela {
inline constexpr int IzqEtiqueta = 195, AnchoEtiqueta = 4770;
inline constexpr int IzqValor = 4980, AnchoValor = 6435;
inline constexpr int IzqBoton = 11405, LadoBoton = 285;
inline constexpr int Arriba = 600, Alto = 285;
inline constexpr int LongitudDefecto = 50, LongitudIdentificacion = 20;
} // namespace PlantillaParcela

// Builds the layout of crop Cultivo from X_PARCELAS of Cmn (the common
// auxiliary database). Reads the crop's field dictionary (NumDatosParcela,
// NoDatoCuaderno, NoDatoComarca, NoDatoUHC) and TipoConvenio, which must be
// loaded first. A row that breaks the table's rules (page above 4, a datum
// number outside 1 to NumDatosParcela or used twice, a Null page, line,
// entry type or open-list flag, a top beyond 32767 twips, datum 1 after
// another datum of a shown page) raises ErrorDisenoHoja naming the row;
// a database error raises ErrorBD.
DisenoParcela ConstruyeFichaParcela(BDatos &Cmn, short Cultivo);

// The help line of page p: the reference-parcel hint on page 4, the bold
// hint on the others.
QString AyudaPaginaParcela(int pagina);
