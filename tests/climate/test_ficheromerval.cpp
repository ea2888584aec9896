#include "ajenos.h"
#include "bdprueba_comun.h"
#include "matanza.h"
#include "pruebaclima.h"
#include "vfsfallos.h"

#include "climate/ficheromerval.h"

#include "platform/windows1252.h"

namespace {

class FicheroMervalPrueba : public PruebaClima
{
protected:
    QStringList DiasCO(int anio)
    {
        return FilasOtra(QStringLiteral("SELECT DIAJUL, TempMax, ROUND(Radiacion, 4), ROUND(Pluviom, 4) FROM DATOS WHERE CODESTAC = "
                                        "'CO042' AND ANIO = %1 ORDER BY DIAJUL")
                             .arg(anio));
    }
};

TEST_F(FicheroMervalPrueba, StationCodesYearsAndNumbersAsTheFilesWriteThem)
{
    const struct {
        const char *titulo, *codigo;
    } codigos[] = {{"E0042TempMax", "E0042"}, {"E042TempMax", "E042"}, {"Có042TempMax", "CO042"},
                   {" Sá12Radiacion", "SA12"}, {"", ""}};
    for (const auto &c : codigos)
        EXPECT_EQ(CodigoEstacionMerval(QString::fromUtf8(c.titulo)), QString::fromUtf8(c.codigo)) << c.titulo;

    const struct {
        const char *campo;
        std::optional<double> valor;
    } numeros[] = {{"12,5", 12.5}, {"12.5", 12.5}, {"1.234,5", 1234.5}, {" -0,25 ", -0.25}, {"7", 7.0},
                   {"", std::nullopt}, {"abc", std::nullopt}, {"1,2,3", std::nullopt}, {"12.5x", std::nullopt},
                   {"1.23,4", std::nullopt},
                   // The minus sign and the en dash of typographic saves.
                   {"\u2212""1,2", -1.2}, {" \u2013""0.5", -0.5}, {"\u2212", std::nullopt},
                   {"\u2212\u2212""1", std::nullopt}};
    for (const auto &n : numeros)
        EXPECT_EQ(NumeroMerval(QString::fromUtf8(n.campo)), n.valor) << n.campo;

    const struct {
        const char *fecha;
        short anio;
    } anios[] = {{"31/12/99", 1999}, {"01/01/00", 2000}, {"01/01/50", 2050}, {"01/01/08", 2008}, {"01/01/0", 0},
                 {"xx/yy/zz", 0},
                 // As a spreadsheet saves the file again.
                 {"30/12/2007", 2007}, {"01/01/2008", 2008}, {"1/1/2051", 2051}, {"5/3/08", 2008}, {"01/01/200", 0},
                 {"01/01/2008 0:00", 2008}, {"01/01/20a8", 0}};
    for (const auto &a : anios)
        EXPECT_EQ(AnioMerval(QString::fromUtf8(a.fecha)), a.anio) << a.fecha;

    EXPECT_EQ(ProvinciaMerval(QStringLiteral("CO042")), QStringLiteral("14"));
    EXPECT_EQ(ProvinciaMerval(QStringLiteral("se1")), QStringLiteral("41"));
    EXPECT_EQ(ProvinciaMerval(QStringLiteral("E0042")), QString());
}

// CR LF line ends, decimal commas, the radiation column out of the ninth
// place, a file running into a new year and listing its days backwards.
TEST_F(FicheroMervalPrueba, ImportsAWholeFileWithCommasAndCrLf)
{
    const QString ruta = Fichero(
        QStringLiteral("Montoro.Diario.csv"),
        TextoPar(QStringLiteral(
            "FECHA;DIA;Có042Radiacion;Có042TempMax;Có042Precipitacion;Có042Desconocida\n"
            "02/01/00;2;5;12,5;1.234,5;9\n"
            "01/01/00;1;2,25;;0,25;9\n"
            "\n"
            "31/12/99;365;2,75;abc;0;9\n"
            "30/12/99;0;1;1;1;9\n")));
    EXPECT_EQ(ImportaFicheroClima(bd, ruta), QStringLiteral(": Importado hasta 02/01"));
    // 5 kWh × 3.6 = 18 MJ; 2.25 × 3.6 = 8.1; 2.75 × 3.6 = 9.9; 0,25 to one decimal,
    // the tie to the even digit, 0.2.
    EXPECT_EQ(DiasCO(2000), (QStringList{QStringLiteral("1|~|8.1|0.2"), QStringLiteral("2|12.5|18|1234.5")}));
    EXPECT_EQ(DiasCO(1999), (QStringList{QStringLiteral("365|~|9.9|0")}));
    EXPECT_EQ(FilasOtra(QStringLiteral("SELECT CodProvincia, DesEstac FROM ESTACIONES WHERE CodEstac = 'CO042'")),
              QStringList{QStringLiteral("14|Montoro")});
    EXPECT_EQ(FilasOtra(QStringLiteral("SELECT Anio FROM ESTACIONANIO WHERE CodEstac = 'CO042' ORDER BY Anio")),
              (QStringList{QStringLiteral("1999"), QStringLiteral("2000")}));
    EXPECT_TRUE(TextosMensajes().isEmpty());

    // Again: nothing added, the same outcome.
    EnParcelas({QStringLiteral("UPDATE DATOS SET TempMax = 1 WHERE CODESTAC = 'CO042' AND DIAJUL = 2")});
    EXPECT_EQ(ImportaFicheroClima(bd, ruta), QStringLiteral(": Importado hasta 02/01"));
    EXPECT_EQ(FilasOtra(QStringLiteral("SELECT TempMax FROM DATOS WHERE CODESTAC = 'CO042' AND DIAJUL = 2")),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(FilasOtra(QStringLiteral("SELECT COUNT(*) FROM DATOS WHERE CODESTAC = 'CO042'")), QStringList{QStringLiteral("3")});
}

TEST_F(FicheroMervalPrueba, FilesThatAreNotDailyFilesAreRefused)
{
    const QString otro = Fichero(QStringLiteral("otro.csv"), "DATE;DAY;E1TempMax\n01/01/08;1;3\n");
    EXPECT_EQ(ImportaFicheroClima(bd, otro), QDir::toNativeSeparators(otro)
                                                 + QStringLiteral(" -> Formato no válido: El fichero no empieza por la cabecera FECHA"));
    QString columnas;
    for (int i = 0; i < 16; ++i)
        columnas += QStringLiteral(";E0042TempMax");
    const QString ancho = Fichero(QStringLiteral("ancho.csv"), TextoPar(QStringLiteral("FECHA;DIA") + columnas + QStringLiteral("\n")));
    EXPECT_EQ(ImportaFicheroClima(bd, ancho), QStringLiteral(" -> Error al importar"));
    EXPECT_EQ(TextosMensajes(), QStringList{QStringLiteral("La cabecera tiene más de 15 columnas de datos")});
    const QString sinDias = Fichero(QStringLiteral("sin.csv"), "FECHA;DIA;E0077TempMax\n01/01/08;0;3\n");
    EXPECT_EQ(ImportaFicheroClima(bd, sinDias), QStringLiteral(": Error al leer datos "));
    // The station and its year stay; its province prefix is not known.
    EXPECT_EQ(FilasOtra(QStringLiteral("SELECT CodProvincia, DesEstac FROM ESTACIONES WHERE CodEstac = 'E0077'")),
              QStringList{QStringLiteral("|sin")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM DATOS WHERE CODESTAC = 'E0042' AND ANIO = 2008")).size(), 3);
}

// The same file as the network writes it (Windows-1252), and saved again by
// a spreadsheet as "CSV UTF-8" (with its mark) or by an editor as UTF-8, with
// LF or CR LF and four-digit years: the same station, days and years.
TEST_F(FicheroMervalPrueba, EachEncodingAndYearFormGivesTheSameRows)
{
    const QString dosCifras = QStringLiteral("FECHA;DIA;Có042TempMax;Có042Precipitacion\n"
                                             "30/12/07;364;12,5;0\n31/12/07;365;11;1,5\n01/01/08;1;9;0\n");
    const QString cuatroCifras = QStringLiteral("FECHA;DIA;Có042TempMax;Có042Precipitacion\r\n"
                                                "30/12/2007;364;12,5;0\r\n31/12/2007;365;11;1,5\r\n01/01/2008;1;9;0\r\n");
    const struct {
        const char *caso;
        QByteArray bytes;
    } casos[] = {
        {"Windows-1252 LF", Windows1252::Codifica(dosCifras)},
        {"Windows-1252 CR LF", TextoPar(dosCifras)},
        {"UTF-8 con marca, cuatro cifras", QByteArray("\xEF\xBB\xBF") + cuatroCifras.toUtf8()},
        {"UTF-8, cuatro cifras", cuatroCifras.toUtf8()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EnParcelas({QStringLiteral("DELETE FROM DATOS WHERE CODESTAC = 'CO042'"),
                    QStringLiteral("DELETE FROM ESTACIONANIO WHERE CodEstac = 'CO042'"),
                    QStringLiteral("DELETE FROM ESTACIONES WHERE CodEstac = 'CO042'")});
        const QString ruta = Fichero(QStringLiteral("Montoro.csv"), c.bytes);
        EXPECT_EQ(ImportaFicheroClima(bd, ruta), QStringLiteral(": Importado hasta 01/01"));
        EXPECT_EQ(FilasOtra(QStringLiteral("SELECT CodEstac, CodProvincia FROM ESTACIONES WHERE DesEstac = 'Montoro'")),
                  QStringList{QStringLiteral("CO042|14")});
        EXPECT_EQ(FilasOtra(QStringLiteral("SELECT Anio FROM ESTACIONANIO WHERE CodEstac = 'CO042' ORDER BY Anio")),
                  (QStringList{QStringLiteral("2007"), QStringLiteral("2008")}));
        EXPECT_EQ(FilasOtra(QStringLiteral("SELECT ANIO, DIAJUL, TempMax, Pluviom FROM DATOS WHERE CODESTAC = 'CO042' "
                                           "ORDER BY ANIO, DIAJUL")),
                  (QStringList{QStringLiteral("2007|364|12.5|0"), QStringLiteral("2007|365|11|1.5"),
                               QStringLiteral("2008|1|9|0")}));
    }
}

// A file with a record cut, a day that is no number or more records than a
// station can have days is refused whole, naming why: nothing of it stored.
TEST_F(FicheroMervalPrueba, DamagedFilesAreRefusedWholeNamingTheLine)
{
    const QByteArray cabecera = "FECHA;DIA;E0055TempMax;E0055TempMin\r\n";
    QByteArray repetido = cabecera;
    for (int i = 0; i < kMaxRegistrosMerval + 1; ++i)
        repetido += "01/01/08;1;3;1\n";
    const struct {
        const char *caso;
        QByteArray bytes;
        QString motivo;
    } casos[] = {
        {"cortado", cabecera + "01/01/08;1;3;1\r\n02/01/08;2;4\r\n03/01/08;3;5;2\r\n",
         QStringLiteral("La línea 3 está incompleta")},
        {"día ilegible", cabecera + "01/01/08;1;3;1\r\n02/01/08;dos;4;2\r\n", QStringLiteral("La línea 3 no tiene una fecha válida")},
        {"fecha ilegible", cabecera + "01/01/08;1;3;1\r\n2008-01-02;2;4;2\r\n",
         QStringLiteral("La línea 3 no tiene una fecha válida")},
        {"un día repetido sin fin", repetido,
         QStringLiteral("El fichero tiene más de 36600 registros, más días de los que puede tener una estación")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString ruta = Fichero(QStringLiteral("danado.csv"), c.bytes);
        EXPECT_EQ(ImportaFicheroClima(bd, ruta),
                  QDir::toNativeSeparators(ruta) + QStringLiteral(" -> Formato no válido: ") + c.motivo);
        EXPECT_TRUE(FilasOtra(QStringLiteral("SELECT * FROM ESTACIONES WHERE CodEstac = 'E0055'")).isEmpty());
        EXPECT_TRUE(FilasOtra(QStringLiteral("SELECT * FROM ESTACIONANIO WHERE CodEstac = 'E0055'")).isEmpty());
        EXPECT_TRUE(FilasOtra(QStringLiteral("SELECT * FROM DATOS WHERE CODESTAC = 'E0055'")).isEmpty());
    }
    // Larger than such records can fill: refused before it is read.
    QByteArray grande = cabecera;
    grande += QByteArray(int(kMaxBytesMerval), ' ');
    const QString ruta = Fichero(QStringLiteral("grande.csv"), grande);
    EXPECT_EQ(ImportaFicheroClima(bd, ruta),
              QDir::toNativeSeparators(ruta)
                  + QStringLiteral(" -> Formato no válido: el fichero es más grande de lo que puede ser el de una estación"));
    EXPECT_TRUE(FilasOtra(QStringLiteral("SELECT * FROM ESTACIONES WHERE CodEstac = 'E0055'")).isEmpty());
    EXPECT_TRUE(TextosMensajes().isEmpty());
}

TEST_F(FicheroMervalPrueba, RandomAndCutFilesAreReadWholeOrNotAtAll)
{
    const QByteArray bueno = "FECHA;DIA;E0099TempMax;E0099TempMin\r\n01/01/08;1;3,5;1\r\n02/01/08;2;4;2\r\n";
    QRandomGenerator g(107);
    for (int i = 0; i < 300; ++i) {
        const QByteArray b = i % 2 ? BytesAlAzar(g, g.bounded(160)) : bueno.left(g.bounded(bueno.size() + 1));
        FicheroMerval f;
        QString error;
        const LecturaMerval l = LeeFicheroMerval(b, f, error);
        if (l == LecturaMerval::Correcta) {
            EXPECT_LE(f.Columnas.size(), kMaxColumnasMerval);
            for (const RegistroMerval &r : f.Registros) {
                EXPECT_EQ(r.Valores.size(), f.Columnas.size());
                EXPECT_GT(r.Anio, 0);
            }
        } else {
            EXPECT_FALSE(error.isEmpty());
            EXPECT_TRUE(f.Registros.isEmpty());
        }
    }
    // The cuts stored through the import: whole records only.
    const QStringList buenas{QStringLiteral("1|3.5"), QStringLiteral("1|3"), QStringLiteral("2|4")};
    for (int n = 0; n <= bueno.size(); n += 3) {
        const QString ruta = Fichero(QStringLiteral("cut.csv"), bueno.left(n));
        ImportaFicheroClima(bd, ruta);
        for (const QString &fila : FilasOtra(QStringLiteral("SELECT DIAJUL, TempMax FROM DATOS WHERE CODESTAC = 'E0099'")))
            EXPECT_TRUE(buenas.contains(fila)) << n << " " << fila.toStdString();
        EnParcelas({QStringLiteral("DELETE FROM DATOS WHERE CODESTAC = 'E0099'")});
    }
}

// A disk fault at any call of the import of a daily file that runs into a
// new year: the station, its two years and every day with its date and day
// code are stored, or none of them and the file's row says the import
// failed, with the disk's reason told. The station held before keeps its
// days. Run again with a cache of two pages, so that the faults also fall on
// the statements inside the transaction (the station's and the years' rows
// among them), not only on its commit.
TEST_F(FicheroMervalPrueba, UnFalloDeDiscoGuardaTodoONadaConSusFechas)
{
    QString texto = QStringLiteral("FECHA;DIA;Có042TempMax;Có042Radiacion\n");
    for (int d = 350; d <= 365; ++d)
        texto += QStringLiteral("%1/12/99;%2;%3;1\n").arg(d - 334).arg(d).arg(d % 20);
    for (int d = 1; d <= 20; ++d)
        texto += QStringLiteral("%1/01/00;%2;%3;2\n").arg(d, 2, 10, QLatin1Char('0')).arg(d).arg(d % 20);
    const QString fichero = Fichero(QStringLiteral("Montoro.Diario.csv"), TextoPar(texto));
    const QStringList antes = Dias();
    const QString ruta = RutaParcelas();
    const QString guardada = Ruta(QStringLiteral("antes.mdb"));
    CierraSiAbierta(bd);
    ASSERT_TRUE(QFile::copy(ruta, guardada));
    QString salida;
    for (const int cache : {0, 2}) {
        SCOPED_TRACE(cache);
        int fallidos = 0;
        const int llamadas = VfsFallos::RecorreFallos(
            [&] {
                ASSERT_TRUE(Reabre(guardada, ruta, cache));
                salida.clear();
            },
            [&] { salida = ImportaFicheroClima(bd, fichero); },
            [&](int n) {
                SCOPED_TRACE(n);
                EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
                EXPECT_EQ(Dias(), antes);
                const QStringList filas = FilasEstacion(QStringLiteral("CO042"));
                if (salida == QLatin1String(": Importado hasta 20/01")) {
                    EXPECT_EQ(filas, (QStringList{QStringLiteral("36|36|36"), QStringLiteral("2|0|0"),
                                                  QStringLiteral("1|0|0")}));
                    EXPECT_TRUE(TextosMensajes().isEmpty()) << qPrintable(TextosMensajes().join('\n'));
                } else {
                    ++fallidos;
                    EXPECT_EQ(salida, QStringLiteral(" -> Error al importar"));
                    EXPECT_EQ(filas, (QStringList{QStringLiteral("0|0|0"), QStringLiteral("0|0|0"),
                                                  QStringLiteral("0|0|0")}));
                    const QString dicho = TextosMensajes().join(QLatin1Char('\n'));
                    EXPECT_TRUE(dicho.contains(QStringLiteral("disco"))) << qPrintable(dicho);
                }
            });
        EXPECT_GT(llamadas, 3);
        EXPECT_GT(fallidos, 0);
    }
    // Without a fault the days come with their dates.
    ASSERT_TRUE(ReabreCopia(bd, guardada, ruta));
    EXPECT_EQ(ImportaFicheroClima(bd, fichero), QStringLiteral(": Importado hasta 20/01"));
    EXPECT_EQ(FilasEstacion(QStringLiteral("CO042")), (QStringList{QStringLiteral("36|36|36"), QStringLiteral("2|0|0"),
                                             QStringLiteral("1|0|0")}));
}

} // namespace

// The days of estacion-tecleado.csv typed into LibreOffice Calc (Spanish)
// and saved as CSV with "," between fields: the decimals stand between
// quotes, the headings bare or quoted; and as "Unicode" text by LibreOffice
// and Excel (UTF-16 after its mark, tabs); and typed with empty rows between
// and after the days, which LibreOffice saves as separators alone. Each
// value lands in its column.
TEST_F(FicheroMervalPrueba, FilesSavedByLibreOfficeWithCommasReadAsTyped)
{
    for (const char *nombre : {"estacion-libreoffice-coma.csv", "estacion-libreoffice-coma-comillas.csv",
                               "estacion-libreoffice-unicode.txt", "estacion-excel-unicode.csv",
                               "estacion-vacias-libreoffice.csv"}) {
        SCOPED_TRACE(nombre);
        EnParcelas({QStringLiteral("DELETE FROM DATOS WHERE CODESTAC = 'CO042'")});
        const QString ruta = Fichero(QStringLiteral("Montoro.csv"), Ajeno(QString::fromLatin1(nombre)));
        EXPECT_EQ(ImportaFicheroClima(bd, ruta), QStringLiteral(": Importado hasta 03/01"));
        // Radiation in MJ/m²: 10,5 8,25 and 11 kWh/m² times 3.6.
        EXPECT_EQ(FilasOtra(QStringLiteral("SELECT ANIO, DIAJUL, TempMax, TempMin, Pluviom, ROUND(Radiacion, 4) FROM DATOS "
                                           "WHERE CODESTAC = 'CO042' ORDER BY ANIO, DIAJUL")),
                  (QStringList{QStringLiteral("2024|1|15.2|3.4|0|37.8"), QStringLiteral("2024|2|14.8|-1.2|12.6|29.7"),
                               QStringLiteral("2024|3|16|2.7|0.4|39.6")}));
        EXPECT_TRUE(TextosMensajes().isEmpty());
    }
    // A value typed past the last heading: the spreadsheet ends every line
    // with a separator, and that one record holds a value under none.
    const QString larga = Fichero(QStringLiteral("larga.csv"), Ajeno(QStringLiteral("estacion-larga-libreoffice-coma.csv")));
    EXPECT_EQ(ImportaFicheroClima(bd, larga),
              QDir::toNativeSeparators(larga) + QStringLiteral(" -> Formato no válido: La línea 3 tiene más campos que la cabecera"));
    FicheroMerval f;
    QString error;
    ASSERT_EQ(LeeFicheroMerval("FECHA,DIA,E1TempMax\n01/01/08,1,\"3,5\"\n", f, error), LecturaMerval::Correcta);
    EXPECT_EQ(f.Registros[0].Valores[0], 3.5);
    EXPECT_EQ(LeeFicheroMerval("FECHA,DIA,E1TempMax\n01/01/08,1,\"3,5\n", f, error), LecturaMerval::RegistroNoValido);
    EXPECT_EQ(error, QStringLiteral("La línea 2 tiene unas comillas sin cerrar"));
    EXPECT_EQ(LeeFicheroMerval("FECHA;DIA;E1TempMax\n01/01/08;1;3;4\n", f, error), LecturaMerval::RegistroNoValido);
    EXPECT_EQ(error, QStringLiteral("La línea 2 tiene más campos que la cabecera"));
    // Separators and blanks alone are an empty row; a row with a blank date
    // but a value is not.
    ASSERT_EQ(LeeFicheroMerval("FECHA;DIA;E1TempMax\n;;\n01/01/08;1;3\n \t; ;\"\"\n", f, error),
              LecturaMerval::Correcta)
        << error.toStdString();
    EXPECT_EQ(f.Registros.size(), 1);
    EXPECT_EQ(LeeFicheroMerval("FECHA;DIA;E1TempMax\n01/01/08;1;3\n;;4\n", f, error), LecturaMerval::RegistroNoValido);
    EXPECT_EQ(error, QStringLiteral("La línea 3 no tiene una fecha válida"));
}
