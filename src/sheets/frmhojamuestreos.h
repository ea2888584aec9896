#pragma once

#include "sheets/frmgraficomuestreo.h"
#include "sheets/graficosmuestreo.h"
#include "sheets/muestreos.h"
#include "workwindow/hojadatos.h"

#include "platform/recordset.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QChartView;
class QLineEdit;
class QKeyEvent;
class frmBarraRegistros;
class frmHojaCampos;

// Sheet 3 of the working window: the samplings of the current
// parcel-campaign, one sampling type at a time, with the type options, the
// data marks, the value boxes, the samplings of the associated parcel and
// the two mini charts.
class frmHojaMuestreos : public QWidget, public HojaDatos
{
    Q_OBJECT
public:
    frmHojaMuestreos(VentanaHojas &ventana, QWidget *padre = nullptr);
    ~frmHojaMuestreos() override;

    // HojaDatos
    QWidget *Widget() override { return this; }
    int Construye() override;
    void Carga(const ParcelaSeleccionada &seleccion) override;
    bool Guarda(QString *error) override;
    void HabilitaEdicion(bool habilitar) override;
    void Limpia() override;
    void EnfocaEdicion() override;
    void AntesDeDesbloquear() override;
    QString TextoRegistro() const override;
    void SeleccionaRegistro(const QString &texto) override;
    bool AjustaControl(const QString &nombre, short visible, const QString &texto) override;
    bool MuestraParcelaAsociada() const override;
    void QuitaParcelaAsociada() override;
    void OcultaParcelaAsociada() override;
    bool FiltroMuestreadas() const override;
    QString FechaRegistro() const override;
    bool TomaCambioFichaResumen() override;
    void MarcaFiltroMuestreadas(bool activo) override;
    void MuestraLeyenda(bool visible) override;
    void SubeLeyenda() override;
    void SeleccionaFecha(const QString &fecha, const QString &tipo) override;

    // The open type (position in the catalogue, code) and its layout.
    int IndiceTipo() const { return m_indiceTipo; }
    const QString &Tipo() const { return m_diseno.tipo; }
    const DisenoMuestreo &Diseno() const { return m_diseno; }
    // Opens the type at a catalogue position, as a click on its option.
    void EligeTipo(int indice);
    // Lays out the type again (after the marks were reset, or for a parcel
    // of another species).
    void MuestraTipoMuestreo(int indice);
    // The bold state of the options for the parcel shown.
    void HabilitaOpcionesMuestreo();

    // The date list and its record set (the record bar browses them).
    QComboBox *ComboFechas() const;
    frmBarraRegistros *Barra() const { return m_barra; }
    QComboBox *ComboFechasAsociada() const { return m_cmbFechasA; }
    Recordset &Registros() { return m_rec; }
    // Refills the list of the samplings of the open type and opens the last.
    void ListaFechasMuestreo();
    // Refills the list of the associated parcel's samplings; their number.
    int ListaFechasMuestreoAsoc();
    // Opens the sampling at a list position (the date combo's Click).
    void AbreMuestreo(int posicion);
    // Sugar beet, Cleonus type: the trap counts accumulated since the last
    // Cleonus treatment, for the sampled parcel shown.
    void MuestraAcumCleonus();
    QLabel *lblCleonus() const { return m_lblCleonus; }
    // The description of the open type (lblTipoMuestreo).
    QLabel *lblTipoMuestreo() const { return m_lblTipoMuestreo; }

    // The parts the tests and the record bar reach.
    QLineEdit *Caja(short dato) const;
    bool Resaltada(short dato) const;
    QLabel *Titulo(short dato) const;
    QLabel *ValorAsociado(short dato) const;
    QLabel *Marca(short dato) const;
    QRadioButton *Opcion(int indice) const;
    QCheckBox *ParcelaAsociada() const { return m_chkParcAsoc; }
    QChartView *Grafico(int n) const { return m_grafico[size_t(n)]; }
    QComboBox *EstiloGrafico(int n) const { return m_cmbEstilo[size_t(n)]; }
    int GraficoActivo() const { return m_graficoActivo; }
    int DatoGrafico() const { return m_datoGrafico; }
    const SerieSemanal &Serie() const { return m_serie; }
    QLineEdit *TituloGrafico() const { return m_txtTituloChart; }
    bool ActualizarFichaRes() const { return m_actualizarFichaRes; }

    // Clicks as the user makes them.
    void PulsaMarca(short dato);
    void PulsaTitulo(short dato);
    void PulsaPuntoGrafico(int fila);
    void CambiaTamanoGrafico();
    void AplicaEstilo(int grafico);


protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    // Value-box events (i the datum).
    bool SinMuestreos() const;
    bool TeclaAbajo(short i, QKeyEvent *e);
    void TeclaSoltada(short i, int tecla);
    void PulsaCaja(short i);
    void EntraCaja(short i);
    void SaleCaja(short i);
    void Resalta(short i, bool si);
    short DatoDeCaja(QObject *objeto) const;
    short BuscaCampoTab(int paso, short campo) const;
    void CalculaElaborados(short dato);
    QStringList TextosCajas() const;

    void ConstruyeFichaMuestreo(const QString &tipo);
    void MuestraMarcas();
    void PonMarca(short dato, bool elegido);
    void CambiaParcelaAsociada();
    void LeeParcelaAsociada();
    void MuestraControlesGrafico(bool visible);
    void LimpiaMiniGrafico();
    void ActualizaMiniGrafico();
    void ColocaGrafico();
    void MuestraAsociado(int posicion);
    bool TipoPatata() const;


    VentanaHojas &m_ventana;
    ParcelaSeleccionada m_sel;

    QGroupBox *m_fraTipos = nullptr;
    std::vector<QRadioButton *> m_opciones;        // 1 to 24
    QFrame *m_fraControl = nullptr;
    frmBarraRegistros *m_barra = nullptr;
    QComboBox *m_cmbFechas = nullptr;
    QComboBox *m_cmbFechasA = nullptr;
    QLabel *m_lblTipoMuestreo = nullptr;
    QCheckBox *m_chkParcAsoc = nullptr;
    QLabel *m_lblLinkPasoc = nullptr;
    QLabel *m_lblParcelaAso = nullptr;
    frmHojaCampos *m_campos = nullptr;             // lblDElab and txtDElabv, 1 to MaxDatosMuestreo
    std::vector<QLabel *> m_titulos;
    std::vector<QLineEdit *> m_cajas;
    std::vector<bool> m_resaltadas;
    std::vector<QLabel *> m_marcas;                // ImgMarcaDM
    std::vector<QLabel *> m_asociados;             // lblDElabA
    QCheckBox *m_chkSoloConMuestr = nullptr;
    bool m_filtroMuestreadas = false;  // the filter of m_chkSoloConMuestr is on
    std::array<QPushButton *, 2> m_cmdFichaRes{};
    std::array<QLabel *, 3> m_lblEF{};
    QLabel *m_lblFenol = nullptr;
    QLabel *m_lblCleonus = nullptr;
    QLabel *m_img1 = nullptr;
    QLabel *m_lblIncidencia = nullptr;
    QPushButton *m_cmdDummy = nullptr;

    std::array<frmGraficoMuestreo *, 3> m_grafico{};
    std::array<QComboBox *, 3> m_cmbEstilo{};
    QLineEdit *m_txtTituloChart = nullptr;
    QPushButton *m_cmdChartSize = nullptr;
    QPushButton *m_cmdImpPatata = nullptr;
    int m_altoTipos = 0;
    std::array<bool, 3> m_ampliado{};

    DisenoMuestreo m_diseno;
    int m_indiceTipo = 0;
    short m_numDatos = 0;
    std::vector<short> m_ordenTab;                 // data in display order
    Recordset m_rec;                               // RecFichas(3)
    Recordset m_recAsoc;                           // RecMuestreosAsoc
    ParcelaAsociadaMuestreos m_asoc;
    int m_datoGrafico = 1;
    int m_graficoActivo = 1;
    std::array<int, 3> m_estiloGrafico{0, 1, 1};
    SerieSemanal m_serie;
    TartaPatata m_tarta;
    bool m_actualizarFichaRes = false;
    bool m_habilitada = false;
    bool m_ocupada = false;
};
