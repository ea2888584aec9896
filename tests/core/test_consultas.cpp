/*
 * Checks the read-only queries on parcels, field operations, analyses, notebooks and machines
 * against one small database whose rows are picked so that a wrong filter or order changes the
 * answer. The fixture builds and opens it for each test, and most tests walk a table of cases
 * giving the arguments and the expected result. Much of what is fixed here is the answer when
 * there is nothing to find: empty text, 0, "Sin dato" or an exception, depending on the function.
 * The machine check needs different contents, so it builds a database per case.
 */
#include "test_estado_bases.h"

#include "core/constantes.h"
#include "core/consultas.h"

#include "entornoprueba.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

namespace {

// DATO1 and DATO2 are text even when they hold amounts, so a quantity is stored as it was typed,
// such as "2,5". DIAJES joins year and day of the year in one number that sorts by date.
const char *const kOPC =
    "CREATE TABLE D_OPC (CODIGOPT TEXT(25), CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), CODPARCELA TEXT(18), "
    "CAMPAÑA SHORT, ANIO SHORT, DIAJUL SHORT, DIAJES LONG, TIPOMUESTREO TEXT(7), DATO1 TEXT(75), DATO2 TEXT(75))";

// A parcel-campaign 41-091-P1 with operations in 2019 and 2020, and a second
// parcel whose name holds a quote.
QStringList filasParcelas()
{
    QStringList s = {
        kOPC,
        "CREATE TABLE D_PARCELAS (CODIGOPT TEXT(25), CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), CODPARCELA TEXT(18), "
        "ANIO SHORT, MARCA YESNO, DATO1 TEXT(50), DATO2 TEXT(50))",
        "CREATE TABLE D_ANALISIS (CODIGOPT TEXT(25), CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), CODPARCELA TEXT(18), "
        "CAMPAÑA SHORT, DIAJES LONG, TIPOMUESTREO TEXT(7))",
        "CREATE TABLE D_CUADERNOS (CODIGO TEXT(30), ANIO SHORT, DATO3 TEXT(133), DATO4 TEXT(133), DATO5 TEXT(133), "
        "DATO6 TEXT(133), DATO7 TEXT(133), DATO9 TEXT(133))",
        "CREATE TABLE D_AGENDA2 (CODIGO TEXT(133), TIPODATO SHORT)",
        "CREATE TABLE D_OPIs (CODOPI TEXT(11), AÑOC SHORT)",
        "INSERT INTO D_PARCELAS VALUES ('41-091-P1', '41', '091', 'P1', 2020, False, 'Finca Norte', NULL)",
        "INSERT INTO D_PARCELAS VALUES ('41-091-P1', '41', '091', 'P1', 2019, False, 'Finca Norte 2019', 'x')",
        "INSERT INTO D_PARCELAS VALUES ('41-091-O''P', '41', '091', 'O''P', 2020, False, 'La O''Donnell', 'y')",
    };
    // Rows are deliberately not in date order, as with the LABORE2 of day 10 after that of day 60,
    // so a query that trusted the order of insertion would fail. A null dato2 is stored as SQL
    // NULL, which the sums must tell from the text "0".
    struct Op {
        int campania, anio, dia;
        const char *tipo, *dato1, *dato2;
    } ops[] = {
        {2019, 2019, 300, "LABORE2", "reja", NULL},
        {2020, 2020, 60, "LABORE2", "grada", NULL},
        {2020, 2020, 10, "LABORE2", "arado", NULL},
        {2020, 2020, 100, "ABONADO", "primero", "2,5"},
        {2020, 2020, 200, "ABONADO", "tercero", "0"},
        {2020, 2020, 150, "ABONADO", "segundo", NULL},
        {2020, 2020, 250, "ABONADO", "cuarto", "1"},
        {2021, 2021, 5, "ABONADO", "siguiente", "7"},
        {2020, 2020, 120, "TRATFA0", "O'7", NULL},
    };
    // DIAJES is anio * 1000 + dia, so day 60 of 2020 is 2020060. The first four arg calls use up
    // %1 to %4, and the last one fills %5 to %7 in a single pass. Quotes in dato1 are doubled, so
    // O'7 is written as O''7.
    for (const Op &o : ops)
        s << QStringLiteral("INSERT INTO D_OPC VALUES ('41-091-P1', '41', '091', 'P1', %1, %2, %3, %4, '%5', '%6', %7)")
                 .arg(o.campania)
                 .arg(o.anio)
                 .arg(o.dia)
                 .arg(o.anio * 1000 + o.dia)
                 .arg(QString::fromLatin1(o.tipo), QString::fromLatin1(o.dato1).replace("'", "''"),
                      o.dato2 ? QStringLiteral("'%1'").arg(QString::fromLatin1(o.dato2)) : QStringLiteral("NULL"));
    // The newest SUELO is neither first nor last, and a FOLIAR of 2022 is newer still, to catch a
    // maximum taken without the type. The notebook codes come in three shapes, with a slash, with
    // a hyphen and with neither, because LeeCuaderno returns different fields for each.
    s << "INSERT INTO D_ANALISIS VALUES ('41-091-P1', '41', '091', 'P1', 2019, 2019100, 'SUELO')"
      << "INSERT INTO D_ANALISIS VALUES ('41-091-P1', '41', '091', 'P1', 2021, 2021050, 'SUELO')"
      << "INSERT INTO D_ANALISIS VALUES ('41-091-P1', '41', '091', 'P1', 2020, 2020300, 'SUELO')"
      << "INSERT INTO D_ANALISIS VALUES ('41-091-P1', '41', '091', 'P1', 2022, 2022001, 'FOLIAR')"
      << "INSERT INTO D_CUADERNOS VALUES ('41/001', 2020, 'Titular', 'd4', 'd5', 'd6', 'd7', 'd9')"
      << "INSERT INTO D_CUADERNOS VALUES ('41-002', 2020, 'Titular2', 'x4', 'x5', 'x6', 'x7', 'x9')"
      << "INSERT INTO D_CUADERNOS VALUES ('4100003', 2020, 'Titular3', 'y4', 'y5', NULL, NULL, 'y9')"
      << "INSERT INTO D_CUADERNOS VALUES ('41/004', 2020, NULL, NULL, 'z5', NULL, 'z7', NULL)"
      << "INSERT INTO D_AGENDA2 VALUES ('B41''1', 3)"
      << "INSERT INTO D_OPIs VALUES ('OP1', 2020)" << "INSERT INTO D_OPIs VALUES ('OP2', 2020)"
      << "INSERT INTO D_OPIs VALUES ('OP3', 2021)";
    return s;
}

class PruebaConsultas : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        // The amounts in the rows use a decimal comma, so the global separator is set to match. It
        // is saved before the first ASSERT because TearDown restores it even if SetUp stops
        // halfway.
        m_sep = Globales::SepDecimal;
        Globales::SepDecimal = QStringLiteral(",");
        ASSERT_TRUE(CreaBD(Ruta("parcelas.mdb"), filasParcelas()));
        ASSERT_EQ(m_bd.AbrirGrupo(Ruta("parcelas.mdb"), false), 1);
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

TEST_F(PruebaConsultas, UltimaLaborDeTodasLasCampanias)
{
    // Day 60 of a leap year is 31 + 29, that is 29 February. The operation of 2019 has the higher
    // day, 300, but the year counts first.
    EXPECT_EQ(FechaUltimaLabor(m_bd, "41", "091", "P1"), QStringLiteral("29/02/2020"));
    // This parcel exists but has no operations.
    EXPECT_EQ(FechaUltimaLabor(m_bd, "41", "091", "O'P"), QStringLiteral("Sin dato"));
    BDatos sinTabla;
    ASSERT_TRUE(CreaBD(Ruta("vacia.mdb"), {"CREATE TABLE OTRA (A TEXT(2))"}));
    ASSERT_EQ(sinTabla.AbrirGrupo(Ruta("vacia.mdb"), false), 1);
    // Without the table the error reaches the caller, unlike the functions tried in Existencias,
    // which answer as if nothing had been found.
    EXPECT_THROW(FechaUltimaLabor(sinTabla, "41", "091", "P1"), ErrorBD);
}

TEST_F(PruebaConsultas, CampoDeUnaParcelaCampania)
{
    // A NULL, a year without a row and a column that does not exist all come back as empty text,
    // so the caller cannot tell them apart. The name of the field may be in lower case, and a
    // numeric column is returned as text.
    struct Caso {
        const char *clave;
        short anio;
        const char *campo, *esperado;
    } casos[] = {
        {"41-091-P1", 2020, "DATO1", "Finca Norte"}, {"41-091-P1", 2019, "dato2", "x"},
        {"41-091-P1", 2020, "DATO2", ""},              {"41-091-P1", 2018, "DATO1", ""},
        {"41-091-P1", 2020, "NO_EXISTE", ""},          {"41-091-O'P", 2020, "DATO1", "La O'Donnell"},
        {"41-091-P1", 2020, "ANIO", "2020"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(LeeCampoParcelaAnio(m_bd, QString::fromLatin1(c.clave), c.anio, QString::fromLatin1(c.campo)),
                  QString::fromUtf8(c.esperado))
            << c.clave << " " << c.campo;
}

TEST_F(PruebaConsultas, DatoDeUnaOperacionPorPosicion)
{
    // The position is not an index. 1 asks for the last operation of the campaign, "cuarto" on day
    // 250, and the other values tried, 2 and -1 included, give the first, "primero" on day 100.
    // Both functions must agree, one taking the parcel in three parts and the other as a joined
    // code.
    struct Caso {
        int posicion;
        const char *esperado;
    } casos[] = {{0, "primero"}, {1, "cuarto"}, {2, "primero"}, {-1, "primero"}};
    for (const Caso &c : casos) {
        EXPECT_EQ(LeeDatoOPC(m_bd, "41", "091", "P1", 2020, "ABONADO", "DATO1", c.posicion),
                  QString::fromLatin1(c.esperado))
            << c.posicion;
        EXPECT_EQ(LeeDatoOPCPorCodigoPT(m_bd, "41-091-P1", 2020, "ABONADO", "DATO1", c.posicion),
                  QString::fromLatin1(c.esperado))
            << c.posicion;
    }
    // A column that does not exist and a type with no operations give empty text instead of an
    // error.
    EXPECT_EQ(LeeDatoOPC(m_bd, "41", "091", "P1", 2020, "ABONADO", "NO_EXISTE", 0), QString());
    EXPECT_EQ(LeeDatoOPC(m_bd, "41", "091", "P1", 2020, "SIEMBRA", "DATO1", 0), QString());
    EXPECT_EQ(LeeDatoOPCPorCodigoPT(m_bd, "41-091-P1", 2020, "ABONADO", "DATO2", 1), QStringLiteral("1"));
    EXPECT_EQ(LeeDatoOPCPorCodigoPT(m_bd, "41-091-P1", 2019, "LABORE2", "DATO2", 0), QString());  // Null
    EXPECT_EQ(LeeDatoOPCCampania(m_bd, "41-091-P1", 2021, "ABONADO", "DATO1"), QStringLiteral("siguiente"));
    EXPECT_EQ(LeeDatoOPCCampania(m_bd, "41-091-P1", 2022, "ABONADO", "DATO1"), QString());
}

TEST_F(PruebaConsultas, SumaDeUnDatoDeOperaciones)
{
    // With a campaign the range 0, 0 sets no limit; with campaign 0 the range of DIAJES selects
    // the rows. The count takes in only amounts other than NULL and zero, so 2020 gives 3.5 from
    // two. From 2020100 to 2021005 the sum is 2.5 + 0 + 1 + 7 = 10.5 from three, which includes
    // the rows lying exactly on both ends. Between 2020101 and 2020199 there is only the NULL of
    // day 150.
    struct Caso {
        short campania;
        int desde, hasta;
        float suma;
        short cuenta;
    } casos[] = {
        {2020, 0, 0, 3.5f, 2},              // 2,5 + Null + 0 + 1
        {0, 2020100, 2020200, 2.5f, 1},     // both ends included
        {0, 2020100, 2021005, 10.5f, 3},    // across the campaigns
        {0, 2020101, 2020199, 0, 0},
        {2030, 0, 0, 0, 0},
    };
    for (const Caso &c : casos) {
        // Starts at a value no count can have, so a function that left the output untouched when
        // nothing matched would be noticed.
        short cuenta = -9;
        EXPECT_FLOAT_EQ(SumaDatoOPC(m_bd, "ABONADO", "DATO2", "41-091-P1", c.campania, c.desde, c.hasta, cuenta), c.suma)
            << c.campania << " " << c.desde;
        EXPECT_EQ(cuenta, c.cuenta) << c.campania << " " << c.desde;
    }
    short cuenta = -9;
    EXPECT_FLOAT_EQ(SumaDatoOPC(m_bd, "ABONADO", "NO_EXISTE", "41-091-P1", 2020, 0, 0, cuenta), 0);
    EXPECT_EQ(cuenta, 0);
}

TEST_F(PruebaConsultas, UltimaCampaniaConAnalisis)
{
    // Expects the highest campaign of that type, or 0 when the parcel has no such analysis.
    EXPECT_EQ(UltimaCampaniaAnalisis(m_bd, "SUELO", "41", "091", "P1"), 2021);
    EXPECT_EQ(UltimaCampaniaAnalisis(m_bd, "FOLIAR", "41", "091", "P1"), 2022);
    EXPECT_EQ(UltimaCampaniaAnalisis(m_bd, "RESIDUO", "41", "091", "P1"), 0);
    EXPECT_EQ(UltimaCampaniaAnalisis(m_bd, "SUELO", "41", "091", "O'P"), 0);
}

TEST_F(PruebaConsultas, DatosDeUnCuaderno)
{
    // The shape of the code decides what is filled in. With a slash every output is read; with a
    // hyphen just the third, fifth and seventh, so x4, x6 and x9 are in the row but not returned;
    // with no separator only the third.
    struct Caso {
        const char *codigo;
        short resultado;
        QStringList textos;  // outputs 3 to 7
        const char *dato9;
    } casos[] = {
        {"41/001", 1, {"Titular", "d4", "d5", "d6", "d7"}, "d9"},
        {"41-002", 1, {"Titular2", "x5", "", "", "x7"}, "antes"},
        {"4100003", 1, {"Titular3", "", "", "", ""}, "antes"},
        {"41/004", 1, {"", "", "z5", "", "z7"}, "antes"},   // Nulls are not written
        {"41/999", 0, {"", "", "", "", ""}, "antes"},
    };
    for (const Caso &c : casos) {
        // The five texts start as "x" and must end empty wherever nothing is read, even when the
        // notebook is not found, so the function clears them itself. d9 is different: it keeps
        // "antes" unless a value is read into it, and callers must give it a starting value.
        QString d3 = "x", d4 = "x", d5 = "x", d6 = "x", d7 = "x";
        QVariant d9 = QStringLiteral("antes");
        EXPECT_EQ(LeeCuaderno(m_bd, QString::fromLatin1(c.codigo), d3, d4, d5, d6, d7, d9), c.resultado) << c.codigo;
        EXPECT_EQ(QStringList({d3, d4, d5, d6, d7}), c.textos) << c.codigo;
        EXPECT_EQ(d9.toString(), QString::fromLatin1(c.dato9)) << c.codigo;
    }
}

TEST_F(PruebaConsultas, Existencias)
{
    EXPECT_TRUE(ExisteCuaderno(m_bd, "41/001"));
    EXPECT_FALSE(ExisteCuaderno(m_bd, "41/999"));
    // The whole text is compared as a code. Pasted bare between quotes, it would turn the
    // condition into one that is true for any row.
    EXPECT_FALSE(ExisteCuaderno(m_bd, "' OR '1' = '1"));
    EXPECT_TRUE(ExisteEnteAgenda(m_bd, 3, "B41'1"));
    // The code exists with type 3, so both type and code have to match.
    EXPECT_FALSE(ExisteEnteAgenda(m_bd, 2, "B41'1"));
    EXPECT_EQ(NumeroOPIs(m_bd, 2020), 2);
    EXPECT_EQ(NumeroOPIs(m_bd, 2019), 0);
    // The order number is in DATO1 of the TRATFA0 operation of 2020, which is why the same number
    // gives 0 for 2021.
    EXPECT_EQ(ExisteNumOrdenTrat(m_bd, "41-091-P1", 2020, "O'7"), 1);
    EXPECT_EQ(ExisteNumOrdenTrat(m_bd, "41-091-P1", 2021, "O'7"), 0);
    EXPECT_EQ(ExisteNumOrdenTrat(m_bd, "41-091-P1", 2020, "8"), 0);
    // Without the tables: the not-found answers.
    BDatos vacia;
    ASSERT_TRUE(CreaBD(Ruta("vacia.mdb"), {"CREATE TABLE OTRA (A TEXT(2))"}));
    ASSERT_EQ(vacia.AbrirGrupo(Ruta("vacia.mdb"), false), 1);
    EXPECT_FALSE(ExisteCuaderno(vacia, "41/001"));
    EXPECT_FALSE(ExisteEnteAgenda(vacia, 3, "B41'1"));
    EXPECT_EQ(NumeroOPIs(vacia, 2020), 0);
    EXPECT_EQ(ExisteNumOrdenTrat(vacia, "41-091-P1", 2020, "O'7"), 0);
    EXPECT_EQ(LeeDatoOPCCampania(vacia, "41-091-P1", 2021, "ABONADO", "DATO1"), QString());
    EXPECT_EQ(UltimaCampaniaAnalisis(vacia, "SUELO", "41", "091", "P1"), 0);
    // Covers the calls on the database without tables too: they must give their answers without
    // showing a message.
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

TEST_F(PruebaConsultas, RegistroDeMaquinaria)
{
    // The flag tabla, not the empty list, decides whether D_MAQUINAS is created. A null mensaje
    // means that none is expected, an empty one that some text must appear without fixing which,
    // and any other is compared in full. R1 and r1 count as the same machine, and the warning
    // quotes the second spelling.
    struct Caso {
        QStringList maquinas;  // empty: no table at all when "sin tabla"
        bool tabla;
        short resultado;
        const char *mensaje;
    } casos[] = {
        {{"R2", "R1"}, true, 1, nullptr},
        {{"R1", "R2", "r1"}, true, -1,
         "El nº de ROMA r1 está repetido en más de una máquina. Antes de seguir debe corregir el problema en las "
         "fichas de maqunaria"},
        {{}, true, 0,
         "No se encuentran máquinas registradas. Antes de seguir debe introducir alguna en las fichas de maqunaria"},
        {{}, false, 0, ""},
    };
    int n = 0;
    for (const Caso &c : casos) {
        LimpiaMensajes();
        QStringList s = {"CREATE TABLE OTRA (A TEXT(2))"};
        if (c.tabla)
            s << "CREATE TABLE D_MAQUINAS (IDMAQUINA TEXT(50), TIPO TEXT(50))";
        for (const QString &m : c.maquinas)
            s << QStringLiteral("INSERT INTO D_MAQUINAS VALUES ('%1', 'Atomizador')").arg(m);
        // The counter gives each case its own file, so no tables are carried over from the
        // previous one, and it also identifies the case in a failure.
        const QString ruta = Ruta(QStringLiteral("maq%1.mdb").arg(++n));
        ASSERT_TRUE(CreaBD(ruta, s));
        BDatos bd;
        ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
        EXPECT_EQ(CompruebaMaquinas(bd), c.resultado) << n;
        // Has to come before the test of *c.mensaje below, which reads through the pointer.
        if (!c.mensaje) {
            EXPECT_TRUE(Mensajes::Mostrados().isEmpty()) << n;
            continue;
        }
        ASSERT_EQ(Mensajes::Mostrados().size(), 1) << n;
        EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbOKOnly));
        if (*c.mensaje)
            EXPECT_EQ(Mensajes::Mostrados()[0].texto, QString::fromUtf8(c.mensaje));
        else
            EXPECT_FALSE(Mensajes::Mostrados()[0].texto.isEmpty());
    }
}

TEST_F(PruebaConsultas, CondicionDeUnionDeParcelasYOperaciones)
{
    // The trailing space is part of the contract, because callers append the next clause directly,
    // as the query below does with WHERE.
    EXPECT_EQ(JoinParcelasOPC(),
              QStringLiteral("(D_PARCELAS.CODPROVINCIA = D_OPC.CODPROVINCIA) AND (D_PARCELAS.CODTERMINO = "
                             "D_OPC.CODTERMINO) AND (D_PARCELAS.CODPARCELA = D_OPC.CODPARCELA) AND "
                             "(D_PARCELAS.ANIO = D_OPC.CAMPAÑA) "));
    // The condition pairs ANIO with CAMPAÑA. Without that part each of the three LABORE2
    // operations would join both yearly rows of P1 and give six rows instead of three.
    EXPECT_EQ(Filas(m_bd, QStringLiteral("SELECT D_PARCELAS.ANIO, D_OPC.DATO1 FROM D_PARCELAS INNER JOIN D_OPC ON ")
                              + JoinParcelasOPC()
                              + QStringLiteral("WHERE D_OPC.TIPOMUESTREO = 'LABORE2' ORDER BY D_OPC.DIAJES")),
              QStringList({"2019|reja", "2020|arado", "2020|grada"}));
}

} // namespace
