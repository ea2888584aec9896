/*
 * Exercises the fillers that offer values for a field: fixed lists, stored values, contacts,
 * varieties, hours, residue limits, farm notebooks, operators, machines and grouped parcel data.
 * Each test inserts its own rows, calls a filler and compares the entries, which may be headed by
 * special ones for clearing or adding a value. The returned number does not mean the same in each
 * filler: it can be a plain 1 or 0, a count of entries or a count of values. For that reason the
 * tests check it apart from the list contents. Some failures also reach the user through Mensajes,
 * whose record is checked as well.
 */
#include "core/listamemoria.h"
#include "test_llenabases.h"

#include "core/bdparcelas.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "model/llenavalores.h"
#include "platform/mensajes.h"

using namespace Globales;

namespace {

using LlenaValores = PruebaListas;

// These two texts must match the fillers' special entries exactly, as the comparisons are made on
// whole strings.
const QString borrar = QStringLiteral("(Sin dato - Borrar dato)");
const QString anadir = QStringLiteral("(Añadir dato a lista)");

} // namespace

TEST_F(LlenaValores, ListaFija)
{
    // Inserted in reverse to show that the number column sets the order: Secano has 1 and comes
    // before Regadío with 2, although the alphabet would put them the other way round.
    EnComun({QStringLiteral("INSERT INTO Z_LISTAS_C VALUES (4, 2, 'Regadío')"),
             QStringLiteral("INSERT INTO Z_LISTAS_C VALUES (4, 1, 'Secano')")});
    ListaMemoria lista(ListaMemoria::Caja);
    EXPECT_EQ(LlenaListaFija(lista, 4, true), 1);
    EXPECT_EQ(Entradas(lista), (QStringList{borrar, QStringLiteral("Secano"), QStringLiteral("Regadío")}));
    // A list number without rows returns 0 and clears what the previous call left.
    EXPECT_EQ(LlenaListaFija(lista, 5, false), 0);
    EXPECT_EQ(lista.ListCount(), 0);
}

TEST_F(LlenaValores, ValoresDeUnaListaDeValores)
{
    EnParcelas({QStringLiteral("INSERT INTO Z_DATOS_PAR VALUES ('P18', 'Pozo')"),
                QStringLiteral("INSERT INTO Z_DATOS_PAR VALUES ('P18', 'Canal')"),
                QStringLiteral("INSERT INTO Z_DATOS_PAR VALUES ('P19', 'Otro')"),
                QStringLiteral("INSERT INTO Z_DATOS_OPC VALUES ('SIEMBRA', 2, 'Directa')"),
                QStringLiteral("INSERT INTO Z_DATOS_OPC VALUES ('SIEMBRA', 3, 'Otra')"),
                QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO, ANIO) VALUES ('12/0001', 2021)"),
                QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO, ANIO) VALUES ('12A0002', 2021)"),
                QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE) VALUES ('Ana', 2, '1')")});
    ListaMemoria combo;
    // The result counts entries, special ones included: two for clearing and adding plus Canal and
    // Pozo make 4. P19 belongs to another code and stays out.
    EXPECT_EQ(LlenaComboValoresCampo(bd, QStringLiteral("Z_DATOS_PAR"), combo, QStringLiteral("DESCDATO"),
                                     QStringLiteral("CODDATO"), QStringLiteral("P18"), 0, true, true), 4);
    EXPECT_EQ(Entradas(combo), (QStringList{borrar, anadir, QStringLiteral("Canal"), QStringLiteral("Pozo")}));
    // Both the text key and the number must match here: SIEMBRA with 2 gives Directa, while Otra
    // has 3.
    EXPECT_EQ(LlenaComboValoresCampo(bd, QStringLiteral("Z_DATOS_OPC"), combo, QStringLiteral("DESCDATO"),
                                     QStringLiteral("TIPOOPC"), QStringLiteral("SIEMBRA"), 2, false, false), 1);
    EXPECT_EQ(Entradas(combo), QStringList{QStringLiteral("Directa")});
    // No stored value for P44, yet the two special entries remain and are counted.
    EXPECT_EQ(LlenaComboValoresCampo(bd, QStringLiteral("Z_DATOS_PAR"), combo, QStringLiteral("DESCDATO"),
                                     QStringLiteral("CODDATO"), QStringLiteral("P44"), 0, true, true), 2);
    EXPECT_EQ(Entradas(combo), (QStringList{borrar, anadir}));
    // Both notebooks are of 2021, but only the code containing a slash is listed; 12A0002 is
    // dropped.
    EXPECT_EQ(LlenaComboValoresCampo(bd, QStringLiteral("D_CUADERNOS"), combo, QStringLiteral("CODIGO"),
                                     QStringLiteral("ANIO"), QString(), 2021, false, true), 2);
    EXPECT_EQ(Entradas(combo), (QStringList{anadir, QStringLiteral("12/0001")}));
    EXPECT_EQ(LlenaComboValoresCampo(bd, QStringLiteral("D_AGENDA2"), combo, QStringLiteral("CODIGO"),
                                     QStringLiteral("TIPODATO"), QString(), 2, false, false), 1);
    EXPECT_EQ(Entradas(combo), QStringList{QStringLiteral("Ana")});
    // A table that does not exist yields no values, and the result 1 matches the one special entry
    // asked for.
    EXPECT_EQ(LlenaComboValoresCampo(bd, QStringLiteral("NO_HAY"), combo, QStringLiteral("CODIGO"),
                                     QStringLiteral("TIPODATO"), QString(), 2, true, false), 1);
}

TEST_F(LlenaValores, Agenda)
{
    EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO4) VALUES ('Zoe', 1, '7', 'Calle 1')"),
                QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE) VALUES ('Ana', 1, '3')")});
    QList<FilaVista> lista;
    // Five rows come back but the result is 4, and further down it is 2 both for one row and for
    // none. It is not a row count, so use the list size for that.
    EXPECT_EQ(LlenaFilasAgenda(bd, lista, 1, true, true, true), 4);
    // A contact's row key is K, its name and its DATOCLAVE, as in KAna3, so contacts with the same
    // name can still be told apart. Special rows have K and a number instead. The last column
    // comes from DATO4 and is empty for Ana, who has none.
    EXPECT_EQ(FilasVista(lista, 2),
              (QStringList{QStringLiteral("K0| Sin dato - Borrar dato|"), QStringLiteral("K1| Añadir dato a lista|"),
                           QStringLiteral("K2| Igualar dato TITULAR|"), QStringLiteral("KAna3|Ana|"),
                           QStringLiteral("KZoe7|Zoe|Calle 1")}));
    // The third special row depends on the kind: K2 with TITULAR for kind 1, K3 with REPRESENTANTE
    // for kind 3.
    EXPECT_EQ(LlenaFilasAgenda(bd, lista, 3, false, false, true), 2);
    EXPECT_EQ(FilasVista(lista, 1), QStringList{QStringLiteral("K3| Igualar dato REPRESENTANTE")});
    EXPECT_EQ(LlenaFilasAgenda(bd, lista, 5, false, false, false), 2);
    EXPECT_EQ(lista.size(), 0);
}

TEST_F(LlenaValores, VariedadesYHoras)
{
    EnParcelas({QStringLiteral("INSERT INTO Z_VARIEDADES (ESPECIE, VARIEDAD) VALUES ('Tomate', 'Raf')")});
    ListaMemoria combo;
    EXPECT_EQ(LlenaComboVariedades(bd, combo, QStringLiteral("Tomate")), 1);
    EXPECT_EQ(Entradas(combo), (QStringList{borrar, anadir, QStringLiteral("Raf")}));
    // A species without varieties gets no special entries either, unlike LlenaComboValoresCampo,
    // which keeps them.
    EXPECT_EQ(LlenaComboVariedades(bd, combo, QStringLiteral("Pimiento")), 0);
    EXPECT_EQ(combo.ListCount(), 0);

    EXPECT_EQ(LlenaComboHoras(bd, combo), 1);
    const QStringList h = Entradas(combo);
    // One clearing entry plus 48 half hours. The day starts at 06:00 in position 1, so position 37
    // is 36 half hours later, 18 hours, which is midnight written as 00:00. The last entry, 05:30,
    // closes the circle.
    EXPECT_EQ(h.size(), 49);
    EXPECT_EQ(h.value(0), borrar);
    EXPECT_EQ(h.value(1), QStringLiteral("06:00"));
    EXPECT_EQ(h.value(2), QStringLiteral("06:30"));
    EXPECT_EQ(h.value(37), QStringLiteral("00:00"));
    EXPECT_EQ(h.last(), QStringLiteral("05:30"));
}

TEST_F(LlenaValores, LimitesDeResiduos)
{
    // Limits are written with this global as the decimal mark, so it is fixed to keep the expected
    // texts the same on any machine.
    SepDecimal = QStringLiteral(".");
    // The rows cover both limits present, the first one null and the second one null. Columns not
    // named in an insert stay null as well.
    EnParcelas({QStringLiteral("INSERT INTO LMR (M_ACTIVA, LMR, LMR_ALMAZARA, LMR_CIRUE, LMR_NARAN) VALUES ('ABC', 0.5, 1, 0.5, 0.5)"),
                QStringLiteral("INSERT INTO LMR (M_ACTIVA, LMR, LMR_ALMAZARA) VALUES ('DEF', Null, 1)"),
                QStringLiteral("INSERT INTO LMR (M_ACTIVA, LMR, LMR_ALMAZARA) VALUES ('GHI', 0.5, Null)")});
    struct Caso {
        short cultivo;
        QString c1, c2;
        QStringList esperado;
    };
    // With two columns, the M and A suffixes appear when the second limit exists: ABC reads
    // "/0.50M/1.00A", while GHI, whose second limit is null, reads plain "/0.50". A null first
    // limit turns into the "No armonizado" text. With one column the suffix is that of the
    // species, and its spacing differs between cases, so it has to be kept to the letter.
    const QList<Caso> casos{
        {2, QStringLiteral("LMR"), QStringLiteral("LMR_ALMAZARA"),
         {QStringLiteral("ABC /0.50M/1.00A"), QStringLiteral("DEF LMR No armonizado M/1.00A"), QStringLiteral("GHI /0.50")}},
        {1, QStringLiteral("LMR_CIRUE"), QString(),
         {QStringLiteral("ABC /0.50 Cir"), QStringLiteral("DEF LMR No armonizado  Cir"), QStringLiteral("GHI LMR No armonizado  Cir")}},
        {4, QStringLiteral("LMR_NARAN"), QString(), {QStringLiteral("ABC /0.50NAR"), QStringLiteral("DEF LMR No armonizado NAR"),
                                                      QStringLiteral("GHI LMR No armonizado NAR")}},
        // A species naming no column of the table reads as no limit.
        {10, QStringLiteral("LMR_CHIRIVIA"), QString(),
         {QStringLiteral("ABC LMR No armonizado  CHI"), QStringLiteral("DEF LMR No armonizado  CHI"),
          QStringLiteral("GHI LMR No armonizado  CHI")}},
    };
    for (const Caso &c : casos) {
        NoCultivoActual = c.cultivo;
        ListaMemoria lista(ListaMemoria::Caja);
        // Added beforehand to show that this filler appends. A caller that refills the list has to
        // clear it first.
        lista.AddItem(borrar);
        EXPECT_EQ(LlenaListaLMR(bd, lista, c.c1, c.c2), 1);
        QStringList e = Entradas(lista);
        EXPECT_EQ(e.takeFirst(), borrar) << "the list is not emptied";
        EXPECT_EQ(e, c.esperado) << c.cultivo;
    }
    // With no rows left in the table the result is 0 rather than 1.
    EnParcelas({QStringLiteral("DELETE FROM LMR")});
    ListaMemoria lista(ListaMemoria::Caja);
    EXPECT_EQ(LlenaListaLMR(bd, lista, QStringLiteral("LMR"), QString()), 0);
}

TEST_F(LlenaValores, CuadernosYSusAnios)
{
    // The first code is stored with a trailing space, and the row expected below has it trimmed in
    // both key and text. The third has no slash, so the filter leaves it out.
    EnParcelas({QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO, ANIO, DATO3) VALUES ('12/0001 ', 2021, 'Finca Sol')"),
                QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO, ANIO) VALUES ('12/0002', 2022)"),
                QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO, ANIO) VALUES ('12A0003', 2020)")});
    QList<FilaVista> lista;
    EXPECT_EQ(LlenaFilasCuadernos(bd, lista, 2021, QStringLiteral("/"), QStringLiteral("ADEXPLOT")), 1);
    EXPECT_EQ(FilasVista(lista, 2), QStringList{QStringLiteral("12/0001|12/0001|Finca Sol")});
    // A year without notebooks is a normal outcome: 0 and no message to the user.
    EXPECT_EQ(LlenaFilasCuadernos(bd, lista, 2023, QStringLiteral("/"), QString()), 0);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());

    ListaMemoria combo;
    LlenaComboAniosCuadernos(bd, combo, false, QStringLiteral("/"));
    // Newest year first. 2020 is missing because its only notebook has a code without a slash; it
    // returns below, where no such filter is passed.
    EXPECT_EQ(Entradas(combo), (QStringList{QStringLiteral("2022"), QStringLiteral("2021")}));
    // With the campaign starting on 01/09 a year spans two calendar years, so 2022 is shown as
    // 2022-23.
    CampDesplazada = true;
    FechaIniCamp = QStringLiteral("01/09");
    LlenaComboAniosCuadernos(bd, combo, true, QString());
    EXPECT_EQ(Entradas(combo), (QStringList{QStringLiteral("2022-23"), QStringLiteral("2021-22"), QStringLiteral("2020-21")}));

    EnParcelas({QStringLiteral("DROP TABLE D_CUADERNOS")});
    // The result is 0, the same as for a year without notebooks; only the message tells a failed
    // read from an empty one.
    EXPECT_EQ(LlenaFilasCuadernos(bd, lista, 2021, QStringLiteral("/"), QString()), 0);
    // Fatal on purpose: first() on an empty list is not allowed, so the test must stop here if no
    // message was recorded.
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados().first().texto, QStringLiteral("Error al leer datos Cuadernos Explotación"));
}

TEST_F(LlenaValores, Operadores)
{
    // The contact is tied to its operator by DATO16, which holds the operator code. OP2 has no
    // contact, so its label ends after the dash.
    EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO16) VALUES ('Coop. Sur', 22, '1', 'OP1')"),
                QStringLiteral("INSERT INTO D_OPIs (CODOPI, AÑOC) VALUES ('OP1', 2020)"),
                QStringLiteral("INSERT INTO D_OPIs (CODOPI, AÑOC) VALUES ('OP2', 2021)")});
    ListaMemoria combo;
    EXPECT_EQ(LlenaComboOPIs(bd, combo, QStringLiteral("D_AGENDA2"), 0), 1);
    EXPECT_EQ(Entradas(combo), QStringList{QStringLiteral("OP1 - Coop. Sur")});
    // The year argument narrows the D_OPIs list: 1900 gives both operators, 2021 drops OP1, which
    // has 2020, and 2030 leaves nothing and returns 0.
    EXPECT_EQ(LlenaComboOPIs(bd, combo, QStringLiteral("D_OPIs"), 1900), 1);
    EXPECT_EQ(Entradas(combo), (QStringList{QStringLiteral("OP1 - Coop. Sur"), QStringLiteral("OP2 - ")}));
    EXPECT_EQ(LlenaComboOPIs(bd, combo, QStringLiteral("D_OPIs"), 2021), 1);
    EXPECT_EQ(Entradas(combo), QStringList{QStringLiteral("OP2 - ")});
    EXPECT_EQ(LlenaComboOPIs(bd, combo, QStringLiteral("D_OPIs"), 2030), 0);
}

TEST_F(LlenaValores, Maquinas)
{
    // The second machine has null model, date and owner, to check that gaps become empty text
    // instead of breaking the key.
    EnParcelas({QStringLiteral("INSERT INTO D_MAQUINAS VALUES ('M1', 'Maquinaria de Aplicación', 'Pulverizador', 'Ilemo 2000', "
                               "'01/02/2019', 'Finca Sol')"),
                QStringLiteral("INSERT INTO D_MAQUINAS VALUES ('M2', 'Maquinaria de Aplicación', 'Atomizador', Null, Null, Null)"),
                QStringLiteral("INSERT INTO D_MAQUINAREV2 (TIPO, MARCAMODID, FECHA, DIAJES) VALUES ('Pulverizador', 'Ilemo 2000 ¦ M1', "
                               "'10/03/2021', 2021069)"),
                QStringLiteral("INSERT INTO D_MAQUINAREV2 (TIPO, MARCAMODID, FECHA, DIAJES) VALUES ('Pulverizador', 'Ilemo 2000 ¦ M1', "
                               "'05/01/2020', 2020005)")});
    QList<EntradaLista> combo;
    EXPECT_EQ(LlenaEntradasMaquinas(bd, combo, QStringLiteral("Maquinaria de Aplicación"), true, true), 1);
    QStringList e;
    for (const EntradaLista &m : combo)
        e << m.dato.toString() + QLatin1Char('|') + m.texto;
    // The key keeps the broken bars between type, model and id, so the three can be told apart
    // even when the model is empty, as in M2. The visible text has plain spaces, which leaves a
    // double one there.
    EXPECT_EQ(e, (QStringList{QStringLiteral("Borrar~|Borrar dato"), QStringLiteral("Añadir~|Añadir máquina"),
                              QStringLiteral("KPulverizador ¦ Ilemo 2000 ¦ M1|Pulverizador Ilemo 2000 M1"),
                              QStringLiteral("KAtomizador ¦  ¦ M2|Atomizador  M2")}));
    // Without machines of that kind the list is emptied and the special entries are not added,
    // even though both were asked for.
    EXPECT_EQ(LlenaEntradasMaquinas(bd, combo, QStringLiteral("Tractores"), true, true), 0);
    EXPECT_TRUE(combo.isEmpty());

    QList<FilaVista> lista;
    EXPECT_EQ(LlenaFilasMaquinas(bd, lista, QStringLiteral("Maquinaria de Aplicación")), 1);
    // The fifth value after the key is the date of the latest review, 10/03/2021 rather than the
    // one of 2020. M2 has no reviews and shows it empty.
    EXPECT_EQ(FilasVista(lista, 6),
              (QStringList{QStringLiteral("KPulverizador ¦ Ilemo 2000 ¦ M1|Pulverizador|Ilemo 2000|M1|01/02/2019|10/03/2021|Finca Sol"),
                           QStringLiteral("KAtomizador ¦  ¦ M2|Atomizador||M2|||")}));
    EXPECT_EQ(LeeUltimaRevisionMaquina(bd, QStringLiteral("Pulverizador"), QStringLiteral("Ilemo 2000"), QStringLiteral("M1")),
              QStringLiteral("10/03/2021"));
    EXPECT_EQ(LeeUltimaRevisionMaquina(bd, QStringLiteral("Atomizador"), QString(), QStringLiteral("M2")), QString());
}

TEST_F(LlenaValores, ValoresAgrupados)
{
    // Two parcels share Pera and A4 has no DATO9, so four parcels come down to two values.
    AltaParcela(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("A1"), 2021, QStringLiteral("Huerta"), QStringLiteral("DATO9='Pera'"));
    AltaParcela(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("A2"), 2021, QStringLiteral("Campo"), QStringLiteral("DATO9='Pera'"));
    AltaParcela(QStringLiteral("46"), QStringLiteral("001"), QStringLiteral("A3"), 2021, QStringLiteral("Secano"), QStringLiteral("DATO9='Manzana'"));
    AltaParcela(QStringLiteral("46"), QStringLiteral("001"), QStringLiteral("A4"), 2021, QStringLiteral("Sin"));
    ListaMemoria lista(ListaMemoria::Caja);
    // The result counts the distinct values, 2, without the two special entries, so it is smaller
    // than the list size of 4.
    EXPECT_EQ(LlenaListaValoresAgrupados(bd, QStringLiteral("Teclear"), lista, QStringLiteral("D_PARCELAS"),
                                         QStringLiteral("DATO9"), QString(), QString()),
              2);
    EXPECT_EQ(Entradas(lista),
              (QStringList{borrar, QStringLiteral("(Teclear dato)"), QStringLiteral("Manzana"), QStringLiteral("Pera")}));
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty()) << "a parcel without the datum is no error";
    // The first text argument changes the special entries: with "Añadir" the "(Teclear dato)" line
    // is absent. The column and value pair limits the parcels to municipality 250, which leaves
    // Pera.
    EXPECT_EQ(LlenaListaValoresAgrupados(bd, QStringLiteral("Añadir"), lista, QStringLiteral("D_PARCELAS"),
                                         QStringLiteral("DATO9"), QStringLiteral("CODTERMINO"), QStringLiteral("250")),
              1);
    EXPECT_EQ(Entradas(lista), (QStringList{borrar, QStringLiteral("Pera")}));

    EnParcelas({QStringLiteral("INSERT INTO Z_VARIEDADES (CODDATO, DESCDATO, ESPECIE) VALUES ('Tomate', 'Raf', 'Tomate')")});
    // For this table no special entries are added, even with "Teclear". The column name is given
    // in lower case to check that its case does not matter.
    EXPECT_EQ(LlenaListaValoresAgrupados(bd, QStringLiteral("Teclear"), lista, QStringLiteral("Z_VARIEDADES"),
                                         QStringLiteral("especie"), QString(), QString()),
              1);
    EXPECT_EQ(Entradas(lista), QStringList{QStringLiteral("Tomate")});

    // An unknown column returns 0 and reports one message. The total of 1 also confirms that the
    // earlier calls reported none.
    EXPECT_EQ(LlenaListaValoresAgrupados(bd, QStringLiteral("Teclear"), lista, QStringLiteral("D_PARCELAS"),
                                         QStringLiteral("NOHAY"), QString(), QString()),
              0);
    EXPECT_EQ(Mensajes::Mostrados().size(), 1);
}
