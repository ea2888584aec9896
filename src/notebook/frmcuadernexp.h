#pragma once

#include "notebook/datosce.h"
#include "notebook/fichasce.h"
#include "notebook/hojace.h"
#include "notebook/portadace.h"
#include "notebook/salidace.h"

#include "core/lienzo.h"

#include <QDate>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>

#include <array>

class BDatos;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QGroupBox;
class QIcon;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QWidget;

// " CUADERNO DE EXPLOTACIÓN …": the farm notebooks of one campaign, with the
// data of the chosen one, its parcels and SIGPAC enclosures, and the print
// options of its record sheets.
class frmCuadernExp : public QDialog
{
    Q_OBJECT
public:
    explicit frmCuadernExp(QWidget *parent = nullptr);

    // The parcel database; the caller's, never closed here.
    BDatos *BD = nullptr;

    // Origin "MAIN", "MULTI" or "OPI"; the notebook to show ("" none; an
    // operator code + "-----" to create one for it); the campaign; mode 1 to
    // create a notebook at once, 2 to show CuadernoSel; the vegetable cycle.
    // "NewOPI" when an operator must be registered first; a parcel to open
    // (label "~" year CODIGOPT, origins "MAIN" and "MULTI"); the code of the
    // last notebook created; "" otherwise.
    QString Mostrar(const QString &Origen, const QString &CuadernoSel, QString &Provincia, short &AnioC, int &Modo,
                    short Ciclo);
    // The window's icons: "CUADERNO", and "CEGI" in integrated management.
    static QIcon Icono(const QString &Recurso);
    static QString Abre(BDatos &BD, const QString &Origen, const QString &CuadernoSel, QString &Provincia,
                        short &AnioC, int &Modo, short Ciclo);

    // State the printing of the sheets reads.
    QString CuadernoMostrado() const;
    short CampaniaMostrada() const { return m_anio; }
    short Ciclo() const { return m_ciclo; }
    const QString &TituloCuaderno() const { return m_tituloCuaderno; }
    const QString &CampoCuaderno() const { return m_campoCuaderno; }
    bool RiegoEnLitros() const;
    // The period's DIAJES codes of the last valid check.
    int DiaJesDesde() const { return m_diaIni; }
    int DiaJesHasta() const { return m_diaFin; }
    QDate FechaMedia() const { return m_fechaMedia; }
    // The sheets chosen for printing (codes, in list order) and the one to
    // preview.
    QStringList FichasElegidas() const;
    QString FichaPrevia() const;

    // Controls, for the program's tests.
    QToolBar *Toolbar1() const { return m_toolbar; }
    QToolButton *Boton(const QString &Clave) const;
    QAction *Accion(const QString &Clave) const;
    QLineEdit *txtOrden() const { return m_txtOrden; }
    QLabel *Label1() const { return m_label1; }
    QComboBox *cmbAnios() const { return m_cmbAnios; }
    QTreeWidget *lvwLista() const { return m_lvwLista; }
    QFrame *fraFicha() const { return m_fraFicha; }
    QLabel *lblNombre() const { return m_lblNombre; }
    QLabel *lblExplotacion() const { return m_lblExplotacion; }
    QLabel *lblCIFNIF() const { return m_lblCIFNIF; }
    QLabel *lblREGEPA() const { return m_lblREGEPA; }
    QLabel *lblTOLMI() const { return m_lblTOLMI; }
    QLabel *lblSuperficies() const { return m_lblSuperficies; }
    QLabel *lblCEGI() const { return m_lblCEGI; }
    QLabel *lblDCuaderno(int i) const { return m_lblDato[size_t(i)]; }
    QLineEdit *txtDCuaderno(int i) const { return m_txtDato[size_t(i)]; }
    QPushButton *cmdAgenda(int i) const { return m_cmdAgenda[size_t(i)]; }
    QTreeWidget *lvwListaDPAg() const { return m_lvwListaDPAg; }
    QTabWidget *TabParcYRecin() const { return m_tabs; }
    QTreeWidget *lvwParcelas() const { return m_lvwParcelas; }
    QTreeWidget *lvwRefParcSIG() const { return m_lvwRecintos; }
    QComboBox *cmbCiclo() const { return m_cmbCiclo; }
    QFrame *fraAvisoNoAplica() const { return m_fraAviso; }
    QLabel *lblNoTF() const { return m_lblNoTF; }
    QLabel *lblNoEstima() const { return m_lblNoEstima; }
    QPushButton *cmdImpPAyRec(int i) const { return m_cmdImpLista[size_t(i)]; }
    QPushButton *cmdPAyRecExcel(int i) const { return m_cmdExcel[size_t(i)]; }
    QFrame *fraOpImp() const { return m_fraOpImp; }
    QLabel *lblOpImp() const { return m_lblOpImp; }
    QRadioButton *optSelFicha(int i) const { return m_optSelFicha[size_t(i)]; }
    QPushButton *cmdMarcaTodas(int i) const { return m_cmdMarcaTodas[size_t(i)]; }
    QCheckBox *chkPortada() const { return m_chkPortada; }
    QList<QCheckBox *> chkFicha() const { return m_chkFicha; }
    QList<QRadioButton *> optFicha() const { return m_optFicha; }
    QDateEdit *DTP(int i) const { return m_dtp[size_t(i)]; }
    QGroupBox *fraFechas() const { return m_fraFechas; }
    QFrame *fraAnioGI() const { return m_fraAnioGI; }
    QLabel *lblAnioGI() const { return m_lblAnioGI; }
    QRadioButton *optUIriego(int i) const { return m_optRiego[size_t(i)]; }
    QGroupBox *fraUIriego() const { return m_fraRiego; }
    QPushButton *cmdImp() const { return m_cmdImp; }
    QPushButton *cmdImpDoc() const { return m_cmdImpDoc; }
    QPushButton *cmdPrevImp() const { return m_cmdPrevImp; }
    QPushButton *cmdOpImpSalir() const { return m_cmdOpImpSalir; }
    QLabel *lblHlpImp(int i) const { return m_lblHlpImp[size_t(i)]; }
    // The preview of the record sheets: its page picture, "Pag. x/y", the
    // page steps (0 back, 1 on) and its closing button.
    QWidget *fraPrevia() const { return m_fraPrevia; }
    QLabel *pctPrev() const { return m_pctPrev; }
    QLabel *txtPag() const { return m_txtPag; }
    QPushButton *cmdPagina(int i) const { return m_cmdPagina[size_t(i)]; }
    QPushButton *cmdCerrarPrv() const { return m_cmdCerrarPrv; }
    QPushButton *cmdPrevPortada() const { return m_cmdPrevPortada; }
    // True while the preview shows the cover.
    bool VistaPortada() const { return m_vistaPortada; }
    // The page drawn last in the preview, and its drawing in device pixels.
    const QImage &ImagenPrevia() const { return m_imagenPrevia; }
    const QList<Lienzo::Trazo> &TrazosPrevia() const { return m_trazosPrevia; }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // Building (frmcuadernexp.cpp, frmcuadernexpdatos.cpp, frmcuadernexpimpresion.cpp).
    void construye();
    void construyeMenus(QVBoxLayout *capa);
    void construyeFicha();
    void construyeOpciones();
    void carga();

    // Notebook list and commands.
    void llenaAnios();
    void campaniaElegida();
    void seleccionaCuaderno(QTreeWidgetItem *fila);
    void ordenaLista(int columna);
    bool pideClave();
    void nuevoCuaderno();
    void anadeParcelas();
    void eliminaCuaderno();
    void editar();
    // Ends an edit in progress, saving it; false when it goes on.
    bool terminaEdicion();
    void salir();
    void eligeLogo(const QString &valor);
    void eligeFicheroLogo();
    void cargaLogoPI();
    bool cierre();

    // Data panel and agenda links.
    bool configuraDatos();
    void limpiaDatos();
    void leeDatos(const QString &codigo);
    // Saves the edit in progress; false after telling a failure, its message
    // headed by Antes.
    bool guardaDatos(const QString &Antes = QString());
    void modoEdicion(bool editando);
    void cargaLogoEntidad();
    void pulsaDato(int i);
    void abreListaDato();
    void eligeFilaLista();
    void cierraListaDato();
    void botonAgenda(int i);
    void actualizaParcelas(const QString &valor);
    int datoActual() const { return m_datoActual; }

    // Parcels and enclosures.
    void muestraParcelas();
    void muestraRecintos();
    void imprimeLista(int i);
    void listaAExcel(int i);
    void dobleClicParcela();
    void dobleClicRecinto();

    // Print options and the preparation before printing.
    void llenaListaFichas();
    void muestraOpciones(const QString &Modo);
    void cierraOpciones();
    void periodoPorDefecto();
    void seleccionFichas(int e);
    void marcaGrupoFicha(int k);
    short compruebaCuaderno();
    void creaRegistrosNoAplica();
    void muestraMenus(bool visible);
    void opcionesImpresion();
    void vistaPrevia();
    OpcionesFichasCE opcionesFichas(const QString &Modo) const;
    void imprimeFichas();
    void documentoFichas();
    bool periodoValido();
    void sacaFichas(const QString &Modo);
    bool hayCuadernoPortada();
    // What the cover of the notebook shown reads of the window.
    DatosPortadaCE datosPortada() const;
    ParteSalidaCE partePortada() const;
    QImage logo() const;
    void imprimePortada();
    void previaPortada();
    void muestraVista(const QImage &pagina);
    void pasaPagina(int paso);
    void muestraPrevia();
    void dibujaPrevia();
    void cierraPrevia();

    // Window state.
    QString m_origen, m_cuadernoIni, m_provincia, m_resultado;
    short m_anio = 0, m_anioNuevo = 0, m_ciclo = 1;
    int m_modo = 2;
    bool m_nuevoAlInicio = false, m_cargando = false, m_editando = false, m_activado = false;
    short m_diseno = 0;
    QString m_logo, m_ordenCargada, m_tituloCuaderno, m_campoCuaderno;
    QString m_cifNifTitular;
    int m_datoActual = 1;
    short m_columnaOrdenCE = -1;
    short m_columnaOrdenParc = -1;
    bool m_ordenAscendente = true;
    QList<DatoPanelCE> m_diseno_datos;
    std::array<short, 13> m_tipoEntrada{};
    std::array<short, 13> m_tipoAgenda{};
    int m_diaIni = 0, m_diaFin = 0;
    QDate m_fechaMedia;
    QStringList m_codigosFichas;
    int m_posTrata2 = 0, m_posTratam = 0;

    // Controls.
    QMenuBar *m_menus = nullptr;
    QMenu *m_mnuArchivo = nullptr, *m_mnuEdit = nullptr, *m_mnuPrefs = nullptr;
    QToolBar *m_toolbar = nullptr;
    QList<std::pair<QString, QAction *>> m_acciones;
    QLineEdit *m_txtOrden = nullptr;
    QWidget *m_colLista = nullptr;
    QLabel *m_label1 = nullptr;
    QComboBox *m_cmbAnios = nullptr;
    QTreeWidget *m_lvwLista = nullptr;
    QStackedWidget *m_derecha = nullptr;
    QFrame *m_fraFicha = nullptr;
    QLabel *m_lblCEGI = nullptr, *m_lblCampAzucar = nullptr, *m_lblNombre = nullptr, *m_lblExplotacion = nullptr;
    QLabel *m_lblCIFNIF = nullptr, *m_lblSuperficies = nullptr, *m_lblREGEPA = nullptr, *m_lblTOLMI = nullptr;
    QLabel *m_lblFondoPI = nullptr, *m_imgLogoPI = nullptr, *m_imgControl = nullptr;
    QLabel *m_lblFondo = nullptr, *m_lblImgLogo = nullptr, *m_imgLogoECI = nullptr;
    QWidget *m_marcoPI = nullptr, *m_marcoECI = nullptr;
    QWidget *m_panelDatos = nullptr;
    QGridLayout *m_gridDatos = nullptr;
    std::array<QLabel *, 13> m_lblDato{};
    std::array<QLineEdit *, 13> m_txtDato{};
    std::array<QPushButton *, 13> m_cmdAgenda{};
    QTreeWidget *m_lvwListaDPAg = nullptr;
    QPushButton *m_cmdDummy = nullptr;
    QFrame *m_fraAviso = nullptr;
    QLabel *m_lblNoTF = nullptr, *m_lblNoEstima = nullptr;
    QTabWidget *m_tabs = nullptr;
    QTreeWidget *m_lvwParcelas = nullptr, *m_lvwRecintos = nullptr;
    std::array<QLabel *, 3> m_lblPAyRec{};
    std::array<QPushButton *, 3> m_cmdImpLista{}, m_cmdExcel{};
    QComboBox *m_cmbCiclo = nullptr;
    // Print options.
    QFrame *m_fraOpImp = nullptr;
    QLabel *m_lblOpImp = nullptr;
    QStackedWidget *m_formas = nullptr;
    QWidget *m_fraPrev = nullptr, *m_fraImp = nullptr;
    std::array<QRadioButton *, 2> m_optSelFicha{};
    std::array<QPushButton *, 2> m_cmdMarcaTodas{};
    QCheckBox *m_chkPortada = nullptr;
    QList<QCheckBox *> m_chkFicha;
    QList<QRadioButton *> m_optFicha;
    QVBoxLayout *m_capaChk = nullptr, *m_capaOpt = nullptr;
    std::array<QDateEdit *, 3> m_dtp{};
    QGroupBox *m_fraFechas = nullptr;
    QFrame *m_fraAnioGI = nullptr;
    QLabel *m_lblAnioGI = nullptr;
    QGroupBox *m_fraRiego = nullptr;
    std::array<QRadioButton *, 3> m_optRiego{};
    std::array<QLabel *, 3> m_lblHlpImp{};
    QLabel *m_lblHlpFechImp = nullptr;
    QPushButton *m_cmdImp = nullptr, *m_cmdImpDoc = nullptr, *m_cmdPrevImp = nullptr, *m_cmdPrevPortada = nullptr;
    QPushButton *m_cmdOpImpSalir = nullptr;
    // Preview.
    QWidget *m_fraPrevia = nullptr;
    QLabel *m_pctPrev = nullptr, *m_txtPag = nullptr;
    QScrollArea *m_scrollPrevia = nullptr;
    std::array<QPushButton *, 2> m_cmdPagina{};
    QPushButton *m_cmdCerrarPrv = nullptr;
    short m_paginaPedida = 1, m_paginaMostrada = 0, m_paginasFicha = 0;
    bool m_vistaPortada = false, m_portadaSobrePanel = false;
    QImage m_imagenPrevia;
    QList<Lienzo::Trazo> m_trazosPrevia;
};
