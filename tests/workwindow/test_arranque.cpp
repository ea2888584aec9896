/*
 * Runs the start-up of the working window against a database, settings and answers prepared
 * beforehand, then checks the window, the saved settings, the messages and the rows left behind.
 * Answers to message boxes and file dialogs must be queued before the window is opened, because
 * the start-up asks for them while it runs. The tests read terminado to learn the outcome: -1
 * while the program goes on, 1 once a failed start-up has ended it. Several tests close the window
 * and look at what the next start would find.
 */
#include "pruebaventana.h"

#include "huellas.h"
#include "otraregla.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/cultivoactual.h"
#include "core/estadoinicio.h"
#include "platform/ajustes.h"
#include "platform/dialogoarchivo.h"
#include "platform/errorbd.h"
#include "platform/jetfunciones.h"
#include "platform/mensajes.h"
#include "startup/actualizaestructura.h"
#include "startup/frmintro.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QFile>
#include <QTabBar>
#include <QTreeWidget>

using namespace Globales;

namespace {
const QString kApp = QStringLiteral("Parvel");
QString ajuste(const QString &seccion, const QString &clave)
{
    // The default "<sin>" tells a setting that was never saved from one saved with an empty value.
    return Ajustes::GetSetting(kApp, seccion, clave, QStringLiteral("<sin>"));
}
} // namespace

TEST_F(PruebaVentana, ArrancaEnLaBaseDeEjemploYMuestraSuPrimeraParcela)
{
    frmMain *w = Abre();
    // A start-up that fails explains itself in its messages, so they are printed when no window
    // comes back.
    ASSERT_NE(w, nullptr) << qPrintable(TextosMostrados().join(QStringLiteral(" / ")));
    EXPECT_EQ(terminado, -1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Parvel vers. 7.6.3c Olivo"));
    // A database made from the template gets "AGR".
    EXPECT_EQ(Filas(bdUsuario, QStringLiteral("SELECT LASTVERS FROM 0VERSION")), QStringList{QStringLiteral("AGR")});
    // -1 is the locked state: the window opens locked, and 1 would mean unlocked.
    EXPECT_EQ(w->EstadoBloqueo(), -1);
    EXPECT_EQ(w->HojaActual(), 1);
    ASSERT_GE(w->cmbParcelas()->currentIndex(), 0);
    const ParcelaSeleccionada &s = w->Seleccion();
    // The full code joins three codes with hyphens: "14", "021" and "7" would give "14-021-7". The
    // record and the tree below are checked against this same value, so the combo, the record and
    // the tree must all stand on one parcel.
    EXPECT_EQ(s.CodigoPT, s.CodProvincia + QLatin1Char('-') + s.CodTermino + QLatin1Char('-') + s.CodParcela);
    ASSERT_NE(w->RecDParc(), nullptr);
    EXPECT_EQ(w->RecDParc()->Text(QStringLiteral("CODIGOPT")), s.CodigoPT);
    EXPECT_EQ(w->RecDParc()->Field(QStringLiteral("ANIO")).toInt(), s.Anio);
    EXPECT_EQ(w->Menu(QStringLiteral("mnuClave"))->text(), QStringLiteral("Establecer contraseña para la B. datos"));
    EXPECT_EQ(w->Menu(QStringLiteral("mnuClave2"))->text(),
              QStringLiteral("Establecer contraseña para modificar listas"));
    ASSERT_GT(w->trvParcelas()->topLevelItemCount(), 0);
    EXPECT_EQ(w->trvParcelas()->topLevelItem(0)->text(0), QStringLiteral("Provincias"));
    ASSERT_NE(w->trvParcelas()->currentItem(), nullptr);
    // Tree items carry their key in UserRole, a "k" before the parcel code, as in "k14-021-7".
    EXPECT_EQ(w->trvParcelas()->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("k") + s.CodigoPT);
    QStringList pestanas;
    for (int i = 0; i < w->tbsDatos()->count(); ++i)
        pestanas << w->tbsDatos()->tabText(i);
    EXPECT_EQ(pestanas, (QStringList{QStringLiteral("Datos Parcela"), QStringLiteral("Datos Muestreos"),
                                     QStringLiteral("Aplicaciones"), QStringLiteral("Operaciones"),
                                     QStringLiteral("Análisis"), QStringLiteral("Otras")}));
}

// People written into the agenda by another SQLite tool that compares
// the program's collation by bytes (DB Browser for SQLite does by a rule of
// its own on "Proceed"): out of the index's order by the program's rule.
// The start-up, which leaves the whole-file check for after the window
// shows, finds them from its first read on.
TEST_F(PruebaVentana, LaAgendaEscritaPorOtraHerramientaSeLeeEnteraAlArrancar)
{
    EnBD(bdUsuario, {});  // last closed by the program
    // This connection keeps the index in byte order. In UTF-8 "Á" begins with byte C3, above "Z"
    // (5A), so the four names are stored as Beatriz, Zoe, Álvaro, Ángela.
    sqlite3 *otra = AbreConOtraRegla(bdUsuario);
    ASSERT_NE(otra, nullptr);
    const QString nombres[] = {QStringLiteral("Álvaro Núñez Gil"), QStringLiteral("Beatriz López Sanz"),
                               QStringLiteral("Zoe Martín Díaz"), QStringLiteral("Ángela Ruiz Pérez")};
    for (int i = 0; i < 4; ++i) {
        // The digit keeps the keys distinct, from X00000000 for the first name to X00000003 for
        // the last.
        const QByteArray sql = "INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE) VALUES ('" + nombres[i].toUtf8()
            + "', 1, 'X0000000" + QByteArray::number(i) + "')";
        EXPECT_EQ(sqlite3_exec(otra, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(otra);
    // Looked up through the index of names by the program's rule.
    const auto hallados = [&](sqlite3 *db, const QString &nombre) {
        sqlite3_stmt *st = nullptr;
        // INDEXED BY makes the statement fail rather than fall back to another plan; a scan of the
        // table would find the name however disordered the index is.
        EXPECT_EQ(sqlite3_prepare_v2(db,
                                     "SELECT count(*) FROM D_AGENDA2 INDEXED BY D_AGENDA2_TipoNombre "
                                     "WHERE TIPODATO = 1 AND CODIGO = ?1",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        const QByteArray n = nombre.toUtf8();
        sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        // -1 marks a failed read, so that it cannot pass for a count of zero.
        const int r = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        return r;
    };
    sqlite3 *db = nullptr;
    // Read only, so that this look at the index changes nothing before the start-up meets it.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(bdUsuario).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // A collation belongs to one connection, so this one needs it registered before the lookups
    // are prepared.
    JetFunciones::RegistraColacion(db);
    // The fault: some of them are not found so.
    int antes = 0;
    for (const QString &n : nombres)
        antes += hallados(db, n);
    // Each name found adds 1, so four would mean that the index is already in order and the rest
    // of the test proves nothing.
    EXPECT_LT(antes, 4);
    sqlite3_close(db);

    frmMain *w = Abre();
    ASSERT_NE(w, nullptr) << qPrintable(TextosMostrados().join(QStringLiteral(" / ")));
    for (const QString &n : nombres) {
        EXPECT_EQ(hallados(w->Bd().Handle(), n), 1) << qPrintable(n);
        // The program's rule ignores case, so "ZOE MARTÍN DÍAZ" must reach the same single row. A
        // count of exactly 1 also shows that putting the index in order duplicated nobody.
        EXPECT_EQ(hallados(w->Bd().Handle(), n.toUpper()), 1) << qPrintable(n);
        // The same search through the program's own layer, without naming the index.
        Recordset rs = w->Bd().AbreStatic(
            QStringLiteral("SELECT DATOCLAVE FROM D_AGENDA2 WHERE TIPODATO = 1 AND CODIGO = '%1'").arg(n));
        EXPECT_FALSE(rs.Eof()) << qPrintable(n);
    }
    EXPECT_FALSE(w->Bd().Danada());
}

// Each database the start-up cannot use ends the program after its message.
TEST_F(PruebaVentana, LosFallosDelArranqueTerminanElPrograma)
{
    // One way of breaking the start-up: a label for the trace, the step that does the damage, and
    // a piece of the message expected.
    struct Caso {
        const char *nombre;
        std::function<void(PruebaVentana &)> prepara;
        // Compared after line breaks are removed, so it is written without them, which is why some
        // sentences here touch.
        QString mensaje;
    };
    const QList<Caso> casos = {
        {"falta la auxiliar del cultivo", [](PruebaVentana &p) { QFile::remove(p.programa + "/PVOlivo.MDB"); },
         QStringLiteral("No se ha podido abrir la Base de Datos auxiliar.Puede que necesite copiar")},
        {"falta la auxiliar común", [](PruebaVentana &p) { QFile::remove(p.programa + "/PVCmn.MDB"); },
         QStringLiteral("No se ha podido abrir la Base de Datos auxiliar común.")},
        {"base de otro cultivo",
         [](PruebaVentana &p) { p.EnBD(p.bdUsuario, {QStringLiteral("UPDATE 0VERSION SET sCULTIVO = '5'")}); },
         QStringLiteral("La base de datos no corresponde con el cultivo")},
        {"registro de versión ilegible",
         [](PruebaVentana &p) { p.EnBD(p.bdUsuario, {QStringLiteral("DROP TABLE 0VERSION")}); },
         QStringLiteral("No se puede leer versión de datos.")},
        {"versión antigua del programa",
         [](PruebaVentana &p) { p.EnBD(p.bdUsuario, {QStringLiteral("UPDATE 0VERSION SET LASTACT = '1.5'")}); },
         QStringLiteral("La Base de datos es de una versión antigua del programa")},
        {"auxiliar sin versión",
         [](PruebaVentana &p) {
             p.EnBD(p.programa + "/PVOlivo.MDB", {QStringLiteral("DELETE FROM 0_VERSIONES")}, true);
         },
         QStringLiteral("Error al leer versiones en base datos auxiliar: ")},
        {"plantilla vacía recordada",
         [](PruebaVentana &p) {
             // The template itself is remembered as the user's database, which the start-up must
             // refuse.
             p.RecuerdaBD(p.programa + "/PVLOlivo4.MDB");
             Mensajes::Responde(Mensajes::vbNo);  // "¿desea localizarla?"
         },
         QStringLiteral("La base de datos es del sistema.")},
        {"plantilla vacía elegida",
         [](PruebaVentana &p) {
             Ajustes::SaveSetting(kApp, QStringLiteral("Olivo"), QStringLiteral("BDRemind"), QStringLiteral("False"));
             // Only one path is queued, for the open dialog, so none is left for the save dialog
             // that follows.
             DialogoArchivo::RespondeRuta(p.programa + "/PVLOlivo4.MDB");
             Mensajes::Responde(Mensajes::vbYes);  // create one: then the save dialog is cancelled
         },
         QStringLiteral("La base de datos es del sistema.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The framework prepares the fixture once per test, not per case. Each case damages files
        // or settings, so it starts from a fresh set, and the framework's own TearDown matches the
        // last SetUp.
        TearDown();
        SetUp();
        c.prepara(*this);
        frmMain::Mostrar(QStringLiteral("Olivo"));
        EXPECT_EQ(frmMain::Instancia(), nullptr);
        EXPECT_EQ(terminado, 1);
        // Messages are joined and stripped of line breaks, so "auxiliar.\r\nPuede" is compared as
        // "auxiliar.Puede" and the fragment may come in any of the messages.
        const QString todo = TextosMostrados().join(QStringLiteral(" / ")).remove(u'\r').remove(u'\n');
        EXPECT_TRUE(todo.contains(c.mensaje)) << qPrintable(todo);
    }
}

// Two failures that also change what the next start does: a database of another crop sets BDRemind
// to False, and one without a version record leaves BDLocate at the program's own database folder.
TEST_F(PruebaVentana, LaBaseDeOtroCultivoApagaElRecuerdoYLaIlegibleDevuelveLaCarpeta)
{
    EnBD(bdUsuario, {QStringLiteral("UPDATE 0VERSION SET sCULTIVO = '5'")});
    frmMain::Mostrar(QStringLiteral("Olivo"));
    EXPECT_EQ(Ajustes::GetSetting("Parvel", "Olivo", "BDRemind"), "False");

    // The first half changed both the database and the settings, so the second needs new ones.
    TearDown();
    SetUp();
    EnBD(bdUsuario, {QStringLiteral("DROP TABLE 0VERSION")});
    frmMain::Mostrar(QStringLiteral("Olivo"));
    EXPECT_EQ(ajuste(QStringLiteral("Olivo"), QStringLiteral("BDLocate")), programa + QStringLiteral("/BaseDatos/"));
}

TEST_F(PruebaVentana, UnaBaseDeEstructuraAnteriorSeActualizaAlAbrir)
{
    // One step behind the current structure, so that opening has the step to 70062 to run.
    EnBD(bdUsuario, {QStringLiteral("UPDATE 0VERSION SET ESTADO = '70061'")});
    ASSERT_NE(Abre(), nullptr) << qPrintable(TextosMostrados().join(QStringLiteral(" / ")));
    // Filas gives one string per row with the columns joined by "|", so this single row holds
    // ESTADO 70062 and LASTVERS AGR.
    EXPECT_EQ(Filas(bdUsuario, QStringLiteral("SELECT ESTADO, LASTVERS FROM 0VERSION")),
              QStringList{QStringLiteral("70062|AGR")});
}

// An upgrade stopped by the disk is told and ends the start-up as a
// database that cannot be opened does; the step is left for the next start.
TEST_F(PruebaVentana, UnaActualizacionDetenidaTerminaElArranque)
{
    EnBD(bdUsuario, {QStringLiteral("UPDATE 0VERSION SET ESTADO = '70061'")});
    // Stands in for a full disk: the control is called as the upgrade advances and throws at step
    // 70062, leaving the other calls alone.
    FijaControlActualizacion([](const QString &paso, int cambio) {
        if (paso == QLatin1String("70062") && cambio == -1)
            throw ErrorBD(ErrorBD::SinEspacio, QStringLiteral("No hay suficiente espacio en el disco."));
    });
    frmMain::Mostrar(QStringLiteral("Olivo"));
    // Removed before the first check, because a failed ASSERT leaves the test at once and the
    // control would stay set for the tests that follow.
    FijaControlActualizacion({});
    EXPECT_EQ(frmMain::Instancia(), nullptr);
    EXPECT_EQ(terminado, 1);
    const QStringList dichos = TextosMostrados();
    ASSERT_FALSE(dichos.isEmpty());
    // Only the last message is examined, since others may come before it. It has to name both the
    // step and the cause.
    EXPECT_TRUE(dichos.last().startsWith(QStringLiteral("No se ha podido terminar la actualización de la base de datos "))
                && dichos.last().contains(QStringLiteral("paso 70062: No hay suficiente espacio en el disco.")))
        << qPrintable(dichos.join(QStringLiteral(" / ")));
    // The number must still be the old one: it is what makes the next start try the step again.
    EXPECT_EQ(Filas(bdUsuario, QStringLiteral("SELECT ESTADO FROM 0VERSION")), QStringList{QStringLiteral("70061")});
}

TEST_F(PruebaVentana, PrimeraVezCreaLaBaseDesdeElEjemploSinDialogoDeApertura)
{
    // Without its section of settings the crop looks as if it had never been opened.
    Ajustes::DeleteSetting(kApp, QStringLiteral("Olivo"));
    const QString nueva = datos + QStringLiteral("/PVLOlivo.MDB");
    DialogoArchivo::RespondeRuta(bdUsuario);  // exists: asked again
    // Paths are handed out in the order queued, so this one answers the second request, after the
    // existing file has been refused.
    DialogoArchivo::RespondeRuta(nueva);
    Mensajes::Responde(Mensajes::vbYes);
    Mensajes::Responde(Mensajes::vbYes);
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr) << qPrintable(TextosMostrados().join(QStringLiteral(" / ")));
    EXPECT_TRUE(TextosMostrados().contains(QStringLiteral("ya existe una base de datos con ese nombre, debe elegir otro")));
    EXPECT_EQ(Globales::RutaBDParcelas, nueva);
    // BDLocate keeps the folder with its closing slash and LastBDPath the whole path: for a data
    // folder "/d" they would be "/d/" and "/d/PVLOlivo.MDB".
    EXPECT_EQ(ajuste(QStringLiteral("Olivo"), QStringLiteral("BDLocate")), datos + QLatin1Char('/'));
    EXPECT_EQ(ajuste(QStringLiteral("Olivo"), QStringLiteral("LastBDPath")), nueva);
    // Every dialog shown must be a save dialog; a single open dialog would fail here.
    for (const DialogoArchivo::Llamada &l : DialogoArchivo::Llamadas())
        EXPECT_EQ(l.tipo, DialogoArchivo::TipoGuardar);
    EXPECT_EQ(Filas(nueva, QStringLiteral("SELECT LASTVERS FROM 0VERSION")), QStringList{QStringLiteral("AGR")});
}

TEST_F(PruebaVentana, LaBaseRecordadaQueSeMovioSeLocalizaConElDialogo)
{
    // No such file is created, so the remembered path leads nowhere.
    RecuerdaBD(datos + QStringLiteral("/movida.mdb"));
    Mensajes::Responde(Mensajes::vbYes);  // "¿desea localizarla?"
    DialogoArchivo::RespondeRuta(bdUsuario);
    ASSERT_NE(Abre(), nullptr);
    const QStringList t = TextosMostrados();
    // Must stop the test when it fails, as the next lines index the first three messages.
    ASSERT_GE(t.size(), 3);
    EXPECT_TRUE(t[0].startsWith(QStringLiteral("Error abriendo base de datos "))) << qPrintable(t[0]);
    EXPECT_TRUE(t[1].startsWith(QStringLiteral("No se encuentra la Base de datos: ") + datos + "/movida.mdb"));
    EXPECT_EQ(t[2], QStringLiteral("El programa buscará la base de datos en '") + datos
                        + QStringLiteral("/' la próxima vez que se inicie"));
    // The path found through the dialog is now the last one used, so the missing file is not
    // looked for again under this setting.
    EXPECT_EQ(ajuste(QStringLiteral("Olivo"), QStringLiteral("LastBDPath")), bdUsuario);
}

TEST_F(PruebaVentana, ElFicheroDeBloqueoSeBorraAlAbrirYLoTieneLaVentana)
{
    // An empty lock file left over from an earlier session, which must not keep the database from
    // opening.
    const QString ldb = datos + QStringLiteral("/Olivo.ldb");
    QFile f(ldb);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_NE(Abre(), nullptr);
    // In use while the window is open; after the close the lock file must be gone from the folder.
    EXPECT_TRUE(BloqueoBD::EnUso(bdUsuario));
    Cierra();
    EXPECT_FALSE(QFile::exists(ldb));
}

// A remembered database named like a lock file, or without an extension,
// opens and closes without losing itself or the files beside it.
TEST_F(PruebaVentana, BaseConNombreDeBloqueoSobreviveAlArranqueYAlCierre)
{
    for (const QString &nombre : {QStringLiteral("Fincas.ldb"), QStringLiteral("Fincas")}) {
        SCOPED_TRACE(nombre.toStdString());
        SetUp();
        const QString bd = datos + QLatin1Char('/') + nombre;
        ASSERT_TRUE(QFile::rename(bdUsuario, bd));
        // Cutting four characters from "Fincas" as if they were an extension leaves "Fi", and the
        // lock file would become Fi.ldb. This file belongs to somebody else and must come through
        // unchanged.
        QFile ajeno(datos + QStringLiteral("/Fi.ldb"));
        ASSERT_TRUE(ajeno.open(QIODevice::WriteOnly));
        ajeno.write("datos de otro programa");
        ajeno.close();
        const QString huellaAjeno = Huella(ajeno.fileName());
        RecuerdaBD(bd);
        ASSERT_NE(Abre(), nullptr) << qPrintable(TextosMostrados().join(QStringLiteral(" / ")));
        EXPECT_TRUE(BloqueoBD::EnUso(bd));
        Cierra();
        EXPECT_EQ(Huella(ajeno.fileName()), huellaAjeno);
        // For "Fincas.ldb" the lock file needs a path other than the database's own, or removing
        // it would remove the data; the query below shows that the database is still there.
        EXPECT_FALSE(QFile::exists(BloqueoBD::RutaLdb(bd)));
        EXPECT_FALSE(BloqueoBD::EnUso(bd));
        EXPECT_EQ(Filas(bd, QStringLiteral("SELECT LASTVERS FROM 0VERSION")), QStringList{QStringLiteral("AGR")});
    }
}

TEST_F(PruebaVentana, AlCerrarRecuerdaPosicionYVista)
{
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    // The position is saved only by a window that has been activated, as the next test shows, so
    // the checks below depend on this.
    ASSERT_TRUE(w->Activada());
    // A copy, not a reference: the window that owns the selection is closed before the values are
    // compared.
    const ParcelaSeleccionada s = w->Seleccion();
    Cierra();
    const QString sec = QStringLiteral("Olivo");
    EXPECT_EQ(ajuste(sec, QStringLiteral("ProvIni")), s.Provincia);
    EXPECT_EQ(ajuste(sec, QStringLiteral("TermIni")), s.Termino);
    EXPECT_EQ(ajuste(sec, QStringLiteral("AñoIni")), QString::number(s.Anio));
    EXPECT_EQ(ajuste(sec, QStringLiteral("CodParcIni")), s.CodParcela);
    EXPECT_EQ(ajuste(sec, QStringLiteral("NomParcIni")), s.NombreParcela);
    EXPECT_EQ(ajuste(sec, QStringLiteral("iModoMArbol")), QStringLiteral("1"));
    EXPECT_EQ(ajuste(sec, QStringLiteral("ModoBusca")), QStringLiteral("1"));
    EXPECT_EQ(ajuste(sec, QStringLiteral("DefTipeMiniCh1")), QStringLiteral("1"));
    // The setting must not be written at all for this crop, not even empty.
    EXPECT_EQ(ajuste(sec, QStringLiteral("CicloHortic")), QStringLiteral("<sin>"));
    EXPECT_EQ(ajuste(QStringLiteral("Multicultivo"), QStringLiteral("NoCultivo")), QString::number(NoCultivoActual));

    // The next start goes to the remembered parcel-campaign.
    frmMain *otra = Abre();
    ASSERT_NE(otra, nullptr);
    EXPECT_EQ(otra->Seleccion().CodigoPT, s.CodigoPT);
    EXPECT_EQ(otra->Seleccion().Anio, s.Anio);
}

TEST_F(PruebaVentana, CerradaAntesDeActivarseNoRecuerdaLaPosicion)
{
    // Events are not processed after showing the window, so its first activation has not happened
    // when it is closed.
    frmMain::Mostrar(QStringLiteral("Olivo"));
    ASSERT_NE(frmMain::Instancia(), nullptr);
    EXPECT_FALSE(frmMain::Instancia()->Activada());
    Cierra();
    // Saving here would replace a remembered position with one the user never saw.
    EXPECT_EQ(ajuste(QStringLiteral("Olivo"), QStringLiteral("ProvIni")), QStringLiteral("<sin>"));
}

TEST_F(PruebaVentana, ConfigurarGestionIntegradaCierraYAbreLaConfiguracion)
{
    GuionGestionIntegrada();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmdGI()->text(), QStringLiteral("Configurar G.I."));
    EXPECT_TRUE(w->Boton(QStringLiteral("~cmdGI"))->isVisible());
    w->cmdGI()->click();
    // An object released with deleteLater goes only when its DeferredDelete event is delivered. No
    // event loop runs here to do it, so the event is sent by hand before asking whether the window
    // is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmMain::Instancia(), nullptr);
    EXPECT_EQ(pasosGI, QList<int>{1});
    // An ordinary close writes the crop number; leaving for integrated management must not.
    EXPECT_EQ(ajuste(QStringLiteral("Multicultivo"), QStringLiteral("NoCultivo")), QStringLiteral("<sin>"));
}

TEST_F(PruebaVentana, DesdeGestionIntegradaUsaSuBaseYSuModoDeArbol)
{

    {
        // With no BDPathMultiC saved there is nothing to open: the message is shown and no window
        // appears, but terminado stays at -1 because the program goes on.
        frmMain::Mostrar2(QStringLiteral("Olivo"), 2);
        EXPECT_EQ(frmMain::Instancia(), nullptr);
        EXPECT_TRUE(TextosMostrados().contains(QStringLiteral("No hay indicada base de datos para el cultivo")));
        EXPECT_EQ(terminado, -1);
    }
    GuionGestionIntegrada();
    PasoGestionIntegrada = 1;
    Ajustes::SaveSetting(kApp, QStringLiteral("Olivo"), QStringLiteral("BDPathMultiC"), bdUsuario);
    // The saved mode 3 differs from the 2 passed to Mostrar2, so the checks can tell which is
    // used: the window works in 2, and closing it leaves the saved 3 untouched.
    Ajustes::SaveSetting(kApp, QStringLiteral("Olivo"), QStringLiteral("iModoMArbol"), QStringLiteral("3"));
    ASSERT_EQ(AbreBDAuxComun(), 1);  // integrated management opened it
    frmMain::Mostrar2(QStringLiteral("Olivo"), 2);
    QApplication::processEvents();
    frmMain *w = frmMain::Instancia();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModoArbol(), 2);
    EXPECT_EQ(w->trvParcelas()->topLevelItem(0)->text(0), QStringLiteral("Explotaciones"));
    EXPECT_EQ(w->cmdGI()->text(), QStringLiteral("Volver a G.I."));
    // From here the way out is "Volver a G.I.", so the button that leaves the program is hidden.
    EXPECT_FALSE(w->Boton(QStringLiteral("Salir"))->isVisible());
    Cierra();
    // The list keeps the order of the steps, so 3 has to come before 2.
    EXPECT_EQ(pasosGI, (QList<int>{3, 2}));
    EXPECT_EQ(ajuste(QStringLiteral("Olivo"), QStringLiteral("iModoMArbol")), QStringLiteral("3"));
}

// From the program's first window: "Entrar" on the olive crop opens the
// working window, whose first activation closes the intro window.
TEST_F(PruebaVentana, EntrarDesdeLaVentanaDeInicioAbreLaVentanaDeTrabajo)
{
    frmIntro *intro = frmIntro::Mostrar(frmIntro::PaginaInicio, QString());
    ASSERT_NE(intro, nullptr);
    QApplication::processEvents();
    // The option is found through the crop's name, so the test does not depend on how crops are
    // numbered.
    const short olivo = NumeroCultivo(QStringLiteral("Olivo"));
    ASSERT_TRUE(intro->OpcionCultivo(olivo)->isEnabled());
    intro->OpcionCultivo(olivo)->click();
    intro->BotonEntrar()->click();
    // Lets the working window receive its activation, which closes the intro window; the next line
    // then delivers the pending deletion, without which Instancia could still return the intro.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmMain *w = frmMain::Instancia();
    ASSERT_NE(w, nullptr) << qPrintable(TextosMostrados().join(QStringLiteral(" / ")));
    EXPECT_TRUE(w->isVisible());
    // Choosing the option and entering must also leave the global crop name set to the crop of the
    // window.
    EXPECT_EQ(NomCultivo, QStringLiteral("Olivo"));
    EXPECT_EQ(frmIntro::Instancia(), nullptr);
}
