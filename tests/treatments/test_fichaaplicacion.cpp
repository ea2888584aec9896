/*
 * Checks the rules behind the treatment card without opening its window: packing the four weather
 * values, turning area into percentage and back, spotting a repeated order number or active
 * substance, and replacing a stored treatment. The fixture stores treatment 1 on day 106 of 2024
 * in parcel 14-021-7, and the tests built on it start from those rows. GuardaFichaAplicacion takes
 * the key under which the treatment is stored and, optionally, a fingerprint of its rows. In these
 * tests it gives 1 for a save, 0 for a write the table refuses and -1 when another user's change
 * came in between.
 */
#include "tratamientoprueba.h"
#include "treatments/fichaaplicacion.h"

#include "cultivoprueba.h"

#include "core/cambioajeno.h"
#include "core/cultivoactual.h"
#include "matanza.h"
#include "mensajesmostrados.h"
#include "platform/mensajes.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Globales;

// Four values of five characters each fill the first 20 places and blanks fill the other 30, so
// only its position tells which value is which.
TEST(ReglasFicha, CondicionesEmpaquetadasEnCincuentaCaracteres)
{
    struct Caso {
        std::array<QString, 4> valores;
        QString primeros20;
    };
    // In the second case " 9:00 " loses its outer blanks and is padded back to five; with two
    // empty values after it that makes 1 + 5 + 5 = 11 blanks, and Noroeste is cut to Noroe.
    const Caso casos[] = {
        {{QStringLiteral("10:30"), QStringLiteral("21,5"), QStringLiteral("12"), QStringLiteral("NO")},
         QStringLiteral("10:3021,5 12   NO   ")},
        {{QStringLiteral(" 9:00 "), QString(), QString(), QStringLiteral("Noroeste")},
         QStringLiteral("9:00") + QString(11, QLatin1Char(' ')) + QStringLiteral("Noroe")},
        {{QString(), QStringLiteral("123456"), QString(), QString()}, QStringLiteral("     12345          ")},
    };
    for (const Caso &c : casos) {
        const QString d = EmpaquetaCondiciones(c.valores);
        EXPECT_EQ(d.size(), 50);
        EXPECT_EQ(d.left(20), c.primeros20);
        EXPECT_EQ(d.mid(20), QString(30, QLatin1Char(' ')));
        // Unpacking cannot bring back what packing cut, so 123456 returns as 12345 and the
        // comparison trims and cuts the input in the same way.
        const std::array<QString, 4> vuelta = DesempaquetaCondiciones(d);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(vuelta[i], c.valores[i].trimmed().left(5));
    }
}

TEST(ReglasFicha, SuperficieYPorcentaje)
{
    struct Caso {
        bool area;
        QString texto;
        CalculoSuperficie resultado;
        QString otra;
    };
    // The parcel measures 20, so an area of 5 gives 5 / 20 = 25 % and 50 % gives 10. Exactly 20 is
    // still accepted, 25 is not, and an empty text counts as not being a number.
    const Caso casos[] = {
        {true, QStringLiteral("5"), CalculoSuperficie::Calculado, QStringLiteral("25")},
        {true, QStringLiteral("20"), CalculoSuperficie::Calculado, QStringLiteral("100")},
        {true, QStringLiteral("3,5"), CalculoSuperficie::Calculado, QStringLiteral("17,5")},
        {true, QStringLiteral("25"), CalculoSuperficie::Excede, {}},
        {true, QStringLiteral("a"), CalculoSuperficie::NoNumero, {}},
        {true, QString(), CalculoSuperficie::NoNumero, {}},
        {false, QStringLiteral("50"), CalculoSuperficie::Calculado, QStringLiteral("10")},
        {false, QStringLiteral("150"), CalculoSuperficie::FueraRango, {}},
        {false, QStringLiteral("-1"), CalculoSuperficie::FueraRango, {}},
    };
    for (const Caso &c : casos) {
        // Empty at the start of each case, so a refused value must also leave the other figure
        // empty.
        QString otra;
        const CalculoSuperficie r =
            c.area ? PorcentajeDeSuperficie(c.texto, 20, otra) : SuperficieDePorcentaje(c.texto, 20, otra);
        EXPECT_EQ(r, c.resultado) << c.texto.toStdString();
        EXPECT_EQ(otra, c.otra) << c.texto.toStdString();
    }
    // The unit is a global that goes into the message text, so it is put back for whatever runs
    // next.
    const QString antes = UnidadSuperficie;
    UnidadSuperficie = QStringLiteral("m²");
    EXPECT_EQ(TextoExcedeSuperficie(12.5f), QStringLiteral("El valor excede la superficie indicada para la parcela de 12,5 m²"));
    UnidadSuperficie = antes;
}

namespace {

class ComprobacionesFicha : public EntornoCultivo
{
protected:
    // The table is emptied first so that the tests can compare its whole contents. A failed save
    // here is fatal, and the test body is then not run.
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"));
        Mensajes::InstalaGuion();
        EnParcelas({QStringLiteral("DELETE FROM D_OPC")});
        clAplicacion a = Tratamiento(QStringLiteral("1"));
        a.SetProducto(QString(), Producto(QStringLiteral("TRATFP1"), QStringLiteral("A"), QStringLiteral("SPINOSAD"),
                                          QString(), QString()));
        ASSERT_EQ(a.GuardaAplicacion(bd), 1);
    }
};

} // namespace

TEST_F(ComprobacionesFicha, OrdenYMateriaActivaRepetidos)
{
    EXPECT_TRUE(OrdenUsado(bd, QStringLiteral("14-021-7"), 2024, QStringLiteral("1")));
    EXPECT_FALSE(OrdenUsado(bd, QStringLiteral("14-021-7"), 2023, QStringLiteral("1")));
    // The quotes belong to the number being looked for. Were they read as SQL, the OR would match
    // the stored row and the answer would be true.
    EXPECT_FALSE(OrdenUsado(bd, QStringLiteral("14-021-7"), 2024, QStringLiteral("1' OR '1'='1")));
    // A new treatment that day, an edit of another one, and the edited
    // treatment itself (its own rows do not count).
    EXPECT_TRUE(MateriaRepetida(bd, QStringLiteral("14-021-7"), 2024, 2024106, QStringLiteral("SPINOSAD"), QString(), 0));
    // Treatment 2, stored on day 2024110, would move to 2024106, where treatment 1 already uses
    // SPINOSAD. The day key is year * 1000 + day of the year.
    EXPECT_TRUE(MateriaRepetida(bd, QStringLiteral("14-021-7"), 2024, 2024106, QStringLiteral("SPINOSAD"),
                                QStringLiteral("2"), 2024110));
    EXPECT_FALSE(MateriaRepetida(bd, QStringLiteral("14-021-7"), 2024, 2024106, QStringLiteral("SPINOSAD"),
                                 QStringLiteral("1"), 2024106));
    EXPECT_FALSE(MateriaRepetida(bd, QStringLiteral("14-021-7"), 2024, 2024107, QStringLiteral("SPINOSAD"), QString(), 0));
}

TEST_F(ComprobacionesFicha, GuardarSustituyeLaAplicacionEnteraOEnNada)
{
    // Moved to day 110 with a new number: the old rows go, the new ones stay.
    clAplicacion a;
    ASSERT_EQ(a.LeeAplicParcelaFecha(bd, QStringLiteral("14-021-7"), -1, 2024, 106, QStringLiteral("1")), 1);
    a.NoOrden = QStringLiteral("1B");
    a.diaJulA = 110;
    a.DiaJesA = 2024110;
    // The last three arguments are the key the rows have now, not the new one held in a. Given the
    // new key, the save would not find the old rows to remove.
    ASSERT_EQ(GuardaFichaAplicacion(bd, a, QStringLiteral("1"), 2024, 106), 1);
    EXPECT_EQ(Filas(QStringLiteral("SELECT TIPOMUESTREO, DIAJUL, DATO1 FROM D_OPC ORDER BY TIPOMUESTREO")),
              (QStringList{QStringLiteral("TRATFA0|110|1B"), QStringLiteral("TRATFP1|110|1B")}));

    // A write the table refuses undoes the deletion too.
    const QStringList antes = Filas(QStringLiteral("SELECT * FROM D_OPC ORDER BY TIPOMUESTREO"));
    clAplicacion b = a;
    // From here no two rows may share TIPOMUESTREO. The copy gets a second product under TRATFP1,
    // so its rows collide with each other even after the old ones are gone.
    EnParcelas({QStringLiteral("CREATE UNIQUE INDEX unico ON D_OPC (TIPOMUESTREO)")});
    b.diaJulA = 111;
    b.SetProducto(QString(), Producto(QStringLiteral("TRATFP1"), QStringLiteral("C"), QStringLiteral("OTRA"), {}, {}));
    EXPECT_EQ(GuardaFichaAplicacion(bd, b, QStringLiteral("1B"), 2024, 110), 0);
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM D_OPC ORDER BY TIPOMUESTREO")), antes);
    EXPECT_EQ(Mensajes::Mostrados().size(), 1);
}

// Two users on one file: the card's save checks that the rows it replaces
// are still those it read, and that no other user took its number.
TEST_F(ComprobacionesFicha, GuardarDesdeUnaCopiaAnticuadaNoEscribeNada)
{
    const QString todas = QStringLiteral("SELECT TIPOMUESTREO, DIAJUL, DATO1, DATO4 FROM D_OPC ORDER BY 1, 2, 3");
    struct Caso {
        const char *cambio;
        bool nueva;
    };
    // The first three cases alter the rows of a treatment read earlier: its number, its existence,
    // one product. In the last, a new treatment 2 finds its number taken by the other user.
    const Caso casos[] = {
        {"UPDATE D_OPC SET DATO1 = '9'", false},
        {"DELETE FROM D_OPC", false},
        {"UPDATE D_OPC SET DATO4 = 'OTRA' WHERE TIPOMUESTREO = 'TRATFP1'", false},
        {"UPDATE D_OPC SET DATO1 = '2'", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cambio);
        EnParcelas({QStringLiteral("DELETE FROM D_OPC")});
        clAplicacion a = Tratamiento(QStringLiteral("1"));
        a.SetProducto(QString(), Producto(QStringLiteral("TRATFP1"), QStringLiteral("A"), QStringLiteral("SPINOSAD"),
                                          QString(), QString()));
        ASSERT_EQ(a.GuardaAplicacion(bd), 1);
        clAplicacion leida;
        ASSERT_EQ(leida.LeeAplicParcelaFecha(bd, QStringLiteral("14-021-7"), -1, 2024, 106, QStringLiteral("1")), 1);
        // Taken before the other user's write; taken after it, the fingerprint would match and the
        // save would go through.
        const QByteArray huella = HuellaFichaAplicacion(bd, leida);
        OtroUsuario(RutaParcelas(), {QString::fromLatin1(c.cambio)});
        // Read after the other user's write, because it is that user's state which the refused
        // save must leave alone.
        const QStringList antes = Filas(todas);
        clAplicacion b = c.nueva ? Tratamiento(QStringLiteral("2")) : leida;
        b.CodPTA = QStringLiteral("14-021-7");
        b.diaJulA = 110;
        b.DiaJesA = 2024110;
        Mensajes::LimpiaGuion();
        // A new treatment has no former key, hence the empty number and zeros, and no fingerprint
        // either: only its number can clash.
        EXPECT_EQ(c.nueva ? GuardaFichaAplicacion(bd, b, QString(), 0, 0)
                          : GuardaFichaAplicacion(bd, b, QStringLiteral("1"), 2024, 106, huella),
                  -1);
        EXPECT_EQ(Filas(todas), antes);
        EXPECT_EQ(TextosMostrados(), QStringList{TextoCambioAjeno()});
    }
    // Unchanged meanwhile: the save goes through.
    clAplicacion leida;
    // Relies on the last case above, which left the stored treatment numbered 2 on day 106.
    // Reordering the cases breaks this read.
    ASSERT_EQ(leida.LeeAplicParcelaFecha(bd, QStringLiteral("14-021-7"), -1, 2024, 106, QStringLiteral("2")), 1);
    const QByteArray huella = HuellaFichaAplicacion(bd, leida);
    // The other user writes to the same table but to another parcel, so the fingerprint must
    // depend on the treatment's own rows and not on the table as a whole.
    OtroUsuario(RutaParcelas(), {QStringLiteral("INSERT INTO D_OPC (CODIGOPT, TIPOMUESTREO) VALUES ('X', 'RIEGO')")});
    EXPECT_EQ(GuardaFichaAplicacion(bd, leida, QStringLiteral("2"), 2024, 106, huella), 1);
    // NUEVA is reserved whatever its case or outer blanks, but only as the whole number.
    EXPECT_TRUE(OrdenReservado(QStringLiteral(" nueva ")));
    EXPECT_FALSE(OrdenReservado(QStringLiteral("NUEVA2")));
}

// Killed at any moment of saves that renumber the treatment and change its
// lines, the file holds one whole treatment: its header, its products and
// its fertiliser under one number.
TEST_F(ComprobacionesFicha, MatadoEnMedioQuedaUnTratamientoEntero)
{
    // This writer is handed over before anything else because the test runs again in a child
    // process, which has to start saving here and not go on to the checks below.
    EscribeSiEsHijo([](const QString &ruta, int) {
        // Static, so the connection opened by the first call serves the later ones.
        static BDatos b;
        if (!b.EstaAbierta() && b.AbrirGrupo(ruta, false) != 1)
            throw std::runtime_error("no se abre");
        // The treatment as stored now, under either number.
        const QStringList orden =
            FilasTexto(b, QStringLiteral("SELECT DATO1 FROM D_OPC WHERE TIPOMUESTREO = 'TRATFA0'"));
        if (orden.size() != 1)
            throw std::runtime_error("no hay un tratamiento");
        const QString antes = orden.first();
        const bool aB = antes == QLatin1String("1");
        // A bare treatment with the number is enough, since the fingerprint comes from the stored
        // rows: under 1B these include a second product and a fertiliser that this object lacks.
        const QByteArray huella = HuellaFichaAplicacion(b, Tratamiento(antes));
        clAplicacion n = Tratamiento(aB ? QStringLiteral("1B") : QStringLiteral("1"));
        n.SetProducto(QString(), Producto(QStringLiteral("TRATFP1"), QStringLiteral("A"), QStringLiteral("SPINOSAD"),
                                          QString(), QString()));
        // Saves alternate between number 1 with one product and 1B with two products and a
        // fertiliser, so a mixture of two saves shows up in both the numbers and the lines.
        if (aB) {
            n.SetProducto(QString(), Producto(QStringLiteral("TRATFP2"), QStringLiteral("B"), QStringLiteral("COBRE"),
                                              QString(), QString()));
            n.SetFertiliz(QString(), Abono(QStringLiteral("Foliar 15"), QStringLiteral("Complejo")));
        }
        if (GuardaFichaAplicacion(b, n, antes, 2024, 106, huella) != 1)
            throw std::runtime_error("no se guarda");
    });
    // The fixture's own connection is closed so that it does not hold the file while the writer is
    // being killed.
    CierraSiAbierta(bd);
    const int muertes = MataEnMedio(RutaParcelas(), 12, [](BDatos &b) {
        const QStringList cabecera = FilasTexto(b, QStringLiteral("SELECT DATO1 FROM D_OPC WHERE TIPOMUESTREO = 'TRATFA0'"));
        ASSERT_EQ(cabecera.size(), 1);
        const QString orden = cabecera.first();
        // The fertiliser row keeps its treatment number in DATO12 and the others in DATO1, so the
        // query shows each row's number in its own column. A null reads as ~ here.
        const QStringList esperado = orden == QLatin1String("1")
            ? QStringList{QStringLiteral("TRATFA0|1|~"), QStringLiteral("TRATFP1|1|~")}
            : QStringList{QStringLiteral("FERTILI|~|1B"), QStringLiteral("TRATFA0|1B|~"), QStringLiteral("TRATFP1|1B|~"),
                          QStringLiteral("TRATFP2|1B|~")};
        EXPECT_EQ(FilasTexto(b, QStringLiteral("SELECT TIPOMUESTREO, IIf(TIPOMUESTREO = 'FERTILI', Null, DATO1), "
                                               "IIf(TIPOMUESTREO = 'FERTILI', DATO12, Null) FROM D_OPC ORDER BY 1")),
                  esperado);
    });
    // If the writer were hardly ever killed, the checks above would prove nothing.
    EXPECT_GE(muertes, 2);
}
