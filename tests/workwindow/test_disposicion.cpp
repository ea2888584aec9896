/*
 * Checks three calculations of the work window: the placing of its controls in twips, the fitting
 * of the window itself into a screen area, and the list of menu changes each crop brings. In the
 * control tests Prepara runs first, and the later calls work on the rectangles it left in the same
 * DisposicionVentana, so their order matters. The crop tests ask CalculaMenusCultivo for a list of
 * changes and read it through two small lookup helpers.
 */
#include "workwindow/disposicion.h"
#include "workwindow/menuscultivo.h"

#include "entornoprueba.h"

// ---- Layout in twips

TEST(Disposicion, LaPantallaDecideArbolYVentana)
{
    struct Caso {
        int ancho, alto;
        QRect ventana;  // empty: maximised
        int arbol, parcAgr;
    };
    // The last two rows stand on both sides of a limit: at 15000 twips the tree is 3480 wide, and
    // 15 twips more, one pixel at 96 dpi, give it the full 6000. Only the widest screen gets a
    // window of fixed size.
    for (const Caso &c : {Caso{28800, 16200, QRect(0, 0, 20280, 15600), 6000, 6600},
                          Caso{19200, 14400, QRect(), 6000, 6600}, Caso{15000, 11520, QRect(), 3480, 6000},
                          Caso{15015, 11520, QRect(), 6000, 6600}}) {
        SCOPED_TRACE(c.ancho);
        DisposicionVentana d;
        EXPECT_EQ(d.Prepara(c.ancho, c.alto), c.ventana);
        EXPECT_EQ(d.fraTree.width(), c.arbol);
        EXPECT_EQ(d.FraParcAgr.width(), c.parcAgr);
        // The first slot keeps its place whatever width the tree receives.
        EXPECT_EQ(d.IzquierdaPrimerHueco, 4395);
    }
}

// The window on the screen: as asked, widened to its need, cut to the area
// less the frame, and with its frame inside the area.
TEST(Disposicion, LaVentanaCabeEnLaPantalla)
{
    const QMargins marco(4, 32, 4, 4);
    // In the first case the width is the larger of 1066 and 1214; with the frame it is 1222, so
    // the frame starts at (1366 - 1222) / 2 = 72 and the interior at 76. Vertically nothing is
    // centred: the interior starts at the area's top plus 32. In the last case the height is cut
    // to 860 - 36 = 824.
    struct Caso {
        QRect area;
        QSize pedido;
        int minimo;
        QRect interior;
    } casos[] = {
        // 1366x900 less a panel: the design's 1066 px widened to 1214.
        {QRect(0, 0, 1366, 860), QSize(1066, 820), 1214, QRect(76, 32, 1214, 820)},
        // Wide enough already.
        {QRect(0, 0, 1920, 1040), QSize(1300, 1000), 1214, QRect(310, 32, 1300, 1000)},
        // A need beyond the screen: the whole width, the frame inside.
        {QRect(0, 0, 1366, 860), QSize(1066, 820), 1500, QRect(4, 32, 1358, 820)},
        // A panel on top and a height beyond the area.
        {QRect(0, 40, 1366, 860), QSize(1066, 900), 0, QRect(150, 72, 1066, 824)},
    };
    for (const Caso &c : casos) {
        const QRect r = ColocaVentana(c.area, c.pedido, c.minimo, marco);
        EXPECT_EQ(r, c.interior) << c.minimo;
        EXPECT_TRUE(c.area.contains(r.marginsAdded(marco)));
    }
}

// Sheets taller than the design's tab strip make it taller, the history list
// and the tree column following it; shorter ones keep the design height.
TEST(Disposicion, LaPestanaCabeLaHojaMasAlta)
{
    for (const auto &[alto, esperado] : {std::pair{5000, 7005}, std::pair{7500, 7500}}) {
        SCOPED_TRACE(alto);
        DisposicionVentana d;
        d.Prepara(20000, 13000);
        // The height of the sheets is given between Prepara and Redimensiona, and the object keeps
        // it: the second Prepara below reaches the same strip height without being told again.
        d.FijaAltoHojas(alto);
        d.Redimensiona(18960, 13170);
        EXPECT_EQ(d.tbsDatos.height(), esperado);
        EXPECT_GT(d.lvwHistParc.top(), d.tbsDatos.bottom());
        EXPECT_GT(d.lvwHistParc.top(), d.fraTree.bottom());
        // top() + height() is used for the lower edge because QRect::bottom() lies one unit above
        // it.
        EXPECT_EQ(d.lvwHistParc.top() + d.lvwHistParc.height(), 13170 - 60);
        EXPECT_EQ(d.fraTree.height(), esperado + 930);
        // A new set-up keeps it.
        d.Prepara(20000, 13000);
        EXPECT_EQ(d.tbsDatos.height(), esperado);
    }
}

TEST(Disposicion, ElRedimensionadoSigueAlTamanoInterior)
{
    DisposicionVentana d;
    // A width below the 15000 limit, so this test runs with the narrow tree.
    d.Prepara(14000, 10000);
    d.Redimensiona(18960, 13170);
    EXPECT_EQ(d.tbsDatos.top(), 1335);
    EXPECT_EQ(d.FraDatos.top(), 1665);
    EXPECT_EQ(d.FraDatos.left(), d.tbsDatos.left() + 30);
    EXPECT_EQ(d.fraParcela.left(), d.fraTree.left() + d.fraTree.width() + 30);
    // The strip starts at 3840 when its width is worked out, which gives 14775; only then does it
    // move beside the tree. Taking the new left would give another width.
    EXPECT_EQ(d.tbsDatos.width(), 18960 - 3840 - 345);  // the left before the move
    EXPECT_EQ(d.fraParcela.width(), d.tbsDatos.width());
    // Counted from the frame's own width, not from the window's: 14775 - 255 - 60 = 14460.
    EXPECT_EQ(d.cmdHistParc.left(), d.fraParcela.width() - 255 - 60);
    EXPECT_EQ(d.fraTree.height(), 7005 + 930);
    EXPECT_EQ(d.lvwHistParc.width(), 18960 - 360);
    EXPECT_EQ(d.lvwHistParc.top() + d.lvwHistParc.height(), 13170 - 60);
    EXPECT_GT(d.lvwHistParc.top(), d.fraTree.bottom());  // below the tree column
    EXPECT_EQ(d.fraDwn.left(), d.lvwHistParc.left() + d.lvwHistParc.width());
    EXPECT_EQ(d.fraNodo.width(), d.tbsDatos.width());

    // A minimised window changes no size.
    const DisposicionVentana antes = d;
    // Zero has to be caught before the sums, as the list, for one, would get a width of 0 - 360.
    d.Redimensiona(0, 0);
    EXPECT_EQ(d.tbsDatos.width(), antes.tbsDatos.width());
    EXPECT_EQ(d.lvwHistParc.size(), antes.lvwHistParc.size());
    EXPECT_EQ(d.fraDwn.height(), antes.fraDwn.height());
    d.Redimensiona(18960, 13170);
    EXPECT_EQ(d.lvwHistParc, antes.lvwHistParc);
}

TEST(Disposicion, HistorialAmpliadoYRestaurado)
{
    DisposicionVentana d;
    d.Prepara(14000, 10000);
    d.Redimensiona(18960, 13170);
    const QRect lista = d.lvwHistParc;
    d.AmpliaHistorial();
    // The enlarged list climbs to the lower edge of the parcel frame and leaves 300 twips free
    // below, against 60 in the normal layout.
    EXPECT_EQ(d.lvwHistParc.top(), d.fraParcela.top() + d.fraParcela.height());
    EXPECT_EQ(d.lvwHistParc.bottom() + 1, 13170 - 300);
    d.RestauraHistorial();
    // The comparison is made after a new Redimensiona with the same interior size, which sets the
    // list's final rectangle.
    d.Redimensiona(18960, 13170);
    EXPECT_EQ(d.lvwHistParc, lista);
}

TEST(Disposicion, ElIntercambioDeListasVuelveAlSitio)
{
    DisposicionVentana d;
    d.Prepara(14000, 10000);
    // With -1 the parcel list takes the first slot and the years follow at 4395 + 6000, the list's
    // width on a narrow screen. With 1 the years come first and the parcel list starts at 5775.
    d.ColocaOrden(-1);
    EXPECT_EQ(d.FraParcAgr.left(), 4395);
    EXPECT_EQ(d.cmbAnios.left(), 4395 + 6000);
    EXPECT_EQ(d.lblAnios.left(), d.cmbAnios.left());
    d.ColocaOrden(1);
    EXPECT_EQ(d.cmbAnios.left(), 4395);
    EXPECT_EQ(d.FraParcAgr.left(), 4395 + 1095 + 285);
}

// ---- Crop menus

namespace {
// Gives the state that remains once the changes are applied in order: a later entry for the same
// name replaces an earlier one. Entries with a negative Visible leave the state alone, and -1
// comes back if none sets it.
int visible(const MenusCultivo &m, const QString &nombre)
{
    int v = -1;
    for (const CambioMenu &c : m.Cambios)
        if (c.Nombre == nombre && c.Visible >= 0)
            v = c.Visible;
    return v;
}
// Gives the first text that is not empty, whereas visible keeps the last state; an empty string
// means no entry renames the item.
QString texto(const MenusCultivo &m, const QString &nombre)
{
    for (const CambioMenu &c : m.Cambios)
        if (c.Nombre == nombre && !c.Texto.isEmpty())
            return c.Texto;
    return QString();
}
} // namespace

TEST(MenusCultivo, CadaCultivoMuestraLoSuyo)
{
    struct Caso {
        short cultivo;
        QString clave, convenio;
        bool quenaro, vorn;
        QString elemento;
        int visible;  // -1: unchanged (its design state)
    };
    // Rows for the same item are contrasts: mnuExportar3 stays as designed for crop 11 until the
    // quenaro flag is set, and mnuAbout1 is hidden for crop 9 but left alone for crop 8.
    const QList<Caso> casos = {
        {14, "Dehesa", "VADAD", false, false, "mnuImpZELT", 1},
        {14, "Dehesa", "VADAD", false, false, "mnuPlaEnf", 0},
        {14, "Dehesa", "VADAD", false, false, "mnuNewCampañaVADAD", 1},
        {2, "Olivo", "Operador", false, false, "mnuNewCampañaVADAD", 0},
        {18, "Otros", "", false, false, "tlbOPI", 0},
        {18, "Otros", "", false, false, "mnuImpExcel", -1},
        {2, "Olivo", "Operador", false, false, "mnuImpExcel", 0},
        {11, "Citricos", "Operador", false, false, "mnuExportar3", -1},
        {11, "Citricos", "Operador", true, false, "mnuExportar3", 1},
        {8, "Remolacha", "Operador", false, false, "txtCampAzucar", 1},
        {8, "Remolacha", "Operador", false, false, "mnuAbout1", -1},
        {9, "Fresa", "Operador", false, false, "mnuAbout1", 0},
        {4, "Citri", "Operador", false, false, "mnuImprimir1", 0},
        {3, "Arroz", "Operador", false, false, "mnuImprimir1", -1},
        {3, "Arroz", "Operador", false, false, "mnuTermoH", 1},
        {10, "Horticolas", "Operador", false, false, "cmbCiclo", 1},
        {10, "Horticolas", "Operador", false, false, "mnuBajaLuchaBio", 1},
        {2, "Olivo", "Operador", false, false, "mnuBajaLuchaBio", 0},
        {10, "Horticolas", "Operador", false, false, "cmdFichaRes2", 1},
        {2, "Olivo", "Operador", false, false, "cmdFichaRes2", 1},
        {1, "FrHueso", "Operador", false, false, "cmdFichaRes2", -1},
        {1, "FrHueso", "Operador", false, true, "mnuExportar2", 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(qPrintable(QString::number(c.cultivo) + QLatin1Char(' ') + c.elemento));
        const MenusCultivo m = CalculaMenusCultivo(c.cultivo, c.clave, c.convenio, c.quenaro, c.vorn);
        EXPECT_EQ(visible(m, c.elemento), c.visible);
    }
    const MenusCultivo dehesa = CalculaMenusCultivo(14, "Dehesa", "VADAD", false, false);
    EXPECT_EQ(texto(dehesa, "mnuImpZELT"), QStringLiteral("Importar datos Solicitud VADAD"));
    EXPECT_EQ(texto(dehesa, "mnuReglamentoPI"), QStringLiteral("Manual seguimiento fitosanitario dehesa"));
    EXPECT_TRUE(dehesa.SubeLeyendaFenol);
    // The leading space belongs to the text.
    EXPECT_EQ(texto(CalculaMenusCultivo(9, "Fresa", "Operador", false, false), "lblHa"), QStringLiteral(" m²"));
    EXPECT_EQ(texto(CalculaMenusCultivo(18, "Otros", "", false, false), "mnuReglamentoPI"),
              QStringLiteral("Guías de Gestión Integrada"));
}
