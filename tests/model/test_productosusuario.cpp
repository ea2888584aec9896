/*
 * Runs the ProductosUsuario functions against two databases: the common one, with the product
 * types and the register P1PRODUCTOS, and the parcels one, with the lists PRODUCTOS and
 * PRODUCTOS_PI. Each fixture test starts from the same rows, in which user entries share a
 * substance with official ones, so a deletion can be judged by what it leaves. Register changes
 * are read back as whole rows through SQL. The ComponeRiqueza test uses no database: a callback
 * stands for the user's answers.
 */
#include "test_llenabases.h"

#include "core/basesdatos.h"
#include "core/diccionariocampos.h"
#include "model/productosusuario.h"

using namespace Globales;
using namespace ProductosUsuario;

namespace {

class ProductosDeUsuario : public PruebaListas
{
protected:
    void SetUp() override
    {
        PruebaListas::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here, before the inserts use databases that may not be open.
        if (HasFatalFailure())
            return;
        TipoCultivoParcela = QStringLiteral("ANUAL");
        EnComun({QStringLiteral("INSERT INTO PRODUCTOSTIPOS VALUES ('P01', 'Herbicidas', 'Herbicidas leñosos')"),
                 QStringLiteral("INSERT INTO PRODUCTOSTIPOS VALUES ('P02', 'Fungicidas', 'Fungicidas')"),
                 // The shipped register.
                 QStringLiteral("INSERT INTO P1PRODUCTOS VALUES ('1', '12345', 'GLIFO 36', 'GLIFOSATO', '36', 'GLIFOSATO 36%', 'AGRO SA')"),
                 QStringLiteral("INSERT INTO P1PRODUCTOS VALUES ('1', '22222', 'GLIFO 45', 'GLIFOSATO', '45', 'GLIFOSATO 45%', 'AGRO SA')"),
                 QStringLiteral("INSERT INTO P1PRODUCTOS VALUES ('2', '33333', 'COBRE 50', 'COBRE', '50', 'COBRE 50%', 'QUIMICA SL')"),
                 // What the user entered.
                 QStringLiteral("INSERT INTO P1PRODUCTOS VALUES ('1', '99999', 'MI GLIFO', 'GLIFOSATO', '30', 'GLIFOSATO 30%', 'YO')"),
                 QStringLiteral("INSERT INTO P1PRODUCTOS VALUES ('2', '99998', 'MI GLIFO 2', 'GLIFOSATO', '30', 'GLIFOSATO 30%', 'YO')")});
        // The register itself has no mark of origin. It is here: 'PUsuario' in the last column of
        // PRODUCTOS marks a user's product, 'Materia activa de usuario' in PRODUCTOS_PI a user's
        // substance. GLIFOSATO of type 1 is a user's substance that official products contain too.
        EnParcelas({QStringLiteral("INSERT INTO PRODUCTOS VALUES ('1', 'GLIFOSATO', '36', 'GLIFO 36', 'AGRO SA', '12345', '21')"),
                    QStringLiteral("INSERT INTO PRODUCTOS VALUES ('1', 'GLIFOSATO', '30', 'MI GLIFO', 'YO', '99999', 'PUsuario')"),
                    QStringLiteral("INSERT INTO PRODUCTOS VALUES ('2', 'GLIFOSATO', '30', 'MI GLIFO 2', 'YO', '99998', 'PUsuario')"),
                    QStringLiteral("INSERT INTO PRODUCTOS_PI VALUES ('1', 'GLIFOSATO', 'Materia activa de usuario', Null, Null, '--')"),
                    QStringLiteral("INSERT INTO PRODUCTOS_PI VALUES ('1', 'AMITROL', Null, Null, Null, Null)")});
    }

    // Gives one text per row, its columns joined by "|", in a fixed order, so a test can compare
    // the whole register at once. It holds five rows at the start.
    QStringList Registro()
    {
        return Filas(BDCmn, QStringLiteral("SELECT CODDATO, NoRegistro, Nombre FROM P1PRODUCTOS ORDER BY CODDATO, NoRegistro"));
    }
};

} // namespace

TEST_F(ProductosDeUsuario, SoloLasEntradasDelUsuario)
{
    // The marks are compared exactly: another case in the first letter is no match, and neither is
    // a null value.
    EXPECT_TRUE(EsSustanciaUsuario(QStringLiteral("Materia activa de usuario")));
    EXPECT_FALSE(EsSustanciaUsuario(QVariant()));
    EXPECT_FALSE(EsSustanciaUsuario(QStringLiteral("materia activa de usuario")));
    EXPECT_TRUE(EsProductoUsuario(QStringLiteral("PUsuario")));
    EXPECT_FALSE(EsProductoUsuario(QStringLiteral("21")));
}

TEST_F(ProductosDeUsuario, BorrarUnaMateriaDelUsuarioNoTocaElRegistroOficial)
{
    // Type 1 has three GLIFOSATO products, but only 99999 is marked 'PUsuario', so it alone leaves
    // the register. 99998 has the mark too and stays because it is of type 2.
    EXPECT_EQ(BorraRegistroSustanciaUsuario(bd, QStringLiteral("1"), QStringLiteral("GLIFOSATO")), 1);
    EXPECT_EQ(Registro(), (QStringList{QStringLiteral("1|12345|GLIFO 36"), QStringLiteral("1|22222|GLIFO 45"),
                                       QStringLiteral("2|33333|COBRE 50"), QStringLiteral("2|99998|MI GLIFO 2")}))
        << "the shipped products of the same substance, and the user's of another type, stay";
}

TEST_F(ProductosDeUsuario, BorrarUnProductoDelUsuario)
{
    BorraProductoRegistro(QStringLiteral("2"), QStringLiteral("99998"), QStringLiteral("MI GLIFO 2"));
    EXPECT_EQ(Registro().size(), 4);
    EXPECT_FALSE(Registro().contains(QStringLiteral("2|99998|MI GLIFO 2")));
    // The type is part of the match: 99998 was a product of type 2, so the same number and name
    // under type 1 delete nothing and four rows remain.
    BorraProductoRegistro(QStringLiteral("1"), QStringLiteral("99998"), QStringLiteral("MI GLIFO 2"));
    EXPECT_EQ(Registro().size(), 4);
}

TEST_F(ProductosDeUsuario, BusquedaPorNumero)
{
    // Filled by the search, besides the entries it returns, with the substance and richness as a
    // line to show.
    QString materia;
    const auto e = BuscaNumeroRegistro(QStringLiteral("1"), QStringLiteral("12345"), materia);
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].nombre, QStringLiteral("GLIFO 36"));
    EXPECT_EQ(e[0].titular, QStringLiteral("AGRO SA"));
    EXPECT_EQ(materia, QStringLiteral("Materia Activa: GLIFOSATO (36 %)"));
    // 12345 is registered under type 1 only; the search does not cross over to other types.
    EXPECT_TRUE(BuscaNumeroRegistro(QStringLiteral("2"), QStringLiteral("12345"), materia).isEmpty());
    QString nombre;
    // Here the type is the result and the product's name comes back through the second argument.
    // An unknown number, as 00000 below, gives an empty type.
    EXPECT_EQ(TipoConNumero(QStringLiteral("33333"), nombre), QStringLiteral("2"));
    EXPECT_EQ(nombre, QStringLiteral("COBRE 50"));
    EXPECT_EQ(NombreTipo(QStringLiteral("2")), QStringLiteral("Fungicidas"));
    EXPECT_EQ(TipoConNumero(QStringLiteral("00000"), nombre), QString());
    // Names match whatever their case: the register has 'COBRE 50'.
    EXPECT_TRUE(ExisteNombre(QStringLiteral("cobre 50")));
    EXPECT_TRUE(ExisteNumeroEnTipo(QStringLiteral("33333"), QStringLiteral("2")));
    EXPECT_FALSE(ExisteNumeroEnTipo(QStringLiteral("33333"), QStringLiteral("1")));
    // Five products but three holders: each is listed once, in alphabetical order.
    EXPECT_EQ(Titulares(), (QStringList{QStringLiteral("AGRO SA"), QStringLiteral("QUIMICA SL"), QStringLiteral("YO")}));
    // AMITROL has no product in either table, so this list comes from PRODUCTOS_PI. It is sorted
    // by name: GLIFOSATO was inserted first.
    EXPECT_EQ(MateriasActivas(bd, QStringLiteral("1")), (QStringList{QStringLiteral("AMITROL"), QStringLiteral("GLIFOSATO")}));
}

TEST(ComponeRiqueza, CajasYPreguntas)
{
    // One set of boxes, the answer given to each question, and what must come out. The boxes are
    // used from index 1; element 0 is empty in every case. preguntas holds the box numbers asked
    // about, in order.
    struct Caso {
        std::array<QString, 5> cajas;
        bool respuesta;
        QString texto;
        bool rechazo;
        QList<int> preguntas;
    };
    // An empty box counts only when a filled one follows it. With 1, empty, 3 the function asks
    // about box 2: a yes writes "1 + ? + 3", a no rejects the whole and leaves the text empty.
    // Empty boxes at the end, or all of them empty, ask nothing.
    const QList<Caso> casos{
        {{QString(), QString(), QString(), QString(), QString()}, true, QString(), false, {}},
        {{QString(), QStringLiteral("36"), QString(), QString(), QString()}, true, QStringLiteral("36"), false, {}},
        {{QString(), QStringLiteral("1"), QString(), QStringLiteral("3"), QString()}, true, QStringLiteral("1 + ? + 3"), false, {2}},
        {{QString(), QStringLiteral("1"), QString(), QStringLiteral("3"), QString()}, false, QString(), true, {2}},
        {{QString(), QString(), QStringLiteral("2"), QString(), QString()}, true, QStringLiteral("? + 2"), false, {1}},
        {{QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, true,
         QStringLiteral("1 + 2 + 3 + 4"), false, {}},
    };
    for (const Caso &c : casos) {
        QList<int> preguntas;
        // Starts false, so the rejected case shows that the function sets it.
        bool rechazo = false;
        const QString t = ProductosUsuario::ComponeRiqueza(
            c.cajas, [&](int i) { preguntas << i; return c.respuesta; }, rechazo);
        EXPECT_EQ(t, c.texto);
        EXPECT_EQ(rechazo, c.rechazo);
        EXPECT_EQ(preguntas, c.preguntas);
    }
    // With no richness the percent sign is still written after the substance.
    EXPECT_EQ(ProductosUsuario::Formulado(QStringLiteral("COBRE"), QString()), QStringLiteral("COBRE %"));
}

TEST_F(ProductosDeUsuario, GuardarEnElRegistroReemplazaLaFila)
{
    // The members run in another order than the table's columns: here the number is sixth, in
    // P1PRODUCTOS it is second.
    Producto p{QStringLiteral("1"), QStringLiteral("AMITROL"), QStringLiteral("20"), QStringLiteral("MI AMI"),
               QStringLiteral("YO"), QStringLiteral("ES-55555"), QStringLiteral("AMITROL 20%")};
    GuardaProductoRegistro(p);
    // The second save differs in richness alone and must leave one row, with 25. The formulated
    // text is stored as given: it still says 20%.
    p.riqueza = QStringLiteral("25");
    GuardaProductoRegistro(p);
    EXPECT_EQ(Filas(BDCmn, QStringLiteral("SELECT * FROM P1PRODUCTOS WHERE Nombre = 'MI AMI'")),
              QStringList{QStringLiteral("1|ES-55555|MI AMI|AMITROL|25|AMITROL 20%|YO")});
    // PRODUCTOS_PI starts without substances of type 2, so the list holds just what is added here.
    AnadeSustanciaLista(bd, QStringLiteral("2"), QStringLiteral("AMITROL"));
    EXPECT_EQ(MateriasActivas(bd, QStringLiteral("2")), QStringList{QStringLiteral("AMITROL")});
    // A substance listed already for the type stays one row.
    AnadeSustanciaLista(bd, QStringLiteral("2"), QStringLiteral("AMITROL"));
    EXPECT_EQ(MateriasActivas(bd, QStringLiteral("2")), QStringList{QStringLiteral("AMITROL")});
}
