/*
 * Tests the assistant that registers a new parcel or a new campaign, first through its rule
 * functions with tables of values and then through the dialog itself over an example database. A
 * dialog test opens a crop, fills a DatosNuevaParcela and hands Muestra a lambda of clicks and
 * keys that runs while the assistant is open. What the user would see is read inside the lambda.
 * The result, 1 after "Terminar" and 0 after "Cancelar", and the fields written back are checked
 * once the call returns. Warnings pile up until TomaTextosMostrados takes them, so the place where
 * a test calls it decides which steps a comparison covers.
 */
#include "capturas.h"
#include "mensajesmostrados.h"
#include "prueba_cultivo.h"
#include "respuestacodigo.h"

#include "agenda/frmagenda.h"
#include "app/instalaventanas.h"
#include "core/basesdatos.h"
#include "core/copiatabla.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "core/literales.h"
#include "core/registroventanas.h"
#include "dialogs/asistentenueva.h"
#include "dialogs/frmnueva.h"
#include "dialogs/frmselecsp.h"
#include "model/frmcodigo.h"
#include "model/llenaparcelas.h"
#include "platform/mensajes.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QTimer>
#include <QtTest/QTest>

using namespace Globales;

namespace {

// Fixture that leaves the choice of crop to the test, because the page differs by crop. A test
// calls Cultivo first and Muestra after it. Muestra starts the assistant through the window
// registry, as the program does, and not by building frmNueva itself.
class Asistente : public PruebaCultivo
{
protected:
    void SetUp() override { EntornoPrueba::SetUp(); }
    // The registry is global, so it goes back to a default-constructed one before the base class
    // tears down. Otherwise the windows installed for one test would still be registered in the
    // next.
    void TearDown() override
    {
        Ventanas() = RegistroVentanas();
        PruebaCultivo::TearDown();
    }
    // Opens the example database of crop n and then installs the windows. Without the second step
    // the registry that Muestra calls would still be the empty one left by TearDown.
    void Cultivo(short n, const QString &clave)
    {
        Abre(n, clave);
        InstalaVentanas();
    }
    // Runs the assistant with pasos as its user and returns its result. The hook is set before the
    // call, since the call does not come back until the dialog has ended. A failed ASSERT inside
    // pasos leaves just that lambda, so control still reaches the closing click below.
    short Muestra(DatosNuevaParcela &d, std::function<void(frmNueva &)> pasos)
    {
        AlAbrir([pasos](QDialog *dialogo) {
            auto *f = qobject_cast<frmNueva *>(dialogo);
            ASSERT_NE(f, nullptr);
            pasos(*f);
            // Steps that end without "Terminar" or "Cancelar" leave the window open, and the call
            // would wait on it. Cancelling here lets such tests finish, with 0 as the result.
            if (f->isVisible())
                f->cmdCancelar()->click();
        });
        return Ventanas().AsistenteNuevaParcela(bd, d);
    }
    // Picks a row of the holder list as the user does: a click on the box,
    // then Enter on the row.
    static void EligeTitular(frmNueva &f, const QString &nombre)
    {
        QTest::mouseClick(f.txtTitular(), Qt::LeftButton);
        // The click must have opened the list before a row is looked up. An ASSERT in this helper
        // returns from the helper and not from the test that called it, so the caller's next
        // checks still run.
        ASSERT_TRUE(f.lvwListaDPAg()->isVisible());
        const auto filas = f.lvwListaDPAg()->findItems(nombre, Qt::MatchExactly);
        ASSERT_FALSE(filas.isEmpty()) << nombre.toStdString();
        f.lvwListaDPAg()->setCurrentItem(filas[0]);
        QTest::keyClick(f.lvwListaDPAg(), Qt::Key_Return);
    }
    // A click on the code box, answered in the parcel-code dialog with the
    // polygon, parcel and enclosure typed (empty: cancelled).
    static void EligeCodigo(frmNueva &f, const QStringList &partes, QString *terminoPresentado = nullptr)
    {
        // The answer has to be ready before the click, because the click opens the code dialog and
        // returns after it has closed. Parts {"7", "123", "4"} are given as "7-123-4", and an
        // empty list joins to an empty text, which stands for cancelling.
        RespuestaCodigo codigo;
        codigo.Responde(partes.join(QLatin1Char('-')));
        QTest::mouseClick(f.txtCodigo(), Qt::LeftButton);
        // One click must open the dialog once. The entry kept for that opening is the municipality
        // code it was given, which the caller can ask for through terminoPresentado.
        ASSERT_EQ(codigo.municipios.size(), 1);
        if (terminoPresentado)
            *terminoPresentado = codigo.municipios[0];
    }
    // Chooses a species in the list that a click on the box brings up. The row is made current
    // first and the double click is then sent as a signal, so no mouse position on the row has to
    // be worked out.
    static void EligeEspecie(frmNueva &f, const QString &especie)
    {
        QTest::mouseClick(f.txtSp(), Qt::LeftButton);
        ASSERT_TRUE(f.lstPar()->isVisible());
        const auto items = f.lstPar()->findItems(especie, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << especie.toStdString();
        f.lstPar()->setCurrentItem(items[0]);
        emit f.lstPar()->itemDoubleClicked(items[0]);
    }
    // Starting data with the place given by name and no codes, so a test can see the codes being
    // filled in. Parcel holds a marker text that must come back unchanged.
    DatosNuevaParcela Nueva() const
    {
        DatosNuevaParcela d;
        d.Provin = QStringLiteral("Jaén");
        d.Termin = QStringLiteral("Baeza");
        d.Parcel = QStringLiteral("sin tocar");
        return d;
    }
    using PruebaCultivo::Abre;
};

// The calendar year as text, compared with the last entry of the sowing-year list. It is not the
// campaign, which the tests take from CampaniaActual.
const QString Hoy = QString::number(QDate::currentDate().year());

} // namespace

// The check reports one missing entry, the first in a fixed order: crop, holder, province,
// municipality, identification, code. The row with nothing filled in expects Titular although four
// later entries are missing too, and the rows after it fill in one more each time. A text of
// spaces counts as missing, as the " " crop and the "  " identification show.
TEST(ReglasAsistenteNueva, LasComprobacionesDeSiguienteVanEnOrden)
{
    // Builds one row from plain literals. The texts go through fromUtf8 so that the table can be
    // written with const char pointers.
    const auto entrada = [](short modo, bool pide, const char *cultivo, const char *titular, bool prov, bool mun,
                            const char *ident, const char *codigo) {
        EntradaNueva e;
        e.Modo = modo;
        e.PideCultivo = pide;
        e.Cultivo = QString::fromUtf8(cultivo);
        e.Titular = QString::fromUtf8(titular);
        e.ConProvincia = prov;
        e.ConMunicipio = mun;
        e.Identificacion = QString::fromUtf8(ident);
        e.Codigo = QString::fromUtf8(codigo);
        return e;
    };
    struct Caso {
        EntradaNueva e;
        FaltaNueva falta;
    } casos[] = {
        {entrada(1, false, "", "Ana", true, true, "Olivar", "001"), FaltaNueva::Nada},
        {entrada(1, true, " ", "Ana", true, true, "Olivar", "001"), FaltaNueva::Cultivo},
        {entrada(1, true, "Trigo", "Ana", true, true, "Olivar", "001"), FaltaNueva::Nada},
        {entrada(1, false, "", "", false, false, "", ""), FaltaNueva::Titular},
        {entrada(1, false, "", "Ana", false, false, "", ""), FaltaNueva::Provincia},
        {entrada(1, false, "", "Ana", true, false, "", ""), FaltaNueva::Municipio},
        {entrada(1, false, "", "Ana", true, true, "  ", ""), FaltaNueva::Identificacion},
        {entrada(1, false, "", "Ana", true, true, "Olivar", ""), FaltaNueva::Codigo},
        // A new campaign checks only the crop.
        {entrada(2, false, "", "", false, false, "", ""), FaltaNueva::Nada},
        {entrada(2, true, "", "Ana", true, true, "Olivar", "001"), FaltaNueva::Cultivo},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CompruebaEntradaNueva(c.e), c.falta)
            << c.e.Modo << " " << c.e.Titular.toStdString() << " " << c.e.Identificacion.toStdString();
}

// Campaigns stop at both ends instead of running past them: 1901 stays 1901 going back and 9999
// stays 9999 going forward.
TEST(ReglasAsistenteNueva, CampaniaYNota)
{
    EXPECT_EQ(CampaniaAnterior(1902), 1901);
    EXPECT_EQ(CampaniaAnterior(1901), 1901);
    EXPECT_EQ(CampaniaSiguiente(9998), 9999);
    EXPECT_EQ(CampaniaSiguiente(9999), 9999);
    // The list of sowing years starts at 2000 and reaches at least 2017, even for an earlier year
    // such as 2010. For 2026 it runs from 2000 to 2026, both included, which makes 27 entries.
    EXPECT_EQ(AniosSiembra(2010).last(), QStringLiteral("2017"));
    EXPECT_EQ(AniosSiembra(2026).first(), QStringLiteral("2000"));
    EXPECT_EQ(AniosSiembra(2026).size(), 27);
    // Sunflower sown in 2024 belongs to campaign 2023, one year less, while rape sown in 2024
    // stays in 2024.
    EXPECT_EQ(CampaniaDeSiembra(2024, QStringLiteral("GIRASOL")), 2023);
    EXPECT_EQ(CampaniaDeSiembra(2024, QStringLiteral("COLZA")), 2024);
    // The note depends on the crop number. Crop 8 shows the campaign plus one, 2023 giving 2024.
    // Crop 19 asks for a species while there is none, and then shows sowing year and campaign, so
    // sunflower in campaign 2023 reads 2024 and 2023. Crop 2 has no note, even when a species is
    // passed.
    EXPECT_EQ(NotaCampania(8, QString(), 2023, QStringLiteral("2023")), QStringLiteral("Campaña azucarera: 2024"));
    EXPECT_EQ(NotaCampania(19, QString(), 2023, QStringLiteral("2023")), QStringLiteral("Seleccionar el cultivo"));
    EXPECT_EQ(NotaCampania(19, QStringLiteral("GIRASOL"), 2023, QStringLiteral("2023")),
              QStringLiteral("Siebras Girasol 2024 campaña: 2023 "));
    EXPECT_EQ(NotaCampania(19, QStringLiteral("Colza"), 2024, QStringLiteral("2024")),
              QStringLiteral("Siebras Colza 2024 campaña: 2024 "));
    // Another species gets a whole note too, not one that grows.
    EXPECT_EQ(NotaCampania(19, QStringLiteral("CARTAMO"), 2024, QStringLiteral("2024")),
              QStringLiteral("Siebras CARTAMO 2024 campaña: 2024 "));
    EXPECT_EQ(NotaCampania(2, QStringLiteral("x"), 2024, QStringLiteral("2024")), QString());
}

// A new parcel from the entry page to "Terminar": the holder from the
// agenda, the place, the code from the parcel-code dialog; each missing entry
// is refused in turn.
TEST_F(Asistente, UnaParcelaNuevaSeRegistraTrasSusComprobaciones)
{
    Cultivo(2, QStringLiteral("Olivo"));
    // Three filler codes go into the global parcel list, so that the last check of this test can
    // tell that the run has replaced them with two empty ones.
    TablaParcelasLista.B.CodParcela = QStringList{"x", "y", "z"};
    DatosNuevaParcela d = Nueva();
    // Mode starts at 0 and is expected back as 1, so a caller that sets no mode gets the
    // new-parcel path. NewCultivo carries a marker because this crop asks for no species and must
    // leave it alone.
    d.Mode = 0;
    d.NewCultivo = QStringLiteral("igual");
    QString terminoPresentado;
    EXPECT_EQ(Muestra(d, [&](frmNueva &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Asistente para el registro de Parcelas y Campañas de datos"));
        EXPECT_EQ(f.Label2(1)->text(), QStringLiteral("Campaña para Parcela nueva. (no registrada para otras campañas)"));
        EXPECT_FALSE(f.Label2(2)->text().isEmpty());
        EXPECT_FALSE(f.cmdAnterior()->isEnabled());
        EXPECT_FALSE(f.cmdTerminar()->isVisible());
        EXPECT_FALSE(f.txtSp()->isVisible());
        EXPECT_FALSE(f.lblCampAzucar()->isVisible());
        EXPECT_EQ(f.cmbProvincias()->currentText(), QStringLiteral("Jaén"));
        EXPECT_EQ(f.cmbTerminos()->currentText(), QStringLiteral("Baeza"));
        EXPECT_EQ(f.txtAnio()->text(), QString::number(CampaniaActual()));
        // The three refusals in the order in which the steps below cause them: no holder, then no
        // identification, then no code. Province and municipality bring no message because they
        // were filled in from d. The texts are compared in one go after the third click.
        const QStringList esperados{"Debe seleccionar el Titular", LeeLiteral("PARNEW06"), LeeLiteral("PARNEW07")};
        f.cmdSiguiente()->click();
        EligeTitular(f, QStringLiteral("Antonio García López"));
        EXPECT_EQ(f.txtTitular()->text(), QStringLiteral("Antonio García López"));
        EXPECT_FALSE(f.lvwListaDPAg()->isVisible());
        f.cmdSiguiente()->click();
        // Typed with spaces at both ends and longer than what is kept. Of the 26 characters typed,
        // the confirmation page and d.Identif hold the 18 of "Olivar nuevo de la".
        QTest::keyClicks(f.txtIdentificacion(), QStringLiteral("  Olivar nuevo de la loma "));
        f.cmdSiguiente()->click();
        EXPECT_EQ(TomaTextosMostrados(), esperados);
        EXPECT_TRUE(f.fraPaso(2)->isVisible());
        // Another municipality, then the code.
        f.cmbTerminos()->setCurrentIndex(f.cmbTerminos()->findText(QStringLiteral("Úbeda")));
        // Changing the index in code does not emit activated, which Qt keeps for a choice made by
        // the user. It is emitted by hand so that the dialog reacts as it would to a real
        // selection.
        emit f.cmbTerminos()->activated(f.cmbTerminos()->currentIndex());
        EligeCodigo(f, {"7", "123", "4"}, &terminoPresentado);
        // The parts come back padded with zeros to 3, 5 and 2 digits: 7, 123 and 4 give
        // 007-00123-04.
        EXPECT_EQ(f.txtCodigo()->text(), QStringLiteral("007-00123-04"));
        // Cancelling the code dialog keeps the code.
        EligeCodigo(f, {});
        EXPECT_EQ(f.txtCodigo()->text(), QStringLiteral("007-00123-04"));
        f.cmdSiguiente()->click();
        // The earlier warnings have been taken already, so an empty list here means that the last
        // click on "Siguiente" passed without a message.
        EXPECT_EQ(TomaTextosMostrados(), QStringList());
        ASSERT_TRUE(f.fraPaso(3)->isVisible());
        EXPECT_FALSE(f.fraPaso(2)->isVisible());
        EXPECT_TRUE(f.cmdTerminar()->isVisible());
        EXPECT_FALSE(f.cmdSiguiente()->isEnabled());
        // Label 1 is left out because it shows the crop, which this crop does not ask for. The
        // municipality must be the one chosen in the dialog and not the Baeza passed in.
        const QStringList confirmados{f.lblConfirma(0)->text(), f.lblConfirma(2)->text(), f.lblConfirma(3)->text(),
                                      f.lblConfirma(4)->text(), f.lblConfirma(5)->text(), f.lblConfirma(6)->text()};
        EXPECT_EQ(confirmados, (QStringList{"Antonio García López", "Jaén", "Úbeda", QString::number(CampaniaActual()),
                                            "Olivar nuevo de la", "007-00123-04"}));
        GuardaCaptura(f, QStringLiteral("frmnueva_confirmacion.png"));
        // Back, and forward again: the checks run again and pass.
        f.cmdAnterior()->click();
        EXPECT_TRUE(f.fraPaso(2)->isVisible());
        EXPECT_FALSE(f.cmdTerminar()->isVisible());
        EXPECT_EQ(f.txtCodigo()->text(), QStringLiteral("007-00123-04"));
        GuardaCaptura(f, QStringLiteral("frmnueva_entrada.png"));
        f.cmdSiguiente()->click();
        f.cmdTerminar()->click();
    }), 1);
    // The code dialog was opened for 092, the code of Úbeda. That shows that the change of
    // municipality had taken effect before the code box was clicked.
    EXPECT_EQ(terminoPresentado, QStringLiteral("092"));
    EXPECT_EQ(d.Mode, 1);
    EXPECT_EQ(d.Provin, QStringLiteral("Jaén"));
    EXPECT_EQ(d.CodProvin, QStringLiteral("23"));
    EXPECT_EQ(d.Termin, QStringLiteral("Úbeda"));
    EXPECT_EQ(d.CodTermin, QStringLiteral("092"));
    EXPECT_EQ(d.Anio, CampaniaActual());
    EXPECT_EQ(d.Identif, QStringLiteral("Olivar nuevo de la"));
    EXPECT_EQ(d.CodParc, QStringLiteral("007-00123-04"));
    EXPECT_EQ(d.DevCodTCat, QStringLiteral("092"));
    EXPECT_EQ(d.TitularNP, QStringLiteral("Antonio García López"));
    EXPECT_EQ(d.CifNifTitularNP, QStringLiteral("30000202Z"));
    EXPECT_EQ(d.Parcel, QStringLiteral("sin tocar"));
    EXPECT_EQ(d.NewCultivo, QStringLiteral("igual")) << "the crop has no species";
    EXPECT_EQ(TablaParcelasLista.B.CodParcela, (QStringList{QString(), QString()}));
}

// A holder without a 9-character tax number is refused and opened in the
// agenda; a code taken by another parcel keeps the entry page; "Cancelar"
// leaves every value as given; Esc and the window's close do nothing.
TEST_F(Asistente, UnTitularSinCifOUnCodigoUsadoNoPasan)
{
    Cultivo(2, QStringLiteral("Olivo"));
    // Prepares both refusals. María's tax number is cut to seven characters, and the example
    // parcel takes the code 003-00012-01, which the steps below then enter as 3, 12 and 1. The
    // three values go into one arg call, so a percent sign inside one of them would not be taken
    // for a marker.
    EnParcelas({QStringLiteral("UPDATE D_AGENDA2 SET DATO4 = '3100020' WHERE CODIGO = 'María Jiménez Ortega'"),
                QStringLiteral("UPDATE D_PARCELAS SET CODPARCELA = '003-00012-01', CODIGOPT = '23-009-003-00012-01' "
                               "WHERE CODIGOPT = '%1-%2-%3'")
                    .arg(prov, term, parc)});
    DatosNuevaParcela d = Nueva();
    d.Mode = 1;
    // A copy from before the run, against which the fields are compared after cancelling.
    const DatosNuevaParcela antes = d;
    bool agenda = false;
    EXPECT_EQ(Muestra(d, [&](frmNueva &f) {
        // Both ways of closing must be ignored. If either one worked, the window would be gone and
        // the rest of the steps would act on a closed dialog.
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        f.close();
        EXPECT_TRUE(f.isVisible());
        // Set before the holder is picked, because the agenda opens from inside that choice. The
        // hook for the entity's card is nested, as the card opens after the agenda does.
        AlAbrir([&](QDialog *a) {
            ASSERT_NE(qobject_cast<frmAgenda *>(a), nullptr);
            agenda = true;
            // The entity's card the agenda opens, then the agenda, are left
            // unchanged.
            AlAbrir([](QDialog *ficha) { ficha->reject(); });
            // The zero-delay timer lets this callback return to the event loop before the agenda
            // is dismissed. With the agenda as its context, the timer is dropped if that window is
            // destroyed first.
            QTimer::singleShot(0, a, [a] { a->reject(); });
        });
        EligeTitular(f, QStringLiteral("María Jiménez Ortega"));
        EXPECT_TRUE(agenda);
        EXPECT_EQ(TomaTextosMostrados(), QStringList{"Debe introducir el CIF/NIF del titular en la agenda"});
        // The refused holder is not kept in the box, so the next click on "Siguiente" stops at the
        // holder check again.
        EXPECT_TRUE(f.txtTitular()->text().isEmpty());
        f.cmdSiguiente()->click();
        EXPECT_EQ(TomaTextosMostrados(), QStringList{"Debe seleccionar el Titular"});
        // Esc hides the holder list.
        QTest::mouseClick(f.txtTitular(), Qt::LeftButton);
        // The key goes to the list and must hide the list alone, leaving the assistant open behind
        // it.
        QTest::keyClick(f.lvwListaDPAg(), Qt::Key_Escape);
        EXPECT_FALSE(f.lvwListaDPAg()->isVisible());
        EXPECT_TRUE(f.isVisible());
        EligeTitular(f, QStringLiteral("Antonio García López"));
        f.txtIdentificacion()->setText(QStringLiteral("Otra"));
        EligeCodigo(f, {"3", "12", "1"});
        ASSERT_EQ(f.txtCodigo()->text(), QStringLiteral("003-00012-01"));
        f.cmdSiguiente()->click();
        // The number of messages is checked and not the wording. One warning, with page 2 still
        // shown, means that the used code stopped the step.
        EXPECT_EQ(TomaTextosMostrados().size(), 1) << "the code check's warning";
        EXPECT_TRUE(f.fraPaso(2)->isVisible());
        f.cmdCancelar()->click();
    }), 0);
    EXPECT_EQ(d.Mode, antes.Mode);
    EXPECT_EQ(d.CodProvin, antes.CodProvin);
    EXPECT_EQ(d.TitularNP, antes.TitularNP);
    EXPECT_EQ(d.CodParc, antes.CodParc);
    EXPECT_EQ(d.Anio, antes.Anio);
}

// A new campaign: place, identification and code are fixed; only the crop
// and the campaign count, and an open campaign is refused.
TEST_F(Asistente, UnaCampaniaNuevaSoloCambiaCampaniaYTitular)
{
    Cultivo(2, QStringLiteral("Olivo"));
    // The parcel of the example database, which already has a campaign in anio. That makes a
    // repeated campaign possible in the steps below.
    const QString codigo = parc;
    DatosNuevaParcela d = Nueva();
    d.Mode = 2;
    d.CodParc = codigo;
    d.Identif = QStringLiteral("Parcela Baeza 1");
    d.DevCodTCat = QStringLiteral("009");
    d.TitularNP = QStringLiteral("Viejo titular");
    d.CifNifTitularNP = QStringLiteral("12345678A");
    EXPECT_EQ(Muestra(d, [&](frmNueva &f) {
        EXPECT_EQ(f.Label2(1)->text(), QStringLiteral("Nueva campaña para Parcela ya registrada."));
        for (QWidget *w : std::initializer_list<QWidget *>{f.txtIdentificacion(), f.txtCodigo(), f.cmbProvincias(),
                                                           f.cmbTerminos(), f.txtTitular()})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        // The holder box is disabled but its button is not, so the holder can still be changed.
        // The steps therefore use the button instead of EligeTitular, whose click on a disabled
        // box would have no effect.
        EXPECT_TRUE(f.cmdTitular()->isEnabled());
        EXPECT_EQ(f.txtCodigo()->text(), codigo);
        EXPECT_EQ(f.txtTitular()->text(), QStringLiteral("Viejo titular"));
        EXPECT_EQ(f.cmbTerminos()->currentText(), QStringLiteral("Baeza"));
        // Back to a campaign the parcel has: refused.
        while (f.txtAnio()->text() != QString::number(anio))
            f.cmdAtras()->click();
        f.cmdSiguiente()->click();
        EXPECT_EQ(TomaTextosMostrados().size(), 1);
        EXPECT_TRUE(f.fraPaso(2)->isVisible());
        // Three steps forward from anio lead to the anio + 3 expected in d.Anio. The refused
        // attempt must have left the campaign where it was for this sum to hold.
        f.cmdAvance()->click();
        f.cmdAvance()->click();
        f.cmdAvance()->click();
        f.cmdTitular()->click();
        f.lvwListaDPAg()->setCurrentItem(
            f.lvwListaDPAg()->findItems(QStringLiteral("Antonio García López"), Qt::MatchExactly).value(0));
        // A double click on a row picks the holder, as Enter does in EligeTitular, so both ways
        // are covered between the tests.
        emit f.lvwListaDPAg()->itemDoubleClicked(f.lvwListaDPAg()->currentItem(), 0);
        f.cmdSiguiente()->click();
        EXPECT_EQ(TomaTextosMostrados(), QStringList());
        f.cmdTerminar()->click();
    }), 1);
    EXPECT_EQ(d.Mode, 2);
    EXPECT_EQ(d.Anio, anio + 3);
    EXPECT_EQ(d.CodParc, codigo);
    EXPECT_EQ(d.Identif, QStringLiteral("Parcela Baeza 1"));
    EXPECT_EQ(d.DevCodTCat, QStringLiteral("009"));
    // Both codes were empty on the way in. They are found from the province and municipality names
    // even though those boxes are disabled in this mode.
    EXPECT_EQ(d.CodProvin, QStringLiteral("23"));
    EXPECT_EQ(d.CodTermin, QStringLiteral("009"));
    EXPECT_EQ(d.TitularNP, QStringLiteral("Antonio García López"));
}

// Sugar beet shows the sugar campaign beside the campaign.
TEST_F(Asistente, LaRemolachaMuestraLaCampaniaAzucarera)
{
    Cultivo(8, QStringLiteral("Remolacha"));
    DatosNuevaParcela d = Nueva();
    // The result is not looked at, since these steps just read the page. Muestra cancels the
    // dialog when they end.
    Muestra(d, [&](frmNueva &f) {
        const short c = CampaniaActual();
        EXPECT_TRUE(f.lblCampAzucar()->isVisible());
        EXPECT_FALSE(f.fraAnio2()->isVisible());
        // The sugar campaign is one year ahead, so campaign 2024 shows 2025. After one step
        // forward both go up by one, to c + 1 and c + 2.
        EXPECT_EQ(f.lblCampAzucar()->text(), QStringLiteral("Campaña azucarera: ") + QString::number(c + 1));
        f.cmdAvance()->click();
        EXPECT_EQ(f.txtAnio()->text(), QString::number(c + 1));
        EXPECT_EQ(f.lblCampAzucar()->text(), QStringLiteral("Campaña azucarera: ") + QString::number(c + 2));
        GuardaCaptura(f, QStringLiteral("frmnueva_remolacha.png"));
    });
}

// Oilseeds: the campaign follows the sowing year and the species, however
// often the species is changed (it used to rise by one at every change to a
// species other than sunflower).
TEST_F(Asistente, LaCampaniaDeOleaginosasSigueAlAnioDeSiembra)
{
    Cultivo(19, QStringLiteral("Oleaginosas"));
    // The species chosen is written back to NewCultivo when the crop has a species field, which a
    // positive number here stands for. The last check of this test depends on it.
    ASSERT_GT(NoDatoEspecie, 0);
    // The value lists as a new database gets them.
    ReponeListas(BDAux, bd);
    DatosNuevaParcela d = Nueva();
    d.Provin = QStringLiteral("Sevilla");
    d.Mode = 2;
    d.CodParc = parc;
    d.Identif = QStringLiteral("Parcela Sevilla 1");
    d.DevCodTCat = QStringLiteral("091");
    const short c = CampaniaActual();
    EXPECT_EQ(Muestra(d, [&](frmNueva &f) {
        EXPECT_TRUE(f.fraAnio2()->isVisible());
        // The sowing year cannot be changed until there is a species, because the species decides
        // which campaign a year belongs to.
        EXPECT_FALSE(f.fraAnio2()->isEnabled());
        EXPECT_EQ(f.lblCampAzucar()->text(), QStringLiteral("Seleccionar el cultivo"));
        EXPECT_EQ(f.cmbAniosOlea()->itemText(0), QStringLiteral("2000"));
        EXPECT_EQ(f.cmbAniosOlea()->itemText(f.cmbAniosOlea()->count() - 1), Hoy);
        f.cmdSiguiente()->click();
        EXPECT_EQ(TomaTextosMostrados(), QStringList{"Debe seleccionar el cultivo"});
        // The order of the steps matters: it changes species, goes back to earlier ones and picks
        // sunflower twice running. The campaign has to be worked out anew from sowing year c each
        // time, so with c = 2024 it reads 2023, 2024, 2024, 2024, 2023, 2023.
        struct Paso {
            const char *especie;
            int campania;
            const char *nota;
        } pasos[] = {{"GIRASOL", c - 1, "Girasol"}, {"COLZA", c, "Colza"}, {"CARTAMO", c, "CARTAMO"},
                     {"COLZA", c, "Colza"},     {"GIRASOL", c - 1, "Girasol"}, {"GIRASOL", c - 1, "Girasol"}};
        for (const Paso &p : pasos) {
            SCOPED_TRACE(p.especie);
            EligeEspecie(f, QString::fromLatin1(p.especie));
            EXPECT_TRUE(f.fraAnio2()->isEnabled());
            // The sowing year stays at c while the species changes, and the campaign alone moves.
            EXPECT_EQ(f.cmbAniosOlea()->currentText(), QString::number(c));
            EXPECT_EQ(f.txtAnio()->text(), QString::number(p.campania));
            EXPECT_EQ(f.lblCampAzucar()->text(), QStringLiteral("Siebras %1 %2 campaña: %3 ")
                                                     .arg(QString::fromLatin1(p.nota))
                                                     .arg(c)
                                                     .arg(p.campania));
        }
        // Another sowing year moves the campaign with it.
        f.cmbAniosOlea()->setCurrentIndex(f.cmbAniosOlea()->findText(QStringLiteral("2020")));
        emit f.cmbAniosOlea()->activated(f.cmbAniosOlea()->currentIndex());
        // Sunflower was the last species picked, so sowing year 2020 gives campaign 2019. The same
        // 2019 must come back in d.Anio.
        EXPECT_EQ(f.txtAnio()->text(), QStringLiteral("2019"));
        GuardaCaptura(f, QStringLiteral("frmnueva_oleaginosas.png"));
        f.cmdSiguiente()->click();
        EXPECT_EQ(TomaTextosMostrados(), QStringList());
        f.cmdTerminar()->click();
    }), 1);
    EXPECT_EQ(d.Anio, 2019);
    EXPECT_EQ(d.NewCultivo, QStringLiteral("GIRASOL"));
}

// Other crops: the crop comes from the crop chooser with its duration; a
// chooser closed without a crop changes nothing.
TEST_F(Asistente, OtrosCultivosEligeElCultivoConSuDuracion)
{
    Cultivo(18, QStringLiteral("Otros"));
    DatosNuevaParcela d = Nueva();
    d.Provin = QStringLiteral("Córdoba");
    d.Mode = 2;
    d.CodParc = parc;
    d.Identif = QStringLiteral("Parcela Córdoba 1");
    d.DevCodTCat = QStringLiteral("021");
    // A marker that the duration of the chosen crop must replace, as checked at the end.
    d.NewCultDura = QStringLiteral("sin tocar");
    EXPECT_EQ(Muestra(d, [&](frmNueva &f) {
        ASSERT_TRUE(f.txtSp()->isVisible());
        f.cmdSiguiente()->click();
        EXPECT_EQ(TomaTextosMostrados(), QStringList{"Debe seleccionar el cultivo"});
        // Hook for the first opening of the chooser, which is cancelled. It is set before the
        // click on the box because that click opens the chooser.
        AlAbrir([](QDialog *s) {
            auto *sp = qobject_cast<frmSelecSp *>(s);
            ASSERT_NE(sp, nullptr);
            sp->cmdCancelar()->click();
        });
        QTest::mouseClick(f.txtSp(), Qt::LeftButton);
        EXPECT_TRUE(f.txtSp()->text().isEmpty());
        AlAbrir([](QDialog *s) {
            auto *sp = qobject_cast<frmSelecSp *>(s);
            ASSERT_NE(sp, nullptr);
            // Typing fills the list of matches. The first match is then picked by sending the
            // click signal, and "Aceptar" passes it back to the assistant.
            QTest::keyClicks(sp->txtBuscar(), QStringLiteral("Girasol"));
            ASSERT_GT(sp->lstEncontrado()->count(), 0);
            emit sp->lstEncontrado()->itemClicked(sp->lstEncontrado()->item(0));
            sp->cmdAceptar()->click();
        });
        QTest::mouseClick(f.txtSp(), Qt::LeftButton);
        EXPECT_EQ(f.txtSp()->text(), QStringLiteral("Girasol"));
        f.cmdAvance()->click();
        f.cmdSiguiente()->click();
        EXPECT_EQ(f.lblConfirma(1)->text(), QStringLiteral("Girasol"));
        f.cmdTerminar()->click();
    }), 1);
    EXPECT_EQ(d.NewCultDura, QStringLiteral("ANUAL"));
    // NewCultivo is checked just where this crop has a species field. The duration is expected
    // either way.
    if (NoDatoEspecie > 0) {
        EXPECT_EQ(d.NewCultivo, QStringLiteral("Girasol"));
    }
}

// "Ayuda" opens the help of the page shown.
TEST_F(Asistente, LaAyudaSeAbreDesdeCadaPagina)
{
    Cultivo(2, QStringLiteral("Olivo"));
    // Points the help at a path in the test environment where no such file is expected, so the
    // button ends in a message naming that path and no help viewer is started.
    ArchivoAyuda = Ruta(QStringLiteral("PARVEL.CHM"));
    DatosNuevaParcela d = Nueva();
    Muestra(d, [&](frmNueva &f) {
        f.cmdAyuda()->click();
        EXPECT_EQ(TomaTextosMostrados(), QStringList{QStringLiteral("No se encuentra el archivo de ayuda ") + ArchivoAyuda});
    });
}
