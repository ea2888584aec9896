/*
 * Tests the arithmetic of doses and harvests, for the most part by letting it write into a table
 * with one row and listing the columns that changed. SetUp fills DATO1 to DATO20 with 'antes', and
 * cambios() reports those that no longer hold it, in the form the cases expect. The decimal mark
 * and the current crop reach the tested code through Globales, so a test sets them before the call
 * and TearDown puts the old values back.
 */
#include "test_estado_bases.h"

#include "core/calculos.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"

#include "entornoprueba.h"

namespace {

class PruebaCalculos : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        // Saved ahead of the ASSERTs below, because TearDown runs even when one of them fails and
        // restores from these.
        m_sep = Globales::SepDecimal;
        m_cultivo = Globales::NoCultivoActual;
        Globales::SepDecimal = QStringLiteral(",");
        QStringList columnas;
        for (int i = 1; i <= 20; ++i)
            columnas << QStringLiteral("DATO%1 TEXT(75)").arg(i);
        QStringList valores;
        for (int i = 1; i <= 20; ++i)
            valores << QStringLiteral("'antes'");
        ASSERT_TRUE(CreaBD(Ruta("parcelas.mdb"),
                           {QStringLiteral("CREATE TABLE D_OPC (TIPOMUESTREO TEXT(7), %1)").arg(columnas.join(", ")),
                            QStringLiteral("INSERT INTO D_OPC VALUES ('RECOLEC', %1)").arg(valores.join(", "))}));
        ASSERT_EQ(m_bd.AbrirGrupo(Ruta("parcelas.mdb"), false), 1);
    }
    void TearDown() override
    {
        Globales::SepDecimal = m_sep;
        Globales::NoCultivoActual = m_cultivo;
        CierraSiAbierta(m_bd);
        EntornoPrueba::TearDown();
    }
    Recordset fila() { return m_bd.AbreDynamic(QStringLiteral("SELECT * FROM D_OPC")); }
    // The columns that changed, as "DATOn=value".
    QStringList cambios()
    {
        QStringList r;
        // Opens the table again, so it reads what was stored and not the values held by the
        // recordset under test.
        Recordset rs = m_bd.AbreStatic(QStringLiteral("SELECT * FROM D_OPC"));
        for (int i = 1; i <= 20; ++i) {
            const QString v = rs.Text(QStringLiteral("DATO%1").arg(i));
            if (v != QLatin1String("antes"))
                r << QStringLiteral("DATO%1=%2").arg(i).arg(v);
        }
        return r;
    }

    BDatos m_bd;
    QString m_sep;
    short m_cultivo = 0;
};

TEST_F(PruebaCalculos, DosisYCantidad)
{
    // Field 4 is c3 / c2, so 5 / 2 gives 2,5; field 3 is c2 * c4, so 3 * 0,5 gives 1,5. The result
    // is the number of the field written. A zero divisor, a missing or unreadable number or
    // another field gives 0 and writes nothing.
    struct Caso {
        const char *sep;
        short campo;
        const char *c2, *c3, *c4;
        short resultado;
        QStringList escrito;
    } casos[] = {
        {",", 4, "2", "5", "", 4, {"DATO4=2,5"}},
        {",", 4, "0", "5", "", 0, {}},
        {",", 4, "3", "1", "", 4, {"DATO4=0,3"}},       // 0.333… to one decimal
        {",", 4, "4", "1", "", 4, {"DATO4=0,2"}},       // 0.25: the half goes to the even digit
        {",", 3, "3", "", "0,5", 3, {"DATO3=1,5"}},
        {",", 3, "3", "", "", 0, {}},
        {",", 3, "abc", "", "2", 0, {}},
        {",", 5, "2", "5", "1", 0, {}},
        {".", 3, "3", "", "0,5", 3, {"DATO3=1.5"}},      // a comma typed under "." reads as the mark
        {".", 4, "2.5", "5", "", 4, {"DATO4=2"}},
    };
    for (const Caso &c : casos) {
        // Resets the two columns these cases can write, before fila() opens the row.
        m_bd.Ejecutar(QStringLiteral("UPDATE D_OPC SET DATO3 = 'antes', DATO4 = 'antes'"));
        Globales::SepDecimal = QString::fromLatin1(c.sep);
        Recordset rs = fila();
        EXPECT_EQ(RecalculaDosis(c.campo, QString::fromLatin1(c.c2), QString::fromLatin1(c.c3),
                                 QString::fromLatin1(c.c4), rs),
                  c.resultado)
            << c.campo << " " << c.c2;
        EXPECT_EQ(cambios(), c.escrito) << c.campo << " " << c.c2;
    }
}

TEST_F(PruebaCalculos, CosechaNetaPasoAPaso)
{
    // In the first case 100000 / 2 gives 50000, less 10 % leaves 90000, and 90000 / 2 gives 45000.
    // The fourth result grows with the last input: 45000 at 16, 90000 at 29. With kg the discard
    // is a weight, so 1000 - 100 leaves 900, and the fourth result is its share, 10 %, while the
    // state stays "3". The work stops at the first step that lacks a usable number.
    struct Caso {
        const char *s1, *s2, *unidad, *d, *r;
        const char *estado;
        QStringList resultados;
    } casos[] = {
        {"2", "100000", "%", "10", "16", "4", {"50000", "90000", "45000", "45000"}},
        {"2", "100000", "%", "10", "29", "4", {"50000", "90000", "45000", "90000"}},
        {"2", "100000", "%", "10", "", "3", {"50000", "90000", "45000", "r4"}},
        {"2", "1000", "kg", "100", "", "3", {"500", "900", "450", "10"}},
        {"3", "100", "%", "", "16", "1", {"33,33", "r2", "r3", "r4"}},
        {"", "100", "%", "10", "16", "0", {"r1", "r2", "r3", "r4"}},
        {"0", "100", "%", "10", "16", "0", {"r1", "r2", "r3", "r4"}},   // zero surface
        {"2", "0", "kg", "5", "", "1", {"0", "r2", "r3", "r4"}},          // zero gross weight for the discard
        {"2,5", "10,5", "%", "0", "", "3", {"4,2", "10,5", "4,2", "r4"}},
    };
    for (const Caso &c : casos) {
        // A result that is not reached keeps its own name, which shows where the work stopped.
        QString r1 = "r1", r2 = "r2", r3 = "r3", r4 = "r4";
        EXPECT_EQ(CalculaCosechaNeta(QString::fromLatin1(c.s1), QString::fromLatin1(c.s2), QString::fromLatin1(c.unidad),
                                     QString::fromLatin1(c.d), QString::fromLatin1(c.r), r1, r2, r3, r4),
                  QString::fromLatin1(c.estado))
            << c.s1 << " " << c.s2;
        EXPECT_EQ(QStringList({r1, r2, r3, r4}), c.resultados) << c.s1 << " " << c.s2;
    }
}

TEST_F(PruebaCalculos, CosechaPorCultivo)
{
    // FICHA stores the inputs with the results, ACTUALIZA the results alone. Crop 10 takes the
    // discard as a weight: 1000 - 100 is 900, which over 2 gives 450, with a share of 10 %. Crop 8
    // takes it as a percentage. A missing surface, or a crop without a harvest sum such as 5,
    // gives 0 and leaves the row as it was.
    struct Caso {
        short cultivo;
        const char *modo, *e1, *e2, *e3, *e4;
        short resultado;
        QStringList escrito;
    } casos[] = {
        {8, "FICHA", "2", "100000", "10", "16", 1,
         {"DATO2=2", "DATO3=100000", "DATO4=50000", "DATO6=16", "DATO7=10", "DATO8=45000", "DATO18=45000", "DATO19=90000"}},
        {8, "FICHA", "2", "100000", "10", "29", 1,
         {"DATO2=2", "DATO3=100000", "DATO4=50000", "DATO6=29", "DATO7=10", "DATO8=90000", "DATO18=45000", "DATO19=90000"}},
        // Without the polarisation DATO8 is left as it was.
        {8, "FICHA", "2", "100000", "10", "", 1,
         {"DATO2=2", "DATO3=100000", "DATO4=50000", "DATO6=", "DATO7=10", "DATO18=45000", "DATO19=90000"}},
        {8, "ACTUALIZA", "2", "100000", "10", "16", 1, {"DATO4=50000", "DATO8=45000", "DATO18=45000", "DATO19=90000"}},
        {10, "FICHA", "2", "1000", "100", "", 1, {"DATO2=450", "DATO7=10", "DATO17=2", "DATO18=1000", "DATO19=100", "DATO20=900"}},
        {10, "ACTUALIZA", "2", "1000", "100", "", 1, {"DATO2=450", "DATO7=10", "DATO20=900"}},
        {11, "FICHA", "2", "100", "", "", 1, {"DATO2=2", "DATO3=100", "DATO4=50", "DATO7="}},
        {11, "ACTUALIZA", "2", "100", "10", "16", 1, {"DATO4=50", "DATO16=90", "DATO17=45"}},
        {11, "FICHA", "", "100", "10", "", 0, {}},
        {5, "FICHA", "2", "100", "10", "16", 0, {}},
    };
    for (const Caso &c : casos) {
        m_bd.Ejecutar(QStringLiteral("DELETE FROM D_OPC"));
        QStringList v;
        for (int i = 1; i <= 20; ++i)
            v << QStringLiteral("'antes'");
        m_bd.Ejecutar(QStringLiteral("INSERT INTO D_OPC VALUES ('RECOLEC', %1)").arg(v.join(", ")));
        // The crop is no parameter of the function, so it has to be set before the call.
        Globales::NoCultivoActual = c.cultivo;
        Recordset rs = fila();
        EXPECT_EQ(GuardaDosisCultivo(QString::fromLatin1(c.modo), QString::fromLatin1(c.e1), QString::fromLatin1(c.e2),
                                     QString::fromLatin1(c.e3), QString::fromLatin1(c.e4), rs),
                  c.resultado)
            << c.cultivo << " " << c.modo << " " << c.e4;
        EXPECT_EQ(cambios(), c.escrito) << c.cultivo << " " << c.modo << " " << c.e4;
    }
}

TEST_F(PruebaCalculos, ConPuntoDecimalSeLeeLaComaYSeGuardaConComa)
{
    // 10,5 / 2,5 is 4,2 and a discard of 0 leaves both figures as they are. They are stored with a
    // comma even under ".", unlike those of RecalculaDosis, which writes 1.5.
    Globales::SepDecimal = QStringLiteral(".");
    Globales::NoCultivoActual = 11;
    Recordset rs = fila();
    EXPECT_EQ(GuardaDosisCultivo(QStringLiteral("ACTUALIZA"), QStringLiteral("2,5"), QStringLiteral("10,5"),
                                 QStringLiteral("0"), QString(), rs),
              1);
    EXPECT_EQ(cambios(), QStringList({"DATO4=4,2", "DATO16=10,5", "DATO17=4,2"}));
}

TEST_F(PruebaCalculos, FalloDeEscrituraNoGuardaNada)
{
    Globales::NoCultivoActual = 8;
    // A static recordset cannot be written. The inputs are ones that succeed in the tests above,
    // so the 0 can come only from the failed write.
    Recordset soloLectura = m_bd.AbreStatic(QStringLiteral("SELECT * FROM D_OPC"));
    EXPECT_EQ(GuardaDosisCultivo(QStringLiteral("FICHA"), "2", "100000", "10", "16", soloLectura), 0);
    EXPECT_EQ(RecalculaDosis(4, "2", "5", "", soloLectura), 0);
    EXPECT_TRUE(cambios().isEmpty());
}

} // namespace
