/*
 * Drives the sampling sheet frmHojaMuestreos as a user would, with key presses, mouse clicks and
 * combo choices, and checks both the widgets and the database rows. The fixture starts from an
 * olive parcel of campaign 2023 already loaded in a shown sheet. Typing comes after Desbloquea,
 * and Bloquea saves the values, so the check of the saved data follows it. TomaTextosMostrados
 * returns the messages shown and empties the list, so each check sees only what came since the
 * last one. Sampling types are picked by option number, such as 1 for F and 2 for P.
 */
#include "test_muestreos_entorno.h"

#include "registroguardado.h"
#include "ventanamodal.h"

#include "dialogs/frmfenologia.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/estadoventana.h"
#include "core/literales.h"
#include "core/registroventanas.h"
#include "model/camposcultivo.h"
#include "model/catalogos.h"
#include "model/parcelaactual.h"
#include "platform/ajustes.h"
#include "platform/mensajes.h"
#include "sheets/frmbarraregistros.h"
#include "sheets/frmhojamuestreos.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QTest>

namespace {

// Holds the window, the sheet and the parcel record that the tests share. The sheet is built on a
// reference to the window, so the window is created first and destroyed last.
class HojaMuestreos : public PruebaOlivo
{
protected:
    void SetUp() override
    {
        PruebaOlivo::SetUp();
        ventana = std::make_unique<VentanaPruebaMuestreos>(bd);
        hoja = std::make_unique<frmHojaMuestreos>(*ventana);
        // Window and sheet refer to each other from here on. Construye makes the widgets and Carga
        // fills them, so this order must stay.
        ventana->hoja = hoja.get();
        hoja->Construye();
        ventana->seleccion = SeleccionOlivo(bd, "23-009-003-00089-01-00", 2023, parcela);
        // Shown and made active because Qt gives keyboard focus only inside the active window, and
        // isVisible() is false for the children of a hidden one.
        hoja->show();
        QApplication::setActiveWindow(hoja.get());
        hoja->Carga(ventana->seleccion);
    }
    void TearDown() override
    {
        hoja.reset();
        ventana.reset();
        PruebaOlivo::TearDown();
    }

    QString Caja(short i) { return hoja->Caja(i)->text().trimmed(); }
    // Types into box i as the user does, then leaves it.
    void Teclea(short i, const QString &texto)
    {
        // Selecting the whole text makes the first key replace it. Each character is a separate
        // key press, so the sheet sees "1", "15" and "150" in turn.
        hoja->Caja(i)->setFocus();
        hoja->Caja(i)->selectAll();
        QTest::keyClicks(hoja->Caja(i), texto);
    }

    std::unique_ptr<VentanaPruebaMuestreos> ventana;
    std::unique_ptr<frmHojaMuestreos> hoja;
    // Passed to SeleccionOlivo at each selection; the test of the associated parcel edits the
    // parcel record through it.
    Recordset parcela;
};

TEST_F(HojaMuestreos, ListaDeOpcionesYMuestreoAbierto)
{
    EXPECT_EQ(hoja->Opcion(1)->text(), QString("Fenología"));
    EXPECT_TRUE(hoja->Opcion(5)->isEnabled());
    EXPECT_FALSE(hoja->Opcion(6)->isEnabled());
    EXPECT_TRUE(hoja->Opcion(1)->font().bold());   // samplings of type F
    EXPECT_TRUE(hoja->Opcion(2)->font().bold());   // and P
    EXPECT_FALSE(hoja->Opcion(3)->font().bold());
    // There are five samplings of type F and the sheet opens on the last, index 4 in a list
    // counted from 0.
    EXPECT_EQ(hoja->Barra()->Cuenta(), 5);
    EXPECT_EQ(hoja->ComboFechas()->currentIndex(), 4);
    EXPECT_EQ(hoja->Titulo(1)->text(), QString(" A  Reposo invernal"));
    // The state of a mark is kept in its dynamic property "tag", which is "1" when the datum is
    // selected.
    EXPECT_TRUE(hoja->Marca(1)->property("tag").toString() == "1");

    hoja->EligeTipo(2);
    EXPECT_EQ(hoja->Tipo(), QString("P"));
    EXPECT_EQ(hoja->ComboFechas()->currentText(), QString("Nº 0005/5 Fecha 15/07/23"));
    EXPECT_EQ(Caja(1), QString("2"));
    EXPECT_EQ(Caja(2), QString("3"));
    // Titulo(9) may be null, so it is tested before isVisible() is called on it.
    EXPECT_FALSE(hoja->Titulo(9) && hoja->Titulo(9)->isVisible());  // type P has 8 data, F had 11
    hoja->Barra()->Selecciona(0);
    EXPECT_EQ(Caja(1), QString("6"));
    hoja->SeleccionaFecha("15/04/23", "P");
    EXPECT_EQ(hoja->ComboFechas()->currentIndex(), 1);
    hoja->SeleccionaFecha("15/06", "F");  // another type: that type opens first
    EXPECT_EQ(hoja->Tipo(), QString("F"));
    EXPECT_EQ(hoja->ComboFechas()->currentIndex(), 3);
    EXPECT_EQ(Caja(7), QString("1"));

    // A type without samplings.
    hoja->EligeTipo(3);
    EXPECT_EQ(hoja->ComboFechas()->currentText(), QString(" SIN MUESTREOS "));
    EXPECT_FALSE(hoja->Grafico(1)->isVisible());
    // Enabled by hand because Qt passes no mouse press to a disabled widget, and the click is what
    // brings up the message.
    hoja->Caja(1)->setEnabled(true);
    QTest::mouseClick(hoja->Caja(1), Qt::LeftButton);
    EXPECT_EQ(TomaTextosMostrados(), QStringList{LeeLiteral("MAINMSG09")});
}

TEST_F(HojaMuestreos, LosValoresTecleadosSeCompruebanDerivanYGuardanAlBloquear)
{
    hoja->EligeTipo(2);
    ventana->Desbloquea();
    Teclea(1, "150");  // "15" is above the usual maximum, "150" above 100 %
    EXPECT_EQ(TomaTextosMostrados(), (QStringList{"El valor excede el máximo habitual = 10", "El valor excede el máximo para el dato"}));
    // Passing the limit of the datum empties the box, while passing the usual maximum only warns
    // and highlights, so the 12 typed next stays.
    EXPECT_EQ(Caja(1), QString());
    Teclea(1, "12");
    EXPECT_EQ(TomaTextosMostrados(), QStringList{"El valor excede el máximo habitual = 10"});
    EXPECT_TRUE(hoja->Resaltada(1));
    QTest::keyClicks(hoja->Caja(1), "a-");  // letters and signs cannot be typed
    EXPECT_EQ(Caja(1), QString("12"));
    EXPECT_TRUE(TomaTextosMostrados().isEmpty());

    Teclea(7, "125");  // P07 derives P08 = P07 / 50
    EXPECT_EQ(Caja(8), QString("2,50"));
    // clear() sends no key press, so the Backspace on the empty box supplies one, after which the
    // derived P08 must be empty too.
    hoja->Caja(7)->clear();
    QTest::keyClick(hoja->Caja(7), Qt::Key_Backspace);
    EXPECT_EQ(Caja(8), QString());
    Teclea(7, "60,5");
    EXPECT_EQ(Caja(8), QString("1,21"));

    // Locking saves. The query finds the open sampling by day 196 of 2023, which is 15 July. The
    // boxes use a decimal comma, while the numbers read from the database have a point.
    ASSERT_TRUE(ventana->Bloquea());
    EXPECT_EQ(Filas("SELECT DATO1, DATO2, DATO7, DATO8 FROM D_MUESTREOS WHERE CODIGOPT = '23-009-003-00089-01-00' "
                    "AND CAMPAÑA = 2023 AND TIPOMUESTREO = 'P' AND DIAJUL = 196"),
              QStringList{"12|3|60.5|1.21"});
    // The other samplings keep their values.
    EXPECT_EQ(Filas("SELECT DATO1 FROM D_MUESTREOS WHERE CODIGOPT = '23-009-003-00089-01-00' AND CAMPAÑA = 2023 "
                    "AND TIPOMUESTREO = 'P' ORDER BY DIAJES"),
              (QStringList{"6", "8", "10", "0", "12"}));
    // Reloaded, the value above the usual maximum is highlighted again.
    hoja->Carga(ventana->seleccion);
    hoja->EligeTipo(2);
    EXPECT_EQ(Caja(1), QString("12"));
    EXPECT_TRUE(hoja->Resaltada(1));
    EXPECT_FALSE(hoja->Resaltada(2));
}

TEST_F(HojaMuestreos, LaRelacionRechazaUnValorPorEncimaDelOtroDato)
{
    AltaMuestreo(2024, 200, "U", "DATO1=10");
    ventana->seleccion = SeleccionOlivo(bd, "41-087-P1", 2024, parcela);
    hoja->Carga(ventana->seleccion);
    hoja->EligeTipo(5);
    ventana->Desbloquea();
    // The first "1" passes and "11" exceeds the 10 of datum 1, so the message comes at the second
    // key.
    Teclea(2, "11");
    // The doubled blank belongs to the text, because the title of the datum begins with one.
    EXPECT_EQ(TomaTextosMostrados(), (QStringList{"El valor no puede ser mayor que  Nº de frutos de la muestra"}));
    EXPECT_EQ(Caja(2), QString());  // refused: the field is emptied
    Teclea(2, "9");
    EXPECT_TRUE(TomaTextosMostrados().isEmpty());
}

TEST_F(HojaMuestreos, LasMarcasCambianConSuDatoRelacionado)
{
    hoja->EligeTipo(2);
    EXPECT_EQ(hoja->Marca(4)->property("tag").toString(), QString("0"));
    QTest::mouseClick(hoja->Marca(4), Qt::LeftButton);
    EXPECT_EQ(hoja->Marca(4)->property("tag").toString(), QString("1"));
    QTest::mouseClick(hoja->Marca(7), Qt::LeftButton);  // P07 names P08
    // P04 comes from the first click, P07 and P08 from the second, which marks the related datum
    // as well.
    EXPECT_EQ(Filas("SELECT CODDATO FROM X_MUESTREOS WHERE CODDATO LIKE 'P*' AND SELECC = 1 ORDER BY CODDATO"),
              (QStringList{"P01", "P02", "P03", "P04", "P07", "P08"}));
    EXPECT_TRUE(hoja->ActualizarFichaRes());
    hoja->EligeTipo(1);
    QTest::mouseClick(hoja->Marca(4), Qt::LeftButton);  // a stage: every stage together
    // The single click on stage 4 leaves no datum of type F marked, not just that stage.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM X_MUESTREOS WHERE CODDATO LIKE 'F*' AND SELECC = 1"), QStringList{"0"});
}

TEST_F(HojaMuestreos, MiniGraficoDelDatoElegidoYSuEstilo)
{
    hoja->EligeTipo(2);
    EXPECT_EQ(hoja->DatoGrafico(), 1);
    EXPECT_EQ(hoja->TituloGrafico()->text(), hoja->Titulo(1)->text());
    EXPECT_EQ(hoja->EstiloGrafico(1)->currentText(), QString("Barras"));
    // P01 of the five samplings: 6, 8, 10, 0, 2 on days 74 to 196.
    EXPECT_EQ(MuestreoDeFila(hoja->Serie(), FilaSemana(74)), 1);
    EXPECT_EQ(MuestreoDeFila(hoja->Serie(), FilaSemana(166)), 0);  // value 0: not charted
    QTest::mouseClick(hoja->Titulo(2), Qt::LeftButton);
    EXPECT_EQ(hoja->DatoGrafico(), 2);
    EXPECT_EQ(MuestreoDeFila(hoja->Serie(), FilaSemana(74)), 1);
    EXPECT_EQ(MuestreoDeFila(hoja->Serie(), FilaSemana(105)), 0);  // P02 is 0 there

    // A point opens its sampling.
    ventana->Desbloquea();
    // Day 135 is 15 May, the third sampling, hence index 2 in the date list.
    hoja->PulsaPuntoGrafico(FilaSemana(135));
    EXPECT_EQ(hoja->ComboFechas()->currentIndex(), 2);
    EXPECT_EQ(Caja(2), QString("1"));
    EXPECT_FALSE(ventana->desbloqueada);  // the point locked first
    hoja->PulsaPuntoGrafico(FilaSemana(300));  // a week without sampling opens none
    EXPECT_EQ(hoja->ComboFechas()->currentIndex(), 2);

    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
    // the test applies the style itself. The chosen index is stored as text.
    hoja->EstiloGrafico(1)->setCurrentIndex(0);
    hoja->AplicaEstilo(1);
    EXPECT_EQ(Ajustes::GetSetting("Parvel", "Olivo", "DefTipeMiniCh1"), QString("0"));
    // The first call stretches the chart over the whole sheet and the second must bring back
    // exactly this geometry.
    const QRect pequeno = hoja->Grafico(1)->geometry();
    hoja->CambiaTamanoGrafico();
    EXPECT_EQ(hoja->Grafico(1)->geometry(), hoja->rect());
    hoja->CambiaTamanoGrafico();
    EXPECT_EQ(hoja->Grafico(1)->geometry(), pequeno);
    GuardaCaptura(hoja.get(), "muestreos");
}

TEST_F(HojaMuestreos, ParcelaAsociadaMostradaDeSoloLectura)
{
    parcela.Edit();
    // The stored text is the name filled with blanks to 21 characters and then the parcel code, so
    // the padding must stay.
    parcela.SetField(Globales::CampoParcAsocMuestreo, QString("Parcela Baeza 2").leftJustified(21) + "23-009-003-00096-01-00");
    parcela.Update();
    hoja->EligeTipo(2);
    hoja->ParcelaAsociada()->click();
    EXPECT_TRUE(hoja->ComboFechasAsociada()->isVisible());
    EXPECT_EQ(hoja->ComboFechasAsociada()->count(), 5);
    // The values of the associated parcel go in widgets of their own that take the place of the
    // boxes, which are hidden meanwhile.
    EXPECT_EQ(hoja->ValorAsociado(1)->text().trimmed(), QString("5"));
    EXPECT_TRUE(hoja->ValorAsociado(1)->isVisible());
    EXPECT_FALSE(hoja->Caja(1)->isVisible());
    EXPECT_FALSE(hoja->Grafico(1)->isVisible());
    GuardaCaptura(hoja.get(), "muestreos_asociada");
    // The unlock puts the sheet back on the parcel's own samplings.
    hoja->AntesDeDesbloquear();
    EXPECT_FALSE(hoja->ParcelaAsociada()->isChecked());
    EXPECT_TRUE(hoja->Caja(1)->isVisible());
    EXPECT_EQ(Caja(1), QString("2"));
}

TEST_F(HojaMuestreos, ElDialogoDeFenologiaEscribeLosEstados)
{
    // The installed dialog: the stages shown are the sampling's; the user
    // drops stage A and makes stage C the dominant one.
    const RegistroGuardado registro;
    InstalaVentana(&RegistroVentanas::Fenologia);
    QStringList recibidas;
    AlMostrarse<frmFenologia> fenologia;
    // Runs while the dialog is open, so it first records what the dialog received and only then
    // changes and accepts it.
    fenologia.Luego([&](frmFenologia &f) {
        QString marcas;
        for (int n = 1; n <= 3; ++n)
            marcas += f.chkEstado(n)->isChecked() ? '1' : '0';
        // Three check marks and the index of the dominant stage: "110|2" means that stages 1 and 2
        // are present and 2 is dominant.
        recibidas << marcas + '|' + QString::number(f.cmbEstados()->currentIndex());
        f.chkEstado(1)->setChecked(false);
        f.chkEstado(3)->setChecked(true);
        f.cmbEstados()->setCurrentIndex(3);
        f.cmdAceptar()->click();
    });
    ventana->Desbloquea();
    hoja->Barra()->Selecciona(0);  // stage A 1, stage B 2
    ventana->Desbloquea();
    QTest::mouseClick(hoja->Caja(3), Qt::LeftButton);
    EXPECT_EQ(recibidas, QStringList{"110|2"});
    // A box holds 1 for a stage that is present, 2 for the dominant one and nothing for an absent
    // one.
    EXPECT_EQ(Caja(1), QString());
    EXPECT_EQ(Caja(2), QString("1"));
    EXPECT_EQ(Caja(3), QString("2"));
    // Cancelled: the stages stay.
    QTest::mouseClick(hoja->Caja(5), Qt::LeftButton);
    EXPECT_EQ(fenologia.mostrados, 2);
    EXPECT_EQ(Caja(3), QString("2"));
}

} // namespace

// Sugar beet: the Cleonus sampling shows the trap counts since the last
// Cleonus treatment. The olive sampling type "P" stands in for type "G".
TEST_F(HojaMuestreos, ConteosDeCleonoDesdeElUltimoTratamiento)
{
    using namespace Globales;
    // The type letter is stored in more than one table, so every auxiliary table that has the
    // column is changed to keep them in agreement.
    for (const QString &t : BDAux.Tablas())
        if (BDAux.ExisteColumna(t, QStringLiteral("TIPOMUESTREO")))
            BDAux.Ejecutar(QStringLiteral("UPDATE %1 SET TIPOMUESTREO = 'G' WHERE TIPOMUESTREO = 'P'").arg(t));
    // This list is read from the tables just changed, so it is loaded again before the sheet looks
    // for type G.
    NumTiposRegistro[3] = LeeTiposMuestreos(BDAux);
    // DIAJES is the year times 1000 plus the day of the year: 2023100 is 10 April 2023, the date
    // the label must show.
    EnParcelas({QStringLiteral("UPDATE D_MUESTREOS SET TIPOMUESTREO = 'G' WHERE TIPOMUESTREO = 'P'"),
                QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CAMPAÑA, ANIO, DIAJES, TIPOMUESTREO, DATO9) "
                               "VALUES ('23-009-003-00089-01-00', 2023, 2023, 2023100, 'TRATFP1', 'Cleonus')")});
    // The crop is switched only while the type is chosen, and put back before the assertion, which
    // could otherwise leave the test early with the global still changed.
    const short cultivo = NoCultivoActual;
    NoCultivoActual = NumeroCultivo(QStringLiteral("Remolacha"));
    hoja->EligeTipo(2);
    NoCultivoActual = cultivo;
    ASSERT_EQ(hoja->Tipo(), QString("G"));
    EXPECT_TRUE(hoja->lblCleonus()->isVisible());
    EXPECT_TRUE(hoja->lblCleonus()->text().startsWith("Acumulado desde último tratamiento Cleonus: 10/04/23\n"))
        << qPrintable(hoja->lblCleonus()->text());

    hoja->EligeTipo(1);
    EXPECT_FALSE(hoja->lblCleonus()->isVisible());
}
