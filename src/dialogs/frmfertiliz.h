#pragma once

#include <QDialog>
#include <QString>

#include <array>

class clProducto;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// "Fertilización: Riqueza": the dose and unit of a fertiliser line, its
// N-P-K richness with the fertiliser units worked out from it, the richness
// of ten other elements and the fertigation data. Works on the line only.
class frmFertiliz : public QDialog
{
    Q_OBJECT
public:
    explicit frmFertiliz(QWidget *padre = nullptr);

    // Edits slots 6 to 9 and 14 to 19 of auxFertili. FRiego is the line's way
    // of application: beginning with "FERTIR" ticks fertigation, "---" hides
    // it. 1 accepted: the slots written (slot 2 and FRiego become
    // "Fertirriego" with fertigation ticked); 0 nothing changed.
    short Mostrar2(clProducto &auxFertili, QString &FRiego);

    QLineEdit *txtDosis() const { return m_dosis; }
    QComboBox *cmbUids() const { return m_unidades; }
    QLineEdit *txtNPKoo(int i) const { return m_npk[size_t(i)]; }
    QLabel *lblNPKuf(int i) const { return m_uf[size_t(i)]; }
    QLineEdit *txtMicro(int i) const { return m_micro[size_t(i)]; }
    QLabel *lblMicro(int i) const { return m_lblMicro[size_t(i)]; }
    QCheckBox *optFertirrig() const { return m_fertirrig; }
    QFrame *fraFertirrig() const { return m_fraFertirrig; }
    QLineEdit *txtDensidad() const { return m_densidad; }
    QLineEdit *txtAbonoAplic() const { return m_abonoAplic; }
    QPushButton *cmdAceptar() const { return m_aceptar; }
    QPushButton *cmdCancelar() const { return m_cancelar; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void reject() override;

private:
    void construye();
    void cambiaDosis();
    void cambiaPorcentaje(int i);
    void recalculaUnidad(int i);
    bool acepta();

    short m_estado = -1;
    // Slots 1 to 20 as they came in and as acceptance leaves them.
    std::array<QString, 21> m_datos;
    QString m_riego;

    QLineEdit *m_dosis = nullptr;
    QComboBox *m_unidades = nullptr;
    std::array<QLineEdit *, 4> m_npk{};
    std::array<QLabel *, 4> m_uf{};
    std::array<QLineEdit *, 11> m_micro{};
    std::array<QLabel *, 11> m_lblMicro{};
    QCheckBox *m_fertirrig = nullptr;
    QFrame *m_fraFertirrig = nullptr;
    QLineEdit *m_densidad = nullptr, *m_abonoAplic = nullptr;
    QPushButton *m_aceptar = nullptr, *m_cancelar = nullptr;
};
