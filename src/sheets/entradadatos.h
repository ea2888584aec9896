#pragma once

#include <QString>

#include <array>

// How the fields of the parcel and operations sheets take their data: what
// a click (or Enter on a field filled by clicking) does by the field's entry
// type, which keys a typed field accepts, the rules of the automatic parcel
// data, the product codes of operation data, the command entries of the pick
// lists and the year prompt. Plain rules; the entry routines
// (entradadatos_parcela.h, entradadatos_opc.h) carry them out.

// ---- Keys

// The filter of a typed field.
enum class FiltroDato {
    Ninguno,  // locked field: no filter
    Texto,    // every key but the apostrophe and the double quote
    Entero,   // FiltraTeclaEntero without negatives
    Decimal,  // FiltraTeclaDecimal without negatives
};

// The character a typed field receives for one key under a filter: the key,
// the decimal separator for "," or ".", or QChar(0) when it is dropped.
QChar FiltraTeclaDato(FiltroDato filtro, const QString &texto, QChar tecla);

// ---- Parcel sheet

enum class AccionDatoParcela {
    Ninguna,
    ReglasAutomaticas,     // 0: automatic, protected and linked data
    Fecha,                 // 4: date dialog
    Anio,                  // 4 with "año" in the caption: year prompt
    ListaValores,          // 5: the datum's own value list
    Estaciones,            // 6, 7: climate stations (6 reports an empty table)
    Cuadernos,             // 9: the campaign's farm notebooks
    ParcelasReferencia,    // 14: reference parcels of the campaign
    ParcelasReferenciaTodas,  // 15: reference parcels of every campaign
    MezclaVariedades,      // 16: sugar-beet variety mix (crop 8 only)
    EdadDehesa,            // 17
    RegeneracionDehesa,    // 18, 19 (two neighbouring fields)
    GramineasLeguminosas,  // 20
    CultivoYEspecie,       // 21: crop chooser, sets species and kind of cultivation
    Cultivo,               // 22: crop chooser, field only
    Variedades,            // 23: varieties of the parcel's species
    ListaFija,             // 31 to 99: fixed list number = type
    ListaOtroDato,         // 101 to 200: value list of datum type - 100
    ListaRiego,            // 301 to 310: irrigation datum type - 300
    ObjetoHerbicida,       // 311: datum 9 of herbicide product lines
    Agenda,                // 400, 402 to 450: agenda entities of type - 400
    CuadernoAgenda,        // 401: the farm-notebook window
    MarcaSi,               // 901: toggles "" and "SI"
};

// The action of a click on a parcel field of entry type tipo with its caption.
AccionDatoParcela AccionParcela(int tipo, const QString &titulo);
// Types 1 to 4 are typed: 1 text, 2 and 4 whole numbers, 3 decimals.
FiltroDato FiltroParcela(int tipo);
// Enter on a field of type 0 or 5 and above runs its click; on a typed field
// (1 to 4) it moves to the next field.
bool EnterEsClickParcela(int tipo);

// The datum rules a click on a field of entry type 0 runs first (the first
// that applies), by crop, field number, caption, kind of cultivation and
// municipality code of the parcel.
enum class ReglaAutomatica {
    Ninguna,
    FechaUltimaLabor,   // field 16 of crop 3
    CodigoCuadernoGI,   // the notebook field of crop 18: a message
    DatoDePlantacion,   // field 32 of crops 15 and 17: a message
    VariedadDeSiembra,  // a "VARIEDAD" field of an annual crop
    Comarca,            // the district field of a real municipality
    EspecieFija,        // the species field of crop 18: a warning
};
ReglaAutomatica ReglaTipo0(short cultivo, int campo, const QString &titulo, const QString &tipoCultivo,
                           const QString &codTermino);

// The year prompt of a date datum whose caption holds "año": asks until it
// gets 4 digits of a year from 1851 to 2999 (messages "Teclear las 4 cifras
// del año ", "Fecha no válida", "Año no válido"); an empty answer returns
// the initial text.
QString PideAnio(const QString &titulo, const QString &inicial);

// True when the text is a date in day/month/year order.
bool EsFechaValida(const QString &texto);

// ---- Operations sheet

enum class AccionDatoOPC {
    Ninguna,
    Derivados,             // 3, 8: derived data of the crop (no list)
    Fecha,                 // 4
    ListaValoresTipo,      // 5: the datum's list of the open operation type
    CalibresPatata,        // 9
    Variedades,            // 14: varieties of the parcel's species
    ListaFija,             // 31 to 99
    ListaSiembra,          // 101 to 120: datum code - 100 of "SIEMBRA"
    ListaTratFP1,          // 151 to 199: datum code - 150 of "TRATFP1"
    ListaTratFP4,          // 201 to 220: datum code - 200 of "TRATFP4"
    LineasTratamiento,     // 410: product lines of the day's treatments
    CabecerasTratamiento,  // 411: headers of the day's treatments
    Agentes,               // 511, 512, 513: biological agents
    VariedadesEspecie,     // 530: varieties of the species typed in the parcel sheet
    MezclaVariedades,      // 532
    RiquezaFertilizante,   // 610
    DatoDeOperacion,       // 650: a datum of an earlier operation
    Agenda,                // 701 to 749: agenda entities of type code - 700
    Productos,             // 1000 to 300000: product list
    DatoDeProducto,        // above 300000: filled from the chosen product
};

AccionDatoOPC AccionOPC(long codigo);
// 1 to 3 are typed; 4 and above are filled by clicking; below 1 not shown.
bool EsCampoTecleadoOPC(long codigo);
// The filter by the code's first digit: "3…" decimals, "2…" whole numbers,
// any other code drops only the apostrophe and the double quote.
FiltroDato FiltroOPC(long codigo);
// Enter on a code of 5 or more runs the click; below 5 it moves on.
bool EnterEsClickOPC(long codigo);

// The crop-specific derived data of operation fields.
enum class CalculoDerivado { Ninguno, Cosecha, Dosis };
struct DerivadoOPC {
    CalculoDerivado calculo = CalculoDerivado::Ninguno;
    std::array<int, 4> entradas{};  // field numbers of a, b, c, d (0 none)
};
// What a click on field campo computes for the crop (codes 3 and 8):
// crops 8, 10, 11 the harvest figures (GuardaDosisCultivo "FICHA"), crops
// 12, 13, 15, 19, 20 the dose (RecalculaDosis) on fields 3 and 4.
DerivadoOPC DerivadoCampoOPC(short cultivo, int campo);

// A product code of an operation datum (1000 to 300000) read as digits:
// the list kind (1 commercial names, 2 active substances), the fields of the
// commercial name, active substance, richness and registration number (each
// plus 10 in "SIEMBRA" and "RESIEMB" operations) and the product type code
// (the characters from the sixth on).
struct CodigoProductoOPC {
    short clase = -1;
    std::array<short, 5> campos{};  // [1] name, [2] substance, [3] richness, [4] registration
    QString tipoProducto;
};
// False (and clase -1) for a code outside 1000 to 300000.
bool LeeCodigoProducto(long codigo, const QString &tipoOperacion, CodigoProductoOPC &producto);

// ---- Pick lists

inline const QString EntradaBorrar = QStringLiteral("(Sin dato - Borrar dato)");
inline const QString EntradaAnadir = QStringLiteral("(Añadir dato a lista)");
inline const QString EntradaReferencia = QStringLiteral("(X - Parcela de referencia)");

// The kind of a pick-list entry, told by its first eight characters.
enum class ClaseEntrada { Valor, Borrar, Anadir };
// "enum": the analysis sheet's ClaseEntrada() function may hide the type.
enum ClaseEntrada ClaseEntradaLista(const QString &texto);
