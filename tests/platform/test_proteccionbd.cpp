#include "entornoprueba.h"
#include "huellas.h"

#include "platform/ajustes.h"
#include "platform/bdatos.h"
#include "platform/comprobacionaparte.h"
#include "platform/conexion.h"
#include "platform/errorbd.h"
#include "platform/jetfunciones.h"
#include "platform/mensajes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <functional>

#include <sqlite3.h>
#include <unistd.h>

namespace {

class ProteccionBD : public EntornoPrueba
{
protected:
    // A database with a table T (COD unique, NOMBRE) of `filas` rows, closed.
    QString creaBase(const QString &ruta, int filas = 3)
    {
        EXPECT_TRUE(QDir().mkpath(QFileInfo(ruta).absolutePath()));
        EXPECT_TRUE(BDatos::CreaBaseDatos(ruta));
        BDatos bd;
        EXPECT_EQ(bd.AbrirGrupo(ruta, false), 1);
        bd.Ejecutar("CREATE TABLE T (COD TEXT(10) NOT NULL, NOMBRE TEXT(200))");
        bd.Ejecutar("CREATE UNIQUE INDEX IX_COD ON T (COD)");
        bd.BeginTrans();
        for (int i = 1; i <= filas; ++i)
            bd.Ejecutar(QStringLiteral("INSERT INTO T (COD, NOMBRE) VALUES ('%1', '%2')")
                            .arg(i, 3, 10, QLatin1Char('0'))
                            .arg(QString(150, QLatin1Char('a' + i % 26))));
        bd.CommitTrans();
        bd.Cerrar();
        return ruta;
    }

    static ErrorBD error(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const ErrorBD &e) {
            return e;
        }
        return ErrorBD(0, QString());
    }

    static QString valor(BDatos &bd, const QString &sql)
    {
        Recordset rs = bd.AbreStatic(sql);
        return rs.Eof() ? QStringLiteral("<ninguna>") : rs.Field(0).toString();
    }
};

} // namespace

TEST_F(ProteccionBD, FicheroQueNoEsBaseSeRechazaSinEscribirlo)
{
    struct Caso {
        const char *nombre;
        QByteArray contenido;
    };
    const Caso casos[] = {
        {"vacia.mdb", QByteArray()},
        {"texto.mdb", QByteArray("Esto no es una base de datos\r\n")},
        {"corta.mdb", QByteArray("SQLite format")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString carpeta = Ruta(QString::fromLatin1(c.nombre) + QStringLiteral(".d"));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        const QString ruta = carpeta + QLatin1Char('/') + QString::fromLatin1(c.nombre);
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contenido);
        f.close();
        const QMap<QString, QString> antes = HuellasCarpeta(carpeta);
        LimpiaMensajes();
        BDatos bd;
        EXPECT_EQ(bd.Abrir(ruta, QString()), 0);
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados().at(0).texto, QStringLiteral("Formato de base de datos no reconocido '%1'.").arg(ruta));
        EXPECT_EQ(bd.AbrirGrupo(ruta, false), 0);
        EXPECT_FALSE(bd.EstaAbierta());
        EXPECT_EQ(HuellasCarpeta(carpeta), antes);
        EXPECT_EQ(QFileInfo(ruta).size(), c.contenido.size());
        // Opened as the working copy of a file the user chose, the message
        // names the chosen file.
        LimpiaMensajes();
        const QString elegido = Ruta(QStringLiteral("elegido/") + QString::fromLatin1(c.nombre));
        EXPECT_EQ(bd.AbrirCopia(ruta, elegido), 0);
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados().at(0).texto,
                  QStringLiteral("Formato de base de datos no reconocido '%1'.").arg(elegido));
    }
}

TEST_F(ProteccionBD, NombreQueNoEsColumnaEsUnErrorNoUnTexto)
{
    const QString ruta = creaBase(Ruta(QStringLiteral("a.mdb")));
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
    const char *sentencias[] = {
        "SELECT [NOEXISTE] FROM T",
        "SELECT COD FROM T WHERE [NOEXISTE] = 'NOEXISTE'",
        "UPDATE T SET NOMBRE = 'x' WHERE [NOEXISTE] = 'NOEXISTE'",
        "DELETE * FROM T WHERE [NO EXISTE] = 'NO EXISTE'",
    };
    for (const char *sql : sentencias) {
        SCOPED_TRACE(sql);
        const ErrorBD e = error([&] {
            if (QByteArray(sql).startsWith("SELECT"))
                bd.AbreStatic(QString::fromLatin1(sql));
            else
                bd.Ejecutar(QString::fromLatin1(sql));
        });
        EXPECT_EQ(e.Number(), 3061);
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("Pocos parámetros. Se esperaba 1.")));
    }
    EXPECT_EQ(valor(bd, QStringLiteral("SELECT Count(*) FROM T WHERE NOMBRE = 'x'")), QStringLiteral("0"));
    EXPECT_EQ(valor(bd, QStringLiteral("SELECT Count(*) FROM T")), QStringLiteral("3"));
    // Double-quoted texts of the Jet dialect stay texts; real names in brackets are names.
    EXPECT_EQ(valor(bd, QStringLiteral("SELECT \"NOEXISTE\" FROM T")), QStringLiteral("NOEXISTE"));
    EXPECT_EQ(valor(bd, QStringLiteral("SELECT [COD] FROM T WHERE [COD] = \"002\"")), QStringLiteral("002"));
}

// A page overwritten: the open finds it, nothing is written, and the user is
// told in Spanish; also when the damage is only met after the open.
TEST_F(ProteccionBD, BaseDanadaNoSeEscribe)
{
    for (const bool trasAbrir : {false, true}) {
        SCOPED_TRACE(trasAbrir ? "dañada con la base abierta" : "dañada antes de abrir");
        const QString carpeta = Ruta(trasAbrir ? QStringLiteral("tras") : QStringLiteral("antes"));
        const QString ruta = creaBase(carpeta + QStringLiteral("/d.mdb"), 400);
        // A file checked whole before and apparently not changed since is
        // not checked again: the damage shows only when the page is read.
        const QDateTime hora = QFileInfo(ruta).lastModified();
        if (trasAbrir) {
            BDatos previa;
            ASSERT_EQ(previa.AbrirGrupo(ruta, false), 1);
            previa.Cerrar();
        }
        {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            const qint64 pagina = 4096;
            ASSERT_GT(f.size(), 6 * pagina);
            f.seek(f.size() - 2 * pagina);
            f.write(QByteArray(int(pagina), '\x55'));
            f.flush();
            if (trasAbrir)
                f.setFileTime(hora, QFileDevice::FileModificationTime);
        }
        const QMap<QString, QString> antes = HuellasCarpeta(carpeta);
        BDatos bd;
        ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
        if (trasAbrir) {
            EXPECT_FALSE(bd.Danada());
            const ErrorBD e = error([&] { bd.AbreStatic(QStringLiteral("SELECT * FROM T ORDER BY COD")); });
            EXPECT_EQ(e.Number(), ErrorBD::BDDanada);
        }
        EXPECT_TRUE(bd.Danada());
        EXPECT_TRUE(bd.SoloLectura());
        for (const char *sql : {"INSERT INTO T (COD, NOMBRE) VALUES ('999', 'nueva')", "DELETE * FROM T",
                                "UPDATE T SET NOMBRE = 'x'", "CREATE TABLE U (A LONG)"}) {
            SCOPED_TRACE(sql);
            const ErrorBD e = error([&] { bd.Ejecutar(QString::fromLatin1(sql)); });
            EXPECT_EQ(e.Number(), ErrorBD::BDDanada);
            EXPECT_EQ(e.Description(), QStringLiteral("La base de datos '%1' está dañada. No se guardará nada en ella; "
                                                      "restaure una copia de seguridad.").arg(ruta));
            EXPECT_FALSE(e.Detalle().isEmpty());
        }
        bd.Cerrar();
        EXPECT_EQ(HuellasCarpeta(carpeta), antes);
    }
}

// The whole-file check of a start is left out only for a file this program
// closed whole and nothing changed since: a page rewritten in place (same
// size), a log beside it or other settings bring the check back, and the
// damage is found at the open.
TEST_F(ProteccionBD, SoloElArchivoCerradoSanoSeAbreSinComprobar)
{
    const QString ruta = creaBase(Ruta(QStringLiteral("c.mdb")), 400);
    EXPECT_TRUE(CerradaSana(ruta));
    {
        BDatos bd;
        ASSERT_EQ(bd.AbrirLectura(ruta, false), 1);
        EXPECT_TRUE(CerradaSana(ruta)) << "leída sin cambiarla";
        bd.Cerrar();
    }
    QFile::copy(ruta, ruta + QStringLiteral("-wal"));
    EXPECT_FALSE(CerradaSana(ruta)) << "con un registro de cambios al lado";
    QFile::remove(ruta + QStringLiteral("-wal"));
    EXPECT_TRUE(CerradaSana(ruta));
    const QString carpetaAjustes = Ajustes::Carpeta();
    Ajustes::FijaCarpeta(Ruta(QStringLiteral("otros")));
    EXPECT_FALSE(CerradaSana(ruta)) << "otros ajustes";
    Ajustes::FijaCarpeta(carpetaAjustes);
    const qint64 tamano = QFileInfo(ruta).size();
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(f.size() - 2 * 4096);
        f.write(QByteArray(4096, '\x55'));
    }
    ASSERT_EQ(QFileInfo(ruta).size(), tamano);
    EXPECT_FALSE(CerradaSana(ruta));
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
    EXPECT_TRUE(bd.Danada());
    bd.Cerrar();
    EXPECT_FALSE(CerradaSana(ruta)) << "una base dañada no se anota";
}

// The whole-file check of a start left for after the open: the file opens
// unchecked; a whole one is then noted as closed whole. A damaged one turns
// Danada and its owner is told once; what was written meanwhile, more than
// the log usually holds before it goes into the file, never reaches the file,
// also when the database is closed before the check ran.
TEST_F(ProteccionBD, ComprobacionDejadaParaDespuesDeAbrir)
{
    const auto espera = [](BDatos &bd) {
        QElapsedTimer t;
        t.start();
        while (ComprobacionPendiente(bd) && t.elapsed() < 20000) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        return !ComprobacionPendiente(bd);
    };
    // About 1,200 pages of changes in one commit.
    const auto escribeMucho = [](BDatos &bd) {
        bd.BeginTrans();
        for (int i = 0; i < 30000; ++i)
            bd.Ejecutar(QStringLiteral("INSERT INTO T (COD, NOMBRE) VALUES (?, ?)"),
                        {QStringLiteral("n%1").arg(i, 6, 10, QLatin1Char('0')), QString(150, QLatin1Char('n'))});
        bd.CommitTrans();
    };

    {
        SCOPED_TRACE("entera");
        const QString ruta = creaBase(Ruta(QStringLiteral("entera.mdb")), 400);
        {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
        }
        ASSERT_FALSE(CerradaSana(ruta));
        BDatos bd;
        {
            const SinEsperarComprobacion sinEsperar;
            ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
        }
        EXPECT_FALSE(bd.Danada());
        int avisos = 0;
        QObject dueno;
        ComprobarDespues(bd, &dueno, [&] { ++avisos; });
        EXPECT_TRUE(ComprobacionPendiente(bd));
        ASSERT_TRUE(espera(bd));
        EXPECT_EQ(avisos, 0);
        EXPECT_FALSE(bd.Danada());
        escribeMucho(bd);
        bd.Cerrar();
        EXPECT_TRUE(CerradaSana(ruta));
        EXPECT_FALSE(QFile::exists(ruta + QStringLiteral("-wal")));
    }
    for (const bool comprobada : {true, false}) {
        SCOPED_TRACE(comprobada ? "dañada, comprobada abierta" : "dañada, cerrada antes de comprobar");
        const QString ruta = creaBase(Ruta(QStringLiteral("danada%1.mdb").arg(int(comprobada))), 400);
        {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek(5 * 4096);
            f.write(QByteArray(4096, '\x55'));
        }
        const QString huella = Huella(ruta);
        BDatos bd;
        {
            const SinEsperarComprobacion sinEsperar;
            ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
        }
        EXPECT_FALSE(bd.Danada());
        escribeMucho(bd);
        EXPECT_EQ(Huella(ruta), huella);
        if (comprobada) {
            int avisos = 0;
            QObject dueno;
            ComprobarDespues(bd, &dueno, [&] { ++avisos; });
            ASSERT_TRUE(espera(bd));
            EXPECT_EQ(avisos, 1);
            EXPECT_TRUE(bd.Danada());
            EXPECT_TRUE(bd.SoloLectura());
            EXPECT_EQ(error([&] { bd.Ejecutar(QStringLiteral("DELETE * FROM T")); }).Number(), ErrorBD::BDDanada);
        }
        bd.Cerrar();
        EXPECT_EQ(Huella(ruta), huella);
        EXPECT_FALSE(CerradaSana(ruta));
    }
}

// A file or folder that cannot be written: the database opens read-only,
// reads, refuses every change with a Spanish text, and leaves no file beside
// it. Root writes past file rights, so as root only the immutable flag (where
// the file system allows it) makes a file unwritable.
TEST_F(ProteccionBD, BaseQueNoSePuedeEscribirSeAbreDeSoloLectura)
{
    enum Forma { ArchivoInmutable, CarpetaInmutable, CarpetaSinPermiso };
    int probados = 0;
    for (const Forma forma : {ArchivoInmutable, CarpetaInmutable, CarpetaSinPermiso}) {
        SCOPED_TRACE(int(forma));
        const QString carpeta = Ruta(QStringLiteral("f%1").arg(int(forma)));
        const QString ruta = creaBase(carpeta + QStringLiteral("/s.mdb"));
        RestauraEscritura restaura{forma == ArchivoInmutable ? ruta : carpeta};
        if (forma == CarpetaSinPermiso) {
            if (::geteuid() == 0)
                continue;
            ASSERT_TRUE(QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else {
            restaura.inmutable = FijaInmutable(restaura.ruta, true);
            if (!restaura.inmutable)
                continue;
        }
        ++probados;
        const QMap<QString, QString> antes = HuellasCarpeta(carpeta);
        BDatos bd;
        ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
        EXPECT_TRUE(bd.SoloLectura());
        EXPECT_FALSE(bd.Danada());
        EXPECT_EQ(valor(bd, QStringLiteral("SELECT COD FROM T WHERE COD = '002'")), QStringLiteral("002"));
        const ErrorBD e = error([&] { bd.Ejecutar(QStringLiteral("UPDATE T SET NOMBRE = 'x'")); });
        EXPECT_EQ(e.Number(), ErrorBD::NoActualizable);
        EXPECT_EQ(e.Description(), QStringLiteral("No se puede actualizar. La base de datos '%1' es de solo lectura.").arg(ruta));
        Recordset rs = bd.AbreDynamic(QStringLiteral("SELECT * FROM T WHERE COD = '001'"));
        rs.Edit();
        rs.SetField(QStringLiteral("NOMBRE"), QStringLiteral("y"));
        EXPECT_EQ(error([&] { rs.Update(); }).Number(), ErrorBD::NoActualizable);
        bd.Cerrar();
        EXPECT_EQ(HuellasCarpeta(carpeta), antes);
    }
    if (probados == 0)
        GTEST_SKIP() << "sin forma de hacer un fichero no escribible aquí";
}

// Engine failures reach the user in Spanish, with the engine's own text
// only as the detail.
TEST_F(ProteccionBD, ErroresDelMotorEnCastellano)
{
    const QString ruta = creaBase(Ruta(QStringLiteral("a.mdb")));
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
    struct Caso {
        const char *sql;
        int numero;
        const char *texto;
    };
    const Caso casos[] = {
        {"INSERT INTO T (COD, NOMBRE) VALUES ('001', 'otra')", 3022, nullptr},
        {"SELECT NOEXISTE(COD) FROM T", 3085, "Función 'NOEXISTE' no definida en la expresión."},
        {"SELECT COD FROM T, T AS T2 WHERE T.COD = T2.COD AND NOMBRE = 'a'", 3079, nullptr},
        {"SELECT COD FROM T WHERE", 3075, nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        const ErrorBD e = error([&] {
            if (QByteArray(c.sql).startsWith("SELECT"))
                bd.AbreStatic(QString::fromUtf8(c.sql));
            else
                bd.Ejecutar(QString::fromUtf8(c.sql));
        });
        EXPECT_EQ(e.Number(), c.numero);
        if (c.texto) {
            EXPECT_EQ(e.Description(), QString::fromUtf8(c.texto));
        }
        EXPECT_FALSE(e.Detalle().isEmpty());
        EXPECT_FALSE(e.Description().contains(e.Detalle())) << e.Description().toStdString();
    }
    // A full disk, made by a file that may not grow.
    bd.Ejecutar(QStringLiteral("PRAGMA max_page_count = 1"));
    const ErrorBD lleno = error([&] {
        for (int i = 0; i < 200; ++i)
            bd.Ejecutar(QStringLiteral("INSERT INTO T (COD, NOMBRE) VALUES ('L%1', '%2')").arg(i).arg(QString(200, QLatin1Char('z'))));
    });
    EXPECT_EQ(lleno.Number(), ErrorBD::SinEspacio);
    EXPECT_EQ(lleno.Description(), QStringLiteral("No hay suficiente espacio en el disco."));
    EXPECT_FALSE(lleno.Detalle().isEmpty());
}

// Another program deletes the row a dynaset shows, and may put another in its
// row number: the change and the delete stop with an error, write nothing,
// and the edit keeps its values.
TEST_F(ProteccionBD, FilaCambiadaPorOtroProgramaNoSeSobrescribe)
{
    struct Caso {
        const char *nombre;
        const char *otro;  // what the other program does to row '002'
        int numero;
    };
    const Caso casos[] = {
        {"borrada", "DELETE FROM T WHERE COD = '002'", ErrorBD::RegistroBorrado},
        {"número reutilizado",
         "DELETE FROM T WHERE COD = '002'; INSERT INTO T (rowid, COD, NOMBRE) VALUES (2, '777', 'de otra parcela')",
         ErrorBD::RegistroCambiado},
    };
    for (const Caso &c : casos) {
        for (const bool borrar : {false, true}) {
            SCOPED_TRACE(std::string(c.nombre) + (borrar ? " / Delete" : " / Update"));
            const QString ruta = creaBase(Ruta(QStringLiteral("%1%2.mdb").arg(c.numero).arg(borrar)));
            BDatos bd;
            ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
            Recordset rs = bd.AbreDynamic(QStringLiteral("SELECT * FROM T WHERE COD = '002'"));
            ASSERT_FALSE(rs.Eof());

            sqlite3 *otro = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &otro), SQLITE_OK);
            JetFunciones::RegistraColacion(otro);
            ASSERT_EQ(sqlite3_exec(otro, c.otro, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(otro);
            sqlite3_close(otro);
            const QString antes = valor(bd, QStringLiteral("SELECT Count(*) & '|' & Max(NOMBRE) FROM T"));

            ErrorBD e(0, QString());
            if (borrar) {
                e = error([&] { rs.Delete(); });
            } else {
                rs.Edit();
                rs.SetField(QStringLiteral("NOMBRE"), QStringLiteral("escrito aquí"));
                e = error([&] { rs.Update(); });
                EXPECT_EQ(rs.EditMode(), Recordset::EnEdicion);
                EXPECT_EQ(rs.Field(QStringLiteral("NOMBRE")).toString(), QStringLiteral("escrito aquí"));
            }
            EXPECT_EQ(e.Number(), c.numero);
            EXPECT_FALSE(e.Description().isEmpty());
            EXPECT_EQ(valor(bd, QStringLiteral("SELECT Count(*) & '|' & Max(NOMBRE) FROM T")), antes);
            EXPECT_EQ(valor(bd, QStringLiteral("SELECT Count(*) FROM T WHERE NOMBRE = 'escrito aquí'")), QStringLiteral("0"));
        }
    }
    // The row as it was read is changed and deleted as before.
    const QString ruta = creaBase(Ruta(QStringLiteral("igual.mdb")));
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
    Recordset rs = bd.AbreDynamic(QStringLiteral("SELECT * FROM T ORDER BY COD"));
    rs.Edit();
    rs.SetField(QStringLiteral("NOMBRE"), QStringLiteral("nuevo"));
    rs.Update();
    rs.AddNew();
    rs.SetField(QStringLiteral("COD"), QStringLiteral("004"));
    rs.Update();
    rs.MoveLast();
    rs.Edit();
    rs.SetField(QStringLiteral("NOMBRE"), QStringLiteral("añadida"));
    rs.Update();
    rs.MoveFirst();
    rs.MoveNext();
    rs.Delete();
    EXPECT_EQ(valor(bd, QStringLiteral("SELECT Count(*) & '|' & Min(NOMBRE) FROM T WHERE COD IN ('001', '004')")),
              QStringLiteral("2|añadida"));
    EXPECT_EQ(valor(bd, QStringLiteral("SELECT Count(*) FROM T")), QStringLiteral("3"));
}

// A writable file opened for reading only: it reads, refuses every change,
// and neither its bytes, its rights nor the folder change.
TEST_F(ProteccionBD, AbiertaSoloParaLeer)
{
    const QString carpeta = Ruta(QStringLiteral("lectura"));
    const QString ruta = creaBase(carpeta + QStringLiteral("/base.mdb"));
    ASSERT_TRUE(QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QFileDevice::Permissions permisos = QFile::permissions(ruta);
    const QMap<QString, QString> antes = HuellasCarpeta(carpeta);
    BDatos bd;
    ASSERT_EQ(bd.AbrirLectura(ruta, false), 1);
    EXPECT_TRUE(bd.SoloLectura());
    EXPECT_EQ(valor(bd, QStringLiteral("SELECT Count(*) FROM T")), QStringLiteral("3"));
    EXPECT_NE(error([&] { bd.Ejecutar(QStringLiteral("DELETE * FROM T")); }).Number(), 0);
    EXPECT_EQ(HuellasCarpeta(carpeta), antes);
    bd.Cerrar();
    EXPECT_EQ(HuellasCarpeta(carpeta), antes);
    EXPECT_EQ(QFile::permissions(ruta), permisos);
    // A missing file fails with the message of AbrirGrupo.
    Mensajes::LimpiaGuion();
    EXPECT_EQ(bd.AbrirLectura(carpeta + QStringLiteral("/no.mdb"), true), 0);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados().at(0).texto, QStringLiteral("Error abriendo base de datos ") + carpeta
                                                     + QStringLiteral("/no.mdb"));
}

// An engine file whose first page was overwritten is damaged, not foreign;
// nothing is written into it or beside it.
TEST_F(ProteccionBD, PrimeraPaginaSobrescritaSeDiceDanada)
{
    const struct {
        const char *nombre;
        qint64 desde, cuantos;
    } casos[] = {
        {"cabecera", 16, 84},    // the page size and the rest of the header
        {"esquema", 100, 3996},  // the schema's page after the header
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString carpeta = Ruta(QString::fromLatin1(c.nombre));
        const QString ruta = creaBase(carpeta + QStringLiteral("/p.mdb"), 50);
        {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek(c.desde);
            f.write(QByteArray(int(c.cuantos), '\x55'));
        }
        const QMap<QString, QString> antes = HuellasCarpeta(carpeta);
        LimpiaMensajes();
        BDatos bd;
        EXPECT_EQ(bd.Abrir(ruta, QString()), 0);
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados().at(0).texto, TextoBDDanada(ruta));
        EXPECT_EQ(HuellasCarpeta(carpeta), antes);
    }
}

// A copy restored over the file while a crash's log is still beside it: the
// log belongs to the file that was there before and is never applied. It is
// set aside under a name that says so, the user is told, and the restored
// copy opens as it is, byte for byte.
TEST_F(ProteccionBD, RegistroAjenoJuntoAUnaCopiaRestauradaNoSeAplica)
{
    const QString carpeta = Ruta(QStringLiteral("restaura"));
    const QString ruta = creaBase(carpeta + QStringLiteral("/r.mdb"), 400);
    const QString respaldo = Ruta(QStringLiteral("respaldo.mdb"));
    ASSERT_TRUE(QFile::copy(ruta, respaldo));
    {
        // The file goes on: its pages are laid out anew...
        BDatos bd;
        ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
        bd.Ejecutar(QStringLiteral("DELETE * FROM T WHERE COD > '150'"));
        bd.Ejecutar(QStringLiteral("UPDATE T SET NOMBRE = 'b' & NOMBRE"));
        bd.Cerrar();
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
        JetFunciones::RegistraColacion(db);
        ASSERT_EQ(sqlite3_exec(db, "VACUUM; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
        // ... and a program that dies leaves its last changes in the log.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(sqlite3_exec(db, "UPDATE T SET NOMBRE = 'c' || NOMBRE; CREATE TABLE U (A TEXT)", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const QString wal = ruta + QStringLiteral("-wal");
    ASSERT_GT(QFileInfo(wal).size(), 0);
    const QString huellaLog = Huella(wal);
    // The user restores the copy over the file.
    ASSERT_TRUE(QFile::remove(ruta));
    ASSERT_TRUE(QFile::copy(respaldo, ruta));
    LimpiaMensajes();
    BDatos bd;
    ASSERT_EQ(bd.Abrir(ruta, QString()), 1);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    const QString apartado = ruta + QStringLiteral("-wal.no-aplicado");
    EXPECT_TRUE(Mensajes::Mostrados().at(0).texto.contains(QDir::toNativeSeparators(apartado)));
    EXPECT_EQ(Mensajes::Mostrados().at(0).estilo, Mensajes::vbExclamation);
    EXPECT_FALSE(bd.Danada());
    EXPECT_EQ(valor(bd, QStringLiteral("SELECT COUNT(*) FROM T")), QStringLiteral("400"));
    EXPECT_FALSE(bd.ExisteTabla(QStringLiteral("U")));
    bd.Cerrar();
    EXPECT_EQ(Huella(ruta), Huella(respaldo));
    EXPECT_EQ(Huella(apartado), huellaLog);
    EXPECT_FALSE(QFileInfo::exists(wal));
    // Opened again, nothing more is said.
    LimpiaMensajes();
    ASSERT_EQ(bd.Abrir(ruta, QString()), 1);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    bd.Cerrar();
}
