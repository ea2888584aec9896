#pragma once

#include "tiposagenda.h"

#include "model/clenteagenda.h"

#include <QDialog>
#include <QString>

#include <array>

class BDatos;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// The agenda: the persons and firms of the parcel database (D_AGENDA2) by
// entity type. The user chooses a type and an entity, sees it on a card,
// creates, edits (main data through frmIntroPersFJ; notes, logo and the
// type's own data on the card) and deletes entities, and writes a person into
// many parcels. A change of name or tax number rewrites its copies.
class frmAgenda : public QDialog
{
    Q_OBJECT
public:
    explicit frmAgenda(QWidget *parent = nullptr);

    // The parcel database shown; the caller's, never closed here.
    BDatos *BD = nullptr;

    // Shows the agenda at type TipoEnte (below 1: the first type) on the
    // entity named NombEnteEntrada ("" the first), starting a new entity at
    // once when NuevoEnte; NewCifNif is proposed to every new entity. Returns
    // 1 when the agenda may have changed (a new entity was attempted, a card
    // saved, the multi-parcel assignment run), else 0.
    short Mostrar(const QString &NombEnteEntrada, short TipoEnte, bool NuevoEnte, const QString &NewCifNif);

    // Opens the agenda on BD as the program's commands and links do, over the
    // active window, and returns Mostrar's result.
    static short Abre(BDatos &BD, const QString &Ente, short Tipo, bool Nuevo, const QString &NewCifNif);

    // Controls, for the program's tests.
    QTreeWidget *lvwEntes() const { return m_lvwEntes; }
    QTreeWidget *lvwLista() const { return m_lvwLista; }
    QFrame *Frame1() const { return m_frame1; }
    QLabel *lblNombre() const { return m_lblNombre; }
    QLabel *lblTemaEnte() const { return m_lblTemaEnte; }
    QLabel *lblEnteAct() const { return m_lblEnteAct; }
    QLineEdit *txtDPers(int n) const { return m_txt[size_t(n)]; }
    QLabel *lblEtiq(int n) const { return m_etiq[size_t(n)]; }
    QListWidget *lstPar() const { return m_lstPar; }
    QFrame *fraLogo() const { return m_fraLogo; }
    QLabel *imgLogoECI() const { return m_imgLogoECI; }
    QLabel *lblFondo() const { return m_lblFondo; }
    QLabel *lblLinkECC() const { return m_lblLinkECC; }
    QPushButton *cmdNuevoEnte() const { return m_cmdNuevoEnte; }
    QPushButton *cmdAdeMail() const { return m_cmdAdeMail; }
    QPushButton *cmdAsignaMultiParc() const { return m_cmdAsignaMultiParc; }
    QAction *mnuNuevo() const { return m_mnuNuevo; }
    QAction *mnuEditar() const { return m_mnuEditar; }
    QAction *mnuDelFicha() const { return m_mnuDelFicha; }
    QAction *mnuSalir() const { return m_mnuSalir; }
    QAction *mnuExportar() const { return m_mnuExportar; }
    QAction *mnuImportar() const { return m_mnuImportar; }
    QToolBar *Toolbar1() const { return m_toolbar; }

    // The address of the certification entities' page (web key
    // "EntidadesCertificacionPI").
    static QString DireccionEntidadesCertificacion();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void reject() override;

private:
    void construye();
    void anchosColumnas();
    const TipoAgenda &tipo() const;
    bool hayTipo() const;
    bool puedeCrear() const;
    bool leeTiposAgenda();
    void eligeTipo(short tipo);
    void PreparaFichaTipo();
    void LlenaListaEntes();
    void SeleccionaEnte(const QString &clave);
    void muestraEnte(QTreeWidgetItem *item);
    void MuestraFicha();
    // Remembers the entity just read or saved (m_huellaLeida and the rest).
    void recuerdaLeido();
    void LimpiaFicha();
    void FijaModoEdicion(bool activo);
    bool modoEdicion() const;
    void MuestraBotonMultiParc();
    bool CambiaModoEdicion();
    bool NuevaFicha();
    void pulsaCasilla(int n);
    void MuestraListaPar(int n);
    void eligeDeListaPar();
    short GuardaFicha();
    void EditaFicha();
    void eliminaFicha();
    void nuevoCorreo();
    QString EligeLogotipo();
    void MuestraLogotipo(const QString &ruta);
    void AsignaEnteMultiParc();
    void ordena(int columna);
    void salir();
    void activa();
    void foco();

    // Widgets
    QMenuBar *m_menu = nullptr;
    QToolBar *m_toolbar = nullptr;
    QAction *m_mnuNuevo = nullptr, *m_mnuExportar = nullptr, *m_mnuImportar = nullptr, *m_mnuDelFicha = nullptr,
            *m_mnuSalir = nullptr, *m_mnuEditar = nullptr;
    QAction *m_tbNueva = nullptr, *m_tbEditar = nullptr, *m_tbDel = nullptr, *m_tbSalir = nullptr;
    QTreeWidget *m_lvwEntes = nullptr;
    QTreeWidget *m_lvwLista = nullptr;
    QLabel *m_imgEnteSel = nullptr;
    QLabel *m_lblEnteAct = nullptr;
    QFrame *m_frame1 = nullptr;
    QFrame *m_frame2 = nullptr;
    QLabel *m_lblNombre = nullptr;
    QLabel *m_lblTemaEnte = nullptr;
    std::array<QLineEdit *, 20> m_txt{};
    std::array<QLabel *, 20> m_etiq{};
    QListWidget *m_lstPar = nullptr;
    QFrame *m_fraLogo = nullptr;
    QLabel *m_lblImgLogo = nullptr;
    QLabel *m_lblFondo = nullptr;
    QLabel *m_imgLogoECI = nullptr;
    QLabel *m_imgControl = nullptr;
    QLabel *m_lblLinkECC = nullptr;
    QPushButton *m_cmdNuevoEnte = nullptr;
    QPushButton *m_cmdAdeMail = nullptr;
    QPushButton *m_cmdAsignaMultiParc = nullptr;
    QPushButton *m_cmdDummy = nullptr;

    // State of one opening
    QList<TipoAgenda> m_tipos;
    short m_tipo = 0;
    clEnteAgenda m_ente;
    QString m_claveLeida;
    // The entity as last read or saved: its stored row's fingerprint, name
    // and tax number, against which a save checks and rewrites copies.
    QByteArray m_huellaLeida;
    QString m_nombreLeido, m_cifLeido;
    bool m_modificado = false;
    int m_ultimaCasilla = 0;
    bool m_cargando = false;
    bool m_peticionCierre = false;
    bool m_nuevoEnte = false;
    QString m_newCifNif;
    short m_resultado = 0;
    int m_columnaOrden = 0;
    bool m_ordenAscendente = false;
};
