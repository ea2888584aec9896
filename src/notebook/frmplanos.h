#pragma once

#include "planosce.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>

class BDatos;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// "Parvel: Gestión de planos por Cuaderno de Explotación": the farm
// notebooks of a campaign and the plans of the chosen one as a grid of
// thumbnails; plans are added, edited and deleted, and looked at full size.
class frmPlanos : public QDialog
{
    Q_OBJECT
public:
    explicit frmPlanos(QWidget *parent = nullptr);

    // The parcel database; the caller's, never closed here.
    BDatos *BD = nullptr;

    // Shows the window modally on the notebook FincaSel ("" the first) of
    // campaign Anio (below 1 the newest). The window that was active is
    // hidden while it is open and shown again afterwards.
    void Mostrar(const QString &FincaSel, short Anio);
    static void Abre(BDatos &BD, const QString &FincaSel, short Anio);

    // Cells of the grid that show at once (16 or 9), fixed when the window
    // is first shown; plans beyond them are reached by scrolling.
    int NumCeldas() const { return m_celdasVisibles; }
    int NumPlanos() const { return m_numPlanos; }
    int PlanoSeleccionado() const { return m_seleccionado; }
    QString CuadernoMostrado() const { return m_cuaderno; }

    // Controls, for the program's tests. Cells are numbered from 1.
    QAction *Accion(const QString &Clave) const;
    QToolButton *Boton(const QString &Clave) const;
    QToolBar *Toolbar1() const { return m_toolbar; }
    QMenu *mnuArchivo() const { return m_mnuArchivo; }
    QMenu *mnuEdicion() const { return m_mnuEdicion; }
    QComboBox *cmbAnios() const { return m_cmbAnios; }
    QTreeWidget *lvwLista() const { return m_lvwLista; }
    QLabel *lblCuaderno() const { return m_lblCuaderno; }
    QLabel *lblNExplot() const { return m_lblNExplot; }
    QScrollArea *scrRejilla() const { return m_scrRejilla; }
    int NumCeldasCreadas() const { return int(m_celdas.size()); }
    QLabel *lblFondo(int k) const;
    QLabel *imgPlano(int k) const;
    QLabel *lblPiePlano(int k) const;
    QString RutaPlano(int k) const;
    QFrame *fraFondoNueva() const { return m_fraNueva; }
    QLabel *lblModoNueva() const { return m_lblModoNueva; }
    QLabel *lblNoPlano() const { return m_lblNoPlano; }
    QLineEdit *txtDescPlano() const { return m_txtDescPlano; }
    QLabel *lblPlanoPath() const { return m_lblPlanoPath; }
    QPushButton *cmdFichero() const { return m_cmdFichero; }
    QPushButton *cmdAceptarNew() const { return m_cmdAceptarNew; }
    QPushButton *cmdCancelarNew() const { return m_cmdCancelarNew; }
    QPushButton *cmdCerrarNew() const { return m_cmdCerrarNew; }
    QWidget *FraBaseVisor() const { return m_visor; }
    QLabel *pctFoto() const { return m_pctFoto; }
    QScrollArea *scrVisor() const { return m_scrVisor; }
    QPushButton *cmdCerrarVista() const { return m_cmdCerrarVista; }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    struct Celda {
        QLabel *fondo = nullptr, *imagen = nullptr, *pie = nullptr;
        QString ruta;
    };

    void construye();
    void construyeNueva();
    void construyeVisor();
    void tamanoInicial();
    void disponeRejilla();
    Celda &celda(int k);
    void limpiaCeldas();
    bool carga();
    void campaniaElegida();
    void cuadernoElegido(QTreeWidgetItem *fila);
    void muestraPlanosCuaderno(const QString &codigo, const QString &explotacion);
    void muestraDeNuevo();
    void cargaMiniatura(int k, const QString &descripcion, const QString &ruta);
    void seleccionaPlano(int k);
    bool pideClave();
    void nuevoPlano();
    void editarPlano();
    void abrePanel(const QString &modo, int numero, const QString &descripcion, const QString &ruta);
    void cierraPanel();
    void eligeFichero();
    void aceptaPlano();
    void eliminaPlano();
    void abreVisor(int k);
    void cierraVisor();
    void pulsaCelda(int k, bool enImagen);

    QPointer<QWidget> m_llamante;
    QString m_fincaSel;
    short m_anio = 0;
    bool m_activado = false;
    int m_celdasVisibles = 9, m_columnas = 3;
    int m_numPlanos = 0, m_seleccionado = 0;
    QString m_cuaderno;
    PlanoCE m_planoAbierto;
    short m_columnaOrden = -1;
    QElapsedTimer m_visorAbierto;

    QMenuBar *m_menus = nullptr;
    QMenu *m_mnuArchivo = nullptr, *m_mnuEdicion = nullptr;
    QToolBar *m_toolbar = nullptr;
    QList<std::pair<QString, QAction *>> m_acciones;
    QStackedWidget *m_pila = nullptr, *m_izquierda = nullptr;
    QWidget *m_principal = nullptr, *m_colLista = nullptr;
    QComboBox *m_cmbAnios = nullptr;
    QTreeWidget *m_lvwLista = nullptr;
    QLabel *m_lblCuaderno = nullptr, *m_lblNExplot = nullptr;
    QScrollArea *m_scrRejilla = nullptr;
    QWidget *m_rejilla = nullptr;
    QList<Celda> m_celdas;
    QFrame *m_fraNueva = nullptr;
    QLabel *m_lblModoNueva = nullptr, *m_lblNoPlano = nullptr, *m_lblPlanoPath = nullptr;
    QLineEdit *m_txtDescPlano = nullptr;
    QPushButton *m_cmdFichero = nullptr, *m_cmdAceptarNew = nullptr, *m_cmdCancelarNew = nullptr,
                *m_cmdCerrarNew = nullptr;
    QWidget *m_visor = nullptr;
    QScrollArea *m_scrVisor = nullptr;
    QLabel *m_pctFoto = nullptr;
    QPushButton *m_cmdCerrarVista = nullptr;
};
