/*
 * Triggers the main window's ZELT-Web import command and checks that the import window opens only
 * after the right database password, and that the command is disabled once no such window is
 * registered. The password answers are queued in respuestasClave before each trigger, and a hook
 * on the import window notes its title when shown. The password itself lives in globals, set
 * before the first trigger.
 */
#include "pruebaventana.h"
#include "ventanamodal.h"

#include "core/bdparcelas.h"
#include "core/disponibilidad_ventanas.h"
#include "core/registroventanas.h"
#include "webimport/frmimpzeltw.h"
#include "workwindow/frmmain.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

using namespace Globales;

namespace {

class MenuImportaWeb : public PruebaVentana
{
};

} // namespace

// The working window's command opens the web import after the database
// password; without the window it is disabled.
TEST_F(MenuImportaWeb, ElMenuAbreLaImportacionTrasLaClave)
{
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    QAction *menu = w->Menu(QStringLiteral("mnuImpZELTw"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_EQ(menu->text(), QStringLiteral("Importar datos ZELT-Web"));
    ClaveBDAct = QStringLiteral("secreta");
    // Not given yet, so the command has to ask.
    ClaveBDDada = false;

    AlMostrarse<frmImpZELTw> importacion;
    QStringList titulos;
    importacion.Siempre([&titulos](frmImpZELTw &v) { titulos << v.windowTitle(); });
    respuestasClave.respuestas = {QString()};
    menu->trigger();
    EXPECT_EQ(importacion.mostrados, 0);
    respuestasClave.respuestas = {QStringLiteral("secreta")};
    menu->trigger();
    EXPECT_EQ(titulos, QStringList{"Importación datos ZELT-Web"});
    // These are globals and outlive the test, so they are reset.
    ClaveBDAct.clear();
    ClaveBDDada = false;

    Ventanas().ImportaWeb.Vaciar();
    // Emptying the registration does not reach the menu by itself; the window's commands are read
    // again here.
    ReleeDisponibles(w);
    EXPECT_FALSE(menu->isEnabled());
}
