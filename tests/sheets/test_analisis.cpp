/*
 * Checks how analysis records are laid out, listed, saved and given their choice lists, without
 * building a sheet. The layout tests insert rows into X_ANALISIS and read them back as positions,
 * captions and entry types. The record tests take texts from a recordset standing on a row, change
 * them, save them and compare the stored row through a query. The rest checks the choice lists and
 * the plain functions that classify an entry type, place a list and tell its commands from its
 * values.
 */
#include "core/listamemoria.h"
#include "test_muestreos_entorno.h"

#include "core/basesdatos.h"
#include "model/catalogos.h"
#include "sheets/analisis.h"


namespace {

using Prueba = PruebaOlivo;

// Returns the SQL text of one layout row; EnComun runs it. Each arg call fills the lowest markers
// still left, so the calls must keep the order of the columns. The defaults file the row under
// type PRUEBA of crop 99 and leave the second field at zero, as in a row that has none. Texts go
// between quotes unescaped, so a caption must not contain an apostrophe.
QString fila(const char *codigo, const char *desc, int filaEti, int xEti, int lEti, int filaDato, int xDato,
             int lDato, int tipo, int x2 = 0, int l2 = 0, int tipo2 = 0, const char *tipoAnalisis = "PRUEBA",
             int cultivo = 99)
{
    return QString("INSERT INTO X_ANALISIS (NoCULTIVO, TIPOMUESTREO, CODDATO, DESCDATO, FILAETI, POSXETI, LONGETI, "
                   "FILADATO, POSXDATO, LONGDATO, TIPOENTRADA, POSXDATO2, LONGDATO2, TIPOENTRADA2) VALUES "
                   "(%1, '%2', '%3', '%4', %5, %6, %7, %8, %9, %10, %11, %12, %13, %14)")
        .arg(cultivo)
        .arg(tipoAnalisis, codigo, QString::fromUtf8(desc))
        .arg(filaEti)
        .arg(xEti)
        .arg(lEti)
        .arg(filaDato)
        .arg(xDato)
        .arg(lDato)
        .arg(tipo)
        .arg(x2)
        .arg(l2)
        .arg(tipo2);
}

TEST_F(Prueba, LasFilasDelModeloSituanLosCamposDeCabecera)
{
    ModeloAnalisis m = LeeModeloAnalisis(Globales::BDCmn);
    EXPECT_TRUE(m.etiquetas[1].visible);
    // The laboratory, with its agenda button, first; the record's time below it.
    EXPECT_EQ(m.etiquetas[4].arriba, 690);
    EXPECT_EQ(m.etiquetas[4].izquierda, 195);
    // Row n starts at 690 + (n - 1) * 270, which puts the second row at 960.
    EXPECT_EQ(m.etiquetas[1].arriba, 690 + 270);
    EXPECT_EQ(m.campos[8].izquierda, 5985);
    EXPECT_EQ(m.campos[8].ancho, 1720);
    EXPECT_TRUE(m.agenda[4]);
    EXPECT_FALSE(m.agenda[1]);
    EXPECT_FALSE(m.agenda[2]);
    EXPECT_FALSE(m.campos[9].visible);
    // A ninth model row still places header field 9, which has no caption.
    EnComun({"INSERT INTO X_ANALISIS (NoCULTIVO, TIPOMUESTREO, CODDATO, DESCDATO, FILAETI, POSXETI, LONGETI, FILADATO, "
             "POSXDATO, LONGDATO, TIPOENTRADA) VALUES (99, 'ZMODELO', 'B09', '-', 4, 195, 1400, 4, 1600, 2300, 1)"});
    // The model is a copy taken when it is read, so it is read again after each change to the
    // table.
    m = LeeModeloAnalisis(Globales::BDCmn);
    EXPECT_TRUE(m.campos[9].visible);
    // The added row gives 4 as its line, hence 690 + 3 * 270 = 1500.
    EXPECT_EQ(m.campos[9].arriba, 690 + 3 * 270);
    // The model's captions stand until a type gives its own; "-" is none.
    EXPECT_EQ(m.textos[1], QString(" Registro"));
    EXPECT_EQ(m.textos[4], QString(" Laboratorio"));
    EnComun({"UPDATE X_ANALISIS SET DESCDATO = '-' WHERE TIPOMUESTREO = 'ZMODELO' AND CODDATO = 'B02'"});
    m = LeeModeloAnalisis(Globales::BDCmn);
    EXPECT_TRUE(m.textos[2].isEmpty());
    EXPECT_EQ(m.textos[3], QString(" Fecha de análisis"));
}

TEST_F(Prueba, DisposicionDelTipoPorClasesDeFila)
{
    // The first letter of the code decides what a row takes. B rows fill header slots, C rows the
    // fields from 9 on and V rows the value fields. The C, V, X and Z rows share one run of
    // captions: C01 takes 1, C02 2, V01 3, V02 4, V03 5, X01 6 and Z01 7.
    EnComun({
        fila("B01", "Laboratorio", 1, 0, 0, 0, 0, 0, 712),
        fila("B02", "Ignorado", 0, 0, 0, 0, 0, 0, 3),       // no caption row: takes no header slot
        fila("B03", "-", 1, 0, 0, 0, 0, 0, 1),              // header datum 2 without entry
        fila("B04", "Fecha", 1, 0, 0, 0, 0, 0, 4),
        fila("C01", "-", 2, 195, 1000, 2, 1300, 900, 1),    // uses caption 1 and field 9, both hidden
        fila("C02", "Muestra", 3, 195, 1000, 3, 1300, 900, 31),
        fila("V01", "Calcio", 5, 195, 2000, 5, 2300, 900, 3, 3300, 900, 1000),
        fila("V02", "Sin valor", 6, 195, 2000, 6, 0, 0, 3, 3300, 900, 12),  // no value field, a second one
        fila("V03", "Magnesio", 7, 195, 2000, 7, 2300, 900, 2),
        fila("X01", "Nota", 8, 195, 2000, 8, 2300, 900, 2),  // any other letter: a caption only
        fila("Z01", "Elemento", 4, 195, 2000, 0, 0, 0, 0),
    });
    const DisenoAnalisis d = LeeDisenoAnalisis(Globales::BDCmn, "PRUEBA", 2);
    // Of the four B rows, B02 has caption row 0 and drops out, which leaves three. The elements
    // are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(d.cabeceras.size(), 3u);
    EXPECT_EQ(d.cabeceras[0].indice, 1);
    EXPECT_EQ(d.cabeceras[0].texto, QString(" Laboratorio"));
    // Types that open a list or the agenda, such as 712 here and 31 below, get the press cursor,
    // while a date, type 4, gets the typing one.
    EXPECT_EQ(int(d.cabeceras[0].cursor), int(CursorCampo::Pulsar));
    EXPECT_EQ(d.cabeceras[1].indice, 2);
    EXPECT_TRUE(d.cabeceras[1].texto.isEmpty());
    EXPECT_FALSE(d.cabeceras[1].conEntrada);
    EXPECT_EQ(int(d.cabeceras[1].cursor), int(CursorCampo::SinEntrada));
    EXPECT_EQ(int(d.cabeceras[2].cursor), int(CursorCampo::Escrit));

    EXPECT_FALSE(d.etiquetas[1].sitio.visible);  // "-"
    EXPECT_EQ(d.etiquetas[2].texto, QString(" Muestra"));
    EXPECT_EQ(d.etiquetas[2].sitio.arriba, 690 + 2 * 270);
    EXPECT_EQ(d.etiquetas[3].texto, QString(" Calcio"));
    EXPECT_EQ(d.etiquetas[6].texto, QString(" Nota"));
    EXPECT_EQ(d.etiquetas[7].texto, QString(" Elemento"));
    EXPECT_TRUE(d.etiquetas[7].centrada);
    EXPECT_FALSE(d.etiquetas[6].centrada);

    EXPECT_FALSE(d.camposC[9].sitio.visible);
    // C01 used up field 9 although it stays hidden, so C02 lands on field 10.
    EXPECT_TRUE(d.camposC[10].sitio.visible);
    EXPECT_EQ(d.camposC[10].tipoEntrada, 31);
    EXPECT_EQ(int(d.camposC[10].cursor), int(CursorCampo::Pulsar));

    EXPECT_EQ(d.valores[1].sitio.izquierda, 2300);
    EXPECT_EQ(d.valores[1].sitio.arriba, 690 + 4 * 270);
    EXPECT_EQ(d.valores[2].sitio.arriba, 690 + 6 * 270);  // V02 took no value field
    EXPECT_EQ(d.valores[2].tipoEntrada, 2);
    EXPECT_FALSE(d.valores[3].sitio.visible);
    // Second fields are counted apart from the first ones. V02 has no value field yet owns second
    // field 2, in row 6, while value field 2 belongs to V03 in row 7.
    EXPECT_EQ(d.segundos[1].tipoEntrada, 1000);
    EXPECT_EQ(d.segundos[2].tipoEntrada, 12);
    EXPECT_EQ(d.segundos[2].sitio.arriba, 690 + 5 * 270);
    EXPECT_FALSE(d.segundos[3].sitio.visible);

    // "NEMATOD" reads the rows of the current crop, any other type those of crop 99.
    EnComun({fila("V01", "Propio", 5, 195, 2000, 5, 2300, 900, 3, 0, 0, 0, "NEMATOD", 99)});
    // The row was stored under crop 99 and is read for crop 2, so its caption must not turn up.
    EXPECT_NE(LeeDisenoAnalisis(Globales::BDCmn, "NEMATOD", 2).etiquetas[1].texto, QString(" Propio"));
    // A type without rows gives an empty header list.
    EXPECT_TRUE(LeeDisenoAnalisis(Globales::BDCmn, "NINGUNO", 2).cabeceras.empty());
}

TEST_F(Prueba, ListaDeAnalisisDeLaParcelaCampania)
{
    // Day 64 of 2023 is 5 March (31 + 28 + 5), and DIAJES joins year and day as 2023064. The
    // example's own analysis is of 5 October, so the added row is expected first although it was
    // inserted last.
    EnParcelas({"INSERT INTO D_ANALISIS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, DIAJUL, "
                "DIAJES, TIPOMUESTREO, DATOB1) VALUES ('23-050-003-00047-01-00', '23', '050', '003-00047-01-00', "
                "2023, 2023, 64, 2023064, 'OTRO', 'x')"});
    Recordset rs = AbreAnalisis(bd, "23", "050", 2023, "003-00047-01-00", QString());
    const std::vector<EntradaAnalisis> e = EntradasAnalisis(rs, Globales::BDAux);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].texto, QString("Nº 0001/2 Fecha 05/03/23: "));  // type missing from the catalogue
    // The text counts from 1 and names the total, while the index counts from 0.
    EXPECT_EQ(e[0].indice, 0);
    EXPECT_EQ(e[1].texto, QString("Nº 0002/2 Fecha 05/10/23: Residuos de plaguicidas"));
    EXPECT_EQ(e[1].indice, 1);
    // The last argument narrows the list by type without regard to case: the stored type is
    // RESIDUO, and the OTRO row drops out.
    Recordset soloUno = AbreAnalisis(bd, "23", "050", 2023, "003-00047-01-00", "residuo");
    EXPECT_EQ(EntradasAnalisis(soloUno, Globales::BDAux).size(), 1u);
    // A campaign without analyses must give an empty list, so the function has to cope with a
    // recordset that has no rows.
    Recordset ninguno = AbreAnalisis(bd, "23", "050", 2020, "003-00047-01-00", QString());
    EXPECT_TRUE(EntradasAnalisis(ninguno, Globales::BDAux).empty());
}

TEST_F(Prueba, GuardarRechazaUnPrimerDatoDeCabeceraVacio)
{
    Recordset rs = AbreAnalisis(bd, "23", "050", 2023, "003-00047-01-00", QString());
    // The texts are read from the current row, so the recordset is first put on one.
    rs.MoveFirst();
    TextosAnalisis t = LeeTextosAnalisis(rs);
    EXPECT_EQ(t.cabecera[1], QString("05/10/2023 09:00:00"));
    EXPECT_EQ(t.cabecera[4], QString("Laboratorio de ejemplo"));
    EXPECT_EQ(t.valores[1], QString("2,1"));
    EXPECT_EQ(t.segundos[1], QString("Cobre (compuestos de) /20,00M/30,00A"));
    // One save covers four cases. Header datum 1 holds only blanks, counts as empty and is
    // refused; header datum 2 is trimmed to "B-7"; the emptied value is stored as Null, shown as ~
    // below; and "0,5" goes to DATOT3.
    t.cabecera[1] = "  ";
    t.cabecera[2] = " B-7 ";
    t.valores[1] = "";
    t.segundos[3] = "0,5";
    const GuardadoAnalisis g = GuardaAnalisis(rs, t, " Registro");
    // Refusing header datum 1 does not stop the save: the other data are written, and the result
    // carries the stored text to put back in the field.
    EXPECT_TRUE(g.guardado);
    // The caption passed in keeps its leading blank, hence the two blanks after "dato".
    EXPECT_EQ(g.aviso, QString("El dato  Registro diferencia análisis del mismo tipo y fecha\ry no puede estar vacío"));
    EXPECT_TRUE(g.restauraCabecera1);
    EXPECT_EQ(g.cabecera1, QString("05/10/2023 09:00:00"));
    EXPECT_EQ(Filas("SELECT DATOB1, DATOB2, DATOV1, DATOT3 FROM D_ANALISIS WHERE CODIGOPT = '23-050-003-00047-01-00' "
                    "AND CAMPAÑA = 2023"),
              QStringList{"05/10/2023 09:00:00|B-7|~|0,5"});

    // Without a current row nothing is written and nothing is said.
    rs.MoveLast();
    // Moving on from the last row leaves the recordset at its end, with no current row.
    rs.MoveNext();
    const GuardadoAnalisis nada = GuardaAnalisis(rs, t, " Registro");
    EXPECT_FALSE(nada.guardado);
    EXPECT_TRUE(nada.error.isEmpty());

    // A database error is reported and nothing of the row changes.
    Recordset rs2 = bd.AbreStatic("SELECT * FROM D_ANALISIS WHERE CODIGOPT = '23-050-003-00047-01-00'");
    t.cabecera[1] = "Otro";
    // Header datum 1 now has a text, so the refusal above cannot be what stops this save. The
    // recordset from AbreStatic makes the write fail, where the one from AbreAnalisis accepted it.
    const GuardadoAnalisis fallo = GuardaAnalisis(rs2, t, " Registro");
    EXPECT_FALSE(fallo.guardado);
    EXPECT_TRUE(fallo.error.startsWith("No se puede guardar la ficha.\r")) << qPrintable(fallo.error);
    EXPECT_EQ(Filas("SELECT DATOB1 FROM D_ANALISIS WHERE CODIGOPT = '23-050-003-00047-01-00' AND CAMPAÑA = 2023"),
              QStringList{"05/10/2023 09:00:00"});
}

TEST(EntradaAnalisis, ClasesLugaresYOpciones)
{
    // Ranges are tried at both ends: 5 to 30 for lists of values, 31 to 99 for fixed lists and 701
    // to 750 for the agenda. Type 1000 stands alone, and 100, 751 and 1001 lie just outside.
    const std::pair<int, ClaseEntradaAnalisis> clases[] = {
        {1, ClaseEntradaAnalisis::Texto},         {2, ClaseEntradaAnalisis::Entero},
        {3, ClaseEntradaAnalisis::Decimal},       {4, ClaseEntradaAnalisis::Fecha},
        {5, ClaseEntradaAnalisis::ListaValores},  {30, ClaseEntradaAnalisis::ListaValores},
        {31, ClaseEntradaAnalisis::ListaFija},    {99, ClaseEntradaAnalisis::ListaFija},
        {100, ClaseEntradaAnalisis::Ninguna},     {701, ClaseEntradaAnalisis::Agenda},
        {750, ClaseEntradaAnalisis::Agenda},      {751, ClaseEntradaAnalisis::Ninguna},
        {1000, ClaseEntradaAnalisis::Residuos},   {1001, ClaseEntradaAnalisis::Ninguna},
    };
    for (const auto &[tipo, clase] : clases)
        EXPECT_EQ(int(ClaseEntrada(tipo)), int(clase)) << tipo;
    // Opens downwards over the field, or upwards ending at its bottom.
    EXPECT_EQ(SitioListaAnalisis(QRect(100, 690, 2000, 285), 6630, 1230), QRect(100, 690, 2000, 1230));
    // The top is 3000 - 1230 + 285 = 2055, so the list ends at 3285, the bottom edge of the field.
    EXPECT_EQ(SitioListaAnalisis(QRect(100, 3000, 2000, 285), 6630, 1230), QRect(100, 3000 - 1230 + 285, 2000, 1230));
    // The commands are recognised by their exact text, case included, so the same words with a
    // small first letter are an ordinary value.
    const std::pair<const char *, EleccionLista> elecciones[] = {
        {"(Añadir dato a lista)", EleccionLista::Editar},
        {"(Añadir-Modificar dato)", EleccionLista::Editar},
        {"(Sin dato - Borrar dato)", EleccionLista::Borrar},
        {"(añadir dato a lista)", EleccionLista::Valor},
        {"Cobre /2,00", EleccionLista::Valor},
    };
    for (const auto &[texto, eleccion] : elecciones)
        EXPECT_EQ(int(ClaseEleccion(QString::fromUtf8(texto))), int(eleccion)) << texto;
}

TEST_F(Prueba, ListasDeEleccionDeLosDatosDeAnalisis)
{
    EnParcelas({"INSERT INTO Z_DATOS_OPC (TIPOOPC, CODDATO, DESCDATO) VALUES ('ANALISI', 5, 'Hojas')",
                "INSERT INTO Z_DATOS_OPC (TIPOOPC, CODDATO, DESCDATO) VALUES ('ANALISI', 5, 'Frutos')",
                "INSERT INTO Z_DATOS_OPC (TIPOOPC, CODDATO, DESCDATO) VALUES ('ANALISI', 6, 'Otro')"});
    ListaMemoria lista(ListaMemoria::Caja);
    // The entry type is looked up as CODDATO, so "Otro", filed under 6, stays out. Two commands
    // and two data make four entries, and the data come sorted: "Frutos" precedes "Hojas" although
    // it was inserted later.
    EXPECT_TRUE(LlenaListaAnalisis(bd, lista, 5));
    ASSERT_EQ(lista.ListCount(), 4);
    EXPECT_EQ(lista.List(0), QString("(Sin dato - Borrar dato)"));
    EXPECT_EQ(lista.List(1), QString("(Añadir dato a lista)"));
    EXPECT_EQ(lista.List(2), QString("Frutos"));
    // Type 100 belongs to no class of entry, so there is no list to fill.
    EXPECT_FALSE(LlenaListaAnalisis(bd, lista, 100));
    EXPECT_FALSE(LlenaListaAnalisis(bd, lista, 1000));  // the residue list is filled apart
}

} // namespace
