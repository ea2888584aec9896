/*
 * Works the climate windows through the functions in Ventanas() and checks the texts they show,
 * what they return and what they leave in the database or on disk. Each test hands EnVentana two
 * functions: one makes the call that opens the window, the other works the controls while it is
 * up. The text import and export tests put scripted answers in place of the folder picker, whereas
 * the picker tests open the real one. Return values, stored days and written files are checked
 * once the window call is over.
 */
#include "capturas.h"
#include "pruebaclima.h"
#include "revisionventana.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "climate/ajustesclima.h"
#include "climate/frmactcap.h"
#include "climate/frmactclima.h"
#include "climate/frmclimaei2.h"
#include "climate/frmseldir.h"
#include "core/registroventanas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeView>
#include <QtTest/QTest>

namespace {

// Fixture whose folder picker can be swapped for a queue of answers. Queue and recorded titles are
// members because the swapped-in function outlives the call to Carpetas.
class VentanasClima : public PruebaClima
{
protected:
    void SetUp() override
    {
        PruebaClima::SetUp();
        // Done for each test, because Carpetas overwrites an entry of Ventanas() and the picker
        // tests need the real window there.
        InstalaVentanas();
    }
    // The folder picker answers with the folders given, in turn.
    void Carpetas(QStringList respuestas)
    {
        m_respuestas = std::move(respuestas);
        // The function captures this, so it may run only while the fixture lives. It ignores the
        // start folder it is given.
        Ventanas().SeleccionCarpeta = [this](const QString &Titulo, const QString &) {
            titulos << Titulo;
            // Once the answers run out it gives an empty text, which is also what the real picker
            // returns on Cancel.
            return m_respuestas.isEmpty() ? QString() : m_respuestas.takeFirst();
        };
    }
    // Titles asked for, in call order; a test can tell from them how often a folder was requested.
    QStringList titulos;

private:
    QStringList m_respuestas;
};

TEST_F(VentanasClima, TheFolderPickerGivesTheFolderShown)
{
    // mkpath makes the missing parents too, so this also creates Subcarpeta().
    QDir().mkpath(Subcarpeta() + QStringLiteral("/dentro"));
    const QString r = EnVentana<frmSelDir>(
        [&] { return Ventanas().SeleccionCarpeta(QStringLiteral("Elija\r\nla carpeta"), Subcarpeta()); },
        [&](frmSelDir &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Selección de carpeta"));
            // The line break \r\n of the caller must reach the label as a single \n.
            EXPECT_EQ(d.Label1()->text(), QStringLiteral("Elija\nla carpeta"));
            EXPECT_EQ(d.txtPath()->text(), QDir::toNativeSeparators(Subcarpeta()));
            EXPECT_GT(d.Drive1()->count(), 0);
            GuardaCaptura(d, QStringLiteral("seldir"));
            // Moving down one level makes the answer differ from the start folder, so a picker
            // that merely echoed its argument would fail.
            EXPECT_TRUE(d.AbreCarpeta(Subcarpeta() + QStringLiteral("/dentro")));
            QTest::mouseClick(d.cmdAceptar(), Qt::LeftButton);
        });
    EXPECT_EQ(r, Subcarpeta() + QStringLiteral("/dentro"));
    const QString cancelada = EnVentana<frmSelDir>(
        [&] { return Ventanas().SeleccionCarpeta(QStringLiteral("x"), Carpeta() + QStringLiteral("/no/existe")); },
        [&](frmSelDir &d) {
            // A start folder that does not exist makes the picker fall back on the current
            // directory, without a message.
            EXPECT_EQ(d.txtPath()->text(), QDir::toNativeSeparators(QDir::currentPath()));
            QTest::mouseClick(d.cmdCancelar(), Qt::LeftButton);
        });
    EXPECT_TRUE(cancelada.isEmpty());
    EXPECT_TRUE(TextosMensajes().isEmpty());
}

// A start folder among many others: the folder stands in sight, chosen, as
// soon as the picker opens; a long folder name is shown whole, the tree
// scrolling sideways to it. The rows hold their places: what is highlighted
// is what is chosen.
TEST_F(VentanasClima, TheFolderPickerScrollsToItsStartFolder)
{
    // Padding to two digits gives a00 to a58, so name order is also number order.
    for (int i = 0; i < 59; ++i)
        QDir().mkpath(Subcarpeta() + QStringLiteral("/a%1").arg(i, 2, 10, QLatin1Char('0')));
    // Sorts after a58 and just before z_clima, which puts it one row above the start folder.
    QDir().mkpath(Subcarpeta() + QStringLiteral("/a59 datos climáticos de la estación de Córdoba Norte 2008"));
    const QString inicio = Subcarpeta() + QStringLiteral("/z_clima");
    QDir().mkpath(inicio + QStringLiteral("/dentro"));
    EnVentana<frmSelDir>([&] { return Ventanas().SeleccionCarpeta(QStringLiteral("Elija"), inicio); },
                         [&](frmSelDir &d) {
                             QTreeWidget *t = d.Dir1();
                             QTreeWidgetItem *actual = t->currentItem();
                             ASSERT_NE(actual, nullptr);
                             EXPECT_EQ(actual->text(0), QStringLiteral("z_clima"));
                             // 59 numbered folders, the long-named one and z_clima make 61; dentro
                             // lies a level deeper and does not count.
                             EXPECT_EQ(actual->parent()->childCount(), 61);
                             const QRect r = t->visualItemRect(actual);
                             // The row's start: a long name runs past the right edge.
                             EXPECT_TRUE(t->viewport()->rect().contains(QPoint(r.left() + 4, r.center().y())));
                             EXPECT_TRUE(CeldasCortadas(t).isEmpty()) << CeldasCortadas(t).join(u'\n').toStdString();
                             GuardaCaptura(d, QStringLiteral("seldir_inicio"));
                             // The keys choose as the pointer does.
                             QTest::keyClick(t, Qt::Key_Up);
                             EXPECT_EQ(d.txtPath()->text(), QDir::toNativeSeparators(
                                                                Subcarpeta() + QStringLiteral(
                                                                                   "/a59 datos climáticos de la estación de Córdoba Norte 2008")));
                             QTest::mouseClick(d.cmdCancelar(), Qt::LeftButton);
                         });
}

TEST_F(VentanasClima, TheTextImportWindowImportsAFolder)
{
    // The file holds only days 3 and 4 of one variable, with 30 and 31; day 3 is already stored
    // with 12, so the outcome shows which value wins.
    Fichero(QStringLiteral("E00422008.VCL"),
            TextoPar(QStringLiteral("1,2,2009,\"PARVELCLIMA\",\"ver2.0\"\n\"14\",\"Córdoba\",\"Norte\",\"E0042\",2008\n1\n"
                                    "\"Máxima\"\nTempMax\n3,30\n4,31\n")));
    QDir().mkpath(Carpeta() + QStringLiteral("/vacia"));
    // The first answer is a folder without climate files and must be refused; the second one has
    // the file.
    Carpetas({Carpeta() + QStringLiteral("/vacia"), Subcarpeta()});
    const short r = EnVentana<frmActClima>([&] { return Ventanas().ImportaClima(bd); }, [&](frmActClima &v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Importación de datos climáticos"));
        EXPECT_TRUE(v.optMachaca(1)->isChecked());
        EXPECT_FALSE(v.cmdComenzar()->isEnabled());
        QTest::mouseClick(v.cmdFichero(), Qt::LeftButton);
        EXPECT_EQ(TomaTextosMostrados(), QStringList{QStringLiteral("La localización especificada\rno contiene ficheros "
                                                                    "de clima Parvel válidos")});
        EXPECT_FALSE(v.cmdComenzar()->isEnabled());
        QTest::mouseClick(v.cmdFichero(), Qt::LeftButton);
        EXPECT_EQ(v.txtFichero()->text(), QDir::toNativeSeparators(Subcarpeta()));
        // A click on a disabled button does nothing, so going on without this would only produce
        // misleading failures below.
        ASSERT_TRUE(v.cmdComenzar()->isEnabled());
        // Option 1 is the preset; option 2 keeps the days already stored, as the final check of
        // day 3 shows.
        v.optMachaca(2)->setChecked(true);
        QTest::mouseClick(v.cmdComenzar(), Qt::LeftButton);
        // Must hold before item(0) is used, which is null in an empty list.
        ASSERT_EQ(v.List1()->count(), 1);
        EXPECT_EQ(v.List1()->item(0)->text(), QStringLiteral("Norte 2008 hasta 04/01"));
        EXPECT_EQ(TomaTextosMostrados(), QStringList{QStringLiteral("Importados ficheros de clima")});
        GuardaCaptura(v, QStringLiteral("actclima"));
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(titulos.first(), QStringLiteral("Seleccione la carpeta de los ficheros de clima"));
    // The accepted folder is remembered as the picker gave it, not with the native separators
    // shown in the box.
    EXPECT_EQ(AjustesClima::DirImpVCL.Lee(), Subcarpeta());
    // Day 3 keeps its 12 although the file says 30, and day 4 is added with 31 and Null in the
    // column the file does not bring.
    EXPECT_EQ(Dias(), (QStringList{QStringLiteral("1|10|1"), QStringLiteral("2|11|2"), QStringLiteral("3|12|3"),
                                   QStringLiteral("4|31|~")}));
}

TEST_F(VentanasClima, TheExportWindowWritesTheTickedStationYears)
{
    Carpetas({Subcarpeta()});
    QDir().mkpath(Subcarpeta());
    EnVentana<frmClimaEI2>([&] { Ventanas().ExportaClima(bd); }, [&](frmClimaEI2 &v) {
        EXPECT_EQ(v.cmbProvincias()->itemText(0), QStringLiteral(" TODAS"));
        QTreeWidget *l = v.lvwEstaciones();
        QStringList filas;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            filas << l->topLevelItem(i)->text(0) + QLatin1Char('|') + l->topLevelItem(i)->text(1) + QLatin1Char('|')
                    + l->topLevelItem(i)->text(2);
        EXPECT_EQ(filas, (QStringList{QStringLiteral("Córdoba|Norte|2008"), QStringLiteral("Jaén|Jaén (ejemplo)|2023"),
                                      QStringLiteral("Jaén|Jaén (ejemplo)|2024")}));
        // Column 4 is in the tree but hidden by its zero width.
        EXPECT_EQ(l->columnWidth(4), 0);
        // Nothing is ticked yet, so this click must end in the message and not ask for a folder.
        QTest::mouseClick(v.cmdExportar(), Qt::LeftButton);
        EXPECT_EQ(TomaTextosMostrados(), QStringList{QStringLiteral("No hay Ficheros seleccionados")});
        QTest::mouseClick(v.cmdSelEstac(1), Qt::LeftButton);
        // The button before has ticked the rows; taking out Jaén 2024 leaves two station years to
        // write.
        l->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
        QTest::mouseClick(v.cmdExportar(), Qt::LeftButton);
        EXPECT_EQ(TomaTextosMostrados(), QStringList{QStringLiteral("Exportación Terminada")});
        // An icon marks a row that was exported; the unticked row must stay without one.
        EXPECT_FALSE(l->topLevelItem(0)->icon(0).isNull());
        EXPECT_TRUE(l->topLevelItem(2)->icon(0).isNull());
        GuardaCaptura(v, QStringLiteral("climaei2"));
        // One province only.
        const int jaen = v.cmbProvincias()->findText(QStringLiteral("Jaén"));
        v.cmbProvincias()->setCurrentIndex(jaen);
        // Qt emits activated only when the user chooses, not on setCurrentIndex, so the signal is
        // sent by hand.
        emit v.cmbProvincias()->activated(jaen);
        EXPECT_EQ(l->topLevelItemCount(), 2);
    });
    // A single title for two clicks on export: the one with nothing ticked asked for no folder.
    EXPECT_EQ(titulos, QStringList{QStringLiteral("Carpeta para situar los ficheros de clima exportados")});
    // One file for each ticked station year, in name order; there is none for 2024.
    EXPECT_EQ(QDir(Subcarpeta()).entryList(QDir::Files),
              (QStringList{QStringLiteral("23EJ012023.VCL"), QStringLiteral("E00422008.VCL")}));
}

TEST_F(VentanasClima, TheDailyFileImportRunsAsItShows)
{
    // The column heading joins the station CO042 and the variable, and the values use a decimal
    // comma: 12,5 must be stored as 12.5.
    Fichero(QStringLiteral("Montoro.csv"), "FECHA;DIA;CO042TempMax\r\n01/01/08;1;12,5\r\n02/01/08;2;13\r\n");
    // Lacks the FECHA heading and must be refused; its upper-case extension does not keep it from
    // being listed.
    Fichero(QStringLiteral("otro.CSV"), "nada\r\n");
    const short r = EnVentana<frmActCAP>([&] { return Ventanas().ImportaDiariosClima(bd, Subcarpeta()); },
                                         [&](frmActCAP &v) {
        // Keeps the event loop turning until the button is enabled, as the import runs while the
        // window is up; it gives up after a time limit.
        QTRY_VERIFY(v.cmdTerminado()->isEnabled());
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Importación de ficheros Diarios formato MERVAL"));
        EXPECT_EQ(v.lblStatus()->text(), QStringLiteral("Importación terminada"));
        QTreeWidget *l = v.lvwEstaciones();
        ASSERT_EQ(l->topLevelItemCount(), 2);
        EXPECT_EQ(l->topLevelItem(0)->text(1), QStringLiteral(": Importado hasta 02/01"));
        EXPECT_EQ(l->topLevelItem(1)->text(1),
                  QDir::toNativeSeparators(Subcarpeta() + QStringLiteral("/otro.CSV"))
                      + QStringLiteral(" -> Formato no válido: El fichero no empieza por la cabecera FECHA"));
        EXPECT_EQ(l->topLevelItem(1)->checkState(0), Qt::Checked);
        GuardaCaptura(v, QStringLiteral("actcap"));
        QTest::mouseClick(v.cmdTerminado(), Qt::LeftButton);
    });
    // The result is 1 even though one of the two files was refused.
    EXPECT_EQ(r, 1);
    EXPECT_EQ(TextosMensajes(), QStringList{QStringLiteral("Terminada la importación de ficheros climáticos MERVAL, "
                                                           "pero no se han podido importar 1 de los 2 ficheros; vea "
                                                           "las observaciones de cada fichero.")});
    EXPECT_EQ(Dias(QStringLiteral("CO042")), (QStringList{QStringLiteral("1|12.5|~"), QStringLiteral("2|13|~")}));
    // With every file imported, the plain message.
    QFile::remove(Subcarpeta() + QStringLiteral("/otro.CSV"));
    // Drops the message of the first run, so that the list checked below holds only that of the
    // second.
    Mensajes::LimpiaGuion();
    EnVentana<frmActCAP>([&] { return Ventanas().ImportaDiariosClima(bd, Subcarpeta()); },
                         [&](frmActCAP &v) {
                             QTRY_VERIFY(v.cmdTerminado()->isEnabled());
                             QTest::mouseClick(v.cmdTerminado(), Qt::LeftButton);
                         });
    EXPECT_EQ(TextosMensajes(), QStringList{QStringLiteral("Terminada la importación de ficheros climáticos MERVAL")});
}

} // namespace
