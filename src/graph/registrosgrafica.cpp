/*
 * Fills and copies the graph's plain records and converts them to what draws or edits them. A
 * Fuente travels to and from a Lienzo surface or a QFont, a RegistroCurva goes into a Curva, and a
 * colour integer becomes a QColor and back. No state is kept between calls.
 */
#include "registrosgrafica.h"

#include "core/lienzo.h"

#include <cmath>

void FuentePorDefecto(Fuente &F)
{
    F.Nombre_F = QStringLiteral("MS Sans Serif");
    F.Tamaño_F = 8;
    F.Italica_F = false;
    F.Negrita_F = false;
}

void IniciaCabecera(Cabecera &C)
{
    FuentePorDefecto(C.Fuent);
    C.Tex.clear();
    C.ColorTex = 0;
    C.JustifTex = 2;
}

void CopiaFuente(Fuente &Destino, const Fuente &Origen)
{
    Destino.Nombre_F = Origen.Nombre_F;
    Destino.Tamaño_F = Origen.Tamaño_F;
    Destino.Italica_F = Origen.Italica_F;
    Destino.Negrita_F = Origen.Negrita_F;
}

void AplicaFuente(Lienzo &Objeto, const Fuente &F)
{
    // With an empty name the surface keeps its current face, while the other attributes are still
    // set.
    if (!F.Nombre_F.isEmpty())
        Objeto.SetFontName(F.Nombre_F);
    Objeto.SetFontSize(F.Tamaño_F);
    Objeto.SetFontItalic(F.Italica_F);
    Objeto.SetFontBold(F.Negrita_F);
}

void LeeFuente(Fuente &F, const Lienzo &Objeto)
{
    F.Nombre_F = Objeto.FontName();
    // Fuente holds whole points, so a surface size of 9.75 is kept as 10.
    F.Tamaño_F = short(std::lround(Objeto.FontSize()));
    F.Italica_F = Objeto.FontItalic();
    F.Negrita_F = Objeto.FontBold();
}

QFont FuenteQt(const Fuente &F)
{
    QFont q(Lienzo::FuenteLibre(F.Nombre_F));
    // QFont takes only sizes above zero; otherwise its default size stays.
    if (F.Tamaño_F > 0)
        q.setPointSize(F.Tamaño_F);
    q.setBold(F.Negrita_F);
    q.setItalic(F.Italica_F);
    return q;
}

void FuenteDeQt(Fuente &F, const QFont &Q)
{
    F.Nombre_F = Q.family();
    // Qt reports -1 for a font sized in pixels.
    if (Q.pointSize() > 0)
        F.Tamaño_F = short(Q.pointSize());
    F.Negrita_F = Q.bold();
    F.Italica_F = Q.italic();
}

// Copies field by field because the two types are unrelated; a field added to both needs its line
// here. For type 15 the caller must also set Posic_C, which holds the last datum.
void AsignaRegistroCurva(const RegistroCurva &R, Curva &C)
{
    C.TipoDat_C = R.TipoDat_C;
    C.Leyend_C = R.Leyend_C;
    C.LeyDef_C = R.LeyDef_C;
    C.CodProv_C = R.CodProv_C;
    C.CodTerm_C = R.CodTerm_C;
    C.Año_C = R.Año_C;
    C.CodParc_C = R.CodParc_C;
    C.CodMuestr_C = R.CodMuestr_C;
    C.NoDato_C = R.NoDato_C;
    C.TipoGraf_C = R.TipoGraf_C;
    C.Color_C = R.Color_C;
    C.Grosor_C = R.Grosor_C;
    C.Trazo_C = R.Trazo_C;
    C.Relleno_C = R.Relleno_C;
    C.Max_C = R.Max_C;
    C.Min_C = R.Min_C;
    C.Umbral_C = R.Umbral_C;
    C.DiaIniAcum_C = R.DiaIniAcum_C;
    C.FechaIniAcum_C = R.FechaIniAcum_C;
    C.Suavizado = R.Suavizado;
}

QColor ColorDeValor(int valor)
{
    // 33023 (0x80FF) gives red 255, green 128, blue 0; bits above the third byte are ignored.
    return QColor(valor & 0xFF, (valor >> 8) & 0xFF, (valor >> 16) & 0xFF);
}

int ValorDeColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}
