#include "pruebaventana.h"

#include "huellas.h"

#include "platform/errorbd.h"
#include "platform/jetfunciones.h"
#include "platform/mensajes.h"
#include "sheets/frmhojacampos.h"
#include "sheets/frmhojaparcela.h"
#include "sheets/frmhojasregistro.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QThread>

#include <sqlite3.h>


namespace {

// Runs statements on a file as a second program would, beside the window.
void OtroPrograma(const QString &ruta, const QByteArray &sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
    JetFunciones::RegistraColacion(db);
    char *error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

} // namespace

// Another program replaces the parcel row the sheet shows by another parcel's
// row under the same row number: the save fails, the close asks, "No" keeps
// the window with what was typed, "Yes" closes and nothing was written.
TEST_F(PruebaVentana, CerrarTrasUnGuardadoFallidoPreguntaAntesDePerderLoTecleado)
{
    InstalaHojasRegistro();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr) << qPrintable(TextosMostrados().join(QStringLiteral(" / ")));
    w->Desbloquea();
    ASSERT_EQ(w->EstadoBloqueo(), 1);
    auto *hoja = dynamic_cast<frmHojaParcela *>(w->Hoja(1));
    ASSERT_NE(hoja, nullptr);
    QLineEdit *campo = hoja->Campos().Valor(1);
    ASSERT_NE(campo, nullptr);
    campo->setText(QStringLiteral("Tecleado sin guardar"));

    const QStringList clave = CodigoActual(w).split(QLatin1Char('|'));
    ASSERT_EQ(clave.size(), 2);
    QStringList columnas;
    {
        BDatos bd;
        ASSERT_EQ(bd.AbrirGrupo(bdUsuario, false), 1);
        for (const QString &c : bd.Columnas(QStringLiteral("D_PARCELAS")))
            columnas << QLatin1Char('"') + c + QLatin1Char('"');
        bd.Cerrar();
    }
    OtroPrograma(bdUsuario, QStringLiteral(
        "CREATE TEMP TABLE X AS SELECT rowid AS FILA, * FROM D_PARCELAS WHERE CODIGOPT = '%1' AND ANIO = %2;"
        "DELETE FROM D_PARCELAS WHERE rowid = (SELECT FILA FROM X);"
        "UPDATE X SET CODIGOPT = 'OTRA-PARCELA';"
        "INSERT INTO D_PARCELAS (rowid, %3) SELECT FILA, %3 FROM X;")
        .arg(clave[0], clave[1], columnas.join(QLatin1Char(',')))
        .toUtf8());
    const QString consulta = QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODIGOPT = 'OTRA-PARCELA'");
    const QStringList otra = Filas(bdUsuario, consulta);
    ASSERT_EQ(otra.size(), 1);

    // "No": the window stays, unlocked, with the typed text.
    LimpiaMensajes();
    Mensajes::Responde(Mensajes::vbOK);
    Mensajes::Responde(Mensajes::vbNo);
    w->close();
    QApplication::processEvents();
    ASSERT_EQ(frmMain::Instancia(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->EstadoBloqueo(), 1);
    EXPECT_EQ(campo->text(), QStringLiteral("Tecleado sin guardar"));
    const QStringList textos = TextosMostrados();
    ASSERT_EQ(textos.size(), 2);
    EXPECT_TRUE(textos[0].startsWith(QStringLiteral("No se han podido guardar los datos de la ficha.")));
    EXPECT_TRUE(textos[0].contains(QStringLiteral("otro usuario"))) << textos[0].toStdString();
    EXPECT_EQ(textos[1], QStringLiteral("Los datos de la ficha no se han guardado.\r\n¿Cerrar sin guardarlos?"));
    EXPECT_EQ(Mensajes::Mostrados().at(1).estilo, Mensajes::vbYesNo | Mensajes::vbQuestion | Mensajes::vbDefaultButton2);
    EXPECT_EQ(Filas(bdUsuario, consulta), otra);

    // "Yes": it closes, and the other parcel's row is as it was.
    Mensajes::Responde(Mensajes::vbOK);
    Mensajes::Responde(Mensajes::vbYes);
    Cierra();
    EXPECT_EQ(frmMain::Instancia(), nullptr);
    EXPECT_EQ(Filas(bdUsuario, consulta), otra);
    EXPECT_TRUE(Filas(bdUsuario, QStringLiteral("SELECT CODIGOPT FROM D_PARCELAS WHERE CODIGOPT = '%1' AND ANIO = %2")
                                    .arg(clave[0], clave[1])).isEmpty());
}

// A database that cannot be written, or a damaged one: the user is told at
// the opening (of a damaged file, by the check that runs once the window
// shows), the window stays locked, and the file is left as it was.
TEST_F(PruebaVentana, BaseDeSoloLecturaODanadaQuedaBloqueada)
{
    for (const bool danada : {false, true}) {
        SCOPED_TRACE(danada ? "dañada" : "de solo lectura");
        SetUp();
        InstalaHojasRegistro();
        RestauraEscritura restaura{bdUsuario};
        if (danada) {
            QFile f(bdUsuario);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek(f.size() - 3 * 4096);
            f.write(QByteArray(4096, '\x55'));
        } else if (!(restaura.inmutable = FijaInmutable(bdUsuario, true))) {
            continue;  // no way here to make a file unwritable to this user
        }
        const QString huella = Huella(bdUsuario);
        const QString aviso = danada ? TextoBDDanada(bdUsuario) : TextoBDSoloLectura(bdUsuario);
        frmMain *w = Abre();
        QElapsedTimer t;
        t.start();
        while (!TextosMostrados().contains(aviso) && t.elapsed() < 20000) {
            QApplication::processEvents();
            QThread::msleep(2);
        }
        EXPECT_TRUE(TextosMostrados().contains(aviso)) << qPrintable(TextosMostrados().join(QStringLiteral(" / ")));
        EXPECT_EQ(TextosMostrados().count(aviso), 1);
        if (w) {
            EXPECT_EQ(w->EstadoBloqueo(), -1);
            LimpiaMensajes();
            w->Desbloquea();
            EXPECT_EQ(w->EstadoBloqueo(), -1);
            EXPECT_EQ(TextosMostrados(), QStringList{aviso});
            Cierra();
        }
        EXPECT_EQ(Huella(bdUsuario), huella);
        if (!danada) {
            EXPECT_FALSE(QFile::exists(bdUsuario + QStringLiteral("-wal")));
            continue;
        }
        // What the start wrote before the check stays in the log beside the
        // damaged file, never applied: the next open finds it damaged.
        BDatos bd;
        ASSERT_EQ(bd.AbrirGrupo(bdUsuario, false), 1);
        EXPECT_TRUE(bd.Danada());
        bd.Cerrar();
        EXPECT_EQ(Huella(bdUsuario), huella);
    }
}
