/*
 * Opens three printing windows on the olive example, for parcel data, biological control
 * withdrawals and the records of an operation, and compares what each list shows with the texts
 * the printer records. The first two are opened through registered slots; the third is opened
 * directly with data read from a filled grid. The fixture switches recording on before a window is
 * opened and gives the scripted print dialog a PDF path. Column choices also pass through the
 * saved settings, which are read back after the window has closed.
 */
#include "capturas.h"
#include "cultivoprueba.h"
#include "impresoraguionada.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/clavesajustes.h"
#include "core/constantes.h"
#include "core/lienzo.h"
#include "core/parcelaseleccionada.h"
#include "core/registroventanas.h"
#include "platform/mensajes.h"
#include "reports/frmimpdparcelas.h"
#include "reports/frmimpropc.h"
#include "reports/frmimprsp.h"
#include "sheets/frmrejillaopc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <set>

namespace {

// The olive example (Jaén, campaigns 2023 and 2024, twelve parcels each).
class FrmListados : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"));
        // Fatal failures in AbreCultivo do not end SetUp by themselves, and the steps below need
        // the open database.
        if (HasFatalFailure())
            return;
        InstalaVentanas();
        Lienzo::ImpresoraSistema().GrabaTrazos(true);
        impresora.Responde(QDir(Carpeta()).filePath("lista.pdf"));
    }
    void TearDown() override
    {
        Lienzo::ImpresoraSistema().GrabaTrazos(false);
        EntornoCultivo::TearDown();
    }
    // Takes the steps first and the call that opens the window second, the other way round from
    // EnVentana. V has to be written at the call, because it cannot be deduced from a lambda
    // passed as a std::function.
    template<typename V>
    void Abre(std::function<void(V &)> pasos, std::function<void()> abre)
    {
        EnVentana<V>(abre, pasos);
    }
    // Titles of the columns a user can see. A column counts as left out when it is hidden and also
    // when it is only 6 pixels wide or less, so the test accepts either way of hiding.
    static QStringList Columnas(QTreeWidget *l)
    {
        QStringList r;
        for (int c = 0; c < l->columnCount(); ++c)
            if (!l->isColumnHidden(c) && l->columnWidth(c) > 6)
                r << l->headerItem()->text(c);
        return r;
    }
    // Takes in hidden columns too, so an index here is a column number and not a place in the
    // result of Columnas. The row must exist, as topLevelItem gives null past the end; the tests
    // assert the row count first.
    static QStringList Fila(QTreeWidget *l, int r)
    {
        QStringList t;
        for (int c = 0; c < l->columnCount(); ++c)
            t << l->topLevelItem(r)->text(c);
        return t;
    }
    // The texts printed, in page order.
    static QStringList Impreso()
    {
        // Blank texts are dropped and the rest trimmed, so that first() and last() give the
        // heading and the closing line of the print. Both need a list that is not empty.
        QStringList r;
        for (const Lienzo::Trazo &t : Lienzo::ImpresoraSistema().Trazos())
            if (t.tipo == Lienzo::Trazo::Texto && !t.texto.trimmed().isEmpty())
                r << t.texto.trimmed();
        return r;
    }

    // The printed document, to look at.
    void GuardaPdf(const QString &nombre) const
    {
        if (const QString carpeta = qEnvironmentVariable("PARVEL_CAPTURAS"); !carpeta.isEmpty()) {
            // QFile::copy does not overwrite, so an earlier document of the same name has to go
            // first or the old one would stay.
            QFile::remove(QDir(carpeta).filePath(nombre));
            QFile::copy(impresora.pdf, QDir(carpeta).filePath(nombre));
        }
    }

    ImpresoraGuionada impresora;
};

TEST_F(FrmListados, DatosDeParcelasMarcadasConLosDatosElegidos)
{
    // The same parcels exist in 2023, so the marks are cleared everywhere and then set with the
    // campaign in the condition; that leaves six rows and not twelve.
    EnParcelas({"UPDATE D_PARCELAS SET MARCA = 0",
                "UPDATE D_PARCELAS SET MARCA = True WHERE CODTERMINO = '009' AND ANIO = 2024"});
    ASSERT_FALSE(Ventanas().ImprimeDatosParcelas.Vacia());
    Abre<frmImpDParcelas>(
        [&](frmImpDParcelas &w) {
            EXPECT_EQ(w.windowTitle(), "Vista previa de Datos Parcela para imprimir");
            auto *l = w.findChild<QTreeWidget *>("lvwDparcelas");
            ASSERT_EQ(l->topLevelItemCount(), 6);
            // The first opening shows datum 1 only.
            const QString dato1 = w.findChild<QCheckBox *>("chkDato1")->text();
            EXPECT_EQ(Columnas(l), (QStringList{"Parcela/Invernadero", "Provincia", "Municipio", "Campaña", dato1}));
            // Column 0, the parcel's code, is skipped.
            EXPECT_EQ(Fila(l, 0).mid(1, 3), (QStringList{"Jaén", "Baeza", "2024"}));
            EXPECT_TRUE(Fila(l, 0)[4].startsWith("Parcela Baeza"));
            // A datum ticked and accepted shows; one unticked and cancelled stays.
            QCheckBox *otro = nullptr;
            // Boxes without a text are passed over, and the last condition keeps the first match
            // instead of the last.
            for (QCheckBox *c : w.findChildren<QCheckBox *>())
                if (!c->text().isEmpty() && c->objectName() != "chkDato1" && !otro)
                    otro = c;
            ASSERT_NE(otro, nullptr);
            w.findChild<QPushButton *>("cmdSelDatos")->click();
            GuardaCaptura(w, "frmimpdparcelas_seleccion.png");
            otro->setChecked(true);
            w.findChild<QPushButton *>("cmdAceptarSel")->click();
            // Four fixed columns, datum 1 and the one just accepted.
            EXPECT_EQ(Columnas(l).size(), 6);
            w.findChild<QPushButton *>("cmdSelDatos")->click();
            w.findChild<QCheckBox *>("chkDato1")->setChecked(false);
            w.findChild<QPushButton *>("cmdCancelSel")->click();
            EXPECT_TRUE(Columnas(l).contains(dato1));
            // Cancelled, the ticks stay as left; Escape too.
            EXPECT_FALSE(w.findChild<QCheckBox *>("chkDato1")->isChecked());
            w.findChild<QPushButton *>("cmdSelDatos")->click();
            otro->setChecked(false);
            // Escape must act on the column choice alone: the window stays open and the tick just
            // removed stays removed.
            QTest::keyClick(&w, Qt::Key_Escape);
            EXPECT_TRUE(w.isVisible());
            EXPECT_FALSE(otro->isChecked());
            // Both boxes are off by now, and the saved text already says so although nothing was
            // accepted. Ticks are stored on leaving the choice either way; only the columns of the
            // list wait for the accept button.
            EXPECT_EQ(AjustesParvel::DParcSelImp.Lee().count('1'), 0);
            w.findChild<QPushButton *>("cmdSelDatos")->click();
            // Ticked again so that the window closes with this box on and datum 1 off, the state
            // looked for in the settings at the end. The list still has the columns accepted
            // earlier.
            otro->setChecked(true);
            w.findChild<QPushButton *>("cmdCancelSel")->click();
            GuardaCaptura(w, "frmimpdparcelas.png");

            // A cancelled print dialog prints nothing.
            Mensajes::LimpiaGuion();
            impresora.acepta = false;
            w.findChild<QPushButton *>("cmdImprimir")->click();
            EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
            // The same window prints after the cancelled attempt, so cancelling must not leave it
            // unable to print.
            impresora.acepta = true;
            w.findChild<QPushButton *>("cmdImprimir")->click();
            ASSERT_EQ(Mensajes::Mostrados().size(), 1);
            EXPECT_EQ(Mensajes::Mostrados()[0].texto, "Documento enviado a la impresora");
            const QStringList impreso = Impreso();
            ASSERT_FALSE(impreso.isEmpty());
            EXPECT_EQ(impreso.first(), "Parcelas de Baeza");
            EXPECT_EQ(impreso.last(), "Parcelas encontradas: 6");
            // Datum 1 is unticked at this point but still a column of the list, because that
            // change was cancelled. The print follows the list, not the ticks.
            EXPECT_TRUE(impreso.contains(dato1));
            EXPECT_GT(QFileInfo(impresora.pdf).size(), 0);
            GuardaPdf("frmimpdparcelas.pdf");
        },
        [&] { Ventanas().ImprimeDatosParcelas(bd, "Parcelas de Baeza", "Parcelas encontradas: 6"); });
    // The ticks are kept as the user left them: the other datum, not datum 1.
    const QString elegidos = AjustesParvel::DParcSelImp.Lee();
    // The saved text has 70 characters of '0' or '1', the first of them for datum 1. A single '1'
    // is left, that of the other box.
    EXPECT_EQ(elegidos.size(), 70);
    EXPECT_EQ(elegidos.left(1), "0");
    EXPECT_EQ(elegidos.count('1'), 1);
}

TEST_F(FrmListados, PaginasDelListadoSinPaginaFinalVacia)
{
    // Ten earlier campaigns of every parcel: 144 rows in all.
    for (int k = 1; k <= 10; ++k)
        EnParcelas({QString("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1) "
                            "SELECT CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO - %1, DATO1 FROM D_PARCELAS "
                            "WHERE ANIO = 2023")
                        .arg(k)});
    // Each condition is written into the UPDATE as the new value of MARCA, so every row is set or
    // cleared and no mark survives from the round before. The 144 rows are the example's 24 and
    // ten copies of the 12 parcels of 2023.
    const struct {
        const char *marcadas;
        int filas;
        bool variasPaginas;
    } casos[] = {
        {"False", 0, false},
        {"ANIO = 2024", 12, false},
        {"True", 144, true},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.filas);
        EnParcelas({QString("UPDATE D_PARCELAS SET MARCA = (%1)").arg(k.marcadas)});
        Abre<frmImpDParcelas>(
            [&](frmImpDParcelas &w) {
                ASSERT_EQ(w.findChild<QTreeWidget *>("lvwDparcelas")->topLevelItemCount(), k.filas);
                Mensajes::LimpiaGuion();
                w.findChild<QPushButton *>("cmdImprimir")->click();
            },
            [&] { Ventanas().ImprimeDatosParcelas(bd, "Cabecera", "Pie"); });
        const Lienzo &l = Lienzo::ImpresoraSistema();
        // The strokes are read after the window has closed; the printer keeps them.
        EXPECT_EQ(l.Paginas() > 1, k.variasPaginas);
        // Every page holds drawing, the last one the footer.
        std::set<int> paginas;
        for (const Lienzo::Trazo &t : l.Trazos())
            paginas.insert(t.pagina);
        // The set holds the pages with at least one stroke. An empty page at the end would raise
        // Paginas() by one and leave the set as it was. The round without rows has to pass as
        // well, with the footer printed.
        EXPECT_EQ(int(paginas.size()), l.Paginas());
        EXPECT_EQ(Impreso().last(), "Pie");
    }
}

// "SUELTA" records of the entity "Ent A" (Baeza parcels of 2024; in 2023
// Baeza 1 had it under another name): Baeza 1 twice the same withdrawal,
// Baeza 2 two different ones, Baeza 3 one without a date. Jaén parcels have
// no entity (Null), Baeza 4 to 6 an empty one.
TEST_F(FrmListados, BajasDeLuchaBiologicaDeUnaEntidad)
{
    // The order counts. All entities become Null, three Baeza parcels get theirs, and only then do
    // the 2024 Baeza rows that are still Null receive the empty text; run earlier, that step would
    // catch all six. The 2023 row gets another name, so a lookup that ignores the campaign would
    // show "Antes".
    EnParcelas({"UPDATE D_PARCELAS SET DATO11 = Null",
                "UPDATE D_PARCELAS SET DATO11 = 'Ent A' WHERE CODTERMINO = '009' AND ANIO = 2024 AND DATO1 IN "
                "('Parcela Baeza 1', 'Parcela Baeza 2', 'Parcela Baeza 3')",
                "UPDATE D_PARCELAS SET DATO11 = '' WHERE CODTERMINO = '009' AND ANIO = 2024 AND DATO11 IS NULL",
                "UPDATE D_PARCELAS SET DATO11 = 'Ent A', DATO1 = 'Antes' WHERE CODTERMINO = '009' AND ANIO = 2023 "
                "AND DATO1 = 'Parcela Baeza 1'"});
    // Adds a withdrawal of campaign 2024 with its keys copied from the parcel's row. A null date
    // becomes an SQL Null without quotes, while a given one is quoted here and not in the pattern.
    // All the values go in with one arg call, so a '%' in one of them is not taken as the place of
    // the next.
    const auto suelta = [&](const char *parcela, const char *fecha, const char *baja, const char *motivo) {
        EnParcelas({QString("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, "
                            "TIPOMUESTREO, DATO10, DATO11, DATO12) SELECT CODIGOPT, CODPROVINCIA, CODTERMINO, "
                            "CODPARCELA, 2024, 2024, 'SUELTA', %1, '%2', '%3' FROM D_PARCELAS WHERE ANIO = 2024 "
                            "AND D_PARCELAS.DATO1 = '%4'")
                        .arg(fecha ? QString("'%1'").arg(fecha) : "Null", baja, motivo, parcela)});
    };
    suelta("Parcela Baeza 1", "10/05/2024", "Total", "Plaga");
    suelta("Parcela Baeza 1", "10/05/2024", "Total", "Plaga");
    suelta("Parcela Baeza 2", "12/05/2024", "Parcial", "Clima");
    suelta("Parcela Baeza 2", "20/06/2024", "Total", "Plaga");
    suelta("Parcela Baeza 3", nullptr, "Total", "Plaga");
    ASSERT_FALSE(Ventanas().ImprimeListado.Vacia());
    Abre<frmImprSp>(
        [&](frmImprSp &w) {
            auto *entidades = w.findChild<QComboBox *>("cmbCrterio");
            QStringList e;
            for (int i = 0; i < entidades->count(); ++i)
                e << entidades->itemText(i);
            e.sort();
            // Four rows hold "Ent A" and it is listed once; the empty text of Baeza 4 to 6 gives
            // one entry, and the Null of the others adds no second one. Sorting first makes the
            // check independent of the order in the box.
            EXPECT_EQ(e, (QStringList{"", "Ent A"}));
            // The window was asked for "ent a", so the entity is found whatever its case.
            EXPECT_EQ(entidades->currentText(), "Ent A");
            auto *l = w.findChild<QTreeWidget *>("lvwParc");
            // Five records give three rows: the repeated one of Baeza 1 counts once, Baeza 2 keeps
            // both and the undated one of Baeza 3 is left out.
            ASSERT_EQ(l->topLevelItemCount(), 3);
            // 10/05/2024 comes first whether the column is sorted as text or as dates, so row 0 is
            // known.
            l->sortItems(4, Qt::AscendingOrder);
            EXPECT_EQ(Fila(l, 0).mid(1), (QStringList{"Parcela Baeza 1", "", "Baeza", "10/05/2024", "Total", "Plaga"}));
            EXPECT_EQ(w.findChild<QLabel *>("lblNoParcelas")->text(), "Parcelas encontradas: 3");
            GuardaCaptura(w, "frmimprsp.png");
            Mensajes::LimpiaGuion();
            w.findChild<QPushButton *>("cmdImprimir")->click();
            ASSERT_EQ(Mensajes::Mostrados().size(), 1);
            EXPECT_EQ(Impreso().first(),
                      "Campaña: 2024   Baja en Lucha biológica para las parcelas de la entidad: Ent A");
            GuardaPdf("frmimprsp.pdf");
            // The empty entity lists nothing, and printing it does nothing.
            const int vacia = entidades->findText("");
            entidades->setCurrentIndex(vacia);
            // Qt sends activated only when the user picks an entry, not on setCurrentIndex, so the
            // test sends it itself.
            emit entidades->activated(vacia);
            EXPECT_EQ(l->topLevelItemCount(), 0);
            Mensajes::LimpiaGuion();
            w.findChild<QPushButton *>("cmdImprimir")->click();
            EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
        },
        [&] { Ventanas().ImprimeListado(bd, "BajaLuchaBio", "ent a", 2024); });
}

TEST_F(FrmListados, RegistrosDeUnaOperacionComoLosMuestraLaRejilla)
{
    ParcelaSeleccionada p;
    const QStringList fila = Filas("SELECT CODPROVINCIA, CODTERMINO, CODPARCELA, CODIGOPT FROM D_PARCELAS WHERE ANIO = "
                                   "2024 AND DATO1 = 'Parcela Baeza 1'");
    ASSERT_EQ(fila.size(), 1);
    const QStringList c = fila[0].split('|');
    p.CodProvincia = c[0];
    p.CodTermino = c[1];
    p.CodParcela = c[2];
    p.CodigoPT = c[3];
    p.Anio = 2024;
    p.Campania = "2024";
    frmRejillaOPC rejilla;
    // This grid window is not shown; it is filled only so that LeeRejilla can take titles and rows
    // from it. The parcel's name and the farm are added by hand afterwards.
    rejilla.Llena(bd, p, "LABOREO");
    frmImprOPC::Rejilla datos = frmImprOPC::LeeRejilla(rejilla.MSFOpc());
    // Titulos[2] is used further down as the column that chkDato1 hides, so there must be more
    // than two.
    ASSERT_GT(datos.Titulos.size(), 2);
    ASSERT_EQ(datos.Filas.size(), 1);
    datos.Identificacion = "Parcela Baeza 1";
    datos.Explotacion = "Finca";
    // The steps have to be registered before Mostrar opens the dialog at the end of the test, and
    // they close it themselves. They hold references to p and datos, which outlive the call.
    AlAbrir([&](QDialog *d) {
        auto *w = qobject_cast<frmImprOPC *>(d);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->findChild<QLineEdit *>("txtTitulo")->text(),
                  "Pase de grada Parcela: " + p.CodigoPT + "  -  Parcela Baeza 1  Campaña: 2024");
        // No technician is given, so the label stands with nothing after it.
        EXPECT_EQ(w->findChild<QLineEdit *>("txtTitulo2")->text(), "Explotación: Finca   Técnico: ");
        auto *l = w->findChild<QTreeWidget *>("lvwOPC");
        ASSERT_EQ(l->topLevelItemCount(), 1);
        EXPECT_EQ(l->topLevelItem(0)->text(0), "01");
        // Column 0 carries the record's number, "01", so the first cell of the row moves to column
        // 1. Titulos has an entry for each column of the list, the number's included, and its
        // indexes are therefore one ahead of those in Filas.
        EXPECT_EQ(l->topLevelItem(0)->text(1), datos.Filas[0][0]);
        EXPECT_EQ(l->columnCount(), datos.Titulos.size());
        // A column left out is neither shown nor printed.
        auto *caja = w->findChild<QCheckBox *>("chkDato1");
        ASSERT_NE(caja, nullptr);
        caja->setChecked(false);
        EXPECT_FALSE(Columnas(l).contains(datos.Titulos[2]));
        GuardaCaptura(*w, "frmimpropc.png");
        w->findChild<QPushButton *>("cmdImprimir")->click();
        const QStringList impreso = Impreso();
        EXPECT_FALSE(impreso.contains(datos.Titulos[2]));
        // The remarks heading closes the document, after the records.
        EXPECT_EQ(impreso.last(), "Observaciones:");
        GuardaPdf("frmimpropc.pdf");
        w->close();
    });
    frmImprOPC ventana;
    ventana.Mostrar(p.CodigoPT, "Pase de grada", "2024", datos);
}

} // namespace
