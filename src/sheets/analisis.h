#pragma once

#include "core/controllista.h"
#include "sheets/disenohoja.h"
#include "platform/bdatos.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The rules of the analyses sheet that need no widgets: the layout of the
// model rows and of an analysis type from X_ANALISIS, the record list, the
// saving of an analysis, the entry kinds of its fields and their pick lists.
//
// Positions are in twips (15 twips = 1 pixel) within the sheet's frame.

inline constexpr int ArribaPlantillaAnalisis = 690;  // every caption and field template
inline constexpr int AltoCampoAnalisis = 285;
inline constexpr int SaltoFilaAnalisis = 270;
inline constexpr int NumEtiquetasLibres = 30;

inline int ArribaFilaAnalisis(int fila) { return ArribaPlantillaAnalisis + (fila - 1) * SaltoFilaAnalisis; }


struct Colocacion {
    bool visible = false;
    int arriba = 0, izquierda = 0, ancho = 0;
};

// ---- Model layout ("ZMODELO" rows, the same for every type)

struct ModeloAnalisis {
    // Indexed 1 to 8 (captions) and 1 to 12 (header fields); element 0 unused.
    std::array<Colocacion, 9> etiquetas{};
    std::array<Colocacion, 13> campos{};
    std::array<bool, 13> agenda{};   // header field k has an agenda button
    // Caption k until a type gives its own (" " + DESCDATO; "" for "-").
    std::array<QString, 9> textos{};
};

// Reads the "B" rows of "ZMODELO" from BDCmn. A row beyond the controls
// places what it finds (a ninth row places header field 9 only). An
// unreadable table gives an empty model.
ModeloAnalisis LeeModeloAnalisis(BDatos &BDCmn);

// ---- Type layout

struct EtiquetaLibre {
    Colocacion sitio;
    QString texto;          // " " + DESCDATO
    bool centrada = false;  // "Z" rows
};

// What a "B" row sets of header field k (1 to 12; captions exist for 1 to 8).
struct CabeceraAnalisis {
    short indice = 0;
    QString texto;              // caption: " " + DESCDATO, "" for "-"
    bool conEntrada = true;     // false for "-": the field takes the caption colour
    int tipoEntrada = 0;
    CursorCampo cursor = CursorCampo::Escrit;
};

struct CampoAnalisis {
    Colocacion sitio;
    int tipoEntrada = 0;
    CursorCampo cursor = CursorCampo::Escrit;
};

struct DisenoAnalisis {
    QString tipo;
    std::array<EtiquetaLibre, NumEtiquetasLibres + 1> etiquetas{};   // 1 to 30
    std::vector<CabeceraAnalisis> cabeceras;                        // in row order
    std::array<CampoAnalisis, 13> camposC{};                        // 9 to 12
    std::array<CampoAnalisis, 26> valores{};                        // 1 to 25
    std::array<CampoAnalisis, 26> segundos{};                       // 1 to 25
};

// The entry cursor of a field by its entry type (5 or more: picked).
CursorCampo CursorDeTipo(int TipoEntrada);

// Reads the rows of the type from BDCmn: those of the current crop for
// "NEMATOD", of crop 99 for any other. A type without rows, or an
// unreadable table, gives an empty layout.
DisenoAnalisis LeeDisenoAnalisis(BDatos &BDCmn, const QString &Tipo, short Cultivo);

// ---- Record list

// The analyses of a parcel-campaign (of one type when Tipo is not empty) by
// DIAJES, updatable. Errors reach the caller.
Recordset AbreAnalisis(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Campania,
                       const QString &CodParc, const QString &Tipo);

struct EntradaAnalisis {
    QString texto;   // "Nº 0003/12 Fecha 05/03/21: " + DESCANALISIS
    int indice = 0;  // position of the type in CatalogoAnalisis, 0 when absent
};
// The entries of a record set (walked from its first row and left on it),
// with the type descriptions from B_ANALISIS of BDAux.
std::vector<EntradaAnalisis> EntradasAnalisis(Recordset &rs, BDatos &BDAux);

// ---- Showing and saving

inline constexpr int NumCabeceraAnalisis = 12;
inline constexpr int NumValoresAnalisis = 25;

struct TextosAnalisis {
    std::array<QString, NumCabeceraAnalisis + 1> cabecera{};   // 1 to 12: DATOBn
    std::array<QString, NumValoresAnalisis + 1> valores{};     // 1 to 25: DATOVn
    std::array<QString, NumValoresAnalisis + 1> segundos{};    // 1 to 25: DATOTn
};

// The texts of the current row ("" for Null); empty texts when no row is
// current. Columns that cannot be read stay "".
TextosAnalisis LeeTextosAnalisis(const Recordset &rs);

struct GuardadoAnalisis {
    bool guardado = false;
    // Header datum 1 was empty: the warning shown, and the stored value the
    // field shows again.
    QString aviso;
    bool restauraCabecera1 = false;
    QString cabecera1;
    // A database error other than "no current record": the message to show
    // (OK only); "" none.
    QString error;
};

// Writes the texts into the current row (trimmed; Null when empty). An
// empty header datum 1 keeps the stored DATOB1 and gives the warning naming
// TituloCabecera1 (the caption of header field 1). On a database error the
// row's change is cancelled and nothing is written. No current row: nothing.
GuardadoAnalisis GuardaAnalisis(Recordset &rs, const TextosAnalisis &Textos, const QString &TituloCabecera1);

// ---- Entry kinds and pick lists

enum class ClaseEntradaAnalisis {
    Entero,       // 2
    Decimal,      // 3
    Fecha,        // 4
    Texto,        // other below 5
    ListaValores, // 5 to 30: value list "ANALISI" of Z_DATOS_OPC
    ListaFija,    // 31 to 99: Z_LISTAS_C
    Agenda,       // 701 to 750: agenda entities of type - 700
    Residuos,     // 1000: active substances with their residue limits
    Ninguna       // any other of 5 or more
};
ClaseEntradaAnalisis ClaseEntrada(int TipoEntrada);

// Fills the pick list of a field for entry types 5 to 99 and 701 to 750
// (the residue list is limitesresiduos.h). True when the list is to be
// shown.
bool LlenaListaAnalisis(BDatos &BD, ControlLista &Lista, int TipoEntrada);

// Where the pick list opens beside a field: over it downwards, or upwards
// ending at the field's bottom when the frame leaves no room.
QRect SitioListaAnalisis(const QRect &Campo, int AltoMarco, int AltoLista);

enum class EleccionLista { Editar, Borrar, Valor };
// What choosing an entry does (by its first eight characters).
EleccionLista ClaseEleccion(const QString &Entrada);

// The message of a header field of an empty record list.
QString TextoSinFichas();
