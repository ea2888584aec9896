// The working window's commands reached through its own menus, toolbar and
// tree, on the olive example database.

#include "capturas.h"
#include "pruebaventana.h"

#include "bdprueba_comun.h"

#include "core/archivos.h"
#include "core/estadoventana.h"
#include "core/frmayuda.h"
#include "core/registroventanas.h"
#include "dialogs/frmnueva.h"
#include "reports/frmimpropc.h"
#include "ventanamodal.h"
#include "workwindow/filtromuestreadas.h"
#include "workwindow/frmpanelexplotacion.h"

#include "core/bdparcelas.h"
#include "core/diccionariocampos.h"
#include "platform/mensajes.h"
#include "platform/recordset.h"
#include "sheets/frmhojasregistro.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDirIterator>
#include <QKeySequence>
#include <QPushButton>
#include <QTextBrowser>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace Globales;

namespace {

// The first row of a one-column query.
QString Uno(BDatos &bd, const QString &sql)
{
    return FilasTexto(bd, sql).value(0);
}

} // namespace

// Ticking "Ver sólo parc. muestreadas" marks the sampled parcels for the
// filter; the user's own marks come back when it goes off, also when the
// window closes with the filter on, and the delete of the marked parcels
// refuses the filter's marks.
TEST_F(PruebaVentana, ElFiltroDeMuestreadasGuardaLasMarcasDelUsuario)
{
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    BDatos &bd = w->Bd();
    // The user's own selection: the current parcel-campaign, without
    // samplings.
    const QString codigo = w->Seleccion().CodigoPT;
    const QString anio = QString::number(w->Seleccion().Anio);
    bd.Ejecutar(QStringLiteral("DELETE FROM D_MUESTREOS WHERE CODIGOPT = '%1' AND CAMPAÑA = %2").arg(codigo, anio));
    bd.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET MARCA = False"));
    bd.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET MARCA = True WHERE CODIGOPT = '%1' AND ANIO = %2")
                    .arg(codigo, anio));
    const QSet<QString> propias{codigo + QLatin1Char('|') + anio};
    const QString parcelas = Uno(bd, QStringLiteral("SELECT COUNT(*) FROM D_PARCELAS"));

    w->SoloConMuestreos(true);
    const QSet<QString> filtro = FiltroMuestreadas::LeeMarcas(bd);
    EXPECT_FALSE(filtro.isEmpty());
    EXPECT_FALSE(filtro.contains(*propias.begin()));
    EXPECT_TRUE(w->Boton(QStringLiteral("SoloMarcadas"))->isChecked());

    QAction *eliminaMarcadas = w->Menu(QStringLiteral("mnuDelParcelasmarcadas"));
    eliminaMarcadas->setVisible(true);
    LimpiaMensajes();
    eliminaMarcadas->trigger();
    ASSERT_FALSE(TextosMostrados().isEmpty());
    EXPECT_TRUE(TextosMostrados().first().startsWith(QStringLiteral("Las parcelas marcadas son las del filtro")));
    EXPECT_EQ(Uno(bd, QStringLiteral("SELECT COUNT(*) FROM D_PARCELAS")), parcelas);

    w->SoloConMuestreos(false);
    EXPECT_EQ(FiltroMuestreadas::LeeMarcas(bd), propias);
    EXPECT_FALSE(w->Boton(QStringLiteral("SoloMarcadas"))->isChecked());

    w->SoloConMuestreos(true);
    Cierra();
    EXPECT_EQ(Filas(bdUsuario, QStringLiteral("SELECT CODIGOPT, ANIO FROM D_PARCELAS WHERE MARCA = True")),
              QStringList{*propias.begin()});
}

// "Explotación" on the toolbar shows the farm of the current parcel in the
// tree grouped by farms; released, it goes back to the parcel chosen in the
// farm's list.
TEST_F(PruebaVentana, ElBotonExplotacionMuestraLaExplotacionYVuelveAUnaParcela)
{
    InstalaHojasRegistro();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    ASSERT_GT(NoDatoTitular, 0);
    const QString titular = w->TextoCampoParcela(NoDatoTitular);
    ASSERT_FALSE(titular.isEmpty());
    QAction *explot = w->Boton(QStringLiteral("EXPLOT"));
    explot->setChecked(true);
    w->ButtonClick(QStringLiteral("EXPLOT"));

    frmPanelExplotacion *panel = w->PanelNodo();
    EXPECT_EQ(w->ModoArbol(), 2);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->EsExplotacion());
    EXPECT_EQ(panel->lblTituloNodo()->text(), QStringLiteral("Explotación"));
    EXPECT_EQ(panel->Titular(), titular);
    const QString columna = CamposAgenda[3][1];
    ASSERT_FALSE(columna.isEmpty());
    const QString cuenta = Uno(w->Bd(), QStringLiteral("SELECT COUNT(*) FROM D_PARCELAS WHERE %1 = '%2' AND ANIO = %3")
                                            .arg(columna, titular)
                                            .arg(w->Seleccion().Anio));
    EXPECT_EQ(QString::number(panel->lvwExplot()->topLevelItemCount()), cuenta);

    QTreeWidgetItem *ultima = panel->lvwExplot()->topLevelItem(panel->lvwExplot()->topLevelItemCount() - 1);
    ASSERT_NE(ultima, nullptr);
    panel->lvwExplot()->setCurrentItem(ultima);
    ultima->setSelected(true);
    explot->setChecked(false);
    w->ButtonClick(QStringLiteral("EXPLOT"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(QStringLiteral("k") + w->Seleccion().CodigoPT, ultima->data(0, Qt::UserRole).toString());
}

// With "Explotación" pressed, another campaign in the tree's combo shows the
// farm of that campaign's first parcel: the panel stays with the button.
TEST_F(PruebaVentana, ConExplotacionPulsadaOtraCampaniaMuestraLaExplotacionDeSuParcela)
{
    InstalaHojasRegistro();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    ASSERT_GT(NoDatoTitular, 0);
    QAction *explot = w->Boton(QStringLiteral("EXPLOT"));
    explot->setChecked(true);
    w->ButtonClick(QStringLiteral("EXPLOT"));
    frmPanelExplotacion *panel = w->PanelNodo();
    ASSERT_TRUE(panel->isVisible());

    const QString otra = w->Seleccion().Anio == 2024 ? QStringLiteral("2023") : QStringLiteral("2024");
    Elige(w->cmbCampania(), otra);
    ASSERT_EQ(QString::number(w->Seleccion().Anio), otra);
    EXPECT_TRUE(explot->isChecked());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->EsExplotacion());
    EXPECT_EQ(panel->Titular(), w->TextoCampoParcela(NoDatoTitular));
    EXPECT_EQ(w->ModoArbol(), 2);

    // Released, a campaign change leaves the parcel sheets in view.
    explot->setChecked(false);
    w->ButtonClick(QStringLiteral("EXPLOT"));
    Elige(w->cmbCampania(), otra == QStringLiteral("2024") ? QStringLiteral("2023") : QStringLiteral("2024"));
    EXPECT_FALSE(explot->isChecked());
    EXPECT_FALSE(panel->isVisible());
}

// The help ships as pages of the program folder: the help menu (F1 too),
// the news and a dialog's context open the help window at their page, and
// its buttons go through the pages.
TEST_F(PruebaVentana, LaAyudaSeAbreEnSuVentanaEnLaPaginaDeCadaContexto)
{
    const QDir construida(CarpetaProgramaConstruida());
    QStringList paginas;
    for (QDirIterator it(construida.filePath(QStringLiteral("ayuda")), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        paginas << construida.relativeFilePath(it.next());
    ASSERT_FALSE(paginas.isEmpty());
    CopiaCarpetaPrograma(paginas);
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Menu(QStringLiteral("mnuHelp"))->shortcut(), QKeySequence(QStringLiteral("F1")));
    struct Caso {
        const char *menu;
        const char *titulo;
    } casos[] = {{"mnuHelp", "Contenido"},
                 {"mnuHelpNew", "Novedades de esta versión"},
                 {"mnuNewCampañaVADAD", "Cómo abrir nueva campaña VADAD"}};
    for (const Caso &c : casos) {
        w->Menu(QString::fromUtf8(c.menu))->trigger();
        frmAyuda *a = frmAyuda::Instancia();
        ASSERT_NE(a, nullptr) << c.menu;
        EXPECT_TRUE(a->isVisible()) << c.menu;
        EXPECT_EQ(a->txtPagina()->documentTitle(), QString::fromUtf8(c.titulo)) << c.menu;
    }
    // A dialog's help button: the options dialog's context 1610 of the
    // window's help file.
    MuestraAyuda(w, ArchivoAyuda, AyudaContexto, 1610);
    frmAyuda *a = frmAyuda::Instancia();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->txtPagina()->documentTitle(), QStringLiteral("Opciones"));
    EXPECT_TRUE(a->windowTitle().endsWith(QStringLiteral("Opciones")));
    EXPECT_TRUE(TextosMostrados().isEmpty()) << qPrintable(TextosMostrados().join(u'|'));
    a->cmdInicio()->click();
    EXPECT_EQ(a->txtPagina()->documentTitle(), QStringLiteral("Contenido"));
    EXPECT_GT(a->txtPagina()->toPlainText().count(QStringLiteral("\n")), 10);
    ASSERT_TRUE(a->cmdAtras()->isEnabled());
    a->cmdAtras()->click();
    EXPECT_EQ(a->txtPagina()->documentTitle(), QStringLiteral("Opciones"));
    GuardaCaptura(a, QStringLiteral("frmayuda.png"));
    a->cmdCerrar()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmAyuda::Instancia(), nullptr);
}

// The maintenance items of the menus and the toolbar run on the window's
// database and move the window to what they left.
TEST_F(PruebaVentana, LasOrdenesDeMantenimientoDesdeMenuYBarra)
{
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    const ParcelaSeleccionada antes = w->Seleccion();
    ASSERT_FALSE(antes.Vacia());
    const QString deLaParcela =
        QStringLiteral("SELECT COUNT(*) FROM D_PARCELAS WHERE CODIGOPT = '%1' AND ANIO = %2").arg(antes.CodigoPT);

    // "Nueva campaña para esta parcela" from the drop-down of the toolbar.
    LimpiaMensajes();
    AlAbrir([](QDialog *d) {
        auto *f = qobject_cast<frmNueva *>(d);
        ASSERT_NE(f, nullptr);
        for (int i = 0; i < 200 && f->txtAnio()->text() != QStringLiteral("2025"); ++i)
            (f->txtAnio()->text().toInt() > 2025 ? f->cmdAtras() : f->cmdAvance())->click();
        f->cmdSiguiente()->click();
        f->cmdTerminar()->click();
        if (f->isVisible())
            f->cmdCancelar()->click();
    });
    w->ButtonMenuClick(QStringLiteral("NewAñoC"));
    EXPECT_EQ(Uno(w->Bd(), deLaParcela.arg(2025)), QStringLiteral("1"));
    EXPECT_EQ(CodigoActual(w), antes.CodigoPT + QStringLiteral("|2025"));

    // "Eliminar Parcela-Año" from the toolbar, both questions answered Yes.
    Mensajes::Responde(Mensajes::vbYes);
    Mensajes::Responde(Mensajes::vbYes);
    w->ButtonClick(QStringLiteral("DelParcela"));
    EXPECT_EQ(Uno(w->Bd(), deLaParcela.arg(2025)), QStringLiteral("0"));
    EXPECT_EQ(Uno(w->Bd(), deLaParcela.arg(antes.Anio)), QStringLiteral("1"));
    EXPECT_NE(CodigoActual(w), antes.CodigoPT + QStringLiteral("|2025"));

    // "Invertir selección de parcelas" from the menu.
    const QString marcadas = QStringLiteral("SELECT COUNT(*) FROM D_PARCELAS WHERE MARCA = True");
    const QString todas = Uno(w->Bd(), QStringLiteral("SELECT COUNT(*) FROM D_PARCELAS"));
    w->Bd().Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET MARCA = False"));
    Mensajes::Responde(Mensajes::vbYes);
    w->Menu(QStringLiteral("mnuInverSelecc"))->trigger();
    EXPECT_EQ(Uno(w->Bd(), marcadas), todas);
    EXPECT_EQ(TextosMostrados().last(), QStringLiteral("Terminado"));
}

// The database information from the toolbar.
TEST_F(PruebaVentana, LaInformacionDeLaBaseDeDatosDesdeLaBarra)
{
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    LimpiaMensajes();
    w->ButtonClick(QStringLiteral("InfoBD"));
    ASSERT_FALSE(TextosMostrados().isEmpty());
    EXPECT_TRUE(TextosMostrados().last().contains(RutaBDParcelas)) << qPrintable(TextosMostrados().last());
    EXPECT_TRUE(w->Boton(QStringLiteral("InfoBD"))->isEnabled());
}

// After an import, whatever it answered, a province is chosen when the
// list has one and none is.
TEST_F(PruebaVentana, TrasImportarSeEligeUnaProvincia)
{
    frmMain *ventana = nullptr;
    Ventanas().ImportaParvel = [&ventana](BDatos &) {
        ventana->cmbProvincias()->setCurrentIndex(-1);
        return short(0);
    };
    ventana = Abre();
    ASSERT_NE(ventana, nullptr);
    QAction *importa = ventana->Menu(QStringLiteral("mnuImportar"));
    EXPECT_TRUE(importa->isEnabled());
    importa->trigger();
    Ventanas().ImportaParvel.Vaciar();
    EXPECT_EQ(ventana->cmbProvincias()->currentIndex(), 0);
    EXPECT_GT(ventana->cmbTerminos()->count(), 0);
    EXPECT_EQ(ventana->Seleccion().Provincia, ventana->cmbProvincias()->itemText(0));
}

// "Imprimir" on the operations sheet prints the operation type of the record
// shown.
TEST_F(PruebaVentana, ImprimirEnOperacionesImprimeSuTipo)
{
    InstalaHojasRegistro();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    w->TabClick(4);
    ASSERT_EQ(w->HojaActual(), 2);
    // The installed print of the operations: its title names the type, the
    // parcel and the campaign.
    QStringList titulos;
    AlMostrarse<frmImprOPC> impresion;
    impresion.Siempre([&titulos](frmImprOPC &v) {
        for (const QLineEdit *e : v.findChildren<QLineEdit *>())
            if (e->text().contains(QStringLiteral(" Parcela: ")))
                titulos << e->text();
    });
    w->ButtonClick(QStringLiteral("Imprimir"));
    ASSERT_EQ(titulos.size(), 1);
    const QString titulo = titulos.first();
    const qsizetype parcela = titulo.indexOf(QStringLiteral(" Parcela: ") + w->Seleccion().CodigoPT + QStringLiteral("  -  "));
    EXPECT_GT(parcela, 0) << titulo.toStdString();
    EXPECT_TRUE(titulo.endsWith(QStringLiteral("  Campaña: ") + w->Seleccion().Campania)) << titulo.toStdString();
}
