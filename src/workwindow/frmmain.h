#pragma once

#include "arbolventana.h"
#include "bloqueo.h"
#include "comandostrabajo.h"
#include "disposicion.h"
#include "hojadatos.h"
#include "menuscultivo.h"
#include "selectorparcela.h"
#include "ventanatrabajo.h"

#include "core/progreso_ventanas.h"
#include "platform/bdatos.h"
#include "platform/recordset.h"
#include "platform/bloqueobd.h"
#include "platform/indicesaparte.h"

#include <QHash>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class HistorialVentana;
class frmPanelExplotacion;

// The working window of one crop: the parcel tree on the left, the parcel
// band with the selection combos on top, the five record sheets under their
// tabs, the parcel history along the bottom, the menus and the toolbar.
// One instance for the process; it owns the parcel database object and
// lends it to every window it opens.
class frmMain : public QMainWindow,
                public VentanaHojas,
                public VentanaTrabajo,
                public ClienteSelector,
                public ClienteArbol,
                public ClienteBloqueo
{
    Q_OBJECT
public:
    // Opened from the intro window: the crop key becomes the current crop,
    // the window starts (a failing step ends the program) and is shown, not
    // modal. Returns "".
    static QString Mostrar(const QString &NombreCultivo);
    // Opened from integrated management on the crop's database
    // ("BDPathMultiC"), in the grouping mode given. Returns "".
    static QString Mostrar2(const QString &NombreCultivo, short piModoMArbol);
    // The loaded window; nullptr when none.
    static frmMain *Instancia();
    ~frmMain() override;

    // The current parcel-campaign row of D_PARCELAS; nullptr when none.
    Recordset *RecDParc();

    // VentanaHojas
    BDatos &Bd() override { return m_bd; }
    const ParcelaSeleccionada &Seleccion() const override;
    bool Desbloqueada() const override { return m_bloqueo.Desbloqueada(); }
    void Desbloquea() override;
    bool Bloquea() override;
    void RecargaParcela() override;
    void IrAParcela(bool rellena, const QString &provincia, const QString &termino, const QString &campania,
                    const QString &codParcela, const QString &nombreParcela, const QString &textoParcela) override;
    void RefrescaHistorial() override;
    void MuestraAviso(const QString &clave) override;
    void SoloConMuestreos(bool marcado) override;
    short LeeParcelaAsociada(const QString &tipo, int indice) override;
    void CopiaPegaFicha(int indice) override;
    void NuevaCampaniaParcela(int indice) override;
    void AyudaOperacion(const QString &tipoHoja) override;
    Progreso &Avance() override { return m_avance; }
    void EtiquetaIdentificacion(const QString &identificacion) override;
    void MuestraEspecie() override;
    void RehaceArbol() override;
    void RelacionRecintos() override;

    // VentanaTrabajo
    QWidget *Ventana() override { return this; }
    void MuestraVentana() override { setVisible(true); }
    void LeeNombresProvTerm(bool rellena, const QString &codigoPT, short anio, const QString &etiqueta) override;
    void RecargaFichaParcela() override;
    void RellenaComboParcelas() override;
    void RellenaAnios() override;
    void EligePrimeraProvincia() override;
    void ReconstruyeArbol(bool olvidaGrupo) override;
    void CambiaEtiquetasParcelas() override;
    void EligePestaniaDatos() override;
    QString TextoCampoParcela(int noDato) const override;
    QStringList PaginasFichaParcela() const override;
    void FijaSoloMarcadas(bool pulsado) override;
    void SeleccionaCiclo(short ciclo) override;
    QString ClaveNodoSeleccionado() const override;
    void FijaModoArbol(short modo) override;
    void SeleccionaNodo(const QString &clave) override;
    void RecogeHistorial() override;
    bool VistaExplotacion() const override;
    QString TextoRegistroHoja(int hoja) const override;
    void SeleccionaRegistroHoja(int hoja, const QString &texto) override;
    void MuestraTipoMuestreoActual() override;
    // The window's commands and its farm panel.
    ComandosTrabajo &Comandos() { return m_comandos; }
    frmPanelExplotacion *PanelNodo() const { return m_panel; }

    // State read by other windows and tests.
    short EstadoBloqueo() const { return m_bloqueo.Estado(); }
    int HojaActual() const override { return m_hoja; }
    int PestanaActual() const { return m_pestana; }
    short OrdenListado() const override { return m_selector->Orden(); }
    bool Activada() const { return m_activada; }
    short ModoArbol() const override { return m_arbol->Modo(); }
    HojaDatos *Hoja(int clase) override;
    // Places the window on a screen's available area (pixels): maximised on
    // a narrow screen, else as tall as the area allows and as wide as the
    // design asks but never narrower than its sheets need, its frame inside
    // the area.
    void ColocaEnPantalla(const QRect &area);
    const DisposicionVentana &Disposicion() const { return m_disp; }

    // Controls.
    QComboBox *cmbProvincias() const { return m_cmbProvincias; }
    QComboBox *cmbTerminos() const { return m_cmbTerminos; }
    QComboBox *cmbAnios() const { return m_cmbAnios; }
    QComboBox *cmbParcelas() const { return m_cmbParcelas; }
    QComboBox *cmbCampania() const { return m_cmbCampania; }
    QComboBox *cmbCiclo() const { return m_cmbCiclo; }
    QComboBox *icmbModoArbol() const { return m_icmbModoArbol; }
    QTreeWidget *trvParcelas() const { return m_trvParcelas; }
    QTreeWidget *lvwHistParc() const { return m_lvwHistParc; }
    QTabBar *tbsDatos() const { return m_tbsDatos; }
    QPushButton *cmdHistParc() const { return m_cmdHistParc; }
    QPushButton *cmdGI() const { return m_cmdGI; }
    QFrame *fraNodo() const;
    QLabel *lblSpp() const { return m_lblSpp; }
    QLabel *lblIdentificacion() const { return m_lblIdentificacion; }
    QLabel *lblZV() const { return m_lblZV; }
    QLabel *lblAviso() const { return m_lblAviso; }
    QLabel *lblSinMuestreos() const { return m_lblSinMuestreos; }
    // A menu item by its name ("mnuAbrirBD", "mnuExportar2"), a toolbar
    // button by its key ("AbrirBD", "SoloMarcadas"); nullptr when none.
    QAction *Menu(const QString &nombre) const;
    QAction *Boton(const QString &clave) const;

    // Commands.
    void TabClick(int indice);
    void ButtonClick(const QString &clave);
    void ButtonMenuClick(const QString &clave);
    void CambiaOrdenBusqueda();
    void AplicaFiltroMarcadas();
    void CicloClick();
    void HistorialItemClick(QTreeWidgetItem *fila);
    void UpDwnClick(int indice);
    void Lista2ExcelClick();
    void ActHistorialClick();
    void DescripcionClick();
    void ClaveClick(int menu);
    void GIClick();

    // ClienteSelector / ClienteArbol / ClienteBloqueo
    void CierraListas() override;
    void CargaParcelaActual() override;
    void TrasElegirParcela() override;
    void ReconstruyeArbol() override;
    void SincronizaArbol(const QString &codigoPT) override;
    void CampaniaArbolCambiada() override;
    bool SoloMarcadas() const override;
    void EligeParcelaNodo(const QString &codigoPT, short anio, const QString &texto) override;
    void MuestraMarcoNodo(const QString &letra) override;
    void MuestraPanelNodo(QTreeWidgetItem *nodo, const QString &letra) override;
    void OcultaPanelNodo() override;
    bool PanelNodoVisible() const override;
    void FijaBotonExplot(bool pulsado) override;
    QString TitularParcela() const override;
    void MuestraExplotacionParcela() override;
    bool HayParcela() const override;
    void FijaBotonAbrirBD(bool pulsado) override;
    void MuestraLeyendaFenol(bool visible) override;

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *e) override;

private:
    explicit frmMain(short modoArbol);
    static void abre(short modoArbol);

    // Building (frmmain.cpp).
    void construyeMenus();
    void construyeBarra();
    void construyeArbol();
    void construyeBanda();
    void construyeHojas();
    void construyeHistorial();
    void construyePanelNodo();
    void aplicaDisposicion();
    void aplicaCambios(const QList<CambioMenu> &cambios);
    // The commands beyond the shell (frmmaincomandos.cpp).
    void conectaComandos();
    void habilitaComandos();
    void ejecutaBotonMenu(const QString &clave);
    // The value box of a datum on the parcel sheet; nullptr none.
    // The text of datum n's box on the parcel sheet; false when none.
    bool datoParcela(int noDato, QString &texto) const;
    void imprimeOrden(int indice);
    void fichaResumen(int indice);
    void veParcelaAsociada(const QString &titulo);
    QIcon imagenBarra(int n) const;

    // Start-up and shutdown (frmmainarranque.cpp).
    bool Carga();
    void leeAjustesVentana();
    void preparaVentana();
    short abreBDParcelas();
    void construyeFichas();
    void primeraActivacion();
    int anchoNecesario();
    int altoNecesario();
    void pideBDClima();
    // The close steps; false when the user kept the window open to save the
    // record typed on the sheet.
    bool cierra();
    // Tells why the database cannot be unlocked: damaged or read-only.
    void avisaSoloLectura();
    void ponTituloVentana();
    void ponMenuClave(short menu, const QString &clave);

    // The sheet loading.
    void cargaFichaActual(int clase);
    void abreRecDParc();

    BDatos m_bd;
    ProgresoVentana m_avance;
    BloqueoBD m_ldb;
    Recordset m_recDParc;
    std::unique_ptr<SelectorParcela> m_selector;
    std::unique_ptr<ArbolVentana> m_arbol;
    std::unique_ptr<HistorialVentana> m_historial;
    Bloqueo m_bloqueo{*this};
    ComandosTrabajo m_comandos{*this};
    DisposicionVentana m_disp;

    std::array<std::unique_ptr<HojaDatos>, 6> m_hojas;  // [1..5]
    std::array<QWidget *, 6> m_paginas{};               // [1..5]
    std::array<QStackedWidget *, 6> m_contenidos{};     // [1..5] each page's holder of its sheet
    std::array<QWidget *, 6> m_cuerpos{};               // the sheets (or their frames)
    int m_hoja = 1;
    int m_pestana = 0;
    int m_camposHoja1 = 0;
    short m_modoArbolInicial = 1;

    bool m_activada = false;
    bool m_traspasoGI = false;
    bool m_guardaCiclo = true;
    bool m_cerrando = false;
    short m_resultadoActualizacion = 0;
    // The indexes the start left to be made once the window works.
    std::vector<IndiceAparte> m_indicesDespues;
    short m_resultadoClima = 0;
    QString m_fechaDef;
    short m_miniGrafico1 = 1;
    short m_miniGrafico2 = 1;
    QString m_especieAnterior;

    QHash<QString, QIcon> m_imagenesArbol;
    QHash<QString, QAction *> m_menus;
    QHash<QString, QAction *> m_botones;
    QToolBar *m_tlbOpciones = nullptr;
    QMenu *m_mnuHerr = nullptr;
    QMenu *m_mnuImprOrden = nullptr;
    QPushButton *m_cmdGI = nullptr;
    QPushButton *m_cmdDummy = nullptr;

    QWidget *m_central = nullptr;
    QFrame *m_fraTree = nullptr;
    QLabel *m_lblModoArbol = nullptr;
    QComboBox *m_icmbModoArbol = nullptr;
    QLabel *m_lblCampania = nullptr;
    QComboBox *m_cmbCampania = nullptr;
    QTreeWidget *m_trvParcelas = nullptr;

    QFrame *m_fraParcela = nullptr;
    QLabel *m_lblProvincia = nullptr;
    QComboBox *m_cmbProvincias = nullptr;
    QLabel *m_lblTerminos = nullptr;
    QComboBox *m_cmbTerminos = nullptr;
    QLabel *m_lblAnios = nullptr;
    QComboBox *m_cmbAnios = nullptr;
    QFrame *m_fraParcAgr = nullptr;
    QLabel *m_lblParcelas = nullptr;
    QLabel *m_lblLinkPasoc = nullptr;
    QLabel *m_lblParcelaAso = nullptr;
    QLabel *m_lblIdentificacion = nullptr;
    QComboBox *m_cmbParcelas = nullptr;
    QComboBox *m_cmbCiclo = nullptr;
    QLabel *m_lblSpp = nullptr;
    QLabel *m_lblZV = nullptr;
    QPushButton *m_cmdHistParc = nullptr;
    QLineEdit *m_txtCampAzucar = nullptr;

    QFrame *m_marcoHojas = nullptr;
    QTabBar *m_tbsDatos = nullptr;
    QStackedWidget *m_pilaHojas = nullptr;
    QLabel *m_lblAviso = nullptr;
    QLabel *m_lblSinMuestreos = nullptr;

    QTreeWidget *m_lvwHistParc = nullptr;
    QFrame *m_fraDwn = nullptr;
    std::array<QToolButton *, 3> m_cmdUpDwn{};
    QToolButton *m_cmdActHistorial = nullptr;
    QToolButton *m_cmdLista2Excel = nullptr;
    QLabel *m_lblHlpHistorial = nullptr;

    frmPanelExplotacion *m_panel = nullptr;
};
