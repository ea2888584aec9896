// The treatment order preview as the program installs it, on the olive
// example: the page shown, the optional line and logo settings, the blank
// order's blocks and the printing to a PDF file.

#include "treatments/frmvistaprevimp.h"

#include "cultivoprueba.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/clavesajustes.h"
#include "core/cultivoactual.h"
#include "core/lienzo.h"
#include "core/registroventanas.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Globales;

namespace {

const QString Parcela = QStringLiteral("23-050-003-00047-01-00");

class VistaPrevia : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"));
        FijaValoresCultivo(2);
        NomCultivo = QStringLiteral("Olivo");
        Ventanas() = RegistroVentanas();
        InstalaVentanas();
    }
    void TearDown() override
    {
        frmVistaPrevImp::FijaDialogoImpresora({});
        Lienzo::ImpresoraSistema().GrabaTrazos(false);
        Ventanas() = RegistroVentanas();
        EntornoCultivo::TearDown();
    }
    // The printer dialog answers: a PDF file, or a cancel when pdf is "".
    void Impresora(const QString &pdf)
    {
        frmVistaPrevImp::FijaDialogoImpresora([pdf](QPrinter *p) {
            if (pdf.isEmpty())
                return false;
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return true;
        });
    }
    static void Captura(QWidget *w, const QString &nombre)
    {
        const QString carpeta = qEnvironmentVariable("PARVEL_CAPTURAS");
        if (carpeta.isEmpty())
            return;
        QDir().mkpath(carpeta);
        w->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    }
    QStringList TextosImpresos() const
    {
        QStringList r;
        for (const Lienzo::Trazo &t : Lienzo::ImpresoraSistema().Trazos())
            if (t.tipo == Lienzo::Trazo::Texto)
                r << t.texto;
        return r;
    }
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
        Captura(f, QStringLiteral("vista_previa_orden"));
        // A cancelled printer dialog prints nothing.
        Impresora(QString());
        f->mnuImprimir()->trigger();
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_TRUE(TextosImpresos().isEmpty());
        f->txtOpcional()->setText(QStringLiteral("Línea nueva"));
        Impresora(pdf);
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
        Captura(f, QStringLiteral("vista_previa_blanco"));
        f->close();
    });
    Ventanas().OrdenTratamiento(bd, QStringLiteral("2"), Parcela, 2023, -1, -1, QString());

    // Without logo the heading has no picture; the built-in one comes back.
    AlAbrir([&](QDialog *d) {
        auto *f = qobject_cast<frmVistaPrevImp *>(d);
        ASSERT_TRUE(f);
        f->mnuDefLogoPI()->trigger();
        EXPECT_EQ(AjustesParvel::LogoPrint.Lee(), QStringLiteral("-"));
        EXPECT_TRUE(f->imgLogoZerna()->isVisible());
        f->close();
    });
    Ventanas().OrdenTratamiento(bd, QStringLiteral("2"), Parcela, 2023, -1, -1, QString());
}
