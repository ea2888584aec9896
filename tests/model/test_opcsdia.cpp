/*
 * Exercises copying one day's operations of a parcel into D_BTemp, pasting them onto another
 * parcel, and deleting a treatment. CopiaOPCsDia fills D_BTemp from D_OPC for its own connection;
 * PegaOPCsDia then rewrites those rows for the destination and opens the caller's Recordset on
 * them. A paste therefore needs an earlier copy on the same connection, and with nothing copied
 * the Recordset stays closed. Which columns hold surface and variety depends on global settings
 * that a test sets before it copies or pastes. Results are compared as text rows, with "~"
 * standing for Null.
 */
#include "bdmodelo.h"

#include "model/camposcultivo.h"
#include "model/clopcscultivo.h"
#include "model/opcsdia.h"

#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

#include "matanza.h"

#include <stdexcept>

using namespace Globales;

namespace {

// On parcel P1, day 100 of 2024: treatment 3 (header, two products, one
// fertiliser), treatment 4, and two tillage rows.
class OPCsDia : public PruebaModelo
{
protected:
    void SetUp() override
    {
        PruebaModelo::SetUp();
        CargaCatalogoOPC({"TRATFA0:1", "TRATFP1:3", "TRATFP2:3", "FERTILI:12", "LABOREO", "SIEMBRA"});
        // Makes DATO60 the parcel's surface. P1 has 2, P2 has 4,5 and P3 has none, so a pasted
        // surface tells which parcel it came from.
        NoDatoSuperficie = 60;
        AltaParcela("41", "087", "P1", 2024, "Uno", "DATO60='2'");
        AltaParcela("41", "087", "P2", 2024, "Dos", "DATO60='4,5'");
        AltaParcela("41", "087", "P3", 2024, "Tres");
        // Fixes parcel, campaign, year and day, so the rows below differ only in type and data.
        auto op = [this](const char *tipo, const QString &otros) {
            AltaRegistro("D_OPC", "41", "087", "P1", 2024, 2024, 100, tipo, otros);
        };
        // The order number ties a treatment together, but it sits in DATO1 for the TRAT* rows and
        // in DATO12 for FERTILI, whose DATO1 is a value of its own. Order 3 is thus this header,
        // the two products and F1; F2 belongs to order 4.
        op("TRATFA0", "DATO1='3'|DATO10='a'|DATO14='e'|DATO15='f'|DATOCLAVE='3'");
        op("TRATFP1", "DATO1='3'|DATO3='Producto A'|DATOCLAVE='Producto A'");
        op("TRATFP2", "DATO1='3'|DATO3='Producto B'|DATOCLAVE='Producto B'");
        op("FERTILI", "DATO1='F1'|DATO12='3'|DATO13='2'|DATOCLAVE='3'");
        op("TRATFA0", "DATO1='4'|DATOCLAVE='4'");
        op("FERTILI", "DATO1='F2'|DATO12='4'|DATOCLAVE='4'");
        op("LABOREO", "DATO1='Arado'|DATO3='2'|DATOCLAVE='100'");
        op("LABOREO", "DATO1='Grada'|DATO3='2'|DATOCLAVE='100'");
    }

    // Sorted, so that rows compare in a fixed order. D_BTemp without a prefix is the connection's
    // own copy once it has made one, and the file's table before that.
    QStringList Temporal(const QString &columnas)
    {
        return Filas(bd, QStringLiteral("SELECT %1 FROM D_BTemp ORDER BY TIPOMUESTREO, DATO1").arg(columnas));
    }
};

TEST_F(OPCsDia, CopiaDeUnTratamientoYDeUnaOperacion)
{
    // "TRAT*" with order 3 must also bring the fertiliser, found through its DATO12: four rows,
    // and none of treatment 4.
    ASSERT_EQ(CopiaOPCsDia(bd, "41", "087", 2024, "P1", "TRAT*", 100, "3"), 1);
    // Header and products lose their order number; the fertiliser keeps its DATO1.
    EXPECT_EQ(Temporal("TIPOMUESTREO, DATO1, DATO3"),
              (QStringList{"FERTILI|F1|~", "TRATFA0|~|~", "TRATFP1|~|Producto A", "TRATFP2|~|Producto B"}));
    // Every operation of the type on the day; the copy before is replaced.
    ASSERT_EQ(CopiaOPCsDia(bd, "41", "087", 2024, "P1", "LABOREO", 100, ""), 1);
    EXPECT_EQ(Temporal("TIPOMUESTREO, DATO1"), (QStringList{"LABOREO|Arado", "LABOREO|Grada"}));
    // Day 101 has no tillage. That is no failure, so the result is still 1, but the table must end
    // up empty or the rows of day 100 could be pasted by mistake.
    ASSERT_EQ(CopiaOPCsDia(bd, "41", "087", 2024, "P1", "LABOREO", 101, ""), 1);
    EXPECT_TRUE(Temporal("TIPOMUESTREO").isEmpty());
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

TEST_F(OPCsDia, UnFalloAlCopiarSeMuestra)
{
    // Without its source table the copy fails. The caller gets 0 and the user one message; no
    // exception leaves the call.
    bd.EliminaTabla("D_OPC");
    EXPECT_EQ(CopiaOPCsDia(bd, "41", "087", 2024, "P1", "LABOREO", 100, ""), 0);
    EXPECT_EQ(Mensajes::Mostrados().size(), 1);
}

// Two users copy and paste on one file: each pastes its own copy, and a
// work table left in the file by an older run is neither pasted nor changed.
TEST_F(OPCsDia, CadaConexionPegaSuPropiaCopia)
{
    // The file's own table, as older runs left it.
    bd.Ejecutar("INSERT INTO D_BTemp SELECT * FROM D_OPC WHERE DATO1 = 'Grada'");
    BDatos otra;
    ASSERT_EQ(otra.AbrirGrupo(bd.Ruta(), false), 1);
    Recordset rs;
    // This connection has copied nothing yet. The Grada row in the file's table must not count as
    // a copy, so the set stays closed.
    PegaOPCsDia(otra, rs, "41-087-P2", "41", "087", "P2", 33, 2024, 2024);
    EXPECT_FALSE(rs.IsOpen());

    // The two copies are made one after the other before either is pasted. With a shared table the
    // second would replace the first, and this paste would return treatment 4 instead of the two
    // tillage rows.
    ASSERT_EQ(CopiaOPCsDia(otra, "41", "087", 2024, "P1", "LABOREO", 100, ""), 1);
    ASSERT_EQ(CopiaOPCsDia(bd, "41", "087", 2024, "P1", "TRAT*", 100, "4"), 1);
    PegaOPCsDia(otra, rs, "41-087-P2", "41", "087", "P2", 33, 2024, 2024);
    ASSERT_TRUE(rs.IsOpen());
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(Filas(otra, "SELECT TIPOMUESTREO, DATO1, CODPARCELA FROM D_BTemp ORDER BY DATO1"),
              (QStringList{"LABOREO|Arado|P2", "LABOREO|Grada|P2"}));
    // The paste on the other connection rewrote only its own rows: this copy still belongs to P1.
    EXPECT_EQ(Temporal("TIPOMUESTREO, DATO1, CODPARCELA"), (QStringList{"FERTILI|F2|P1", "TRATFA0|~|P1"}));
    // Closing the connection ends its copy. Once reopened, the same name reaches the file's table
    // again, where the Grada row is still on P1.
    otra.Cerrar();
    ASSERT_EQ(otra.AbrirGrupo(bd.Ruta(), false), 1);
    EXPECT_EQ(Filas(otra, "SELECT TIPOMUESTREO, DATO1, CODPARCELA FROM D_BTemp"),
              QStringList{"LABOREO|Grada|P1"});
}

// Killed at any moment while it copies one treatment and then the other,
// nothing of the copy reaches the file.
TEST_F(OPCsDia, MatadaEnMedioLaCopiaQuedaEntera)
{
    EscribeSiEsHijo([](const QString &ruta, int vuelta) {
        // Static, so the connection opened in the first round serves the later ones too.
        static BDatos b;
        if (!b.EstaAbierta() && b.AbrirGrupo(ruta, false) != 1)
            throw std::runtime_error("no se abre");
        // Odd rounds copy treatment 4 and even ones treatment 3, so each round has to replace
        // different rows from the round before.
        if (CopiaOPCsDia(b, "41", "087", 2024, "P1", "TRAT*", 100, vuelta % 2 ? "4" : "3") != 1)
            throw std::runtime_error("no se copia");
    });
    ASSERT_EQ(CopiaOPCsDia(bd, "41", "087", 2024, "P1", "TRAT*", 100, "4"), 1);
    const QStringList opc = Filas(bd, "SELECT * FROM D_OPC ORDER BY TIPOMUESTREO, DATO1");
    // The prefix is needed: bd has just made a copy, and the plain name would read that copy
    // instead of the file's table.
    const QStringList delArchivo = Filas(bd, "SELECT * FROM main.D_BTemp ORDER BY TIPOMUESTREO, DATO1");
    EXPECT_GE(MataEnMedio(Ruta(QStringLiteral("parcelas.mdb")), 12,
                          [&](BDatos &b) {
                              // No copy has been made through b here, so the plain name is
                              // expected to reach the file's table.
                              EXPECT_EQ(Filas(b, "SELECT * FROM D_BTemp ORDER BY TIPOMUESTREO, DATO1"), delArchivo);
                              EXPECT_EQ(Filas(b, "SELECT * FROM D_OPC ORDER BY TIPOMUESTREO, DATO1"), opc);
                          }),
              2);
}

TEST_F(OPCsDia, ElPegadoReescribeLaCopiaParaElDestino)
{
    ASSERT_EQ(CopiaOPCsDia(bd, "41", "087", 2024, "P1", "TRAT*", 100, "3"), 1);
    Recordset rs;
    // Day 20 of year 2025, kept in campaign 2024. DIAJES is 2025 * 1000 + 20 = 2025020. DIAOR2
    // counts on from the start of the campaign: 366 days of 2024 plus 20 gives 386. DIAJUT 45676
    // is that date counted with 1 January 1900 as day 1: 125 * 365 + 31 leap days + 20.
    PegaOPCsDia(bd, rs, "41-087-P2", "41", "087", "P2", 20, 2025, 2024);
    ASSERT_TRUE(rs.IsOpen());
    EXPECT_EQ(rs.AbsolutePosition(), 0);
    EXPECT_EQ(rs.RecordCount(), 4);
    // The treatment rows keep their DATOCLAVE. The header loses DATO10 and DATO14 but keeps
    // DATO15, and the fertiliser's DATO13 changes from 2 to P2's 4,5.
    EXPECT_EQ(Temporal("TIPOMUESTREO, CODIGOPT, CODPARCELA, CAMPAÑA, ANIO, DIAJUL, DIAJES, DIAJUT, DIAORD, DIAOR2, "
                       "DATOCLAVE, DATO10, DATO14, DATO15, DATO13"),
              (QStringList{"FERTILI|41-087-P2|P2|2024|2025|20|2025020|45676|20|386|3|~|~|~|4,5",
                           "TRATFA0|41-087-P2|P2|2024|2025|20|2025020|45676|20|386|3|~|~|f|~",
                           "TRATFP1|41-087-P2|P2|2024|2025|20|2025020|45676|20|386|Producto A|~|~|~|~",
                           "TRATFP2|41-087-P2|P2|2024|2025|20|2025020|45676|20|386|Producto B|~|~|~|~"}));
    // Day or year -1: the dates stay; a parcel without surface pastes none.
    PegaOPCsDia(bd, rs, "41-087-P3", "41", "087", "P3", -1, -1, 2023);
    EXPECT_EQ(Temporal("TIPOMUESTREO, CODPARCELA, CAMPAÑA, ANIO, DIAJES, DATO13"),
              (QStringList{"FERTILI|P3|2023|2025|2025020|~", "TRATFA0|P3|2023|2025|2025020|~",
                           "TRATFP1|P3|2023|2025|2025020|~", "TRATFP2|P3|2023|2025|2025020|~"}));
    // The parcel's D_OPC rows are untouched.
    EXPECT_EQ(Filas(bd, "SELECT COUNT(*) FROM D_OPC WHERE CODPARCELA <> 'P1'"), QStringList{"0"});
}

TEST_F(OPCsDia, LaOperacionPegadaTomaElDiaComoClave)
{
    ASSERT_EQ(CopiaOPCsDia(bd, "41", "087", 2024, "P1", "LABOREO", 100, ""), 1);
    Recordset rs;
    PegaOPCsDia(bd, rs, "41-087-P2", "41", "087", "P2", 33, 2024, 2024);
    // Unlike a treatment, tillage has its day as key: 100 becomes 33 in both rows. The surface
    // goes to DATO3.
    EXPECT_EQ(Temporal("DATOCLAVE, DATO3"), (QStringList{"33|4,5", "33|4,5"}));
}

TEST_F(OPCsDia, LaSiembraPegadaLlevaSuVariedadALaParcela)
{
    NoCultivoActual = 3;
    FijaCamposOPCxCultivo(3);  // sowing variety in DATO1, surface in DATO5
    // The parcel column that receives the variety. The sowing's DATO2 goes to the parcel's DATO23.
    CampoVariedad = QStringLiteral("DATO54");
    AltaRegistro("D_OPC", "41", "087", "P1", 2024, 2024, 90, "SIEMBRA", "DATO1='Puntal'|DATO2='P-7'");
    AltaRegistro("D_OPC", "41", "087", "P1", 2024, 2024, 91, "SIEMBRA", "DATO2='P-8'");
    ASSERT_EQ(CopiaOPCsDia(bd, "41", "087", 2024, "P1", "SIEMBRA", 90, ""), 1);
    Recordset rs;
    PegaOPCsDia(bd, rs, "41-087-P2", "41", "087", "P2", 95, 2024, 2024);
    // The paste writes the variety to D_PARCELAS straight away, although the sowing itself is
    // still only in D_BTemp. Just the destination changes.
    EXPECT_EQ(Filas(bd, "SELECT CODPARCELA, DATO54, DATO23 FROM D_PARCELAS ORDER BY CODPARCELA"),
              (QStringList{"P1|~|~", "P2|Puntal|P-7", "P3|~|~"}));
    EXPECT_EQ(Temporal("DATO5"), QStringList{"4,5"});
    // A sowing without variety changes no parcel.
    ASSERT_EQ(CopiaOPCsDia(bd, "41", "087", 2024, "P1", "SIEMBRA", 91, ""), 1);
    PegaOPCsDia(bd, rs, "41-087-P3", "41", "087", "P3", 95, 2024, 2024);
    // The sowing of day 91 does have a DATO2, P-8, but without a variety that is not carried over
    // either.
    EXPECT_EQ(Filas(bd, "SELECT DATO54, DATO23 FROM D_PARCELAS WHERE CODPARCELA = 'P3'"), QStringList{"~|~"});
}

TEST_F(OPCsDia, PegarNadaDejaElConjuntoDelLlamadorComoEstaba)
{
    ASSERT_EQ(CopiaOPCsDia(bd, "41", "087", 2024, "P1", "LABOREO", 101, ""), 1);
    Recordset rs;
    PegaOPCsDia(bd, rs, "41-087-P2", "41", "087", "P2", 33, 2024, 2024);
    EXPECT_FALSE(rs.IsOpen());
    // Even with the table gone, the paste must neither throw nor open the set.
    bd.EliminaTabla("D_BTemp");
    PegaOPCsDia(bd, rs, "41-087-P2", "41", "087", "P2", 33, 2024, 2024);
    EXPECT_FALSE(rs.IsOpen());
}

TEST_F(OPCsDia, ColumnaDeSuperficieDeCadaTipo)
{
    FijaCamposOPCxCultivo(0);  // sowing surface DATO7
    struct Caso {
        const char *tipo, *valor, *esperado;  // DATO7|DATO3|DATO13
    } casos[] = {
        {"SIEMBRA", "3", "3|~|~"}, {"LABOREO", "3", "~|3|~"}, {"FERTILI", "3", "~|~|3"},
        {"FERTILI", "", "~|~|~"},  {"RIEGO", "3", "~|~|~"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        // A condition that is never true gives a set with the columns and no rows. The new row is
        // cancelled at the end of each round, so nothing is stored.
        Recordset rs = bd.AbreDynamic("SELECT * FROM D_OPC WHERE 1 = 0");
        rs.AddNew();
        // A mark to be overwritten. In the FERTILI case with an empty value, the expected "~"
        // shows that the column is set to Null and not left as it was.
        rs.SetField("DATO13", "x");
        AsignaDatoFijoOPC(rs, c.tipo, c.valor);
        // The other types have their surface elsewhere, or nowhere as with RIEGO, so the mark is
        // taken out before comparing.
        if (std::string(c.tipo) != "FERTILI")
            rs.SetField("DATO13", QVariant());
        const auto texto = [&rs](const char *col) {
            const QVariant v = rs.Field(col);
            return v.isNull() ? QStringLiteral("~") : v.toString();
        };
        EXPECT_EQ(texto("DATO7") + "|" + texto("DATO3") + "|" + texto("DATO13"), c.esperado);
        rs.CancelUpdate();
    }
}

TEST_F(OPCsDia, BorradoDeUnTratamiento)
{
    // Four of the eight rows go: header, two products and the fertiliser F1, reached through
    // DATO12.
    BorraOPCsDia(bd, "41", "087", 2024, "P1", 100, "3");
    EXPECT_EQ(Filas(bd, "SELECT TIPOMUESTREO, DATO1 FROM D_OPC ORDER BY TIPOMUESTREO, DATO1"),
              (QStringList{"FERTILI|F2", "LABOREO|Arado", "LABOREO|Grada", "TRATFA0|4"}));
    // Treatment 4 exists, but on day 100. Order and day must both match, so the four rows stay.
    BorraOPCsDia(bd, "41", "087", 2024, "P1", 101, "4");
    EXPECT_EQ(Filas(bd, "SELECT COUNT(*) FROM D_OPC"), QStringList{"4"});
}

} // namespace
