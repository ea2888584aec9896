// The three sheets rendered on the Olivo and Patata examples: every shown
// control lies inside its sheet, no caption is cut and none covers another (rows may share the
// one pixel by which their borders overlap). With PARVEL_CAPTURAS set to a
// folder the renderings are written there as PNG files to be looked at.

#include "pruebahojas.h"

#include "sheets/frmbarraregistros.h"
#include "sheets/frmhojaaplicaciones.h"
#include "sheets/frmhojaoperaciones.h"
#include "sheets/frmhojaparcela.h"

#include "core/cultivoactual.h"

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QTabBar>

namespace {

// A null parcela means that the parcel and campaign are looked up in the opened example, and the
// anio given here is then replaced.
struct Caso {
    short cultivo;
    const char *ejemplo;
    const char *parcela;
    short anio;
};

const Caso casos[] = {
    {2, "PVLOlivo.ejp", "23-009-003-00089-01-00", 2024},
    {5, "PVLPatat.ejp", nullptr, 0},
};

// Visible controls directly on the sheet's frame.
QList<QWidget *> Visibles(QWidget *hoja)
{
    // isHidden() is asked rather than isVisible(): a child of a sheet that is not on screen is not
    // visible, though not hidden either, so isVisible() would leave the list empty and the checks
    // would pass on nothing.
    QList<QWidget *> r;
    for (QWidget *w : hoja->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden() && w->width() > 0 && w->height() > 0)
            r << w;
    return r;
}

// Three passes over the same list: inside the sheet, captions whole, no overlap. They use EXPECT,
// so one run reports all the faults of a sheet, each with nombre to tell which sheet, page or
// record it was.
void CompruebaSolapes(QWidget *hoja, const QString &nombre)
{
    const QList<QWidget *> ws = Visibles(hoja);
    // Both rectangles are in the sheet's own coordinates: rect() starts at 0,0 and geometry() is
    // relative to the parent. That holds because the list has direct children only.
    for (QWidget *w : ws)
        EXPECT_TRUE(hoja->rect().contains(w->geometry())) << qPrintable(nombre) << ": "
                                                          << qPrintable(w->objectName()) << " fuera de la hoja";
    for (QWidget *w : ws)
        if (auto *l = qobject_cast<QLabel *>(w); l && !l->text().isEmpty() && !l->wordWrap()) {
            // The frame takes its width on both sides: a caption 50 pixels wide with a frame of 1
            // needs a label of at least 52. Labels that wrap are left out, since their text may
            // take several lines.
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->frameWidth(), l->width())
                << qPrintable(nombre) << ": texto cortado \"" << qPrintable(l->text()) << "\"";
        }
    // Starting j after i compares each pair once and no control with itself.
    for (int i = 0; i < ws.size(); ++i)
        for (int j = i + 1; j < ws.size(); ++j) {
            // Shrinking both by a pixel on each side lets borders share one: controls over columns
            // 0 to 9 and 9 to 18 become 1 to 8 and 10 to 17, which do not meet.
            const QRect a = ws[i]->geometry().adjusted(1, 1, -1, -1);
            const QRect b = ws[j]->geometry().adjusted(1, 1, -1, -1);
            EXPECT_FALSE(a.intersects(b)) << qPrintable(nombre) << ": " << qPrintable(ws[i]->metaObject()->className())
                                          << " " << qPrintable(ws[i]->objectName()) << " "
                                          << qPrintable(QString("%1,%2 %3x%4").arg(ws[i]->x()).arg(ws[i]->y()).arg(ws[i]->width()).arg(ws[i]->height()))
                                          << " / " << qPrintable(ws[j]->metaObject()->className()) << " "
                                          << qPrintable(ws[j]->objectName()) << " "
                                          << qPrintable(QString("%1,%2 %3x%4").arg(ws[j]->x()).arg(ws[j]->y()).arg(ws[j]->width()).arg(ws[j]->height()));
        }
}

// The sheet is rendered even when no folder is set, so a rendering that fails is noticed in
// ordinary runs too. The folder has to exist already, as saving a pixmap does not create it.
void Guarda(QWidget *hoja, const QString &nombre)
{
    const QString carpeta = qEnvironmentVariable("PARVEL_CAPTURAS");
    const QPixmap px = hoja->grab();
    EXPECT_FALSE(px.isNull());
    if (!carpeta.isEmpty())
        px.save(QDir(carpeta).filePath(nombre + QStringLiteral(".png")));
}

class Capturas : public PruebaHojas
{
};

TEST_F(Capturas, LasHojasDeLosEjemplosCabenEnSusMarcos)
{
    for (const Caso &c : casos) {
        Cultivo(c.cultivo);
        AbreEjemplo(QString::fromLatin1(c.ejemplo));
        QString codigo = c.parcela ? QString::fromLatin1(c.parcela) : QString();
        short anio = c.anio;
        // Filas gives each row as text with its fields joined by "|", so section 0 is the parcel
        // code and section 1 the campaign.
        if (codigo.isEmpty()) {
            // The parcel-campaign with most treatments.
            const QStringList f = Filas(QStringLiteral("SELECT CODIGOPT, CAMPAÑA FROM D_OPC WHERE TIPOMUESTREO = "
                                                       "'TRATFA0' GROUP BY CODIGOPT, CAMPAÑA ORDER BY COUNT(*) DESC"));
            ASSERT_FALSE(f.isEmpty());
            codigo = f.first().section(QLatin1Char('|'), 0, 0);
            anio = short(f.first().section(QLatin1Char('|'), 1, 1).toInt());
        }
        // Declared before the sheets that take it, so it is destroyed after them.
        VentanaPrueba ventana(bd);
        ventana.Sel = Seleccion(codigo, anio);
        const QString cultivo = ClaveCultivoN(c.cultivo);

        frmHojaParcela parcela(ventana, nullptr);
        ASSERT_GT(parcela.Construye(), 0);
        parcela.Carga(ventana.Sel);
        ventana.Hoja = &parcela;
        // The pages are checked and rendered with editing enabled.
        parcela.HabilitaEdicion(true);
        // Each page is made current before it is measured, because only the controls that are not
        // hidden at that moment are compared.
        for (int p = 0; p < parcela.TabStrip1()->count(); ++p) {
            parcela.TabStrip1()->setCurrentIndex(p);
            CompruebaSolapes(&parcela, cultivo + QStringLiteral(" parcela p") + QString::number(p + 1));
            Guarda(&parcela, cultivo + QStringLiteral("_parcela_") + QString::number(p + 1));
        }

        frmHojaOperaciones operaciones(ventana, nullptr);
        ASSERT_GT(operaciones.Construye(), 0);
        operaciones.Carga(ventana.Sel);
        ASSERT_GT(operaciones.Barra().Cuenta(), 0);
        for (int i = 0; i < operaciones.Barra().Cuenta(); ++i) {
            operaciones.Barra().Selecciona(i);
            CompruebaSolapes(&operaciones, cultivo + QStringLiteral(" operación ") + operaciones.TipoHoja);
            // The position in the bar is part of the file name, so two records of the same type do
            // not overwrite each other's picture.
            Guarda(&operaciones, cultivo + QStringLiteral("_operacion_") + QString::number(i + 1) + QLatin1Char('_')
                                     + operaciones.TipoHoja);
        }

        frmHojaAplicaciones aplicaciones(ventana, nullptr);
        ASSERT_EQ(aplicaciones.Construye(), 20);
        aplicaciones.Carga(ventana.Sel);
        ASSERT_GT(aplicaciones.Barra().Cuenta(), 0);
        CompruebaSolapes(&aplicaciones, cultivo + QStringLiteral(" aplicación"));
        Guarda(&aplicaciones, cultivo + QStringLiteral("_aplicacion"));
        // The example is closed before the next turn of the loop opens another one through the
        // same bd.
        bd.Cerrar();
    }
}

} // namespace
