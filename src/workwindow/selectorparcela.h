#pragma once

#include "hojadatos.h"

#include <QString>

class BDatos;
class QComboBox;
class QLineEdit;
class QAbstractButton;

// What the chain of selection combos asks of the working window.
class ClienteSelector
{
public:
    virtual ~ClienteSelector() = default;
    virtual void CierraListas() = 0;
    virtual bool Desbloqueada() const = 0;
    // The lock command; false when the open sheet could not be saved (the
    // choice must then stop, leaving the sheet as it is).
    virtual bool Bloquea() = 0;
    virtual void Desbloquea() = 0;
    virtual int HojaActual() const = 0;
    // The load step's sheets and history, for the selection just made.
    virtual void CargaParcelaActual() = 0;
    // After a parcel choice: species, identification and zone labels.
    virtual void TrasElegirParcela() = 0;
    // The tree-mode Click (rebuild around the current parcel).
    virtual void ReconstruyeArbol() = 0;
    // The tree shows the group of the parcel and selects its node.
    virtual void SincronizaArbol(const QString &codigoPT) = 0;
    // cmbCampaña chose another campaign (after the move to its first parcel).
    virtual void CampaniaArbolCambiada() {}
};

// One parcel-campaign as the back button keeps it.
struct RegistroHistorial {
    QString Provincia, Termino, NombreParcela, CodParcela, Campania;
};

// The chain province → municipality → campaign → parcel of the working
// window (and the tree frame's campaign combo), in campaign-first (1) or
// parcel-first (-1) order, under the only-marked filter and the
// horticultural cycle. The handlers are the combos' Clicks: the window
// connects the user's choices (QComboBox::activated) to them; a choice made
// here runs the handler once, with the combo's signals blocked.
class SelectorParcela
{
public:
    struct Combos {
        QComboBox *Provincias = nullptr;
        QComboBox *Terminos = nullptr;
        QComboBox *Anios = nullptr;
        QComboBox *Parcelas = nullptr;
        QComboBox *CampaniaArbol = nullptr;
        QAbstractButton *HistParc = nullptr;
        QLineEdit *CampAzucar = nullptr;
    };

    SelectorParcela(BDatos &bd, const Combos &combos, ClienteSelector &cliente);

    const ParcelaSeleccionada &Seleccion() const { return m_sel; }
    ParcelaSeleccionada &Seleccion() { return m_sel; }

    short Orden() const { return m_orden; }
    void FijaOrden(short orden) { m_orden = orden; }
    bool Cascada() const { return m_cascada; }
    bool SoloMarcadas() const { return m_soloMarcadas; }
    void FijaSoloMarcadas(bool v) { m_soloMarcadas = v; }
    short Ciclo() const { return m_sel.Ciclo; }
    void FijaCiclo(short c) { m_sel.Ciclo = c; }
    const RegistroHistorial &Anterior() const { return m_anterior; }
    const RegistroHistorial &Actual() const { return m_actual; }

    // Handlers.
    void ProvinciaClick();
    void TerminoClick();
    void SeleccionaAnio();
    void ParcelaClick();
    void CampaniaArbolClick();
    void HistParcClick();

    // The load step: nothing while the cascade is off.
    void CargaParcelaActual();
    // Called by the window after each load, with DATO1 of the row: keeps
    // the previous and current records for the back button.
    void AnotaCarga(const QString &nombreParcela);

    // Makes a parcel-campaign current through the combos. An empty
    // textoParcela takes EtiquetaParcela(codParcela, nombreParcela).
    void IrAParcela(bool rellena, const QString &provincia, const QString &termino, const QString &campania,
                    const QString &codParcela, const QString &nombreParcela, const QString &textoParcela);
    // The province and municipality names of a parcel key, then IrAParcela
    // with the campaign label of the year and the label as parcel text.
    void LeeNombresProvTerm(bool rellena, const QString &codigoPT, short anio, const QString &etiqueta);
    // Refills the tree frame's campaign combo and selects the campaign of
    // cmbAños in it, without running its Click.
    void RellenaAnios();
    // Swaps the listing order, keeping the parcel-campaign (the window moves
    // the combos first).
    void CambiaOrden();
    // The municipality code of an item datum: -11 gives "-11", 91 "091".
    static QString CodigoTermino(int itemData);
    // The year of a campaign text ("2019-20" 2019); 1111 for "MEDIAS".
    static short AnioDeCampania(const QString &texto);

private:
    // Chooses the entry of texto (exact, else the default) and runs the
    // handler when the choice changed. -1 when the combo is empty.
    short elige(QComboBox *combo, const QString &texto, short defecto, void (SelectorParcela::*handler)());
    void llenaParcelas(bool delAnio);
    void llenaAnios(bool conParcela);
    void restauraCargada();
    // RellenaAnios; unless siempre, the list is read again only when the
    // database changed since it was filled.
    void rellenaAnios(bool siempre);

    BDatos &m_bd;
    Combos m_c;
    ClienteSelector &m_cliente;
    ParcelaSeleccionada m_sel;
    short m_orden = 1;
    bool m_cascada = true;
    bool m_soloMarcadas = false;
    bool m_guardaCampania = false;
    bool m_restaurando = false;
    quint64 m_versionAnios = 0;  // database version the campaign combo was filled at
    ParcelaSeleccionada m_cargada;  // the selection of the last load
    RegistroHistorial m_anterior;
    RegistroHistorial m_actual;
};
