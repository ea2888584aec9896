#pragma once

#include "graph/opcionesgrafica.h"

#include <QDialog>

#include <array>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The look of the seasonal graph: borders, background, grid, default legend,
// footer and fonts, edited on copies of the options in force.
class frmGPrefs : public QDialog
{
    Q_OBJECT
public:
    explicit frmGPrefs(QWidget *parent = nullptr);

    // 1 accepted: the options are in force and the stored ones saved; 0
    // otherwise, and nothing changed.
    short Mostrar();

private:
    void muestraPrefs();
    void prefBool(int i, bool marcada);
    void muestraBordes();
    void eligeColor(short i);
    void usaColor();
    void usaImagen();
    void habilitaFondoColor(bool color);
    // The preview's background; true when a picture was painted.
    bool pintaFondo();
    void seleccionaImagen();
    void muestraFuente();
    // The font dialog on F; true when a font was chosen.
    bool eligeFuente(Fuente &F);
    void colorPie();
    void muestraPie();
    void aplica();

    OpcionesGrafica m_o;
    bool m_usaImagen = false;
    int m_fuenteElegida = 1;

    QTabWidget *m_tab = nullptr;
    std::array<QCheckBox *, 9> m_chkPrefBoolG{};
    std::array<QCheckBox *, 5> m_chkGLeyen{};
    QCheckBox *m_chkLinHori = nullptr;
    QCheckBox *m_chkLinVert = nullptr;
    std::array<QRadioButton *, 2> m_optFondo{};
    std::array<QRadioButton *, 16> m_optColor{};
    QPushButton *m_cmdSelImagen = nullptr;
    QLabel *m_pctFondo = nullptr;
    QLabel *m_lblCabecera = nullptr;
    QLabel *m_lblGrafica = nullptr;
    QLabel *m_lblLeyenda = nullptr;
    QGroupBox *m_frame3 = nullptr;
    QLineEdit *m_txtPieGraf = nullptr;
    QLabel *m_lblMuestraPie = nullptr;
    QComboBox *m_cmbDestinoFont = nullptr;
    QLabel *m_lblMuestra = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
};
