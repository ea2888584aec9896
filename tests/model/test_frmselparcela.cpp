/*
 * Drives the plot selection window through its real widgets against a small scratch database and
 * checks what it lists, what it hands back and what it leaves stored. The fixture fills the
 * database and the globals, and a test may then add settings or records. It registers with AlAbrir
 * the steps to run while the window is up, and then calls Abre, which returns once the window has
 * closed. Results come back by three routes: the return code and the reference arguments of
 * Mostrar, the MARCA column of D_PARCELAS, and the remembered settings. The return codes seen here
 * are 0 for leaving without a choice, 1 for one plot, 2 for a marked group and 99 for printing in
 * COMPLETO mode.
 */
#include "test_frmbases.h"
#include "test_llenabases_ventanas.h"
#include "impresoraguionada.h"

#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "model/frmselparcela.h"
#include "platform/ajustes.h"
#include "platform/mensajes.h"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>

using namespace Globales;

namespace {

// The plots are chosen so that each search separates them: A1, A2 and B1 belong to 2021 and A3 to
// 2022, B1 is in another province, and A2 has no DATO5. Changing one of these rows alters the
// lists expected in many tests.
class FrmSelParcela : public PruebaListas
{
protected:
    void SetUp() override
    {
        PruebaListas::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure must
        // be tested here before the database is used.
        if (HasFatalFailure())
            return;
        CultivoBD = QStringLiteral("Algodon");
        SeccionPosicion = QStringLiteral("Algodon");
        ModoListadoParcelas = 4;
        CamposAgenda[3][1] = QStringLiteral("DATO3");
        CamposAgenda[2][1] = QStringLiteral("DATO2");
        // P05 and P07 are the dictionary entries for the plot data held in DATO5 and DATO7, and
        // the third row describes DATO2 of an irrigation record. Their order counts: the
        // remembered criterion is a position, so 0 means "Sistema riego" and 1 means "Variedad".
        EnComun({QStringLiteral("INSERT INTO X_PARCELAS (NoCULTIVO, CULTIVO, CODDATO, PAGINA, NORDEN, DESCDATO, TIPOENTRADA, "
                                "LISTAABIERTA, CAMPOBUSCA) VALUES (0, 'Algod', 'P05', 1, 1, 'Sistema riego', 1, False, True)"),
                 QStringLiteral("INSERT INTO X_PARCELAS (NoCULTIVO, CULTIVO, CODDATO, PAGINA, NORDEN, DESCDATO, TIPOENTRADA, "
                                "LISTAABIERTA, CAMPOBUSCA) VALUES (0, 'Algod', 'P07', 1, 2, 'Variedad', 1, False, True)"),
                 QStringLiteral("INSERT INTO X_OPCcmn (NoCULTIVO, TIPOMUESTREO, CODDATO, NORDEN, DESCDATO, TIPOENTRADA, "
                                "LISTAABIERTA) VALUES (0, 'RIEGO', 2, 1, 'Sistema', 1, False)")});
        Alta(QStringLiteral("46-250-A1"), 2021, QStringLiteral("DATO5='Goteo'|DATO7='Delta'|DATO3='Finca Sol'"));
        Alta(QStringLiteral("46-250-A2"), 2021, QStringLiteral("DATO7='Beta'"));
        Alta(QStringLiteral("46-002-A3"), 2022, QStringLiteral("DATO5='Goteo'|DATO7='Delta'"));
        Alta(QStringLiteral("07-040-B1"), 2021, QStringLiteral("DATO5='Manta'|DATO7='Delta'"));
        // Both irrigation records hold the same value in different campaigns, so a search for
        // "Manta" in 2021 must find A1 and leave out A3.
        Op(QStringLiteral("46-250-A1"), 2021, QStringLiteral("RIEGO"), QStringLiteral("DATO2='Manta'"));
        Op(QStringLiteral("46-002-A3"), 2022, QStringLiteral("RIEGO"), QStringLiteral("DATO2='Manta'"));
        ventana.BDs = &bd;
    }

    // The key needs at least two dashes, since the first two parts are read without a check.
    // Whatever follows is joined again, so 46-250-001-00023-04-052 gives province 46, municipality
    // 250 and plot 001-00023-04-052.
    void Alta(const QString &clave, short anio, const QString &otros)
    {
        const QStringList p = clave.split(QLatin1Char('-'));
        AltaParcela(p[0], p[1], p.mid(2).join(QLatin1Char('-')), anio, QStringLiteral("N"),
                    QStringLiteral("CODPARCELA_old=0|") + otros);
    }

    // Splits the key as Alta does and places the record on day 100 of the campaign given, which
    // serves as both year arguments.
    void Op(const QString &clave, short campania, const QString &tipo, const QString &otros)
    {
        const QStringList p = clave.split(QLatin1Char('-'));
        AltaRegistro(QStringLiteral("D_OPC"), p[0], p[1], p.mid(2).join(QLatin1Char('-')), campania, campania, 100, tipo, otros);
    }

    // Stores a remembered value in the place LeeAjuste reads from. It has to run before Abre,
    // because the window takes its tab and criterion from there as it opens.
    static void Ajuste(const QString &clave, const QString &valor)
    {
        Ajustes::SaveSetting(QStringLiteral("Parcel"), QStringLiteral("x"), QStringLiteral("x"), QString());
        Ajustes::SaveSetting(QStringLiteral("Parvel"), QStringLiteral("Algodon"), clave, valor);
    }

    static QString LeeAjuste(const QString &clave)
    {
        return Ajustes::GetSetting(QStringLiteral("Parvel"), QStringLiteral("Algodon"), clave);
    }

    // Gives plot and campaign of each row in the order shown, such as "A1/2021", so comparing the
    // result also checks the sorting. Inside the class this name hides the free function Filas,
    // which is why Marcadas calls that one with "::".
    QStringList Filas() const
    {
        QStringList r;
        for (int i = 0; i < ventana.lvwParcelas()->topLevelItemCount(); ++i) {
            QTreeWidgetItem *it = ventana.lvwParcelas()->topLevelItem(i);
            r << it->text(0) + QLatin1Char('/') + it->text(3);
        }
        return r;
    }

    // Reads the marks from the table and not from the window, so it shows what was really stored.
    // The rows come as "46-250-A2|2021", in key order whatever order they were marked in.
    QStringList Marcadas()
    {
        return ::Filas(bd, QStringLiteral("SELECT CODIGOPT, ANIO FROM D_PARCELAS WHERE MARCA = True ORDER BY CODIGOPT, ANIO"));
    }

    // Passes the members below by reference, so after the call they hold what the window wrote.
    // Any AlAbrir steps must be registered first, as control comes back only when the window has
    // closed.
    short Abre(const QString &modo = QStringLiteral("NORMAL"))
    {
        return ventana.Mostrar(valor, campania, prov, term, nomParc, modo, ciclo);
    }

    frmSelParcela ventana;
    QString valor = QStringLiteral("Valencia/València");
    QString campania = QStringLiteral("2021");
    // A text the window would not produce by itself, so a test can tell an argument left alone
    // from one written with an empty value.
    QString prov = QStringLiteral("sin tocar");
    QString term = QStringLiteral("sin tocar");
    QString nomParc = QStringLiteral("sin tocar");
    short ciclo = 0;
};

} // namespace

TEST_F(FrmSelParcela, PrimerUsoBuscaElSegundoDatoYAceptaLaFilaElegida)
{
    ciclo = 3;
    AlAbrir([&](QDialog *) {
        EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Selección de parcelas"));
        EXPECT_EQ(ventana.TabStrip1()->currentIndex(), 0);
        EXPECT_EQ(ventana.cmbDatParc()->currentText(), QStringLiteral("Variedad"));
        EXPECT_EQ(ventana.cmbAñoC()->currentText(), QStringLiteral("2021"));
        // The values in the order Jet gives them (sorted, not as entered);
        // the first one is searched at once.
        QStringList valores;
        for (int i = 0; i < ventana.cmbValorDParc()->count(); ++i)
            valores << ventana.cmbValorDParc()->itemText(i);
        EXPECT_EQ(valores, (QStringList{QStringLiteral("Beta"), QStringLiteral("Delta")}));
        EXPECT_EQ(ventana.cmbValorDParc()->currentIndex(), 0);
        // A2 is the one plot of 2021 whose DATO7 is "Beta".
        EXPECT_EQ(Filas(), QStringList{QStringLiteral("A2/2021")});
        EXPECT_EQ(ventana.lblTotal()->text(), QStringLiteral("Parcelas encontradas: 1"));
        EXPECT_EQ(ventana.lblDescSeleccion()->text(),
                  QStringLiteral("Parcelas con VARIEDAD = BETA  /  de la campaña: 2021"));
        const int delta = ventana.cmbValorDParc()->findText(QStringLiteral("Delta"));
        ventana.cmbValorDParc()->setCurrentIndex(delta);
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user, so the test emits it to start the search.
        emit ventana.cmbValorDParc()->activated(delta);
        // A3 also has "Delta" but belongs to 2022. The two left stand in key order, 07-040-B1
        // before 46-250-A1, which makes row 1 the plot A1 accepted below.
        EXPECT_EQ(Filas(), (QStringList{QStringLiteral("B1/2021"), QStringLiteral("A1/2021")}));
        EXPECT_EQ(ventana.lblTotal()->text(), QStringLiteral("Parcelas encontradas: 2"));
        ventana.lvwParcelas()->setCurrentItem(ventana.lvwParcelas()->topLevelItem(1));
        QTest::mouseClick(ventana.cmdAceptar(), Qt::LeftButton);
    });
    EXPECT_EQ(Abre(), 1);
    EXPECT_EQ(nomParc, QStringLiteral("A1"));
    EXPECT_EQ(prov, QStringLiteral("Valencia/València"));
    EXPECT_EQ(term, QStringLiteral("Valencia"));
    EXPECT_EQ(campania, QStringLiteral("2021"));
    EXPECT_EQ(ciclo, 3) << "outside the vegetable crop the cycle goes back as given";
    // Accepting one plot returns it through the arguments and marks nothing in the table.
    EXPECT_TRUE(Marcadas().isEmpty());
    // The tab is stored counting from 1 and the criterion counting from 0: the first tab gives
    // "1", and "Variedad", the second datum, also gives "1".
    EXPECT_EQ(LeeAjuste(QStringLiteral("TipoBusca")), QStringLiteral("1"));
    EXPECT_EQ(LeeAjuste(QStringLiteral("CritBusca")), QStringLiteral("1"));
}

TEST_F(FrmSelParcela, CampaniaQueNoEstaYTodas)
{
    campania = QStringLiteral("1999");
    AlAbrir([&](QDialog *) {
        // 1999 is not among the campaigns offered, so the window falls back on the first entry
        // instead of leaving the box empty.
        EXPECT_EQ(ventana.cmbAñoC()->currentIndex(), 0);
        EXPECT_EQ(ventana.cmbAñoC()->currentText(), QStringLiteral("2021"));
        EXPECT_EQ(ventana.cmbAñoC()->itemText(ventana.cmbAñoC()->count() - 1), QStringLiteral("TODAS"));
        const int todas = ventana.cmbAñoC()->count() - 1;
        ventana.cmbAñoC()->setCurrentIndex(todas);
        emit ventana.cmbAñoC()->activated(todas);
        const int delta = ventana.cmbValorDParc()->findText(QStringLiteral("Delta"));
        ventana.cmbValorDParc()->setCurrentIndex(delta);
        emit ventana.cmbValorDParc()->activated(delta);
        // With the campaign filter lifted A3 joins the list. The order follows the full key,
        // 07-040, 46-002, 46-250, and not the plot name or the year.
        EXPECT_EQ(Filas(), (QStringList{QStringLiteral("B1/2021"), QStringLiteral("A3/2022"), QStringLiteral("A1/2021")}));
        QTest::mouseClick(ventana.cmdCancelar(), Qt::LeftButton);
    });
    EXPECT_EQ(Abre(), 0);
    // Cancelling empties the list and leaves the caller's arguments as they were, so campania is
    // still 1999 although the box had been moved to "TODAS".
    EXPECT_EQ(ventana.lvwParcelas()->topLevelItemCount(), 0);
    EXPECT_EQ(prov, QStringLiteral("sin tocar"));
    EXPECT_EQ(campania, QStringLiteral("1999"));
}

TEST_F(FrmSelParcela, PorProvinciaRecordadaYCriterioQueSeConserva)
{
    // The stored "3" opens the third tab, index 2. The criterion 7 has no use in a search by
    // province, which is what lets the test see whether it is overwritten.
    Ajuste(QStringLiteral("TipoBusca"), QStringLiteral("3"));
    Ajuste(QStringLiteral("CritBusca"), QStringLiteral("7"));
    AlAbrir([&](QDialog *) {
        EXPECT_EQ(ventana.TabStrip1()->currentIndex(), 2);
        EXPECT_EQ(ventana.cmbProvincias()->currentText(), QStringLiteral("Valencia/València"));
        QStringList f = Filas();
        // Sorted here because this test is about which plots are found, not the order they are
        // listed in.
        f.sort();
        EXPECT_EQ(f, (QStringList{QStringLiteral("A1/2021"), QStringLiteral("A2/2021")}));
        EXPECT_EQ(ventana.DescripcionCriterio(3), QStringLiteral("Valencia/València - 2021"));
        ventana.close();
    });
    EXPECT_EQ(Abre(), 0);
    EXPECT_EQ(LeeAjuste(QStringLiteral("TipoBusca")), QStringLiteral("3"));
    EXPECT_EQ(LeeAjuste(QStringLiteral("CritBusca")), QStringLiteral("7")) << "closing on tab 3 keeps the criterion read";
}

TEST_F(FrmSelParcela, PorOperacionRecordadaYSinOperacion)
{
    Ajuste(QStringLiteral("TipoBusca"), QStringLiteral("2"));
    Ajuste(QStringLiteral("CritBusca"), QStringLiteral("4"));  // "Riego", the fifth type
    Ajuste(QStringLiteral("CritBusca2"), QStringLiteral("0"));
    AlAbrir([&](QDialog *) {
        EXPECT_EQ(ventana.cmbOpc()->currentText(), QStringLiteral("Riego"));
        EXPECT_EQ(ventana.cmbDatOpc()->currentText(), QStringLiteral("Sistema"));
        EXPECT_EQ(ventana.cmbValorDOpc()->currentText(), QStringLiteral("Manta"));
        // A3 has the same irrigation value, but its record is from 2022.
        EXPECT_EQ(Filas(), QStringList{QStringLiteral("A1/2021")});
        QTest::mouseClick(ventana.cmdSinOPC(), Qt::LeftButton);
        EXPECT_EQ(ventana.lblDescSeleccion()->text(),
                  QStringLiteral("Parcelas SIN fichas de operación Riego  /  de la campaña: 2021"));
        // The button turns the search round: plots of 2021 with no irrigation record at all. A1
        // drops out for having one, and B1 and A2 remain.
        EXPECT_EQ(Filas(), (QStringList{QStringLiteral("B1/2021"), QStringLiteral("A2/2021")}));
        // With the box ticked, accepting takes the whole list as a group, so the window returns 2
        // instead of one plot.
        ventana.chkMarcar()->setChecked(true);
        QTest::mouseClick(ventana.cmdAceptar(), Qt::LeftButton);
    });
    EXPECT_EQ(Abre(), 2);
    EXPECT_EQ(Marcadas(), (QStringList{QStringLiteral("07-040-B1|2021"), QStringLiteral("46-250-A2|2021")}))
        << "the marks stay as the search left them, only in the campaign searched";
    EXPECT_EQ(LeeAjuste(QStringLiteral("CritBusca")), QStringLiteral("4"));
    EXPECT_EQ(LeeAjuste(QStringLiteral("CritBusca2")), QStringLiteral("0"));
}

TEST_F(FrmSelParcela, SinDatoRellenoYMarcaDelGrupo)
{
    // A mark set beforehand on a plot outside the search. It is gone from the final list, which
    // shows that accepting a group replaces earlier marks and does not add to them.
    Marca(QStringLiteral("46-002-A3"), 2022);
    Ajuste(QStringLiteral("CritBusca"), QStringLiteral("0"));  // "Sistema riego"
    AlAbrir([&](QDialog *) {
        EXPECT_EQ(ventana.cmbDatParc()->currentText(), QStringLiteral("Sistema riego"));
        QTest::mouseClick(ventana.cmdSinDato(), Qt::LeftButton);
        // Searching for plots without the datum leaves no value chosen, so the box does not show
        // one that the list does not match.
        EXPECT_EQ(ventana.cmbValorDParc()->currentIndex(), -1);
        EXPECT_EQ(ventana.lblDescSeleccion()->text(),
                  QStringLiteral("Parcelas con SISTEMA RIEGO = SIN RELLENAR  /  de la campaña: 2021"));
        EXPECT_EQ(Filas(), QStringList{QStringLiteral("A2/2021")});
        ventana.chkMarcar()->setChecked(true);
        QTest::mouseClick(ventana.cmdAceptar(), Qt::LeftButton);
    });
    EXPECT_EQ(Abre(), 2);
    EXPECT_EQ(Marcadas(), QStringList{QStringLiteral("46-250-A2|2021")});
}

// A database error that escapes the window's handler is shown by the
// application and leaves the window open; the user can try again.
TEST_F(FrmSelParcela, BaseOcupadaAlMarcarElGrupoAvisaYLaVentanaSigueUsable)
{
    Ajuste(QStringLiteral("CritBusca"), QStringLiteral("0"));
    BDatos otra;
    ASSERT_EQ(otra.AbrirGrupo(bd.Ruta(), false), 1);
    // The second connection keeps an uncommitted change on D_PARCELAS, so the window cannot write
    // its marks and the first accept fails with error 3260.
    otra.BeginTrans();
    otra.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET MARCA2 = 1"));
    Mensajes::LimpiaGuion();
    bool seguiaAbierta = false;
    AlAbrir([&](QDialog *) {
        QTest::mouseClick(ventana.cmdSinDato(), Qt::LeftButton);
        ventana.chkMarcar()->setChecked(true);
        QTest::mouseClick(ventana.cmdAceptar(), Qt::LeftButton);
        // Noted while the steps run, because the window is closed by the time Abre returns.
        seguiaAbierta = ventana.isVisible();
        // Undoing the change frees the table. Without this the second accept would meet the same
        // lock.
        otra.Rollback();
        QTest::mouseClick(ventana.cmdAceptar(), Qt::LeftButton);
    });
    EXPECT_EQ(Abre(), 2);
    EXPECT_TRUE(seguiaAbierta);
    // Exactly one message: the first accept reported the error and the second went through in
    // silence.
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_TRUE(Mensajes::Mostrados().front().texto.startsWith(QStringLiteral("Error 3260: No se pudo actualizar")))
        << Mensajes::Mostrados().front().texto.toStdString();
    EXPECT_EQ(Mensajes::Mostrados().front().estilo, int(Mensajes::vbCritical));
    EXPECT_EQ(Marcadas(), QStringList{QStringLiteral("46-250-A2|2021")});
}

TEST_F(FrmSelParcela, ListaVaciaNoSeAceptaNiImprime)
{
    Ajuste(QStringLiteral("CritBusca"), QStringLiteral("9"));  // beyond the list: no search at opening
    AlAbrir([&](QDialog *) {
        EXPECT_EQ(ventana.lvwParcelas()->topLevelItemCount(), 0);
        QTest::mouseClick(ventana.cmdAceptar(), Qt::LeftButton);
        QTest::mouseClick(ventana.cmdImprimir(), Qt::LeftButton);
        // The size is checked before indexing. A count of two also proves that opening with a
        // criterion out of range shows no message of its own.
        ASSERT_EQ(Mensajes::Mostrados().size(), 2);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("No hay Parcela seleccionada"));
        EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbExclamation));
        EXPECT_EQ(Mensajes::Mostrados()[1].texto, QStringLiteral("No hay parcelas seleccionadas"));
        EXPECT_TRUE(ventana.isVisible());
        QTest::mouseClick(ventana.cmdCancelar(), Qt::LeftButton);
    });
    EXPECT_EQ(Abre(), 0);
}

TEST_F(FrmSelParcela, ModoCompletoImprimeElGrupo)
{
    AlAbrir([&](QDialog *) {
        // COMPLETO offers no choice of a plot, so the accept button and the mark box are hidden
        // and printing is what ends the window.
        EXPECT_FALSE(ventana.cmdAceptar()->isVisible());
        EXPECT_FALSE(ventana.chkMarcar()->isVisible());
        EXPECT_TRUE(ventana.lblHlpImp()->isVisible());
        QTest::mouseClick(ventana.cmdImprimir(), Qt::LeftButton);
    });
    EXPECT_EQ(Abre(QStringLiteral("COMPLETO")), 99);
    // In this mode the arguments change meaning: prov carries the search description and term the
    // count line, while nomParc is left alone. The listed group is marked without the box being
    // ticked.
    EXPECT_EQ(prov, QStringLiteral("Variedad.  Beta  CAMPAÑA: 2021"));
    EXPECT_EQ(term, QStringLiteral("Parcelas encontradas: 1"));
    EXPECT_EQ(nomParc, QStringLiteral("sin tocar"));
    EXPECT_EQ(campania, QStringLiteral("2021"));
    EXPECT_EQ(Marcadas(), QStringList{QStringLiteral("46-250-A2|2021")});
}

TEST_F(FrmSelParcela, ImprimeLaListaEnLaImpresora)
{
    const QString pdf = Ruta(QStringLiteral("lista.pdf"));
    // This object has to live until Abre returns, since the printing happens while the window is
    // open.
    const ImpresoraGuionada impresora(pdf);
    AlAbrir([&](QDialog *) {
        QTest::mouseClick(ventana.cmdImprimir(), Qt::LeftButton);
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("Documento enviado a la impresora"));
        // Outside COMPLETO printing does not close the window, so the test has to end it, and the
        // result is 0.
        ventana.reject();
    });
    EXPECT_EQ(Abre(QStringLiteral("NORMAL2")), 0);
    EXPECT_GT(QFile(pdf).size(), 0);
}

TEST_F(FrmSelParcela, OrdenPorColumnasYDobleClic)
{
    campania = QStringLiteral("TODAS");
    AlAbrir([&](QDialog *) {
        const int delta = ventana.cmbValorDParc()->findText(QStringLiteral("Delta"));
        ventana.cmbValorDParc()->setCurrentIndex(delta);
        emit ventana.cmbValorDParc()->activated(delta);
        QHeaderView *h = ventana.lvwParcelas()->header();
        auto columna = [&](int c) {
            QStringList r;
            for (int i = 0; i < ventana.lvwParcelas()->topLevelItemCount(); ++i)
                r << ventana.lvwParcelas()->topLevelItem(i)->text(c);
            return r;
        };
        // A click on the header, as the user gives it.
        const auto clic = [&](int c) {
            // The click goes to the header's viewport, the widget that receives the mouse in a Qt
            // item view, at the middle of the section. A column starting at 100 and 60 wide is
            // clicked at 130.
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
        };
        // The first click on a column sorts it upwards and a second one reverses it. Moving to
        // another column starts upwards again, as the click on column 3 shows.
        clic(2);
        EXPECT_EQ(columna(2), (QStringList{QStringLiteral("Ador"), QStringLiteral("Palma"), QStringLiteral("Valencia")}));
        clic(2);
        EXPECT_EQ(columna(2), (QStringList{QStringLiteral("Valencia"), QStringLiteral("Palma"), QStringLiteral("Ador")}));
        clic(3);
        EXPECT_EQ(columna(3), (QStringList{QStringLiteral("2021"), QStringLiteral("2021"), QStringLiteral("2022")}));
        // After the sort by campaign the last row is A3, the one plot of 2022 in the list.
        QTreeWidgetItem *fila = ventana.lvwParcelas()->topLevelItem(2);
        ventana.lvwParcelas()->setCurrentItem(fila);
        const QPoint centro = ventana.lvwParcelas()->visualItemRect(fila).center();
        QTest::mouseDClick(ventana.lvwParcelas()->viewport(), Qt::LeftButton, {}, centro);
    });
    EXPECT_EQ(Abre(), 1);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("Seleccionada parcela A3"));
    EXPECT_EQ(nomParc, QStringLiteral("A3"));
    // The caller asked for "TODAS" and gets back the campaign of the chosen plot.
    EXPECT_EQ(campania, QStringLiteral("2022"));
}

TEST_F(FrmSelParcela, CicloDelCultivoHorticola)
{
    // The cycle box depends on the current crop, so this must be set before the window opens.
    CultivoAct = QStringLiteral("Horticolas");
    Alta(QStringLiteral("46-250-001-00023-04-052"), 2021, QStringLiteral("DATO7='Beta'"));
    ciclo = 2;
    AlAbrir([&](QDialog *) {
        EXPECT_TRUE(ventana.cmbCiclo()->isVisible());
        EXPECT_EQ(ventana.cmbCiclo()->currentText(), QStringLiteral("Ciclo 2"));
        // A2 also has "Beta" in 2021 but is not listed, because the search is narrowed to cycle 2.
        EXPECT_EQ(Filas(), QStringList{QStringLiteral("001-00023-04-052/2021")});
        EXPECT_EQ(ventana.lblTotal()->text(), QStringLiteral("Parcelas/ciclo encontradas: 1"));
        EXPECT_TRUE(ventana.lblDescSeleccion()->text().endsWith(QStringLiteral("  /  CICLO 2")));
        ventana.cmbCiclo()->setCurrentIndex(0);
        emit ventana.cmbCiclo()->activated(0);
        // The first entry lifts the cycle filter, so A2 joins the new plot.
        EXPECT_EQ(ventana.lvwParcelas()->topLevelItemCount(), 2);
        QTest::mouseClick(ventana.cmdAceptar(), Qt::LeftButton);
    });
    EXPECT_EQ(Abre(), 1);
    // For this crop the cycle is written back: it went in as 2 and returns as the entry last
    // chosen.
    EXPECT_EQ(ciclo, 0);
}
