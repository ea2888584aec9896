/*
 * Works the header editing window as a user would and compares the three header lines and the
 * height that come back. The fixture owns those values, and Edita opens the window on them through
 * the window registry. The steps handed to Edita press actions and fill boxes found by object
 * name. A test that checks the result presses its own exit, while the others end with the window
 * still open. Answers to message boxes and file dialogs are set before the action that asks for
 * them.
 */
#include "entornoprueba.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/registroventanas.h"
#include "graph/ficherosgrafica.h"
#include "graph/frmcabecera.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class FrmCabecera : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        InstalaVentanas();
        for (int m = 0; m < 3; ++m) {
            // Initialisation comes first and the text after it, so the window receives three
            // different texts and a line returned in the wrong place shows.
            IniciaCabecera(lineas[m]);
            lineas[m].Tex = QStringLiteral("Original %1").arg(m + 1);
        }
    }
    // An accepted edit lands in the fixture's own lineas and alto, which the test reads
    // afterwards. The returned short is 1 for an accepted edit and 0 for one given up.
    short Edita(const std::function<void(frmCabecera &)> &pasos)
    {
        return EnVentana<frmCabecera>(
            [this] { return Ventanas().EdicionCabecera(alto, lineas[0], lineas[1], lineas[2]); }, pasos);
    }
    static void Pulsa(frmCabecera &w, const char *nombre) { w.findChild<QAction *>(nombre)->trigger(); }
    static void Escribe(frmCabecera &w, const char *linea, const QString &texto)
    {
        auto *cmb = w.findChild<QComboBox *>("cmbTitulos");
        // One text box serves the three lines, so the line has to be chosen before its text is
        // written.
        cmb->setCurrentIndex(cmb->findText(QString::fromUtf8(linea)));
        w.findChild<QLineEdit *>("txtTitulo")->setText(texto);
    }

    std::array<Cabecera, 3> lineas{};
    short alto = 62;
};

} // namespace

// Cancelar, "No" to the leave question and the close box all give 0 and
// leave the caller's lines and height alone.
TEST_F(FrmCabecera, CancelarDejaLasLineasYLaAltura)
{
    const std::function<void(frmCabecera &)> salidas[] = {
        [](frmCabecera &w) { w.findChild<QPushButton *>("cmdCancelar")->click(); },
        [](frmCabecera &w) {
            Mensajes::Responde(Mensajes::vbNo);
            Pulsa(w, "Salir");
        },
        [](frmCabecera &w) { w.close(); },
    };
    // The passes share the fixture without a reset, so a change leaked by one exit would also
    // spoil the next pass.
    for (const auto &salida : salidas) {
        const short r = Edita([&](frmCabecera &w) {
            Escribe(w, "Arriba", "Cambiada");
            Pulsa(w, "CabeAume");
            salida(w);
        });
        EXPECT_EQ(r, 0);
        EXPECT_EQ(lineas[0].Tex, "Original 1");
        EXPECT_EQ(alto, 62);
    }
}

TEST_F(FrmCabecera, AceptarDevuelveLineasYAlturaConSusLimites)
{
    // From 198 one step of 5 reaches 203. The second press would give 208 and is refused, so 203
    // stays.
    alto = 198;
    const short r = Edita([](frmCabecera &w) {
        EXPECT_EQ(w.findChild<QLineEdit *>("txtTitulo")->text(), "Original 1");
        Pulsa(w, "CabeAume");
        EXPECT_EQ(w.Altura(), 203);
        Pulsa(w, "CabeAume");
        EXPECT_EQ(w.Altura(), 203);
        Escribe(w, "Centro", "Parcela del centro");
        w.findChild<QRadioButton *>("optJust3")->click();
        Escribe(w, "Abajo", "Pie");
        Pulsa(w, "mnuJust1");
        // The menu leaves the option buttons as they were.
        EXPECT_TRUE(w.findChild<QRadioButton *>("optJust2")->isChecked());
        Mensajes::Responde(Mensajes::vbYes);
        Pulsa(w, "Salir");
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(alto, 203);
    EXPECT_EQ(lineas[0].Tex, "Original 1");
    // The names do not follow the array order: "Centro" comes back in lineas[2] and "Abajo" in
    // lineas[1].
    EXPECT_EQ(lineas[2].Tex, "Parcela del centro");
    EXPECT_EQ(lineas[2].JustifTex, 3);
    EXPECT_EQ(lineas[1].Tex, "Pie");
    EXPECT_EQ(lineas[1].JustifTex, 1);

    // The lower end: 52 - 5 = 47, and the next press, which would give 42, changes nothing.
    alto = 52;
    Edita([](frmCabecera &w) {
        Pulsa(w, "CabeDism");
        EXPECT_EQ(w.Altura(), 47);
        Pulsa(w, "CabeDism");
        EXPECT_EQ(w.Altura(), 47);
        Pulsa(w, "Borrar");
        for (const Cabecera &c : w.Lineas()) {
            EXPECT_EQ(c.Tex, "");
            EXPECT_EQ(c.JustifTex, 2);
            EXPECT_EQ(c.ColorTex, 0);
            EXPECT_EQ(c.Fuent.Nombre_F, "MS Sans Serif");
            EXPECT_EQ(c.Fuent.Tamaño_F, 8);
        }
        EXPECT_EQ(w.findChild<QComboBox *>("cmbTitulos")->currentText(), "Arriba");
        EXPECT_EQ(w.findChild<QPushButton *>("cmdFont")->text(), "Fuente");
        EXPECT_EQ(w.findChild<QPushButton *>("cmdColor")->text(), "Color");
    });
}

TEST_F(FrmCabecera, FicherosDeCabecera)
{
    const QString ruta = Ruta("cabecera.CBP");
    const QString dos = Ruta("dos.CBP");
    const QString roto = Ruta("roto.CBP");
    QFile f(dos);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\"ver1\"\r\n2\r\n\"Uno del fichero\"\r\n255,1\r\n\"Arial\",12,#TRUE#,#FALSE#\r\n"
            "\"Dos del fichero\"\r\n0,3\r\n\"Arial\",9,#FALSE#,#FALSE#\r\n");
    f.close();
    QFile r(roto);
    ASSERT_TRUE(r.open(QIODevice::WriteOnly));
    // Three lines are announced but the file ends after the first text, so the load has to be
    // refused whole.
    r.write("\"ver2\"\r\n3\r\n\"Sólo una\"\r\n");
    r.close();
    Edita([&](frmCabecera &w) {
        Escribe(w, "Arriba", "Con \"comillas\", y coma");
        Pulsa(w, "CabeAume");
        // A file name with a wildcard is answered here, and the save must write no file under it.
        DialogoArchivo::RespondeRuta(Ruta("*.CBP"));
        Pulsa(w, "Save");
        EXPECT_FALSE(QFile::exists(Ruta("*.CBP")));
        DialogoArchivo::RespondeRuta(ruta);
        Pulsa(w, "Save");
        Pulsa(w, "Borrar");
        Pulsa(w, "CabeDism");
        // The height goes 62 + 5 = 67 when saved, then 62 and 57 with the two presses down. The
        // refused file has to leave 57, and the good one brings 67 back.
        Pulsa(w, "CabeDism");

        DialogoArchivo::RespondeRuta(roto);
        Pulsa(w, "Load");
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_TRUE(Mensajes::Mostrados()[0].texto.startsWith("El fichero no es una cabecera"));
        EXPECT_EQ(w.Lineas()[0].Tex, "");
        EXPECT_EQ(w.Altura(), 57);

        DialogoArchivo::RespondeRuta(ruta);
        Pulsa(w, "Load");
        EXPECT_EQ(w.Lineas()[0].Tex, "Con \"comillas\", y coma");
        EXPECT_EQ(w.Lineas()[1].Tex, "Original 2");
        EXPECT_EQ(w.Altura(), 67);

        // Two lines and no height: line 3 and the height stay.
        DialogoArchivo::RespondeRuta(dos);
        Pulsa(w, "Load");
        EXPECT_EQ(w.Lineas()[0].Tex, "Uno del fichero");
        EXPECT_EQ(w.Lineas()[0].Fuent.Tamaño_F, 12);
        EXPECT_EQ(w.Lineas()[1].JustifTex, 3);
        EXPECT_EQ(w.Lineas()[2].Tex, "Original 3");
        EXPECT_EQ(w.Altura(), 67);
        EXPECT_EQ(w.findChild<QLineEdit *>("txtTitulo")->text(), "Uno del fichero");

        w.resize(900, 400);
        if (qEnvironmentVariableIsSet("PARVEL_PNG"))
            w.grab().save(qEnvironmentVariable("PARVEL_PNG") + "/frmcabecera.png");
    });
}
