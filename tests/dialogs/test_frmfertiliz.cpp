/*
 * Tests the fertiliser richness dialog, which turns a dose and N-P-K percentages into nutrient
 * units, and the calculation, checking and text functions behind it. The plain tests call those
 * functions directly. The fixture tests pass a line of 21 strings and the application form by
 * reference through the registry, drive the dialog, and check what acceptance writes back and what
 * cancelling leaves alone. Numbers are read and written with the global decimal separator, so it
 * is set to a comma before any of them runs. Scripted replies must likewise be queued before the
 * dialog asks.
 */
#include "capturas.h"
#include "entornoprueba.h"
#include "mensajesmostrados.h"
#include "teclado.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/constantes.h"
#include "core/registroventanas.h"
#include "dialogs/frmfertiliz.h"
#include "dialogs/riquezafertilizante.h"
#include "platform/mensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace {

using Datos = std::array<QString, 21>;

// Builds a line with dose, richness and unit in slots 6, 14 and 17. The pairs in otros are written
// last, so they can fill any other slot or replace one of these three; their numbers must stay
// below 21.
Datos Linea(const QString &dosis, const QString &riqueza, const QString &unidad,
            std::initializer_list<std::pair<int, QString>> otros = {})
{
    Datos d;
    d[6] = dosis;
    d[14] = riqueza;
    d[17] = unidad;
    for (const auto &[n, v] : otros)
        d[size_t(n)] = v;
    return d;
}

class Riqueza : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        Globales::SepDecimal = QStringLiteral(",");
        // Sets up the scripted message boxes, so that questions take their answers from Responde
        // and the texts shown can be checked afterwards.
        Mensajes::InstalaGuion();
        InstalaVentanas();
    }
    void TearDown() override
    {
        Ventanas() = RegistroVentanas();
        EntornoPrueba::TearDown();
    }
    // Opens the dialog through the program's registry; the steps end it.
    short Abre(Datos &datos, QString &riego, std::function<void(frmFertiliz &)> pasos)
    {
        AlAbrir([pasos](QDialog *d) {
            auto *f = qobject_cast<frmFertiliz *>(d);
            ASSERT_NE(f, nullptr);
            pasos(*f);
            // Ends a dialog that the steps left open, as after a refused acceptance or in Captura.
            // Cancelar asks nothing, so no extra reply is needed.
            if (f->isVisible())
                f->cmdCancelar()->click();
        });
        return Ventanas().Fertiliz(datos, riego);
    }
    // The label text ends in a blank after the number, as in "30 ", and expected values must
    // include it.
    static QString Uf(frmFertiliz &f, int i) { return f.lblNPKuf(i)->text(); }
};

} // namespace

TEST(RiquezaFertilizante, UnidadesYPorcentajes)
{
    Globales::SepDecimal = QStringLiteral(",");
    // Units are dose times percentage over 100, rounded to two decimals: 333 at 7,5 is 24,975 and
    // gives "24,98". A tiny product still counts as a number, "0", whereas an empty or malformed
    // dose such as "2a" gives no value at all.
    struct Unidad {
        const char *dosis, *porcentaje;
        std::optional<QString> uf;
    };
    for (const Unidad &c : {Unidad{"200", "15", QStringLiteral("30")}, Unidad{"333", "7,5", QStringLiteral("24,98")},
                            Unidad{"0,5", "0,5", QStringLiteral("0")}, Unidad{"1", "0,625", QStringLiteral("0,01")},
                            Unidad{"", "15", std::nullopt}, Unidad{"200", "", std::nullopt},
                            Unidad{"2a", "15", std::nullopt}})
        EXPECT_EQ(UnidadFertilizante(QString::fromUtf8(c.dosis), QString::fromUtf8(c.porcentaje)), c.uf)
            << c.dosis << " " << c.porcentaje;

    // The reverse calculation, unit over dose times 100, keeps to steps of one half, but not by
    // plain nearest rounding: 49,6 of 400 is 12,4 and gives 12, while 49,9 is 12,475 and gives
    // 12,5. A result over 100 or a zero dose gives an empty text, yet a dose of letters gives "0".
    struct Porcentaje {
        const char *dosis, *unidad, *porcentaje;
    };
    for (const Porcentaje &c : {Porcentaje{"400", "60", "15"}, Porcentaje{"400", "50", "12,5"},
                                Porcentaje{"400", "49,6", "12"}, Porcentaje{"400", "49,9", "12,5"},
                                Porcentaje{"400", "500", ""}, Porcentaje{"0", "60", ""},
                                Porcentaje{"400", "400", "100"}, Porcentaje{"abc", "60", "0"}})
        EXPECT_EQ(PorcentajeDeUnidad(QString::fromUtf8(c.dosis), QString::fromUtf8(c.unidad)),
                  QString::fromUtf8(c.porcentaje))
            << c.dosis << " " << c.unidad;
}

TEST(RiquezaFertilizante, ComprobacionesAlAceptar)
{
    Globales::SepDecimal = QStringLiteral(",");
    // The npk values are corrected in place, one by one, until a check fails. In {"ab", "200", ""}
    // the letters have already become 0 when 200 is refused, and the blank after it stays blank.
    // The total is limited to 100 inclusive: 60 + 30 + 20 is refused and 100 + 0 + 0 passes. A
    // lone comma in an element counts as no number and is let through.
    struct Caso {
        std::array<QString, 3> npk;
        QString elemento;  // the value of Hierro
        bool unidad;
        QString mensaje;
        std::array<QString, 3> despues;
    };
    const QString suma = QStringLiteral("La suma de los % de NPK suman más de 100");
    const QString mayor = QStringLiteral("Los % de N-P-K no pueden superar el 100%");
    for (const Caso &c : {
             Caso{{"15", "15", "15"}, "", true, "", {"15", "15", "15"}},
             Caso{{"60", "30", "20"}, "", true, suma, {"60", "30", "20"}},
             Caso{{"100", "0", "0"}, "", true, "", {"100", "0", "0"}},
             Caso{{"12,5", "", "x"}, "", true, "", {"12,5", "0", "0"}},
             Caso{{"101", "", ""}, "", true, mayor, {"101", "", ""}},
             Caso{{"ab", "200", ""}, "", true, mayor, {"0", "200", ""}},
             Caso{{"5", "5", "5"}, "101", true, "El % de %  Fe (Hierro) no puede superar el 100%", {"5", "5", "5"}},
             Caso{{"5", "5", "5"}, ",", true, "", {"5", "5", "5"}},
             Caso{{"5", "5", "5"}, "1", false, "Debe indicar las unidades (Kg ó L) para la dosis", {"5", "5", "5"}},
         }) {
        std::array<QString, 3> npk = c.npk;
        std::array<QString, 11> elementos;
        // Row 4 is iron, the element named in the expected message.
        elementos[4] = c.elemento;
        int icono = 0;
        EXPECT_EQ(CompruebaRiqueza(npk, elementos, c.unidad, icono), c.mensaje) << c.npk[0].toStdString();
        EXPECT_EQ(npk, c.despues) << c.npk[0].toStdString();
        // The icon matters only when there is a message: a missing unit is shown as information, a
        // bad percentage as a warning.
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(icono, c.unidad ? Mensajes::vbExclamation : Mensajes::vbInformation);
        }
    }
}

TEST(RiquezaFertilizante, TextosDeElementos)
{
    Globales::SepDecimal = QStringLiteral(",");
    // One-letter symbols are padded with a blank to the width of two-letter ones, and the saved
    // texts do the same, as in "S =2".
    EXPECT_EQ(EtiquetaElemento(1), QStringLiteral("%  Ca (Calcio)"));
    EXPECT_EQ(EtiquetaElemento(3), QStringLiteral("%  S  (Azufre)"));
    EXPECT_EQ(EtiquetaElemento(9), QStringLiteral("%  B  (Boro)"));

    // Each entry goes to its row by symbol, whichever text it came in.
    std::array<QString, 11> v = LeeElementos(QStringLiteral("Fe=1/S =2/Xx=9"), QStringLiteral("Ca=2/B =0,2"));
    EXPECT_EQ(v[4], QStringLiteral("1"));
    EXPECT_EQ(v[3], QStringLiteral("2"));
    EXPECT_EQ(v[1], QStringLiteral("2"));
    EXPECT_EQ(v[9], QStringLiteral("0,2"));
    // The two row ranges match the two texts of the line: rows 1 to 3 go to slot 15 and rows 4 to
    // 10 to slot 16.
    EXPECT_EQ(TextoElementos(v, 1, 3), QStringLiteral("Ca=2/S =2"));
    EXPECT_EQ(TextoElementos(v, 4, 10), QStringLiteral("Fe=1/B =0,2"));
    // Zero, blank and no-number values are left out.
    v[1] = QStringLiteral("0");
    v[3] = QStringLiteral(" ");
    v[4] = QStringLiteral(",");
    EXPECT_EQ(TextoElementos(v, 1, 3), QString());
    EXPECT_EQ(TextoElementos(v, 4, 10), QStringLiteral("B =0,2"));

    // Blanks around each part are trimmed, and parts that are absent come back empty instead of as
    // 0.
    EXPECT_EQ(PartesRiqueza(QStringLiteral(" 15 - 5-10")), (std::array<QString, 3>{"15", "5", "10"}));
    EXPECT_EQ(PartesRiqueza(QStringLiteral("15")), (std::array<QString, 3>{"15", "", ""}));
    EXPECT_EQ(PartesRiqueza(QString()), (std::array<QString, 3>{}));
    EXPECT_EQ(TextoRiqueza({"15", "0", "7,5"}), QStringLiteral("15-0-7,5"));
}

TEST_F(Riqueza, UnidadesCalculadasYAceptacion)
{
    // Iron starts in slot 15 on purpose: it is shown in its own row and saved in slot 16, where
    // its row belongs.
    Datos d = Linea(QStringLiteral("200"), QStringLiteral("15-15-15"), QStringLiteral("Kg/Ha"),
                    {{2, QStringLiteral("Foliar")}, {15, QStringLiteral("Fe=1/S =2")}, {18, QStringLiteral("1,2")},
                     {19, QStringLiteral("40")}});
    QString riego = QStringLiteral("Foliar");
    const short r = Abre(d, riego, [](frmFertiliz &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Fertilización: Riqueza"));
        EXPECT_EQ(f.txtDosis()->text(), QStringLiteral("200"));
        EXPECT_EQ(f.cmbUids()->currentText(), QStringLiteral("Kg/Ha"));
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(f.txtNPKoo(i)->text(), QStringLiteral("15"));
            EXPECT_EQ(Uf(f, i), QStringLiteral("30 "));
        }
        EXPECT_EQ(f.txtMicro(4)->text(), QStringLiteral("1"));
        EXPECT_EQ(f.txtMicro(3)->text(), QStringLiteral("2"));
        EXPECT_TRUE(f.optFertirrig()->isVisible());
        // The form "Foliar" offers the fertigation option without marking it, so its frame stays
        // hidden.
        EXPECT_FALSE(f.optFertirrig()->isChecked());
        EXPECT_FALSE(f.fraFertirrig()->isVisible());
        // Typed changes recompute; a wiped dose empties the units.
        f.txtNPKoo(2)->clear();
        // The point typed here turns into the decimal comma, and 7,5 % of 200 gives the 15 units
        // expected below.
        Teclea(f.txtNPKoo(2), QStringLiteral("7.5"));
        EXPECT_EQ(f.txtNPKoo(2)->text(), QStringLiteral("7,5"));
        EXPECT_EQ(Uf(f, 2), QStringLiteral("15 "));
        f.txtNPKoo(3)->clear();
        EXPECT_EQ(Uf(f, 3), QString());
        Teclea(f.txtMicro(6), QStringLiteral("0,3"));
        // A zero element is not written, which leaves slot 15 empty after the acceptance.
        f.txtMicro(3)->setText(QStringLiteral("0"));
        f.cmdAceptar()->click();
        EXPECT_FALSE(f.isVisible());
    });
    ASSERT_EQ(r, 1);
    EXPECT_EQ(d[14], QStringLiteral("15-7,5-0"));
    EXPECT_EQ(d[7], QStringLiteral("30"));
    EXPECT_EQ(d[8], QStringLiteral("15"));
    // The third percentage was left blank; accepting turns it into 0, both in the richness text
    // and in its units.
    EXPECT_EQ(d[9], QStringLiteral("0"));
    EXPECT_EQ(d[15], QString());
    EXPECT_EQ(d[16], QStringLiteral("Fe=1/Cu=0,3"));
    EXPECT_EQ(d[17], QStringLiteral("Kg/Ha"));
    // Without fertigation slots 2, 18 and 19 stay as they came.
    EXPECT_EQ(d[2], QStringLiteral("Foliar"));
    EXPECT_EQ(d[18], QStringLiteral("1,2"));
    EXPECT_EQ(d[19], QStringLiteral("40"));
    EXPECT_EQ(riego, QStringLiteral("Foliar"));
    EXPECT_EQ(TextosMostrados(), QStringList());
}

TEST_F(Riqueza, PorcentajesDesdeUnidadesGuardadas)
{
    // With no richness text, the percentage is worked out from the saved units: 60 of 400 gives
    // 15. Slots 8 and 9 are empty, so their boxes stay blank until the acceptance writes 0.
    Datos d = Linea(QStringLiteral("400"), QString(), QStringLiteral("L/Ha"), {{7, QStringLiteral("60")}});
    QString riego;
    const short r = Abre(d, riego, [](frmFertiliz &f) {
        EXPECT_EQ(f.txtNPKoo(1)->text(), QStringLiteral("15"));
        EXPECT_EQ(Uf(f, 1), QStringLiteral("60 "));
        for (int i : {2, 3}) {
            EXPECT_EQ(f.txtNPKoo(i)->text(), QString());
            EXPECT_EQ(Uf(f, i), QString());
        }
        f.cmdAceptar()->click();
    });
    ASSERT_EQ(r, 1);
    EXPECT_EQ(d[14], QStringLiteral("15-0-0"));
    // Joining the three slots compares them in one check and still shows which one differs.
    EXPECT_EQ(d[7] + QLatin1Char('|') + d[8] + QLatin1Char('|') + d[9], QStringLiteral("60|0|0"));
    EXPECT_EQ(d[17], QStringLiteral("L/Ha"));

    // Without a dose the labels keep "0 " and the units are written as 0.
    Datos sin = Linea(QString(), QStringLiteral("10-10-10"), QStringLiteral("Kg/Ha"));
    ASSERT_EQ(Abre(sin, riego,
                   [](frmFertiliz &f) {
                       EXPECT_EQ(Uf(f, 1), QStringLiteral("0 "));
                       f.cmdAceptar()->click();
                   }),
              1);
    EXPECT_EQ(sin[7] + QLatin1Char('|') + sin[8] + QLatin1Char('|') + sin[9], QStringLiteral("0|0|0"));
}

TEST_F(Riqueza, FertirriegoSegunLaFormaDeAplicacion)
{
    // The first form differs from "Fertirriego" in capitals and ending and still marks the option,
    // while "---" hides it altogether.
    struct Caso {
        QString riego;
        bool visible, marcado;
    };
    for (const Caso &c : {Caso{QStringLiteral("fertIRRIGACION"), true, true}, Caso{QStringLiteral("---"), false, false},
                          Caso{QStringLiteral("Foliar"), true, false}}) {
        // Slot 2 starts as "Antes", unlike any value of riego, so the check below can tell an
        // overwritten slot from an untouched one.
        Datos d = Linea(QStringLiteral("10"), QStringLiteral("1-1-1"), QStringLiteral("Kg/Ha"),
                        {{2, QStringLiteral("Antes")}, {18, QStringLiteral("1,3")}, {19, QStringLiteral("12")}});
        QString riego = c.riego;
        Abre(d, riego, [&](frmFertiliz &f) {
            EXPECT_EQ(f.optFertirrig()->isVisible(), c.visible) << c.riego.toStdString();
            EXPECT_EQ(f.optFertirrig()->isChecked(), c.marcado) << c.riego.toStdString();
            EXPECT_EQ(f.fraFertirrig()->isVisible(), c.marcado);
            if (c.marcado) {
                EXPECT_EQ(f.txtDensidad()->text(), QStringLiteral("1,3"));
                f.txtAbonoAplic()->setText(QStringLiteral("25"));
            }
            f.cmdAceptar()->click();
        });
        // When the option is marked, the application form is saved as "Fertirriego", whatever
        // spelling came in.
        EXPECT_EQ(riego, c.marcado ? QStringLiteral("Fertirriego") : c.riego);
        EXPECT_EQ(d[2], c.marcado ? QStringLiteral("Fertirriego") : QStringLiteral("Antes"));
        EXPECT_EQ(d[19], c.marcado ? QStringLiteral("25") : QStringLiteral("12"));
    }
}

TEST_F(Riqueza, CierreYFallosDejanLaLineaComoEstaba)
{
    const Datos original = Linea(QStringLiteral("200"), QStringLiteral("60-30-20"), QStringLiteral("kg/ha"));
    QString riego;
    // A unit in other capitals selects nothing; letters become 0 though a
    // later check fails; closing and answering No returns 0.
    Datos d = original;
    // One reply is enough: of the four messages expected below, only the last, on closing, is a
    // question.
    Mensajes::Responde(Mensajes::vbNo);
    short r = Abre(d, riego, [](frmFertiliz &f) {
        EXPECT_EQ(f.cmbUids()->currentIndex(), -1);
        f.cmdAceptar()->click();
        EXPECT_TRUE(f.isVisible());
        f.txtNPKoo(1)->setText(QStringLiteral("ab"));
        f.txtNPKoo(2)->setText(QStringLiteral("200"));
        f.cmdAceptar()->click();
        EXPECT_EQ(f.txtNPKoo(1)->text(), QStringLiteral("0"));
        // The values are now 0, 20 and 20, so the percentages pass and the check of the unit is
        // reached at last.
        f.txtNPKoo(2)->setText(QStringLiteral("20"));
        f.cmdAceptar()->click();
        EXPECT_TRUE(f.isVisible());
        f.close();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(r, 0);
    // The whole line is compared, because the corrections made in the boxes must not reach it
    // without an acceptance.
    EXPECT_EQ(d, original);
    EXPECT_EQ(TextosMostrados(), (QStringList{QStringLiteral("La suma de los % de NPK suman más de 100"),
                                     QStringLiteral("Los % de N-P-K no pueden superar el 100%"),
                                     QStringLiteral("Debe indicar las unidades (Kg ó L) para la dosis"),
                                     QStringLiteral("¿Actualizar los cambios?")}));

    // Yes runs the acceptance: a failing check keeps the window open, a
    // passing one closes it accepted.
    Mensajes::LimpiaGuion();
    // One Yes for each of the two closes; the refused acceptance between them shows a message that
    // takes no reply.
    Mensajes::Responde(Mensajes::vbYes);
    Mensajes::Responde(Mensajes::vbYes);
    d = original;
    r = Abre(d, riego, [](frmFertiliz &f) {
        // Closing asks even though nothing has been edited yet. The Yes leads to the total of 110,
        // which is refused.
        f.close();
        EXPECT_TRUE(f.isVisible());
        f.txtNPKoo(1)->setText(QStringLiteral("10"));
        // The first unit in the list is "Kg/Ha"; the lower-case one in the line had left none
        // selected. With 10 + 30 + 20 = 60, the next close is accepted.
        f.cmbUids()->setCurrentIndex(0);
        f.close();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(d[14], QStringLiteral("10-30-20"));
    EXPECT_EQ(d[17], QStringLiteral("Kg/Ha"));

    // Cancelar asks nothing.
    Mensajes::LimpiaGuion();
    d = original;
    EXPECT_EQ(Abre(d, riego, [](frmFertiliz &f) { f.cmdCancelar()->click(); }), 0);
    EXPECT_EQ(d, original);
    // An empty list also depends on LimpiaGuion having cleared the texts shown by the earlier
    // dialogs.
    EXPECT_EQ(TextosMostrados(), QStringList());
}

TEST_F(Riqueza, Captura)
{
    // Fills both element slots and uses the fertigation form, so that the image shows those parts
    // of the dialog too.
    Datos d = Linea(QStringLiteral("200"), QStringLiteral("15-15-15"), QStringLiteral("Kg/Ha"),
                    {{15, QStringLiteral("Ca=2/Mg=1,5")}, {16, QStringLiteral("Fe=0,5/B =0,2")}});
    QString riego = QStringLiteral("Fertirriego");
    Abre(d, riego, [](frmFertiliz &f) {
        // The steps end without a button, so the fallback in Abre cancels the dialog once the
        // image is saved.
        const QPixmap p = f.grab();
        EXPECT_FALSE(p.isNull());
        GuardaCaptura(p, QStringLiteral("frmfertiliz.png"));
    });
}
