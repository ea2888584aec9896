/*
 * Tests the sampling cards from two sides: the page builders are called directly with parcels and
 * day ranges, and the selection window is opened through its registered slot and worked by clicks.
 * The fixture leaves three known samplings in the database, reads the card design and makes the
 * system printer record its strokes, so a printed value can be found by text and by position.
 * Messages gather in one shared list, which is cleared before a step whose messages are checked.
 */
#include "capturas.h"
#include "cultivoprueba.h"
#include "impresoraguionada.h"
#include "mensajesmostrados.h"
#include "solapes.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/basesdatos.h"
#include "core/diascampania.h"
#include "core/lienzo.h"
#include "core/registroventanas.h"
#include "exchange/frmexpimp.h"
#include "platform/mensajes.h"
#include "reports/fichamuestreo.h"
#include "reports/panelfichas.h"

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The olive example, campaign 2024, its shipped card "FICHA". Pests ("P")
// of Baeza 1 and 2 in January: Baeza 1 datum 1 = 3 on day 5 and 7 on day
// 12; Baeza 2 datum 2 = 4 on day 9.
class FrmFichas : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"));
        // A fatal assertion inside a called function returns from that function only, so without
        // this check SetUp would go on with a database that is not open.
        if (HasFatalFailure())
            return;
        InstalaVentanas();
        // The example's own samplings go first, so the three inserted below are the only values a
        // card can show. The marks are cleared in both campaigns before the two parcels of 2024
        // are set.
        EnParcelas({"DELETE FROM D_MUESTREOS", "UPDATE D_PARCELAS SET MARCA = 0",
                    "UPDATE D_PARCELAS SET MARCA = True WHERE ANIO = 2024 AND DATO1 IN ('Parcela Baeza 1', "
                    "'Parcela Baeza 2')"});
        Muestreo("Parcela Baeza 1", 5, "DATO1", "3");
        Muestreo("Parcela Baeza 1", 12, "DATO1", "7");
        Muestreo("Parcela Baeza 2", 9, "DATO2", "4");
        Lienzo::ImpresoraSistema().GrabaTrazos(true);
        impresora.Responde(QDir(Carpeta()).filePath("fichas.pdf"));
        QString error;
        ASSERT_TRUE(LeeDisenoFicha(Globales::BDAux, "FICHA", diseno, error)) << error.toStdString();
        // Index of pest datum 1 among the design's rows, counted from 0. With several matches the
        // last one wins; with none the field keeps its -1.
        for (int i = 0; i < diseno.Filas.size(); ++i)
            if (diseno.Filas[i].Tipo == "P" && diseno.Filas[i].NumDato == 1)
                filaP1 = i;
    }
    void TearDown() override
    {
        // The printer is reached through a static call and is not owned by the fixture, so
        // recording is switched off here and not left on for the next test.
        Lienzo::ImpresoraSistema().GrabaTrazos(false);
        EntornoCultivo::TearDown();
    }
    // Adds one pest sampling by copying the key columns from the parcel's 2024 row, so a name that
    // matches no parcel inserts nothing and raises no error here. The three day columns must
    // agree: day 5 gives DIAJUL 5, DIAJES 2024005 and the DIAJUT converted from 2024005. The value
    // goes into the SQL without quotes, as a number.
    void Muestreo(const char *nombre, int dia, const char *columna, const char *valor)
    {
        EnParcelas({QString("INSERT INTO D_MUESTREOS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, "
                            "DIAJUL, DIAJES, DIAJUT, TIPOMUESTREO, %1) SELECT CODIGOPT, CODPROVINCIA, CODTERMINO, "
                            "CODPARCELA, 2024, 2024, %2, %3, %4, 'P', %5 FROM D_PARCELAS WHERE D_PARCELAS.ANIO = 2024 "
                            "AND D_PARCELAS.DATO1 = '%6'")
                        .arg(columna)
                        .arg(dia)
                        .arg(2024000 + dia)
                        .arg(DiaJutDeDiaJes(2024000 + dia))
                        .arg(valor, nombre)});
    }
    // Builds the parcel from one row of text split at '|', so the columns of the SELECT must stay
    // in the order of the members of ParcelaFicha. An unknown name gives a parcel of empty fields,
    // because value() returns an empty string for a missing element.
    ParcelaFicha Parcela(const char *nombre)
    {
        const QStringList f = Filas(QString("SELECT CODPROVINCIA, CODTERMINO, TERMCATAS, CODPARCELA, DATO1 FROM "
                                            "D_PARCELAS WHERE ANIO = 2024 AND DATO1 = '%1'")
                                        .arg(nombre));
        const QStringList c = f.value(0).split('|');
        return ParcelaFicha{c.value(0), c.value(1), c.value(2), c.value(3), c.value(4)};
    }
    // Dia(12) converts 2024012. Dia(366) is still a day of the campaign year, as 2024 is a leap
    // year.
    static int Dia(int d) { return DiaJutDeDiaJes(2024000 + d); }
    // The selection window in print mode, through the working window's slot.
    void Abre(const char *tabla, std::function<void(frmExpImp &)> pasos)
    {
        // With an empty slot this leaves Abre before any step runs, so InstalaVentanas must have
        // been called in SetUp.
        ASSERT_FALSE(Ventanas().ExportaImprime.Vacia());
        EnVentana<frmExpImp>(
            [&] {
                Ventanas().ExportaImprime(bd, QStringLiteral("Imprimir"), QStringLiteral("Jaén"),
                                          QStringLiteral("Baeza"), 2024, QString::fromLatin1(tabla));
            },
            std::move(pasos), &frmExpImp::cmdCancelar);
    }
    // Adds the parcels of these names, found among all of the campaign.
    static void Selecciona(frmExpImp &w, const QStringList &nombres)
    {
        // The outer loop goes over the names, so the selection follows their order and not that of
        // the list. Entries are compared by their ending only.
        w.optCriterio(0)->click();
        for (const QString &n : nombres)
            for (int i = 0; i < w.lstParcelas()->count(); ++i)
                if (w.lstParcelas()->item(i)->text().endsWith(n)) {
                    w.lstParcelas()->setCurrentRow(i);
                    w.cmdAdd()->click();
                }
        // A name that matched no entry would leave the count short.
        EXPECT_EQ(w.lstSelecc()->count(), nombres.size());
    }
    // The texts the printer drew.
    static QStringList TextosImpresos()
    {
        // Other kinds of stroke are skipped and the texts keep their spaces. Searches in the
        // result compare whole texts, so looking for "7" does not find "17".
        QStringList textos;
        for (const Lienzo::Trazo &t : Lienzo::ImpresoraSistema().Trazos())
            if (t.tipo == Lienzo::Trazo::Texto)
                textos << t.texto;
        return textos;
    }

    DisenoFicha diseno;
    int filaP1 = -1;
    ImpresoraGuionada impresora;
};

TEST_F(FrmFichas, PaginasDeLasFichas)
{
    ASSERT_GE(filaP1, 0);
    const ParcelaFicha p = Parcela("Parcela Baeza 1");
    // Last date: ten parcels to a page.
    for (const auto &[parcelas, paginas] : {std::pair{1, 1}, {10, 1}, {11, 2}, {23, 3}}) {
        // One parcel repeated is enough, since only the number of columns decides the pages.
        const QList<ParcelaFicha> lista(parcelas, p);
        const QList<PaginaFicha> r =
            PaginasUltimaFecha(bd, Globales::BDAux, diseno, lista, 2024, Dia(1), Dia(31), "01/01", "31/01");
        EXPECT_EQ(r.size(), paginas) << parcelas;
        // Columns on the last page: 10 parcels give 10, 11 give 1 and 23 give 3. A plain remainder
        // would give 0 for a full page.
        EXPECT_EQ(r.last().Columnas.size(), (parcelas - 1) % 10 + 1) << parcelas;
    }
    // Whole period: one column per week with samplings, and no empty page
    // after the tenth.
    for (int semanas : {0, 10, 11}) {
        // Each round starts without samplings, those of SetUp included, so the weeks added are the
        // only columns.
        EnParcelas({"DELETE FROM D_MUESTREOS"});
        // Steps of seven days put each sampling in a week of its own; the eleventh falls on day
        // 71.
        for (int k = 0; k < semanas; ++k)
            Muestreo("Parcela Baeza 1", 1 + 7 * k, "DATO1", "1");
        const QList<PaginaFicha> r = PaginasPeriodo(bd, Globales::BDAux, diseno, p, 2024, Dia(1), Dia(366));
        // No samplings still give one page, without columns; eleven weeks fill ten columns and
        // leave one for page 2.
        EXPECT_EQ(r.size(), semanas > 10 ? 2 : 1) << semanas;
        EXPECT_EQ(r.last().Columnas.size(), semanas > 10 ? 1 : semanas) << semanas;
    }
}

TEST_F(FrmFichas, FichaDeUltimaFechaImpresaYEnVistaPrevia)
{
    Abre("FICHA", [&](frmExpImp &w) {
        EXPECT_EQ(w.windowTitle(), "Parvel: Fichas muestreos");
        EXPECT_EQ(w.fraExpotar()->title(), "Seleccion de Parcelas  a Imprimir");
        EXPECT_FALSE(w.fraModo0()->isVisibleTo(&w));
        EXPECT_FALSE(w.lblAvisoExpVORN()->isVisibleTo(&w));
        PanelFichas *f = w.fraModo1();
        ASSERT_TRUE(f->isVisibleTo(&w));
        EXPECT_FALSE(f->Previa()->isVisibleTo(&w));
        // With nothing selected there is nothing to preview.
        Mensajes::LimpiaGuion();
        f->cdmPreview()->click();
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto, "No hay parcelas seleccionadas");
        EXPECT_EQ(Mensajes::Mostrados()[0].estilo, Mensajes::vbExclamation);
        EXPECT_TRUE(w.Label2()->styleSheet().isEmpty());
        Selecciona(w, {"Parcela Baeza 1", "Parcela Baeza 2"});
        // A week from 1 January; the period of January.
        EXPECT_EQ(f->DTP1(1)->date(), QDate(2024, 1, 1));
        EXPECT_EQ(f->DTP1(2)->date(), QDate(2024, 1, 7));
        f->DTP1(2)->setDate(QDate(2024, 1, 31));
        // Qt does not send editingFinished on setDate, only when the user leaves the field or
        // presses Enter, so the test sends it.
        emit f->DTP1(2)->editingFinished();
        Mensajes::LimpiaGuion();
        f->cmdImprimir()->click();
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
        const Lienzo &l = Lienzo::ImpresoraSistema();
        EXPECT_EQ(l.Paginas(), 1);
        // Baeza 1's latest pest datum 1 (7, on day 12) in column 1 of its
        // row: 1 mm right of the grid's left line, 0.75 mm below the row's.
        const DisenoFicha::Rejilla &g = diseno.Datos;
        // filaP1 counts from 0, so the first row starts at Y0 itself. If 20 rows shared 100 mm,
        // index 3 would start 15 mm below Y0.
        const double x = g.X0 + 1, y = g.Y0 + (g.Y1 - g.Y0) / g.Filas * filaP1 + 0.75;
        bool hallado = false;
        for (const Lienzo::Trazo &t : l.Trazos())
            if (t.tipo == Lienzo::Trazo::Texto && t.texto == "7") {
                hallado = true;
                // Strokes are recorded in pixels and the design is in millimetres, so each axis is
                // divided by its own resolution.
                EXPECT_NEAR(t.p1.x() / l.PixelesPorMmX(), x, 0.5);
                EXPECT_NEAR(t.p1.y() / l.PixelesPorMmY(), y, 0.5);
            }
        // Without this the loop would also pass when no "7" was drawn.
        EXPECT_TRUE(hallado);
        const QStringList textos = TextosImpresos();
        EXPECT_TRUE(textos.contains("FICHA DE MUESTREO OLIVAR"));
        EXPECT_TRUE(textos.contains("01/01   AL   31/01"));
        // The 3 of day 5 lies in the period too, but the 7 of day 12 is later and takes its place.
        EXPECT_FALSE(textos.contains("3"));

        // The preview: its own clean page each time, beside the selection.
        f->cdmPreview()->click();
        EXPECT_TRUE(f->Previa()->isVisibleTo(&w));
        ASSERT_EQ(f->PaginasPrevias().size(), 1);
        const QImage primera = f->PaginasPrevias().first();
        // Previewed again without closing: the page must replace the earlier one. A page added to
        // the list would change the count, and one drawn over the old would differ in the image
        // comparison.
        f->cdmPreview()->click();
        ASSERT_EQ(f->PaginasPrevias().size(), 1);
        EXPECT_EQ(f->PaginasPrevias().first(), primera);
        GuardaCaptura(primera, QStringLiteral("ficha_pagina.png"));
        EXPECT_TRUE(Solapes(&w, &w).isEmpty());
        GuardaCaptura(w, QStringLiteral("frmExpImp_Imprimir.png"));
        f->cmdCerrar()->click();
        EXPECT_FALSE(f->Previa()->isVisibleTo(&w));
        EXPECT_TRUE(f->PaginasPrevias().isEmpty());

        // A whole-period card of several parcels needs one chosen.
        f->optTodas()->setChecked(true);
        // Row -1 leaves the list without a current parcel, although two are in it.
        w.lstSelecc()->setCurrentRow(-1);
        Mensajes::LimpiaGuion();
        f->cdmPreview()->click();
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto,
                  "Con la opción de periodo completo seleccione en la lista la parcela que desea ver.");
        EXPECT_FALSE(f->Previa()->isVisibleTo(&w));
        w.lstSelecc()->setCurrentRow(1);
        // One page is enough, since neither parcel has more than two samplings and a page takes
        // ten weeks.
        f->cdmPreview()->click();
        EXPECT_EQ(f->PaginasPrevias().size(), 1);
    });
}

// The cards print the parcels chosen in the window, in the order chosen,
// whatever the working window has marked.
TEST_F(FrmFichas, LasFichasSonDeLaSeleccionNoDeLasMarcas)
{
    ASSERT_GE(filaP1, 0);
    // With every parcel marked, a card built from the marks would also show Baeza 1's 7.
    EnParcelas({"UPDATE D_PARCELAS SET MARCA = True"});
    Abre("FICHA", [&](frmExpImp &w) {
        Selecciona(w, {"Parcela Baeza 2"});
        PanelFichas *f = w.fraModo1();
        f->DTP1(2)->setDate(QDate(2024, 1, 31));
        emit f->DTP1(2)->editingFinished();
        Mensajes::LimpiaGuion();
        f->cmdImprimir()->click();
        const QStringList textos = TextosImpresos();
        // Baeza 2's datum 2 only; Baeza 1's 7 is not on the card.
        EXPECT_TRUE(textos.contains("4"));
        EXPECT_FALSE(textos.contains("7"));
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
        // Removed from the selection, there is nothing to show.
        w.lstSelecc()->setCurrentRow(0);
        w.cmdDel()->click();
        f->cdmPreview()->click();
        EXPECT_EQ(TextosMostrados(), QStringList{"No hay parcelas seleccionadas"});
    });
    // The marks are the user's, as they were.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM D_PARCELAS WHERE MARCA = 0"), QStringList{"0"});
}

TEST_F(FrmFichas, UnDisenoIncompletoLoDiceSinDibujar)
{
    // SetUp has already read the complete design into its own field, so the deletion only reaches
    // readings made from here on.
    EnAuxiliar({"DELETE FROM FICHA WHERE CODIGO = '0PARC'"});
    DisenoFicha d;
    QString error;
    // The error text is kept to compare it with the window's message, so the test does not depend
    // on its wording.
    EXPECT_FALSE(LeeDisenoFicha(Globales::BDAux, "FICHA", d, error));
    Abre("FICHA", [&](frmExpImp &w) {
        Selecciona(w, {"Parcela Baeza 1"});
        Mensajes::LimpiaGuion();
        w.fraModo1()->cdmPreview()->click();
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto, error);
        EXPECT_TRUE(w.fraModo1()->PaginasPrevias().isEmpty());
    });
}

} // namespace
