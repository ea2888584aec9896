/*
 * Declares a dialog that receives a parcel's codes and year through Mostrar and hands out its date
 * pickers, labels and period values by index. BD starts null, and neither the constructor nor
 * Mostrar takes a value for it. The widget arrays hold null pointers at first, so an accessor can
 * return null before they are filled.
 */
#pragma once

#include <QDialog>
#include <QString>

#include <array>

class BDatos;
class QDateEdit;
class QLabel;
class QPushButton;

// "Totales por operaciones": water, fertiliser units, treatments and product
// lines of a parcel over a period.
class frmTotalOpc : public QDialog
{
    Q_OBJECT
public:
    explicit frmTotalOpc(QWidget *parent = nullptr);

    BDatos *BD = nullptr;

    void Mostrar(const QString &FullIdParcela, const QString &CodProvincia, const QString &CodTermino, short AnioC,
                 const QString &CodParcela);

    // Pickers and periods are numbered 1 and 2, the labels 0 to 9. Any other index makes at()
    // throw, including 0 here, because -1 becomes a huge size_t.
    QDateEdit *DTP1(int i) const { return m_dtp.at(size_t(i - 1)); }
    QLabel *lblTit(int i) const { return m_tit.at(size_t(i)); }
    QLabel *lblValor(int i) const { return m_valor.at(size_t(i)); }
    QLabel *lblNoOpcs(int i) const { return m_cuenta.at(size_t(i)); }
    QLabel *lbl1() const { return m_lbl1; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }
    int Periodo(int i) const { return m_periodo.at(size_t(i - 1)); }

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void CompruebaPeriodo(int i);
    void Calcula();

    std::array<QDateEdit *, 2> m_dtp{};
    std::array<QLabel *, 10> m_tit{};
    std::array<QLabel *, 10> m_valor{};
    std::array<QLabel *, 10> m_cuenta{};
    QLabel *m_lbl1 = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
    QPushButton *m_cmdAyuda = nullptr;
    std::array<int, 2> m_periodo{};
    QString m_titulo, m_prov, m_term, m_parc;
    short m_anio = 0;
};
