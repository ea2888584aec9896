#include "pruebaclima.h"

#include "climate/ficheromerval.h"
#include "climate/importaclima.h"
#include "core/progreso.h"

#include "matanza.h"
#include "vfsfallos.h"

namespace {

class ImportaClima : public PruebaClima
{
protected:
    // A file of station E0042, year 2008, with TempMax and TempMin of the
    // days given as "day,max,min" lines.
    QString FicheroE0042(const QString &nombre, const QStringList &dias, const QString &estacion = QStringLiteral("Sur"),
                         const QString &columnas = QStringLiteral("TempMax\n\"Mínima\"\nTempMin"), int n = 2)
    {
        QString t = QStringLiteral("1,2,2009,\"PARVELCLIMA\",\"ver2.0\"\n\"41\",\"Sevilla\",\"%1\",\"E0042\",2008\n"
                                   "%2\n\"Máxima\"\n%3\n")
                        .arg(estacion)
                        .arg(n)
                        .arg(columnas);
        for (const QString &d : dias)
            t += d + QLatin1Char('\n');
        return Fichero(nombre, TextoPar(t));
    }

    QStringList Importa(bool reemplaza)
    {
        QStringList lineas;
        resultado = ImportaCarpetaVCL(bd, Subcarpeta(), reemplaza, SinProgreso(),
                                      [&](const QString &l) { lineas << l; });
        return lineas;
    }
    short resultado = -1;
};

TEST_F(ImportaClima, ReplaceAndOnlyNewTreatTheHeldDaysAsTheTableSays)
{
    FicheroE0042(QStringLiteral("a.VCL"), {QStringLiteral("2,21,12"), QStringLiteral("3,22,13"),
                                           QStringLiteral("4,23,14")});
    EXPECT_EQ(Importa(false), QStringList{QStringLiteral("Sur 2008 hasta 04/01")});
    EXPECT_EQ(resultado, 1);
    EXPECT_EQ(Dias(), (QStringList{QStringLiteral("1|10|1"), QStringLiteral("2|11|2"), QStringLiteral("3|12|3"),
                                   QStringLiteral("4|23|14")}));
    // Pressed again: nothing more.
    Importa(false);
    EXPECT_EQ(Dias().size(), 4);
    EXPECT_EQ(TextosMensajes().last(), QStringLiteral("Importados ficheros de clima"));

    Importa(true);
    EXPECT_EQ(Dias(), (QStringList{QStringLiteral("2|21|12"), QStringLiteral("3|22|13"), QStringLiteral("4|23|14")}));
    // The station keeps its name and province.
    EXPECT_EQ(FilasOtra(QStringLiteral("SELECT CodProvincia, DesEstac FROM ESTACIONES WHERE CodEstac = 'E0042'")),
              QStringList{QStringLiteral("14|Norte")});
}

TEST_F(ImportaClima, TwoFilesOfOneStationYearLeaveTheLastInReplaceMode)
{
    FicheroE0042(QStringLiteral("a.VCL"), {QStringLiteral("5,1,1")});
    FicheroE0042(QStringLiteral("b.VCL"), {QStringLiteral("6,2,2"), QStringLiteral("366,3,3")});
    EXPECT_EQ(Importa(true), (QStringList{QStringLiteral("Sur 2008 hasta 05/01"), QStringLiteral("Sur 2008 hasta 31/12")}));
    EXPECT_EQ(Dias(), (QStringList{QStringLiteral("6|2|2"), QStringLiteral("366|3|3")}));
}

// A file with its header and no day adds its station-year and is listed
// without a last day.
TEST_F(ImportaClima, AFileWithoutDaysIsListedWithoutALastDay)
{
    FicheroE0042(QStringLiteral("a.VCL"), {}, QStringLiteral("Sur"), QStringLiteral("TempMax\n\"Mínima\"\nTempMin"));
    FicheroE0042(QStringLiteral("b.VCL"), {QStringLiteral("1,5,2")}, QStringLiteral("Sur"));
    const QStringList lineas = Importa(false);
    EXPECT_EQ(lineas, (QStringList{QStringLiteral("Sur 2008 sin datos de días"), QStringLiteral("Sur 2008 hasta 01/01")}));
    EXPECT_FALSE(lineas.join(QString()).contains(QStringLiteral("00/")));
}

TEST_F(ImportaClima, AColumnThatDatosLacksIsLeftOut)
{
    FicheroE0042(QStringLiteral("a.VCL"), {QStringLiteral("9,1,2,3")}, QStringLiteral("Sur"),
                 QStringLiteral("TempMax\n\"x\"\nNoExiste\n\"y\"\nTempMin"), 3);
    Importa(false);
    EXPECT_EQ(Dias().last(), QStringLiteral("9|1|3"));
}

// A refusal in the middle of the days (here a trigger) undoes the whole
// file: in replace mode the station-year stays as it was, and the closing
// message names the file instead of saying all were imported.
TEST_F(ImportaClima, AFailureInTheMiddleLeavesTheStationYearWhole)
{
    EnSQLite("CREATE TRIGGER falla BEFORE INSERT ON DATOS WHEN NEW.DIAJUL = 3 "
             "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    FicheroE0042(QStringLiteral("a.VCL"), {QStringLiteral("2,21,12"), QStringLiteral("3,22,13")});
    FicheroE0042(QStringLiteral("b.VCL"), {QStringLiteral("2,21,12")}, QStringLiteral("Sur"),
                 QStringLiteral("TempMax\n\"Mínima\"\nTempMin"), 2);
    QFile::rename(QDir(Subcarpeta()).filePath(QStringLiteral("b.VCL")), QDir(Subcarpeta()).filePath(QStringLiteral("c.VCL")));
    Fichero(QStringLiteral("b.VCL"), "1,1,2009,\"OTRO\",\"ver2.0\"\r\n");
    const QStringList lineas = Importa(true);
    // c.VCL (day 2 only) is stored; a.VCL was undone whole, b.VCL refused.
    EXPECT_EQ(lineas, QStringList{QStringLiteral("Sur 2008 hasta 02/01")});
    EXPECT_EQ(Dias(), QStringList{QStringLiteral("2|21|12")});
    const QStringList textos = TextosMensajes();
    ASSERT_EQ(textos.size(), 3);
    EXPECT_TRUE(textos[0].contains(QLatin1String("a.VCL no se ha importado: "))) << textos[0].toStdString();
    EXPECT_TRUE(textos[1].endsWith(QStringLiteral("b.VCL no es un fichero de clima válido"))) << textos[1].toStdString();
    EXPECT_EQ(textos[2], QStringLiteral("No se han importado todos los ficheros de clima. Quedan sin importar:\r\n"
                                        "a.VCL\r\nb.VCL"));

    // Only the failing file, in replace mode: the held days stay.
    QFile::remove(QDir(Subcarpeta()).filePath(QStringLiteral("b.VCL")));
    QFile::remove(QDir(Subcarpeta()).filePath(QStringLiteral("c.VCL")));
    EnParcelas({QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL, TempMax) VALUES ('E0042', 2008, 1, 10)")});
    Importa(true);
    EXPECT_EQ(Dias(), (QStringList{QStringLiteral("1|10|~"), QStringLiteral("2|21|12")}));
    EXPECT_EQ(FilasOtra(QStringLiteral("SELECT Anio FROM ESTACIONANIO WHERE CodEstac = 'E0042'")),
              QStringList{QStringLiteral("2008")});
}

// A disk fault at any call of the import of a year's file of a new
// station: the station, its year and every day with its date are in and
// "Importados" is said, or none of them is and the file is named with the
// reason. The rows held before stay; a failed fill of the older rows' dates
// is told, with its reason, in the closing message. Run again with a cache
// of two pages, so that the faults also fall on the statements inside the
// transaction, the station's and the year's rows among them, and not only
// on its commit.
TEST_F(ImportaClima, UnFalloDeDiscoNoDejaDiasSinFecha)
{
    QStringList dias;
    for (int d = 1; d <= 366; ++d)
        dias << QStringLiteral("%1,%2,%3").arg(d).arg(d % 30).arg(d % 7);
    FicheroE0042(QStringLiteral("a.VCL"), dias);
    const QString fichero = QDir(Subcarpeta()).filePath(QStringLiteral("a.VCL"));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    bytes.replace("\"E0042\",2008", "\"E0050\",2008");
    Fichero(QStringLiteral("a.VCL"), bytes);
    const QStringList antes = Dias();
    const QString ruta = RutaParcelas();
    const QString guardada = Ruta(QStringLiteral("antes.mdb"));
    EnParcelas({QStringLiteral("UPDATE DATOS SET DiaJut = Null, Fecha = Null")});
    CierraSiAbierta(bd);
    ASSERT_TRUE(QFile::copy(ruta, guardada));
    for (const int cache : {0, 2}) {
        SCOPED_TRACE(cache);
        int fallidos = 0, sinFechas = 0;
        const int llamadas = VfsFallos::RecorreFallos(
            [&] { ASSERT_TRUE(Reabre(guardada, ruta, cache)); },
            [&] { Importa(false); },
            [&](int n) {
                SCOPED_TRACE(n);
                EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
                EXPECT_EQ(Dias(), antes);
                const QStringList textos = TextosMensajes();
                ASSERT_FALSE(textos.isEmpty());
                const QStringList filas = FilasEstacion(QStringLiteral("E0050"));
                if (textos.last().startsWith(QStringLiteral("Importados ficheros de clima"))) {
                    EXPECT_EQ(filas, (QStringList{QStringLiteral("366|366|366"), QStringLiteral("1|0|0"),
                                                  QStringLiteral("1|0|0")}));
                } else {
                    ++fallidos;
                    EXPECT_EQ(filas, (QStringList{QStringLiteral("0|0|0"), QStringLiteral("0|0|0"),
                                                  QStringLiteral("0|0|0")}));
                    EXPECT_TRUE(textos[0].contains(QLatin1String("a.VCL no se ha importado: ")) && textos[0].contains("disco"))
                        << qPrintable(textos[0]);
                }
                // Older rows left without their dates: the closing message
                // says so with the reason, and is not the plain report.
                if (FilasOtra(QStringLiteral("SELECT COUNT(*) FROM DATOS WHERE DiaJut Is Null")) != QStringList{"0"}) {
                    ++sinFechas;
                    EXPECT_TRUE(textos.last().contains(
                                    QStringLiteral("\r\nNo se han podido calcular las fechas de los días de clima: "))
                                && textos.last().contains("disco"))
                        << qPrintable(textos.join('\n'));
                } else {
                    EXPECT_FALSE(textos.join('\n').contains(QStringLiteral("No se han podido calcular")));
                }
            });
        EXPECT_GT(llamadas, 10);
        EXPECT_GT(fallidos, 0);
        EXPECT_GT(sinFechas, 0);
    }
}

// A disk fault at any call of a file that replaces a held station-year (a
// small cache, so that faults fall on the deletion and the statements after
// it too): the year has its earlier days or the file's, never a mix or none,
// with its station and year rows once each and the station's name as it
// was; a failure is told with its reason.
TEST_F(ImportaClima, UnFalloAlReemplazarDejaLosDiasAnterioresOLosNuevos)
{
    FicheroE0042(QStringLiteral("a.VCL"), {QStringLiteral("2,21,12"), QStringLiteral("3,22,13"),
                                           QStringLiteral("4,23,14"), QStringLiteral("5,24,15")});
    const QStringList antes = Dias();
    const QStringList nuevos{QStringLiteral("2|21|12"), QStringLiteral("3|22|13"), QStringLiteral("4|23|14"),
                             QStringLiteral("5|24|15")};
    const QString ruta = RutaParcelas();
    const QString guardada = Ruta(QStringLiteral("antes.mdb"));
    CierraSiAbierta(bd);
    ASSERT_TRUE(QFile::copy(ruta, guardada));
    int fallidos = 0;
    const int llamadas = VfsFallos::RecorreFallos(
        [&] { ASSERT_TRUE(Reabre(guardada, ruta, 2)); }, [&] { Importa(true); },
        [&](int n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
            EXPECT_EQ(FilasOtra(QStringLiteral("SELECT CodProvincia, DesEstac FROM ESTACIONES WHERE CodEstac = 'E0042' "
                                               "UNION ALL SELECT 'año', Anio FROM ESTACIONANIO WHERE CodEstac = 'E0042'")),
                      (QStringList{QStringLiteral("14|Norte"), QStringLiteral("año|2008")}));
            const QStringList textos = TextosMensajes();
            ASSERT_FALSE(textos.isEmpty());
            if (textos.last() == QStringLiteral("Importados ficheros de clima")) {
                EXPECT_EQ(Dias(), nuevos);
            } else {
                ++fallidos;
                EXPECT_EQ(Dias(), antes);
                EXPECT_TRUE(textos[0].contains(QLatin1String("a.VCL no se ha importado: ")) && textos[0].contains("disco"))
                    << qPrintable(textos[0]);
            }
        },
        20);
    EXPECT_GT(llamadas, 2);
    EXPECT_GT(fallidos, 0);
}

// A station or station-year row refused for a reason other than being there
// already (here a trigger) stops the file's import in both kinds of file:
// none of its rows stays, the reason is told, and neither import says it
// was done.
TEST_F(ImportaClima, ARefusedStationOrYearStopsTheImportAndSaysWhy)
{
    FicheroE0042(QStringLiteral("a.VCL"), {QStringLiteral("2,21,12")});
    QFile f(QDir(Subcarpeta()).filePath(QStringLiteral("a.VCL")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray vcl = f.readAll().replace("\"E0042\",2008", "\"E0050\",2008");
    f.close();
    QFile::remove(f.fileName());
    const QString merval = Fichero(QStringLiteral("Montoro.csv"), "FECHA;DIA;CO042TempMax\r\n01/01/08;1;12,5\r\n",
                                   QStringLiteral("m"));
    const QString filas = QStringLiteral(
        "SELECT COUNT(*) FROM DATOS WHERE CODESTAC IN ('E0050', 'CO042') "
        "UNION ALL SELECT COUNT(*) FROM ESTACIONANIO WHERE CodEstac IN ('E0050', 'CO042') "
        "UNION ALL SELECT COUNT(*) FROM ESTACIONES WHERE CodEstac IN ('E0050', 'CO042')");
    const QString regla = QStringLiteral("Uno o más valores no cumplen las reglas de validación de la tabla.");
    const QStringList antes = Dias();
    for (const char *tabla : {"ESTACIONES", "ESTACIONANIO"})
        for (const bool diario : {true, false}) {
            SCOPED_TRACE(std::string(tabla) + (diario ? " VCL" : " MERVAL"));
            EnSQLite(QStringLiteral("CREATE TRIGGER rechaza BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'rechazada'); END")
                         .arg(QLatin1String(tabla))
                         .toUtf8()
                         .constData());
            Mensajes::LimpiaGuion();
            if (diario) {
                Fichero(QStringLiteral("a.VCL"), vcl);
                EXPECT_TRUE(Importa(false).isEmpty());
                QFile::remove(QDir(Subcarpeta()).filePath(QStringLiteral("a.VCL")));
                const QStringList textos = TextosMensajes();
                ASSERT_EQ(textos.size(), 2) << qPrintable(textos.join('\n'));
                EXPECT_TRUE(textos[0].contains(QStringLiteral("a.VCL no se ha importado: ") + regla))
                    << qPrintable(textos[0]);
                EXPECT_TRUE(textos[1].startsWith(QStringLiteral("No se han importado todos los ficheros de clima.")))
                    << qPrintable(textos[1]);
            } else {
                EXPECT_EQ(ImportaFicheroClima(bd, merval), QStringLiteral(" -> Error al importar"));
                EXPECT_EQ(TextosMensajes(), QStringList{regla});
            }
            EXPECT_EQ(FilasOtra(filas), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
            EXPECT_EQ(Dias(), antes);
            EnSQLite("DROP TRIGGER rechaza");
        }
    // Without the refusal both go in, over their own station and year too.
    EnSQLite("INSERT INTO ESTACIONES (CodEstac, CodProvincia, DesEstac) VALUES ('CO042', '14', 'Montoro')");
    Fichero(QStringLiteral("a.VCL"), vcl);
    Importa(false);
    EXPECT_EQ(TextosMensajes().last(), QStringLiteral("Importados ficheros de clima"));
    EXPECT_EQ(ImportaFicheroClima(bd, merval), QStringLiteral(": Importado hasta 01/01"));
    EXPECT_EQ(FilasOtra(filas), (QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2")}));
}

// The station file's province is added to the place tables of the
// auxiliary database once; a refusal there other than the row being there
// already stops the import before any row is stored, and says why.
TEST_F(ImportaClima, ARefusedProvinceRowStopsTheStationImport)
{
    BDatos &aux = Globales::BDAux;
    ASSERT_TRUE(aux.EstaAbierta());
    if (!aux.ExisteTabla(QStringLiteral("B_TERMINOS")))
        aux.Ejecutar(QStringLiteral("CREATE TABLE B_TERMINOS (CODPROVINCIA TEXT(2) NOT NULL, CODTERMINO TEXT(3) NOT NULL, "
                                    "DESCTERMINO TEXT(80), PRIMARY KEY (CODPROVINCIA, CODTERMINO))"));
    const QString merval = Fichero(QStringLiteral("Montoro.csv"), "FECHA;DIA;CO042TempMax\r\n01/01/08;1;12,5\r\n",
                                   QStringLiteral("m"));
    const QString provincial = QStringLiteral("SELECT DESCTERMINO FROM B_TERMINOS WHERE CODPROVINCIA = '14' AND "
                                              "CODTERMINO = '-11'");
    const QString filas = QStringLiteral("SELECT COUNT(*) FROM DATOS WHERE CODESTAC = 'CO042' "
                                         "UNION ALL SELECT COUNT(*) FROM ESTACIONES WHERE CodEstac = 'CO042'");
    aux.Ejecutar(QStringLiteral("DELETE FROM B_TERMINOS WHERE CODPROVINCIA = '14' AND CODTERMINO = '-11'"));
    char *error = nullptr;
    ASSERT_EQ(sqlite3_exec(aux.Handle(), "CREATE TRIGGER rechaza BEFORE INSERT ON B_TERMINOS BEGIN "
                                         "SELECT RAISE(ABORT, 'rechazada'); END",
                           nullptr, nullptr, &error),
              SQLITE_OK)
        << (error ? error : "");
    Mensajes::LimpiaGuion();
    EXPECT_EQ(ImportaFicheroClima(bd, merval), QStringLiteral(" -> Error al importar"));
    EXPECT_EQ(TextosMensajes(),
              QStringList{QStringLiteral("Uno o más valores no cumplen las reglas de validación de la tabla.")});
    EXPECT_EQ(FilasOtra(filas), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    ASSERT_EQ(sqlite3_exec(aux.Handle(), "DROP TRIGGER rechaza", nullptr, nullptr, nullptr), SQLITE_OK);
    // Twice without the refusal: the second finds the row there.
    for (int vez = 0; vez < 2; ++vez) {
        Mensajes::LimpiaGuion();
        EXPECT_EQ(ImportaFicheroClima(bd, merval), QStringLiteral(": Importado hasta 01/01"));
        EXPECT_TRUE(TextosMensajes().isEmpty()) << qPrintable(TextosMensajes().join('\n'));
    }
    EXPECT_EQ(FilasTexto(aux, provincial), QStringList{QStringLiteral(" ~ PROVINCIAL")});
    EXPECT_EQ(FilasOtra(filas), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
}

TEST_F(ImportaClima, AFolderWithoutClimateFilesSaysSo)
{
    Fichero(QStringLiteral("a.txt"), "x");
    EXPECT_TRUE(Importa(true).isEmpty());
    EXPECT_EQ(resultado, 0);
    ASSERT_EQ(TextosMensajes().size(), 1);
    EXPECT_TRUE(TextosMensajes()[0].startsWith(QLatin1String("No se han encontrado ficheros de clima en la carpeta ")));
}

} // namespace

namespace {

// In climate mode "Ext" the rows go to the separate climate database and the
// parcel database is left alone.
TEST_F(ImportaClima, TheExternalModeWritesTheClimateDatabase)
{
    ASSERT_TRUE(CreaBD(Globales::BDClima, Ruta(QStringLiteral("clima.ejp")),
                       {QStringLiteral("CREATE TABLE ESTACIONES (CodEstac TEXT(10) NOT NULL, CodProvincia TEXT(2), "
                                       "DesEstac TEXT(30))"),
                        QStringLiteral("CREATE UNIQUE INDEX Clave ON ESTACIONES (CodEstac)"),
                        QStringLiteral("CREATE TABLE ESTACIONANIO (CodEstac TEXT(10) NOT NULL, Anio SHORT NOT NULL)"),
                        QStringLiteral("CREATE UNIQUE INDEX Clave ON ESTACIONANIO (CodEstac, Anio)"),
                        QStringLiteral("CREATE TABLE DATOS (CODESTAC TEXT(10) NOT NULL, ANIO SHORT NOT NULL, DIAJUL SHORT "
                                       "NOT NULL, DiaJut LONG, Fecha DATETIME, TempMax SINGLE, TempMin SINGLE)"),
                        QStringLiteral("CREATE UNIQUE INDEX Clave ON DATOS (CODESTAC, ANIO, DIAJUL)")}));
    Globales::ModoBDClima = QStringLiteral("Ext");
    FicheroE0042(QStringLiteral("a.VCL"), {QStringLiteral("2,21,12")});
    Importa(true);
    Globales::ModoBDClima = QStringLiteral("Int");
    EXPECT_EQ(FilasTexto(Globales::BDClima, QStringLiteral("SELECT CodEstac, CodProvincia, DesEstac FROM ESTACIONES")),
              QStringList{QStringLiteral("E0042|41|Sur")});
    EXPECT_EQ(FilasTexto(Globales::BDClima, QStringLiteral("SELECT DIAJUL, TempMax FROM DATOS")),
              QStringList{QStringLiteral("2|21")});
    Globales::BDClima.Cerrar();
    EXPECT_EQ(Dias().size(), 3);
}

} // namespace
