#pragma once

#include <QDialog>
#include <QString>

#include <array>

class BDatos;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

// "Nueva explotación": builds a new farm-notebook code from an operator of
// the campaign, the campaign and the farm (its holder's tax number or an
// order number) and creates the notebook.
class frmNewCE : public QDialog
{
    Q_OBJECT
public:
    explicit frmNewCE(QWidget *parent = nullptr);

    // The parcel database written; the caller's, never closed here.
    BDatos *BD = nullptr;

    // AnioC the campaign proposed (0 the current one). CodActCE: in, an
    // operator code + "-----" to preset that operator; out, the code made.
    // 1 created, 0 closed, -99 a new operator was asked for.
    short Mostrar(short AnioC, QString &CodActCE);

    // Controls, for the program's tests.
    QComboBox *cmbOPI() const { return m_cmbOPI; }
    QToolButton *cmdNewOPI() const { return m_cmdNewOPI; }
    QLineEdit *txtCampania() const { return m_txtCampania; }
    QToolButton *cmdAtras() const { return m_cmdAtras; }
    QToolButton *cmdAvance() const { return m_cmdAvance; }
    QLineEdit *txtTitular() const { return m_txtTitular; }
    QLineEdit *txtCifNifTit() const { return m_txtCifNifTit; }
    QTreeWidget *lvwListaDPAg() const { return m_lvwLista; }
    QCheckBox *chkModoCE() const { return m_chkModoCE; }
    QLineEdit *txtCod(int i) const { return m_txtCod[size_t(i)]; }
    QLabel *lblTipoCodCE() const { return m_lblTipoCodCE; }
    QLabel *lblHlp() const { return m_lblHlp; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void construye();
    void cambiaCampania();
    void cambiaAnio(int paso);
    void modoCodigo();
    void muestraTitulares();
    void eligeTitular();
    void tomaTitular(const QString &nombre, const QString &cif);
    void aceptar();

    QLabel *m_label1 = nullptr;
    QComboBox *m_cmbOPI = nullptr;
    QLabel *m_lblnp = nullptr;
    QToolButton *m_cmdNewOPI = nullptr;
    QLineEdit *m_txtCampania = nullptr;
    QToolButton *m_cmdAtras = nullptr;
    QToolButton *m_cmdAvance = nullptr;
    QFrame *m_fraCodigo = nullptr;
    QLineEdit *m_txtTitular = nullptr;
    QTreeWidget *m_lvwLista = nullptr;
    QLineEdit *m_txtCifNifTit = nullptr;
    QCheckBox *m_chkModoCE = nullptr;
    QLabel *m_label9 = nullptr;
    std::array<QLineEdit *, 3> m_txtCod{};
    QLabel *m_lblTipoCodCE = nullptr;
    QLabel *m_lblHlp = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;

    short m_resultado = 0;
    QString m_codigo;
};
