/*
 * Checks the functions that fill lists and combos from the catalogues and the parcel database, by
 * comparing the entries left in a ListaMemoria with those expected. Each test puts its own data on
 * top of the fixture, fills a list and reads it back with Entradas. The longest tests concern the
 * values already stored in a datum of an operation, narrowed by place, campaign, period or mark of
 * the parcels. Those lists are asked for again once indexes or many more parcels are added, and
 * the answers have to stay the same.
 */
#include "core/listamemoria.h"
#include "test_llenabases.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "model/catalogos.h"
#include "model/llenalistas.h"
#include "platform/mensajes.h"

#include <sqlite3.h>

using namespace Globales;

namespace {

// Shortens the operation lines of the first test. Later tests call AltaRegistro themselves because
// they need other places and campaigns.
class LlenaListas : public PruebaListas
{
protected:
    // Place 46-250 and campaign 2021 are fixed. otros holds FIELD=value pairs separated by a bar,
    // with the quotes of text values included, and may be empty.
    void AltaOPC(const QString &parc, short dia, const QString &tipo, const QString &otros)
    {
        AltaRegistro(QStringLiteral("D_OPC"), QStringLiteral("46"), QStringLiteral("250"), parc, 2021, 2021, dia, tipo, otros);
    }
};

} // namespace

TEST_F(LlenaListas, TratamientosDelDia)
{
    AltaOPC(QStringLiteral("A1"), 100, QStringLiteral("TRATFP1"), QStringLiteral("DATO4='X'"));
    // With neither DATO1 nor DATO4, this line must give no entry.
    AltaOPC(QStringLiteral("A1"), 100, QStringLiteral("TRATFP2"), QString());
    // Sixty characters, ten more than the 50 at which the listed text is cut.
    AltaOPC(QStringLiteral("A1"), 100, QStringLiteral("TRATFP3"), QStringLiteral("DATO1='") + QString(60, QLatin1Char('p')) + QLatin1Char('\''));
    AltaOPC(QStringLiteral("A1"), 100, QStringLiteral("TRATFA0"), QStringLiteral("DATO1='Orden 7'|DATO4='Y'"));
    AltaOPC(QStringLiteral("A1"), 101, QStringLiteral("TRATFA0"), QStringLiteral("DATO1='Orden 8'"));
    AltaParcela(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("A1"), 2021, QStringLiteral("Huerta"));

    ListaMemoria lista(ListaMemoria::Caja);
    // The result tells whether something was found and is no count: two treatments are listed and
    // it is still 1. 410 takes the product lines and puts a dash before DATO4, so a line with only
    // that datum gives " - X".
    EXPECT_EQ(LlenaListaTratamDia(bd, lista, 410, QStringLiteral("46"), QStringLiteral("250"), 2021, QStringLiteral("A1"), 100), 1);
    QStringList e = Entradas(lista);
    EXPECT_EQ(e.takeFirst(), QStringLiteral("(Sin dato - Borrar dato)"));
    // The order of the treatments is left open; only the entry for no datum has a fixed place, the
    // first.
    e.sort();
    EXPECT_EQ(e, (QStringList{QStringLiteral(" - X"), QString(50, QLatin1Char('p'))}));

    // 411 reads the TRATFA0 line instead and shows DATO1 alone, leaving out its DATO4. Orden 8
    // belongs to day 101 and stays out, and nothing of the earlier filling remains.
    EXPECT_EQ(LlenaListaTratamDia(bd, lista, 411, QStringLiteral("46"), QStringLiteral("250"), 2021, QStringLiteral("A1"), 100), 1);
    EXPECT_EQ(Entradas(lista), (QStringList{QStringLiteral("(Sin dato - Borrar dato)"), QStringLiteral("Orden 7")}));

    // The entry that clears the datum is offered even on a day without lines, though the result is
    // then 0.
    EXPECT_EQ(LlenaListaTratamDia(bd, lista, 410, QStringLiteral("46"), QStringLiteral("250"), 2021, QStringLiteral("A1"), 200), 0);
    EXPECT_EQ(Entradas(lista), QStringList{QStringLiteral("(Sin dato - Borrar dato)")});
}

TEST_F(LlenaListas, TiposDeOperacionConSusPosiciones)
{
    // trat lets in TRATFA0 and TRATFP1, x lets in XVENTA and incid lets in INCID01.
    struct Caso {
        bool trat, x, incid;
        QStringList esperado;
    };
    // The datum is the position in the whole catalogue, not in the filtered list. With the three
    // flags off, positions 2, 3, 7 and 8 are skipped, so Abonado is second in the combo but keeps
    // its 4.
    const QList<Caso> casos{
        {false, false, false,
         {QStringLiteral("Siembra=1"), QStringLiteral("Abonado=4"), QStringLiteral("Riego=5"), QStringLiteral("Laboreo=6"),
          QStringLiteral("Recolección=9")}},
        {true, true, true,
         {QStringLiteral("Siembra=1"), QStringLiteral("Tratamiento=2"), QStringLiteral("Producto 1=3"), QStringLiteral("Abonado=4"),
          QStringLiteral("Riego=5"), QStringLiteral("Laboreo=6"), QStringLiteral("Venta=7"), QStringLiteral("Incidencia=8"),
          QStringLiteral("Recolección=9")}},
        {false, true, false,
         {QStringLiteral("Siembra=1"), QStringLiteral("Abonado=4"), QStringLiteral("Riego=5"), QStringLiteral("Laboreo=6"),
          QStringLiteral("Venta=7"), QStringLiteral("Recolección=9")}},
    };
    for (const Caso &c : casos) {
        ListaMemoria combo;
        LlenaComboTiposOPC(combo, c.trat, c.x, c.incid);
        EXPECT_EQ(Entradas(combo, true), c.esperado);
        EXPECT_EQ(combo.ListIndex(), 0);
    }
    ListaMemoria combo;
    // This list takes both XVENTA and INCID01, again with their catalogue positions as data.
    LlenaComboIncidencias(combo);
    EXPECT_EQ(Entradas(combo, true), (QStringList{QStringLiteral("Venta=7"), QStringLiteral("Incidencia=8")}));
    EXPECT_EQ(combo.ListIndex(), 0);

    // Element 0 is left empty because the types are counted from 1, so the number set below is 2
    // although the list has three elements.
    CatalogoAnalisis = {{}, {QStringLiteral("SUELO"), QStringLiteral("Análisis de suelo")},
                        {QStringLiteral("AGUA"), QStringLiteral("Análisis de agua")}};
    NumTiposRegistro[4] = 2;
    // The combo still holds the two incidents, so the filling has to empty it first.
    LlenaComboTiposAnalisis(combo);
    EXPECT_EQ(Entradas(combo), (QStringList{QStringLiteral("Análisis de suelo"), QStringLiteral("Análisis de agua")}));
    EXPECT_EQ(combo.ListIndex(), 0);
}

TEST_F(LlenaListas, Decisiones)
{
    // The rows go in against their NORDEN, so Esperar can come first only if the filling sorts by
    // that column.
    EnAuxiliar({QStringLiteral("CREATE TABLE B_DECISIONES (DECISION TEXT(50), NORDEN SHORT)"),
                QStringLiteral("INSERT INTO B_DECISIONES VALUES ('Tratar', 2)"),
                QStringLiteral("INSERT INTO B_DECISIONES VALUES ('Esperar', 1)")});
    ListaMemoria combo;
    EXPECT_EQ(LlenaComboDecisiones(BDAux, combo), 2);
    EXPECT_EQ(Entradas(combo), (QStringList{QStringLiteral("Esperar"), QStringLiteral("Tratar")}));
}

TEST_F(LlenaListas, DatosDeUnaTablaDeDescripcion)
{
    // The first rows below carry the shorter Algod and are still expected for this key, while
    // those of Otros have to stay out.
    CultivoBD = QStringLiteral("Algodon");
    EnComun({
        QStringLiteral("INSERT INTO X_PARCELAS (NoCULTIVO, CULTIVO, CODDATO, PAGINA, NORDEN, DESCDATO, TIPOENTRADA, LISTAABIERTA, "
                       "CAMPOBUSCA) VALUES (0, 'Algod', 'P07', 1, 2, 'Variedad', 1, True, True)"),
        QStringLiteral("INSERT INTO X_PARCELAS (NoCULTIVO, CULTIVO, CODDATO, PAGINA, NORDEN, DESCDATO, TIPOENTRADA, LISTAABIERTA, "
                       "CAMPOBUSCA) VALUES (0, 'Algod', 'P03', 1, 1, 'Superficie', 1, False, True)"),
        QStringLiteral("INSERT INTO X_PARCELAS (NoCULTIVO, CULTIVO, CODDATO, PAGINA, NORDEN, DESCDATO, TIPOENTRADA, LISTAABIERTA, "
                       "CAMPOBUSCA) VALUES (0, 'Algod', 'P12', 2, 1, 'PLAGA principal', 1, True, False)"),
        QStringLiteral("INSERT INTO X_PARCELAS (NoCULTIVO, CULTIVO, CODDATO, PAGINA, NORDEN, DESCDATO, TIPOENTRADA, LISTAABIERTA, "
                       "CAMPOBUSCA) VALUES (18, 'Otros', 'P05', 1, 1, 'Variedad', 1, True, True)"),
        QStringLiteral("INSERT INTO X_PARCELAS (NoCULTIVO, CULTIVO, CODDATO, PAGINA, NORDEN, DESCDATO, TIPOENTRADA, LISTAABIERTA, "
                       "CAMPOBUSCA) VALUES (18, 'Otros', 'P06', 1, 2, 'Cultivo', 1, True, True)"),
        QStringLiteral("INSERT INTO X_OPCcmn (NoCULTIVO, TIPOMUESTREO, CODDATO, NORDEN, DESCDATO, TIPOENTRADA, LISTAABIERTA) "
                       "VALUES (0, 'RIEGO', 3, 1, 'Sistema', 1, True)"),
        QStringLiteral("INSERT INTO X_OPCcmn (NoCULTIVO, TIPOMUESTREO, CODDATO, NORDEN, DESCDATO, TIPOENTRADA, LISTAABIERTA) "
                       "VALUES (0, 'RIEGO', 5, 2, 'PLAGA 2', 1, True)"),
        QStringLiteral("INSERT INTO X_APLIC_LA (NoCULTIVO, TIPOMUESTREO, CODDATO, DESCDATO, LISTAABIERTA) "
                       "VALUES (0, 'TRATFP1', 4, 'APLICACIÓN 1', True)"),
    });
    ListaMemoria combo;
    // The fourth argument names the yes/no column that chooses the rows. P03 and P07 have
    // CAMPOBUSCA set and come in NORDEN order, and the datum is the number in the code, 7 for P07.
    // With false as second argument nothing is left selected.
    EXPECT_EQ(LlenaComboCamposDatos(combo, false, QStringLiteral("X_PARCELAS"), QStringLiteral("CAMPOBUSCA"), QString()), 1);
    EXPECT_EQ(Entradas(combo, true), (QStringList{QStringLiteral("Superficie=3"), QStringLiteral("Variedad=7")}));
    EXPECT_EQ(combo.ListIndex(), -1);
    // LISTAABIERTA leaves P07 and P12. P12 has the lower NORDEN, 1 against 2, but lies on page 2,
    // so the page decides before NORDEN. Its text begins with PLAGA and is replaced by the general
    // PLAGAS.
    EXPECT_EQ(LlenaComboCamposDatos(combo, true, QStringLiteral("X_PARCELAS"), QStringLiteral("LISTAABIERTA"), QString()), 1);
    EXPECT_EQ(Entradas(combo, true), (QStringList{QStringLiteral("Variedad=7"), QStringLiteral("PLAGAS=12")}));
    EXPECT_EQ(combo.ListIndex(), 0);

    // For the operation tables the last argument limits the rows to one TIPOMUESTREO.
    EXPECT_EQ(LlenaComboCamposDatos(combo, true, QStringLiteral("X_OPCcmn"), QStringLiteral("LISTAABIERTA"), QStringLiteral("RIEGO")), 1);
    EXPECT_EQ(Entradas(combo, true), (QStringList{QStringLiteral("Sistema=3"), QStringLiteral("PLAGAS=5")}));
    // APLICACIÓN 1 is also replaced by a general name, while its CODDATO 4 is kept as the datum.
    EXPECT_EQ(LlenaComboCamposDatos(combo, true, QStringLiteral("X_APLIC_LA"), QStringLiteral("LISTAABIERTA"), QStringLiteral("TRATFP1")), 1);
    EXPECT_EQ(Entradas(combo, true), QStringList{QStringLiteral("OBJETO APLICACIÓN=4")});
    // LABOREO has no data rows, so the result is 0 and the entry of the call before is gone.
    EXPECT_EQ(LlenaComboCamposDatos(combo, true, QStringLiteral("X_OPCcmn"), QStringLiteral("LISTAABIERTA"), QStringLiteral("LABOREO")), 0);
    EXPECT_EQ(combo.ListCount(), 0);

    // In the multi-crop key the variety data belong to perennial parcels only.
    CultivoBD = QStringLiteral("Otros");
    // P05 is the variety datum of these rows, and with ANUAL it disappears although its CAMPOBUSCA
    // is set.
    TipoCultivoParcela = QStringLiteral("ANUAL");
    LlenaComboCamposDatos(combo, true, QStringLiteral("X_PARCELAS"), QStringLiteral("CAMPOBUSCA"), QString());
    EXPECT_EQ(Entradas(combo, true), QStringList{QStringLiteral("Cultivo=6")});
    TipoCultivoParcela = QStringLiteral("PANUAL");
    LlenaComboCamposDatos(combo, true, QStringLiteral("X_PARCELAS"), QStringLiteral("CAMPOBUSCA"), QString());
    EXPECT_EQ(Entradas(combo, true), (QStringList{QStringLiteral("Variedad=5"), QStringLiteral("Cultivo=6")}));
}

TEST_F(LlenaListas, ValoresQueYaTieneUnDato)
{
    // Goteo is stored in two parcels and has to be listed once. The empty DATO5 of A4 must give no
    // entry.
    AltaParcela(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("A1"), 2021, QStringLiteral("Huerta"), QStringLiteral("DATO5='Goteo'"));
    AltaParcela(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("A2"), 2021, QStringLiteral("Campo"), QStringLiteral("DATO5='Goteo'"));
    AltaParcela(QStringLiteral("46"), QStringLiteral("001"), QStringLiteral("A3"), 2022, QStringLiteral("Secano"), QStringLiteral("DATO5='Pie'"));
    AltaParcela(QStringLiteral("46"), QStringLiteral("001"), QStringLiteral("A4"), 2022, QStringLiteral("Nada"), QStringLiteral("DATO5=''"));
    ListaMemoria combo;
    // Province -1, an empty municipality and campaign 0 set no limit, so Pie of 2022 is listed
    // beside Goteo of 2021.
    LlenaComboValoresDatoParc(bd, combo, QStringLiteral("DATO5"), QStringLiteral("-1"), QString(), 0);
    QStringList e = Entradas(combo);
    e.sort();
    EXPECT_EQ(e, (QStringList{QStringLiteral("Goteo"), QStringLiteral("Pie")}));
    LlenaComboValoresDatoParc(bd, combo, QStringLiteral("DATO5"), QStringLiteral("46"), QStringLiteral("250"), 2021);
    EXPECT_EQ(Entradas(combo), QStringList{QStringLiteral("Goteo")});
    // A column the table lacks ends the filling quietly.
    LlenaComboValoresDatoParc(bd, combo, QStringLiteral("DATO5 FROM D_PARCELAS; --"), QString(), QString(), 0);
    // The entry of the call before must be gone too, not left as if it were an answer.
    EXPECT_EQ(combo.ListCount(), 0);

    AltaRegistro(QStringLiteral("D_OPC"), QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("A1"), 2021, 2021, 50,
                 QStringLiteral("RIEGO"), QStringLiteral("DATO2='Manta'"));
    AltaRegistro(QStringLiteral("D_OPC"), QStringLiteral("46"), QStringLiteral("001"), QStringLiteral("A3"), 2022, 2022, 50,
                 QStringLiteral("RIEGO"), QStringLiteral("DATO2='Aspersión'"));
    AltaRegistro(QStringLiteral("D_OPC"), QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("A2"), 2021, 2021, 60,
                 QStringLiteral("LABOREO"), QStringLiteral("DATO2='Arado'"));
    LlenaComboValoresDatoOPC(bd, QStringLiteral("ResOPC"), combo, QStringLiteral("RIEGO"), QStringLiteral("DATO2"),
                             QStringLiteral("46"), QStringLiteral("-11"), 0, 1, QString(), QString(), 0, 0);
    e = Entradas(combo);
    EXPECT_EQ(e.takeFirst(), QStringLiteral("TODO"));
    e.sort();
    EXPECT_EQ(e, (QStringList{QStringLiteral("Aspersión"), QStringLiteral("Manta")}));
    LlenaComboValoresDatoOPC(bd, QStringLiteral("Busca"), combo, QStringLiteral("RIEGO"), QStringLiteral("DATO2"),
                             QStringLiteral("46"), QStringLiteral("001"), 2022, 1, QString(), QString(), 0, 0);
    EXPECT_EQ(Entradas(combo), QStringList{QStringLiteral("Aspersión")});
    // With 2 the parcels are chosen by a datum of their own, here DATO1 equal to Huerta, instead
    // of by place. The period is written as year times 1000 plus day, so 2021050 is day 50 of
    // 2021, and both ends are included, as this one-day period shows.
    LlenaComboValoresDatoOPC(bd, QStringLiteral("Busca"), combo, QStringLiteral("RIEGO"), QStringLiteral("DATO2"),
                             QString(), QString(), 0, 2, QStringLiteral("DATO1"), QStringLiteral("Huerta"), 2021050, 2021050);
    EXPECT_EQ(Entradas(combo), QStringList{QStringLiteral("Manta")});
    // Only A3 is marked, so Manta of A1 drops out although no place or campaign is given.
    Marca(QStringLiteral("46-001-A3"), 2022);
    LlenaComboValoresDatoOPC(bd, QStringLiteral("Marcadas"), combo, QStringLiteral("RIEGO"), QStringLiteral("DATO2"),
                             QString(), QString(), 0, 3, QString(), QString(), 0, 0);
    EXPECT_EQ(Entradas(combo), (QStringList{QStringLiteral("TODO"), QStringLiteral("Aspersión")}));
}

// The search dialog's list: every campaign or one, no place and no period;
// the same values on a database with the indexes by operation type and by
// type and campaign.
TEST_F(LlenaListas, ValoresDeUnDatoDeOperacionParaLaBusqueda)
{
    AltaParcela(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("A1"), 2021, QStringLiteral("Huerta"));
    AltaParcela(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("A1"), 2022, QStringLiteral("Huerta"));
    AltaParcela(QStringLiteral("46"), QStringLiteral("-01"), QStringLiteral("S1"), 2022, QStringLiteral("Sintética"));
    // valor is written as an SQL literal with its own quotes, which lets a line hold an empty text
    // or Null.
    const auto registro = [&](const char *term, const char *parc, short campania, const char *tipo, const char *valor) {
        AltaRegistro(QStringLiteral("D_OPC"), QStringLiteral("46"), QString::fromUtf8(term), QString::fromUtf8(parc),
                     campania, campania, 50, QString::fromUtf8(tipo), QStringLiteral("DATO2=") + QString::fromUtf8(valor));
    };
    registro("250", "A1", 2021, "RIEGO", "'Manta'");
    registro("250", "A1", 2021, "RIEGO", "'MANTA'");
    registro("250", "A1", 2022, "RIEGO", "'Goteo'");
    registro("250", "A1", 2022, "RIEGO", "''");
    registro("250", "A1", 2022, "RIEGO", "Null");
    registro("250", "A1", 2022, "LABOREO", "'Arado'");
    // A1 has no parcel record for 2020, so this value must stay out both when 2020 is asked for
    // and when every campaign is.
    registro("250", "A1", 2020, "RIEGO", "'Sin parcela'");
    registro("-01", "S1", 2022, "RIEGO", "'Sintético'");
    // A value of a real parcel in another campaign, and of a synthetic one in this.
    registro("-01", "S1", 2022, "RIEGO", "'manta'");
    ListaMemoria combo;
    // Sorting without regard to case gives a fixed order whichever spelling of Manta is the one
    // listed.
    const auto valores = [&](short anio) {
        LlenaComboValoresDatoOPC(bd, QStringLiteral("Busca"), combo, QStringLiteral("RIEGO"), QStringLiteral("DATO2"),
                                 QString(), QString(), anio, 3, QString(), QString(), 0, 0);
        QStringList e = Entradas(combo);
        e.sort(Qt::CaseInsensitive);
        return e;
    };
    // The same calls run before and after the index is created, which may change the route of the
    // query but not its answer.
    for (const bool indice : {false, true}) {
        if (indice) {
            IndexaOperacionesPorTipo();
            ASSERT_FALSE(HasFatalFailure());
        }
        const QStringList todas = valores(0);
        // The size is asserted, not just expected, because at() below needs two elements.
        ASSERT_EQ(todas.size(), 2) << indice;
        EXPECT_EQ(todas.at(0), QStringLiteral("Goteo"));
        // Manta and MANTA count as one value. Which spelling is listed is left open, so the
        // comparison is made in upper case.
        EXPECT_EQ(todas.at(1).toUpper(), QStringLiteral("MANTA"));
        EXPECT_EQ(valores(2021).join(QLatin1Char('|')).toUpper(), QStringLiteral("MANTA")) << indice;
        // In 2022 manta stands only on the synthetic parcel, so Goteo is alone.
        EXPECT_EQ(valores(2022), QStringList{QStringLiteral("Goteo")}) << indice;
        EXPECT_EQ(valores(2020), QStringList{}) << indice;
    }
}

TEST_F(LlenaListas, CampoDeLaDescripcionDeUnDato)
{
    EnComun({QStringLiteral("INSERT INTO X_OPCcmn (NoCULTIVO, TIPOMUESTREO, CODDATO, NORDEN, DESCDATO, TIPOENTRADA, LISTAABIERTA) "
                            "VALUES (0, 'RIEGO', 3, 1, 'Sistema', 1, True)"),
             QStringLiteral("INSERT INTO X_OPCcmn (NoCULTIVO, TIPOMUESTREO, CODDATO, NORDEN, DESCDATO, TIPOENTRADA, LISTAABIERTA) "
                            "VALUES (0, 'ANALISI', 2, 1, 'pH', 1, True)")});
    // The number is looked for in the column named by the second argument, and the column named
    // last is returned.
    EXPECT_EQ(LeeCampoXOPC(QStringLiteral("RIEGO"), QStringLiteral("CODDATO"), 3, QStringLiteral("DESCDATO")), QStringLiteral("Sistema"));
    // Here the row is found by NORDEN, and the numeric CODDATO comes back as text.
    EXPECT_EQ(LeeCampoXOPC(QStringLiteral("RIEGO"), QStringLiteral("NORDEN"), 1, QStringLiteral("CODDATO")), QStringLiteral("3"));
    EXPECT_EQ(LeeCampoXOPC(QStringLiteral("ANALISI"), QStringLiteral("CODDATO"), 2, QStringLiteral("DESCDATO")), QStringLiteral("pH"));
    // An unknown type and, below, an unknown number both give an empty text and no error.
    EXPECT_EQ(LeeCampoXOPC(QStringLiteral("NOESTA"), QStringLiteral("CODDATO"), 3, QStringLiteral("DESCDATO")), QString());
    EXPECT_EQ(LeeCampoXOPC(QStringLiteral("RIEGO"), QStringLiteral("CODDATO"), 9, QStringLiteral("DESCDATO")), QString());
}

// The reports' list of the marked parcels: a value once in the collation's
// order, only from marked real parcels, of the campaign and period asked.
TEST_F(LlenaListas, ValoresDeUnDatoDeOperacionDeLasMarcadas)
{
    AltaParcela(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("A1"), 2021, QStringLiteral("Huerta"));
    AltaParcela(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("A1"), 2022, QStringLiteral("Huerta"));
    AltaParcela(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("A2"), 2021, QStringLiteral("Campo"));
    AltaParcela(QStringLiteral("46"), QStringLiteral("-01"), QStringLiteral("S1"), 2021, QStringLiteral("Sintética"));
    // The day is a parameter here because the periods asked for below depend on it.
    const auto registro = [&](const char *term, const char *parc, short campania, short dia, const char *tipo,
                              const char *valor) {
        AltaRegistro(QStringLiteral("D_OPC"), QStringLiteral("46"), QString::fromUtf8(term), QString::fromUtf8(parc),
                     campania, campania, dia, QString::fromUtf8(tipo), QStringLiteral("DATO9=") + QString::fromUtf8(valor));
    };
    // Days 10 and 20 repeat the value. It should be listed once, and a period that leaves out one
    // of the two days still finds it by the other.
    registro("250", "A1", 2021, 10, "TRATFP1", "'Pulgón'");
    registro("250", "A1", 2021, 20, "TRATFP1", "'Pulgón'");
    registro("250", "A1", 2021, 30, "TRATFP1", "'araña'");
    registro("250", "A1", 2021, 40, "TRATFP1", "''");
    registro("250", "A1", 2021, 50, "TRATFP1", "Null");
    registro("250", "A1", 2021, 60, "TRATFP2", "'Mosca'");
    registro("250", "A1", 2022, 10, "TRATFP1", "'Oídio'");
    registro("250", "A2", 2021, 10, "TRATFP1", "'Sin marca'");
    registro("-01", "S1", 2021, 10, "TRATFP1", "'Sintética'");
    Marca(QStringLiteral("46-250-A1"), 2021);
    Marca(QStringLiteral("46-250-A1"), 2022);
    // The synthetic parcel is marked as well, so only its being synthetic can keep its value out.
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET MARCA = True WHERE CODTERMINO = '-01'")});
    ListaMemoria combo;
    // The entries are not sorted here, because the order given by the filling is itself checked.
    const auto valores = [&](const char *modo, short anio, int desde, int hasta) {
        LlenaComboValoresDatoOPC(bd, QString::fromUtf8(modo), combo, QStringLiteral("TRATFP1"), QStringLiteral("DATO9"),
                                 QString(), QString(), anio, 3, QString(), QString(), desde, hasta);
        return Entradas(combo).join(QLatin1Char('|'));
    };
    // araña comes before Oídio although its initial is lower case; a comparison by plain character
    // codes would put it last.
    EXPECT_EQ(valores("Marcadas", 0, 0, 0), QStringLiteral("TODO|araña|Oídio|Pulgón"));
    EXPECT_EQ(valores("Marcadas2", 0, 0, 0), QStringLiteral("araña|Oídio|Pulgón"));
    EXPECT_EQ(valores("Marcadas", 2021, 0, 0), QStringLiteral("TODO|araña|Pulgón"));
    // Pulgón of day 10 falls outside but that of day 20 is inside, and araña on day 30 shows that
    // the last day counts.
    EXPECT_EQ(valores("Marcadas", 2021, 2021015, 2021030), QStringLiteral("TODO|araña|Pulgón"));
    // The period also works with campaign 0: from day 25 to 35 only araña of day 30 is left.
    EXPECT_EQ(valores("Marcadas", 0, 2021025, 2021035), QStringLiteral("TODO|araña"));
    // A case variant on another line of a marked parcel is listed once.
    registro("250", "A1", 2021, 70, "TRATFP1", "'PULGÓN'");
    EXPECT_EQ(valores("Marcadas", 2021, 0, 0).toUpper(), QStringLiteral("TODO|ARAÑA|PULGÓN"));
    // The same lists with many marked parcels (without lines of their own),
    // and through the index by type and campaign.
    for (int i = 0; i < 210; ++i)
        for (const short anio : {short(2021), short(2022)})
            AltaParcela(QStringLiteral("46"), QStringLiteral("300"), QStringLiteral("M%1").arg(i), anio, QStringLiteral("Más"));
    // 210 parcels in two campaigns make 420 more marked records. None has operation lines, so the
    // lists may not change.
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET MARCA = True WHERE CODTERMINO = '300'")});
    for (const bool indice : {false, true}) {
        if (indice) {
            IndexaOperacionesPorTipo();
            ASSERT_FALSE(HasFatalFailure());
        }
        EXPECT_EQ(valores("Marcadas", 2022, 0, 0), QStringLiteral("TODO|Oídio")) << indice;
        EXPECT_EQ(valores("Marcadas", 2021, 0, 0).toUpper(), QStringLiteral("TODO|ARAÑA|PULGÓN")) << indice;
        EXPECT_EQ(valores("Marcadas2", 0, 0, 0).toUpper(), QStringLiteral("ARAÑA|OÍDIO|PULGÓN")) << indice;
        // PULGÓN of day 70 lies outside this period, so the spelling is certain and no upper case
        // is needed.
        EXPECT_EQ(valores("Marcadas", 2021, 2021015, 2021030), QStringLiteral("TODO|araña|Pulgón")) << indice;
        EXPECT_EQ(valores("Marcadas", 0, 2021025, 2021035), QStringLiteral("TODO|araña")) << indice;
    }
}

// The reports' list over a province, the region, one municipality or the
// parcels with a datum of a campaign, for the whole campaign, most of it or a
// few days: a value once, only from real parcels of the place and campaign,
// within the period; the same with the index by type and campaign, with the
// index by parcel, and with many parcels of that place and datum (without
// lines of their own).
TEST_F(LlenaListas, ValoresDeUnDatoDeOperacionDeUnLugar)
{
    // A1 and A2 lie in two municipalities of the same province and differ in DATO1, so a choice by
    // place and one by datum can both be told from the whole province.
    AltaParcela(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("A1"), 2021, QStringLiteral("Huerta"));
    AltaParcela(QStringLiteral("46"), QStringLiteral("001"), QStringLiteral("A2"), 2021, QStringLiteral("Campo"));
    AltaParcela(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("A1"), 2022, QStringLiteral("Huerta"));
    AltaParcela(QStringLiteral("12"), QStringLiteral("040"), QStringLiteral("B1"), 2021, QStringLiteral("Otra"));
    AltaParcela(QStringLiteral("46"), QStringLiteral("-01"), QStringLiteral("S1"), 2021, QStringLiteral("Sintética"));
    const auto registro = [&](const char *prov, const char *term, const char *parc, short campania, short dia,
                              const char *tipo, const char *valor) {
        AltaRegistro(QStringLiteral("D_OPC"), QString::fromUtf8(prov), QString::fromUtf8(term), QString::fromUtf8(parc),
                     campania, campania, dia, QString::fromUtf8(tipo), QStringLiteral("DATO2=") + QString::fromUtf8(valor));
    };
    registro("46", "250", "A1", 2021, 10, "RIEGO", "'Manta'");
    registro("46", "250", "A1", 2021, 15, "RIEGO", "'Manta'");
    registro("46", "001", "A2", 2021, 20, "RIEGO", "'Goteo'");
    registro("46", "250", "A1", 2021, 300, "RIEGO", "'Tardío'");
    registro("46", "250", "A1", 2021, 40, "RIEGO", "''");
    registro("46", "250", "A1", 2021, 50, "RIEGO", "Null");
    registro("46", "250", "A1", 2021, 60, "LABOREO", "'Arado'");
    registro("46", "250", "A1", 2022, 10, "RIEGO", "'Otra campaña'");
    registro("12", "040", "B1", 2021, 10, "RIEGO", "'Otra provincia'");
    registro("46", "-01", "S1", 2021, 10, "RIEGO", "'Sintético'");
    // A9 has no parcel record, so its value must appear in no case.
    registro("46", "250", "A9", 2021, 10, "RIEGO", "'Sin parcela'");
    ListaMemoria combo;
    // Campaign 2021 is fixed for the cases. huerta is compared with DATO1 of the parcel only when
    // modo is 2; with 1 and 3 Goteo is expected too, although its parcel has Campo.
    const auto valores = [&](const char *prov, const char *term, short modo, int desde, int hasta, const char *huerta) {
        LlenaComboValoresDatoOPC(bd, QStringLiteral("ResOPC"), combo, QStringLiteral("RIEGO"), QStringLiteral("DATO2"),
                                 QString::fromUtf8(prov), QString::fromUtf8(term), 2021, modo, QStringLiteral("DATO1"),
                                 QString::fromUtf8(huerta), desde, hasta);
        QStringList e = Entradas(combo);
        const QString primera = e.isEmpty() ? QString() : e.takeFirst();
        e.sort();
        return primera + QLatin1Char('|') + e.join(QLatin1Char('|'));
    };
    // huerta comes last with a default, so only the cases that ask for another datum write it.
    struct Caso {
        const char *prov, *term;
        short modo;
        int desde, hasta;
        const char *esperado;
        const char *huerta = "Huerta";
    };
    // Manta is on days 10 and 15, Goteo on 20 and Tardío on 300. A period from day 12 to 30 keeps
    // Manta by its second line, while one from day 16 leaves only Goteo. Zeros mean no period.
    // Province -1 adds the value of province 12. With modo 2, province 12 gives nothing because
    // its parcel has Otra in DATO1, and Sintética finds nothing although that parcel has a line.
    const Caso casos[] = {
        {"46", "-11", 1, 2021001, 2021365, "TODO|Goteo|Manta|Tardío"},
        {"46", "-11", 1, 2021001, 2021200, "TODO|Goteo|Manta"},
        {"46", "-11", 1, 2021012, 2021030, "TODO|Goteo|Manta"},
        {"46", "-11", 1, 2021016, 2021030, "TODO|Goteo"},
        {"46", "-11", 1, 0, 0, "TODO|Goteo|Manta|Tardío"},
        {"-1", "-11", 1, 2021001, 2021365, "TODO|Goteo|Manta|Otra provincia|Tardío"},
        {"46", "-11", 3, 2021001, 2021365, "TODO|Goteo|Manta|Tardío"},
        {"46", "250", 1, 2021001, 2021365, "TODO|Manta|Tardío"},
        {"46", "250", 1, 2021001, 2021200, "TODO|Manta"},
        {"46", "250", 1, 2021012, 2021030, "TODO|Manta"},
        {"46", "250", 1, 0, 0, "TODO|Manta|Tardío"},
        {"46", "001", 1, 2021001, 2021365, "TODO|Goteo"},
        {"12", "-11", 1, 2021001, 2021365, "TODO|Otra provincia"},
        {"-1", "", 2, 2021001, 2021365, "TODO|Manta|Tardío"},
        {"-1", "", 2, 2021001, 2021200, "TODO|Manta"},
        {"46", "", 2, 2021012, 2021030, "TODO|Manta"},
        {"12", "", 2, 2021001, 2021365, "TODO|"},
        {"-1", "", 2, 2021001, 2021365, "TODO|Goteo", "Campo"},
        {"-1", "", 2, 0, 0, "TODO|", "Sintética"},
    };
    // Without the index by parcel, with the index by type and campaign, with
    // both; then many parcels of the municipality, with the datum.
    ASSERT_EQ(sqlite3_exec(bd.Handle(), "DROP INDEX D_OPC_Parcela", nullptr, nullptr, nullptr), SQLITE_OK);
    // The steps build on each other and nothing is undone between them: 0 has neither index, 1
    // adds the one by type and campaign, 2 brings back the one by parcel, and 3 keeps both and
    // adds parcels.
    for (const int paso : {0, 1, 2, 3}) {
        if (paso == 1) {
            IndexaOperacionesPorTipo();
            ASSERT_FALSE(HasFatalFailure());
        } else if (paso == 2) {
            // Created here as Parcela, the index is stored as D_OPC_Parcela, the name used above
            // to drop it directly through SQLite.
            EnParcelas({QStringLiteral("CREATE INDEX Parcela ON D_OPC (CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA)")});
            ASSERT_TRUE(ExisteIndice(bd, QStringLiteral("D_OPC_Parcela")));
        } else if (paso == 3) {
            // The new parcels fit both the place 46-250 and the datum Huerta, so they join the
            // chosen parcels in many of the cases. Having no lines, they must add no value.
            for (int i = 0; i < 1001; ++i)
                AltaParcela(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("M%1").arg(i), 2021,
                            QStringLiteral("Huerta"));
        }
        // The message carries the case and the step, since the line of the failure alone would not
        // tell which round of the two loops it came from.
        for (const Caso &c : casos)
            EXPECT_EQ(valores(c.prov, c.term, c.modo, c.desde, c.hasta, c.huerta), QString::fromUtf8(c.esperado))
                << c.prov << ' ' << c.term << ' ' << c.modo << ' ' << c.huerta << ' ' << c.desde << '-' << c.hasta
                << " paso " << paso;
    }
}
