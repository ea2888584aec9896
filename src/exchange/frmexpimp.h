#pragma once

#include "model/clparametros.h"
#include "reports/fichamuestreo.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class BDatos;
class PanelFichas;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// The export window: the parcel-campaigns of one campaign chosen by a
// criterion into a selection, and the selection exported to an exchange
// database (one file, or one per province for the alert network) or to the
// outside farm-management system's text files.
class frmExpImp : public QDialog
{
    Q_OBJECT
public:
    explicit frmExpImp(QWidget *parent = nullptr);
    ~frmExpImp() override;

    // The open parcel database; set before Mostrar, never closed here.
    BDatos *BDie = nullptr;

    // Modo "Exportar": TablaFicha "" the plain export, "VORN" the
    // alert-network one, "Quenaro" the outside system's files; Modo
    // "Imprimir": the sampling field cards of the selection, TablaFicha
    // "FICHA" or "FICHA_R". Provincia and Termino preselect the combos.
    void Mostrar(const QString &Modo, const QString &Provincia, const QString &Termino, short Anio,
                 const QString &TablaFicha);

    // The sender-entity prompt: the name given (saved when not empty), or "".
    QString PideEntidadRemitente();

    const QList<clParametros> &ColParcelasSel() const { return m_sel; }

    QLabel *lblAnio() const { return m_lblAnio; }
    QRadioButton *optCriterio(int i) const { return m_optCriterio[i]; }
    QGroupBox *fraCriterio(int i) const { return m_fraCriterio[i]; }
    QComboBox *cmbProvincias() const { return m_cmbProvincias; }
    QComboBox *cmbTerminos() const { return m_cmbTerminos; }
    QComboBox *cmbDatParc() const { return m_cmbDatParc; }
    QComboBox *cmbCriterio() const { return m_cmbCriterio; }
    QLabel *lblCriterio3() const { return m_lblCriterio3; }
    QLabel *lblEncontradas() const { return m_lblEncontradas; }
    QListWidget *lstParcelas() const { return m_lstParcelas; }
    QListWidget *lstSelecc() const { return m_lstSelecc; }
    QPushButton *cmdAdd() const { return m_cmdAdd; }
    QPushButton *cmdAddTodos() const { return m_cmdAddTodos; }
    QPushButton *cmdDel() const { return m_cmdDel; }
    QPushButton *cmdDelTodos() const { return m_cmdDelTodos; }
    QGroupBox *fraExpotar() const { return m_fraExpotar; }
    QLabel *Label2() const { return m_label2; }
    QGroupBox *fraModo0() const { return m_fraModo0; }
    QGroupBox *fraModo2() const { return m_fraModo2; }
    QPushButton *cmdExpQuenaro() const { return m_cmdExpQuenaro; }
    PanelFichas *fraModo1() const { return m_fraModo1; }
    QPushButton *cmdConfigEmail() const { return m_cmdConfigEmail; }
    QPushButton *cmdTerminar() const { return m_cmdTerminar; }
    QPushButton *cmdMultiExpVORN() const { return m_cmdMultiExpVORN; }
    QCheckBox *chkClima() const { return m_chkClima; }
    QCheckBox *chkListasyMA() const { return m_chkListasyMA; }
    QCheckBox *chkAgendayCE() const { return m_chkAgendayCE; }
    QLabel *lblAvisoExpVORN() const { return m_lblAvisoExpVORN; }
    QPushButton *cmdAyuda() const { return m_cmdAyuda; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void construye();
    void carga();
    void activacion();
    bool esVORN() const;
    bool imprimir() const;
    // The selection as the cards take it, in list order.
    QList<ParcelaFicha> parcelasFichas() const;
    int numeroCampoVORN() const;

    // Selection.
    void cambiaCriterio(int indice);
    void eligeProvincia();
    void eligeTermino();
    void eligeDato();
    void eligeValor();
    short llenaProvinciasVORN();
    void llenaListaEncontradas(const QString &campo, const QString &valor);
    void leeParcelaEncontrada(int indice);
    void anade();
    void anadeTodas();
    void quita();
    void quitaTodas();
    void ayuda();

    // Export runs.
    void exporta(int indice);
    void exportaVORN();

    QString m_modo, m_tablaFicha, m_provincia, m_termino, m_etiqAnio;
    short m_anio = 0;
    bool m_primeraActivacion = true;
    int m_criterio = 2;
    QString m_campoDato;
    QString m_codProv[3], m_codTerm[3], m_codParc[3], m_identCrit[3];
    QString m_identSel;
    QStringList m_provEnc, m_termEnc, m_nomEnc, m_codEnc, m_identEnc;
    QList<clParametros> m_sel;
    QSet<QString> m_claves;
    QString m_fichero, m_ruta, m_direccion;

    QLabel *m_lblAnios = nullptr, *m_lblAnio = nullptr;
    QRadioButton *m_optCriterio[3] = {};
    QGroupBox *m_fraCriterio[3] = {};
    QComboBox *m_cmbProvincias = nullptr, *m_cmbTerminos = nullptr, *m_cmbDatParc = nullptr, *m_cmbCriterio = nullptr;
    QLabel *m_lblCriterio3 = nullptr, *m_lblEncontradas = nullptr;
    QGroupBox *m_fraExpotar = nullptr;
    QListWidget *m_lstParcelas = nullptr, *m_lstSelecc = nullptr;
    QPushButton *m_cmdAdd = nullptr, *m_cmdAddTodos = nullptr, *m_cmdDel = nullptr, *m_cmdDelTodos = nullptr;
    QLabel *m_label2 = nullptr;
    QGroupBox *m_fraModo0 = nullptr;
    PanelFichas *m_fraModo1 = nullptr;
    QPushButton *m_cmdConfigEmail = nullptr, *m_cmdTerminar = nullptr, *m_cmdMultiExpVORN = nullptr;
    QCheckBox *m_chkClima = nullptr, *m_chkListasyMA = nullptr, *m_chkAgendayCE = nullptr;
    QGroupBox *m_fraModo2 = nullptr;
    QPushButton *m_cmdExpQuenaro = nullptr;
    QLabel *m_lblAvisoExpVORN = nullptr;
    QPushButton *m_cmdAyuda = nullptr, *m_cmdCancelar = nullptr, *m_cmdDummy = nullptr;
};
