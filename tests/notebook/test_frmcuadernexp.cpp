/*
 * Drives the window frmCuadernExp as a user would: a test opens it on a notebook, clicks, types or
 * triggers actions, then compares the widgets, the messages, the printed files and the database
 * rows. Answers to message boxes, file dialogs and the printer dialog are queued beforehand, so
 * they must be in place before the step that asks. The disk-fault tests give
 * VfsFallos::RecorreFallos a preparation, a command and a check, and accept just two ends: data
 * saved, or data untouched and the reason told. Globals such as TipoConvenio and ModoInicio are
 * set before opening, as the window's appearance depends on them.
 */
#include "capturas.h"
#include "documentoprueba.h"
#include "impresoraguionada.h"
#include "pruebacuaderno.h"
#include "textosmm.h"
#include "ventanamodal.h"
#include "vfsfallos.h"
#include "matanza.h"

#include "app/instalaventanas.h"
#include "core/bdparcelas.h"
#include "core/constantes.h"
#include "core/registroventanas.h"
#include "farms/frmnewce.h"
#include "model/parcelacampania.h"
#include "notebook/frmcuadernexp.h"
#include "notebook/noaplicace.h"
#include "core/clavesajustes.h"
#include "platform/dialogoarchivo.h"
#include "platform/escritorio.h"
#include "platform/mensajes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QUrl>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>

using namespace Globales;

namespace {

// Reads the top-level rows in the order shown, so comparing the result with a list also checks the
// sorting.
QStringList columna(const QTreeWidget *l, int c)
{
    QStringList r;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        r << l->topLevelItem(i)->text(c);
    return r;
}

// Fixture of the window tests: the base class prepares the database with the notebooks kCuaderno1
// and kCuaderno2, Abre runs steps inside an open window, and Marcadores and impresora let a test
// see what would be printed. gtest builds a new object for each test, so the printer's count of
// dialogs starts afresh.
class FrmCuaderno : public PruebaCuaderno
{
protected:
    void SetUp() override
    {
        PruebaCuaderno::SetUp();
        // Fills the entries of Ventanas(), through which Abre opens the window. Tests that put
        // their own function in an entry, such as Agenda or MultiParcelas, do it after this call,
        // so theirs is the one that is used.
        InstalaVentanas();
    }
    // Opens the window from the working window on a notebook (mode 2) and
    // runs pasos in it; the window is closed afterwards if still open.
    QString Abre(const QString &cuaderno, std::function<void(frmCuadernExp *)> pasos, int modo = 2,
                 const QString &origen = QStringLiteral("MAIN"))
    {
        // The first function opens the window and its value becomes the result of Abre: the parcel
        // chosen by a double click, or an empty string. The second gets the window itself, so
        // whatever depends on live widgets has to be read inside pasos.
        return EnVentana<frmCuadernExp>(
            [&] {
                // The year is fixed at 2023, the campaign of the fixture's notebooks. A test that
                // needs another year calls EnVentana itself, as the dehesa one does.
                QString provincia;
                short anio = 2023;
                return Ventanas().CuadernoExplotacion(bd, origen, cuaderno, provincia, anio, modo, 1);
            },
            [pasos](frmCuadernExp &v) { pasos(&v); });
    }
    // The placeholders the record sheets would read.
    QStringList Marcadores()
    {
        // Asks the source that OrigenOPCCE names instead of the table D_OPC. The placeholders are
        // there while the print options are in use and gone once the window has closed, and D_OPC
        // must not gain rows from them.
        return Filas(QStringLiteral("SELECT CODIGOPT, TIPOMUESTREO FROM ") + OrigenOPCCE(bd)
                     + QStringLiteral(" WHERE DATOCLAVE = '~No Aplica' ORDER BY CODIGOPT, TIPOMUESTREO"));
    }

    // With no answer prepared, its dialog counts as cancelled; dialogos goes up all the same,
    // which lets a test tell a cancelled dialog from one that was never opened.
    ImpresoraGuionada impresora;
};

// Pages of a PDF file written by Qt.
int PaginasPdf(const QString &ruta)
{
    // A file that cannot be opened counts as 0 pages, so an expectation of one page or more also
    // fails when nothing was written.
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // Works on the raw bytes. "/Type /Page" is also the start of "/Type /Pages", the mark of the
    // page tree's nodes, so those are taken off: two pages under one node give 3 - 1 = 2.
    const QByteArray d = f.readAll();
    return int(d.count("/Type /Page") - d.count("/Type /Pages"));
}

// The print-options panel with the parcels' sheet alone chosen, and the
// cover ticked or not.
void EligeFichaDeParcelas(frmCuadernExp *v, bool portada)
{
    // The order matters: the action opens the panel, option 1 frees the boxes, which are ticked
    // and fixed while all the sheets are chosen, and cmdMarcaTodas(0) unticks them. Only then does
    // the click on box 3 leave RELPARC as the one sheet chosen.
    v->Accion(QStringLiteral("mnuImpFichas"))->trigger();
    v->optSelFicha(1)->click();
    v->cmdMarcaTodas(0)->click();
    v->chkFicha().at(3)->click();
    // A click toggles the box, so it is sent only when the state differs from the one wanted; the
    // panel can be used several times in the same window.
    if (v->chkPortada()->isChecked() != portada)
        v->chkPortada()->click();
}

// The text of a PDF file as pdftotext reads it, page after page.
QString TextoPdf(const QString &ruta)
{
    // The argument "-" makes pdftotext write to its standard output, which is read back here. The
    // program has to be installed where the tests run.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {ruta, QStringLiteral("-")});
    // A program that does not finish within 30 seconds or ends with an error gives an empty text,
    // which the caller must treat as a failure, since an empty page would look the same.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Editing on, the pick list of datum 4 (the representative) open with
// Juan O'Neill's row selected.
void AbreListaRepresentante(frmCuadernExp *v)
{
    // The point (3, 3) lies in the corner of the frame, clear of the labels and boxes, and a click
    // there starts the edit. It is sent only when no edit is on, so the fault tests can call this
    // again in a window that stayed in edit.
    if (!v->txtDCuaderno(4)->isEnabled())
        QTest::mouseClick(v->fraFicha(), Qt::LeftButton, {}, QPoint(3, 3));
    // A failed ASSERT leaves this function but not the test that called it, so callers have to
    // look at the text box or the rows themselves.
    ASSERT_TRUE(v->txtDCuaderno(4)->isEnabled());
    QTest::mouseClick(v->txtDCuaderno(4), Qt::LeftButton);
    ASSERT_TRUE(v->lvwListaDPAg()->isVisible());
    // The row is looked for by its text, so the order of the agenda does not matter. The
    // apostrophe in the name is of use too: saving it works only if the SQL text quotes it
    // properly.
    for (int i = 0; i < v->lvwListaDPAg()->topLevelItemCount(); ++i)
        if (v->lvwListaDPAg()->topLevelItem(i)->text(0) == QLatin1String("Juan O'Neill"))
            v->lvwListaDPAg()->setCurrentItem(v->lvwListaDPAg()->topLevelItem(i));
}

} // namespace

// The dehesa example as it ships: its grower group's notebook shows the
// group's name, the name of its type-22 agenda entity, under "Nombre VADAD",
// and the group's technical service of the campaign as the kind, company
// and technician of its advice.
TEST_F(FrmCuaderno, DehesaMuestraElNombreYElServicioDelGrupoVADAD)
{
    // The fixture's own database is closed before bd is opened on the example of crop 14.
    // FijaValoresCultivo then sets the globals of that crop, TipoConvenio among them, and they
    // must be right before the window opens.
    bd.Cerrar();
    AbreCultivo(14, QStringLiteral("Dehesa"), false);
    ASSERT_FALSE(HasFatalFailure());
    FijaValoresCultivo(14);
    ASSERT_EQ(TipoConvenio, QStringLiteral("VADAD"));
    ModoInicio = 0;
    // The expected values are read from the example's records and not written here, so the example
    // can change without this test. After the split c[0] is the notebook, c[1] its group's code
    // and c[2] the year.
    const QStringList cu = Filas(QStringLiteral("SELECT CODIGO, DATO1, ANIO FROM D_CUADERNOS ORDER BY CODIGO"));
    ASSERT_FALSE(cu.isEmpty());
    const QStringList c = cu.first().split(u'|');
    // The group is reached by DATO16 of the agenda, which holds the same code as DATO1 of the
    // notebook; its CODIGO is the name the window must show.
    const QString grupo =
        Filas(QStringLiteral("SELECT CODIGO FROM D_AGENDA2 WHERE TIPODATO = 22 AND DATO16 = '%1'").arg(c[1])).value(0);
    // The same group can have a service for each campaign, hence the year in the condition. The
    // three fields of the row are compared below with data 5, 6 and 7, in that order.
    const QStringList servicio = Filas(QStringLiteral("SELECT TIPOSTAT, EMPRESA, TECAT FROM D_OPIs WHERE CODOPI = '%1' AND "
                                                      "AÑOC = %2")
                                           .arg(c[1], c[2]))
                                     .value(0)
                                     .split(u'|');
    ASSERT_FALSE(grupo.isEmpty());
    ASSERT_EQ(servicio.size(), 3);
    // Opens the window without Abre, because the year has to be that of the notebook's row and not
    // 2023.
    EnVentana<frmCuadernExp>(
        [&] {
            QString provincia;
            short anio = short(c[2].toInt());
            int modo = 2;
            return Ventanas().CuadernoExplotacion(bd, QStringLiteral("MAIN"), c[0], provincia, anio, modo, 1);
        },
        [&](frmCuadernExp &v) {
            // Label and value are compared as a pair, so a right value under the wrong label fails
            // as well.
            const auto dato = [&](int i) {
                return std::pair{v.lblDCuaderno(i)->text().trimmed(), v.txtDCuaderno(i)->text().trimmed()};
            };
            EXPECT_EQ(dato(1), std::pair(QStringLiteral("Código VADAD"), c[1]));
            EXPECT_EQ(dato(2), std::pair(QStringLiteral("Nombre VADAD"), grupo));
            EXPECT_EQ(dato(5).second, servicio[0]);
            EXPECT_EQ(dato(6).second, servicio[1]);
            EXPECT_EQ(dato(7).second, servicio[2]);
            GuardaCaptura(&v, QStringLiteral("cuaderno_dehesa_vadad"));
        });
}

TEST_F(FrmCuaderno, MuestraCuadernoDatosParcelasYAvisos)
{
    // Guards the rest of the test: an empty entry would mean that SetUp had not installed the
    // window.
    ASSERT_FALSE(Ventanas().CuadernoExplotacion.Vacia());
    // This enclosure of the parcel Cerro is the one row that the second tab must show further
    // down, with its use OV.
    EnParcelas({QStringLiteral("INSERT INTO zRELPARCELAS_SIG3 (CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, POLIGONO, "
                               "PARCELA, RECINTO, SUBRECINTO, SUPERFTotal, SUPERFPI, USO) VALUES ('%1', 2023, '23', "
                               "'050', '000', '00001', '00', '00', 2.5, 2.25, 'OV')")
                    .arg(kCerro)});
    Mensajes::Responde(Mensajes::vbNo);  // renumber the parcels: not now
    Abre(kCuaderno1, [this](frmCuadernExp *v) {
        v->resize(1240, 760);
        EXPECT_EQ(v->windowTitle(), QStringLiteral("  CUADERNO DE EXPLOTACIÓN DE PRODUCCIÓN INTEGRADA"));
        EXPECT_EQ(v->cmbAnios()->currentText(), QStringLiteral("2023"));
        EXPECT_EQ(columna(v->lvwLista(), 0), (QStringList{kCuaderno1, kCuaderno2}));
        EXPECT_EQ(v->lblNombre()->text(), kCuaderno1);
        EXPECT_EQ(v->lblExplotacion()->text(), QStringLiteral("Ana Ruiz Paz"));
        EXPECT_EQ(v->lblCIFNIF()->text(), QStringLiteral("Cif/Nif: 12345678Z"));
        EXPECT_EQ(v->lblREGEPA()->text(), QStringLiteral("REGEPA: ES230001"));
        EXPECT_EQ(v->txtDCuaderno(4)->text(), QStringLiteral("Luis Ruiz"));
        EXPECT_FALSE(v->txtDCuaderno(9)->isVisible());
        EXPECT_FALSE(v->txtDCuaderno(4)->isEnabled());
        EXPECT_TRUE(v->cmdAgenda(4)->isVisible());
        // Vega has no number yet and comes before Cerro, 01, and Llano, 02. The next column is
        // compared in this same order, so "1 Aplicacion" belongs to Cerro.
        EXPECT_EQ(columna(v->lvwParcelas(), 2), (QStringList{QStringLiteral("Vega"), QStringLiteral("Cerro"),
                                                            QStringLiteral("Llano")}));
        EXPECT_EQ(columna(v->lvwParcelas(), 9), (QStringList{QStringLiteral("NO APLICA"), QStringLiteral("1 Aplicacion"),
                                                            QStringLiteral("NO APLICA")}));
        EXPECT_TRUE(v->fraAvisoNoAplica()->isVisible());
        EXPECT_TRUE(v->lblNoTF()->isVisible());
        EXPECT_TRUE(v->lblNoEstima()->isVisible());
        // What the program has is offered.
        for (const char *c : {"mnuImpPortada0", "mnuImpPortada1", "PrevPort", "Nuevo"})
            EXPECT_TRUE(v->Accion(QLatin1String(c))->isEnabled()) << c;
        GuardaCaptura(v, QStringLiteral("cuaderno_explotacion"));
        v->cmdAgenda(6)->click();
        // Message 0 is the question about renumbering asked while opening, so the refusal of the
        // agenda button, whose datum 6 is empty, is message 1.
        EXPECT_EQ(TextosMostrados().value(1), QStringLiteral("Debe rellenar el dato antes"));
        // A cancelled print dialog prints nothing and says nothing.
        v->cmdImpPAyRec(1)->click();
        // The dialog was really opened, and cancelled for lack of an answer; the count of
        // messages, still 2, shows that the cancelling was silent.
        EXPECT_EQ(impresora.dialogos, 1);
        EXPECT_EQ(TextosMostrados().size(), 2);
        // The enclosures are on the second tab; the count of 1 is the row inserted at the start of
        // the test.
        v->TabParcYRecin()->setCurrentIndex(1);
        EXPECT_EQ(v->lvwRefParcSIG()->topLevelItemCount(), 1);
        EXPECT_EQ(v->lvwRefParcSIG()->topLevelItem(0)->text(11), QStringLiteral("OV"));
        GuardaCaptura(v, QStringLiteral("cuaderno_recintos"));

        // The other notebook of the campaign: no parcels, no warnings.
        v->lvwLista()->setCurrentItem(v->lvwLista()->topLevelItem(1));
        EXPECT_EQ(v->lblNombre()->text(), kCuaderno2);
        EXPECT_EQ(v->lblCIFNIF()->text(), QStringLiteral("Cif/Nif: 11111111H"));
        EXPECT_EQ(v->lblREGEPA()->text(), QStringLiteral("REGEPA: "));
        EXPECT_EQ(v->lvwParcelas()->topLevelItemCount(), 0);
        EXPECT_FALSE(v->fraAvisoNoAplica()->isVisible());
        v->cmdPAyRecExcel(1)->click();
        EXPECT_EQ(TextosMostrados().last(), QStringLiteral("No hay datos que exportar"));
    });
    // The messages can still be read once the window has closed. This one was asked first, before
    // any of the steps ran.
    EXPECT_EQ(TextosMostrados().value(0), QStringLiteral("Algunas parcelas del cuederno no estan numeradas. \r"
                                                "¿Desea renumerarlas automaticamente '01, 02...'?"));
    // The answer No must leave the table as it was: Vega still has no number, which Filas gives as
    // "~".
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO1, DATO6 FROM D_PARCELAS ORDER BY DATO1")),
              (QStringList{QStringLiteral("Cerro|01"), QStringLiteral("Llano|02"), QStringLiteral("Vega|~")}));
    // An operator's decree left as it was is not written.
    EXPECT_EQ(Filas(QStringLiteral("SELECT ORDEN FROM [0VERSION]")).value(0), QStringLiteral("~"));
}

TEST_F(FrmCuaderno, RenumerarLasParcelasAlAbrir)
{
    // With Yes, Vega takes 03, the next number after 01 and 02, and so moves to the end of the
    // list. The list shows the number after four spaces, while the table holds it without them.
    Mensajes::Responde(Mensajes::vbYes);
    Abre(kCuaderno1, [](frmCuadernExp *v) {
        EXPECT_EQ(columna(v->lvwParcelas(), 0),
                  (QStringList{QStringLiteral("    01"), QStringLiteral("    02"), QStringLiteral("    03")}));
    });
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO1, DATO6 FROM D_PARCELAS ORDER BY DATO6")),
              (QStringList{QStringLiteral("Cerro|01"), QStringLiteral("Llano|02"), QStringLiteral("Vega|03")}));
}

TEST_F(FrmCuaderno, OpcionesDeImpresionYMarcadoresNoAplica)
{
    // Numbers the last parcel beforehand, so opening the window asks nothing and no answer has to
    // be queued.
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET DATO6 = '03' WHERE DATO1 = 'Vega'")});
    Abre(kCuaderno1, [this](frmCuadernExp *v) {
        v->resize(1240, 760);
        v->Accion(QStringLiteral("mnuImpFichas"))->trigger();
        ASSERT_TRUE(v->fraOpImp()->isVisible());
        EXPECT_FALSE(v->fraFicha()->isVisible());
        EXPECT_FALSE(v->Toolbar1()->isVisible());
        EXPECT_EQ(v->lblOpImp()->text(), QStringLiteral("Opciones de impresión   Cuaderno Explotación PRODUCCIÓN "
                                                        "INTEGRADA: ")
                                             + kCuaderno1);
        EXPECT_EQ(v->DTP(1)->date(), QDate(2023, 1, 1));
        EXPECT_EQ(v->DTP(2)->date(), QDate(2023, 12, 31));
        EXPECT_EQ(v->cmdOpImpSalir()->text(), QStringLiteral("Cancelar"));
        // All sheets, ticked and fixed; the farm page is one entry.
        ASSERT_GT(v->chkFicha().size(), 6);
        // AUMEXPL, UPEXPL and EXPLMAQ make up the farm page and share box 0, so box 1 exists but
        // is hidden. It still counts: FichasElegidas returns as many codes as there are boxes.
        EXPECT_FALSE(v->chkFicha().at(1)->isVisibleTo(v->fraOpImp()));
        EXPECT_TRUE(v->chkFicha().at(0)->isChecked());
        EXPECT_FALSE(v->chkFicha().at(0)->isEnabled());
        EXPECT_EQ(v->FichasElegidas().size(), v->chkFicha().size());
        GuardaCaptura(v, QStringLiteral("cuaderno_opciones_impresion"));
        // The chosen sheets: the farm page, the two after it and the treatments.
        v->optSelFicha(1)->click();
        QStringList marcadas = v->FichasElegidas();
        EXPECT_EQ(marcadas.mid(0, 5), (QStringList{QStringLiteral("AUMEXPL"), QStringLiteral("UPEXPL"),
                                                   QStringLiteral("EXPLMAQ"), QStringLiteral("RELPARC"),
                                                   QStringLiteral("RELRECINT")}));
        EXPECT_TRUE(marcadas.contains(QStringLiteral("TRATAM")));
        EXPECT_TRUE(marcadas.contains(QStringLiteral("TRATA2")));
        EXPECT_FALSE(marcadas.contains(QStringLiteral("RIEGO")));
        // Unticking the one visible box of the farm page must also drop the codes behind its
        // hidden boxes, UPEXPL for one.
        v->chkFicha().at(0)->click();
        EXPECT_FALSE(v->FichasElegidas().contains(QStringLiteral("UPEXPL")));
        v->cmdMarcaTodas(0)->click();
        EXPECT_TRUE(v->FichasElegidas().isEmpty());
        GuardaCaptura(v, QStringLiteral("cuaderno_fichas_elegidas"));

        // Llano and Vega get a placeholder for fertilisers and another for treatments, four in
        // all; Cerro gets neither.
        EXPECT_EQ(Marcadores(), (QStringList{kLlano + QStringLiteral("|FERTILI"), kLlano + QStringLiteral("|TRATFA0"),
                                             kVega + QStringLiteral("|FERTILI"), kVega + QStringLiteral("|TRATFA0")}));
        // The days are numbered as the year times 1000 plus the day of the year: the first of
        // January of 2023 is 2023001 and the last of December 2023365.
        EXPECT_EQ(v->DiaJesDesde(), 2023001);
        EXPECT_EQ(v->DiaJesHasta(), 2023365);
        // Cancel closes the panel only.
        v->cmdOpImpSalir()->click();
        EXPECT_TRUE(v->fraFicha()->isVisible());
        // The preview form, opened again: the placeholders are not doubled.
        v->Accion(QStringLiteral("mnuVistaPrevC"))->trigger();
        // The same panel serves printing and preview; the text of its button, "Cerrar" here and
        // "Cancelar" before, tells the two apart.
        EXPECT_EQ(v->cmdOpImpSalir()->text(), QStringLiteral("Cerrar"));
        EXPECT_EQ(v->FichaPrevia(), QStringLiteral("AUMEXPL"));
        GuardaCaptura(v, QStringLiteral("cuaderno_vista_previa"));
        // Opening the panel a second time must find or renew the same four placeholders; adding
        // them again would give eight.
        EXPECT_EQ(Marcadores().size(), 4);
        // Escape closes the panel only; the close box closes the window,
        // the panel with it, as any other closing does.
        QTest::keyClick(v, Qt::Key_Escape);
        EXPECT_TRUE(v->isVisible());
        EXPECT_TRUE(v->fraFicha()->isVisible());
        EXPECT_TRUE(v->Toolbar1()->isVisible());
        v->Accion(QStringLiteral("mnuImpFichas"))->trigger();
        ASSERT_TRUE(v->fraOpImp()->isVisible());
        // The window is closed with the panel open on purpose: the placeholders have to go by this
        // way out too, which is checked after Abre returns.
        v->close();
        EXPECT_FALSE(v->isVisible());
    });
    // By now the window is gone. Its placeholders must have gone with it, and the four real
    // records of D_OPC must be the same number as before.
    EXPECT_TRUE(Marcadores().isEmpty());
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_OPC")), QStringList{QStringLiteral("4")});
}

TEST_F(FrmCuaderno, ComprobacionAntesDeImprimir)
{
    // A respuesta of 0 queues no answer. Without parcels the command stops at its message and the
    // window stays; with a parcel lacking its number, Yes opens the panel, while No closes the
    // whole window and not just the question.
    struct Caso {
        const char *nombre;
        QString cuaderno;
        int respuesta;
        QStringList mensajes;
        bool panel, abierta;
    } casos[] = {
        {"sin parcelas", kCuaderno2, 0, {QStringLiteral("No hay parcelas asociadas a este cuaderno")}, false, true},
        {"numero que falta, seguir", kCuaderno1, Mensajes::vbYes,
         {QStringLiteral("Algunas parcelas no tienen relleno el dato \rCODIGO PARCELA EN CUADERNO DE EXPLOTACIÓN"),
          QStringLiteral("Se han encontrado números de parcela en el cuaderno que faltan o están repetidos.\r"
                         "¿Desea continuar de todos modos?")},
         true, true},
        {"numero que falta, no seguir", kCuaderno1, Mensajes::vbNo,
         {QStringLiteral("Algunas parcelas no tienen relleno el dato \rCODIGO PARCELA EN CUADERNO DE EXPLOTACIÓN"),
          QStringLiteral("Se han encontrado números de parcela en el cuaderno que faltan o están repetidos.\r"
                         "¿Desea continuar de todos modos?")},
         false, false},
    };
    for (const Caso &c : casos) {
        Mensajes::Responde(Mensajes::vbNo);  // renumbering: no
        Abre(c.cuaderno, [&](frmCuadernExp *v) {
            // Forgets what was said while opening, so the list compared below holds only the
            // messages of Imprimir. It has to come before the answer for that command is queued.
            Mensajes::LimpiaGuion();
            if (c.respuesta)
                Mensajes::Responde(c.respuesta);
            v->Accion(QStringLiteral("Imprimir"))->trigger();
            EXPECT_EQ(TextosMostrados(), c.mensajes) << c.nombre;
            EXPECT_EQ(v->fraOpImp()->isVisible(), c.panel) << c.nombre;
            EXPECT_EQ(v->isVisible(), c.abierta) << c.nombre;
        });
        // Holds for the three ends of the check: refused, continued and abandoned, the last with
        // the window closed by the command itself.
        EXPECT_TRUE(Marcadores().isEmpty()) << c.nombre;
    }
}

TEST_F(FrmCuaderno, EliminarCuadernoSegunElConvenio)
{
    // Integrated management from its own crop: a notebook with parcels stays.
    TipoConvenio.clear();
    Mensajes::Responde(Mensajes::vbNo);
    Abre(kCuaderno1, [this](frmCuadernExp *v) {
        Mensajes::LimpiaGuion();
        v->resize(1240, 760);
        GuardaCaptura(v, QStringLiteral("cuaderno_gestion_integrada"));
        EXPECT_EQ(v->lblCEGI()->text(), QStringLiteral("CUADERNO DE EXPLOTACIÓN DE GESTIÓN INTEGRADA"));
        EXPECT_FALSE(v->Accion(QStringLiteral("Nuevo"))->isEnabled());
        // The refusal is the only message, so the user is not asked to confirm a deletion that
        // cannot be done.
        v->Accion(QStringLiteral("Eliminar"))->trigger();
        EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("No se puede eliminar el cuaderno mientras tenga parcelas "
                                                       "asociadas")});
    });
    // Both notebooks are still there after the refusal.
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_CUADERNOS")), QStringList{QStringLiteral("2")});
    // Closing in integrated management writes its decree.
    EXPECT_EQ(Filas(QStringLiteral("SELECT ORDEN FROM [0VERSION]")).value(0), QStringLiteral("Real Decreto 1311/2012, de 14 de septiembre"));

    // An operator's notebook goes; its parcels keep its code and its plans stay.
    TipoConvenio = QStringLiteral("Operador");
    Mensajes::Responde(Mensajes::vbNo);
    Abre(kCuaderno1, [this](frmCuadernExp *v) {
        Mensajes::LimpiaGuion();
        Mensajes::Responde(Mensajes::vbYes);
        v->Accion(QStringLiteral("Eliminar"))->trigger();
        // The confirmation is the only message: a deletion that works says nothing more, and the
        // window moves on to the notebook that is left.
        EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Eliminar cuaderno: ") + kCuaderno1});
        EXPECT_EQ(columna(v->lvwLista(), 0), QStringList{kCuaderno2});
        EXPECT_EQ(v->lblNombre()->text(), kCuaderno2);
    });
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO FROM D_CUADERNOS")), QStringList{kCuaderno2});
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO FROM D_PLANOS")), QStringList{kCuaderno1});
    EXPECT_EQ(Filas(QStringLiteral("SELECT DISTINCT DATO5 FROM D_PARCELAS")), QStringList{kCuaderno1});
}

TEST_F(FrmCuaderno, EliminarQueFallaSeAvisaYNoCambiaNada)
{
    // RAISE(ABORT) makes SQLite reject the DELETE and undo the statement, so the deletion fails
    // after the user has confirmed it, without touching the disk.
    EnParcelas({QStringLiteral("CREATE TRIGGER falla BEFORE DELETE ON D_CUADERNOS BEGIN SELECT RAISE(ABORT, 'bloqueada'); END")});
    Mensajes::Responde(Mensajes::vbNo);
    Abre(kCuaderno1, [this](frmCuadernExp *v) {
        Mensajes::LimpiaGuion();
        Mensajes::Responde(Mensajes::vbYes);
        v->Accion(QStringLiteral("Eliminar"))->trigger();
        // Two messages are expected: the confirmation answered with Yes, then the failure. The
        // ASSERT keeps the reading of message 1 within the list.
        ASSERT_EQ(TextosMostrados().size(), 2);
        EXPECT_TRUE(TextosMostrados().at(1).startsWith(QStringLiteral("No se ha podido eliminar el cuaderno ") + kCuaderno1));
        EXPECT_EQ(v->lblNombre()->text(), kCuaderno1);
    });
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_CUADERNOS")), QStringList{QStringLiteral("2")});
    // The three parcels still point to the notebook through DATO5, so nothing linked to it was
    // changed before the deletion failed.
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_PARCELAS WHERE DATO5 = '%1'").arg(kCuaderno1)),
              QStringList{QStringLiteral("3")});
}

TEST_F(FrmCuaderno, EdicionConListaDeAgendaYRepresentanteEnParcelas)
{
    // The list of representatives shows the agenda entries of type 1. The doubled quote is the SQL
    // way of writing the apostrophe in the name.
    EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO4) VALUES "
                               "('Juan O''Neill', 1, '22222222J', '22222222J')")});
    Mensajes::Responde(Mensajes::vbNo);
    Abre(kCuaderno1, [this](frmCuadernExp *v) {
        v->resize(1240, 760);
        // A click on a label of the frame is not a click on the frame.
        QTest::mouseClick(v->lblNombre(), Qt::LeftButton);
        EXPECT_FALSE(v->txtDCuaderno(4)->isEnabled());
        // A click on the bare frame near its corner starts the edit. While it lasts the list of
        // notebooks is disabled, so another one cannot be loaded over unsaved data.
        QTest::mouseClick(v->fraFicha(), Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_TRUE(v->txtDCuaderno(4)->isEnabled());
        EXPECT_FALSE(v->lvwLista()->isEnabled());
        // The representative's pick list of agenda type 1.
        QTest::mouseClick(v->txtDCuaderno(4), Qt::LeftButton);
        ASSERT_TRUE(v->lvwListaDPAg()->isVisible());
        GuardaCaptura(v, QStringLiteral("cuaderno_lista_agenda"));
        // Stays null if the name is not in the list, and the ASSERT after the loop stops the test
        // before the pointer is used.
        QTreeWidgetItem *juan = nullptr;
        for (int i = 0; i < v->lvwListaDPAg()->topLevelItemCount(); ++i)
            if (v->lvwListaDPAg()->topLevelItem(i)->text(0) == QLatin1String("Juan O'Neill"))
                juan = v->lvwListaDPAg()->topLevelItem(i);
        ASSERT_NE(juan, nullptr);
        v->lvwListaDPAg()->setCurrentItem(juan);
        // Return accepts the selected row: the list closes and the name goes into the box.
        QTest::keyClick(v->lvwListaDPAg(), Qt::Key_Return);
        EXPECT_FALSE(v->lvwListaDPAg()->isVisible());
        EXPECT_EQ(v->txtDCuaderno(4)->text(), QStringLiteral("Juan O'Neill"));
        // Quotes are refused; the Yes/No-free date box is a click, not typing.
        QTest::keyClicks(v->txtDCuaderno(4), QStringLiteral("'\""));
        EXPECT_EQ(v->txtDCuaderno(4)->text(), QStringLiteral("Juan O'Neill"));
        // The adviser kind list.
        QTest::mouseClick(v->txtDCuaderno(5), Qt::LeftButton);
        EXPECT_EQ(columna(v->lvwListaDPAg(), 0).size(), 3);
        // Escape here closes the list of adviser kinds and leaves the edit on; it is the action
        // Editar that ends it.
        QTest::keyClick(v->lvwListaDPAg(), Qt::Key_Escape);
        EXPECT_FALSE(v->lvwListaDPAg()->isVisible());
        // Editar works both ways. With an edit on, it saves the notebook and ends the edit, which
        // the enabled list of notebooks shows.
        v->Accion(QStringLiteral("Editar"))->trigger();
        EXPECT_TRUE(v->lvwLista()->isEnabled());
    });
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO4 FROM D_CUADERNOS WHERE CODIGO = '%1'").arg(kCuaderno1)),
              QStringList{QStringLiteral("Juan O'Neill")});
    // The choice reaches the parcels too: DISTINCT gives a single name, so the three of them have
    // the new representative.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DISTINCT DATO4 FROM D_PARCELAS")), QStringList{QStringLiteral("Juan O'Neill")});
}

// A disk fault at each call of the save that ends an edit, or that comes
// before the cover's preview, the new-notebook dialog or the agenda while
// editing: the notebook keeps its earlier representative, the disk's reason
// is shown, nothing further opens and the panel stays in edit with what was
// chosen; or the choice is saved, the edit ends (or the cover shows it)
// without a message and the command goes on. The other notebook stays whole.
TEST_F(FrmCuaderno, GuardarConFalloDeDiscoSeAvisaYSigueEditando)
{
    EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO4) VALUES "
                               "('Juan O''Neill', 1, '22222222J', '22222222J')")});
    // The same query is used for both notebooks. Its fourth field, DATO4, is the one that the edit
    // changes; the others serve to show that the rest of the row is kept.
    const QString fila = QStringLiteral("SELECT ANIO, DATO1, DATO3, DATO4, DATO9 FROM D_CUADERNOS WHERE CODIGO = '%1'");
    const QStringList antes = Filas(fila.arg(kCuaderno1)), otro = Filas(fila.arg(kCuaderno2));
    const QStringList parcelas = Filas(QStringLiteral("SELECT CODIGOPT, ANIO, DATO4 FROM D_PARCELAS ORDER BY 1, 2"));
    ASSERT_EQ(antes.size(), 1);
    int nuevos = 0, agendas = 0;
    // Takes the place of the new-notebook dialog: it only counts that it was called, and 0 makes
    // the window go on as after a cancelled dialog. The agenda below is replaced in the same way,
    // so no second window has to be handled under a fault.
    Ventanas().NuevoCuaderno = [&](BDatos &, short, QString &) -> short {
        ++nuevos;
        return 0;
    };
    Ventanas().Agenda = [&](BDatos &, const QString &ente, short, bool, const QString &) -> short {
        // The agenda has to be opened on the representative just chosen, not on the one stored
        // before the edit.
        EXPECT_EQ(ente, QStringLiteral("Juan O'Neill"));
        ++agendas;
        return 0;
    };
    // Four commands that save the edit first. They share the same preparation and checks, and
    // differ only in what must follow a successful save.
    for (const QString orden : {QStringLiteral("Editar"), QStringLiteral("PrevPort"), QStringLiteral("Nuevo"),
                                QStringLiteral("Agenda")}) {
        SCOPED_TRACE(orden.toStdString());
        const bool portada = orden == QLatin1String("PrevPort");
        // What the command opens once the edit is saved.
        int *abiertas = orden == QLatin1String("Nuevo") ? &nuevos : orden == QLatin1String("Agenda") ? &agendas : nullptr;
        int antesAbiertas = 0;
        Mensajes::Responde(Mensajes::vbNo);
        Abre(kCuaderno1, [&](frmCuadernExp *v) {
            int avisados = 0;
            // The window is opened once for the whole sweep, so the faults fall on the command and
            // not on the opening. The three functions are the preparation, the command under a
            // fault and the check, repeated for the successive calls.
            const int llamadas = VfsFallos::RecorreFallos(
                [&] {
                    // A run that succeeded with PrevPort leaves the cover on screen. Closing it
                    // goes back to the notebook, where the next edit can start.
                    if (v->VistaPortada())
                        v->close();
                    // Puts back the earlier representative, since a run that saved has changed it
                    // and the check tells the two outcomes apart by comparing with the first row.
                    EnParcelas({QStringLiteral("UPDATE D_CUADERNOS SET DATO4 = 'Luis Ruiz' WHERE CODIGO = '%1'")
                                    .arg(kCuaderno1)});
                    AbreListaRepresentante(v);
                    QTest::keyClick(v->lvwListaDPAg(), Qt::Key_Return);
                    ASSERT_EQ(v->txtDCuaderno(4)->text(), QStringLiteral("Juan O'Neill"));
                    // Last step but one of the preparation, so that picking the representative
                    // leaves no message among those of the command.
                    Mensajes::LimpiaGuion();
                    antesAbiertas = abiertas ? *abiertas : 0;
                },
                [&] {
                    // The agenda has no toolbar action here; it is opened by the button beside
                    // datum 4.
                    if (orden == QLatin1String("Agenda"))
                        QTest::mouseClick(v->cmdAgenda(4), Qt::LeftButton);
                    else
                        v->Accion(orden)->trigger();
                },
                [&](int n) {
                    SCOPED_TRACE(n);
                    EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
                    EXPECT_EQ(Filas(fila.arg(kCuaderno2)), otro);
                    const QStringList ahora = Filas(fila.arg(kCuaderno1));
                    // The row decides which outcome to check, not the number of the call: a fault
                    // may also fall on a call whose failure does not stop the save.
                    if (ahora == antes) {
                        ++avisados;
                        const QString dicho = TextosMostrados().join(QLatin1Char('\n'));
                        EXPECT_TRUE(dicho.contains(QStringLiteral("disco"))) << qPrintable(dicho);
                        EXPECT_TRUE(dicho.contains(QStringLiteral("No se han guardado los datos del cuaderno")))
                            << qPrintable(dicho);
                        // The save failed, so what the command would do next must not have
                        // happened, and the edit must go on with the new name still in the box.
                        EXPECT_FALSE(v->VistaPortada());
                        EXPECT_TRUE(v->txtDCuaderno(4)->isEnabled());
                        EXPECT_EQ(v->txtDCuaderno(4)->text(), QStringLiteral("Juan O'Neill"));
                        if (abiertas)
                            EXPECT_EQ(*abiertas, antesAbiertas);
                    } else {
                        // Fields count from 0, so in ANIO|DATO1|DATO3|DATO4|DATO9 section 3 to 3
                        // is DATO4.
                        EXPECT_EQ(ahora.value(0).section(QLatin1Char('|'), 3, 3), QStringLiteral("Juan O'Neill"));
                        EXPECT_TRUE(TextosMostrados().isEmpty()) << qPrintable(TextosMostrados().join('\n'));
                        EXPECT_EQ(v->VistaPortada(), portada);
                        // With the cover on screen the state of the edit is not looked at; for the
                        // other commands it must have ended.
                        if (!portada)
                            EXPECT_FALSE(v->txtDCuaderno(4)->isEnabled());
                        if (abiertas)
                            EXPECT_EQ(*abiertas, antesAbiertas + 1);
                    }
                });
            // With the cover showing, closing the window only leaves the cover. It is closed here
            // so that the closing done by Abre finds the notebook itself.
            if (v->VistaPortada())
                v->close();
            // These two keep the sweep from passing for nothing: it must have gone through several
            // calls, and at least one fault must have made the save fail.
            EXPECT_GT(llamadas, 2);
            EXPECT_GT(avisados, 0);
        });
        EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_PARCELAS")), QStringList{QString::number(parcelas.size())});
        // Gives the next command the same starting row.
        EnParcelas({QStringLiteral("UPDATE D_CUADERNOS SET DATO4 = 'Luis Ruiz' WHERE CODIGO = '%1'").arg(kCuaderno1)});
    }
}

// Closing the window while editing, under a disk fault at each call from
// the window's opening to its close: after a failed save of the edit the
// window stays, in edit with what was typed, the disk's reason told and the
// notebook as it was; else the typed data are saved and the window closes.
TEST_F(FrmCuaderno, CerrarEnEdicionConFalloAlGuardarNoCierra)
{
    const QString fila = QStringLiteral("SELECT DATO4 FROM D_CUADERNOS WHERE CODIGO = '%1'").arg(kCuaderno1);
    // What was seen inside the window, kept for the check, which runs after Abre has returned and
    // the widgets are no longer to be used.
    struct Visto {
        bool antesDeCerrar = false, abierta = false, editando = false;
        QString texto, dicho;
        QStringList guardado;
    } visto;
    int avisados = 0;
    const int llamadas = VfsFallos::RecorreFallos(
        [&] {
            EnParcelas({QStringLiteral("UPDATE D_CUADERNOS SET DATO4 = 'Luis Ruiz' WHERE CODIGO = '%1'")
                            .arg(kCuaderno1)});
            // Each run starts from empty values, so a run that stops early is not judged by what
            // the one before saw.
            visto = Visto{};
        },
        [&] {
            Mensajes::Responde(Mensajes::vbNo);
            Abre(kCuaderno1, [&](frmCuadernExp *v) {
                QTest::mouseClick(v->fraFicha(), Qt::LeftButton, {}, QPoint(3, 3));
                ASSERT_TRUE(v->txtDCuaderno(4)->isEnabled());
                // The name is typed and not picked from the list, so the parcels are not written
                // and the only save is the one made on closing.
                v->txtDCuaderno(4)->setText(QStringLiteral("Juan O'Neill"));
                Mensajes::LimpiaGuion();
                // Notes whether the fault had already struck while the window was opening. Such a
                // run closes without a fault left and says nothing about a failing save.
                visto.antesDeCerrar = VfsFallos::HaFallado();
                v->close();
                visto.abierta = v->isVisible();
                visto.editando = v->txtDCuaderno(4)->isEnabled();
                visto.texto = v->txtDCuaderno(4)->text();
                visto.dicho = TextosMostrados().join(QLatin1Char('\n'));
                // Has to be read here: Abre closes the window if it is still open, and that second
                // closing can save the edit.
                visto.guardado = Filas(fila);
            });
        },
        [&](int n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
            // The fault fell before the closing, so only the integrity of the database is checked
            // for this run.
            if (visto.antesDeCerrar)
                return;
            if (visto.abierta) {
                ++avisados;
                EXPECT_EQ(visto.guardado, QStringList{QStringLiteral("Luis Ruiz")});
                EXPECT_TRUE(visto.dicho.contains(QStringLiteral("No se han guardado los datos del cuaderno")))
                    << qPrintable(visto.dicho);
                EXPECT_TRUE(visto.dicho.contains(QStringLiteral("disco"))) << qPrintable(visto.dicho);
                EXPECT_TRUE(visto.editando);
                EXPECT_EQ(visto.texto, QStringLiteral("Juan O'Neill"));
            } else {
                // A closed window is accepted only with the typed name stored; closing and losing
                // it would fail here.
                EXPECT_EQ(visto.guardado, QStringList{QStringLiteral("Juan O'Neill")});
            }
        });
    EXPECT_GT(llamadas, 2);
    EXPECT_GT(avisados, 0);
}

// The notebook being edited deleted with the toolbar's button, under a disk
// fault at each call from the click on: after a failed save of the edit the
// notebook stays as it was, the edit goes on with what was typed and the box
// says it was not deleted, with the disk's reason; a failed deletion after
// the save keeps the notebook as typed and says why; else it is gone without
// a further word. The other notebook and the parcels stay whole.
TEST_F(FrmCuaderno, EliminarEnEdicionConFalloAlGuardarNoElimina)
{
    EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO4) VALUES "
                               "('Juan O''Neill', 1, '22222222J', '22222222J')")});
    const QString fila = QStringLiteral("SELECT CODIGO, DATO3, DATO4 FROM D_CUADERNOS ORDER BY CODIGO");
    const QString parcelas = QStringLiteral("SELECT CODIGOPT, DATO4, DATO5 FROM D_PARCELAS ORDER BY CODIGOPT");
    const QStringList antes = Filas(fila);
    ASSERT_EQ(antes.size(), 2);
    const QString ruta = RutaParcelas(), guardada = Ruta(QStringLiteral("antes.mdb"));
    // The database is closed before its file is copied, so the copy is a complete starting point.
    // A successful run deletes the notebook, and one UPDATE could not bring it back.
    CierraSiAbierta(bd);
    ASSERT_TRUE(QFile::copy(ruta, guardada));
    // antesDelClic starts as true, so a run that stops before reaching the click, for instance at
    // a failed ASSERT, is left out of the checks on the deletion.
    struct Visto {
        bool antesDelClic = true, editando = false;
        QString texto, nombre;
        // The rows as the pick of the representative left them, and after
        // the click.
        QStringList dicho, filas, parcelas, despues;
    } visto;
    int noGuardados = 0;
    // The steps are kept apart because they are used twice: under the faults of the sweep, and
    // once more at the end without any.
    const auto borra = [&] {
        Mensajes::Responde(Mensajes::vbNo);
        Abre(kCuaderno1, [&](frmCuadernExp *v) {
            AbreListaRepresentante(v);
            QTest::keyClick(v->lvwListaDPAg(), Qt::Key_Return);
            ASSERT_EQ(v->txtDCuaderno(4)->text(), QStringLiteral("Juan O'Neill"));
            Mensajes::LimpiaGuion();
            // The answer Yes is for the question about deleting, the first message after the
            // cleaning.
            Mensajes::Responde(Mensajes::vbYes);
            visto.antesDelClic = VfsFallos::HaFallado();
        // Taken after the pick, which has already written the new name in the parcels. The
        // comparison after the click thus shows the effect of the deletion alone.
        visto.filas = Filas(fila);
        visto.parcelas = Filas(parcelas);
            // The click goes to the button that the toolbar holds for the action, as the user's
            // would, instead of triggering the action.
            QTest::mouseClick(v->Toolbar1()->widgetForAction(v->Accion(QStringLiteral("Eliminar"))),
                              Qt::LeftButton);
            visto.dicho = TextosMostrados();
        // Read with the window still open, because closing it in edit saves the notebook and would
        // hide what the failed command left.
        visto.despues = Filas(fila);
            visto.editando = v->txtDCuaderno(4)->isEnabled();
            visto.texto = v->txtDCuaderno(4)->text();
            visto.nombre = v->lblNombre()->text();
        });
    };
    const int llamadas = VfsFallos::RecorreFallos(
        [&] {
            // Every run gets back the file as it was before the first one, with both notebooks and
            // the earlier representative.
            ASSERT_TRUE(ReabreCopia(bd, guardada, ruta));
            visto = Visto{};
        },
        borra,
        [&](int n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
            if (visto.antesDelClic)
                return;
            // The deletion leaves the parcels alone.
            EXPECT_EQ(Filas(parcelas), visto.parcelas);
            const QString dicho = visto.dicho.join(QLatin1Char('\n'));
            ASSERT_FALSE(visto.dicho.isEmpty());
            EXPECT_EQ(visto.dicho.first(), QStringLiteral("Eliminar cuaderno: ") + kCuaderno1);
            const QStringList &ahora = visto.despues;
            // The second message tells the three outcomes apart: "No se ha eliminado" means that
            // the save before the deletion failed, any other second message that the deletion
            // itself did, and no second message that the notebook is gone.
            if (visto.dicho.value(1).startsWith(QStringLiteral("No se ha eliminado"))) {
                ++noGuardados;
                EXPECT_EQ(ahora, visto.filas);
                ASSERT_EQ(visto.dicho.size(), 2) << qPrintable(dicho);
                EXPECT_TRUE(visto.dicho[1].startsWith(QStringLiteral("No se ha eliminado el cuaderno ") + kCuaderno1
                                                      + QStringLiteral(". No se han guardado los datos del cuaderno: ")))
                    << qPrintable(dicho);
                EXPECT_TRUE(visto.dicho[1].contains(QStringLiteral("disco"))) << qPrintable(dicho);
                // The edit goes on with the chosen name and the same notebook on screen, so the
                // user can try again without entering anything twice.
                EXPECT_TRUE(visto.editando);
                EXPECT_EQ(visto.texto, QStringLiteral("Juan O'Neill"));
                EXPECT_EQ(visto.nombre, kCuaderno1);
                // Closed in edit, the window saved what was typed.
                EXPECT_EQ(Filas(fila), (QStringList{antes[0].section(QLatin1Char('|'), 0, 1) + QStringLiteral("|Juan O'Neill"),
                                                    antes[1]}));
            } else if (visto.dicho.size() > 1) {
                // The save came first and worked, so the row is the old CODIGO and DATO3 followed
                // by the new representative, although the deletion failed. The edit is over by
                // then.
                EXPECT_EQ(ahora, (QStringList{antes[0].section(QLatin1Char('|'), 0, 1) + QStringLiteral("|Juan O'Neill"),
                                              antes[1]}));
                ASSERT_EQ(visto.dicho.size(), 2) << qPrintable(dicho);
                EXPECT_TRUE(visto.dicho[1].startsWith(QStringLiteral("No se ha podido eliminar el cuaderno ") + kCuaderno1
                                                      + QStringLiteral(": ")))
                    << qPrintable(dicho);
                EXPECT_TRUE(visto.dicho[1].contains(QStringLiteral("disco"))) << qPrintable(dicho);
                EXPECT_FALSE(visto.editando);
            } else {
                // Only the other notebook is left, unchanged, and the window shows it.
                EXPECT_EQ(ahora, QStringList{antes[1]});
                EXPECT_EQ(visto.dicho.size(), 1) << qPrintable(dicho);
                EXPECT_EQ(visto.nombre, kCuaderno2);
            }
        });
    EXPECT_GT(llamadas, 2);
    EXPECT_GT(noGuardados, 0);
    // Without a fault the edit is saved and the notebook goes; the parcels
    // keep the representative picked.
    ASSERT_TRUE(ReabreCopia(bd, guardada, ruta));
    visto = Visto{};
    borra();
    EXPECT_EQ(visto.dicho, QStringList{QStringLiteral("Eliminar cuaderno: ") + kCuaderno1});
    EXPECT_EQ(visto.nombre, kCuaderno2);
    EXPECT_EQ(Filas(fila), QStringList{antes[1]});
    EXPECT_EQ(Filas(QStringLiteral("SELECT DISTINCT DATO4 FROM D_PARCELAS")), QStringList{QStringLiteral("Juan O'Neill")});
}

// The cover printed while editing, under a disk fault at each call of the
// save that comes first: the save fails, is told with the disk's reason and
// nothing is printed (no printer dialog, no page), the edit going on; or
// the notebook is saved and its cover printed, the edit still on.
TEST_F(FrmCuaderno, PortadaEnEdicionConFalloAlGuardarNoSeImprime)
{
    EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO4) VALUES "
                               "('Juan O''Neill', 1, '22222222J', '22222222J')")});
    // The folder is removed with its contents when dir goes out of scope, whichever way the test
    // ends.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("portada.pdf"));
    const QString fila = QStringLiteral("SELECT DATO4 FROM D_CUADERNOS WHERE CODIGO = '%1'").arg(kCuaderno1);
    Mensajes::Responde(Mensajes::vbNo);
    Abre(kCuaderno1, [&](frmCuadernExp *v) {
        int dialogos = 0, impresas = 0, avisadas = 0;
        // All the runs use the same open window, because printing the cover does not end the edit
        // and the next run can go on from there.
        const int llamadas = VfsFallos::RecorreFallos(
            [&] {
                EnParcelas({QStringLiteral("UPDATE D_CUADERNOS SET DATO4 = 'Luis Ruiz' WHERE CODIGO = '%1'")
                                .arg(kCuaderno1)});
                // Removes the file of the run before, so that its existence in the check can only
                // come from this run.
                QFile::remove(pdf);
                impresora.Responde(pdf);
                // The printer counts the dialogs of the whole test; keeping the number here lets
                // the check see whether this run opened one.
                dialogos = impresora.dialogos;
                // The edit is normally still on from the run before, and then the click is not
                // needed.
                if (!v->txtDCuaderno(4)->isEnabled())
                    QTest::mouseClick(v->fraFicha(), Qt::LeftButton, {}, QPoint(3, 3));
                ASSERT_TRUE(v->txtDCuaderno(4)->isEnabled());
                v->txtDCuaderno(4)->setText(QStringLiteral("Juan O'Neill"));
                Mensajes::LimpiaGuion();
            },
            [&] { v->Accion(QStringLiteral("mnuImpPortada1"))->trigger(); },
            [&](int n) {
                SCOPED_TRACE(n);
                EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
                EXPECT_TRUE(v->txtDCuaderno(4)->isEnabled());
                EXPECT_EQ(v->txtDCuaderno(4)->text(), QStringLiteral("Juan O'Neill"));
                // The stored name still being the old one means that the save failed; in that case
                // the command must stop before the printer dialog.
                if (Filas(fila) == QStringList{QStringLiteral("Luis Ruiz")}) {
                    ++avisadas;
                    const QString dicho = TextosMostrados().join(QLatin1Char('\n'));
                    EXPECT_TRUE(dicho.contains(QStringLiteral("disco"))) << qPrintable(dicho);
                    EXPECT_EQ(impresora.dialogos, dialogos);
                    EXPECT_FALSE(QFile::exists(pdf));
                } else {
                    ++impresas;
                    EXPECT_EQ(Filas(fila), QStringList{QStringLiteral("Juan O'Neill")});
                    EXPECT_TRUE(TextosMostrados().isEmpty()) << qPrintable(TextosMostrados().join('\n'));
                    // Exactly one dialog more than before the command, and a file with the cover's
                    // single page.
                    EXPECT_EQ(impresora.dialogos, dialogos + 1);
                    EXPECT_EQ(PaginasPdf(pdf), 1);
                }
            });
        EXPECT_GT(llamadas, 2);
        EXPECT_GT(avisadas, 0);
        // Without a fault: saved, then printed.
        if (impresas == 0) {
            impresora.Responde(pdf);
            v->Accion(QStringLiteral("mnuImpPortada1"))->trigger();
            EXPECT_EQ(Filas(fila), QStringList{QStringLiteral("Juan O'Neill")});
            EXPECT_EQ(PaginasPdf(pdf), 1);
        }
    });
}

// The representative chosen in the pick list, which writes it into the
// parcels of the notebook's holder at once, under a disk fault at each call
// of that write: every parcel has the new name, or none has and the
// failure is told with the disk's reason; the window goes on.
TEST_F(FrmCuaderno, RepresentanteEnParcelasConFalloDeDiscoSeAvisa)
{
    EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO4) VALUES "
                               "('Juan O''Neill', 1, '22222222J', '22222222J')")});
    // Without parcels the pick would have nothing to write and the checks on their names would
    // prove nothing.
    ASSERT_FALSE(Filas(QStringLiteral("SELECT CODIGOPT FROM D_PARCELAS")).isEmpty());
    Mensajes::Responde(Mensajes::vbNo);
    Abre(kCuaderno1, [&](frmCuadernExp *v) {
        int avisadas = 0, escritas = 0;
        const int llamadas = VfsFallos::RecorreFallos(
            [&] {
                // Puts the old name back in the parcels and opens the list before the fault is
                // armed, so that the Return key is the only step under test.
                EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET DATO4 = 'Luis Ruiz'")});
                AbreListaRepresentante(v);
                Mensajes::LimpiaGuion();
            },
            [&] { QTest::keyClick(v->lvwListaDPAg(), Qt::Key_Return); },
            [&](int n) {
                SCOPED_TRACE(n);
                EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
                // The box and the list behave the same in both outcomes: the name chosen stays in
                // the notebook being edited even if the parcels could not be written.
                EXPECT_EQ(v->txtDCuaderno(4)->text(), QStringLiteral("Juan O'Neill"));
                EXPECT_FALSE(v->lvwListaDPAg()->isVisible());
                // DISTINCT gives one row when the parcels agree. A write stopped halfway would
                // give two names, match neither list and fail in the second branch.
                const QStringList ahora = Filas(QStringLiteral("SELECT DISTINCT DATO4 FROM D_PARCELAS"));
                if (ahora == QStringList{QStringLiteral("Luis Ruiz")}) {
                    ++avisadas;
                    const QString dicho = TextosMostrados().join(QLatin1Char('\n'));
                    EXPECT_TRUE(dicho.startsWith(QStringLiteral("No se ha podido actualizar el representante en las "
                                                                "parcelas: "))
                                && dicho.contains(QStringLiteral("disco")))
                        << qPrintable(dicho);
                } else {
                    ++escritas;
                    EXPECT_EQ(ahora, QStringList{QStringLiteral("Juan O'Neill")});
                    EXPECT_TRUE(TextosMostrados().isEmpty()) << qPrintable(TextosMostrados().join('\n'));
                }
            });
        EXPECT_GT(llamadas, 0);
        EXPECT_GT(avisadas, 0);
        // Without a fault: written.
        if (escritas == 0) {
            AbreListaRepresentante(v);
            QTest::keyClick(v->lvwListaDPAg(), Qt::Key_Return);
            EXPECT_EQ(Filas(QStringLiteral("SELECT DISTINCT DATO4 FROM D_PARCELAS")),
                      QStringList{QStringLiteral("Juan O'Neill")});
        }
        // Ends the edit before Abre closes the window, so the closing finds nothing left to save.
        v->Accion(QStringLiteral("Editar"))->trigger();
    });
}

TEST_F(FrmCuaderno, DobleClicEnUnaParcelaLaDevuelve)
{
    // The origin of the call decides what a double click gives back: the parcel when opened from
    // MAIN, nothing when opened from OPI.
    struct Caso {
        QString origen, esperado;
    } casos[] = {
        {QStringLiteral("MAIN"), QStringLiteral("000-00001-00-00 Cerro~2023") + kCerro},
        {QStringLiteral("OPI"), QString()},
    };
    for (const Caso &c : casos) {
        Mensajes::Responde(Mensajes::vbNo);
        const QString r = Abre(
            kCuaderno1,
            [](frmCuadernExp *v) {
                QTreeWidgetItem *cerro = v->lvwParcelas()->topLevelItem(1);
                v->lvwParcelas()->setCurrentItem(cerro);
                // The signal is emitted directly, in place of a double click on the row. The
                // window closes by itself, which is why it must no longer be visible in the next
                // line.
                emit v->lvwParcelas()->itemDoubleClicked(cerro, 0);
                EXPECT_FALSE(v->isVisible());
            },
            2, c.origen);
        // Only what follows the first "~" is compared, the year and the parcel's code: "2023" and
        // kCerro. The text before it is left out, and the next check at least requires it to be
        // empty or not as expected.
        EXPECT_EQ(r.section(QLatin1Char('~'), 1), c.esperado.section(QLatin1Char('~'), 1)) << c.origen.toStdString();
        EXPECT_EQ(r.isEmpty(), c.esperado.isEmpty());
    }
}

TEST_F(FrmCuaderno, GestionIntegradaCreaElCuadernoDeUnaParcelaNueva)
{
    // Both globals are needed to act as the program of several crops under integrated management.
    // No window is opened: creating the parcel has to create the notebook.
    NoCultivoActual = CultivoMulticultivo;
    TipoConvenio.clear();
    ASSERT_EQ(CreaParcelaCampania(bd, QStringLiteral("23"), QStringLiteral("050"), 2023, QStringLiteral("000-00009-00-00"),
                                  QStringLiteral("Nueva"), QString(), QStringLiteral("PNC"), 0,
                                  QStringLiteral("Ana Ruiz Paz"), QStringLiteral("12345678Z"), QString(), QString()),
              1);
    // The notebook's code is made of DATO1, "01/CU-EXPLO", then 23 and the holder's identity
    // number, joined by hyphens. The province and the campaign both give 23 here.
    EXPECT_EQ(Filas(QStringLiteral("SELECT ANIO, DATO1, DATO3, DATO9 FROM D_CUADERNOS WHERE CODIGO = "
                                   "'01/CU-EXPLO-23-12345678Z'")),
              QStringList{QStringLiteral("2023|01/CU-EXPLO|Ana Ruiz Paz|12345678Z")});
}

TEST_F(FrmCuaderno, AnadirParcelasAbreLaVentanaDeGruposDeParcelas)
{
    Mensajes::Responde(Mensajes::vbNo);
    Abre(kCuaderno1, [](frmCuadernExp *v) {
        ASSERT_TRUE(v->Accion(QStringLiteral("AdParc"))->isEnabled());
        QString abierta;
        // The handler has to be in place before the action, because the dialog takes control until
        // it is closed; rejecting it lets the action return. If none opens, abierta stays empty
        // and the comparison fails.
        AlAbrir([&abierta](QDialog *d) {
            abierta = QString::fromLatin1(d->metaObject()->className());
            d->reject();
        });
        v->Accion(QStringLiteral("AdParc"))->trigger();
        EXPECT_EQ(abierta, QStringLiteral("frmNewMultiParc2"));
        EXPECT_EQ(v->lblNombre()->text(), kCuaderno1);
    });
}

TEST_F(FrmCuaderno, EleccionDelLogotipoSeGuardaAlMomento)
{
    QImage imagen(40, 20, QImage::Format_RGB32);
    imagen.fill(Qt::darkGreen);
    const QString ruta = Ruta(QStringLiteral("logo.jpg"));
    ASSERT_TRUE(imagen.save(ruta));
    // A global, emptied again at the end of the test so that it does not pass to the tests that
    // follow in the same process.
    Globales::SeccionPosicion = QStringLiteral("Olivo");
    Mensajes::Responde(Mensajes::vbNo);
    Abre(kCuaderno1, [&](frmCuadernExp *v) {
        // The steps build on each other: the second and third must find the path saved by the
        // first. "X" stands for no logo and "-" for the default one.
        struct Paso {
            const char *accion;
            QString respuesta, guardado;
        } pasos[] = {
            {"mnuSelecLogoPI", ruta, ruta},
            // A cancelled dialog or a file that is not there changes nothing.
            {"mnuSelecLogoPI", QString(), ruta},
            {"mnuSelecLogoPI", Ruta(QStringLiteral("no_existe.jpg")), ruta},
            {"mnuSinLogo", QString(), QStringLiteral("X")},
            {"mnuDefLogoPI", QString(), QStringLiteral("-")},
        };
        for (const Paso &p : pasos) {
            // Empties the queue and the record of calls. With no path queued the file dialog is
            // cancelled, which is how the second step is made.
            DialogoArchivo::LimpiaGuion();
            if (!p.respuesta.isEmpty())
                DialogoArchivo::RespondeRuta(p.respuesta);
            v->Accion(QLatin1String(p.accion))->trigger();
            // Read while the window is still open: the choice is stored at once and does not wait
            // for the closing.
            EXPECT_EQ(AjustesParvel::LogoPI.Lee(), p.guardado) << p.accion;
            if (QLatin1String(p.accion) == QLatin1String("mnuSelecLogoPI")) {
                ASSERT_EQ(DialogoArchivo::Llamadas().size(), 1);
                EXPECT_EQ(DialogoArchivo::Llamadas().at(0).titulo, QStringLiteral("Logotipo Producción Integrada"));
            }
        }
    });
    Globales::SeccionPosicion.clear();
}

TEST_F(FrmCuaderno, NuevoCuadernoDeUnOperadorCanceladoCierraLaVentana)
{
    // The first code ends in hyphens and belongs to no notebook, so after cancelling there is
    // nothing to stay for. With a notebook that exists the window remains open.
    struct Caso {
        QString cuaderno;
        bool abierta;
    } casos[] = {
        {QStringLiteral("AN/23-00012-----"), false},
        {kCuaderno1, true},
    };
    for (const Caso &c : casos) {
        int nuevos = 0;
        // Noted inside the window, since Abre closes it afterwards and its state could no longer
        // be told.
        bool abiertaTrasCancelar = false;
        Mensajes::Responde(Mensajes::vbNo);
        const QString r = Abre(
            c.cuaderno,
            [&](frmCuadernExp *v) {
                // The first activation opens the new-notebook dialog once.
                AlAbrir([&](QDialog *d) {
                    // Adds 1 only if the dialog is frmNewCE; any other is rejected too but leaves
                    // the count at 0, and the wait below then runs out.
                    nuevos += QLatin1String(d->metaObject()->className()) == QLatin1String("frmNewCE");
                    d->reject();
                });
                // The dialog is opened from the event loop and not by a call made here, so the
                // loop has to run until the handler has seen it, for 30 seconds at most.
                EXPECT_TRUE(QTest::qWaitFor([&] { return nuevos > 0; }, 30000));
                abiertaTrasCancelar = v->isVisible();
                EXPECT_EQ(v->lblNombre()->text(), kCuaderno1);
            },
            1, QStringLiteral("OPI"));
        // Exactly one: activating the window again, as happens when the dialog closes, must not
        // open it a second time.
        EXPECT_EQ(nuevos, 1) << c.cuaderno.toStdString();
        EXPECT_EQ(abiertaTrasCancelar, c.abierta) << c.cuaderno.toStdString();
        EXPECT_TRUE(r.isEmpty());
    }
}

// A holder added to the agenda from the new-notebook dialog's holder list
// is the notebook's holder, in place of the one chosen before, and the
// parcels offered to the new notebook are that holder's.
TEST_F(FrmCuaderno, NuevoCuadernoConElTitularAnadidoDesdeLaLista)
{
    // Plays the part of the agenda window: it checks that a new entry of type 3 is asked for,
    // writes the holder as that window would, and returns 1 for accepted.
    Ventanas().Agenda = [](BDatos &b, const QString &ente, short tipo, bool nuevo, const QString &) -> short {
        EXPECT_TRUE(ente.isEmpty());
        EXPECT_EQ(tipo, 3);
        EXPECT_TRUE(nuevo);
        EjecutaSentencias(b, {QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO4) VALUES "
                                             "('Olivares del Llano S.L.', 3, 'B23456789', 'B23456789')")});
        return 1;
    };
    QString cuadernoParcelas, titularParcelas;
    // Records the notebook and the holder for which parcels are offered, and returns 0 so that
    // none is added.
    Ventanas().MultiParcelas = [&](BDatos &, short &, const QString &, const QString &, const QString &cuaderno,
                                   const QString &titular, const QString &, const QString &) -> short {
        cuadernoParcelas = cuaderno;
        titularParcelas = titular;
        return 0;
    };
    Mensajes::Responde(Mensajes::vbNo);
    Abre(kCuaderno1, [&](frmCuadernExp *v) {
        AlAbrirVentana<frmNewCE>([](frmNewCE *f) {
            // Picks a row by the key kept in its user data. The keys are a K followed by the name
            // for a holder of the agenda, and K1 for the row that adds a new one. With the list
            // open, cmdAceptar accepts the row and not the dialog.
            const auto elige = [f](const QString &clave) {
                QTest::mouseClick(f->txtTitular(), Qt::LeftButton);
                ASSERT_TRUE(f->lvwListaDPAg()->isVisible());
                QTreeWidget *l = f->lvwListaDPAg();
                for (int i = 0; i < l->topLevelItemCount(); ++i)
                    if (l->topLevelItem(i)->data(0, Qt::UserRole).toString().startsWith(clave))
                        l->setCurrentItem(l->topLevelItem(i));
                ASSERT_TRUE(l->currentItem());
                f->cmdAceptar()->click();
            };
            // A holder is chosen first so that the one added afterwards has something to replace.
            elige(QStringLiteral("KAna Ruiz Paz"));
            EXPECT_EQ(f->txtTitular()->text(), QStringLiteral("Ana Ruiz Paz"));
            elige(QStringLiteral("K1"));
            EXPECT_FALSE(f->lvwListaDPAg()->isVisible());
            EXPECT_EQ(f->txtTitular()->text(), QStringLiteral("Olivares del Llano S.L."));
            EXPECT_EQ(f->txtCifNifTit()->text(), QStringLiteral("B23456789"));
            // The third part of the code follows the holder's identity number. This is why the
            // code received by MultiParcelas ends in it.
            EXPECT_EQ(f->txtCod(2)->text(), QStringLiteral("B23456789"));
            // Now the list is closed, and the same button accepts the dialog and creates the
            // notebook.
            f->cmdAceptar()->click();
        });
        v->Accion(QStringLiteral("Nuevo"))->trigger();
    });
    EXPECT_TRUE(cuadernoParcelas.endsWith(QStringLiteral("-B23456789"))) << cuadernoParcelas.toStdString();
    EXPECT_EQ(titularParcelas, QStringLiteral("Olivares del Llano S.L."));
    // The name and the number come from the row that the replaced agenda wrote, so the dialog must
    // have read it again after the call.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO3, DATO9 FROM D_CUADERNOS WHERE CODIGO = '") + cuadernoParcelas
                    + QLatin1Char('\'')),
              QStringList{QStringLiteral("Olivares del Llano S.L.|B23456789")});
}

TEST_F(FrmCuaderno, ImprimeYPrevisualizaLasFichas)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fichas.pdf"));
    // Prepares the printer dialog to be accepted with its output in this file; it is used by the
    // first part of the test only.
    impresora.Responde(pdf);
    Mensajes::Responde(Mensajes::vbNo);  // renumber the parcels: not now
    Abre(kCuaderno1, [&](frmCuadernExp *v) {
        v->resize(1240, 760);
        v->Accion(QStringLiteral("mnuImpFichas"))->trigger();
        ASSERT_TRUE(v->cmdImp()->isEnabled());
        EXPECT_TRUE(v->cmdImpDoc()->isEnabled());
        EXPECT_TRUE(v->chkPortada()->isEnabled());
        // The same choice as EligeFichaDeParcelas makes, but without touching the cover's box.
        v->optSelFicha(1)->click();
        v->cmdMarcaTodas(0)->click();
        v->chkFicha().at(3)->click();  // the parcels
        v->cmdImp()->click();
        EXPECT_EQ(impresora.dialogos, 1);
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The first bytes are enough to know that a PDF file was written; other tests look at the
        // number of its pages.
        EXPECT_TRUE(f.readAll().startsWith("%PDF"));
        // Once printed the panel closes.
        EXPECT_FALSE(v->fraOpImp()->isVisible());
        EXPECT_TRUE(v->Toolbar1()->isVisible());

        // The preview of the parcels' sheet, page by page.
        const QString propio = v->windowTitle();
        v->Accion(QStringLiteral("mnuVistaPrevC"))->trigger();
        ASSERT_TRUE(v->cmdPrevImp()->isEnabled());
        v->optFicha().at(3)->click();
        v->cmdPrevImp()->click();
        ASSERT_TRUE(v->fraPrevia()->isVisible());
        EXPECT_EQ(v->txtPag()->text(), QStringLiteral("Pag. 1/1"));
        EXPECT_FALSE(v->ImagenPrevia().isNull());
        QStringList textos;
        // The preview keeps its drawing as a list of strokes; only those of text are gathered, to
        // look for the names of the parcels.
        for (const Lienzo::Trazo &t : v->TrazosPrevia())
            if (t.tipo == Lienzo::Trazo::Texto)
                textos << t.texto;
        EXPECT_TRUE(textos.contains(QStringLiteral("Cerro")));
        EXPECT_TRUE(textos.contains(QStringLiteral("Llano")));
        // The preview of the sheet carries no page number in its drawing; the page is shown in
        // txtPag.
        EXPECT_FALSE(textos.contains(QStringLiteral("Pág. Nº 1")));
        EXPECT_TRUE(v->windowTitle().startsWith(QStringLiteral("Cuaderno Explotación ") + kCuaderno1));
        GuardaCaptura(v, QStringLiteral("cuaderno_previa_parcelas"));
        // A step past the last page stays on it.
        v->cmdPagina(1)->click();
        EXPECT_EQ(v->txtPag()->text(), QStringLiteral("Pag. 1/1"));
        // Closing goes back to the options, and to the window's own title.
        v->close();
        EXPECT_FALSE(v->fraPrevia()->isVisible());
        EXPECT_TRUE(v->fraOpImp()->isVisible());
        EXPECT_EQ(v->windowTitle(), propio);
        // Each sheet of the list, as the user sees it.
        for (int i = 0; i < v->optFicha().size(); ++i) {
            // Goes back to the options at the start of each round, since the sheet before may have
            // left its preview open. The hidden options, parts of the farm page, are skipped.
            v->cmdCerrarPrv()->click();
            if (!v->optFicha().at(i)->isVisible())
                continue;
            v->optFicha().at(i)->click();
            v->cmdPrevImp()->click();
            // A sheet is captured only when its preview opened, so one that does not is no failure
            // here.
            if (v->fraPrevia()->isVisible())
                GuardaCaptura(v->ImagenPrevia(), QStringLiteral("previa_%1").arg(i));
        }
        v->cmdCerrarPrv()->click();
        v->cmdOpImpSalir()->click();
    });
}

TEST_F(FrmCuaderno, DocumentoConLaPortadaPrimeroYUnaImagenPorPagina)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("AN-23-00012-23-0001.doc"));
    // The path is the answer to the save dialog and has to be queued before the button is pressed.
    DialogoArchivo::RespondeRuta(ruta);
    Mensajes::Responde(Mensajes::vbNo);  // renumber the parcels: not now
    Abre(kCuaderno1, [&](frmCuadernExp *v) {
        v->resize(1240, 760);
        EligeFichaDeParcelas(v, true);
        // Opening and choosing the sheets may have shown messages, so the check is that their
        // number does not grow.
        const qsizetype mensajes = TextosMostrados().size();
        v->cmdImpDoc()->click();
        // Written and opened without a message.
        EXPECT_EQ(TextosMostrados().size(), mensajes);
        ASSERT_EQ(DialogoArchivo::Llamadas().size(), 1);
        const DialogoArchivo::Llamada &dialogo = DialogoArchivo::Llamadas().first();
        EXPECT_EQ(dialogo.tipo, DialogoArchivo::TipoGuardar);
        EXPECT_EQ(dialogo.titulo, QStringLiteral("Fichero Exportación"));
        EXPECT_EQ(dialogo.filtro, QStringLiteral("Documento de Word (*.doc)|*.doc"));
        // The name proposed comes from the notebook's code with its "/", not allowed in a file
        // name, turned into a hyphen: AN/23-00012-23-0001 gives AN-23-00012-23-0001.doc.
        EXPECT_EQ(dialogo.nombre, QStringLiteral("AN-23-00012-23-0001.doc"));
        // The cover and the one page of the parcels' sheet.
        const QList<QByteArray> paginas = PaginasDocumento(EntradasZip(ruta));
        ASSERT_EQ(paginas.size(), 2);
        // The document is handed to the desktop once, as the URL of a local file.
        EXPECT_EQ(Escritorio::Abiertos(), QStringList{QUrl::fromLocalFile(ruta).toString()});
        EXPECT_FALSE(v->fraOpImp()->isVisible());
        // The first picture is the cover as its preview shows it.
        v->Accion(QStringLiteral("mnuImpPortada0"))->trigger();
        ASSERT_TRUE(v->VistaPortada());
        QImage primera, segunda;
        ASSERT_TRUE(primera.loadFromData(paginas[0], "PNG"));
        ASSERT_TRUE(segunda.loadFromData(paginas[1], "PNG"));
        // Both pictures are brought to the same format, so the comparison is of their pixels. The
        // second page must differ, or the cover would have been written twice.
        EXPECT_EQ(primera.convertToFormat(QImage::Format_RGB32), v->ImagenPrevia().convertToFormat(QImage::Format_RGB32));
        EXPECT_NE(segunda.convertToFormat(QImage::Format_RGB32), v->ImagenPrevia().convertToFormat(QImage::Format_RGB32));
        GuardaCaptura(segunda, QStringLiteral("documento_pagina2"));
        v->cmdCerrarPrv()->click();
    });
}

TEST_F(FrmCuaderno, DialogosCanceladosYFallosNoDejanDocumentoNiImpresion)
{
    QTemporaryDir dir;
    const QString existente = dir.filePath(QStringLiteral("existente.doc"));
    {
        // The inner block closes the file before the program meets it; its content is the proof,
        // at the end, that it was not replaced.
        QFile f(existente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    const QString pdf = dir.filePath(QStringLiteral("c.pdf"));
    // A file is named but acepta is not set, so the printer dialog is cancelled. The path serves
    // to check that nothing was written to it.
    impresora.pdf = pdf;
    Mensajes::Responde(Mensajes::vbNo);  // renumber the parcels: not now
    Abre(kCuaderno1, [&](frmCuadernExp *v) {
        EligeFichaDeParcelas(v, true);
        struct Caso {
            const char *nombre;
            QString ruta;    // the save dialog's answer ("" cancels)
            int respuesta;   // to "replace it?"; 0 none asked
            int mensajes;    // boxes shown
        };
        // The cancelled dialog is silent, a refused replacement shows just its question, and a
        // folder that does not exist gives the error. In the three the panel must stay open, so it
        // is not chosen again between them.
        const Caso casos[] = {
            {"guardar cancelado", QString(), 0, 0},
            {"no reemplazar", existente, Mensajes::vbNo, 1},
            {"carpeta que no existe", dir.filePath(QStringLiteral("no/hay.doc")), 0, 1},
        };
        for (const Caso &c : casos) {
            DialogoArchivo::LimpiaGuion();
            // Both queues are emptied for each case, so the count of messages is the case's own
            // and no answer is left over for the next.
            Mensajes::LimpiaGuion();
            if (!c.ruta.isEmpty())
                DialogoArchivo::RespondeRuta(c.ruta);
            if (c.respuesta)
                Mensajes::Responde(c.respuesta);
            v->cmdImpDoc()->click();
            EXPECT_EQ(TextosMostrados().size(), c.mensajes) << c.nombre;
            EXPECT_TRUE(Escritorio::Abiertos().isEmpty()) << c.nombre;
            EXPECT_TRUE(v->fraOpImp()->isVisible()) << c.nombre;
        }
        // The messages are those of the last case, the folder that does not exist, as each round
        // begins by clearing them.
        EXPECT_TRUE(TextosMostrados().value(0).startsWith(QStringLiteral("Error al crear documento\n\nNo se ha podido guardar el archivo "))) << TextosMostrados().value(0).toStdString();
        // A cancelled print dialog prints nothing, the cover either.
        v->cmdImp()->click();
        // The panel is still open after the cancelled print, and it has to be left before the
        // cover can be printed from the menu.
        v->cmdOpImpSalir()->click();
        v->Accion(QStringLiteral("mnuImpPortada1"))->trigger();
        // One dialog for the sheets and one for the cover: both were asked and cancelled, and
        // neither wrote the file.
        EXPECT_EQ(impresora.dialogos, 2);
        EXPECT_FALSE(QFile::exists(pdf));
    });
    QFile f(existente);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("anterior"));
    // Hidden entries are listed too, so a temporary file left behind by a failed save would show
    // up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("existente.doc")});
}

TEST_F(FrmCuaderno, LaPortadaVaALaImpresoraSolaOAntesDeLasFichas)
{
    QTemporaryDir dir;
    // The dialog is accepted throughout; what changes between printings is the file, set each time
    // through pdf.
    impresora.acepta = true;
    // A portrait page chosen in the dialog: the notebook prints landscape.
    impresora.orientacion = QPageLayout::Portrait;
    Mensajes::Responde(Mensajes::vbNo);  // renumber the parcels: not now
    Abre(kCuaderno1, [&](frmCuadernExp *v) {
        impresora.pdf = dir.filePath(QStringLiteral("portada.pdf"));
        v->Accion(QStringLiteral("mnuImpPortada1"))->trigger();
        EXPECT_EQ(PaginasPdf(impresora.pdf), 1);
        QFile f(impresora.pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The size is in points of 1/72 inch: 297 mm are 842 and 210 mm are 595, that is, A4 lying
        // on its side in spite of the portrait page chosen above.
        EXPECT_TRUE(f.readAll().contains("/MediaBox [0 0 842.000000 595.000000]"));
        // Cover and sheets in one document, so a PDF file keeps them all.
        struct Caso {
            bool portada;
            int paginas;
        };
        // With the cover the file has it and the one page of the parcels; without it, just that
        // page. Had the cover been sent as a job of its own, the sheets would have replaced it in
        // the file.
        for (const Caso c : {Caso{true, 2}, Caso{false, 1}}) {
            impresora.pdf = dir.filePath(QStringLiteral("fichas%1.pdf").arg(c.portada));
            EligeFichaDeParcelas(v, c.portada);
            v->cmdImp()->click();
            EXPECT_EQ(PaginasPdf(impresora.pdf), c.paginas) << c.portada;
        }
    });
    // One for the cover alone and one for each of the two printings that follow: cover and sheets
    // together ask only once.
    EXPECT_EQ(impresora.dialogos, 3);
}

TEST_F(FrmCuaderno, VistaPreviaDeLaPortadaDesdeElMenuYDesdeElPanel)
{
    Mensajes::Responde(Mensajes::vbNo);  // renumber the parcels: not now
    Abre(kCuaderno1, [&](frmCuadernExp *v) {
        v->resize(1240, 760);
        v->Accion(QStringLiteral("PrevPort"))->trigger();
        ASSERT_TRUE(v->VistaPortada());
        EXPECT_TRUE(v->fraPrevia()->isVisible());
        EXPECT_FALSE(v->Toolbar1()->isVisible());
        // The cover has a single page, so the button for the next one is disabled.
        EXPECT_FALSE(v->cmdPagina(1)->isEnabled());
        const QList<TextoMm> textos = TextosMm(v->TrazosPrevia(), 4, 4);
        // Busca gives a null pointer when the text is not there, so it is asserted before its
        // position is read. The positions are in millimetres and may differ by 0.3.
        const TextoMm *titular = Busca(textos, QStringLiteral("Ana Ruiz Paz"));
        ASSERT_TRUE(titular);
        EXPECT_NEAR(titular->x, 26, 0.3);
        EXPECT_NEAR(titular->y, 41.4, 0.3);
        EXPECT_TRUE(Busca(textos, QStringLiteral("AN/23-00012-23-0001")));
        GuardaCaptura(v, QStringLiteral("cuaderno_previa_portada"));
        // Closing it brings back the toolbar and the notebook's data.
        v->close();
        EXPECT_FALSE(v->VistaPortada());
        EXPECT_TRUE(v->Toolbar1()->isVisible());
        EXPECT_TRUE(v->fraFicha()->isVisible());

        // From the preview panel it goes back to the panel, menus still hidden.
        v->Accion(QStringLiteral("mnuVistaPrevC"))->trigger();
        v->cmdPrevPortada()->click();
        ASSERT_TRUE(v->VistaPortada());
        v->cmdCerrarPrv()->click();
        EXPECT_TRUE(v->fraOpImp()->isVisible());
        // The toolbar stays hidden while the panel is open, so closing the cover must not bring it
        // back in this case.
        EXPECT_FALSE(v->Toolbar1()->isVisible());
        v->cmdOpImpSalir()->click();
    });
    // Without a notebook shown there is no cover.
    EnParcelas({QStringLiteral("DELETE FROM D_CUADERNOS")});
    Mensajes::LimpiaGuion();
    Abre(QString(), [&](frmCuadernExp *v) {
        v->Accion(QStringLiteral("mnuImpPortada0"))->trigger();
        v->Accion(QStringLiteral("mnuImpPortada1"))->trigger();
        EXPECT_FALSE(v->VistaPortada());
    });
    // One message for the preview and one for the printing, and the printer dialog is not reached.
    EXPECT_EQ(TextosMostrados(), (QStringList{QStringLiteral("No hay seleccionada ninguna explotación"),
                                     QStringLiteral("No hay seleccionada ninguna explotación")}));
    EXPECT_EQ(impresora.dialogos, 0);
}

TEST_F(FrmCuaderno, PaginasDeUnaFichaLargaEnLaVistaPreviaYEnElDocumento)
{
    // 22 parcels: the parcels' sheet takes two pages.
    QStringList sql;
    // Adds 19 parcels to the 3 of the fixture. Their numbers have two digits, so they sort as
    // text: the last is '22'.
    for (int i = 4; i <= 22; ++i) {
        // Five digits filled with zeros, as the parcel codes have: 4 gives 00004 and the code
        // 23-050-000-00004-00-00.
        const QString n = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        sql << QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CODPARCELA_old, "
                              "ANIO, DATO1, DATO2, DATO3, DATO5, DATO6) VALUES ('23-050-000-%1-00-00', '23', '050', "
                              "'000-%1-00-00', 2, 2023, 'Parcela %2', 'Ana Ruiz Paz', '12345678Z', "
                              "'AN/23-00012-23-0001', '%3')")
                   .arg(n)
                   .arg(i)
                   .arg(i, 2, 10, QLatin1Char('0'));
    }
    EnParcelas(sql);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("largo.doc"));
    DialogoArchivo::RespondeRuta(ruta);
    Mensajes::Responde(Mensajes::vbNo);  // renumber the parcels: not now
    Abre(kCuaderno1, [&](frmCuadernExp *v) {
        v->resize(1240, 760);
        v->Accion(QStringLiteral("mnuVistaPrevC"))->trigger();
        v->optFicha().at(3)->click();
        v->cmdPrevImp()->click();
        ASSERT_EQ(v->txtPag()->text(), QStringLiteral("Pag. 1/2"));
        // A step before the first page or past the last draws nothing.
        const auto dibujo = [v] { return v->ImagenPrevia().cacheKey(); };
        qint64 antes = dibujo();
        v->cmdPagina(0)->click();
        EXPECT_EQ(dibujo(), antes);
        // Page Down and Page Up step through the pages.
        QTest::keyClick(v->cmdCerrarPrv(), Qt::Key_PageDown);
        EXPECT_EQ(v->txtPag()->text(), QStringLiteral("Pag. 2/2"));
        // The parcel with the highest number is on the second page, so the list was continued
        // there and not begun again.
        EXPECT_TRUE(Busca(TextosMm(v->TrazosPrevia(), 4, 4), QStringLiteral("Parcela 22")));
        antes = dibujo();
        v->cmdPagina(1)->click();
        EXPECT_EQ(dibujo(), antes);
        QTest::keyClick(v->cmdCerrarPrv(), Qt::Key_PageUp);
        EXPECT_EQ(v->txtPag()->text(), QStringLiteral("Pag. 1/2"));
        v->cmdCerrarPrv()->click();
        v->cmdOpImpSalir()->click();

        // The document holds both pages after the cover.
        EligeFichaDeParcelas(v, true);
        v->cmdImpDoc()->click();
        // One picture for the cover and two for the sheet, so long sheets are written whole.
        EXPECT_EQ(PaginasDocumento(EntradasZip(ruta)).size(), 3);
    });
}

TEST_F(FrmCuaderno, LosPlanosVanALaImpresoraYNoAlDocumento)
{
    QTemporaryDir dir;
    const QString foto = dir.filePath(QStringLiteral("plano.png"));
    // A real picture is needed: the path is stored in D_PLANOS and the file is read when the plans
    // are printed.
    QImage plano(60, 40, QImage::Format_RGB32);
    plano.fill(Qt::darkBlue);
    ASSERT_TRUE(plano.save(foto));
    EnParcelas({QStringLiteral("UPDATE D_PLANOS SET PLANOPATH = '%1'").arg(foto)});
    const QString pdf = dir.filePath(QStringLiteral("c.pdf"));
    impresora.Responde(pdf);
    const QString ruta = dir.filePath(QStringLiteral("c.doc"));
    DialogoArchivo::RespondeRuta(ruta);
    Mensajes::Responde(Mensajes::vbNo);  // renumber the parcels: not now
    Abre(kCuaderno1, [&](frmCuadernExp *v) {
        EligeFichaDeParcelas(v, false);
        // The plans are the last box of the list; the codes are asserted next, so a change in the
        // order is noticed here and not in the count of pages.
        v->chkFicha().last()->click();  // the plans
        ASSERT_EQ(v->FichasElegidas(), (QStringList{QStringLiteral("RELPARC"), QStringLiteral("PLANOS")}));
        v->cmdImp()->click();
        // One page for the parcels and one for the plan.
        EXPECT_EQ(PaginasPdf(pdf), 2);
        // The panel closes after printing, so the choice has to be made again for the document.
        EligeFichaDeParcelas(v, false);
        v->chkFicha().last()->click();
        v->cmdImpDoc()->click();
        // The same choice gives one picture only: the plans are left out of the document without a
        // message or an empty page.
        EXPECT_EQ(PaginasDocumento(EntradasZip(ruta)).size(), 1);
        // Without plans the document is written all the same.
        EnParcelas({QStringLiteral("DELETE FROM D_PLANOS")});
        QFile::remove(ruta);
        // An answer serves for one dialog, so the path is queued again; the file was removed to be
        // sure that the one counted is new.
        DialogoArchivo::RespondeRuta(ruta);
        EligeFichaDeParcelas(v, true);
        v->chkFicha().last()->click();
        v->cmdImpDoc()->click();
        // The cover and the parcels; having the plans ticked with none stored does not stop the
        // document.
        EXPECT_EQ(PaginasDocumento(EntradasZip(ruta)).size(), 2);
    });
}

TEST_F(FrmCuaderno, ElDocumentoTieneLasPaginasQueRecibeLaImpresora)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("todo.pdf"));
    impresora.Responde(pdf);
    const QString ruta = dir.filePath(QStringLiteral("todo.doc"));
    DialogoArchivo::RespondeRuta(ruta);
    Mensajes::Responde(Mensajes::vbNo);  // renumber the parcels: not now
    Abre(kCuaderno1, [&](frmCuadernExp *v) {
        // Every sheet and the cover; the farm page's three parts make one page.
        for (const char *boton : {"imp", "doc"}) {
            v->Accion(QStringLiteral("mnuImpFichas"))->trigger();
            v->optSelFicha(0)->click();
            if (!v->chkPortada()->isChecked())
                v->chkPortada()->click();
            (QLatin1String(boton) == QLatin1String("imp") ? v->cmdImp() : v->cmdImpDoc())->click();
        }
        const int paginas = PaginasPdf(pdf);
        // Keeps the comparison from passing with two outputs that are both nearly empty.
        EXPECT_GT(paginas, 3);
        const QList<QByteArray> fotos = PaginasDocumento(EntradasZip(ruta));
        // The printer's pages are counted in the PDF file and the document's are its pictures, so
        // the two outputs are checked against each other and not against a fixed number.
        EXPECT_EQ(fotos.size(), paginas);
        for (int i = 0; i < fotos.size(); ++i)
            GuardaCaptura(QImage::fromData(fotos.at(i), "PNG"), QStringLiteral("documento_%1").arg(i + 1));
    });
}

TEST_F(FrmCuaderno, PortadaDeGestionIntegradaConLosCultivosDeSusParcelas)
{
    // Has to be done before opening, as the cover follows the agreement in force.
    TipoConvenio.clear();
    Mensajes::Responde(Mensajes::vbNo);  // renumber the parcels: not now
    Abre(kCuaderno1, [&](frmCuadernExp *v) {
        v->Accion(QStringLiteral("PrevPort"))->trigger();
        ASSERT_TRUE(v->VistaPortada());
        QStringList textos;
        // Only the texts matter here and not their places, so they are gathered in a plain list.
        for (const TextoMm &t : TextosMm(v->TrazosPrevia(), 4, 4))
            textos << t.texto;
        EXPECT_TRUE(textos.contains(QStringLiteral("CUADERNO DE EXPLOTACIÓN DE GESTIÓN INTEGRADA")));
        EXPECT_TRUE(textos.contains(QStringLiteral("Real Decreto 1311/2012, de 14 de septiembre")));
        EXPECT_TRUE(textos.contains(QStringLiteral("Ana Ruiz Paz / 12345678Z")));
        // Three olive parcels: the crop once, with its campaign.
        EXPECT_TRUE(textos.contains(QStringLiteral("Cultivos: Olivo (2023-24)")));
        EXPECT_FALSE(textos.contains(QStringLiteral("Asesor:")));
        v->cmdCerrarPrv()->click();
    });
}

TEST_F(FrmCuaderno, CaraDeGestionIntegradaSegunElConvenioYElOrigen)
{
    // The section is kept to be put back at the end; the cases change it, and the one opened from
    // MULTI needs its own.
    const QString seccion = SeccionPosicion;
    const QImage cegi = frmCuadernExp::Icono(QStringLiteral("CEGI")).pixmap(32).toImage();
    const QImage cuaderno = frmCuadernExp::Icono(QStringLiteral("CUADERNO")).pixmap(32).toImage();
    // If the two icons were alike, the comparison inside the loop could not tell which of them the
    // window has.
    ASSERT_NE(cegi, cuaderno);
    GuardaCaptura(cegi.scaled(128, 128), QStringLiteral("icono_cegi"));
    GuardaCaptura(cuaderno.scaled(128, 128), QStringLiteral("icono_cuaderno"));
    // gestion is the integrated-management look, eliminar whether a notebook can be deleted, and
    // devuelveParcela whether a double click gives back the parcel. The first two cases differ
    // only in origin and ModoInicio, and yet only the second may delete.
    struct Caso {
        QString convenio, origen;
        short modoInicio;
        bool gestion, eliminar, devuelveParcela;
    } casos[] = {
        // Opened by the integrated-management window.
        {QString(), QStringLiteral("MULTI"), 1, true, false, true},
        // A crop of its own opened from the intro.
        {QString(), QStringLiteral("MAIN"), 0, true, true, true},
        {QStringLiteral("Operador"), QStringLiteral("OPI"), 0, false, true, false},
        {QStringLiteral("VADAD"), QStringLiteral("MAIN"), 0, false, true, true},
    };
    for (const Caso &c : casos) {
        const std::string nombre = (c.convenio + QLatin1Char('/') + c.origen).toStdString();
        // The globals are set before Abre because the window takes its look from them when it
        // opens.
        TipoConvenio = c.convenio;
        ModoInicio = c.modoInicio;
        const bool multi = c.origen == QLatin1String("MULTI");
        SeccionPosicion = multi ? QStringLiteral("Multicultivo") : seccion;
        Mensajes::LimpiaGuion();
        Mensajes::Responde(Mensajes::vbNo);  // renumber the parcels: not now
        const QString r = Abre(
            kCuaderno1,
            [&](frmCuadernExp *v) {
                EXPECT_EQ(v->windowIcon().pixmap(32).toImage(), c.gestion ? cegi : cuaderno) << nombre;
                EXPECT_EQ(v->Accion(QStringLiteral("Eliminar"))->isEnabled(), c.eliminar) << nombre;
                EXPECT_EQ(v->Accion(QStringLiteral("mnuDelCuaderno"))->isVisible(), c.eliminar) << nombre;
                if (c.convenio != QLatin1String("Operador")) {
                    EXPECT_EQ(v->lblAnioGI()->text(), QStringLiteral("GESTIÓN INTEGRADA AÑO 2023")) << nombre;
                }
                if (c.gestion) {
                    EXPECT_EQ(v->windowTitle(), QStringLiteral("  CUADERNO DE EXPLOTACIÓN DE GESTIÓN INTEGRADA"));
                    EXPECT_EQ(v->TituloCuaderno(), QStringLiteral("Cuaderno Explotación  GESTIÓN INTEGRADA"));
                    EXPECT_EQ(v->txtOrden()->text(), QStringLiteral("Real Decreto 1311/2012, de 14 de septiembre"));
                    EXPECT_EQ(v->Label1()->text(), EtiqCampania);
                    // The toolbar keeps its buttons but disables them, while the menu hides its
                    // entries; hence the two checks.
                    for (const char *a : {"Nuevo", "AdParc"})
                        EXPECT_FALSE(v->Accion(QLatin1String(a))->isEnabled()) << a;
                    for (const char *a : {"mnuNuevo", "mnuAdParcelas"})
                        EXPECT_FALSE(v->Accion(QLatin1String(a))->isVisible()) << a;
                }
                if (multi) {
                    // Irrigation of the whole program: litres per square metre.
                    EXPECT_TRUE(v->optUIriego(2)->isChecked());
                    // isHidden asks for the frame's own state. isVisible would be false in any
                    // case here, as the panel that holds it is not open yet.
                    EXPECT_TRUE(v->fraUIriego()->isHidden());
                }
                // The print options: the notebook's year in place of the dates.
                v->Accion(QStringLiteral("mnuImpFichas"))->trigger();
                ASSERT_TRUE(v->fraOpImp()->isVisible()) << nombre;
                // The two frames exclude each other: the year under integrated management, the two
                // dates otherwise.
                EXPECT_EQ(v->fraAnioGI()->isVisible(), c.gestion) << nombre;
                EXPECT_EQ(v->fraFechas()->isVisible(), !c.gestion) << nombre;
                if (multi) {
                    GuardaCaptura(v, QStringLiteral("cuaderno_gi_opciones"));
                    v->cmdOpImpSalir()->click();
                    GuardaCaptura(v, QStringLiteral("cuaderno_gi"));
                } else {
                    v->cmdOpImpSalir()->click();
                }
                // Row 1 is Cerro, as Vega without its number comes first. The steps end with the
                // double click because it closes the window.
                QTreeWidgetItem *cerro = v->lvwParcelas()->topLevelItem(1);
                v->lvwParcelas()->setCurrentItem(cerro);
                emit v->lvwParcelas()->itemDoubleClicked(cerro, 0);
            },
            2, c.origen);
        // The part after the first "~" is the year followed by the parcel's code; from OPI nothing
        // is returned.
        EXPECT_EQ(r.section(QLatin1Char('~'), 1), c.devuelveParcela ? QStringLiteral("2023") + kCerro : QString())
            << nombre;
    }
    SeccionPosicion = seccion;
}

TEST_F(FrmCuaderno, PeriodoQueAcabaAntesDeEmpezarNoImprimeNada)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fichas.pdf"));
    // The printer is ready to accept, so if the period were not checked first a file would appear
    // and the test would fail.
    impresora.Responde(pdf);
    Mensajes::Responde(Mensajes::vbNo);
    Abre(kCuaderno1, [&](frmCuadernExp *v) {
        EligeFichaDeParcelas(v, true);
        // From the first of June to the first of May: the end comes a month before the start.
        v->DTP(1)->setDate(QDate(2023, 6, 1));
        v->DTP(2)->setDate(QDate(2023, 5, 1));
        Mensajes::LimpiaGuion();
        v->cmdImp()->click();
        EXPECT_EQ(TextosMostrados(),
                  QStringList{QStringLiteral("La fecha final de periodo debe ser mayor o igual a la fecha inicial")});
        // No print dialog, no file, and the panel stays for a better period.
        EXPECT_EQ(impresora.dialogos, 0);
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_TRUE(v->fraOpImp()->isVisible());
        Mensajes::LimpiaGuion();
        // The document goes through the same check of the period: it also shows one message.
        v->cmdImpDoc()->click();
        EXPECT_EQ(TextosMostrados().size(), 1);
        v->cmdOpImpSalir()->click();
    });
}

// The olive example as it ships, its first notebook of 2023 printed whole
// (the cover and every sheet): the text of the PDF file is the one kept
// beside this test, taken from a printing checked page by page.
TEST_F(FrmCuaderno, ElCuadernoDelEjemploImpresoEnteroDaElTextoGuardado)
{
    // As with the dehesa example, the fixture's database is closed and the globals are set by hand
    // before the window opens. TituloCultivo is set here as well.
    bd.Cerrar();
    AbreCultivo(2, QStringLiteral("Olivo"), false);
    ASSERT_FALSE(HasFatalFailure());
    FijaValoresCultivo(2);
    TituloCultivo = TituloCultivoN(2);
    ModoInicio = 0;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ejemplo.pdf"));
    impresora.Responde(pdf);
    // No answer is queued, since opening and printing this notebook must ask nothing; the empty
    // list of messages is checked once the window has closed.
    Abre(QStringLiteral("01/23-00033-23-0001"), [&](frmCuadernExp *v) {
        v->Accion(QStringLiteral("mnuImpFichas"))->trigger();
        v->optSelFicha(0)->click();
        if (!v->chkPortada()->isChecked())
            v->chkPortada()->click();
        v->cmdImp()->click();
    });
    EXPECT_TRUE(TextosMostrados().isEmpty()) << TextosMostrados().join(u'\n').toStdString();
    const QString texto = TextoPdf(pdf);
    // An empty text means that the file was not printed or that pdftotext could not be run, and
    // there is nothing to compare.
    ASSERT_FALSE(texto.isEmpty());
    // The macro holds the folder as a string literal, which the compiler joins to the name of the
    // file.
    QFile guardado(QStringLiteral(PARVEL_PRUEBAS_CUADERNO "/cuaderno_ejemplo.txt"));
    // If this variable is set, the text just printed is written to the path it names. It happens
    // before the comparison, so the new text can be had even when it differs; the comparison is
    // still made with the kept file.
    if (qEnvironmentVariableIsSet("PARVEL_GUARDA_TEXTO")) {
        QFile nuevo(qEnvironmentVariable("PARVEL_GUARDA_TEXTO"));
        ASSERT_TRUE(nuevo.open(QIODevice::WriteOnly));
        nuevo.write(texto.toUtf8());
    }
    ASSERT_TRUE(guardado.open(QIODevice::ReadOnly));
    const QStringList esperadas = QString::fromUtf8(guardado.readAll()).split(u'\n');
    const QStringList lineas = texto.split(u'\n');
    // The loop runs to the longer of the two texts. value(i) gives an empty string past the end of
    // the shorter one, so extra lines with text also fail. The ASSERT stops at the first
    // difference and names its line, counted from 1.
    for (qsizetype i = 0; i < std::max(esperadas.size(), lineas.size()); ++i)
        ASSERT_EQ(lineas.value(i).toStdString(), esperadas.value(i).toStdString()) << "línea " << i + 1;
}
