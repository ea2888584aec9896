#pragma once

#include <QDialog>
#include <QString>

#include <array>

class BDatos;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;

// The bulk land-use assignment: searches the stored enclosures (by province
// and municipality, by farm holder, or all), and gives the marked ones a
// SIGPAC land use in every campaign, parcel and sub-enclosure.
class frmRecintMultUSO : public QDialog
{
    Q_OBJECT
public:
    explicit frmRecintMultUSO(QWidget *parent = nullptr);

    // The parcel database; the caller's, never closed here.
    BDatos *BD = nullptr;

    // AnioC is not used: the search covers every campaign. Returns 0.
    short Mostrar(short AnioC, const QString &DefNomProv, const QString &DefNomTerm);

    // Controls, for the program's tests.
    QRadioButton *optModo(int i) const { return m_optModo[size_t(i)]; }
    QComboBox *cmbProvincias() const { return m_cmbProvincias; }
    QComboBox *cmbTerminos() const { return m_cmbTerminos; }
    QComboBox *cmbExplotaciones() const { return m_cmbExplotaciones; }
    QComboBox *cmbUsos() const { return m_cmbUsos; }
    QTreeWidget *lvwRecintos() const { return m_lvwRecintos; }
    QPushButton *cmdMarcar() const { return m_cmdMarcar; }
    QPushButton *cmdDesmarcar() const { return m_cmdDesmarcar; }
    QPushButton *cmdAsignar() const { return m_cmdAsignar; }
    QPushButton *cmdSalir() const { return m_cmdSalir; }

private:
    void construye();
    void cambiaModo(int modo);
    void eligeProvincia();
    void eligeTermino();
    void eligeTitular();
    void busca();
    void marcaTodos(bool marca);
    void asigna();

    std::array<QRadioButton *, 4> m_optModo{};
    QStackedWidget *m_fraBusca = nullptr;
    QComboBox *m_cmbProvincias = nullptr;
    QComboBox *m_cmbTerminos = nullptr;
    QComboBox *m_cmbExplotaciones = nullptr;
    QTreeWidget *m_lvwRecintos = nullptr;
    QPushButton *m_cmdMarcar = nullptr;
    QPushButton *m_cmdDesmarcar = nullptr;
    QComboBox *m_cmbUsos = nullptr;
    QPushButton *m_cmdAsignar = nullptr;
    QPushButton *m_cmdSalir = nullptr;
    QProgressBar *m_prg = nullptr;

    int m_modo = 1;
    bool m_cargada = false;
    QString m_codProvincia, m_codTermino, m_titular;
};
