#pragma once

#include <QDialog>

#include <array>

class BDatos;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// How one operation icon of the seasonal graph looks: its picture, its
// height on the graph and its caption.
class frmGOpc : public QDialog
{
    Q_OBJECT
public:
    explicit frmGOpc(QWidget *parent = nullptr);

    BDatos *BD = nullptr;

    // 1 accepted (the four last arguments then hold the dialog's values), 0
    // otherwise (left alone).
    short Mostrar(short NumIco, QString &icopath, short &IcoPosicion, short &TextPosicion, QString &IcoText);

private:
    void muestraIconoOpc(const QString &ruta);
    void colocaTextoIcono(short pos);

    short m_numIco = 1;
    QString m_ruta;
    short m_textPos = 0;
    QLabel *m_imgOpc = nullptr;
    QLineEdit *m_txtIcoText = nullptr;
    std::array<QRadioButton *, 3> m_optPos{};
    QComboBox *m_cmbPosicion = nullptr;
};
