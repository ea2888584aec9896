#pragma once

#include <QDialog>
#include <QString>

#include <array>

class BDatos;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

// " Nueva campaña Operador": opens a campaign of an operator (its
// certification body and API flag; for a grower group its technical
// service) or edits one.
class frmNewOPIanio2 : public QDialog
{
    Q_OBJECT
public:
    explicit frmNewOPIanio2(QWidget *parent = nullptr);

    // The parcel database written; the caller's, never closed here.
    BDatos *BD = nullptr;

    // Modo 1 new campaign (AnioC proposed), 2 edit campaign AnioC. Ecc and
    // CodAPI: in, the campaign's stored values; out, what was saved (an
    // operator's). The year saved; 0 when nothing was, or in mode 2 when Ecc
    // and CodAPI come back as given.
    short Mostrar(const QString &CodOPI, const QString &NomOPI, short AnioC, QString &Ecc, QString &CodAPI, int Modo);

    // Controls, for the program's tests.
    QLineEdit *txtCampania() const { return m_txtCampania; }
    QToolButton *cmdAtras() const { return m_cmdAtras; }
    QToolButton *cmdAvance() const { return m_cmdAvance; }
    QComboBox *cmbEcc() const { return m_cmbEcc; }
    QCheckBox *chkEsAPI() const { return m_chkEsAPI; }
    QGroupBox *fraVADAD() const { return m_fraVADAD; }
    QLineEdit *txtServTecnico(int i) const { return m_txtServ[size_t(i)]; }
    QRadioButton *optTipoST(int i) const { return m_optTipoST[size_t(i)]; }
    QListWidget *lstPar() const { return m_lstPar; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void construye();
    void llenaEcc();
    void cambiaAnio(int paso);
    void eligeServicio(int opcion);
    void abreLista(int caja);
    void eligeDeLista();
    void aceptar();

    QLabel *m_label1 = nullptr;
    QLabel *m_lblNomOPI = nullptr;
    QLabel *m_lblCodOPI = nullptr;
    QLineEdit *m_txtCampania = nullptr;
    QToolButton *m_cmdAtras = nullptr;
    QToolButton *m_cmdAvance = nullptr;
    QGroupBox *m_fraECCyAPI = nullptr;
    QComboBox *m_cmbEcc = nullptr;
    QToolButton *m_cmdNewECI = nullptr;
    QCheckBox *m_chkEsAPI = nullptr;
    QGroupBox *m_fraVADAD = nullptr;
    std::array<QLineEdit *, 3> m_txtServ{};
    std::array<QRadioButton *, 4> m_optTipoST{};
    QLabel *m_label3 = nullptr;
    QListWidget *m_lstPar = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;

    QString m_codOPI;
    short m_resultado = 0;
    int m_modo = 1;
    int m_caja = 0;
    QString *m_ecc = nullptr;
    QString *m_codAPI = nullptr;
};
