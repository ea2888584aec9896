/*
 * Checks the province table of a copied PVCmn.MDB and how BDatos reacts to a wrong key and to a
 * repeated province code. The fixture makes the copy and keeps only its path, so each test opens
 * its own BDatos, and the insert test never aims at the file that was copied.
 */
#include "entornoprueba.h"

#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QMap>

namespace {

const QString ClaveAux = QStringLiteral(PARVEL_CLAVE_AUX);

class PruebaPVCmn : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        m_ruta = QDir(CopiaCarpetaPrograma({QStringLiteral("PVCmn.MDB")})).filePath(QStringLiteral("PVCmn.MDB"));
    }
    QString m_ruta;
};

} // namespace

TEST_F(PruebaPVCmn, ProvinciasConSusCodigos)
{
    BDatos bd;
    ASSERT_EQ(bd.Abrir(m_ruta, ClaveAux), 1);
    Recordset rs = bd.AbreStatic(QStringLiteral("SELECT * FROM B_PROVINCIAS ORDER BY CODPROVINCIA"));
    QMap<QString, QString> nombres;
    QMap<QString, int> porComunidad;
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++n;
        // The query sorts by code, so row n must carry n padded to two digits: row 7 must read
        // "07". A gap or a repeat fails from that row on.
        EXPECT_EQ(rs.Text(QStringLiteral("CODPROVINCIA")), QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        nombres.insert(rs.Text(QStringLiteral("CODPROVINCIA")), rs.Text(QStringLiteral("DESCPROVINCIA")));
        ++porComunidad[rs.Text(QStringLiteral("CODCOMUNIDAD"))];
        // The community's letters open the operator codes.
        EXPECT_EQ(rs.Text(QStringLiteral("CODCA")).size(), 2) << rs.Text(QStringLiteral("CODPROVINCIA")).toStdString();
    }
    EXPECT_EQ(n, 52);

    const struct {
        const char *codigo;
        const char *nombre;
    } provincias[] = {
        {"01", "Araba/Álava"}, {"05", "Ávila"},     {"07", "Illes Balears"}, {"15", "A Coruña"},
        {"28", "Madrid"},      {"31", "Navarra"},   {"35", "Las Palmas"},    {"38", "Santa Cruz de Tenerife"},
        {"46", "Valencia/València"}, {"48", "Bizkaia"}, {"51", "Ceuta"},     {"52", "Melilla"},
    };
    for (const auto &p : provincias)
        EXPECT_EQ(nombres.value(QString::fromUtf8(p.codigo)), QString::fromUtf8(p.nombre)) << p.codigo;

    // Provinces per autonomous community.
    const QMap<QString, int> esperado = {
        {"01", 8}, {"02", 3}, {"03", 1}, {"04", 1}, {"05", 2}, {"06", 1}, {"07", 9},
        {"08", 5}, {"09", 4}, {"10", 3}, {"11", 2}, {"12", 4}, {"13", 1}, {"14", 1},
        {"15", 1}, {"16", 3}, {"17", 1}, {"18", 1}, {"19", 1}};
    // Comparing whole maps also catches a community code that is not listed. The expected counts
    // add up to the 52 provinces.
    EXPECT_EQ(porComunidad, esperado);
    bd.Cerrar();
}

TEST_F(PruebaPVCmn, SinLaClaveNoAbre)
{
    for (const QString &clave : {QString(), QStringLiteral("otra"), ClaveAux.toLower()}) {
        BDatos bd;
        EXPECT_EQ(bd.Abrir(m_ruta, clave), 0) << qPrintable(clave);
        EXPECT_FALSE(bd.EstaAbierta());
    }
    // One message is expected for each of the three refused openings, which relies on the list
    // being empty when the loop starts.
    EXPECT_EQ(Mensajes::Mostrados().size(), 3);
}

// A province added again is refused, as the import of stations expects.
TEST_F(PruebaPVCmn, ProvinciaRepetidaRechazada)
{
    BDatos bd;
    ASSERT_EQ(bd.Abrir(m_ruta, ClaveAux), 1);
    try {
        bd.Ejecutar(QStringLiteral("INSERT INTO B_PROVINCIAS (CODPROVINCIA, DESCPROVINCIA) VALUES ('28', 'Madrid')"));
        // Reached only when the insert goes through; FAIL() then leaves the test at once.
        FAIL() << "sin error";
    } catch (const ErrorBD &e) {
        EXPECT_EQ(e.Number(), ErrorBD::ClaveDuplicada);
    }
    bd.Cerrar();
}
