/*
 * Checks the list of enclosures with their use and the assignment of a use to several enclosures
 * at once. The fixture adds a second sub-enclosure, a row without polygon and a holder with an
 * apostrophe to the example data. One test reads through FilasRecintosUso and TitularesUsos; the
 * other writes through AsignaUsoRecintos and reads the table back to see that one refused row
 * undoes the whole call.
 */
#include "pruebarecintos.h"

#include "enclosures/usosrecintos.h"
#include "platform/errorbd.h"

namespace {

const QString J1 = QStringLiteral("23-050-003-00047-01-00");

class UsosRecintos : public PruebaRecintos
{
protected:
    void SetUp() override
    {
        PruebaRecintos::SetUp();
        if (HasFatalFailure())
            return;
        EnParcelas({
            // A second sub-enclosure of the same enclosure, and one with a Null code.
            QStringLiteral("INSERT INTO zRELPARCELAS_SIG3 (CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, POLIGONO, PARCELA, "
                           "RECINTO, SUBRECINTO, USO) VALUES ('") + J1 + QStringLiteral("', 2023, '23', '050', '003', "
                                                                                        "'00047', '01', '01', 'OV')"),
            QStringLiteral("INSERT INTO zRELPARCELAS_SIG3 (CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, POLIGONO, PARCELA, "
                           "RECINTO, SUBRECINTO, USO) VALUES ('") + J1 + QStringLiteral("', 2023, '23', '050', Null, "
                                                                                        "'00047', '02', '00', 'OV')"),
            QStringLiteral("UPDATE D_PARCELAS SET DATO2 = 'D''Alba' WHERE CODIGOPT = '23-009-004-00124-01-00'"),
        });
    }
    static QStringList claves(const QList<FilaVista> &filas)
    {
        QStringList r;
        for (const FilaVista &f : filas)
            r << f.clave;
        return r;
    }
};

} // namespace

TEST_F(UsosRecintos, UnaFilaPorRecintoDeTodasLasCampanias)
{
    // Mode 3 lists the enclosures with no filter, so its texts are empty; in the cases below mode
    // 1 goes by province and municipality and mode 2 by holder.
    const QList<FilaVista> todas = FilasRecintosUso(bd, 3, QString(), QString(), QString());
    EXPECT_EQ(todas.size(), 12);
    EXPECT_EQ(claves(todas).removeDuplicates(), 0);
    // The key is k followed by province, municipality, polygon, parcel and enclosure. The
    // sub-enclosure is not in it, so 00 and 01 of J1 share the single row k230500030004701.
    EXPECT_TRUE(claves(todas).contains(QStringLiteral("k2305000300047") + QStringLiteral("01")));
    const FilaVista &j1 = todas[claves(todas).indexOf(QStringLiteral("k230500030004701"))];
    // textos[1] is compared with itself on purpose, so that the list can be checked in one go; its
    // content is tested apart just below.
    EXPECT_EQ(j1.textos, (QStringList{QStringLiteral("Antonio García López"), j1.textos[1], QStringLiteral("23"),
                                      QStringLiteral("050"), QStringLiteral("003"), QStringLiteral("00047"),
                                      QStringLiteral("01"), QStringLiteral("OV")}));
    EXPECT_TRUE(j1.textos[1].contains(QStringLiteral("Parcela Jaén 1")));

    struct Caso {
        const char *nombre;
        short modo;
        QString prov, term, titular;
        int filas;
    };
    const Caso casos[] = {
        {"municipio", 1, QStringLiteral("23"), QStringLiteral("050"), QString(), 6},
        {"otro municipio", 1, QStringLiteral("23"), QStringLiteral("099"), QString(), 0},
        {"titular", 2, QString(), QString(), QStringLiteral("Antonio García López"), 7},
        {"titular con comilla", 2, QString(), QString(), QStringLiteral("D'Alba"), 1},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FilasRecintosUso(bd, c.modo, c.prov, c.term, c.titular).size(), c.filas) << c.nombre;
    // One entry per holder, in alphabetical order, though Antonio García López has 7 enclosures.
    EXPECT_EQ(TitularesUsos(bd), (QStringList{QStringLiteral("Antonio García López"), QStringLiteral("D'Alba"),
                                              QStringLiteral("María Jiménez Ortega")}));
}

// A call is one unit: jaen1 comes first and is not refused, but the refusal of parcel 00054 in
// jaen2 must leave jaen1 unchanged too and come out as ErrorBD.
TEST_F(UsosRecintos, AsignarUsoTodoONada)
{
    // An enclosure is named by five codes, from province to enclosure. Campaign and sub-enclosure
    // are left out, so one list can match several rows.
    const QStringList jaen1{QStringLiteral("23"), QStringLiteral("050"), QStringLiteral("003"), QStringLiteral("00047"),
                            QStringLiteral("01")};
    const QStringList jaen2{QStringLiteral("23"), QStringLiteral("050"), QStringLiteral("003"), QStringLiteral("00054"),
                            QStringLiteral("01")};
    const QString usos = QStringLiteral("SELECT CODIGOPT, AÑOC, SUBRECINTO, USO FROM zRELPARCELAS_SIG3 WHERE POLIGONO "
                                        "= '003' AND CODTERMINO = '050' ORDER BY CODIGOPT, AÑOC, SUBRECINTO");
    const QStringList antes = Filas(usos);
    Rechaza(QStringLiteral("t5"), QStringLiteral("UPDATE"), QStringLiteral("zRELPARCELAS_SIG3"),
            QStringLiteral("NEW.PARCELA = '00054'"));
    EXPECT_THROW(AsignaUsoRecintos(bd, {jaen1, jaen2}, QStringLiteral("TA")), ErrorBD);
    EXPECT_EQ(Filas(usos), antes);

    Sqlite(QStringLiteral("DROP TRIGGER t5"));
    // Every campaign and sub-enclosure of the enclosure.
    EXPECT_EQ(AsignaUsoRecintos(bd, {jaen1}, QStringLiteral("TA")), 3);
    EXPECT_EQ(Filas(QStringLiteral("SELECT AÑOC, SUBRECINTO, USO FROM zRELPARCELAS_SIG3 WHERE CODIGOPT = '") + J1
                    + QStringLiteral("' AND POLIGONO = '003' ORDER BY AÑOC, SUBRECINTO")),
              (QStringList{QStringLiteral("2023|00|TA"), QStringLiteral("2023|01|TA"), QStringLiteral("2024|00|TA")}));
}
