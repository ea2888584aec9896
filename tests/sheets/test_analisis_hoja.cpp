/*
 * Drives a real analysis sheet through its widgets, on a test window and an example olive parcel.
 * The fixture builds, shows and loads the sheet before each test, and the tests then click, type
 * and choose from lists as a user would. Results are read from the widgets, from the message texts
 * collected meanwhile and from the stored rows. Saving goes through the window's lock command,
 * which asks the sheet to save.
 */
#include "test_muestreos_entorno.h"

#include "core/diccionariocampos.h"
#include "model/camposcultivo.h"
#include "model/parcelaactual.h"
#include "platform/escritorio.h"
#include "platform/mensajes.h"
#include "sheets/frmbarraregistros.h"
#include "sheets/frmhojaanalisis.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

namespace {

class HojaAnalisis : public PruebaOlivo
{
protected:
    void SetUp() override
    {
        // The base class has to come first: the inserts and the window below need its databases
        // open.
        PruebaOlivo::SetUp();
        EnParcelas({"INSERT INTO LMR (M_ACTIVA, DESCRESIDUO, ACTUALIZADO, LMR, LMR_ALMAZARA) "
                    "VALUES ('Abamectina', 'Suma de avermectinas', '01/02/2024', 0.01, 0.02)",
                    "INSERT INTO LMR (M_ACTIVA, DESCRESIDUO, LMR) VALUES ('Spinosad', 'Spinosad A y D', 1)"});
        ventana = std::make_unique<VentanaPruebaMuestreos>(bd);
        hoja = std::make_unique<frmHojaAnalisis>(*ventana);
        ventana->hoja = hoja.get();
        hoja->Construye();
        // The call is also handed parcela, the recordset that a later test edits to name an
        // associated parcel.
        ventana->seleccion = SeleccionOlivo(bd, "23-050-003-00047-01-00", 2023, parcela);
        // Qt reports a child as visible only while its parents are shown, so without this the
        // isVisible checks would fail whatever the sheet did.
        hoja->show();
        hoja->Carga(ventana->seleccion);
    }
    void TearDown() override
    {
        // The sheet was built on the window, and the window on bd, so they are destroyed in the
        // reverse order and before the base class cleans up.
        hoja.reset();
        ventana.reset();
        PruebaOlivo::TearDown();
    }

    std::unique_ptr<VentanaPruebaMuestreos> ventana;
    std::unique_ptr<frmHojaAnalisis> hoja;
    Recordset parcela;
};

TEST_F(HojaAnalisis, AnalisisDeResiduosDispuestoYMostrado)
{
    EXPECT_EQ(hoja->Barra()->Cuenta(), 1);
    EXPECT_EQ(hoja->Barra()->cmbFechas->currentText(), QString("Nº 0001/1 Fecha 05/10/23: Residuos de plaguicidas"));
    EXPECT_EQ(hoja->Tipo(), QString("RESIDUO"));
    EXPECT_EQ(hoja->DescripcionTipo()->text(), QString("Residuos de plaguicidas"));
    EXPECT_TRUE(hoja->EnlaceLMR()->isVisible());
    // Header datum 1 is the time the record was made, 4 the laboratory.
    EXPECT_EQ(hoja->EtiquetaCabecera(1)->text(), QString(" Registro"));
    EXPECT_EQ(hoja->EtiquetaCabecera(3)->text(), QString(" Fecha de análisis"));
    EXPECT_EQ(hoja->EtiquetaCabecera(4)->text(), QString(" Laboratorio"));
    EXPECT_EQ(hoja->Campo('B', 1)->text(), QString("05/10/2023 09:00:00"));
    EXPECT_EQ(hoja->Campo('B', 4)->text(), QString("Laboratorio de ejemplo"));
    // The type has twelve value fields, whose captions take 1 to 12; caption 13 is therefore the
    // next free one.
    EXPECT_TRUE(hoja->Campo('V', 12)->isVisible());
    EXPECT_FALSE(hoja->Campo('V', 13)->isVisible());
    EXPECT_EQ(hoja->EtiquetaLibre(1)->text(), QString(" Residuo 1"));
    EXPECT_TRUE(hoja->EtiquetaLibre(13)->isVisible());  // "Z01", centred
    EXPECT_EQ(hoja->Campo('V', 1)->text(), QString("2,1"));
    EXPECT_EQ(hoja->Campo('T', 1)->text(), QString("Cobre (compuestos de) /20,00M/30,00A"));
    GuardaCaptura(hoja.get(), "analisis");

    hoja->EnlaceLMR()->setFocus();
    QTest::mouseClick(hoja->EnlaceLMR(), Qt::LeftButton);
    EXPECT_EQ(Escritorio::Abiertos().size(), 1);
}

TEST_F(HojaAnalisis, LaListaDeLimitesDeResiduosRellenaElCampo)
{
    ventana->Desbloquea();
    hoja->PulsaCampo('T', 2);
    ASSERT_TRUE(hoja->Lista()->isVisible());
    EXPECT_TRUE(hoja->InfoLMR()->isVisible());
    QStringList entradas;
    for (int i = 0; i < hoja->Lista()->count(); ++i)
        entradas << hoja->Lista()->item(i)->text();
    // Limits are written with two decimals and a comma: 0.01 and 0.02 become "0,01M" and "0,02A".
    // Spinosad was inserted without LMR_ALMAZARA, so its single limit stands without a letter.
    EXPECT_EQ(entradas, (QStringList{"(Sin dato - Borrar dato)", "(Añadir-Modificar dato)", "Abamectina /0,01M/0,02A",
                                     "Spinosad /1,00"}));
    // Rows 0 and 1 are commands, so row 2 is the first substance. Selecting it shows its residue
    // definition, and Return then writes the entry into the field and closes the list.
    hoja->Lista()->setCurrentRow(2);
    EXPECT_EQ(hoja->DescResiduo()->text(), QString("Suma de avermectinas"));
    GuardaCaptura(hoja.get(), "analisis_lmr");
    QTest::keyClick(hoja->Lista(), Qt::Key_Return);
    EXPECT_FALSE(hoja->Lista()->isVisible());
    EXPECT_EQ(hoja->Campo('T', 2)->text(), QString("Abamectina /0,01M/0,02A"));

    // Esc leaves the field as it was; the clearing entry empties it.
    hoja->PulsaCampo('T', 2);
    QTest::keyClick(hoja->Lista(), Qt::Key_Escape);
    EXPECT_EQ(hoja->Campo('T', 2)->text(), QString("Abamectina /0,01M/0,02A"));
    hoja->PulsaCampo('T', 2);
    hoja->Lista()->setCurrentRow(0);
    hoja->EligeEntradaLista();
    EXPECT_TRUE(hoja->Campo('T', 2)->text().isEmpty());

    // A crop with a species datum and no species asks for it.
    Globales::NoDatoEspecie = 39;  // empty in this parcel
    hoja->PulsaCampo('T', 2);
    EXPECT_EQ(TomaTextosMostrados(), QStringList{"Debe rellenar el dato ESPECIE en la ficha de datos parcela"});
    EXPECT_FALSE(hoja->Lista()->isVisible());
    // This global outlives the test, so it is set back for those that follow in the same process.
    Globales::NoDatoEspecie = 0;
}

TEST_F(HojaAnalisis, GuardarRechazaUnPrimerDatoDeCabeceraVacio)
{
    ventana->Desbloquea();
    hoja->Campo('B', 1)->clear();
    hoja->Campo('B', 2)->setText("EJ-9");
    hoja->Campo('V', 1)->clear();
    // The text is sent as keystrokes so that the field filters it as it does a user's typing: "a"
    // and "-" are dropped, and the comma stays.
    QTest::keyClicks(hoja->Campo('V', 1), "1a-,5");
    EXPECT_EQ(hoja->Campo('V', 1)->text(), QString("1,5"));
    // Locking succeeds although header datum 1 is empty: the sheet reports it, puts the stored
    // text back and saves the rest.
    ASSERT_TRUE(ventana->Bloquea());
    EXPECT_EQ(TomaTextosMostrados(), QStringList{"El dato  Registro diferencia análisis del mismo tipo y fecha\ry no puede "
                                       "estar vacío"});
    EXPECT_EQ(hoja->Campo('B', 1)->text(), QString("05/10/2023 09:00:00"));
    EXPECT_EQ(Filas("SELECT DATOB1, DATOB2, DATOV1 FROM D_ANALISIS WHERE CODIGOPT = '23-050-003-00047-01-00' AND "
                    "CAMPAÑA = 2023"),
              QStringList{"05/10/2023 09:00:00|EJ-9|1,5"});
}

TEST_F(HojaAnalisis, ParcelaDeAguaAsociada)
{
    // With no datum number for the associated parcel, the field name built below would be DATO0.
    ASSERT_GT(Globales::NoDatosParcAsociadas[1], 0);
    hoja->OpcionAsociada(1)->click();
    EXPECT_EQ(hoja->Barra()->Cuenta(), 0);  // no associated water parcel
    // One whose latest water analysis is of 2024.
    parcela.Edit();
    // The datum holds a description padded with blanks to 21 characters and then the parcel key,
    // so the key starts at position 21.
    parcela.SetField(QString("DATO%1").arg(Globales::NoDatosParcAsociadas[1]),
                     QString("Parcela Jaén 2").leftJustified(21) + "23-050-003-00054-01-00");
    parcela.Update();
    EnParcelas({"INSERT INTO D_ANALISIS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, DIAJUL, DIAJES, "
                "TIPOMUESTREO, DATOB1) VALUES ('23-050-003-00054-01-00', '23', '050', '003-00054-01-00', 2021, 2021, "
                "50, 2021050, 'AGUA', 'a')",
                "INSERT INTO D_ANALISIS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, DIAJUL, DIAJES, "
                "TIPOMUESTREO, DATOB1) VALUES ('23-050-003-00054-01-00', '23', '050', '003-00054-01-00', 2024, 2024, "
                "60, 2024060, 'AGUA', 'b')"});
    // The option is already checked, but a click on a checked radio button still emits clicked, so
    // the sheet can look up the parcel just written. Of the analyses of 2021 and 2024 it shows the
    // later, although the selection is of 2023.
    hoja->OpcionAsociada(1)->click();
    EXPECT_EQ(hoja->Barra()->Cuenta(), 1);
    EXPECT_EQ(hoja->Campo('B', 1)->text(), QString("b"));
    EXPECT_EQ(hoja->Tipo(), QString("AGUA"));
    // Before unlocking, the sheet returns to option 0, the selected parcel's own analyses, so
    // edits do not land on the associated parcel's record.
    hoja->AntesDeDesbloquear();
    EXPECT_TRUE(hoja->OpcionAsociada(0)->isChecked());
    EXPECT_EQ(hoja->Tipo(), QString("RESIDUO"));
}

} // namespace
