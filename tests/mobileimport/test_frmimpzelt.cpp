/*
 * Drives the mobile import window the way a user does, by clicks, typed keys and scripted dialog
 * answers, and checks the widgets, the messages and the database written. A test writes a small
 * exported file, opens the window through the window registry with Abre, and hands it a function
 * holding the steps and most of the checks. What outlives the window, such as the saved setting or
 * the new database, is checked after Abre returns. Crop number, agreement type and database folder
 * are globals shared with the window, so they are set before it opens and put back in TearDown.
 * The last test reaches the same window from the main window's menu, past the password.
 */
#include "capturas.h"
#include "impresoraguionada.h"
#include "mensajesmostrados.h"
#include "pruebaventana.h"
#include "pruebazelt.h"
#include "solapes.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/bdparcelas.h"
#include "core/constantes.h"
#include "core/disponibilidad_ventanas.h"
#include "core/estadoinicio.h"
#include "core/literales.h"
#include "platform/bdatos.h"
#include "platform/carpetaprograma.h"
#include "platform/bloqueobd.h"
#include "core/registroventanas.h"
#include "mobileimport/frmimpzelt.h"
#include "platform/ajustes.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>

using namespace Globales;

namespace {

// One list per row lets a test compare the whole row at once, so an extra or a lost column fails
// too.
QStringList Textos(const QTreeWidgetItem *it)
{
    QStringList r;
    for (int c = 0; c < it->columnCount(); ++c)
        r << it->text(c);
    return r;
}

// A VADAD group's file: one technician, one member and one pasture.
QStringList FicheroVADAD(const Solicitante &s)
{
    // The applicant comes first and the version line second. In VADAD mode 1.0.5 is one of the two
    // versions the refusal message names as admitted, so this file is read.
    return {s.Linea(), LineaVersion(QStringLiteral("1.0.5")),
            Tecnico(QStringLiteral("0003"), QStringLiteral("E"), QStringLiteral("ROSA"), QStringLiteral("VERA"),
                    QStringLiteral("LUZ")),
            Productor(QStringLiteral("0001"), QStringLiteral("J"), QStringLiteral("SOCIO")), Pasto().Linea()};
}

// Fixture for tests that open the window: it fills the registry that Abre goes through and
// replaces message boxes and file dialogs with scripted ones, so no test waits for a person.
class FrmImpZELT : public PruebaZELT
{
protected:
    void SetUp() override
    {
        PruebaZELT::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the rest would run on a half-made environment.
        if (HasFatalFailure())
            return;
        IniciaConstantes();
        InstalaVentanas();
        Mensajes::InstalaGuion();
        DialogoArchivo::InstalaGuion();
        TipoConvenio = QStringLiteral("Operador");
        // The adviser types come from the context of crop 2, the same crop number that TearDown
        // restores.
        TiposAsesor = Contexto(2).TiposAsesor;
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, and before the base's TearDown. These are globals
        // of the process, so a script or registry left behind would reach the next test.
        DialogoArchivo::QuitaGuion();
        Mensajes::QuitaGuion();
        Ventanas() = RegistroVentanas();
        // Tests here change the crop to 10 or 14; the next one counts on finding 2 again.
        NoCultivoActual = 2;
        TipoConvenio.clear();
        PruebaZELT::TearDown();
    }
    // The window in Modo, through the registry, with the steps run on it.
    void Abre(const QString &modo, std::function<void(frmImpZELT &)> pasos)
    {
        // The steps usually capture the test's locals by reference, and the tests rely on their
        // being finished when this returns. A failed ASSERT inside the steps leaves only that
        // function: the window test stops there, but the code after Abre still runs.
        EnVentana<frmImpZELT>([&] { Ventanas().ImportaMovil(bd, modo); }, std::move(pasos), &frmImpZELT::cmdCancelar);
    }
    // A file chosen with the window's file button.
    static void Elige(frmImpZELT &v, const QString &ruta)
    {
        // The answer is queued before the click because the dialog asks for it while click() is
        // still running.
        DialogoArchivo::RespondeRuta(ruta);
        v.cmdAbreFichero()->click();
    }
    QString Olivar()
    {
        const QString ruta = Ruta(QStringLiteral("olivar.TXT"));
        // EXPECT and not ASSERT, since ASSERT needs a function that returns void and this one
        // returns the path.
        EXPECT_TRUE(EscribeFichero(ruta, FicheroOlivar()));
        return ruta;
    }
};

} // namespace

TEST_F(FrmImpZELT, LasEtiquetasDeCadaModo)
{
    // Crops 2 and 10 differ only in the title of the third tab, which follows the crop. The VADAD
    // row keeps the parcel title of crop 2 and changes the window title, the first tab and the
    // texts around the code.
    const struct {
        short cultivo;
        const char *modo, *titulo, *tab1, *tab3, *label2, *label3, *frame2;
    } casos[] = {
        {2, "ZELT", "Importación datos ZELT-MOVIL", "Operador P. Integrada", "Parcelas Agrícolas",
         "Localización fichero exportado ZELT:", "Nº Inscripción en Registro de Operadores (5 dígitos)",
         "Código del operador:"},
        {10, "ZELT", "Importación datos ZELT-MOVIL", "Operador P. Integrada", "Parcela/Invernadero",
         "Localización fichero exportado ZELT:", "Nº Inscripción en Registro de Operadores (5 dígitos)",
         "Código del operador:"},
        {14, "VADAD", "Importación datos VADAD-MOVIL", "VADAD", "Parcelas Agrícolas",
         "Localización fichero exportado VADAD:", "Código interno", "Código de VADAD (*)"},
    };
    // Abre opens the window through this entry, so the test ends here if nothing was installed in
    // it.
    ASSERT_FALSE(Ventanas().ImportaMovil.Vacia());
    for (const auto &c : casos) {
        // Set before the window opens, because the third tab's title is expected to follow it.
        NoCultivoActual = c.cultivo;
        // TipoConvenio stays "Operador" for all three rows, so what differs between them comes
        // from the mode and the crop number.
        const bool vadad = QString::fromUtf8(c.modo) == QLatin1String("VADAD");
        Abre(QString::fromUtf8(c.modo), [&](frmImpZELT &v) {
            EXPECT_EQ(v.windowTitle(), QString::fromUtf8(c.titulo));
            EXPECT_EQ(v.TabStrip1()->tabText(0), QString::fromUtf8(c.tab1));
            EXPECT_EQ(v.TabStrip1()->tabText(2), QString::fromUtf8(c.tab3));
            EXPECT_EQ(v.Label2()->text(), QString::fromUtf8(c.label2));
            EXPECT_EQ(v.Label3()->text(), QString::fromUtf8(c.label3));
            EXPECT_EQ(v.Frame2()->title(), QString::fromUtf8(c.frame2));
            // isVisible is true only when the widget and all its parents are shown, so these
            // checks need the window really open.
            EXPECT_EQ(v.fraCampania()->isVisible(), !vadad);
            EXPECT_EQ(v.fraNomVADAD()->isVisible(), vadad);
            EXPECT_EQ(v.lblHlpCodeVADAD()->isVisible(), vadad);
            EXPECT_EQ(v.txtCod(2)->isEnabled(), !vadad);
            EXPECT_EQ(v.TabStrip1()->currentIndex(), 0);
            EXPECT_FALSE(v.cmdImprimir()->isEnabled());
            EXPECT_FALSE(v.cmdImportar()->isEnabled());
            EXPECT_FALSE(v.lblMensaje1()->isVisible());
            EXPECT_FALSE(v.chkModoCE()->isChecked());
            EXPECT_EQ(v.lblAnio()->text(), "Campaña de cultivo:");
            EXPECT_EQ(v.txtAnio()->text(), QString::number(QDate::currentDate().year()));
            if (vadad) {
                EXPECT_EQ(v.lblHlpCodeVADAD()->text(),
                          "(*) Este código (código C.A. + Provincia + 5 últimos dígitos del CIF/NIF solicitante) es "
                          "sólo para uso interno del programa");
                GuardaCaptura(v, QStringLiteral("frmimpzelt_vadad"));
            }
            // A list tab enables printing, even with no file read.
            v.TabStrip1()->setCurrentIndex(2);
            EXPECT_TRUE(v.cmdImprimir()->isEnabled());
            // Back on the first tab the button is disabled again, because nothing has been read.
            // Reading a good file enables it without a tab change, as the next test checks.
            v.TabStrip1()->setCurrentIndex(0);
            EXPECT_FALSE(v.cmdImprimir()->isEnabled());
        });
    }
}

TEST_F(FrmImpZELT, ElFicheroLeidoEnLasCincoPestanas)
{
    const QString ruta = Olivar();
    Abre(QStringLiteral("ZELT"), [&](frmImpZELT &v) {
        Elige(v, ruta);
        // Checked with ASSERT because the next line indexes the first call.
        ASSERT_EQ(DialogoArchivo::Llamadas().size(), 1);
        EXPECT_EQ(DialogoArchivo::Llamadas()[0].titulo, "Seleccion del Fichero exportado ZELT-MOVIL");
        EXPECT_TRUE(TextosMostrados().isEmpty()) << TextosMostrados().join('|').toStdString();
        EXPECT_EQ(v.txtFichero()->text(), ruta);
        EXPECT_TRUE(v.cmdImprimir()->isEnabled());

        EXPECT_EQ(v.lblNombreOPI()->text(), "JUAN PÉREZ GÓMEZ");
        EXPECT_EQ(v.lblProvincia()->text(), "Sevilla");
        EXPECT_EQ(v.lblCA()->text(), "01");
        EXPECT_EQ(v.txtCod(1)->text(), "41");
        // The file gives the province but not the register number: in this mode the user has to
        // type it, and the import asks for its five digits.
        EXPECT_EQ(v.txtCod(2)->text(), "");
        // Texts of labels 4 to 12, so label i is compared with datos[i - 4]: label 4 with the tax
        // number, label 12 with the postcode. The leading space is part of the text shown; label 9
        // has no datum and shows nothing at all, not even the space.
        const QStringList datos{" 12345678Z", " C/ REAL 5", " Sevilla", " Sevilla", " 954000000", "", " 954000001",
                                " juan@example.org", " 41001"};
        for (int i = 4; i <= 12; ++i)
            EXPECT_EQ(v.lblAgOPI(i)->text(), datos[i - 4]) << i;
        EXPECT_EQ(v.lblEcc()->text(), "Certificadora de Prueba, S.L.");
        EXPECT_EQ(v.lblCodAPI()->text(), "No");
        EXPECT_TRUE(v.lblMensaje1()->isVisible());
        GuardaCaptura(v, QStringLiteral("frmimpzelt_operador"));
        // One failure per overlapping pair, without stopping, so a single run lists all the pairs
        // found.
        for (const auto &[a, b] : Solapes(v.fraFicha(1), &v))
            ADD_FAILURE() << "se solapan " << a->metaObject()->className() << " y " << b->metaObject()->className();

        // The labels are numbered from 2. There are five enclosures for four parcels because olive
        // parcel A has two of them.
        EXPECT_EQ(v.lblCuenta(2)->text(), "Productores: 5");
        EXPECT_EQ(v.lblCuenta(3)->text(), "Parcelas Agrícolas: 4");
        EXPECT_EQ(v.lblCuenta(4)->text(), "Servicio técnico: 3");
        EXPECT_EQ(v.lblCuenta(5)->text(), "Recintos Sigpac: 5");
        EXPECT_EQ(v.lvwProd()->topLevelItem(0)->text(0), "AGRO SUR SL");
        // The name is shown as surnames, comma, first name; with both surnames blank only their
        // separators remain in front of EVA.
        EXPECT_EQ(v.lvwServ()->topLevelItem(1)->text(0), " , EVA");
        EXPECT_EQ(v.lvwExpl()->topLevelItem(0)->data(0, Qt::UserRole).toString(), "K5");

        // The first parcel chosen, its enclosure listed.
        QTreeWidget *parc = v.lvwParc();
        // topLevelItem returns null for a row that does not exist, so the count has to hold before
        // the rows are used.
        ASSERT_EQ(parc->topLevelItemCount(), 4);
        EXPECT_EQ(parc->currentItem(), parc->topLevelItem(0));
        EXPECT_EQ(v.lblParcelaSel()->text(), "Relación de Recintos para el Productor: AGRO SUR SL  Parcela: VIÑA");
        ASSERT_EQ(v.lvwRecin()->topLevelItemCount(), 1);
        EXPECT_EQ(Textos(v.lvwRecin()->topLevelItem(0)),
                  (QStringList{"Jaén", "Jaén", "23-050-001-00010-01", "", "0,75"}));
        EXPECT_FALSE(parc->topLevelItem(0)->icon(0).isNull());
        EXPECT_TRUE(parc->topLevelItem(1)->icon(0).isNull());

        // The olive parcel A, clicked: both of its enclosures.
        v.TabStrip1()->setCurrentIndex(2);
        // The tab was brought to the front first, since visualItemRect gives the row's place in
        // the view as laid out and the click needs a shown viewport to land on.
        QTreeWidgetItem *a = parc->topLevelItem(2);
        // The click goes by position, so the test first makes sure that the third row is parcel A.
        ASSERT_EQ(a->text(5), "23-050-001-00010-01-A");
        QTest::mouseClick(parc->viewport(), Qt::LeftButton, {}, parc->visualItemRect(a).center());
        ASSERT_EQ(v.lvwRecin()->topLevelItemCount(), 2);
        EXPECT_EQ(Textos(v.lvwRecin()->topLevelItem(0)),
                  (QStringList{"Jaén", "Jaén", "23-050-001-00010-01", "07", "2,5"}));
        EXPECT_EQ(Textos(v.lvwRecin()->topLevelItem(1)),
                  (QStringList{"Jaén", "Jaén", "23-050-001-00010-03", "12", "1,25"}));
        // The parcel's surface is the sum of its enclosures: 2,5 + 1,25 = 3,75, written with a
        // decimal comma.
        EXPECT_EQ(a->text(6), "3,75");
        EXPECT_EQ(a->text(12), "S");
        for (int t = 0; t < 5; ++t) {
            v.TabStrip1()->setCurrentIndex(t);
            GuardaCaptura(v, QStringLiteral("frmimpzelt_pestana%1").arg(t + 1));
        }

        // The sorted column clicked again reverses the list; the enclosures
        // share the parcels' remembered column.
        parc->header()->sectionClicked(0);
        EXPECT_EQ(parc->topLevelItem(0)->text(0), "ANA RUIZ SOLA");
    });
    // The folder of the chosen file is remembered, without the file name and with a closing slash.
    EXPECT_EQ(Ajustes::GetSetting(QStringLiteral("Parvel"), QStringLiteral("Olivo"), QStringLiteral("DirImpZLT")),
              Carpeta() + QLatin1Char('/'));
}

// A refused file after a good one empties the window; the VADAD name the
// user typed stays.
TEST_F(FrmImpZELT, UnFicheroRechazadoTrasUnoBueno)
{
    // Both replace the values of SetUp and must be in place before the window opens.
    NoCultivoActual = 14;
    TipoConvenio = QStringLiteral("VADAD");
    Solicitante s;
    s.cif = QStringLiteral("12345678Z");
    const QString bueno = Ruta(QStringLiteral("vadad.txt"));
    ASSERT_TRUE(EscribeFichero(bueno, FicheroVADAD(s)));
    // The bad file lives in a folder of its own, so that the remembered folder tells which of the
    // two choices was saved.
    QDir().mkpath(Ruta(QStringLiteral("otra")));
    const QString malo = Ruta(QStringLiteral("otra/malo.txt"));
    // The applicant line is the same as in the good file; the version alone gets this one refused.
    // The check depends on the mode, as the message speaks of the VADAD program's versions.
    ASSERT_TRUE(EscribeFichero(malo, {s.Linea(), LineaVersion(QStringLiteral("2.0.5"))}));
    Abre(QStringLiteral("VADAD"), [&](frmImpZELT &v) {
        Elige(v, bueno);
        // The code is taken from the tax number in this mode: 12345678Z loses its letter and the
        // last five digits, 45678, remain.
        EXPECT_EQ(v.txtCod(2)->text(), "45678");
        EXPECT_EQ(v.lvwParc()->topLevelItemCount(), 1);
        EXPECT_EQ(v.lvwParc()->topLevelItem(0)->text(12), "S");
        QTest::keyClicks(v.txtNomVADAD(), QStringLiteral("SIERRA NORTE"));
        // Clears what the first reading may have left, so the single message counted below belongs
        // to the refused file.
        LimpiaMensajes();

        Elige(v, malo);
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto,
                  "Esta version del Parvel solo admite ficheros del programa de solicitud de VADAD de la versión "
                  "1.0.5 ó 1.0.6\rActualice a la nueva versión del Parvel");
        EXPECT_EQ(Mensajes::Mostrados()[0].estilo, Mensajes::vbOKOnly);
        EXPECT_EQ(v.txtFichero()->text(), "");
        EXPECT_FALSE(v.cmdImprimir()->isEnabled());
        EXPECT_FALSE(v.cmdImportar()->isEnabled());
        for (QTreeWidget *l : {v.lvwProd(), v.lvwParc(), v.lvwRecin(), v.lvwServ(), v.lvwExpl()})
            EXPECT_EQ(l->topLevelItemCount(), 0);
        // With nothing read the count labels are blank; they do not say zero.
        for (int i = 2; i <= 5; ++i)
            EXPECT_EQ(v.lblCuenta(i)->text(), "");
        EXPECT_EQ(v.lblNombreOPI()->text(), "");
        EXPECT_EQ(v.txtCod(2)->text(), "");
        EXPECT_EQ(v.txtNomVADAD()->text(), "SIERRA NORTE");
        // The data behind the lists goes as well, not just the rows on screen, so nothing of the
        // good file remains to be imported.
        EXPECT_TRUE(v.Modelo().Recintos.isEmpty());
    });
    // The folder of the good file only.
    EXPECT_EQ(Ajustes::GetSetting(QStringLiteral("Parvel"), QStringLiteral("Olivo"), QStringLiteral("DirImpZLT")),
              Carpeta() + QLatin1Char('/'));
}

TEST_F(FrmImpZELT, LaCampaniaEntre1901Y9999)
{
    Abre(QStringLiteral("ZELT"), [](frmImpZELT &v) {
        while (v.AnioImp() < 9999)
            v.cmdAvance()->click();
        // The loop stops on the limit itself; this further click has to change nothing. The same
        // is done at 1901 with the other button.
        v.cmdAvance()->click();
        EXPECT_EQ(v.AnioImp(), 9999);
        // The number the window works with and the text it shows have to agree at the limit.
        EXPECT_EQ(v.txtAnio()->text(), "9999");
        while (v.AnioImp() > 1901)
            v.cmdAtras()->click();
        v.cmdAtras()->click();
        EXPECT_EQ(v.AnioImp(), 1901);
        EXPECT_EQ(v.txtAnio()->text(), "1901");
    });
}

TEST_F(FrmImpZELT, ImprimeLaListaDeLaPestana)
{
    const QString ruta = Olivar();
    const QString pdf = Ruta(QStringLiteral("parcelas.pdf"));
    // Answers the print dialog with this path, so that a printed list ends as a file whose size
    // can be checked. It is declared outside the steps and so outlives the window.
    ImpresoraGuionada impresora(pdf);
    Abre(QStringLiteral("ZELT"), [&](frmImpZELT &v) {
        Elige(v, ruta);
        LimpiaMensajes();
        // The operator's tab: the dialog, nothing printed, nothing said.
        v.cmdImprimir()->click();
        EXPECT_EQ(impresora.dialogos, 1);
        EXPECT_TRUE(TextosMostrados().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(pdf));

        v.TabStrip1()->setCurrentIndex(2);
        v.cmdImprimir()->click();
        EXPECT_EQ(TextosMostrados(), QStringList{"Documento enviado a la impresora"});
        EXPECT_GT(QFileInfo(pdf).size(), 0);

        LimpiaMensajes();
        // With an empty answer the click announces nothing, whereas the accepted dialog above
        // ended in a message.
        impresora.Responde(QString());
        v.cmdImprimir()->click();
        EXPECT_TRUE(TextosMostrados().isEmpty());
    });
}

namespace {

// Adds to the window fixture what writing a database needs: the system database's root name, the
// folder the save dialog starts in, and a writable copy of the olive database in the program's
// folder.
class ImportaVentana : public FrmImpZELT
{
protected:
    void SetUp() override
    {
        FrmImpZELT::SetUp();
        // The base SetUp may have returned early as well, and its failure does not stop this one
        // by itself.
        if (HasFatalFailure())
            return;
        RaizBDSistema = QStringLiteral("PVLOlivo");
        CarpetaBD = Carpeta();
        // A fatal failure in SetUp makes the test body be skipped, so no import is tried without
        // this copy.
        ASSERT_TRUE(CopiaEscribible(CarpetaProgramaConstruida() + QStringLiteral("/PVLOlivo4.MDB"),
                                    CarpetaPrograma::Ruta() + QStringLiteral("/PVLOlivo4.MDB")));
    }
    void TearDown() override
    {
        RaizBDSistema.clear();
        CarpetaBD.clear();
        FrmImpZELT::TearDown();
    }
    // The name the window should propose: mode prefix, applicant's tax number, crop and today's
    // date as year-month-day, joined by underscores.
    static QString Nombre()
    {
        return QStringLiteral("OPI_12345678Z_Olivo_") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
               + QStringLiteral(".MDB");
    }
    // Uses the current year because that is what a newly opened window shows, and the import tests
    // leave it unchanged.
    QString Confirmacion() const
    {
        return QStringLiteral("Confirmar la apertura de Operador, Explotaciones y Parcelas para la campaña ")
               + QString::number(QDate::currentDate().year());
    }
};

} // namespace

// The import button, once the file is read and the register number typed:
// the notice, the save dialog with the proposed name in the databases'
// folder, the confirmation, and the report naming the new file and what
// was left out. The last parcel written stays chosen.
TEST_F(ImportaVentana, ImportaEnUnaBaseNueva)
{
    const QString ruta = Olivar();
    const QString destino = Ruta(Nombre());
    Abre(QStringLiteral("ZELT"), [&](frmImpZELT &v) {
        EXPECT_FALSE(v.cmdImportar()->isEnabled());
        Elige(v, ruta);
        EXPECT_TRUE(v.cmdImportar()->isEnabled());
        // All five digits are typed, zeros included: the import turns away a shorter number.
        QTest::keyClicks(v.txtCod(2), QStringLiteral("00123"));
        // Forgets the opening dialog and any message of the reading, so that index 0 below is the
        // save dialog and the first text is the import's notice.
        Mensajes::LimpiaGuion();
        DialogoArchivo::LimpiaGuion();
        DialogoArchivo::RespondeRuta(destino);
        // Three messages appear but one answer is queued, since only the confirmation is a
        // question.
        Mensajes::Responde(Mensajes::vbYes);
        QTest::mouseClick(v.cmdImportar(), Qt::LeftButton);
        ASSERT_EQ(DialogoArchivo::Llamadas().size(), 1);
        const DialogoArchivo::Llamada &d = DialogoArchivo::Llamadas()[0];
        EXPECT_EQ(d.tipo, DialogoArchivo::TipoGuardar);
        EXPECT_EQ(d.titulo, LeeLiteral(QStringLiteral("ImpZELT00")));
        EXPECT_EQ(d.carpeta, Carpeta());
        EXPECT_EQ(d.nombre, Nombre());
        const QStringList textos = TextosMostrados();
        ASSERT_EQ(textos.size(), 3) << textos.join('|').toStdString();
        EXPECT_EQ(textos[0], LeeLiteral(QStringLiteral("ImpZELT01")));
        EXPECT_EQ(textos[1], Confirmacion());
        EXPECT_EQ(Mensajes::Mostrados()[1].estilo, Mensajes::vbQuestion | Mensajes::vbYesNo);
        // The number in brackets is the count of the lines under it: two parcels of other crops,
        // one producer and one technician. The parts are joined with carriage returns, not line
        // feeds.
        EXPECT_EQ(textos[2], LeeLiteral(QStringLiteral("ImpZELT03")) + "\r\r" + destino + "\r\r"
                                 + LeeLiteral(QStringLiteral("ImpZELT04"))
                                 + "\r\rNo importado (4):\r"
                                   "Parcela 23-050-001-00010-01-C (Vid de prueba): no es del cultivo abierto\r"
                                   "Parcela 23-050-001-00010-01-D (): no es del cultivo abierto\r"
                                   "Productor agro sur sl (2): no se ha añadido a la agenda\r"
                                   "Técnico LARA SANZ, PEPE: no se ha añadido a la agenda");
        EXPECT_EQ(Mensajes::Mostrados()[2].estilo, Mensajes::vbInformation);
        EXPECT_EQ(v.TabStrip1()->currentIndex(), 2);
        EXPECT_EQ(v.lvwParc()->currentItem()->text(5), "23-050-001-00010-01-B");
        EXPECT_EQ(v.lvwRecin()->topLevelItemCount(), 1);
        GuardaCaptura(v, QStringLiteral("frmimpzelt_importada"));

        // Again onto the same file, replacing it: the new file holds each
        // row once.
        Mensajes::LimpiaGuion();
        DialogoArchivo::RespondeRuta(destino);
        // Two answers this time: the first accepts the replacement and the second the
        // confirmation. Together with the notice and the report that makes four messages.
        Mensajes::Responde(Mensajes::vbYes);
        Mensajes::Responde(Mensajes::vbYes);
        v.cmdImportar()->click();
        const QStringList otra = TextosMostrados();
        ASSERT_EQ(otra.size(), 4) << otra.join('|').toStdString();
        EXPECT_EQ(otra[1], "Ya existe el fichero. ¿Reemplazar?");
        // The report is the same as the first one, so nothing is listed as already present: the
        // replaced file is not added to.
        EXPECT_EQ(otra[3], textos[2]);
    });
    BDatos b;
    // The file is opened once the window has closed; Abrir returns 1 when it succeeds.
    ASSERT_EQ(b.Abrir(destino, QString()), 1);
    EXPECT_EQ(FilasTexto(b, "SELECT CODIGOPT FROM D_PARCELAS ORDER BY 1"),
              (QStringList{"23-050-001-00010-01-A", "23-050-001-00010-01-B"}));
    // Two enclosures of parcel A and one of B. The other two of the five read belong to the
    // parcels left out.
    EXPECT_EQ(FilasTexto(b, "SELECT COUNT(*) FROM zRELPARCELAS_SIG3"), QStringList{"3"});
    // The operator's code joins the region 01, the province 41 and the typed number 00123.
    EXPECT_EQ(FilasTexto(b, "SELECT CODOPI FROM D_OPIs"), QStringList{"01/41-00123"});
    b.Cerrar();
}

// What stops the import before anything is written, each with its message:
// a short register number, a blank VADAD name, a file without parcels, a
// cancelled dialog, a No to the replacement or to the confirmation, and a
// target another program has open.
TEST_F(ImportaVentana, LoQueDetieneLaImportacion)
{
    const QString ruta = Olivar();
    const QString destino = Ruta(Nombre());
    const QString ocupado = Ruta(QStringLiteral("ocupado.MDB"));
    ASSERT_TRUE(EscribeFichero(ocupado, {QStringLiteral("de otro")}));
    // Keeps the target taken from before the window opens until it has closed, so the import meets
    // a file in use.
    BloqueoBD otro;
    ASSERT_TRUE(otro.Adquiere(ocupado));
    Abre(QStringLiteral("ZELT"), [&](frmImpZELT &v) {
        Elige(v, ruta);
        // One digit short on purpose; the missing one is typed after the refusal, which completes
        // 00123 in the same field.
        QTest::keyClicks(v.txtCod(2), QStringLiteral("0012"));
        Mensajes::LimpiaGuion();
        // Leaves the first tab beforehand, so that finding it current after the click proves the
        // check brought it back.
        v.TabStrip1()->setCurrentIndex(2);
        v.cmdImportar()->click();
        EXPECT_EQ(TextosMostrados(), QStringList{"Debe rellenar el Nº Inscripción en Registro de Operadores (5 dígitos)"});
        EXPECT_EQ(Mensajes::Mostrados().value(0).estilo, Mensajes::vbInformation);
        EXPECT_EQ(v.TabStrip1()->currentIndex(), 0);
        // A tab shown by the check is no tab click: "Imprimir" stays as the
        // read left it.
        EXPECT_TRUE(v.cmdImprimir()->isEnabled());
        EXPECT_EQ(v.focusWidget(), v.txtCod(2));
        EXPECT_TRUE(v.txtCod(2)->styleSheet().isEmpty());
        QTest::keyClicks(v.txtCod(2), QStringLiteral("3"));

        // Each row stops one step further or at another place. No path ends after the notice; a
        // new name reaches the confirmation; an existing file gets No at the replacement, so the
        // confirmation is never asked. The busy file exists too, yet it is refused before any
        // question about replacing it.
        const struct {
            const char *ruta;
            QList<int> respuestas;
            QStringList textos;
        } casos[] = {
            {"", {}, {LeeLiteral(QStringLiteral("ImpZELT01"))}},
            {"nuevo.MDB", {Mensajes::vbNo}, {LeeLiteral(QStringLiteral("ImpZELT01")), Confirmacion()}},
            {"olivar.TXT", {Mensajes::vbNo}, {LeeLiteral(QStringLiteral("ImpZELT01")), "Ya existe el fichero. ¿Reemplazar?"}},
            {"ocupado.MDB", {}, {LeeLiteral(QStringLiteral("ImpZELT01")), LeeLiteral(QStringLiteral("ImpZELT02"))}},
        };
        for (const auto &c : casos) {
            // Both scripts are emptied for each row, so neither an unused answer nor an old
            // message carries over to the next.
            Mensajes::LimpiaGuion();
            DialogoArchivo::LimpiaGuion();
            // An empty name in the table becomes an empty path, which is how the scripted dialog
            // is cancelled; otherwise the name is placed in the test's folder.
            DialogoArchivo::RespondeRuta(*c.ruta ? Ruta(QString::fromUtf8(c.ruta)) : QString());
            for (int r : c.respuestas)
                Mensajes::Responde(r);
            v.cmdImportar()->click();
            EXPECT_EQ(TextosMostrados(), c.textos) << c.ruta;
        }
    });
    otro.Libera();
    EXPECT_FALSE(QFileInfo::exists(Ruta(QStringLiteral("nuevo.MDB"))));
    // The pattern looks for databases and for working files with "parvel" in their name. Only the
    // busy file, made by the test itself, may be there.
    EXPECT_EQ(QDir(Carpeta()).entryList(QDir::Files).filter(QRegularExpression("MDB|parvel")),
              QStringList{"ocupado.MDB"});

    // The VADAD name, and a file with no parcel.
    NoCultivoActual = 14;
    TipoConvenio = QStringLiteral("VADAD");
    Solicitante s;
    const QString sinParcelas = Ruta(QStringLiteral("vadad.txt"));
    // Applicant and version are enough for the file to be read and the button to work; the lack of
    // parcels is noticed when the import is asked for.
    ASSERT_TRUE(EscribeFichero(sinParcelas, {s.Linea(), LineaVersion(QStringLiteral("1.0.5"))}));
    Abre(QStringLiteral("VADAD"), [&](frmImpZELT &v) {
        Elige(v, sinParcelas);
        Mensajes::LimpiaGuion();
        v.cmdImportar()->click();
        // The VADAD name is blank too, but only the parcels are mentioned: they are checked before
        // the name. The parcels' tab is then shown.
        EXPECT_EQ(TextosMostrados(), QStringList{"No hay parcelas para importar"});
        EXPECT_EQ(v.TabStrip1()->currentIndex(), 2);
    });
    const QString conParcela = Ruta(QStringLiteral("vadad2.txt"));
    ASSERT_TRUE(EscribeFichero(conParcela, FicheroVADAD(s)));
    Abre(QStringLiteral("VADAD"), [&](frmImpZELT &v) {
        Elige(v, conParcela);
        // Spaces alone count as no name, and the focus ends in the field to be filled.
        QTest::keyClicks(v.txtNomVADAD(), QStringLiteral("   "));
        Mensajes::LimpiaGuion();
        v.cmdImportar()->click();
        EXPECT_EQ(TextosMostrados(), QStringList{"Debe introducir un nombre para la VADAD"});
        EXPECT_EQ(v.focusWidget(), v.txtNomVADAD());
    });
}

namespace {

// Adds nothing to the main window's fixture; it gives the menu test a suite name of its own.
class MenuImportaMovil : public PruebaVentana
{
};

} // namespace

// The working window's command opens the import after the database
// password, in the dehesa crop's mode; without the window it is disabled.
TEST_F(MenuImportaMovil, ElMenuAbreLaImportacionTrasLaClave)
{
    RecuerdaEjemplo(QStringLiteral("Dehesa"));
    frmMain::Mostrar(QStringLiteral("Dehesa"));
    // Lets the events pending from the opening run before the window and its menu are looked at.
    QApplication::processEvents();
    frmMain *w = frmMain::Instancia();
    ASSERT_NE(w, nullptr);
    QAction *menu = w->Menu(QStringLiteral("mnuImpZELT"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->isEnabled());
    ClaveBDAct = QStringLiteral("secreta");
    // A password exists and has not been given yet, which is what makes the command ask for it.
    ClaveBDDada = false;

    // Set up before the command runs, because the import window appears inside trigger(). It
    // counts the windows shown and notes each title.
    AlMostrarse<frmImpZELT> importacion;
    QStringList titulos;
    importacion.Siempre([&titulos](frmImpZELT &v) { titulos << v.windowTitle(); });
    // An empty answer to the password keeps the import closed: no window is counted.
    respuestasClave.respuestas = {QString()};
    menu->trigger();
    EXPECT_EQ(importacion.mostrados, 0);
    respuestasClave.respuestas = {QStringLiteral("secreta")};
    menu->trigger();
    EXPECT_EQ(titulos, QStringList{"Importación datos VADAD-MOVIL"});
    // Two requests for two commands: the refused attempt did not mark the password as given.
    EXPECT_EQ(respuestasClave.modos, (QStringList{"SOLICITAR", "SOLICITAR"}));
    ClaveBDAct.clear();
    ClaveBDDada = false;

    // The entry is emptied before availability is read again, and the command has to turn disabled
    // as a result.
    Ventanas().ImportaMovil.Vaciar();
    ReleeDisponibles(w);
    EXPECT_FALSE(menu->isEnabled());
}
