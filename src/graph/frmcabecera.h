#pragma once

#include "graph/registrosgrafica.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The header editor of the seasonal graph: the three header lines (text,
// colour, justification, font) and the header height, shown as they will
// be drawn, kept in header files.
class frmCabecera : public QDialog
{
    Q_OBJECT
public:
    explicit frmCabecera(QWidget *parent = nullptr);

    // Edits copies of the lines: 1 accepted (lines and height written
    // back), 0 cancelled (nothing touched).
    short Edita_Cabecera(short &Anchura, Cabecera &Tit1, Cabecera &Tit2, Cabecera &Tit3);

    // What the editor holds, for its checks.
    const std::array<Cabecera, 3> &Lineas() const { return m_lineas; }
    short Altura() const;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void construye();
    void redibuja();
    void cambiaAltura(short paso);
    void eligeLinea();
    void justifica(short j);
    void color();
    void fuente();
    void borra();
    void salir();
    void abrir();
    void guardar();
    Cabecera &actual() { return m_lineas[m_linea - 1]; }

    std::array<Cabecera, 3> m_lineas{};
    short m_linea = 1;
    bool m_eligiendo = false;

    QLabel *m_pctTitulo = nullptr;
    QComboBox *m_cmbTitulos = nullptr;
    QLineEdit *m_txtTitulo = nullptr;
    std::array<QRadioButton *, 3> m_optJust{};
};
