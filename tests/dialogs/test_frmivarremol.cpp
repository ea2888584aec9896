/*
 * Checks the entry of sugar beet varieties: a main one and a second one with their percentages,
 * plus a list of others. The rules are tested first as plain functions, then through the
 * frmIVarRemol window opened from the registry. Five texts travel in an array in the order variety
 * 1, its %, variety 2, its %, others; the window starts from them and changes them only when
 * accepted. Message texts are collected with TomaTextosMostrados right after the action that
 * causes them, so that each check sees just its own.
 */
#include "capturas.h"
#include "mensajesmostrados.h"
#include "prueba_cultivo.h"

#include "app/instalaventanas.h"
#include "core/registroventanas.h"
#include "dialogs/frmivarremol.h"
#include "dialogs/variedades.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

// Opens crop 8 and installs the windows, because the dialog is reached through the registry and
// not created by the tests.
class Variedades : public PruebaCultivo
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        Abre(8, QStringLiteral("Remolacha"));
        InstalaVentanas();
    }
    void TearDown() override
    {
        // Puts an empty registry back, so that the installed windows do not carry over into tests
        // that follow.
        Ventanas() = RegistroVentanas();
        PruebaCultivo::TearDown();
    }
    // Returns 1 if the steps accepted the dialog and 0 if it was cancelled. The array is used both
    // as input and as output.
    short Muestra(const QString &modo, std::array<QString, 5> &v, std::function<void(frmIVarRemol &)> pasos)
    {
        AlAbrir([&](QDialog *d) {
            auto *f = qobject_cast<frmIVarRemol *>(d);
            ASSERT_NE(f, nullptr);
            pasos(*f);
            // Steps that leave the dialog open are ended with Cancelar, which lets the call return
            // and also serves to test cancelling.
            if (f->isVisible())
                QTest::mouseClick(f->cmdCancelar(), Qt::LeftButton);
        });
        return Ventanas().IVarRemol(bd, modo, v);
    }
    static void Elige(QListWidget *l, const QString &texto)
    {
        const auto items = l->findItems(texto, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << texto.toStdString();
        l->setCurrentItem(items[0]);
        // Selecting an item from code does not produce a double click, so the signal the dialog
        // waits for is sent by hand.
        emit l->itemDoubleClicked(items[0]);
    }
    using PruebaCultivo::Abre;
};

} // namespace

TEST(CompruebaVariedades, CasosDeAceptar)
{
    struct Caso {
        QString v1, p1, v2, p2, otras, mensaje;
    };
    // The main variety needs both name and percentage. 70 + 40 = 110 passes 100 and is refused; 30
    // against 50 is refused because the second is larger, while 50 and 50 is accepted. Others are
    // allowed only if something is left: 60 + 30 leaves 10, 100 leaves nothing.
    for (const Caso &c : {Caso{"Gauss", "60", "Rizor", "30", "", ""}, Caso{"Gauss", "", "", "", "", "Debe indicar la variedad principal y %"},
                          Caso{"", "100", "", "", "", "Debe indicar la variedad principal y %"},
                          Caso{"Gauss", "60", "", "30", "", "Ha indicado el % pero no la variedad 2ª"},
                          Caso{"Gauss", "70", "Rizor", "40", "", "Los porcentajes suman más de 100"},
                          Caso{"Gauss", "30", "Rizor", "50", "", "El % variedad principal debe ser mayor que el de secundaria"},
                          Caso{"Gauss", "50", "Rizor", "50", "", ""},
                          Caso{"Gauss", "100", "", "", "Rizor",
                               "No puede haber 'otras variedades' porque los % de variedad 1ª y 2ª ya suman 100%"},
                          Caso{"Gauss", "60", "Rizor", "30", "Sabatina, Coloss", ""}})
        EXPECT_EQ(CompruebaVariedades(c.v1, c.p1, c.v2, c.p2, c.otras), c.mensaje)
            << c.p1.toStdString() << " " << c.p2.toStdString();
    // Names are trimmed and the empty one between two commas is dropped; the order of the text is
    // kept.
    EXPECT_EQ(LeeOtrasVariedades(QStringLiteral(" Rizor ,Gauss,, Coloss")),
              (QStringList{"Rizor", "Gauss", "Coloss"}));
    EXPECT_EQ(OtrasVariedades({"Coloss", "Rizor"}), QStringLiteral("Coloss, Rizor"));
}

TEST_F(Variedades, PrincipalSegundaYOtras)
{
    // The list of varieties is replaced by four known names, so the test does not depend on what
    // the database held.
    EnParcelas({QStringLiteral("DELETE FROM Z_DATOS_OPC WHERE TIPOOPC = 'SIEMBRA' AND CODDATO = 2"),
                QStringLiteral("INSERT INTO Z_DATOS_OPC VALUES ('SIEMBRA', 2, 'Gauss')"),
                QStringLiteral("INSERT INTO Z_DATOS_OPC VALUES ('SIEMBRA', 2, 'Rizor')"),
                QStringLiteral("INSERT INTO Z_DATOS_OPC VALUES ('SIEMBRA', 2, 'Sabatina')"),
                QStringLiteral("INSERT INTO Z_DATOS_OPC VALUES ('SIEMBRA', 2, 'Coloss')")});
    std::array<QString, 5> v;
    EXPECT_EQ(Muestra(QStringLiteral("DOPC"), v, [](frmIVarRemol &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Introducción Variedades"));
        QTest::mouseClick(f.txtDVar(1), Qt::LeftButton);
        ASSERT_TRUE(f.lstVar(1)->isVisible());
        EXPECT_EQ(f.lstVar(1)->count(), 5);
        Elige(f.lstVar(1), QStringLiteral("Gauss"));
        // Choosing the main variety fills in 100 %, which is why the button for other varieties is
        // refused until the figure is lowered.
        EXPECT_EQ(f.txtDVar(2)->text(), QStringLiteral("100"));
        // Already 100 %: no other varieties.
        QTest::mouseClick(f.cmdOtrasVar(), Qt::LeftButton);
        EXPECT_EQ(TomaTextosMostrados(), QStringList{"Los porcentajes de variedad 1ª y 2ª ya suman 100%"});
        EXPECT_FALSE(f.fraOtras()->isVisible());
        // 60 + 30 leaves 10 % free, so the frame for other varieties can be opened further down.
        f.txtDVar(2)->setText(QStringLiteral("60"));
        f.txtDVar(4)->setText(QStringLiteral("30"));
        QTest::mouseClick(f.txtDVar(3), Qt::LeftButton);
        // The same list serves fields 1 and 3, and the choice goes to the field clicked last.
        // Gauss is already the main variety and is refused for the second.
        Elige(f.lstVar(1), QStringLiteral("Gauss"));
        EXPECT_EQ(TomaTextosMostrados(), QStringList{"Variedad repetida"});
        QTest::mouseClick(f.txtDVar(3), Qt::LeftButton);
        Elige(f.lstVar(1), QStringLiteral("Rizor"));
        QTest::mouseClick(f.cmdOtrasVar(), Qt::LeftButton);
        EXPECT_TRUE(f.fraOtras()->isVisible());
        EXPECT_FALSE(f.cmdOtrasVar()->isVisible());
        for (const char *n : {"Sabatina", "Coloss"}) {
            f.lstVar(2)->setCurrentItem(f.lstVar(2)->findItems(QString::fromLatin1(n), Qt::MatchExactly)[0]);
            QTest::mouseClick(f.cmdAdd(), Qt::LeftButton);
        }
        // Rizor is already the second variety, so it may not be listed among the others either.
        f.lstVar(2)->setCurrentItem(f.lstVar(2)->findItems(QStringLiteral("Rizor"), Qt::MatchExactly)[0]);
        QTest::mouseClick(f.cmdAdd(), Qt::LeftButton);
        EXPECT_EQ(TomaTextosMostrados(), QStringList{"Variedad repetida"});
        // Sabatina was added before Coloss, yet the text comes out in alphabetical order.
        EXPECT_EQ(f.txtDVar(5)->text(), QStringLiteral("Coloss, Sabatina"));
        GuardaCaptura(f, QStringLiteral("frmivarremol.png"));
        QTest::mouseClick(f.cmdAceptar(), Qt::LeftButton);
    }), 1);
    EXPECT_EQ(v, (std::array<QString, 5>{"Gauss", "60", "Rizor", "30", "Coloss, Sabatina"}));
}

TEST_F(Variedades, ModoParcelaYTextosIntactos)
{
    // The others come back as handed when untouched; "Cancelar" changes nothing.
    std::array<QString, 5> v{"Gauss", "60", "Rizor", "30", "Sabatina ,Coloss"};
    EXPECT_EQ(Muestra(QStringLiteral("DPARC"), v, [](frmIVarRemol &f) {
        // 60 + 30 leaves room and there are other varieties, so their frame is open from the start
        // with both names in it.
        EXPECT_TRUE(f.fraOtras()->isVisible());
        EXPECT_EQ(f.lstSelecVar()->count(), 2);
        QTest::mouseClick(f.txtDVar(1), Qt::LeftButton);
        // In the DPARC mode a click on the main variety brings a message instead of the list,
        // because it has to be changed from the sowing operation.
        EXPECT_FALSE(f.lstVar(1)->isVisible());
        EXPECT_EQ(TomaTextosMostrados(), QStringList{"La Variedad principal:  debe modificarse desde la operación Siembra-resiembra"});
        QTest::mouseClick(f.cmdAceptar(), Qt::LeftButton);
    }), 1);
    EXPECT_EQ(v[4], QStringLiteral("Sabatina ,Coloss"));
    // Contradictory input: 100 % is taken and yet there is another variety. The dialog reports it
    // on opening and keeps the frame closed.
    std::array<QString, 5> w{"Gauss", "100", "", "", "Rizor"};
    EXPECT_EQ(Muestra(QStringLiteral("DOPC"), w, [](frmIVarRemol &f) {
        EXPECT_EQ(TomaTextosMostrados(), QStringList{"Los porcentajes de variedad 1ª y 2ª ya suman 100%"});
        EXPECT_FALSE(f.fraOtras()->isVisible());
        // Accepting is refused with a message and the dialog stays open, so the percentage can
        // still be edited.
        QTest::mouseClick(f.cmdAceptar(), Qt::LeftButton);
        EXPECT_EQ(TomaTextosMostrados(), QStringList{"No puede haber 'otras variedades' porque los % de variedad 1ª y 2ª ya suman 100%"});
        // The change to 90 is followed by the Cancelar click in Muestra, so it must not reach w.
        f.txtDVar(2)->setText(QStringLiteral("90"));
    }), 0);
    EXPECT_EQ(w[1], QStringLiteral("100"));
}
