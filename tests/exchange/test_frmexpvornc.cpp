/*
 * Drives the dialog that asks for a VORN code and checks the text it returns: "0" for a new
 * station, eight digits for a code, or an empty string when it is closed. A test hands over a call
 * that opens the dialog and a lambda of steps that runs on it while it is open, then compares the
 * result. The code is made of the province, two digits taken from the current crop or the species,
 * and four typed digits. The current crop is global state, so tests that change it must put it
 * back, and the list of shown messages has to be emptied before the step whose messages are
 * checked.
 */
#include "capturas.h"
#include "cultivoprueba.h"
#include "mensajesmostrados.h"
#include "solapes.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/cultivoactual.h"
#include "bdprueba_comun.h"
#include "core/registroventanas.h"
#include "exchange/frmexpvornc.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The shipped network codes: the olive's is 02, the orange's (a citrus
// species) 40.
class FrmExpVORNc : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"), false);
        // A fatal failure inside AbreCultivo only leaves that function, so it has to be tested
        // here before going on without a crop database.
        if (HasFatalFailure())
            return;
        InstalaVentanas();
    }
    void TearDown() override
    {
        // One test switches the global crop number to 4; the olive is put back before the base
        // class cleans up, whatever the test did.
        Globales::NoCultivoActual = 2;
        EntornoCultivo::TearDown();
    }
    // Opens the dialog through the registry with the province fixed at 23 and returns what it
    // gives back. pasos must end by accepting or closing.
    QString Codigo(const QString &previo, const QString &especie, std::function<void(frmExpVORNc &)> pasos)
    {
        return EnVentana<frmExpVORNc>([&] { return Ventanas().ExpVORNc("23", previo, especie); }, std::move(pasos));
    }
};

TEST_F(FrmExpVORNc, AltaDeEstacionOCodigoDelGestor)
{
    // Without a code: a new station.
    EXPECT_EQ(Codigo("", "", [](frmExpVORNc &w) {
                  EXPECT_EQ(w.windowTitle(), "Introducción Código VORN");
                  EXPECT_TRUE(w.optModo(0)->isChecked());
                  EXPECT_EQ(w.lblCod1()->text(), "0");
                  EXPECT_TRUE(w.txtCod2()->isReadOnly());
                  EXPECT_FALSE(w.lblCodActual()->isVisibleTo(&w));
                  EXPECT_TRUE(Solapes(&w, &w).isEmpty());
                  GuardaCaptura(w, "frmExpVORNc");
                  w.cmdAceptar()->click();
              }),
              "0");
    // With one: the province and crop codes, the current code shown and its
    // four digits offered again.
    EXPECT_EQ(Codigo("23020001", "", [](frmExpVORNc &w) {
                  EXPECT_TRUE(w.optModo(1)->isChecked());
                  EXPECT_EQ(w.lblCod1()->text(), "2302");
                  EXPECT_EQ(w.txtCod2()->text(), "0001");
                  EXPECT_TRUE(w.lblCodActual()->isVisibleTo(&w));
                  EXPECT_EQ(w.lblCodActual()->text(), "Código actual: 23020001");
                  EXPECT_TRUE(Solapes(&w, &w).isEmpty());
                  GuardaCaptura(w, "frmExpVORNc_codigo");
                  // The box was filled with 0001, so it is emptied before typing. The letter in
                  // "12a3" is dropped, which leaves 123: with 2302 that is seven digits, so
                  // accepting is refused and the window stays open.
                  w.txtCod2()->clear();
                  QTest::keyClicks(w.txtCod2(), "12a3");
                  EXPECT_EQ(w.txtCod2()->text(), "123");
                  Mensajes::LimpiaGuion();
                  w.cmdAceptar()->click();
                  EXPECT_EQ(TextosMostrados(), QStringList{"El código VORN debe tener 8 dígitos. "});
                  EXPECT_TRUE(w.isVisible());
                  // Only one more digit fits: 123 takes the 4, and the 5 is dropped.
                  QTest::keyClicks(w.txtCod2(), "45");
                  EXPECT_EQ(w.txtCod2()->text(), "1234");
                  w.cmdAceptar()->click();
              }),
              "23021234");
    // Changing to a new station and back empties the typed part.
    EXPECT_EQ(Codigo("23020001", "", [](frmExpVORNc &w) {
                  QTest::keyClicks(w.txtCod2(), "9999");
                  w.optModo(0)->click();
                  w.optModo(1)->click();
                  EXPECT_TRUE(w.txtCod2()->text().isEmpty());
                  // Closing returns an empty string, not the code the dialog was opened with, so a
                  // caller can tell it from an accepted answer.
                  w.close();
              }),
              "");
}

TEST_F(FrmExpVORNc, SinEspecieOSinCodigoDeCultivoNoSeAbre)
{
    // The same object serves all the openings below, so anything left over from an earlier one
    // would show in a later result.
    frmExpVORNc w;
    // With crop 4 the two digits come from the species passed in and not from the crop itself, so
    // a blank or unknown species leaves no code to build.
    Globales::NoCultivoActual = 4;
    struct Caso {
        const char *especie, *mensaje;
    } casos[] = {{"   ", "Debe rellenar antes el dato 'Especie' para esta parcela"},
                 {"NARANJO ", "No se encuentra el código de cultivo VORN"}};
    for (const Caso &c : casos) {
        Mensajes::LimpiaGuion();
        // No steps are supplied here: the refusal has to return by itself, with an empty string,
        // before there is a window to wait for.
        EXPECT_EQ(w.Mostrar("46", "", c.especie), "");
        EXPECT_EQ(TextosMostrados(), QStringList{c.mensaje});
    }
    // The species is looked up as it stands, blanks included.
    EXPECT_EQ(EnVentana<frmExpVORNc>([&] { return w.Mostrar("46", "x", "NARANJO"); },
                                     [](frmExpVORNc &d) {
                                         EXPECT_EQ(d.lblCod1()->text(), "4640");
                                         QTest::keyClicks(d.txtCod2(), "0007");
                                         d.cmdAceptar()->click();
                                     }),
              "46400007");
    // A code of another province is shown, not offered.
    EXPECT_EQ(EnVentana<frmExpVORNc>([&] { return w.Mostrar("46", "23400005", "NARANJO"); },
                                     [](frmExpVORNc &d) {
                                         EXPECT_EQ(d.lblCodActual()->text(), "Código actual: 23400005");
                                         EXPECT_TRUE(d.txtCod2()->text().isEmpty());
                                         d.close();
                                     }),
              "");
    // A later opening closed with the close box gives nothing, not the last code.
    EXPECT_EQ(EnVentana<frmExpVORNc>([&] { return w.Mostrar("46", "", "NARANJO"); },
                                     [](frmExpVORNc &d) { d.close(); }),
              "");
}

// The message says eight digits: four typed digits that do not make eight
// in all, or a pasted letter, are refused like three digits.
TEST_F(FrmExpVORNc, ElCodigoTieneOchoDigitos)
{
    // Tries one province and one typed part and returns the messages shown on accepting. The text
    // is set by program because keystrokes would lose the letter. The refusal leaves the window
    // open, so it has to be cancelled, after the messages have been read.
    const auto prueba = [&](const QString &provincia, const QString &tecleado) {
        QStringList mensajes;
        EnVentana<frmExpVORNc>([&] { return Ventanas().ExpVORNc(provincia, "x", ""); },
                               [&](frmExpVORNc &w) {
                                   w.txtCod2()->setText(tecleado);
                                   Mensajes::LimpiaGuion();
                                   w.cmdAceptar()->click();
                                   mensajes = TextosMostrados();
                                   EXPECT_TRUE(w.isVisible());
                                   w.cmdCancelar()->click();
                               });
        return mensajes;
    };
    // 4, 02 and 1234 make seven digits although the typed part is complete.
    EXPECT_EQ(prueba("4", "1234"), QStringList{"El código VORN debe tener 8 dígitos. "});
    // 23, 02 and 12a4 make eight characters, but one is a letter, so counting the length alone
    // would let it through.
    EXPECT_EQ(prueba("23", "12a4"), QStringList{"El código VORN debe tener 8 dígitos. "});
}

} // namespace

namespace {

// The species datum of the parcels of a shipped example.
QStringList VORNcEspeciesDelEjemplo(const QString &ejemplo, const QString &columna, const QString &destino)
{
    // Works on a writable copy, so the shipped example is not opened itself. A failed copy or
    // opening gives an empty list, which the caller notices by its count of cases.
    QStringList r;
    if (!CopiaEscribible(QDir(CarpetaProgramaConstruida()).filePath(ejemplo), destino))
        return r;
    BDatos e;
    if (e.Abrir(destino, QString()) != 1)
        return r;
    r = FilasTexto(e, "SELECT DISTINCT " + columna + " FROM D_PARCELAS");
    e.Cerrar();
    return r;
}

} // namespace

// Every crop of the network opens the dialog on the shipped codes: the
// crop's key, or in citrus and vegetables the species of the examples'
// parcels, gives the two digits after the province.
TEST_F(FrmExpVORNc, CadaCultivoDeLaRedTieneSuCodigo)
{
    // For most crops especie stays empty and codigo is known at once; for 4 and 10 the species is
    // read first and the code filled in later.
    struct Caso {
        short cultivo;
        QString especie, codigo;
    };
    QList<Caso> casos;
    // The crop number padded to two digits follows the province: 2 gives 4102. Crops 4 and 10 are
    // left out because their cases come from the examples below.
    for (short n = 0; n < Globales::NumCultivos; ++n)
        if (n != 4 && n != 10)
            casos.append({n, QString(), QStringLiteral("41%1").arg(n, 2, 10, QLatin1Char('0'))});
    for (const QString &e : VORNcEspeciesDelEjemplo("PVLCitri.ejp", "DATO20", Ruta("citricos.ejp")))
        casos.append({4, e, QString()});
    for (const QString &e : VORNcEspeciesDelEjemplo("PVLHorti.ejp", "DATO21", Ruta("horticolas.ejp")))
        casos.append({10, e, QString()});
    // Holds when the two examples give two species between them, one case for each crop skipped
    // above. It also guards the indexing from the end that follows.
    ASSERT_EQ(casos.size(), Globales::NumCultivos);
    EXPECT_EQ(casos[Globales::NumCultivos - 2].especie, "NARANJO");
    EXPECT_EQ(casos[Globales::NumCultivos - 1].especie, "TOMATE");
    casos[Globales::NumCultivos - 2].codigo = "4140";
    casos[Globales::NumCultivos - 1].codigo = "4160";
    for (const Caso &c : casos) {
        FijaCultivo(c.cultivo, ClaveCultivoN(c.cultivo));
        QString etiqueta;
        Mensajes::LimpiaGuion();
        const QString r = EnVentana<frmExpVORNc>([&] { return Ventanas().ExpVORNc("41", "", c.especie); },
                                                 [&](frmExpVORNc &w) {
                                                     // Without a previous code the dialog opens as a new
                                                     // station with the box read-only, so code mode must
                                                     // be chosen before typing.
                                                     w.optModo(1)->click();
                                                     etiqueta = w.lblCod1()->text();
                                                     QTest::keyClicks(w.txtCod2(), "0003");
                                                     w.cmdAceptar()->click();
                                                 });
        EXPECT_EQ(TextosMostrados(), QStringList{}) << c.cultivo;
        EXPECT_EQ(etiqueta, c.codigo) << c.cultivo;
        EXPECT_EQ(r, c.codigo + "0003") << c.cultivo;
    }
    // The loop leaves its last crop as the current one; this puts the olive back, key included,
    // where TearDown sets just the number.
    FijaCultivo(2, QStringLiteral("Olivo"));
}
