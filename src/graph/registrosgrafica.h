#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class Lienzo;

// The records of the seasonal graph: a curve, a header line and a font.

// A font: face name, size in points, bold, italic.
struct Fuente {
    QString Nombre_F;
    short Tamaño_F = 0;
    bool Negrita_F = false;
    bool Italica_F = false;
};

// One curve: where its data come from, how it is drawn, its scale and its
// accumulation.
struct Curva {
    short TipoDat_C = 0;      // 3 sampling datum (D_MUESTREOS), 4 climate datum (DATOS)
    QString Leyend_C;         // legend text shown
    QString LeyDef_C;         // default legend
    QString CodProv_C;
    QString CodTerm_C;        // municipality; for climate curves the station code
    short Año_C = 0;          // campaign year; 1111 the station's average year
    QString CodParc_C;
    QString CodMuestr_C;      // sampling type; for climate curves the DATOS column
    short NoDato_C = 0;       // datum number (column "DATO" & n)
    short TipoGraf_C = 0;     // 0 line, 1 bars, 7 bands, 11 and 13 ellipses, 15 stacked bars
    int Color_C = 0;          // red in the lowest byte, then green, then blue
    short Grosor_C = 0;
    short Trazo_C = 0;        // line style; for type 15 the first datum of the set
    short Relleno_C = 0;      // fill style of bars and of the legend sample
    short Posic_C = 0;        // bar shift -2 to 2; for type 15 the last datum of the set
    float Max_C = 0;
    float Min_C = 0;
    float Umbral_C = 0;       // accumulation threshold; exactly -100 sums every value
    short DiaIniAcum_C = 0;   // campaign day the accumulation starts; 0 or less plain values
    QString FechaIniAcum_C;   // "dd/mm/yyyy" of that start
    short Suavizado = 0;      // kept in chart files; nothing draws it
};

// A curve as read back from a chart file: the fields of Curva without Posic_C.
struct RegistroCurva {
    short TipoDat_C = 0;
    QString Leyend_C;
    QString LeyDef_C;
    QString CodProv_C;
    QString CodTerm_C;
    short Año_C = 0;
    QString CodParc_C;
    QString CodMuestr_C;
    short NoDato_C = 0;
    short TipoGraf_C = 0;
    int Color_C = 0;
    short Grosor_C = 0;
    short Trazo_C = 0;
    short Relleno_C = 0;
    float Max_C = 0;
    float Min_C = 0;
    float Umbral_C = 0;
    short DiaIniAcum_C = 0;
    QString FechaIniAcum_C;
    short Suavizado = 0;
};

// One header line: alignment 1 left, 2 centred, 3 right.
struct Cabecera {
    Fuente Fuent;
    int ColorTex = 0;
    short JustifTex = 2;
    QString Tex;
};

// "MS Sans Serif", 8, neither italic nor bold.
void FuentePorDefecto(Fuente &F);
// The default font, an empty text, black, centred.
void IniciaCabecera(Cabecera &C);
void CopiaFuente(Fuente &Destino, const Fuente &Origen);
// Gives the surface the font's name, size, italic and bold; a size of 0 or
// less is not applied.
void AplicaFuente(Lienzo &Objeto, const Fuente &F);
// The surface's current font into F.
void LeeFuente(Fuente &F, const Lienzo &Objeto);
// The font as a widget shows it (the free face of the original names).
QFont FuenteQt(const Fuente &F);
// A font chosen in the font dialog into F; a font without a point size
// keeps F's size.
void FuenteDeQt(Fuente &F, const QFont &Q);
// Every field of the record into the curve; Posic_C is left as it was.
void AsignaRegistroCurva(const RegistroCurva &R, Curva &C);

// A colour value (red lowest) as a QColor, and back.
QColor ColorDeValor(int valor);
int ValorDeColor(const QColor &color);
