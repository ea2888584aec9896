/*
 * Checks the sampling totals and the last-treatment lookup against a small table whose results can
 * be worked out by hand. The fixture writes the sampling rows anew for each test, and the
 * treatment test adds its own operations. Expected days are written as year * 1000 + day of the
 * year, so 2024020 is day 20 of 2024.
 */
#include "bdmodelo.h"

#include "model/sumasmuestreos.h"

#include "platform/errorbd.h"
#include "platform/mensajes.h"

namespace {

class Sumas : public PruebaModelo
{
protected:
    void SetUp() override
    {
        PruebaModelo::SetUp();
        auto m = [this](short campania, short anio, short dia, const char *tipo, const QString &datos) {
            AltaRegistro("D_MUESTREOS", "41", "087", "P1", campania, anio, dia, tipo, datos);
        };
        m(2024, 2024, 10, "G", "DATO1=2|DATO2=1");
        m(2024, 2024, 20, "G", "DATO1=Null|DATO2=1");
        m(2024, 2024, 30, "G", "DATO1=5|DATO2=1");
        m(2024, 2025, 5, "G", "DATO1=0.5");  // next calendar year, same campaign
        // This row and the next differ from the summed ones only in campaign or type; their 100
        // would show at once in a total that let them in.
        m(2023, 2024, 15, "G", "DATO1=100");
        m(2024, 2024, 15, "F", "DATO1=100");
    }
};

TEST_F(Sumas, SumaEntreDiasLimite)
{
    // A bound of 0 means no limit, and both bounds are exclusive: between 2024010 and 2025005 only
    // days 20 (Null) and 30 (5) remain, giving 5.
    struct Caso {
        short dato;
        int hasta, desde;
        float suma;
    } casos[] = {
        {1, 0, 0, 7.5f},             // the whole campaign
        {1, 2024030, 0, 2.0f},       // the bound day itself is left out
        {1, 0, 2024010, 5.5f},
        {1, 2025005, 2024010, 5.0f},
        {1, 2024010, 0, 0.0f},       // no row
        {2, 0, 0, 3.0f},
        {3, 0, 0, 0.0f},             // only Nulls
        {99, 0, 0, 0.0f},            // no such column
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.dato) + " " + std::to_string(c.hasta) + " " + std::to_string(c.desde));
        EXPECT_FLOAT_EQ(SumaDatoMuestreos(bd, "41-087-P1", 2024, "G", c.dato, c.hasta, c.desde), c.suma);
    }
}

TEST_F(Sumas, SumaAcumuladaEscritaEnCadaFila)
{
    Recordset rs = bd.AbreDynamic("SELECT * FROM D_MUESTREOS WHERE TIPOMUESTREO = 'G' AND CAMPAÑA = 2024 "
                                  "ORDER BY DIAJES");
    rs.MoveFirst();
    // Starts on the second row, so that the position check below cannot pass by resting on the
    // first or last one.
    rs.MoveNext();
    EXPECT_FLOAT_EQ(AcumulaDatoMuestreos(rs, 1, 4, 2024020), 2.0f);
    EXPECT_EQ(rs.Field("DIAJES").toInt(), 2024020);  // back where it was
    EXPECT_EQ(Filas(bd, "SELECT DATO4 FROM D_MUESTREOS WHERE TIPOMUESTREO = 'G' AND CAMPAÑA = 2024 ORDER BY DIAJES"),
              (QStringList{"2", "2", "7", "7.5"}));
    // No row has day 2024999, so the result is -1, yet the running totals are still written to
    // every row and no message appears.
    EXPECT_FLOAT_EQ(AcumulaDatoMuestreos(rs, 2, 5, 2024999), -1.0f);
    EXPECT_EQ(Filas(bd, "SELECT DATO5 FROM D_MUESTREOS WHERE TIPOMUESTREO = 'G' AND CAMPAÑA = 2024 ORDER BY DIAJES"),
              (QStringList{"1", "2", "3", "3"}));
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    // A record set on no row cannot say where to go back: the error is shown.
    rs.MoveLast();
    rs.MoveNext();
    EXPECT_FLOAT_EQ(AcumulaDatoMuestreos(rs, 1, 4, 2024010), -1.0f);
    EXPECT_EQ(Mensajes::Mostrados().size(), 1);
}

TEST_F(Sumas, DiaDelUltimoTratamientoContraUnaPlaga)
{
    auto t = [this](short dia, const char *tipo, const QString &datos, short campania = 2024) {
        AltaRegistro("D_OPC", "41", "087", "P1", campania, 2024, dia, tipo, datos);
    };
    t(50, "TRATFP1", "DATO9='Cleonus'");
    // The latest match names the pest in DATO10, so a search of DATO9 alone would give 2024050.
    t(70, "TRATFP1", "DATO10='Cleonus'");
    t(60, "TRATFP1", "DATO9='Pulgón'");
    t(90, "TRATFP2", "DATO9='Cleonus'");
    // Day 95 of 2024 but campaign 2023: it would win over day 70 if the campaign were ignored.
    t(95, "TRATFP1", "DATO9='Cleonus'", 2023);
    EXPECT_EQ(LeeDiaTratamProducto(bd, "41-087-P1", 2024, "TRATFP1", "Cleonus"), 2024070);
    EXPECT_EQ(LeeDiaTratamProducto(bd, "41-087-P1", 2024, "TRATFP1", "Araña"), 0);
    EXPECT_EQ(LeeDiaTratamProducto(bd, "41-087-P9", 2024, "TRATFP1", "Cleonus"), 0);
}

} // namespace
