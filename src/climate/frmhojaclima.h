#pragma once

#include <QDialog>
#include <QMap>
#include <QString>

class BDatos;
class ModeloDatosClima;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolBar;

// The climate sheet: a province, a station and a year chosen in the
// selectors, that station-year's days in the grid, the commands on stations
// and station-years, the date search and mean temperatures, the imports and
// the export. It works on the climate tables of the climate mode.
class frmHojaClima : public QDialog
{
    Q_OBJECT
public:
    explicit frmHojaClima(QWidget *padre = nullptr);
    ~frmHojaClima() override;

    // The caller's parcel database.
    BDatos *BDe = nullptr;

    // Shows the sheet modally, starting from the province given (replaced by
    // the one remembered, when there is one).
    void Mostrar(const QString &Provincia, const QString &CodProvin);

    // The state and controls, for the program's tests.
    const QString &CodProvincia() const { return m_codProvincia; }
    const QString &CodEstacion() const { return m_codEstacion; }
    const QString &NomEstacion() const { return m_nomEstacion; }
    short Anio() const { return m_anio; }
    const QString &DiaTexto() const { return m_diaTexto; }
    QComboBox *cmbProvincias() const { return m_cmbProvincias; }
    QComboBox *cmbEstac() const { return m_cmbEstac; }
    QComboBox *cmbAnios() const { return m_cmbAnios; }
    QTableView *DBGrid1() const { return m_grid; }
    ModeloDatosClima *Datos() const { return m_modelo; }
    QLabel *CaptionRejilla() const { return m_caption; }
    QLabel *Data1() const { return m_data1; }
    QLabel *lblLinkVORN(int i) const { return m_links[i]; }
    QToolBar *Toolbar1() const { return m_toolbar; }
    QFrame *fraEstacion() const { return m_fraEstacion; }
    QFrame *fraOpciones() const { return m_fraOpciones; }
    QFrame *fraFondo() const { return m_fraFondo; }
    QRadioButton *optNueva(int i) const { return m_optNueva[i]; }
    QPushButton *cmdAceptarOpt() const { return m_cmdAceptarOpt; }
    QPushButton *cmdCancelarOpt() const { return m_cmdCancelarOpt; }
    QLabel *Label6() const { return m_label6; }
    QComboBox *cmbNewProvincia() const { return m_cmbNewProvincia; }
    QLineEdit *txtDesEstacion() const { return m_txtDesEstacion; }
    QLineEdit *txtCodEstacion() const { return m_txtCodEstacion; }
    QLineEdit *txtAnio() const { return m_txtAnio; }
    QPushButton *cmdAtras() const { return m_cmdAtras; }
    QPushButton *cmdAvance() const { return m_cmdAvance; }
    QPushButton *cmdAceptarNew() const { return m_cmdAceptarNew; }
    QPushButton *cmdCancelarNew() const { return m_cmdCancelarNew; }
    QMenuBar *Menus() const { return m_menus; }
    // Menu items by name (mnuNuevaEstacion, mnuSearch, …) and toolbar
    // buttons by key ("Nueva", "Calcula", …); null for an unknown one.
    QAction *Menu(const QString &nombre) const { return m_acciones.value(nombre); }
    QAction *Boton(const QString &clave) const { return m_botones.value(clave); }

    // The commands, as their menu items run them.
    void BuscaFecha();
    void CalculaTempMedias();

public slots:
    void done(int resultado) override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void construyeMenus();
    void construyeSelectores();
    void construyePaneles();
    QAction *accion(QMenu *menu, const QString &nombre, const QString &texto, const QString &atajo = QString());

    BDatos *bdClima() const;
    void eligeProvincia();
    void eligeEstacion();
    void eligeAnio();
    void cargaDatosEstacionAnio(const QString &Codigo, const QString &Nombre, short Anio);
    void ocultaColumnas(int hasta);
    void cambioFila();
    void rellenaListas();
    void habilitaHoja(bool activa);
    void muestraOpcionesNueva(bool visible);
    void muestraPanelNueva(const QString &titulo, bool deAnio);
    void cierraPanelNueva();
    short validaNuevaEstacion(QString &nombre, QString &codigo);
    void guardaNuevaEstacion();
    void nuevaEstacion();
    void nuevoAnio();
    void renombraEstacion();
    void eliminaEstacion();
    void eliminaEstacionAnio();
    void importa();
    void importaDiarios();
    void exporta();
    void borraCelda();
    void colocaPaneles();

    QString m_nomProvincia, m_codProvincia, m_codEstacion, m_nomEstacion, m_diaTexto;
    short m_anio = 0;
    short m_anioNuevo = 0;
    bool m_recarga = true;

    QMenuBar *m_menus = nullptr;
    QToolBar *m_toolbar = nullptr;
    QMap<QString, QAction *> m_acciones;
    QMap<QString, QAction *> m_botones;
    QMenu *m_mnuArchivo = nullptr;
    QFrame *m_fraEstacion = nullptr;
    QComboBox *m_cmbProvincias = nullptr;
    QComboBox *m_cmbEstac = nullptr;
    QComboBox *m_cmbAnios = nullptr;
    QLabel *m_data1 = nullptr;
    QLabel *m_links[2] = {nullptr, nullptr};
    QFrame *m_marcoRejilla = nullptr;
    QLabel *m_caption = nullptr;
    QTableView *m_grid = nullptr;
    ModeloDatosClima *m_modelo = nullptr;

    QFrame *m_fraOpciones = nullptr;
    QRadioButton *m_optNueva[2] = {nullptr, nullptr};
    QPushButton *m_cmdAceptarOpt = nullptr;
    QPushButton *m_cmdCancelarOpt = nullptr;
    QFrame *m_fraFondo = nullptr;
    QLabel *m_label6 = nullptr;
    QComboBox *m_cmbNewProvincia = nullptr;
    QLineEdit *m_txtDesEstacion = nullptr;
    QLineEdit *m_txtCodEstacion = nullptr;
    QLineEdit *m_txtAnio = nullptr;
    QPushButton *m_cmdAtras = nullptr;
    QPushButton *m_cmdAvance = nullptr;
    QPushButton *m_cmdAceptarNew = nullptr;
    QPushButton *m_cmdCancelarNew = nullptr;
};
