#pragma once

#include "claplicacion.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <array>

class BDatos;
class QAction;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QToolBar;
class QTreeWidget;
class Recordset;

// "Entrada Ficha Aplicación de Productos": the card of one treatment. Its
// header data are laid out from X_APLIC ("A01" to "A20"), the weather is
// packed into datum 20, and the product and fertiliser lines are kept in a
// clAplicacion until the card saves it. The working window stays hidden
// while the card is shown.
class frmNewAplic2 : public QDialog
{
    Q_OBJECT
public:
    explicit frmNewAplic2(QWidget *padre = nullptr);

    BDatos *BD = nullptr;               // the parcel database
    QWidget *VentanaTrabajo = nullptr;  // hidden at every activation

    // Shows the card on the rows of a treatment (Modo "NEW": the template
    // header of the day; "EDIT": a stored or pasted treatment). Returns the
    // day of the year saved, with NoOrden and FechaAnioNew (dd/mm/yyyy) set;
    // 0 when nothing was saved, both left as they were; -1 when nothing was
    // saved because another user changed the treatment meanwhile.
    short Mostrar(Recordset &RecAplicacion, QString &FechaAnioNew, QString &NoOrden, const QString &Modo,
                  const QString &Provincia, const QString &Termino, short Anio, const QString &Parcel,
                  const QString &MuestraProd);

    QLineEdit *txtDAplic(int n) const { return m_txt[size_t(n)]; }
    QLabel *lblEAplic(int n) const { return m_lbl[size_t(n)]; }
    QDateEdit *dtpOrden() const { return m_dtpOrden; }
    QDateEdit *dtpFAplic() const { return m_dtpFAplic; }
    QListWidget *lstOpc() const { return m_lstOpc; }
    QComboBox *icmbMaquina() const { return m_maquina; }
    QPushButton *cmdCopyLastAplic() const { return m_copia; }
    QPushButton *cmdVerNoOrden() const { return m_verOrden; }
    QPushButton *cmdSalir(int i) const { return m_salir[size_t(i)]; }
    QPushButton *cmdGestProd(int i) const { return m_gestProd[size_t(i)]; }
    QTreeWidget *lvwProductos() const { return m_productos; }
    QToolBar *Toolbar1() const { return m_toolbar; }
    QAction *mnuNewFito(int c) const { return m_fito[size_t(c)]; }
    QAction *mnuNewFoliar() const { return m_foliar; }
    QLabel *lblHa() const { return m_ha; }
    QLabel *lblDAnio() const { return m_dAnio; }
    const clAplicacion &Aplicacion() const { return m_aplic; }

    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void changeEvent(QEvent *evento) override;

private:
    void construye();
    void carga();
    void disponeDatos();
    void leeAplicacion();
    void primeraActivacion();
    void pulsaCaja(int n);
    void abreLista(int n);
    void eligeEnLista();
    void anadeValorLista();
    void abreMaquinas(int n);
    void eligeMaquina(int indice);
    void ocultaListas();
    void cambiaSuperficie(int n);
    void copiaUltima();
    void verOrdenes();
    void listaProductos();
    bool faltaEspecie() const;
    void anadeProducto(int clase);
    void anadeFoliar();
    void editaProducto();
    void eliminaProducto();
    short guarda();
    void actualizaComandos();
    QString texto(int n) const;
    void fija(int n, const QString &valor);

    clAplicacion m_aplic;
    Recordset *m_rec = nullptr;
    QString m_modo, m_provincia, m_termino, m_parcela, m_claveParcela, m_muestraProd;
    short m_anio = 0;
    short m_estado = -99;
    bool m_guardado = false;
    float m_superficie = 0;
    QString m_ordenAntes, m_ordenGuardado, m_fechaGuardada;
    QDate m_aplicacionMostrada;   // the application date the order date was compared with
    short m_anioAntes = 0, m_diaAntes = 0, m_diaResultado = 0;
    // The stored rows of the edited treatment as the card read them.
    QByteArray m_huellaAntes;
    bool m_cambioAjeno = false;
    int m_caja = 0;
    float m_tipoActual = 0;
    QString m_temp;
    std::array<float, 25> m_tipos{};
    std::array<bool, 21> m_listaAbierta{};

    QFrame *m_fraDatos = nullptr;
    QFrame *m_fraMasCond = nullptr;
    QFrame *m_fraControl = nullptr;
    std::array<QLineEdit *, 25> m_txt{};
    std::array<QLabel *, 21> m_lbl{};
    QLabel *m_dProvin = nullptr, *m_dTermin = nullptr, *m_dParc = nullptr, *m_anios = nullptr, *m_dAnio = nullptr;
    QLabel *m_ha = nullptr, *m_porc = nullptr, *m_hasta = nullptr;
    QDateEdit *m_dtpOrden = nullptr, *m_dtpFAplic = nullptr;
    QListWidget *m_lstOpc = nullptr;
    QComboBox *m_maquina = nullptr;
    QPushButton *m_copia = nullptr, *m_verOrden = nullptr, *m_dummy = nullptr;
    std::array<QPushButton *, 2> m_salir{};
    std::array<QPushButton *, 4> m_gestProd{};
    QTreeWidget *m_productos = nullptr;
    QToolBar *m_toolbar = nullptr;
    QMenu *m_archivo = nullptr;
    std::array<QAction *, 5> m_fito{};
    QAction *m_foliar = nullptr;
    std::array<QAction *, 5> m_botones{};
};
