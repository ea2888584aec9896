/*
 * Checks the placeholder records that mark parcels with nothing to declare as "No Aplica", and the
 * dates and periods they depend on. The fixture lists the notebook's parcels,
 * CreaRegistrosNoAplica builds placeholders from that list, and queries through OrigenOPCCE read
 * them together with the stored operations. Closing the connection or calling
 * BorraRegistrosNoAplica makes OrigenOPCCE name the plain D_OPC table again. The period tests set
 * the global campaign settings before each group of calls, because the default period and the
 * placeholder date depend on them.
 */
#include "pruebacuaderno.h"

#include "core/bdparcelas.h"
#include "notebook/noaplicace.h"
#include "notebook/parcelasce.h"
#include "notebook/periodoce.h"
#include "platform/mensajes.h"

using namespace Globales;

namespace {

class NoAplicaCE : public PruebaCuaderno
{
protected:
    QList<FilaVista> Parcelas()
    {
        QList<FilaVista> filas;
        QString faltas;
        LlenaParcelasCE(bd, kCuaderno1, 2023, 1, true, filas, faltas);
        return filas;
    }
    // The placeholders the sheets see, as "parcel|type|DIAJES|CAMPAÑA".
    QStringList Vistos()
    {
        // Reading through OrigenOPCCE rather than D_OPC is what makes placeholders held outside
        // the table visible. The same query therefore shows them before a cleanup and must come
        // back empty after it.
        return Filas(QStringLiteral("SELECT CODIGOPT, TIPOMUESTREO, DIAJES, CAMPAÑA, DATO2, DATO7 FROM ")
                     + OrigenOPCCE(bd) + QStringLiteral(" WHERE DATOCLAVE = '~No Aplica' ORDER BY CODIGOPT, TIPOMUESTREO"));
    }
};

} // namespace

TEST_F(NoAplicaCE, MarcadoresEnMemoriaSinDuplicarNiQuedarTrasUnFallo)
{
    // Two parcels times two record types give the four placeholders. Cerro is absent because it
    // already has records of both types. 2023183 is the year followed by the day of the year: day
    // 183 of 2023 is 2 July.
    const QStringList esperados{
        kLlano + QStringLiteral("|FERTILI|2023183|2023|FERTIR|9"), kLlano + QStringLiteral("|TRATFA0|2023183|2023|~|~"),
        kVega + QStringLiteral("|FERTILI|2023183|2023|FERTIR|9"), kVega + QStringLiteral("|TRATFA0|2023183|2023|~|~")};
    const QDate dia = FechaMediaPeriodo(QDate(2023, 1, 1), QDate(2023, 12, 31));
    EXPECT_EQ(CreaRegistrosNoAplica(bd, Parcelas(), dia, 2023), 4);
    EXPECT_EQ(Vistos(), esperados);
    // Printed twice: the second preparation replaces the first.
    EXPECT_EQ(CreaRegistrosNoAplica(bd, Parcelas(), dia, 2023), 4);
    EXPECT_EQ(Vistos(), esperados);
    // Never stored: the parcels' own records and counts do not see them.
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_OPC WHERE DATOCLAVE = '~No Aplica'")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(TextoFichasCE(bd, QStringLiteral("TRATFA0"), QStringLiteral("Aplicacion"), kVega, 2023), NoAplicaMayus);
    // The sheets' join of parcels and operations finds them with the notebook's parcels.
    EXPECT_EQ(Filas(QStringLiteral("SELECT D_PARCELAS.DATO1, D_OPC.TIPOMUESTREO FROM D_PARCELAS INNER JOIN ")
                    + OrigenOPCCE(bd)
                    + QStringLiteral(" ON D_PARCELAS.ANIO = D_OPC.CAMPAÑA AND D_PARCELAS.CODIGOPT = D_OPC.CODIGOPT "
                                     "WHERE D_OPC.TIPOMUESTREO LIKE 'TRATFA*' ORDER BY D_PARCELAS.DATO1")),
              (QStringList{QStringLiteral("Cerro|TRATFA0"), QStringLiteral("Llano|TRATFA0"), QStringLiteral("Vega|TRATFA0")}));

    // A crash ends the connection: nothing of them is left in the file.
    bd.Cerrar();
    // After reopening, the source must be the bare table again, and the empty result then proves
    // that no placeholder was written to disk.
    ASSERT_EQ(bd.Abrir(RutaParcelas(), QString()), 1);
    EXPECT_EQ(OrigenOPCCE(bd), QStringLiteral("D_OPC"));
    EXPECT_TRUE(Vistos().isEmpty());
}

TEST_F(NoAplicaCE, CerrarBorraMarcadoresYLosQueGuardabanArchivosAntiguos)
{
    // This placeholder goes straight into the table, so the cleanup has two places to clear: the
    // stored row and the ones created next.
    EnParcelas({QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CAMPAÑA, TIPOMUESTREO, DATOCLAVE) VALUES ('%1', 2023, "
                               "'TRATFA0', '~No Aplica')")
                    .arg(kVega)});
    CreaRegistrosNoAplica(bd, Parcelas(), QDate(2023, 7, 2), 2023);
    BorraRegistrosNoAplica(bd);
    EXPECT_EQ(OrigenOPCCE(bd), QStringLiteral("D_OPC"));
    EXPECT_TRUE(Vistos().isEmpty());
    // The four remaining rows are ordinary operations: the cleanup must delete by marker and leave
    // the user's records alone.
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_OPC")), QStringList{QStringLiteral("4")});
}

TEST_F(NoAplicaCE, PeriodoYDiaDeLosMarcadores)
{
    // The mean 45474.5 of 01/01/2024 and 31/12/2024 goes to the even day.
    EXPECT_EQ(FechaMediaPeriodo(QDate(2024, 1, 1), QDate(2024, 12, 31)), QDate(2024, 7, 1));
    // Halves round to the even serial day, not always up or down. Here 45292 and 45295 average
    // 45293.5, which goes up to 45294, 3 January; the next case averages 45294.5 and goes down to
    // the same day.
    EXPECT_EQ(FechaMediaPeriodo(QDate(2024, 1, 1), QDate(2024, 1, 4)), QDate(2024, 1, 3));
    EXPECT_EQ(FechaMediaPeriodo(QDate(2024, 1, 2), QDate(2024, 1, 5)), QDate(2024, 1, 3));
    EXPECT_EQ(FechaMediaPeriodo(QDate(2024, 1, 2), QDate(2024, 1, 6)), QDate(2024, 1, 4));
    EXPECT_EQ(FechaMediaPeriodo(QDate(2024, 3, 5), QDate(2024, 3, 5)), QDate(2024, 3, 5));

    // The last case has no agreement set, and its default period spans two years, from 1 July of
    // the year before to 30 June of the year after.
    struct Caso {
        QString convenio, inicio;
        bool desplazada;
        short anio;
        QDate desde, hasta;
    } casos[] = {
        {QStringLiteral("Operador"), QStringLiteral("01/01"), false, 2024, QDate(2024, 1, 1), QDate(2024, 12, 31)},
        {QStringLiteral("Operador"), QStringLiteral("01/10"), true, 2021, QDate(2021, 10, 1), QDate(2022, 9, 30)},
        {QString(), QStringLiteral("01/01"), false, 2021, QDate(2020, 7, 1), QDate(2022, 6, 30)},
    };
    for (const Caso &c : casos) {
        TipoConvenio = c.convenio;
        FechaIniCamp = c.inicio;
        CampDesplazada = c.desplazada;
        QDate d, h;
        PeriodoPorDefecto(c.anio, d, h);
        EXPECT_EQ(d, c.desde) << c.anio;
        EXPECT_EQ(h, c.hasta) << c.anio;
    }
    // A period reaching past the campaign dates its placeholders inside it.
    TipoConvenio = QStringLiteral("Operador");
    FechaIniCamp = QStringLiteral("01/01");
    CampDesplazada = false;
    // The period is first cut to 1 July to 31 December 2023, whose middle is 1 October. The uncut
    // middle would fall in 2024, outside the campaign.
    EXPECT_EQ(FechaNoAplicaCE(QDate(2023, 7, 1), QDate(2025, 6, 30), 2023), QDate(2023, 10, 1));
    EXPECT_EQ(FechaNoAplicaCE(QDate(2023, 1, 1), QDate(2023, 12, 31), 2023), QDate(2023, 7, 2));
    // With no day in common with the campaign there is nothing to cut to, so the period's own
    // middle is used.
    EXPECT_EQ(FechaNoAplicaCE(QDate(2025, 1, 1), QDate(2025, 1, 3), 2023), QDate(2025, 1, 2));
}

TEST_F(NoAplicaCE, ComprobacionDelPeriodo)
{
    int ini = 7, fin = 8;
    EXPECT_FALSE(CompruebaPeriodo(QDate(2021, 3, 15), QDate(2021, 3, 14), ini, fin));
    // A rejected period must leave both outputs untouched, so the sum is still 7 + 8.
    EXPECT_EQ(ini + fin, 15);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados().at(0).texto,
              QStringLiteral("La fecha final de periodo debe ser mayor o igual a la fecha inicial"));
    // A period of a single day is valid. 15 March 2021 is day 31 + 28 + 15 = 74, hence 2021074.
    EXPECT_TRUE(CompruebaPeriodo(QDate(2021, 3, 15), QDate(2021, 3, 15), ini, fin));
    EXPECT_EQ(ini, 2021074);
    EXPECT_EQ(fin, 2021074);
    EXPECT_TRUE(CompruebaPeriodo(QDate(2024, 1, 1), QDate(2024, 12, 31), ini, fin));
    EXPECT_EQ(fin, 2024366);
}

TEST_F(NoAplicaCE, FichasMarcadasPorDefecto)
{
    // AUMEXPL UPEXPL EXPLMAQ RELPARC PTAYZPR TRATAM TRATA2 RIEGO
    QList<bool> marcadas;
    // Sheet numbers start at 1 and follow the order of the names above; just the eighth, RIEGO,
    // starts unmarked.
    for (int i = 1; i <= 8; ++i)
        marcadas << FichaMarcadaPorDefecto(i, 7, 6);
    EXPECT_EQ(marcadas, (QList<bool>{true, true, true, true, true, true, true, false}));
}
