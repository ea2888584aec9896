/*
 * Runs the notebook data functions against real database tables and checks the rows left behind
 * with plain SQL instead of reading back through the code under test. A set of values is read from
 * one notebook, changed in memory and saved under a code and a campaign, and the same set can also
 * create the row of another notebook. Other tests delete a notebook, spread a representative over
 * parcels and read the panel's layout, which depends on the global TipoConvenio. The last two make
 * a save fail, first with a trigger and then with disk faults, and compare the row with its
 * earlier state.
 */
#include "pruebacuaderno.h"

#include "notebook/datosce.h"
#include "platform/errorbd.h"

#include "matanza.h"
#include "vfsfallos.h"

#include <QFile>

using namespace Globales;

namespace {

using DatosCE = PruebaCuaderno;

} // namespace

TEST_F(DatosCE, LeeYGuardaLosDatosDelCuaderno)
{
    ValoresCE v;
    ASSERT_TRUE(LeeDatosCE(bd, kCuaderno1, v));
    EXPECT_EQ(v[3], QStringLiteral("Ana Ruiz Paz"));
    EXPECT_EQ(v[9], QStringLiteral("12345678Z"));
    // The two fields are joined before comparing, so this fixes their combined text and not where
    // it is split.
    EXPECT_EQ(v[11] + v[12], QStringLiteral("ES230001T-77"));
    EXPECT_FALSE(LeeDatosCE(bd, QStringLiteral("no existe"), v));
    // v still held the first notebook's values before the failed read, so the empty name shows
    // that a missing code also clears what the caller had.
    EXPECT_EQ(v[3], QString());

    ASSERT_TRUE(LeeDatosCE(bd, kCuaderno1, v));
    v[4].clear();
    v[10] = QStringLiteral("01/02/2023");
    GuardaDatosCE(bd, kCuaderno1, 2023, v);
    // Filas joins columns with a bar and shows Null as ~, so the cleared v[4] must reach DATO4 as
    // Null and not as empty text.
    EXPECT_EQ(Filas(QStringLiteral("SELECT ANIO, DATO3, DATO4, DATO10 FROM D_CUADERNOS WHERE CODIGO = '%1'").arg(kCuaderno1)),
              QStringList{QStringLiteral("2023|Ana Ruiz Paz|~|01/02/2023")});

    // A notebook without its row gets one with its campaign, never without.
    GuardaDatosCE(bd, QStringLiteral("AN/23-00012-23-0009"), 2023, v);
    EXPECT_EQ(Filas(QStringLiteral("SELECT ANIO, DATO3 FROM D_CUADERNOS WHERE CODIGO = 'AN/23-00012-23-0009'")),
              QStringList{QStringLiteral("2023|Ana Ruiz Paz")});
}

TEST_F(DatosCE, EliminarBorraElCuadernoYDejaSusParcelasYSusPlanos)
{
    EliminaCuadernoCE(bd, kCuaderno1);
    // The other notebook stays.
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO FROM D_CUADERNOS")), QStringList{kCuaderno2});
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO FROM D_PLANOS")), QStringList{kCuaderno1});
    // The parcels keep the deleted notebook's code in DATO5, so deleting must not cascade to them
    // or blank the reference.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO5, DATO6 FROM D_PARCELAS ORDER BY CODIGOPT")),
              (QStringList{kCuaderno1 + QStringLiteral("|01"), kCuaderno1 + QStringLiteral("|02"),
                           kCuaderno1 + QStringLiteral("|~")}));
}

TEST_F(DatosCE, RepresentanteLlegaALasParcelasDelTitular)
{
    // This parcel has Null in DATO3, which makes it the row that an empty or blank tax number
    // could wrongly match.
    EnParcelas({QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1, "
                               "DATO3) VALUES ('23-050-000-00009-00-00', '23', '050', '000-00009-00-00', 2023, 'Sin cif', "
                               "Null)")});
    // The cases run in order on the same database: the last two expect the O'Neill written by the
    // first, so moving them would break their lists.
    struct Caso {
        const char *nombre;
        QString valor, cif;
        int escritas;
        QStringList representantes;
    } casos[] = {
        {"nombre con comilla", QStringLiteral("Juan O'Neill"), QStringLiteral("12345678Z"), 3,
         {QStringLiteral("Cerro|Juan O'Neill"), QStringLiteral("Llano|Juan O'Neill"),
          QStringLiteral("Sin cif|~"), QStringLiteral("Vega|Juan O'Neill")}},
        // An empty tax number must not pick the parcels that have none.
        {"cif vacio", QStringLiteral("Otro"), QString(), 0,
         {QStringLiteral("Cerro|Juan O'Neill"), QStringLiteral("Llano|Juan O'Neill"),
          QStringLiteral("Sin cif|~"), QStringLiteral("Vega|Juan O'Neill")}},
        {"cif en blanco", QStringLiteral("Otro"), QStringLiteral("  "), 0,
         {QStringLiteral("Cerro|Juan O'Neill"), QStringLiteral("Llano|Juan O'Neill"),
          QStringLiteral("Sin cif|~"), QStringLiteral("Vega|Juan O'Neill")}},
    };
    for (const Caso &c : casos) {
        // The result is the number of parcels written: 3 for Cerro, Llano and Vega, while Sin cif
        // stays Null.
        EXPECT_EQ(ActualizaParcelasTitularCE(bd, c.valor, c.cif, 2023), c.escritas) << c.nombre;
        EXPECT_EQ(Filas(QStringLiteral("SELECT DATO1, DATO4 FROM D_PARCELAS ORDER BY DATO1")), c.representantes)
            << c.nombre;
    }
    // A crop without the representative's column writes nothing.
    CamposAgenda[1][1].clear();
    // This tax number matched three parcels above, so the 0 can only come from the cleared column
    // name.
    EXPECT_EQ(ActualizaParcelasTitularCE(bd, QStringLiteral("X"), QStringLiteral("12345678Z"), 2023), 0);
}

TEST_F(DatosCE, DisenoDelPanelSegunElConvenio)
{
    struct Caso {
        QString convenio;
        short posicion2, posicion4, posicion5;
        QString titulo2;
    } casos[] = {
        {QStringLiteral("Operador"), 2, 4, 5, QStringLiteral(" Es un API")},
        {QStringLiteral("VADAD"), 2, 4, 5, QStringLiteral(" Nombre VADAD")},
        {QString(), 0, 3, 0, QStringLiteral(" Es un API")},
    };
    // Indexes count from 0, so posicion2 is checked at datos.at(1). In the last case that field
    // has position 0 and the fourth one moves up from 4 to 3.
    for (const Caso &c : casos) {
        TipoConvenio = c.convenio;
        QList<DatoPanelCE> datos;
        ASSERT_TRUE(LeeDisenoDatosCE(datos));
        ASSERT_EQ(datos.size(), 12);
        EXPECT_EQ(datos.at(1).Posicion, c.posicion2) << c.convenio.toStdString();
        EXPECT_EQ(datos.at(3).Posicion, c.posicion4);
        EXPECT_EQ(datos.at(4).Posicion, c.posicion5);
        EXPECT_EQ(datos.at(1).Titulo, c.titulo2);
        EXPECT_EQ(datos.at(8).Posicion, 0);
    }
    // The description is set to Null and a thirteenth row added before the same read, so the false
    // result is tied to the pair and not to either change alone.
    EnComun({QStringLiteral("UPDATE X_CEcmn SET DESCDATO = Null WHERE CODDATO = 1"),
             QStringLiteral("INSERT INTO X_CEcmn VALUES (13, 12, 0, 'Otro', 'Otro', 1, 1, 0)")});
    QList<DatoPanelCE> datos;
    EXPECT_FALSE(LeeDisenoDatosCE(datos));
}

TEST_F(DatosCE, GuardarQueFallaDejaLaFilaComoEstaba)
{
    // The trigger fires only on UPDATE, so the test relies on an existing row being saved that
    // way; a delete and insert would get past it.
    EnParcelas({QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON D_CUADERNOS BEGIN SELECT RAISE(ABORT, 'no'); END")});
    ValoresCE v;
    ASSERT_TRUE(LeeDatosCE(bd, kCuaderno1, v));
    v[3] = QStringLiteral("Otro titular");
    EXPECT_THROW(GuardaDatosCE(bd, kCuaderno1, 2023, v), ErrorBD);
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO3 FROM D_CUADERNOS WHERE CODIGO = '%1'").arg(kCuaderno1)),
              QStringList{QStringLiteral("Ana Ruiz Paz")});
}

// A disk fault at each call of the save of a notebook's data, changed or
// new: the notebook's row is as it was or as typed, with the disk's reason
// raised for the window to tell; the other notebook stays whole.
TEST_F(DatosCE, UnFalloDeDiscoDejaLaFilaComoEstabaOGuardada)
{
    const QString fila = QStringLiteral("SELECT ANIO, DATO1, DATO3, DATO4, DATO9, DATO10 FROM D_CUADERNOS WHERE CODIGO = '%1'");
    const QStringList otro = Filas(fila.arg(kCuaderno2));
    ASSERT_EQ(otro.size(), 1);
    ValoresCE v;
    ASSERT_TRUE(LeeDatosCE(bd, kCuaderno1, v));
    v[3] = QStringLiteral("Otro Titular Núñez");
    v[4].clear();
    v[10] = QStringLiteral("01/02/2023");
    const QString ruta = RutaParcelas();
    const QString guardada = Ruta(QStringLiteral("antes.mdb"));
    // The first code already has a row and the second has none, so both the changing and the
    // creating of a row go through the faults.
    for (const QString &codigo : {kCuaderno1, QStringLiteral("AN/23-00012-23-0009")}) {
        SCOPED_TRACE(codigo.toStdString());
        // Read while the database is still open; for the new code this list is empty, and a failed
        // save must leave it so.
        const QStringList antes = Filas(fila.arg(codigo));
        CierraSiAbierta(bd);
        // QFile::copy does not overwrite, so the copy from the first pass has to go before the
        // second one.
        QFile::remove(guardada);
        ASSERT_TRUE(QFile::copy(ruta, guardada));
        QString error;
        bool hecho = false;
        int fallidos = 0;
        const int llamadas = VfsFallos::RecorreFallos(
            [&] {
                // Each run starts again from the saved file, so one fault's effects do not reach
                // the next. A failed ASSERT here leaves only this lambda, not the test.
                ASSERT_TRUE(ReabreCopia(bd, guardada, ruta));
                error.clear();
                hecho = false;
            },
            [&] {
                try {
                    GuardaDatosCE(bd, codigo, 2023, v);
                    // Reached only if the save did not throw; the check below uses it to choose
                    // which row to expect.
                    hecho = true;
                } catch (const ErrorBD &e) {
                    error = e.Description();
                }
            },
            [&](int n) {
                SCOPED_TRACE(n);
                EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
                EXPECT_EQ(Filas(fila.arg(kCuaderno2)), otro);
                if (hecho) {
                    // A save that reports success must have every typed value in place, with v[4]
                    // as Null and the accented name intact. The two-argument arg fills both
                    // markers in one pass, so a percent sign in a value is not taken for a marker.
                    EXPECT_EQ(Filas(fila.arg(codigo)),
                              QStringList{QStringLiteral("2023|%1|Otro Titular Núñez|~|%2|01/02/2023").arg(v[1], v[9])});
                } else {
                    ++fallidos;
                    EXPECT_EQ(Filas(fila.arg(codigo)), antes);
                    EXPECT_TRUE(error.contains(QStringLiteral("disco"))) << qPrintable(error);
                }
            });
        EXPECT_GT(llamadas, 2);
        // Without at least one failed save, the branch that compares with the earlier row would
        // never have run and the test would pass without proving it.
        EXPECT_GT(fallidos, 0);
    }
}
