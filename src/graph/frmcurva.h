#pragma once

#include "graph/registrosgrafica.h"

#include <QDialog>

#include <array>

class BDatos;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

// Edits one curve of the seasonal graph on working copies: legend, colour,
// thickness, dash, kind and bars, scale, plain or accumulated, and its place
// in the drawing order.
class frmCurva : public QDialog
{
    Q_OBJECT
public:
    explicit frmCurva(QWidget *parent = nullptr);

    BDatos *BD = nullptr;

    // 0 not editable or cancelled, 1 accepted (NoCurva the place chosen),
    // 2 delete; with 1 and 2 the edited fields are written into Cur.
    short Edita_Curva(Curva &Cur, short &NoCurva, short MaxCurvas);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void leeCurva();
    void muestraCurva();
    void eligeColor();
    void eligeGrosor(short i);
    void eligeTrazo(short i);
    void eligeTipo(short i);
    void eligeRelleno(short i);
    void acumulacion(bool Acumulada, bool Reinicia);
    void reiniciaUmbral();
    void eligeFecha();
    void escala(int i);
    short validaCurva();
    void acepta();
    QString inicioCampania() const;

    const Curva *m_cur = nullptr;
    short m_noCurva = 1;
    short m_maxCurvas = 1;
    QString m_leyenda;
    short m_tipoGraf = 0;
    int m_color = 0;
    short m_grosor = 1;
    short m_trazo = 0;
    short m_relleno = 0;
    short m_posic = 0;
    std::array<float, 4> m_escala{};
    float m_umbral = 0;
    short m_diaIniAcum = 0;
    QString m_fechaIniAcum;
    bool m_acumulada = false;
    short m_resultado = 0;

    QLineEdit *m_txtLeyenda = nullptr;
    QPushButton *m_color1 = nullptr;
    QToolButton *m_grosores = nullptr;
    QToolButton *m_tramas = nullptr;
    QToolButton *m_tipos = nullptr;
    QToolButton *m_rellenos = nullptr;
    QLabel *m_lblTrazo = nullptr;
    QFrame *m_fraOpcBarras = nullptr;
    QComboBox *m_cmbPosicion = nullptr;
    std::array<QRadioButton *, 2> m_optUmbral{};
    QFrame *m_fraOpcAum = nullptr;
    QLineEdit *m_txtUmbral = nullptr;
    QLineEdit *m_txtDiaIniAc = nullptr;
    std::array<QLineEdit *, 4> m_txtEscala{};
    QSpinBox *m_posCurva = nullptr;
};
