/*
 * Drives the parcel code dialog through its widgets and checks the string that Mostrar returns,
 * along with the three values it writes back to its caller. Each test queues its interaction with
 * AlAbrir before it calls Mostrar, since the modal window holds that call until it is closed. The
 * lambda therefore has to finish by accepting, cancelling or rejecting the dialog. The fixture
 * loads the texts that the window displays, and gives the output variables marker values, so that
 * an output left alone can be told from one that was emptied.
 */
#include "test_frmbases.h"
#include "test_llenabases_ventanas.h"

#include "core/cultivoactual.h"
#include "model/frmcodigo.h"
#include "platform/mensajes.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

using namespace Globales;

namespace {

class FrmCodigo : public PruebaListas
{
protected:
    void SetUp() override
    {
        PruebaListas::SetUp();
        // A failed assertion in the base SetUp only returns from that function, so this check
        // stops the inserts from running on databases that may not be ready.
        if (HasFatalFailure())
            return;
        // CODINTRO01 comes back as the window title in CodigoNuevo and CODERR01 as the warning in
        // FaltaUnaParteOCancelar, so a change to either text must be made in the test too.
        EnComun({QStringLiteral("INSERT INTO LITERALES VALUES ('CODINTRO01', 'Código de la nueva parcela')"),
                 QStringLiteral("INSERT INTO LITERALES VALUES ('CODINTRO02', 'Código de la nueva campaña')"),
                 QStringLiteral("INSERT INTO LITERALES VALUES ('CODINTRO05', '(**) Deje el subrecinto en blanco si la "
                                "parcela ocupa todo el recinto.')"),
                 QStringLiteral("INSERT INTO LITERALES VALUES ('CODERR01', 'Faltan partes del código')")});
        ventana.BDc = &bd;
    }

    // Fills the land-register boxes 2 to 5 by typing.
    static void Teclea(frmCodigo *f, const QStringList &partes)
    {
        // partes[0] goes to box 2 because box 1 holds the municipality code. Real key clicks are
        // used instead of setText so that the window's key handling runs. A list of three fills
        // boxes 2 to 4 and leaves box 5 alone; an empty string leaves its box cleared.
        for (int i = 0; i < partes.size(); ++i) {
            f->txtCod(i + 2)->clear();
            QTest::keyClicks(f->txtCod(i + 2), partes[i]);
        }
    }

    // Tests that need several dialogs, or that set CultivoAct first, build their own instead of
    // using this one.
    frmCodigo ventana;
    // The marker differs from the empty string on purpose: accepting can return an empty value,
    // while cancelling must leave the marker in place.
    QString devTerm = QStringLiteral("sin tocar");
    QString devTCat = QStringLiteral("sin tocar");
    short devAño = 2021;
};

} // namespace

TEST_F(FrmCodigo, CodigoNuevo)
{
    struct Caso {
        QString cultivo;
        QStringList partes;
        // Index to choose in the cycle combo, counted from zero; -1 leaves the combo alone.
        int ciclo;
        QString esperado;
    };
    // The parts are padded with zeros to 3, 5 and 2 digits, so 12, 345, 6 gives 012-00345-06, and
    // a filled box 5 is appended as typed. For Horticolas the last group is box 5 padded to two
    // digits plus the cycle index plus one: 7 with index 0 gives 071, and an empty box with index
    // 1 gives 002.
    const QList<Caso> casos{
        {QStringLiteral("Algodon"), {QStringLiteral("12"), QStringLiteral("345"), QStringLiteral("6"), QString()}, -1,
         QStringLiteral("012-00345-06")},
        {QStringLiteral("Algodon"), {QStringLiteral("12"), QStringLiteral("345"), QStringLiteral("6"), QStringLiteral("3")}, -1,
         QStringLiteral("012-00345-06-3")},
        {QStringLiteral("Horticolas"), {QStringLiteral("1"), QStringLiteral("23"), QStringLiteral("4"), QString()}, 1,
         QStringLiteral("001-00023-04-002")},
        {QStringLiteral("Horticolas"), {QStringLiteral("1"), QStringLiteral("23"), QStringLiteral("4"), QStringLiteral("7")}, 0,
         QStringLiteral("001-00023-04-071")},
    };
    for (const Caso &c : casos) {
        CultivoAct = c.cultivo;
        // Built after CultivoAct is set, and anew for each case, so that no window carries over
        // the crop or the boxes of the case before.
        frmCodigo f;
        f.BDc = &bd;
        AlAbrir([&](QDialog *) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Código de la nueva parcela"));
            EXPECT_FALSE(f.fraTermino()->isVisible());
            EXPECT_FALSE(f.fraModoAños()->isVisible());
            EXPECT_EQ(f.cmbCiclo()->isVisible(), c.cultivo == QLatin1String("Horticolas"));
            EXPECT_EQ(f.txtCod(1)->text(), QStringLiteral("123"));
            Teclea(&f, c.partes);
            if (c.ciclo >= 0)
                f.cmbCiclo()->setCurrentIndex(c.ciclo);
            QTest::mouseClick(f.cmdAceptar(), Qt::LeftButton);
        });
        const QString r = f.Mostrar(1, QString(), QString(), QString(), QStringLiteral("123"), QString(), devTerm, devTCat, devAño);
        EXPECT_EQ(r, c.esperado) << c.cultivo.toStdString();
        // The cadastral code handed back is the one shown in box 1, the other municipality output
        // is emptied, and the year stays as passed in.
        EXPECT_EQ(devTCat, QStringLiteral("123"));
        EXPECT_EQ(devTerm, QString());
        EXPECT_EQ(devAño, 2021);
    }
}

TEST_F(FrmCodigo, OtroCodigoEnMayusculasYNueveCaracteres)
{
    AlAbrir([&](QDialog *) {
        // Choosing mode 2 swaps the frame of separate boxes for the one with the single free-text
        // box.
        QTest::mouseClick(ventana.optModoCodigo(2), Qt::LeftButton);
        EXPECT_TRUE(ventana.fraTipoCodigo(2)->isVisible());
        EXPECT_FALSE(ventana.fraTipoCodigo(1)->isVisible());
        QTest::keyClicks(ventana.txtOtroCod(), QStringLiteral("ab12"));
        EXPECT_EQ(ventana.txtOtroCod()->text(), QStringLiteral("AB12"));
        // Four characters are already there, so only five of these six fit: the box stops at nine
        // and the h is lost.
        QTest::keyClicks(ventana.txtOtroCod(), QStringLiteral("cdefgh"));
        EXPECT_EQ(ventana.txtOtroCod()->text(), QStringLiteral("AB12CDEFG"));
        QTest::mouseClick(ventana.cmdAceptar(), Qt::LeftButton);
    });
    EXPECT_EQ(ventana.Mostrar(2, QString(), QString(), QString(), QStringLiteral("123"), QStringLiteral("x"), devTerm, devTCat,
                              devAño),
              QStringLiteral("AB12CDEFG"));
    EXPECT_EQ(devTCat, QString()) << "another code has no cadastral municipality";
}

TEST_F(FrmCodigo, OtroCodigoAceptado)
{
    AlAbrir([&](QDialog *) {
        // With "-" as the municipality code, the window opens directly in free-code mode with the
        // old code loaded.
        EXPECT_TRUE(ventana.optModoCodigo(2)->isChecked());
        EXPECT_EQ(ventana.txtOtroCod()->text(), QStringLiteral("VIEJO"));
        ventana.txtOtroCod()->clear();
        QTest::mouseClick(ventana.cmdAceptar(), Qt::LeftButton);
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados().first().texto, QStringLiteral("Debe introducir un código"));
        EXPECT_EQ(Mensajes::Mostrados().first().estilo, int(Mensajes::vbExclamation));
        // The warning must leave the window open, since the rest of the lambda corrects the code
        // and accepts again.
        EXPECT_TRUE(ventana.isVisible());
        QTest::keyClicks(ventana.txtOtroCod(), QStringLiteral("ab12"));
        QTest::mouseClick(ventana.cmdAceptar(), Qt::LeftButton);
    });
    EXPECT_EQ(ventana.Mostrar(3, QStringLiteral("Valencia"), QStringLiteral("46"), QStringLiteral("Ador"), QStringLiteral("-"),
                              QStringLiteral("VIEJO"), devTerm, devTCat, devAño),
              QStringLiteral("AB12"));
    EXPECT_EQ(devTCat, QString());
    EXPECT_EQ(devTerm, QString());
    EXPECT_EQ(devAño, 0) << "every campaign is the default of a recode";
}

TEST_F(FrmCodigo, RecodificaUnCodigoHorticola)
{
    CultivoAct = QStringLiteral("Horticolas");
    struct Caso {
        QString viejo;
        QStringList cajas;
        int ciclo;
    };
    // The old code is split back into the boxes. A last group of three digits, 052, gives 05 for
    // box 5 and cycle 2, which is index 1; a group of two digits has no cycle digit, so nothing is
    // selected in the combo.
    const QList<Caso> casos{
        {QStringLiteral("001-00023-04-052"), {QStringLiteral("001"), QStringLiteral("00023"), QStringLiteral("04"), QStringLiteral("05")}, 1},
        {QStringLiteral("001-00023-04-05"), {QStringLiteral("001"), QStringLiteral("00023"), QStringLiteral("04"), QStringLiteral("05")}, -1},
    };
    for (const Caso &c : casos) {
        frmCodigo f;
        f.BDc = &bd;
        // A local year, set again for each case, because Mostrar can overwrite it.
        short año = 2021;
        AlAbrir([&](QDialog *) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Modificar Código Parcela"));
            EXPECT_EQ(f.optMultiaños(0)->text(), QStringLiteral("Modificar sólo para el año seleccionado(2021)"));
            EXPECT_TRUE(f.fraModoAños()->isVisible());
            QStringList cajas;
            for (int i = 2; i <= 5; ++i)
                cajas << f.txtCod(i)->text();
            EXPECT_EQ(cajas, c.cajas);
            EXPECT_EQ(f.cmbCiclo()->currentIndex(), c.ciclo);
            // A recode covers every campaign by default and returns 0, so the single-year option
            // has to be clicked to get 2021 back.
            QTest::mouseClick(f.optMultiaños(0), Qt::LeftButton);
            QTest::mouseClick(f.cmdAceptar(), Qt::LeftButton);
        });
        // Accepting without edits must rebuild the same string from the boxes, with or without the
        // cycle digit.
        EXPECT_EQ(f.Mostrar(3, QStringLiteral("Valencia"), QStringLiteral("46"), QStringLiteral("Ador"), QStringLiteral("250"),
                            c.viejo, devTerm, devTCat, año),
                  c.viejo);
        EXPECT_EQ(año, 2021) << "one campaign keeps the year passed in";
    }
}

TEST_F(FrmCodigo, RecodificaEnOtroMunicipio)
{
    AlAbrir([&](QDialog *) {
        EXPECT_TRUE(ventana.fraTermino()->isVisible());
        EXPECT_EQ(ventana.cmbTerminos()->currentText(), QStringLiteral("Ador"));
        EXPECT_FALSE(ventana.cmbTerminos()->isEnabled());
        EXPECT_EQ(ventana.txtCod(1)->text(), QStringLiteral("002")) << "the box shows the current municipality's code";
        QTest::mouseClick(ventana.optModifTermino(1), Qt::LeftButton);
        EXPECT_TRUE(ventana.cmbTerminos()->isEnabled());
        const int valencia = ventana.cmbTerminos()->findText(QStringLiteral("Valencia"));
        ventana.cmbTerminos()->setCurrentIndex(valencia);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the
        // user, so the signal is emitted by hand to make the window react.
        emit ventana.cmbTerminos()->activated(valencia);
        EXPECT_EQ(ventana.txtCod(1)->text(), QStringLiteral("250"));
        QTest::mouseClick(ventana.cmdAceptar(), Qt::LeftButton);
    });
    EXPECT_EQ(ventana.Mostrar(3, QStringLiteral("Valencia"), QStringLiteral("46"), QStringLiteral("Ador"), QStringLiteral("017"),
                              QStringLiteral("012-00345-06"), devTerm, devTCat, devAño),
              QStringLiteral("012-00345-06"));
    // Both municipality outputs take the newly chosen code, while the returned parcel code stays
    // the same.
    EXPECT_EQ(devTerm, QStringLiteral("250"));
    EXPECT_EQ(devTCat, QStringLiteral("250"));
}

TEST_F(FrmCodigo, FaltaUnaParteOCancelar)
{
    AlAbrir([&](QDialog *) {
        // Box 3 is left empty between two filled ones.
        Teclea(&ventana, {QStringLiteral("1"), QString(), QStringLiteral("2")});
        QTest::mouseClick(ventana.cmdAceptar(), Qt::LeftButton);
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados().first().texto, QStringLiteral("Faltan partes del código"));
        EXPECT_EQ(Mensajes::Mostrados().first().estilo, int(Mensajes::vbInformation));
        EXPECT_TRUE(ventana.isVisible());
        // The typed 1 has been padded to 001 even though the code was refused.
        EXPECT_EQ(ventana.txtCod(2)->text(), QStringLiteral("001"));
        QTest::mouseClick(ventana.cmdCancelar(), Qt::LeftButton);
    });
    EXPECT_EQ(ventana.Mostrar(3, QStringLiteral("Valencia"), QStringLiteral("46"), QStringLiteral("Ador"), QStringLiteral("017"),
                              QStringLiteral("012-00345-06"), devTerm, devTCat, devAño),
              QString());
    // Cancelling returns an empty string and leaves all three outputs at their starting values.
    EXPECT_EQ(devTerm, QStringLiteral("sin tocar"));
    EXPECT_EQ(devTCat, QStringLiteral("sin tocar"));
    EXPECT_EQ(devAño, 2021);
}

TEST_F(FrmCodigo, SinProvinciaLaVentanaEsMasCorta)
{
    // alto1 is the height in mode 2 without a province, alto3 the height in mode 3 with one. Both
    // are read while the dialog is open, just before it is rejected.
    int alto1 = 0;
    int alto3 = 0;
    AlAbrir([&](QDialog *) {
        alto1 = ventana.height();
        ventana.reject();
    });
    ventana.Mostrar(2, QString(), QString(), QString(), QStringLiteral("017"), QStringLiteral("012-00345-06"), devTerm, devTCat,
                    devAño);
    frmCodigo recodifica;
    recodifica.BDc = &bd;
    AlAbrir([&](QDialog *) {
        alto3 = recodifica.height();
        recodifica.reject();
    });
    recodifica.Mostrar(3, QStringLiteral("Valencia"), QStringLiteral("46"), QStringLiteral("Ador"), QStringLiteral("017"),
                       QStringLiteral("012-00345-06"), devTerm, devTCat, devAño);
    // The margin of 50 pixels keeps a small layout difference from satisfying the test.
    EXPECT_GT(alto3, alto1 + 50);
}

TEST_F(FrmCodigo, LasCajasLlenasPasanElFoco)
{
    AlAbrir([&](QDialog *) {
        ventana.txtCod(2)->setFocus();
        // The letter is dropped, so the 3 is the third digit; it fills the box and moves the focus
        // on.
        QTest::keyClicks(ventana.txtCod(2), QStringLiteral("12a3"));
        EXPECT_EQ(ventana.txtCod(2)->text(), QStringLiteral("123")) << "digits only";
        // The window's own focusWidget is asked, which keeps track of the focused child even when
        // the window is not active.
        EXPECT_EQ(ventana.focusWidget(), ventana.txtCod(3));
        QTest::keyClicks(ventana.txtCod(3), QStringLiteral("12345"));
        QTest::keyClicks(ventana.txtCod(4), QStringLiteral("12"));
        // Box 5 accepts letters and holds two characters, so the focus must stay here after the
        // first one.
        QTest::keyClicks(ventana.txtCod(5), QStringLiteral("a"));
        EXPECT_EQ(ventana.focusWidget(), ventana.txtCod(5));
        QTest::keyClicks(ventana.txtCod(5), QStringLiteral("b"));
        EXPECT_EQ(ventana.focusWidget(), ventana.cmdAceptar());
        // Space presses the focused Accept button, which closes the window and lets Mostrar
        // return.
        QTest::keyClick(ventana.cmdAceptar(), Qt::Key_Space);
    });
    EXPECT_EQ(ventana.Mostrar(1, QString(), QString(), QString(), QStringLiteral("017"), QString(), devTerm, devTCat, devAño),
              QStringLiteral("123-12345-12-ab"));
}
