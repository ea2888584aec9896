#pragma once

#include <functional>

#include "datoshojaparcela.h"
#include "disenoparcela.h"
#include "workwindow/hojadatos.h"

#include <QWidget>

#include <array>

class frmHojaCampos;
class QLabel;
class QListWidget;
class QPushButton;
class QTabBar;
class QToolButton;
class QTreeWidget;

// Sheet 1 of the working window: the parcel data of the current
// parcel-campaign, generated from X_PARCELAS on up to four pages, read from
// and saved into its D_PARCELAS row (RecDParc).
class frmHojaParcela : public QWidget, public HojaDatos
{
    Q_OBJECT
public:
    frmHojaParcela(VentanaHojas &ventana, QWidget *padre);
    ~frmHojaParcela() override;

    // HojaDatos.
    QWidget *Widget() override { return this; }
    // ConstruyeFichaParcela, then the page tabs' Click once. A description
    // table that breaks its rules, or cannot be read, shows why and gives 0.
    int Construye() override;
    void Carga(const ParcelaSeleccionada &seleccion) override;
    bool Guarda(QString *error) override;
    void HabilitaEdicion(bool habilitar) override;
    void Limpia() override;
    void CierraListas() override;
    void EnfocaEdicion() override;
    bool AjustaControl(const QString &nombre, short visible, const QString &texto) override;
    bool LeeDato(int noDato, QString &texto) const override;
    bool VeParcelaAsociada(const QString &tituloAsociada) override
    {
        return VeAsociada && VeAsociada(tituloAsociada);
    }
    // Set by the entry routines of the sheet (frmenlaces).
    std::function<bool(const QString &)> VeAsociada;
    QStringList Paginas() const override;

    // Reads a parcel-campaign into the sheet (LeeDatosParcela); the row
    // becomes RecDParc. A failed reading leaves the sheet empty and no row.
    void LeeDatosParcela(const QString &CodProv, const QString &CodTerm, short Anio, const QString &CodParc);
    // Writes the sheet into the row (GuardaDatosParcela); raises ErrorBD.
    // When another user changed the row since it was read nothing is
    // written: the user is told and the sheet reads the row again.
    void GuardaDatosParcela();
    // The page tabs' Click with the tab index p (0 to 3).
    void TabStrip1Click(int p);
    // Crop 18: page 3 follows the kind of cultivation while it is shown.
    void AdaptaFichaTipoCultivo();

    const DisenoParcela &Diseno() const { return m_diseno; }
    DatosHojaParcela &Datos() { return m_datos; }
    frmHojaCampos &Campos() { return *m_campos; }
    QTabBar *TabStrip1() const { return m_tabs; }
    QLabel *lblParcRefHlp() const { return m_ayuda; }
    int PaginaParcActual() const { return m_pagina; }
    // Per datum (1 to NumDatosParcela): entry type and open-list flag, as
    // the entry handlers read them.
    std::vector<long> TipoEntradaDParc;
    std::vector<bool> ListaAbiertaDParc;
    // The field last clicked, into which pick lists write.
    short CampoActivo = 0;

signals:
    // A value field was clicked (datum entry), a button beside a field
    // (links to agenda, notebook, reference parcel, enclosures), or the copy
    // (0) or paste (1) button of the sheet.
    void campoPulsado(int n);
    void botonDatoPulsado(int n);
    void copiaPegaPedida(int indice);
    // "Nueva campaña para esta parcela" (1) or "Nueva campaña grupo
    // parcelas" (2).
    void nuevaCampaniaPedida(int indice);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void muestraDato(short n, bool mostrar);
    // Shows the texts a reading gave; the row becomes RecDParc when read.
    void muestraLeidos(bool leido, const QStringList &textos);

    VentanaHojas &m_ventana;
    DisenoParcela m_diseno;
    DatosHojaParcela m_datos;
    // The last save met another user's change (nothing written).
    bool m_cambioAjeno = false;
    frmHojaCampos *m_campos;
    QTabBar *m_tabs;
    QLabel *m_ayuda;
    QListWidget *m_lstPar;
    QTreeWidget *m_lvwListaDPAg;
    QToolButton *m_copia, *m_pega;
    std::array<QPushButton *, 3> m_cmdNewCampParc{};
    QWidget *m_foco;
    int m_pagina = 1;
};
