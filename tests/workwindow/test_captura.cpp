#include "capturas.h"
#include "pruebaventana.h"

#include "sheets/frmhojasregistro.h"

#include <QAction>

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>

namespace {
// The regions of the window, which must not cover one another.
QList<QWidget *> regiones(frmMain *w)
{
    return {w->findChild<QWidget *>(QStringLiteral("fraTree")), w->findChild<QWidget *>(QStringLiteral("fraParcela")),
            w->findChild<QWidget *>(QStringLiteral("marcoHojas")), w->lvwHistParc()};
}
} // namespace

// The window on the olive example at several sizes: regions side by side,
// each inside the window, the sheets inside the tab strip's frame. With
// PARVEL_CAPTURAS set, a picture of each size goes to that folder.
TEST_F(PruebaVentana, LasRegionesNoSeSolapanAlCambiarDeTamano)
{
    InstalaHojasRegistro();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    for (const QSize tam : {QSize(1366, 768), QSize(1100, 700), QSize(1920, 1040)}) {
        w->showNormal();
        w->resize(tam);
        QApplication::processEvents();
        const QList<QWidget *> r = regiones(w);
        for (int i = 0; i < r.size(); ++i) {
            ASSERT_NE(r[i], nullptr);
            const QRect gi(r[i]->mapTo(w, QPoint(0, 0)), r[i]->size());
            EXPECT_TRUE(w->rect().contains(gi)) << i << " " << tam.width();
            EXPECT_GT(gi.width(), 100) << i;
            EXPECT_GT(gi.height(), 40) << i;
            for (int j = i + 1; j < r.size(); ++j) {
                const QRect gj(r[j]->mapTo(w, QPoint(0, 0)), r[j]->size());
                EXPECT_FALSE(gi.intersects(gj)) << i << " con " << j << " a " << tam.width();
            }
        }
        const auto *pila = w->findChild<QStackedWidget *>(QStringLiteral("pilaHojas"));
        const auto *marco = w->findChild<QWidget *>(QStringLiteral("marcoHojas"));
        EXPECT_TRUE(marco->geometry().contains(pila->geometry()));
        GuardaCaptura(w, QStringLiteral("frmmain_%1.png").arg(tam.width()));
    }
}

// Placed on a screen, the window lies inside its available area and is wide
// enough for every sheet; a narrow screen maximises it.
TEST_F(PruebaVentana, LaVentanaSeColocaDentroDeLaPantallaYConSusHojasEnteras)
{
    InstalaHojasRegistro();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    const auto *pila = w->findChild<QStackedWidget *>(QStringLiteral("pilaHojas"));
    ASSERT_NE(pila, nullptr);
    for (const QRect area : {QRect(0, 0, 1366, 860), QRect(0, 30, 1920, 1050)}) {
        SCOPED_TRACE(area.width());
        w->showNormal();
        w->ColocaEnPantalla(area);
        QApplication::processEvents();
        EXPECT_TRUE(area.contains(w->frameGeometry())) << w->frameGeometry().x() << "," << w->frameGeometry().y();
        EXPECT_GE(w->geometry().top(), area.top() + 1) << "room for the title bar";
        for (int clase = 1; clase <= 5; ++clase)
            if (HojaDatos *h = w->Hoja(clase); h && h->Widget()) {
                EXPECT_LE(h->Widget()->childrenRect().right(), pila->width()) << clase;
            }
    }
    w->ColocaEnPantalla(QRect(0, 0, 1024, 700));
    EXPECT_TRUE(w->isMaximized() || (w->windowState() & Qt::WindowMaximized));
}

// The farm panel of the current parcel covers the band and the sheets, beside
// the tree.
TEST_F(PruebaVentana, ElPanelDeExplotacionCubreLasFichasJuntoAlArbol)
{
    InstalaHojasRegistro();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    w->showNormal();
    w->resize(1366, 768);
    QApplication::processEvents();
    w->Boton(QStringLiteral("EXPLOT"))->setChecked(true);
    w->ButtonClick(QStringLiteral("EXPLOT"));
    QApplication::processEvents();
    QWidget *panel = w->fraNodo();
    ASSERT_TRUE(panel->isVisible());
    const QRect gp(panel->mapTo(w, QPoint(0, 0)), panel->size());
    const QWidget *arbol = w->findChild<QWidget *>(QStringLiteral("fraTree"));
    EXPECT_TRUE(w->rect().contains(gp));
    EXPECT_FALSE(gp.intersects(QRect(arbol->mapTo(w, QPoint(0, 0)), arbol->size())));
    GuardaCaptura(w, QStringLiteral("frmmain_explotacion.png"));
}
