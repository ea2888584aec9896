/*
 * Works the periodic reports window as a user would and compares its lists, labels and exported
 * files with figures that can be counted by hand from the olive example. The window has three
 * tabs, used here by index: 0 samplings, 1 operations and 2 phytosanitary. Which parcels enter a
 * report depends on the marks in D_PARCELAS, which the window sets from a saved group (B_MEDIAS2
 * with its members in X_MEDIAS2); the cases therefore write their groups before opening it. A
 * second fixture opens the cotton crop, where the notice of the first activation is expected.
 */
#include "avisoprueba.h"
#include "capturas.h"
#include "cultivoprueba.h"
#include "impresoraguionada.h"
#include "mensajesmostrados.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/basesdatos.h"
#include "core/constantes.h"
#include "core/pictogramas.h"
#include "core/registroventanas.h"
#include "model/clopcscultivo.h"
#include "platform/carpetaprograma.h"
#include "platform/escritorio.h"
#include "platform/mensajes.h"
#include "reports/frmresumen.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include <sqlite3.h>

namespace {

// The olive example: Jaén, Baeza, campaign 2024, six parcels each tilled once
// ("Pase de grada").
class FrmResumen : public EntornoCultivo
{
protected:
    // The decimal separator is fixed to a comma because the cases compare figures as text, such as
    // "100,00".
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"));
        // A fatal failure in AbreCultivo returns only from that function, so the set-up has to
        // stop here by itself.
        if (HasFatalFailure())
            return;
        Globales::SepDecimal = QStringLiteral(",");
        InstalaVentanas();
    }
    // Opens the window for Jaén, Baeza and 2024 and runs the steps inside it. Groups and marks
    // must be in the database before the call, since the window chooses and marks its first group
    // on opening.
    void Abre(std::function<void(frmResumen &)> pasos)
    {
        EnVentana<frmResumen>(
            [this] { Ventanas().Resumenes(bd, QStringLiteral("Jaén"), QStringLiteral("Baeza"), 2024); }, pasos);
    }
    // Finds the type by its code and not by its caption: each entry carries a catalogue index as
    // data, which CodDNrd turns into the code. A type that is not there is reported as a failure.
    static void EligeOpc(frmResumen &w, const QString &tipo)
    {
        auto *c = w.findChild<QComboBox *>("cmbOpc");
        for (int i = 0; i < c->count(); ++i)
            if (Globales::CatalogoOPC->CodDNrd(short(c->itemData(i).toInt())) == tipo) {
                c->setCurrentIndex(i);
                // Qt emits activated only for a choice made by the user, so after setting the
                // index from code the signal is sent by hand.
                emit c->activated(i);
                return;
            }
        ADD_FAILURE() << "sin tipo " << tipo.toStdString();
    }
    // Gives the texts of a top-level row, one for each column, so that callers can cut out a range
    // with mid. The row must exist, so the callers check the row count beforehand.
    static QStringList Fila(QTreeWidget *l, int r)
    {
        QStringList t;
        for (int c = 0; c < l->columnCount(); ++c)
            t << l->topLevelItem(r)->text(c);
        return t;
    }
};

TEST_F(FrmResumen, AbreEnOperacionesConLaCampaniaYCalcula)
{
    // Abre goes through this registry entry, so it is checked first that InstalaVentanas has
    // filled it.
    ASSERT_FALSE(Ventanas().Resumenes.Vacia());
    Abre([&](frmResumen &w) {
        EXPECT_EQ(w.windowTitle(), "Parvel: Informes periódicos");
        EXPECT_EQ(w.findChild<QTabBar *>("tbs1")->currentIndex(), 1);
        // 2024 is a leap year, and the period on opening is the whole campaign: 366 days.
        EXPECT_EQ(w.findChild<QLabel *>("lblTotDias")->text(), "Total: 366 dias");
        EligeOpc(w, "LABOREO");
        w.findChild<QAction *>("Calcular")->trigger();
        auto *l = w.findChild<QTreeWidget *>("lvwDatos2");
        ASSERT_EQ(l->topLevelItemCount(), 1);
        // Columns 2 to 4: six parcels tilled, 100 % of the six, and 6 operations / 6 parcels = 1
        // for each. The leading spaces are part of the text.
        EXPECT_EQ(Fila(l, 0).mid(2, 3), (QStringList{"     6", "100,00", "  1,000"}));
        // The row shows the tillage icon (icon number 2 of the olive's
        // catalogue), not that of fertilising (3).
        const QImage icono = l->topLevelItem(0)->icon(0).pixmap(16, 16).toImage().convertToFormat(
            QImage::Format_ARGB32);
        // Comparing images also compares their pixel format, hence the conversion to ARGB32 above.
        // The second check shows that the two icons differ, without which the first would prove
        // little.
        EXPECT_EQ(icono, ImagenIconoOperacion(2));
        EXPECT_NE(icono, ImagenIconoOperacion(3));
        // Every toolbar command shows its picture.
        for (const char *clave : {"Imprimir", "Calcular", "Excel", "Salir", "ExpCSV"}) {
            auto *a = w.findChild<QAction *>(clave);
            ASSERT_NE(a, nullptr) << clave;
            EXPECT_FALSE(a->icon().isNull()) << clave;
        }
        auto *barra = w.findChild<QToolBar *>();
        ASSERT_NE(barra, nullptr);
        EXPECT_EQ(barra->toolButtonStyle(), Qt::ToolButtonIconOnly);
        GuardaCaptura(w, "frmresumen_operaciones.png");

        // The file export: "Informe_tmp.csv" of the user's program folder,
        // replaced each time, and opened; nothing left in the shared
        // temporary folder.
        const QString csv = CarpetaPrograma::Archivo("Informe_tmp.csv");
        const QString enTemporal = QDir::temp().filePath(QStringLiteral("Parvel-%1-Informe_tmp.csv")
                                                            .arg(qEnvironmentVariable("USER", "usuario")));
        // Removes what an earlier run may have left, so that the check after the loop speaks only
        // of this export.
        QFile::remove(enTemporal);
        for (int vez = 0; vez < 2; ++vez) {
            // Emptied on each turn, so the list must hold exactly the one file opened by this
            // export.
            Escritorio::LimpiaAbiertos();
            w.findChild<QAction *>("ExpCSV")->trigger();
            ASSERT_EQ(Escritorio::Abiertos(), QStringList{QUrl::fromLocalFile(csv).toString()});
            QFile f(csv);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QList<QByteArray> lineas = f.readAll().split('\n');
            // The text ends in a line break, so the split gives the titles, the row and an empty
            // last piece. A second export that appended instead of replacing would give more than
            // three.
            EXPECT_EQ(lineas.size(), 3) << "títulos, la fila y el fin";
            EXPECT_TRUE(lineas.value(1).contains("100,00")) << lineas.value(1).toStdString();
        }
        EXPECT_FALSE(QFile::exists(enTemporal));

        // Print: a cancelled dialog prints nothing; accepted, the page goes out.
        Mensajes::LimpiaGuion();
        // Without a queued answer the scripted print dialog counts as cancelled; Responde makes
        // the next one accept and print to the given PDF.
        ImpresoraGuionada impresora;
        w.findChild<QAction *>("Imprimir")->trigger();
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
        const QString pdf = QDir(Carpeta()).filePath("informe.pdf");
        impresora.Responde(pdf);
        w.findChild<QAction *>("Imprimir")->trigger();
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto, "Documento enviado a la impresora");
        // A file that does not exist also has size 0, so this covers both a missing and an empty
        // page.
        EXPECT_GT(QFileInfo(pdf).size(), 0);

        w.findChild<QTabBar *>("tbs1")->setCurrentIndex(0);
        Mensajes::LimpiaGuion();
        auto *m = w.findChild<QComboBox *>("cmbMuestreos");
        // The entries carry the character code of the sampling type as their data, so 'P' is
        // looked up as a number.
        const int p = m->findData(int('P'));
        ASSERT_GE(p, 0);
        m->setCurrentIndex(p);
        // Sent by hand for the same reason as in EligeOpc: setting the index alone is not a user's
        // choice.
        emit m->activated(p);
        w.findChild<QAction *>("Calcular")->trigger();
        // No message is expected; one that appears becomes a failure carrying its text, which
        // tells more than a wrong count.
        for (const auto &t : Mensajes::Mostrados())
            ADD_FAILURE() << t.texto.toStdString();
        EXPECT_GT(w.findChild<QTreeWidget *>("lvwDatos1")->topLevelItemCount(), 0);
        GuardaCaptura(w, "frmresumen_muestreos.png");
    });
}

// On opening, the campaign's first saved group (the example's, of three
// Jaén parcels) is chosen and marked: the phytosanitary tab counts it at once.
TEST_F(FrmResumen, AlAbrirElPrimerGrupoDeLaCampaniaQuedaElegido)
{
    Abre([&](frmResumen &w) {
        auto *pm = w.findChild<QComboBox *>("cmbPM");
        ASSERT_GT(pm->count(), 0);
        EXPECT_EQ(pm->currentIndex(), 0);
        EXPECT_TRUE(pm->currentText().startsWith(QStringLiteral("Jaén 2024"))) << pm->currentText().toStdString();
        // A chosen group does not lock the province on the operations tab, where the window opens.
        EXPECT_TRUE(w.findChild<QComboBox *>("cmbProvincias")->isEnabled());
        w.findChild<QTabBar *>("tbs1")->setCurrentIndex(2);
        EXPECT_EQ(w.findChild<QLabel *>("txtNoParc")->text(), QStringLiteral("3 Parcelas preseleccionadas "));
    });
}

TEST_F(FrmResumen, LasMarcasDelUsuarioVuelvenAlCerrar)
{
    // The user's marks lie in municipality 050 and the group's parcels in 009, so marks left over
    // from the group could not pass for the user's.
    EnParcelas({"UPDATE D_PARCELAS SET MARCA = 0",
                "UPDATE D_PARCELAS SET MARCA = True WHERE CODTERMINO = '050' AND ANIO = 2024",
                "INSERT INTO B_MEDIAS2 (CODMEDIA, DESCMEDIA, CODPROVINCIA, ANIO) VALUES ('G1', 'Baeza', 23, 2024)",
                "INSERT INTO X_MEDIAS2 (CODMEDIA, ANIO, CODIGOPT) SELECT 'G1', ANIO, CODIGOPT FROM D_PARCELAS "
                "WHERE CODTERMINO = '009' AND ANIO = 2024"});
    // Taken before the window opens, with key and year in a fixed order, so that the lists before
    // and after can be compared whole.
    const QStringList antes = Filas("SELECT CODIGOPT, ANIO FROM D_PARCELAS WHERE MARCA = True ORDER BY 1, 2");
    Abre([&](frmResumen &w) {
        auto *pm = w.findChild<QComboBox *>("cmbPM");
        ASSERT_GT(pm->count(), 0);
        // G1 is the first entry because its description "Baeza" comes before the "Jaén 2024" of
        // the example's own group.
        pm->setCurrentIndex(0);
        emit pm->activated(0);
        EXPECT_EQ(Filas("SELECT Count(*) FROM D_PARCELAS WHERE MARCA = True AND CODTERMINO = '009'"),
                  QStringList{"6"});
    });
    // Checks the whole set: the marks of 009 have to be gone and those of 050 back.
    EXPECT_EQ(Filas("SELECT CODIGOPT, ANIO FROM D_PARCELAS WHERE MARCA = True ORDER BY 1, 2"), antes);
}

// Two groups of campaign 2024: "Región" over the whole region and "Dos" of
// two Baeza parcels in Jaén. A group chooses and holds its province; back in
// "preseleccionadas" the group is marked again, on the samplings tab too.
TEST_F(FrmResumen, ElGrupoFijaSuProvinciaYVuelveAMarcarseAlVolverASuModo)
{
    // Province -1 stands for the whole region. TOP 2 with an order by key always picks the same
    // two parcels for the group "Dos".
    EnParcelas({"UPDATE D_PARCELAS SET MARCA = 0",
                "INSERT INTO B_MEDIAS2 (CODMEDIA, DESCMEDIA, CODPROVINCIA, ANIO) VALUES ('R', 'Región', -1, 2024)",
                "INSERT INTO B_MEDIAS2 (CODMEDIA, DESCMEDIA, CODPROVINCIA, ANIO) VALUES ('D2', 'Dos', 23, 2024)",
                "INSERT INTO X_MEDIAS2 (CODMEDIA, ANIO, CODIGOPT) SELECT 'R', ANIO, CODIGOPT FROM D_PARCELAS "
                "WHERE ANIO = 2024",
                "INSERT INTO X_MEDIAS2 (CODMEDIA, ANIO, CODIGOPT) SELECT TOP 2 'D2', ANIO, CODIGOPT FROM D_PARCELAS "
                "WHERE CODTERMINO = '009' AND ANIO = 2024 ORDER BY CODIGOPT"});
    const QString marcadas = "SELECT Count(*) FROM D_PARCELAS WHERE MARCA = True";
    Abre([&](frmResumen &w) {
        // The option buttons are found by caption, so a changed caption breaks this case.
        QMap<QString, QRadioButton *> opcion;
        for (QRadioButton *r : w.findChildren<QRadioButton *>())
            opcion[r->text()] = r;
        auto *prov = w.findChild<QComboBox *>("cmbProvincias");
        auto *pm = w.findChild<QComboBox *>("cmbPM");
        // Matches only the beginning, because the text of an entry can go on after the
        // description.
        const auto elige = [&](const QString &descripcion) {
            const int i = pm->findText(descripcion, Qt::MatchStartsWith);
            ASSERT_GE(i, 0) << descripcion.toStdString();
            pm->setCurrentIndex(i);
            emit pm->activated(i);
        };
        EXPECT_EQ(prov->currentText(), "Jaén");
        w.findChild<QTabBar *>("tbs1")->setCurrentIndex(2);
        // Going to the phytosanitary tab switches the parcel choice to the saved groups by itself.
        ASSERT_TRUE(opcion["preseleccionadas"]->isChecked());
        elige("Región");
        EXPECT_EQ(prov->currentText(), " ~ REGIONAL");
        EXPECT_FALSE(prov->isEnabled());
        elige("Dos");
        EXPECT_EQ(prov->currentText(), "Jaén");
        EXPECT_FALSE(prov->isEnabled());
        // Choosing a group replaces the marks and does not add to them: "Región" had marked the
        // whole campaign, and only the two of "Dos" remain.
        EXPECT_EQ(Filas(marcadas), QStringList{"2"});

        // The samplings tab goes back to municipalities, with the province free.
        w.findChild<QTabBar *>("tbs1")->setCurrentIndex(0);
        EXPECT_TRUE(opcion["por Municipios"]->isChecked());
        EXPECT_TRUE(prov->isEnabled());
        ASSERT_TRUE(opcion["preseleccionadas"]->isEnabled());
        // The marks are cleared behind the window's back, so the two counted after the click can
        // only come from marking the group again.
        EnParcelas({"UPDATE D_PARCELAS SET MARCA = 0"});
        opcion["preseleccionadas"]->click();
        EXPECT_EQ(Filas(marcadas), QStringList{"2"});
        EXPECT_FALSE(prov->isEnabled());
        EXPECT_EQ(prov->currentText(), "Jaén");
        // The sampling statistics count the group's two parcels only.
        EXPECT_EQ(w.findChild<QLabel *>("txtNoParc")->text(),
                  "2 parcelas muestreadas para " + w.findChild<QComboBox *>("cmbMuestreos")->currentText());
        // Leaving the group mode sets the province free again.
        opcion["por otros criterios"]->click();
        EXPECT_TRUE(prov->isEnabled());
    });
}

// The Baeza group (municipality 009, six parcels) on the phytosanitary tab:
// each parcel treated once against each pest, "Mosca" on days 264 to 268.
TEST_F(FrmResumen, InformeFitosanitarioDelGrupoYSuIndiceSemanal)
{
    EnParcelas({"UPDATE D_PARCELAS SET MARCA = 0",
                "INSERT INTO B_MEDIAS2 (CODMEDIA, DESCMEDIA, CODPROVINCIA, ANIO) VALUES ('G1', 'Baeza', '23', 2024)",
                "INSERT INTO X_MEDIAS2 (CODMEDIA, ANIO, CODIGOPT) SELECT 'G1', ANIO, CODIGOPT FROM D_PARCELAS "
                "WHERE CODTERMINO = '009' AND ANIO = 2024"});
    Abre([&](frmResumen &w) {
        auto *tabs = w.findChild<QTabBar *>("tbs1");
        tabs->setCurrentIndex(2);
        auto opciones = w.findChildren<QRadioButton *>();
        // The null is cast because both returns of the lambda must have the same type for it to be
        // deduced; a bare nullptr would not compile.
        const auto opcion = [&](const QString &t) {
            for (QRadioButton *r : opciones)
                if (r->text() == t)
                    return r;
            return static_cast<QRadioButton *>(nullptr);
        };
        ASSERT_TRUE(opcion("preseleccionadas")->isChecked());
        // On this tab only the saved groups can be used, so the other two ways of choosing parcels
        // are disabled.
        EXPECT_FALSE(opcion("por Municipios")->isEnabled());
        EXPECT_FALSE(opcion("por otros criterios")->isEnabled());
        // Beside the example's own group, first by its description.
        auto *pm = w.findChild<QComboBox *>("cmbPM");
        ASSERT_GE(pm->count(), 1);
        ASSERT_TRUE(pm->itemText(0).startsWith(QStringLiteral("Baeza")));
        pm->setCurrentIndex(0);
        emit pm->activated(0);
        auto *objeto = w.findChild<QComboBox *>("cmbObjeto");
        ASSERT_EQ(objeto->count(), 3);
        EXPECT_EQ(objeto->itemText(0), "TODO");
        Mensajes::LimpiaGuion();
        w.findChild<QPushButton *>("cmdCalcIF")->click();
        for (const auto &t : Mensajes::Mostrados())
            ADD_FAILURE() << t.texto.toStdString();
        auto *l = w.findChild<QTreeWidget *>("lvwDatos3");
        ASSERT_EQ(l->topLevelItemCount(), 2);
        // The order of the two rows is not taken for granted; the fly's row is found by its first
        // column.
        const QStringList mosca = Fila(l, 0)[0].startsWith("Mosca") ? Fila(l, 0) : Fila(l, 1);
        // All six parcels were treated and each of them once: 6 / 6 gives 100 %, and 6 treatments
        // / 6 parcels gives 1.
        EXPECT_EQ(mosca.mid(1, 3), (QStringList{"100,000", "1,000", "100,00"}));
        EXPECT_EQ(mosca.mid(9, 2), (QStringList{"100,00", "0"}));
        GuardaCaptura(w, "frmresumen_fitosanitario.png");

        // The uses by ingredient: shown, printed and exported in place of the list.
        w.findChild<QCheckBox *>("chkVerIFMA1")->setChecked(true);
        auto *usos = w.findChild<QTreeWidget *>("lvwMAplaga1");
        EXPECT_TRUE(usos->isVisible());
        EXPECT_FALSE(l->isVisible());
        ASSERT_EQ(usos->topLevelItemCount(), 4);
        // The second row is a blank one, with a space in its first column.
        EXPECT_EQ(Fila(usos, 1), (QStringList{" ", "", ""}));
        GuardaCaptura(w, "frmresumen_usosma.png");
        // The two views of uses exclude each other: ticking the second unticks the first and swaps
        // the lists.
        w.findChild<QCheckBox *>("chkVerIFMA2")->setChecked(true);
        EXPECT_FALSE(w.findChild<QCheckBox *>("chkVerIFMA1")->isChecked());
        EXPECT_TRUE(w.findChild<QTreeWidget *>("lvwMAplaga2")->isVisible());
        EXPECT_FALSE(usos->isVisible());

        // The weekly index is hidden until a double click on the options.
        auto *if2 = w.findChild<QPushButton *>("cmdIF2");
        EXPECT_FALSE(if2->isVisible());
        // The double click goes to the panel that holds the button, as the button itself is still
        // hidden.
        QTest::mouseDClick(if2->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
        ASSERT_TRUE(if2->isVisible());
        Escritorio::LimpiaAbiertos();
        Mensajes::LimpiaGuion();
        // Exactly two date fields are expected, the start first and the end second. Their dates
        // are kept because the weekly calculation moves the period and has to put it back.
        const QList<QDateEdit *> periodo = w.findChildren<QDateEdit *>();
        ASSERT_EQ(periodo.size(), 2);
        const QDate ini = periodo[0]->date(), fin = periodo[1]->date();
        if2->click();
        for (const auto &t : Mensajes::Mostrados())
            ADD_FAILURE() << t.texto.toStdString();
        auto *semanas = w.findChild<QTreeWidget *>("lvwDatos4");
        ASSERT_TRUE(semanas->isVisible());
        // The weeks run from Monday 1 January: 366 days are 52 weeks and 2 days, so there are 53
        // rows.
        ASSERT_EQ(semanas->topLevelItemCount(), 53);
        // Each object takes two columns after the date, so the fly starts at column 1 or at 3
        // depending on its place.
        const int colMosca = semanas->headerItem()->text(1).startsWith("Mosca") ? 1 : 3;
        // Week of 16 September (days 260-266): four of six; the next: two.
        EXPECT_EQ(semanas->topLevelItem(37)->text(0), "16/09/2024");
        // Row 37 starts on day 37 x 7 + 1 = 260. Of the fly's treatments on days 264 to 268, four
        // fall by day 266, 4 / 6 = 0,667, and two in the next week, 2 / 6 = 0,333.
        EXPECT_EQ(semanas->topLevelItem(37)->text(colMosca), "0,667");
        EXPECT_EQ(semanas->topLevelItem(38)->text(colMosca), "0,333");
        // The second column adds up the weeks: (4 + 2) / 6 = 1 once all six parcels are treated.
        // In the following week it is blank.
        EXPECT_EQ(semanas->topLevelItem(38)->text(colMosca + 1), "1,000");
        EXPECT_EQ(semanas->topLevelItem(39)->text(colMosca + 1), "");
        EXPECT_EQ(Escritorio::Abiertos().size(), 1);
        // The report of every object over the last week (from 30 December,
        // no treatment) stays, shown as the uses ticked above, and the period
        // is the campaign again.
        EXPECT_EQ(semanas->topLevelItem(52)->text(0), "30/12/2024");
        // The last report filled the list again but must not change which view is shown.
        EXPECT_TRUE(w.findChild<QTreeWidget *>("lvwMAplaga2")->isVisible());
        ASSERT_EQ(l->topLevelItemCount(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(Fila(l, i)[2], "") << Fila(l, i)[0].toStdString();
        EXPECT_EQ(objeto->currentIndex(), 0);
        // The period was moved week by week and must end on the dates read before the click.
        EXPECT_EQ(periodo[0]->date(), ini);
        EXPECT_EQ(periodo[1]->date(), fin);
        GuardaCaptura(w, "frmresumen_if2.png");
    });
}

// The treated objects are those of the marked parcels: "Baeza" (its six
// parcels, treated against Prays and the olive fly in 2024), the same after a
// change of municipality; "Uno" (one of them, its Prays treatment of 2024
// deleted) gives the fly alone, also after a change of municipality.
TEST_F(FrmResumen, LosObjetosTratadosSonLosDeLasMarcadas)
{
    // The wildcard in the last statement is the * of Access SQL. Taking the Prays treatment from
    // one parcel only makes the objects of "Uno" differ from those of the municipality it belongs
    // to.
    EnParcelas({"UPDATE D_PARCELAS SET MARCA = 0",
                "INSERT INTO B_MEDIAS2 (CODMEDIA, DESCMEDIA, CODPROVINCIA, ANIO) VALUES ('G1', 'Baeza', '23', 2024)",
                "INSERT INTO X_MEDIAS2 (CODMEDIA, ANIO, CODIGOPT) SELECT 'G1', ANIO, CODIGOPT FROM D_PARCELAS "
                "WHERE CODTERMINO = '009' AND ANIO = 2024",
                "INSERT INTO B_MEDIAS2 (CODMEDIA, DESCMEDIA, CODPROVINCIA, ANIO) VALUES ('G2', 'Uno', '23', 2024)",
                "INSERT INTO X_MEDIAS2 (CODMEDIA, ANIO, CODIGOPT) VALUES ('G2', 2024, '23-009-003-00089-01-00')",
                "DELETE FROM D_OPC WHERE CODIGOPT = '23-009-003-00089-01-00' AND CAMPAÑA = 2024 "
                "AND DATO9 LIKE 'Prays*'"});
    const QStringList ambos{"TODO", "Mosca del olivo (Bactrocera oleae)", "Prays (Prays oleae)"};
    const QStringList mosca{"TODO", "Mosca del olivo (Bactrocera oleae)"};
    Abre([&](frmResumen &w) {
        auto *objeto = w.findChild<QComboBox *>("cmbObjeto");
        auto *terminos = w.findChild<QComboBox *>("cmbTerminos");
        auto *pm = w.findChild<QComboBox *>("cmbPM");
        const auto objetos = [&] {
            QStringList r;
            for (int i = 1; i < objeto->count(); ++i)
                r << objeto->itemText(i);
            r.sort();
            return QStringList{objeto->itemText(0)} + r;
        };
        // Moves on to the next municipality and from the last back to the first. With two entries
        // or more the new one differs from the old, which is why the count is checked first.
        const auto otroTermino = [&] {
            ASSERT_GE(terminos->count(), 2);
            const int i = (terminos->currentIndex() + 1) % terminos->count();
            terminos->setCurrentIndex(i);
            emit terminos->activated(i);
        };
        ASSERT_TRUE(pm->currentText().startsWith("Baeza"));
        EXPECT_EQ(objetos(), ambos);
        // A choice other than the first, so that the return to index 0 after the change of
        // municipality can be seen.
        objeto->setCurrentIndex(2);
        otroTermino();
        // The municipality has changed but the marks have not, so both pests are still listed.
        EXPECT_EQ(objetos(), ambos);
        EXPECT_EQ(objeto->currentIndex(), 0);

        w.findChild<QTabBar *>("tbs1")->setCurrentIndex(2);
        const int uno = pm->findText("Uno", Qt::MatchStartsWith);
        ASSERT_GE(uno, 0);
        pm->setCurrentIndex(uno);
        emit pm->activated(uno);
        EXPECT_EQ(objetos(), mosca);
        w.findChild<QTabBar *>("tbs1")->setCurrentIndex(1);
        // Goes over to choosing by municipality, where a list built from the municipality would
        // bring Prays back.
        for (QRadioButton *r : w.findChildren<QRadioButton *>())
            if (r->text() == "por Municipios")
                r->click();
        otroTermino();
        // Still the fly alone, because the objects are read from the marked parcel.
        EXPECT_EQ(objetos(), mosca);
    });
}

// A temporary view of the connection named TEMP, as a work table of the
// report was once named, changes nothing: no message, and each object of
// the group's six parcels of Baeza (each treated once against Prays and
// once against the olive fly in 2024) gets its row with its figures.
TEST_F(FrmResumen, UnaVistaTempNoEstorbaAlInforme)
{
    EnParcelas({"UPDATE D_PARCELAS SET MARCA = 0",
                "INSERT INTO B_MEDIAS2 (CODMEDIA, DESCMEDIA, CODPROVINCIA, ANIO) VALUES ('G1', 'Baeza', '23', 2024)",
                "INSERT INTO X_MEDIAS2 (CODMEDIA, ANIO, CODIGOPT) SELECT 'G1', ANIO, CODIGOPT FROM D_PARCELAS "
                "WHERE CODTERMINO = '009' AND ANIO = 2024"});
    // Made through the SQLite handle of the same connection that the window receives, since a
    // temporary view exists only in its own connection. SQLite looks among temporary objects
    // first, so a bare name TEMP in a query would reach this view.
    ASSERT_EQ(sqlite3_exec(bd.Handle(), "CREATE TEMP VIEW TEMP AS SELECT 1 AS X", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    Abre([&](frmResumen &w) {
        w.findChild<QTabBar *>("tbs1")->setCurrentIndex(2);
        // Beside the example's own group, first by its description.
        auto *pm = w.findChild<QComboBox *>("cmbPM");
        ASSERT_GE(pm->count(), 1);
        ASSERT_TRUE(pm->itemText(0).startsWith(QStringLiteral("Baeza")));
        pm->setCurrentIndex(0);
        emit pm->activated(0);
        ASSERT_EQ(w.findChild<QComboBox *>("cmbObjeto")->count(), 3);
        Mensajes::LimpiaGuion();
        w.findChild<QPushButton *>("cmdCalcIF")->click();
        // Compared as a list of texts and not by count, so a failure prints the messages that were
        // shown.
        EXPECT_EQ(TextosMostrados(), QStringList());
        auto *l = w.findChild<QTreeWidget *>("lvwDatos3");
        ASSERT_EQ(l->topLevelItemCount(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(Fila(l, i).mid(1, 2), (QStringList{"100,000", "1,000"}));
    });
}

// "Calculadora" (F8) starts the desktop calculator found on the path;
// "Exportar IF" waits for a double click on the options.
TEST_F(FrmResumen, CalculadoraEnHerramientas)
{
    // The path belongs to the whole process and is changed below, so it is kept here to be put
    // back at the end.
    const QByteArray ruta = qgetenv("PATH");
    const QString carpeta = Ruta("bin"), marca = Ruta("calculadora_abierta");
    QDir().mkpath(carpeta);
    // Stands in for the calculator: a script that only writes a marker file, whose presence shows
    // that it was started.
    QFile f(QDir(carpeta).filePath("xcalc"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("#!/bin/sh\necho si > '") + marca.toUtf8() + "'\n");
    // Closed before it is run, so that the whole script is on disk.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The path holds this folder alone, so no calculator of the machine can be started in its
    // place. The script still runs, as it names /bin/sh in full and echo is built into the shell.
    qputenv("PATH", carpeta.toUtf8());
    Abre([&](frmResumen &w) {
        auto *calc = w.findChild<QAction *>("mnuCalculadora");
        ASSERT_NE(calc, nullptr);
        EXPECT_EQ(calc->text(), "Calculadora");
        EXPECT_EQ(calc->shortcut(), QKeySequence(Qt::Key_F8));
        EXPECT_TRUE(calc->isVisible());
        EXPECT_TRUE(calc->isEnabled());
        auto *exportar = w.findChild<QAction *>("mnuExportarIF");
        EXPECT_FALSE(exportar->isVisible());
        // Qt hands a shortcut only to the active window, and in a test run the window may not be
        // active yet.
        QApplication::setActiveWindow(&w);
        QTest::keyClick(&w, Qt::Key_F8);
        // The script runs as a separate process, so its marker appears some time after the key
        // press. The wait is 100 x 50 ms, about five seconds at most, and ends as soon as the file
        // exists.
        for (int i = 0; i < 100 && !QFile::exists(marca); ++i)
            QTest::qWait(50);
        EXPECT_TRUE(QFile::exists(marca));
        for (const auto &m : Mensajes::Mostrados())
            ADD_FAILURE() << m.texto.toStdString();
        // The same double click that shows the weekly index button also brings out its menu entry.
        QTest::mouseDClick(w.findChild<QPushButton *>("cmdIF2")->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_TRUE(exportar->isVisible());
        if (auto *menu = qobject_cast<QMenu *>(calc->parent())) {
            // The menu has not been opened, so it is given its size before the picture is taken.
            menu->adjustSize();
            GuardaCaptura(*menu, "frmresumen_herramientas.png");
        }
    });
    // Done outside the steps: an ASSERT that fails in there leaves only the steps, so the path is
    // put back all the same.
    qputenv("PATH", ruta);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

// The notice of the first activation comes only in the cotton crop while
// the database is not yet brought up to date.
class FrmResumenAlgodon : public EntornoCultivo
{
protected:
    // Opens the cotton crop, number 0, in place of the olive's 2. No decimal separator is set,
    // because its case compares no figures.
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(0, QStringLiteral("Algodon"));
        if (HasFatalFailure())
            return;
        InstalaVentanas();
    }
};

// In the olive crop the window must neither show the notice nor set the flag, which stays false
// for a later window that does use it.
TEST_F(FrmResumen, SinAvisoDePreparacionFueraDelAlgodon)
{
    Globales::EstadoBDActualizada = false;
    AvisosMostrados avisos;
    Abre([](frmResumen &) {});
    EXPECT_TRUE(avisos.textos.isEmpty());
    EXPECT_FALSE(Globales::EstadoBDActualizada);
}

// The first opening shows the notice and sets the flag, so the second adds nothing to the list. By
// the time the steps run, the notice panel is hidden again.
TEST_F(FrmResumenAlgodon, AvisoDePreparacionUnaVez)
{
    Globales::EstadoBDActualizada = false;
    AvisosMostrados avisos;
    for (int i = 0; i < 2; ++i)
        EnVentana<frmResumen>([this] { Ventanas().Resumenes(bd, QString(), QString(), 2024); },
                              [](frmResumen &w) { EXPECT_FALSE(w.findChild<QWidget *>("fraAviso")->isVisible()); });
    EXPECT_EQ(avisos.textos, QStringList{"Preparando  Base de datos. Un momento por favor..."});
    EXPECT_TRUE(Globales::EstadoBDActualizada);
}

} // namespace
