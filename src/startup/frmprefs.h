#pragma once

#include <QDialog>

#include <array>

class BDatos;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QFrame;
class QGroupBox;

// "Opciones": the parcel list mode, the products offered and the database
// opened at start, for the open crop (settings of section NomCultivo).
class frmPrefs : public QDialog
{
    Q_OBJECT
public:
    explicit frmPrefs(QWidget *padre = nullptr);

    // The caller's parcel database; not read.
    BDatos *BD = nullptr;

    // Shows the dialog modally. 1 accepted (ModoListadoParcelas,
    // FiltroSoloPPI, AbrirBDRecordada and their settings updated), 0
    // cancelled.
    short Nuevas_Prefs();

    // Controls, for tests.
    QTabBar *Pestanas() const { return TabPrefs; }
    QRadioButton *OpcionLista(int i) const { return optListParc[size_t(i)]; }
    QRadioButton *OpcionSoloPPI(int i) const { return optSoloPPI[size_t(i)]; }
    QRadioButton *OpcionBD(int i) const { return optBD[size_t(i)]; }
    QLineEdit *Localizacion() const { return txtLocalizacion; }
    QPushButton *BotonLocalizar() const { return cmdLocalizar; }
    QPushButton *BotonAceptar() const { return cmdAceptar; }
    QPushButton *BotonCancelar() const { return cmdCancelar; }
    QFrame *Pagina(int i) const { return fraPrefs[size_t(i)]; }
    QGroupBox *MarcoLocalizacion() const { return Frame1; }
    QLabel *Explicacion(int i) const { return i == 2 ? lbl2 : lbl3; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void ajustaPaginas();
    void muestraValores();
    void cambiaPagina(int pestana);
    void eligeBD(int i);
    void localiza();
    void acepta();

    short m_modoLista = 2;
    bool m_soloPPI = false;
    bool m_bdRecordada = false;
    QString m_carpeta;
    int m_pagina = 1;
    short m_resultado = 0;

    QTabBar *TabPrefs = nullptr;
    std::array<QFrame *, 4> fraPrefs{};
    std::array<QRadioButton *, 5> optListParc{};
    std::array<QRadioButton *, 3> optSoloPPI{};
    std::array<QRadioButton *, 3> optBD{};
    QLabel *Label2 = nullptr;
    QLabel *lbl2 = nullptr;
    QLabel *lbl3 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QLineEdit *txtLocalizacion = nullptr;
    QPushButton *cmdLocalizar = nullptr;
    QPushButton *cmdAceptar = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QPushButton *cmdAyuda = nullptr;
    QPushButton *cmdDummy = nullptr;
};
