/*
 * Checks the copy of a farm's yearly rows into a new campaign, run straight on the database. The
 * fixture lays down rows of several campaigns and two farms; the tests call the copy for farm
 * 12345678Z and campaign 2024, then compare the returned count and the rows of 2024. The first
 * test covers the choice of source campaign and a repeated copy, the second a row that the
 * database turns down.
 */
#include "cultivoprueba.h"

#include "farms/copiaexplotacion.h"

namespace {

// Opens the olive crop and replaces the contents of three farm tables, so the counts expected
// below depend on these inserts alone.
class CopiaExplotacion : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"), false);
        if (HasFatalFailure())
            return;
        // For staff the nearest campaign before 2024 is 2023, with two rows for this farm; the row
        // of 2022 is too old and B11111111 is another farm, so the copy has to yield 2.
        EnParcelas({
            QStringLiteral("DELETE FROM ExplUSUARPROF"), QStringLiteral("DELETE FROM ExplPtoAGUA"),
            QStringLiteral("DELETE FROM ExplZONASProt"),
            QStringLiteral("INSERT INTO ExplUSUARPROF VALUES ('12345678Z', 2022, '11111111H')"),
            QStringLiteral("INSERT INTO ExplUSUARPROF VALUES ('12345678Z', 2023, '22222222J')"),
            QStringLiteral("INSERT INTO ExplUSUARPROF VALUES ('12345678Z', 2023, '33333333P')"),
            // A later campaign is not copied backwards.
            QStringLiteral("INSERT INTO ExplUSUARPROF VALUES ('12345678Z', 2026, '44444444A')"),
            QStringLiteral("INSERT INTO ExplPtoAGUA VALUES ('12345678Z', 2023, 'Pozo', '23-050-000-00001-00-00', 40, Null)"),
            QStringLiteral("INSERT INTO ExplZONASProt VALUES ('12345678Z', 2023, '1', '0', Null, '1', '0')"),
            QStringLiteral("INSERT INTO ExplUSUARPROF VALUES ('B11111111', 2023, '55555555K')"),
        });
    }
    // Returns the number of rows copied. A negative count means failure and is reported here with
    // the error text, while the test goes on.
    int Copia(const QString &tabla)
    {
        QString error;
        const int n = CopiaDatosExplNuevaCampania(bd, tabla, QStringLiteral("12345678Z"), 2024, error);
        EXPECT_GE(n, 0) << error.toStdString();
        return n;
    }
};

} // namespace

TEST_F(CopiaExplotacion, CopiaLaUltimaCampaniaAnteriorUnaSolaVez)
{
    // The second round finds the rows already there and must copy 0, not double them.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        EXPECT_EQ(Copia(QStringLiteral("ExplUSUARPROF")), vuelta == 0 ? 2 : 0);
        EXPECT_EQ(Copia(QStringLiteral("ExplPtoAGUA")), vuelta == 0 ? 1 : 0);
        EXPECT_EQ(Copia(QStringLiteral("ExplZONASProt")), vuelta == 0 ? 1 : 0);
    }
    EXPECT_EQ(Filas(QStringLiteral("SELECT CifNifEXPL, NifUsuarProf FROM ExplUSUARPROF WHERE AÑOC = 2024 ORDER BY 2")),
              (QStringList{QStringLiteral("12345678Z|22222222J"), QStringLiteral("12345678Z|33333333P")}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT DESCPUNTO, DISTANCIA, OBSERVACIONES FROM ExplPtoAGUA WHERE AÑOC = 2024")),
              QStringList{QStringLiteral("Pozo|40|~")});
    // Null in the source stays Null in the copy, shown as ~, and does not turn into '0'.
    EXPECT_EQ(Filas(QStringLiteral("SELECT ZONA1, ZONA3, ZONA4 FROM ExplZONASProt WHERE AÑOC = 2024")),
              QStringList{QStringLiteral("1|~|1")});
    QString error;
    EXPECT_EQ(CopiaDatosExplNuevaCampania(bd, QStringLiteral("D_PARCELAS"), QStringLiteral("x"), 2024, error), -1);
}

// A water point the new campaign refuses (here a unique key on point and
// parcel, with another distance already there) is listed; the farm's other
// points are still copied.
TEST_F(CopiaExplotacion, UnaFilaRechazadaNoImpideLasDemas)
{
    // The farm now has three points in 2023 (Pozo from SetUp, Balsa, Noria). Pozo already stands
    // in 2024 at 45, so the index refuses its copy at 40 and two rows get through.
    EnParcelas({
        QStringLiteral("INSERT INTO ExplPtoAGUA VALUES ('12345678Z', 2023, 'Balsa', '23-050-000-00001-00-00', 10, Null)"),
        QStringLiteral("INSERT INTO ExplPtoAGUA VALUES ('12345678Z', 2023, 'Noria', '23-050-000-00002-00-00', Null, 'Vieja')"),
        QStringLiteral("INSERT INTO ExplPtoAGUA VALUES ('12345678Z', 2024, 'Pozo', '23-050-000-00001-00-00', 45, Null)"),
        QStringLiteral("CREATE UNIQUE INDEX puntoparcela ON ExplPtoAGUA (CifNifEXPL, AÑOC, DESCPUNTO, CODIGOPT)"),
    });
    QString error;
    QStringList omitidas;
    EXPECT_EQ(CopiaDatosExplNuevaCampania(bd, QStringLiteral("ExplPtoAGUA"), QStringLiteral("12345678Z"), 2024, error,
                                          &omitidas),
              2)
        << error.toStdString();
    EXPECT_EQ(Filas(QStringLiteral("SELECT DESCPUNTO, DISTANCIA FROM ExplPtoAGUA WHERE AÑOC = 2024 ORDER BY 1")),
              (QStringList{QStringLiteral("Balsa|10"), QStringLiteral("Noria|~"), QStringLiteral("Pozo|45")}));
    // The skipped row is told with its old distance, 40, while the table keeps the 45 that was
    // there.
    ASSERT_EQ(omitidas.size(), 1);
    EXPECT_TRUE(omitidas.first().startsWith(QStringLiteral("ExplPtoAGUA: Pozo, 23-050-000-00001-00-00, 40")))
        << omitidas.first().toStdString();
}
