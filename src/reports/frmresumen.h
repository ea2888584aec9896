#pragma once

#include "reports/criteriosinforme.h"
#include "reports/informefito.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <initializer_list>
#include <memory>

class AvisoPreparaBD;
class BDatos;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabBar;
class QTreeWidget;

// The periodic reports window: statistics of samplings and of operations
// over a parcel selection and a period of one campaign.
class frmResumen : public QDialog
{
    Q_OBJECT
public:
    explicit frmResumen(QWidget *parent = nullptr);
    ~frmResumen() override;

    BDatos *BDr = nullptr;

    // Shows the window modally on the operations tab with the whole campaign
    // as period; the user's parcel marks are back when it closes.
    void Resumenes(const QString &Provin, const QString &Termin, short AnioC);

    // Where the ";"-separated export is written: a per-user temporary file.
    static QString RutaCsv();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    struct ColumnaLista {
        const char *titulo;
        int ancho;  // twips
        bool derecha;
    };
    static void Columnas(QTreeWidget *l, std::initializer_list<ColumnaLista> cols);

    void construye();
    void carga();
    void cambiaTab(int indice);
    void cambiaModo(int modo);
    void provincia();
    void termino();
    void datoParcela();
    void valorCriterio();
    void grupo();
    void campania();
    void campaniaCompleta();
    // The whole campaign as period, the lists left as they are.
    void ponCampaniaCompleta();
    void cambiaPeriodo(int indice);
    bool leePeriodo();
    void muestraTotalDias();
    void aplicaCriterios();
    // The value combo of the operations tab and the treated objects.
    void llenaListasCriterio();
    void muestraNumParcelas();
    void tipoOpc();
    void datoOpc1();
    void calcular();
    void calculaMuestreos();
    void calculaOpc();
    void imprimir();
    void exportaExcel();
    void exportaCsv();
    void grafica();
    // The phytosanitary tab (frmresumenfito.cpp).
    void construyeFito();
    void tipoProd();
    void calculaFito();
    void verUsos(int indice);
    void graficaFito();
    void indiceFrecuencia();
    void exportaIF();

    QTreeWidget *listaActual() const;
    // The list that printing and the file export take: on the phytosanitary
    // tab the use list whose box is ticked.
    QTreeWidget *listaMostrada() const;
    QString tituloInforme() const;
    void vaciaListas();

    CriteriosInforme m_c;
    short m_tab = 0;
    qint64 m_numParcCriterio = 0, m_numParcConOpc = 0, m_numParcMarcadas = 0;
    QString m_tipoOpc;
    QString m_provin, m_termin;
    bool m_primera = true;
    bool m_cargando = false;
    // While the window loads, the criteria's value lists wait for its end.
    bool m_listasAplazadas = false, m_listasPendientes = false;
    MarcasUsuario m_marcas;
    QHash<QString, QString> m_etiquetas;
    QHash<QString, double> m_valores;
    int m_ultimaColumna[3] = {-1, -1, -1};
    QString m_tipoTratamiento;
    // The treated objects of the marked parcels as last read, and the type,
    // campaign and marking they were read for: a change of the place or the
    // period leaves them as they are.
    QStringList m_objetos;
    QString m_objetosDe;
    int m_marcado = 0;
    bool m_todosObjetos = false;
    SerieFito m_serieMA, m_serieMezcla;

    QTabBar *m_tabs = nullptr;
    QRadioButton *m_optCriterio[3] = {};
    QGroupBox *m_fraCriterio[3] = {};
    QComboBox *m_cmbProvincias = nullptr, *m_cmbTerminos = nullptr, *m_cmbDatParc = nullptr,
              *m_cmbCriterio = nullptr, *m_cmbPM = nullptr, *m_cmbAnios = nullptr;
    QLabel *m_lblAnios = nullptr, *m_lblTotDias = nullptr, *m_txtNoParc = nullptr, *m_lblNoParcOpc = nullptr,
           *m_txtHlpGraf = nullptr;
    QDateEdit *m_dtp[2] = {};
    QCheckBox *m_chkd7 = nullptr;
    QGroupBox *m_fraOpciones[3] = {};
    QComboBox *m_cmbMuestreos = nullptr, *m_cmbOpc = nullptr, *m_cmbDatOpc[2] = {}, *m_cmbValor = nullptr;
    QSpinBox *m_upd1 = nullptr;
    QTreeWidget *m_lvw[4] = {};
    QAction *m_accCsv = nullptr;
    QComboBox *m_cmbTipoProd = nullptr, *m_cmbObjeto = nullptr;
    QSpinBox *m_upd2 = nullptr;
    QCheckBox *m_chkVerIFMA[2] = {};
    QRadioButton *m_optOrden[2] = {};
    QPushButton *m_cmdIF2 = nullptr;
    QLabel *m_lblNoParcIncFit = nullptr;
    QTreeWidget *m_lvwMAplaga[2] = {};
    QAction *m_accExportarIF = nullptr;
    std::unique_ptr<AvisoPreparaBD> m_aviso;
};
