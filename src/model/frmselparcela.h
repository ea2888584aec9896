#pragma once

#include "buscadorparcelas.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QString>


class BDatos;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// "Selección de parcelas": finds the parcel-campaigns of the open parcel
// database that match one criterion (a parcel datum, an operation datum or
// a province, in a campaign and, in the vegetable crop, a cycle), lists
// them, and lets the user pick one, mark the group or print the list.
class frmSelParcela : public QDialog
{
    Q_OBJECT
public:
    explicit frmSelParcela(QWidget *parent = nullptr);

    // The caller's parcel database: the queries and marks run on it.
    BDatos *BDs = nullptr;

    // valor: the province to preselect on tab 3; Campaña: the campaign to
    // preselect; Modo "COMPLETO", "NORMAL" or "NORMAL2"; Ciclo the cycle
    // position to preselect. Returns 0 (nothing chosen; the outputs stay
    // untouched), 1 a parcel chosen, 2 chosen and the group marked, 99 a
    // full-mode print asked for. Above 0, Prov, Term, Ciclo and (1, 2)
    // Campaña and NomParc get the chosen row's province, municipality,
    // campaign and label; for 99 Prov and Term get the criterion's
    // description and the count text.
    short Mostrar(const QString &valor, QString &Campaña, QString &Prov, QString &Term, QString &NomParc,
                  const QString &Modo, short &Ciclo);

    // The print title of a tab's criterion; "" on any error.
    QString DescripcionCriterio(int pestana) const;

    // Controls, for the tests that drive the window.
    QTabWidget *TabStrip1() const { return m_tabs; }
    QComboBox *cmbDatParc() const { return m_cmbDatParc; }
    QComboBox *cmbValorDParc() const { return m_cmbValorDParc; }
    QComboBox *cmbOpc() const { return m_cmbOpc; }
    QComboBox *cmbDatOpc() const { return m_cmbDatOpc; }
    QComboBox *cmbValorDOpc() const { return m_cmbValorDOpc; }
    QComboBox *cmbProvincias() const { return m_cmbProvincias; }
    QComboBox *cmbAñoC() const { return m_cmbAñoC; }
    QComboBox *cmbCiclo() const { return m_cmbCiclo; }
    QTreeWidget *lvwParcelas() const { return m_lvwParcelas; }
    QLabel *lblTotal() const { return m_lblTotal; }
    QLabel *lblDescSeleccion() const { return m_lblDescSeleccion; }
    QLabel *lblHlpImp() const { return m_lblHlpImp; }
    QCheckBox *chkMarcar() const { return m_chkMarcar; }
    QPushButton *cmdSinDato() const { return m_cmdSinDato; }
    QPushButton *cmdSinOPC() const { return m_cmdSinOPC; }
    QPushButton *cmdSinDatoOPC() const { return m_cmdSinDatoOPC; }
    QPushButton *cmdImprimir() const { return m_cmdImprimir; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }
    QPushButton *cmdAyuda() const { return m_cmdAyuda; }
    const BuscadorParcelas &Motor() const { return m_motor; }

    void done(int r) override;

private:
    void construye();
    void carga();
    void activa();
    void busca(const QString &campo, const QString &valor);
    void eligeCampania();
    void cambiaPestana(int indice);
    void eligeDatoParcela();
    void eligeValorParcela();
    void sinDato(QComboBox *valores);
    void eligeOperacion();
    void LlenaDatosOperacion(const QString &tipo);
    void eligeDatoOperacion();
    void eligeValorOperacion();
    void sinOperacion();
    void buscaProvincia();
    void eligeCiclo();
    void ordena(int columna);
    void dobleClic(bool sobreFila);
    void aceptar();
    void cancelar();
    void imprimir();
    void guardaCriterios();
    QString finCiclo() const;
    static bool horticolas();

    BuscadorParcelas m_motor;
    QHash<QString, QIcon> m_imagenes;  // crop pictures "c0" to "c22"
    short m_resultado = 0;
    QString m_modo;
    short m_columnaOrden = 0;
    QString m_valor;
    QString m_campania;
    short m_ciclo = 0;
    QString m_prov;
    QString m_term;
    QString m_nomParc;

    QTabWidget *m_tabs = nullptr;
    QGroupBox *m_fraCriterio[4] = {};
    QComboBox *m_cmbDatParc = nullptr;
    QComboBox *m_cmbValorDParc = nullptr;
    QComboBox *m_cmbOpc = nullptr;
    QComboBox *m_cmbDatOpc = nullptr;
    QComboBox *m_cmbValorDOpc = nullptr;
    QComboBox *m_cmbProvincias = nullptr;
    QComboBox *m_cmbAñoC = nullptr;
    QComboBox *m_cmbCiclo = nullptr;
    QLabel *m_lblCiclo = nullptr;
    QTreeWidget *m_lvwParcelas = nullptr;
    QLabel *m_lblTotal = nullptr;
    QLabel *m_lblDescSeleccion = nullptr;
    QLabel *m_lblHlpImp = nullptr;
    QCheckBox *m_chkMarcar = nullptr;
    QPushButton *m_cmdSinDato = nullptr;
    QPushButton *m_cmdSinOPC = nullptr;
    QPushButton *m_cmdSinDatoOPC = nullptr;
    QPushButton *m_cmdImprimir = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
    QPushButton *m_cmdAyuda = nullptr;
    QPushButton *m_cmdDummy = nullptr;
};
