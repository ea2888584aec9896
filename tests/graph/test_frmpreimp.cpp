/*
 * Tests the graph print-layout window by opening it through the window registry and working its
 * boxes and actions by object name. Each test passes its steps to Presenta, which runs them on the
 * open window and hands back the window's result; the fixture's four measures receive the layout
 * only when printing is chosen. What the window should remember is then read from the stored
 * settings, from a second opening or from a saved configuration file. Distances inside the window
 * are whole millimetres of the printable area, while those handed back are twips.
 */
#include "cultivoprueba.h"
#include "mensajesmostrados.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/clavesajustes.h"
#include "core/lienzo.h"
#include "core/registroventanas.h"
#include "graph/ficherosgrafica.h"
#include "graph/frmpreimp.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QSlider>
#include <QTest>

#include <cmath>

namespace {

// The layout window as the program installs it, on the program's printer
// set to A4 portrait.
class FrmPreImp : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        FijaCultivo(2, QStringLiteral("Olivo"));
        // Fills the registry that Presenta asks for the window, so it has to run before any test
        // opens one.
        InstalaVentanas();
        auto *p = static_cast<QPrinter *>(Lienzo::ImpresoraSistema().Dispositivo());
        p->setPageSize(QPageSize(QPageSize::A4));
        p->setPageOrientation(QPageLayout::Portrait);
        // A4 is 210 x 297 mm, so 5 mm margins leave 200 x 287 mm printable. The slider limits, the
        // centring sums and the width message below all rest on these two figures.
        p->setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        imagen = QImage(400, 200, QImage::Format_RGB32);
        imagen.fill(Qt::white);
        QPainter pintor(&imagen);
        pintor.setPen(QPen(Qt::blue, 6));
        pintor.drawLine(0, 200, 400, 0);
    }

    // Presenta through the registry with the steps run on the open window.
    short Presenta(const std::function<void(frmPreImp &)> &pasos)
    {
        return EnVentana<frmPreImp>(
            [this] {
                // The height goes before the width here, the reverse of the order in which the
                // boxes are numbered.
                return Ventanas().PresentacionImpresion(QStringLiteral("GP"), imagen, mx, my, alto, ancho, 12.5f);
            },
            pasos);
    }
    // The name has to match the widget's Qt object name exactly, as findChild returns null for any
    // other.
    static QLineEdit *Caja(frmPreImp &w, const char *nombre) { return w.findChild<QLineEdit *>(nombre); }
    static void Pulsa(frmPreImp &w, const char *nombre) { w.findChild<QAction *>(nombre)->trigger(); }

    QImage imagen;
    // Four different start values, so a measure that was overwritten or swapped on leaving without
    // printing shows up.
    short mx = 1, my = 2, alto = 3, ancho = 4;
};

} // namespace

TEST_F(FrmPreImp, AbreConLasMedidasRecordadasYSalirLasRecuerda)
{
    AjustesParvel::AnchoImp.Guarda(QStringLiteral("150"));
    AjustesParvel::MrgXIMP.Guarda(QStringLiteral("20"));
    const short r = Presenta([](frmPreImp &w) {
        EXPECT_EQ(Caja(w, "txtMrg1")->text(), "20");
        EXPECT_EQ(Caja(w, "txtMrg2")->text(), "20");
        EXPECT_EQ(Caja(w, "txtXYGraf1")->text(), "150");
        // The height is not stored by this test, nor is the second margin: 90 and 20 are what the
        // window offers by itself.
        EXPECT_EQ(Caja(w, "txtXYGraf2")->text(), "90");
        EXPECT_TRUE(w.findChild<QAction *>("PapelV")->isChecked());
        EXPECT_NEAR(w.AreaImprimibleMm().width(), 200, 0.01);
        EXPECT_EQ(w.findChild<QSlider *>("sldMrg1")->maximum(), 200);
        EXPECT_EQ(w.findChild<QSlider *>("sldMrg2")->maximum(), 287);
        Caja(w, "txtMrg1")->setText("35");
        // Typing in a box moves its slider at once, with no need to leave the box.
        EXPECT_EQ(w.findChild<QSlider *>("sldMrg1")->value(), 35);
        Pulsa(w, "Salir");
    });
    // Nothing handed back, but the measures shown are the next defaults.
    EXPECT_EQ(r, 0);
    EXPECT_EQ((std::array<short, 4>{mx, my, alto, ancho}), (std::array<short, 4>{1, 2, 3, 4}));
    EXPECT_EQ(AjustesParvel::MrgXIMP.Lee(), "35");
    EXPECT_EQ(AjustesParvel::AnchoImp.Lee(), "150");
    Presenta([](frmPreImp &w) {
        EXPECT_EQ(Caja(w, "txtMrg1")->text(), "35");
        Pulsa(w, "Salir");
    });
}

TEST_F(FrmPreImp, ImprimirDevuelveLasMedidasEnTwipsYLasRecuerda)
{
    const short r = Presenta([](frmPreImp &w) {
        Caja(w, "txtMrg1")->setText("10");
        Caja(w, "txtXYGraf2")->setText("100");
        Pulsa(w, "mnuHorizontal");
        EXPECT_TRUE(w.findChild<QAction *>("PapelH")->isChecked());
        // Landscape swaps the sides: 297 - 10 = 287 mm wide.
        EXPECT_NEAR(w.AreaImprimibleMm().width(), 287, 0.01);
        Pulsa(w, "Imprimir");
        EXPECT_FALSE(w.isVisible());
    });
    ASSERT_EQ(r, 1);
    const double twipsMm = 1440.0 / 25.4;
    // The horizontal margin is cut, not rounded: 287 mm is 16270.87 twips, rounded to 16271;
    // divided by 287 and times 10 that gives 566.93, so 566 is expected.
    EXPECT_EQ(mx, short(std::floor(std::round(287 * twipsMm) / 287 * 10)));
    EXPECT_NEAR(my, 20 * twipsMm, 1);
    EXPECT_NEAR(ancho, 170 * twipsMm, 1);
    EXPECT_NEAR(alto, 100 * twipsMm, 1);
    EXPECT_EQ(AjustesParvel::MrgXIMP.Lee(), "10");
    EXPECT_EQ(AjustesParvel::AltoImp.Lee(), "100");
    EXPECT_EQ(AjustesParvel::Orientacion.Lee(), 2);
    static_cast<QPrinter *>(Lienzo::ImpresoraSistema().Dispositivo())->setPageOrientation(QPageLayout::Portrait);
}

TEST_F(FrmPreImp, MedidasRechazadasYCasillasVacias)
{
    const short r = Presenta([this](frmPreImp &w) {
        Caja(w, "txtXYGraf1")->setText("201");
        // Taking the texts also empties the list, so the check further down sees only its own
        // message.
        EXPECT_EQ(TomaTextosMostrados(), QStringList{"Debe ser un valor comprendido entre 1 -200"});
        EXPECT_EQ(Caja(w, "txtXYGraf1")->text(), "170");
        EXPECT_EQ(w.Medidas().Ancho, 170);
        // A margin may be 0, unlike the width, whose range starts at 1.
        Caja(w, "txtMrg2")->setText("0");
        EXPECT_EQ(w.Medidas().MargenY, 0);
        Caja(w, "txtMrg1")->clear();
        Pulsa(w, "Imprimir");
        EXPECT_EQ(TomaTextosMostrados(), QStringList{"Debe rellenar los márgenes, anchura y altura de la gráfica"});
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_EQ(r, 0);
}

// Centring counts on the printable area; choosing the active mode again
// turns it off and keeps the centred margins.
TEST_F(FrmPreImp, CentradoSobreElAreaImprimible)
{
    Presenta([](frmPreImp &w) {
        Pulsa(w, "CentX");
        EXPECT_EQ(w.Medidas().MargenX, 15);  // (200 - 170) / 2
        EXPECT_FALSE(Caja(w, "txtMrg1")->isEnabled());
        // A new width recentres at once: (200 - 100) / 2 = 50.
        Caja(w, "txtXYGraf1")->setText("100");
        EXPECT_EQ(Caja(w, "txtMrg1")->text(), "50");
        Pulsa(w, "mnuCent3");
        EXPECT_FALSE(w.findChild<QAction *>("CentX")->isChecked());
        EXPECT_EQ(w.Medidas().MargenY, 98);  // (287 - 90) / 2 whole
        EXPECT_FALSE(Caja(w, "txtMrg2")->isEnabled());
        // mnuCent3 had already chosen this same mode, centring on both axes, so this press is the
        // second one and switches it off.
        Pulsa(w, "CentXY");
        EXPECT_EQ(w.Medidas().Centrado, 0);
        EXPECT_TRUE(Caja(w, "txtMrg1")->isEnabled());
        EXPECT_TRUE(Caja(w, "txtMrg2")->isEnabled());
        EXPECT_EQ(w.Medidas().MargenX, 50);
        EXPECT_EQ(w.Medidas().MargenY, 98);
    });
}

TEST_F(FrmPreImp, FicherosDeConfiguracion)
{
    const QString bueno = Ruta("a4.CIM");
    const QString roto = Ruta("roto.CIM");
    QFile f(roto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\"ver1\"\r\n5\r\n5\r\n");
    // Closing flushes the buffered text, so the window later reads the whole file.
    f.close();
    Presenta([&](frmPreImp &w) {
        Caja(w, "txtMrg1")->setText("12");
        Pulsa(w, "CentY");
        // The answer is set before the press because the dialog opens during it. It serves once:
        // the first Load below finds none and counts as cancelled.
        DialogoArchivo::RespondeRuta(bueno);
        Pulsa(w, "Save");
        // Switches centring off again, so that the margins and the mode all differ from the saved
        // ones before loading.
        Pulsa(w, "CentY");
        Caja(w, "txtMrg1")->setText("40");
        Caja(w, "txtMrg2")->setText("40");

        // A cancelled dialog and a damaged file change nothing.
        Pulsa(w, "Load");
        DialogoArchivo::RespondeRuta(roto);
        Pulsa(w, "Load");
        const QStringList t = TomaTextosMostrados();
        // One text in all, so the cancelled dialog showed none. A failed ASSERT here leaves only
        // the lambda, and the checks after Presenta still run.
        ASSERT_EQ(t.size(), 1);
        EXPECT_TRUE(t[0].startsWith("El fichero no es una configuración de impresión de Parvel"));
        EXPECT_EQ(w.Medidas().MargenX, 40);
        EXPECT_EQ(w.Medidas().Centrado, 0);

        DialogoArchivo::RespondeRuta(bueno);
        Pulsa(w, "Load");
        EXPECT_EQ(w.Medidas().MargenX, 12);
        // The centred margin comes back too: (287 - 90) / 2, cut to 98.
        EXPECT_EQ(w.Medidas().MargenY, 98);
        EXPECT_EQ(w.Medidas().Centrado, 2);
        EXPECT_TRUE(w.findChild<QAction *>("CentY")->isChecked());
        EXPECT_FALSE(Caja(w, "txtMrg2")->isEnabled());

        w.grab().save(Ruta("preimp.png"));
        if (qEnvironmentVariableIsSet("PARVEL_PNG"))
            w.grab().save(qEnvironmentVariable("PARVEL_PNG") + "/frmpreimp.png");
    });
    QByteArray datos;
    FicheroImpresion leido;
    QString error;
    // Reads the saved file without the window, so an error shared by its Save and Load cannot
    // hide.
    ASSERT_TRUE(LeeArchivoPequeno(bueno, datos, error));
    ASSERT_TRUE(LeeFicheroImpresion(datos, leido, error));
    EXPECT_EQ(leido.MargenX, 12);
    EXPECT_EQ(leido.Centrado, 2);
    EXPECT_EQ(AjustesParvel::TrabajoDI.Lee(), Carpeta());
}
