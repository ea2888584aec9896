/*
 * Converts Jet databases to the program's own format with ConversionJet and checks the copies, the
 * refusals and what is left on disk. Fixtures are copied, cut or altered in the test's folder,
 * converted, and the result is read back either with SQLite directly or through BDatos. The table
 * comparison brings mdb-export's CSV (leeCsv, esperado) and the stored values (leeTabla,
 * almacenado) to one common text form. Failure tests list the folder before and after, and take a
 * hash of the source, to show that a conversion that does not finish leaves no file and changes
 * none.
 */
#include "entornoprueba.h"
#include "fixturasjet.h"
#include "huellas.h"

#include "platform/bdatos.h"
#include "platform/conversionjet.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "platform/recordset.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <sqlite3.h>

#include <algorithm>

namespace {

using Filas = QList<QStringList>;

// CSV as mdb-export writes it: fields in double quotes with doubled quotes
// inside, where a quoted field may hold line breaks.
Filas leeCsv(const QString &texto)
{
    // Reads character by character with one state, inside or outside quotes. Commas and line
    // breaks separate only outside them: a,"b ""c""" followed by a line break gives the fields a
    // and b "c".
    Filas filas;
    QStringList fila;
    QString campo;
    bool entreComillas = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (entreComillas) {
            if (c == QLatin1Char('"')) {
                // A doubled quote stands for one quote, and the extra ++i steps over its second
                // half; otherwise that half would close the field. The bounds check covers a text
                // that ends in a quote.
                if (i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('"')) {
                    campo += c;
                    ++i;
                } else {
                    entreComillas = false;
                }
            } else {
                campo += c;
            }
        } else if (c == QLatin1Char('"')) {
            entreComillas = true;
        } else if (c == QLatin1Char(',')) {
            fila << campo;
            campo.clear();
        } else if (c == QLatin1Char('\n')) {
            fila << campo;
            filas << fila;
            fila.clear();
            campo.clear();
        } else {
            campo += c;
        }
    }
    // Takes a last line that has no line break. After a final line break both are empty, so no
    // extra row is added.
    if (!campo.isEmpty() || !fila.isEmpty())
        filas << (fila << campo);
    return filas;
}

QString ejecuta(const QString &programa, const QStringList &argumentos)
{
    // Neither a failed start nor the 30-second limit is reported: the caller gets whatever was
    // printed, perhaps nothing, and so must check for an empty result. Standard error is not
    // included.
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Passed to mdb-export as its text for Null, so that a Null can be told from an empty text, which
// plain CSV would show alike.
constexpr const char *kNulo = "<NULO>";

// What mdb-export prints, as this program's format stores it: Null as
// Null, TRUE/FALSE as -1/0, a date at midnight as the day alone, numbers as
// numbers, text as it is.
QString esperado(const QString &exportado)
{
    // The fixed words are tested before the conversion to a number, which comes last; a text that
    // is none of these, an ISO date included, falls through unchanged.
    if (exportado == QLatin1String(kNulo))
        return QStringLiteral("NULL");
    if (exportado == QLatin1String("TRUE"))
        return QStringLiteral("-1");
    if (exportado == QLatin1String("FALSE"))
        return QStringLiteral("0");
    QString t = exportado;
    // 19 is the length of a date with its time, and testing it first makes at(4) valid. Cutting 9
    // characters turns "1974-09-21 00:00:00" into "1974-09-21".
    if (t.size() == 19 && t.endsWith(QLatin1String(" 00:00:00")) && t.at(4) == QLatin1Char('-'))
        t.chop(9);
    bool esNumero = false;
    const double d = t.toDouble(&esNumero);
    // Printed again with the same 15 digits that almacenado uses, so that differences of notation
    // such as 3.50 and 3.5 do not count.
    if (esNumero)
        return QString::number(d, 'g', 15);
    return t;
}

// A stored value in the same form.
QString almacenado(sqlite3_stmt *st, int c)
{
    // Goes by the type of each stored value, not by the column's declared type, since SQLite may
    // keep different types in one column.
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_NULL:
        return QStringLiteral("NULL");
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(st, c));
    case SQLITE_FLOAT:
        return QString::number(sqlite3_column_double(st, c), 'g', 15);
    case SQLITE_BLOB:
        // Hexadecimal, to match the "-b hex" asked of mdb-export.
        return QString::fromLatin1(
            QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c)).toHex());
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
    }
}

// Every row of a table of an SQLite file, each value as almacenado gives it;
// the column names first.
Filas leeTabla(const QString &ruta, const QString &tabla)
{
    // The names go in as soon as the table can be queried, so a table without rows gives one
    // entry, while a missing table or an unreadable file gives an empty list. Callers tell the two
    // apart by that.
    Filas r;
    sqlite3 *db = nullptr;
    // Opened with SQLite itself and not through BDatos, so the check does not depend on the
    // wrapper's own conversions; read-only, so that looking cannot change the copy.
    sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    // The quotes are needed for names that are SQL keywords, such as the fixture's table called
    // Table.
    const QByteArray sql = "SELECT * FROM \"" + tabla.toUtf8() + "\"";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
        QStringList nombres;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            nombres << QString::fromUtf8(sqlite3_column_name(st, c));
        r << nombres;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList fila;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                fila << almacenado(st, c);
            r << fila;
        }
    }
    // The statement must go before the connection: sqlite3_close refuses to close while one is
    // still open. Finalizing a null statement, after a failed prepare, does nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

class PruebaConversionJet : public EntornoPrueba
{
protected:
    void TearDown() override
    {
        // These settings are static and outlive the test object. Resetting them here also covers a
        // test that left early at an ASSERT, which would otherwise pass its script or its short
        // limit on to the next one.
        ConversionJet::FijaPrograma(QString());
        ConversionJet::FijaLimiteSilencio(0);
        EntornoPrueba::TearDown();
    }

    static QString fixtura(const QString &nombre) { return QDir(CarpetaFixturasJet()).filePath(nombre); }

    // A copy of a fixture in the test's folder.
    QString copia(const QString &nombre)
    {
        const QString r = Ruta(nombre);
        // QFile::copy does not overwrite and its result is not checked: asking twice for one name
        // in a test returns the first copy, with any changes made to it.
        QFile::copy(fixtura(nombre), r);
        // The copy takes over the fixture's permissions, so a read-only fixture would give a file
        // the tests could not patch.
        QFile::setPermissions(r, QFile::ReadOwner | QFile::WriteOwner);
        return r;
    }

    // A file of the test's folder holding the first n bytes of a fixture,
    // with some bytes changed at random when cambios > 0.
    QString variante(const QString &nombre, const QString &destino, qint64 n, int cambios, quint32 semilla)
    {
        // A length beyond the end of the fixture just gives the whole file.
        QFile f(fixtura(nombre));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray datos = f.read(n);
        QRandomGenerator azar(semilla);
        // The seed fixes which bytes change, so a failure can be repeated. A position may be drawn
        // twice or get the value it had, so cambios is the most that can differ, not an exact
        // count.
        for (int i = 0; i < cambios && datos.size() > 0; ++i)
            datos[azar.bounded(int(datos.size()))] = char(azar.bounded(256));
        QFile g(Ruta(destino));
        EXPECT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(datos);
        // The data may still be in g's buffer at this point; its destructor writes it out and
        // closes the file before the caller can use the path.
        return g.fileName();
    }

    // A stand-in helper program: a shell script.
    QString guion(const QString &cuerpo)
    {
        // One fixed name: each new script replaces the last, so the folder holds a single extra
        // file however many are tried.
        const QString r = Ruta(QStringLiteral("lector.sh"));
        QFile f(r);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + cuerpo.toUtf8() + "\n");
        // Closed before it is run, because the text has to be on disk and Linux refuses to execute
        // a file that is open for writing.
        f.close();
        QFile::setPermissions(r, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return r;
    }

    ConversionJet::Resultado convierte(const QString &origen, const QString &destino, QString &error)
    {
        // The empty callback means no progress reports and no way to cancel; the tests of those
        // call Convierte directly.
        return ConversionJet::Convierte(origen, destino, {}, error);
    }

    // The files of the test's folder, hidden ones too (a reading leaves its
    // work in a hidden folder).
    QStringList archivos() const
    {
        // Names only, in a fixed order, so two lists can be compared with ==. A change inside a
        // file does not show here, which is why the tests also compare Huella.
        return QDir(Carpeta()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(PruebaConversionJet, ReconoceLaCabeceraDeCadaVersion)
{
    SALTA_SIN_FIXTURAS_JET();
    const QString sqlite = Ruta(QStringLiteral("propia.mdb"));
    ASSERT_TRUE(BDatos::CreaBaseDatos(sqlite));
    QFile vacio(Ruta(QStringLiteral("vacio.mdb")));
    ASSERT_TRUE(vacio.open(QIODevice::WriteOnly));
    vacio.close();
    // An Access 2007 file: "Standard ACE DB", not one of the two Jet versions.
    QByteArray ace("\x00\x01\x00\x00Standard ACE DB\0\x02", 21);
    QFile a(Ruta(QStringLiteral("ace.accdb")));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    // The header's length, 21, is given by hand because it contains zero bytes. The padding makes
    // the file longer than the header, so that it is turned down for its name and not for being
    // too short.
    a.write(ace + QByteArray(4096, '\0'));
    a.close();

    const struct {
        QString ruta;
        ConversionJet::Version version;
    } casos[] = {
        {fixtura("testV1997.mdb"), ConversionJet::Version::Jet3},
        {fixtura("testV2000.mdb"), ConversionJet::Version::Jet4},
        {fixtura("fixedNumericTestV2003.mdb"), ConversionJet::Version::Jet4},
        {sqlite, ConversionJet::Version::Ninguna},
        {vacio.fileName(), ConversionJet::Version::Ninguna},
        {a.fileName(), ConversionJet::Version::Ninguna},
        {Ruta(QStringLiteral("falta.mdb")), ConversionJet::Version::Ninguna},
    };
    // A file that is empty or does not exist must give Ninguna like any other file that is not
    // Jet.
    for (const auto &c : casos)
        EXPECT_EQ(ConversionJet::Detecta(c.ruta), c.version) << c.ruta.toStdString();

    // The database layer refuses a Jet file, saying what it is, and leaves it as it was.
    const QString jet = copia(QStringLiteral("testV1997.mdb"));
    const QString huella = Huella(jet);
    BDatos bd;
    EXPECT_EQ(bd.Abrir(jet, QString()), 0);
    // Must be an ASSERT, since the next line takes element 0. Exactly one message also means that
    // the calls to Detecta above showed none.
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_TRUE(Mensajes::Mostrados().at(0).texto.startsWith(
        QStringLiteral("'") + jet + QStringLiteral("' es una base de datos de Access (Jet 3 (Access 97))")));
    EXPECT_EQ(Huella(jet), huella);
}

TEST_F(PruebaConversionJet, ElNombreDeLaCopiaLoDiceYNoPisaNinguno)
{
    const QString jet = Ruta(QStringLiteral("Finca Olivar.ejp"));
    EXPECT_EQ(ConversionJet::RutaConvertida(jet), Ruta(QStringLiteral("Finca Olivar (convertida).ejp")));
    // Takes the first name, so the next call has to move on to "(convertida 2)"; the extension
    // .ejp is kept.
    QFile f(Ruta(QStringLiteral("Finca Olivar (convertida).ejp")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(ConversionJet::RutaConvertida(jet), Ruta(QStringLiteral("Finca Olivar (convertida 2).ejp")));
    // Only the folder the copy goes to matters: here the first name is free again, although it is
    // taken beside the source.
    QTemporaryDir otra;
    EXPECT_EQ(ConversionJet::RutaConvertida(jet, otra.path()),
              QDir(otra.path()).filePath(QStringLiteral("Finca Olivar (convertida).ejp")));
}

// Each fixture, table by table, against what mdb-export prints of it.
TEST_F(PruebaConversionJet, CadaTablaComoLaImprimeMdbExport)
{
    SALTA_SIN_FIXTURAS_JET();
    const QString mdbExport = QStandardPaths::findExecutable(QStringLiteral("mdb-export"));
    const QString mdbTablas = QStandardPaths::findExecutable(QStringLiteral("mdb-tables"));
    if (mdbExport.isEmpty() || mdbTablas.isEmpty())
        GTEST_SKIP() << "Sin mdb-export (paquete mdbtools): se omite la comparación";
    for (const QString &nombre : {QStringLiteral("testV1997.mdb"), QStringLiteral("testV2000.mdb"),
                                 QStringLiteral("fixedNumericTestV2003.mdb"),
                                 QStringLiteral("testUnicodeCompV2003.mdb")}) {
        SCOPED_TRACE(nombre.toStdString());
        const QString jet = copia(nombre);
        // Taken before the conversion and compared after it, since the source must stay byte for
        // byte the same.
        const QString huella = Huella(jet);
        const QString destino = ConversionJet::RutaConvertida(jet);
        QString error;
        ASSERT_EQ(convierte(jet, destino, error), ConversionJet::Resultado::Hecha) << error.toStdString();
        EXPECT_EQ(Huella(jet), huella) << "el archivo Jet no se toca";

        // The option -1 prints one table name per line, so names with spaces come through whole.
        const QStringList tablas = ejecuta(mdbTablas, {QStringLiteral("-1"), jet}).split('\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(tablas.isEmpty());
        for (const QString &tabla : tablas) {
            SCOPED_TRACE(tabla.toStdString());
            // The options fix the forms esperado understands: the marker for Null, TRUE and FALSE
            // for yes/no, one date format for both dates and date-times, and hexadecimal for
            // binary data. Changing one here means changing esperado or almacenado too.
            const Filas exportadas = leeCsv(ejecuta(
                mdbExport, {QStringLiteral("-0"), QLatin1String(kNulo), QStringLiteral("-B"), QStringLiteral("-D"),
                            QStringLiteral("%Y-%m-%d %H:%M:%S"), QStringLiteral("-T"),
                            QStringLiteral("%Y-%m-%d %H:%M:%S"), QStringLiteral("-b"), QStringLiteral("hex"), jet,
                            tabla}));
            Filas copiadas = leeTabla(destino, tabla);
            ASSERT_FALSE(exportadas.isEmpty());
            ASSERT_FALSE(copiadas.isEmpty()) << "falta la tabla";
            // takeFirst also removes the names from copiadas, leaving just rows, to match the loop
            // below that starts at 1.
            EXPECT_EQ(copiadas.takeFirst(), exportadas.first()) << "columnas";
            Filas esperadas;
            for (qsizetype i = 1; i < exportadas.size(); ++i) {
                QStringList fila;
                for (const QString &v : exportadas.at(i))
                    fila << esperado(v);
                esperadas << fila;
            }
            // The order of rows is not part of the check, so both sides are sorted. Repeated rows
            // still count, because the lists must have the same length.
            std::sort(esperadas.begin(), esperadas.end());
            std::sort(copiadas.begin(), copiadas.end());
            EXPECT_EQ(copiadas, esperadas);
        }
    }
}

// The values of the fixtures' first table by type, as the program keeps
// them: byte, integer, long, double, dates as ISO text, currency, yes/no.
TEST_F(PruebaConversionJet, LosTiposDeLaPrimeraTablaYElTextoUnicode)
{
    SALTA_SIN_FIXTURAS_JET();
    // The names, then the two rows in sorted order. They show the stored forms: a yes/no as 0 or
    // -1 and a date at midnight as the day alone.
    const Filas tabla1 = {
        {"A", "B", "C", "D", "E", "F", "G", "H", "I"},
        {"a", "b", "0", "0", "0", "0", "1981-12-12", "0", "0"},
        {"abcdefg", "hijklmnop", "2", "222", "333333333", "444.555", "1974-09-21", "3.5", "-1"},
    };
    for (const QString &nombre : {QStringLiteral("testV1997.mdb"), QStringLiteral("testV2000.mdb")}) {
        SCOPED_TRACE(nombre.toStdString());
        const QString jet = copia(nombre);
        QString error;
        const QString destino = ConversionJet::RutaConvertida(jet);
        ASSERT_EQ(convierte(jet, destino, error), ConversionJet::Resultado::Hecha) << error.toStdString();
        Filas filas = leeTabla(destino, QStringLiteral("Table1"));
        ASSERT_EQ(filas.size(), 3);
        // Starts after the names, which must stay first; the size checked just above makes begin()
        // + 1 valid.
        std::sort(filas.begin() + 1, filas.end());
        EXPECT_EQ(filas, tabla1);
    }
    const QString jet = copia(QStringLiteral("testUnicodeCompV2003.mdb"));
    QString error;
    const QString destino = ConversionJet::RutaConvertida(jet);
    ASSERT_EQ(convierte(jet, destino, error), ConversionJet::Resultado::Hecha) << error.toStdString();
    const Filas filas = leeTabla(destino, QStringLiteral("Table"));
    ASSERT_GE(filas.size(), 3);
    // Element 0 holds the names, so this is the second row of data; its accented letters show that
    // the text was decoded properly.
    EXPECT_EQ(filas.at(2), (QStringList{"2", "ääkkösiä"}));
}

TEST_F(PruebaConversionJet, LaCopiaSeAbreYSeConsultaConSusClaves)
{
    SALTA_SIN_FIXTURAS_JET();
    const QString jet = copia(QStringLiteral("testV2000.mdb"));
    const QString destino = ConversionJet::RutaConvertida(jet);
    QString error;
    ASSERT_EQ(convierte(jet, destino, error), ConversionJet::Resultado::Hecha) << error.toStdString();

    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(destino, false), 1);
    EXPECT_FALSE(bd.Danada());
    EXPECT_FALSE(bd.SoloLectura());
    EXPECT_TRUE(bd.ExisteTabla(QStringLiteral("Table2")));
    EXPECT_TRUE(bd.ExisteColumna(QStringLiteral("Table2"), QStringLiteral("column89")));

    // Both conditions depend on the wrapper's Jet rules applied to converted data: I = True has to
    // find the stored -1, and 'ABCDEFG' the stored "abcdefg", as case is ignored.
    Recordset rs = bd.AbreStatic(QStringLiteral("SELECT A, E, H, G FROM Table1 WHERE I = True AND A = 'ABCDEFG'"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Field(QStringLiteral("A")).toString(), QStringLiteral("abcdefg"));
    EXPECT_EQ(rs.Field(QStringLiteral("E")).toLongLong(), 333333333);
    EXPECT_DOUBLE_EQ(rs.Field(QStringLiteral("H")).toDouble(), 3.5);
    EXPECT_EQ(rs.Field(QStringLiteral("G")).toDate(), QDate(1974, 9, 21));
    rs.Close();
    // Of the two dates, 1974-09-21 and 1981-12-12, only the first is before 1980, so the converted
    // dates really compare as dates.
    Recordset porFecha = bd.AbreStatic(QStringLiteral("SELECT A FROM Table1 WHERE G < #01/01/1980#"));
    ASSERT_EQ(porFecha.RecordCount(), 1);
    porFecha.Close();

    // Jet's primary key of Table1 (on A) holds: a second "a" is refused.
    int numero = 0;
    // The key also ignores case, so 'A' collides with the stored "a". If nothing is thrown, numero
    // stays 0 and the check below fails.
    try {
        bd.Ejecutar(QStringLiteral("INSERT INTO Table1 (A, B) VALUES ('A', 'otra')"));
    } catch (const ErrorBD &e) {
        numero = e.Number();
    }
    EXPECT_EQ(numero, ErrorBD::ClaveDuplicada);
    // The counter of Table3 goes on numbering.
    bd.Ejecutar(QStringLiteral("INSERT INTO Table3 (b) VALUES ('x')"));
    // The insert gave no value for the column a, so a number of 1 or more can only come from the
    // counter.
    Recordset t3 = bd.AbreStatic(QStringLiteral("SELECT a FROM Table3"));
    ASSERT_FALSE(t3.Eof());
    EXPECT_GE(t3.Field(0).toInt(), 1);
    t3.Close();
    // Closed before the hash is taken, so that nothing of this connection can alter the file
    // between the two readings of it.
    bd.Cerrar();

    // A second conversion of the same file never writes over the first.
    const QString segunda = ConversionJet::RutaConvertida(jet);
    EXPECT_NE(segunda, destino);
    const QString huella = Huella(destino);
    // RutaConvertida would avoid the name, so the taken path is passed on purpose: Convierte has
    // to refuse it by itself, with the copy unchanged.
    EXPECT_EQ(convierte(jet, destino, error), ConversionJet::Resultado::Rechazada);
    EXPECT_TRUE(error.contains(QStringLiteral("Ya existe")));
    EXPECT_EQ(Huella(destino), huella);
}

// A cut file (the Jet 4 fixture cut at 100,000 bytes ends libmdb with a
// crash), a foreign one and a missing folder are refused, and leave nothing.
TEST_F(PruebaConversionJet, UnArchivoCortadoOAjenoSeRechazaSinDejarNada)
{
    SALTA_SIN_FIXTURAS_JET();
    const QString cortado = variante(QStringLiteral("testV2000.mdb"), QStringLiteral("cortado.mdb"), 100000, 0, 0);
    // 600 bytes are less than one 2048-byte page of a Jet 3 file, so there is a start of a header
    // but not a complete first page.
    const QString cabecera = variante(QStringLiteral("testV1997.mdb"), QStringLiteral("cabecera.mdb"), 600, 0, 0);
    const QString ajeno = Ruta(QStringLiteral("ajeno.mdb"));
    ASSERT_TRUE(BDatos::CreaBaseDatos(ajeno));
    // Listed after the three sources are made, so any other name found later was left by a
    // conversion.
    const QStringList antes = archivos();
    for (const QString &origen : {cortado, cabecera, ajeno}) {
        SCOPED_TRACE(origen.toStdString());
        const QString huella = Huella(origen);
        QString error;
        EXPECT_EQ(convierte(origen, ConversionJet::RutaConvertida(origen), error),
                  ConversionJet::Resultado::Rechazada);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.contains(QFileInfo(origen).fileName())) << error.toStdString();
        EXPECT_EQ(archivos(), antes);
        EXPECT_EQ(Huella(origen), huella);
    }
    QString error;
    // The source is good here and only the destination's folder is missing, so the message has to
    // be about writing and not about damage.
    EXPECT_EQ(convierte(copia(QStringLiteral("testV1997.mdb")), Ruta(QStringLiteral("no/hay/copia.mdb")), error),
              ConversionJet::Resultado::Rechazada);
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se puede escribir"))) << error.toStdString();
}

// A table whose pages give fewer rows than it says it holds (the count of
// its definition raised by one, as a damaged chain of pages leaves it) is
// refused whole, naming the table and both counts; nothing is left.
TEST_F(PruebaConversionJet, UnaTablaConFilasQueNoSeLeenSeRechaza)
{
    // The count is the only thing changed: both rows can still be read, so the refusal has to come
    // from comparing the rows read with the number declared.
    SALTA_SIN_FIXTURAS_JET();
    const struct {
        const char *nombre;
        qint64 desplazamiento;  // the count of rows of Table1's definition
    } casos[] = {
        {"testV1997.mdb", 29 * 2048 + 0x0c},
        {"testV2000.mdb", 24 * 4096 + 0x10},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString origen = copia(QString::fromLatin1(c.nombre));
        {
            // The inner block closes f, which writes the change to disk before Convierte reads the
            // file.
            QFile f(origen);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.seek(c.desplazamiento));
            // Makes sure the offset still points at a count of 2, stored in four bytes with the
            // lowest first; with another fixture the test stops here instead of changing an
            // unrelated byte.
            ASSERT_EQ(f.read(4), QByteArray("\x02\0\0\0", 4));
            // Reading moved the position on by four bytes, so it must go back or the new count
            // would land after the old one.
            ASSERT_TRUE(f.seek(c.desplazamiento));
            f.write(QByteArray("\x03\0\0\0", 4));
        }
        const QStringList antes = archivos();
        QString error;
        EXPECT_EQ(convierte(origen, ConversionJet::RutaConvertida(origen), error), ConversionJet::Resultado::Rechazada);
        EXPECT_EQ(error, QStringLiteral("La tabla 'Table1' de la base de datos '%1' está dañada: tiene 3 filas y solo se "
                                        "han podido leer 2. No se ha convertido.")
                             .arg(QString::fromLatin1(c.nombre)));
        EXPECT_EQ(archivos(), antes);
        QFile::remove(origen);
    }
}

// Cut and randomly changed copies of the fixtures: the program goes on,
// and a refused file leaves nothing; a file read all the same opens.
TEST_F(PruebaConversionJet, CopiasCortadasYAlteradasNuncaDejanMedioArchivo)
{
    SALTA_SIN_FIXTURAS_JET();
    // A fixed seed, so every run tries the same 16 files.
    QRandomGenerator azar(62);
    int n = 0;
    for (const QString &nombre : {QStringLiteral("testV1997.mdb"), QStringLiteral("testV2000.mdb"),
                                 QStringLiteral("fixedNumericTestV2003.mdb"),
                                 QStringLiteral("testUnicodeCompV2003.mdb")}) {
        const qint64 tamano = QFileInfo(fixtura(nombre)).size();
        for (int i = 0; i < 4; ++i, ++n) {
            // Even turns cut the file and odd turns change bytes, never both at once. A cut leaves
            // from 21 bytes up to one less than the whole, and a change touches between 1 and 64
            // positions.
            const bool cortar = i % 2 == 0;
            const qint64 largo = cortar ? 21 + azar.bounded(int(tamano - 21)) : tamano;
            const int cambios = cortar ? 0 : 1 + azar.bounded(64);
            const QString origen =
                variante(nombre, QStringLiteral("v%1.mdb").arg(n), largo, cambios, azar.generate());
            SCOPED_TRACE(QStringLiteral("%1: %2 bytes, %3 cambios").arg(nombre).arg(largo).arg(cambios).toStdString());
            const QStringList antes = archivos();
            const QString destino = ConversionJet::RutaConvertida(origen);
            QString error;
            const ConversionJet::Resultado r = convierte(origen, destino, error);
            // Either outcome is accepted, because a changed byte may fall where it does no harm.
            // What is not accepted is a result in between: a copy that was made must open and have
            // tables, and a refusal must give its reason.
            if (r == ConversionJet::Resultado::Hecha) {
                BDatos bd;
                EXPECT_EQ(bd.AbrirGrupo(destino, false), 1);
                EXPECT_FALSE(bd.Tablas().isEmpty());
                // The copy is closed and then removed, so that the listing below can be compared
                // with the one taken before.
                bd.Cerrar();
                QFile::remove(destino);
            } else {
                EXPECT_EQ(r, ConversionJet::Resultado::Rechazada);
                EXPECT_FALSE(error.isEmpty());
            }
            EXPECT_EQ(archivos(), antes);
            QFile::remove(origen);
        }
    }
}

// Whatever way the reader ends before its last commit (a crash after
// writing, a hang, a refusal, a cancel), nothing is left.
TEST_F(PruebaConversionJet, UnLectorQueFallaCuelgaOSeCancelaNoDejaNada)
{
    SALTA_SIN_FIXTURAS_JET();
    const QString jet = copia(QStringLiteral("testV1997.mdb"));
    const QString destino = ConversionJet::RutaConvertida(jet);
    // Each script writes to its second argument before it ends badly, so there is something to
    // clean up. In the second, exec puts sleep in the shell's place, so ending the process leaves
    // no sleep behind. In the third, the reader's own ERROR text must reach the user. The last
    // prints FIN but exits with 3, so that word alone must not pass for success.
    const struct {
        const char *guion;
        const char *texto;
    } casos[] = {
        {"echo 'TOTAL 5'; echo datos > \"$2\"; kill -SEGV $$", "dañado"},
        {"echo 'TOTAL 5'; echo datos > \"$2\"; exec sleep 30", "no responde"},
        {"echo 'ERROR La tabla X está dañada.'; echo datos > \"$2\"; exit 2", "La tabla X está dañada."},
        {"echo datos > \"$2\"; echo FIN; exit 3", "dañado"},
    };
    // A short limit, so the script that hangs is given up well before its 30 seconds of sleep are
    // over.
    ConversionJet::FijaLimiteSilencio(400);
    const QStringList antes = archivos();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.guion);
        ConversionJet::FijaPrograma(guion(QString::fromUtf8(c.guion)));
        // Listed again for each case, since the script itself is now in the folder and antes does
        // not include it.
        const QStringList conGuion = archivos();
        QString error;
        EXPECT_EQ(convierte(jet, destino, error), ConversionJet::Resultado::Rechazada);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.texto))) << error.toStdString();
        EXPECT_EQ(archivos(), conGuion);
    }
    ConversionJet::FijaPrograma(Ruta(QStringLiteral("no-existe")));
    QString error;
    EXPECT_EQ(convierte(jet, destino, error), ConversionJet::Resultado::Rechazada);
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se encuentra el programa"))) << error.toStdString();

    // The real reader, stopped at once and after its first report, with the
    // default silence limit (a loaded machine may start it slowly).
    ConversionJet::FijaPrograma(QString());
    ConversionJet::FijaLimiteSilencio(0);
    // Removed so that the folder matches antes again, which the checks below compare with.
    QFile::remove(Ruta(QStringLiteral("lector.sh")));
    // With 0 the first call already returns false (0 < 0); with 1 the first returns true (0 < 1)
    // and the second stops the conversion (1 < 1). That relies on at least two calls for this
    // fixture.
    for (int alPrimero : {0, 1}) {
        int llamadas = 0;
        const auto avance = [&](qint64, qint64) { return llamadas++ < alPrimero; };
        EXPECT_EQ(ConversionJet::Convierte(jet, destino, avance, error), ConversionJet::Resultado::Cancelada);
        EXPECT_TRUE(error.startsWith(QStringLiteral("Conversión cancelada")));
        EXPECT_EQ(archivos(), antes);
    }
    // Reported progress reaches the total.
    qint64 ultimo = -1, total = -1;
    // Each call overwrites both values, so what is checked is the last report: done and total must
    // both be 2. Starting at -1 makes the test fail if no call is made.
    const auto avance = [&](qint64 h, qint64 t) {
        ultimo = h;
        total = t;
        return true;
    };
    ASSERT_EQ(ConversionJet::Convierte(jet, destino, avance, error), ConversionJet::Resultado::Hecha);
    EXPECT_EQ(total, 2);
    EXPECT_EQ(ultimo, 2);
}

} // namespace
