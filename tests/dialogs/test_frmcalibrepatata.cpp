/*
 * Tests the potato size-grading dialog and the helpers that read its text. The plain test checks
 * the parsing of the "/"-separated percentages and of single numbers. The fixture tests go through
 * the window registry: Abre hands its steps to AlAbrir, then makes the registry call that opens
 * the dialog, and returns the text that call gives back. The decimal separator and the registry
 * are shared globals, so SetUp fills them before each test and TearDown empties the registry
 * again.
 */
#include "capturas.h"
#include "entornoprueba.h"
#include "teclado.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/constantes.h"
#include "core/registroventanas.h"
#include "dialogs/calibres.h"
#include "dialogs/frmcalibrepatata.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

class CalibrePatata : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        Globales::SepDecimal = QStringLiteral(",");
        InstalaVentanas();
    }
    void TearDown() override
    {
        // A fresh registry keeps the windows installed for one test from reaching the next.
        Ventanas() = RegistroVentanas();
        EntornoPrueba::TearDown();
    }
    QString Abre(long kilos, const QString &calibres, std::function<void(frmCalibrePatata &)> pasos)
    {
        AlAbrir([&](QDialog *d) {
            auto *f = qobject_cast<frmCalibrePatata *>(d);
            // ASSERT macros return without a value, so this check fits in the void lambda but not
            // directly in Abre, which returns a QString.
            ASSERT_NE(f, nullptr);
            pasos(*f);
        });
        return Ventanas().CalibrePatata(kilos, calibres);
    }
};

// Gives the zeros from zero-based position desde to the end: with 13 sizes, Ceros(6) yields seven.
QString Ceros(int desde)
{
    QStringList l;
    for (int i = desde; i < NumCalibres; ++i)
        l << QStringLiteral("0");
    return l.join(QStringLiteral("/ "));
}

} // namespace

TEST(Calibres, LecturaDelTexto)
{
    struct Caso {
        QString texto;
        std::array<int, NumCalibres> valores;
    };
    for (const Caso &c : {Caso{"", {}}, Caso{"10/ x/ 30", {10, 0, 30}},
                          Caso{"1/2/3/4/5/6/7/8/9/10/11/12/13/14/15", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
                          Caso{" 5 /  / 7", {5, 0, 7}}})
        EXPECT_EQ(LeeCadenaCalibres(c.texto), c.valores) << c.texto.toStdString();
    EXPECT_EQ(TitulosCalibres().size(), NumCalibres);
    EXPECT_EQ(TitulosCalibres().value(1), QStringLiteral("25 - 30"));
    EXPECT_EQ(TitulosCalibres().last(), QStringLiteral("> 80"));
    // A point is read as decimal and the result rounded, so "12.6" gives 13. A comma or letter
    // ends the number, so "12,6" gives 12 and "7a" gives 7.
    for (const auto &[texto, porcentaje] : {std::pair{"20", 20}, std::pair{"12.6", 13}, std::pair{"12,6", 12},
                                            std::pair{"", 0}, std::pair{"7a", 7}})
        EXPECT_EQ(PorcentajeCalibre(QString::fromLatin1(texto)), porcentaje) << texto;
}

TEST_F(CalibrePatata, KilosSumaYTextoDevuelto)
{
    const QString r = Abre(1500, QString(), [](frmCalibrePatata &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral(" Inspección de Calibres"));
        EXPECT_EQ(f.lblTotalKg()->text(), QStringLiteral("Kg por calibres sobre 1500 Kg recogidos:"));
        for (int i = 1; i <= NumCalibres; ++i) {
            EXPECT_EQ(f.txtCalibre(i)->text(), QStringLiteral("0"));
            EXPECT_EQ(f.lblKgXporc(i)->text(), QStringLiteral("0 "));
        }
        EXPECT_EQ(f.lblvTPorc()->text(), QStringLiteral("0 "));
        // Selecting lets the typed digits replace the 0; clearing the box would put the 0 straight
        // back.
        f.txtCalibre(5)->selectAll();
        Teclea(f.txtCalibre(5), QStringLiteral("2-0"));  // the minus is dropped
        EXPECT_EQ(f.txtCalibre(5)->text(), QStringLiteral("20"));
        EXPECT_EQ(f.lblKgXporc(5)->text(), QStringLiteral("300 "));
        EXPECT_EQ(f.lblvTPorc()->text(), QStringLiteral("20 "));
        EXPECT_FALSE(f.lblInfoError()->isVisible());
        // 20 + 85 makes 105, over 100, which shows the notice but does not stop the acceptance
        // below.
        f.txtCalibre(6)->setText(QStringLiteral("85"));
        EXPECT_EQ(f.lblvTPorc()->text(), QStringLiteral("105 "));
        EXPECT_TRUE(f.lblInfoError()->isVisible());
        f.txtCalibre(6)->clear();  // an emptied box reads 0 at once
        EXPECT_EQ(f.txtCalibre(6)->text(), QStringLiteral("0"));
        f.txtCalibre(6)->setText(QStringLiteral("85"));
        GuardaCaptura(f, QStringLiteral("frmcalibrepatata.png"));
        QTest::mouseClick(f.cmdAceptar(), Qt::LeftButton);
    });
    EXPECT_EQ(r, QStringLiteral("0/ 0/ 0/ 0/ 20/ 85/ ") + Ceros(6));
    // Boxes count from 1 and the parsed array from 0, so box 5 is element 4.
    EXPECT_EQ(LeeCadenaCalibres(r)[4], 20);
}

TEST_F(CalibrePatata, SinKilosYSalirSinGuardar)
{
    const QString dado = QStringLiteral("10/ x/ 30");
    EXPECT_EQ(Abre(0, dado, [](frmCalibrePatata &f) {
        EXPECT_EQ(f.lblTotalKg()->text(), QStringLiteral("No hay dato 'Total Kg Recogidos'"));
        EXPECT_EQ(f.txtCalibre(1)->text(), QStringLiteral("10"));
        EXPECT_EQ(f.lblKgXporc(1)->text(), QStringLiteral("0 "));
        // This edit must not appear in the result, because Cancelar returns the given text as it
        // came, "x" included.
        f.txtCalibre(2)->setText(QStringLiteral("50"));
        QTest::mouseClick(f.cmdCancelar(), Qt::LeftButton);
    }), dado);
    // Saved unchanged, the text comes back with its 13 parts.
    EXPECT_EQ(Abre(0, dado, [](frmCalibrePatata &f) { QTest::mouseClick(f.cmdAceptar(), Qt::LeftButton); }),
              QStringLiteral("10/ 0/ 30/ ") + Ceros(3));
}
