/*
 * Lets one main window act as host to a parcel selector, a parcel tree and a set of working-window
 * commands, by implementing the client and window interfaces itself. Selection state lives in the
 * selector and tree state in the tree helper; the overrides here forward to them, answer with a
 * constant, or do nothing where this window lacks the feature. The constructor is private, so
 * outside code opens the window through the static Mostrar. QMainWindow has to stay the first
 * base, because Qt's meta-object compiler requires the QObject-derived class to come first.
 */
#pragma once

#include "bdexplot.h"

#include "workwindow/arbolventana.h"
#include "workwindow/comandostrabajo.h"
#include "workwindow/selectorparcela.h"
#include "workwindow/ventanatrabajo.h"

#include "core/progreso_ventanas.h"
#include "model/arbolparcelas_ventanas.h"

#include <QMainWindow>

#include <memory>

// The header holds these classes only through pointers, so their names are enough here.
// HistorialVentana sits in a unique_ptr and must be a complete type wherever the constructor and
// destructor are defined.
class frmPanelExplotacion;
class HistorialVentana;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolBar;
class QTreeWidget;

// The integrated-management window: the parcels of every crop taking part,
// from the combined database, grouped in a tree, with the parcel panel and
// its history, the farm panel and the commands. While it is open the
// process works as crop 18 in launch mode 1. "Ir a esta parcela" hands the
// parcel to its crop's working window, which opens this window again when
// it closes.
class frmMultiCultivo2 : public QMainWindow,
                         public VentanaTrabajo,
                         public ClienteSelector,
                         public ClienteArbol
{
    Q_OBJECT
public:
    // Sets the process to crop 18 in launch mode 1 and shows the window
    // modeless; the load (with the yearly build when ActualizarAll is 1)
    // runs first. AnioAct 0: the remembered year. Origen: "afrmIntro",
    // "frmMultiCultivo1" or "", the window unloaded at activation.
    static void Mostrar(short ActualizarAll, short AnioAct, const QString &Origen);
    // The loaded window; nullptr when none.
    static frmMultiCultivo2 *Instancia();
    // Unloads the loaded window.
    static void Descarga();
    // Defined out of line because destroying m_historial needs the full HistorialVentana type,
    // which this header only forward-declares.
    ~frmMultiCultivo2() override;

    // VentanaTrabajo (and the same methods of the clients).
    BDatos &Bd() override { return m_explot.BD; }
    // Dereferences m_selector with no null check, so it may be called only once the selector has
    // been created. The reference belongs to the selector and ends with it.
    const ParcelaSeleccionada &Seleccion() const override { return m_selector->Seleccion(); }
    QWidget *Ventana() override { return this; }
    // Makes a hidden window visible; on one already shown, even behind others, it has no effect,
    // since it neither raises nor activates it.
    void MuestraVentana() override { setVisible(true); }
    Progreso &Avance() override { return m_avance; }
    // Stays false even after Bloquea() has returned true: this window keeps no lock state, so the
    // three lock methods are constants or empty.
    bool Desbloqueada() const override { return false; }
    bool Bloquea() override { return true; }
    void Desbloquea() override {}
    // The current sheet is fixed at 1, whatever parcel or tree node is selected.
    int HojaActual() const override { return 1; }
    void IrAParcela(bool rellena, const QString &provincia, const QString &termino, const QString &campania,
                    const QString &codParcela, const QString &nombreParcela, const QString &textoParcela) override;
    void LeeNombresProvTerm(bool rellena, const QString &codigoPT, short anio, const QString &etiqueta) override;
    void RecargaParcela() override;
    void RecargaFichaParcela() override;
    // Empty on purpose of the interface: callers may invoke it here, but must not count on the
    // parcel combo having been refilled afterwards.
    void RellenaComboParcelas() override {}
    void RellenaAnios() override;
    void EligePrimeraProvincia() override {}
    // Overload from the working-window interface; the one without arguments further down answers
    // the selector. Both must be overridden in this class, as declaring just one would hide the
    // other name from calls made through the window type.
    void ReconstruyeArbol(bool olvidaGrupo) override;
    void CambiaEtiquetasParcelas() override {}
    void EligePestaniaDatos() override {}
    QString TextoCampoParcela(int noDato) const override;
    // An empty list, so a caller looping over the pages does no iterations.
    QStringList PaginasFichaParcela() const override { return {}; }
    bool SoloMarcadas() const override { return false; }
    void FijaSoloMarcadas(bool) override {}
    short OrdenListado() const override { return 1; }
    void SeleccionaCiclo(short) override {}
    // Needs m_arbol to exist, as does ModoArbol(); neither checks the pointer.
    QString ClaveNodoSeleccionado() const override { return m_arbol->UltimaClave(); }
    short ModoArbol() const override { return m_arbol->Modo(); }
    void FijaModoArbol(short modo) override;
    void SeleccionaNodo(const QString &clave) override;
    void RecogeHistorial() override {}
    bool VistaExplotacion() const override;
    // Gives an empty string for every index, and the selecting method below ignores its arguments,
    // so a value passed there cannot be read back here.
    QString TextoRegistroHoja(int) const override { return {}; }
    void SeleccionaRegistroHoja(int, const QString &) override {}
    void MuestraTipoMuestreoActual() override {}

    // ClienteSelector.
    void CierraListas() override {}
    void CargaParcelaActual() override;
    void TrasElegirParcela() override;
    void ReconstruyeArbol() override;
    void SincronizaArbol(const QString &codigoPT) override;
    void CampaniaArbolCambiada() override;

    // ClienteArbol.
    void EligeParcelaNodo(const QString &codigoPT, short anio, const QString &texto) override;
    void MuestraMarcoNodo(const QString &letra) override;
    void MuestraPanelNodo(QTreeWidgetItem *nodo, const QString &letra) override;
    void OcultaPanelNodo() override;
    bool PanelNodoVisible() const override;
    void FijaBotonExplot(bool pulsado) override;
    QString TitularParcela() const override;
    void MuestraExplotacionParcela() override;

    // Commands.
    void ButtonClick(const QString &clave);
    void IrAEstaParcela();
    void ActualizarGestionIntegrada();
    void InformacionBD();
    void AbreCuadernos();
    void VaAParcelaCuaderno(const QString &resultado);
    void Enclosures();
    void BuscaParcela();
    // The database information box's text.
    static QString TextoInfoBD(const QString &version, const QString &ruta);
    // The cycle handed to the farm-notebook window.
    static short CicloCuaderno(short cicloVentana, const QString &codParcela);

    // State and controls, for the tests.
    BDExplot &Explot() { return m_explot; }
    bool Traspaso() const { return m_traspaso; }
    short CultivoParcela() const { return m_cultivo; }
    QString Titular() const { return m_titular; }
    QAction *Boton(const QString &clave) const;
    QAction *Menu(const QString &nombre) const;
    // The control accessors hand out the raw pointers, which are nullptr until the matching
    // control has been built.
    QComboBox *cmbProvincias() const { return m_cmbProvincias; }
    QComboBox *cmbTerminos() const { return m_cmbTerminos; }
    QComboBox *cmbAnios() const { return m_cmbAnios; }
    QComboBox *cmbParcelas() const { return m_cmbParcelas; }
    QComboBox *cmbCampania() const { return m_cmbCampania; }
    QComboBox *icmbModoArbol() const { return m_icmbModoArbol; }
    QTreeWidget *trvParcelas() const { return m_trvParcelas; }
    QTreeWidget *lvwHistParc() const { return m_lvwHistParc; }
    QTreeWidget *lvwRefParcSIG() const { return m_lvwRefParcSIG; }
    QLabel *Etiqueta(const QString &nombre) const;
    QPushButton *cmdIraParc() const { return m_cmdIraParc; }
    QPushButton *cmdActualizarAll() const { return m_cmdActualizarAll; }
    frmPanelExplotacion *fraNodo() const { return m_panel; }
    QFrame *fraDatosP() const { return m_fraDatosP; }
    QPushButton *cmdLista2Excel() const { return m_cmdLista2Excel; }

protected:
    void changeEvent(QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    // Private, so that a window cannot be created on the stack or by outside code, bypassing
    // Mostrar.
    frmMultiCultivo2(short ActualizarAll, short AnioAct, const QString &Origen);
    bool carga();
    void activacion();
    void construyeMenus();
    void construyeBarra();
    void construyeArbol();
    void construyeSeleccion();
    void construyePanelParcela();
    void colocaControles();
    void ponTituloVentana();
    void leeDatosParcela();
    void guardaPosicion();
    void muestraBotonesParcela(bool visibles);
    void cargaCatalogo();
    bool BDCultivoUtilizable(short c);

    // Keep this first: members are destroyed in reverse order, so the databases outlive the
    // recordset, the helpers and the commands declared below.
    BDExplot m_explot;
    ProgresoVentana m_avance;
    // Receives the window while it is still being constructed. The selector and tree pointers
    // below are not yet initialised at that moment, so the ComandosTrabajo constructor must not
    // call methods that use them, such as Seleccion().
    ComandosTrabajo m_comandos{*this};
    // The three helpers start out null and are released in reverse order: history, tree, selector.
    // This happens before the QMainWindow base deletes the child widgets, so nothing run by that
    // later deletion may use a helper.
    std::unique_ptr<SelectorParcela> m_selector;
    std::unique_ptr<ArbolVentana> m_arbol;
    std::unique_ptr<HistorialVentana> m_historial;
    ImagenesArbol m_imagenes;

    // In Mostrar's terms, the starting zeros here and in m_anioAct mean no yearly build and the
    // remembered year.
    short m_actualizarAll = 0;
    short m_anioAct = 0;
    QString m_origen;
    bool m_traspaso = false;
    bool m_cargada = false;
    short m_cultivo = 0;
    QString m_titular;
    QString m_cuaderno;
    // Declared after m_explot, so it is destroyed while the databases still exist.
    Recordset m_recDParc;

    QToolBar *m_tlbOpciones = nullptr;
    // These containers hold plain pointers: clearing or destroying them does not delete the
    // actions.
    QHash<QString, QAction *> m_botones;
    QHash<QString, QAction *> m_menus;
    QList<QAction *> m_accionesParcela;
    // The control pointers from here on start as nullptr, which makes use before construction a
    // detectable null and not an indeterminate address.
    QPushButton *m_cmdIraParc = nullptr;
    QPushButton *m_cmdActualizarAll = nullptr;
    QPushButton *m_cmdDummy = nullptr;
    QWidget *m_central = nullptr;
    QFrame *m_fraTree = nullptr;
    QComboBox *m_icmbModoArbol = nullptr;
    QComboBox *m_cmbCampania = nullptr;
    QTreeWidget *m_trvParcelas = nullptr;
    QFrame *m_fraParcela = nullptr;
    QComboBox *m_cmbProvincias = nullptr;
    QComboBox *m_cmbTerminos = nullptr;
    QComboBox *m_cmbAnios = nullptr;
    QComboBox *m_cmbParcelas = nullptr;
    QFrame *m_fraDatosP = nullptr;
    QTreeWidget *m_lvwRefParcSIG = nullptr;
    QTreeWidget *m_lvwHistParc = nullptr;
    QPushButton *m_cmdLista2Excel = nullptr;
    frmPanelExplotacion *m_panel = nullptr;
    QHash<QString, QLabel *> m_etiquetas;
};
