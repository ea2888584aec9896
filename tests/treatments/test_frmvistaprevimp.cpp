// The treatment order preview as the program installs it, on the olive
// example: the page shown, the optional line and logo settings, the blank
// order's blocks and the printing to a PDF file.

#include "treatments/frmvistaprevimp.h"
#include "treatments/multiorden_ventanas.h"

#include "ventanasolivo.h"
#include "ventanamodal.h"
#include "impresoraguionada.h"

#include "app/instalaventanas.h"
#include "core/clavesajustes.h"
#include "core/cultivoactual.h"
#include "core/lienzo.h"
#include "core/registroventanas.h"
#include "platform/mensajes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Globales;

namespace {

const QString Parcela = QStringLiteral("23-050-003-00047-01-00");

class VistaPrevia : public VentanasOlivo
{
protected:
    void TearDown() override
    {
        Lienzo::ImpresoraSistema().GrabaTrazos(false);
        VentanasOlivo::TearDown();
    }
    QStringList TextosImpresos() const
    {
        QStringList r;
        for (const Lienzo::Trazo &t : Lienzo::ImpresoraSistema().Trazos())
            if (t.tipo == Lienzo::Trazo::Texto)
                r << t.texto;
        return r;
    }

    ImpresoraGuionada impresora;
};

} // namespace

TEST_F(VistaPrevia, OrdenDeUnTratamientoImpresaEnPdf)
{
    ASSERT_FALSE(Ventanas().OrdenTratamiento.Vacia());
    AjustesParvel::TextoOptOrden.Guarda(QStringLiteral("Cooperativa de prueba"));
    const QString pdf = Ruta(QStringLiteral("orden.pdf"));
    Lienzo::ImpresoraSistema().GrabaTrazos(true);
    AlAbrir([&](QDialog *d) {
        auto *f = qobject_cast<frmVistaPrevImp *>(d);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral(" Vista previa"));
        EXPECT_EQ(f->txtOpcional()->text(), QStringLiteral("Cooperativa de prueba"));
        EXPECT_FALSE(f->mnuOrdenBl()->isEnabled());
        EXPECT_FALSE(f->pctPrev()->pixmap().isNull());
        EXPECT_FALSE(f->imgLogoZerna()->pixmap().isNull());  // the built-in logo
        EXPECT_EQ(f->Hojas(), 1);
        GuardaCaptura(f, QStringLiteral("vista_previa_orden"));
        // A cancelled printer dialog prints nothing.
        impresora.Responde(QString());
        f->mnuImprimir()->trigger();
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_TRUE(TextosImpresos().isEmpty());
        // A PDF file that cannot be created is said once.
        const QString sinCarpeta = Ruta(QStringLiteral("no_existe/orden.pdf"));
        Mensajes::LimpiaGuion();
        impresora.Responde(sinCarpeta);
        f->mnuImprimir()->trigger();
        EXPECT_FALSE(QFile::exists(sinCarpeta));
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados().at(0).texto, ErrorDestinoImpresion::Texto());
        f->txtOpcional()->setText(QStringLiteral("Línea nueva"));
        impresora.Responde(pdf);
        f->mnuImprimir()->trigger();
        f->close();
    });
    Ventanas().OrdenTratamiento(bd, QStringLiteral("1"), Parcela, 2023, 2023, 102, QStringLiteral("1"));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_GT(QFile(pdf).size(), 1000);
    const QStringList textos = TextosImpresos();
    EXPECT_TRUE(textos.contains(QStringLiteral("Línea nueva")));
    EXPECT_TRUE(textos.contains(QStringLiteral("ORDEN DE TRATAMIENTO")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Nº DE ORDEN: 1")));
    // The line typed is kept for the next opening, under the crop.
    EXPECT_EQ(AjustesParvel::TextoOptOrden.Lee(), QStringLiteral("Línea nueva"));
}

TEST_F(VistaPrevia, OrdenEnBlancoYLogotipo)
{
    AlAbrir([&](QDialog *d) {
        auto *f = qobject_cast<frmVistaPrevImp *>(d);
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->mnuOrdenBl()->isEnabled());
        const QImage cinco = f->pctPrev()->pixmap().toImage();
        f->mnuNumProd(3)->trigger();
        EXPECT_NE(f->pctPrev()->pixmap().toImage(), cinco);
        f->mnuSinLogo()->trigger();
        EXPECT_EQ(AjustesParvel::LogoPrint.Lee(), QStringLiteral("NO"));
        GuardaCaptura(f, QStringLiteral("vista_previa_blanco"));
        f->close();
    });
    Ventanas().OrdenTratamiento(bd, QStringLiteral("2"), Parcela, 2023, -1, -1, QString());

    // Without logo the heading has no picture; the built-in one comes back.
    AlAbrir([&](QDialog *d) {
        auto *f = qobject_cast<frmVistaPrevImp *>(d);
        ASSERT_TRUE(f);
        const QImage sinLogo = f->pctPrev()->pixmap().toImage();
        f->mnuDefLogoPI()->trigger();
        EXPECT_EQ(AjustesParvel::LogoPrint.Lee(), QStringLiteral("-"));
        EXPECT_FALSE(f->imgLogoZerna()->pixmap().isNull());
        // The page shows it where it prints, and nowhere else.
        EXPECT_NE(f->pctPrev()->pixmap().toImage(), sinLogo);
        EXPECT_FALSE(f->imgLogoZerna()->isVisible());
        EXPECT_FALSE(f->lblLogoZerna()->isVisible());
        f->close();
    });
    Ventanas().OrdenTratamiento(bd, QStringLiteral("2"), Parcela, 2023, -1, -1, QString());
}

namespace {

QStringList Columna(QTreeWidget *l, int c)
{
    QStringList r;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        r << l->topLevelItem(i)->text(c);
    return r;
}

} // namespace

// The list of orders of the olive example's campaign 2023: the criteria
// refill it, a row is previewed on the whole page and back, and the marked
// rows print each on its own job (into a PDF, each its own file).
TEST_F(VistaPrevia, ListaDeOrdenesBuscaPrevisualizaEImprimeLasMarcadas)
{
    ASSERT_FALSE(Ventanas().VariasOrdenes.Vacia());
    const QString pdf = Ruta(QStringLiteral("lote.pdf"));
    // An order number that looks like a path does not lead its file out of
    // the folder chosen.
    EnParcelas({QStringLiteral("UPDATE D_OPC SET DATO1 = '../1' WHERE CODIGOPT = '23-050-003-00054-01-00' AND "
                               "TIPOMUESTREO LIKE 'TRAT*' AND DIAJUL = 103")});
    AlAbrir([&](QDialog *d) {
        auto *f = qobject_cast<frmVistaPrevImp *>(d);
        ASSERT_TRUE(f);
        MarcoMultiOrden *m = f->fraMultiOrden();
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->isVisible());
        EXPECT_TRUE(f->optModo(1)->isChecked());
        EXPECT_FALSE(f->cmdCerrarVP()->isVisible());
        EXPECT_FALSE(m->cmbCiclo()->isVisible());
        EXPECT_EQ(m->cmbAnios()->currentText(), QStringLiteral("2023"));
        EXPECT_EQ(m->DTP(1)->date(), QDate(2023, 1, 1));
        EXPECT_EQ(m->DTP(2)->date(), QDate(2023, 12, 31));
        EXPECT_EQ(m->lblTotDias()->text(), QStringLiteral("Total: 365 dias"));
        EXPECT_EQ(m->cmbProvincias()->currentText(), QStringLiteral("Jaén"));
        EXPECT_EQ(m->cmbTerminos()->currentText(), QStringLiteral("Jaén"));
        QTreeWidget *l = m->lvwParcelas();
        EXPECT_EQ(l->topLevelItemCount(), 18);
        EXPECT_EQ(m->lblNumParc()->text(), QStringLiteral("18 Ordenes/Aplicaciones encontradas"));
        EXPECT_EQ(Columna(l, 1).mid(0, 3), QStringList(3, QStringLiteral("23-050-003-00047-01-00")));
        EXPECT_EQ(Columna(l, 4).mid(0, 3), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(Columna(l, 5).value(0), QString());
        // A treatment done shows its date.
        f->optModo(3)->click();
        EXPECT_EQ(Columna(l, 5).value(0), QStringLiteral("12/04/23"));
        // One week from a start date; then all parcels; then a parcel datum.
        m->DTP(1)->setDate(QDate(2023, 4, 10));
        EXPECT_EQ(m->DTP(2)->date(), QDate(2023, 4, 16));
        EXPECT_EQ(m->lblTotDias()->text(), QStringLiteral("Total: 7 dias"));
        EXPECT_EQ(l->topLevelItemCount(), 6);
        m->optModoBusca(3)->click();
        EXPECT_EQ(l->topLevelItemCount(), 12);
        m->optModoBusca(2)->click();
        EXPECT_EQ(m->cmbValorDParc()->currentText(), QStringLiteral("Parcela Baeza 1"));
        EXPECT_EQ(Columna(l, 1), QStringList{QStringLiteral("23-009-003-00089-01-00")});
        m->optModoBusca(1)->click();
        EXPECT_EQ(l->topLevelItemCount(), 6);
        GuardaCaptura(f, QStringLiteral("lista_ordenes"));

        // The preview of a row, and back to the list.
        l->setCurrentItem(l->topLevelItem(1));
        m->cmdVistaPrevImp()->click();
        EXPECT_FALSE(m->isVisible());
        EXPECT_TRUE(f->cmdCerrarVP()->isVisible());
        GuardaCaptura(f, QStringLiteral("lista_vista_previa"));
        f->cmdCerrarVP()->click();
        EXPECT_TRUE(m->isVisible());
        EXPECT_FALSE(f->cmdCerrarVP()->isVisible());

        // Nothing marked: no dialog, no message; a cancelled dialog prints
        // nothing; two marked rows give two files.
        impresora.Responde(QString());
        m->cmdAceptarImp()->click();
        EXPECT_EQ(impresora.dialogos, 0);
        l->topLevelItem(0)->setCheckState(0, Qt::Checked);
        l->topLevelItem(1)->setCheckState(0, Qt::Checked);
        m->cmdAceptarImp()->click();
        EXPECT_EQ(impresora.dialogos, 1);
        EXPECT_TRUE(QDir(Ruta(QString())).entryList({QStringLiteral("lote*")}).isEmpty());
        impresora.Responde(pdf);
        m->cmdAceptarImp()->click();
        EXPECT_EQ(QDir(Ruta(QString())).entryList({QStringLiteral("lote*")}),
                  (QStringList{QStringLiteral("lote_01_") + Columna(l, 1)[0] + QStringLiteral("_1.pdf"),
                               QStringLiteral("lote_02_23-050-003-00054-01-00____1.pdf")}));

        // An empty list says so.
        m->DTP(1)->setDate(QDate(2023, 1, 2));
        EXPECT_EQ(l->topLevelItemCount(), 0);
        Mensajes::LimpiaGuion();
        m->cmdAceptarImp()->click();
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("No hay Ordenes/Aplicaciones seleccionadas"));
        m->cmdCancelarImp()->click();
    });
    Ventanas().VariasOrdenes(bd, QStringLiteral("2023"), QStringLiteral("Jaén"), QStringLiteral("Jaén"), 0);
    const QString pagina = QFileInfo(pdf).dir().filePath(
        QDir(Ruta(QString())).entryList({QStringLiteral("lote_02*")}).value(0));
    EXPECT_GT(QFile(pagina).size(), 1000);
}
