/*
 * Turns the database rows of one curve into lines, bars, bands, ellipses or stacked shares on the
 * plot. DibujaCurva picks the query by data type and walks the rows once: a row gives a campaign
 * day for x and a value, plain or accumulated, for y. Days become positions through EstadoDibujo,
 * so DibujaEjeMeses must have set the day axis first. The running value and the pen position carry
 * over between rows, which makes their order matter.
 */
#include "dibujacurva.h"

#include "core/bdparcelas.h"
#include "core/calendario.h"
#include "core/clima.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/lienzo.h"
#include "platform/bdatos.h"

#include <QRegularExpression>

#include <cmath>

namespace {

constexpr short kAnioMedio = 1111;

// Column names are joined into the SQL text, where a placeholder cannot stand, so they may hold
// only letters, digits and underscores.
bool EsNombreColumna(const QString &nombre)
{
    static const QRegularExpression patron(QStringLiteral("^[A-Za-z0-9_]+$"));
    return patron.match(nombre).hasMatch();
}

QString ColumnaDato(int n)
{
    return QStringLiteral("DATO") + QString::number(n);
}

} // namespace

// The average year wraps round as one of 366 days. With D0 245, day 245 gives 1, day 366 gives 122
// and day 1 gives 1 - 245 + 367 = 123, so the count runs on across New Year.
short DiaClimaCampania(short Anio, short DiaJul, short AnioCurva, short D0)
{
    if (Anio == kAnioMedio)
        return short(DiaJul >= D0 ? DiaJul - D0 + 1 : DiaJul - D0 + 367);
    const short campania = AnioCampania(DiaJul, Anio);
    if (campania < AnioCurva)
        return 0;
    if (campania > AnioCurva)
        return 400;
    return DiaOrden(DiaJul, Anio);
}

short DibujaCurva(BDatos &BD, const Curva &C, Lienzo &Destino, short ModoSalida, bool OmitirVacia, EstadoDibujo &E,
                  const OpcionesGrafica &O)
{
    // A flat scale has no height per unit: its values lie on the bottom edge.
    const double k = C.Max_C != C.Min_C ? E.AltoGraf / double(C.Max_C - C.Min_C) : 0.0;
    const short d0 = FechaADiaJul(Globales::FechaIniCamp, C.Año_C, QString());
    // With a plot 300 high and a range of 0 to 100, k is 3 and value 50 lies 150 above the bottom
    // edge.
    auto Y = [&](double v) { return E.ArribaGraf + E.AltoGraf - (v - C.Min_C) * k; };
    // Lengths fixed in screen pixels keep their size on paper.
    const double px = ModoSalida == Papel ? 15.0 : 1.0;

    Recordset rs;
    QString columna;
    const bool muestreo = C.TipoDat_C == 3;
    if (muestreo) {
        columna = ColumnaDato(C.NoDato_C);
        if (C.NoDato_C < 1 || !BD.ExisteColumna(QStringLiteral("D_MUESTREOS"), columna))
            return 0;
        QString sql = QStringLiteral("SELECT * FROM D_MUESTREOS WHERE CODPROVINCIA = ? AND CODTERMINO = ? "
                                     "AND CODPARCELA = ? AND CAMPAÑA = ? AND TIPOMUESTREO = ? AND ")
                      + columna + QStringLiteral(" >= 0 ");
        QVariantList valores{C.CodProv_C, C.CodTerm_C, C.CodParc_C, C.Año_C, C.CodMuestr_C};
        // This bound is the inverse of dia(): with d0 245 and a start on campaign day 10, rows
        // from DIAOR2 254 are read, and 254 - 245 + 1 is day 10 again.
        if (C.DiaIniAcum_C > 0) {
            sql += QStringLiteral("AND DIAOR2 >= ? ");
            valores.append(C.DiaIniAcum_C + d0 - 1);
        }
        sql += QStringLiteral(" ORDER BY DIAJUT ASC");
        rs = BD.AbreStatic(sql, valores);
    } else {
        BDatos &bdClima = BDTablasClima(BD);
        // On climate curves CodMuestr_C holds the column name and CodTerm_C the station code.
        columna = C.CodMuestr_C;
        if (!EsNombreColumna(columna) || !bdClima.ExisteColumna(QStringLiteral("DATOS"), columna))
            return 0;
        short anioIni = C.Año_C;
        short diaIni = d0;
        if (C.DiaIniAcum_C > 0) {
            // The year comes from the end of FechaIniAcum_C but the day and month from
            // DiaIniAcum_C, so both fields must describe the same start.
            anioIni = short(C.FechaIniAcum_C.right(4).toInt());
            diaIni = FechaADiaJul(FechaDeOrden(C.DiaIniAcum_C, C.Año_C, 2).left(5), anioIni, QString());
        }
        QString sql = QStringLiteral("SELECT ANIO, DIAJUL, ") + columna + QStringLiteral(" FROM DATOS WHERE CODESTAC = ? AND ")
                      + columna + QStringLiteral(" > -50 AND ((ANIO = ? AND DIAJUL >= ?) ");
        QVariantList valores{C.CodTerm_C, anioIni, diaIni};
        // A start already in the second calendar year needs one range only, so just the bracket is
        // closed.
        if (anioIni > C.Año_C) {
            sql += QStringLiteral(") ");
        } else {
            // The next calendar year up to the campaign's last day.
            sql += QStringLiteral("OR (ANIO = ? AND DIAJUL < ?)) ");
            const short siguiente = C.Año_C == kAnioMedio ? kAnioMedio : short(C.Año_C + 1);
            valores.append(siguiente);
            valores.append(C.Año_C == kAnioMedio ? d0 : FechaADiaJul(Globales::FechaIniCamp, siguiente, QString()));
        }
        // A sum depends on the order of its rows. In the average year both halves carry ANIO 1111,
        // so for a campaign that spans New Year, sorting by ANIO and DIAJUL would put January
        // first.
        sql += C.TipoDat_C == 4 || (C.Año_C == kAnioMedio && C.DiaIniAcum_C > 0)
                   ? QStringLiteral(" ORDER BY DIAJUT")
                   : QStringLiteral(" ORDER BY ANIO, DIAJUL ASC");
        rs = bdClima.AbreStatic(sql, valores);
    }

    const short cuenta = short(rs.RecordCount());
    if (OmitirVacia && cuenta == 0)
        return 0;

    const int grosor = C.Grosor_C < 2 ? C.Grosor_C : C.Grosor_C * E.MultGrosorGraf;
    Destino.SetDrawWidth(grosor);
    // Type 15 keeps a column number in Trazo_C, not a pen style.
    if (C.TipoGraf_C < 15)
        Destino.SetDrawStyle(C.Trazo_C);
    if (ModoSalida == Pantalla)
        Destino.Recorta(E.IzqGraf, E.ArribaGraf, E.AnchoGraf, E.AltoGraf);

    const QColor color = ColorDeValor(C.Color_C);
    double a = 0;
    int c = 0;
    auto dia = [&]() -> double {
        if (muestreo)
            return rs.Field(QStringLiteral("DIAOR2")).toInt() - d0 + 1;
        return DiaClimaCampania(short(rs.Field(QStringLiteral("ANIO")).toInt()),
                                short(rs.Field(QStringLiteral("DIAJUL")).toInt()), C.Año_C, d0);
    };
    // Without a start day the value is replaced, not added; a threshold of -100 means a plain sum.
    // With threshold 10, the values 12, 8 and 15 bring a to 2, 2 and 7. Type 7 shows only
    // presence, so a positive value becomes 1.
    auto acumula = [&]() {
        const double v = rs.Field(columna).toFloat();
        if (C.DiaIniAcum_C < 1)
            a = v;
        else if (C.Umbral_C == -100.0f)
            a += v;
        else if (v > C.Umbral_C)
            a += v - C.Umbral_C;
        if (C.TipoGraf_C == 7 && a > 0)
            a = 1;
    };
    // An absent column, a null and an empty text give 0 with hay false, which tells them from a
    // real zero.
    auto valor = [&](int n, bool &hay) {
        const QString col = ColumnaDato(n);
        const QVariant v = rs.HasField(col) ? rs.Field(col) : QVariant();
        hay = !v.isNull() && !v.toString().isEmpty();
        return hay ? v.toDouble() : 0.0;
    };

    double penX = Destino.CurrentX();
    double penY = Destino.CurrentY();
    double r = 0;
    // The first row sets the pen's start. An accumulated curve then moves on, because the loop
    // would add that row twice; a plain one can meet it again, since its value is just replaced.
    if ((C.TipoGraf_C == 0 || C.TipoGraf_C == 7) && !rs.Eof()) {
        const double n = dia();
        acumula();
        penX = E.L(n) + E.AnchoDiaGraf / 2.0;
        penY = Y(a);
        if (C.TipoGraf_C == 7) {
            // The datum number chooses the strip: at 12 per strip, datum 2 lies 24 pixels lower on
            // screen and 360 twips lower on paper.
            r = C.NoDato_C * (Globales::NoCultivoActual == 12 ? 10 : 12) * px;
            penY += r;
        }
        if (C.DiaIniAcum_C > 0)
            rs.MoveNext();
    }

    for (; !rs.Eof(); rs.MoveNext()) {
        if (muestreo)
            ++c;
        const double n = dia();
        acumula();
        const double x = std::nearbyint(E.L(n) + E.AnchoDiaGraf / 2.0);
        const double y = Y(a);
        switch (C.TipoGraf_C) {
        case 0:
            Destino.Linea(penX, penY, x, y, color);
            penX = x;
            penY = y;
            break;
        case 1: {
            Destino.SetFillStyle(C.Relleno_C);
            Destino.SetFillColor(color);
            // Bars of one day with different Posic_C stand apart: on day 10, with Posic_C 1 and
            // Grosor_C 3, the bar starts at L(11) + 3.
            const double n2 = n + C.Posic_C;
            const double s = double(C.Posic_C) * C.Grosor_C;
            Destino.Caja(E.L(n2) + s, y, E.L(n2 + 1) + s, Y(0), color);
            Destino.SetForeColor(Qt::black);
            if (O.OpcBoolGraf[1] && C.TipoDat_C == 4) {
                AplicaFuente(Destino, O.FuentesGraf[3]);
                const QString fecha = FechaDeOrden(short(n2), C.Año_C, 2);
                Destino.SetCurrentX(E.L(n2) + s - Destino.TextWidth(fecha) / 2);
                Destino.SetCurrentY(y - Destino.TextHeight(QStringLiteral("X")));
                Destino.Imprime(fecha, false);
            }
            break;
        }
        case 7: {
            Destino.SetFillStyle(0);
            Destino.SetFillColor(color);
            // Above thickness 2 the mark starts at its own day; otherwise it runs on from the end
            // of the previous one as a band.
            if (C.Grosor_C > 2)
                penX = x;
            penY = y + r;
            const double x2 = c == 1 ? x + 5 * px : x;
            Destino.Caja(penX, penY, x2, y + r + (6 + C.Grosor_C) * px, color);
            penX = x2;
            if (C.Grosor_C == 5) {
                Destino.SetDrawWidth(2 * E.MultGrosorGraf);
                Destino.Linea(x - 4 * px, y + r + 2 * px, x, y + r - 6 * px, color);
                Destino.Linea(x + 5 * px, y + r + 2 * px, x, y + r - 6 * px, color);
                Destino.SetDrawWidth(C.Grosor_C * E.MultGrosorGraf);
            }
            break;
        }
        case 11:
        case 13: {
            bool hay = false;
            // The columns come in pairs, height then width. With NoDato_C 5, type 11 takes the
            // height from DATO4 and the width from DATO5; type 13 takes them from DATO5 and DATO6.
            const double p = valor(C.NoDato_C + C.TipoGraf_C - 12, hay);
            const double alto = C.TipoGraf_C == 13 ? a : p;
            const double ancho = C.TipoGraf_C == 13 ? p : a;
            const double aspecto = ancho > 0 ? alto / ancho : 0.1;
            Destino.SetFillStyle(0);
            Destino.SetFillColor(ColorGrafica(10));
            Destino.Elipse(x, Y(alto / 2), alto * k / 2, Destino.ForeColor(), aspecto);
            break;
        }
        case 15: {
            double T = 0;
            double B = 0;
            // Trazo_C and Posic_C are the first and last column of the set. With DATO1 to DATO3 at
            // 10, 30 and 40, T is 80; for DATO2, B is 10 and a is 30, so its box goes from 12.5 to
            // 50 percent.
            for (int i = C.Trazo_C; i <= C.Posic_C; ++i) {
                bool hay = false;
                const double v = valor(i, hay);
                if (!hay)
                    continue;
                T += v;
                if (i < C.NoDato_C)
                    B += v;
            }
            // A record whose set adds up to nothing has no shares to stack.
            if (T == 0)
                break;
            Destino.SetFillStyle(0);
            Destino.SetFillColor(color);
            const double base = E.ArribaGraf + E.AltoGraf;
            Destino.Caja(E.L(n), base - B * 100 / T * k, E.L(n + 1), base - (a + B) * 100 / T * k, Qt::black);
            break;
        }
        default:
            break;
        }
    }
    rs.Close();
    Destino.SetFillStyle(1);
    Destino.SetDrawStyle(0);
    if (ModoSalida == Pantalla) {
        Destino.QuitaRecorte();
        if (E.NumEscalas[1] < 4 && C.TipoGraf_C != 7)
            DibujaEscala(C.Min_C, C.Max_C, color, Destino, ModoSalida, E, O);
    }
    return cuenta;
}
