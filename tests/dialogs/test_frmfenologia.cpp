/*
 * Tests the growth-stage dialog and the functions behind its text, where each position is a stage:
 * 0 absent, 1 present, 2 present and dominant. The plain test covers reading, filling the interval
 * and writing back. The fixture tests open the dialog through the registry, act on its boxes and
 * list, and compare both the returned code and the string changed by reference. Questions are
 * answered from a script, so the replies must be queued before the dialog opens, in the order in
 * which it asks.
 */
#include "capturas.h"
#include "solapes.h"
#include "prueba_cultivo.h"

#include "app/instalaventanas.h"
#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/estadoventana.h"
#include "core/registroventanas.h"
#include "dialogs/fenologia.h"
#include "dialogs/frmfenologia.h"
#include "platform/mensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QtTest/QTest>

using namespace Globales;

namespace {

class Fenologia : public PruebaCultivo
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        // This is PruebaCultivo's Abre. The using-declaration at the end of the class keeps it
        // reachable, since the overload declared here would otherwise hide it.
        Abre(2, QStringLiteral("Olivo"));
        // Set again for each test, because the count is global and Captura raises it to 11.
        NumEstadosFenol = 5;
        InstalaVentanas();
    }
    void TearDown() override
    {
        EspecieParcela.clear();
        PruebaCultivo::TearDown();
    }

    // Opens the dialog through the program's registry and runs pasos on it.
    short Abre(const QString &modo, QString &estado, std::function<void(frmFenologia &)> pasos)
    {
        AlAbrir([&](QDialog *d) {
            auto *f = qobject_cast<frmFenologia *>(d);
            ASSERT_NE(f, nullptr);
            pasos(*f);
        });
        return Ventanas().Fenologia(modo, estado);
    }
    // Reads the boxes as 0s and 1s, from stage 1 until chkEstado returns null past the last stage.
    static QString Marcas(frmFenologia &f)
    {
        QString t;
        for (int i = 1; f.chkEstado(i); ++i)
            t += f.chkEstado(i)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return t;
    }
    // Clicks near the left edge, on the indicator. The default point is the centre of the widget,
    // which can miss the clickable part of a box wider than its caption.
    static void Pulsa(QCheckBox *c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2)); }
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand.
    static void EligeDominante(frmFenologia &f, int i)
    {
        f.cmbEstados()->setCurrentIndex(i);
        emit f.cmbEstados()->activated(i);
    }
    static void Acepta(frmFenologia &f) { QTest::mouseClick(f.cmdAceptar(), Qt::LeftButton); }
    using PruebaCultivo::Abre;
};

} // namespace

TEST(CadenaFenologia, LecturaIntervaloYEscritura)
{
    // In "02020" the last 2 wins: stage 4 is dominant, stage 2 is merely present, and filling 2 to
    // 4 writes "01120". In "00 19" the blank counts as absent and the 9 acts as a dominant mark.
    // Characters beyond the fifth are ignored, so "0000011" reads as empty.
    struct Caso {
        const char *entrada, *marcas;
        int dominante;
        const char *salida;
    };
    // Marks as read and the interval filled; the text written back.
    for (const Caso &c : {Caso{"01001", "01111", 0, "01111"}, Caso{"01210", "01110", 3, "01210"},
                          Caso{"02020", "01110", 4, "01120"}, Caso{"", "00000", 0, "00000"},
                          Caso{"1", "10000", 0, "10000"}, Caso{"00 19", "00011", 5, "00012"},
                          Caso{"0000011", "00000", 0, "00000"}}) {
        EstadosFenologicos e = LeeCadenaEstadosFenol(QString::fromLatin1(c.entrada), 5);
        RellenaIntervaloFenol(e.presentes);
        // Passing 0 as the dominant stage writes the marks alone, without a 2.
        EXPECT_EQ(CadenaEstadosFenol(e.presentes, 0), QString::fromLatin1(c.marcas)) << c.entrada;
        EXPECT_EQ(e.dominante, c.dominante) << c.entrada;
        EXPECT_EQ(CadenaEstadosFenol(e.presentes, e.dominante), QString::fromLatin1(c.salida)) << c.entrada;
    }
}

TEST_F(Fenologia, EjemplosDeCincoEstados)
{
    // The replies follow what is absent: none with a dominant stage, one without it, two when no
    // stage is marked at all. The short text "01" comes back padded to five places.
    struct Caso {
        QString entrada, marcasVistas;
        int dominanteVisto;
        QList<int> respuestas;
        QString salida;
    };
    for (const Caso &c : {Caso{"01001", "01111", 0, {Mensajes::vbYes}, "01111"},
                          Caso{"01210", "01110", 3, {}, "01210"}, Caso{"02020", "01110", 4, {}, "01120"},
                          Caso{"", "00000", 0, {Mensajes::vbYes, Mensajes::vbYes}, "00000"},
                          Caso{"01", "01000", 0, {Mensajes::vbYes}, "01000"}}) {
        Mensajes::LimpiaGuion();
        for (int r : c.respuestas)
            Mensajes::Responde(r);
        QString estado = c.entrada;
        const short r = Abre(QString(), estado, [&](frmFenologia &f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Estado fenológico"));
            // The "Sin dato" entry takes index 0, so the index in the list equals the stage
            // number.
            EXPECT_EQ(f.cmbEstados()->count(), 6);
            EXPECT_EQ(f.cmbEstados()->itemText(0), QStringLiteral("  Sin dato"));
            EXPECT_EQ(f.chkEstado(2)->text(), QStringLiteral("B  Brotación"));
            EXPECT_EQ(f.chkEstado(6), nullptr);
            EXPECT_EQ(Marcas(f), c.marcasVistas) << c.entrada.toStdString();
            EXPECT_EQ(f.cmbEstados()->currentIndex(), c.dominanteVisto) << c.entrada.toStdString();
            Acepta(f);
        });
        EXPECT_EQ(r, 1) << c.entrada.toStdString();
        EXPECT_EQ(estado, c.salida) << c.entrada.toStdString();
        // A leftover reply would mean that an expected question was never asked.
        EXPECT_EQ(Mensajes::Pendientes(), 0) << c.entrada.toStdString();
    }
}

TEST_F(Fenologia, DominanteFueraDelIntervaloYMarcasDelUsuario)
{
    // A dominant stage chosen outside the interval keeps the gap.
    QString estado = QStringLiteral("011");
    EXPECT_EQ(Abre(QString(), estado, [](frmFenologia &f) {
        EligeDominante(f, 5);
        EXPECT_EQ(Marcas(f), QStringLiteral("01101"));
        Acepta(f);
    }), 1);
    EXPECT_EQ(estado, QStringLiteral("01102"));

    // Unmarking a box inside the interval does not last; unmarking the
    // dominant stage at an end is refused on "Aceptar".
    estado = QStringLiteral("01210");
    Mensajes::LimpiaGuion();
    EXPECT_EQ(Abre(QString(), estado, [](frmFenologia &f) {
        // Stage 3 lies between 2 and 4, so the interval is filled again at once.
        Pulsa(f.chkEstado(3));
        EXPECT_EQ(Marcas(f), QStringLiteral("01110"));
        EligeDominante(f, 4);
        // Stage 4 is the upper end, so unmarking it shrinks the interval to 2-3 and leaves the
        // dominant stage outside.
        Pulsa(f.chkEstado(4));
        EXPECT_EQ(Marcas(f), QStringLiteral("01100"));
        Acepta(f);
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto,
                  QStringLiteral("El estado dominante seleccionado no está en el intervalo de estados presentes"));
        EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbExclamation));
        // Marking 5 fills 2 to 5, which takes in stage 4 again, and the acceptance goes through
        // with "01121".
        Pulsa(f.chkEstado(5));
        Acepta(f);
    }), 1);
    EXPECT_EQ(estado, QStringLiteral("01121"));
}

TEST_F(Fenologia, SalidasSinAceptar)
{
    // Network mode: no dominant stage never closes the dialog.
    QString estado = QStringLiteral("01100");
    EXPECT_EQ(Abre(QStringLiteral("VORN"), estado, [](frmFenologia &f) {
        Acepta(f);
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("Debe indicar el estado dominante"));
        QTest::mouseClick(f.cmdCancelar(), Qt::LeftButton);
    }), 0);
    EXPECT_EQ(estado, QStringLiteral("01100"));

    // Ordinary mode: No to the dominant-stage question keeps it open; the
    // close box after a change asks, and No leaves unchanged.
    struct Caso {
        QList<int> respuestas;
        short resultado;
        QString salida;
    };
    // The first No answers the dominant-stage question raised by Acepta. Closing then asks whether
    // to save: No returns 0 with the old text, while Yes runs the acceptance, which asks about the
    // dominant stage again and needs the third reply.
    for (const Caso &c : {Caso{{Mensajes::vbNo, Mensajes::vbNo}, 0, "01100"},
                          Caso{{Mensajes::vbNo, Mensajes::vbYes, Mensajes::vbYes}, 1, "01110"}}) {
        Mensajes::LimpiaGuion();
        for (int r : c.respuestas)
            Mensajes::Responde(r);
        estado = QStringLiteral("01100");
        const short r = Abre(QString(), estado, [](frmFenologia &f) {
            Acepta(f);
            EXPECT_TRUE(f.isVisible());
            Pulsa(f.chkEstado(4));
            f.close();
        });
        EXPECT_EQ(r, c.resultado);
        EXPECT_EQ(estado, c.salida);
        EXPECT_EQ(Mensajes::Mostrados().last().texto,
                  c.resultado ? QStringLiteral("No ha indicado el estado dominante. ¿Continuar de todos modos?")
                              : QStringLiteral("¿Actualizar los cambios?"));
    }
}

TEST_F(Fenologia, ListaDeEstados)
{
    // Rapeseed of crop 19 reads the second caption.
    NoCultivoActual = 19;
    EnAuxiliar({QStringLiteral("UPDATE X_ELABORADOS SET DESCDATO2 = 'B  Roseta' WHERE CODDATO = 'F02'")});
    // The species must match exactly, capitals included: "colza" gets the ordinary caption.
    for (const auto &[especie, texto] : {std::pair{"Colza", "B  Roseta"}, std::pair{"Girasol", "B  Brotación"},
                                         std::pair{"colza", "B  Brotación"}}) {
        EspecieParcela = QString::fromLatin1(especie);
        EXPECT_EQ(LeeEstadosFenol(BDAux, 5, NoCultivoActual, EspecieParcela).value(1), QString::fromUtf8(texto))
            << especie;
    }
    // A missing stage: the warning, and the value stays.
    EnAuxiliar({QStringLiteral("DELETE FROM X_ELABORADOS WHERE CODDATO = 'F03'")});
    QString estado = QStringLiteral("01210");
    Mensajes::LimpiaGuion();
    // No steps are registered here, as the call is expected to return 0 after the warning.
    EXPECT_EQ(Ventanas().Fenologia(QString(), estado), 0);
    EXPECT_EQ(estado, QStringLiteral("01210"));
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("Error al leer estados fenológicos"));
}

TEST_F(Fenologia, Captura)
{
    // The count must be raised before opening, to match the eleven characters of the text.
    NumEstadosFenol = 11;
    QString estado = QStringLiteral("00121100000");
    Abre(QString(), estado, [&](frmFenologia &f) {
        RevisaCaptura(&f, QStringLiteral("frmfenologia.png"));
        QTest::mouseClick(f.cmdCancelar(), Qt::LeftButton);
    });
}
