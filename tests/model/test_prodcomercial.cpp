/*
 * Exercises clProdComercial, which gathers what is known of a commercial product, and
 * LeeTiposProd, which lists the product types. LeeProdComercial finds the product by name or
 * registration number, then uses its formulation to read the authorised crops and its active
 * substance to read the uses under integrated production. Each of those two readings depends on
 * the arguments given and can also be called alone. The results stay in the object's fields, which
 * may be partly filled even when the call returns 0.
 */
#include "bdmodelo.h"

#include "model/clprodcomercial.h"

#include "core/basesdatos.h"
#include "core/diccionariocampos.h"


using namespace Globales;

namespace {

class Productos : public PruebaModelo
{
protected:
    void SetUp() override
    {
        PruebaModelo::SetUp();
        // The two products called "Cobre 50" differ in formulation, and only "Cobre 52 WP" has
        // authorised crops. The uses differ in crop and agent type: for Olivo the filter is OLI,
        // which also matches the list "OLI,VID".
        EnComun({"CREATE TABLE P1PRODUCTOS (NoRegistro TEXT(20), Nombre TEXT(80), MATERIA_ACTIVA TEXT(150), "
                 "RIQUEZA TEXT(20), Formulado TEXT(180), TITULAR TEXT(80))",
                 "CREATE TABLE P1FORMCULT (Formulado TEXT(180), Observaciones TEXT(255), k02Olivo TEXT(255), "
                 "k00Algod TEXT(255))",
                 "CREATE TABLE zz_CultivosReglamento (CODREGLAMENTO TEXT(10), Especie TEXT(60), Filtro TEXT(60))",
                 "CREATE TABLE P_PROD_PI (Reglamento TEXT(10), CodCultivo TEXT(60), CODTipoAgent TEXT(2), "
                 "MATERIA_ACTIVA TEXT(150), Agente TEXT(120), Restr_Agent TEXT(120), Restr_MA TEXT(255), "
                 "AP TEXT(2), CodRestric TEXT(10))",
                 "CREATE TABLE PRODUCTOSTIPOS (CODDATO TEXT(3), ANUAL TEXT(60), PANUAL TEXT(60))",
                 "INSERT INTO P1PRODUCTOS VALUES ('ES-001', 'Cobre 50', 'oxicloruro de cobre', '50%', "
                 "'Cobre 50 WP', 'Agro SA')",
                 "INSERT INTO P1PRODUCTOS VALUES ('ES-002', 'Cobre 50', 'oxicloruro de cobre', '52%', "
                 "'Cobre 52 WP', 'Otra SA')",
                 "INSERT INTO P1PRODUCTOS VALUES ('ES-003', 'Nulo', Null, '1%', 'F', 'T')",
                 "INSERT INTO P1FORMCULT VALUES ('Cobre 52 WP', 'Máximo 3 aplicaciones', 'Olivo, Vid', Null)",
                 "INSERT INTO zz_CultivosReglamento VALUES ('02Olivo', 'Olivo', 'OLI')",
                 "INSERT INTO P_PROD_PI VALUES ('02Olivo', 'OLI,VID', '8', 'oxicloruro de cobre', 'Repilo', '-', "
                 "Null, Null, Null)",
                 "INSERT INTO P_PROD_PI VALUES ('02Olivo', 'OLI', '8', 'oxicloruro de cobre', 'Tuberculosis', "
                 "'Preventivo', 'Dosis baja', 'AP', 'R1')",
                 "INSERT INTO P_PROD_PI VALUES ('02Olivo', 'VID', '8', 'oxicloruro de cobre', 'Mildiu', '-', "
                 "Null, Null, Null)",
                 "INSERT INTO P_PROD_PI VALUES ('02Olivo', 'OLI', '1', 'oxicloruro de cobre', 'AB', '-', "
                 "Null, Null, Null)"});
    }
};

TEST_F(Productos, ProductoConAutorizacionYUsos)
{
    clProdComercial p;
    ASSERT_EQ(p.LeeProdComercial(BDCmn, "Cobre 50", "", "02Olivo", "Olivo", "8"), 1);
    // Two products of that name: the last one read.
    EXPECT_EQ(p.NoRegProd, "ES-002");
    EXPECT_EQ(p.RiquezaMA, "52%");
    EXPECT_EQ(p.pTitular, "Otra SA");
    EXPECT_EQ(p.MAParvel, "oxicloruro de cobre");
    // The regulation names the column to read: "02Olivo" leads to k02Olivo. Text there gives grade
    // 2, Null gives 0.
    EXPECT_EQ(p.GradoAutoriz, 2);
    EXPECT_EQ(p.UsosForm, "Olivo, Vid");
    EXPECT_EQ(p.ObservForm, "Máximo 3 aplicaciones");
    // Repilo and Tuberculosis. Mildiu is only for VID, and AB is of agent type 1, not 8.
    EXPECT_EQ(p.PI_NoUsos, 2);
    EXPECT_EQ(p.PI_ConRestr, 1);
    // A restriction of "-" means none: it is not shown in brackets, not counted, and reads as
    // empty in the use itself.
    EXPECT_EQ(p.PI_UsosRes, "Repilo, Tuberculosis (Preventivo)");
    // The uses are keyed k1, k2 and so on in the order they were read.
    EXPECT_EQ(p.PI_oUso("k2").RestAgent, "Preventivo");
    EXPECT_EQ(p.PI_oUso("k2").AProvis, "AP");
    EXPECT_EQ(p.PI_oUso("k1").RestAgent, "");
    EXPECT_THROW(p.PI_oUso("k3"), std::out_of_range);
}

TEST_F(Productos, LoQueSeLeeDependeDeLosArgumentos)
{
    clProdComercial p;
    // Found by registration number this time. No species or agent type is given, so the uses are
    // not read.
    ASSERT_EQ(p.LeeProdComercial(BDCmn, "", "ES-002", "00Algod", "", ""), 1);
    EXPECT_EQ(p.GradoAutoriz, 0);
    EXPECT_EQ(p.UsosForm, "Formulado no autorizado en cultivos de este reglamento");
    EXPECT_EQ(p.PI_NoUsos, 0);

    clProdComercial q;
    // Without a regulation neither reading takes place, even though species and agent type are
    // given.
    ASSERT_EQ(q.LeeProdComercial(BDCmn, "", "ES-001", "", "Olivo", "8"), 1);
    EXPECT_EQ(q.UsosForm, "");
    EXPECT_EQ(q.PI_UsosRes, "");

    // A regulation without a column: the authorisation stays unread.
    clProdComercial r;
    ASSERT_EQ(r.LeeProdComercial(BDCmn, "Cobre 50", "", "07Vid') OR ('1", "", ""), 1);
    EXPECT_EQ(r.UsosForm, "");

    // Without a filter for the species every crop's uses count.
    clProdComercial s;
    s.LeeUsosEnPI(BDCmn, "02Olivo", "Vid", "8", "oxicloruro de cobre");
    // Repilo, Tuberculosis and Mildiu; AB is still left out by its agent type.
    EXPECT_EQ(s.PI_NoUsos, 3);
    EXPECT_EQ(s.MAParvel, "oxicloruro de cobre");

    clProdComercial t;
    t.LeeUsosEnPI(BDCmn, "02Olivo", "Olivo", "1", "oxicloruro de cobre");
    EXPECT_EQ(t.PI_UsosRes, "AB, ");  // too short to lose its last separator
    t.LeeUsosEnPI(BDCmn, "02Olivo", "Olivo", "9", "oxicloruro de cobre");
    EXPECT_EQ(t.PI_NoUsos, 1);  // no use: the earlier ones stay

    clProdComercial u;
    u.LeeUsosDeFormulado(BDCmn, "02Olivo", "Cobre 52 WP");
    EXPECT_EQ(u.GradoAutoriz, 2);
}

TEST_F(Productos, ProductoQueNoSeEncuentra)
{
    clProdComercial p;
    EXPECT_EQ(p.LeeProdComercial(BDCmn, "No existe", "", "02Olivo", "Olivo", "8"), 0);
    // The name asked for stays in the object although no product was found.
    EXPECT_EQ(p.ProdNombre, "No existe");
    EXPECT_EQ(p.NoRegProd, "");
    clProdComercial q;
    // The active substance of ES-003 is Null. The reading stops there with 0, after the number and
    // the name were already stored.
    EXPECT_EQ(q.LeeProdComercial(BDCmn, "", "ES-003", "", "", ""), 0);  // a Null column
    EXPECT_EQ(q.NoRegProd, "ES-003");
    EXPECT_EQ(q.ProdNombre, "Nulo");
}

TEST_F(Productos, TiposDeProducto)
{
    // Inserted in reverse, to show that the list comes out ordered by code.
    EnComun({"INSERT INTO PRODUCTOSTIPOS VALUES ('P07', 'Herbicida anual', 'Herbicida')",
             "INSERT INTO PRODUCTOSTIPOS VALUES ('P01', 'Insecticida anual', 'Insecticida')"});
    QList<EntradaLista> tipos;
    // The name of the column that supplies the texts: PANUAL gives "Herbicida", not "Herbicida
    // anual".
    TipoCultivoParcela = "PANUAL";
    EXPECT_EQ(LeeTiposProd(tipos), 1);
    ASSERT_EQ(tipos.size(), 2);
    EXPECT_EQ(tipos[0].texto, "Insecticida");
    // The datum of each entry is the number in its code: P07 gives 7.
    EXPECT_EQ(tipos[1].dato.toInt(), 7);
    // A blank name leaves no column to read. The result is 0 and the list is emptied, so the
    // earlier types do not remain.
    TipoCultivoParcela = "  ";
    EXPECT_EQ(LeeTiposProd(tipos), 0);
    EXPECT_TRUE(tipos.isEmpty());
}

} // namespace
