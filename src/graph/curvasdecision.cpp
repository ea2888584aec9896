/*
 * Turns a stored decision set into curves, operation series and header text for the graph window.
 * LeeFilasDecision loads the rows in order, DibujaDecision walks them once and drives the window
 * through PasosDecision, and the parcel text it returns is meant for the second line that
 * CabeceraDecision fills. Row order matters, because a harvest row affects the forecast rows after
 * it. Each choice in the window must be made before the call that adds its curve or series.
 */
#include "curvasdecision.h"

#include "core/diascampania.h"
#include "core/valortabla.h"
#include "platform/bdatos.h"
#include "platform/mensajes.h"

#include "grafica.h"

// Looks up the decision's TIPO first and uses it as the name of a further decision whose rows are
// added. One query with OR conditions fetches them all, so a row comes once even if two conditions
// match it.
std::vector<FilaDecision> LeeFilasDecision(BDatos &Aux, const QString &Decision)
{
    const QString tipo = LeeValorTabla(Aux, QStringLiteral("B_DECISIONES"), QStringLiteral("DECISION"), Decision,
                                       QString(), QString(), 0, QStringLiteral("TIPO"));
    QString sql = QStringLiteral("SELECT * FROM X_DECISIONES WHERE DECISION = ? OR DECISION = 'ZZZ'");
    QVariantList valores{Decision};
    if (!tipo.isEmpty()) {
        sql += QStringLiteral(" OR DECISION = ?");
        valores << tipo;
    }
    sql += QStringLiteral(" ORDER BY NORDEN ASC");
    std::vector<FilaDecision> filas;
    for (Recordset rs = Aux.AbreStatic(sql, valores); !rs.Eof(); rs.MoveNext()) {
        FilaDecision f;
        f.TipoDato = rs.Text(QStringLiteral("TIPODATO"));
        f.DeAnio = short(rs.Field(QStringLiteral("DEAÑO")).toInt());
        f.NoMuestreo = short(rs.Field(QStringLiteral("NoMUESTREO")).toInt());
        const QVariant datos = rs.Field(QStringLiteral("DATOS"));
        // Kept apart because toString() gives "" for Null too, and DibujaDecision treats a Null
        // label differently from an empty one.
        f.DatosNulo = datos.isNull();
        f.Datos = datos.toString();
        filas.push_back(f);
    }
    return filas;
}

namespace {

// Says a limit once for the whole set.
struct Limite {
    int Maximo;
    QString Aviso;
    bool Dicho = false;
    bool Lleno(int n)
    {
        // With a maximum of 125, a count of 124 still leaves room and 125 is full.
        if (n < Maximo)
            return false;
        if (!Dicho)
            Mensajes::MsgBox(Aviso, Mensajes::vbInformation);
        // Set at the first full answer, so later rows are skipped without another message.
        Dicho = true;
        return true;
    }
};

} // namespace

QString DibujaDecision(const std::vector<FilaDecision> &Filas, const SeleccionGrafica &S, PasosDecision &P)
{
    Limite curvas{Grafica::MaxCurvas, QStringLiteral("El máximo de curvas representadas está limitado a 125")};
    Limite series{Grafica::MaxSeries,
                  QStringLiteral("El máximo de series de operaciones representadas está limitado a 20")};
    // Holds the result of the latest "RECOLEC" row; a "PREVREC" row that comes before it is still
    // drawn.
    bool cosecha = false;
    QString parcela;
    for (const FilaDecision &f : Filas) {
        if (f.TipoDato == QLatin1String("MUESTREO")) {
            if (curvas.Lleno(P.NumCurvas()))
                continue;
            P.ListaMuestreos();
            if (f.DeAnio != 0) {
                // The offset is added to the selected year: 2024 with DeAnio -1 asks for the
                // campaign of 2023.
                const short r = P.EligeCampania(EtiquetaCampania(QString::number(S.AnioSel + f.DeAnio)));
                if (r != 1) {
                    // With 0 the window may have been left without the parcel, so the starting
                    // campaign is chosen again before the next row. With -1 the list was empty and
                    // there is nothing to undo.
                    if (r == 0)
                        P.VuelveACampania();
                    continue;
                }
            }
            if (P.EligeMuestreo(f.NoMuestreo) > 0)
                for (int i = 1; i <= f.Datos.size(); ++i) {
                    // Datos is a row of flags in which position i stands for datum i: "0101" asks
                    // for data 2 and 4. The flag is tested first so that an unflagged datum is
                    // never selected in the window.
                    if (f.Datos[i - 1] != u'1' || !P.EligeDato(short(i)))
                        continue;
                    // Leaves only the inner loop, so the return to the starting campaign below
                    // still takes place.
                    if (curvas.Lleno(P.NumCurvas()))
                        break;
                    P.AnadeCurvaMuestreo(f.NoMuestreo, short(i), f.DeAnio);
                }
            if (f.DeAnio != 0)
                P.VuelveACampania();
        } else if (f.TipoDato == QLatin1String("CLIMA")) {
            if (curvas.Lleno(P.NumCurvas()))
                continue;
            // The station must be chosen before its year, and the year before any climate datum.
            if (P.EligeEstacion() == 0) {
                Mensajes::MsgBox(QStringLiteral("No hay Estación Climática asociada. Puede asociar una en la ficha "
                                                "Datos Parcela"),
                                 Mensajes::vbInformation);
                continue;
            }
            const QString anio = S.AnioSel == 1111 ? QStringLiteral("MEDIA") : S.CampaniaSel;
            if (P.EligeAnioEstacion(anio) == 0) {
                Mensajes::MsgBox(QStringLiteral("No hay datos de la campaña ") + S.CampaniaSel
                                     + QStringLiteral(" para la Estación Climática asociada."),
                                 Mensajes::vbInformation);
                continue;
            }
            for (int i = 1; i <= f.Datos.size(); ++i) {
                if (f.Datos[i - 1] != u'1' || !P.EligeDatoClima(short(i)))
                    continue;
                if (curvas.Lleno(P.NumCurvas()))
                    break;
                P.AnadeCurvaClima(short(i));
            }
        } else if (f.TipoDato == QLatin1String("OPC")) {
            const QString codigo = f.Datos;
            if (codigo == QLatin1String("PREVREC") && cosecha)
                continue;
            // The limit is checked first, so a full graph leaves the operation list untouched.
            // Both 0 (not listed) and -1 (empty list) skip the row.
            if (series.Lleno(P.NumSeries()) || P.EligeOperacion(codigo) <= 0)
                continue;
            const short r = P.AnadeSerieOperaciones();
            // Only a series that was really added counts as harvest; if the parcel has none, the
            // forecast is drawn.
            if (codigo == QLatin1String("RECOLEC"))
                cosecha = r == 1;
        } else if (f.TipoDato == QLatin1String("PARCELA")) {
            // In these rows NoMuestreo is the number of a DATO column of the parcel, not a
            // sampling type.
            const QString valor = P.DatoParcela(f.NoMuestreo);
            if (valor.isEmpty())
                continue;
            // Goes before each part, so the parts stay separated. Label "Sup:" and value "3,5"
            // give "   Sup: 3,5" with DeAnio 0 and "   3,5 Sup:" with 1; with other values of
            // DeAnio a labelled row adds nothing.
            const QString blancos = QStringLiteral("   ");
            if (f.DatosNulo)
                parcela += blancos + valor;
            else if (f.DeAnio == 0)
                parcela += blancos + f.Datos + QLatin1Char(' ') + valor;
            else if (f.DeAnio == 1)
                parcela += blancos + valor + QLatin1Char(' ') + f.Datos;
        }
    }
    return parcela;
}

void CabeceraDecision(std::array<Cabecera, 3> &C, const QString &Decision, const QString &Especie,
                      const QString &TextoParcela, const QString &Termino, const QString &Parcela,
                      const QString &Campania)
{
    for (Cabecera &c : C) {
        // Runs before the font settings, so that bold and size 10 are what remains.
        IniciaCabecera(c);
        c.Fuent.Negrita_F = true;
        c.Fuent.Tamaño_F = 10;
    }
    C[0].Tex = QStringLiteral("Toma Decisiones ") + Decision + QStringLiteral("   ") + Especie;
    C[1].Tex = TextoParcela;
    C[2].Tex = Termino + QStringLiteral("   Parc: ") + Parcela + QStringLiteral("   Campaña: ") + Campania;
}
