/*
 * Checks how a new crop database is made from an example file, how a database file is copied, and
 * how the program's own database is told apart from the user's. The fixture lays out two folders,
 * "programa" with the .ejp examples and "datos" for the results. Nobody answers dialogs during a
 * test, so the replies are queued in Mensajes and DialogoArchivo before CreaBDCultivo is called.
 * Afterwards the returned text, the recorded messages and dialog calls, and the files on disk are
 * compared.
 */
#include "test_estado_bases.h"

#include "core/creacion.h"
#include "core/cultivoactual.h"
#include "core/estadoinicio.h"

#include "entornoprueba.h"
#include "platform/carpetaprograma.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Saves the two process-wide folder settings that the tests change and restores them in TearDown.
// The expected names, such as Olivo for crop 2, come from the crop tables filled in SetUp.
class PruebaCreacion : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        m_raiz = Globales::RaizBDSistema;
        m_carpetaBD = Globales::CarpetaBD;
        LlenaTablasCultivo();
        m_programa = Ruta("programa");
        QDir().mkpath(m_programa);
        QDir().mkpath(Ruta("datos"));
        CarpetaPrograma::Fija(m_programa);
        Globales::CarpetaBD = Ruta("datos");
    }
    void TearDown() override
    {
        Globales::RaizBDSistema = m_raiz;
        Globales::CarpetaBD = m_carpetaBD;
        EntornoPrueba::TearDown();
    }
    // The example database of a crop, with one parcel row.
    void ejemplo(const QString &clave)
    {
        const QString ruta = m_programa + QStringLiteral("/PVL") + clave.left(5) + QStringLiteral(".ejp");
        ASSERT_TRUE(CreaBD(ruta, {"CREATE TABLE D_PARCELAS (CODIGOPT TEXT(25), DATO1 TEXT(50))",
                                  "INSERT INTO D_PARCELAS VALUES ('41-091-1', 'Ejemplo')"}));
        // Made read-only after the database is written, so that the test can show CreaBDCultivo
        // leaving both the copy and the example writable.
        QFile::setPermissions(ruta, QFileDevice::ReadOwner);
    }
    // Opens, reads and closes the file in one go. If it cannot be opened, the result is a marker
    // row that equals no expected data, so the comparison fails with a readable reason.
    QStringList filasDe(const QString &ruta, const char *sql)
    {
        BDatos bd;
        if (bd.AbrirGrupo(ruta, false) != 1)
            return {QStringLiteral("<no se abre>")};
        const QStringList r = Filas(bd, QString::fromLatin1(sql));
        bd.Cerrar();
        return r;
    }

    QString m_programa, m_raiz, m_carpetaBD;
};

TEST_F(PruebaCreacion, CreaDesdeElEjemploDelCultivo)
{
    ejemplo(QStringLiteral("Olivo"));
    const QString destino = Ruta("datos/Mis olivos.mdb");
    // Both replies must be queued before the call: Yes to the question, then the path for the save
    // dialog that follows it.
    Mensajes::Responde(Mensajes::vbYes);
    DialogoArchivo::RespondeRuta(destino);
    EXPECT_EQ(CreaBDCultivo(nullptr, 2), destino);

    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados()[0].texto,
              QStringLiteral("Pulse SI para crear una nueva Base de Datos de Olivo\ro NO para localizar una base de datos existente "));
    EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbYesNo | Mensajes::vbQuestion));
    ASSERT_EQ(DialogoArchivo::Llamadas().size(), 1);
    EXPECT_EQ(DialogoArchivo::Llamadas()[0].tipo, DialogoArchivo::TipoGuardar);
    EXPECT_EQ(DialogoArchivo::Llamadas()[0].titulo, QStringLiteral("Crear nueva Base de Datos de Olivo"));
    EXPECT_EQ(DialogoArchivo::Llamadas()[0].nombre, QStringLiteral("PVLOlivo.MDB"));
    // The copy is the example, writable, and so is the example now.
    EXPECT_EQ(filasDe(destino, "SELECT * FROM D_PARCELAS"), QStringList({"41-091-1|Ejemplo"}));
    EXPECT_TRUE(QFileInfo(destino).isWritable());
    EXPECT_TRUE(QFileInfo(m_programa + "/PVLOlivo.ejp").isWritable());
    // The copying must leave no file with this suffix beside the finished database.
    EXPECT_FALSE(QFileInfo::exists(destino + ".parvel-copia"));
}

TEST_F(PruebaCreacion, CincoLetrasDeLaClave)
{
    // "Melocoton" (crop 1) gives the stem "PVLMeloc"; "Ajo" (crop 15) "PVLAjo".
    struct Caso {
        short cultivo;
        const char *clave, *propuesto;
    } casos[] = {{1, "Melocoton", "PVLMeloc.MDB"}, {15, "Ajo", "PVLAjo.MDB"}};
    for (const Caso &c : casos) {
        // Clears the records of the previous round; otherwise the second crop would find two
        // dialog calls where exactly one is expected.
        LimpiaMensajes();
        ejemplo(QString::fromLatin1(c.clave));
        Mensajes::Responde(Mensajes::vbYes);
        DialogoArchivo::RespondeRuta(Ruta(QStringLiteral("datos/copia%1.mdb").arg(c.cultivo)));
        EXPECT_EQ(CreaBDCultivo(nullptr, c.cultivo), Ruta(QStringLiteral("datos/copia%1.mdb").arg(c.cultivo)));
        ASSERT_EQ(DialogoArchivo::Llamadas().size(), 1);
        EXPECT_EQ(DialogoArchivo::Llamadas()[0].nombre, QString::fromLatin1(c.propuesto));
    }
}

// The caller tells the outcomes apart by the returned text: "~BUSCAR" to look for an existing
// database, "-1" for a name already taken, and an empty text when the dialog is cancelled.
TEST_F(PruebaCreacion, RespuestasQueNoCrean)
{
    ejemplo(QStringLiteral("Olivo"));
    // Four bytes of plain text stand in for the occupied file, so any overwriting would show when
    // it is read back.
    QFile otra(Ruta("datos/ocupada.mdb"));
    ASSERT_TRUE(otra.open(QIODevice::WriteOnly));
    otra.write("otra");
    otra.close();

    // No: locate an existing one; no dialog.
    Mensajes::Responde(Mensajes::vbNo);
    EXPECT_EQ(CreaBDCultivo(nullptr, 2), QStringLiteral("~BUSCAR"));
    EXPECT_TRUE(DialogoArchivo::Llamadas().isEmpty());

    // A name that is taken: warning and "-1"; the file stays as it was.
    LimpiaMensajes();
    Mensajes::Responde(Mensajes::vbYes);
    DialogoArchivo::RespondeRuta(Ruta("datos/ocupada.mdb"));
    EXPECT_EQ(CreaBDCultivo(nullptr, 2), QStringLiteral("-1"));
    // Entry 0 is the yes/no question, so the warning is entry 1.
    ASSERT_EQ(Mensajes::Mostrados().size(), 2);
    EXPECT_EQ(Mensajes::Mostrados()[1].texto, QStringLiteral("ya existe una base de datos con ese nombre, debe elegir otro"));
    EXPECT_EQ(Mensajes::Mostrados()[1].estilo, int(Mensajes::vbExclamation));
    QFile leida(Ruta("datos/ocupada.mdb"));
    ASSERT_TRUE(leida.open(QIODevice::ReadOnly));
    EXPECT_EQ(leida.readAll(), QByteArray("otra"));

    // A cancelled dialog creates nothing.
    LimpiaMensajes();
    Mensajes::Responde(Mensajes::vbYes);
    // No path was queued this time, which the dialog treats as cancelled.
    EXPECT_EQ(CreaBDCultivo(nullptr, 2), QString());
    EXPECT_EQ(QDir(Ruta("datos")).entryList(QDir::Files), QStringList({"ocupada.mdb"}));
}

// No example is created here. The user has already chosen a name when the absence is reported, so
// there are two messages, the result is empty as for a cancelled dialog, and the chosen file must
// not exist.
TEST_F(PruebaCreacion, FaltaElEjemplo)
{
    Mensajes::Responde(Mensajes::vbYes);
    DialogoArchivo::RespondeRuta(Ruta("datos/nueva.mdb"));
    EXPECT_EQ(CreaBDCultivo(nullptr, 3), QString());
    ASSERT_EQ(Mensajes::Mostrados().size(), 2);
    EXPECT_EQ(Mensajes::Mostrados()[1].texto, QStringLiteral("Falta fichero ejemplo: \r") + m_programa + "/PVLArroz.ejp");
    EXPECT_EQ(Mensajes::Mostrados()[1].estilo, int(Mensajes::vbCritical));
    EXPECT_FALSE(QFileInfo::exists(Ruta("datos/nueva.mdb")));
}

TEST_F(PruebaCreacion, LaCopiaRecogeLoQueElMotorTeniaPendiente)
{
    ejemplo(QStringLiteral("Olivo"));
    const QString origen = m_programa + "/PVLOlivo.ejp";
    // Rows written by a connection still open live in the log beside the
    // file until it is brought back into it.
    BDatos abierta;
    ASSERT_EQ(abierta.AbrirGrupo(origen, false), 1);
    abierta.Ejecutar(QStringLiteral("INSERT INTO D_PARCELAS VALUES ('41-091-2', 'Pendiente')"));
    // Proves that the new row can still be in SQLite's write-ahead log. Without this check the
    // test could pass even if the copy ignored the log.
    ASSERT_TRUE(QFileInfo::exists(origen + "-wal"));
    EXPECT_TRUE(CopiaArchivoBD(origen, Ruta("datos/copia.mdb")));
    // Closed only after the copy. Closing the last connection brings the log back into the file,
    // so doing it earlier would hide whether CopiaArchivoBD takes care of that itself.
    abierta.Cerrar();
    EXPECT_EQ(filasDe(Ruta("datos/copia.mdb"), "SELECT DATO1 FROM D_PARCELAS ORDER BY CODIGOPT"),
              QStringList({"Ejemplo", "Pendiente"}));
    // A source that is not there, or a folder that is not there: false and
    // no file left.
    EXPECT_FALSE(CopiaArchivoBD(Ruta("no-existe.mdb"), Ruta("datos/otra.mdb")));
    EXPECT_FALSE(CopiaArchivoBD(origen, Ruta("no-existe/otra.mdb")));
    EXPECT_FALSE(QFileInfo::exists(Ruta("datos/otra.mdb")));
}

// The system's database is the file in the program folder named after RaizBDSistema plus "4.MDB";
// for it EsBDUsuario returns false. Letter case, backslashes, ".." and symbolic links must not
// disguise it. The same name in another folder, or PVLOlivo.MDB without the 4, is the user's. A
// bare file name and an empty path also give false.
TEST_F(PruebaCreacion, ReconoceLaBaseDelSistema)
{
    Globales::RaizBDSistema = QStringLiteral("PVLOlivo");
    QFile vacia(m_programa + "/PVLOlivo4.MDB");
    ASSERT_TRUE(vacia.open(QIODevice::WriteOnly));
    vacia.close();
    // A second route to the same folder, so that a comparison of plain path texts would not be
    // enough.
    ASSERT_TRUE(QFile::link(m_programa, Ruta("enlace")));
    struct Caso {
        QString ruta;
        bool usuario;
    } casos[] = {
        {m_programa + "/PVLOlivo4.MDB", false},
        {m_programa + "/pvlolivo4.mdb", false},
        {QString(m_programa).replace('/', '\\') + "\\PVLOlivo4.MDB", false},
        {m_programa + "/../programa/PVLOLIVO4.mdb", false},
        {Ruta("enlace") + "/PVLOlivo4.MDB", false},
        {Ruta("datos") + "/PVLOlivo4.MDB", true},
        {m_programa + "/PVLOlivo.MDB", true},
        {m_programa + "/PVLArroz4.MDB", true},
        {"PVLOlivo4.MDB", false},
        {"", false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(EsBDUsuario(c.ruta), c.usuario) << c.ruta.toStdString();
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

} // namespace
