#pragma once

#include "panelexplotacion.h"

#include "model/arbolparcelas_ventanas.h"

#include <QFrame>
#include <QPointer>
#include <QString>

#include <array>

class ComandosTrabajo;
class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
class VentanaTrabajo;

// The panel that covers the sheets of the working window when a group node
// of the parcel tree is chosen (fraNodo, with the farm's parcel list
// fraListaParcExpl below it): title, name and count of the group and, for a
// farm node, the farm's advisers, staff with professional-user cards,
// machines, water points, protected zones and parcels, with the commands
// that link and unlink them.
//
// frmMain creates it over its sheet area:
//     m_panel = new frmPanelExplotacion(*this, m_comandos, centralWidget());
//     m_panel->FijaImagenes(imagenes of the parcel tree);
// shows it and calls MuestraPanelNodo(node, letter) from NodoSeleccionado for
// a group node (MuestraMarcoNodo), and hides it (OcultaPanelNodo) when a
// parcel becomes current. The panel registers itself with the commands
// (ComandosTrabajo::FijaPanel).
class frmPanelExplotacion : public QFrame, public PanelExplotacion
{
    Q_OBJECT
public:
    frmPanelExplotacion(VentanaTrabajo &ventana, ComandosTrabajo &comandos, QWidget *padre = nullptr);
    ~frmPanelExplotacion() override;

    // The pictures of the parcel tree, for the farm's parcel list.
    void FijaImagenes(const ImagenesArbol &imagenes) { m_imagenes = imagenes; }
    // In the integrated-management window: every change is first announced
    // as temporary (the combined database is rebuilt from the crop
    // databases), the root's count takes in the node of parcels without the
    // datum and a municipality's title carries no code.
    void FijaGestionIntegrada(bool gi) { m_gestionIntegrada = gi; }

    // Fills title, name and count for a group node (letter: the first
    // character of its key); a farm node ("E") fills the farm panel.
    void MuestraPanelNodo(QTreeWidgetItem *nodo, const QString &letra);
    // Fills the farm panel of a holder.
    void MuestraPanelExplotacion(const QString &titular);
    // The gate of every farm change: true when the farm's tax number is
    // known; otherwise offers the agenda and answers false.
    bool CompruebaCifTitular();

    // The farm's parcel list shows and hides with the panel.
    void setVisible(bool visible) override;

    // PanelExplotacion.
    QString Titular() const override { return m_titular; }
    void RellenaParcelas(const QString &titular) override;
    QList<QPair<QString, QString>> Asesores() const override;
    void RefrescaMaquinas() override;
    void MuestraParcelaSeleccionada() override;

    // State.
    QString CifNif() const { return m_cifNif; }
    int PestanaMostrada() const { return m_pestana; }
    bool EsExplotacion() const { return m_esExplotacion; }
    // True while the zone boxes hold what is stored ("Guardar" light green).
    bool ZonasGuardadas() const { return m_zonasGuardadas; }

    // Handlers, as the controls run them.
    void GestionaUsuarios(int indice);
    void GestionaMaquinas(int indice);
    void GestionaPuntosAgua(int indice);
    void GuardaZonas();
    void CambiaPestana(int indice);
    void NuevaCampaniaExplotaciones();
    void AgendaTitular();

    // Controls, for the tests and the window's layout.
    QLabel *lblTituloNodo() const { return m_lblTituloNodo; }
    QLabel *lblNomNodo() const { return m_lblNomNodo; }
    QLabel *lblNoParcelas() const { return m_lblNoParcelas; }
    QLabel *lblTitListaExplot() const { return m_lblTitListaExplot; }
    QTabBar *tabExplot() const { return m_tabExplot; }
    QWidget *fraExplot(int i) const { return m_fraExplot.at(size_t(i)); }
    // The farm's parcel list, a child of the panel's parent: the window
    // places it in its bottom band; it is shown with the panel of a farm.
    QWidget *fraListaParcExpl() const { return m_fraListaParcExpl; }
    QTreeWidget *lvwAsesores() const { return m_lvwAsesores; }
    QTreeWidget *lvwAplicadores() const { return m_lvwAplicadores; }
    QTreeWidget *lvwMaquinas() const { return m_lvwMaquinas; }
    QTreeWidget *lvwPozos() const { return m_lvwPozos; }
    QTreeWidget *lvwExplot() const { return m_lvwExplot; }
    QCheckBox *chkZona(int i) const { return m_chkZona.at(size_t(i)); }
    QPushButton *cmdGesExpApl(int i) const { return m_cmdApl.at(size_t(i)); }
    QPushButton *cmdGesExpMaq(int i) const { return m_cmdMaq.at(size_t(i)); }
    QPushButton *cmdGesExpPtos(int i) const { return m_cmdPtos.at(size_t(i)); }
    QPushButton *cmdGesExpZonas() const { return m_cmdZonas; }
    QPushButton *cmdNewCampExplot() const { return m_cmdNewCamp; }
    QPushButton *cmdCerrarNodoExpl() const { return m_cmdCerrar; }
    QPushButton *cmdAgendaNodo() const { return m_cmdAgenda; }
    QPushButton *cmdMuestraParcDExplot() const { return m_cmdMuestraParc; }

private:
    void construye();
    void leeTextosZonas();
    void pintaGuardar(bool guardadas);
    void habilitaComandos();
    void muestraPartesExplotacion(bool visibles);
    void avisoTemporal(const QString &nombre);
    void abreAgendaDeLista(QTreeWidget *lista, short tipo);
    void abreMaquina();
    void seleccionaPrimera(QTreeWidget *lista);
    void borra(const QString &sql);

    VentanaTrabajo &m_v;
    ComandosTrabajo &m_comandos;
    ImagenesArbol m_imagenes;
    QString m_titular;
    QString m_cifNif;
    int m_pestana = 1;
    short m_ordenExplot = -1;
    bool m_esExplotacion = false;
    bool m_zonasGuardadas = true;
    bool m_gestionIntegrada = false;

    QLabel *m_lblTituloNodo = nullptr;
    QLabel *m_lblNomNodo = nullptr;
    QLabel *m_lblNoParcelas = nullptr;
    QPushButton *m_cmdAgenda = nullptr;
    QPushButton *m_cmdCerrar = nullptr;
    QPushButton *m_cmdNewCamp = nullptr;
    QTabBar *m_tabExplot = nullptr;
    QStackedWidget *m_paginas = nullptr;
    std::array<QWidget *, 4> m_fraExplot{};
    QTreeWidget *m_lvwAsesores = nullptr;
    QTreeWidget *m_lvwAplicadores = nullptr;
    QTreeWidget *m_lvwMaquinas = nullptr;
    QTreeWidget *m_lvwPozos = nullptr;
    std::array<QPushButton *, 4> m_cmdApl{};
    std::array<QPushButton *, 4> m_cmdMaq{};
    std::array<QPushButton *, 4> m_cmdPtos{};
    QLabel *m_lblAguaCabecera = nullptr;
    QLabel *m_lblAguaPie = nullptr;
    QLabel *m_lblZonasCab = nullptr;
    QLabel *m_lblZonaPie = nullptr;
    std::array<QCheckBox *, 6> m_chkZona{};
    QPushButton *m_cmdZonas = nullptr;
    QPointer<QFrame> m_fraListaParcExpl;
    QLabel *m_lblTitListaExplot = nullptr;
    QTreeWidget *m_lvwExplot = nullptr;
    QPushButton *m_cmdMuestraParc = nullptr;
};
