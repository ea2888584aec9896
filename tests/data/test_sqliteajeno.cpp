// The program's databases as other SQLite tools see them: the stock sqlite3
// shell finds every file sound with the program's collation loaded from its
// extension, and without it refuses what needs the collation instead of
// miscounting; what it writes with the extension is where the program's
// indexes look.

#include "entornoprueba.h"

#include "platform/bdatos.h"
#include "platform/recordset.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <sqlite3.h>

namespace {

const QString Extension = QStringLiteral(PARVEL_EXTENSION_JET);

struct Salida {
    bool ok = false; // the shell ended with status 0
    QString texto;   // its output and errors, trimmed
};

// The stock shell on ruta running the statements, with the extension
// loaded first when conExtension.
Salida sqlite3(const QString &ruta, bool conExtension, const QStringList &sentencias)
{
    QStringList args{QStringLiteral("-batch"), QStringLiteral("-bail"), ruta};
    if (conExtension)
        args << QStringLiteral(".load ") + Extension.left(Extension.size() - 3);
    args << sentencias;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("sqlite3"), args);
    if (!p.waitForFinished(60000))
        return {false, QStringLiteral("<sqlite3 no termina>")};
    return {p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
            QString::fromUtf8(p.readAll()).trimmed()};
}

bool refusaPorLaColacion(const Salida &s)
{
    return !s.ok && s.texto.contains(QStringLiteral("no such collation sequence: JET"));
}

class PruebaSqliteAjeno : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            GTEST_SKIP() << "sin sqlite3";
    }

    // The built reference database nombre, copied into the test's folder.
    QString copia(const QString &nombre)
    {
        const QString r = Ruta(nombre);
        EXPECT_TRUE(QFile::copy(QDir(CarpetaProgramaConstruida()).filePath(nombre), r)) << nombre.toStdString();
        QFile::setPermissions(r, QFile::ReadOwner | QFile::WriteOwner);
        return r;
    }

    // Rows of every table, "table=n" each (counted through an index: with
    // the extension).
    static QString cuentas(const QString &ruta)
    {
        QStringList r;
        const Salida tablas = sqlite3(ruta, false,
                                      {QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")});
        for (const QString &t : tablas.texto.split(u'\n', Qt::SkipEmptyParts)) {
            const Salida n = sqlite3(ruta, true, {QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t)});
            r << t + u'=' + n.texto;
        }
        return r.join(u' ');
    }
};

// Every reference database built from data/ is sound to the shell with the
// extension, and without it the check is refused, never reported as damage.
TEST_F(PruebaSqliteAjeno, LasBasesDeReferenciaEstanSanas)
{
    const QDir carpeta(CarpetaProgramaConstruida());
    const QStringList bases = carpeta.entryList({QStringLiteral("*.MDB"), QStringLiteral("*.mdb"), QStringLiteral("*.ejp")},
                                                QDir::Files, QDir::Name);
    EXPECT_EQ(bases.size(), 72);
    for (const QString &b : bases) {
        // A copy: the shell makes log files beside a file it opens, and other
        // test processes copy the built folder meanwhile.
        const QString ruta = copia(b);
        const Salida nombres = sqlite3(ruta, false, {QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%NOCASE%'")});
        EXPECT_EQ(nombres.texto, QStringLiteral("0")) << b.toStdString();
        const Salida con = sqlite3(ruta, true, {QStringLiteral("PRAGMA integrity_check")});
        EXPECT_TRUE(con.ok && con.texto == QLatin1String("ok")) << b.toStdString() << ": " << con.texto.toStdString();
        const Salida sin = sqlite3(ruta, false, {QStringLiteral("PRAGMA integrity_check")});
        EXPECT_TRUE(sin.texto == QLatin1String("ok") || refusaPorLaColacion(sin))
            << b.toStdString() << ": " << sin.texto.toStdString();
    }
}

// Installed as one file in the rollback journal's mode: the shell reads each
// reference database from a folder nobody may write (a write-protected stick,
// the installed share/parvel), while the program's own working copy takes the
// log when it opens it.
TEST_F(PruebaSqliteAjeno, LasBasesDeReferenciaSeLeenDesdeSoloLectura)
{
    const QDir carpeta(CarpetaProgramaConstruida());
    const QStringList bases = carpeta.entryList({QStringLiteral("*.MDB"), QStringLiteral("*.mdb"), QStringLiteral("*.ejp")},
                                                QDir::Files, QDir::Name);
    ASSERT_FALSE(bases.isEmpty());
    const QString protegida = Ruta(QStringLiteral("protegida"));
    ASSERT_TRUE(QDir().mkpath(protegida));
    for (const QString &b : bases) {
        const QString ruta = QDir(protegida).filePath(b);
        ASSERT_TRUE(QFile::copy(carpeta.filePath(b), ruta)) << b.toStdString();
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    QFile::setPermissions(protegida, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    for (const QString &b : bases) {
        const QString ruta = QDir(protegida).filePath(b);
        const Salida s = sqlite3(ruta, true,
                                 {QStringLiteral("PRAGMA journal_mode"), QStringLiteral("PRAGMA integrity_check"),
                                  QStringLiteral("SELECT count(*) > 0 FROM sqlite_master")});
        EXPECT_TRUE(s.ok && s.texto == QLatin1String("delete\nok\n1")) << b.toStdString() << ": " << s.texto.toStdString();
    }
    EXPECT_EQ(QDir(protegida).entryList(QDir::Files).size(), bases.size());
    QFile::setPermissions(protegida, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString trabajo = copia(QStringLiteral("PVLOlivo4.MDB"));
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(trabajo, false), 1);
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(bd.Handle(), "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    bd.Cerrar();
}

// A lookup by an accented name in another case finds the row through the
// index, as the program does; without the extension it is refused.
TEST_F(PruebaSqliteAjeno, BusquedaPorNombreAcentuado)
{
    const QString ruta = copia(QStringLiteral("PVCmn.MDB"));
    const QString busca = QStringLiteral("SELECT CULTIVO FROM z_CultPvlOtros WHERE CULTIVO = 'MAÍZ'");
    EXPECT_EQ(sqlite3(ruta, true, {busca}).texto, QStringLiteral("Maíz"));
    EXPECT_TRUE(sqlite3(ruta, true, {QStringLiteral("EXPLAIN QUERY PLAN ") + busca}).texto.contains(QStringLiteral("INDEX")));
    EXPECT_TRUE(refusaPorLaColacion(sqlite3(ruta, false, {busca})));
}

// A row another tool writes with the extension is where the program's
// indexes look, and one equal to a key under the program's rule is refused
// as the program refuses it; without the extension nothing is written.
TEST_F(PruebaSqliteAjeno, LoQueEscribeOtraHerramientaLoEncuentraElPrograma)
{
    const QString ruta = copia(QStringLiteral("PVCmn.MDB"));
    const QString antes = cuentas(ruta);
    const QString alta = QStringLiteral("INSERT INTO z_CultPvlOtros (NoOrdGrupo, Grupo, NoOrdSubGrupo, SubGrupo, "
                                        "NoOrdenSpp, CULTIVO) VALUES (1, 'Herbáceos', 1, 'Cereales', 99, '%1')");
    EXPECT_TRUE(refusaPorLaColacion(sqlite3(ruta, false, {alta.arg(QStringLiteral("Ñora"))})));
    EXPECT_EQ(cuentas(ruta), antes);
    const Salida doble = sqlite3(ruta, true, {alta.arg(QStringLiteral("MAÍZ"))});
    EXPECT_FALSE(doble.ok);
    EXPECT_TRUE(doble.texto.contains(QStringLiteral("UNIQUE"))) << doble.texto.toStdString();
    EXPECT_TRUE(sqlite3(ruta, true, {alta.arg(QStringLiteral("Ñora"))}).ok);

    BDatos bd;
    ASSERT_EQ(bd.Abrir(ruta, QStringLiteral(PARVEL_CLAVE_AUX)), 1);
    Recordset rs = bd.AbreStatic(QStringLiteral("SELECT CULTIVO FROM z_CultPvlOtros WHERE CULTIVO = 'ñORA'"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Text(QStringLiteral("CULTIVO")), QStringLiteral("Ñora"));
    rs = Recordset();
    bd.Cerrar();
    EXPECT_EQ(sqlite3(ruta, true, {QStringLiteral("PRAGMA integrity_check")}).texto, QStringLiteral("ok"));
}

// A file written when the program's comparison was called NOCASE (the same
// indexes under SQLite's own name) is damaged to the shell; opened by the
// program once, it names JET, keeps every row and is sound to the shell.
TEST_F(PruebaSqliteAjeno, UnArchivoAntiguoSeTraeAlAbrirlo)
{
    const QString ruta = copia(QStringLiteral("PVCmn.MDB"));
    ASSERT_TRUE(sqlite3(ruta, true,
                        {QStringLiteral("PRAGMA writable_schema=ON"),
                         QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, 'COLLATE JET', 'COLLATE NOCASE')"),
                         QStringLiteral("PRAGMA writable_schema=OFF")})
                    .ok);
    const QString antes = cuentas(ruta);
    const Salida danada = sqlite3(ruta, false, {QStringLiteral("PRAGMA integrity_check")});
    ASSERT_NE(danada.texto, QStringLiteral("ok"));
    ASSERT_TRUE(danada.texto.contains(QStringLiteral("index"))) << danada.texto.toStdString();

    {
        BDatos bd;
        ASSERT_EQ(bd.Abrir(ruta, QStringLiteral(PARVEL_CLAVE_AUX)), 1);
        Recordset rs = bd.AbreStatic(QStringLiteral("SELECT CULTIVO FROM z_CultPvlOtros WHERE CULTIVO = 'maíz'"));
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs.Text(QStringLiteral("CULTIVO")), QStringLiteral("Maíz"));
        rs = Recordset();
        bd.Cerrar();
    }
    EXPECT_EQ(sqlite3(ruta, false, {QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%NOCASE%'")}).texto,
              QStringLiteral("0"));
    EXPECT_EQ(cuentas(ruta), antes);
    EXPECT_EQ(sqlite3(ruta, true, {QStringLiteral("PRAGMA integrity_check")}).texto, QStringLiteral("ok"));
    EXPECT_TRUE(refusaPorLaColacion(sqlite3(ruta, false, {QStringLiteral("PRAGMA integrity_check")})));
    EXPECT_EQ(sqlite3(ruta, true, {QStringLiteral("SELECT CULTIVO FROM z_CultPvlOtros WHERE CULTIVO = 'MAÍZ'")}).texto,
              QStringLiteral("Maíz"));
}

// Brought over, a table keeps its counter where it was (past rows deleted),
// and an index or a view that named NOCASE names JET.
TEST_F(PruebaSqliteAjeno, UnArchivoAntiguoConservaContadorIndicesYVistas)
{
    const QString ruta = Ruta(QStringLiteral("antigua.mdb"));
    ASSERT_TRUE(BDatos::CreaBaseDatos(ruta));
    {
        BDatos bd;
        ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
        bd.Ejecutar(QStringLiteral("CREATE TABLE T (ID COUNTER, NOMBRE TEXT(50))"));
        for (const char *n : {"Ñora", "nube", "Árbol"})
            bd.Ejecutar(QStringLiteral("INSERT INTO T (NOMBRE) VALUES ('%1')").arg(QString::fromUtf8(n)));
        bd.Ejecutar(QStringLiteral("DELETE FROM T WHERE ID = 3"));
        bd.Cerrar();
    }
    ASSERT_TRUE(sqlite3(ruta, true,
                        {QStringLiteral("CREATE INDEX Nombre ON T (NOMBRE COLLATE JET DESC)"),
                         QStringLiteral("CREATE VIEW V AS SELECT ID FROM T WHERE NOMBRE = 'ñORA' COLLATE JET"),
                         QStringLiteral("PRAGMA writable_schema=ON"),
                         QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, 'COLLATE JET', 'COLLATE NOCASE')"),
                         QStringLiteral("PRAGMA writable_schema=OFF")})
                    .ok);
    ASSERT_EQ(sqlite3(ruta, false, {QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%COLLATE NOCASE%'")}).texto,
              QStringLiteral("3"));
    {
        BDatos bd;
        ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
        bd.Ejecutar(QStringLiteral("INSERT INTO T (NOMBRE) VALUES ('Zarza')"));
        bd.Cerrar();
    }
    EXPECT_EQ(sqlite3(ruta, false, {QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%NOCASE%'")}).texto,
              QStringLiteral("0"));
    EXPECT_EQ(sqlite3(ruta, true, {QStringLiteral("SELECT group_concat(ID || ':' || NOMBRE, ' ') FROM (SELECT * FROM T ORDER BY ID)")}).texto,
              QStringLiteral("1:Ñora 2:nube 4:Zarza"));
    EXPECT_EQ(sqlite3(ruta, true, {QStringLiteral("PRAGMA integrity_check")}).texto, QStringLiteral("ok"));
    EXPECT_EQ(sqlite3(ruta, true, {QStringLiteral("SELECT ID FROM V")}).texto, QStringLiteral("1"));
    EXPECT_TRUE(sqlite3(ruta, true, {QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Nombre'")})
                    .texto.contains(QStringLiteral("COLLATE JET DESC")));
}

// A database the program makes and fills through its own layer is sound to
// the shell and to Python's sqlite3 module with the extension loaded.
TEST_F(PruebaSqliteAjeno, LoQueEscribeElProgramaLoLeenOtrasHerramientas)
{
    const QString ruta = Ruta(QStringLiteral("operadores.mdb"));
    ASSERT_TRUE(BDatos::CreaBaseDatos(ruta));
    {
        BDatos bd;
        ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
        bd.Ejecutar(QStringLiteral("CREATE TABLE OPERADORES (CODIGO LONG, NOMBRE TEXT(60), CONSTRAINT PK PRIMARY KEY (NOMBRE))"));
        bd.Ejecutar(QStringLiteral("CREATE INDEX Codigo ON OPERADORES (CODIGO, NOMBRE)"));
        for (const char *n : {"Antonio Pérez", "Oscar Paz", "Íñigo Núñez", "zoe"})
            bd.Ejecutar(QStringLiteral("INSERT INTO OPERADORES (CODIGO, NOMBRE) VALUES (1, '%1')").arg(QString::fromUtf8(n)));
        bd.Cerrar();
    }
    EXPECT_EQ(sqlite3(ruta, true, {QStringLiteral("PRAGMA integrity_check")}).texto, QStringLiteral("ok"));
    EXPECT_EQ(sqlite3(ruta, true, {QStringLiteral("SELECT NOMBRE FROM OPERADORES WHERE NOMBRE IN ('ANTONIO PÉREZ', 'oscar paz', 'íñigo núñez') ORDER BY NOMBRE")}).texto,
              QStringLiteral("Antonio Pérez\nÍñigo Núñez\nOscar Paz"));
    EXPECT_TRUE(refusaPorLaColacion(sqlite3(ruta, false, {QStringLiteral("SELECT count(*) FROM OPERADORES WHERE NOMBRE = 'Oscar Paz'")})));

    // Python's module, where it was built able to load extensions.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import sqlite3, sys\n"
                                    "c = sqlite3.connect(sys.argv[1])\n"
                                    "if not hasattr(c, 'enable_load_extension'):\n"
                                    "    print('sin extensiones'); sys.exit(0)\n"
                                    "c.enable_load_extension(True)\n"
                                    "c.load_extension(sys.argv[2])\n"
                                    "print(c.execute('PRAGMA integrity_check').fetchone()[0])\n"
                                    "print(c.execute(\"SELECT count(*) FROM OPERADORES WHERE NOMBRE = 'antonio pérez'\").fetchone()[0])\n"),
                     ruta, Extension});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString salida = QString::fromUtf8(p.readAll()).trimmed();
    if (salida != QLatin1String("sin extensiones")) {
        EXPECT_EQ(salida, QStringLiteral("ok\n1"));
    }
}

} // namespace
