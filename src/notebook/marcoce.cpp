/*
 * Draws the fixed parts of a notebook record sheet, meaning title, frame, shaded header, row and
 * column lines and headings, and places cell values, foot lines and the protected-zones block.
 * DibujaMarcoFichaCE has to run before ImprimeCeldaCE, because it stores the column edges in the
 * shared PosLineasV, from which the cells take their position and width. Horizontal lines and
 * headings read the same edges through extremoX, so the vertical lines are drawn first. The
 * helpers report a bad measure by throwing, which the frame routine turns into a message box and a
 * result of 0.
 */
#include "marcoce.h"

#include "fichasce.h"

#include "core/apariencia.h"
#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/impresion.h"
#include "core/literales.h"
#include "core/valortabla.h"
#include "core/lienzo.h"
#include "core/numeros.h"
#include "platform/mensajes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace Globales;

namespace {

const QString kTimes = QStringLiteral("Times New Roman");

// Only warns: the caller goes on drawing with whatever definitions it has.
void errorAux()
{
    Mensajes::MsgBox(QStringLiteral("Error al leer BDatos auxiliar"), Mensajes::vbExclamation);
}

// Works out a vertical end against the sheet's heights. An expression that MedidaCE rejects
// throws, which abandons the rest of the frame.
float medida(const QString &Extremo, const FichaCE &f, const QList<LineaVCE> &v)
{
    float mm = 0;
    if (!MedidaCE(Extremo, f, v, mm))
        throw std::runtime_error("Medida no válida: " + Extremo.toStdString());
    return mm;
}

// An x end of a horizontal line or a text box: "L" + k reads the positions
// recorded by the last vertical lines.
float extremoX(const QString &Extremo)
{
    const QString e = Extremo.trimmed();
    bool ok = false;
    if (e.startsWith(QLatin1Char('L'), Qt::CaseInsensitive)) {
        // The number after "L" is an index into PosLineasV. With vertical lines at 20 and 50 on a
        // sheet 180 wide, the vector is 0, 20, 50, 180, so "L2" gives 50, "L0" the left edge and
        // "L3" the right edge. A bare "L" or an index past the end throws.
        const int k = int(std::lround(e.mid(1).toDouble(&ok)));
        if (!ok || k < 0 || size_t(k) >= PosLineasV.size() || PosLineasV.size() < 2)
            throw std::runtime_error("Línea no registrada: " + e.toStdString());
        return PosLineasV[size_t(k)];
    }
    const float v = e.toFloat(&ok);
    if (!ok)
        throw std::runtime_error("Valor no numérico: " + e.toStdString());
    return v;
}

// Needs mes to be 1 or more, since 0 would index before the table; 13 wraps round to "Ene".
QString nombreMes3(int mes)
{
    static const char *const meses[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                        "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
    return QString::fromLatin1(meses[(mes - 1) % 12]);
}

} // namespace

// Drops the recorded columns but keeps two zero entries, the fewest that extremoX accepts. Until
// another frame is drawn only column 1 exists for ImprimeCeldaCE, and it has no width.
void FinPosLineasV()
{
    PosLineasV.assign(2, 0.0f);
}

// Returns the number of rows that fit under the header. A 0 means either a sheet without a table
// (PLANOS) or a failure already shown to the user. MRGY is passed by reference and may come back
// larger, so rows must be placed from the returned value.
short DibujaMarcoFichaCE(const QString &Modo, Lienzo &S, const QString &Codigo, const QString &CodLineas,
                         const QString &Cuaderno, const QString &Titulo, float MRGX, float &MRGY, float LNGF,
                         float ALTF, float ALTCAB, float ALTFILA, short Comun, short PrimerMes, bool RiegoLitros,
                         DibujoFichaCE *Dibujo)
{
    try {
        const bool imp = Modo == QLatin1String("Imp");
        const int w = imp ? 2 : 1;
        const bool parteGranja = Codigo == QLatin1String("EXPLMAQ") || Codigo == QLatin1String("UPEXPL");
        const bool agua = Codigo == QLatin1String("PTAYZPR");
        // The farm sheets start 14 lower when printed, and the caller sees the shift through the
        // reference.
        if (parteGranja && imp)
            MRGY += 14;
        QString titulo = Titulo;
        AsignaFuente(S, kTimes, 14, false, true);
        if (agua) {
            titulo = LeeValorTabla(BDCmn, QStringLiteral("LITERALES2"), QStringLiteral("CODIGO"),
                                   QStringLiteral("AGUAcabFCE"), QString(), QString(), 0, QStringLiteral("Descripcion"));
            AsignaFuente(S, kTimes, 13, false, true);
        }
        ImprimeEn(S, MRGX + 4, MRGY - 8, titulo);
        if (!parteGranja) {
            // On PTAYZPR this box hangs from a fixed height instead of following MRGY: its top is
            // at 13 when printing and at 1 otherwise.
            const float b = agua ? (imp ? 26.0f : 14.0f) : MRGY;
            S.SetDrawWidth(w);
            S.SetFillStyle(1);
            // The right side works out at MRGX + LNGF - 12, so the box ends 12 short of the
            // table's right edge.
            S.Caja(168, b - 13, 168 + LNGF + MRGX - 180, b - 13 + 4, Qt::black);
            AsignaFuente(S, kTimes, 10, false, false);
            QString codigo = Cuaderno;
            if (CultivoBD == QLatin1String("Arroz") && codigo.endsWith(QLatin1String("XX")))
                codigo = codigo.left(17);
            ImprimeEn(S, 170, b - 13, QStringLiteral("CUADERNO EXPLOTACIÓN:   ") + codigo);
        }
        S.SetFillStyle(1);
        S.SetDrawWidth(w);
        S.Caja(MRGX - 1, MRGY - 1, MRGX + LNGF + 1, MRGY + ALTF + 1, Qt::black);
        S.SetDrawWidth(w);
        S.Caja(MRGX, MRGY, MRGX + LNGF, MRGY + ALTF, Qt::black);
        if (Codigo == QLatin1String("PLANOS"))
            return 0;
        if (ALTFILA <= 0)
            throw std::runtime_error("Altura de fila nula");
        S.SetFillStyle(0);
        S.SetFillColor(QColor(239, 239, 239));
        S.Caja(MRGX, MRGY, MRGX + LNGF, MRGY + ALTCAB, Qt::black);
        S.SetFillStyle(1);
        // Each line is the top of a row, the first one falling on the header's lower edge; the
        // bottom of the table is closed by the frame.
        const int n = FilasFichaCE(ALTF, ALTCAB, ALTFILA);
        for (int i = 0; i < n; ++i) {
            const float y = MRGY + ALTCAB + float(i) * ALTFILA;
            DibujaLinea(S, MRGX, y, MRGX + LNGF, y);
        }

        // Carries just the three dimensions that the line expressions are measured against.
        FichaCE medidas;
        medidas.ALTF = ALTF;
        medidas.ALTCAB = ALTCAB;
        medidas.LNGF = LNGF;
        DibujoFichaCE propio;
        DibujoFichaCE &dibujo = Dibujo ? *Dibujo : propio;
        QString error;
        // A caller that passes the same Dibujo for every page avoids reading the definitions again
        // once Leido is set; without one they are read on each call.
        if (!dibujo.Leido && !LeeDibujoFichaCE(Codigo, CodLineas, Comun, dibujo, error)) {
            Mensajes::MsgBox(error);
            return 0;
        }
        // Vertical lines: they record PosLineasV for what follows.
        if (dibujo.Verticales.isEmpty()) {
            errorAux();
        } else {
            // One slot per line plus the table's two edges: slot 0 stays at 0 and the last holds
            // LNGF. Column k then lies between slots k-1 and k.
            std::vector<float> pos(size_t(dibujo.Verticales.size()) + 2, 0.0f);
            pos.back() = LNGF;
            for (const LineaVCE &l : std::as_const(dibujo.Verticales)) {
                // NORDEN chooses the slot, so a value outside 1..count would overwrite an edge or
                // write beyond the vector.
                if (l.NORDEN < 1 || l.NORDEN > dibujo.Verticales.size())
                    throw std::runtime_error("NORDEN fuera de rango");
                pos[size_t(l.NORDEN)] = l.X0LIN;
                DibujaLinea(S, MRGX + l.X0LIN, MRGY + medida(l.Y0LIN, medidas, {}),
                            MRGX + l.X0LIN, MRGY + medida(l.YFLIN, medidas, {}));
            }
            // Stored only after every line has been drawn, so an exception in the loop leaves the
            // earlier positions untouched.
            PosLineasV = pos;
        }
        for (const LineaHCE &l : std::as_const(dibujo.Horizontales)) {
            const float y = MRGY + medida(l.Y0LIN, medidas, {});
            DibujaLinea(S, MRGX + extremoX(l.X0LIN), y, MRGX + extremoX(l.XFLIN), y);
        }
        AsignaFuente(S, kTimes, 10, false, false);
        if (dibujo.Textos.isEmpty())
            errorAux();
        // The irrigation sheet's second texts are its headings in litres per
        // square metre: a square-metre crop sums its volumes per hectare too,
        // so it takes them only when litres are chosen, as every crop does.
        const bool metros = CultivoBD == QLatin1String("FlorCortada") || CultivoBD == QLatin1String("Horticolas");
        // Second texts apply only when Comun is 1. RIEGO then depends on RiegoLitros alone, SUELTA
        // takes them also for two further crops, and the remaining sheets only for the
        // square-metre crops.
        const bool texto2 = Comun == 1
            && ((metros && Codigo != QLatin1String("RIEGO"))
                || (Codigo == QLatin1String("SUELTA")
                    && (CultivoBD == QLatin1String("EsparragoV") || CultivoBD == QLatin1String("Fresa")))
                || (Codigo == QLatin1String("RIEGO") && RiegoLitros));
        const bool arrozTratam = CultivoBD == QLatin1String("Arroz") && Codigo == QLatin1String("TRATAM");
        for (const TextoCE &t : std::as_const(dibujo.Textos)) {
            QString texto = texto2 ? t.TEXTO2 : t.TEXTO;
            if (arrozTratam && texto == QStringLiteral("Nº de"))
                texto = QStringLiteral("Nº Orden");
            else if (arrozTratam && texto == QLatin1String("la orden"))
                texto = QStringLiteral("Via aplic.");
            if (texto.startsWith(QLatin1String("-Mes"))) {
                // The two characters after "-Mes" count months from PrimerMes. With PrimerMes 9,
                // "-Mes05" gives 9 + 5 - 1 = 13, which becomes 1 and prints "Ene". Unreadable
                // digits count as 0, and the lower bound of 1 keeps the table index valid.
                int mes = PrimerMes + texto.mid(4, 2).trimmed().toInt() - 1;
                if (mes > 12)
                    mes -= 12;
                texto = nombreMes3(std::max(1, mes));
            } else {
                // The area unit also inside a longer heading ("Superficie (Ha)").
                texto.replace(QLatin1String("(Ha)"), QLatin1Char('(') + UnidadSuperficie + QLatin1Char(')'));
            }
            const float x0 = extremoX(t.COORX), x1 = extremoX(t.LNGX);
            ImprimeAlineado(S, false, QStringLiteral("Centro"), texto, MRGX + x0, 1, 1, x1 - x0, MRGY + t.COORY);
        }
        return short(n);
    } catch (const ErrorDestinoImpresion &) {
        // Said once by whoever runs the output.
        throw;
    } catch (const std::exception &e) {
        Mensajes::MsgBox(QString::fromStdString(e.what()));
        return 0;
    }
}

void ImprimeLineaPieCE(Lienzo &S, const QString &, const QString &Texto, float x, float y0, short n)
{
    AsignaFuente(S, kTimes, 10, false, false);
    const float h = float(S.TextHeight(QStringLiteral("X")));
    ImprimeEn(S, x, y0 + float(n - 1) * h + h / 2, Texto);
}

// Posicion 1 to 9 is a three by three grid inside the cell, read row by row: 6 gives row (6-1)/3 =
// 1, the middle, and alignment (6-1)%3 = 2, the right. Positions 10 to 12 are the top, middle and
// bottom of the cell's right half, aligned left. A column or position out of range prints nothing.
void ImprimeCeldaCE(Lienzo &S, const QString &Texto, short Columna, short Posicion, float MRGX, float y,
                    const DesplazamientosCE &Desp)
{
    // A blank cell leaves nothing on the page.
    if (Posicion < 1 || Posicion > 12 || Columna < 1 || size_t(Columna) >= PosLineasV.size() || Texto.trimmed().isEmpty())
        return;
    const QString texto = ComaDecimal(Texto);
    // A value wider than its cell is drawn in a smaller letter, down to 7
    // points, before it is cut.
    const double tamano = S.FontSize();
    const float ancho0 = PosLineasV[size_t(Columna)] - PosLineasV[size_t(Columna - 1)];
    // Keeps a margin: a column 30 wide allows text of 28, or 14 in the half cell.
    const double cabe = Posicion >= 10 ? ancho0 / 2 - 1 : ancho0 - 2;
    while (S.FontSize() > 7 && S.TextWidth(texto) > cabe)
        S.SetFontSize(std::max(7.0, S.FontSize() - 0.5));
    // Puts the caller's letter size back on both ways out, and also if drawing throws, so one
    // shrunken value doesn't affect the next cell.
    struct Restaura {
        Lienzo &s;
        double t;
        ~Restaura() { s.SetFontSize(t); }
    } restaura{S, tamano};
    const float izq = PosLineasV[size_t(Columna - 1)];
    const float ancho = PosLineasV[size_t(Columna)] - izq;
    const int fila = Posicion <= 9 ? (Posicion - 1) / 3 : Posicion - 10;
    const float yy = y + (fila == 0 ? Desp.Arriba : fila == 1 ? Desp.Medio : Desp.Abajo);
    if (Posicion >= 10) {
        ImprimeAlineado(S, true, QStringLiteral("JIzda"), texto, MRGX + izq + ancho / 2, 1, 1, ancho / 2, yy);
        return;
    }
    static const QString alineaciones[] = {QStringLiteral("JIzda"), QStringLiteral("Centro"), QStringLiteral("JDcha")};
    ImprimeAlineado(S, true, alineaciones[(Posicion - 1) % 3], texto, MRGX + izq, 1, 1, ancho, yy);
}

// Prints around a frame already drawn, with one heading above it and the rest below its bottom
// edge. Zonas holds one character per zone, and "1" ticks the box: "10100" marks the first and
// third. A shorter string leaves the remaining boxes empty.
void ImprimeZonasProtegidasCE(Lienzo &S, float MRGX, float MRGY, float ALTF, float AnchoPagina, const QString &Zonas)
{
    const auto literal = [](const QString &codigo) {
        return LeeValorTabla(BDCmn, QStringLiteral("LITERALES2"), QStringLiteral("CODIGO"), codigo, QString(),
                             QString(), 0, QStringLiteral("Descripcion"));
    };
    const float b = MRGY + ALTF;
    AsignaFuente(S, kTimes, 14, false, true);
    ImprimeCentrado(S, QStringLiteral("Protección del agua potable"), 0, AnchoPagina - 30, MRGY - 14);
    ImprimeCentrado(S, QStringLiteral("Reducción del riesgo en zonas específicas"), 0, AnchoPagina - 30, b + 18);
    AsignaFuente(S, kTimes, 13, false, true);
    ImprimeEn(S, MRGX + 4, b + 24, literal(QStringLiteral("ZONAcabecera")));
    AsignaFuente(S, kTimes, 10, false, false);
    ImprimeEn(S, MRGX + 4, b + 1, literal(QStringLiteral("AGUApie")));
    AsignaFuente(S, kTimes, 12, false, false);
    for (int i = 1; i <= 5; ++i) {
        // Zones are 10 apart: the first box starts at b + 32 and the fifth zone's second text is
        // at b + 75, above the foot text at b + 81.
        const float h = b + 27 + 10 * float(i - 1);
        S.SetDrawWidth(1);
        S.SetFillStyle(1);
        S.Caja(MRGX + 7, h + 5, MRGX + 10, h + 8, Qt::black);
        if (Zonas.mid(i - 1, 1) == QLatin1String("1")) {
            S.SetFillStyle(0);
            S.SetFillColor(Qt::black);
            S.Caja(MRGX + 8, h + 6, MRGX + 9, h + 7, Qt::black);
            // Leaves the output with the unfilled style, so boxes drawn afterwards aren't painted
            // black.
            S.SetFillStyle(1);
        }
        const QString codigo = QStringLiteral("ZONAdescB") + QString::number(i);
        ImprimeEn(S, MRGX + 14, h + 4, LeeLiteral2(codigo, 1));
        ImprimeEn(S, MRGX + 14, h + 8, LeeLiteral2(codigo, 2));
    }
    AsignaFuente(S, kTimes, 10, false, false);
    ImprimeEn(S, MRGX + 7, b + 81, LeeLiteral2(QStringLiteral("ZONApie"), 1));
}
