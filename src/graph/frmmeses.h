#pragma once

#include <QDialog>

#include <array>

class QPushButton;
class QRadioButton;

// The months of the campaign the seasonal graph shows: a first and a last
// position 1 to 12 (1 the month the campaign starts in).
class frmMeses : public QDialog
{
    Q_OBJECT
public:
    explicit frmMeses(QWidget *parent = nullptr);

    // 1 when a range was accepted (both arguments then hold it), 0 otherwise
    // (both left alone).
    short Entra_Meses(short &Mesini, short &Mesfin);

private:
    void mesInicial(short i);
    void mesFinal(short i);
    void habilitaMesesFin();
    void acepta(short ini, short fin);

    short m_ini = 1;
    short m_fin = 12;
    short m_resultado = 0;
    std::array<QPushButton *, 13> m_mes{};
    std::array<QRadioButton *, 13> m_opIni{};
    std::array<QRadioButton *, 13> m_opFin{};
    QPushButton *m_aceptar = nullptr;
};
