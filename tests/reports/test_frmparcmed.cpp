/*
 * Drives the mean-parcel window through its own widgets and then reads the database to see what it
 * left there. The fixture opens the olive example, replaces its samplings with a small set that
 * can be worked out by hand, and leaves one user mark, on Baeza 6. Each case hands its steps to
 * Abre, which runs them inside the open window and returns the window's result code. The marking
 * buttons work only once a configuration is accepted, so the cases that mark or calculate go
 * through NuevaConBaeza first. The password and the catalogue of samplings are global state, put
 * back by whoever changes them.
 */
#include "avisoprueba.h"
#include "capturas.h"
#include "cultivoprueba.h"
#include "respuestaclave.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/constantes.h"
#include "core/registroventanas.h"
#include "model/catalogos.h"
#include "platform/mensajes.h"
#include "reports/frmparcmed.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// The olive example, Jaén, campaign 2024 (1 January a Monday). Baeza 1, 2
// and 3 are the parcels of the average; Baeza 4 is sampled but not marked.
// Pests ("P"), week windows Sunday to Saturday, so the first one is days 0
// to 6:
//   days 2 and 3: datum 1 = 10 and 20, datum 2 = 5 (one sampling);
//   days 8, 9, 10: datum 1 = 1, 2, 2; datum 2 = 1000, 1019.99 and -1 (none).
// Phenology ("F") on days 8, 9, 10: stage 1 = 1, 1, 0; stage 2 = 1, 0, 0.
class FrmParcMed : public EntornoCultivo
{
protected:
    // The crop has to be open before the samplings are written, and the old samplings have to go
    // before the new ones come, or the averages expected below would include the example's own
    // data.
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"));
        // A fatal failure inside AbreCultivo leaves only that function, so it is looked for here;
        // otherwise the statements below would run without an open crop.
        if (HasFatalFailure())
            return;
        InstalaVentanas();
        // Both password values are global and outlive a case. They start cleared; the deletion
        // case sets its own password after this.
        Globales::ClaveBDAct.clear();
        Globales::ClaveBDDada = false;
        // The groups of the cases only, not the example's own.
        EnParcelas({"DELETE FROM D_MUESTREOS", "DELETE FROM B_MEDIAS2", "DELETE FROM X_MEDIAS2",
                    "UPDATE D_PARCELAS SET MARCA = 0",
                    "UPDATE D_PARCELAS SET MARCA = True WHERE DATO1 = 'Parcela Baeza 6' AND ANIO = 2024"});
        // "Null" is pasted into the SQL as a word, so datum 2 is a database null on day 2 and the
        // 5 of day 3 stays the only value of that week.
        Muestreo("Parcela Baeza 1", 'P', 2, {"10", "Null"});
        Muestreo("Parcela Baeza 2", 'P', 3, {"20", "5"});
        Muestreo("Parcela Baeza 1", 'P', 8, {"1", "1000"});
        Muestreo("Parcela Baeza 2", 'P', 9, {"2", "1019.99"});
        // The -1 must be left out of the mean of datum 2: (1000 + 1019.99) / 2 = 1009.995, whereas
        // counting it would give about 673.
        Muestreo("Parcela Baeza 3", 'P', 10, {"2", "-1"});
        // Same week as the others, but NuevaConBaeza does not tick this parcel. Were it counted,
        // datum 1 would be (1 + 2 + 2 + 100) / 4 = 26.25 instead of 1.67.
        Muestreo("Parcela Baeza 4", 'P', 9, {"100", "100"});
        // Stage 1 is present in two of the three parcels and stage 2 in one of three; the
        // calculated record keeps the first and leaves the second null.
        Muestreo("Parcela Baeza 1", 'F', 8, {"1", "1"});
        Muestreo("Parcela Baeza 2", 'F', 9, {"1", "0"});
        Muestreo("Parcela Baeza 3", 'F', 10, {"0", "0"});
    }
    void TearDown() override
    {
        // Takes away the password that the deletion case sets, so that it does not reach the next
        // case.
        Globales::ClaveBDAct.clear();
        EntornoCultivo::TearDown();
    }
    // Adds one sampling by copying the parcel's key from its 2024 row, so a name without such a
    // row inserts nothing and reports nothing here. The values in datos go in as SQL text, not as
    // bound values: two are needed, and "Null" is valid. Day 8 is stored as DIAJUL 8 and DIAJES
    // 2024008.
    void Muestreo(const char *nombre, char tipo, int dia, const QStringList &datos)
    {
        EnParcelas({QString("INSERT INTO D_MUESTREOS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, "
                            "DIAJUL, DIAJES, DIAOR2, TIPOMUESTREO, DATO1, DATO2) SELECT CODIGOPT, CODPROVINCIA, "
                            "CODTERMINO, CODPARCELA, 2024, 2024, %1, %2, %1, '%3', %4, %5 FROM D_PARCELAS "
                            "WHERE D_PARCELAS.ANIO = 2024 AND D_PARCELAS.DATO1 = '%6'")
                        .arg(dia)
                        .arg(2024000 + dia)
                        .arg(QChar(tipo))
                        .arg(datos[0], datos[1], nombre)});
    }

    // A window left with a configuration asks before closing: No.
    short Abre(std::function<void(frmParcMed &)> pasos)
    {
        // The first function opens the window and gives its result; the second runs while the
        // window is open. An ASSERT that fails in the steps leaves only the steps, so the code
        // after them still runs.
        return EnVentana<frmParcMed>(
            [this] { return Ventanas().ParcelaMedia(bd, QStringLiteral("Jaén"), QStringLiteral("Baeza"), 2024); },
            [pasos](frmParcMed &w) {
                pasos(w);
                // The answer is queued only when the question is due: a window already closed by
                // its steps, or one with no accepted code in lblNCodigo, closes without asking.
                if (w.isVisible() && !w.findChild<QLabel *>("lblNCodigo")->text().isEmpty())
                    Mensajes::Responde(Mensajes::vbNo);
            });
    }
    // Accepts a new configuration ALG1 and ticks Baeza 1 to 3.
    static void NuevaConBaeza(frmParcMed &w)
    {
        // The keys are sent one by one so that the field's own handling of typing takes part:
        // letters become capitals, and the apostrophes of the description are dropped.
        auto *codigo = w.findChild<QLineEdit *>("txtCodigo");
        QTest::keyClicks(codigo, "alg1");
        EXPECT_EQ(codigo->text(), "ALG1");
        QTest::keyClicks(w.findChild<QLineEdit *>("txtIdentificacion1"), "media 'baeza'");
        EXPECT_EQ(w.findChild<QLineEdit *>("txtIdentificacion1")->text(), "MEDIA BAEZA");
        w.findChild<QPushButton *>("cmdAceptar")->click();
        auto *lista = w.findChild<QListWidget *>("lstParcelas");
        // The end anchor keeps the match to names that end in exactly 1, 2 or 3. Ticking an item
        // is enough to mark the parcel in the database, as the cases check through Marcadas.
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->text().contains(QRegularExpression("Parcela Baeza [123]$")))
                lista->item(i)->setCheckState(Qt::Checked);
    }
    static void Calcula(frmParcMed &w)
    {
        // Stops at the first action with that name, so one call makes one calculation; not finding
        // it is reported as a failure, since otherwise the checks would read stale records.
        for (QAction *a : w.findChildren<QAction *>())
            if (a->objectName() == "Calcular") {
                a->trigger();
                return;
            }
        ADD_FAILURE() << "sin Calcular";
    }
    QStringList Media()
    {
        // The key of the mean parcel joins province 23, municipality -11 and the configuration's
        // code with hyphens, which is why two hyphens meet in it. The order is fixed because the
        // callers compare whole lists.
        return Filas("SELECT TIPOMUESTREO, DIAJUL, DATO1, DATO2 FROM D_MUESTREOS WHERE CODIGOPT = '23--11-ALG1' "
                     "ORDER BY TIPOMUESTREO, DIAJUL");
    }
    QStringList Marcadas()
    {
        // Reads the marks from the table and not from the list, so it shows what the window has
        // really written.
        return Filas("SELECT DATO1, ANIO FROM D_PARCELAS WHERE MARCA = True ORDER BY DATO1");
    }
};

// The first activation while the database is not brought up to date shows
// the notice, in any crop; the panel's close button closes the window.
TEST_F(FrmParcMed, AvisoDePreparacionYBotonDeCierreDelPanel)
{
    // The flag is global; the window sets it when the notice is shown, so the second turn of the
    // loop must add no further notice.
    Globales::EstadoBDActualizada = false;
    AvisosMostrados avisos;
    for (int i = 0; i < 2; ++i) {
        bool cerrada = false;
        EXPECT_EQ(Abre([&](frmParcMed &w) {
                      EXPECT_FALSE(w.findChild<QWidget *>("fraAviso")->isVisible());
                      auto *cerrar = w.findChild<QToolButton *>("cmdCerrarOpt");
                      ASSERT_NE(cerrar, nullptr);
                      EXPECT_TRUE(cerrar->isVisible());
                      GuardaCaptura(w, "frmparcmed_cerrar.png");
                      cerrar->click();
                      // Read inside the steps, while the window object still exists, and checked
                      // outside.
                      cerrada = !w.isVisible();
                  }),
                  0);
        EXPECT_TRUE(cerrada);
    }
    EXPECT_EQ(avisos.textos, QStringList{"Preparando  Base de datos. Un momento por favor..."});
    EXPECT_TRUE(Globales::EstadoBDActualizada);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

TEST_F(FrmParcMed, MediaSemanalDeTresParcelasYMarcasDelUsuario)
{
    // Checks that InstalaVentanas has registered this window, since Abre opens it through that
    // registry.
    ASSERT_FALSE(Ventanas().ParcelaMedia.Vacia());
    const short r = Abre([&](frmParcMed &w) {
        EXPECT_EQ(w.windowTitle(), "Parvel: Elaboración de Parcelas Media de muestreos");
        EXPECT_TRUE(w.findChild<QRadioButton *>("optNueva1")->isChecked());
        EXPECT_TRUE(w.findChild<QRadioButton *>("optZona1")->isChecked());
        EXPECT_TRUE(w.findChild<QRadioButton *>("optAnio1")->isChecked());
        EXPECT_EQ(w.findChild<QComboBox *>("cmbMProvincias")->currentText(), "Jaén");
        EXPECT_EQ(w.findChild<QComboBox *>("cmbTerminos")->currentText(), "Baeza");
        EXPECT_EQ(w.findChild<QComboBox *>("cmbMAnios")->currentText(), "2024");
        GuardaCaptura(w, "frmparcmed_panel.png");
        Mensajes::LimpiaGuion();
        NuevaConBaeza(w);
        EXPECT_EQ(w.findChild<QListWidget *>("lstParcelas")->count(), 12);
        // Baeza 6, marked by the user beforehand, is absent here: the window works with its own
        // marks and gives the user's back on closing.
        EXPECT_EQ(Marcadas(), (QStringList{"Parcela Baeza 1|2024", "Parcela Baeza 2|2024", "Parcela Baeza 3|2024"}));
        EXPECT_EQ(w.findChild<QLabel *>("lblNanio")->text(), "2024");
        Calcula(w);
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto, "Parcela Media elaborada");
        // The mean is stored as a parcel of its own, of type MED and with the description as its
        // name, besides its sampling records.
        EXPECT_EQ(Filas("SELECT CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, TIPOPARC, TERMCATAS, DATO1 FROM D_PARCELAS "
                        "WHERE CODIGOPT = '23--11-ALG1'"),
                  QStringList{"23|-11|ALG1|2024|MED|-|MEDIA BAEZA"});
        // Days 0-6 (the first days of the year) on day 3, days 7-13 on day
        // 10; the -1 is no sampling; 1009.995 is cut to whole tens; 1.67
        // reads back in single precision.
        EXPECT_EQ(Media(), (QStringList{"F|10|1|~", "P|3|15|5", "P|10|1.6699999570846558|1000"}));
        GuardaCaptura(w, "frmparcmed_lista.png");

        // Again with a minimum of two samplings: one set of records.
        w.findChild<QLineEdit *>("txtMinParcelas2")->setText("2");
        Calcula(w);
        // The first week has a single value of datum 2, below the minimum of two, so the 5 gives
        // way to a null. Datum 1 has 10 and 20 and stays at 15. Still three records, so the second
        // calculation replaced the first.
        EXPECT_EQ(Media(), (QStringList{"F|10|1|~", "P|3|15|~", "P|10|1.6699999570846558|1000"}));

        // Saved with its members; closing asks, No leaves it as saved.
        for (QAction *a : w.findChildren<QAction *>())
            if (a->objectName() == "Guardar")
                a->trigger();
        // The minimum typed in the accepted configuration is saved with it; on reopening it
        // appears in txtMinParcelas1 of the panel.
        EXPECT_EQ(Filas("SELECT CODMEDIA, DESCMEDIA, CODPROVINCIA, ANIO, MINPARCELAS FROM B_MEDIAS2"),
                  QStringList{"ALG1|MEDIA BAEZA|23|2024|2"});
        EXPECT_EQ(Filas("SELECT Count(*) FROM X_MEDIAS2 WHERE CODMEDIA = 'ALG1'"), QStringList{"3"});
    });
    // The code is 1 after this work, against 0 for a window closed unused and 99 after a deletion.
    EXPECT_EQ(r, 1);
    // The marks the user had before the window are back.
    EXPECT_EQ(Marcadas(), QStringList{"Parcela Baeza 6|2024"});

    // The saved configuration opens again and marks its members.
    Abre([&](frmParcMed &w) {
        // Switches the panel from a new configuration to the saved ones; ALG1 is the only one
        // stored, so it comes up by itself.
        w.findChild<QRadioButton *>("optNueva0")->click();
        EXPECT_EQ(w.findChild<QLineEdit *>("txtCodigo")->text(), "ALG1");
        EXPECT_EQ(w.findChild<QLineEdit *>("txtMinParcelas1")->text(), "2");
        w.findChild<QPushButton *>("cmdAceptar")->click();
        EXPECT_EQ(Marcadas(), (QStringList{"Parcela Baeza 1|2024", "Parcela Baeza 2|2024", "Parcela Baeza 3|2024"}));
    });
}

// A new configuration saved under a stored code asks before replacing it.
TEST_F(FrmParcMed, GuardarUnaNuevaConCodigoExistentePregunta)
{
    // Shared by the three openings below; it captures nothing, so it does not depend on a
    // particular window.
    const auto guardar = [](frmParcMed &w) {
        for (QAction *a : w.findChildren<QAction *>())
            if (a->objectName() == "Guardar")
                a->trigger();
    };
    Abre([&](frmParcMed &w) {
        NuevaConBaeza(w);
        guardar(w);
    });
    const QString pregunta = "Ya existe una configuración de parcela media con el código ALG1. ¿Reemplazarla?";
    // The new configuration takes the stored code but ticks no parcel, so a replacement shows both
    // in the description and in the number of members.
    Abre([&](frmParcMed &w) {
        QTest::keyClicks(w.findChild<QLineEdit *>("txtCodigo"), "alg1");
        QTest::keyClicks(w.findChild<QLineEdit *>("txtIdentificacion1"), "otra");
        w.findChild<QPushButton *>("cmdAceptar")->click();
        Mensajes::LimpiaGuion();
        Mensajes::Responde(Mensajes::vbNo);
        guardar(w);
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto, pregunta);
        // No is the default button, so pressing Enter without reading does not replace the stored
        // configuration.
        EXPECT_EQ(Mensajes::Mostrados()[0].estilo, Mensajes::vbQuestion | Mensajes::vbYesNo | Mensajes::vbDefaultButton2);
        // After No, neither the heading nor its three members have changed.
        EXPECT_EQ(Filas("SELECT DESCMEDIA FROM B_MEDIAS2"), QStringList{"MEDIA BAEZA"});
        EXPECT_EQ(Filas("SELECT Count(*) FROM X_MEDIAS2"), QStringList{"3"});

        Mensajes::LimpiaGuion();
        Mensajes::Responde(Mensajes::vbYes);
        guardar(w);
        EXPECT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Filas("SELECT DESCMEDIA FROM B_MEDIAS2"), QStringList{"OTRA"});
        // Replacing also removes the old members: the new configuration has none, so the three
        // rows must not remain under its code.
        EXPECT_EQ(Filas("SELECT Count(*) FROM X_MEDIAS2"), QStringList{"0"});

        // Once saved under its code, saving again does not ask.
        Mensajes::LimpiaGuion();
        guardar(w);
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    });
    // An opened configuration saves over itself without asking.
    Abre([&](frmParcMed &w) {
        w.findChild<QRadioButton *>("optNueva0")->click();
        w.findChild<QPushButton *>("cmdAceptar")->click();
        Mensajes::LimpiaGuion();
        guardar(w);
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    });
}

TEST_F(FrmParcMed, LosBotonesMarcanPorTerminoEnLaCampania)
{
    Abre([&](frmParcMed &w) {
        // Before a configuration is accepted the buttons only say so.
        Mensajes::LimpiaGuion();
        w.findChild<QPushButton *>("cmdMarcaCriterio1")->click();
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto, "Debe aceptar antes una configuración de la parcela media.");
        NuevaConBaeza(w);
        auto *terminos = w.findChild<QComboBox *>("cmbTerminos");
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so the signal is sent by hand. An entry that is not found fails before the index
        // is touched.
        const auto elige = [&](const QString &t) {
            const int i = terminos->findText(t);
            ASSERT_GE(i, 0) << t.toStdString();
            terminos->setCurrentIndex(i);
            emit terminos->activated(i);
        };
        elige(" ~ PROVINCIAL");
        w.findChild<QPushButton *>("cmdMarcaCriterio1")->click();
        // Grouping by year shows that the 12 marks all belong to 2024 and that no parcel of
        // another campaign was marked.
        EXPECT_EQ(Filas("SELECT ANIO, Count(*) FROM D_PARCELAS WHERE MARCA = True GROUP BY ANIO"),
                  QStringList{"2024|12"});
        // Of the marked, only those of Baeza stay; the list follows.
        elige("Baeza");
        // This button unmarks the parcels that do not meet the criterion and adds none: of the 12
        // marked, the 6 of municipality 009 remain.
        w.findChild<QPushButton *>("cmdMarcaNOCriterio0")->click();
        EXPECT_EQ(Filas("SELECT CODTERMINO, Count(*) FROM D_PARCELAS WHERE MARCA = True GROUP BY CODTERMINO"),
                  QStringList{"009|6"});
        auto *lista = w.findChild<QListWidget *>("lstParcelas");
        int marcadas = 0;
        // The ticks are counted as well as the table, because the two could differ if the list
        // were not refreshed.
        for (int i = 0; i < lista->count(); ++i)
            marcadas += lista->item(i)->checkState() == Qt::Checked;
        EXPECT_EQ(marcadas, 6);
    });
}

TEST_F(FrmParcMed, UnCalculoFallidoLoDiceYConservaLaMediaAnterior)
{
    Abre([&](frmParcMed &w) {
        NuevaConBaeza(w);
        Calcula(w);
        const QStringList antes = Media();
        ASSERT_EQ(antes.size(), 3);
        // A type with more data than the sampling table has columns.
        const short i = IndiceMuestreo("P");
        ASSERT_GT(i, 0);
        // Element 2 of the entry holds the number of data as text. It is kept aside because the
        // catalogue is global.
        const QString datos = Globales::CatalogoMuestreos[size_t(i)][2];
        Globales::CatalogoMuestreos[size_t(i)][2] = "60";
        Mensajes::LimpiaGuion();
        Calcula(w);
        // Put back before the first ASSERT that follows; a failure there would leave the steps and
        // hand the value 60 to later cases.
        Globales::CatalogoMuestreos[size_t(i)][2] = datos;
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_TRUE(Mensajes::Mostrados()[0].texto.startsWith("No se ha podido elaborar la Parcela Media; se mantiene "
                                                              "la anterior."));
        // The earlier records and the parcel's row must both survive, so a calculation that fails
        // halfway must not leave the old mean deleted.
        EXPECT_EQ(Media(), antes);
        EXPECT_EQ(Filas("SELECT Count(*) FROM D_PARCELAS WHERE CODIGOPT = '23--11-ALG1'"), QStringList{"1"});
    });
}

TEST_F(FrmParcMed, EliminarMarcadasPideLaClaveDeLaBaseDeDatos)
{
    // With a password set, deleting asks for it; SetUp has already noted that it has not been
    // given.
    Globales::ClaveBDAct = CifraClave("clave");
    // The installed password dialog: refused first, then typed in.
    RespuestaClave clave;
    const short r = Abre([&](frmParcMed &w) {
        NuevaConBaeza(w);
        auto *eliminar = w.findChild<QPushButton *>("cmdEliminarSelecc");
        EXPECT_FALSE(eliminar->isVisible());
        // The button stays hidden until a double click on the panel that holds it.
        QTest::mouseDClick(eliminar->parentWidget(), Qt::LeftButton, {}, QPoint(4, 4));
        ASSERT_TRUE(eliminar->isVisible());
        Mensajes::LimpiaGuion();
        eliminar->click();
        // The dialog was asked once and refused: no message follows and the three parcels are
        // still there.
        EXPECT_EQ(clave.modos.size(), 1);
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
        EXPECT_EQ(Filas("SELECT Count(*) FROM D_PARCELAS WHERE ANIO = 2024 AND "
                    "DATO1 IN ('Parcela Baeza 1', 'Parcela Baeza 2', 'Parcela Baeza 3')"), QStringList{"3"});

        clave.porDefecto = "clave";
        // The answers are used in the order queued, one for each message of the deletion.
        Mensajes::Responde(Mensajes::vbYes);
        Mensajes::Responde(Mensajes::vbOK);
        Mensajes::Responde(Mensajes::vbNo);
        eliminar->click();
        // Asked a second time, since a refused password does not count as given. The window then
        // closes by itself, so Abre queues no further answer.
        EXPECT_EQ(clave.modos.size(), 2);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(r, 99);
    EXPECT_EQ(Filas("SELECT Count(*) FROM D_PARCELAS WHERE ANIO = 2024 AND "
                    "DATO1 IN ('Parcela Baeza 1', 'Parcela Baeza 2', 'Parcela Baeza 3')"), QStringList{"0"});
    // Their samplings went with them.
    EXPECT_EQ(Filas("SELECT Count(*) FROM D_MUESTREOS"), QStringList{"1"});
}

} // namespace
