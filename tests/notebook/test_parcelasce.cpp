/*
 * Checks how a notebook's parcels are listed, how their records are summed up as text, and how
 * their parcel numbers are checked. Each test changes the sample database through EnParcelas where
 * it needs to, then calls the query functions and compares the rows, result codes or messages.
 * LlenaParcelasCE and CompruebaCodParcCE take the same notebook, campaign and cycle, so several
 * tests run both on the same selection. The cycle test also depends on the global CultivoAct, and
 * the numbering test on the log of shown messages, which it clears for each case.
 */
#include "pruebacuaderno.h"

#include "dialogs/totalesopc.h"
#include "notebook/datosce.h"
#include "notebook/parcelasce.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

using namespace Globales;

namespace {

using ParcelasCE = PruebaCuaderno;

} // namespace

TEST_F(ParcelasCE, ListaConColumnasDeRegistrosYFaltas)
{
    QList<FilaVista> filas;
    QString faltas;
    // The result is not a row count: these three rows give -2, the single row of the quoted-name
    // test also gives -2, and a notebook without parcels gives 0.
    EXPECT_EQ(LlenaParcelasCE(bd, kCuaderno1, 2023, 1, true, filas, faltas), -2);
    ASSERT_EQ(filas.size(), 3);
    // Unnumbered parcels first (Null sorts first), then by number.
    EXPECT_EQ(filas.at(0).textos.at(0), QStringLiteral("-"));
    EXPECT_EQ(filas.at(1).textos.at(0), QStringLiteral("    01"));
    // The row key is "~", the campaign year and the parcel code joined without separators.
    EXPECT_EQ(filas.at(1).clave, QStringLiteral("~2023") + kCerro);
    // The first nine columns describe the parcel and the record columns follow them, so mid(9)
    // keeps just the latter.
    const QStringList cerro = filas.at(1).textos.mid(9);
    EXPECT_EQ(cerro, (QStringList{QStringLiteral("1 Aplicacion"), QStringLiteral("2 Fertilizaciones"),
                                  QStringLiteral("FALTA"), QStringLiteral("FALTA")}));
    const QStringList llano = filas.at(2).textos.mid(9);
    EXPECT_EQ(llano, (QStringList{NoAplicaMayus, NoAplicaMayus, QString(), QStringLiteral("5000")}));
    // One flag string covers the whole list, not one parcel: Cerro has records in its first two
    // record columns, yet all four flags are set.
    EXPECT_EQ(faltas, QStringLiteral("1111"));

    // Without the record columns the flags stay clear.
    EXPECT_EQ(LlenaParcelasCE(bd, kCuaderno1, 2023, 1, false, filas, faltas), -2);
    EXPECT_EQ(filas.at(1).textos.size(), 9);
    EXPECT_EQ(faltas, QStringLiteral("0000"));
    EXPECT_EQ(LlenaParcelasCE(bd, kCuaderno2, 2023, 1, true, filas, faltas), 0);
    // The list still held the rows of the previous call, so this also shows that the output is
    // emptied before it is filled.
    EXPECT_TRUE(filas.isEmpty());
    EXPECT_EQ(faltas, QStringLiteral("0000"));
}

TEST_F(ParcelasCE, TextoFichasCuentaRegistrosSinMarcadores)
{
    EnParcelas({QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CAMPAÑA, TIPOMUESTREO, DATOCLAVE) VALUES ('%1', 2023, "
                               "'TRATFA0', '~No Aplica')")
                    .arg(kLlano)});
    // The label is passed in the singular and the function forms the plural: one record gives "1
    // Aplicacion", two give "2 Fertilizaciones". With nothing to count the text is NoAplicaMayus,
    // as for Cerro in 2024, since records of 2023 do not count for another campaign.
    struct Caso {
        QString parcela, tipo, etiqueta, esperado;
        short campania;
    } casos[] = {
        {kCerro, QStringLiteral("TRATFA0"), QStringLiteral("Aplicacion"), QStringLiteral("1 Aplicacion"), 2023},
        // A record without DATOCLAVE counts.
        {kCerro, QStringLiteral("FERTILI"), QStringLiteral("Fertilizacion"), QStringLiteral("2 Fertilizaciones"), 2023},
        {kCerro, QStringLiteral("TRATFA0"), QStringLiteral("Aplicacion"), NoAplicaMayus, 2024},
        // A placeholder stored by an older file does not.
        {kLlano, QStringLiteral("TRATFA0"), QStringLiteral("Aplicacion"), NoAplicaMayus, 2023},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TextoFichasCE(bd, c.tipo, c.etiqueta, c.parcela, c.campania), c.esperado) << c.tipo.toStdString();
}

TEST_F(ParcelasCE, CompruebaNumerosRepetidosYQueFaltan)
{
    // The expected result counts warnings, not parcels. A repeated number plus a missing one gives
    // 2, while a Null and an empty number share one warning and give 1.
    struct Caso {
        const char *nombre;
        QStringList sentencias;
        short anomalias;
        QStringList mensajes;
    } casos[] = {
        {"uno sin numero", {}, 1,
         {QStringLiteral("Algunas parcelas no tienen relleno el dato \rCODIGO PARCELA EN CUADERNO DE EXPLOTACIÓN")}},
        {"repetido y sin numero", {QStringLiteral("UPDATE D_PARCELAS SET DATO6 = '01' WHERE DATO1 = 'Llano'")}, 2,
         {QStringLiteral("Las parcelas, Cerro, Llano tienen el mismo CODIGO DE PARCELA EN C. EXPLOTACIÓN = 01"),
          QStringLiteral("Algunas parcelas no tienen relleno el dato \rCODIGO PARCELA EN CUADERNO DE EXPLOTACIÓN")}},
        {"vacio y nulo avisan una vez", {QStringLiteral("UPDATE D_PARCELAS SET DATO6 = '' WHERE DATO1 = 'Llano'")}, 1,
         {QStringLiteral("Algunas parcelas no tienen relleno el dato \rCODIGO PARCELA EN CUADERNO DE EXPLOTACIÓN")}},
        {"todos numerados", {QStringLiteral("UPDATE D_PARCELAS SET DATO6 = '03' WHERE DATO1 = 'Vega'")}, 0, {}},
    };
    for (const Caso &c : casos) {
        // The cases share one database, so Vega and Llano go back to their starting numbers first.
        // Otherwise the '01' given to Llano in the second case would carry over into the later
        // ones.
        EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET DATO6 = Null WHERE DATO1 = 'Vega'"),
                    QStringLiteral("UPDATE D_PARCELAS SET DATO6 = '02' WHERE DATO1 = 'Llano'")});
        EnParcelas(c.sentencias);
        // Without this the messages of earlier cases would still be in the list compared below.
        Mensajes::LimpiaGuion();
        EXPECT_EQ(CompruebaCodParcCE(bd, kCuaderno1, 2023, 1), c.anomalias) << c.nombre;
        EXPECT_EQ(TextosMostrados(), c.mensajes) << c.nombre;
    }
}

TEST_F(ParcelasCE, NombreConComillaEnElCuadernoNoCambiaLaConsulta)
{
    // A single quote ends a string literal in SQL, so the UPDATE doubles each one to store this
    // exact name. The lookups must treat the name as one value: only Vega matches, not every
    // parcel.
    const QString raro = QStringLiteral("AN/23-00012-23-O'1' OR '1'='1");
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET DATO5 = 'AN/23-00012-23-O''1'' OR ''1''=''1' WHERE DATO1 = 'Vega'")});
    QList<FilaVista> filas;
    QString faltas;
    EXPECT_EQ(LlenaParcelasCE(bd, raro, 2023, 1, true, filas, faltas), -2);
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas.at(0).textos.at(2), QStringLiteral("Vega"));
    // Vega has no number, so the one anomaly shows that this check finds the same parcel as the
    // list.
    EXPECT_EQ(CompruebaCodParcCE(bd, raro, 2023, 1), 1);
}

TEST_F(ParcelasCE, FechaDeInundacion)
{
    // The third marker stands for a whole SQL value, so the caller supplies the quotes itself and
    // can also pass Null.
    const QString opc = QStringLiteral("INSERT INTO D_OPC (CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, DIAJES, "
                                       "TIPOMUESTREO, DATO1) VALUES ('23', '050', '%1', 2023, %2, 'MNJAGUA', %3)");
    EnParcelas({opc.arg(QStringLiteral("A"), QStringLiteral("2023130"), QStringLiteral("'Siembra en agua'")),
                opc.arg(QStringLiteral("A"), QStringLiteral("2023140"), QStringLiteral("Null")),
                opc.arg(QStringLiteral("B"), QStringLiteral("2023150"), QStringLiteral("'Inundación'"))});
    // Parcel A has two records, and the date comes from the one marked 'Siembra en agua': day 130
    // of 2023 is 120 + 10, that is 10 May.
    EXPECT_EQ(FechaInundacion(bd, QStringLiteral("23"), QStringLiteral("050"), QStringLiteral("A"), 2023, 2),
              QStringLiteral("10/05/2023"));
    // A parcel with a water record that yields no date gives "Sin dato", while parcel C, with no
    // record at all, gives an empty string. Callers can tell the two apart.
    EXPECT_EQ(FechaInundacion(bd, QStringLiteral("23"), QStringLiteral("050"), QStringLiteral("B"), 2023, 1),
              QStringLiteral("Sin dato"));
    EXPECT_EQ(FechaInundacion(bd, QStringLiteral("23"), QStringLiteral("050"), QStringLiteral("C"), 2023, 1), QString());
}

TEST_F(ParcelasCE, CiclosDeHorticolas)
{
    CultivoAct = QStringLiteral("Horticolas");
    const QString parcela = QStringLiteral(
        "INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CODPARCELA_old, ANIO, DATO1, DATO5, "
        "DATO6) VALUES ('%1', '23', '050', '%2', 10, 2023, '%3', 'AN/23-00012-23-0002', %4)");
    // The three parcels share the notebook and the number '01' and differ in the ending of their
    // codes, -001 or -002, which matches the cycle that selects them.
    EnParcelas({parcela.arg(QStringLiteral("23-050-000-00004-00-001"), QStringLiteral("000-00004-00-001"),
                            QStringLiteral("Huerta 1"), QStringLiteral("'01'")),
                parcela.arg(QStringLiteral("23-050-000-00005-00-002"), QStringLiteral("000-00005-00-002"),
                            QStringLiteral("Huerta 2"), QStringLiteral("'01'")),
                parcela.arg(QStringLiteral("23-050-000-00006-00-002"), QStringLiteral("000-00006-00-002"),
                            QStringLiteral("Huerta 2b"), QStringLiteral("'01'"))});
    // Repeated numbers are looked for within one cycle. Cycle 2 holds two parcels numbered 01 and
    // reports one anomaly, whereas Huerta 1 has the same number in cycle 1 and causes none.
    struct Caso {
        short ciclo;
        QStringList nombres;
        short anomalias;
    } casos[] = {
        {1, {QStringLiteral("Huerta 1")}, 0},
        {2, {QStringLiteral("Huerta 2"), QStringLiteral("Huerta 2b")}, 1},
        {3, {}, 0},
        // Outside 1..3 is cycle 1.
        {0, {QStringLiteral("Huerta 1")}, 0},
    };
    for (const Caso &c : casos) {
        QList<FilaVista> filas;
        QString faltas;
        LlenaParcelasCE(bd, kCuaderno2, 2023, c.ciclo, false, filas, faltas);
        QStringList nombres;
        for (const FilaVista &f : filas)
            nombres << f.textos.at(2);
        // Huerta 2 and Huerta 2b have the same number, so their order in the list is not what is
        // being tested; sorting by name keeps the comparison stable.
        nombres.sort();
        EXPECT_EQ(nombres, c.nombres) << c.ciclo;
        EXPECT_EQ(CompruebaCodParcCE(bd, kCuaderno2, 2023, c.ciclo), c.anomalias) << c.ciclo;
    }
}
