/*
 * Drives the Excel import window with workbooks written for the tests and with queued replies for
 * the file dialog, the messages and the password. The steps run as a lambda on the open window and
 * check its lists; what was stored is checked after Abre returns, in the database files
 * themselves. A dialog opens inside the click that asks for it, so its reply has to be queued
 * before that click. Slots, password and crop names are globals, which the fixture sets and clears
 * around each test. A last test reaches the same window from the menu of the working window.
 */
#include "plantillaprueba.h"
#include "pruebaventana.h"
#include "respuestaclave.h"
#include "solapes.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/bdparcelas.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/disponibilidad_ventanas.h"
#include "core/estadoinicio.h"
#include "core/registroventanas.h"
#include "platform/ajustes.h"
#include "platform/carpetaprograma.h"
#include "platform/dialogoarchivo.h"
#include "platform/escritorio.h"
#include "platform/librolectura.h"
#include "webimport/frmimpxls.h"
#include "workwindow/frmmain.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest/QTest>

using namespace Globales;

namespace {

class FrmImpXLS : public PruebaPlantilla
{
protected:
    void SetUp() override
    {
        PruebaPlantilla::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be tested here
        // before building on a crop that may not be open.
        if (HasFatalFailure())
            return;
        IniciaConstantes();
        InstalaVentanas();
        DialogoArchivo::InstalaGuion();
        CarpetaBD = Carpeta();
        // With a password set and not yet given, an import into this database has to ask for it;
        // the tests read those requests in respuestasClave.modos.
        ClaveBDAct = QStringLiteral("secreta");
        ClaveBDDada = false;
        // The list sizes checked below, 2, 3 and 1, come from these rows. The second agenda row
        // has the unknown type Q. The first two enclosures share order 1 and form one parcel; the
        // third has no order and belongs to none.
        plantilla = Libro({Ente("P", "F", "12345678Z", "Ana", "Ruiz", "Gil", "41", "91"),
                           Ente("Q", "F", "11111111H", "Mal")},
                          {Recinto("12345678Z", "1", "Huerta", "7", "123", "1", "", "2,5", "Avena"),
                           Recinto("12345678Z", "1", "", "7", "124", "2", "", "3", "Avena"),
                           Recinto("12345678Z", "", "", "7", "125", "1", "", "1", "Avena")},
                          QStringLiteral("mia.xls"));
    }
    // These globals outlive the test, so they are cleared before the base takes the crop down; a
    // slot or password left set would change how the next test behaves.
    void TearDown() override
    {
        DialogoArchivo::QuitaGuion();
        Ventanas() = RegistroVentanas();
        ClaveBDAct.clear();
        ClaveBDDada = false;
        RaizBDSistema.clear();
        CultivoRecursos.clear();
        PruebaPlantilla::TearDown();
    }
    // Opens the window through its slot, as the program does, and hands it to the steps. An ASSERT
    // inside the steps leaves only the lambda, so the checks that follow Abre in a test still run.
    void Abre(std::function<void(frmImpXLS &)> pasos)
    {
        EnVentana<frmImpXLS>([&] { Ventanas().ImportaExcel(bd); }, std::move(pasos), &frmImpXLS::cmdCancelar);
    }
    static void Elige(frmImpXLS &v, const QString &ruta)
    {
        // Queued before the click, because the dialog is opened and answered inside it.
        DialogoArchivo::RespondeRuta(ruta);
        v.cmdAbreFichero()->click();
    }
    QString plantilla;
    RespuestaClave respuestasClave;
};

TEST_F(FrmImpXLS, OpensOnTheAgendaPageAndTheYearButtonsKeepTheirLimits)
{
    ASSERT_FALSE(Ventanas().ImportaExcel.Vacia());
    const QString hoy = QString::number(QDate::currentDate().year());
    // Shows that the steps ran at all: a window that never opened would skip the checks in the
    // lambda, and the test would pass without having looked at anything.
    bool abierta = false;
    Abre([&](frmImpXLS &v) {
        abierta = true;
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Importar plantilla de Excel"));
        EXPECT_EQ(v.tbsModos()->count(), 3);
        EXPECT_EQ(v.tbsModos()->tabText(0), QStringLiteral("Agenda"));
        EXPECT_EQ(v.tbsModos()->tabText(1), QStringLiteral("Recintos"));
        EXPECT_EQ(v.tbsModos()->tabText(2), QStringLiteral("Parcelas agrícolas"));
        // Pages count from 1 and tabs from 0, so the agenda is page 1 at tab 0 and the parcels are
        // page 3 at tab 2.
        EXPECT_EQ(v.PaginaActual(), 1);
        EXPECT_EQ(v.txtCampania()->text(), QString());
        EXPECT_TRUE(v.txtCampania()->isReadOnly());
        EXPECT_FALSE(v.cmdImportar()->isEnabled());
        EXPECT_FALSE(v.txtFichero()->isEnabled());
        EXPECT_EQ(v.cmdAnio(0)->toolTip(), QStringLiteral("Año anterior"));
        EXPECT_EQ(v.cmdAnio(1)->toolTip(), QStringLiteral("Año siguiente"));
        RevisaCaptura(&v, QStringLiteral("frmImpXLS_vacia"));

        // The first click fills in the current year and does nothing else.
        v.cmdAnio(1)->click();
        EXPECT_EQ(v.txtCampania()->text(), hoy);
        v.cmdAnio(1)->click();
        EXPECT_EQ(v.txtCampania()->text(), QString::number(hoy.toInt() + 1));
        // Both ends of the range: a step down from 1901 or up from 9999 leaves the year as it is.
        // The box is read-only for the user, but setText still works from code.
        v.txtCampania()->setText(QStringLiteral("1901"));
        v.cmdAnio(0)->click();
        EXPECT_EQ(v.txtCampania()->text(), QStringLiteral("1901"));
        v.txtCampania()->setText(QStringLiteral("9999"));
        v.cmdAnio(1)->click();
        EXPECT_EQ(v.txtCampania()->text(), QStringLiteral("9999"));
        v.txtCampania()->clear();
        // Clicking the empty box fills in the year just as the first click on a button does.
        QTest::mouseClick(v.txtCampania(), Qt::LeftButton);
        EXPECT_EQ(v.txtCampania()->text(), hoy);
    });
    EXPECT_TRUE(abierta);
}

TEST_F(FrmImpXLS, AChosenTemplateFillsTheListsAndImportsIntoThisDatabaseAfterThePassword)
{
    Abre([&](frmImpXLS &v) {
        Elige(v, plantilla);
        EXPECT_EQ(v.txtFichero()->text(), plantilla);
        EXPECT_TRUE(v.cmdImportar()->isEnabled());
        ASSERT_EQ(DialogoArchivo::Llamadas().size(), 1);
        EXPECT_EQ(DialogoArchivo::Llamadas()[0].titulo, QStringLiteral("Importar plantilla Excel"));
        // The folder of the chosen file is kept in the settings, with a closing slash.
        EXPECT_EQ(Ajustes::GetSetting(Ajustes::Programa(), QStringLiteral("Otros"), QStringLiteral("DirImpExcel")),
                  Carpeta() + QLatin1Char('/'));
        ASSERT_EQ(v.lvwLista(1)->topLevelItemCount(), 2);
        ASSERT_EQ(v.lvwLista(2)->topLevelItemCount(), 3);
        ASSERT_EQ(v.lvwLista(3)->topLevelItemCount(), 1);
        // A row with an error carries the mark; a click shows its incidence.
        EXPECT_EQ(v.lvwLista(1)->topLevelItem(0)->data(0, Qt::UserRole + 1).toString(), QString());
        // Type Q is not recognised, so the row stays in the list but carries k3, an icon and NO,
        // where the good row above has no mark.
        EXPECT_EQ(v.lvwLista(1)->topLevelItem(1)->data(0, Qt::UserRole + 1).toString(), QStringLiteral("k3"));
        EXPECT_FALSE(v.lvwLista(1)->topLevelItem(1)->icon(0).isNull());
        EXPECT_EQ(v.lvwLista(1)->topLevelItem(1)->text(15), QStringLiteral("NO"));
        // FilaElegida is called directly in place of a click on the row.
        v.FilaElegida(1, v.lvwLista(1)->topLevelItem(1));
        EXPECT_EQ(v.lblIncidencia(1)->text(), QStringLiteral("Falta o no se reconoce el tipo ente Q"));
        v.tbsModos()->setCurrentIndex(1);
        v.FilaElegida(2, v.lvwLista(2)->topLevelItem(2));
        EXPECT_EQ(v.lblIncidencia(2)->text(), QStringLiteral("Falta nº de orden de la parcela"));
        RevisaCaptura(&v, QStringLiteral("frmImpXLS_recintos"));
        // The parcels page shows the first parcel's enclosures at once.
        v.tbsModos()->setCurrentIndex(2);
        EXPECT_EQ(v.PaginaActual(), 3);
        ASSERT_EQ(v.lvwRdP()->topLevelItemCount(), 2);
        EXPECT_EQ(v.lvwRdP()->topLevelItem(0)->text(0), QStringLiteral("Huerta"));
        EXPECT_EQ(v.lvwRdP()->topLevelItem(1)->text(4), QStringLiteral("00124"));
        EXPECT_EQ(v.lvwRdP()->topLevelItem(0)->text(8), QStringLiteral("2,5"));
        // The code joins the padded numbers of the second enclosure: 41, 91 as 091, 7 as 007, 124
        // as 00124 and 2 as 02. That enclosure is the larger of the two, 3 against 2,5, while the
        // name Huerta comes from the first.
        EXPECT_EQ(v.lvwLista(3)->topLevelItem(0)->text(4), QStringLiteral("41-091-007-00124-02"));
        RevisaCaptura(&v, QStringLiteral("frmImpXLS_parcelas"));

        // Without a year: the message, no popup.
        v.cmdImportar()->click();
        EXPECT_EQ(TextosMensajes(), QStringList{"Debe indicar el Año para la Importación"});
        EXPECT_FALSE(v.mnuOptImportar()->isVisible());
        v.txtCampania()->setText(QStringLiteral("2024"));
        Mensajes::LimpiaGuion();

        // A refused password writes nothing.
        const QList<QAction *> comandos = v.mnuOptImportar()->actions();
        // The actions are triggered straight from the menu, without its popup. The count is
        // asserted first because the lines below use positions 0 and 1.
        ASSERT_EQ(comandos.size(), 2);
        EXPECT_EQ(comandos[0]->text(), QStringLiteral("Importar en esta base de datos"));
        EXPECT_EQ(comandos[1]->text(), QStringLiteral("Importar en base de datos nueva"));
        // An empty reply counts as a refusal: column 10, which reads Importada after an import,
        // has to stay empty.
        respuestasClave.respuestas = {QString()};
        comandos[0]->trigger();
        EXPECT_EQ(v.lvwLista(3)->topLevelItem(0)->text(10), QString());
        respuestasClave.respuestas = {QStringLiteral("secreta")};
        comandos[0]->trigger();
        // One message for both attempts, as the list was cleared before them: the refused one ends
        // without a text of its own.
        EXPECT_EQ(TextosMensajes(), QStringList{"Importación terminada\rParcelas importadas: 1"});
        EXPECT_EQ(v.lvwLista(3)->topLevelItem(0)->text(10), QStringLiteral("Importada"));
    });
    // Both attempts asked, so a refusal is not taken as a password already given.
    EXPECT_EQ(respuestasClave.modos, (QStringList{"SOLICITAR", "SOLICITAR"}));
    BDatos otra;
    // A second connection reads the file, so the rows have to be stored there and not merely shown
    // in the window's lists.
    ASSERT_EQ(otra.AbrirGrupo(RutaParcelas(), false), 1);
    EXPECT_EQ(FilasTexto(otra, "SELECT CODIGOPT, DATO1 FROM D_PARCELAS WHERE ANIO = 2024 AND CODIGOPT LIKE '41-091-*'"),
              QStringList{"41-091-007-00124-02|Huerta"});
    EXPECT_EQ(FilasTexto(otra, "SELECT Count(*) FROM zRELPARCELAS_SIG3 WHERE CODIGOPT = '41-091-007-00124-02'"),
              QStringList{"2"});
    // The query asks for both tax numbers and gets one person back, since the row of type Q is not
    // imported.
    EXPECT_EQ(FilasTexto(otra, "SELECT CODIGO FROM D_AGENDA2 WHERE DATOCLAVE IN ('12345678Z', '11111111H')"),
              QStringList{"Ana Ruiz Gil"});
    otra.Cerrar();
}

TEST_F(FrmImpXLS, ANewDatabaseIsMadeFromTheEmptyCropDatabase)
{
    const QString nueva = Ruta(QStringLiteral("Otros_nueva.MDB"));
    // The working window has made the crop's empty database known.
    RaizBDSistema = QStringLiteral("PVLOtros");
    CultivoRecursos = QStringLiteral("Otros");
    // The file name is the root set above followed by 4.MDB. QFile::copy does not overwrite, so
    // the assert also fails if such a file is already in the program folder.
    ASSERT_TRUE(QFile::copy(QDir(CarpetaProgramaConstruida()).filePath(QStringLiteral("PVLOtros4.MDB")),
                            CarpetaPrograma::Archivo(QStringLiteral("PVLOtros4.MDB"))));
    // Other content at the chosen path brings up the replace question, and lets the opening at the
    // end prove that the file was really replaced.
    QFile previa(nueva);
    ASSERT_TRUE(previa.open(QIODevice::WriteOnly));
    previa.write("otra cosa");
    previa.close();
    Abre([&](frmImpXLS &v) {
        Elige(v, plantilla);
        v.txtCampania()->setText(QStringLiteral("2023"));
        QAction *nuevaBD = v.mnuOptImportar()->actions().at(1);
        // The file is there: No keeps it.
        DialogoArchivo::RespondeRuta(nueva);
        Mensajes::Responde(Mensajes::vbNo);
        nuevaBD->trigger();
        const DialogoArchivo::Llamada &dialogo = DialogoArchivo::Llamadas().last();
        EXPECT_EQ(dialogo.titulo, QStringLiteral("Nueva Base Datos Parvel con parcelas importadas"));
        EXPECT_EQ(dialogo.filtro, QStringLiteral("Base Datos (*.MDB)|*.MDB"));
        EXPECT_EQ(dialogo.nombre, QStringLiteral("Otros_") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
                                      + QStringLiteral(".MDB"));
        // The run stops at the question: there is no third message, so no import was reported.
        EXPECT_EQ(TextosMensajes(),
                  (QStringList{"Seleccione la localización y nombre para crear una nueva Base de Datos con las "
                               "parcelas importadas",
                               "Ya existe el fichero. ¿Reemplazar?"}));
        Mensajes::LimpiaGuion();
        DialogoArchivo::RespondeRuta(nueva);
        Mensajes::Responde(Mensajes::vbYes);
        nuevaBD->trigger();
        // The prompt, the question and the result. The size is asserted before position 2 is read,
        // and the result is compared only as far as the path.
        ASSERT_EQ(TextosMensajes().size(), 3);
        EXPECT_TRUE(TextosMensajes()[2].startsWith(
            QStringLiteral("Importación terminada\rParcelas importadas: 1\r\rSe ha creado la Base de Datos con las "
                           "parcelas importadas:\r\r") + nueva))
            << TextosMensajes()[2].toStdString();
        EXPECT_EQ(v.lvwLista(3)->topLevelItem(0)->text(10), QStringLiteral("Importada"));
    });
    // No password for a new database.
    EXPECT_TRUE(respuestasClave.modos.isEmpty());
    BDatos b;
    // This can only succeed if the plain text written above gave way to a real database.
    ASSERT_EQ(b.AbrirGrupo(nueva, false), 1);
    // Without a WHERE the query shows that the new database holds the imported parcel and no
    // other, under the year typed in the window.
    EXPECT_EQ(FilasTexto(b, "SELECT CODIGOPT, ANIO FROM D_PARCELAS"), QStringList{"41-091-007-00124-02|2023"});
    EXPECT_EQ(FilasTexto(b, "SELECT DATOCLAVE FROM D_AGENDA2"), QStringList{"12345678Z"});
    b.Cerrar();
    // This database is untouched.
    EXPECT_TRUE(Filas("SELECT CODIGOPT FROM D_PARCELAS WHERE CODIGOPT LIKE '41-091-*'").isEmpty());
}

TEST_F(FrmImpXLS, AWrongAgendaHeadingDisablesTheImportAndANewTemplateIsHandedOut)
{
    const QString mala = Ruta(QStringLiteral("mala.xls"));
    // Only the agenda heading is replaced; the enclosures sheet keeps its default A1 text and is
    // still read.
    ASSERT_TRUE(EscribeLibroPlantilla(mala, {Ente("P", "F", "12345678Z", "Ana")},
                                      {Recinto("12345678Z", "1", "", "7", "1", "1", "", "1", "Avena")},
                                      QStringLiteral("Otra cosa")));
    CopiaCarpetaPrograma({QStringLiteral("PlantillaOtros_v01.xl_"), QStringLiteral("PVOtros.MDB"),
                          QStringLiteral("PVCmn.MDB")});
    const QString nuevaPlantilla = Ruta(QStringLiteral("nueva.xls"));
    Abre([&](frmImpXLS &v) {
        // A good template goes first, so that the wrong one has something to undo: the path, the
        // enabled button and the filled agenda list.
        Elige(v, plantilla);
        ASSERT_TRUE(v.cmdImportar()->isEnabled());
        Elige(v, mala);
        EXPECT_EQ(v.txtFichero()->text(), QString());
        EXPECT_FALSE(v.cmdImportar()->isEnabled());
        EXPECT_EQ(v.lvwLista(1)->topLevelItemCount(), 0);
        // The enclosure is read, but the rejected agenda sheet leaves no producer to match it
        // with, although the tax numbers agree in the workbook.
        ASSERT_EQ(v.lvwLista(2)->topLevelItemCount(), 1);
        EXPECT_EQ(v.lvwLista(2)->topLevelItem(0)->text(14),
                  QStringLiteral("No se encuentra correspondencia para el CIF/NIF del Productor"));
        EXPECT_EQ(TextosMensajes(),
                  QStringList{QStringLiteral("La cabecera de la plantilla Excel no coincide con la original\r\nSe ha "
                                             "buscado «Plantilla Agenda Parvel vers. 1.0.0» en las celdas A1 a A10 de "
                                             "las hojas Sheet1, Sheet2.")});

        DialogoArchivo::RespondeRuta(nuevaPlantilla);
        v.cmdNewExcel()->click();
        EXPECT_EQ(DialogoArchivo::Llamadas().last().titulo, QStringLiteral("Guardar Plantilla Excel"));
        EXPECT_EQ(DialogoArchivo::Llamadas().last().carpeta, Carpeta());
    });
    // The saved template is also passed to the desktop to be opened, as a file URL.
    EXPECT_EQ(Escritorio::Abiertos(), QStringList{QUrl::fromLocalFile(nuevaPlantilla).toString()});
    const auto l = LibroLectura::Abre(nuevaPlantilla);
    ASSERT_TRUE(l);
    // The reader counts sheets, rows and columns from 1, so this is A1 of the second sheet; the
    // writer behind EscribeLibroPlantilla counts cells from 0.
    EXPECT_EQ(l->Texto(2, 1, 1), QStringLiteral("Plantilla Parcelas OTROS Cultivos Parvel vers. 1.0.0"));
}

} // namespace

namespace {

class MenuImportaExcel : public PruebaVentana
{
};

} // namespace

// The other-crops working window opens the window from its menu without
// asking the password; an empty slot disables the item.
TEST_F(MenuImportaExcel, TheMenuOfTheOtherCropsOpensTheImport)
{
    RecuerdaEjemplo(QStringLiteral("Otros"));
    frmMain::Mostrar(QStringLiteral("Otros"));
    QApplication::processEvents();
    frmMain *w = frmMain::Instancia();
    ASSERT_NE(w, nullptr);
    QAction *menu = w->Menu(QStringLiteral("mnuImpExcel"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->text(), QStringLiteral("Importar plantilla Excel"));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->isEnabled());
    // Set but not given, so that a request for the password would show up in modos below.
    ClaveBDAct = QStringLiteral("secreta");
    ClaveBDDada = false;
    AlMostrarse<frmImpXLS> importacion;
    QStringList titulos;
    // Registered before the trigger, because the window opens inside it and titulos is checked
    // straight after.
    importacion.Siempre([&titulos](frmImpXLS &v) { titulos << v.windowTitle(); });
    menu->trigger();
    EXPECT_EQ(titulos, QStringList{"Importar plantilla de Excel"});
    EXPECT_TRUE(respuestasClave.modos.isEmpty());
    ClaveBDAct.clear();

    Ventanas().ImportaExcel.Vaciar();
    // The working window has to read the slots again for the emptied one to show in its menu item.
    ReleeDisponibles(w);
    EXPECT_FALSE(menu->isEnabled());
}
