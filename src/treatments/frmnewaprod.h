#pragma once

#include "clproducto.h"
#include "entradaproducto.h"

#include <QDialog>
#include <QString>

#include <array>

class BDatos;
class ListaMemoria;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// "Entrada de Productos": one line of a treatment. Product mode (lines
// "TRATFP1" to "TRATFP4") shows fixed boxes 1 to 15 and takes the
// commercial product from the register with its authorisations and
// integrated-production uses; fertiliser mode ("FERTILI") lays its boxes out
// from the description rows. Clicking a box opens the pick list or dialog
// its entry kind asks for. Nothing is written to a database.
class frmNewAProd : public QDialog
{
    Q_OBJECT
public:
    explicit frmNewAProd(QWidget *padre = nullptr);

    BDatos *BD = nullptr;  // the parcel database

    // Edits Producto (its pTipoMuest set by the caller; Modo 1 new, 2 edit).
    // CodPT and AnioC serve the delivery-note pick. 1 saved, with the boxes
    // written into Producto; 0 not saved, Producto unchanged.
    short Mostrar(clProducto &Producto, int &Modo, const QString &CodPT, short AnioC);

    QLineEdit *txtDProd(int n) const { return m_prod[size_t(n)]; }
    QLineEdit *txtDFert(int n) const { return m_fert[size_t(n)]; }
    QLabel *lblDFert(int n) const { return m_lblFert[size_t(n)]; }
    QLabel *lblEtiProd(int n) const { return n == 9 ? m_eti9 : m_eti10; }
    QListWidget *lstOpc() const { return m_lstOpc; }
    QPushButton *cmdSalir(int i) const { return m_salir[size_t(i)]; }
    QPushButton *cmdNewProducto() const { return m_newProducto; }
    QLabel *lblTipoP() const { return m_tipoP; }
    QLabel *lblWarning() const { return m_warning; }
    QFrame *fraProducto(int i) const { return m_fra[size_t(i)]; }
    QGroupBox *fraModoProd() const { return m_fraModo; }
    QRadioButton *optModoProd(int i) const { return m_opt[size_t(i)]; }
    QFrame *fraFiltroMA() const { return m_fraFiltro; }
    QCheckBox *chkFiltraMA() const { return m_chkFiltra; }
    QComboBox *cmbMA() const { return m_cmbMA; }
    QLabel *lblFiltrando() const { return m_filtrando; }
    QFrame *pctRestricc() const { return m_panel; }
    QFrame *fraDetallUsos() const { return m_fraUsos; }
    QFrame *fraEnlacesMAenPI() const { return m_fraEnlaces; }
    QTreeWidget *lvwMAenPI() const { return m_lvwUsos; }
    QTreeWidget *lvwRestricc() const { return m_lvwRestr; }
    QLabel *lblLinkRegistro() const { return m_linkRegistro; }
    QLabel *lblLinkVORN(int i) const { return m_linkVORN[size_t(i)]; }
    QLabel *imgBomb(int i) const { return m_signo[size_t(i)]; }
    // The panel's labels by name ("lblNoReg", "lblAutorizPI", …).
    QLabel *EtiquetaPanel(const QString &nombre) const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void changeEvent(QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;
    void reject() override;

private:
    void construye();
    void construyePanel();
    void configura();
    void disponeFertilizante();
    void llenaCajas();
    void modoPorDefecto();
    void pulsaProducto(int n);
    void pulsaFertilizante(int n);
    bool llenaLista(ListaEntrada lista, int dato, QLineEdit *caja);
    void ponEntradas(const ListaMemoria &Entradas);
    int modoSeleccion() const;
    void muestraLista(QLineEdit *caja, bool registro);
    void listaRegistro();
    void actualizaPanel();
    void eligeEnLista();
    void eligeProducto();
    void anadeValorLista();
    void riqueza();
    void llenaMaterias();
    void ocultaListas();
    bool guarda();
    void anotaSeleccion();
    QLineEdit *caja(int n) const;
    QString texto(int n) const;
    void fija(int n, const QString &valor);
    std::array<QString, 21> textos() const;

    clProducto m_linea;
    ModoLinea m_modo = ModoLinea::Ninguno;
    QString m_codTipo, m_reglamento, m_codPT;
    short m_anioC = 0;
    DisenoEntrada m_diseno;
    int m_caja = 0;
    long m_tipoActual = 0;
    int m_datoLista = 0;
    clProdComercial m_registro;
    short m_estado = -1;

    QLabel *m_img = nullptr, *m_tipoP = nullptr, *m_warning = nullptr;
    QPushButton *m_newProducto = nullptr, *m_dummy = nullptr;
    std::array<QPushButton *, 2> m_salir{};
    QGroupBox *m_fraModo = nullptr;
    std::array<QRadioButton *, 3> m_opt{};
    QLabel *m_label1 = nullptr;
    QFrame *m_fraFiltro = nullptr;
    QCheckBox *m_chkFiltra = nullptr;
    QComboBox *m_cmbMA = nullptr;
    QLabel *m_titCombo = nullptr;
    std::array<QFrame *, 3> m_fra{};
    std::array<QLineEdit *, 16> m_prod{};
    std::array<QLineEdit *, 21> m_fert{};
    std::array<QLabel *, 21> m_lblFert{};
    QLabel *m_eti9 = nullptr, *m_eti10 = nullptr, *m_filtrando = nullptr;
    QListWidget *m_lstOpc = nullptr;
    QFrame *m_panel = nullptr, *m_fraUsos = nullptr, *m_fraEnlaces = nullptr;
    QTreeWidget *m_lvwUsos = nullptr, *m_lvwRestr = nullptr;
    QLabel *m_linkRegistro = nullptr;
    std::array<QLabel *, 4> m_linkVORN{};
    std::array<QLabel *, 4> m_signo{};
};
