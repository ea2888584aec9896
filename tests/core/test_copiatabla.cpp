/*
 * Exercises the copying of rows from one database to another: rows picked by a field's value,
 * whole tables under another name, the refresh of common lists, and the rebuilding of the product
 * tables for a crop. The tests create small databases at paths given by Ruta, open them with
 * AbrirGrupo, run one operation and read the tables back, mostly through Filas, which yields one
 * string per row with fields joined by "|". Several operations also depend on process-wide values
 * in Globales, such as the current crop, so these are set before the call. Some tests also check
 * the messages recorded by Mensajes, to prove that a copy stayed silent.
 */
#include "test_estado_bases.h"

#include "core/constantes.h"
#include "core/copiatabla.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/productos.h"

#include "entornoprueba.h"

#include "platform/mensajes.h"

namespace {

// Gives each test a filled source, m_origen, and a destination, m_destino, with the same tables
// but no rows. Only D_AGENDA differs in its columns, so copying it shows what happens to fields
// that one side lacks.
class PruebaCopiaTabla : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        const QStringList tablas{
            "CREATE TABLE D_AGENDA (CODIGO TEXT(10), NOMBRE TEXT(50), ANIO LONG, FECHA DATETIME, "
            "ACTIVO YESNO, CONSTRAINT PK PRIMARY KEY (CODIGO))",
            "CREATE TABLE Z_DATOS_OPC (CODIGO TEXT(10), VALOR TEXT(50))",
            "CREATE TABLE D_PARCELAS (CODIGOPT TEXT(30), ANIO LONG, MARCA YESNO, DATO7 TEXT(20))",
            "CREATE TABLE D_CUADERNOS (CODIGO TEXT(20), ANIO LONG, DATO3 TEXT(50), "
            "CONSTRAINT PK PRIMARY KEY (CODIGO))"};
        // Each row serves a case: A2 has an empty text and a Null date, O'1 carries a quote in its
        // key, two marked parcels share CE1, and CE2 belongs only to an unmarked parcel. ASSERT is
        // used because a fatal failure in SetUp makes GoogleTest skip the test body, which would
        // be meaningless without this data.
        ASSERT_TRUE(CreaBD(Ruta("origen.mdb"),
                           tablas
                               + QStringList{"INSERT INTO D_AGENDA VALUES ('A1', 'Ana', 2010, #05/01/2010#, True)",
                                             "INSERT INTO D_AGENDA VALUES ('A2', '', 2011, NULL, False)",
                                             "INSERT INTO D_AGENDA VALUES ('O''1', 'Comilla', 2010, NULL, False)",
                                             "INSERT INTO Z_DATOS_OPC VALUES ('D1', 'Arado')",
                                             "INSERT INTO Z_DATOS_OPC VALUES ('D2', 'Grada')",
                                             "INSERT INTO D_PARCELAS VALUES ('41-091-1', 2010, True, 'CE1')",
                                             "INSERT INTO D_PARCELAS VALUES ('41-091-2', 2010, True, 'CE1')",
                                             "INSERT INTO D_PARCELAS VALUES ('41-091-3', 2010, False, 'CE2')",
                                             "INSERT INTO D_CUADERNOS VALUES ('CE1', 2010, 'Titular uno')",
                                             "INSERT INTO D_CUADERNOS VALUES ('CE2', 2010, 'Titular dos')"}));
        // The destination's agenda lacks FECHA and has a column of its own.
        QStringList destino = tablas;
        // Entry 0 must be the D_AGENDA statement. If another table were moved to the front of
        // tablas, that one would be lost from the destination and D_AGENDA would be created twice.
        destino[0] = "CREATE TABLE D_AGENDA (CODIGO TEXT(10), NOMBRE TEXT(50), ANIO LONG, ACTIVO YESNO, "
                     "NOTAS TEXT(50), CONSTRAINT PK PRIMARY KEY (CODIGO))";
        ASSERT_TRUE(CreaBD(Ruta("destino.mdb"), destino));
        ASSERT_EQ(m_origen.AbrirGrupo(Ruta("origen.mdb"), false), 1);
        ASSERT_EQ(m_destino.AbrirGrupo(Ruta("destino.mdb"), false), 1);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp stopped halfway, so either database may never
        // have been opened. Both are closed before the base class tears down, in the reverse order
        // of SetUp.
        CierraSiAbierta(m_origen);
        CierraSiAbierta(m_destino);
        EntornoPrueba::TearDown();
    }

    BDatos m_origen, m_destino;
};

// The field name decides what is copied. An empty name takes the whole table; with a name, a
// non-empty text selects by text, and an empty text leaves the selection to the number, so ANIO
// with 2010 keeps A1 and O'1 and drops A2 of 2011. A field the table does not have copies nothing
// instead of everything.
TEST_F(PruebaCopiaTabla, FilasPorNombreDeCampo)
{
    // The expected rows follow the SELECT below: a true ACTIVO reads as -1, NOTAS is Null because
    // the source has no such column, and the empty NOMBRE of A2 shows as <Null> after the copy.
    struct Caso {
        const char *nombre, *campo, *valorTexto;
        short valorNum;
        QStringList filas;
    } casos[] = {
        {"todas", "", "", 0, {"A1|Ana|2010|-1|<Null>", "A2|<Null>|2011|0|<Null>", "O'1|Comilla|2010|0|<Null>"}},
        {"por número", "ANIO", "", 2010, {"A1|Ana|2010|-1|<Null>", "O'1|Comilla|2010|0|<Null>"}},
        {"por texto con comilla", "CODIGO", "O'1", 0, {"O'1|Comilla|2010|0|<Null>"}},
        {"columna que no existe", "NO_EXISTE", "x", 0, {}},
        {"ninguna fila", "ANIO", "", 1999, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Emptied before each case, because rows left by the previous one would still be there
        // when a case expects none.
        m_destino.Ejecutar("DELETE * FROM D_AGENDA");
        CopiaTabla(m_origen, m_destino, "D_AGENDA", c.campo, c.valorTexto, c.valorNum);
        EXPECT_EQ(Filas(m_destino, "SELECT CODIGO, NOMBRE, ANIO, ACTIVO, NOTAS FROM D_AGENDA ORDER BY CODIGO"),
                  c.filas);
    }
    // A second copy into the keyed table adds nothing and says nothing.
    CopiaTabla(m_origen, m_destino, "D_AGENDA", "", "", 0);
    CopiaTabla(m_origen, m_destino, "D_AGENDA", "", "", 0);
    EXPECT_EQ(Filas(m_destino, "SELECT CODIGO FROM D_AGENDA ORDER BY CODIGO"), (QStringList{"A1", "A2", "O'1"}));
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

// "CUADERNOS" is no column of D_CUADERNOS but a selection of its own: it takes the rows whose
// CODIGO is named by a parcel with MARCA set. The value 7 corresponds to DATO7, the D_PARCELAS
// column that holds those codes here.
TEST_F(PruebaCopiaTabla, CuadernosDeLasParcelasMarcadas)
{
    // The setting belongs to the whole process, so the old value is kept and put back straight
    // after the copy, before the result is checked.
    const short antes = Globales::NoDatoCuaderno;
    Globales::NoDatoCuaderno = 7;
    CopiaTabla(m_origen, m_destino, "D_CUADERNOS", "CUADERNOS", "", 0);
    Globales::NoDatoCuaderno = antes;
    // Parcels 41-091-1 and 41-091-2 both name CE1, yet it arrives once. CE2 stays behind because
    // its only parcel has MARCA False.
    EXPECT_EQ(Filas(m_destino, "SELECT * FROM D_CUADERNOS"), QStringList{"CE1|2010|Titular uno"});
}

TEST_F(PruebaCopiaTabla, OrigenYDestinoQueFaltan)
{
    // A source without the table copies nothing; a destination without it is
    // the caller's error.
    m_origen.EliminaTabla("Z_DATOS_OPC");
    EXPECT_NO_THROW(CopiaTabla(m_origen, m_destino, "Z_DATOS_OPC", "", "", 0));
    EXPECT_TRUE(Filas(m_destino, "SELECT * FROM Z_DATOS_OPC").isEmpty());
    // The opposite situation: the source has three rows to give and there is nowhere to put them.
    // This must surface as ErrorBD and not be dropped quietly the way a duplicate key is.
    m_destino.EliminaTabla("D_AGENDA");
    EXPECT_THROW(CopiaTabla(m_origen, m_destino, "D_AGENDA", "", "", 0), ErrorBD);
}

// ReponeListas fills the destination's lists from the common database, adding just the rows that
// are not there yet, and then goes on to the products. The source has no product tables here, so
// each call ends in ErrorBD, and the checks show that the lists written before that point are
// kept.
TEST_F(PruebaCopiaTabla, ReponerListasNoRepite)
{
    // Lists without a key: a second refresh must not list the rows again.
    for (const char *t : {"CREATE TABLE LMR (MATERIA TEXT(50), LIMITE DOUBLE)",
                          "CREATE TABLE Z_DATOS_PAR (CODIGO TEXT(10), VALOR TEXT(50))",
                          "CREATE TABLE Z_VARIEDADES (VARIEDAD TEXT(50), CODIGO TEXT(10))",
                          "CREATE TABLE Z_AGENTESBIO2 (AGENTE TEXT(50))"}) {
        // Both sides get the same table. Without a key the engine would accept a repeated row, so
        // it is ReponeListas that has to recognise the rows already present.
        m_origen.Ejecutar(t);
        m_destino.Ejecutar(t);
    }
    m_origen.Ejecutar("INSERT INTO LMR VALUES ('Cobre', 20)");
    m_origen.Ejecutar("INSERT INTO Z_VARIEDADES VALUES ('Bomba', 'V1')");
    m_origen.Ejecutar("INSERT INTO Z_AGENTESBIO2 VALUES ('Orius')");
    m_destino.Ejecutar("INSERT INTO Z_DATOS_OPC VALUES ('D9', 'Del usuario')");
    m_destino.Ejecutar("INSERT INTO Z_DATOS_OPC VALUES ('d1', 'ARADO')");  // present, as the engine compares

    // A common database that cannot refresh the products: the lists are
    // restored and the failure reaches the caller.
    Globales::NoCultivoActual = 3;
    Globales::CultivoAct = QStringLiteral("Arroz");
    EXPECT_THROW(ReponeListas(m_origen, m_destino), ErrorBD);
    // The second refresh is the one that would duplicate rows. ErrorBD is expected again and
    // swallowed inside, so the outer check fails only if something else is thrown.
    EXPECT_NO_THROW({
        try {
            ReponeListas(m_origen, m_destino);
        } catch (const ErrorBD &) {
        }
    });
    EXPECT_EQ(Filas(m_destino, "SELECT * FROM LMR"), QStringList{"Cobre|20"});
    // The source's D1|Arado is not added, because d1|ARADO counts as the same row when case is
    // ignored, and the user's spelling is kept. D2 is new and comes in; D9, unknown to the source,
    // survives.
    EXPECT_EQ(Filas(m_destino, "SELECT * FROM Z_DATOS_OPC ORDER BY CODIGO"),
              (QStringList{"d1|ARADO", "D2|Grada", "D9|Del usuario"}));
    EXPECT_EQ(Filas(m_destino, "SELECT * FROM Z_VARIEDADES"), QStringList{"Bomba|V1"});
    EXPECT_TRUE(Filas(m_destino, "SELECT * FROM Z_AGENTESBIO2").isEmpty());

    // The same call with the other crop now brings in the agents, so the list depends on the crop
    // and not on the state of the destination.
    Globales::NoCultivoActual = 10;
    Globales::CultivoAct = QStringLiteral("Horticolas");
    EXPECT_THROW(ReponeListas(m_origen, m_destino), ErrorBD);
    EXPECT_EQ(Filas(m_destino, "SELECT * FROM Z_AGENTESBIO2"), QStringList{"Orius"});

    // A destination without one of the lists ends the refresh at that list.
    m_destino.EliminaTabla("Z_DATOS_PAR");
    EXPECT_THROW(ReponeListas(m_origen, m_destino), ErrorBD);
}

// Pairs a product register, m_cmn, with the database holding the user's product tables,
// m_parcelas. In P1FORMCULT each crop has a column, and a value in it means that the formulation
// applies to that crop. Rows with CODDATO '3' are the user's own and must survive a refresh.
class PruebaProductos : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        // Two products share the formulation 'Cobre 50%', which is marked for crop 10. The third
        // product's formulation is marked only in k00Algod, so a refresh for crop 10 must not
        // bring it in.
        ASSERT_TRUE(CreaBD(
            Ruta("cmn.mdb"),
            {"CREATE TABLE P1PRODUCTOS (CODDATO TEXT(2), NoRegistro TEXT(20), Nombre TEXT(50), "
             "MATERIA_ACTIVA TEXT(50), RIQUEZA DOUBLE, Formulado TEXT(60), TITULAR TEXT(50))",
             "CREATE TABLE P1FORMCULT (Formulado TEXT(60), k10Horti TEXT(5), k00Algod TEXT(5))",
             "INSERT INTO P1PRODUCTOS VALUES ('2', 'R-1', 'Cuprosan', 'Cobre', 50, 'Cobre 50%', 'Empresa A')",
             "INSERT INTO P1PRODUCTOS VALUES ('2', 'R-2', 'Cupravit', 'Cobre', 50, 'Cobre 50%', 'Empresa B')",
             "INSERT INTO P1PRODUCTOS VALUES ('1', 'R-3', 'Insectox', 'Deltametrina', 2.5, 'Deltametrina 2.5%', "
             "'Empresa C')",
             "INSERT INTO P1FORMCULT VALUES ('Cobre 50%', 'S', NULL)",
             "INSERT INTO P1FORMCULT VALUES ('Deltametrina 2.5%', NULL, 'S')"}));
        // The four PRODUCTOS_PI rows differ in NO_AUTORIZADO_EN: a user's text, Null, an empty
        // text and the authorised text. That column is what separates the rows that stay from
        // those that go.
        ASSERT_TRUE(CreaBD(
            Ruta("parcelas.mdb"),
            {"CREATE TABLE PRODUCTOS (CODDATO TEXT(2), MATERIA_ACTIVA TEXT(50), RIQUEZA DOUBLE, "
             "NOMBRE_COMERCIAL TEXT(50), EMPRESA TEXT(50), NoREGISTRO TEXT(20), PLAZOSEG TEXT(30))",
             "CREATE TABLE PRODUCTOS_PI (CODDATO TEXT(2), MATERIA_ACTIVA TEXT(50), NO_AUTORIZADO_EN TEXT(60), "
             "RESTRICCION_PI TEXT(50), PLAGAS TEXT(50), PROPUESTOS_PI TEXT(50))",
             "INSERT INTO PRODUCTOS_PI VALUES ('3', 'Azufre', 'Materia activa de usuario', NULL, NULL, NULL)",
             "INSERT INTO PRODUCTOS_PI VALUES ('3', 'Caolín', NULL, NULL, NULL, NULL)",
             "INSERT INTO PRODUCTOS_PI VALUES ('3', 'Vacío', '', NULL, NULL, NULL)",
             "INSERT INTO PRODUCTOS_PI VALUES ('1', 'Antigua', 'Autorizado en cultivo o reglamento', NULL, NULL, "
             "NULL)",
             "INSERT INTO PRODUCTOS VALUES ('3', 'Azufre', 80, 'MiAzufre', 'Yo', 'U-1', 'PUsuario')",
             "INSERT INTO PRODUCTOS VALUES ('3', NULL, 10, 'SinMateria', 'Yo', 'U-2', 'PUsuario')"}));
        ASSERT_EQ(m_cmn.AbrirGrupo(Ruta("cmn.mdb"), false), 1);
        ASSERT_EQ(m_parcelas.AbrirGrupo(Ruta("parcelas.mdb"), false), 1);
        IniciaConstantes();
        // Kept after IniciaConstantes has run, so TearDown puts back the separator as it stood at
        // this point.
        m_sep = Globales::SepDecimal;
        Globales::SepDecimal = QStringLiteral(",");
        // Together, 10 and "Horticolas" name the column k10Horti, which P1FORMCULT has.
        Globales::NoCultivoActual = 10;
        Globales::CultivoRecursos = QStringLiteral("Horticolas");
    }
    void TearDown() override
    {
        Globales::SepDecimal = m_sep;
        CierraSiAbierta(m_cmn);
        CierraSiAbierta(m_parcelas);
        EntornoPrueba::TearDown();
    }

    BDatos m_cmn, m_parcelas;
    QString m_sep;
};

// The column name is "k", the crop number padded to two digits and the first five letters of the
// key: 3 and "Arroz" give k03Arroz, and "Horticolas" is cut to "Horti". A P1FORMCULT column named
// otherwise would not be found.
TEST(ColumnaCultivo, NombrePorCultivo)
{
    EXPECT_EQ(ColumnaFormCultivo(10, "Horticolas"), "k10Horti");
    EXPECT_EQ(ColumnaFormCultivo(0, "Algodon"), "k00Algod");
    EXPECT_EQ(ColumnaFormCultivo(3, "Arroz"), "k03Arroz");
}

TEST_F(PruebaProductos, RefrescoDeLasTablas)
{
    ASSERT_EQ(ActualizaTablasProductos(m_cmn, m_parcelas), 1);
    // Copper is listed once although two products contain it. The first entry is left out of the
    // comparison by pi.mid(1).
    const QStringList pi{"1|Antigua|<Null>", "2|Cobre|Autorizado en cultivo o reglamento",
                         "3|Azufre|Materia activa de usuario", "3|Caolín|<Null>"};
    // Each register product of a matching formulation gets its own row, with a fixed text in
    // PLAZOSEG. The user's two rows keep their values, even the one without a substance.
    const QStringList productos{"2|Cobre|50|Cupravit|Empresa B|R-2|Consultar registro",
                                "2|Cobre|50|Cuprosan|Empresa A|R-1|Consultar registro",
                                "3|Azufre|80|MiAzufre|Yo|U-1|PUsuario", "3|<Null>|10|SinMateria|Yo|U-2|PUsuario"};
    // The refresh also writes the other way: the user's products enter the register with a
    // Formulado composed of substance and richness, so 'Azufre' and 80 give "Azufre 80%", and a
    // Null substance leaves " 10%".
    const QStringList registro{"Cupravit|Cobre 50%", "Cuprosan|Cobre 50%", "Insectox|Deltametrina 2.5%",
                               "MiAzufre|Azufre 80%", "SinMateria| 10%"};
    const auto comprueba = [&] {
        // "Antigua" was authorised before and is not now: it goes.
        EXPECT_EQ(Filas(m_parcelas, "SELECT CODDATO, MATERIA_ACTIVA, NO_AUTORIZADO_EN FROM PRODUCTOS_PI "
                                    "WHERE MATERIA_ACTIVA <> 'Antigua' ORDER BY CODDATO, MATERIA_ACTIVA"),
                  pi.mid(1));
        EXPECT_EQ(Filas(m_parcelas, "SELECT CODDATO, MATERIA_ACTIVA, RIQUEZA, NOMBRE_COMERCIAL, EMPRESA, NoREGISTRO, "
                                    "PLAZOSEG FROM PRODUCTOS ORDER BY NOMBRE_COMERCIAL"),
                  productos);
        EXPECT_EQ(Filas(m_cmn, "SELECT Nombre, Formulado FROM P1PRODUCTOS ORDER BY Nombre"), registro);
    };
    comprueba();
    EXPECT_TRUE(Filas(m_parcelas, "SELECT * FROM PRODUCTOS_PI WHERE MATERIA_ACTIVA = 'Antigua'").isEmpty());
    // This row has CODDATO '3' like Caolín, but an empty text in NO_AUTORIZADO_EN where Caolín has
    // Null. The empty one is removed and the Null one stays.
    EXPECT_TRUE(Filas(m_parcelas, "SELECT * FROM PRODUCTOS_PI WHERE MATERIA_ACTIVA = 'Vacío'").isEmpty());

    // A second refresh adds nothing.
    ASSERT_EQ(ActualizaTablasProductos(m_cmn, m_parcelas), 1);
    comprueba();
}

// With no formulation for the crop the refresh must stop before deleting anything; otherwise the
// user would be left with emptied tables. It still returns 1, since having nothing to do is no
// failure.
TEST_F(PruebaProductos, SinFormulacionesNoCambiaNada)
{
    struct Caso {
        const char *nombre;
        short cultivo;
        const char *clave;
    } casos[] = {{"sin columna", 3, "Arroz"}, {"columna sin valores", 0, "Algodon"}};
    // Crop 0's only formulation names no register product of that crop here.
    m_cmn.Ejecutar("UPDATE P1FORMCULT SET k00Algod = NULL");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Globales::NoCultivoActual = c.cultivo;
        Globales::CultivoRecursos = c.clave;
        EXPECT_EQ(ActualizaTablasProductos(m_cmn, m_parcelas), 1);
        // Even Antigua is still among the four, and the register keeps its three rows because the
        // user's products are not added to it either.
        EXPECT_EQ(Filas(m_parcelas, "SELECT * FROM PRODUCTOS_PI").size(), 4);
        EXPECT_EQ(Filas(m_parcelas, "SELECT * FROM PRODUCTOS").size(), 2);
        EXPECT_EQ(Filas(m_cmn, "SELECT * FROM P1PRODUCTOS").size(), 3);
    }
}

TEST_F(PruebaProductos, UnFalloNoDejaLaTablaAMedias)
{
    // The substances table cannot take a new row after its old rows were
    // deleted: the deletion is undone.
    m_parcelas.Ejecutar("DROP TABLE PRODUCTOS_PI");
    m_parcelas.Ejecutar("CREATE TABLE PRODUCTOS_PI (CODDATO TEXT(2), NO_AUTORIZADO_EN TEXT(60))");
    m_parcelas.Ejecutar("INSERT INTO PRODUCTOS_PI VALUES ('1', 'Autorizado en cultivo o reglamento')");
    QString error;
    // A failed refresh returns 0 and describes the failure through the optional pointer instead of
    // throwing. The later call omits the pointer.
    EXPECT_EQ(ActualizaTablasProductos(m_cmn, m_parcelas, &error), 0);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Filas(m_parcelas, "SELECT * FROM PRODUCTOS_PI"), QStringList{"1|Autorizado en cultivo o reglamento"});
    EXPECT_EQ(Filas(m_parcelas, "SELECT * FROM PRODUCTOS").size(), 2);

    // A later step that fails keeps what the earlier ones wrote.
    m_parcelas.Ejecutar("DROP TABLE PRODUCTOS_PI");
    m_parcelas.Ejecutar("CREATE TABLE PRODUCTOS_PI (CODDATO TEXT(2), MATERIA_ACTIVA TEXT(50), "
                        "NO_AUTORIZADO_EN TEXT(60))");
    // Now the substances step can finish and the products step cannot, as its table is gone.
    // Copper remaining shows that each step is undone on its own, not the refresh as a whole.
    m_parcelas.EliminaTabla("PRODUCTOS");
    EXPECT_EQ(ActualizaTablasProductos(m_cmn, m_parcelas), 0);
    EXPECT_EQ(Filas(m_parcelas, "SELECT MATERIA_ACTIVA FROM PRODUCTOS_PI"), QStringList{"Cobre"});
}

} // namespace

// Copies T into U, whose columns only partly agree. K and V exist on both sides and are copied,
// SOLO has no place in U, and OTRA takes its default 'd'.
TEST_F(EntornoPrueba, CopiaDeUnaTablaEntera)
{
    const QString a = Ruta(QStringLiteral("a.mdb"));
    const QString b = Ruta(QStringLiteral("b.mdb"));
    ASSERT_TRUE(CreaBD(a, {QStringLiteral("CREATE TABLE T (K TEXT(5), V TEXT(10), SOLO TEXT(5))"),
                           QStringLiteral("INSERT INTO T VALUES ('1', '', 'x')"),
                           QStringLiteral("INSERT INTO T VALUES ('2', Null, 'x')"),
                           QStringLiteral("INSERT INTO T VALUES ('3', 'tres', 'x')"),
                           QStringLiteral("CREATE TABLE VACIA (K TEXT(5))")}));
    // The unique index on K and the row '3' already present make the source's '3' a duplicate, so
    // 'antes' must outlive 'tres'.
    ASSERT_TRUE(CreaBD(b, {QStringLiteral("CREATE TABLE U (K TEXT(5) NOT NULL, V TEXT(10), OTRA TEXT(5) DEFAULT 'd')"),
                           QStringLiteral("CREATE UNIQUE INDEX Clave ON U (K)"),
                           QStringLiteral("INSERT INTO U (K, V) VALUES ('3', 'antes')")}));
    BDatos oa;
    BDatos ob;
    ASSERT_EQ(oa.AbrirGrupo(a, false), 1);
    ASSERT_EQ(ob.AbrirGrupo(b, false), 1);
    CopiaTablaCompleta(oa, ob, QStringLiteral("T"), QStringLiteral("U"));
    QStringList filas;
    // Read by hand so that Null and empty text stay distinguishable: V is asked for isNull()
    // before its text is taken.
    Recordset rs = ob.AbreStatic(QStringLiteral("SELECT K, V, OTRA FROM U ORDER BY K"));
    for (; !rs.Eof(); rs.MoveNext())
        filas << rs.Text(QStringLiteral("K")) + QLatin1Char('|')
                     + (rs.Field(QStringLiteral("V")).isNull() ? QStringLiteral("<Null>") : rs.Text(QStringLiteral("V")))
                     + QLatin1Char('|') + rs.Text(QStringLiteral("OTRA"));
    // Empty text stays empty, Null stays Null, the refused duplicate is dropped.
    EXPECT_EQ(filas, (QStringList{QStringLiteral("1||d"), QStringLiteral("2|<Null>|d"), QStringLiteral("3|antes|d")}));
    // Missing tables and empty sources change nothing.
    CopiaTablaCompleta(oa, ob, QStringLiteral("NOHAY"), QStringLiteral("U"));
    CopiaTablaCompleta(oa, ob, QStringLiteral("T"), QStringLiteral("NOHAY"));
    CopiaTablaCompleta(oa, ob, QStringLiteral("VACIA"), QStringLiteral("U"));
    EXPECT_EQ(ob.AbreStatic(QStringLiteral("SELECT * FROM U")).RecordCount(), 3);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    // These databases are local to the test, with no fixture member for a TearDown to close, so
    // they are closed here.
    oa.Cerrar();
    ob.Cerrar();
}
