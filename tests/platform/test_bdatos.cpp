/*
 * Runs the database layer against real files: a test creates a base, opens it by path, sends it
 * Jet-style SQL or edits a record set, and then checks the rows, the kinds of the values and the
 * engine's error numbers. The fixture supplies the table that many tests start from, a row counter
 * and a catcher that turns a raised error into its number. Several tests open the same file
 * through two objects, so that what one writes is read through the other and not from its own
 * memory. Messages meant for the user are read from a shared list, which is cleared where a test
 * counts them again.
 */
#include "entornoprueba.h"

#include "platform/adelantaclave.h"
#include "platform/bdatos.h"
#include "platform/copiadirecta.h"
#include "platform/errorbd.h"
#include "platform/jetfunciones.h"
#include "platform/mensajes.h"

#include <QDate>
#include <QFile>

#include <sqlite3.h>

namespace {

// Fixture for all the tests here. Its helpers are used from inside the test bodies, with creaBase
// run first, since the counts the tests expect start from its three rows.
class PruebaBDatos : public EntornoPrueba
{
protected:
    // A database with a table T (ID counter, COD unique text, NOMBRE, N, F, S).
    QString creaBase(const QString &nombre = QStringLiteral("a.mdb"))
    {
        // Two bases in one test need different names, as in the password tests, which create
        // a.mdb, b.mdb and c.mdb.
        const QString ruta = Ruta(nombre);
        // EXPECT and not ASSERT, because a fatal GoogleTest assertion returns from the function
        // without a value and so does not compile in one that returns a QString.
        EXPECT_TRUE(BDatos::CreaBaseDatos(ruta));
        BDatos bd;
        EXPECT_EQ(bd.AbrirGrupo(ruta, false), 1);
        bd.Ejecutar("CREATE TABLE T (ID COUNTER, COD TEXT(10) NOT NULL, NOMBRE TEXT(50), N LONG, X DOUBLE, "
                    "F DATETIME, S YESNO)");
        // Tests rely on this index for error 3022: a second row with COD '001' must be refused.
        bd.Ejecutar("CREATE UNIQUE INDEX IX_COD ON T (COD)");
        // The date literal is month first: #01/31/2020# is read back as 31 January 2020. This row
        // has a value in every column, 002 has Null in X and F, and 003 has a Null NOMBRE and
        // names neither X, F nor S. Changing a row here shifts counts in many tests.
        bd.Ejecutar("INSERT INTO T (COD, NOMBRE, N, X, F, S) VALUES ('001', 'Ñandú', 1, 1.5, #01/31/2020#, True)");
        bd.Ejecutar("INSERT INTO T (COD, NOMBRE, N, X, F, S) VALUES ('002', 'olivo', 2, Null, Null, False)");
        bd.Ejecutar("INSERT INTO T (COD, NOMBRE, N) VALUES ('003', Null, 3)");
        // Closed before the path is returned, so the caller starts with a file that this helper no
        // longer holds open and can change its permissions, set its password or copy it.
        bd.Cerrar();
        return ruta;
    }

    // Counts by opening a snapshot of the query. Being a real read, it also lets a connection
    // notice what another one wrote, which the test of the data version depends on.
    static int cuenta(BDatos &bd, const QString &sql)
    {
        Recordset rs = bd.AbreStatic(sql);
        return rs.RecordCount();
    }

    // Runs f and returns the number of the ErrorBD it raises, or 0 when it ends normally. Checks
    // with EXPECT_NE against 0 therefore mean that some error must be raised, whichever it is. An
    // exception of another type is not caught here and fails the test.
    static int numeroError(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const ErrorBD &e) {
            return e.Number();
        }
        return 0;
    }
};

// The two ways of opening differ in what they tell the user: Abrir shows a message for a file that
// is not there, while AbrirGrupo shows one when its second argument is true and stays silent when
// it is false. Both return 0 on failure.
TEST_F(PruebaBDatos, AbrirUnArchivoQueFaltaYSusMensajes)
{
    BDatos bd;
    EXPECT_EQ(bd.Abrir(Ruta("no.mdb"), ""), 0);
    // ASSERT, because at(0) in the next lines needs an element in the list.
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_TRUE(Mensajes::Mostrados().at(0).texto.contains("no.mdb"));
    EXPECT_EQ(Mensajes::Mostrados().at(0).estilo, Mensajes::vbOKOnly);

    // The list keeps growing, so it is emptied here for the next checks to count from zero.
    LimpiaMensajes();
    EXPECT_EQ(bd.AbrirGrupo(Ruta("no.mdb"), false), 0);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());

    EXPECT_EQ(bd.AbrirGrupo(Ruta("no.mdb"), true), 0);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados().at(0).texto, "Error abriendo base de datos " + Ruta("no.mdb"));
    EXPECT_EQ(Mensajes::Mostrados().at(0).titulo, "Error - DBase");
    EXPECT_EQ(Mensajes::Mostrados().at(0).estilo, Mensajes::vbExclamation);

    // Not a database at all.
    QFile f(Ruta("texto.mdb"));
    // This file exists, so the refusal has to come from its content and not from its path.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("esto no es una base de datos, sino un texto bastante largo para la cabecera");
    // QFile buffers what it is given; closing puts the text on disk before the opening reads it.
    f.close();
    EXPECT_EQ(bd.AbrirGrupo(Ruta("texto.mdb"), false), 0);
    EXPECT_FALSE(bd.EstaAbierta());
}

TEST_F(PruebaBDatos, UnArchivoDeSoloLecturaPasaAEscribible)
{
    const QString ruta = creaBase();
    // Replaces all the permissions with the owner's read alone. The opening is expected to give
    // the write permission back, since the UPDATE below must work and the last check looks for the
    // bit in the file itself.
    QFile::setPermissions(ruta, QFileDevice::ReadOwner);
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(ruta, true), 1);
    bd.Ejecutar("UPDATE T SET N = 10 WHERE COD = '001'");
    EXPECT_EQ(bd.AbreStatic("SELECT N FROM T WHERE COD = '001'").Field("N").toInt(), 10);
    EXPECT_TRUE(QFile::permissions(ruta) & QFileDevice::WriteOwner);
}

// A failed opening must not close or replace what was open: the object keeps both the path and a
// working connection, which is why a count is run after the path is compared.
TEST_F(PruebaBDatos, UnaAperturaFallidaConservaLaBaseAnterior)
{
    const QString ruta = creaBase();
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
    EXPECT_EQ(bd.AbrirGrupo(Ruta("falta.mdb"), false), 0);
    EXPECT_EQ(bd.Ruta(), ruta);
    EXPECT_EQ(cuenta(bd, "SELECT * FROM T"), 3);
}

// Follows one file through its states: with a password set, a wrong one, an empty one and
// AbrirGrupo, which takes none, all get 0; once the password is taken away, AbrirGrupo opens it
// again.
TEST_F(PruebaBDatos, PuertaDeLaContrasenia)
{
    const QString ruta = creaBase();
    ASSERT_TRUE(BDatos::FijaClave(ruta, "Secreta1"));
    BDatos bd;
    EXPECT_EQ(bd.Abrir(ruta, "otra"), 0);
    ASSERT_FALSE(Mensajes::Mostrados().isEmpty());
    EXPECT_EQ(Mensajes::Mostrados().last().texto, "No es una contraseña válida.");
    EXPECT_EQ(bd.Abrir(ruta, ""), 0);
    EXPECT_EQ(bd.AbrirGrupo(ruta, false), 0);
    EXPECT_EQ(bd.Abrir(ruta, "Secreta1"), 1);
    // The password is not kept in the file as written.
    bd.Cerrar();
    // Reads the raw bytes of the whole file, after the close, so that they are what the database
    // left on disk.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("Secreta1"));
    f.close();
    // The password table is not one of the user's tables.
    ASSERT_EQ(bd.Abrir(ruta, "Secreta1"), 1);
    EXPECT_EQ(bd.Tablas(), QStringList{"T"});
    bd.Cerrar();
    // An empty password removes the gate. It is set with the base closed, as the first one was.
    ASSERT_TRUE(BDatos::FijaClave(ruta, ""));
    EXPECT_EQ(bd.AbrirGrupo(ruta, false), 1);
}

// The key derived ahead, in its own thread, opens only with its own
// password, also while it is being derived and in every file that shares its
// salt; a password tried ahead that is wrong opens nothing.
TEST_F(PruebaBDatos, LaClaveDerivadaDeAntemanoSoloAbreConSuContrasenia)
{
    // Both files get the same salt, so a key derived for one of them also fits the other when the
    // password is the same.
    const QByteArray sal("sal de la prueba");
    const QString a = creaBase(QStringLiteral("a.mdb"));
    const QString b = creaBase(QStringLiteral("b.mdb"));
    const QString sinClave = creaBase(QStringLiteral("c.mdb"));
    ASSERT_TRUE(BDatos::FijaClave(a, "Secreta2", sal));
    ASSERT_TRUE(BDatos::FijaClave(b, "Secreta2", sal));
    // Four requests ahead of time: a wrong password, the right one, a file without a password and
    // a path with no file. None of them may change what the openings below return. File b gets no
    // request of its own and depends on the shared salt.
    AdelantaComprobacionClave(a, "Mala");
    AdelantaComprobacionClave(a, "Secreta2");
    AdelantaComprobacionClave(sinClave, "Secreta2");
    AdelantaComprobacionClave(Ruta("no.mdb"), "Secreta2");
    // In the first round the derivation may still be running, while the second repeats the same
    // openings with whatever has been remembered since. The results must be equal in both.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        BDatos bd;
        EXPECT_EQ(bd.Abrir(b, "Mala"), 0) << vuelta;
        EXPECT_EQ(bd.Abrir(a, "Mala"), 0) << vuelta;
        EXPECT_EQ(bd.Abrir(a, ""), 0) << vuelta;
        EXPECT_EQ(bd.Abrir(b, "Secreta2"), 1) << vuelta;
        EXPECT_EQ(bd.Abrir(a, "Secreta2"), 1) << vuelta;
        // The password differs from the right one in the case of a single letter, and it is tried
        // just after the right one has opened the same file.
        EXPECT_EQ(bd.Abrir(a, "secreta2"), 0) << vuelta;
        EXPECT_EQ(bd.AbrirGrupo(sinClave, false), 1) << vuelta;
    }
    // SQLite can create a file when it opens a path that does not exist, so the request made ahead
    // must not leave an empty base behind.
    EXPECT_FALSE(QFile::exists(Ruta("no.mdb")));
}

TEST_F(PruebaBDatos, ValoresYMovimientosDeUnaInstantanea)
{
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(creaBase(), false), 1);
    // The order by COD fixes which row each move reaches: 001 first, 002 after MoveNext and 003
    // after MoveLast.
    Recordset rs = bd.AbreStatic("SELECT * FROM T ORDER BY COD");
    EXPECT_FALSE(rs.Eof());
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Field("cod").toString(), "001");  // names ignore case
    EXPECT_EQ(rs.Field(2).toString(), "Ñandú");
    EXPECT_EQ(rs.Field("N").typeId(), QMetaType::Int);
    EXPECT_DOUBLE_EQ(rs.Field("X").toDouble(), 1.5);
    EXPECT_EQ(rs.Field("F").toDate(), QDate(2020, 1, 31));
    // Jet's True is -1, not 1, so code that compares a yes/no field with 1 would fail.
    EXPECT_EQ(rs.Field("S").toInt(), -1);
    // Two refusals with different numbers: 3265 for a field name that the record set does not
    // have, and 3027 for editing a snapshot, which is read only.
    EXPECT_EQ(numeroError([&] { rs.Field("NOEXISTE"); }), 3265);
    EXPECT_EQ(numeroError([&] { rs.Edit(); }), 3027);

    rs.MoveNext();
    EXPECT_TRUE(rs.Field("X").isNull());
    EXPECT_EQ(rs.Field("S").toInt(), 0);
    rs.MoveLast();
    EXPECT_TRUE(rs.Field("NOMBRE").isNull());
    // Text gives an empty string for a Null field, where Field gives a null variant.
    EXPECT_EQ(rs.Text("NOMBRE"), "");
    // The first move past the last row is allowed and leaves the set at Eof with no current row.
    // From there both reading a field and moving on again raise 3021.
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(numeroError([&] { rs.Field("COD"); }), 3021);
    EXPECT_EQ(numeroError([&] { rs.MoveNext(); }), 3021);
    rs.MoveFirst();
    // Stepping back from the first row gives Bof alone. Bof and Eof are true together just for a
    // set without rows, as the next test shows.
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_FALSE(rs.Eof());

    // A snapshot keeps its rows after they are deleted and after the close.
    bd.Ejecutar("DELETE FROM T");
    bd.Cerrar();
    rs.MoveLast();
    EXPECT_EQ(rs.Field("COD").toString(), "003");
}

TEST_F(PruebaBDatos, UnaInstantaneaVaciaEstaEnSuFinal)
{
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(creaBase(), false), 1);
    // No row matches, so the set is at both ends at once. Moving to the first or the last row then
    // raises 3021, so a caller has to look at Eof or RecordCount before it moves.
    Recordset rs = bd.AbreStatic("SELECT * FROM T WHERE COD = 'ninguno'");
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(numeroError([&] { rs.MoveLast(); }), 3021);
    EXPECT_EQ(numeroError([&] { rs.MoveFirst(); }), 3021);
}

// Texts written into a yes/no column, as a user types them.
TEST_F(PruebaBDatos, LasColumnasSiNoAceptanTextosEnEspanolYEnIngles)
{
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(creaBase(), false), 1);
    // The texts are accepted in either language and without regard to case. The -1 cases come
    // first, so the first "No" has to change a stored -1 into 0.
    const std::pair<const char *, int> casos[] = {
        {"Sí", -1}, {"sí", -1}, {"Verdadero", -1}, {"True", -1}, {"No", 0}, {"falso", 0}, {"False", 0}};
    for (const auto &[texto, valor] : casos) {
        SCOPED_TRACE(texto);
        {
            // The record set lives in a block of its own and is gone before the value is read back
            // by a separate query.
            Recordset rs = bd.AbreDynamic("SELECT * FROM T WHERE COD = '003'");
            rs.Edit();
            rs.SetField("S", QString::fromUtf8(texto));
            rs.Update();
        }
        EXPECT_EQ(bd.AbreStatic("SELECT S FROM T WHERE COD = '003'").Field("S").toInt(), valor);
    }
}

TEST_F(PruebaBDatos, DynasetEditaAnadeYBorra)
{
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(creaBase(), false), 1);
    {
        Recordset rs = bd.AbreDynamic("SELECT * FROM T WHERE COD = '002'");
        ASSERT_TRUE(rs.Updatable());
        rs.Edit();
        rs.SetField("NOMBRE", "Olivar");
        rs.SetField("F", QDate(2021, 3, 4));
        rs.SetField("S", true);
        // Between Edit and Update the field already gives the new value, although nothing has been
        // written yet.
        EXPECT_EQ(rs.Field("NOMBRE").toString(), "Olivar");
        rs.Update();
        EXPECT_EQ(rs.Field("F").toDate(), QDate(2021, 3, 4));
    }
    // A second query reads the row again, which shows that the values reached the table and not
    // just the memory of the dynaset.
    Recordset leido = bd.AbreStatic("SELECT NOMBRE, F, S FROM T WHERE COD = '002'");
    EXPECT_EQ(leido.Field("NOMBRE").toString(), "Olivar");
    EXPECT_EQ(leido.Field("F").toDate(), QDate(2021, 3, 4));
    EXPECT_EQ(leido.Field("S").toInt(), -1);

    {
        Recordset rs = bd.AbreDynamic("SELECT * FROM T");
        rs.AddNew();
        rs.SetField("COD", "004");
        rs.SetField("F", "05/01/2022");  // typed as a Spanish user writes a date
        rs.Update();
        EXPECT_EQ(rs.Field("COD").toString(), "001");  // the current row stays where it was
        // Update after AddNew does not move to the new row. LastModified holds its bookmark, and
        // going there is how the caller gets the counter that the engine assigned, 4 after the
        // three rows of creaBase.
        rs.SetBookmark(rs.LastModified());
        EXPECT_EQ(rs.Field("COD").toString(), "004");
        EXPECT_EQ(rs.Field("ID").toInt(), 4);  // the counter is read back
        EXPECT_EQ(rs.Field("F").toDate(), QDate(2022, 1, 5));
        EXPECT_EQ(rs.RecordCount(), 4);

        // A duplicate key raises 3022 and leaves the row being added.
        rs.AddNew();
        rs.SetField("COD", "001");
        EXPECT_EQ(numeroError([&] { rs.Update(); }), 3022);
        // The refused row is still pending after the 3022, so it has to be dropped explicitly.
        // Once that is done no edit is open, and setting a field raises 3020.
        rs.CancelUpdate();
        EXPECT_EQ(numeroError([&] { rs.SetField("COD", "x"); }), 3020);
    }
    {
        // Deleting every row in a loop, moving after each delete.
        Recordset rs = bd.AbreDynamic("SELECT * FROM T WHERE N >= 2 OR N IS NULL");
        int borradas = 0;
        while (!rs.Eof()) {
            // Delete leaves the position on the deleted row, where reading a field raises 3167.
            // MoveNext is still required to go on, and the count then falls to 0 when the loop has
            // ended.
            rs.Delete();
            EXPECT_EQ(numeroError([&] { rs.Field("COD"); }), 3167);
            rs.MoveNext();
            ++borradas;
        }
        EXPECT_EQ(borradas, 3);
        EXPECT_EQ(rs.RecordCount(), 0);
    }
    // Row 001 is what remains, so the duplicate that was cancelled above left nothing in the
    // table.
    EXPECT_EQ(cuenta(bd, "SELECT * FROM T"), 1);
}

// Thousands of rows span several blocks of storage; texts of every length
// (empty, Null, longer than a block) read back the same wherever they lie,
// also after other record sets were freed and their storage reused.
TEST_F(PruebaBDatos, MuchasFilasYTextosDeCualquierLargoSeLeenIgual)
{
    constexpr int kFilas = 3000;
    // Every fifth code is Null, starting with row 0; row 7, for example, has "c7".
    const auto cod = [](int i) { return i % 5 == 0 ? QVariant() : QVariant(QStringLiteral("c%1").arg(i)); };
    const auto txt = [](int i) {
        if (i % 7 == 0)
            return QString();
        if (i == 1500)
            return QString(70000, QLatin1Char('a'));
        if (i == 2100)
            return QString(200000, QChar(0x00f1));  // ñ: two bytes each
        // Repeats the phrase from 1 to 13 times to vary the length: for i = 15, 15 % 13 + 1 is 3,
        // so "texto 15 " is written three times.
        return QStringLiteral("texto %1 ").arg(i).repeated(i % 13 + 1);
    };
    // Compares all four fields of the current row with what cod and txt give for i, so nothing has
    // to be stored for the comparison. The ASSERT leaves just this lambda; the test goes on with
    // the next row.
    const auto compruebaFila = [&](const Recordset &rs, int i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(rs.Field(0).toInt(), i);
        EXPECT_EQ(rs.Field(1), cod(i));
        if (i % 7 == 0) {
            // An empty text must come back as a text and not as Null. The kind is checked apart
            // because toString() of a Null is empty too.
            EXPECT_EQ(rs.Field(2).typeId(), QMetaType::QString);
            EXPECT_TRUE(rs.Field(2).toString().isEmpty());
        } else {
            EXPECT_EQ(rs.Field(2).toString(), txt(i));
        }
        EXPECT_DOUBLE_EQ(rs.Field(3).toDouble(), i * 0.25);
    };

    const QString ruta = Ruta("filas.mdb");
    ASSERT_TRUE(BDatos::CreaBaseDatos(ruta));
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
    bd.Ejecutar("CREATE TABLE L (ID LONG, COD TEXT(10), TXT MEMO, X DOUBLE)");
    {
        Recordset rs = bd.AbreDynamic("SELECT * FROM L");
        // One transaction around all the inserts saves SQLite a commit for each row, which would
        // make thousands of them slow.
        bd.BeginTrans();
        for (int i = 0; i < kFilas; ++i) {
            rs.AddNew();
            rs.SetField("ID", i);
            rs.SetField("COD", cod(i));
            rs.SetField("TXT", txt(i));
            rs.SetField("X", i * 0.25);
            rs.Update();
            // A row read while the storage grows under it.
            if (i % 200 == 1) {
                // Reached at i = 1, 201, 401 and so on up to 2801. Bookmark 0 is the first row,
                // and going back to it does not disturb the next AddNew.
                rs.SetBookmark(0);
                compruebaFila(rs, 0);
            }
        }
        bd.CommitTrans();
        // The added rows are read back where they lie.
        ASSERT_EQ(rs.RecordCount(), kFilas);
        // Picks both ends, two neighbours around 1024, and 1500, whose text has 70000 characters.
        for (int i : {0, 1023, 1024, 1500, 2100, kFilas - 1}) {
            rs.SetBookmark(i);
            compruebaFila(rs, i);
        }
    }

    // A second connection has none of the rows in memory, so it must read them from the file.
    BDatos otra;
    ASSERT_EQ(otra.AbrirGrupo(ruta, false), 1);
    // Stays open while the two record sets of the loop are filled and freed, and is read after
    // them. If it shared storage that was given back, its rows would no longer match.
    Recordset primero = otra.AbreStatic("SELECT * FROM L ORDER BY ID");
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        Recordset rs = otra.AbreStatic("SELECT * FROM L ORDER BY ID DESC");
        ASSERT_EQ(rs.RecordCount(), kFilas);
        for (int i = kFilas - 1; i >= 0; --i, rs.MoveNext())
            compruebaFila(rs, i);
    }
    ASSERT_EQ(primero.RecordCount(), kFilas);
    for (int i = 0; i < kFilas; ++i, primero.MoveNext())
        compruebaFila(primero, i);
    EXPECT_TRUE(primero.Eof());

    // A row of the last block changed through a dynaset, then read again.
    {
        Recordset rs = otra.AbreDynamic("SELECT * FROM L ORDER BY ID");
        // Positions count from zero, so in the order by ID position 2998 is the row with ID 2998.
        // Its new text is longer than the old one, and the rows 2999 and 0 are compared afterwards
        // to see that they did not change.
        rs.SetAbsolutePosition(kFilas - 2);
        rs.Edit();
        rs.SetField("TXT", QString(90000, QLatin1Char('z')));
        rs.Update();
        EXPECT_EQ(rs.Field("TXT").toString(), QString(90000, QLatin1Char('z')));
        rs.MoveNext();
        compruebaFila(rs, kFilas - 1);
        rs.MoveFirst();
        compruebaFila(rs, 0);
    }
    // Read through the first connection, so the change made by the other one must have reached the
    // file. The size is in characters.
    EXPECT_EQ(bd.AbreStatic("SELECT TXT FROM L WHERE ID = ?", {kFilas - 2}).Field(0).toString().size(), 90000);
}

// A row copied by the direct copy writes what a record set that sets each
// field from the value read writes: every kind of value the engine can hold
// (in a column of any declared type) into a column of each type.
TEST_F(PruebaBDatos, LaCopiaDirectaEscribeLoMismoQueCadaCampo)
{
    const QString ruta = Ruta(QStringLiteral("copia.mdb"));
    ASSERT_TRUE(BDatos::CreaBaseDatos(ruta));
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
    const QStringList tipos{"TEXT(50)", "LONG", "DOUBLE", "DATETIME", "YESNO"};
    QStringList fuente, destino;
    for (int i = 0; i < tipos.size(); ++i) {
        // Names carry the indexes of the types: F1 is the LONG source, and C14 is the YESNO column
        // (4) that receives F1. Five sources by five targets give 25 columns, which cover every
        // pair of types.
        fuente << QStringLiteral("F%1 %2").arg(i).arg(tipos[i]);
        for (int j = 0; j < tipos.size(); ++j)
            destino << QStringLiteral("C%1%2 %3").arg(i).arg(j).arg(tipos[j]);
    }
    bd.Ejecutar(QStringLiteral("CREATE TABLE S (") + fuente.join(QStringLiteral(", ")) + QLatin1Char(')'));
    for (const char *t : {"D1", "D2"})
        bd.Ejecutar(QStringLiteral("CREATE TABLE %1 (N LONG, %2)").arg(QLatin1String(t), destino.join(QStringLiteral(", "))));
    // The values written with the engine's own kinds.
    const char *valores[] = {"NULL", "0", "7", "3000000000", "2.5", "0.0", "''", "'abc'", "'12,5'", "'2020-01-31'",
                             "'2020-01-31 10:30:00'", "'Año'", "'0'", "' 8 '"};
    // The rows go in through the raw SQLite handle, so that a text such as 'abc' can lie in a LONG
    // or DATETIME column. SQLite allows that, as the declared type of an ordinary column does not
    // bind the value.
    sqlite3 *db = bd.Handle();
    for (const char *v : valores) {
        const QByteArray sql = QByteArray("INSERT INTO S VALUES (") + v + ',' + v + ',' + v + ',' + v + ',' + v + ')';
        ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << v;
    }
    Recordset filas = bd.AbreStatic(QStringLiteral("SELECT * FROM S"));
    // The condition is false for every row, so this opens a set with the columns of D1 and no
    // rows, just to add to it.
    Recordset d1 = bd.AbreDynamic(QStringLiteral("SELECT * FROM D1 WHERE 1 = 0"));
    // Field i of S into column Cij, of D1 by the record set, of D2 by the copy.
    std::vector<std::pair<int, QString>> pares;
    // The three lists are filled in the same order, so position k means the same pair in all of
    // them. The comparison of Campo(k) with the field in pares[k] depends on that.
    QStringList leidos, columnas;
    for (int i = 0; i < tipos.size(); ++i)
        for (int j = 0; j < tipos.size(); ++j) {
            pares.emplace_back(i, QStringLiteral("C%1%2").arg(i).arg(j));
            leidos << QStringLiteral("F%1").arg(i);
            columnas << pares.back().second;
        }
    // The columns listed are filled from the select, position by position. N is not in the select:
    // its value is handed over with each row through Anade.
    CopiaDirecta d2(bd, QStringLiteral("SELECT ") + leidos.join(QStringLiteral(", ")) + QStringLiteral(" FROM S"), bd,
                    QStringLiteral("D2"), columnas, {QStringLiteral("N")});
    d2.Lee({});
    // Both sources advance together, one row at a time, and n goes into N of both tables so that
    // the dumps can be put in the same order.
    for (int n = 0; !filas.Eof(); filas.MoveNext(), ++n) {
        d1.AddNew();
        d1.SetField(QStringLiteral("N"), n);
        for (const auto &[de, a] : pares)
            d1.SetField(a, filas.Field(de));
        d1.Update();
        ASSERT_TRUE(d2.HayFila()) << "row " << n;
        // Read as the record set reads it.
        for (int k = 0; k < int(pares.size()); ++k)
            ASSERT_EQ(d2.Campo(k), filas.Field(pares[size_t(k)].first))
                << "row " << n << ", " << pares[size_t(k)].second.toStdString();
        d2.Anade({n});
        d2.Siguiente();
    }
    // Both sources must end at the same row; the copy must not have rows left.
    EXPECT_FALSE(d2.HayFila());
    // Turns each row into one string that holds the storage class and the exact value of every
    // column, so 1, 1.0 and '1' come out different. quote() also writes Null as the word NULL;
    // joined directly, a Null would make the whole row Null.
    const auto vuelca = [&](const char *tabla) {
        QStringList cols;
        for (int i = 0; i < tipos.size(); ++i)
            for (int j = 0; j < tipos.size(); ++j)
                cols << QStringLiteral("typeof(C%1%2) || ':' || quote(C%1%2)").arg(i).arg(j);
        QStringList r;
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = ("SELECT " + cols.join(QStringLiteral(" || '|' || ")) + " FROM " + QLatin1String(tabla)
                                + " ORDER BY N")
                                   .toUtf8();
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW)
            r << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return r;
    };
    const QStringList esperado = vuelca("D1");
    // Two empty dumps would also be equal, so the number of rows is checked before they are
    // compared.
    ASSERT_EQ(esperado.size(), int(std::size(valores)));
    EXPECT_EQ(vuelca("D2"), esperado);
    // What some of them are, by the rules of the columns: a yes/no has no
    // Null and is -1 or 0, a decimal comma is read into a number column, an
    // empty text stays a text.
    QVariant v;
    // N is the position in valores, counted from zero: 0 is Null, 2 is 7, 6 is the empty text, 8
    // is '12,5' and 11 is 'Año'. Inserting a literal in the middle of that list would break these
    // checks.
    ASSERT_TRUE(bd.UltimoValor(QStringLiteral("SELECT C04 FROM D2 WHERE N = 0"), {}, v));
    EXPECT_EQ(v.toInt(), 0);
    ASSERT_TRUE(bd.UltimoValor(QStringLiteral("SELECT C14 FROM D2 WHERE N = 2"), {}, v));
    EXPECT_EQ(v.toInt(), -1);
    ASSERT_TRUE(bd.UltimoValor(QStringLiteral("SELECT C02 FROM D2 WHERE N = 8"), {}, v));
    EXPECT_EQ(v.toDouble(), 12.5);
    ASSERT_TRUE(bd.UltimoValor(QStringLiteral("SELECT COUNT(*) FROM D2 WHERE N = 6 AND C00 = ''"), {}, v));
    EXPECT_EQ(v.toInt(), 1);
    ASSERT_TRUE(bd.UltimoValor(QStringLiteral("SELECT C00 FROM D2 WHERE N = 11"), {}, v));
    EXPECT_EQ(v.toString(), QStringLiteral("Año"));
}

// A dynaset over a join can be edited as long as the field belongs to the first table, and the row
// keeps the value it shows from the other one. A query that returns an aggregate can be read but
// not edited.
TEST_F(PruebaBDatos, UnDynasetSobreUnaUnionActualizaLaPrimeraTabla)
{
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(creaBase(), false), 1);
    bd.Ejecutar("CREATE TABLE U (COD TEXT(10), EXTRA TEXT(20))");
    bd.Ejecutar("INSERT INTO U VALUES ('001', 'uno')");
    // U has a single row, for 001, so the inner join yields one row and the edit lands on that row
    // of T.
    Recordset rs = bd.AbreDynamic("SELECT T.*, U.EXTRA FROM T INNER JOIN U ON T.COD = U.COD");
    ASSERT_EQ(rs.RecordCount(), 1);
    rs.Edit();
    rs.SetField("N", 77);
    rs.Update();
    EXPECT_EQ(rs.Field("EXTRA").toString(), "uno");
    EXPECT_EQ(bd.AbreStatic("SELECT N FROM T WHERE COD = '001'").Field("N").toInt(), 77);

    Recordset agregado = bd.AbreDynamic("SELECT COUNT(*) AS C FROM T");
    EXPECT_FALSE(agregado.Updatable());
    EXPECT_EQ(agregado.Field("C").toInt(), 3);
}

TEST_F(PruebaBDatos, NumerosDeErrorDelMotor)
{
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(creaBase(), false), 1);
    // An unknown column gives 3061, the number also expected when too few values are bound,
    // because Jet takes a name it does not know for a parameter. An unknown table gives 3078, and
    // a table that already exists 3010, also when it is the target of a select-into.
    struct Caso {
        const char *sql;
        int numero;
    } casos[] = {
        {"SELECT * FROM NOEXISTE", 3078},
        {"SELECT NOEXISTE FROM T", 3061},
        {"INSERT INTO T (COD) VALUES ('001')", 3022},
        {"INSERT INTO T (NOMBRE) VALUES ('sin código')", 3314},
        {"CREATE TABLE T (A LONG)", 3010},
        {"ALTER TABLE T ADD COLUMN NOMBRE TEXT(5)", 3380},
        {"SELECT COD INTO T FROM T", 3010},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(numeroError([&] { bd.Ejecutar(c.sql); }), c.numero) << c.sql;
    // Dropping a table that does not exist raises 3265, not the 3078 of a query on it.
    EXPECT_EQ(numeroError([&] { bd.EliminaTabla("NOEXISTE"); }), 3265);
    bd.Cerrar();
    // Closing a second time is an error and not a silent no-op.
    EXPECT_NE(numeroError([&] { bd.Cerrar(); }), 0);
}

TEST_F(PruebaBDatos, UnaSentenciaFallidaNoDejaCambiosAMedias)
{
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(creaBase(), false), 1);
    bd.Ejecutar("CREATE TABLE C (COD TEXT(10))");
    bd.Ejecutar("CREATE UNIQUE INDEX IX_C ON C (COD)");
    // Takes the code that sorts last in T, so the failure comes after two rows have been accepted.
    // The table must end with this one row and not with three.
    bd.Ejecutar("INSERT INTO C VALUES ('003')");
    // Rows 001 and 002 would go in before 003 clashes.
    EXPECT_EQ(numeroError([&] { bd.Ejecutar("INSERT INTO C (COD) SELECT COD FROM T ORDER BY COD"); }), 3022);
    EXPECT_EQ(cuenta(bd, "SELECT * FROM C"), 1);
    // The same for a select-into whose select fails.
    EXPECT_NE(numeroError([&] { bd.Ejecutar("SELECT NOEXISTE INTO NUEVA FROM T"); }), 0);
    EXPECT_FALSE(bd.ExisteTabla("NUEVA"));
}

// The select-into creates its table from the columns of the select, and the ALTER COLUMN rebuilds
// T. The checks after each look for what such a copy could lose: comparison rules, column order,
// the unique index and the counter.
TEST_F(PruebaBDatos, SelectIntoYAlterColumn)
{
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(creaBase(), false), 1);
    // N < 3 takes 001 and 002. The computed column gets its name from the alias, and for 002 it
    // holds 2 * 2 = 4.
    bd.Ejecutar("SELECT COD, NOMBRE, N * 2 AS DOBLE INTO TMP FROM T WHERE N < 3");
    EXPECT_EQ(cuenta(bd, "SELECT * FROM TMP"), 2);
    // Text copied into the new table still compares as Jet does.
    EXPECT_EQ(cuenta(bd, "SELECT * FROM TMP WHERE NOMBRE = 'ÑANDÚ'"), 1);
    EXPECT_EQ(bd.AbreStatic("SELECT DOBLE FROM TMP WHERE COD = '002'").Field("DOBLE").toInt(), 4);

    bd.Ejecutar("ALTER TABLE T ALTER COLUMN NOMBRE TEXT(100)");
    EXPECT_EQ(bd.Columnas("T"), (QStringList{"ID", "COD", "NOMBRE", "N", "X", "F", "S"}));
    EXPECT_EQ(cuenta(bd, "SELECT * FROM T WHERE NOMBRE = 'OLIVO'"), 1);
    // The unique index survives the rebuild.
    EXPECT_EQ(numeroError([&] { bd.Ejecutar("INSERT INTO T (COD) VALUES ('002')"); }), 3022);
    // And so does the counter.
    bd.Ejecutar("INSERT INTO T (COD) VALUES ('009')");
    // The rows had counters 1 to 3 and the refused insert above uses none, so the new row gets 4.
    EXPECT_EQ(bd.AbreStatic("SELECT ID FROM T WHERE COD = '009'").Field("ID").toInt(), 4);
}

// The inner rollback brings back 002 but not 001, which was deleted in the outer transaction.
// After the outer commit 3 - 1 = 2 rows are left.
TEST_F(PruebaBDatos, LasTransaccionesSeAnidanYSeDeshacen)
{
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(creaBase(), false), 1);
    bd.BeginTrans();
    bd.Ejecutar("DELETE FROM T WHERE COD = '001'");
    bd.BeginTrans();
    bd.Ejecutar("DELETE FROM T WHERE COD = '002'");
    bd.Rollback();
    bd.CommitTrans();
    EXPECT_EQ(cuenta(bd, "SELECT * FROM T"), 2);

    bd.BeginTrans();
    bd.Ejecutar("DELETE FROM T");
    bd.Rollback();
    EXPECT_EQ(cuenta(bd, "SELECT * FROM T"), 2);
    // Every transaction has been closed by now, so there is nothing to commit and 3034 is raised.
    EXPECT_EQ(numeroError([&] { bd.CommitTrans(); }), 3034);
}

TEST_F(PruebaBDatos, LaCopiaTrasCerrarEstaCompleta)
{
    const QString ruta = creaBase();
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
    Recordset rs = bd.AbreDynamic("SELECT * FROM T");  // still open while closing
    for (int i = 0; i < 50; ++i)
        bd.Ejecutar(QStringLiteral("INSERT INTO T (COD) VALUES ('X%1')").arg(i));
    bd.Cerrar();
    // Copies the one file by its path. A change still held elsewhere, such as in an SQLite journal
    // or log beside it, would not be in the copy, so the close has to complete the file even with
    // a record set open. The 3 rows of creaBase and the 50 new ones make 53.
    ASSERT_TRUE(QFile::copy(ruta, Ruta("copia.mdb")));
    BDatos copia;
    ASSERT_EQ(copia.AbrirGrupo(Ruta("copia.mdb"), false), 1);
    EXPECT_EQ(cuenta(copia, "SELECT * FROM T"), 53);
    // The dynaset outlives its connection, and an edit through it must raise an error. Any of the
    // three calls may be the one that does.
    EXPECT_NE(numeroError([&] {
                  rs.Edit();
                  rs.SetField("N", 1);
                  rs.Update();
              }),
              0);
}

// A LIKE whose pattern begins with fixed characters also gets a range that an
// index serves; the rows must be exactly those of Jet's LIKE, with case,
// accents, ñ, signs next to the bounds and characters that fold to ASCII.
TEST_F(PruebaBDatos, PatronesConPrefijoDanLasFilasDeJet)
{
    const QString ruta = Ruta("p.mdb");
    ASSERT_TRUE(BDatos::CreaBaseDatos(ruta));
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
    bd.Ejecutar("CREATE TABLE P (ID COUNTER, C TEXT(30), N LONG)");
    bd.Ejecutar("CREATE INDEX IX_C ON P (C)");
    const QStringList textos{
        "13-001-A", "13-001", "13-0019", "13-002", "13-00", "13-001-b", "13_001", "abc", "ABD", "Abc-x",
        QString::fromUtf8("ábc"), QString::fromUtf8("ñu"), QString::fromUtf8("Ñandú"), "nu", "o", "K1",
        QString::fromUtf8("\u212A1"), "k2", "l", "O'Donnell", "o'd", "~x", "}", "{a", "@b", "Ab", "a", "", "[x",
        "x[y", "Tratfa0", "TRATFP1", "tratf", "TRATG", "trat", "TRATE9"};
    QList<QVariant> valores;
    for (const QString &t : textos)
        valores << t;
    // A Null goes last, after the empty text, to tell the two apart.
    valores << QVariant();
    const QList<int> numeros{13001, 130, 2023, 2, 0};
    for (int i = 0; i < valores.size(); ++i) {
        Recordset rs = bd.AbreDynamic("SELECT * FROM P WHERE 1 = 0");
        rs.AddNew();
        rs.SetField("C", valores[i]);
        rs.SetField("N", numeros[i % numeros.size()]);
        rs.Update();
    }
    const QStringList patrones{"13-001*", "13-00?", "13-001", "13-00#*", "ab*", "AB*", QString::fromUtf8("á*"),
                               QString::fromUtf8("ñ*"), "n*", "k*", "K1", "o'd*", "~*", "{*", "}", "@*", "a",
                               "", "13_*", "[x*", "x[*", "TRATF*", "trat?a0", "*a", "TRATE*", "O*"};
    const auto ids = [&](const QString &sql) {
        QStringList r;
        for (Recordset rs = bd.AbreStatic(sql); !rs.Eof(); rs.MoveNext())
            r << rs.Field(0).toString();
        return r.join(',');
    };
    // The expected rows come from JetFunciones::Like applied in memory to each value, and the
    // query must give the same IDs. For "13-001*" they are 1, 2, 3 and 6: "13-001-A", "13-001",
    // "13-0019" and "13-001-b".
    for (const QString &patron : patrones) {
        SCOPED_TRACE(patron.toStdString());
        QStringList si, no, numero;
        for (int i = 0; i < valores.size(); ++i) {
            const QString id = QString::number(i + 1);
            // The Null goes into neither list, since both LIKE and NOT LIKE on Null give Null and
            // the row is left out of both queries.
            if (!valores[i].isNull())
                (JetFunciones::Like(valores[i].toString(), patron) ? si : no) << id;
            // A number is matched by its decimal text, so the LIKE on the column N has to do the
            // same.
            if (JetFunciones::Like(QString::number(numeros[i % numeros.size()]), patron))
                numero << id;
        }
        QString lit = patron;
        // Doubles the quotes inside the SQL literal: the pattern o'd* becomes 'o''d*'.
        lit = "'" + lit.replace("'", "''") + "'";
        EXPECT_EQ(ids("SELECT ID FROM P WHERE C LIKE " + lit + " ORDER BY ID").toStdString(), si.join(',').toStdString());
        // The negation would show a range that drops rows it should not, and here the column is
        // also written with its table name.
        EXPECT_EQ(ids("SELECT ID FROM P WHERE NOT (P.C LIKE " + lit + ") ORDER BY ID").toStdString(),
                  no.join(',').toStdString());
        EXPECT_EQ(ids("SELECT ID FROM P WHERE N LIKE " + lit + " ORDER BY ID").toStdString(),
                  numero.join(',').toStdString());
    }
    // The range is there for the index to serve it.
    Recordset plan = bd.AbreStatic("EXPLAIN QUERY PLAN SELECT ID FROM P WHERE C LIKE '13-001*'");
    ASSERT_FALSE(plan.Eof());
    EXPECT_TRUE(plan.Field(plan.FieldCount() - 1).toString().contains("INDEX P_IX_C (C>? AND C<?)"))
        << plan.Field(plan.FieldCount() - 1).toString().toStdString();
}

// Columns, existence of tables, lookups and prepared statements are remembered; a
// change of the schema, made here or by another connection, renews them.
TEST_F(PruebaBDatos, CambioDeEsquemaRenuevaLoRecordado)
{
    const QString ruta = creaBase();
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
    // These reads come before the change on purpose: they leave columns, tables, statements and a
    // lookup remembered, and the same calls are repeated once the other connection has altered the
    // schema. The lookup of Z returns false, as that column does not exist yet.
    EXPECT_EQ(bd.Columnas("T").size(), 7);
    EXPECT_FALSE(bd.ExisteTabla("U"));
    EXPECT_EQ(bd.AbreStatic("SELECT * FROM T").FieldCount(), 7);
    EXPECT_EQ(bd.AbreStatic("SELECT * FROM T WHERE COD = ?", {"002"}).Field("NOMBRE").toString(), "olivo");
    QVariant z;
    EXPECT_FALSE(bd.ValorDeTabla("T", {"COD"}, {"002"}, "Z", z));

    BDatos otra;
    ASSERT_EQ(otra.AbrirGrupo(ruta, false), 1);
    otra.Ejecutar("ALTER TABLE T ADD COLUMN Z TEXT(5)");
    otra.Ejecutar("CREATE TABLE U (A LONG)");
    otra.Ejecutar("UPDATE T SET Z = 'z' WHERE COD = '002'");
    otra.Cerrar();

    EXPECT_TRUE(bd.Columnas("T").contains("Z"));
    EXPECT_TRUE(bd.ExisteColumna("T", "z"));
    EXPECT_TRUE(bd.ExisteTabla("U"));
    EXPECT_EQ(bd.AbreStatic("SELECT * FROM T").FieldCount(), 8);
    EXPECT_EQ(bd.AbreStatic("SELECT * FROM T WHERE COD = ?", {"002"}).Field("Z").toString(), "z");
    EXPECT_TRUE(bd.ValorDeTabla("T", {"cod"}, {"002"}, "z", z));
    EXPECT_EQ(z.toString(), "z");
    // A table made again by another connection with other columns: the
    // kinds of the fields are the new table's, for a value and for a record set.
    bd.Ejecutar("INSERT INTO U (A) VALUES (7)");
    QVariant u;
    ASSERT_TRUE(bd.UltimoValor("SELECT * FROM U", {}, u));
    EXPECT_EQ(u.typeId(), QMetaType::Int);
    EXPECT_EQ(bd.AbreStatic("SELECT * FROM U").FieldName(0), "A");
    ASSERT_EQ(otra.AbrirGrupo(ruta, false), 1);
    otra.Ejecutar("DROP TABLE U");
    // The first column of U changes from A LONG to F DATETIME while the text of the query stays
    // the same. The first field must now be a date, so a kind remembered with the old statement
    // would be caught here.
    otra.Ejecutar("CREATE TABLE U (F DATETIME, A LONG)");
    otra.Ejecutar("INSERT INTO U (F, A) VALUES (#01/31/2020#, 8)");
    otra.Cerrar();
    ASSERT_TRUE(bd.UltimoValor("SELECT * FROM U", {}, u));
    EXPECT_EQ(u.typeId(), QMetaType::QDateTime);
    EXPECT_EQ(u.toDate(), QDate(2020, 1, 31));
    Recordset rsU = bd.AbreStatic("SELECT * FROM U");
    EXPECT_EQ(rsU.FieldCount(), 2);
    EXPECT_EQ(rsU.Field("A").toInt(), 8);
    EXPECT_EQ(rsU.Field(0).toDate(), QDate(2020, 1, 31));

    bd.EliminaTabla("U");
    EXPECT_FALSE(bd.ExisteTabla("U"));
    // For a table that no longer exists the list of columns is empty, and no error is raised.
    EXPECT_TRUE(bd.Columnas("U").isEmpty());
}

// The data version stays while nothing is written and changes with a write
// here, a write by another connection (seen from the next read) and a reopening.
TEST_F(PruebaBDatos, LaVersionDeLosDatosCambiaConCadaEscritura)
{
    const QString ruta = creaBase();
    BDatos bd;
    // Without an open base the version is 0, a value that an open one does not give here.
    EXPECT_EQ(bd.VersionDatos(), 0u);
    ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
    quint64 v = bd.VersionDatos();
    EXPECT_NE(v, 0u);
    cuenta(bd, "SELECT * FROM T");
    EXPECT_EQ(bd.VersionDatos(), v);
    bd.Ejecutar("UPDATE T SET N = 7 WHERE COD = '001'");
    EXPECT_NE(bd.VersionDatos(), v);
    v = bd.VersionDatos();

    BDatos otra;
    ASSERT_EQ(otra.AbrirGrupo(ruta, false), 1);
    otra.Ejecutar("UPDATE T SET N = 8 WHERE COD = '001'");
    otra.Cerrar();
    // This read comes before the version is compared because the write of the other connection is
    // noticed when something is read.
    EXPECT_EQ(cuenta(bd, "SELECT * FROM T WHERE N = 8"), 1);
    EXPECT_NE(bd.VersionDatos(), v);
    v = bd.VersionDatos();

    bd.Cerrar();
    ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
    // Nothing was written between the two versions. The number still has to differ, so that what
    // was kept from before the close is not taken as current.
    EXPECT_NE(bd.VersionDatos(), v);
}

// Values bound to "?" markers: text with quotes, numbers, Null; a wrong
// number of values is refused.
TEST_F(PruebaBDatos, ConsultaConValores)
{
    const QString ruta = creaBase();
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
    bd.Ejecutar("UPDATE T SET NOMBRE = 'O''Donnell' WHERE COD = '003'");
    // Prepared statements are remembered, so the second round runs the same texts again with
    // values bound anew; nothing of the first round may remain.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        EXPECT_EQ(bd.AbreStatic("SELECT COD FROM T WHERE NOMBRE = ?", {"o'donnell"}).Field(0).toString(), "003");
        // The markers take the values in order: N = 2 finds 002 and the name finds 001, which
        // makes two rows.
        EXPECT_EQ(bd.AbreStatic("SELECT COD FROM T WHERE N = ? OR NOMBRE = ?", {2, QString::fromUtf8("ÑANDÚ")})
                      .RecordCount(), 2);
        // As in SQL, a comparison with a bound Null is not true for any row. Finding Nulls takes
        // Is Null.
        EXPECT_TRUE(bd.AbreStatic("SELECT COD FROM T WHERE NOMBRE = ?", {QVariant()}).Eof());
    }
    EXPECT_EQ(numeroError([&] { bd.AbreStatic("SELECT COD FROM T WHERE N = ?", {}); }), 3061);
}

// A single value read without a record set is the first field of the
// record set's last row, of the same kind.
TEST_F(PruebaBDatos, UnValorSueltoEsElDeLaUltimaFilaDeSuConsulta)
{
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(creaBase(), false), 1);
    const struct {
        const char *sql;
        QVariantList valores;
    } casos[] = {
        {"SELECT NOMBRE FROM T WHERE COD = ?", {"001"}},
        {"SELECT NOMBRE FROM T WHERE COD = ?", {"003"}},    // Null
        {"SELECT N FROM T WHERE N >= ? ORDER BY N", {2}},  // the last of two rows
        {"SELECT X FROM T WHERE COD = ?", {"001"}},
        {"SELECT F FROM T WHERE COD = ?", {"001"}},
        {"SELECT S FROM T WHERE COD = ?", {"002"}},
        {"SELECT N * 2 AS D FROM T WHERE NOMBRE = ?", {QString::fromUtf8("ñandú")}},
        {"SELECT COD, N FROM T WHERE N = ?", {2}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.sql);
        Recordset rs = bd.AbreStatic(QString::fromUtf8(c.sql), c.valores);
        rs.MoveLast();
        // Starts with a value that no case returns, so a call that leaves it untouched is noticed.
        QVariant v(QStringLiteral("antes"));
        EXPECT_TRUE(bd.UltimoValor(QString::fromUtf8(c.sql), c.valores, v));
        // The kind is compared on its own because two variants of different numeric kinds can
        // still be equal.
        EXPECT_EQ(v.typeId(), rs.Field(0).typeId());
        EXPECT_EQ(v, rs.Field(0));
    }
    QVariant v(1);
    // No row gives false and a null v, while a row whose field is Null, such as 003 above, gives
    // true. The result is therefore what tells the two apart.
    EXPECT_FALSE(bd.UltimoValor(QStringLiteral("SELECT NOMBRE FROM T WHERE COD = ?"), {"009"}, v));
    EXPECT_TRUE(v.isNull());
    EXPECT_EQ(numeroError([&] { bd.UltimoValor(QStringLiteral("SELECT NOMBRE FROM T WHERE COD = ?"), {}, v); }), 3061);
    EXPECT_EQ(numeroError([&] { bd.UltimoValor(QStringLiteral("SELECT NOEXISTE FROM T WHERE COD = ?"), {"001"}, v); }),
              3061);
}

} // namespace

TEST_F(PruebaBDatos, ValoresEnlazados)
{
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(creaBase(), false), 1);
    // A value is only ever a value: quotes, wildcards and SQL text match themselves.
    for (const char *valor : {"x' OR '1'='1", "*", "0%"})
        EXPECT_EQ(bd.AbreStatic(QStringLiteral("SELECT * FROM T WHERE NOMBRE = ?"), {QString::fromUtf8(valor)})
                      .RecordCount(),
                  0)
            << valor;
    // Text is compared as Jet does (ñ and case folded).
    EXPECT_EQ(bd.AbreStatic(QStringLiteral("SELECT * FROM T WHERE NOMBRE = ? AND N = ?"), {QStringLiteral("ÑANDÚ"), 1})
                  .RecordCount(),
              1);
    // Values are bound in the order of the markers, across SET and WHERE alike, and the quote in
    // the name needs no doubling.
    bd.Ejecutar(QStringLiteral("UPDATE T SET NOMBRE = ? WHERE COD = ?"), {QStringLiteral("O'Neil"), QStringLiteral("002")});
    bd.Ejecutar(QStringLiteral("UPDATE T SET X = ? WHERE COD = ?"), {QVariant(), QStringLiteral("001")});
    // A dynaset opened with a bound value can be edited like another, and its Update must reach
    // just the row that was found.
    Recordset rs = bd.AbreDynamic(QStringLiteral("SELECT * FROM T WHERE NOMBRE = ?"), {QStringLiteral("O'Neil")});
    ASSERT_EQ(rs.RecordCount(), 1);
    rs.Edit();
    rs.SetField(QStringLiteral("N"), 20);
    rs.Update();
    EXPECT_EQ(cuenta(bd, QStringLiteral("SELECT * FROM T WHERE N = 20 AND COD = '002'")), 1);
    // A bound Null is stored as Null: 001 has just lost its X, 002 was created with Null and 003
    // without a value, so all three rows match.
    EXPECT_EQ(cuenta(bd, QStringLiteral("SELECT * FROM T WHERE X Is Null")), 3);
    // A refused statement raises the engine's number and changes nothing.
    EXPECT_EQ(numeroError([&] {
                  // Would give 003 the code of 001, which the unique index refuses with 3022. The
                  // row must still be found under its old code afterwards.
                  bd.Ejecutar(QStringLiteral("UPDATE T SET COD = ? WHERE COD = ?"), {QStringLiteral("001"), QStringLiteral("003")});
              }),
              3022);
    EXPECT_EQ(cuenta(bd, QStringLiteral("SELECT * FROM T WHERE COD = '003'")), 1);
    bd.Cerrar();
}
