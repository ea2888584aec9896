#include "ajenos.h"
#include "libroxls.h"

#include "climate/analisistermo.h"
#include "climate/ficherotermo.h"
#include "core/constantes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

const QString kCond = QStringLiteral("  Temp: 15-28ºC. Humedad > 93 %");
const QString kSe = QStringLiteral("se cumplen las condiciones");

// One reading of a series: "dd/mm/yyyy hh:mm", temperature, humidity.
struct L {
    const char *cuando;
    const char *t;
    const char *h;
};

FicheroTermo Serie(const QList<L> &lecturas, bool coma = false)
{
    FicheroTermo f;
    f.ComaDecimal = coma;
    int n = 0;
    for (const L &l : lecturas) {
        const QString cuando = QString::fromUtf8(l.cuando);
        const QString fecha = cuando.left(10);
        f.Lecturas << LecturaTermo{QString::number(++n), fecha, cuando.mid(11), QString::fromUtf8(l.t),
                                   QString::fromUtf8(l.h)};
        if (!f.Fechas.contains(fecha))
            f.Fechas << fecha;
    }
    return f;
}

// Hourly readings from the hour desde to hasta of one date, all meeting
// the default conditions.
QList<L> Horas(const char *fecha, int desde, int hasta, QList<QByteArray> &guarda)
{
    QList<L> r;
    for (int h = desde; h <= hasta; ++h) {
        guarda << QByteArray(fecha) + ' ' + QByteArray::number(h).rightJustified(2, '0') + ":00";
    }
    for (qsizetype i = guarda.size() - (hasta - desde + 1); i < guarda.size(); ++i)
        r << L{guarda[i].constData(), "20", "95"};
    return r;
}

QString Niveles(const AnalisisTermo &a)
{
    QString s;
    for (const ResultadoLecturaTermo &r : a.Lecturas)
        s += QString::number(r.Nivel);
    return s;
}

QString Dia(const ResultadoDiaTermo &d)
{
    return QString::number(d.Nivel) + QLatin1Char('|') + d.HorasMin + QLatin1Char('|') + d.Intervalo;
}

AnalisisTermo Analiza(const FicheroTermo &f, const std::array<QString, 3> &u = kUmbralesTermo)
{
    AnalisisTermo a;
    EXPECT_TRUE(AnalizaLecturas(f, u, a));
    return a;
}

class Termo : public ::testing::Test
{
protected:
    void SetUp() override { Globales::SepDecimal = QStringLiteral(","); }
    QString Escribe(const QString &nombre, const QByteArray &bytes)
    {
        const QString ruta = dir.filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return ruta;
    }
    QTemporaryDir dir;
};

TEST_F(Termo, ThresholdsAreStrictAndTheCommaOfATextFileEndsItsNumber)
{
    struct Caso {
        const char *t, *h;
        bool coma;
        short nivel;
    } casos[] = {
        {"15", "95", false, 1},   {"15.1", "95", false, 2}, {"28", "95", false, 1},  {"27.9", "95", false, 2},
        {"20", "93", false, 1},   {"20", "93.5", false, 2},
        // A text file's 28,5 reads as 28, which is not below 28.
        {"28,5", "95", false, 1}, {"28,5", "95", true, 1},   {"27,5", "95", true, 2},
        {" 2 0 ", "9\n5", false, 2}, {"abc", "95", false, 1}, {"20", "", false, 1},
    };
    for (const Caso &c : casos) {
        const AnalisisTermo a = Analiza(Serie({{"15/06/2023 10:00", c.t, c.h}}, c.coma));
        EXPECT_EQ(a.Lecturas[0].Nivel, c.nivel) << c.t << " " << c.h;
    }
    // 21,5 against a lower limit of 21: a text file counts 21, a workbook 21.5.
    const std::array<QString, 3> u{QStringLiteral("21"), QStringLiteral("28"), QStringLiteral("93")};
    EXPECT_EQ(Niveles(Analiza(Serie({{"15/06/2023 10:00", "21,5", "95"}}), u)), QStringLiteral("1"));
    EXPECT_EQ(Niveles(Analiza(Serie({{"15/06/2023 10:00", "21.5", "95"}}), u)), QStringLiteral("2"));
    EXPECT_EQ(Niveles(Analiza(Serie({{"15/06/2023 10:00", "21,5", "95"}}, true), u)), QStringLiteral("2"));
    EXPECT_EQ(Niveles(Analiza(Serie({{"15/06/2023 10:00", "21,5", "93,5"}}, true),
                              {QStringLiteral("15"), QStringLiteral("28"), QStringLiteral("93")})),
              QStringLiteral("2"));
}

TEST_F(Termo, RunsAndDatesFollowTheReadings)
{
    QList<QByteArray> g;
    struct Caso {
        const char *nombre;
        QList<L> serie;
        QString niveles;
        QStringList dias;
    };
    QList<L> once = Horas("15/06/2023", 0, 10, g);
    QList<L> diez = Horas("15/06/2023", 0, 9, g);
    QList<L> noche = Horas("14/06/2023", 20, 23, g) + Horas("15/06/2023", 0, 7, g);
    QList<L> primeroSi = Horas("15/06/2023", 8, 9, g);
    primeroSi << L{"15/06/2023 10:00", "10", "95"} << L{"15/06/2023 11:00", "10", "95"};
    QList<L> iguales = Horas("15/06/2023", 1, 3, g);
    iguales << L{"15/06/2023 04:00", "30", "95"};
    iguales += Horas("15/06/2023", 5, 7, g);
    const QList<Caso> casos = {
        {"once horas", once, QStringLiteral("22222222223"),
         {QStringLiteral("3|10 h; 00 min|15/06/2023 a 15/06/2023 10:00:00")}},
        {"diez lecturas", diez, QStringLiteral("2222222222"),
         {QStringLiteral("2|09 h; 00 min|15/06/2023 a 15/06/2023 09:00:00")}},
        {"a través de la medianoche", noche, QStringLiteral("222222222233"),
         {QStringLiteral("2|03 h; 00 min|14/06/2023 20:00:00 a 14/06/2023 23:00:00"),
          QStringLiteral("3|11 h; 00 min|14/06/2023 20:00:00 a 15/06/2023 07:00:00")}},
        {"primero sí, luego no", primeroSi, QStringLiteral("2211"),
         {QStringLiteral("2|01 h; 00 min|15/06/2023 08:00:00 a 15/06/2023 09:00:00")}},
        {"dos rachas iguales: la primera", iguales, QStringLiteral("2221222"),
         {QStringLiteral("2|02 h; 00 min|15/06/2023 01:00:00 a 15/06/2023 03:00:00")}},
        {"ninguna", {{"15/06/2023 10:00", "10", "50"}, {"16/06/2023 10:00", "20", "95"}}, QStringLiteral("12"),
         {QStringLiteral("1||"), QStringLiteral("2|00 h; 00 min|16/06/2023 10:00:00 a 16/06/2023 10:00:00")}},
    };
    for (const Caso &c : casos) {
        const AnalisisTermo a = Analiza(Serie(c.serie));
        EXPECT_EQ(Niveles(a), c.niveles) << c.nombre;
        QStringList dias;
        for (const ResultadoDiaTermo &d : a.Dias)
            dias << Dia(d);
        EXPECT_EQ(dias, c.dias) << c.nombre;
    }
}

TEST_F(Termo, ObservationsNameTheRunAndItsConditions)
{
    const AnalisisTermo a = Analiza(Serie({{"15/06/2023 08:00", "20", "95"},
                                           {"15/06/2023 09:30", "20", "95"},
                                           {"15/06/2023 10:00", "10", "95"},
                                           {"32/06/2023 10:00", "20", "95"}}));
    EXPECT_EQ(a.Lecturas[0].Observaciones, QStringLiteral("inicio cond.: ") + kSe + kCond);
    EXPECT_EQ(a.Lecturas[1].Observaciones, QStringLiteral("01 h; 30 min ") + kSe + kCond);
    EXPECT_EQ(a.Lecturas[2].Observaciones, QString());
    // A reading that cannot be placed in time ends the run.
    EXPECT_EQ(a.Lecturas[3].Nivel, NoSeCumplen);
    EXPECT_EQ(a.Lecturas[3].Observaciones, QStringLiteral("Fecha u hora no válida"));
    EXPECT_EQ(a.Dias[0].Condiciones, kCond);
    EXPECT_EQ(TextoCondiciones({QStringLiteral("015"), QStringLiteral("28"), QStringLiteral("90")}),
              QStringLiteral("  Temp: 015-28ºC. Humedad > 90 %"));
}

// Only a reading that fails the conditions ends a run: the time between two
// readings counts whole, however long, so a logger that records seldom
// still reaches ten hours.
TEST_F(Termo, TheTimeBetweenReadingsCountsInTheRun)
{
    struct Caso {
        const char *nombre;
        QList<L> serie;
        QString niveles;
        QString ultimoDia;
    };
    const QList<Caso> casos = {
        {"dos lecturas a once horas", {{"15/06/2023 08:00", "20", "95"}, {"15/06/2023 19:00", "20", "95"}},
         QStringLiteral("23"), QStringLiteral("3|11 h; 00 min|15/06/2023 08:00:00 a 15/06/2023 19:00:00")},
        {"cada tres horas",
         {{"15/06/2023 00:00", "20", "95"}, {"15/06/2023 03:00", "20", "95"}, {"15/06/2023 06:00", "20", "95"},
          {"15/06/2023 09:00", "20", "95"}, {"15/06/2023 12:00", "20", "95"}},
         QStringLiteral("22223"), QStringLiteral("3|12 h; 00 min|15/06/2023 a 15/06/2023 12:00:00")},
        {"un hueco de tres horas en lecturas horarias",
         {{"15/06/2023 08:00", "20", "95"}, {"15/06/2023 09:00", "20", "95"}, {"15/06/2023 10:00", "20", "95"},
          {"15/06/2023 13:00", "20", "95"}, {"15/06/2023 14:00", "20", "95"}},
         QStringLiteral("22222"), QStringLiteral("2|06 h; 00 min|15/06/2023 08:00:00 a 15/06/2023 14:00:00")},
        {"de un día a otro sin lecturas entre medias",
         {{"14/06/2023 22:00", "20", "95"}, {"15/06/2023 09:00", "20", "95"}}, QStringLiteral("23"),
         QStringLiteral("3|11 h; 00 min|14/06/2023 22:00:00 a 15/06/2023 09:00:00")},
        {"una lectura que no cumple corta la racha",
         {{"15/06/2023 00:00", "20", "95"}, {"15/06/2023 03:00", "10", "95"}, {"15/06/2023 13:00", "20", "95"}},
         QStringLiteral("212"), QStringLiteral("2|00 h; 00 min|15/06/2023 a 15/06/2023")},
    };
    for (const Caso &c : casos) {
        const AnalisisTermo a = Analiza(Serie(c.serie));
        EXPECT_EQ(Niveles(a), c.niveles) << c.nombre;
        EXPECT_EQ(Dia(a.Dias.last()), c.ultimoDia) << c.nombre;
    }
}

// A date of ten hours or more shows the last reading that was ten hours
// or more into a run, even when an earlier run of the date was longer; a
// shorter run after it changes nothing.
TEST_F(Termo, ALongDateShowsItsLastLongRun)
{
    // An eleven-hour run up to midnight, then a ten-hour one on the same date.
    QList<QByteArray> g;
    QList<L> serie = Horas("14/06/2023", 13, 23, g);
    serie << L{"15/06/2023 00:00", "20", "95"} << L{"15/06/2023 01:00", "10", "95"};
    serie += Horas("15/06/2023", 2, 12, g);
    AnalisisTermo a = Analiza(Serie(serie));
    EXPECT_EQ(Dia(a.Dias[1]), QStringLiteral("3|10 h; 00 min|15/06/2023 02:00:00 a 15/06/2023 12:00:00"));
    EXPECT_EQ(a.Lecturas.last().Nivel, SeCumplen10h);

    serie << L{"15/06/2023 13:00", "10", "95"};
    serie += Horas("15/06/2023", 14, 16, g);
    a = Analiza(Serie(serie));
    EXPECT_EQ(Dia(a.Dias[1]), QStringLiteral("3|10 h; 00 min|15/06/2023 02:00:00 a 15/06/2023 12:00:00"));
    EXPECT_EQ(a.Lecturas.last().Nivel, SeCumplen);
}

TEST_F(Termo, ThresholdsMustBeNumbersInTheUsersFormat)
{
    const FicheroTermo f = Serie({{"15/06/2023 10:00", "20,5", "95"}}, true);
    AnalisisTermo a;
    for (const char *malo : {"", "a", "20.5", " "}) {
        EXPECT_FALSE(AnalizaLecturas(f, {QString::fromUtf8(malo), QStringLiteral("28"), QStringLiteral("93")}, a))
            << malo;
        EXPECT_FALSE(AnalizaLecturas(f, {QStringLiteral("15"), QStringLiteral("28"), QString::fromUtf8(malo)}, a))
            << malo;
    }
    EXPECT_TRUE(a.Lecturas.isEmpty());
    // Pasted texts: a negative number and one with the decimal comma.
    EXPECT_EQ(Niveles(Analiza(f, {QStringLiteral("-5"), QStringLiteral("20,6"), QStringLiteral("093")})),
              QStringLiteral("2"));
    EXPECT_EQ(Niveles(Analiza(f, {QStringLiteral("-5"), QStringLiteral("20,4"), QStringLiteral("093")})),
              QStringLiteral("1"));
}

TEST_F(Termo, TheFormOfAFileIsItsLastThreeCharacters)
{
    const struct {
        const char *ruta;
        FormaFicheroTermo forma;
    } casos[] = {
        {"/a/b.txt", FormaFicheroTermo::Texto}, {"B.TXT", FormaFicheroTermo::Texto},
        {"bTXT", FormaFicheroTermo::Texto},     {"b.xls", FormaFicheroTermo::Libro},
        {"b.XLS", FormaFicheroTermo::Libro},    {"b.xlsx", FormaFicheroTermo::Ninguna},
        {"b.csv", FormaFicheroTermo::Ninguna},  {"", FormaFicheroTermo::Ninguna},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FormaDeRuta(QString::fromUtf8(c.ruta)), c.forma) << c.ruta;
}

QByteArray Txt(const QList<QByteArray> &lineas, const QByteArray &fin = "\r\n")
{
    QByteArray r;
    for (const QByteArray &l : lineas)
        r += l + fin;
    return r;
}

QStringList Numeros(const FicheroTermo &f)
{
    QStringList r;
    for (const LecturaTermo &l : f.Lecturas)
        r << l.Numero;
    return r;
}

TEST_F(Termo, TextFilesOfEveryKind)
{
    const QByteArray c1 = "PLOT Titulo", c2 = "#\tLectura\tFecha";
    const QByteArray r1 = "1\t15/06/2023\t10:00:00\t20.5\t95\t\xBAx";
    const QByteArray r2 = "2\t15/06/2023\t11:00:00\t21\t96";
    const QByteArray r3 = "3\t16/06/2023\t00:00:00\t22\t97";
    struct Caso {
        const char *nombre;
        QByteArray bytes;
        short es, lee;
        QStringList numeros, fechas;
    };
    const QStringList tres{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    const QStringList dos{QStringLiteral("15/06/2023"), QStringLiteral("16/06/2023")};
    const QList<Caso> casos = {
        {"CR LF", Txt({c1, c2, r1, r2, r3}), 1, 1, tres, dos},
        {"CR", Txt({c1, c2, r1, r2, r3}, "\r"), 1, 1, tres, dos},
        // Saved again by a text editor: its mark is not part of "PLOT".
        {"UTF-8 con marca", "\xEF\xBB\xBF" + Txt({c1, c2, "1\t15/06/2023\t10:00:00\t20.5\t95\t\xC2\xBAx", r2, r3}), 1, 1,
         tres, dos},
        {"sin fin de línea al final", Txt({c1, c2, r1, r2}) + r3, 1, 1, tres, dos},
        {"plot en minúsculas", Txt({"plot", "#", r1}), 1, 1, {QStringLiteral("1")}, {dos[0]}},
        {"solo la cabecera", Txt({c1, c2}), 1, 1, {}, {}},
        // Saved with Unix line ends, as a spreadsheet on Linux does.
        {"LF solo", Txt({c1, c2, r1, r2, r3}, "\n"), 1, 1, tres, dos},
        {"LF solo y fila vacía", Txt({c1, c2, r1, "", r2}, "\n"), 1, 0, {QStringLiteral("1")}, {dos[0]}},
        {"segunda línea sin #", Txt({c1, "Lectura", r1}), 0, 0, {}, {}},
        {"sin PLOT", Txt({"#", r1}), 0, 0, {}, {}},
        {"vacío", QByteArray(), 0, 0, {}, {}},
        {"línea vacía al final", Txt({c1, c2, r1, r2, r3, ""}), 1, 0, tres, dos},
        // A spreadsheet's empty row: tabs alone, or a note past column E.
        {"fila vacía de una hoja", Txt({c1, c2, r1, "\t\t\t\t", r2, r3}), 1, 0, {QStringLiteral("1")}, {dos[0]}},
        {"nota tras una fila vacía", Txt({c1, c2, r1, r2, r3, " \t\t\t\t\tNota"}), 1, 0, tres, dos},
        // Text cells between quotes, as a spreadsheet may save them.
        {"entre comillas",
         Txt({"\"PLOT Titulo\"\t\t", "\"#\"\t\"Lectura\"", "\"1\"\t\"15/06/2023\"\t10:00:00\t20.5\t95", r2, r3}), 1, 1,
         tres, dos},
        {"línea corta", Txt({c1, c2, r1, "2\t15/06/2023\t11:00", r3}), 1, 0, {QStringLiteral("1")}, {dos[0]}},
        {"número repetido", Txt({c1, c2, r1, "1\t15/06/2023\t11:00:00\t21\t96", r3}), 1, 0, {QStringLiteral("1")},
         {dos[0]}},
        {"fecha que vuelve", Txt({c1, c2, r1, r3, "4\t15/06/2023\t12:00:00\t21\t96", "5\t16/06/2023\t1:00\t1\t1"}), 1, 0,
         {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}, dos},
    };
    for (const Caso &c : casos) {
        const QString ruta = Escribe(QStringLiteral("t.txt"), c.bytes);
        EXPECT_EQ(EsFicheroTermoTXT(ruta), c.es) << c.nombre;
        FicheroTermo f;
        f.Lecturas << LecturaTermo{QStringLiteral("viejo"), {}, {}, {}, {}};
        EXPECT_EQ(LeeFicheroTermoTXT(ruta, f), c.lee) << c.nombre;
        EXPECT_EQ(Numeros(f), c.numeros) << c.nombre;
        EXPECT_EQ(f.Fechas, c.fechas) << c.nombre;
        EXPECT_FALSE(f.ComaDecimal);
    }
    EXPECT_EQ(EsFicheroTermoTXT(dir.filePath(QStringLiteral("no.txt"))), 0);
    // Fields as the file has them, Windows-1252 decoded; a LF alone stays in
    // its field.
    FicheroTermo f;
    ASSERT_EQ(LeeFicheroTermoTXT(Escribe(QStringLiteral("u.txt"), Txt({c1, c2, "7\t1/2/23\t9:05\t 2\n1.5\t9\xBA"})), f), 1);
    ASSERT_EQ(f.Lecturas.size(), 1);
    EXPECT_EQ(f.Lecturas[0].Fecha, QStringLiteral("1/2/23"));
    EXPECT_EQ(f.Lecturas[0].Temperatura, QStringLiteral(" 2\n1.5"));
    EXPECT_EQ(f.Lecturas[0].Humedad, QStringLiteral("9º"));
    // The same in UTF-8, with and without the mark.
    for (const QByteArray &marca : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
        FicheroTermo u;
        ASSERT_EQ(LeeFicheroTermoTXT(Escribe(QStringLiteral("u8.txt"), marca + Txt({c1, c2, "7\t1/2/23\t9:05\t2\t9\xC2\xBA"})), u),
                  1);
        ASSERT_EQ(u.Lecturas.size(), 1);
        EXPECT_EQ(u.Lecturas[0].Numero, QStringLiteral("7"));
        EXPECT_EQ(u.Lecturas[0].Humedad, QStringLiteral("9º"));
    }
    EXPECT_FLOAT_EQ(NumeroLectura(f.Lecturas[0].Temperatura, false), 21.5f);
    EXPECT_EQ(InstanteLectura(f.Lecturas[0].Fecha, f.Lecturas[0].Hora),
              QDateTime(QDate(2023, 2, 1), QTime(9, 5), Qt::UTC));
}

// A reading's number as the file writes it; the sign as other programs
// write it before a number.
TEST_F(Termo, TheNumberOfAReading)
{
    const struct {
        const char *texto;
        bool coma;
        float valor;
    } casos[] = {{"21.5", false, 21.5f},  {" 2\n1.5", false, 21.5f}, {"-3.25", false, -3.25f},
                 {"+4", false, 4.0f},     {"12,5", true, 12.5f},      {"12,5", false, 12.0f},
                 {"\u2212""3,5", true, -3.5f}, {"\u2013""1.5", false, -1.5f}, {"\u2212", false, 0.0f},
                 {"abc", false, 0.0f}};
    for (const auto &c : casos)
        EXPECT_FLOAT_EQ(NumeroLectura(QString::fromUtf8(c.texto), c.coma), c.valor) << c.texto;
}

// A workbook of the logger: the header rows given, then readings 1 to 3 of
// two dates, as date, time and number cells.
QByteArray Libro(const QStringList &cabecera, int primeraFila = -1)
{
    LibroXls l;
    for (int i = 0; i < cabecera.size(); ++i)
        l.Texto(i, 0, cabecera[i]);
    int f = primeraFila < 0 ? int(cabecera.size()) : primeraFila;
    const QDate dias[] = {QDate(2023, 6, 15), QDate(2023, 6, 15), QDate(2023, 6, 16)};
    for (int n = 1; n <= 3; ++n, ++f) {
        l.Numero(f, 0, n);
        l.Fecha(f, 1, dias[n - 1]);
        l.Hora(f, 2, QTime(9 + n, 0, 0));
        l.Numero(f, 3, 20 + n + 0.5);
        l.Numero(f, 4, 95);
    }
    return l.Bytes();
}

// Each reading's fields joined by "|".
QStringList Lecturas(const FicheroTermo &f)
{
    QStringList r;
    for (const LecturaTermo &l : f.Lecturas)
        r << QStringList{l.Numero, l.Fecha, l.Hora, l.Temperatura, l.Humedad}.join(QLatin1Char('|'));
    return r;
}

// The readings of registrador-tecleado.fods as a logger's text saved again
// by Notepad as "Unicode" and "Unicode big endian" (valores-textos.txt).
TEST_F(Termo, TextSavedAsUnicodeReadsAsTyped)
{
    for (const char *nombre : {"registrador-bloc-unicode.txt", "registrador-bloc-unicode-be.txt"}) {
        SCOPED_TRACE(nombre);
        const QString ruta = RutaAjeno(QString::fromLatin1(nombre));
        EXPECT_EQ(EsFicheroTermoTXT(ruta), 1);
        FicheroTermo f;
        QString motivo;
        ASSERT_EQ(LeeFicheroTermoTXT(ruta, f, motivo), 1) << motivo.toStdString();
        EXPECT_EQ(Lecturas(f), (QStringList{QStringLiteral("1|15/03/2024|08:00:00|12.5|80"),
                                            QStringLiteral("2|15/03/2024|14:30:15|21.25|45.5"),
                                            QStringLiteral("3|16/03/2024|08:00:00|10|85"),
                                            QStringLiteral("4|16/03/2024|14:30:00|19.75|50")}));
        EXPECT_EQ(f.Fechas, (QStringList{QStringLiteral("15/03/2024"), QStringLiteral("16/03/2024")}));
    }
    // Cut inside a character: the reason names the encoding.
    const QString cortado = Escribe(QStringLiteral("c.txt"), Ajeno(QStringLiteral("registrador-bloc-unicode.txt")).chopped(1));
    QString motivo;
    EXPECT_EQ(EsFicheroTermoTXT(cortado, motivo), 0);
    EXPECT_TRUE(motivo.contains(QLatin1String("UTF-16"))) << motivo.toStdString();
    FicheroTermo f;
    EXPECT_EQ(LeeFicheroTermoTXT(cortado, f, motivo), 0);
    EXPECT_TRUE(motivo.contains(QLatin1String("UTF-16"))) << motivo.toStdString();
    EXPECT_TRUE(f.Lecturas.isEmpty());
}

TEST_F(Termo, WorkbooksOfEveryKind)
{
    struct Caso {
        const char *nombre;
        QByteArray bytes;
        short es;
        QStringList numeros;
    };
    const QStringList tres{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    const QList<Caso> casos = {
        {"PLOT y #", Libro({QStringLiteral("PLOT Logger"), QStringLiteral("# Lectura")}), 1, tres},
        {"plot en minúsculas", Libro({QStringLiteral("plot"), QStringLiteral("#")}), 1, tres},
        {"# solo", Libro({QStringLiteral("#")}), 1, tres},
        {"# y más texto", Libro({QStringLiteral("# Lectura Fecha Hora")}), 1, tres},
        {"PLOT sin #", Libro({QStringLiteral("PLOT"), QStringLiteral("Lectura")}), 0, {}},
        {"sin cabecera", Libro({QStringLiteral("Lectura")}), 0, {}},
        {"fila vacía en medio", Libro({QStringLiteral("#")}, 2), 1, {}},
        {"no es un libro", Txt({"PLOT", "#"}), 0, {}},
        {"libro cortado", Libro({QStringLiteral("#")}).left(700), 0, {}},
    };
    for (const Caso &c : casos) {
        const QString ruta = Escribe(QStringLiteral("l.xls"), c.bytes);
        EXPECT_EQ(EsFicheroTermoXLS(ruta), c.es) << c.nombre;
        FicheroTermo f;
        QString error;
        EXPECT_EQ(LeeFicheroTermoXLS(ruta, f, error), c.es == 1) << c.nombre;
        EXPECT_EQ(Numeros(f), c.numeros) << c.nombre;
        EXPECT_EQ(error.isEmpty(), c.es == 1) << c.nombre;
    }
    // Cells as the user's locale shows them.
    FicheroTermo f;
    QString error;
    ASSERT_TRUE(LeeFicheroTermoXLS(Escribe(QStringLiteral("m.xls"), Libro({QStringLiteral("#")})), f, error));
    EXPECT_TRUE(f.ComaDecimal);
    EXPECT_EQ(f.Fechas, (QStringList{QStringLiteral("15/06/2023"), QStringLiteral("16/06/2023")}));
    EXPECT_EQ(f.Lecturas[0].Hora, QStringLiteral("10:00:00"));
    EXPECT_EQ(f.Lecturas[0].Temperatura, QStringLiteral("21,5"));
    EXPECT_EQ(f.Lecturas[0].Humedad, QStringLiteral("95"));
    // So the decimals count in the analysis: 21,5 is above 21. The run goes
    // on to the next day's reading, 26 hours after its first.
    const AnalisisTermo a =
        Analiza(f, {QStringLiteral("21"), QStringLiteral("28"), QStringLiteral("93")});
    EXPECT_EQ(Niveles(a), QStringLiteral("223"));
    EXPECT_EQ(TextoCeldaFecha(QStringLiteral("2023-06-15 00:00:00")), QStringLiteral("15/06/2023"));
    EXPECT_EQ(TextoCeldaFecha(QStringLiteral("2023-06-15 07:30:00")), QStringLiteral("15/06/2023 07:30:00"));
    EXPECT_EQ(TextoCeldaNumero(0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(TextoCeldaNumero(-3.25), QStringLiteral("-3,25"));
}

TEST_F(Termo, AWorkbookThatBreaksTheRulesStopsWithItsReason)
{
    LibroXls repetido;
    repetido.Texto(0, 0, QStringLiteral("#"));
    repetido.Numero(1, 0, 1);
    repetido.Texto(1, 1, QStringLiteral("15/06/2023"));
    repetido.Numero(2, 0, 1);
    repetido.Texto(2, 1, QStringLiteral("15/06/2023"));
    FicheroTermo f;
    QString error;
    EXPECT_FALSE(LeeFicheroTermoXLS(Escribe(QStringLiteral("r.xls"), repetido.Bytes()), f, error));
    EXPECT_EQ(error, QStringLiteral("El número de lectura 1 está repetido"));
    EXPECT_EQ(Numeros(f), QStringList{QStringLiteral("1")});

    LibroXls vuelve;
    vuelve.Texto(0, 0, QStringLiteral("PLOT"));
    vuelve.Texto(1, 0, QStringLiteral("#"));
    const char *fechas[] = {"15/06/2023", "16/06/2023", "15/06/2023", "17/06/2023"};
    for (int i = 0; i < 4; ++i) {
        vuelve.Numero(2 + i, 0, i + 1);
        vuelve.Texto(2 + i, 1, QString::fromUtf8(fechas[i]));
    }
    EXPECT_FALSE(LeeFicheroTermoXLS(Escribe(QStringLiteral("v.xls"), vuelve.Bytes()), f, error));
    EXPECT_EQ(error, QStringLiteral("La fecha 15/06/2023 de la lectura 3 vuelve tras otra fecha"));
    EXPECT_EQ(Numeros(f), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(f.Fechas.size(), 2);
}

TEST_F(Termo, RandomAndCutFilesNeverCrashTheReaders)
{
    QRandomGenerator azar(53);
    const QByteArray libro = Libro({QStringLiteral("PLOT"), QStringLiteral("#")});
    const QByteArray texto = Txt({"PLOT", "#", "1\t15/06/2023\t10:00\t20\t95", "2\t15/06/2023\t11:00\t20\t95"});
    for (int i = 0; i < 60; ++i) {
        QByteArray l = libro.left(azar.bounded(int(libro.size()) + 1));
        QByteArray t = texto.left(azar.bounded(int(texto.size()) + 1));
        if (i % 2) {
            for (int k = 0; k < 8; ++k) {
                if (!l.isEmpty())
                    l[azar.bounded(int(l.size()))] = char(azar.bounded(256));
                if (!t.isEmpty())
                    t[azar.bounded(int(t.size()))] = char(azar.bounded(256));
            }
        }
        FicheroTermo f;
        QString error;
        const QString rl = Escribe(QStringLiteral("z.xls"), l);
        if (EsFicheroTermoXLS(rl))
            LeeFicheroTermoXLS(rl, f, error);
        const QString rt = Escribe(QStringLiteral("z.txt"), t);
        if (EsFicheroTermoTXT(rt))
            LeeFicheroTermoTXT(rt, f);
        AnalisisTermo a;
        EXPECT_TRUE(AnalizaLecturas(f, kUmbralesTermo, a));
        EXPECT_EQ(a.Lecturas.size(), f.Lecturas.size());
    }
}

} // namespace

// The logger's workbook typed with openpyxl, one humidity a formula
// (=40+5.5) whose result openpyxl does not save, and a date typed as a text
// formula whose result LibreOffice's export without a window stores as 0:
// the reading stops there naming the cell, rather than reading it empty or
// 0. Opened by LibreOffice and saved as Excel 97, the first file holds the
// result (valores.txt).
TEST_F(Termo, AFormulaWithoutItsValueStopsTheWorkbookNamingTheCell)
{
    const struct {
        const char *nombre;
        bool leido;
        QString error;
        QStringList lecturas;
    } casos[] = {
        {"registrador-formulas-openpyxl.xlsx", false,
         QStringLiteral("Celda E3: Su valor es el de una fórmula que el fichero no guarda (ábralo y guárdelo de nuevo "
                        "en la hoja de cálculo)"),
         {QStringLiteral("1|15/03/2024|08:00:00|12,5|80")}},
        {"registrador-formula-texto-libreoffice.xls", false,
         QStringLiteral("Celda B4: Su valor es el de una fórmula que el fichero no guarda (ábralo y guárdelo de nuevo "
                        "en la hoja de cálculo)"),
         {QStringLiteral("1|15/03/2024|08:00:00|12,5|80"), QStringLiteral("2|15/03/2024|14:30:15|21,25|45,5")}},
        {"registrador-formulas-libreoffice.xls", true, QString(),
         {QStringLiteral("1|15/03/2024|08:00:00|12,5|80"), QStringLiteral("2|15/03/2024|14:30:15|21,25|45,5"),
          QStringLiteral("3|16/03/2024|08:00:00|10|85")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = RutaAjeno(QString::fromLatin1(c.nombre));
        EXPECT_EQ(EsFicheroTermoXLS(ruta), 1);
        FicheroTermo f;
        QString error;
        EXPECT_EQ(LeeFicheroTermoXLS(ruta, f, error), c.leido);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(Lecturas(f), c.lecturas);
    }
}

// The logger's text typed into a sheet and saved by LibreOffice as text with
// every text cell between quotes, an empty row and a note below the
// readings (valores.txt): every reading as typed, up to the empty row.
TEST_F(Termo, TextSavedByLibreOfficeWithQuotesReadsAsTyped)
{
    const QString ruta = RutaAjeno(QStringLiteral("registrador-libreoffice-comillas.txt"));
    EXPECT_EQ(EsFicheroTermoTXT(ruta), 1);
    FicheroTermo f;
    QString motivo;
    EXPECT_EQ(LeeFicheroTermoTXT(ruta, f, motivo), 0);
    EXPECT_EQ(motivo, QStringLiteral("La línea 7 está vacía"));
    EXPECT_EQ(Lecturas(f), (QStringList{QStringLiteral("1|15/03/2024|08:00:00|12,5|80"),
                                        QStringLiteral("2|15/03/2024|14:30:15|21,25|45,5"),
                                        QStringLiteral("3|16/03/2024|08:00:00|10|85"),
                                        QStringLiteral("4|16/03/2024|14:30:00|19,75|50")}));
}

// A logger's readings typed into LibreOffice Calc (registrador-tecleado.fods,
// see valores.txt), saved as Excel 97 and by gnumeric as Excel 5/95: dates
// and hh:mm:ss times read as typed, and each reading is analysed.
TEST_F(Termo, LoggerWorkbooksSavedByLibreOfficeAndGnumeric)
{
    for (const char *nombre : {"registrador-libreoffice.xls", "registrador-gnumeric-biff7.xls"}) {
        SCOPED_TRACE(nombre);
        const QString ruta = RutaAjeno(QString::fromLatin1(nombre));
        EXPECT_EQ(EsFicheroTermoXLS(ruta), 1);
        FicheroTermo f;
        QString error;
        ASSERT_TRUE(LeeFicheroTermoXLS(ruta, f, error)) << error.toStdString();
        EXPECT_EQ(Lecturas(f), (QStringList{QStringLiteral("1|15/03/2024|08:00:00|12,5|80"),
                                            QStringLiteral("2|15/03/2024|14:30:15|21,25|45,5"),
                                            QStringLiteral("3|16/03/2024|08:00:00|10|85"),
                                            QStringLiteral("4|16/03/2024|14:30:00|19,75|50")}));
        EXPECT_EQ(f.Fechas, (QStringList{QStringLiteral("15/03/2024"), QStringLiteral("16/03/2024")}));
        AnalisisTermo a;
        ASSERT_TRUE(AnalizaLecturas(f, kUmbralesTermo, a));
        ASSERT_EQ(a.Lecturas.size(), 4);
        for (const ResultadoLecturaTermo &r : a.Lecturas)
            EXPECT_NE(r.Observaciones, QStringLiteral("Fecha u hora no válida"));
    }
}
