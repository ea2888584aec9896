/*
 * Checks the export of one station-year of daily climate data to a .VCL text file, the reading of
 * such files and their import into the database. EscribeCabeceraVCL starts the file and
 * EscribeDiasVCL adds the days taken from the table, so the header has to be written first.
 * LeeFicheroVCL parses bytes or a file into a FicheroVCL and tells a correct file from a damaged
 * one and from one that is not climate data; ImportaFicheroVCL stores what was read, and
 * ImportaCarpetaVCL imports the files of a folder. A missing value is -99 in the file, an empty
 * optional in memory and Null in the table. Many reading tests append their days to the header
 * that Cabecera builds.
 */
#include "ajenos.h"
#include "pruebaclima.h"

#include "climate/ficheroclima.h"
#include "climate/importaclima.h"
#include "core/progreso.h"
#include "platform/windows1252.h"

#include <QDate>
#include <QFileInfo>
#include <QSet>

namespace {

// Adds nothing to PruebaClima; it gives these tests their own suite name while they use the
// inherited database bd and the path and query helpers.
class FicheroClima : public PruebaClima
{
};

// The head of a file of two value columns, TempMax and TempMin.
QByteArray Cabecera(const QString &tag = QStringLiteral("PARVELCLIMA"), const QString &version = QStringLiteral("ver2.0"),
                    const QString &codigo = QStringLiteral("E0042"), const QString &nombre = QStringLiteral("Norte"))
{
    return TextoPar(QStringLiteral("1,2,2009,\"%1\",\"%2\"\n\"14\",\"Córdoba\",\"%4\",\"%3\",2008\n2\n"
                                   "\"Temperatura máxima, en \"grados\"\"\nTempMax\n\"Temperatura mínima\"\nTempMin\n")
                        .arg(tag, version, codigo, nombre));
}

// Compares the whole file byte for byte, so item order, quoting, number form, encoding and line
// ends are all fixed here.
TEST_F(FicheroClima, WritesTheHeaderAndTheDaysInThePeersForm)
{
    // The values pick out the number rules: 12.347 must come out as 12.35, Null as -99, and -0.5
    // with its leading zero.
    EnParcelas({QStringLiteral("UPDATE DATOS SET TempMax = 12.347, TempMin = Null WHERE CODESTAC = 'E0042' AND "
                               "DIAJUL = 2"),
                QStringLiteral("UPDATE DATOS SET TempMax = -0.5 WHERE CODESTAC = 'E0042' AND DIAJUL = 3")});
    // NoHay has no column in the table. It still counts among the three types and keeps its
    // heading, and its value is -99 on every day, so the rows stay as wide as the header says.
    const QList<TipoDatoClima> tipos{{QStringLiteral("TempMax"), QStringLiteral("Temperatura máxima (ºC)")},
                                     {QStringLiteral("TempMin"), QStringLiteral("Temperatura mínima (ºC)")},
                                     {QStringLiteral("NoHay"), QStringLiteral("Sin columna")}};
    const QString ruta = Ruta(NombreFicheroVCL(QStringLiteral("E0042"), 2008));
    EXPECT_TRUE(ruta.endsWith(QLatin1String("E00422008.VCL")));
    QString error;
    ASSERT_TRUE(EscribeCabeceraVCL(ruta, tipos, QStringLiteral("E0042"), QStringLiteral("Norte"), QStringLiteral("14"),
                                   QStringLiteral("Córdoba"), 2008, error));
    // Must follow the header call, since the days are added to the file that call left. The result
    // is 1 when days were written and 0 when the station-year has none.
    ASSERT_EQ(EscribeDiasVCL(ruta, tipos, bd, QStringLiteral("E0042"), 2008, error), 1);
    QFile f(ruta);
    // Opened without the Text flag, so that CR LF reaches the comparison unchanged on any
    // platform.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QDate hoy = QDate::currentDate();
    // The accented letters are given as Windows-1252 bytes. The literal is split after \xBA
    // because the C that follows is a hexadecimal digit and would be taken into the escape.
    const QByteArray esperado = QStringLiteral("%1,%2,%3,\"PARVELCLIMA\",\"ver2.0\"\r\n").arg(hoy.day()).arg(hoy.month()).arg(hoy.year()).toLatin1()
        + "\"14\",\"C\xF3rdoba\",\"Norte\",\"E0042\",2008\r\n3\r\n"
          "\"Temperatura m\xE1xima (\xBA" "C)\"\r\nTempMax\r\n\"Temperatura m\xEDnima (\xBA" "C)\"\r\nTempMin\r\n"
          "\"Sin columna\"\r\nNoHay\r\n"
          "1,10,1,-99\r\n2,12.35,-99,-99\r\n3,-0.5,3,-99\r\n";
    EXPECT_EQ(f.readAll(), esperado);
}

// With no rows for the year the day writer returns 0 and leaves one message, and the file keeps
// the size it had after the header.
TEST_F(FicheroClima, AStationYearWithoutDaysKeepsTheHeaderOnly)
{
    const QList<TipoDatoClima> tipos{{QStringLiteral("TempMax"), QStringLiteral("Máxima")}};
    const QString ruta = Ruta(QStringLiteral("X.VCL"));
    QString error;
    ASSERT_TRUE(EscribeCabeceraVCL(ruta, tipos, QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("14"),
                                   QString(), 1999, error));
    const qint64 tam = QFileInfo(ruta).size();
    EXPECT_EQ(EscribeDiasVCL(ruta, tipos, bd, QStringLiteral("X"), 1999, error), 0);
    EXPECT_EQ(TextosMensajes(), QStringList{QStringLiteral("Error al abrir Tabla datos dia")});
    EXPECT_EQ(QFileInfo(ruta).size(), tam);
}

// Slash, backslash, colon and quote each become an underscore, while dots stay: ../a"b with year
// 1111 gives .._a_b1111.VCL, which has no separator left to lead out of the folder.
TEST_F(FicheroClima, FileNamesStayInTheFolder)
{
    EXPECT_EQ(NombreFicheroVCL(QStringLiteral("../a\"b"), 1111), QStringLiteral(".._a_b1111.VCL"));
    EXPECT_EQ(NombreFicheroVCL(QStringLiteral("a/b\\c:"), 2008), QStringLiteral("a_b_c_2008.VCL"));
}

// A wrong tag or version means the file is not climate data; once both are accepted, any fault
// further on makes it damaged. Both comparisons mind the case, and of the version just the
// beginning "ver" counts.
TEST_F(FicheroClima, ReadsWhatTheTagVersionAndItemsAllow)
{
    struct Caso {
        const char *nombre;
        QByteArray bytes;
        LecturaVCL lectura;
    };
    // ".5" has no digit before the point and must still read as 0.5.
    const QByteArray dias = "1,10.5,-99\r\n2,.5,-1.25\r\n";
    // Days are read as a run of items, not line by line: with two columns a day takes three items,
    // so six items on one line are two days, and "2,3" at the end is a day cut short. The header
    // cut at 70 bytes ends just after the station line, so the tag is good but the number of types
    // is missing.
    const Caso casos[] = {
        {"system's file", Cabecera() + dias, LecturaVCL::Correcta},
        {"another version that begins with ver", Cabecera(QStringLiteral("PARVELCLIMA"), QStringLiteral("ver9")) + dias,
         LecturaVCL::Correcta},
        {"Ver in capitals", Cabecera(QStringLiteral("PARVELCLIMA"), QStringLiteral("Ver2.0")) + dias,
         LecturaVCL::NoEsClima},
        {"tag in other case", Cabecera(QStringLiteral("ParvelClima")) + dias, LecturaVCL::NoEsClima},
        {"empty file", QByteArray(), LecturaVCL::NoEsClima},
        {"a day cut short", Cabecera() + "1,10.5,-99\r\n2,3", LecturaVCL::Danada},
        {"a value that is no number", Cabecera() + "1,10.5,abc\r\n", LecturaVCL::Danada},
        {"a day beyond the year", Cabecera() + "367,1,1\r\n", LecturaVCL::Danada},
        {"no types", TextoPar(QStringLiteral("1,2,2009,\"PARVELCLIMA\",\"ver2.0\"\n\"14\",\"C\",\"N\",\"E1\",2008\n0\n")),
         LecturaVCL::Danada},
        {"a header cut short", Cabecera().left(70), LecturaVCL::Danada},
        {"days on one line", Cabecera() + "1,10.5,-99,2,.5,-1.25", LecturaVCL::Correcta},
        {"LF line ends", Cabecera().replace("\r\n", "\n") + "1,10.5,-99\n", LecturaVCL::Correcta},
    };
    for (const Caso &c : casos) {
        FicheroVCL f;
        QString error;
        EXPECT_EQ(LeeFicheroVCL(c.bytes, f, error), c.lectura) << c.nombre;
        // A damaged file must come with a reason to show.
        if (c.lectura == LecturaVCL::Danada) {
            EXPECT_FALSE(error.isEmpty()) << c.nombre;
        }
    }
    FicheroVCL f;
    QString error;
    ASSERT_EQ(LeeFicheroVCL(Cabecera() + dias, f, error), LecturaVCL::Correcta);
    EXPECT_EQ(f.CodProvincia, QStringLiteral("14"));
    EXPECT_EQ(f.NomEstacion, QStringLiteral("Norte"));
    EXPECT_EQ(f.Anio, 2008);
    EXPECT_EQ(f.Columnas, (QStringList{QStringLiteral("TempMax"), QStringLiteral("TempMin")}));
    ASSERT_EQ(f.Dias.size(), 2);
    // The values tested here are exact in binary, so comparing with float literals is the same as
    // with doubles.
    EXPECT_EQ(f.Dias[0].Valores[0], 10.5f);
    EXPECT_FALSE(f.Dias[0].Valores[1].has_value());
    EXPECT_EQ(f.Dias[1].Valores[0], 0.5f);
    EXPECT_EQ(f.Dias[1].Valores[1], -1.25f);
}

// The code may have up to ten characters: ABCDEFGHIJ passes and the twelve of ABCDEFGHIJKL are
// refused.
TEST_F(FicheroClima, NamesWithQuotesAndLongCodesReadBack)
{
    FicheroVCL f;
    QString error;
    ASSERT_EQ(LeeFicheroVCL(Cabecera(QStringLiteral("PARVELCLIMA"), QStringLiteral("ver2.0"),
                                     QStringLiteral("ABCDEFGHIJ"), QStringLiteral("Pozo \"El Alto\"")),
                            f, error),
              LecturaVCL::Correcta);
    // The name stands in the file as "Pozo "El Alto"", its inner quotes not doubled, and neither
    // the name nor the code after it may be cut at them.
    EXPECT_EQ(f.NomEstacion, QStringLiteral("Pozo \"El Alto\""));
    EXPECT_EQ(f.CodEstacion, QStringLiteral("ABCDEFGHIJ"));
    // Longer than the column: cut, it would name another station.
    EXPECT_EQ(LeeFicheroVCL(Cabecera(QStringLiteral("PARVELCLIMA"), QStringLiteral("ver2.0"), QStringLiteral("ABCDEFGHIJKL")),
                            f, error),
              LecturaVCL::Danada);
    EXPECT_EQ(error, QStringLiteral("El código de la estación (ABCDEFGHIJKL) tiene más de 10 caracteres"));
    // f still held ABCDEFGHIJ from the read before, so a refusal has to clear the earlier result.
    EXPECT_TRUE(f.CodEstacion.isEmpty());
}

// The system's own Windows-1252 file, and the same saved by a text editor
// as UTF-8 with and without its mark: the same names, no mark in the date.
TEST_F(FicheroClima, EachEncodingGivesTheSameNames)
{
    // The code has an accented letter too, because a wrong decoding there would name another
    // station and not just misspell a label.
    const QByteArray propio = Cabecera(QStringLiteral("PARVELCLIMA"), QStringLiteral("ver2.0"), QStringLiteral("CÓ042"),
                                       QStringLiteral("Peñaflor")) + "1,10.5,-99\r\n";
    const QByteArray utf8 = QString(Windows1252::Decodifica(propio)).toUtf8();
    const struct {
        const char *caso;
        QByteArray bytes;
    } casos[] = {{"Windows-1252", propio}, {"UTF-8", utf8}, {"UTF-8 con marca", QByteArray("\xEF\xBB\xBF") + utf8}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        FicheroVCL f;
        QString error;
        ASSERT_EQ(LeeFicheroVCL(c.bytes, f, error), LecturaVCL::Correcta) << error.toStdString();
        EXPECT_EQ(f.NomProvincia, QStringLiteral("Córdoba"));
        EXPECT_EQ(f.NomEstacion, QStringLiteral("Peñaflor"));
        EXPECT_EQ(f.CodEstacion, QStringLiteral("CÓ042"));
        ASSERT_EQ(f.Dias.size(), 1);
        EXPECT_EQ(f.Dias[0].Valores[0], 10.5f);
    }
}

// clima-tecleado.vcl (valores-textos.txt) as the program writes it, saved
// again by Notepad as "Unicode" and as MS-DOS text, and opened in
// LibreOffice Calc and saved as CSV: every line padded with commas to five
// items, the quotes gone and the province code "04" saved as 4.
TEST_F(FicheroClima, SavedAgainByOtherProgramsReadsAsWritten)
{
    for (const char *nombre : {"clima-tecleado.vcl", "clima-bloc-unicode.vcl", "clima-msdos.vcl", "clima-libreoffice.csv"}) {
        SCOPED_TRACE(nombre);
        FicheroVCL f;
        QString error;
        ASSERT_EQ(LeeFicheroVCL(Ajeno(QString::fromLatin1(nombre)), f, error), LecturaVCL::Correcta) << error.toStdString();
        // The province is expected as "04" even from the file that holds 4, so the reader has to
        // put the leading zero back.
        EXPECT_EQ(QStringList({f.CodProvincia, f.NomProvincia, f.NomEstacion, f.CodEstacion}),
                  QStringList({QStringLiteral("04"), QStringLiteral("Almería"), QStringLiteral("Níjar"),
                               QStringLiteral("AL0001")}));
        EXPECT_EQ(f.Anio, 2024);
        EXPECT_EQ(f.Columnas, QStringList({QStringLiteral("TempMax"), QStringLiteral("Pluviom")}));
        ASSERT_EQ(f.Dias.size(), 3);
        // The 0.0 of the first day is a measured value and must stay apart from the missing one of
        // the third.
        const QList<std::optional<double>> valores[] = {{15.2, 0.0}, {14.8, 12.6}, {16.0, std::nullopt}};
        for (int d = 0; d < 3; ++d) {
            EXPECT_EQ(f.Dias[d].DiaJul, d + 1);
            EXPECT_EQ(f.Dias[d].Valores, valores[d]) << d;
        }
    }
    // Padding is empty items at a line's end only: one in the middle of a
    // day is a missing value, refused naming the day.
    QByteArray hueco = Ajeno(QStringLiteral("clima-libreoffice.csv"));
    // The row keeps its three items. Were the empty one skipped as padding, 12.6 would slide into
    // TempMax.
    hueco.replace("2,14.8,12.6", "2,,12.6");
    FicheroVCL f;
    QString error;
    EXPECT_EQ(LeeFicheroVCL(hueco, f, error), LecturaVCL::Danada);
    EXPECT_EQ(error, QStringLiteral("Faltan datos o no son números en el día 2"));
}

// Export, then import into another station code: every value comes back
// rounded to two decimals, a missing one as missing.
TEST_F(FicheroClima, ARoundTripGivesTheValuesBack)
{
    // tempmed is set on day 2 alone, so days 1 and 3 also carry a missing value through the trip.
    // The quotes in the name test the header in both directions.
    EnParcelas({QStringLiteral("UPDATE DATOS SET TempMax = 12.347, TempMin = Null, tempmed = 7.126 WHERE "
                               "CODESTAC = 'E0042' AND DIAJUL = 2"),
                QStringLiteral("UPDATE ESTACIONES SET DesEstac = 'Pozo \"Alto\"' WHERE CodEstac = 'E0042'")});
    const QList<TipoDatoClima> tipos = TiposDatosClima();
    ASSERT_GE(tipos.size(), 3);
    QDir().mkpath(Subcarpeta());
    const QString ruta = QDir(Subcarpeta()).filePath(NombreFicheroVCL(QStringLiteral("E0042"), 2008));
    QString error;
    ASSERT_TRUE(EscribeCabeceraVCL(ruta, tipos, QStringLiteral("E0042"), QStringLiteral("Pozo \"Alto\""),
                                   QStringLiteral("14"), QStringLiteral("Córdoba"), 2008, error));
    ASSERT_EQ(EscribeDiasVCL(ruta, tipos, bd, QStringLiteral("E0042"), 2008, error), 1);
    // The file is imported under the same code, E0042, so the station's rows are removed from the
    // three tables first; what the queries find afterwards comes from the file.
    EnParcelas({QStringLiteral("DELETE FROM DATOS WHERE CODESTAC = 'E0042'"),
                QStringLiteral("DELETE FROM ESTACIONANIO WHERE CODESTAC = 'E0042'"),
                QStringLiteral("DELETE FROM ESTACIONES WHERE CODESTAC = 'E0042'")});
    QStringList lineas;
    EXPECT_EQ(ImportaCarpetaVCL(bd, Subcarpeta(), true, SinProgreso(), [&](const QString &l) { lineas << l; }), 1);
    // One line is reported for the file, with the date of its last day: day 3 of 2008 is 03/01.
    EXPECT_EQ(lineas, QStringList{QStringLiteral("Pozo \"Alto\" 2008 hasta 03/01")});
    EXPECT_EQ(FilasOtra(QStringLiteral("SELECT CodProvincia, DesEstac FROM ESTACIONES WHERE CodEstac = 'E0042'")),
              QStringList{QStringLiteral("14|Pozo \"Alto\"")});
    // In these rows "~" stands for Null. The values come back as exported, 12.347 as 12.35 and
    // 7.126 as 7.13.
    EXPECT_EQ(FilasOtra(QStringLiteral("SELECT DIAJUL, ROUND(TempMax, 4), TempMin, ROUND(tempmed, 4) FROM DATOS WHERE CODESTAC = 'E0042' "
                                       "ORDER BY DIAJUL")),
              (QStringList{QStringLiteral("1|10|1|~"), QStringLiteral("2|12.35|~|7.13"),
                           QStringLiteral("3|12|3|~")}));
    // The day codes are filled after the import.
    EXPECT_EQ(FilasOtra(QStringLiteral("SELECT DiaJut FROM DATOS WHERE CODESTAC = 'E0042' AND DIAJUL = 1")),
              QStringList{QString::number(QDate(1900, 1, 1).daysTo(QDate(2008, 1, 1)) + 1)});
}

// Random files and every kind of cut of a good one: no crash, and a file is
// stored whole or not at all.
TEST_F(FicheroClima, DamagedFilesStoreNothingHalfWay)
{
    const QByteArray bueno = Cabecera(QStringLiteral("PARVELCLIMA"), QStringLiteral("ver2.0"), QStringLiteral("Z1"))
        + "1,10.5,-99\r\n2,11,3\r\n3,12,4\r\n";
    // A fixed seed makes the same files on each run, so a failure can be repeated.
    QRandomGenerator g(52);
    QList<QByteArray> ficheros;
    for (int i = 0; i < 150; ++i)
        ficheros << bueno.left(g.bounded(bueno.size() + 1)) << BytesAlAzar(g, g.bounded(200))
                 << Cabecera().left(g.bounded(120)) + BytesAlAzar(g, g.bounded(60));
    for (const QByteArray &b : ficheros) {
        FicheroVCL f;
        QString error;
        // A cut may still be a correct file: ending after the second day leaves two good days.
        // Such files go on to the import, the others end here.
        if (LeeFicheroVCL(b, f, error) != LecturaVCL::Correcta)
            continue;
        short ultimo = 0;
        // Counted again for each file, because the deletion below changes the table between
        // rounds.
        const int antes = Filas(QStringLiteral("SELECT * FROM DATOS")).size();
        if (ImportaFicheroVCL(bd, f, true, ultimo, error)) {
            const QStringList dias = Filas(QStringLiteral("SELECT DIAJUL FROM DATOS WHERE CODESTAC = '%1' AND ANIO = %2")
                                               .arg(f.CodEstacion)
                                               .arg(f.Anio));
            // The stored rows are compared with the different days read, so a day lost or stored
            // twice would show.
            QSet<short> distintos;
            for (const DiaVCL &d : f.Dias)
                distintos.insert(d.DiaJul);
            EXPECT_EQ(dias.size(), distintos.size());
            // The cuts share station Z1 and year 2008; days left from a longer cut would spoil the
            // count for a shorter one.
            EnParcelas({QStringLiteral("DELETE FROM DATOS WHERE CODESTAC = '%1' AND ANIO = %2").arg(f.CodEstacion).arg(f.Anio)});
        } else {
            EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM DATOS")).size(), antes);
        }
    }
}

} // namespace

// A station-year holds each day once: a repeated day is refused naming its
// line, and a file larger than such days can fill is refused before it is
// read. Values keep the digits written (8.2, not a single-precision 8.19999…).
TEST_F(FicheroClima, ARepeatedDayOrAFileTooLargeIsRefused)
{
    FicheroVCL f;
    QString error;
    EXPECT_EQ(LeeFicheroVCL(Cabecera() + "1,10.5,-99\r\n2,8.2,1\r\n1,3,4\r\n", f, error), LecturaVCL::Danada);
    EXPECT_EQ(error, QStringLiteral("La línea 10 repite el día 1 de la línea 8"));
    EXPECT_TRUE(f.Dias.isEmpty());
    EXPECT_EQ(LeeFicheroVCL(Cabecera() + "1,10.5,-99,2,8.2,1\r\n2,3,4\r\n", f, error), LecturaVCL::Danada);
    EXPECT_EQ(error, QStringLiteral("La línea 9 repite el día 2 de la línea 8"));

    QByteArray grande = Cabecera();
    while (grande.size() <= kMaxBytesVCL)
        grande += "1,10.5,-99\r\n";
    EXPECT_EQ(LeeFicheroVCL(grande, f, error), LecturaVCL::Danada);
    EXPECT_EQ(error, QStringLiteral("El fichero es más grande de lo que puede ser el de una estación-año"));
    const QString ruta = Ruta(QStringLiteral("grande.VCL"));
    {
        // The inner block closes the file, so its bytes are all on disk before it is read by path.
        QFile g(ruta);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(grande);
    }
    EXPECT_EQ(LeeFicheroVCL(ruta, f, error), LecturaVCL::Danada);
    EXPECT_EQ(error, QStringLiteral("El fichero es más grande de lo que puede ser el de una estación-año"));

    ASSERT_EQ(LeeFicheroVCL(Cabecera(QStringLiteral("PARVELCLIMA"), QStringLiteral("ver2.0"), QStringLiteral("E0777"))
                                + "1,8.2,0.1\r\n2,1234.5678,-99\r\n",
                            f, error),
              LecturaVCL::Correcta);
    short ultimo = 0;
    ASSERT_TRUE(ImportaFicheroVCL(bd, f, true, ultimo, error)) << error.toStdString();
    // Read without ROUND, so a loss of precision would show in the text. 1234.5678 keeps its four
    // decimals: rounding to two belongs to the export, not to the import.
    EXPECT_EQ(FilasOtra(QStringLiteral("SELECT DIAJUL, TempMax, TempMin FROM DATOS WHERE CODESTAC = 'E0777' ORDER BY DIAJUL")),
              (QStringList{QStringLiteral("1|8.2|0.1"), QStringLiteral("2|1234.5678|~")}));
}
