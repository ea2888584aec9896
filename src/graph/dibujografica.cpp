/*
 * Draws the fixed parts of the graph for screen or paper: header and background, month axis with
 * footer and grid, value scales and legend rows. The functions share one EstadoDibujo: the window
 * sets the plot rectangle, DibujaEjeMeses derives the day axis that gives curves their x, and
 * DibujaEscala records which ranges already stand on an output. On screen the header has to come
 * first, because it paints the whole surface. IniciaEscalas must run before an output is drawn
 * afresh, or ranges recorded earlier would be skipped.
 */
#include "dibujografica.h"

#include "core/calendario.h"
#include "core/diascampania.h"
#include "core/lienzo.h"
#include "core/numeros.h"
#include "sheets/disenohoja.h"

#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cmath>

// Index 0 of the arrays is unused, so only outputs 1 and 2 are accepted. Captions and colours are
// kept; setting the count to 0 is what frees the positions.
void EstadoDibujo::IniciaEscalas(short salida)
{
    if (salida < 1 || salida > 2)
        return;
    NumEscalas[size_t(salida)] = 0;
    for (QString &c : ClavesEscala[size_t(salida)])
        c.clear();
}

QColor ColorGrafica(short indice)
{
    const QColor c = ColorPaleta(indice);
    return c.isValid() ? c : QColor(Qt::black);
}

QColor ColorFondo(short indice, const EstadoDibujo &E)
{
    return indice == 7 ? E.ColorVentana : ColorGrafica(indice);
}

// On background 0 colours stay as they are, except 0, which becomes 15. On the others 15 turns to
// 0 and 1 to 7 go up by 8, so ColorContraste(4, 7) gives 12; indexes outside the palette give 0.
short ColorContraste(short c, short f)
{
    if (f == 0)
        return c == 0 ? 15 : c;
    if (c == 15)
        return 0;
    if (c >= 1 && c <= 7)
        return short(c + 8);
    if (c >= 8 && c <= 14)
        return c;
    return 0;
}

short PintaImagenFondo(Lienzo &Superficie, QString &Ruta)
{
    QImageReader lector(Ruta);
    const QImage imagen = Ruta.isEmpty() ? QImage() : lector.read();
    if (imagen.isNull()) {
        // Ruta is the caller's own option, so once emptied the next drawing goes straight to the
        // background colour.
        Ruta.clear();
        return 0;
    }
    Superficie.PintaImagen(imagen, 0, 0, Superficie.ScaleWidth(), Superficie.ScaleHeight());
    return 1;
}

namespace {

} // namespace

// The far edges lie inside the rectangle: a width of 100 from x 0 ends at 99. Pen width and fill
// style are put back as found, since the caller goes on drawing with them.
void DibujaBorde(Lienzo &S, double x, double y, double w, double h, bool tresD)
{
    const int grosor = S.DrawWidth();
    const int relleno = S.FillStyle();
    S.SetDrawWidth(1);
    S.SetFillStyle(1);
    if (tresD) {
        S.Linea(x, y, x + w - 1, y, QColor(128, 128, 128));
        S.Linea(x, y, x, y + h - 1, QColor(128, 128, 128));
        S.Linea(x + w - 1, y, x + w - 1, y + h - 1, Qt::white);
        S.Linea(x, y + h - 1, x + w - 1, y + h - 1, Qt::white);
    } else {
        S.Caja(x, y, x + w - 1, y + h - 1, Qt::black);
    }
    S.SetDrawWidth(grosor);
    S.SetFillStyle(relleno);
}

namespace {

// The text colour stays on the surface, so callers that write in other colours set it back to
// black.
void Escribe(Lienzo &S, double x, double y, const QString &texto, const QColor &color)
{
    S.SetForeColor(color);
    S.SetCurrentX(x);
    S.SetCurrentY(y);
    S.Imprime(texto, false);
}

} // namespace

void DibujaCabecera(Lienzo &Superficie, short Modo, const Cabecera &Linea1, const Cabecera &Linea2,
                    const Cabecera &Linea3, const EstadoDibujo &E, OpcionesGrafica &O)
{
    if (Modo == Pantalla) {
        bool conImagen = false;
        if (!O.ImagenFondoGraf.isEmpty())
            conImagen = PintaImagenFondo(Superficie, O.ImagenFondoGraf) == 1;
        if (!conImagen) {
            Superficie.SetFillStyle(0);
            Superficie.SetFillColor(ColorFondo(O.ColorFondoGraf, E));
            Superficie.SetDrawWidth(1);
            const QColor fondo = ColorFondo(O.ColorFondoGraf, E);
            Superficie.Caja(0, 0, Superficie.ScaleWidth(), Superficie.ScaleHeight(), fondo);
            Superficie.SetFillStyle(1);
        }
        // The border goes after the background, which would otherwise cover it.
        if (O.OpcBoolGraf[4])
            DibujaBorde(Superficie, 0, 0, Superficie.ScaleWidth(), Superficie.ScaleHeight(), O.OpcBoolGraf[5]);
    }
    const Cabecera *lineas[3] = {&Linea1, &Linea2, &Linea3};
    double y1 = 0;
    double y2 = 0;
    const double H = Modo == Pantalla ? Superficie.ScaleHeight() : E.AltoCabeceraGraf - 12;
    for (int i = 0; i < 3; ++i) {
        const Cabecera &c = *lineas[i];
        AplicaFuente(Superficie, c.Fuent);
        const double w = Superficie.TextWidth(c.Tex);
        const double h = Superficie.TextHeight(QStringLiteral("X"));
        double x = Superficie.CurrentX();
        switch (c.JustifTex) {
        case 1: x = E.IzqGraf; break;
        case 2: x = E.IzqGraf + (E.AnchoGraf - w) / 2; break;
        case 3: x = E.IzqGraf + E.AnchoGraf - w; break;
        default: break;
        }
        double y = 0;
        if (i == 0)
            y = y1 = E.ArribaGraf;
        else if (i == 1)
            y = y2 = E.ArribaGraf + H - h;
        else
            y = (y1 + y2) / 2;
        Escribe(Superficie, x, y, c.Tex, ColorDeValor(c.ColorTex));
    }
    Superficie.SetForeColor(Qt::black);
}

// Adds up the months before the position. Those numbered below the first campaign month fall in
// the next calendar year, which decides the length of February. With a September start, position 5
// is January: 1 + 30 + 31 + 30 + 31 = 123.
short InicioMesCampania(short posicion, short anioCampania)
{
    const short primerMes = MesCampania(1);
    short dia = 1;
    for (short i = 1; i < posicion && i <= 12; ++i) {
        const short mes = MesCampania(i);
        const short anio = short(anioCampania + (mes < primerMes ? 1 : 0));
        dia = short(dia + DiasMes(mes, anio));
    }
    return dia;
}

void DibujaEjeMeses(short Primero, short Ultimo, short Fondo, Lienzo &Superficie, short Modo, bool Rejilla,
                    EstadoDibujo &E, const OpcionesGrafica &O)
{
    // Ultimo is held at or above Primero so that the axis spans at least one month; AnchoDiaGraf
    // is a division by its days.
    Primero = std::clamp<short>(Primero, 1, 12);
    Ultimo = std::clamp<short>(Ultimo, Primero, 12);
    std::array<short, 14> inicio{};
    std::array<QString, 14> nombres{};
    for (short i = 1; i <= 13; ++i)
        inicio[size_t(i)] = InicioMesCampania(i, E.AnioCampania);
    for (short i = 1; i <= 12; ++i)
        nombres[size_t(i)] = NombreMes(MesCampania(i), 3);
    const QColor rejilla = ColorGrafica(ColorContraste(15, Fondo));
    Superficie.SetDrawWidth(1);
    Superficie.SetDrawStyle(0);
    Superficie.SetForeColor(Qt::black);

    // These three fields make E.L() usable for the curves. A plot 732 wide over 366 days gives 2
    // per day, so day 11 starts 20 to the right of day 1.
    E.DiaIniGraf = inicio[size_t(Primero)];
    E.NumDiasGraf = short(inicio[size_t(Ultimo) + 1] - inicio[size_t(Primero)]);
    E.AnchoDiaGraf = float(E.AnchoGraf) / float(E.NumDiasGraf);
    // Measured in the font the surface has on entry, before the axis font is set; the paper
    // offsets below depend on it.
    const double th = Superficie.TextHeight(QStringLiteral("X"));
    const short M = short(Ultimo - Primero + 1);

    if (Modo == Pantalla) {
        Fuente f;
        FuentePorDefecto(f);
        AplicaFuente(Superficie, f);
    } else {
        Superficie.SetFontName(QStringLiteral("Times New Roman"));
        Superficie.SetFontSize(8);
        Superficie.SetFontBold(false);
        Superficie.SetFontItalic(false);
    }
    for (short i = 1; i <= M; ++i) {
        const QString &nombre = nombres[size_t(Primero + i - 1)];
        // Fifteen days before the next month begins is about the middle of this one: a 30-day
        // month gets its name centred 15 days in.
        const double o = std::round((inicio[size_t(Primero + i)] - inicio[size_t(Primero)] - 15) * double(E.AnchoDiaGraf));
        const double x = E.IzqGraf + o - Superficie.TextWidth(nombre) / 2;
        const double y = Modo == Pantalla ? E.AltoGraf + E.ArribaGraf + 5 : E.ArribaGraf + E.AltoGraf + th / 3;
        Escribe(Superficie, x, y, nombre, Qt::black);
    }

    if (O.OpcBoolGraf[2]) {
        AplicaFuente(Superficie, O.FuentesGraf[4]);
        if (Modo == Pantalla)
            Escribe(Superficie, 5, E.AltoGraf + E.ArribaGraf + 5 + 15, O.TextoPieGrafica, ColorDeValor(O.ColorPieGrafica));
        else
            Escribe(Superficie, E.IzqGraf, E.ArribaGraf + E.AltoGraf + th + 5 + th / 3, O.TextoPieGrafica,
                    ColorDeValor(O.ColorPieGrafica));
    }
    Superficie.SetForeColor(Qt::black);

    if (!Rejilla)
        return;
    // On paper a grid dot is as wide as a screen pixel, whatever the resolution.
    if (Modo == Papel) {
        const QPaintDevice *d = Superficie.Dispositivo();
        // At 600 dpi this gives 6, from 6.25; without a device it stays at 1.
        const int pixel = d ? std::max(1, int(std::lround(d->logicalDpiX() / 96.0))) : 1;
        Superficie.SetDrawWidth(std::max(E.Apaisado ? 2 : 1, pixel));
    }
    if (O.DivisionesVertGraf) {
        // About 60 dots per line. The minimum of 1 keeps the loop advancing on a very low plot,
        // where the division rounds to 0.
        const long paso = std::max(1L, std::lround(E.AltoGraf / 60.0));
        // The last month ends at the plot's right edge, so no line is drawn for it.
        for (short i = 1; i <= M - 1; ++i) {
            const double x = E.IzqGraf + std::round((inicio[size_t(Primero + i)] - inicio[size_t(Primero)]) * double(E.AnchoDiaGraf));
            for (long y = E.ArribaGraf + 1; y <= E.ArribaGraf + E.AltoGraf; y += paso)
                Superficie.Punto(x, double(y), rejilla);
        }
    }
    if (O.DivisionesHoriGraf) {
        const long paso = std::max(1L, std::lround(E.AnchoGraf / 90.0));
        for (int j = 1; j <= 9; ++j) {
            const double y = E.ArribaGraf + std::round(E.AltoGraf / 10.0 * j);
            for (long x = E.IzqGraf + 1; x <= E.IzqGraf + E.AnchoGraf; x += paso)
                Superficie.Punto(double(x), y, rejilla);
        }
    }
    Superficie.SetDrawWidth(1);
}

QString ClaveEscala(float Min, float Max)
{
    // The separator keeps 1 to 23 apart from 12 to 3, which would otherwise both read 123.
    return TextoNumero(Min) + QLatin1Char('|') + TextoNumero(Max);
}

// Takes the next free position: 1 and 3 are on the left, 2 and 4 on the right, the first two with
// labels above their height and the others below it, so that four scales fit. A range already
// listed returns early and keeps the colour of the curve that brought it.
void DibujaEscala(float Min, float Max, const QColor &Color, Lienzo &Superficie, short Modo, EstadoDibujo &E,
                  const OpcionesGrafica &O)
{
    if (Modo < 1 || Modo > 2)
        return;
    const size_t m = size_t(Modo);
    const QString clave = ClaveEscala(Min, Max);
    for (short i = 1; i <= E.NumEscalas[m]; ++i)
        if (E.ClavesEscala[m][size_t(i)] == clave)
            return;
    if (E.NumEscalas[m] >= 4)
        return;
    AplicaFuente(Superficie, O.FuentesGraf[2]);
    const short e = ++E.NumEscalas[m];
    E.ClavesEscala[m][size_t(e)] = clave;
    if (Modo == Pantalla)
        E.ColoresEscala[size_t(e)] = Color;
    const float paso = (Max - Min) / 5;
    const double q = std::round(Superficie.TextWidth(QStringLiteral("X")) / 2);
    const double hx = Superficie.TextHeight(QStringLiteral("X"));
    // On screen j goes from 0 to 4 and on paper to 5, the caption at the top. A range of 0 to 100
    // is labelled 0, 20, 40, 60 and 80.
    for (int j = 0; j <= Modo + 3; ++j) {
        const double g = E.AltoGraf - E.AltoGraf / 5.0 * j;
        const QString texto = j == 5 ? E.RotulosEscala[size_t(e)] : TextoNumero(Min + float(j) * paso);
        double x = 0;
        double y = 0;
        if (e == 1 || e == 3)
            x = E.IzqGraf + q / 2;
        else
            x = E.IzqGraf + E.AnchoGraf - Superficie.TextWidth(texto) - q;
        if (e <= 2)
            y = E.ArribaGraf + g - hx - E.AltoGraf / 120.0;
        else
            y = E.ArribaGraf + g + E.AltoGraf / 120.0;
        Escribe(Superficie, x, y, texto, Color);
    }
    Superficie.SetForeColor(Qt::black);
}

QString TextoLeyendaCurva(const Curva &C, const OpcionesGrafica &O)
{
    if (O.OpcBoolGraf[3] && C.TipoGraf_C != 7 && C.TipoGraf_C != 15)
        return C.Leyend_C + QStringLiteral(" E:(") + TextoNumero(C.Min_C) + QLatin1Char('-') + TextoNumero(C.Max_C)
               + QLatin1Char(')');
    return C.Leyend_C;
}

// The row height comes from the font in force, so the caller must keep one font for all rows. With
// h 12, Y 100, Dy 0 and Fila 2, the middle of the row is 24 + 100 + 6 = 130.
void DibujaLineaLeyenda(Lienzo &Superficie, const Curva &C, short Fila, double X, double Y, double Dx,
                        double Dy, double Largo, short ColorTexto, const EstadoDibujo &E,
                        const OpcionesGrafica &O)
{
    const double h = Superficie.TextHeight(QStringLiteral("X"));
    double px = X + Dx;
    const double medio = h * Fila + Y + Dy + h / 2;
    int grosor = C.Grosor_C < 2 ? C.Grosor_C : C.Grosor_C * E.MultGrosorGraf;
    if (C.TipoGraf_C == 7)
        grosor = 2 * E.MultGrosorGraf;
    Superficie.SetDrawWidth(grosor);
    // In type 15 Trazo_C is a column number, so it must not reach the pen.
    if (C.TipoGraf_C < 15)
        Superficie.SetDrawStyle(C.Trazo_C);
    const QColor color = ColorDeValor(C.Color_C);
    switch (C.TipoGraf_C) {
    case 0:
        Superficie.Linea(px, medio, px + Largo, medio, color);
        px += Largo;
        break;
    case 1:
    case 7:
    case 15:
        Superficie.SetFillStyle(C.Relleno_C);
        Superficie.SetFillColor(color);
        if (C.TipoGraf_C == 7) {
            Superficie.Caja(px, medio - h / 4, px + Largo, medio + h / 4, color);
            px += Largo;
        } else {
            Superficie.Caja(px + Largo / 2, medio - h / 2, px + Largo / 2 + h / 2, medio - h / 2 + h / 1.5, color);
            px += Largo / 2 + h / 2;
        }
        px += h / 2;
        Superficie.SetFillStyle(1);
        break;
    // Types without a sample here, such as 11 and 13, start their text near the left of the row.
    default:
        break;
    }
    Superficie.SetDrawStyle(0);
    Superficie.SetDrawWidth(1);
    Escribe(Superficie, px + h / 2, medio - h / 2, TextoLeyendaCurva(C, O), ColorGrafica(ColorTexto));
    Superficie.SetForeColor(Qt::black);
}

void DibujaEntradaLeyenda(Lienzo &Superficie, const Curva &C, const OpcionesGrafica &O)
{
    const double h = Superficie.ScaleHeight();
    const QColor color = ColorDeValor(C.Color_C);
    switch (C.TipoGraf_C) {
    case 0: {
        // Thickness moves the line up by half its value: at height 16 and thickness 2, y is 8 - 1
        // + 1 = 8.
        const double y = h / 2 - C.Grosor_C / 2.0 + 1;
        Superficie.SetDrawWidth(C.Grosor_C);
        Superficie.SetDrawStyle(C.Trazo_C);
        Superficie.Linea(10, y, 40, y, color);
        break;
    }
    case 7:
    case 1:
    case 15:
        Superficie.SetDrawWidth(1);
        Superficie.SetFillStyle(C.Relleno_C);
        Superficie.SetFillColor(color);
        // Both boxes are centred on x 25, the middle of the sample area.
        if (C.TipoGraf_C == 7)
            Superficie.Caja(10, 3, 40, 11, color);
        else
            Superficie.Caja(22, 3, 28, 11, color);
        Superficie.SetFillStyle(1);
        break;
    default:
        break;
    }
    Superficie.SetDrawStyle(0);
    Superficie.SetDrawWidth(1);
    Escribe(Superficie, 60, h / 2 - Superficie.TextHeight(QStringLiteral("X")) / 2 - 1, TextoLeyendaCurva(C, O),
            Qt::black);
}
