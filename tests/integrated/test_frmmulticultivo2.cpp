#include "pruebagi.h"

#include "capturas.h"
#include "revisionventana.h"
#include "mensajesmostrados.h"
#include "registroguardado.h"
#include "respuestaclave.h"
#include "solapes.h"

#include "integrated/frmmulticultivo2.h"
#include "startup/frmintro.h"
#include "workwindow/frmmain.h"
#include "workwindow/frmpanelexplotacion.h"

#include "core/cultivoactual.h"
#include "core/estadoinicio.h"
#include "core/registroventanas.h"
#include "core/terminaprograma.h"
#include "model/arbolparcelas_ventanas.h"

#include "platform/ajustes.h"
#include "platform/escritorio.h"
#include "platform/jetfunciones.h"
#include "platform/mensajes.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <sqlite3.h>

using namespace Globales;
using namespace FilasGI;

namespace {

const QString P1 = QStringLiteral("23-050-001-00012-01-001");
const QString P2 = QStringLiteral("23-050-001-00013-01-001");
const QString M1 = QStringLiteral("23-050-002-00001-01-001");

QString ajuste(const QString &seccion, const QString &clave)
{
    return Ajustes::GetSetting(Ajustes::Programa(), seccion, clave, QStringLiteral("<no>"));
}

void fija(const QString &seccion, const QString &clave, const QString &valor)
{
    Ajustes::SaveSetting(Ajustes::Programa(), seccion, clave, valor);
}

void asienta()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Olivo (crop 2, campaign = year) with two parcels of one holder, Fr. Hueso
// (crop 1, campaign = year - 1) with one of another; both take part.
class VentanaGI : public PruebaGI
{
protected:
    void SetUp() override
    {
        PruebaGI::SetUp();
        ASSERT_TRUE(::CopiaCarpetaPrograma(m_programa, {QStringLiteral("PVOlivo.MDB"), QStringLiteral("PVMeloc.MDB")}));
        const QString olivo = CreaCultivo(
            QStringLiteral("PVLOlivo4.MDB"), QStringLiteral("olivo.mdb"),
            {parcela(P1, 2024, "'Olivar Norte'", "'Ana Ruiz'", "'11111111H'", "'Luis Ruiz'", "Null", "'2,5'"),
             parcela(P2, 2024, "'Olivar Sur'", "Null", "'11111111H'", "Null", "'7'", "Null"),
             registro("D_OPC", P1, 2024, 2024, "FERTILI", "'NPK'", "'1'"),
             registro("D_OPC", P1, 2024, 2024, "FERTILI", "'NPK'", "'2'"),
             "INSERT INTO zRELPARCELAS_SIG3 (CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, POLIGONO, PARCELA, RECINTO, "
             "SUBRECINTO, SUPERFPI) VALUES ('" + P1 + "', 2024, '23', '050', '1', '12', '1', '0', 2.5)",
             agenda(QStringLiteral("Ana Ruiz Gómez"), QStringLiteral("11111111H"))});
        const QString hueso =
            CreaCultivo(QStringLiteral("PVLMeloc4.MDB"), QStringLiteral("hueso.mdb"),
                        {parcela(M1, 2023, "'Huerto'", "'Pedro'", "'22222222J'", "Null", "Null", "Null"),
                         agenda(QStringLiteral("Pedro Pérez"), QStringLiteral("22222222J"))});
        fija("Olivo", "BDPathMultiC", olivo);
        fija("Melocoton", "BDPathMultiC", hueso);
        fija("Multicultivo", "PasoAct7", "1");
        PasoGestionIntegrada = 1;
        for (auto ranura : {&RegistroVentanas::GestionIntegrada})
            InstalaVentana(ranura);
        InstalaVentana(&RegistroVentanas::CierraGestionIntegrada);
        InstalaVentana(&RegistroVentanas::VentanaTrabajoGI);
        Ventanas().Portada = [this](short Modo, const QString &Cult) {
            m_llamadas << QStringLiteral("Portada %1 %2").arg(Modo).arg(Cult);
        };
        Ventanas().CierraPortada = [this] { m_llamadas << QStringLiteral("CierraPortada"); };
        Ventanas().CierraConfiguraGestionIntegrada = [this] { m_llamadas << QStringLiteral("CierraConfigura"); };
        FijaTerminaPrograma([this](int c) { m_llamadas << QStringLiteral("Termina %1").arg(c); });
    }
    void TearDown() override
    {
        if (frmMain *w = frmMain::Instancia()) {
            PasoGestionIntegrada = 0;
            w->close();
        }
        frmMultiCultivo2::Descarga();
        asienta();
        FijaTerminaPrograma(nullptr);
        PruebaGI::TearDown();
    }

    frmMultiCultivo2 *Entra(short Act, short Anio, const QString &Origen)
    {
        Ventanas().GestionIntegrada(Act, Anio, Origen);
        frmMultiCultivo2 *w = frmMultiCultivo2::Instancia();
        EXPECT_NE(w, nullptr) << qPrintable(TextosMostrados().join(" / "));
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
            asienta();
        }
        return w;
    }

    // Clicks a node of the tree, as the user does.
    static void Clic(QTreeWidget *arbol, const QString &clave)
    {
        QTreeWidgetItem *n = NodoArbol(arbol, clave);
        ASSERT_NE(n, nullptr) << qPrintable(clave);
        for (QTreeWidgetItem *p = n->parent(); p; p = p->parent())
            p->setExpanded(true);
        arbol->scrollToItem(n);
        QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualItemRect(n).center());
        asienta();
    }

    // "Ir a esta parcela": the crop's working window, shown.
    static frmMain *VaALaParcela(frmMultiCultivo2 *w)
    {
        QTest::mouseClick(w->cmdIraParc(), Qt::LeftButton);
        asienta();
        frmMain *t = frmMain::Instancia();
        EXPECT_NE(t, nullptr) << qPrintable(TextosMostrados().join(" / "));
        if (t) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(t));
            asienta();
        }
        return t;
    }

    // The working window closed: this window again, shown.
    static frmMultiCultivo2 *VuelveDeLaParcela(frmMain *t)
    {
        t->close();
        asienta();
        frmMultiCultivo2 *v = frmMultiCultivo2::Instancia();
        EXPECT_NE(v, nullptr) << qPrintable(TextosMostrados().join(" / "));
        if (v) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(v));
            asienta();
        }
        return v;
    }

    static QStringList Hijos(QTreeWidgetItem *n)
    {
        QStringList r;
        for (int i = 0; i < n->childCount(); ++i)
            r << ClaveNodo(n->child(i));
        r.sort();
        return r;
    }

    static QString Texto(frmMultiCultivo2 *w, const char *etiqueta)
    {
        return w->Etiqueta(QString::fromUtf8(etiqueta))->text();
    }

    const RegistroGuardado m_registro;
    QStringList m_llamadas;
};

// "Entrar y Actualizar" builds the year; the tree starts grouped by farm,
// a parcel node shows the parcel panel with its enclosures and history,
// a farm node the farm panel.
TEST_F(VentanaGI, ConstruyeElAnioYMuestraArbolYPaneles)
{
    frmMultiCultivo2 *w = Entra(1, 2024, QStringLiteral("frmMultiCultivo1"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ModoInicio, 1);
    EXPECT_EQ(CultivoAct, "Otros");
    EXPECT_EQ(SeccionPosicion, "Multicultivo");
    EXPECT_EQ(UnidadSuperficie, "Ha");
    EXPECT_TRUE(m_llamadas.contains("CierraConfigura"));
    EXPECT_TRUE(w->windowTitle().contains("GESTIÓN INTEGRADA EXPLOTACIONES"));
    EXPECT_EQ(w->Boton("EXPLOT")->toolTip(), "Explotación");
    EXPECT_TRUE(w->Boton("EXPLOT")->text().isEmpty());

    // Grouped by farm: two holders and the node of parcels without one.
    QTreeWidget *arbol = w->trvParcelas();
    EXPECT_EQ(w->ModoArbol(), 2);
    QTreeWidgetItem *raiz = arbol->topLevelItem(0);
    ASSERT_NE(raiz, nullptr);
    EXPECT_EQ(raiz->text(0), "Explotaciones");
    EXPECT_EQ(Hijos(raiz), (QStringList{"EAna Ruiz Gómez", "EPedro Pérez", "SSindato"}));
    Clic(arbol, ClaveNodo(raiz));
    EXPECT_EQ(w->fraNodo()->lblNoParcelas()->text(), "3 Explotaciones");
    EXPECT_FALSE(w->cmdIraParc()->isVisible());

    // Fr. Hueso's campaign 2023 is year 2024 here.
    Clic(arbol, "EPedro Pérez");
    EXPECT_TRUE(w->fraNodo()->isVisible());
    EXPECT_TRUE(w->Boton("EXPLOT")->isChecked());
    EXPECT_EQ(w->Seleccion().CodigoPT, M1);
    EXPECT_EQ(w->fraNodo()->lblTituloNodo()->text(), "Explotación");
    EXPECT_EQ(w->fraNodo()->lblNomNodo()->text(), "Titular: Pedro Pérez     Campaña: 2024");
    // The farm's parcels take the bottom band, over the history, below the
    // farm panel.
    QWidget *parcelasExplotacion = w->fraNodo()->fraListaParcExpl();
    EXPECT_TRUE(parcelasExplotacion->isVisible());
    EXPECT_EQ(parcelasExplotacion->geometry(), w->lvwHistParc()->geometry());
    EXPECT_FALSE(w->fraNodo()->geometry().intersects(parcelasExplotacion->geometry()));
    // Each farm tab: nothing cut, every list shows its rows.
    ReglasVentana reglas;
    reglas.omitidas << QStringLiteral("pantalla") << QStringLiteral("tab");
    for (int pestana = 1; pestana <= 3; ++pestana) {
        w->fraNodo()->CambiaPestana(pestana);
        const QStringList fallos = RevisaVentana(w, QRect(), reglas);
        EXPECT_TRUE(fallos.isEmpty()) << pestana << ":\n  " << qPrintable(fallos.join(QStringLiteral("\n  ")));
    }
    GuardaCaptura(w, "gi_ventana_explotacion");

    Clic(arbol, "EAna Ruiz Gómez");
    Clic(arbol, "k" + P1);
    EXPECT_FALSE(w->fraNodo()->isVisible());
    EXPECT_FALSE(parcelasExplotacion->isVisible());
    EXPECT_FALSE(w->Boton("EXPLOT")->isChecked());
    EXPECT_TRUE(w->cmdIraParc()->isVisible());
    EXPECT_TRUE(w->cmdActualizarAll()->isVisible());
    EXPECT_EQ(w->Seleccion().CodigoPT, P1);
    EXPECT_EQ(w->Seleccion().Anio, 2024);
    EXPECT_EQ(w->cmbAnios()->currentText(), "2024");
    EXPECT_EQ(w->CultivoParcela(), 2);
    EXPECT_EQ(Texto(w, "lbCodigoPT"), P1);
    EXPECT_EQ(Texto(w, "lblDatosP1"), "Olivar Norte");
    EXPECT_EQ(Texto(w, "lblTitular"), "Ana Ruiz Gómez");
    EXPECT_EQ(w->cmbParcelas()->currentText(), "Olivar Norte 001-00012-01-001");
    EXPECT_EQ(w->lvwRefParcSIG()->topLevelItemCount(), 1);
    // Every enclosure text whole; the parcel surface, not read here, hidden.
    for (const QString &c : CeldasCortadas(w->lvwRefParcSIG()))
        ADD_FAILURE() << qPrintable(c);
    EXPECT_TRUE(w->lvwRefParcSIG()->isColumnHidden(1));
    EXPECT_TRUE(Texto(w, "lblSuperficies").startsWith(" TOTAL")) << qPrintable(Texto(w, "lblSuperficies"));
    EXPECT_TRUE(Texto(w, "lblSuperficies").contains("2,5")) << qPrintable(Texto(w, "lblSuperficies"));
    ASSERT_EQ(w->lvwHistParc()->topLevelItemCount(), 2);
    for (const QWidget *marco : {static_cast<QWidget *>(w->fraDatosP()), w->centralWidget()})
        for (const auto &[a, b] : Solapes(marco, w))
            ADD_FAILURE() << qPrintable(a->objectName()) << " / " << qPrintable(b->objectName());
    GuardaCaptura(w, "gi_ventana_parcela");

    // The history goes to a workbook (the farm list is hidden).
    Escritorio::LimpiaAbiertos();
    QTest::mouseClick(w->cmdLista2Excel(), Qt::LeftButton);
    EXPECT_EQ(Escritorio::Abiertos().size(), 1);
    EXPECT_TRUE(TomaTextosMostrados().isEmpty());

    // The database information box.
    QTest::mouseClick(w->findChild<QToolBar *>("tlbOpciones")->widgetForAction(w->Boton("InfoBD")), Qt::LeftButton);
    const QStringList textos = TomaTextosMostrados();
    ASSERT_FALSE(textos.isEmpty());
    EXPECT_TRUE(textos.last().startsWith("Base Datos vers: "));
    EXPECT_TRUE(textos.last().endsWith("\rLocalización: \r" + BDExplot::Ruta()));

    // Closed without a hand-over: the position is kept, the intro window
    // chooses a crop anew.
    w->close();
    asienta();
    EXPECT_EQ(m_llamadas.last(), "Portada -1 ");
    EXPECT_EQ(ajuste("Multicultivo", "CodParcIni"), "001-00012-01-001");
    EXPECT_EQ(ajuste("Multicultivo", QString::fromUtf8("AñoIni")), "2024");
}

// "Ir a esta parcela" on Fr. Hueso's parcel of year 2024 opens its working
// window on campaign 2023, which unloads this window; closing the working
// window brings this one back on 2024 and the same parcel, without a build.
TEST_F(VentanaGI, TraspasoALaVentanaDeTrabajoYVuelta)
{
    frmMultiCultivo2 *w = Entra(1, 2024, QStringLiteral("afrmIntro"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(m_llamadas.contains("CierraPortada"));
    Clic(w->trvParcelas(), "EPedro Pérez");
    Clic(w->trvParcelas(), "k" + M1);
    ASSERT_EQ(w->Seleccion().CodigoPT, M1);
    ASSERT_TRUE(w->cmdIraParc()->isEnabled());
    m_llamadas.clear();

    frmMain *t = VaALaParcela(w);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(frmMultiCultivo2::Instancia(), nullptr);
    EXPECT_EQ(NomCultivo, "Melocoton");
    EXPECT_EQ(ModoInicio, 2);
    EXPECT_EQ(t->Seleccion().CodigoPT, M1);
    EXPECT_EQ(t->Seleccion().Anio, 2023);
    EXPECT_EQ(t->ModoArbol(), 2);
    EXPECT_FALSE(m_llamadas.contains("Portada -1 "));
    EXPECT_EQ(ajuste("Multicultivo", QString::fromUtf8("AñoIni")), "2024");
    EXPECT_EQ(ajuste("Multicultivo", "CodParcIni"), "002-00001-01-001");
    EXPECT_EQ(ajuste("Melocoton", "CodParcIni"), "002-00001-01-001");

    // A parcel added to the crop now would arrive only with a build: the
    // way back builds nothing.
    frmMultiCultivo2 *v = VuelveDeLaParcela(t);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(frmMain::Instancia(), nullptr);
    EXPECT_EQ(ModoInicio, 1);
    EXPECT_EQ(CultivoAct, "Otros");
    EXPECT_EQ(v->Seleccion().CodigoPT, M1);
    EXPECT_EQ(v->Seleccion().Anio, 2024);
    EXPECT_EQ(v->ModoArbol(), 2);
    EXPECT_FALSE(v->Explot().Nueva);
}

// Without a database for the crop the working window does not open; this
// window stays on its parcel and, closed, reopens the intro window.
TEST_F(VentanaGI, SinBaseDelCultivoSeQuedaEnLaParcela)
{
    frmMultiCultivo2 *w = Entra(1, 2024, QString());
    ASSERT_NE(w, nullptr);
    Clic(w->trvParcelas(), "EAna Ruiz Gómez");
    Clic(w->trvParcelas(), "k" + P2);
    fija("Olivo", "BDPathMultiC", "");
    QTest::mouseClick(w->cmdIraParc(), Qt::LeftButton);
    asienta();
    EXPECT_TRUE(TomaTextosMostrados().contains("No hay indicada base de datos para el cultivo"));
    ASSERT_EQ(frmMultiCultivo2::Instancia(), w);
    EXPECT_FALSE(w->Traspaso());
    EXPECT_EQ(ModoInicio, 1);
    EXPECT_EQ(CultivoAct, "Otros");
    EXPECT_EQ(w->Seleccion().CodigoPT, P2);
    m_llamadas.clear();
    w->close();
    asienta();
    EXPECT_EQ(m_llamadas, QStringList{"Portada -1 "});
}

// The web pages open only as http(s) addresses; the farm panel announces
// its changes as temporary.
TEST_F(VentanaGI, PaginasWebYAvisoTemporal)
{
    frmMultiCultivo2 *w = Entra(1, 2024, QString());
    ASSERT_NE(w, nullptr);
    QToolBar *barra = w->findChild<QToolBar *>("tlbOpciones");
    fija("Web", "VORN", "file:///etc/passwd");
    QTest::mouseClick(barra->widgetForAction(w->Boton("VORN")), Qt::LeftButton);
    EXPECT_TRUE(Escritorio::Abiertos().isEmpty());
    fija("Web", "DescargaParvel", "https://example.org/parvel");
    QTest::mouseClick(barra->widgetForAction(w->Boton("PagParvel")), Qt::LeftButton);
    EXPECT_EQ(Escritorio::Abiertos(), QStringList{"https://example.org/parvel"});
    TomaTextosMostrados();

    Clic(w->trvParcelas(), "EAna Ruiz Gómez");
    ASSERT_TRUE(w->fraNodo()->isVisible());
    Mensajes::Responde(Mensajes::vbOK);
    w->fraNodo()->GuardaZonas();
    const QStringList textos = TomaTextosMostrados();
    ASSERT_FALSE(textos.isEmpty());
    EXPECT_EQ(textos.first(), "Los cambios realizados aqui en  zonas específicas  son de caracter temporal\r"
                              "Haga los cambios en la base de datos del cultivo correspondinte y vuelva aquí para "
                              "actualizar");
}

// "Actualizar G. Integrada" rewrites the whole year: with a password on the
// combined database it asks for it first; cancelled, nothing changes; given,
// the year is built again, replacing what was changed there.
TEST_F(VentanaGI, ActualizarPideLaClaveYReconstruyeElAnio)
{
    InstalaVentana(&RegistroVentanas::Clave);
    frmMultiCultivo2 *w = Entra(1, 2024, QString());
    ASSERT_NE(w, nullptr);
    w->close();
    asienta();
    {
        BDatos bd;
        ASSERT_EQ(bd.Abrir(BDExplot::Ruta(), QString()), 1);
        EjecutaSentencias(bd, {"UPDATE 0VERSION SET CLAVE = 'secreta'",
                               "UPDATE D_PARCELAS SET DATO1 = 'Cambiada' WHERE CODIGOPT = '" + P1 + "'"});
        bd.Cerrar();
    }
    w = Entra(0, 0, QString());
    ASSERT_NE(w, nullptr);
    Clic(w->trvParcelas(), "EAna Ruiz Gómez");
    Clic(w->trvParcelas(), "k" + P1);
    ASSERT_EQ(Texto(w, "lblDatosP1"), "Cambiada");
    RespuestaClave clave;
    clave.respuestas = {QString(), QStringLiteral("secreta")};
    TomaTextosMostrados();
    QTest::mouseClick(w->cmdActualizarAll(), Qt::LeftButton);
    asienta();
    EXPECT_EQ(clave.tipos, QStringList{"ClaveBD"});
    EXPECT_TRUE(TomaTextosMostrados().isEmpty());
    BDatos otra;
    ASSERT_EQ(otra.Abrir(BDExplot::Ruta(), QString()), 1);
    EXPECT_EQ(FilasTexto(otra, "SELECT DATO1 FROM D_PARCELAS WHERE CODIGOPT = '" + P1 + "'"), QStringList{"Cambiada"});

    QTest::mouseClick(w->cmdActualizarAll(), Qt::LeftButton);
    asienta();
    EXPECT_EQ(clave.tipos.size(), 2);
    EXPECT_EQ(TomaTextosMostrados(), QStringList{"Actualizado Año de G.I."});
    EXPECT_EQ(FilasTexto(otra, "SELECT DATO1 FROM D_PARCELAS WHERE CODIGOPT = '" + P1 + "'"),
              QStringList{"Olivar Norte"});
    EXPECT_EQ(FilasTexto(otra, "SELECT COUNT(*) FROM D_PARCELAS WHERE ANIO = 2024"), QStringList{"3"});
    otra.Cerrar();
}

// The intro window's "Entrar en G.Integrada Explotaciones", through the
// program's wiring: with no combined database yet, it is made and built for
// the remembered year; the intro window goes at activation.
TEST_F(VentanaGI, PrimeraEntradaDesdeLaPortadaConstruyeElAnioRecordado)
{
    InstalaVentanas();
    FijaTerminaPrograma([this](int c) { m_llamadas << QStringLiteral("Termina %1").arg(c); });
    fija("Multicultivo", QString::fromUtf8("AñoIni"), "2024");
    ASSERT_FALSE(QFile::exists(BDExplot::Ruta()));
    frmIntro *intro = frmIntro::Mostrar(frmIntro::PaginaInicio, QString());
    ASSERT_NE(intro, nullptr);
    ASSERT_TRUE(intro->BotonGI(0)->isEnabled());
    QTest::mouseClick(intro->BotonGI(0), Qt::LeftButton);
    frmMultiCultivo2 *w = frmMultiCultivo2::Instancia();
    ASSERT_NE(w, nullptr) << qPrintable(TextosMostrados().join(" / "));
    EXPECT_TRUE(w->Explot().Nueva);
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([] { return frmIntro::Instancia() == nullptr; }));
    EXPECT_EQ(w->Seleccion().Anio, 2024);
    EXPECT_EQ(w->cmbCampania()->currentText(), "2024");
    EXPECT_EQ(Hijos(w->trvParcelas()->topLevelItem(0)), (QStringList{"EAna Ruiz Gómez", "EPedro Pérez", "SSindato"}));
    EXPECT_FALSE(m_llamadas.contains("Termina 1"));
    Ventanas().Portada = [](short, const QString &) {};
}

// The boxes shown since the last call, the record emptied.
QList<Mensajes::Mostrado> tomaCajasGI()
{
    const QList<Mensajes::Mostrado> r = Mensajes::Mostrados();
    Mensajes::LimpiaGuion();
    return r;
}

// "Actualizar G. Integrada" says the year was updated only when the build
// committed: not after the user left the year as it was because a crop
// database was in use. The window's boxes carry its own title.
TEST_F(VentanaGI, ActualizadoSoloTrasUnaConstruccionHecha)
{
    frmMultiCultivo2 *w = Entra(1, 2024, QString());
    ASSERT_NE(w, nullptr);
    Clic(w->trvParcelas(), "EAna Ruiz Gómez");
    Clic(w->trvParcelas(), "k" + P1);
    const QString titulo = w->windowTitle().trimmed();
    ASSERT_TRUE(titulo.startsWith("Parvel vers. ")) << qPrintable(titulo);
    tomaCajasGI();

    const QString hueso = ajuste("Melocoton", "BDPathMultiC");
    sqlite3 *otro = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(hueso).constData(), &otro), SQLITE_OK);
    JetFunciones::RegistraColacion(otro);
    ASSERT_EQ(sqlite3_exec(otro, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE D_PARCELAS SET DATO1 = DATO1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Mensajes::Responde(Mensajes::vbCancel);
    QTest::mouseClick(w->cmdActualizarAll(), Qt::LeftButton);
    asienta();
    QList<Mensajes::Mostrado> cajas = tomaCajasGI();
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_TRUE(cajas.at(0).texto.startsWith("La base de datos de Fr. Hueso (")) << qPrintable(cajas.at(0).texto);
    EXPECT_EQ(cajas.at(0).titulo, titulo);
    sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otro);

    QTest::mouseClick(w->cmdActualizarAll(), Qt::LeftButton);
    asienta();
    cajas = tomaCajasGI();
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_EQ(cajas.at(0).texto, "Actualizado Año de G.I.");
    EXPECT_EQ(cajas.at(0).titulo, titulo);
}

// A pruning of a crop whose operation types crop 18 lacks shows in the
// history, on entry and back from the crop's working window, without a box;
// back here, the boxes carry this window's title again.
TEST_F(VentanaGI, PodaDeOtroCultivoEnElHistorial)
{
    const QString hueso = ajuste("Melocoton", "BDPathMultiC");
    {
        BDatos bd;
        ASSERT_EQ(bd.Abrir(hueso, QString()), 1);
        EjecutaSentencias(bd, {registro("D_OPC", M1, 2023, 2023, "PODA", "Null", "'Poda de invierno'")});
        bd.Cerrar();
    }
    frmMultiCultivo2 *w = Entra(1, 2024, QStringLiteral("afrmIntro"));
    ASSERT_NE(w, nullptr);
    const QString titulo = w->windowTitle().trimmed();
    const auto historial = [](frmMultiCultivo2 *v) {
        QStringList r;
        for (int i = 0; i < v->lvwHistParc()->topLevelItemCount(); ++i)
            r << v->lvwHistParc()->topLevelItem(i)->text(0) + "|" + v->lvwHistParc()->topLevelItem(i)->text(2) + "|"
                     + v->lvwHistParc()->topLevelItem(i)->text(3);
        return r;
    };
    Clic(w->trvParcelas(), "EPedro Pérez");
    Clic(w->trvParcelas(), "k" + M1);
    EXPECT_EQ(historial(w), QStringList{"15/03/23|Poda|Poda de invierno"});
    EXPECT_TRUE(TomaTextosMostrados().isEmpty());

    frmMain *t = VaALaParcela(w);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Mensajes::TituloAplicacion(), "Parvel Fr. Hueso");
    frmMultiCultivo2 *v = VuelveDeLaParcela(t);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Seleccion().CodigoPT, M1);
    EXPECT_EQ(historial(v), QStringList{"15/03/23|Poda|Poda de invierno"});
    for (const QString &texto : TomaTextosMostrados())
        EXPECT_FALSE(texto.contains("fuera del catálogo")) << qPrintable(texto);
    EXPECT_EQ(Mensajes::TituloAplicacion(), titulo);
}

// "Ir a esta parcela" on a crop whose database is missing or cannot be read
// names the file and why; this window stays, the program goes on.
TEST_F(VentanaGI, IrAUnaParcelaConLaBaseDelCultivoInservible)
{
    frmMultiCultivo2 *w = Entra(1, 2024, QString());
    ASSERT_NE(w, nullptr);
    const QString hueso = ajuste("Melocoton", "BDPathMultiC");
    struct Caso {
        const char *nombre;
        std::function<void()> estropea;
        const char *motivo;
    };
    for (const Caso &c :
         {Caso{"dañada",
               [&] {
                   QFile f(hueso);
                   ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                   f.write(QByteArray("SQLite format 3").append('\0').append(QByteArray(4080, '\x55')));
               },
               "El archivo está dañado o no es una base de datos."},
          Caso{"vacía", [&] { QFile(hueso).resize(0); }, "El archivo está vacío."},
          Caso{"borrada", [&] { QFile::remove(hueso); }, "El archivo no existe."}}) {
        SCOPED_TRACE(c.nombre);
        c.estropea();
        Clic(w->trvParcelas(), "EPedro Pérez");
        Clic(w->trvParcelas(), "k" + M1);
        TomaTextosMostrados();
        QTest::mouseClick(w->cmdIraParc(), Qt::LeftButton);
        asienta();
        EXPECT_EQ(TomaTextosMostrados(), QStringList{"No se puede abrir la base de datos de Fr. Hueso para ir a esta "
                                                     "parcela:\r"
                                                     + hueso + "\r" + QString::fromUtf8(c.motivo)});
        EXPECT_EQ(frmMain::Instancia(), nullptr);
        EXPECT_EQ(frmMultiCultivo2::Instancia(), w);
        EXPECT_FALSE(w->Traspaso());
        EXPECT_FALSE(m_llamadas.contains("Termina 1"));
    }
}

// A damaged combined file at the entry: named with the reason; refused, no
// window opens and the program goes on (the intro window opens when the
// caller was a crop's working window); accepted, it is made anew and built.
TEST_F(VentanaGI, CombinadaDanadaAlEntrar)
{
    fija("Multicultivo", QString::fromUtf8("AñoIni"), "2024");
    frmMultiCultivo2 *w = Entra(1, 2024, QString());
    ASSERT_NE(w, nullptr);
    w->close();
    asienta();
    {
        QFile f(BDExplot::Ruta());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("no es una base de datos\n").repeated(100));
    }
    for (const QString &origen : {QStringLiteral("afrmIntro"), QString()}) {
        SCOPED_TRACE(origen.toStdString());
        m_llamadas.clear();
        TomaTextosMostrados();
        Mensajes::Responde(Mensajes::vbNo);
        Ventanas().GestionIntegrada(0, 0, origen);
        asienta();
        EXPECT_EQ(frmMultiCultivo2::Instancia(), nullptr);
        const QStringList textos = TomaTextosMostrados();
        ASSERT_EQ(textos.size(), 1);
        EXPECT_TRUE(textos.at(0).startsWith("No se puede abrir la base de datos de Gestión Integrada "
                                            + BDExplot::Ruta() + "\rEl archivo está dañado"))
            << qPrintable(textos.at(0));
        EXPECT_EQ(m_llamadas, origen.isEmpty() ? QStringList{"Portada -1 "} : QStringList{});
    }
    Mensajes::Responde(Mensajes::vbYes);
    w = Entra(0, 0, QString());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Explot().Nueva);
    EXPECT_EQ(Hijos(w->trvParcelas()->topLevelItem(0)), (QStringList{"EAna Ruiz Gómez", "EPedro Pérez", "SSindato"}));
}

} // namespace
