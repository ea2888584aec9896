/*
 * Checks the agenda entity class in two groups. The EnteAgendaReglas tests work on objects in
 * memory: slot limits, composed names, and the key and person type derived from entity type and
 * tax number. The EnteAgenda tests save, read, copy and delete through the parcel database bd and
 * compare the rows of D_AGENDA2 afterwards. The fixture empties that table first, so the expected
 * lists are the whole table.
 */
#include "pruebaagenda.h"

#include "model/clenteagenda.h"
#include "platform/mensajes.h"

#include <stdexcept>

namespace {

class EnteAgenda : public PruebaAgenda
{
protected:
    // Gives one text per row with the columns joined by "|" and Null shown as "~". The order by
    // type and then key lets the tests compare the complete list, with a type 1 row ahead of a
    // type 3 row of the same key.
    QStringList Agenda()
    {
        return Filas(QStringLiteral("SELECT TIPODATO, DATOCLAVE, CODIGO, TIPOPERSONA, DATO1, DATO4, DATO13 "
                                    "FROM D_AGENDA2 ORDER BY TIPODATO, DATOCLAVE"));
    }
};

clEnteAgenda Ente(short tipo, const QString &nombre, const QString &cif)
{
    clEnteAgenda e;
    e.TipoEnte = tipo;
    e.NombreEnte = nombre;
    e.SetDatoAgenda(1, nombre);
    e.SetDatoAgenda(4, cif);
    // Comes after the type and slot 4 are set, because the person type depends on both: type 3
    // with "12345678Z" gives "F".
    e.GeneraTipoPers();
    return e;
}

} // namespace

TEST(EnteAgendaReglas, HuecosYNombres)
{
    clEnteAgenda e;
    EXPECT_EQ(e.TipoEnte, 0);
    // The valid slots are 1 to 19, and a new object returns an empty text for them. The neighbours
    // 0 and 20 throw, for reading and, in the case of 20, for writing too.
    for (int n = 1; n <= 19; ++n)
        EXPECT_EQ(e.DatoAgenda(n), QString());
    for (int n : {0, 20, -1})
        EXPECT_THROW(e.DatoAgenda(n), std::out_of_range) << n;
    EXPECT_THROW(e.SetDatoAgenda(20, QStringLiteral("x")), std::out_of_range);

    e.SetDatoAgenda(1, QStringLiteral("Aceites del Sur SL"));
    EXPECT_EQ(e.NombreApells(), QStringLiteral("Aceites del Sur SL"));
    // Without surnames the separator still stands, so a company filed under slot 1 alone comes out
    // with a leading comma.
    EXPECT_EQ(e.ApellsNombre(), QStringLiteral(", Aceites del Sur SL"));
    e.SetDatoAgenda(1, QStringLiteral("Ana"));
    e.SetDatoAgenda(2, QStringLiteral("Ruiz"));
    e.SetDatoAgenda(3, QStringLiteral("Gil"));
    EXPECT_EQ(e.NombreApells(), QStringLiteral("Ana Ruiz Gil"));
    EXPECT_EQ(e.ApellsNombre(), QStringLiteral("Ruiz Gil, Ana"));
}

TEST(EnteAgendaReglas, ClaveYTipoDePersona)
{
    struct Caso {
        short tipo;
        const char *cif;
        const char *nueva;    // GeneraNewDClave
        const char *clave;    // GeneraDClave
        const char *persona;  // GeneraTipoPers
    };
    // The rows vary one thing at a time. Types 3, 9, 22 and 25 take the tax number as key, while
    // 0, 4, 12, 24 and 26 take the name. For type 3 the person type follows the number:
    // "B12345678" gives "J", "X1234567L" gives "F", and the eight characters of "1234567Z" give
    // "-". Types 9, 24 and 25 expect "F", and type 9 does so even with "B12345678".
    const Caso casos[] = {
        {3, "12345678Z", "12345678Z", "12345678Z", "F"},
        {3, "", "", "nombre", "-"},
        {3, "X1234567L", "X1234567L", "X1234567L", "F"},
        {3, "B12345678", "B12345678", "B12345678", "J"},
        {3, "ABCDEFGHI", "ABCDEFGHI", "ABCDEFGHI", "-"},
        {3, "1234567Z", "1234567Z", "1234567Z", "-"},
        {3, "b12345678", "b12345678", "b12345678", "F"},  // lower case sorts after "X"
        {22, "B12345678", "B12345678", "B12345678", "J"},
        {12, "B12345678", "nombre", "nombre", "J"},
        {9, "", "", "nombre", "F"},
        {9, "B12345678", "B12345678", "B12345678", "F"},
        {4, "12345678Z", "nombre", "nombre", "J"},
        {25, "12345678Z", "12345678Z", "12345678Z", "F"},
        {24, "12345678Z", "nombre", "nombre", "F"},
        {0, "12345678Z", "nombre", "nombre", "J"},
        {26, "12345678Z", "nombre", "nombre", "J"},
    };
    for (const Caso &c : casos) {
        clEnteAgenda e;
        e.TipoEnte = c.tipo;
        e.NombreEnte = QStringLiteral("nombre");
        e.SetDatoAgenda(4, QString::fromUtf8(c.cif));
        // The two key functions part ways on an empty tax number: for type 3 this one returns an
        // empty text, while GeneraDClave falls back on the name.
        EXPECT_EQ(e.GeneraNewDClave(), QString::fromUtf8(c.nueva)) << c.tipo << c.cif;
        // GeneraNewDClave returns its key without storing it; DatoClave is filled by GeneraDClave
        // below.
        EXPECT_EQ(e.DatoClave, QString());
        e.GeneraDClave();
        EXPECT_EQ(e.DatoClave, QString::fromUtf8(c.clave)) << c.tipo << c.cif;
        e.GeneraTipoPers();
        EXPECT_EQ(e.TipoPersona, QString::fromUtf8(c.persona)) << c.tipo << c.cif;
    }
}

TEST_F(EnteAgenda, GuardaYLee)
{
    clEnteAgenda nuevo = Ente(3, QStringLiteral("Ana O'Neil"), QStringLiteral("12345678Z"));
    nuevo.SetDatoAgenda(13, QStringLiteral("   "));
    nuevo.SetDatoAgenda(5, QStringLiteral("  C/ Mayor 1 "));
    // The key "-" goes with an entity that has no row yet. The three spaces in slot 13 end up as
    // Null, shown as "~", whereas the spaces around the address in slot 5 are kept.
    ASSERT_EQ(nuevo.GuardaEnteAgenda(bd, QStringLiteral("-"), true), 1);
    EXPECT_EQ(Agenda(), QStringList{QStringLiteral("3|12345678Z|Ana O'Neil|F|Ana O'Neil|12345678Z|~")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO5 FROM D_AGENDA2")), QStringList{QStringLiteral("  C/ Mayor 1 ")});

    // Repeated tax number, then repeated name, under the same type.
    for (const auto &[nombre, cif] : {std::pair{"Otra", "12345678Z"}, std::pair{"Ana O'Neil", "11111111H"}}) {
        // Clearing the recorded messages in each pass lets the size check below count the message
        // of this save alone.
        Mensajes::LimpiaGuion();
        clEnteAgenda repetido = Ente(3, QString::fromUtf8(nombre), QString::fromUtf8(cif));
        EXPECT_EQ(repetido.GuardaEnteAgenda(bd, QStringLiteral("-"), true), 0) << nombre;
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto,
                  QStringLiteral("Ficha repetida (puede que haya otro TITULAR con el mismo nombre o CIF/NIF"));
        EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbExclamation));
    }
    Mensajes::LimpiaGuion();
    clEnteAgenda callado = Ente(3, QStringLiteral("Otra"), QStringLiteral("12345678Z"));
    // With the last argument false the duplicate is still refused with 0, but no message is shown.
    EXPECT_EQ(callado.GuardaEnteAgenda(bd, QString(), false), 0);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    // The same person under another type is another row.
    clEnteAgenda representante = Ente(1, QStringLiteral("Ana O'Neil"), QStringLiteral("12345678Z"));
    EXPECT_EQ(representante.GuardaEnteAgenda(bd, QStringLiteral("-"), true), 1);

    // Read by name (an apostrophe matches itself), then edited under its key.
    clEnteAgenda leido;
    EXPECT_EQ(leido.LeeEnteAgenda(bd, QStringLiteral("CODIGO"), QStringLiteral("Ana O'Neil"), 3),
              QStringLiteral("12345678Z"));
    EXPECT_EQ(leido.TipoPersona, QStringLiteral("F"));
    EXPECT_EQ(leido.DatoAgenda(5), QStringLiteral("  C/ Mayor 1 "));
    leido.SetDatoAgenda(4, QStringLiteral("87654321X"));
    // The row is looked up under the key it was read with, while slot 4 already holds the new
    // number. The save therefore moves the key from "12345678Z" to "87654321X", and the type 1 row
    // that shares the old key stays as it was.
    ASSERT_EQ(leido.GuardaEnteAgenda(bd, QStringLiteral("12345678Z"), true), 1);
    EXPECT_EQ(Agenda(), (QStringList{QStringLiteral("1|12345678Z|Ana O'Neil|F|Ana O'Neil|12345678Z|~"),
                                     QStringLiteral("3|87654321X|Ana O'Neil|F|Ana O'Neil|87654321X|~")}));
}

TEST_F(EnteAgenda, LecturaQueNoEncuentra)
{
    // Inserted by statement so that TIPOPERSONA and DATO13 are truly Null, which the reads at the
    // end of the test need.
    EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, TIPOPERSONA, DATO1, DATO13) "
                               "VALUES ('Laboratorio Sur', 12, 'Laboratorio Sur', Null, 'Laboratorio Sur', Null)")});
    // The same object serves all the reads, filled beforehand so that a failed read that wiped its
    // name would show.
    clEnteAgenda e;
    e.NombreEnte = QStringLiteral("antes");
    e.SetDatoAgenda(13, QStringLiteral("nota previa"));
    struct Caso {
        const char *campo;
        const char *valor;
        short tipo;
    };
    // No row, another type, a column the table lacks, and a value that
    // would change the statement if it were pasted in.
    const Caso casos[] = {{"CODIGO", "Nadie", 12},
                          {"CODIGO", "Laboratorio Sur", 3},
                          {"NOEXISTE", "x", 12},
                          {"CODIGO] = CODIGO OR [CODIGO", "x", 12},
                          {"CODIGO", "x' OR '1'='1", 12}};
    for (const Caso &c : casos) {
        EXPECT_EQ(e.LeeEnteAgenda(bd, QString::fromUtf8(c.campo), QString::fromUtf8(c.valor), c.tipo), QString())
            << c.campo << c.valor;
        // A read that finds nothing returns an empty key and leaves the name alone, yet the type
        // asked for is already stored in the object.
        EXPECT_EQ(e.TipoEnte, c.tipo);
        EXPECT_EQ(e.NombreEnte, QStringLiteral("antes"));
    }
    // A Null column keeps the slot the object held; a new object stays empty.
    EXPECT_EQ(e.LeeEnteAgenda(bd, QStringLiteral("DATOCLAVE"), QStringLiteral("Laboratorio Sur"), 12),
              QStringLiteral("Laboratorio Sur"));
    EXPECT_EQ(e.DatoAgenda(13), QStringLiteral("nota previa"));
    // The stored person type is Null, and the object shows it as "-".
    EXPECT_EQ(e.TipoPersona, QStringLiteral("-"));
    clEnteAgenda limpio;
    limpio.LeeEnteAgenda(bd, QStringLiteral("CODIGO"), QStringLiteral("Laboratorio Sur"), 12);
    EXPECT_EQ(limpio.DatoAgenda(13), QString());
}

TEST_F(EnteAgenda, CopiaEntreTitularYRepresentante)
{
    // Copying a name that has no type 3 row must not create an empty type 1 row.
    CopiaEnteAgenda3a1(bd, QStringLiteral("Nadie"));
    EXPECT_TRUE(Agenda().isEmpty());

    clEnteAgenda titular = Ente(3, QStringLiteral("Luis Mora"), QStringLiteral("12345678Z"));
    titular.SetDatoAgenda(13, QStringLiteral("nuevo"));
    ASSERT_EQ(titular.GuardaEnteAgenda(bd, QStringLiteral("-"), true), 1);
    // This type 1 row has the holder's tax number but another name and note, so the copy meets an
    // existing row with the same key. It must replace that row's contents, giving two rows and not
    // three.
    clEnteAgenda viejo = Ente(1, QStringLiteral("Luis Mora Antiguo"), QStringLiteral("12345678Z"));
    viejo.SetDatoAgenda(13, QStringLiteral("viejo"));
    ASSERT_EQ(viejo.GuardaEnteAgenda(bd, QStringLiteral("-"), true), 1);

    CopiaEnteAgenda3a1(bd, QStringLiteral("Luis Mora"));
    EXPECT_EQ(Agenda(), (QStringList{QStringLiteral("1|12345678Z|Luis Mora|F|Luis Mora|12345678Z|nuevo"),
                                     QStringLiteral("3|12345678Z|Luis Mora|F|Luis Mora|12345678Z|nuevo")}));
    // With the type 3 row gone, the copy in the other direction has to create it again from the
    // type 1 row, which brings the count back to two.
    EnParcelas({QStringLiteral("DELETE FROM D_AGENDA2 WHERE TIPODATO = 3")});
    CopiaEnteAgenda1a3(bd, QStringLiteral("Luis Mora"));
    EXPECT_EQ(Agenda().size(), 2);
}

TEST_F(EnteAgenda, EliminaSoloLaFichaDeSuTipo)
{
    // Both rows get the key "12345678Z", so the type alone tells them apart when one is deleted.
    for (short tipo : {short(1), short(3)}) {
        clEnteAgenda e = Ente(tipo, QStringLiteral("Eva Sanz"), QStringLiteral("12345678Z"));
        ASSERT_EQ(e.GuardaEnteAgenda(bd, QStringLiteral("-"), true), 1);
    }
    QString error;
    EXPECT_TRUE(EliminaEnteAgenda(bd, 3, QStringLiteral("12345678Z"), error));
    EXPECT_EQ(Agenda(), QStringList{QStringLiteral("1|12345678Z|Eva Sanz|F|Eva Sanz|12345678Z|~")});
    // Closing the database makes the next delete fail, which must return false and fill the error
    // text.
    bd.Cerrar();
    EXPECT_FALSE(EliminaEnteAgenda(bd, 1, QStringLiteral("12345678Z"), error));
    EXPECT_FALSE(error.isEmpty());
}
