/*
 * Checks how the definition of a notebook sheet and its columns are read from B_FICHAS_CE and
 * X_FICHAS_CE, and how the ends of its lines become millimetres. The tests change those tables
 * through EnComun or EnAuxiliar, call a reader, and compare what it fills in with the messages
 * gathered by TextosMostrados. TipoConvenio is shared state that the readers look at: once a test
 * clears it, the later reads in that test are those of integrated management, so the order of the
 * steps counts.
 */
#include "pruebacuaderno.h"

#include "core/basesdatos.h"
#include "notebook/fichasce.h"
#include "platform/mensajes.h"

using namespace Globales;

namespace {

using FichasCE = PruebaCuaderno;

// Keeps the order of the columns, so one comparison of lists shows both their sorting and an empty
// place among them.
QStringList datos(const ColumnasFichaCE &c)
{
    QStringList r;
    for (const ColumnaFichaCE &x : c)
        r << x.CODDATO;
    return r;
}

} // namespace

TEST_F(FichasCE, LeeLaDefinicionDeUnaFicha)
{
    FichaCE f;
    ASSERT_EQ(LeeFichaCE(QStringLiteral("FERTILN"), f), 1);
    EXPECT_EQ(f.TIPO, QStringLiteral("FERTILN"));
    EXPECT_EQ(f.CAMPOAUX2 + f.CAMPOAUX3, QStringLiteral("DATO1DATO1"));
    EXPECT_TRUE(f.DATEREL);
    EXPECT_EQ(f.COMUN, 1);
    EXPECT_EQ(f.FilasMarco(), 18);

    // The integrated-management crop's treatment sheet is 152 mm high.
    FichaCE tratam;
    ASSERT_EQ(LeeFichaCE(QStringLiteral("TRATAM"), tratam), 1);
    EXPECT_FLOAT_EQ(tratam.ALTF, 160);
    // An empty TipoConvenio is what selects integrated management. The same variable is read
    // again, so the second read has to replace the 160 left by the first.
    TipoConvenio.clear();
    ASSERT_EQ(LeeFichaCE(QStringLiteral("TRATAM"), tratam), 1);
    EXPECT_FLOAT_EQ(tratam.ALTF, 152);

    // A Null CAMPOAUX4 keeps the caller's; a missing sheet says so.
    tratam.CAMPOAUX4 = QStringLiteral("previo");
    EnComun({QStringLiteral("UPDATE B_FICHAS_CE SET CAMPOAUX4 = Null WHERE CODIGO = 'TRATAM'")});
    ASSERT_EQ(LeeFichaCE(QStringLiteral("TRATAM"), tratam), 1);
    EXPECT_EQ(tratam.CAMPOAUX4, QStringLiteral("previo"));
    EXPECT_EQ(LeeFichaCE(QStringLiteral("NOEXISTE"), tratam), 0);
    // The single message belongs to NOEXISTE; the successful reads before it added none.
    EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Error al leer BDatos auxiliar")});
}

TEST_F(FichasCE, DefinicionSinColumnaAuxiliar4)
{
    // Rebuilds the table without CAMPOAUX4 by way of the copy B2. The definition must still be
    // read, leaving the caller's value alone and showing no message.
    EnComun({QStringLiteral("SELECT * INTO B2 FROM B_FICHAS_CE"), QStringLiteral("DROP TABLE B_FICHAS_CE"),
             QStringLiteral("SELECT NoCULTIVO, CODIGO, NORDEN, TIPO, TITULO, TABLA, CODLINEAS, DATEREL, CAMPOAUX, "
                            "CAMPOAUX2, CAMPOAUX3, MRGX, MRGY, LNGF, ALTF, ALTCAB, ALTFILA, COMUN, COLOR "
                            "INTO B_FICHAS_CE FROM B2")});
    FichaCE f;
    f.CAMPOAUX4 = QStringLiteral("x");
    EXPECT_EQ(LeeFichaCE(QStringLiteral("RIEGO"), f), 1);
    EXPECT_EQ(f.CAMPOAUX4, QStringLiteral("x"));
    EXPECT_TRUE(TextosMostrados().isEmpty());
}

TEST_F(FichasCE, ColumnasPorSuNumeroDeOrden)
{
    const QString fila = QStringLiteral("INSERT INTO X_FICHAS_CE VALUES ('PRUEBA', %1, %1, 4, 'D_OPC', 'T', 'C%1', 0, 0, 0, 0)");
    // comun tells where the rows are: 1 for EnComun, 2 for EnAuxiliar. With the numbers 1, 2 and 4
    // the third place finds no row, so the result is 0 and the list stays at C1, C2 and an empty
    // column.
    struct Caso {
        const char *nombre;
        short comun;
        QList<int> numeros;
        short resultado;
        QStringList columnas;
    } casos[] = {
        {"desordenadas", 1, {3, 1, 2}, 1, {QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")}},
        {"con hueco", 1, {1, 2, 4}, 0, {QStringLiteral("C1"), QStringLiteral("C2"), QString()}},
        {"de la base del cultivo", 2, {2, 1}, 1, {QStringLiteral("C1"), QStringLiteral("C2")}},
    };
    for (const Caso &c : casos) {
        // Both tables are cleared, since the cases share the code PRUEBA and would otherwise read
        // each other's rows.
        EnComun({QStringLiteral("DELETE FROM X_FICHAS_CE WHERE CODIGO = 'PRUEBA'")});
        EnAuxiliar({QStringLiteral("DELETE FROM X_FICHAS_CE")});
        for (int n : c.numeros) {
            if (c.comun == 1)
                EnComun({fila.arg(n)});
            else
                EnAuxiliar({fila.arg(n)});
        }
        Mensajes::LimpiaGuion();
        ColumnasFichaCE columnas;
        EXPECT_EQ(LeeColumnasFichaCE(QStringLiteral("PRUEBA"), c.comun, columnas), c.resultado) << c.nombre;
        EXPECT_EQ(datos(columnas), c.columnas) << c.nombre;
        EXPECT_EQ(Mensajes::Mostrados().size(), c.resultado == 1 ? 0 : 1) << c.nombre;
    }
    ColumnasFichaCE columnas;
    EXPECT_EQ(LeeColumnasFichaCE(QStringLiteral("NOEXISTE"), 1, columnas), 0);
    EXPECT_EQ(TextosMostrados().last(), QStringLiteral("Error al leer BDatos auxiliar"));
}

TEST_F(FichasCE, MedidasDeLineasYTextos)
{
    FichaCE f;
    f.LNGF = 200;
    f.ALTF = 150;
    f.ALTCAB = 12;
    const QList<LineaVCE> v{{1, 40, QStringLiteral("0"), QStringLiteral("T")}, {2, 90, QStringLiteral("C1"), QStringLiteral("T")}};
    // With ALTCAB 12, C1 gives 4 and C3 gives 12. L0 is the left edge, L2 the second line at 90,
    // and L3, one past the two lines, the full width of 200; L4 has nothing to refer to and fails.
    struct Caso {
        QString extremo;
        bool ok;
        float mm;
    } casos[] = {
        {QStringLiteral("12.5"), true, 12.5f}, {QStringLiteral("T"), true, 150},  {QStringLiteral("C3"), true, 12},
        {QStringLiteral("C1"), true, 4},       {QStringLiteral("L0"), true, 0},   {QStringLiteral("L2"), true, 90},
        {QStringLiteral("L3"), true, 200},     {QStringLiteral("L4"), false, 0},  {QStringLiteral("Cx"), false, 0},
        {QStringLiteral(""), false, 0},        {QStringLiteral("abc"), false, 0},
    };
    for (const Caso &c : casos) {
        float mm = -1;
        EXPECT_EQ(MedidaCE(c.extremo, f, v, mm), c.ok) << c.extremo.toStdString();
        if (c.ok) {
            EXPECT_FLOAT_EQ(mm, c.mm) << c.extremo.toStdString();
        }
    }
}

TEST_F(FichasCE, ListaDeFichasDelCultivoYDeGestionIntegrada)
{
    QString error;
    const auto lista = LeeListaFichasCE(error);
    EXPECT_TRUE(error.isEmpty());
    ASSERT_GE(lista.size(), 6);
    EXPECT_EQ(lista.at(0).Codigo, QStringLiteral("AUMEXPL"));
    EXPECT_EQ(lista.at(3).Codigo, QStringLiteral("RELPARC"));
    // The row keeps its CODIGO FERTILN, yet the list must offer it as FERTIL1, the value of its
    // TIPO.
    EnComun({QStringLiteral("UPDATE B_FICHAS_CE SET TIPO = 'FERTIL1' WHERE CODIGO = 'FERTILN'")});
    bool fertil1 = false;
    for (const auto &e : LeeListaFichasCE(error))
        fertil1 = fertil1 || e.Codigo == QLatin1String("FERTIL1");
    EXPECT_TRUE(fertil1);
    TipoConvenio.clear();
    EXPECT_FALSE(LeeListaFichasCE(error).isEmpty());
    // TipoConvenio is still empty here, and the list then depends on the rows of crop 99: without
    // them it comes back empty with the error text filled.
    EnComun({QStringLiteral("DELETE FROM B_FICHAS_CE WHERE NoCULTIVO = 99")});
    EXPECT_TRUE(LeeListaFichasCE(error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}
