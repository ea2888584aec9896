/*
 * Checks the summary card of a crop's samplings on two levels: the functions that build its cells
 * and judge typed values are called directly, while the frmFichaRes window is driven with clicks
 * and keys. A fixture opens one crop and sets NumEstadosFenol, on which the cell list depends.
 * Window tests hand their steps to AlAbrir first and open the card afterwards, so the steps run
 * while the dialog is on screen. Answers to message boxes and date pickers are likewise queued
 * before the click that asks for them. Saved results are read back from D_MUESTREOS with SQL
 * instead of being trusted from the window.
 */
#include "capturas.h"
#include "solapes.h"
#include "prueba_cultivo.h"
#include "respuestafechas.h"
#include "teclado.h"

#include "app/instalaventanas.h"
#include "core/basesdatos.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/estadoventana.h"
#include "core/registroventanas.h"
#include "dialogs/fichares.h"
#include "dialogs/frmfenologia.h"
#include "dialogs/frmfichares.h"
#include "platform/mensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest/QTest>

using namespace Globales;

namespace {

// The number is taken from the last row of the table, hence the MoveLast before the field is read.
// The crop must already be open, because BDAux is the database being asked.
short NumEstadosDelCultivo()
{
    Recordset r = BDAux.AbreStatic(QStringLiteral("SELECT NoUltLetraF FROM 0_CULTIVO"));
    r.MoveLast();
    return short(r.Field(0).toInt());
}

// Counted before and after a card is built, to show that building it neither adds nor removes
// reference rows.
int FilasFichaRes()
{
    return BDAux.AbreStatic(QStringLiteral("SELECT Count(*) FROM X_FICHA_RES")).Field(0).toInt();
}

// The card of each crop from its real reference data.
struct CasoFicha {
    short cultivo;
    const char *clave;
    bool vorn;
    const char *especie;
    const char *primera;    // code of the first cell
    short tipoPrimera;
    int minimo;             // cells at least
};

// Runs the same test once per CasoFicha, each time with the crop of that case opened.
class DefinicionFicha : public PruebaCultivo, public ::testing::WithParamInterface<CasoFicha>
{
protected:
    void SetUp() override
    {
        // Calls the set-up of EntornoPrueba directly, not that of PruebaCultivo, because the crop
        // to open comes from the test parameter.
        EntornoPrueba::SetUp();
        Abre(GetParam().cultivo, QString::fromLatin1(GetParam().clave));
        // Must follow Abre, since the number is read from the data of the crop just opened.
        // GeneraFichaResumen receives it below.
        NumEstadosFenol = NumEstadosDelCultivo();
    }
};

TEST_P(DefinicionFicha, SeConstruyeDeLosDatosDeReferencia)
{
    const CasoFicha &c = GetParam();
    const int antes = FilasFichaRes();
    bool ok = false;
    // The two builders take different input: the VORN card is made from BDAux and a species, the
    // own card also needs the plot database and the number of stages.
    const std::vector<CeldaFicha> celdas =
        c.vorn ? GeneraFichaVORN(BDAux, c.cultivo, QString::fromLatin1(c.especie), ok)
               : GeneraFichaResumen(bd, BDAux, c.cultivo, NumEstadosFenol, ok);
    ASSERT_TRUE(ok) << c.clave;
    // Stops the test when there are too few cells. Every case asks for at least 3, so reading
    // celdas[0] afterwards stays in range.
    ASSERT_GE(int(celdas.size()), c.minimo) << c.clave;
    EXPECT_EQ(celdas[0].Codigo(), QString::fromLatin1(c.primera)) << c.clave;
    EXPECT_EQ(celdas[0].tipo, c.tipoPrimera) << c.clave;
    for (const CeldaFicha &x : celdas) {
        EXPECT_FALSE(x.descripcion.isEmpty()) << c.clave << " " << x.Codigo().toStdString();
        // On an own card the stages are folded into the single cell of type 11. Any other F cell
        // must therefore have a number above the last stage, or a stage would appear twice. Crop 0
        // is left out of this rule; its card starts with D01.
        if (!c.vorn && x.letra == QLatin1String("F") && c.cultivo != 0 && x.tipo != 11) {
            EXPECT_GT(x.dato, NumEstadosFenol) << c.clave;  // the stages have one cell
        }
        // A relation is a three-character cell code followed by a three-character operation:
        // "P02>00" splits into "P02" and ">00". The operation "000" asks for nothing, so only the
        // others need their partner to be present on the same card.
        if (!x.relacion.isEmpty() && x.relacion.mid(3) != QLatin1String("000")) {
            EXPECT_GE(IndiceDeCelda(celdas, x.relacion.left(3)), 0) << c.clave << " " << x.relacion.toStdString();
        }
    }
    // The reference file is read only.
    EXPECT_EQ(FilasFichaRes(), antes);
}

// The last argument builds the test names, such as OlivoPropia and OlivoVORN. The suffix is needed
// because Olivo occurs twice and GoogleTest demands unique names within a suite.
INSTANTIATE_TEST_SUITE_P(
    Cultivos, DefinicionFicha,
    ::testing::Values(CasoFicha{2, "Olivo", false, "", "F01", 11, 10}, CasoFicha{7, "Vid", false, "", "F01", 11, 5},
                      CasoFicha{0, "Algodon", false, "", "D01", 51, 3}, CasoFicha{2, "Olivo", true, "", "F01", 11, 4},
                      CasoFicha{10, "Horticolas", true, "PIMIENTO", "F01", 11, 3},
                      CasoFicha{4, "Citricos", true, "", "F01", 11, 4}),
    [](const auto &i) { return std::string(i.param.clave) + (i.param.vorn ? "VORN" : "Propia"); });

// Opens crop 2 and offers the helpers that the window tests share: opening the card with a list of
// steps, finding a cell by code, typing, saving and reading rows back.
class FichaRes : public PruebaCultivo
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        // This is the base class's Abre(crop, key). The overload below with the same name would
        // hide it, which is why the using declaration in this class brings it back.
        Abre(2, QStringLiteral("Olivo"));
        NumEstadosFenol = NumEstadosDelCultivo();
        // Fills the registry through which the Abre below reaches the card; it has to run before
        // the first Ventanas().FichaResumen call.
        InstalaVentanas();
        // The province-town-plot code in the form in which CODIGOPT stores it; the SQL of the
        // tests filters on it.
        cod = prov + QLatin1Char('-') + term + QLatin1Char('-') + parc;
    }

    // Opens the own card through the program's registry on a date.
    short Abre(const QString &fecha, std::function<void(frmFichaRes &)> pasos, bool vorn = false,
               const QString &especie = QString())
    {
        // Registered before the card is opened, because the steps have to run while FichaResumen
        // is still busy showing the dialog. An ASSERT that fails in here leaves only this lambda,
        // not the test.
        AlAbrir([&](QDialog *d) {
            auto *f = qobject_cast<frmFichaRes *>(d);
            ASSERT_NE(f, nullptr);
            pasos(*f);
            // Steps may close the card themselves, as the deletion test does with cmdSalir, so it
            // is closed here only if it is still showing.
            if (f->isVisible())
                f->close();
        });
        ParcelaSeleccionada p;
        p.Provincia = QStringLiteral("Jaén");
        p.CodProvincia = prov;
        p.Termino = QStringLiteral("Baeza");
        p.CodTermino = term;
        p.TextoParcela = QStringLiteral("Parcela Baeza 1");
        p.CodParcela = parc;
        p.CodigoPT = cod;
        p.Anio = anio;
        p.Campania = QString::number(anio);
        // actLista is a member so that a test can look at it after the card has closed: it starts
        // as true and is expected to be false after a save.
        Ventanas().FichaResumen(bd, p, fecha, actLista, vorn, especie);
        return 0;
    }
    using PruebaCultivo::Abre;

    // Cells are numbered from 1, which leaves 0 free to mean "not on this card". A caller can
    // multiply several results and compare with 0 to check them all at once.
    static int Celda(frmFichaRes &f, const QString &codigo)
    {
        for (int i = 1; i <= f.NumCeldas(); ++i)
            if (f.Celda(i).Codigo() == codigo)
                return i;
        return 0;
    }
    // Types a text into a cell as the user does.
    static void Escribe(frmFichaRes &f, int i, const QString &texto)
    {
        // Goes through real mouse and key events instead of setText, so that the key filter and
        // the checks made while typing take part. The old text is selected and erased first,
        // otherwise the new digits would be added to it.
        QLineEdit *e = f.txtDElabv(i);
        e->setFocus();
        QTest::mouseClick(e, Qt::LeftButton);
        e->selectAll();
        Tecla(e, Qt::Key_Backspace);
        Teclea(e, texto);
    }
    static void Guarda(frmFichaRes &f)
    {
        // The answer must be waiting before the click, because the question is asked during the
        // click itself.
        Mensajes::Responde(Mensajes::vbYes);
        QTest::mouseClick(f.cmdSaveFicha(), Qt::LeftButton);
    }
    // Returns the rows of one sampling type on one day, with columns joined by "|" and "~" for a
    // column without a value. The day is year times 1000 plus day of the year: 15/03/2023 is 31 +
    // 28 + 15 = 74, so 2023074.
    QStringList Datos(const QString &tipo, const QString &columnas, int diaJes)
    {
        // The first arg call fills %1 to %3 in one pass, and the second puts the day number into
        // the %4 that is left.
        return Filas(QStringLiteral("SELECT %1 FROM D_MUESTREOS WHERE CODIGOPT = '%2' AND TIPOMUESTREO = '%3' AND DIAJES = %4")
                         .arg(columnas, cod, tipo)
                         .arg(diaJes));
    }

    QString cod;
    bool actLista = true;
};

} // namespace

TEST_F(FichaRes, GuardarNoRedondeaLoQueNoSeToco)
{
    // P: DATO1 12,345 and DATO2 -1 stored; only E01 and P03 are typed.
    EnParcelas({QStringLiteral("UPDATE D_MUESTREOS SET DATO1 = 12.345, DATO2 = -1 WHERE CODIGOPT = '%1' AND DIAJES = 2023074 AND TIPOMUESTREO = 'P'").arg(cod)});
    anio = 2023;
    Abre(QStringLiteral("15/03/2023"), [&](frmFichaRes &f) {
        // Opening with a date goes straight to that sampling, here the first of the five of the
        // campaign.
        EXPECT_EQ(f.lblFecha()->text(), QStringLiteral("Nº 1/5 Fecha 15/03/2023"));
        const int p1 = Celda(f, "P01"), p2 = Celda(f, "P02"), p3 = Celda(f, "P03"), e1 = Celda(f, "E01");
        // One missing cell makes the product 0 and ends the steps before any cell number is used.
        ASSERT_GT(p1 * p2 * p3 * e1, 0);
        // The cell shows two decimals only, so its text no longer holds the stored 12.345. Saving
        // from the text would lose the third decimal.
        EXPECT_EQ(f.txtDElabv(p1)->text().trimmed(), QStringLiteral("12,34"));
        // A stored -1 is shown as an empty cell, yet it has to survive the save as -1 and not turn
        // into a missing value.
        EXPECT_EQ(f.txtDElabv(p2)->text(), QString());
        Escribe(f, e1, QStringLiteral("3,125"));
        // Typed with a point on purpose: the key filter turns it into the decimal separator, and
        // 7.5 is what reaches the table.
        Escribe(f, p3, QStringLiteral("7.5"));
        // Entering and leaving a cell must not count as editing it. A card that rewrote cells on
        // losing focus would store 12.34 here.
        f.txtDElabv(p1)->setFocus();  // through the untouched cell
        f.txtDElabv(p2)->setFocus();
        EXPECT_TRUE(f.Cambiada());
        Guarda(f);
        EXPECT_FALSE(f.Cambiada());
    });
    EXPECT_EQ(Datos("P", "DATO1, DATO2, DATO3", 2023074), QStringList{"12.345|-1|7.5"});
    // DATO2 was never typed and stays without a value, while the campaign and the day of the year
    // (74) are filled in by the save.
    EXPECT_EQ(Datos("E", "DATO1, DATO2, CAMPAÑA, DIAJUL", 2023074), QStringList{"3.125|~|2023|74"});
    EXPECT_FALSE(actLista);

    // Reopened, the saved values show; a second save changes nothing.
    Abre(QStringLiteral("15/03/2023"), [&](frmFichaRes &f) {
        // 3.125 is shown as 3,12, so a second save that went by the text on screen would change
        // the stored value.
        EXPECT_EQ(f.txtDElabv(Celda(f, "E01"))->text().trimmed(), QStringLiteral("3,12"));
        f.txtDElabv(Celda(f, "E01"))->setFocus();
        f.txtDElabv(Celda(f, "P01"))->setFocus();
        Guarda(f);
    });
    EXPECT_EQ(Datos("E", "DATO1", 2023074), QStringList{"3.125"});
    EXPECT_EQ(Datos("P", "DATO1, DATO2", 2023074), QStringList{"12.345|-1"});
    EXPECT_EQ(Filas(QStringLiteral("SELECT Count(*) FROM D_MUESTREOS WHERE CODIGOPT = '%1' AND DIAJES = 2023074").arg(cod)),
              QStringList{"3"});
}

TEST_F(FichaRes, FechasMoverBorrarYCambiar)
{
    anio = 2023;
    // With an empty date the card opens on the last sampling, 5 of 5.
    Abre(QString(), [&](frmFichaRes &f) {
        EXPECT_EQ(f.lstFechas()->count(), 5);
        EXPECT_EQ(f.lstFechas()->item(2)->text(), QStringLiteral("Nº 3/5 Fecha 15/05/2023"));
        EXPECT_EQ(f.lblFecha()->text(), QStringLiteral("Nº 5/5 Fecha 15/07/2023"));
        QTest::mouseClick(f.cmdSelecc(3), Qt::LeftButton);  // already the last
        EXPECT_EQ(f.lblFecha()->text(), QStringLiteral("Nº 5/5 Fecha 15/07/2023"));
        // Button 1 jumps to the first date and button 3 goes one forward, so the card moves from 5
        // to 1 and then to 2. At the last date, button 3 leaves the card where it is.
        QTest::mouseClick(f.cmdSelecc(1), Qt::LeftButton);
        QTest::mouseClick(f.cmdSelecc(3), Qt::LeftButton);
        EXPECT_EQ(f.lblFecha()->text(), QStringLiteral("Nº 2/5 Fecha 15/04/2023"));

        // Unsaved edits are asked about before a re-date reloads: Cancel stops.
        Escribe(f, Celda(f, "E01"), QStringLiteral("4"));
        Mensajes::LimpiaGuion();
        Mensajes::Responde(Mensajes::vbCancel);
        QTest::mouseClick(f.cmdEditFecha(), Qt::LeftButton);
        // Only the question was shown: after Cancel the click gets no further and the typed 4 is
        // still pending.
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("¿Guardar cambios realizados en la ficha?"));
        EXPECT_TRUE(f.Cambiada());

        // No drops the edits; a day with samplings of the same types refuses the move.
        Mensajes::LimpiaGuion();
        Mensajes::Responde(Mensajes::vbNo);
        // Supplies the dates that the picker would return, in the order they are queued, and
        // records each picker shown in mostrados.
        RespuestaFechas fechas;
        fechas.Responde(QStringLiteral("15/05/2023"));
        QTest::mouseClick(f.cmdEditFecha(), Qt::LeftButton);
        EXPECT_FALSE(f.Cambiada());
        // The first message is the question about saving, answered with No; the second is the
        // refusal, because 15/05/2023 already has its own samplings.
        ASSERT_EQ(Mensajes::Mostrados().size(), 2);
        EXPECT_EQ(Mensajes::Mostrados()[1].texto,
                  QStringLiteral("Ya hay muestreos del mismo tipo en la fecha 15/05/2023. No se ha cambiado la fecha."));

        // A free day takes every type of the date.
        fechas.Responde(QStringLiteral("20/04/2023"));
        // No question this time, since the edits were dropped in the previous attempt. The date
        // stays 2 of 5 because 20 April still lies between 15 March and 15 May.
        QTest::mouseClick(f.cmdEditFecha(), Qt::LeftButton);
        EXPECT_EQ(fechas.mostrados.size(), 2);
        EXPECT_EQ(f.lblFecha()->text(), QStringLiteral("Nº 2/5 Fecha 20/04/2023"));
    });
    // Day 110 is 20 April and day 105 is 15 April: the row has moved and was not copied. Day 135,
    // 15 May, keeps its own value 10 after the refused move.
    EXPECT_EQ(Datos("P", "ANIO, DIAJUL, DIAJUT", 2023110).size(), 1);
    EXPECT_TRUE(Datos("P", "ANIO", 2023105).isEmpty());
    EXPECT_EQ(Datos("P", "DATO1", 2023135), QStringList{"10"});

    // A day the month does not have moves nothing (31/02 is not 03/03).
    QString mensaje;
    EXPECT_FALSE(CambiaFechaMuestreos(bd, cod, 2023110, QStringLiteral("31/02/2023"), 2023, mensaje));
    EXPECT_EQ(mensaje, QStringLiteral("Fecha no válida"));
    EXPECT_EQ(Datos("P", "ANIO", 2023110).size(), 1);
    // Day 62 is 3 March, where 31 February would land if the surplus days were carried over into
    // the next month.
    EXPECT_TRUE(Datos("P", "ANIO", 2023062).isEmpty());
}

TEST_F(FichaRes, BorrarLaUnicaFechaVaciaLasCeldas)
{
    anio = 2023;
    // Leaves a single date, 15/03/2023, so that deleting it empties the list.
    EnParcelas({QStringLiteral("DELETE FROM D_MUESTREOS WHERE CODIGOPT = '%1' AND CAMPAÑA = 2023 AND DIAJES <> 2023074").arg(cod)});
    Abre(QString(), [&](frmFichaRes &f) {
        const int p1 = Celda(f, "P01");
        EXPECT_EQ(f.txtDElabv(p1)->text().trimmed(), QStringLiteral("6"));
        Mensajes::LimpiaGuion();
        Mensajes::Responde(Mensajes::vbYes);
        // Two answers are queued because the deletion shows two messages, as the count below
        // confirms.
        Mensajes::Responde(Mensajes::vbYes);
        QTest::mouseClick(f.cmdDelMuestr(), Qt::LeftButton);
        ASSERT_EQ(Mensajes::Mostrados().size(), 2);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto,
                  QStringLiteral("¿Eliminar los muestreos de la Parcela ") + cod + QStringLiteral(" para la fecha 15/03/2023?"));
        // With the second button as default, pressing Enter by habit answers No and deletes
        // nothing.
        EXPECT_EQ(Mensajes::Mostrados()[0].estilo,
                  int(Mensajes::vbYesNo | Mensajes::vbQuestion | Mensajes::vbDefaultButton2));
        EXPECT_EQ(f.lstFechas()->count(), 0);
        EXPECT_EQ(f.lblFecha()->text(), QString());
        for (int i = 1; i <= f.NumCeldas(); ++i)
            EXPECT_EQ(f.txtDElabv(i)->text(), QString()) << i;
        // Nothing to enter without a date, and nothing comes back.
        Mensajes::LimpiaGuion();
        // A click is enough to bring the notice; no key has to be typed. The script was cleared
        // just before, so the single message counted is this one.
        QTest::mouseClick(f.txtDElabv(p1), Qt::LeftButton);
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto,
                  QStringLiteral("Seleccione una fecha de muestreo o abra una nueva antes de introducir los datos"));
        // Leaving must not write the emptied cells back as a new sampling; the count of 0 after
        // the card closes checks that.
        QTest::mouseClick(f.cmdSalir(), Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(Filas(QStringLiteral("SELECT Count(*) FROM D_MUESTREOS WHERE CODIGOPT = '%1' AND CAMPAÑA = 2023").arg(cod)),
              QStringList{"0"});
}

TEST_F(FichaRes, NuevaFechaFenologiaYListas)
{
    anio = 2023;
    // A yes-or-no cell and a coded cell of the user's own card.
    EnAuxiliar({QStringLiteral("UPDATE X_ELABORADOS SET VALORAVISO = 6 WHERE CODDATO = 'E02'")});
    Abre(QString(), [&](frmFichaRes &f) {
        RespuestaFechas fechas;
        fechas.Responde(QStringLiteral("01/08/2023"));
        QTest::mouseClick(f.cmdNuevoMuest(), Qt::LeftButton);
        // Until it is saved, the date is labelled as new and has no position. After the save it
        // joins the list as 6 of 6.
        EXPECT_EQ(f.lblFecha()->text(), QStringLiteral("Nuevo: 01/08/2023"));
        // The stages cell opens the stage dialog.
        ASSERT_EQ(f.Celda(1).tipo, 11);
        // Registered while the card is already open, ready for the second dialog that the click on
        // cell 1 brings up.
        AlAbrir([](QDialog *d) {
            auto *g = qobject_cast<frmFenologia *>(d);
            ASSERT_NE(g, nullptr);
            // The click is aimed near the left edge, where the box is drawn, because the centre of
            // a wide check box can fall outside its clickable part.
            QTest::mouseClick(g->chkEstado(3), Qt::LeftButton, {}, QPoint(6, 6));
            QTest::mouseClick(g->chkEstado(5), Qt::LeftButton, {}, QPoint(6, 6));
            g->cmbEstados()->setCurrentIndex(4);
            // Qt emits activated only when the user picks an entry, so after setCurrentIndex the
            // signal is sent by hand.
            emit g->cmbEstados()->activated(4);
            QTest::mouseClick(g->cmdAceptar(), Qt::LeftButton);
        });
        QTest::mouseClick(f.txtDElabv(1), Qt::LeftButton);
        // One digit per stage: the ticked stages 3 and 5 get 1 and the one chosen in the list,
        // stage 4, gets 2. In the table these become DATO3 = 1, DATO4 = 2 and DATO5 = 1, and the
        // zeros are stored as no value.
        EXPECT_EQ(f.lblFenol()->text(), QStringLiteral("00121000000"));
        EXPECT_FALSE(f.txtDElabv(1)->text().trimmed().isEmpty());
        // The usual maximum 6: 7 is marked once and kept.
        const int e2 = Celda(f, "E02");
        Mensajes::LimpiaGuion();
        // The check runs at each key: 7 exceeds 6, which warns and highlights the cell; with the 0
        // the value is 70, but the cell is already highlighted and no second message comes.
        Escribe(f, e2, QStringLiteral("70"));
        EXPECT_TRUE(f.Resaltada(e2));
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("El valor excede el máximo habitual = 6"));
        Guarda(f);
        EXPECT_EQ(f.lstFechas()->count(), 6);
        EXPECT_EQ(f.lblFecha()->text(), QStringLiteral("Nº 6/6 Fecha 01/08/2023"));
        EXPECT_EQ(f.txtDElabv(e2)->text().trimmed(), QStringLiteral("70"));
        // The highlight is still there after the save has moved the card to its place in the list,
        // so a high value stays noticeable.
        EXPECT_TRUE(f.Resaltada(e2));
    });
    EXPECT_EQ(Datos("F", "DATO1, DATO2, DATO3, DATO4, DATO5, DATO6", 2023213), QStringList{"~|~|1|2|1|~"});
    EXPECT_EQ(Datos("E", "DATO2", 2023213), QStringList{"70"});
}

TEST_F(FichaRes, FichaVaciaOSinMarcasNoSeAbre)
{
    struct Caso {
        bool vorn;
        QString mensaje;
    };
    for (const Caso &c : {Caso{false, "No hay seleccionado datos para la ficha resumen\rMarque alguno haciendo 'clic' "
                                      "sobre los casilleros de la izquierda"},
                          Caso{true, "La ficha resumen no tiene ningún dato que mostrar"}}) {
        // Each kind of card is emptied at its own source: the own card through the marks in the
        // plot database, the VORN card through its definition table in the auxiliary one.
        if (!c.vorn)
            EnParcelas({QStringLiteral("UPDATE X_MUESTREOS SET SELECC = 0")});
        else
            EnAuxiliar({QStringLiteral("DELETE FROM X_FICHA_VORN")});
        Mensajes::LimpiaGuion();
        actLista = true;
        // Uses the window directly and not the registry, in order to see what Mostrar returns; BD
        // must therefore be set by hand first.
        frmFichaRes f;
        f.BD = &bd;
        short rehacer = -1;
        // The last but one argument selects the card: -1 for VORN, 0 for the own one. When there
        // is nothing to show, the call returns 0 and leaves rehacer at the -1 it was given.
        EXPECT_EQ(f.Mostrar(cod, QString(), QString(), QString(), anio, QString(), rehacer, c.vorn ? -1 : 0, QString()), 0);
        EXPECT_FALSE(f.isVisible());
        ASSERT_FALSE(Mensajes::Mostrados().isEmpty());
        EXPECT_EQ(Mensajes::Mostrados().last().texto, c.mensaje);
        EXPECT_EQ(rehacer, -1);
    }
}

TEST_F(FichaRes, TodasLasCeldasSeAlcanzanPorPaginas)
{
    // Every datum of the crop marked: more cells than one page holds.
    EnParcelas({QStringLiteral("UPDATE X_MUESTREOS SET SELECC = 1")});
    // The F data are excluded because they share one cell, which is the + 1 in the count below.
    // The asterisk is the Access wildcard.
    int marcados = Filas(QStringLiteral("SELECT CODDATO FROM X_MUESTREOS WHERE SELECC = 1 AND CODDATO NOT LIKE 'F*'")).size();
    Abre(QString(), [&](frmFichaRes &f) {
        // A low window forces several pages. The events are processed so that the new size has
        // taken effect before the pages are counted.
        f.resize(f.width(), 300);
        QApplication::processEvents();
        EXPECT_EQ(f.NumCeldas(), marcados + 1);
        ASSERT_GT(f.Paginas(), 1);
        EXPECT_TRUE(f.UpDownH()->isVisible());
        // The control counts pages from 0 while the label counts from 1, so Paginas() - 1 is shown
        // as "n / n".
        f.UpDownH()->setValue(f.Paginas() - 1);
        EXPECT_EQ(f.lblPagina()->text(), QStringLiteral("%1 / %1").arg(f.Paginas()));
        // The last cell of each column lies inside the visible part of the last page.
        const int mitad = f.NumCeldas() / 2;
        for (int i : {mitad, f.NumCeldas()}) {
            // The cell's corner is converted to viewport coordinates, so a cell that is scrolled
            // away or only partly visible fails the contains check.
            const QRect r(f.txtDElabv(i)->mapTo(f.fraFichaMovil()->viewport(), QPoint(0, 0)), f.txtDElabv(i)->size());
            EXPECT_TRUE(f.fraFichaMovil()->viewport()->rect().contains(r)) << i;
        }
    });
}

TEST(CeldasFicha, ComprobacionesDelValor)
{
    // There is no fixture here, so the decimal separator that the function reads has to be set by
    // the test itself.
    SepDecimal = QStringLiteral(",");
    // Makes cell P01 with just the three things the checks look at: the description, the maximum
    // (0 for none) and the relation to another cell.
    const auto celda = [](const char *desc, float maximo, const char *relacion) {
        CeldaFicha c;
        c.letra = QStringLiteral("P");
        c.dato = 1;
        c.descripcion = QString::fromUtf8(desc);
        c.maximo = maximo;
        c.relacion = QString::fromLatin1(relacion);
        return c;
    };
    CeldaFicha relacionada = celda("Capturas", 0, "");
    struct Caso {
        CeldaFicha c;
        QString texto;
        bool resaltada;
        QString textoRel;
        QString mensaje;
        bool vaciar;
        ComprobacionCelda::Color color;
    };
    using C = ComprobacionCelda;
    const QString excede = QStringLiteral("El valor excede el máximo para el dato");
    // A "%" in the description limits the value to 100, and "(0-3)" limits it to 3. Values beyond
    // these are refused and the cell is emptied. Maximum 5 refuses a 6 in the same way, whereas
    // maximum 6 only warns about a 7 and highlights it. Going back to 6 removes the highlight.
    // With "P02>00" the related cell must not be smaller: 1 against an empty cell is refused, 3
    // against " 4" passes.
    for (const Caso &k : {
             Caso{celda("% hojas", 0, ""), "100", false, "", "", false, C::Igual},
             Caso{celda("% hojas", 0, ""), "100,5", false, "", excede, true, C::Igual},
             Caso{celda("Nivel (0-3)", 0, ""), "4", false, "", excede, true, C::Igual},
             Caso{celda("Larvas", 5, ""), "6", false, "", excede, true, C::Igual},
             Caso{celda("Larvas", 6, ""), "7", false, "", "El valor excede el máximo habitual = 6", false, C::Resaltada},
             Caso{celda("Larvas", 6, ""), "70", true, "", "", false, C::Resaltada},
             Caso{celda("Larvas", 6, ""), "6", true, "", "", false, C::Normal},
             Caso{celda("Larvas", 0, "P02>00"), "1", false, "", "El valor no puede ser mayor que Capturas", true, C::Igual},
             Caso{celda("Larvas", 0, "P02>00"), "3", false, " 4", "", false, C::Normal},
             Caso{celda("Larvas", 6, "P02<00"), "7", false, "", "El valor excede el máximo habitual = 6", false, C::Normal},
             Caso{celda("Larvas", 6, ""), "abc", true, "", "", false, C::Normal},
         }) {
        // The related cell is handed over only if the cell names a relation; otherwise the
        // function gets a null pointer and must manage without it.
        const C r = CompruebaValorCelda(k.c, k.texto, k.resaltada, k.c.relacion.isEmpty() ? nullptr : &relacionada,
                                        k.textoRel);
        EXPECT_EQ(r.mensaje, k.mensaje) << k.c.descripcion.toStdString() << " " << k.texto.toStdString();
        EXPECT_EQ(r.vaciar, k.vaciar) << k.texto.toStdString();
        EXPECT_EQ(r.color, k.color) << k.c.descripcion.toStdString() << " " << k.texto.toStdString();
    }
}

TEST(CeldasFicha, DatosRelacionadosYTeclas)
{
    SepDecimal = QStringLiteral(",");
    struct Caso {
        const char *relacion, *texto;
        float anterior;
        // No value means that the relation computes nothing, as with "000" or ">00". An empty text
        // is a real result: the related cell becomes blank.
        std::optional<QString> resultado;
    };
    // The fourth character is the operation and the last two its number: D divides (25 / 50 =
    // 0,50), X multiplies (0,25 * 50 = 12,50) and A adds to the earlier value (2 + 7 = 9). An
    // empty text with A leaves the earlier 7.
    for (const Caso &c : {Caso{"P08D50", "25", 0, QStringLiteral("0,50")}, Caso{"P08D50", "", 0, QString()},
                          Caso{"P08X50", "0,25", 0, QStringLiteral("12,50")}, Caso{"P08A00", "2", 7, QStringLiteral("9")},
                          Caso{"P08A00", "", 7, QStringLiteral("7")}, Caso{"P08000", "3", 0, std::nullopt},
                          Caso{"P08>00", "3", 0, std::nullopt}}) {
        const auto r = DatoRelacionado(QString::fromLatin1(c.relacion), QString::fromLatin1(c.texto), c.anterior);
        ASSERT_EQ(r.has_value(), c.resultado.has_value()) << c.relacion;
        if (r) {
            EXPECT_EQ(r->trimmed(), *c.resultado) << c.relacion << " " << c.texto;
        }
    }
    // Right-aligned by leading blanks.
    EXPECT_TRUE(DatoRelacionado(QStringLiteral("P08D50"), QStringLiteral("25"), 0)->startsWith(QLatin1Char(' ')));

    // A null character as the result means that the key is refused.
    struct Tecla {
        const char *texto;
        char tecla;
        QChar resultado;
    };
    // Seven characters are the limit: a digit is accepted after six and refused after seven. A
    // point becomes the comma in use, a second separator is refused, and so are the minus sign and
    // letters.
    for (const Tecla &t : {Tecla{"", '5', u'5'}, Tecla{"123456", '7', u'7'}, Tecla{"1234567", '8', QChar()},
                           Tecla{"12", '.', u','}, Tecla{"12", ',', u','}, Tecla{"1,2", '.', QChar()},
                           Tecla{"1", '-', QChar()}, Tecla{"1", 'a', QChar()}})
        EXPECT_EQ(FiltraTeclaCelda(QString::fromLatin1(t.texto), QLatin1Char(t.tecla)), t.resultado)
            << t.texto << " " << t.tecla;
}

// Pictures of the card to look at (PARVEL_CAPTURAS names the folder).
TEST_F(FichaRes, Capturas)
{
    anio = 2023;
    Abre(QStringLiteral("15/06/2023"), [&](frmFichaRes &f) {
        RevisaCaptura(&f, QStringLiteral("frmfichares_olivo.png"));
    });
    // The empty date picks the last sampling, and the final true asks for the VORN card.
    Abre(QString(), [&](frmFichaRes &f) {
        RevisaCaptura(&f, QStringLiteral("frmfichares_olivo_vorn.png"));
    }, true);
}

namespace {
// Same preparation as FichaRes but with crop 7, so that the picture shows a card with other cells.
class FichaResVid : public PruebaCultivo
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        Abre(7, QStringLiteral("Vid"));
        NumEstadosFenol = NumEstadosDelCultivo();
        InstalaVentanas();
    }
};
} // namespace

TEST_F(FichaResVid, Captura)
{
    // The steps must end by closing the dialog, otherwise Mostrar would not return.
    AlAbrir([&](QDialog *d) {
        RevisaCaptura(d, QStringLiteral("frmfichares_vid.png"));
        d->close();
    });
    frmFichaRes f;
    f.BD = &bd;
    short act = -1;
    f.Mostrar(prov + QLatin1Char('-') + term + QLatin1Char('-') + parc, QStringLiteral("Provincia"),
              QStringLiteral("Término"), parcela.Text(QStringLiteral("DATO1")), anio, QString(), act, 0, QString());
}
