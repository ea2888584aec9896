/*
 * Checks how the field dictionary of a crop and its catalogue of operations are loaded from the
 * common database. The dictionary tests insert rows in X_PARCELAS, run a load and then read the
 * globals it leaves behind. The catalogue tests build B_OPCcmn and X_OPCcmn themselves and
 * question a clOPCsCultivo by code and by position. As the dictionary results are global state, a
 * test has to load its own crop before it looks at them.
 */
#include "bdmodelo.h"

#include "model/camposcultivo.h"
#include "model/clopcscultivo.h"

#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "platform/mensajes.h"

using namespace Globales;

namespace {

class Diccionario : public PruebaModelo
{
protected:
    // The values for iddato and agenda go in without quotes, so the text "Null" becomes an SQL
    // Null. The insert names no columns, so the order of the values must follow that of the table.
    void Fila(short cultivo, const char *coddato, const char *iddato, int entrada, const char *agenda)
    {
        EnComun({QStringLiteral("INSERT INTO X_PARCELAS VALUES (%1, '%2', %3, %4, %5)")
                     .arg(cultivo)
                     .arg(coddato, iddato)
                     .arg(entrada)
                     .arg(agenda)});
    }
};

// The digits of the code give the datum number, so P08 fills a column name with DATO8 and P14 a
// number with 14. The rows of crop 2 run from P02 to P17 and all sixteen count in NumDatosParcela,
// even those whose function code is Null or stores nothing.
TEST_F(Diccionario, CargaLasColumnasDeCadaFuncion)
{
    Fila(2, "P02", "24", 1, "3");
    Fila(2, "P03", "Null", 1, "3");
    Fila(2, "P04", "Null", 1, "3");   // a third one replaces the second
    Fila(2, "P05", "54", 1, "Null");
    Fila(2, "P06", "14", 1, "26");    // outside 1 to 25: no agenda column
    Fila(2, "P07", "Null", 9, "2");
    Fila(2, "P08", "10", 1, "Null");
    Fila(2, "P09", "60", 1, "Null");
    Fila(2, "P10", "451", 1, "Null");
    Fila(2, "P11", "460", 1, "Null");  // associated-parcel range without a slot
    Fila(2, "P12", "56", 1, "Null");   // recognised, nothing stored
    Fila(2, "P13", "34", 1, "Null");
    Fila(2, "P14", "14", 1, "Null");   // a later row of the same role wins
    Fila(2, "P15", "72", 1, "Null");
    Fila(2, "P16", "110", 1, "Null");
    Fila(2, "P17", "411", 1, "Null");
    Fila(3, "P20", "52", 1, "Null");   // another crop
    EXPECT_EQ(LeeParamCamposxCultivo(2), 0);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    EXPECT_EQ(NumDatosParcela, 16);
    EXPECT_EQ(CamposAgenda[3][1], "DATO2");
    EXPECT_EQ(CamposAgenda[3][2], "DATO4");
    EXPECT_EQ(CamposAgenda[2][1], "DATO7");
    // P07 is the one row with 9 as its entrada, and that makes it the notebook datum. Its function
    // code is Null, so the role does not come from there, and the row still takes its agenda slot.
    EXPECT_EQ(NoDatoCuaderno, 7);
    EXPECT_EQ(NoDatoTitular, 2);
    EXPECT_EQ(NoDatoVariedad, 5);
    EXPECT_EQ(CampoVariedad, "DATO5");
    EXPECT_EQ(NoDatoComarca, 14);
    EXPECT_EQ(CampoCodParcCE, "DATO8");
    EXPECT_EQ(NoDatoSuperficie, 9);
    EXPECT_EQ(NoDatosParcAsociadas[1], 10);
    EXPECT_EQ(CampoSistemaGI, "DATO13");
    EXPECT_EQ(CampoIdDato72, "DATO15");
    EXPECT_EQ(NoDatoUHC, 16);
    EXPECT_EQ(CampoParcAsocMuestreo, "DATO17");
    EXPECT_EQ(NoDatoEspecie, 0);

    // A new load starts from scratch: crop 3 has only its species.
    EXPECT_EQ(LeeParamCamposxCultivo(3), 0);
    EXPECT_EQ(NoDatoEspecie, 20);
    EXPECT_EQ(NoDatoCuaderno, 0);
    // An unset column does not look the same everywhere: this name is still built from a number,
    // now 0, while CampoParcAsocMuestreo goes back to an empty string.
    EXPECT_EQ(CampoCodParcCE, "DATO0");
    EXPECT_EQ(CampoParcAsocMuestreo, "");
    EXPECT_EQ(CamposAgenda[3][1], "");
    EXPECT_EQ(NoDatosParcAsociadas[1], 0);
}

// An unknown function code is a warning and not a failure: 999 shows one message, the load goes on
// to P02 and still returns 0. Code 25 is known and adds no message. No row here has 9 as its
// entrada, so the 18 in NoDatoCuaderno does not come from the inserted rows.
TEST_F(Diccionario, LosCodigosDeFuncionDesconocidosSeAvisan)
{
    Fila(CultivoMulticultivo, "P01", "999", 1, "3");
    Fila(CultivoMulticultivo, "P02", "25", 1, "Null");
    EXPECT_EQ(LeeParamCamposxCultivo(CultivoMulticultivo), 0);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados()[0].texto, "Código ID no contemplado");
    EXPECT_EQ(Mensajes::Mostrados()[0].estilo, Mensajes::vbOKOnly);
    // The rest of the row still counts; crop 18 keeps its notebook datum.
    EXPECT_EQ(CamposAgenda[3][1], "DATO1");
    EXPECT_EQ(NoDatoCifNifTitular, 2);
    EXPECT_EQ(NoDatoCuaderno, 18);
}

// In these cases the class goes with the sowing columns: PANUAL crops have neither column and
// ANUAL ones have both. Crop 18 has the columns without a class, and crop 23 has nothing of the
// three.
TEST_F(Diccionario, ColumnasFijasYClasesDeCadaCultivo)
{
    struct Caso {
        short cultivo;
        const char *siembra, *variedad, *tipo;
        short grupo;
    } casos[] = {
        {0, "DATO7", "DATO1", "ANUAL", 0},    {1, "", "", "PANUAL", 1},       {3, "DATO5", "DATO1", "ANUAL", 0},
        {4, "", "", "PANUAL", 1},             {5, "DATO14", "DATO1", "ANUAL", 0}, {8, "DATO13", "DATO2", "ANUAL", 0},
        {10, "DATO10", "DATO3", "ANUAL", 2},  {12, "DATO12", "DATO2", "ANUAL", 2}, {15, "DATO1", "DATO3", "ANUAL", 0},
        {18, "DATO2", "DATO3", "", 0},        {19, "DATO11", "DATO2", "ANUAL", 2}, {21, "", "", "PANUAL", 2},
        {22, "", "", "PANUAL", 0},            {23, "", "", "", 0},
    };
    // The groups are filled once, but the column globals are set again for each crop. The empty
    // names expected for crop 1 therefore also prove that DATO7 and DATO1 of crop 0 were cleared.
    IniciaGruposCultivo();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cultivo);
        FijaCamposOPCxCultivo(c.cultivo);
        EXPECT_EQ(CampoSuperficieSiembra, c.siembra);
        EXPECT_EQ(CampoVariedadSiembra, c.variedad);
        EXPECT_EQ(CampoSuperficieLaboreo, "DATO3");
        EXPECT_EQ(CampoSuperficieFertili, "DATO13");
        EXPECT_EQ(TipoCultivoParcela, c.tipo);
        EXPECT_EQ(TipoCultivoAnual(c.cultivo), c.tipo);
        // GruposCultivo is indexed by crop number, so a crop from NumCultivos upwards has its
        // columns checked but not its group.
        if (c.cultivo < NumCultivos) {
            EXPECT_EQ(GruposCultivo[size_t(c.cultivo)], c.grupo);
        }
    }
}

class CatalogoOperaciones : public PruebaModelo
{
protected:
    void SetUp() override
    {
        // The rows go in out of NORDEN order and one belongs to crop 6, so a load that followed
        // the insertion order or forgot the crop would give other positions or a count of 4.
        PruebaModelo::SetUp();
        EnComun({"CREATE TABLE B_OPCcmn (NoCULTIVO SHORT, TIPOMUESTREO TEXT(7), NORDEN SHORT, CODCULT SHORT, "
                 "DATOCLAVE SHORT, DESCOPC TEXT(60), DESCOPC2 TEXT(40), YGRAFICAS SHORT, NoICO SHORT, "
                 "DATOGRAF SHORT, DATODURACION SHORT, CAMPODSC TEXT(20), TxtFijoGraf TEXT(20))",
                 "CREATE TABLE X_OPCcmn (NoCULTIVO SHORT, TIPOMUESTREO TEXT(7), CODDATO SHORT)",
                 "INSERT INTO B_OPCcmn VALUES (5, 'RIEGO', 2, 5, 0, 'Riego', 'Riego 2', 3, 7, 4, 6, 'DATO2', ' l/m2')",
                 "INSERT INTO B_OPCcmn VALUES (5, 'TRATFA0', 1, 5, 1, 'Tratamiento', 'Trat.', 1, 2, 0, 0, 'DATO1', Null)",
                 "INSERT INTO B_OPCcmn VALUES (5, 'XVENTA', 3, 99, 2, 'Venta', 'Venta', 9, 9, 0, 0, 'DATO3', Null)",
                 "INSERT INTO B_OPCcmn VALUES (6, 'OTRA', 1, 6, 0, 'Otra', 'Otra', 1, 1, 0, 0, 'DATO1', Null)"});
        // TRATFA0 has no layout rows and reports 20. With 25 rows RIEGO exceeds that, which makes
        // 25 the value expected in MaxDatosOPC.
        for (int d = 1; d <= 25; ++d)
            EnComun({QStringLiteral("INSERT INTO X_OPCcmn VALUES (5, 'RIEGO', %1)").arg(d)});
        // The sale's layout is another crop's, which has none for it.
        EnComun({"INSERT INTO X_OPCcmn VALUES (5, 'XVENTA', 1)"});
    }
};

TEST_F(CatalogoOperaciones, LasPosicionesSiguenLosNumerosDeOrden)
{
    clOPCsCultivo c;
    ASSERT_EQ(c.LeeParamOPCsxCultivo(5), 3);
    EXPECT_EQ(c.CodDNrd(1), "TRATFA0");
    EXPECT_EQ(c.CodDNrd(2), "RIEGO");
    EXPECT_EQ(c.NordDCod("XVENTA"), 3);
    EXPECT_EQ(c.NumDatsDCod("TRATFA0"), 20);
    EXPECT_EQ(c.NumDatsDNrd(2), 25);
    EXPECT_EQ(c.NumDatsDCod("XVENTA"), 0);
    EXPECT_EQ(MaxDatosOPC, 25);
    EXPECT_EQ(c.NoCdCultDCod("XVENTA"), 99);
    EXPECT_EQ(c.NoDClaveDCod("XVENTA"), 2);
    EXPECT_EQ(c.NoDClaveDNrd(2), 0);
    EXPECT_EQ(c.Desc1DNrd(2), "Riego");
    EXPECT_EQ(c.Desc2DCod("RIEGO"), "Riego 2");
    EXPECT_EQ(c.YGrafDNrd(2), 3);
    EXPECT_EQ(c.NoIcoDNrd(2), 7);
    EXPECT_EQ(c.NoDatTxtIcoDNrd(2), 4);
    // This name is built from the number in DATOGRAF, 4, whereas CAMPODSC already holds a complete
    // column name.
    EXPECT_EQ(c.DatoTxtIcoDNrd(2), "DATO4");
    EXPECT_EQ(c.NoDDuracDNrd(2), 6);
    EXPECT_EQ(c.CampoDescDCod("RIEGO"), "DATO2");
    EXPECT_EQ(c.CampoDescDNrd(3), "DATO3");
    EXPECT_EQ(c.TxtFijoGraf(2), " l/m2");
    EXPECT_EQ(c.TxtFijoGraf(1), "");
    // Positions run from 1 to 3 here. A position outside them or an unknown code throws and shows
    // no message, unlike a failure while loading.
    EXPECT_THROW(c.Desc1DCod("SIEMBRA"), std::out_of_range);
    EXPECT_THROW(c.CodDNrd(0), std::out_of_range);
    EXPECT_THROW(c.CodDNrd(4), std::out_of_range);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

// The load returns 0 in all these failures, while Cuenta tells how many entries went in before the
// error. A Null in RIEGO, second in order, leaves only TRATFA0; a code repeated in third place
// leaves two. A catalogue can thus stay partly filled, and the return value is what tells the
// caller.
TEST_F(CatalogoOperaciones, LosErroresDeCargaSeMuestran)
{
    struct Caso {
        const char *nombre;
        QStringList cambios;
        short cargados;
    } casos[] = {
        {"Null second description", {"UPDATE B_OPCcmn SET DESCOPC2 = Null WHERE TIPOMUESTREO = 'RIEGO'"}, 1},
        {"repeated code", {"UPDATE B_OPCcmn SET TIPOMUESTREO = 'TRATFA0' WHERE TIPOMUESTREO = 'XVENTA'"}, 2},
        {"no rows", {"DELETE * FROM B_OPCcmn"}, 0},
        {"no table", {"DROP TABLE B_OPCcmn"}, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The case before has changed or dropped a table, so the fixture is rebuilt to give this
        // one the full rows. The framework still runs TearDown once more after the last case.
        TearDown();
        SetUp();
        EnComun(c.cambios);
        clOPCsCultivo cat;
        EXPECT_EQ(cat.LeeParamOPCsxCultivo(5), 0);
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_FALSE(Mensajes::Mostrados()[0].texto.isEmpty());
        EXPECT_EQ(Mensajes::Mostrados()[0].estilo, Mensajes::vbOKOnly);
        EXPECT_EQ(cat.Cuenta(), c.cargados);
    }
}

} // namespace
