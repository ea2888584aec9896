/*
 * Checks how a treatment with product and fertiliser lines is built, saved to D_OPC, read back and
 * turned into text for lists and orders. The tests add lines to a clAplicacion with SetProducto
 * and SetFertiliz, then either save it and look at the raw rows or ask it for derived text. Keys
 * made from a line's numbered slots decide lookup, replacement and clashes. A return of 0 stands
 * for refused or failed work, and the recorded messages tell what the user would see. The fixture
 * empties the tables first, so row counts belong to the running test.
 */
#include "tratamientoprueba.h"
#include "treatments/claplicacion.h"

#include "cultivoprueba.h"
#include "matanza.h"
#include "mensajesmostrados.h"
#include "vfsfallos.h"

#include "core/constantes.h"
#include "core/diccionariocampos.h"
#include "platform/mensajes.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Globales;

namespace {

// Opens the olive crop and leaves D_OPC and D_MAQUINAS empty, so a test can compare whole query
// results without filtering out sample rows.
class Tratamientos : public EntornoCultivo
{
protected:
    // A statement straight to SQLite (triggers the Jet dialect does not know).
    void Sqlite(const QString &sql)
    {
        // The UTF-8 copy of the text lives until the end of the full expression, so its pointer
        // stays valid during the call. A failed ASSERT leaves only this function, and the calling
        // test goes on.
        char *error = nullptr;
        ASSERT_EQ(sqlite3_exec(bd.Handle(), sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
    }

    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"));
        // With the script in place, messages can be read through Mensajes::Mostrados, which the
        // tests use to check their number, text and style.
        Mensajes::InstalaGuion();
        EnParcelas({QStringLiteral("DELETE FROM D_OPC"), QStringLiteral("DELETE FROM D_MAQUINAS")});
    }
};

} // namespace

TEST_F(Tratamientos, TratamientoGuardadoSeLeeIgual)
{
    // Builds one header, three products of different types and one fertiliser, which makes five
    // rows. A second, empty object then reads them back, so nothing checked there can come from
    // memory.
    clAplicacion a = Tratamiento(QStringLiteral("7/2024"));
    // A fixed-width text of 50 characters. The part put in front is exactly 20 long, four fields
    // of five (10:30, 21,5, 12 and NO, padded with blanks), so the total length does not change.
    // The comparison after reading also shows that the trailing blanks survive the trip.
    QString meteo = QString(50, QLatin1Char(' '));
    meteo.replace(0, 20, QStringLiteral("10:3021,5 12   NO   "));
    a.SetDatoApl(20, meteo);
    // An empty first argument adds a new line; the key of an existing line would replace that line
    // instead.
    ASSERT_EQ(a.SetProducto(QString(), Producto(QStringLiteral("TRATFP1"), QStringLiteral("EJEMPLO DELTA 2,5 EC"),
                                                QStringLiteral("DELTAMETRINA"), QStringLiteral("0,5"),
                                                QStringLiteral("%"))),
              1);
    clProducto fungicida = Producto(QStringLiteral("TRATFP2"), QStringLiteral("COBRE NUEVO"),
                                    QStringLiteral("OXICLORURO DE COBRE"), QStringLiteral("2"), QStringLiteral("Kg-l/Ha"));
    // Slot 2 is part of the line's key, so it is set before the line is added. The lookup further
    // down relies on it with PFUNGICIDAS-BACTERICIDAS¦OXICLORURO DE COBRE.
    fungicida.SetDatoP(2, QStringLiteral("FUNGICIDAS-BACTERICIDAS"));
    // A registration number given by hand, which reading back must not replace with one from the
    // register.
    fungicida.SetDatoP(15, QStringLiteral("ES-99"));
    ASSERT_EQ(a.SetProducto(QString(), fungicida), 1);
    clProducto herbicida = Producto(QStringLiteral("TRATFP4"), QStringLiteral("EJEMPLO GLIFO 36 SL"),
                                    QStringLiteral("GLIFOSATO"), QStringLiteral("3"), QStringLiteral("Kg-l/Ha"));
    herbicida.SetDatoP(2, QStringLiteral("HERBICIDAS"));
    herbicida.SetDatoP(10, QStringLiteral("Postemergencia"));
    ASSERT_EQ(a.SetProducto(QString(), herbicida), 1);
    ASSERT_EQ(a.SetFertiliz(QString(), Abono(QStringLiteral("FOLIAR 15"), QStringLiteral("NPK"))), 1);
    // DATOCLAVE is the order number followed by a text of the row: the order number again for the
    // header (7/20247/2024), the substance in slot 4 for a product, and the name in slot 3 for a
    // fertiliser (7/2024FOLIAR 15).
    ASSERT_EQ(a.GuardaAplicacion(bd), 1);

    // Rows as stored: header and products keep empty data as "", fertilisers
    // as Null, with the order number in DATO12.
    EXPECT_EQ(Filas(QStringLiteral("SELECT TIPOMUESTREO, CODIGOPT, DATOCLAVE, DATO1, DATO4, DATO5, DATO12 FROM D_OPC "
                                   "ORDER BY TIPOMUESTREO")),
              (QStringList{QStringLiteral("FERTILI|14-021-7|7/2024FOLIAR 15|Abono foliar|NPK|~|7/2024"),
                           QStringLiteral("TRATFA0|14-021-7|7/20247/2024|7/2024|||"),
                           QStringLiteral("TRATFP1|14-021-7|7/2024DELTAMETRINA|7/2024|DELTAMETRINA|2.5|"),
                           QStringLiteral("TRATFP2|14-021-7|7/2024OXICLORURO DE COBRE|7/2024|OXICLORURO DE COBRE|2.5|"),
                           QStringLiteral("TRATFP4|14-021-7|7/2024GLIFOSATO|7/2024|GLIFOSATO|2.5|")}));
    // DISTINCT leaving one row proves that the five rows share parcel and date. The date is held
    // in several forms: 2024106 is 2024 × 1000 + 106, and 45397 is the same day, 15 April 2024,
    // counted from 30 December 1899.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DISTINCT CODPARCELA_old, DIAJES, DIAJUT, ANIO, DIAJUL, CAMPAÑA FROM D_OPC")),
              QStringList{QStringLiteral("2|2024106|45397|2024|106|2024")});

    clAplicacion l;
    // The result 2 means that fertilisers were read as well; without them it is 1. Here -1 stands
    // in the place of the day count, and the treatment is found by year, day of the year and order
    // number.
    ASSERT_EQ(l.LeeAplicParcelaFecha(bd, QStringLiteral("14-021-7"), -1, 2024, 106, QStringLiteral("7/2024")), 2);
    EXPECT_EQ(l.NoOrden, QStringLiteral("7/2024"));
    EXPECT_EQ(l.CodPTA, QStringLiteral("14-021-7"));
    EXPECT_EQ(l.DiaJesA, 2024106);
    EXPECT_EQ(l.FechaA(), QStringLiteral("15/04/2024"));
    EXPECT_TRUE(l.ProdLeidos);
    // This total includes the fertiliser, while Productos() holds only the three products, so the
    // two numbers differ by NoFertili.
    EXPECT_EQ(l.TotalProductos, 4);
    EXPECT_EQ(l.NoFertili, 1);
    EXPECT_EQ(l.DatoApl(3), QStringLiteral("800"));
    EXPECT_EQ(l.DatoApl(20), meteo);
    ASSERT_EQ(l.Productos().size(), 3u);
    // Header first, then products by type.
    EXPECT_EQ(l.Productos()[0].pTipoMuest, QStringLiteral("TRATFP1"));
    EXPECT_EQ(l.Productos()[2].DatoP(10), QStringLiteral("Postemergencia"));
    // The registration number comes from the register by name when the row
    // has none; a stored one stays.
    EXPECT_EQ(l.Producto(QStringLiteral("PINSECTICIDAS-ACARICIDAS¦DELTAMETRINA")).DatoP(15), QStringLiteral("EJ-0001"));
    EXPECT_EQ(l.Producto(QStringLiteral("PFUNGICIDAS-BACTERICIDAS¦OXICLORURO DE COBRE")).DatoP(15),
              QStringLiteral("ES-99"));
    // The herbicide was saved without a number, so this one is looked up by its name, EJEMPLO
    // GLIFO 36 SL.
    EXPECT_EQ(l.Productos()[2].DatoP(15), QStringLiteral("EJ-0007"));
    EXPECT_EQ(l.Productos()[0].PlazoSeg, QStringLiteral("Consultar registro"));
    // Fertilisers are numbered from 1, unlike the vector of products, which is indexed from 0.
    const clProducto &f = l.FertilizNo(1);
    EXPECT_EQ(f.DatoF(1), QStringLiteral("Abono foliar"));
    // The order number comes back in slot 12 because fertiliser rows keep it in DATO12; in product
    // rows it is in DATO1.
    EXPECT_EQ(f.DatoF(12), QStringLiteral("7/2024"));
    EXPECT_EQ(f.DatoF(14), QStringLiteral("15-15-15"));
    EXPECT_EQ(f.FertKey(), QStringLiteral("FFOLIAR 15¦NPK"));
}

TEST_F(Tratamientos, LecturaSinFertilizantesDaUnoYFallosDanCero)
{
    clAplicacion a = Tratamiento(QStringLiteral("1"));
    a.SetProducto(QString(), Producto(QStringLiteral("TRATFP1"), QStringLiteral("X"), QStringLiteral("SPINOSAD"),
                                      QString(), QString()));
    ASSERT_EQ(a.GuardaAplicacion(bd), 1);
    clAplicacion l;
    // The other way to search: by day count, with year and day at 0 and no order number. It finds
    // the same treatment, and the result is 1 because there is no fertiliser.
    EXPECT_EQ(l.LeeAplicParcelaFecha(bd, QStringLiteral("14-021-7"), 45397, 0, 0, QString()), 1);

    // A name in neither register leaves the number empty.
    EXPECT_EQ(l.Productos()[0].DatoP(15), QString());

    // An empty record set, a Null day column: 0, and the error shown only
    // when asked.
    clAplicacion vacia;
    EXPECT_EQ(vacia.LeeAplicParcelaFecha(bd, QStringLiteral("99-999-9"), -1, 2024, 106, QString()), 0);
    // Finding nothing is not an error to the user. Checking it here also means that the single
    // message counted below belongs to the Null day.
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    EnParcelas({QStringLiteral("UPDATE D_OPC SET DIAJES = Null WHERE TIPOMUESTREO = 'TRATFA0'")});
    // Sorting by type puts TRATFA0 before TRATFP1, so the header with the Null day is the first
    // record read.
    Recordset rs = bd.AbreStatic(QStringLiteral("SELECT * FROM D_OPC ORDER BY TIPOMUESTREO"));
    clAplicacion nula;
    EXPECT_EQ(nula.LeeAplicacionDeRec(bd, rs, -1), 0);
    EXPECT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_FALSE(nula.ProdLeidos);
}

TEST_F(Tratamientos, ClavesDeLineasYRepetidas)
{
    struct Caso {
        QString tipo, ranura2, ranura3, ranura4, clave;
    };
    // A product's key is P, slot 2, ¦ and slot 4, and an empty slot 2 leaves just P¦CAOLIN. A
    // fertiliser's key is F, the trimmed name of slot 3, ¦ and slot 4; a name made only of blanks
    // becomes ---.
    const Caso casos[] = {
        {QStringLiteral("TRATFP1"), QStringLiteral("INSECTICIDAS"), QStringLiteral("A"), QStringLiteral("SPINOSAD"),
         QStringLiteral("PINSECTICIDAS¦SPINOSAD")},
        {QStringLiteral("TRATFP3"), QString(), QStringLiteral("A"), QStringLiteral("CAOLIN"), QStringLiteral("P¦CAOLIN")},
        {QStringLiteral("FERTILI"), QStringLiteral("Foliar"), QStringLiteral("  UREA  "), QStringLiteral("N"),
         QStringLiteral("FUREA¦N")},
        {QStringLiteral("FERTILI"), QStringLiteral("Foliar"), QStringLiteral("   "), QStringLiteral("Quelato"),
         QStringLiteral("F---¦Quelato")},
    };
    for (const Caso &c : casos) {
        clProducto p;
        p.pTipoMuest = c.tipo;
        p.SetDatoP(2, c.ranura2);
        p.SetDatoP(3, c.ranura3);
        // DatoP and DatoF reach the same slots, so setting slot 4 through SetDatoF serves products
        // too. The last check of the loop confirms this sharing for slot 3.
        p.SetDatoF(4, c.ranura4);
        EXPECT_EQ(c.tipo == QLatin1String("FERTILI") ? p.FertKey() : p.ProdKey(), c.clave) << c.clave.toStdString();
        EXPECT_EQ(p.DatoF(3), p.DatoP(3));
    }
    clProducto p;
    // Slots are numbered from 1. Numbers just outside the range throw, both when reading and when
    // writing.
    EXPECT_THROW(p.DatoP(0), std::out_of_range);
    EXPECT_THROW(p.SetDatoF(21, QString()), std::out_of_range);

    clAplicacion a = Tratamiento(QStringLiteral("1"));
    const clProducto d = Producto(QStringLiteral("TRATFP1"), QStringLiteral("A"), QStringLiteral("DELTAMETRINA"),
                                  QString(), QString());
    ASSERT_EQ(a.SetProducto(QString(), d), 1);
    // The same type and substance under another name is refused.
    clProducto otra = d;
    // The name in slot 3 is not part of the key, so this copy still has the key
    // PINSECTICIDAS-ACARICIDAS¦DELTAMETRINA and collides with the first line.
    otra.SetDatoP(3, QStringLiteral("B"));
    EXPECT_EQ(a.SetProducto(QString(), otra), 0);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("Ya existe otro producto con DELTAMETRINA"));
    // A fertiliser never clashes with a product; replacing a line moves it
    // to the end under its new key.
    EXPECT_EQ(a.SetFertiliz(QString(), Abono(QStringLiteral("A"), QStringLiteral("DELTAMETRINA"))), 1);
    ASSERT_EQ(a.SetProducto(QString(), Producto(QStringLiteral("TRATFP1"), QStringLiteral("C"),
                                                QStringLiteral("SPINOSAD"), QString(), QString())),
              1);
    // A change that clashes with another line keeps the line as it was.
    clProducto choca = d;
    // Changing the substance gives this copy the key of the SPINOSAD line, so replacing the
    // DELTAMETRINA line with it would leave two lines under one key.
    choca.SetDatoP(4, QStringLiteral("SPINOSAD"));
    EXPECT_EQ(a.SetProducto(d.ProdKey(), choca), 0);
    EXPECT_EQ(a.Producto(d.ProdKey()).DatoP(3), QStringLiteral("A"));
    clProducto cambiada = d;
    cambiada.SetDatoP(4, QStringLiteral("ACETAMIPRID"));
    EXPECT_EQ(a.SetProducto(d.ProdKey(), cambiada), 1);
    // Before the change the order was DELTAMETRINA, SPINOSAD; now it is SPINOSAD, ACETAMIPRID. The
    // count stays at 2, and the old key no longer finds anything.
    ASSERT_EQ(a.Productos().size(), 2u);
    EXPECT_EQ(a.Productos()[1].DatoP(4), QStringLiteral("ACETAMIPRID"));
    EXPECT_THROW(a.Producto(d.ProdKey()), std::out_of_range);
    // Deleting an unknown key does nothing, whereas looking one up throws. The count of 1 below
    // therefore comes from the second deletion alone.
    a.BorraProducto(QStringLiteral("Xcualquiera"));
    a.BorraProducto(cambiada.ProdKey());
    EXPECT_EQ(a.Productos().size(), 1u);
    EXPECT_THROW(a.FertilizNo(2), std::out_of_range);
}

TEST_F(Tratamientos, ClaveDeFilaCortadaSigueSiendoUnica)
{
    // The order number has 49 characters and the common start of the substances 33, together 82.
    // The key is cut at 75, which leaves 26 characters of substance, so UNO and DOS fall beyond
    // the cut and both keys would come out equal.
    const QString orden = QStringLiteral("ORDEN-DE-TRATAMIENTO-CON-UN-NUMERO-MUY-LARGO-2024");
    clAplicacion a = Tratamiento(orden);
    const QString comun = QStringLiteral("ACEITE DE PARAFINA PURIFICADO CON");
    a.SetProducto(QString(), Producto(QStringLiteral("TRATFP1"), QStringLiteral("A"), comun + QStringLiteral(" UNO"),
                                      QString(), QString()));
    a.SetProducto(QString(), Producto(QStringLiteral("TRATFP1"), QStringLiteral("B"), comun + QStringLiteral(" DOS"),
                                      QString(), QString()));
    ASSERT_EQ(a.GuardaAplicacion(bd), 1);
    const QStringList claves = Filas(QStringLiteral("SELECT DATOCLAVE FROM D_OPC WHERE TIPOMUESTREO = 'TRATFP1'"));
    ASSERT_EQ(claves.size(), 2);
    // One row keeps the plain cut; the other must be made different without growing past the limit
    // of 75.
    EXPECT_NE(claves[0], claves[1]);
    for (const QString &c : claves)
        EXPECT_LE(c.size(), 75);
    EXPECT_EQ(claves[0], (orden + comun).left(75));
}

TEST_F(Tratamientos, GuardadoQueFallaNoDejaFilas)
{
    // The trigger refuses only fertiliser rows, so the header and the product would be accepted on
    // their own. A count of 0 afterwards shows that the save is undone as a whole, and one message
    // tells the user.
    Sqlite(QStringLiteral("CREATE TRIGGER sin_abonos BEFORE INSERT ON D_OPC WHEN NEW.TIPOMUESTREO = 'FERTILI' "
                          "BEGIN SELECT RAISE(ABORT, 'rechazada'); END"));
    clAplicacion a = Tratamiento(QStringLiteral("3"));
    a.SetProducto(QString(), Producto(QStringLiteral("TRATFP1"), QStringLiteral("A"), QStringLiteral("SPINOSAD"),
                                      QString(), QString()));
    a.SetFertiliz(QString(), Abono(QStringLiteral("UREA"), QStringLiteral("N")));
    EXPECT_EQ(a.GuardaAplicacion(bd), 0);
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_OPC")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Mensajes::Mostrados().size(), 1);

    // Without an order number (or with one of blanks) nothing is written.
    Sqlite(QStringLiteral("DROP TRIGGER sin_abonos"));
    // The trigger is gone by now, so the refusal can only come from the missing order number.
    // Blanks count as missing.
    for (const QString &orden : {QString(), QStringLiteral("   ")}) {
        // Clears the recorded messages, so that the count of 1 holds in each round and not just in
        // the first.
        Mensajes::LimpiaGuion();
        clAplicacion sin = Tratamiento(orden);
        EXPECT_EQ(sin.GuardaAplicacion(bd), 0);
        EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_OPC")), QStringList{QStringLiteral("0")});
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("Debe indicar el 'Nº de Orden de Tratamiento'"));
        EXPECT_EQ(Mensajes::Mostrados()[0].estilo, Mensajes::vbInformation);
    }
}

TEST_F(Tratamientos, ListaDeProductosNombraLaLineaSinNombreComoLaMuestra)
{
    clAplicacion a = Tratamiento(QStringLiteral("4"));
    // Starts with a leftover row: the list has to be emptied even when there are no lines and the
    // result is 0.
    QList<FilaVista> filas{FilaVista{QStringLiteral("x"), {}, {}}};
    EXPECT_EQ(a.ListaProductos(filas), 0);
    EXPECT_TRUE(filas.isEmpty());

    // A line without a name, added second, so the list calls it Producto2. The fertiliser without
    // a name gets no number and is shown as Producto?.
    clProducto p = Producto(QStringLiteral("TRATFP1"), QString(), QStringLiteral("A+B"), QStringLiteral("2"),
                            QStringLiteral("%"));
    p.SetDatoP(10, QStringLiteral("Mosca"));
    a.SetProducto(QString(), Producto(QStringLiteral("TRATFP2"), QStringLiteral("N"), QStringLiteral("C"), {}, {}));
    a.SetProducto(QString(), p);
    clProducto f = Abono(QString(), QStringLiteral("NPK"));
    // Only slot 7 is filled, so the text shows N: 1 and leaves the places of P and K blank.
    f.SetDatoF(7, QStringLiteral("1"));
    a.SetFertiliz(QString(), f);
    ASSERT_EQ(a.ListaProductos(filas), 1);
    ASSERT_EQ(filas.size(), 3);
    EXPECT_EQ(filas[1].textos.mid(0, 4),
              (QStringList{QStringLiteral("Producto2"), QStringLiteral("2 %"), QStringLiteral("A+B (2.5) %"),
                           QStringLiteral("Mosca")}));
    EXPECT_EQ(filas[1].imagen, QStringLiteral("TRATFP1"));
    EXPECT_EQ(filas[2].textos[0], QStringLiteral("Producto?"));
    EXPECT_EQ(filas[2].textos[3], QStringLiteral("N: 1 / P:  / K:     U.F"));
    EXPECT_EQ(filas[2].imagen, QStringLiteral("FERTI"));
    EXPECT_EQ(filas[0].textos.size(), 11);
    // The shown name is the line's own: it is saved and read back under it.
    EXPECT_EQ(a.Productos()[1].DatoP(3), QStringLiteral("Producto2"));
    // Saving after the list was made matters here: ListaProductos has written Producto2 into the
    // line, and that name is stored. The fertiliser's name stays Null, and its DATOCLAVE uses slot
    // 4 instead, 4 + NPK.
    ASSERT_EQ(a.GuardaAplicacion(bd), 1);
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO3 FROM D_OPC WHERE TIPOMUESTREO = 'TRATFP1'")),
              QStringList{QStringLiteral("Producto2")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO3, DATOCLAVE FROM D_OPC WHERE TIPOMUESTREO = 'FERTILI'")),
              QStringList{QStringLiteral("~|4NPK")});
}

TEST_F(Tratamientos, LineasDeOrdenNumeranProductosYLuegoAbonos)
{
    clAplicacion a = Tratamiento(QStringLiteral("5"));
    // With no lines the result is 0 and no entry exists, so even P1 throws.
    EXPECT_EQ(a.LeeDPructosOrden(), 0);
    EXPECT_THROW(a.DPOrden(QStringLiteral("P1")), std::out_of_range);
    clProducto p = Producto(QStringLiteral("TRATFP1"), QStringLiteral("A"), QStringLiteral("SPINOSAD"),
                            QStringLiteral("0,5"), QStringLiteral("%"));
    // Slots 9 and 10 are joined with a comma into one text of the order line, Mosca, Prays.
    p.SetDatoP(9, QStringLiteral("Mosca"));
    p.SetDatoP(10, QStringLiteral("Prays"));
    a.SetProducto(QString(), p);
    a.SetFertiliz(QString(), Abono(QStringLiteral("UREA"), QStringLiteral("N")));
    ASSERT_EQ(a.LeeDPructosOrden(), 1);
    const clDproductoOrden &o1 = a.DPOrden(QStringLiteral("P1"));
    EXPECT_EQ(o1.DPO(1), QStringLiteral("P"));
    EXPECT_EQ(o1.DPO(3), QStringLiteral("SPINOSAD (2.5) %"));
    EXPECT_EQ(o1.DPO(4), QStringLiteral("0,5 %"));
    EXPECT_EQ(o1.DPO(5), QStringLiteral("Mosca, Prays"));
    // The numbering runs on from products to fertilisers under the same prefix, so the fertiliser
    // is found as P2. What tells it apart is its first field, F instead of P.
    const clDproductoOrden &o2 = a.DPOrden(QStringLiteral("P2"));
    EXPECT_EQ(o2.DPO(1), QStringLiteral("F"));
    EXPECT_EQ(o2.DPO(3), QStringLiteral("N (15-15-15)"));
    EXPECT_EQ(o2.DPO(4), QStringLiteral("3 Kg/Ha"));
    EXPECT_EQ(o2.DPO(7), QString());
    EXPECT_THROW(a.DPOrden(QStringLiteral("P3")), std::out_of_range);
    EXPECT_THROW(o2.DPO(9), std::out_of_range);
}

TEST_F(Tratamientos, DosisPorCubaSegunUnidadYCausasDeVacio)
{
    // Three machines that differ in their tank: 1000 litres, 200 litres and none recorded.
    // EXPLOTACION is the column the tank size is read from.
    EnParcelas({QStringLiteral("INSERT INTO D_MAQUINAS (IDMAQUINA, GRUPO, TIPO, MARCAMODELO, EXPLOTACION) VALUES "
                               "('ROMA-123', 'Maquinaria de Aplicación', 'PULVERIZADOR', 'MARCA X', '1000')"),
                QStringLiteral("INSERT INTO D_MAQUINAS (IDMAQUINA, GRUPO, TIPO, MARCAMODELO, EXPLOTACION) VALUES "
                               "('ROMA-200', 'Maquinaria de Aplicación', 'PULVERIZADOR', 'MARCA Y', '200')"),
                QStringLiteral("INSERT INTO D_MAQUINAS (IDMAQUINA, GRUPO, TIPO, MARCAMODELO, EXPLOTACION) VALUES "
                               "('SIN-CUBA', 'Maquinaria de Aplicación', 'PULVERIZADOR', 'MARCA Z', Null)")});
    struct Caso {
        const char *nombre;
        QString dosis, unidad, maquina, caldo, esperado;
    };
    // The machine is stored as model ¦ identifier, and the part after the mark is what finds its
    // row in D_MAQUINAS.
    const QString x = QStringLiteral("MARCA X ¦ ROMA-123");
    // The unit chooses the sum. Kg-l/Ha is dose × tank / spray volume, 2 × 1000 / 800 = 2,5; % is
    // dose × tank / 100, 0,5 × 1000 / 100 = 5; cc-g/L is dose × tank, 3 × 200 = 600. Only the
    // first needs the spray volume. When a needed value is missing, zero, not a number or unknown,
    // the result is an empty text, with no exception.
    const Caso casos[] = {
        {"kilos por hectárea", QStringLiteral("2"), QStringLiteral("Kg-l/Ha"), x, QStringLiteral("800"),
         QStringLiteral("(2,5 kg-L para cuba 1000 L)")},
        // 2 × 1000 / 1200: seven significant digits, as a single's text.
        {"un tercio", QStringLiteral("2"), QStringLiteral("Kg-l/Ha"), x, QStringLiteral("1200"),
         QStringLiteral("(1,666667 kg-L para cuba 1000 L)")},
        {"porcentaje", QStringLiteral("0,5"), QStringLiteral("%"), x, QString(), QStringLiteral("(5 L para cuba 1000 L)")},
        {"por litro", QStringLiteral("3"), QStringLiteral("cc-g/L"), QStringLiteral("MARCA Y ¦ ROMA-200"), QString(),
         QStringLiteral("(600 cc-g para cuba 200 L)")},
        {"sin unidad", QStringLiteral("2"), QString(), x, QStringLiteral("800"), QString()},
        {"dosis cero", QStringLiteral("0"), QStringLiteral("%"), x, QString(), QString()},
        {"dosis no numérica", QStringLiteral("mucho"), QStringLiteral("%"), x, QString(), QString()},
        {"sin máquina", QStringLiteral("2"), QStringLiteral("%"), QString(), QString(), QString()},
        {"máquina sin identificador", QStringLiteral("2"), QStringLiteral("%"), QStringLiteral("MARCA X"), QString(),
         QString()},
        {"máquina que no existe", QStringLiteral("2"), QStringLiteral("%"), QStringLiteral("MARCA ¦ OTRA"), QString(),
         QString()},
        {"máquina sin cuba", QStringLiteral("2"), QStringLiteral("%"), QStringLiteral("MARCA Z ¦ SIN-CUBA"), QString(),
         QString()},
        {"sin volumen de caldo", QStringLiteral("2"), QStringLiteral("Kg-l/Ha"), x, QString(), QString()},
        {"caldo cero", QStringLiteral("2"), QStringLiteral("Kg-l/Ha"), x, QStringLiteral("0"), QString()},
        {"unidad desconocida", QStringLiteral("2"), QStringLiteral("l/Ha"), x, QStringLiteral("800"), QString()},
    };
    for (const Caso &c : casos) {
        clAplicacion a = Tratamiento(QStringLiteral("6"));
        a.SetDatoApl(6, c.maquina);
        a.SetDatoApl(3, c.caldo);
        a.SetProducto(QString(), Producto(QStringLiteral("TRATFP1"), QStringLiteral("A"), QStringLiteral("B"), c.dosis,
                                          c.unidad));
        EXPECT_EQ(a.DosisCubaProducto(bd, 1), c.esperado) << c.nombre;
        // There is no second line in the treatment, and asking for it gives an empty text instead
        // of throwing.
        EXPECT_EQ(a.DosisCubaProducto(bd, 2), QString()) << c.nombre;
    }
}

TEST_F(Tratamientos, TipoDeProductoYUltimoAbono)
{
    struct Caso {
        QString tipo, ranura2, esperado;
    };
    // The description follows from the type code. Slot 2 matters for TRATFP3, which is OTROS
    // PRODUCTOS only while that slot is empty, and is ignored for TRATFP4. Fertilisers and headers
    // have no description.
    const Caso casos[] = {
        {QStringLiteral("TRATFP1"), QString(), QStringLiteral("INSECTICIDAS-ACARICIDAS")},
        {QStringLiteral("TRATFP2"), QString(), QStringLiteral("FUNGICIDAS-BACTERICIDAS")},
        {QStringLiteral("TRATFP3"), QString(), QStringLiteral("OTROS PRODUCTOS")},
        {QStringLiteral("TRATFP3"), QStringLiteral("FITORREGULADORES"), QString()},
        {QStringLiteral("TRATFP4"), QStringLiteral("lo que sea"), QStringLiteral("HERBICIDAS")},
        {QStringLiteral("FERTILI"), QString(), QString()},
        {QStringLiteral("TRATFA0"), QString(), QString()},
    };
    for (const Caso &c : casos) {
        clProducto p;
        p.pTipoMuest = c.tipo;
        p.SetDatoP(2, c.ranura2);
        EXPECT_EQ(p.DescTipoProd(), c.esperado) << c.tipo.toStdString();
    }

    // Three uses of one fertiliser, on days 200, 300 and 400. The doubled apostrophe is SQL's way
    // of writing L'ABONO, which also tests the search with a quote in the name.
    EnParcelas({QStringLiteral("INSERT INTO D_OPC (CODIGOPT, TIPOMUESTREO, DIAJUT, DATO3, DATO4, DATO14) VALUES "
                               "('a', 'FERTILI', 200, 'L''ABONO', 'viejo', '8-8-8')"),
                QStringLiteral("INSERT INTO D_OPC (CODIGOPT, TIPOMUESTREO, DIAJUT, DATO3, DATO4, DATO14) VALUES "
                               "('a', 'FERTILI', 300, 'L''ABONO', 'nuevo', '9-9-9')"),
                QStringLiteral("INSERT INTO D_OPC (CODIGOPT, TIPOMUESTREO, DIAJUT, DATO3, DATO4, DATO14) VALUES "
                               "('a', 'FERTILI', 400, 'L''ABONO', 'sin riqueza', Null)")});
    clProducto f;
    f.SetDatoF(6, QStringLiteral("se queda"));
    // Day 400 is the latest, but its DATO14 is Null, so it is passed over and day 300 supplies the
    // data. Slot 6, for which that row has no value, keeps what it held.
    EXPECT_EQ(f.RellenaDeLastFertili(bd, QStringLiteral("L'ABONO")), 1);
    EXPECT_EQ(f.DatoF(4), QStringLiteral("nuevo"));
    EXPECT_EQ(f.DatoF(14), QStringLiteral("9-9-9"));
    EXPECT_EQ(f.DatoF(6), QStringLiteral("se queda"));
    clProducto g;
    // A name never used gives 0 and leaves the line as it was.
    EXPECT_EQ(g.RellenaDeLastFertili(bd, QStringLiteral("NUNCA USADO")), 0);
    EXPECT_EQ(g.DatoF(4), QString());
}

// A disk fault at each call of the save of a treatment with its products and
// a fertiliser: all its rows are there, or none with the disk's reason told;
// the treatment saved before keeps its rows.
TEST_F(Tratamientos, UnFalloDeDiscoGuardaTodoONadaYLoDice)
{
    clAplicacion antes = Tratamiento(QStringLiteral("1"));
    antes.SetProducto(QString(), Producto(QStringLiteral("TRATFP1"), QStringLiteral("X"), QStringLiteral("SPINOSAD"),
                                          QString(), QString()));
    ASSERT_EQ(antes.GuardaAplicacion(bd), 1);
    const QString todas = QStringLiteral("SELECT TIPOMUESTREO, DATOCLAVE, DATO1, DATO4 FROM D_OPC ORDER BY 1, 2");
    // The two rows, header and product, of a treatment saved without faults; they are the
    // reference for every round below.
    const QStringList guardadas = Filas(todas);
    ASSERT_EQ(guardadas.size(), 2);

    clAplicacion a = Tratamiento(QStringLiteral("3"));
    a.SetProducto(QString(), Producto(QStringLiteral("TRATFP1"), QStringLiteral("A"), QStringLiteral("DELTAMETRINA"),
                                      QStringLiteral("0,5"), QStringLiteral("%")));
    a.SetProducto(QString(), Producto(QStringLiteral("TRATFP2"), QStringLiteral("B"), QStringLiteral("COBRE"),
                                      QStringLiteral("2"), QStringLiteral("Kg-l/Ha")));
    a.SetFertiliz(QString(), Abono(QStringLiteral("UREA"), QStringLiteral("N")));

    const QString ruta = RutaParcelas();
    const QString guardada = Ruta(QStringLiteral("antes.mdb"));
    // The database is closed before its file is copied, so the copy is a complete starting point
    // for each round.
    CierraSiAbierta(bd);
    ASSERT_TRUE(QFile::copy(ruta, guardada));
    short hecho = 0;
    int fallidos = 0;
    const int llamadas = VfsFallos::RecorreFallos(
        [&] {
            // Going back to the copy keeps rounds independent: rows left by a save that succeeded
            // would otherwise be counted in the next one.
            ASSERT_TRUE(ReabreCopia(bd, guardada, ruta));
            Mensajes::LimpiaGuion();
            // Neither of the results checked below, so a round in which the save never ran cannot
            // pass as a success or a failure.
            hecho = -1;
        },
        [&] { hecho = a.GuardaAplicacion(bd); },
        [&](int n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
            const QStringList filas = Filas(todas);
            QStringList nuevas, viejas;
            // Rows are told apart by DATO1: those of the first treatment hold its order number 1
            // between two separators. The new products and header hold 3 there, and the new
            // fertiliser a description.
            for (const QString &f : filas)
                (f.contains(QLatin1String("|1|")) ? viejas : nuevas) << f;
            EXPECT_EQ(viejas, guardadas);
            // A fault need not spoil the save, so both outcomes are accepted. Success must bring
            // four rows: header, two products and fertiliser.
            if (hecho == 1) {
                EXPECT_EQ(nuevas.size(), 4);
            } else {
                ++fallidos;
                EXPECT_EQ(hecho, 0);
                EXPECT_TRUE(nuevas.isEmpty()) << qPrintable(nuevas.join('\n'));
                const QString dicho = TextosMostrados().join(QLatin1Char('\n'));
                EXPECT_TRUE(dicho.contains(QStringLiteral("disco"))) << qPrintable(dicho);
            }
        });
    // Guards against an empty run: without these, the test would also pass if no call had been
    // reached or no fault had made a save fail.
    EXPECT_GT(llamadas, 3);
    EXPECT_GT(fallidos, 0);
}
