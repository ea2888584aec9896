#pragma once

#include <QDialog>

#include <array>
#include <functional>

class ControlGrafico;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
struct FondoGrafico;
struct FuenteGrafico;

// " Propiedades de la Gráfica": the style of a chart edited on a preview of
// its own, tab by tab ("Gráfica", "Título", "Leyenda", "Escala", "Nota de
// pié"); "Aceptar" copies the preview's style into the caller's chart.
class frmGraf2Prop : public QDialog
{
    Q_OBJECT
public:
    explicit frmGraf2Prop(QWidget *padre = nullptr);

    // Edits the style of mscRes, whose chart mode (1 to 5) is TipoChart,
    // starting at tab NoFichaIni (1 to 5). Returns 1 accepted (mscRes
    // restyled and redrawn, TipoChart the chosen mode), 0 cancelled, -1
    // closed without applying; only 1 changes anything.
    short Mostrar(ControlGrafico &mscRes, short &TipoChart, short NoFichaIni);

    // Controls, for the program's tests (indices as the window's arrays).
    ControlGrafico *msc1() const { return m_msc1; }
    QTabBar *TabStrip1() const { return m_tabs; }
    QGroupBox *fraProp(int n) const { return m_fra[size_t(n)]; }
    QComboBox *cmbEstiloChart() const { return m_cmbEstiloChart; }
    QComboBox *cmbBorde(int i) const { return m_cmbBorde[size_t(i)]; }
    QComboBox *cmbDivisiones() const { return m_cmbDivisiones; }
    QPushButton *cmdColorFondo(int i) const { return m_cmdColorFondo[size_t(i)]; }
    QPushButton *cmdColorBorde(int i) const { return m_cmdColorBorde[size_t(i)]; }
    QPushButton *cmdSombraColor(int i) const { return m_cmdSombraColor[size_t(i)]; }
    QPushButton *cmdFuenteColor(int i) const { return m_cmdFuenteColor[size_t(i)]; }
    QPushButton *cmdTituloFont(int i) const { return m_cmdTituloFont[size_t(i)]; }
    QRadioButton *optSombra(int k) const { return m_optSombra[size_t(k)]; }
    QRadioButton *optTColorInt(int k) const { return m_optTColorInt[size_t(k)]; }
    QLineEdit *txtEscala() const { return m_txtEscala; }
    QLabel *lblHlp() const { return m_lblHlp; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }
    short Resultado() const { return m_resultado; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void construyeGrafica(QGroupBox *f);
    void construyeElemento(QGroupBox *f, int i);
    void construyeEscala(QGroupBox *f);
    QGroupBox *grupoBorde(QWidget *padre, int i);
    QGroupBox *grupoSombra(QWidget *padre, int i);
    void copiaEntrada();
    void cambiaFicha(int t);
    void eligeModo(int posicion);
    void ponOpcion(QRadioButton *b, bool tColorInt, int k);
    void tColorInt(int k);
    void sombra(int k);
    void colorDe(std::function<void(const QColor &)> pon);
    void fuente(int i);
    void aceptar();

    FondoGrafico &fondo(int i);
    FuenteGrafico &letra(int i);

    ControlGrafico *m_msc1 = nullptr;
    ControlGrafico *m_mscRes = nullptr;
    short m_resultado = -1;
    short m_tipoChart = 1;
    short m_noFichaIni = 1;
    short m_fichaActual = 0;

    QTabBar *m_tabs = nullptr;
    std::array<QGroupBox *, 6> m_fra{};
    QComboBox *m_cmbEstiloChart = nullptr;
    QComboBox *m_cmbDivisiones = nullptr;
    std::array<QComboBox *, 6> m_cmbBorde{};
    std::array<QPushButton *, 12> m_cmdColorFondo{};
    std::array<QPushButton *, 6> m_cmdColorBorde{};
    std::array<QPushButton *, 6> m_cmdSombraColor{};
    std::array<QPushButton *, 6> m_cmdFuenteColor{};
    std::array<QPushButton *, 6> m_cmdTituloFont{};
    std::array<QRadioButton *, 8> m_optSombra{};
    std::array<QRadioButton *, 8> m_optTColorInt{};
    QLineEdit *m_txtEscala = nullptr;
    QLabel *m_lblHlp = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
    QPushButton *m_cmdAyuda = nullptr;
    QPushButton *m_cmdDummy = nullptr;
};
