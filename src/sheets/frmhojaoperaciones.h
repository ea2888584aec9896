#pragma once

#include "disenooperacion.h"
#include "registrosopc.h"
#include "workwindow/hojadatos.h"

#include <QWidget>

class frmBarraRegistros;
class frmHojaCampos;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// Sheet 2 of the working window: one crop operation (a D_OPC row) of the
// current parcel-campaign, laid out for its operation type from X_OPCcmn,
// with the record bar that lists and browses the parcel-campaign's
// operations and the options of the crop's operation types.
class frmHojaOperaciones : public QWidget, public HojaDatos
{
    Q_OBJECT
public:
    frmHojaOperaciones(VentanaHojas &ventana, QWidget *padre);
    // Its helpers that watch its controls (links, filters) go before its
    // widgets, so none of them sees a half-destroyed sheet.
    ~frmHojaOperaciones() override;

    // HojaDatos.
    QWidget *Widget() override { return this; }
    // The field pool (MaxDatosOPC rows) and the type options; the number of
    // rows of the pool.
    int Construye() override;
    // Lists the operations of the parcel-campaign and opens the latest.
    void Carga(const ParcelaSeleccionada &seleccion) override;
    bool Guarda(QString *error) override;
    void HabilitaEdicion(bool habilitar) override;
    // Hides and empties the fields and lets go of the list (a parcel change).
    void Limpia() override;
    void CierraListas() override;
    void EnfocaEdicion() override;
    QString TextoRegistro() const override;
    void SeleccionaRegistro(const QString &texto) override;
    void SeleccionaFecha(const QString &fecha, const QString &tipo) override { SeleccionaFechaFicha(fecha, tipo); }
    short OperacionAImprimir() override;
    // Tabs 4 and 6 set the sheet's tab before it is loaded; after the load
    // pestanaElegida() tells the sheet's views.
    void AntesDePestana(int tab) override;
    void TrasPestana(int tab) override;

    // The data tab the sheet is shown under: 4 operations, 6 incidences and
    // purchases or sales. It filters the list and the options shown, gives
    // the record bar its caption and shows "Resumen" on tab 4 only.
    void FijaPestanaDatos(short pestana);
    short PestanaDatos() const { return m_pestana; }
    // The parcel's nitrate-vulnerable-zone notice (the window's lblZV);
    // "" outside such a zone.
    void FijaAvisoZonaVulnerable(const QString &aviso) override { m_avisoZV = aviso; }
    // Before the operation type to print is read: the connection of the
    // sheet's views shows a record chosen with the grid hidden by its type.
    std::function<void()> AntesDeImprimir;

    // ListaFechasOPC for this sheet with the current selection.
    void ListaFechasOPC(const ParcelaSeleccionada &seleccion);
    // The Click of cmbFechas(2): opens entry pos.
    void AbreRegistro(int pos);
    // Selects the first entry of that date ("dd/mm/yy" or "dd/mm") and
    // operation type; nothing when none matches.
    void SeleccionaFechaFicha(const QString &fecha, const QString &tipo);
    // Lays the fields out for a type (ConstruyeFichaOPC, mode 1).
    void ConstruyeFichaOPC(const QString &tipo);
    void OcultaCamposOPC();
    void LimpiaCamposOPC();
    void LeeDatosOPC();
    // GuardaOperacion: writes the shown fields into the open record;
    // raises ErrorBD.
    void GuardaOperacion();
    // Reads the open record again as stored, after a save whose
    // transaction was undone (GuardaOperacion does it on a failure).
    void ReleeRegistro();

    frmBarraRegistros &Barra() { return *m_barra; }
    frmHojaCampos &Campos() { return *m_campos; }
    RegistrosOPC &Registros() { return m_registros; }
    QLabel *lblDscOpc() const { return m_dscOpc; }
    QLabel *lblLinkHlp() const { return m_linkHlp; }
    QLabel *lblIncidenciaOPC() const { return m_incidencia; }
    QListWidget *lstOpc() const { return m_lstOpc; }
    // "Resumen": the operation totals; the working window runs it.
    QPushButton *cmdTotalOpc() const { return m_cmdTotalOpc; }
    const DisenoOperacion &Diseno() const { return m_diseno; }
    const std::vector<OpcionTipoOPC> &Opciones() const { return m_opciones; }
    QRadioButton *optOpc(int i) const;

    // Open record: its type code and catalogue position.
    QString TipoHoja;
    short NoOpcActual = 0;
    // The type option chosen for the grid panel.
    short NoOpcPanel = 0;
    QString CodOpcPanel;
    // Per datum of the laid-out type: entry type and open-list flag.
    std::vector<long> TipoEntradaOPC;
    std::vector<bool> ListaAbiertaOPC;
    short CampoActivo = 0;

signals:
    void campoPulsado(int n);
    void botonAgendaPulsado(int n);
    void etiquetaPulsada(int k);
    void enlacePulsado();
    void tipoElegido(int posicion);
    // The record list was filled again for a parcel (perhaps with none).
    void registrosListados();
    // The sheet was shown under tab 4 or 6 (after its load).
    void pestanaElegida();

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void muestraOpciones();
    void aplicaDatoClave();

    VentanaHojas &m_ventana;
    ParcelaSeleccionada m_seleccion;
    RegistrosOPC m_registros;
    DisenoOperacion m_diseno;
    std::vector<OpcionTipoOPC> m_opciones;
    frmBarraRegistros *m_barra;
    frmHojaCampos *m_campos;
    QLabel *m_dscOpc, *m_linkHlp, *m_incidencia;
    QGroupBox *m_fraTipos;
    QButtonGroup *m_grupoTipos;
    QListWidget *m_lstOpc;
    QPushButton *m_cmdTotalOpc;
    QWidget *m_foco;
    QColor m_colorEtiqueta;
    QString m_avisoZV;
    short m_pestana = RegistrosOPC::PestanaOperaciones;
};
