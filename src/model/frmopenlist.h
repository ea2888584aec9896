#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class BDatos;
class ListaValores;
class ModeloRecordset;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTableView;
class QTreeWidget;
class QWidget;

// " Modificación Listas de Valores": the open value lists of the parcel
// database (parcel data, operation and analysis data, machine data,
// varieties), the residue limits LMR, the crop's active substances and its
// phytosanitary products, with the entry of the user's own substances and
// products. It changes shared lists, so it opens only once the list-editing
// password has been given.
class frmOpenList : public QDialog
{
    Q_OBJECT
public:
    explicit frmOpenList(QWidget *parent = nullptr);
    ~frmOpenList() override;

    // The caller's parcel database.
    BDatos *BD = nullptr;

    // DefLista: the tab to open, 1 to 8. ItemDefecto preselects the datum
    // (lists 1 and 5), the product type (list 4) or the species (list 6);
    // for list 2 ItemDefecto is the operation and ItemDefecto2 the datum.
    // First passes the list-editing password gate (CompruebaClaveUsuario);
    // when it refuses, or DefLista is outside 1 to 8, the window does not
    // open and 0 is returned. Otherwise returns 1 when "Nuevo", or
    // "Modificar" on a list with rows, was pressed; 0 otherwise.
    short Mostrar(short DefLista, const QString &ItemDefecto, const QString &ItemDefecto2);

    // Controls, for the tests that drive the window.
    QTabBar *TabStrip1() const { return m_tabs; }
    QTableView *DBGrid1() const { return m_grid; }
    QWidget *fraOpciones(int i) const { return m_fraOpciones.at(size_t(i)); }
    QWidget *fraBotones() const { return m_fraBotones; }
    QWidget *Data1() const { return m_data1; }
    QComboBox *cmbDatParcela() const { return m_cmbDatParcela; }
    QComboBox *cmbOpc() const { return m_cmbOpc; }
    QComboBox *cmbDatOpc() const { return m_cmbDatOpc; }
    QComboBox *cmbProductos2() const { return m_cmbProductos2; }
    QComboBox *cmbProductos() const { return m_cmbProductos; }
    QComboBox *cmbMaquinaria() const { return m_cmbMaquinaria; }
    QComboBox *cmbEspecies() const { return m_cmbEspecies; }
    QPushButton *cmdNuevo() const { return m_cmdNuevo; }
    QPushButton *cmdModificar() const { return m_cmdModificar; }
    QPushButton *cmdEliminar() const { return m_cmdEliminar; }
    QPushButton *cmdSalir() const { return m_cmdSalir; }
    QPushButton *cmdAyuda() const { return m_cmdAyuda; }
    QPushButton *cmdSalir2() const { return m_cmdSalir2; }
    QLabel *lblInfoMA() const { return m_lblInfoMA; }
    QLabel *lblInfoProducto() const { return m_lblInfoProducto; }
    QLabel *lblLMR() const { return m_lblLMR; }
    QLabel *lblArmonizado() const { return m_lblArmonizado; }
    // The value panel.
    QGroupBox *fraStdEdit() const { return m_fraStdEdit; }
    QLabel *lblDatoEntrada() const { return m_lblDatoEntrada; }
    QLineEdit *txtEntrada() const { return m_txtEntrada; }
    QPushButton *cmdAceptarValor() const { return m_cmdAceptarValor; }
    QPushButton *cmdCancelarValor() const { return m_cmdCancelarValor; }
    // The substance panel.
    QGroupBox *fraEditMAactivaT() const { return m_fraEditMA; }
    QLineEdit *txtFormulado() const { return m_txtFormulado; }
    QLineEdit *txtNoAutorizado() const { return m_txtNoAutorizado; }
    QPushButton *cmdAceptarMA() const { return m_cmdAceptarMA; }
    QPushButton *cmdCancelarMA() const { return m_cmdCancelarMA; }
    // The product panel and its search panel.
    QGroupBox *fraEditProducto() const { return m_fraEditProducto; }
    QFrame *fraBuscaNoReg() const { return m_fraBuscaNoReg; }
    QComboBox *cmbMAactivaT() const { return m_cmbMAactivaT; }
    QLineEdit *txtRiqueza(int i) const { return m_txtRiqueza.at(size_t(i)); }
    QLineEdit *txtNomCom() const { return m_txtNomCom; }
    QLineEdit *txtTitular() const { return m_txtTitular; }
    QComboBox *cmbTitulares() const { return m_cmbTitulares; }
    QCheckBox *chkTeclearTitular() const { return m_chkTeclearTitular; }
    QLineEdit *txtNoReg() const { return m_txtNoReg; }
    QLineEdit *txtNoRegNew(int i) const { return m_txtNoRegNew.at(size_t(i)); }
    QPushButton *cmdBuscar() const { return m_cmdBuscar; }
    QTreeWidget *lvwNomComercial() const { return m_lvwNomComercial; }
    QLabel *lblEncontrados() const { return m_lblEncontrados; }
    QLabel *lblMAEncontrada() const { return m_lblMAEncontrada; }
    QWidget *fraOtraDenominacion() const { return m_fraOtraDenominacion; }
    QWidget *fraNuevoNumero() const { return m_fraNuevoNumero; }
    QPushButton *cmdNuevoNumero() const { return m_cmdNuevoNumero; }
    QPushButton *cmdAceptarProducto() const { return m_cmdAceptarProducto; }
    QPushButton *cmdCancelarProducto() const { return m_cmdCancelarProducto; }
    QLabel *lblOtrasDenominaciones() const { return m_lblOtrasDenominaciones; }
    QLabel *lblImportaciones() const { return m_lblImportaciones; }

    // The current tab (0 before the first page is shown).
    int PestanaActual() const { return m_pestana; }

protected:
    void resizeEvent(QResizeEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void construye();
    QWidget *construyePagina(int n);
    void construyePanelValor();
    void construyePanelMateria();
    void construyePanelProducto();
    void carga(short defLista);
    void cambiaPestana(int n);
    void llenaOperaciones();
    void eligeOperacion();
    ListaValores listaPestana() const;
    void CargaLista(const ListaValores &lista);
    void anchoColumnas();
    void cargaPestana();
    void cargaProductos(int pestana);
    void PermiteEdicionRejilla(bool si);
    void BloqueaPestanas(bool si);
    void coloca();
    void colocaPaneles();
    void nuevo();
    void modificar();
    void eliminar();
    void EditaValor(const QString &modo);
    void aceptarValor();
    void cerrarPanel(QWidget *panel);
    void eliminarValor();
    void eliminarMateria();
    bool delUsuario(bool esDelUsuario);
    // Deletes grid row fila, after antes (the register rows of the user's
    // entry), and reads the list again; an error shows its description.
    void borraFila(int fila, const std::function<void()> &antes);
    void EditaMateriaActiva();
    void aceptarMateria();
    void infoMateria();
    void errorRejilla(int codigo, const QString &descripcion);
    int filaActual() const;
    void seleccionaFila(int fila);
    QString valorFila(const QString &campo) const;
    QVariant campoFila(const QString &campo) const;
    void buscaFila(const QString &campo, const QString &valor);

    // Product tab (frmopenlistproductos.cpp).
    void eliminarProducto();
    void infoProducto();
    void EditaProducto();
    void focoNumero(int caja);
    void buscar();
    short BuscaNumeroRegistro();
    void nuevoNumero();
    void aceptarProducto();
    void GuardaOtraDenominacion();
    void GuardaProductoNuevo();
    short GuardaProductoLista(const QString &materia, const QString &riqueza);
    short GuardaProductoRegistro(const QString &materia, const QString &riqueza, const QString &formulado);
    void altoBusqueda(int twips);

    short m_resultado = 0;
    int m_pestana = 0;
    QString m_defDatoParcela;
    QString m_defOpc;
    QString m_defDatOpc;
    QString m_defProducto;
    QString m_defMaquina;
    QString m_defEspecie;
    QString m_claveDatoParcela;
    QString m_codOpc;
    int m_noDato = 0;
    QString m_tipoProducto;
    QString m_especie;
    QString m_modoNuevo = QStringLiteral("Nuevo");
    QString m_modoEdicion = QStringLiteral("Edición");
    QString m_modoPanel;
    bool m_titularesLeidos = false;
    int m_cajaNumero = 0;
    QString m_riqueza0;
    int m_divisor = 2;

    ModeloRecordset *m_modelo = nullptr;
    QTabBar *m_tabs = nullptr;
    QFrame *m_cuerpo = nullptr;
    QTableView *m_grid = nullptr;
    std::array<QWidget *, 9> m_fraOpciones{};
    QWidget *m_fraBotones = nullptr;
    QWidget *m_data1 = nullptr;
    QComboBox *m_cmbDatParcela = nullptr;
    QComboBox *m_cmbOpc = nullptr;
    QComboBox *m_cmbDatOpc = nullptr;
    QComboBox *m_cmbProductos2 = nullptr;
    QComboBox *m_cmbProductos = nullptr;
    QComboBox *m_cmbMaquinaria = nullptr;
    QComboBox *m_cmbEspecies = nullptr;
    QPushButton *m_cmdNuevo = nullptr;
    QPushButton *m_cmdModificar = nullptr;
    QPushButton *m_cmdEliminar = nullptr;
    QPushButton *m_cmdSalir = nullptr;
    QPushButton *m_cmdAyuda = nullptr;
    QPushButton *m_cmdSalir2 = nullptr;
    QLabel *m_lblInfoMA = nullptr;
    QLabel *m_lblInfoProducto = nullptr;
    QLabel *m_lblLMR = nullptr;
    QLabel *m_lblArmonizado = nullptr;

    QGroupBox *m_fraStdEdit = nullptr;
    QLabel *m_lblDatoEntrada = nullptr;
    QLineEdit *m_txtEntrada = nullptr;
    QPushButton *m_cmdAceptarValor = nullptr;
    QPushButton *m_cmdCancelarValor = nullptr;

    QGroupBox *m_fraEditMA = nullptr;
    QLineEdit *m_txtFormulado = nullptr;
    QLineEdit *m_txtNoAutorizado = nullptr;
    QPushButton *m_cmdAceptarMA = nullptr;
    QPushButton *m_cmdCancelarMA = nullptr;

    QGroupBox *m_fraEditProducto = nullptr;
    QFrame *m_fraBuscaNoReg = nullptr;
    QComboBox *m_cmbMAactivaT = nullptr;
    std::array<QLineEdit *, 5> m_txtRiqueza{};
    QLineEdit *m_txtNomCom = nullptr;
    QLineEdit *m_txtTitular = nullptr;
    QComboBox *m_cmbTitulares = nullptr;
    QCheckBox *m_chkTeclearTitular = nullptr;
    QLineEdit *m_txtNoReg = nullptr;
    std::array<QLineEdit *, 3> m_txtNoRegNew{};
    QPushButton *m_cmdBuscar = nullptr;
    QTreeWidget *m_lvwNomComercial = nullptr;
    QLabel *m_lblEncontrados = nullptr;
    QLabel *m_lblMAEncontrada = nullptr;
    QLabel *m_lblMAElegida = nullptr;
    QLabel *m_lblFormulado = nullptr;
    QLabel *m_lblSeleccioneMA = nullptr;
    QWidget *m_fraOtraDenominacion = nullptr;
    QWidget *m_fraNuevoNumero = nullptr;
    QPushButton *m_cmdNuevoNumero = nullptr;
    QPushButton *m_cmdAceptarProducto = nullptr;
    QPushButton *m_cmdCancelarProducto = nullptr;
    QLabel *m_lblOtrasDenominaciones = nullptr;
    QLabel *m_lblImportaciones = nullptr;
};
