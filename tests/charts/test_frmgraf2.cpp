/*
 * Drives the chart window and its style dialog as a user would, through menus, buttons and mouse
 * events, and checks the chart, the messages and the style table. Abre opens the window through
 * the program's registry and runs the test's steps on it. Answers to questions, colour and font
 * choices and the steps for the style dialog must be set up before the action that asks for them.
 * Closing the window stores its look as "~DEFECTO", which the next opening reads, so tests look at
 * the table after Abre returns.
 */
#include "capturas.h"
#include "mensajesmostrados.h"
#include "pruebachart.h"
#include "registroguardado.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "charts/estilochart.h"
#include "charts/frmgraf2.h"
#include "charts/frmgraf2prop.h"
#include "core/constantes.h"
#include "core/lienzo.h"
#include "core/registroventanas.h"
#include "platform/controlgrafico.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QtTest/QTest>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

namespace {

// Adds to the emptied style table what the window tests share: the opening of the window with
// three known values, a mouse drag, a search for a colour in a picture and a short way to store a
// style.
class FrmGraf2 : public PruebaChart
{
protected:
    void SetUp() override
    {
        // The base goes first because it opens the database that the windows read. The separator
        // is set before any window writes a label or an axis mark.
        PruebaChart::SetUp();
        Globales::SepDecimal = QStringLiteral(",");
        InstalaVentanas();
    }

    // Opens the chart window through the program's registry on A, B and C
    // with 50, 30 and 20; pasos run on the open window.
    void Abre(short modo, std::function<void(frmGraf2 &)> pasos)
    {
        // The first function makes the call that opens the window, the second gets the open
        // window. The values are fixed, so the tests can count on the legend "A 50%", "B 30%", "C
        // 20%" and on the first slice filling half of the pie.
        EnVentana<frmGraf2>(
            [this, modo] {
                Ventanas().GraficoTarta(bd, QStringLiteral("Gráfica Patata"), QStringLiteral("Patata"),
                                        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {50, 30, 20},
                                        modo);
            },
            pasos);
    }
    static QStringList Leyenda(const ControlGrafico &c) { return c.TextosLeyenda(); }
    // Presses the left button at desde, moves by d and lets go.
    static void Arrastra(QWidget *w, QPoint desde, QPoint d, Qt::KeyboardModifiers teclas = Qt::NoModifier)
    {
        QTest::mousePress(w, Qt::LeftButton, teclas, desde);
        // The move is built by hand so that it carries the left button as held down and the keys
        // given; no button changes during a move, hence NoButton as its cause. Positions are
        // relative to w, and the global one is worked out before the event is sent, while w still
        // stands in its old place.
        QMouseEvent mueve(QEvent::MouseMove, QPointF(desde + d), w->mapToGlobal(QPointF(desde + d)), Qt::NoButton,
                          Qt::LeftButton, teclas);
        QApplication::sendEvent(w, &mueve);
        QTest::mouseRelease(w, Qt::LeftButton, teclas, desde + d);
    }
    static bool TieneColor(const QImage &imagen, const QColor &color)
    {
        // Looks at one pixel in four, on even rows and columns. An area of two by two pixels is
        // always met, a line one pixel wide may be missed. The colour must match exactly, so
        // blended edges do not count.
        for (int y = 0; y < imagen.height(); y += 2)
            for (int x = 0; x < imagen.width(); x += 2)
                if (QColor(imagen.pixel(x, y)) == color)
                    return true;
        return false;
    }
    void GuardaEstilo(const QString &nombre, short tipo, Grafico estilo = EstiloDistinto())
    {
        // The name must not be in the table yet, as NUEVA answers 0 for one in use. ASSERT leaves
        // only this helper: the calling test is marked as failed but goes on.
        ASSERT_EQ(GuardaEstiloChart(bd, QStringLiteral("NUEVA"), nombre, estilo, tipo), 1);
    }

    RegistroGuardado m_registro;
};

} // namespace

TEST_F(FrmGraf2, AbreLaTartaDeLosValoresYGuardaElEstiloPorDefecto)
{
    // Mode -1 leaves the choice to the window. With an empty style table that gives mode 1, the
    // pie, which the chart holds as chartType 14. The menu marks and the stored GchartType use the
    // mode, not the chart type.
    Abre(-1, [&](frmGraf2 &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Gráfica Patata"));
        const Grafico &g = w.msc1()->Propiedades();
        EXPECT_EQ(g.chartType, 14);
        EXPECT_FALSE(g.Stacking);
        // The window puts one blank before the title and two after it, so "Patata" becomes "
        // Patata  ".
        EXPECT_EQ(g.Title.Text, QStringLiteral(" Patata  "));
        EXPECT_EQ(Leyenda(*w.msc1()), (QStringList{QStringLiteral("A 50%"), QStringLiteral("B 30%"),
                                                   QStringLiteral("C 20%")}));
        EXPECT_TRUE(w.msc1()->CajaLeyenda()->isVisible());
        EXPECT_TRUE(w.Menu(QStringLiteral("mnuModoChart1"))->isChecked());
        EXPECT_TRUE(w.Menu(QStringLiteral("mnuColorFondo1"))->isChecked());
        EXPECT_TRUE(w.Menu(QStringLiteral("mnuDivEscala"))->isChecked());
        // The print layout is installed: printing is offered.
        EXPECT_TRUE(w.Menu(QStringLiteral("mnuPrevImp"))->isEnabled());
        EXPECT_TRUE(w.Menu(QStringLiteral("tbImprimir"))->isEnabled());
        // The drawn chart: its title box, the three slices in their colours
        // and the legend.
        EXPECT_TRUE(w.msc1()->CajaTitulo()->isVisible());
        const QImage imagen = w.msc1()->grab().toImage();
        // ColorSerie counts the series from 1, while the list Columnas counts from 0.
        for (int s = 1; s <= 3; ++s)
            EXPECT_TRUE(TieneColor(imagen, w.msc1()->ColorSerie(s))) << s;
        EXPECT_TRUE(TieneColor(imagen, Qt::white));
        GuardaCaptura(w, QStringLiteral("frmgraf2_tarta.png"));
    });
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO, GchartType FROM X_CONFCHART")),
              QStringList{QStringLiteral("~DEFECTO|1")});

    // The next opening starts from that style; the caller's mode 4 wins and
    // is stored over the same row.
    Abre(4, [&](frmGraf2 &w) {
        const Grafico &g = w.msc1()->Propiedades();
        // Mode 4 is chartType 1 without stacking, the flat bars. The number 1 here is a chart type
        // and not the mode 1 of the pie above.
        EXPECT_EQ(g.chartType, 1);
        EXPECT_FALSE(g.Stacking);
        EXPECT_TRUE(w.Menu(QStringLiteral("mnuModoChart4"))->isChecked());
        EXPECT_FALSE(w.Menu(QStringLiteral("mnuModoChart1"))->isChecked());
        const QImage imagen = w.msc1()->grab().toImage();
        for (int s = 1; s <= 3; ++s)
            EXPECT_TRUE(TieneColor(imagen, w.msc1()->ColorSerie(s))) << s;
        GuardaCaptura(w, QStringLiteral("frmgraf2_barras.png"));
    });
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO, GchartType FROM X_CONFCHART")),
              QStringList{QStringLiteral("~DEFECTO|4")});
}

TEST_F(FrmGraf2, ElEstiloPorDefectoTomaElAspectoGuardado)
{
    Grafico estilo = EstiloDistinto();
    estilo.Title.VtFont.Style = 1;
    // The default style is stored before the window opens, because the window reads it while
    // opening.
    GuardaEstilo(EstiloDefecto, 2, estilo);
    Abre(0, [&](frmGraf2 &w) {
        const Grafico &g = w.msc1()->Propiedades();
        // Mode 0, like -1, imposes nothing, so the stored mode 2 is used: chartType 1 with
        // stacking.
        EXPECT_EQ(w.ModoChart(), 2);
        EXPECT_TRUE(g.Stacking);
        EXPECT_EQ(g.Title.VtFont, estilo.Title.VtFont);
        EXPECT_EQ(g.Legend.Backdrop, estilo.Legend.Backdrop);
        // The style's divisions and background do not move the check marks.
        EXPECT_TRUE(w.Menu(QStringLiteral("mnuDivEscala"))->isChecked());
        EXPECT_TRUE(w.Menu(QStringLiteral("mnuColorFondo1"))->isChecked());
        GuardaCaptura(w, QStringLiteral("frmgraf2_estilo.png"));
    });
}

TEST_F(FrmGraf2, UnEstiloPorDefectoDanadoSeReescribeAlCerrar)
{
    GuardaEstilo(EstiloDefecto, 4);
    // One null column makes the row unreadable as a whole. The stored mode 4 is then not used
    // either, and the window opens as it does with an empty table, in mode 1.
    EnParcelas({QStringLiteral("UPDATE X_CONFCHART SET TitVtFSiz = NULL")});
    Abre(-1, [&](frmGraf2 &w) {
        EXPECT_EQ(w.ModoChart(), 1);
        EXPECT_EQ(w.msc1()->Propiedades().chartType, 14);
    });
    // Closing writes over the damaged row: the mode is now 1 and the size that was null is 10.
    // Applying the style below succeeds, so the next opening can use it again.
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO, GchartType, TitVtFSiz FROM X_CONFCHART")),
              QStringList{QStringLiteral("~DEFECTO|1|10")});
    Grafico g;
    short tipo = 0;
    EXPECT_EQ(AplicaEstiloChart(bd, EstiloDefecto, g, tipo), 1);
}

TEST_F(FrmGraf2, PanelDeEstilosListaAplicaYElimina)
{
    GuardaEstilo(EstiloDefecto, 1);
    GuardaEstilo(QStringLiteral("~oculto"), 1);
    Grafico azul = EstiloDistinto();
    // One division instead of the 5 of the other styles, so that applying "Azul" has an effect on
    // the scale's check mark.
    azul.ValueScale.MajorDivision = 1;
    GuardaEstilo(QStringLiteral("Azul"), 3, azul);
    GuardaEstilo(QStringLiteral("Rojo"), 5);
    GuardaEstilo(QStringLiteral("Roto"), 5);
    // The row keeps its name and is therefore still listed; the damage is only found when the
    // style is applied.
    EnParcelas({QStringLiteral("UPDATE X_CONFCHART SET LegVtFSiz = NULL WHERE CODIGO = 'Roto'")});
    Abre(-1, [&](frmGraf2 &w) {
        // The panel leaves out "~DEFECTO" and "~oculto" and starts on the first of the three names
        // that remain. The positions 1 and 2 used below rely on this order.
        w.Menu(QStringLiteral("mnuLoadConfig"))->trigger();
        ASSERT_TRUE(w.fraLoadEstilo()->isVisible());
        QStringList nombres;
        for (int i = 0; i < w.cmbEstilos()->count(); ++i)
            nombres << w.cmbEstilos()->itemText(i);
        EXPECT_EQ(nombres, (QStringList{QStringLiteral("Azul"), QStringLiteral("Rojo"), QStringLiteral("Roto")}));
        EXPECT_EQ(w.cmbEstilos()->currentText(), QStringLiteral("Azul"));
        GuardaCaptura(w, QStringLiteral("frmgraf2_estilos.png"));

        w.cmdAplicarEstilo()->click();
        EXPECT_FALSE(w.fraLoadEstilo()->isVisible());
        EXPECT_EQ(w.ModoChart(), 3);
        EXPECT_TRUE(w.Menu(QStringLiteral("mnuModoChart3"))->isChecked());
        EXPECT_EQ(w.msc1()->Propiedades().Title.VtFont, azul.Title.VtFont);
        // Applying a style from the panel does move the check mark, unlike the default style read
        // on opening: with 1 division the mark goes off.
        EXPECT_FALSE(w.Menu(QStringLiteral("mnuDivEscala"))->isChecked());

        // A damaged style is refused whole, with its reason.
        w.Menu(QStringLiteral("mnuLoadConfig"))->trigger();
        // Position 2 is "Roto". The chart and the mode must stay those of "Azul", which was
        // applied just before.
        w.cmbEstilos()->setCurrentIndex(2);
        const Grafico antes = w.msc1()->Propiedades();
        w.cmdAplicarEstilo()->click();
        EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Error al leer estilo\r\n\r\nEl estilo \"Roto\" está dañado: "
                                                       "la columna LegVtFSiz no tiene un valor válido.")});
        EXPECT_EQ(w.msc1()->Propiedades(), antes);
        EXPECT_EQ(w.ModoChart(), 3);

        // "Eliminar": No keeps the style, Yes deletes it; the list is read again.
        Mensajes::LimpiaGuion();
        w.Menu(QStringLiteral("mnuLoadConfig"))->trigger();
        w.cmbEstilos()->setCurrentIndex(1);
        Mensajes::Responde(Mensajes::vbNo);
        w.cmdDelEstilo()->click();
        EXPECT_EQ(w.cmbEstilos()->count(), 3);
        // "Rojo" is chosen again for the second question, so the test does not depend on what the
        // list has selected after the No.
        w.cmbEstilos()->setCurrentIndex(1);
        Mensajes::Responde(Mensajes::vbYes);
        w.cmdDelEstilo()->click();
        EXPECT_EQ(TextosMostrados(), (QStringList(2, QStringLiteral("¿Eliminar estilo seleccionado?"))));
        EXPECT_EQ(w.cmbEstilos()->count(), 2);
        EXPECT_TRUE(w.fraLoadEstilo()->isVisible());
        w.cmdCancelarEstilo()->click();
        EXPECT_FALSE(w.fraLoadEstilo()->isVisible());

        // Without the table: the panel stays hidden.
        EnParcelas({QStringLiteral("DROP TABLE X_CONFCHART")});
        Mensajes::LimpiaGuion();
        w.Menu(QStringLiteral("mnuLoadConfig"))->trigger();
        EXPECT_FALSE(w.fraLoadEstilo()->isVisible());
        EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Error al leer tabla de estilos")});
    });
}

TEST_F(FrmGraf2, GuardarEstiloRechazaUnNombreRepetido)
{
    // Three rounds give four texts: the question alone, the question and the refusal, the question
    // alone. The second name differs from the first only in its capitals and counts as the same;
    // the message quotes it as typed. An empty answer stores nothing and says nothing.
    Abre(5, [&](frmGraf2 &w) {
        Mensajes::RespondeTexto(QStringLiteral("Mi estilo"));
        w.Menu(QStringLiteral("mnuSaveConfig"))->trigger();
        Mensajes::RespondeTexto(QStringLiteral("mi ESTILO"));
        w.Menu(QStringLiteral("mnuSaveConfig"))->trigger();
        Mensajes::RespondeTexto(QString());
        w.Menu(QStringLiteral("mnuSaveConfig"))->trigger();
        EXPECT_EQ(TextosMostrados(), (QStringList{QStringLiteral("Teclee una descripción para guardar el estilo"),
                                         QStringLiteral("Teclee una descripción para guardar el estilo"),
                                         QStringLiteral("Ya existe un estilo guardado con el nombre \"mi ESTILO\". "
                                                        "Elija otro nombre."),
                                         QStringLiteral("Teclee una descripción para guardar el estilo")}));
    });
    // Both rows have mode 5: the first was stored by the menu, the second when the window closed.
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO, GchartType FROM X_CONFCHART ORDER BY CODIGO")),
              (QStringList{QStringLiteral("Mi estilo|5"), QStringLiteral("~DEFECTO|5")}));
}

// The style table's name column holds 50 characters: a longer name is
// refused before anything is written, one of 50 is stored whole.
TEST_F(FrmGraf2, NombreDeEstiloDemasiadoLargo)
{
    // The fixed part has 44 characters and six "x" fill it up to 50. It holds two "ñ", so in UTF-8
    // it takes 52 bytes: the limit has to count characters, not bytes.
    const QString cincuenta = QStringLiteral("Estilo de las tartas de la campaña de otoño %1").arg(QString(6, QLatin1Char('x')));
    ASSERT_EQ(cincuenta.size(), 50);
    Abre(5, [&](frmGraf2 &w) {
        // The name of 51 characters is tried first. One question per command shows that after a
        // refusal the window does not ask again by itself.
        Mensajes::RespondeTexto(cincuenta + QLatin1Char('y'));
        w.Menu(QStringLiteral("mnuSaveConfig"))->trigger();
        Mensajes::RespondeTexto(cincuenta);
        w.Menu(QStringLiteral("mnuSaveConfig"))->trigger();
        EXPECT_EQ(TextosMostrados(), (QStringList{QStringLiteral("Teclee una descripción para guardar el estilo"),
                                                  QStringLiteral("El nombre del estilo no puede tener más de 50 "
                                                                 "caracteres. Elija otro nombre."),
                                                  QStringLiteral("Teclee una descripción para guardar el estilo")}));
    });
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO FROM X_CONFCHART ORDER BY CODIGO")),
              (QStringList{cincuenta, QStringLiteral("~DEFECTO")}));
    // The storing function keeps the same limit on its own, for callers that do not come through
    // the window's question.
    EXPECT_EQ(GuardaEstiloChart(bd, QStringLiteral("NUEVA"), cincuenta + QLatin1Char('y'), Grafico(), 1), 0);
}

TEST_F(FrmGraf2, TextosDelTituloYDeLaNota)
{
    Abre(-1, [&](frmGraf2 &w) {
        // A reference to the window's own chart, so each check sees what the last command left.
        Grafico &g = w.msc1()->Propiedades();
        Mensajes::RespondeTexto(QStringLiteral("Hola"));
        w.Menu(QStringLiteral("mnuTitulo"))->trigger();
        EXPECT_EQ(g.Title.Text, QStringLiteral(" Hola  "));
        // Clearing asks; No keeps it, Yes leaves three blanks.
        Mensajes::RespondeTexto(QString());
        Mensajes::Responde(Mensajes::vbNo);
        w.Menu(QStringLiteral("mnuTitulo"))->trigger();
        EXPECT_EQ(g.Title.Text, QStringLiteral(" Hola  "));
        Mensajes::RespondeTexto(QString());
        Mensajes::Responde(Mensajes::vbYes);
        w.Menu(QStringLiteral("mnuTitulo"))->trigger();
        // The same blanks as around any title, one before and two after, now with nothing between
        // them: three in all.
        EXPECT_EQ(g.Title.Text, QStringLiteral("   "));
        // With only blanks left there is nothing to delete, so an empty answer no longer leads to
        // "¿Borrar el Texto?". That is why the list below ends with a single question.
        Mensajes::RespondeTexto(QString());
        w.Menu(QStringLiteral("mnuTitulo"))->trigger();
        EXPECT_EQ(TextosMostrados(), (QStringList{QStringLiteral("Teclee el Texto para la Cabecera de gráfica"),
                                         QStringLiteral("Teclee el Texto para la Cabecera de gráfica"),
                                         QStringLiteral("¿Borrar el Texto?"),
                                         QStringLiteral("Teclee el Texto para la Cabecera de gráfica"),
                                         QStringLiteral("¿Borrar el Texto?"),
                                         QStringLiteral("Teclee el Texto para la Cabecera de gráfica")}));
        Mensajes::RespondeTexto(QStringLiteral("  nota al pie  "));
        w.Menu(QStringLiteral("mnuTextoPie"))->trigger();
        // The footnote is kept just as typed, blanks included; only the title gets blanks added.
        EXPECT_EQ(g.Footnote.Text, QStringLiteral("  nota al pie  "));
        EXPECT_TRUE(w.msc1()->CajaPie()->isVisible());
        w.Menu(QStringLiteral("mnuPieSelec"))->trigger();
        EXPECT_EQ(w.msc1()->Seleccionado(), ControlGrafico::Pie);
        GuardaCaptura(w, QStringLiteral("frmgraf2_nota.png"));
    });
}

TEST_F(FrmGraf2, EscalaSePreguntaHastaUnValorValido)
{
    Abre(4, [&](frmGraf2 &w) {
        EscalaGrafico &e = w.msc1()->Propiedades().ValueScale;
        // The command asks again after each answer that is not valid: 150 and 0 are out of range,
        // "letras" is no number, 37,5 is taken. Four answers give four texts, so the question is
        // simply repeated, with no separate error message.
        for (const char *r : {"150", "0", "letras", "37,5"})
            Mensajes::RespondeTexto(QString::fromUtf8(r));
        w.Menu(QStringLiteral("mnuValMax"))->trigger();
        EXPECT_EQ(e.Maximum, 37.5);
        ASSERT_EQ(Mensajes::Mostrados().size(), 4);
        // An empty answer ends the question and leaves the maximum at 37.5.
        Mensajes::RespondeTexto(QString());
        w.Menu(QStringLiteral("mnuValMax"))->trigger();
        EXPECT_EQ(e.Maximum, 37.5);

        // 11 is too many, 0,5 rounds to 0 and is refused, and 1,5 rounds to 2.
        for (const char *r : {"11", "0,5", "1,5"})
            Mensajes::RespondeTexto(QString::fromUtf8(r));
        w.Menu(QStringLiteral("mnuNoDivis"))->trigger();
        EXPECT_EQ(e.MajorDivision, 2);
        EXPECT_TRUE(w.Menu(QStringLiteral("mnuDivEscala"))->isChecked());

        // Switching the divisions off stores 0 and forgets the 2 chosen above, so switching them
        // on again gives 10, not the earlier number.
        w.Menu(QStringLiteral("mnuDivEscala"))->trigger();
        EXPECT_EQ(e.MajorDivision, 0);
        EXPECT_FALSE(w.Menu(QStringLiteral("mnuDivEscala"))->isChecked());
        w.Menu(QStringLiteral("mnuDivEscala"))->trigger();
        EXPECT_EQ(e.MajorDivision, 10);
        EXPECT_TRUE(w.Menu(QStringLiteral("mnuDivEscala"))->isChecked());
    });
}

TEST_F(FrmGraf2, FondoYSeries)
{
    Abre(-1, [&](frmGraf2 &w) {
        Grafico &g = w.msc1()->Propiedades();
        // The background is made transparent first. Choosing a colour must also make it opaque, or
        // the new colour would not be seen.
        g.Backdrop.Fill.Style = 0;
        g.Backdrop.Fill.Brush.Style = 0;
        w.Menu(QStringLiteral("mnuColorFondo2"))->trigger();
        EXPECT_EQ(g.Backdrop.Fill.Brush.FillColor, (ColorGrafico{192, 192, 192}));
        EXPECT_TRUE(g.Backdrop.Opaco());
        EXPECT_TRUE(w.Menu(QStringLiteral("mnuColorFondo2"))->isChecked());
        // A cancelled colour dialog leaves the colour and no check mark.
        w.Menu(QStringLiteral("mnuColorFondo3"))->trigger();
        EXPECT_EQ(g.Backdrop.Fill.Brush.FillColor, (ColorGrafico{192, 192, 192}));
        for (int i = 1; i <= 3; ++i)
            EXPECT_FALSE(w.Menu(QStringLiteral("mnuColorFondo%1").arg(i))->isChecked()) << i;

        // The series commands act on the series chosen last. None has been chosen yet, so the
        // command only shows how to do it.
        w.Menu(QStringLiteral("mnuSerie2"))->trigger();
        EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Haga primero 'clic' sobre el valor de la gráfica que desee "
                                                       "modificar")});
        // The second series clicked, then the title: the series stays chosen.
        emit w.msc1()->serieSeleccionada(2);
        emit w.msc1()->tituloActivado();
        EXPECT_TRUE(w.Emergente(QStringLiteral("mnuTituloR"))->isVisible());
        w.Emergente(QStringLiteral("mnuTituloR"))->hide();
        DialogoArchivo::RespondeColor(QColor(10, 200, 30));
        w.Menu(QStringLiteral("mnuSerie2"))->trigger();
        EXPECT_EQ(w.msc1()->ColorSerie(2), QColor(10, 200, 30));
        Mensajes::RespondeTexto(QStringLiteral("Rajado"));
        // The typed text replaces the whole label, "B 30%" with its percentage, in the data and in
        // the legend. Series 2 is position 1 of Columnas. An empty answer below keeps the label.
        w.Menu(QStringLiteral("mnuSerie1"))->trigger();
        EXPECT_EQ(g.Columnas.at(1).ColumnLabel, QStringLiteral("Rajado"));
        EXPECT_EQ(Leyenda(*w.msc1()).at(1), QStringLiteral("Rajado"));
        Mensajes::RespondeTexto(QString());
        w.Menu(QStringLiteral("mnuSerie1"))->trigger();
        EXPECT_EQ(g.Columnas.at(1).ColumnLabel, QStringLiteral("Rajado"));
        EXPECT_TRUE(TieneColor(w.msc1()->grab().toImage(), QColor(10, 200, 30)));
    });
}

// The bars' value axis writes its marks with the decimal comma, whatever
// the desktop's locale (the tests run under LANG=C too).
TEST_F(FrmGraf2, ElEjeDeLasBarrasEscribeSusMarcasConComa)
{
    Abre(4, [&](frmGraf2 &w) {
        ControlGrafico &c = *w.msc1();
        ASSERT_TRUE(c.Vista()->isVisible());
        // From 0 to 50 in four divisions: marks every 12,5.
        EscalaGrafico &e = c.Propiedades().ValueScale;
        e.Auto = false;
        e.Minimum = 0;
        e.Maximum = 50;
        e.MajorDivision = 4;
        c.Refresh();
        // Lets pending events run, so that the axis has its marks in place before the texts are
        // read from the scene.
        QApplication::processEvents();
        QStringList marcas;
        // The marks are text items of the scene, and the scene can hold other texts too. So the
        // five marks are looked for among those found, and the list is not compared as a whole.
        for (const QGraphicsItem *i : c.Vista()->scene()->items())
            if (const auto *t = dynamic_cast<const QGraphicsTextItem *>(i); t && t->isVisible())
                marcas << t->toPlainText();
        for (const char *m : {"0", "12,5", "25", "37,5", "50"})
            EXPECT_TRUE(marcas.contains(QLatin1String(m))) << m << " en " << marcas.join(u'|').toStdString();
        // A full stop in any visible text fails the test, which also catches marks beyond the five
        // expected.
        for (const QString &m : std::as_const(marcas))
            EXPECT_FALSE(m.contains(u'.')) << m.toStdString();
    });
}

TEST_F(FrmGraf2, DialogoDeEstiloAbreEnSuFichaYDevuelveElModo)
{
    Abre(-1, [&](frmGraf2 &w) {
        // The checks inside the function run only if the dialog opens. Without this flag a command
        // that opened nothing would pass unnoticed.
        bool visto = false;
        // The function has to be registered before the menu command, because the dialog opens and
        // closes within trigger().
        AlAbrir([&](QDialog *d) {
            auto *p = qobject_cast<frmGraf2Prop *>(d);
            ASSERT_NE(p, nullptr);
            visto = true;
            EXPECT_EQ(p->windowTitle(), QStringLiteral(" Propiedades de la Gráfica"));
            // Tabs count from 0 and their panels from 1: tab 2 goes with fraProp(3), the legend's.
            EXPECT_EQ(p->TabStrip1()->currentIndex(), 2);
            EXPECT_TRUE(p->fraProp(3)->isVisible());
            EXPECT_FALSE(p->fraProp(1)->isVisible());
            // The sample chart shows only what the open tab is about: here the legend, with the
            // title and the footnote empty.
            const Grafico &m = p->msc1()->Propiedades();
            EXPECT_TRUE(m.ShowLegend);
            EXPECT_TRUE(m.Title.Text.isEmpty());
            EXPECT_TRUE(m.Footnote.Text.isEmpty());
            // The same tab again changes nothing; "Escala" shows the divisions.
            p->TabStrip1()->setCurrentIndex(2);
            EXPECT_TRUE(m.ShowLegend);
            p->TabStrip1()->setCurrentIndex(3);
            EXPECT_EQ(m.ValueScale.MajorDivision, 10);
            // setCurrentIndex does not send activated, which Qt keeps for a choice made by the
            // user, so the test sends the signal itself.
            p->cmbDivisiones()->setCurrentIndex(4);
            emit p->cmbDivisiones()->activated(4);
            GuardaCaptura(*p, QStringLiteral("frmgraf2prop_escala.png"));
            p->TabStrip1()->setCurrentIndex(0);
            // Away from the "Escala" tab the sample is drawn without divisions. The 4 just chosen
            // is not lost: it reaches the window's chart when the dialog is accepted.
            EXPECT_EQ(m.ValueScale.MajorDivision, 0);
            GuardaCaptura(*p, QStringLiteral("frmgraf2prop_grafica.png"));
            // Position 1 of the list is mode 2, the stacked flat bars.
            p->cmbEstiloChart()->setCurrentIndex(1);
            emit p->cmbEstiloChart()->activated(1);
            EXPECT_TRUE(m.Stacking);
            p->cmdAceptar()->click();
        });
        w.Menu(QStringLiteral("mnuLeyenda"))->trigger();
        EXPECT_TRUE(visto);
        const Grafico &g = w.msc1()->Propiedades();
        EXPECT_EQ(w.ModoChart(), 2);
        EXPECT_EQ(g.chartType, 1);
        EXPECT_TRUE(g.Stacking);
        EXPECT_TRUE(w.Menu(QStringLiteral("mnuModoChart2"))->isChecked());
        EXPECT_FALSE(w.Menu(QStringLiteral("mnuModoChart1"))->isChecked());
        EXPECT_EQ(g.ValueScale.MajorDivision, 4);
        EXPECT_TRUE(w.Menu(QStringLiteral("mnuDivEscala"))->isChecked());
        // The preview's texts and legend never reach the caller's chart.
        EXPECT_EQ(g.Title.Text, QStringLiteral(" Patata  "));
        EXPECT_TRUE(g.ShowLegend);
    });
    // Closing the window stored what the dialog had changed: mode 2 and 4 divisions.
    EXPECT_EQ(Filas(QStringLiteral("SELECT GchartType, ValueScaleMDiv FROM X_CONFCHART")),
              QStringList{QStringLiteral("2|4")});
}

TEST_F(FrmGraf2, DialogoDeEstiloQuitaNegritaYCursiva)
{
    Abre(-1, [&](frmGraf2 &w) {
        Grafico &g = w.msc1()->Propiedades();
        // Style 3 is bold and italic together, 0 is neither. Starting from 3, the test sees
        // whether a plain font really removes both.
        g.Title.VtFont.Style = 3;
        AlAbrir([&](QDialog *d) {
            auto *p = qobject_cast<frmGraf2Prop *>(d);
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(p->fraProp(2)->isVisible());
            EXPECT_EQ(p->msc1()->Propiedades().Title.Text, QStringLiteral("Título de ejemplo"));
            QFont f(QStringLiteral("Liberation Serif"), 14);
            // The font dialog's answer is set before the button is pressed. Button 2 belongs to
            // the title and button 3 to the legend.
            DialogoArchivo::RespondeFuente(f);
            p->cmdTituloFont(2)->click();
            EXPECT_EQ(p->msc1()->Propiedades().Title.VtFont.Style, 0);
            f.setBold(true);
            f.setItalic(true);
            DialogoArchivo::RespondeFuente(f);
            p->cmdTituloFont(3)->click();
            EXPECT_EQ(p->msc1()->Propiedades().Legend.VtFont.Style, 3);
            // "Transparente" disables the box colour, "Color opaco" enables it.
            p->optTColorInt(2)->click();
            EXPECT_FALSE(p->cmdColorFondo(2)->isEnabled());
            EXPECT_EQ(p->msc1()->Propiedades().Title.Backdrop.Fill.Brush.Style, 0);
            p->optTColorInt(3)->click();
            EXPECT_TRUE(p->cmdColorFondo(2)->isEnabled());
            p->optSombra(3)->click();
            EXPECT_TRUE(p->cmdSombraColor(2)->isEnabled());
            // setText sends textChanged, so the sample follows without a further signal. An empty
            // field counts as 100. The field accepts 250, although the window's own question about
            // the maximum refuses 150.
            p->txtEscala()->setText(QString());
            EXPECT_EQ(p->msc1()->Propiedades().ValueScale.Maximum, 100);
            p->txtEscala()->setText(QStringLiteral("250"));
            EXPECT_EQ(p->msc1()->Propiedades().ValueScale.Maximum, 250);
            GuardaCaptura(*p, QStringLiteral("frmgraf2prop_titulo.png"));
            p->cmdAceptar()->click();
        });
        w.Menu(QStringLiteral("mnuTituloMas"))->trigger();
        // Accepting copies the whole look to the window's chart, so what was changed for the
        // title, the legend and the scale arrives together.
        EXPECT_EQ(g.Title.VtFont.Style, 0);
        EXPECT_EQ(g.Title.VtFont.Name, QStringLiteral("Liberation Serif"));
        EXPECT_EQ(g.Title.VtFont.Size, 14);
        EXPECT_EQ(g.Legend.VtFont.Style, 3);
        EXPECT_EQ(g.Title.Backdrop.Shadow.Style, 1);
        EXPECT_EQ(g.ValueScale.Maximum, 250);
    });
}

TEST_F(FrmGraf2, DialogoDeEstiloCerradoPreguntaSiAplicar)
{
    // The answer given when the dialog is closed and whether the changes must then reach the
    // window's chart.
    struct Caso {
        int respuesta;
        bool aplicado;
    };
    // No has to come first. After Yes the window stores the grey background as its default style
    // on closing, and the next round would open with it and could not show that No leaves the
    // colour alone.
    for (const Caso &c : {Caso{Mensajes::vbNo, false}, Caso{Mensajes::vbYes, true}}) {
        SCOPED_TRACE(c.respuesta);
        // Each round compares the full list of shown texts, so those of the round before must go.
        Mensajes::LimpiaGuion();
        Abre(-1, [&](frmGraf2 &w) {
            const Grafico antes = w.msc1()->Propiedades();
            AlAbrir([&](QDialog *d) {
                auto *p = qobject_cast<frmGraf2Prop *>(d);
                ASSERT_NE(p, nullptr);
                EXPECT_TRUE(p->fraProp(1)->isVisible());
                // This button sets the grey 192, 192, 192 at once, with no colour dialog. It gives
                // the dialog a change to ask about.
                p->cmdColorFondo(11)->click();
                // The answer must be waiting before close(), since the question comes up while the
                // dialog is closing.
                Mensajes::Responde(c.respuesta);
                p->close();
                EXPECT_EQ(p->Resultado(), c.aplicado ? 1 : -1);
            });
            w.Menu(QStringLiteral("mnuPropiedades"))->trigger();
            EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("¿Aplicar los cambios realizados?")});
            const ColorGrafico gris{192, 192, 192};
            EXPECT_EQ(w.msc1()->Propiedades().Backdrop.Fill.Brush.FillColor == gris, c.aplicado);
            if (!c.aplicado) {
                EXPECT_EQ(w.msc1()->Propiedades(), antes);
            }
        });
    }
}

TEST_F(FrmGraf2, ImprimeConLaPresentacionYNoTocaElPortapapeles)
{
    const QString pdf = Ruta(QStringLiteral("grafica.pdf"));
    QStringList llamadas;
    short respuesta = 0;
    // Takes the place of the print layout window. It notes what it was called with and answers
    // respuesta: 0 as if cancelled, 1 as if accepted, with the measures filled in. The variables
    // are captured by reference, so the test can change the answer between two commands.
    Ventanas().PresentacionImpresion = [&](const QString &Origen, const QImage &Imagen, short &MargenX,
                                           short &MargenY, short &AltoG, short &AnchoG, float AltoCab) {
        llamadas << QStringLiteral("%1 %2x%3 %4").arg(Origen).arg(Imagen.width()).arg(Imagen.height()).arg(AltoCab);
        if (respuesta == 1) {
            // The printer is turned to a PDF file, so the test prints without a real device and
            // can look for the result on disk.
            auto *impresora = static_cast<QPrinter *>(Lienzo::ImpresoraSistema().Dispositivo());
            impresora->setOutputFormat(QPrinter::PdfFormat);
            impresora->setOutputFileName(pdf);
            MargenX = MargenY = 1440;
            AnchoG = 5760;
            AltoG = 2880;
        }
        return respuesta;
    };
    // The clipboard gets a known text first, to show that printing does not pass its picture
    // through it.
    QApplication::clipboard()->setText(QStringLiteral("del usuario"));
    Abre(-1, [&](frmGraf2 &w) {
        ASSERT_TRUE(w.Menu(QStringLiteral("mnuPrevImp"))->isEnabled());
        ASSERT_TRUE(w.Menu(QStringLiteral("tbImprimir"))->isEnabled());
        w.Menu(QStringLiteral("tbImprimir"))->trigger();
        // The layout answered 0, so nothing may have been printed. The same chart is then printed
        // with the answer 1.
        EXPECT_FALSE(QFile::exists(pdf));
        respuesta = 1;
        w.Menu(QStringLiteral("mnuPrevImp"))->trigger();
        // The two margins come first, then width and height. The layout function has its
        // parameters the other way round, height before width, and the different values 5760 and
        // 2880 would show a swap.
        EXPECT_EQ(w.MedidasImpresion(), (std::array<short, 4>{1440, 1440, 5760, 2880}));
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("del usuario"));

        // Only the copy command fills the clipboard: the picture and the data.
        w.Menu(QStringLiteral("mnuCopiarBMP"))->trigger();
        const QMimeData *datos = QApplication::clipboard()->mimeData();
        ASSERT_NE(datos, nullptr);
        EXPECT_TRUE(datos->hasImage());
        // Two lines for pasting as data, the labels and the values. Each entry ends with a tab,
        // the last one too. The values are bare numbers without the percent sign.
        EXPECT_EQ(datos->text(), QStringLiteral("A 50%\tB 30%\tC 20%\t\n50\t30\t20\t"));
        EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Gráfica copiada en el portapapeles.\rPuede pegarla en otro "
                                                       "documento como imagen o como datos\rcon la opción de "
                                                       "Edición/Pegado especial")});
    });
    // Both commands handed over a picture of the same size and a header height of 0.
    EXPECT_EQ(llamadas, (QStringList(2, QStringLiteral("G2 800x600 0"))));
    EXPECT_GT(QFile(pdf).size(), 0);
}

TEST_F(FrmGraf2, AyudaYTamano)
{
    Abre(-1, [&](frmGraf2 &w) {
        w.Menu(QStringLiteral("mnuAyuda"))->trigger();
        EXPECT_TRUE(w.fraHelp()->isVisible());
        GuardaCaptura(w, QStringLiteral("frmgraf2_ayuda.png"));
        w.cmdCierraHLP()->click();
        EXPECT_FALSE(w.fraHelp()->isVisible());
        // A new size takes effect on a window in its normal state, so any other state is removed
        // first.
        w.setWindowState(Qt::WindowNoState);
        w.resize(500, 400);
        QApplication::processEvents();
        const QSize interior = w.msc1()->parentWidget()->size();
        // The chart fills its parent but for 7 pixels of width and 38 of height: a parent of 500
        // by 380 would give a chart of 493 by 342.
        EXPECT_EQ(w.msc1()->size(), QSize(interior.width() - 7, interior.height() - 38));
    });
}

TEST_F(FrmGraf2, ElRatonSobreLosElementosAbreSusMenus)
{
    Abre(-1, [&](frmGraf2 &w) {
        ControlGrafico &c = *w.msc1();
        QWidget *titulo = c.CajaTitulo();
        QTest::mouseDClick(titulo, Qt::LeftButton, {}, titulo->rect().center());
        EXPECT_TRUE(w.Emergente(QStringLiteral("mnuTituloR"))->isVisible());
        w.Emergente(QStringLiteral("mnuTituloR"))->hide();

        // A click selects the title; dragging moves it.
        const QPoint antes = titulo->pos();
        // The drag is written out step by step because the selection has to be checked between the
        // press and the move. From (4, 4) to (34, 24) is 30 across and 20 down.
        QTest::mousePress(titulo, Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_EQ(c.Seleccionado(), ControlGrafico::Titulo);
        QMouseEvent mueve(QEvent::MouseMove, QPointF(34, 24), titulo->mapToGlobal(QPointF(34, 24)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(titulo, &mueve);
        QTest::mouseRelease(titulo, Qt::LeftButton, {}, QPoint(34, 24));
        EXPECT_EQ(titulo->pos(), antes + QPoint(30, 20));

        // An empty place of the plot: the "Gráfica" menu.
        QWidget *vista = c.Vista()->viewport();
        // Three pixels inside the corner of the plot area, where a round pie leaves the square
        // free. mapFromScene turns the place into the view's coordinates, which the mouse events
        // need.
        const QPoint esquina = c.Vista()->mapFromScene(c.Chart()->plotArea().topLeft() + QPointF(3, 3));
        QTest::mouseDClick(vista, Qt::LeftButton, {}, esquina);
        QApplication::processEvents();
        EXPECT_TRUE(w.Emergente(QStringLiteral("mnuGraf"))->isVisible());
        w.Emergente(QStringLiteral("mnuGraf"))->hide();

        // A press on a free place of the plot selects it: dragging moves
        // it, from its lower right corner resizes it; a press on a slice
        // chooses the slice and leaves the plot.
        const QRect plot = c.Vista()->geometry();
        // Qt Charts begins a pie at the top and goes clockwise. The first slice is 50%, the whole
        // right half, so a point 20 pixels right of the centre lies in it.
        const QPoint porcion = c.Vista()->mapFromScene(c.Chart()->plotArea().center() + QPointF(20, 0));
        Arrastra(vista, porcion, QPoint(25, 15));
        EXPECT_EQ(w.SerieSeleccionada(), 1);
        EXPECT_EQ(c.Seleccionado(), ControlGrafico::Ninguno);
        EXPECT_EQ(c.Vista()->geometry(), plot);
        Arrastra(vista, esquina, QPoint(25, 15));
        EXPECT_EQ(c.Seleccionado(), ControlGrafico::Grafica);
        EXPECT_EQ(c.Vista()->geometry(), plot.translated(25, 15));
        // Three pixels from the corner still count as the corner. The plot shrinks by 100 and 60
        // and keeps the place it was moved to.
        Arrastra(vista, QPoint(vista->width() - 3, vista->height() - 3), QPoint(-100, -60));
        EXPECT_EQ(c.Vista()->geometry(), QRect(plot.topLeft() + QPoint(25, 15), plot.size() - QSize(100, 60)));
        GuardaCaptura(w, QStringLiteral("frmgraf2_grafica_movida.png"));

        // The legend: the style dialog at its tab.
        bool visto = false;
        // A double-click on the legend must lead to the same tab 2 as the menu's "mnuLeyenda". The
        // dialog is cancelled, so the chart stays as it is.
        AlAbrir([&](QDialog *d) {
            auto *p = qobject_cast<frmGraf2Prop *>(d);
            ASSERT_NE(p, nullptr);
            visto = true;
            EXPECT_EQ(p->TabStrip1()->currentIndex(), 2);
            p->cmdCancelar()->click();
        });
        // Off its keys: the padding at the top left.
        QTest::mouseDClick(c.CajaLeyenda(), Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_TRUE(visto);
    });
}

TEST_F(FrmGraf2, LasBarras3DGiranConControlYElRatonYEligenSuSerie)
{
    // Mode 5 side by side, mode 3 one stack: each bar a box of its own.
    Abre(5, [&](frmGraf2 &w) {
        ControlGrafico &c = *w.msc1();
        // The reference shows the chart as it is at each check, so later lines see the turned view
        // and the new type through it.
        const Grafico &g = c.Propiedades();
        EXPECT_EQ(g.chartType, 0);
        EXPECT_FALSE(g.Stacking);
        ASSERT_TRUE(c.Vista3D()->isVisible());
        EXPECT_FALSE(c.Vista()->isVisible());
        QWidget *plano = c.Vista3D();
        // Kept to compare with the picture after turning.
        const QImage antes = c.grab().toImage();
        for (int s = 1; s <= 3; ++s)
            EXPECT_TRUE(TieneColor(antes, c.ColorSerie(s))) << s;
        // Side by side, left to right, the heights in the values' ratio.
        const QRect a = c.ZonaSerie3D(1), b = c.ZonaSerie3D(2), d = c.ZonaSerie3D(3);
        EXPECT_LT(a.center().x(), b.center().x());
        EXPECT_LT(b.center().x(), d.center().x());
        EXPECT_GT(a.height(), b.height());
        EXPECT_GT(b.height(), d.height());
        GuardaCaptura(w, QStringLiteral("frmgraf2_barras3d.png"));

        // A click on a bar chooses its series; a double-click opens "Series",
        // and one off the bars "Gráfica".
        QTest::mouseClick(plano, Qt::LeftButton, {}, b.center());
        EXPECT_EQ(w.SerieSeleccionada(), 2);
        QTest::mouseDClick(plano, Qt::LeftButton, {}, d.center());
        EXPECT_TRUE(w.Emergente(QStringLiteral("mnuSeriesP"))->isVisible());
        w.Emergente(QStringLiteral("mnuSeriesP"))->hide();
        QTest::mouseDClick(plano, Qt::LeftButton, {}, QPoint(plano->width() - 3, 3));
        EXPECT_TRUE(w.Emergente(QStringLiteral("mnuGraf"))->isVisible());
        w.Emergente(QStringLiteral("mnuGraf"))->hide();

        // Dragging without Control does not turn it:
        const VistaGrafico vista = g.View3D;
        // it moves the plot, from a place where no bar stands.
        const QRect sitio = plano->geometry();
        ASSERT_EQ(c.ZonaSerie3D(1).contains(QPoint(5, 5)), false);
        Arrastra(plano, QPoint(5, 5), QPoint(80, 40));
        EXPECT_EQ(g.View3D, vista);
        EXPECT_EQ(plano->geometry(), sitio.translated(80, 40));
        EXPECT_EQ(c.Seleccionado(), ControlGrafico::Grafica);
        // With Control: 80 pixels across turn it 40 degrees, 40 down raise the
        // eye 20 degrees; the picture and the places of the bars change.
        Arrastra(plano, QPoint(5, 5), QPoint(80, 40), Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(g.View3D.Rotation, vista.Rotation + 40);
        EXPECT_DOUBLE_EQ(g.View3D.Elevation, vista.Elevation + 20);
        EXPECT_NE(c.ZonaSerie3D(1), a);
        EXPECT_NE(c.grab().toImage(), antes);
        GuardaCaptura(w, QStringLiteral("frmgraf2_barras3d_girada.png"));
        // The eye stops straight above; turning goes on round.
        Arrastra(plano, QPoint(5, 5), QPoint(720, 395), Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(g.View3D.Elevation, 90);
        EXPECT_DOUBLE_EQ(g.View3D.Rotation, vista.Rotation + 40);
        // The printed picture is the chart as turned and moved.
        c.Select(ControlGrafico::Ninguno);
        EXPECT_EQ(c.Imagen(c.size()).convertToFormat(QImage::Format_RGB32),
                  c.grab().toImage().convertToFormat(QImage::Format_RGB32));

        // The style dialog's sample draws the same boxes, small.
        bool visto = false;
        AlAbrir([&](QDialog *d) {
            auto *p = qobject_cast<frmGraf2Prop *>(d);
            ASSERT_NE(p, nullptr);
            visto = true;
            const ControlGrafico &m = *p->msc1();
            EXPECT_TRUE(m.Vista3D()->isVisible());
            // The number of series is the sample's own, which need not be the three of the window.
            // Each box must lie wholly inside the small plane.
            for (int s = 1; s <= m.Propiedades().ColumnCount(); ++s)
                EXPECT_TRUE(m.Vista3D()->rect().contains(m.ZonaSerie3D(s))) << s;
            GuardaCaptura(*p, QStringLiteral("frmgraf2prop_barras3d.png"));
            p->cmdCancelar()->click();
        });
        w.Menu(QStringLiteral("mnuPropiedades"))->trigger();
        EXPECT_TRUE(visto);

        // "Barras 3D apiladas": one stack, the first series at the bottom.
        w.Menu(QStringLiteral("mnuModoChart3"))->trigger();
        EXPECT_TRUE(g.Stacking);
        EXPECT_EQ(g.chartType, 0);
        EXPECT_TRUE(c.Vista3D()->isVisible());
        // The first view is put back, as the drags left the eye straight above, where the parts of
        // a stack hide one another. Refresh works out the places for that view before they are
        // read.
        c.Propiedades().View3D = vista;
        c.Refresh();
        const QRect p1 = c.ZonaSerie3D(1), p2 = c.ZonaSerie3D(2), p3 = c.ZonaSerie3D(3);
        // Screen coordinates grow downwards, so the larger y is the lower box. One pixel of
        // difference in x is allowed for rounding.
        EXPECT_GT(p1.center().y(), p2.center().y());
        EXPECT_GT(p2.center().y(), p3.center().y());
        EXPECT_NEAR(p1.center().x(), p3.center().x(), 1);
        QTest::mouseClick(plano, Qt::LeftButton, {}, p3.center());
        EXPECT_EQ(w.SerieSeleccionada(), 3);
        GuardaCaptura(w, QStringLiteral("frmgraf2_barras3d_apiladas.png"));
        // Back to a pie: the plot of Qt Charts again.
        w.Menu(QStringLiteral("mnuModoChart1"))->trigger();
        EXPECT_FALSE(c.Vista3D()->isVisible());
        EXPECT_TRUE(c.Vista()->isVisible());
    });
}

TEST_F(FrmGraf2, LaLeyendaSeEligeSeMueveYSeAgranda)
{
    Abre(-1, [&](frmGraf2 &w) {
        ControlGrafico &c = *w.msc1();
        QWidget *leyenda = c.CajaLeyenda();
        ASSERT_TRUE(leyenda->isVisible());
        // At the right of the chart, beside the plot.
        EXPECT_GE(leyenda->geometry().left(), c.Vista()->geometry().right());
        // The places of the plot and the legend before any drag; the checks below measure from
        // them.
        const QRect plot = c.Vista()->geometry();
        const QRect antes = leyenda->geometry();

        // A key chooses its series; a double-click on it opens "Series".
        QTest::mouseClick(leyenda, Qt::LeftButton, {}, c.EntradaLeyenda(2).center());
        EXPECT_EQ(w.SerieSeleccionada(), 2);
        EXPECT_EQ(c.Seleccionado(), ControlGrafico::Leyenda);
        QTest::mouseDClick(leyenda, Qt::LeftButton, {}, c.EntradaLeyenda(3).center());
        EXPECT_TRUE(w.Emergente(QStringLiteral("mnuSeriesP"))->isVisible());
        w.Emergente(QStringLiteral("mnuSeriesP"))->hide();

        // Moved by its padding, resized by its lower right corner; the plot
        // stays where it was.
        Arrastra(leyenda, QPoint(2, 2), QPoint(-300, 40));
        EXPECT_EQ(leyenda->pos(), antes.topLeft() + QPoint(-300, 40));
        Arrastra(leyenda, QPoint(leyenda->width() - 2, leyenda->height() - 2), QPoint(30, 20));
        EXPECT_EQ(leyenda->size(), antes.size() + QSize(30, 20));
        EXPECT_EQ(c.Vista()->geometry(), plot);
        // The new place holds through a redraw and on the picture printed.
        c.Refresh();
        EXPECT_EQ(leyenda->geometry(), QRect(antes.topLeft() + QPoint(-300, 40), antes.size() + QSize(30, 20)));
        const QImage foto = c.Imagen(c.size());
        // The middle of the second key, drawn over the first slice.
        const QRect e = c.EntradaLeyenda(2);
        // The key's place is relative to the legend, so the legend's own corner is added to get a
        // place in the chart. The picture is made in the chart's own size, so that place is also
        // the pixel to look at.
        const QPoint clave = leyenda->geometry().topLeft() + QPoint(e.left() + 4, e.center().y());
        // The colour must be that of series 2. If the plot were drawn over the legend, the colour
        // of the first slice would be found here.
        EXPECT_EQ(QColor(foto.pixel(clave)), c.ColorSerie(2));
        GuardaCaptura(w, QStringLiteral("frmgraf2_leyenda_movida.png"));
    });
}
