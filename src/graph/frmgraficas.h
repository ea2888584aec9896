#pragma once

#include "core/registroventanas.h"
#include "graph/definicionesgrafica.h"
#include "graph/ficherosgrafica.h"
#include "graph/grafica.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <functional>
#include <vector>

class BDatos;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QToolBar;
class PanelGrafica;

// The seasonal graph window: curves of a parcel's samplings and of a
// station's climate data and the icons of the parcel's crop operations along
// the days of a campaign, with its header, legend and printing.
class frmGraficas : public QDialog
{
    Q_OBJECT
public:
    explicit frmGraficas(QWidget *parent = nullptr);
    ~frmGraficas() override;

    BDatos *BDg = nullptr;

    // Shows the window modally on the selection handed over and writes back
    // what the user left selected.
    void Mostrar(DatosGrafica &Datos);

    // What the window holds, for its commands and their checks.
    const Grafica &Contenido() const { return m_g; }
    const SeleccionGrafica &Seleccion() const { return m_sel; }
    // The picture of the screen graph as last drawn.
    const QImage &ImagenGrafica() const;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void construye();
    void construyeMenus();
    void construyePanel();
    void construyeLeyenda();
    void carga();

    // Selectors.
    void restauraSeleccion(const QString &Provincia, const QString &Termino, const QString &Campania,
                           const QString &Parcela);
    void llenaSelectoresParcela();
    void eligeEnLista(QComboBox *lista, const QString &texto, void (frmGraficas::*manejador)());
    void tipoDatos();
    void optTipo(int i);
    void provincia();
    void termino();
    void campania();
    void parcela();
    void actualizaSelParcela();
    // "Marca Parcela" shows and sets the mark of the selected parcel-campaign.
    void muestraMarcaParcela();
    void marcaParcela();
    void llenaMuestreosParcela();
    void muestreo();
    void dato();
    void estacion();
    void anioEstacion();
    void ciclo();

    // Drawing.
    void representar();
    void alRedimensionar();
    void preparaImagen();
    void redibujaGrafica();
    void borraGraficas();
    void dibujaCabecera();
    void creaEntradasLeyenda();
    void dibujaLeyenda();
    void refrescaLeyenda();
    void muestraLeyenda();
    void desplazaLeyenda(int valor);
    void cambiaModoPantalla(bool Representar, bool OcultaBarra);
    QImage capturaGrafica();
    void sueltaLeyenda(const QPoint &punto, const QPoint &agarre);

    // Commands.
    void toolbar();
    void leyendaCurvas();
    void preguntaBorrar();
    void imprimir();
    void soloMarcadas();
    void opciones();
    void meses();
    void guardaImagen();
    void copiaImagen();
    void editaCurva(int Indice);
    void editaIcono(int Indice);

    // Panels shown over the graph: scale titles, group scales, operation
    // series.
    void construyePaneles();
    QWidget *areaGrafica() const;
    void muestraPanel(QFrame *panel);
    void rotulaEscalas();
    void aceptaRotulos();
    void colocaRotulosEscala();
    void cambioEscalaGrupo();
    void aceptaEscalaGrupo();
    void borraOperaciones();
    void aceptaOperaciones();
    void muestraLeyendaOpc(bool Ver);
    void comando(const std::function<void()> &orden);

    // Curves and series added to the graph, by the drawing command and by
    // decision sets.
    void anadeCurvaMuestreo(int Tipo, short NoDato, bool OmitirVacia, short Desplazamiento);
    void anadeCurvaClima(short Indice, bool OmitirVacia);
    short anadeSerieOperaciones();

    // Decision sets (frmgraficas_decisiones.cpp).
    friend class PasosVentanaDecision;
    void curvasDecision(const QString &Decision);

    // Chart files and header design (frmgraficas_ficheros.cpp).
    FicheroGrafica ficheroGrafica() const;
    void guardaRutaGrafica(const QString &ruta);
    void abrirGrafica();
    void guardarGrafica();
    void disenoCabecera();
    // The screen geometry of the graph picture as it stands.
    void fijaDestinoPantalla();

    QAction *accion(const QString &nombre) const;

    Grafica m_g;
    SeleccionGrafica m_sel;
    SeleccionGrafica m_selGuardada;
    DatosGrafica m_datos;
    std::vector<DefDatoMuestreo> m_defMuestreo;
    std::vector<DefDatoClima> m_defClima;
    QString m_carpetaGraficas;
    QString m_provinciaEstacion;
    short m_tipoPrevio = 3;
    bool m_cargando = false;
    QImage m_imagen;

    QToolBar *m_tlbOpc = nullptr;
    QFrame *m_fraParcela = nullptr;
    QComboBox *m_cmbProvincias = nullptr;
    QComboBox *m_cmbTerminos = nullptr;
    QComboBox *m_cmbAnios = nullptr;
    QComboBox *m_cmbParcelas = nullptr;
    QComboBox *m_cmbCiclo = nullptr;
    QCheckBox *m_chkMarcaParcela = nullptr;
    QLabel *m_lblAnios = nullptr;
    QComboBox *m_cmbTipoDatos = nullptr;
    std::array<QRadioButton *, 5> m_optTipo{};
    std::array<QGroupBox *, 6> m_fraSelTipo{};
    QComboBox *m_cmbOpc = nullptr;
    QComboBox *m_cmbMuestreos = nullptr;
    QComboBox *m_cmbDatos = nullptr;
    QComboBox *m_cmbEstac = nullptr;
    QLabel *m_lblEstac = nullptr;
    QComboBox *m_cmbAnioEstac = nullptr;
    QComboBox *m_cmbDClima = nullptr;
    QComboBox *m_cmbDecisiones = nullptr;
    QPushButton *m_cmdRepresentar = nullptr;
    QLabel *m_pctTitulo = nullptr;
    PanelGrafica *m_pctGraf = nullptr;
    QLabel *m_pctLeyenda2 = nullptr;
    QFrame *m_pctLeyenda = nullptr;
    QWidget *m_pct1 = nullptr;
    std::vector<QLabel *> m_pctLeyCurv;
    std::array<QLabel *, 5> m_lblEscala{};
    QFrame *m_fraRotulos = nullptr;
    std::array<QLineEdit *, 5> m_txtRotulo{};
    QFrame *m_fraCambioEsc = nullptr;
    QComboBox *m_icmbEscalas = nullptr;
    std::array<QLineEdit *, 3> m_txtNewEscala{};
    QFrame *m_fraLeyOpc = nullptr;
    QListWidget *m_lstLeyOpc = nullptr;
    QLabel *m_label4 = nullptr;
    QScrollBar *m_vsc1 = nullptr;
};
