/*
 * Checks the product lists offered for a crop, together with the type descriptions and regulation
 * codes that go with them. The fixture fills the product, formulation and use tables with known
 * rows, Lista runs LlenaListaProductos over them and hands back the lines, and the tests compare
 * those with the expected ones. The outcome depends on the arguments and also on the globals
 * EspecieParcela and TipoCultivoParcela, so a test sets them before the call when its case depends
 * on them.
 */
#include "model/catalogoproductos.h"

#include "cultivoprueba.h"

#include "core/basesdatos.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "core/listamemoria.h"
#include "platform/mensajes.h"

#include <gtest/gtest.h>

using namespace Globales;

namespace {

// A null formulado is written as SQL Null, which is how a product without formulation is made;
// other values get their quotes here. The texts are not escaped, so an argument must not contain
// an apostrophe.
QString Producto(const char *tipo, const char *registro, const char *nombre, const char *materia, const char *formulado)
{
    return QStringLiteral("INSERT INTO P1PRODUCTOS (CODDATO, NoRegistro, Nombre, MATERIA_ACTIVA, RIQUEZA, Formulado, "
                          "TITULAR) VALUES ('%1', '%2', '%3', '%4', '10', %5, 'DATOS DE EJEMPLO')")
        .arg(QLatin1String(tipo), QLatin1String(registro), QLatin1String(nombre), QLatin1String(materia),
             formulado ? QStringLiteral("'%1'").arg(QLatin1String(formulado)) : QStringLiteral("Null"));
}

// The column k02Olivo belongs to one regulation, its name being a k followed by the code. A text
// in it means that the formulation is authorised there, and a Null means that the row exists but
// gives no authorisation.
QString Formulado(const char *formulado, bool autorizado)
{
    return QStringLiteral("INSERT INTO P1FORMCULT (Formulado, k02Olivo) VALUES ('%1', %2)")
        .arg(QLatin1String(formulado), autorizado ? QStringLiteral("'Olivo'") : QStringLiteral("Null"));
}

// One row can name several crops in a single text, as in "OLIVO, ACEBUCHE", so a species has to be
// found inside the text and not compared with the whole of it.
QString UsoPI(const char *cultivos, const char *agente, const char *materia)
{
    return QStringLiteral("INSERT INTO P_PROD_PI (Reglamento, CodCultivo, CODTipoAgent, MATERIA_ACTIVA) VALUES "
                          "('02Olivo', '%1', '%2', '%3')")
        .arg(QLatin1String(cultivos), QLatin1String(agente), QLatin1String(materia));
}

// A small register: authorised and not authorised formulations, products
// without formulation, uses of integrated production for some substances.
class Catalogo : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"));
        Mensajes::InstalaGuion();
        // The tables are emptied first, so the expected lists depend on these rows alone. Three
        // gaps are deliberate: R4 has no formulation, F-SPIN2 has a row without authorisation, and
        // F-GLI has no row at all in P1FORMCULT.
        EnComun({QStringLiteral("DELETE FROM P1PRODUCTOS"), QStringLiteral("DELETE FROM P1FORMCULT"),
                 QStringLiteral("DELETE FROM P_PROD_PI"), QStringLiteral("DELETE FROM zz_CultivosReglamento"),
                 Producto("1", "R1", "INSEC A", "SPINOSAD", "F-SPIN"), Producto("1", "R2", "INSEC B", "SPINOSAD", "F-SPIN2"),
                 Producto("1", "R3", "INSEC C", "DELTAMETRINA", "F-DELTA"),
                 Producto("1", "R4", "SIN FORMULADO", "ACETAMIPRID", nullptr),
                 Producto("3", "R5", "REGULADOR", "ETEFON", "F-ETE"), Producto("8", "R6", "FEROMONA", "CODLEMONA", "F-COD"),
                 Producto("5", "R7", "FUNGI", "AZUFRE", "F-AZU"), Producto("2", "R8", "HERBI", "GLIFOSATO", "F-GLI"),
                 Formulado("F-SPIN", true), Formulado("F-SPIN2", false), Formulado("F-DELTA", true),
                 Formulado("F-ETE", true), Formulado("F-COD", true), Formulado("F-AZU", true),
                 UsoPI("OLIVO, ACEBUCHE", "1", "SPINOSAD"), UsoPI("VID", "1", "DELTAMETRINA"),
                 UsoPI("OLIVO", "9", "ETEFON"), UsoPI("OLIVO", "9", "CODLEMONA"),
                 QStringLiteral("INSERT INTO zz_CultivosReglamento (CODREGLAMENTO, Especie, Filtro) VALUES "
                                "('02Olivo', 'OLIVO', 'OLIVO')"),
                 QStringLiteral("INSERT INTO zz_CultivosReglamento (CODREGLAMENTO, Especie, Filtro) VALUES "
                                "('02Olivo', 'COMODIN', 'OLI*')")});
    }
    void TearDown() override
    {
        // The species is a global, and without this the last one set would reach the tests that
        // run afterwards.
        EspecieParcela.clear();
        EntornoCultivo::TearDown();
    }

    QStringList Lista(const QString &tipo, const QString &columna, short modo, const QString &filtro,
                      const QString &reglamento = QStringLiteral("02Olivo"))
    {
        ListaMemoria l;
        // The line added beforehand must be gone afterwards. As the comparisons are with exact
        // lists, this proves that the list is emptied before filling, and also when the request is
        // refused. The returned count must match the lines present.
        l.AddItem(QStringLiteral("queda de antes"));
        const short n = LlenaListaProductos(BDCmn, l, tipo, columna, reglamento, modo, filtro);
        QStringList r;
        for (int i = 0; i < l.ListCount(); ++i)
            r << l.List(i);
        EXPECT_EQ(n, r.size());
        return r;
    }
};

} // namespace

// Mode 0 asks for a formulation, mode 1 also for its authorisation, and mode 2 for a use in
// integrated production on top of that. With OLIVO only INSEC A passes mode 2: INSEC B has the
// same substance but no authorisation, and the use for INSEC C names VID. ALMENDRO has no row in
// zz_CultivosReglamento, so the crop is not restricted and INSEC C comes back, while INSEC B stays
// out.
TEST_F(Catalogo, ModosYReglasDeTipo)
{
    struct Caso {
        const char *nombre;
        QString tipo, columna;
        short modo;
        QString filtro, especie, duracion;
        QStringList esperado;
    };
    const QString anual = QStringLiteral("ANUAL"), perenne = QStringLiteral("PANUAL");
    const QString nombre = QStringLiteral("NOMBRE"), materia = QStringLiteral("MATERIA_ACTIVA");
    // Type 9 is a group: it gathers type 3 and, unless the crop is ANUAL, type 8. Asking for type
    // 8 directly gives FEROMONA even in an annual crop. The lists come out in alphabetical order,
    // with FEROMONA before REGULADOR although it was inserted later.
    const Caso casos[] = {
        {"todo producto con formulado", "1", nombre, 0, {}, {}, perenne, {"INSEC A", "INSEC B", "INSEC C"}},
        {"formulado autorizado", "1", nombre, 1, {}, {}, perenne, {"INSEC A", "INSEC C"}},
        {"uso en producción integrada de la especie", "1", nombre, 2, {}, "OLIVO", perenne, {"INSEC A"}},
        {"especie sin patrón: cualquier cultivo", "1", nombre, 2, {}, "ALMENDRO", perenne, {"INSEC A", "INSEC C"}},
        {"patrón con comodín tomado al pie de la letra", "1", nombre, 2, {}, "COMODIN", perenne, {}},
        {"materias activas una vez", "1", materia, 0, {}, {}, perenne, {"DELTAMETRINA", "SPINOSAD"}},
        {"filtro de materia activa", "1", nombre, 0, "SPINOSAD", {}, perenne, {"INSEC A", "INSEC B"}},
        {"filtro con comilla", "1", nombre, 0, "O'X", {}, perenne, {}},
        {"otros en cultivo perenne", "9", nombre, 0, {}, {}, perenne, {"FEROMONA", "REGULADOR"}},
        {"otros en cultivo anual sin feromonas", "9", nombre, 0, {}, {}, anual, {"REGULADOR"}},
        {"feromonas solas", "8", nombre, 0, {}, {}, anual, {"FEROMONA"}},
        {"fungicidas", "5", nombre, 1, {}, {}, perenne, {"FUNGI"}},
        {"herbicida sin autorización", "2", nombre, 1, {}, {}, perenne, {}},
        {"otros con agente 9 en producción integrada", "9", nombre, 2, {}, "OLIVO", perenne, {"FEROMONA", "REGULADOR"}},
    };
    for (const Caso &c : casos) {
        EspecieParcela = c.especie;
        TipoCultivoParcela = c.duracion;
        EXPECT_EQ(Lista(c.tipo, c.columna, c.modo, c.filtro), c.esperado) << c.nombre;
    }
    // Checked once for the whole table, so a filter with an apostrophe has to give an empty list
    // without raising an error message.
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

// The second value begins and ends with pieces of a valid name but continues as an SQL condition.
// The code has to match a known regulation as a whole, otherwise the list stays empty and one
// message appears.
TEST_F(Catalogo, ReglamentoOColumnaQueNoExistenSeRechazan)
{
    const QString reglamentos[] = {QStringLiteral("99Nada"),
                                   QStringLiteral("02Olivo IS NOT NULL OR 1=1 OR P1FORMCULT.k02Olivo")};
    for (const QString &r : reglamentos) {
        Mensajes::LimpiaGuion();
        EXPECT_TRUE(Lista(QStringLiteral("1"), QStringLiteral("NOMBRE"), 1, QString(), r).isEmpty());
        EXPECT_EQ(Mensajes::Mostrados().size(), 1);
    }
    Mensajes::LimpiaGuion();
    // TITULAR does exist in P1PRODUCTOS, as the inserts show, so existing in the table is not
    // enough for a column to be listed.
    EXPECT_TRUE(Lista(QStringLiteral("1"), QStringLiteral("TITULAR"), 0, QString()).isEmpty());
    EXPECT_EQ(Mensajes::Mostrados().size(), 1);
}

// SPINOSAD is in the register with type 1 and NINGUNA is not there, yet both give OTROS, so that
// answer does not prove that the substance exists.
TEST_F(Catalogo, TipoDeMateriaActiva)
{
    TipoCultivoParcela = QStringLiteral("PANUAL");
    EXPECT_EQ(DescTipoProdMA(QStringLiteral("CODLEMONA")), QStringLiteral("FEROMONAS Y ATRAYENTES"));
    EXPECT_EQ(DescTipoProdMA(QStringLiteral("ETEFON")), QStringLiteral("FITORREGULADORES"));
    EXPECT_EQ(DescTipoProdMA(QStringLiteral("SPINOSAD")), QStringLiteral("OTROS"));
    EXPECT_EQ(DescTipoProdMA(QStringLiteral("NINGUNA")), QStringLiteral("OTROS"));
    // The code is the crop number in two digits followed by at most five letters of the name: 4
    // and Citricos give 04Citri, while Vid is short enough to stay whole.
    EXPECT_EQ(CodigoReglamento(4, QStringLiteral("Citricos")), QStringLiteral("04Citri"));
    EXPECT_EQ(CodigoReglamento(7, QStringLiteral("Vid")), QStringLiteral("07Vid"));
}
