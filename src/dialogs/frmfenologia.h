#pragma once

#include <QDialog>
#include <QString>

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// "Estado fenológico": the stages present in a sampling and the dominant
// one, edited as a phenology text (one character per stage).
class frmFenologia : public QDialog
{
    Q_OBJECT
public:
    explicit frmFenologia(QWidget *parent = nullptr);

    // Modo "VORN" makes the dominant stage compulsory. Returns 1 after
    // "Aceptar" with EstadoF replaced; 0 otherwise, EstadoF untouched.
    short Mostrar(const QString &Modo, QString &EstadoF);

    QComboBox *cmbEstados() const { return m_cmbEstados; }
    // The box of stage n (1-based), nullptr when there is none.
    QCheckBox *chkEstado(int n) const;
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    bool Carga();
    std::vector<bool> Marcas() const;
    void PonMarcas(const std::vector<bool> &marcas);
    void RellenaIntervalo();
    bool Acepta();

    QGroupBox *m_frame1 = nullptr;
    QComboBox *m_cmbEstados = nullptr;
    QGroupBox *m_fraPres = nullptr;
    std::vector<QCheckBox *> m_chkEstado;
    QLabel *m_label1 = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
    QString m_modo;
    QString m_valor;
    short m_resultado = 0;
    bool m_cambiado = false;
};
