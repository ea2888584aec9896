/*
 * Checks the loading of sampling types, analysis types, comments and warning thresholds from the
 * auxiliary database. Each test fills the empty tables made by the fixture, calls a loader and
 * looks at the global catalogue it leaves, which the index functions then search. The catalogues
 * keep position 0 free, so an index of 0 can mean that nothing was found.
 */
#include "bdmodelo.h"

#include "model/catalogos.h"

#include "core/basesdatos.h"
#include "core/estadoventana.h"
#include "platform/mensajes.h"


using namespace Globales;

namespace {

class Catalogos : public PruebaModelo
{
protected:
    void SetUp() override
    {
        PruebaModelo::SetUp();
        EnAuxiliar({"CREATE TABLE B_MUESTREOS (TIPOMUESTREO TEXT(5), DESCMUESTREO TEXT(50), NORDEN SHORT, "
                    "NUMDATOS SHORT, COLORBOTON TEXT(5))",
                    "CREATE TABLE B_ANALISIS (TIPOMUESTREO TEXT(10), DESCANALISIS TEXT(50), NORDEN SHORT)",
                    "CREATE TABLE X_ELABORADOS (TIPOMUESTREO TEXT(5), CODDATO TEXT(5), COMENTARIO TEXT(255), "
                    "VALORAVISO DOUBLE)"});
    }
};

// The entries hold code, description, number of data and colour, in NORDEN order. A Null
// description becomes an empty text, but a Null colour becomes "0".
TEST_F(Catalogos, TiposDeMuestreoEnOrden)
{
    EnAuxiliar({"INSERT INTO B_MUESTREOS VALUES ('G', 'Gusanos', 2, 8, '12')",
                "INSERT INTO B_MUESTREOS VALUES ('F', 'Frutos', 1, 12, Null)",
                "INSERT INTO B_MUESTREOS VALUES ('D', Null, 3, 4, '3')"});
    ASSERT_EQ(LeeTiposMuestreos(BDAux), 3);
    ASSERT_EQ(CatalogoMuestreos.size(), 4u);
    EXPECT_EQ(CatalogoMuestreos[1], (std::array<QString, 4>{"F", "Frutos", "12", "0"}));
    EXPECT_EQ(CatalogoMuestreos[2], (std::array<QString, 4>{"G", "Gusanos", "8", "12"}));
    EXPECT_EQ(CatalogoMuestreos[3], (std::array<QString, 4>{"D", "", "4", "3"}));
    EXPECT_EQ(MaxDatosMuestreo, 12);  // the largest, not the last
    // Thirteen zeros for a maximum of 12, so that a datum number can be used directly as the
    // index.
    EXPECT_EQ(ValoresMuestreo, std::vector<float>(13, 0.0f));

    // The search relies on this count of types, which the test sets itself after the load. Codes
    // are compared with their case, so "g" is not found.
    NumTiposRegistro[3] = 3;
    EXPECT_EQ(IndiceMuestreo("G"), 2);
    EXPECT_EQ(IndiceMuestreo("g"), 0);
    EXPECT_EQ(IndiceMuestreo("X"), 0);

    const QList<EntradaLista> muestreos = EntradasMuestreos();
    ASSERT_EQ(muestreos.size(), 3);
    EXPECT_EQ(muestreos[1].texto, "Gusanos");
    // This list starts at 0, so its element 1 is entry 2 of the catalogue. The attached datum is
    // the character code of the type's letter, 71 for G.
    EXPECT_EQ(muestreos[1].dato.toInt(), int('G'));
    EXPECT_EQ(muestreos[0].dato.toInt(), int('F'));
}

// An empty table counts as an error: the loader returns 0 and shows a message, but does not touch
// the two elements put here beforehand.
TEST_F(Catalogos, UnaTablaVaciaConservaElCatalogoAnterior)
{
    CatalogoMuestreos = {{}, {"F", "Frutos", "2", "0"}};
    EXPECT_EQ(LeeTiposMuestreos(BDAux), 0);
    EXPECT_EQ(LeeTiposAnalisis(BDAux), 0);
    ASSERT_EQ(Mensajes::Mostrados().size(), 2);
    EXPECT_EQ(Mensajes::Mostrados()[0].texto, "Error al leer Tipos de Muestreos ");
    EXPECT_EQ(Mensajes::Mostrados()[1].texto, "Error al leer Tipos Análisis ");
    EXPECT_EQ(Mensajes::Mostrados()[1].estilo, Mensajes::vbExclamation);
    EXPECT_EQ(CatalogoMuestreos.size(), 2u);
}

TEST_F(Catalogos, TiposDeAnalisis)
{
    EnAuxiliar({"INSERT INTO B_ANALISIS VALUES ('SUELO', 'Suelo', 2)",
                "INSERT INTO B_ANALISIS VALUES ('RESIDUO', 'Residuos', 1)"});
    ASSERT_EQ(LeeTiposAnalisis(BDAux), 2);
    NumTiposRegistro[4] = 2;
    EXPECT_EQ(CatalogoAnalisis[1], (std::array<QString, 2>{"RESIDUO", "Residuos"}));
    EXPECT_EQ(IndiceAnalisis("SUELO"), 2);
    EXPECT_EQ(IndiceAnalisis("Suelo"), 0);
}

TEST_F(Catalogos, ComentariosYUmbralesDeAviso)
{
    EnAuxiliar({"INSERT INTO X_ELABORADOS VALUES ('G', 'G03', 'Larvas vivas', 4.5)",
                "INSERT INTO X_ELABORADOS VALUES ('G', 'G01', Null, 2)",
                "INSERT INTO X_ELABORADOS VALUES ('G', 'G02', 'x', Null)",
                "INSERT INTO X_ELABORADOS VALUES ('PL', 'PL07', 'siete', Null)",
                "INSERT INTO X_ELABORADOS VALUES ('PL', 'PL12', 'doce', Null)"});
    // The row is found by type plus number in two digits, so G and 3 look for G03, and PL and 12
    // for PL12. A Null comment and a missing row both give an empty text.
    EXPECT_EQ(LeeComentarioElaborado(BDAux, "G", 3), "Larvas vivas");
    EXPECT_EQ(LeeComentarioElaborado(BDAux, "G", 1), "");
    EXPECT_EQ(LeeComentarioElaborado(BDAux, "PL", 7), "siete");
    EXPECT_EQ(LeeComentarioElaborado(BDAux, "PL", 12), "doce");
    EXPECT_EQ(LeeComentarioElaborado(BDAux, "Z", 1), "");

    LeeUmbralesAviso("G");
    // The size is the number of rows plus one, and the digits of the code choose the position:
    // three rows give four elements, with G03 in position 3. A Null threshold counts as 0.
    EXPECT_EQ(UmbralesAviso, (std::vector<float>{0, 2, 0, 4.5f}));
    LeeUmbralesAviso("NADA");  // keeps the thresholds shown
    EXPECT_EQ(UmbralesAviso.size(), 4u);
    // PL12 falls outside 1 to 2: the reading ends there.
    LeeUmbralesAviso("PL");
    EXPECT_EQ(UmbralesAviso, (std::vector<float>{0, 0, 0}));
}

} // namespace
