/*
 * Checks how the stored rows of a decision become curves, series, messages and header text. A
 * recording double takes the place of the graph window: DibujaDecision walks the rows and calls
 * it, its fields decide the answers, and the list of steps it leaves is compared with the expected
 * one. A table of cases covers samplings, climate and operations, a separate test covers the
 * parcel header, and the last one reads rows back from the auxiliary database. Globals and the
 * shown messages outlive a case, so they are reset before each one.
 */
#include "cultivoprueba.h"
#include "mensajesmostrados.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "graph/curvasdecision.h"
#include "platform/mensajes.h"

#include <QMap>
#include <QSet>

#include <functional>

namespace {

// The graph window as a decision set sees it: each call is written down,
// each selection answers as set.
class VentanaAnotada : public PasosDecision
{
public:
    // What EligeCampania answers; 0 stands for a season that is not listed, and then no sampling
    // of that row is drawn.
    short campania = 1;
    QSet<short> muestreos{2};
    QSet<short> datos{1, 2, 3, 4};
    // 1 when the parcel's station is selected and 0 when the parcel has none, which brings a
    // message and no climate curve. With -1, the empty station list, the year is still asked for
    // and the curve drawn.
    short estacion = 1;
    QSet<QString> aniosEstacion{QStringLiteral("2024"), QStringLiteral("MEDIA")};
    // Climate data are numbered from 1 up to this value; a higher number is refused.
    int datosClima = 11;
    QMap<QString, short> operaciones;  // listed codes and what adding their series gives
    QMap<short, QString> parcela;
    int curvas = 0;
    int series = 0;
    QStringList pasos;

    void ListaMuestreos() override {}
    // The step is noted before answering, so a season that is not listed still leaves its trace.
    short EligeCampania(const QString &c) override
    {
        pasos << QStringLiteral("campaña ") + c;
        return campania;
    }
    // Expected after every change of season, even one that was not found, so that later rows work
    // on the selected season again.
    void VuelveACampania() override { pasos << QStringLiteral("vuelve"); }
    // This and EligeDato leave no step: a refusal shows only as a missing M step.
    short EligeMuestreo(short n) override { return muestreos.contains(n) ? 1 : 0; }
    bool EligeDato(short n) override { return datos.contains(n); }
    // The step reads type, datum and year offset, as in M2.4@0. The count grows with each curve,
    // so a case can reach the limit while it is drawing.
    void AnadeCurvaMuestreo(short t, short n, short d) override
    {
        pasos << QStringLiteral("M%1.%2@%3").arg(t).arg(n).arg(d);
        ++curvas;
    }
    short EligeEstacion() override { return estacion; }
    short EligeAnioEstacion(const QString &a) override
    {
        pasos << QStringLiteral("estación ") + a;
        return aniosEstacion.contains(a) ? 1 : 0;
    }
    bool EligeDatoClima(short i) override { return i >= 1 && i <= datosClima; }
    void AnadeCurvaClima(short i) override
    {
        pasos << QStringLiteral("C%1").arg(i);
        ++curvas;
    }
    // Remembers the code for AnadeSerieOperaciones, which gets no argument; a refused code leaves
    // the earlier selection in place.
    short EligeOperacion(const QString &c) override
    {
        if (!operaciones.contains(c))
            return 0;
        m_operacion = c;
        return 1;
    }
    // A result of 0 is noted but adds nothing to the series count, as for an operation without
    // records.
    short AnadeSerieOperaciones() override
    {
        const short r = operaciones.value(m_operacion);
        pasos << QStringLiteral("O%1=%2").arg(m_operacion).arg(r);
        series += r;
        return r;
    }
    // A number missing from the map gives an empty text, the case of a datum without value.
    QString DatoParcela(short n) override { return parcela.value(n); }
    int NumCurvas() const override { return curvas; }
    int NumSeries() const override { return series; }

private:
    QString m_operacion;
};

// A null datos gives a row marked as null with an empty text, which keeps a database Null apart
// from an empty string.
FilaDecision Fila(const char *tipo, short deAnio, short numero, const char *datos)
{
    FilaDecision f;
    f.TipoDato = QString::fromUtf8(tipo);
    f.DeAnio = deAnio;
    f.NoMuestreo = numero;
    f.DatosNulo = datos == nullptr;
    f.Datos = datos ? QString::fromUtf8(datos) : QString();
    return f;
}

const QString Max125 = QStringLiteral("El máximo de curvas representadas está limitado a 125");
const QString Max20 = QStringLiteral("El máximo de series de operaciones representadas está limitado a 20");

class CurvasDecisionPrueba : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        Globales::CampDesplazada = false;
    }
};

} // namespace

TEST_F(CurvasDecisionPrueba, CadaFilaDibujaLoQueNombraYLosArreglosDeCadaCaso)
{
    // prepara runs after the defaults of the loop are set, so it can change the window's answers,
    // the selection or the globals for its case alone.
    struct Caso {
        const char *nombre;
        std::vector<FilaDecision> filas;
        std::function<void(VentanaAnotada &, SeleccionGrafica &)> prepara;
        QStringList pasos;
        QStringList mensajes;
    };
    const auto nada = [](VentanaAnotada &, SeleccionGrafica &) {};
    // In samplings and climate the position of each 1 in the text is the number of a datum: "0101"
    // gives 2 and 4, and "1110000000001" marks 1, 2, 3 and 13, of which a window listing only 1
    // and 3 draws those two. The year offset is added to 2024, so -1 asks for 2023, and +1 with
    // split seasons for 2025-26. At the curve limit, 123 plus two makes 125; the remaining marks
    // and the two later rows draw nothing and the message appears once.
    const Caso casos[] = {
        {"datos marcados en su orden", {Fila("MUESTREO", 0, 2, "0101")}, nada, {"M2.2@0", "M2.4@0"}, {}},
        {"un dato no listado no elige otro",
         {Fila("MUESTREO", 0, 2, "1110000000001")},
         [](VentanaAnotada &v, SeleccionGrafica &) { v.datos = {1, 3}; },
         {"M2.1@0", "M2.3@0"},
         {}},
        {"tipo de muestreo sin registros", {Fila("MUESTREO", 0, 5, "11")}, nada, {}, {}},
        {"campaña anterior listada", {Fila("MUESTREO", -1, 2, "1")}, nada, {"campaña 2023", "M2.1@-1", "vuelve"}, {}},
        {"campaña anterior no listada",
         {Fila("MUESTREO", -1, 2, "1")},
         [](VentanaAnotada &v, SeleccionGrafica &) { v.campania = 0; },
         {"campaña 2023", "vuelve"},
         {}},
        {"campaña partida",
         {Fila("MUESTREO", 1, 2, "1")},
         [](VentanaAnotada &, SeleccionGrafica &) { Globales::CampDesplazada = true; },
         {"campaña 2025-26", "M2.1@1", "vuelve"},
         {}},
        {"límite de 125 curvas dicho una vez",
         {Fila("MUESTREO", 0, 2, "1111"), Fila("CLIMA", 0, 0, "1"), Fila("MUESTREO", 0, 2, "1")},
         [](VentanaAnotada &v, SeleccionGrafica &) { v.curvas = 123; },
         {"M2.1@0", "M2.2@0"},
         {Max125}},
        {"límite de 20 series dicho una vez",
         {Fila("OPC", 0, 0, "TRATFA0"), Fila("OPC", 0, 0, "RECOLEC")},
         [](VentanaAnotada &v, SeleccionGrafica &) {
             // Already at the limit, so the first operation is refused before its series is added,
             // and the second brings no further message.
             v.series = 20;
             v.operaciones = {{"TRATFA0", 1}, {"RECOLEC", 1}};
         },
         {},
         {Max20}},
        {"clima de la campaña", {Fila("CLIMA", 0, 0, "101")}, nada, {"estación 2024", "C1", "C3"}, {}},
        {"un dato de clima no listado no elige otro",
         {Fila("CLIMA", 0, 0, "111")},
         [](VentanaAnotada &v, SeleccionGrafica &) { v.datosClima = 2; },
         {"estación 2024", "C1", "C2"},
         {}},
        {"MEDIA para la parcela media sin campaña partida",
         {Fila("CLIMA", 0, 0, "1")},
         [](VentanaAnotada &, SeleccionGrafica &s) {
             // With 1111 as the year the station is asked for MEDIA rather than for a year.
             s.AnioSel = 1111;
             s.CampaniaSel = "1111";
         },
         {"estación MEDIA", "C1"},
         {}},
        {"MEDIA para la parcela media con campaña partida",
         {Fila("CLIMA", 0, 0, "1")},
         [](VentanaAnotada &, SeleccionGrafica &s) {
             // Here the season text differs from the plain year, yet MEDIA must still be chosen.
             s.AnioSel = 1111;
             s.CampaniaSel = "1111-12";
         },
         {"estación MEDIA", "C1"},
         {}},
        {"estación sin la campaña",
         {Fila("CLIMA", 0, 0, "1"), Fila("MUESTREO", 0, 2, "1")},
         [](VentanaAnotada &v, SeleccionGrafica &) { v.aniosEstacion.clear(); },
         {"estación 2024", "M2.1@0"},
         {"No hay datos de la campaña 2024 para la Estación Climática asociada."}},
        {"parcela sin estación",
         {Fila("CLIMA", 0, 0, "1"), Fila("MUESTREO", 0, 2, "1")},
         [](VentanaAnotada &v, SeleccionGrafica &) { v.estacion = 0; },
         {"M2.1@0"},
         {"No hay Estación Climática asociada. Puede asociar una en la ficha Datos Parcela"}},
        {"lista de estaciones vacía",
         {Fila("CLIMA", 0, 0, "1")},
         [](VentanaAnotada &v, SeleccionGrafica &) { v.estacion = -1; },
         {"estación 2024", "C1"},
         {}},
        {"previsión tras la cosecha dibujada",
         {Fila("OPC", 0, 0, "RECOLEC"), Fila("OPC", 0, 0, "PREVREC")},
         [](VentanaAnotada &v, SeleccionGrafica &) { v.operaciones = {{"RECOLEC", 1}, {"PREVREC", 1}}; },
         {"ORECOLEC=1"},
         {}},
        {"previsión sin registros de cosecha",
         {Fila("OPC", 0, 0, "RECOLEC"), Fila("OPC", 0, 0, "PREVREC")},
         [](VentanaAnotada &v, SeleccionGrafica &) { v.operaciones = {{"RECOLEC", 0}, {"PREVREC", 1}}; },
         {"ORECOLEC=0", "OPREVREC=1"},
         {}},
        {"previsión tras otra serie",
         {Fila("OPC", 0, 0, "TRATFA0"), Fila("OPC", 0, 0, "PREVREC")},
         [](VentanaAnotada &v, SeleccionGrafica &) { v.operaciones = {{"TRATFA0", 1}, {"PREVREC", 1}}; },
         {"OTRATFA0=1", "OPREVREC=1"},
         {}},
        {"previsión tras una campaña hallada",
         {Fila("MUESTREO", -1, 2, "1"), Fila("OPC", 0, 0, "PREVREC")},
         [](VentanaAnotada &v, SeleccionGrafica &) { v.operaciones = {{"PREVREC", 1}}; },
         {"campaña 2023", "M2.1@-1", "vuelve", "OPREVREC=1"},
         {}},
        {"operación que la lista no ofrece", {Fila("OPC", 0, 0, "PODA")}, nada, {}, {}},
        {"fila de otro tipo", {Fila("OTRO", 0, 2, "1")}, nada, {}, {}},
    };
    for (const Caso &c : casos) {
        Mensajes::LimpiaGuion();
        // The split season case leaves this set to true, and it changes the season texts of later
        // cases.
        Globales::CampDesplazada = false;
        VentanaAnotada v;
        SeleccionGrafica s;
        s.AnioSel = 2024;
        s.CampaniaSel = "2024";
        c.prepara(v, s);
        // No case has PARCELA rows, so the returned header text stays empty.
        EXPECT_EQ(DibujaDecision(c.filas, s, v), QString()) << c.nombre;
        // The whole list is compared, so an extra step or a different order fails too. That is how
        // PREVREC is seen to be skipped once RECOLEC has drawn a series (ORECOLEC=1), but drawn
        // when RECOLEC added 0 or when the earlier series was another operation.
        EXPECT_EQ(v.pasos, c.pasos) << c.nombre;
        EXPECT_EQ(TextosMostrados(), c.mensajes) << c.nombre;
    }
}

// The second header line: each parcel datum after three blanks, its label
// before or after the value; an empty datum adds nothing.
TEST_F(CurvasDecisionPrueba, LosDatosDeLaParcelaComponenLaSegundaLineaDeCabecera)
{
    VentanaAnotada v;
    // The year offset of a PARCELA row places the label: 0 puts it before the value ("Variedad:
    // Picual"), 1 after it ("12,5 ha"), and with 2 the datum is left out although it has the value
    // "x". Number 1 has a null label, so its value stands alone, and number 30 has no value.
    v.parcela = {{1, "Parcela Baeza 1"}, {20, "Picual"}, {8, "12,5"}, {9, "x"}};
    const std::vector<FilaDecision> filas{Fila("PARCELA", 0, 1, nullptr), Fila("PARCELA", 0, 20, "Variedad:"),
                                          Fila("PARCELA", 1, 8, "ha"), Fila("PARCELA", 2, 9, "otro"),
                                          Fila("PARCELA", 0, 30, "Vacío:")};
    SeleccionGrafica s;
    EXPECT_EQ(DibujaDecision(filas, s, v), "   Parcela Baeza 1   Variedad: Picual   12,5 ha");
    EXPECT_TRUE(v.pasos.isEmpty());

    std::array<Cabecera, 3> c;
    // Values other than the expected ones, to show that CabeceraDecision overwrites the alignment
    // and colour already there.
    c[0].JustifTex = 1;
    c[1].ColorTex = 255;
    CabeceraDecision(c, "Control de Prays", "Olivo", "   Parcela Baeza 1", "Baeza", "Parcela Baeza 1", "2024");
    EXPECT_EQ(c[0].Tex, "Toma Decisiones Control de Prays   Olivo");
    EXPECT_EQ(c[1].Tex, "   Parcela Baeza 1");
    EXPECT_EQ(c[2].Tex, "Baeza   Parc: Parcela Baeza 1   Campaña: 2024");
    for (const Cabecera &l : c) {
        EXPECT_TRUE(l.Fuent.Negrita_F);
        EXPECT_EQ(l.Fuent.Tamaño_F, 10);
        EXPECT_EQ(l.JustifTex, 2);
        EXPECT_EQ(l.ColorTex, 0);
    }
}

class FilasDecision : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"), false);
    }
};

// A decision's rows, its further decision's and every decision's, in
// NORDEN order; a name with a quote is only a name.
TEST_F(FilasDecision, LaDecisionSuTipoYLasDeTodasEnSuOrden)
{
    // The NORDEN values go in as 3, 2, 1, 0, so insertion order cannot pass for the sorted one.
    // The third column links 'Riego d''otoño' to 'Base', and the rows under 'ZZZ' belong to every
    // decision. 'Otra' has the lowest NORDEN and would come first if its row slipped into a
    // result.
    EnAuxiliar({"DELETE FROM B_DECISIONES", "DELETE FROM X_DECISIONES",
                "INSERT INTO B_DECISIONES VALUES ('Riego d''otoño', 'Base', 'Olivo', 1)",
                "INSERT INTO B_DECISIONES VALUES ('Base', Null, 'Olivo', 2)",
                "INSERT INTO B_DECISIONES VALUES ('Otra', Null, 'Olivo', 3)",
                "INSERT INTO X_DECISIONES VALUES ('Riego d''otoño', 3, 'CLIMA', Null, Null, '1')",
                "INSERT INTO X_DECISIONES VALUES ('Base', 2, 'MUESTREO', -1, 2, '01')",
                "INSERT INTO X_DECISIONES VALUES ('ZZZ', 1, 'PARCELA', 1, 8, Null)",
                "INSERT INTO X_DECISIONES VALUES ('Otra', 0, 'OPC', Null, Null, 'RECOLEC')"});
    // Writes each row as one text, with ~ for null data, so that Null and an empty string do not
    // look alike. The Null year and sampling number of the CLIMA row are expected as 0.
    const auto texto = [](const std::vector<FilaDecision> &filas) {
        QStringList t;
        for (const FilaDecision &f : filas)
            t << QStringLiteral("%1 %2 %3 %4").arg(f.TipoDato).arg(f.DeAnio).arg(f.NoMuestreo).arg(f.DatosNulo ? "~" : f.Datos);
        return t;
    };
    EXPECT_EQ(texto(LeeFilasDecision(Globales::BDAux, "Riego d'otoño")),
              (QStringList{"PARCELA 1 8 ~", "MUESTREO -1 2 01", "CLIMA 0 0 1"}));
    // 'Base' has no further decision, so only its own row and the common one come back.
    EXPECT_EQ(texto(LeeFilasDecision(Globales::BDAux, "Base")), (QStringList{"PARCELA 1 8 ~", "MUESTREO -1 2 01"}));
    // No decision has this name, so only the common row is left. If the quote closed the SQL text,
    // the condition would hold for every row and those of the other decisions would appear as
    // well.
    EXPECT_EQ(texto(LeeFilasDecision(Globales::BDAux, "x' OR 'a'='a")), QStringList{"PARCELA 1 8 ~"});
}
