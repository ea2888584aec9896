#pragma once

#include "sheets/disenohoja.h"

#include "platform/bdatos.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

// The rules of the samplings sheet that need no widgets: the type options,
// the rows of a sampling type, the data marks, the record lists, the checks
// of a typed value, the derived values and the saving of a sampling.
//
// Positions are in twips (15 twips = 1 pixel), relative to the sheet's frame
// or to the options frame.

// ---- Colours (the palette is ColorPaleta of disenohoja.h)

// The number of a colour text of the catalogues; a text that is not a
// whole number counts as 0.
int NumeroColor(const QString &texto);

// ---- Type options

inline constexpr int MaxOpcionesMuestreo = 24;

struct OpcionMuestreo {
    int indice = 0;           // 1 to 24
    QString texto;            // DESCMUESTREO; "" for an option without type
    int color = 0;            // palette number of the text
    bool habilitada = false;  // false beyond the number of types
    int izquierda = 0, arriba = 0, ancho = 0, alto = 0;
};

// The 24 options from CatalogoMuestreos (NumTiposRegistro[3] types): 1 to 12
// in the first column, 13 to 24 in the second. AltoMarco gets the height of
// the options frame (15 twips under option 12).
std::vector<OpcionMuestreo> OpcionesMuestreo(int &AltoMarco);

// For each type 1 to n of the catalogue: whether the parcel-campaign holds a
// sampling of it (the option is then bold). Errors count as none.
std::vector<bool> TiposConMuestreos(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Campania,
                                    const QString &CodParc);

// ---- Kinds of type

// Cotton (crop 0) type "D": its data come in groups chosen by a click.
bool EsAlgodonD(short Cultivo, const QString &Tipo);
// Datum Dato of type "F" of another crop is a phenological stage (1 to
// NumEstadosFenol), entered through the phenology dialog.
bool EsEstadoFenol(short Cultivo, const QString &Tipo, short Dato, short NumEstadosFenol);

// ---- Rows of a type

inline constexpr int ArribaPlantillaMuestreo = 690;  // template caption and value box
inline constexpr int SaltoFilaMuestreo = 240;

struct DatoMuestreo {
    short numero = 0;        // last two characters of CODDATO: column DATOn
    short orden = 0;         // NORDEN; below 1 the datum is not shown
    QString titulo;          // " " + caption
    QString comentario;      // tooltip; "" none
};

struct DisenoMuestreo {
    QString tipo;
    std::vector<DatoMuestreo> datos;   // in NORDEN order, as read
    short primerDato = 0;              // datum of NORDEN 1
    short ultimoDato = 0;              // highest datum shown
    // LimitesDatos, indexed 1 to the number of rows (element 0 unused):
    // VALORMAX (Null when empty) and RELACION ("" when not read).
    std::vector<QVariant> valorMax;
    std::vector<QString> relacion;

    QVariant ValorMax(short dato) const;
    QString Relacion(short dato) const;
    const DatoMuestreo *Dato(short numero) const;
};

// Reads the rows of the type from X_ELABORADOS of BDAux (captions from
// DESCDATO2 for crop 19, species "Colza" and type "F"; relations only for
// crops 2, 8 and 14). Errors reach the caller.
DisenoMuestreo LeeDisenoMuestreo(BDatos &BDAux, const QString &Tipo, short Cultivo, const QString &Especie);

// Top of caption n (NORDEN) and of its value box; the mark stands 45 lower.
inline int ArribaFilaMuestreo(short orden) { return ArribaPlantillaMuestreo + (orden - 1) * SaltoFilaMuestreo; }

// The caption and value box of a shown datum for the shared field renderer:
// on line NORDEN, open to typing.
CampoHoja CampoMuestreo(const DatoMuestreo &Dato);

// The shown data of a layout (NORDEN 1 or more, numbers 1 to Max) in the
// order of the sheet's lines: the tab order of the value boxes.
std::vector<short> OrdenTabMuestreo(const DisenoMuestreo &Diseno, short Max);

// ---- Data marks (X_MUESTREOS of the parcel database)

// The data of the type chosen for the summary card (SELECC = 1). Empty when
// none or when the table cannot be read.
std::vector<short> LeeMarcasMuestreo(BDatos &BD, const QString &Tipo);

// The data whose marks change together with datum Dato: cotton type "D"
// data 1 to 10 for one of them; type "F" of any other crop, for a stage, every stage;
// otherwise the datum alone.
std::vector<short> DatosMarcaConjunta(short Cultivo, const QString &Tipo, short Dato, short NumEstadosFenol);

// "F" and 3 give "F03".
QString CodigoDato(const QString &Tipo, short Dato);

// Writes SELECC of one datum code. Errors reach the caller.
void GuardaMarca(BDatos &BD, const QString &CodDato, bool Elegido);

// The related datum of a relation code (characters 2 to 3), 0 when none.
short DatoRelacionado(const QString &Relacion);

// The marks a click on datum Dato's mark changes, each with the code it is
// stored under: the data that change together, then the related datum of
// its relation.
std::vector<std::pair<short, QString>> MarcasDeDato(short Cultivo, const DisenoMuestreo &Diseno, short Dato,
                                                    short NumEstadosFenol);

// ---- Record lists

// "Nº 0012/12 Fecha 05/03/24".
QString TextoEntradaMuestreo(int Posicion, int Total, int DiaJes);

// The samplings of a parcel-campaign and type by DIAJES: a dynaset
// (updatable) or a snapshot. Errors reach the caller.
Recordset AbreMuestreos(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Campania,
                        const QString &CodParc, const QString &Tipo, bool Actualizable);

// The entries of the date list of a record set (it is walked from its first
// row and left on it); empty when it has no rows.
QStringList EntradasMuestreos(Recordset &rs);

// Puts rs on the sampling at list position Posicion (-1: the current one, or
// the first when none is current); a position that cannot be reached leaves
// rs where it is. False when rs has no rows.
bool PosicionaMuestreo(Recordset &rs, int Posicion);

// The text of datum Dato of the current row of rs; "" when it cannot be read.
QString TextoDatoMuestreo(const Recordset &rs, short Dato);

// ---- Entry of a value

inline const QColor ColorResaltado{255, 192, 255};

// The warning threshold of datum Dato (Globales::UmbralesAviso); 0, none,
// outside the list.
float UmbralAviso(short Dato);

// A value as its box shows it: the display text (TextoAlineado) and whether
// it is a number above the datum's threshold (the box is highlighted).
struct ValorMostrado {
    QString texto;
    bool alerta = false;
};
ValorMostrado MuestraValor(short Dato, const QString &Texto);

// What a key pressed in a value box does.
enum class AccionTecla {
    AvisoSinMuestreos,   // no sampling is open: the warning, and the box is emptied
    Anterior, Siguiente, // the focus moves to the box above or below
    Pasa,                // the box handles the key itself
    Descarta,            // the key is dropped
    Inserta              // the box receives Caracter instead
};
struct RespuestaTecla {
    AccionTecla accion = AccionTecla::Pasa;
    QChar caracter;
};
// Tecla is the Qt key code and Texto the text it types; SinMuestreos when no
// sampling is open; Algodon for cotton type "D", whose boxes take a click
// and no typing; TextoCaja the box's text (FiltraTeclaMuestreo).
RespuestaTecla TeclaValorMuestreo(int Tecla, const QString &Texto, bool SinMuestreos, bool Algodon,
                                  const QString &TextoCaja, const QString &SepDecimal);

// The key filter of a value box: the character the box receives, or a null
// QChar when the key is dropped. Digits while the text is under 7
// characters; backspace and escape; "," and "." become SepDecimal when the
// text holds none. Enter (13) passes (the caller moves the focus).
QChar FiltraTeclaMuestreo(const QString &Texto, QChar Tecla, const QString &SepDecimal);

enum class FondoValor { SinCambio, Normal, Resaltado };

struct ComprobacionValor {
    QStringList mensajes;     // shown in order (plain OK boxes)
    bool vaciar = false;      // the value is refused: the box is emptied and keeps the focus
    bool enfocar = false;     // the box gets the focus again
    FondoValor fondo = FondoValor::SinCambio;
};

// The checks run after a key is released in value box i: the fixed limits
// of the caption ("Nivel (0-3)", "%"), the warning threshold (above 5 it only
// warns, once while the box is highlighted; up to 5 it refuses) and the
// relation with another datum. Texto is the box's text, Titulo its caption,
// Umbral its threshold, Resaltada whether the box is highlighted now,
// Relacion its code, TextoOtro and TituloOtro the text and caption of the
// related datum's box.
ComprobacionValor CompruebaValorMuestreo(const QString &Texto, const QString &Titulo, float Umbral, bool Resaltada,
                                         const QString &Relacion, const QString &TextoOtro,
                                         const QString &TituloOtro);

// Whether releasing a key (a Qt key code) recomputes the derived value: the
// backspace, delete, digits, letters and punctuation do, navigation keys and
// modifiers do not.
bool TeclaRecalcula(int TeclaQt);

// ---- Derived values

enum class ClaseDerivacion { Ninguna, D50, X50, Acumulado, P, H, S, A, Otra };

struct CodigoDerivacion {
    ClaseDerivacion clase = ClaseDerivacion::Ninguna;
    short destino = 0;       // target datum (characters 2 to 3)
    short datoParcela = 0;   // parcel datum of "P", "H", "S", "A"
};
CodigoDerivacion LeeCodigoDerivacion(const QString &Relacion);

struct Derivado {
    enum Accion {
        Nada,        // nothing to derive, or an error: the target stays as it is
        Vacia,       // the target is emptied (no display formatting)
        Fija,        // the target takes texto, then the display formatting
        Reformatea   // the target keeps its text and takes the display formatting
    };
    Accion accion = Nada;
    short destino = 0;
    QString texto;
};

// The derivation of every code but the running total ("A00"), which the
// sheet computes on the database: v is the source text, DatoParcela gives
// the text of a parcel datum by number. Single-precision arithmetic,
// halves to the even digit, the result in the system's number format.
Derivado CalculaDerivado(const QString &Relacion, const QString &TextoOrigen,
                         const std::function<QString(short)> &DatoParcela);

// The running total ("A00") of datum Origen written into datum Destino of
// every sampling of rs; the text of the total at the open sampling (the
// current row), "-1" when its day is not found. The record set is put back
// on the open sampling even when the total stops on an error (whose
// description the total shows), so that saving the sheet afterwards writes
// the open sampling and no other.
QString TotalAcumulado(Recordset &rs, short Origen, short Destino);

// The display text of a derived or typed value (FormateaNumeroAlineado with
// width 32 of the trimmed text); Ok is false when it cannot be formatted.
QString TextoAlineado(const QString &Texto, bool *Ok = nullptr);

// The derived datum's box after a value was typed in datum Dato: left as it
// is, emptied, or showing Texto.
struct ValorElaborado {
    enum Accion { Nada, Vacia, Pon };
    Accion accion = Nada;
    QString texto;
};
// Relacion is datum Dato's relation code, TextoOrigen its box's text,
// TextoDestino the derived box's text, Textos the boxes 1 to NumDatos. The
// running total ("A00") first saves the open sampling of rs (a failure
// cancels the edit and leaves the box); the other codes as CalculaDerivado,
// DatoParcela giving the parcel data. A text that cannot be formatted
// leaves the box.
ValorElaborado CalculaElaborado(Recordset &rs, const QString &Relacion, short Dato, const QString &TextoOrigen,
                                const QString &TextoDestino, const QStringList &Textos, short NumDatos,
                                const std::function<QString(short)> &DatoParcela);

// The text of datum n of the parcel shown (Globales::RecDParc); "" when none
// or on error.
QString TextoDatoParcela(short n);

// ---- Saving

// Writes value texts 1 to n (Textos[0] is datum 1) into DATO1 to DATOn of the
// current row: Null for an empty text, the number for a numeric text, the
// trimmed text otherwise. Nothing when no row is current. Errors reach the
// caller (the row is left in edit mode).
void GuardaMuestreo(Recordset &rs, const QStringList &Textos, short NumDatos);

// ---- Phenology and the cotton choice

// The stage text for the phenology dialog: one character per stage, the
// first character of a stage's trimmed text when that text is greater than
// "0" (text order), else "0".
QString CadenaEstadosFenol(const QStringList &TextosEstados);
// The value texts of the stages back from the dialog ("" for "0" and less).
QStringList TextosDeCadenaFenol(const QString &Cadena);

// The mode of the phenology dialog: "VORN" when the parcel shown
// (Globales::RecDParc) has an alert-network code (Globales::CampoCodVORN).
QString ModoFenologia();

// The boxes a click of cotton type "D" empties before it writes "1" into
// the clicked box: 1 to 6 below datum 7, else 7 to 10.
std::pair<short, short> GrupoAlgodon(short Dato);

// ---- Associated parcel

// The parcel whose samplings the sheet shows beside the parcel's own (the
// text of Globales::CampoParcAsocMuestreo: name in 21 characters, then the
// "pp-ttt-parcel" code).
struct ParcelaAsociadaMuestreos {
    short estado = 0;       // 0 none, -1 the parcel is a reference parcel, 1 an associated parcel
    QString codProv, codTerm, codParc, id;
    QString etiqueta;       // the caption shown for it
    bool reelegir = false;  // a text of the older form: the user must choose the parcel again
};
ParcelaAsociadaMuestreos LeeParcelaAsociadaMuestreos(const QString &Texto);
// The text of the parcel shown (Globales::RecDParc); "" when none or on error.
QString TextoParcelaAsociada();

// ---- Cleonus

// The counts since the last Cleonus treatment show for sugar beet
// ("Remolacha") sampling type "G".
bool ConAcumCleonus(short Cultivo, const QString &Tipo);

// The parcel the counts are of: that of the associated parcel's sampling
// (with Sufijo " (Parc. Asociada)") while it is shown and open, else that of
// the parcel's own open sampling; Codigo "" when none.
struct MuestreadoCleonus {
    QString codigo, sufijo;
};
MuestreadoCleonus ParcelaMuestreadaCleonus(bool Asociada, const Recordset &RecAsociada, const Recordset &Rec);

// ---- Stage legend

// The legend of the stage values shown under the sheet for the type at
// position Indice of the catalogue.
QString LeyendaFenologia(short Indice, short Cultivo);
