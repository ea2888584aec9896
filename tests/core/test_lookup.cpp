/*
 * Checks the generic lookup of one column of a table by one or two keys, the name lookups for
 * agenda types, provinces, municipalities and districts, and the padding of numbers. The generic
 * lookup is given a database that the fixture owns; the name lookups read the global BDCmn, which
 * their tests create, open and close themselves. Failure takes one form throughout the lookups: a
 * missing row, a Null, an unknown table or column and a closed database all yield empty text.
 */
#include "test_estado_bases.h"

#include "core/basesdatos.h"
#include "core/constantes.h"
#include "core/valortabla.h"

#include "entornoprueba.h"

#include <stdexcept>

namespace {

// Owns a database separate from the global ones and restores the decimal separator, so a test body
// may change Globales::SepDecimal freely.
class PruebaLeeValorTabla : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        // Saved before the first assertion: GoogleTest runs TearDown even if SetUp stops at one,
        // and it would then write back an m_sep that had not been filled.
        m_sep = Globales::SepDecimal;
        // Code 99 appears twice to show which row wins. A1 appears with TIPODATO 0 and 3, and 091
        // in two provinces, so those need the second key to reach a single row.
        ASSERT_TRUE(CreaBD(Ruta("bd.mdb"),
                           {"CREATE TABLE B_PROVINCIAS (CODPROVINCIA TEXT(2), DESCPROVINCIA TEXT(50))",
                            "INSERT INTO B_PROVINCIAS VALUES ('41', 'Sevilla')",
                            "INSERT INTO B_PROVINCIAS VALUES ('14', NULL)",
                            "INSERT INTO B_PROVINCIAS VALUES ('O''', 'Con comilla')",
                            "INSERT INTO B_PROVINCIAS VALUES ('99', 'Primera')",
                            "INSERT INTO B_PROVINCIAS VALUES ('99', 'Ultima')",
                            "CREATE TABLE D_AGENDA2 (CODIGO TEXT(20), TIPODATO LONG, DATO1 TEXT(50), "
                            "DOSIS DOUBLE, FECHA DATETIME)",
                            "INSERT INTO D_AGENDA2 VALUES ('A1', 0, 'cero', 2.5, #03/15/2010#)",
                            "INSERT INTO D_AGENDA2 VALUES ('A1', 3, 'tres', NULL, NULL)",
                            "CREATE TABLE B_TERMINOS (CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), DESCTERMINO TEXT(50))",
                            "INSERT INTO B_TERMINOS VALUES ('41', '091', 'Sevilla')",
                            "INSERT INTO B_TERMINOS VALUES ('14', '091', 'Otro')"}));
        // Anything other than 1 means the database did not open, and the lookups would then return
        // empty text and hide the cause.
        ASSERT_EQ(m_bd.AbrirGrupo(Ruta("bd.mdb"), false), 1);
    }
    void TearDown() override
    {
        Globales::SepDecimal = m_sep;
        CierraSiAbierta(m_bd);
        EntornoPrueba::TearDown();
    }

    BDatos m_bd;
    QString m_sep;
};

TEST_F(PruebaLeeValorTabla, ValorOTextoVacio)
{
    // Fixed here because the DOSIS case expects "2,5" whatever the machine's settings; TearDown
    // puts the old one back.
    Globales::SepDecimal = QStringLiteral(",");
    struct Caso {
        // An empty clave2 leaves the second condition out. With clave2 set, valor2 is compared as
        // text if it is not empty; otherwise num2 is compared as a number, and 0 counts as a real
        // value: A1 with TIPODATO 0 gives "cero", with 3 "tres".
        const char *tabla, *clave1, *valor1, *clave2, *valor2;
        short num2;
        const char *resultado, *esperado;
    } casos[] = {
        {"B_PROVINCIAS", "CODPROVINCIA", "41", "", "", 0, "DESCPROVINCIA", "Sevilla"},
        {"B_PROVINCIAS", "CODPROVINCIA", "07", "", "", 0, "DESCPROVINCIA", ""},        // no row
        {"B_PROVINCIAS", "CODPROVINCIA", "14", "", "", 0, "DESCPROVINCIA", ""},        // Null
        {"B_PROVINCIAS", "CODPROVINCIA", "O'", "", "", 0, "DESCPROVINCIA", "Con comilla"},
        {"B_PROVINCIAS", "CODPROVINCIA", "99", "", "", 0, "DESCPROVINCIA", "Ultima"},  // last row
        {"NO_EXISTE", "CODPROVINCIA", "41", "", "", 0, "DESCPROVINCIA", ""},
        {"B_PROVINCIAS", "NO_EXISTE", "41", "", "", 0, "DESCPROVINCIA", ""},
        {"B_PROVINCIAS", "CODPROVINCIA", "41", "", "", 0, "NO_EXISTE", ""},
        {"B_PROVINCIAS", "CODPROVINCIA", "41", "NO_EXISTE", "x", 0, "DESCPROVINCIA", ""},
        {"B_PROVINCIAS", "CODPROVINCIA", "x' OR '1'='1", "", "", 0, "DESCPROVINCIA", ""},
        {"B_PROVINCIAS", "CODPROVINCIA) OR (1=1", "41", "", "", 0, "DESCPROVINCIA", ""},
        {"B_TERMINOS", "CODTERMINO", "091", "CODPROVINCIA", "14", 0, "DESCTERMINO", "Otro"},
        {"D_AGENDA2", "CODIGO", "A1", "TIPODATO", "", 0, "DATO1", "cero"},  // number 0 compared
        {"D_AGENDA2", "CODIGO", "A1", "TIPODATO", "", 3, "DATO1", "tres"},
        {"D_AGENDA2", "CODIGO", "A1", "TIPODATO", "", 0, "DOSIS", "2,5"},   // system's format
        {"D_AGENDA2", "CODIGO", "A1", "TIPODATO", "", 0, "FECHA", "15/03/2010"},
        {"D_AGENDA2", "CODIGO", "A1", "TIPODATO", "", 3, "DOSIS", ""},
        {"d_agenda2", "codigo", "a1", "tipodato", "", 3, "dato1", "tres"},  // names and values ignore case
    };
    // Quotes in a value are compared as part of the text, so "O'" finds its row and "x' OR '1'='1"
    // finds none. A column name that the table does not have gives empty text in any of the three
    // positions.
    for (const Caso &c : casos) {
        // Names the case in any failure message, since one assertion serves the whole table.
        SCOPED_TRACE(std::string(c.tabla) + " " + c.clave1 + "=" + c.valor1 + " " + c.resultado);
        EXPECT_EQ(LeeValorTabla(m_bd, c.tabla, c.clave1, QString::fromUtf8(c.valor1), c.clave2,
                                QString::fromUtf8(c.valor2), c.num2, c.resultado),
                  QString::fromUtf8(c.esperado));
    }
}

// A BDatos that has not been opened is accepted and gives empty text, so callers need not test for
// it first.
TEST_F(PruebaLeeValorTabla, BaseCerradaDaTextoVacio)
{
    BDatos cerrada;
    EXPECT_EQ(LeeValorTabla(cerrada, "B_PROVINCIAS", "CODPROVINCIA", "41", "", "", 0, "DESCPROVINCIA"), "");
}

TEST_F(PruebaLeeValorTabla, NombreTipoAgenda)
{
    // The number is matched against NORDEN. Type 2 exists with a Null text and type 3 does not
    // exist; both read as empty.
    ASSERT_TRUE(CreaBD(Ruta("cmn.mdb"), {"CREATE TABLE X_AGENDAcmn (NORDEN LONG, DESCTIPO TEXT(50))",
                                         "INSERT INTO X_AGENDAcmn VALUES (1, 'Titular')",
                                         "INSERT INTO X_AGENDAcmn VALUES (2, NULL)"}));
    ASSERT_EQ(Globales::BDCmn.AbrirGrupo(Ruta("cmn.mdb"), false), 1);
    EXPECT_EQ(NombreTipoAgenda(1), "Titular");
    EXPECT_EQ(NombreTipoAgenda(2), "");
    EXPECT_EQ(NombreTipoAgenda(3), "");
    // The fixture closes only m_bd, so the global database is closed here, which also lets the
    // next line check the closed state.
    Globales::BDCmn.Cerrar();
    EXPECT_EQ(NombreTipoAgenda(1), "");
}

TEST_F(PruebaLeeValorTabla, NombresDeLugares)
{
    // The same codes recur across provinces on purpose: municipality 024 and district 3 exist in
    // both 41 and 14, so a lookup that left out the province could return the wrong name.
    ASSERT_TRUE(CreaBD(Ruta("cmn.mdb"),
                       {"CREATE TABLE B_PROVINCIAS (CODPROVINCIA TEXT(2), DESCPROVINCIA TEXT(50))",
                        "INSERT INTO B_PROVINCIAS VALUES ('41', 'Sevilla')",
                        "CREATE TABLE B_TERMINOS (CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), DESCTERMINO TEXT(50), "
                        "CODCOMARCAPAC TEXT(3))",
                        "INSERT INTO B_TERMINOS VALUES ('41', '024', 'Carmona', '3')",
                        "INSERT INTO B_TERMINOS VALUES ('14', '024', 'Fuente Palmera', '3')",
                        "INSERT INTO B_TERMINOS VALUES ('41', '091', 'Sevilla', NULL)",
                        "INSERT INTO B_TERMINOS VALUES ('41', '095', 'Utrera', '8')",
                        "CREATE TABLE B_COMARCAS (CODPROVINCIA TEXT(2), CODCOMARCAPAC TEXT(3), DESCCOMARCA TEXT(80))",
                        "INSERT INTO B_COMARCAS VALUES ('41', '3', 'La Campiña')",
                        "INSERT INTO B_COMARCAS VALUES ('14', '3', 'Vega del Guadalquivir')"}));
    ASSERT_EQ(Globales::BDCmn.AbrirGrupo(Ruta("cmn.mdb"), false), 1);
    EXPECT_EQ(NombreProvincia("41"), "Sevilla");
    // Province 14 has municipalities but no row in B_PROVINCIAS, so its name is empty.
    EXPECT_EQ(NombreProvincia("14"), "");
    struct Caso {
        const char *prov, *term, *termino, *comarca;
    } casos[] = {
        {"41", "024", "Carmona", "La Campiña"},
        {"14", "024", "Fuente Palmera", "Vega del Guadalquivir"},  // same codes, other province
        {"41", "091", "Sevilla", ""},                             // no district
        {"41", "095", "Utrera", ""},                              // district not listed
        {"41", "999", "", ""},
        {"", "024", "", ""},
    };
    // The district takes two steps: the municipality's row gives CODCOMARCAPAC, then B_COMARCAS is
    // searched with the province and that code. For 14-024 that is 3 and then "Vega del
    // Guadalquivir"; for 41-095 it is 8, which is not listed, so the result is empty although the
    // municipality has a name.
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.prov) + "-" + c.term);
        EXPECT_EQ(NombreTermino(c.prov, c.term), QString::fromUtf8(c.termino));
        EXPECT_EQ(NombreComarca(c.prov, c.term), QString::fromUtf8(c.comarca));
    }
    Globales::BDCmn.Cerrar();
}

TEST(FormateaNumeroAlineado, AnchoYDecimales)
{
    const QString sep = Globales::SepDecimal;
    Globales::SepDecimal = QStringLiteral(",");
    // The padding is ancho minus two spaces for each digit before the separator: "3,5" in 32 gets
    // 30, "12,345" gets 28, and "1234" in 8 gets none. Decimals do not count toward the width and
    // are shown as two places, "12,34"; a whole number has none. Surrounding spaces are dropped,
    // and a negative or empty input gives empty text.
    struct Caso {
        const char *numero;
        short ancho;
        QString esperado;
    } casos[] = {
        {"3,5", 32, QString(30, ' ') + "3,50"},
        {"12,345", 32, QString(28, ' ') + "12,34"},
        {"7", 32, QString(30, ' ') + "7"},
        {"  7  ", 32, QString(30, ' ') + "7"},
        {"-1", 32, ""},
        {"", 32, ""},
        {"1234", 8, "1234"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FormateaNumeroAlineado(c.numero, c.ancho), c.esperado) << c.numero;
    // Five digits need 10 and only 8 are available, so the padding would be negative; the call
    // throws instead.
    EXPECT_THROW(FormateaNumeroAlineado("12345", 8), std::invalid_argument);
    Globales::SepDecimal = sep;
}

} // namespace
