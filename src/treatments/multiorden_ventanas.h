#pragma once

#include "buscaordenes.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class BDatos;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;

// The list of the treatment order window (fraMultiOrden): the campaign,
// period and parcels to look in, the treatments found with their marks,
// and the preview, print, exit and help buttons, whose work the window
// does through the signals.
class MarcoMultiOrden : public QWidget
{
    Q_OBJECT
public:
    explicit MarcoMultiOrden(QWidget *padre = nullptr);

    BDatos *BD = nullptr;
    // The page kind the window shows (1 order, 3 treatment done).
    std::function<short()> ModoPagina;

    // Fills the lists for the campaign label, province and municipality
    // names and horticultural cycle given, and runs the first search.
    void Carga(const QString &Campania, const QString &DefNomProv, const QString &DefNomTerm, short CicloH);
    // Runs the search of the current mode again (a new page kind).
    void Busca();

    short Anio() const { return m_anio; }
    // The treatment of the selected row; false when none is selected.
    bool Seleccionada(OrdenEncontrada &Orden) const;
    // The marked treatments, in list order.
    std::vector<OrdenEncontrada> Marcadas() const;

    QComboBox *cmbAnios() const { return m_cmbAnios; }
    QComboBox *cmbCiclo() const { return m_cmbCiclo; }
    QDateEdit *DTP(int i) const { return m_dtp[size_t(i)]; }
    QCheckBox *chkd7() const { return m_chkd7; }
    QLabel *lblTotDias() const { return m_lblTotDias; }
    QRadioButton *optModoBusca(int i) const { return m_optModoBusca[size_t(i)]; }
    QComboBox *cmbProvincias() const { return m_cmbProvincias; }
    QComboBox *cmbTerminos() const { return m_cmbTerminos; }
    QComboBox *cmbDatParc() const { return m_cmbDatParc; }
    QComboBox *cmbValorDParc() const { return m_cmbValorDParc; }
    QPushButton *cmdSelParc(int i) const { return m_cmdSelParc[size_t(i)]; }
    QLabel *lblNumParc() const { return m_lblNumParc; }
    QTreeWidget *lvwParcelas() const { return m_lvwParcelas; }
    QPushButton *cmdVistaPrevImp() const { return m_cmdVistaPrevImp; }
    QPushButton *cmdAceptarImp() const { return m_cmdAceptarImp; }
    QPushButton *cmdCancelarImp() const { return m_cmdCancelarImp; }
    QPushButton *cmdHlp() const { return m_cmdHlp; }

signals:
    void vistaPreviaPedida();
    void impresionPedida();
    void salidaPedida();

private:
    void eligeCampania();
    void cambiaFecha(int i);
    void eligeModo(int modo);
    void eligeProvincia();
    void eligeTermino();
    void eligeDato();
    void eligeValor();
    void buscaModo();
    void muestraTotalDias();
    void vacia();

    bool m_cargando = false;
    short m_anio = 0;
    short m_modo = 1;
    QString m_codProvincia, m_codTermino, m_columna, m_valor;
    bool m_horticolas = false;
    std::vector<OrdenEncontrada> m_filas;

    QComboBox *m_cmbAnios = nullptr;
    QLabel *m_txtCiclo = nullptr;
    QComboBox *m_cmbCiclo = nullptr;
    std::array<QDateEdit *, 3> m_dtp{};
    QCheckBox *m_chkd7 = nullptr;
    QLabel *m_lblTotDias = nullptr;
    std::array<QRadioButton *, 4> m_optModoBusca{};
    QStackedWidget *m_fraModoBusca = nullptr;
    QComboBox *m_cmbProvincias = nullptr;
    QComboBox *m_cmbTerminos = nullptr;
    QComboBox *m_cmbDatParc = nullptr;
    QComboBox *m_cmbValorDParc = nullptr;
    std::array<QPushButton *, 2> m_cmdSelParc{};
    QLabel *m_lblNumParc = nullptr;
    QTreeWidget *m_lvwParcelas = nullptr;
    QPushButton *m_cmdVistaPrevImp = nullptr;
    QPushButton *m_cmdAceptarImp = nullptr;
    QPushButton *m_cmdCancelarImp = nullptr;
    QPushButton *m_cmdHlp = nullptr;
};
