/*
 * Runs the database building tool as a separate process on small SQL files and judges it by its
 * exit code, its error output and the database it leaves. Each test writes its scripts with
 * escribe, passes them to construye in the order they must run, and then opens the result with
 * BDatos or checks that no result exists. The cases cover how scripts are split into statements,
 * what a failed build reports and leaves behind, and a database with a key.
 */
#include "entornoprueba.h"

#include "platform/bdatos.h"

#include <QFile>
#include <QProcess>

namespace {

class PruebaMkdb : public EntornoPrueba
{
protected:
    // Writes the bytes as given, without text mode, so a \r\n in a script reaches the tool
    // unchanged. The file is closed on return, before the tool reads it.
    QString escribe(const QString &nombre, const QByteArray &texto)
    {
        const QString ruta = Ruta(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        return ruta;
    }

    // Runs the tool; returns its exit code and keeps its error output.
    int construye(const QString &salida, const QString &clave, const QStringList &sql)
    {
        QProcess p;
        p.start(QStringLiteral(PARVEL_MKDB), QStringList{salida, clave} + sql);
        EXPECT_TRUE(p.waitForFinished(30000));
        // Replaced on each run, so a test must look at it before it calls construye again.
        m_errores = QString::fromUtf8(p.readAllStandardError());
        // A crash gives -1, which can't be taken for the 0 of success.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QString m_errores;
};

} // namespace

TEST_F(PruebaMkdb, SentenciasComentariosYLiterales)
{
    // Semicolons and dashes inside quotes belong to the value, even at a line's end or start;
    // outside them they end a statement or open a comment. The last INSERT has no semicolon and
    // must still run, or the count below would be 2.
    const QString a = escribe(QStringLiteral("a.sql"),
                              "-- tabla de prueba\n"
                              "CREATE TABLE T (\n"
                              "  K TEXT(10),\n"
                              "  -- comentario dentro\n"
                              "  V TEXT(100), N LONG, D DATETIME, S YESNO\n"
                              ");\r\n"
                              "\n"
                              "INSERT INTO T (K, V, N) VALUES ('1', 'con ; al final;\n"
                              "-- no es comentario\n"
                              "segunda línea', 1);\n"
                              "INSERT INTO T (K, V, N) VALUES ('2', 'O''Donnell;', 2);\n"
                              "INSERT INTO T (K, V, N) VALUES ('3', \"doble ; comilla;\", 3)\n");
    const QString salida = Ruta(QStringLiteral("Prueba.MDB"));
    ASSERT_EQ(construye(salida, QStringLiteral("-"), {a}), 0) << qPrintable(m_errores);

    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(salida, false), 1);
    Recordset rs = bd.AbreStatic(QStringLiteral("SELECT * FROM T ORDER BY K"));
    ASSERT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Text(QStringLiteral("V")), QStringLiteral("con ; al final;\n-- no es comentario\nsegunda línea"));
    rs.MoveNext();
    EXPECT_EQ(rs.Text(QStringLiteral("V")), QStringLiteral("O'Donnell;"));
    rs.MoveNext();
    EXPECT_EQ(rs.Text(QStringLiteral("V")), QStringLiteral("doble ; comilla;"));
    bd.Cerrar();
}

TEST_F(PruebaMkdb, FalloConArchivoYLinea)
{
    const QString a = escribe(QStringLiteral("a.sql"), "CREATE TABLE T (K TEXT(10));\n");
    const QString b = escribe(QStringLiteral("b.sql"),
                              "INSERT INTO T (K) VALUES ('1');\n"
                              "\n"
                              "INSERT INTO T (K)\n"
                              "  VALUES ('2', 'sobra');\n");
    const QString salida = Ruta(QStringLiteral("Prueba.MDB"));
    // An earlier output is put in place first: after the failure neither it nor the .part file may
    // remain, although the first script ran well.
    escribe(QStringLiteral("Prueba.MDB"), "anterior");
    EXPECT_NE(construye(salida, QStringLiteral("-"), {a, b}), 0);
    EXPECT_TRUE(m_errores.contains(b + QStringLiteral(":3:"))) << qPrintable(m_errores);
    EXPECT_FALSE(QFile::exists(salida));
    EXPECT_FALSE(QFile::exists(salida + QStringLiteral(".part")));

    // A script that doesn't exist also fails the build and leaves no database.
    EXPECT_NE(construye(salida, QStringLiteral("-"), {Ruta(QStringLiteral("falta.sql"))}), 0);
    EXPECT_FALSE(QFile::exists(salida));
}

TEST_F(PruebaMkdb, ConClave)
{
    const QString a = escribe(QStringLiteral("a.sql"), "CREATE TABLE T (K TEXT(10));\n");
    const QString salida = Ruta(QStringLiteral("Clave.MDB"));
    ASSERT_EQ(construye(salida, QStringLiteral("Clave123"), {a}), 0) << qPrintable(m_errores);
    BDatos bd;
    // The same object is used again after the refused open, so a failed Abrir must leave it able
    // to open the file with the right key.
    EXPECT_EQ(bd.Abrir(salida, QString()), 0);
    EXPECT_EQ(bd.Abrir(salida, QStringLiteral("Clave123")), 1);
    EXPECT_TRUE(bd.ExisteTabla(QStringLiteral("T")));
    bd.Cerrar();
}
