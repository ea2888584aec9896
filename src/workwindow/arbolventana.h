#pragma once

#include "hojadatos.h"

#include "model/arbolparcelas_ventanas.h"

#include <QObject>
#include <QString>

class BDatos;
class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;
class QStyle;

// The pictures of the parcel tree: the group kinds and one per crop ("I"
// and the crop number).
ImagenesArbol ImagenesArbolParcelas(const QStyle *estilo);

// What the parcel tree asks of the working window.
class ClienteArbol
{
public:
    virtual ~ClienteArbol() = default;
    virtual const ParcelaSeleccionada &Seleccion() const = 0;
    virtual bool SoloMarcadas() const = 0;
    // Makes a parcel node's parcel current (LeeNombresProvTerm, no refill).
    virtual void EligeParcelaNodo(const QString &codigoPT, short anio, const QString &texto) = 0;
    // The group panel over the sheets: shown for a group node of that key
    // letter, hidden, and whether it is shown.
    virtual void MuestraMarcoNodo(const QString &letra) = 0;
    virtual void MuestraPanelNodo(QTreeWidgetItem *nodo, const QString &letra) = 0;
    virtual void OcultaPanelNodo() = 0;
    virtual bool PanelNodoVisible() const = 0;
    // The toolbar button "EXPLOT".
    virtual void FijaBotonExplot(bool pulsado) = 0;
    // The holder's name on the parcel sheet (field NoDatoTitular).
    virtual QString TitularParcela() const = 0;
    // Shows the farm of the current parcel in the tree and its panel.
    virtual void MuestraExplotacionParcela() = 0;
};

// The parcel tree of the working window: its grouping modes, the group
// nodes of the current campaign, the parcels of the groups opened, and the
// dispatch of a click on a node.
class ArbolVentana
{
public:
    ArbolVentana(BDatos &bd, QTreeWidget *arbol, QComboBox *modos, ClienteArbol &cliente);
    ~ArbolVentana();
    ArbolVentana(const ArbolVentana &) = delete;
    ArbolVentana &operator=(const ArbolVentana &) = delete;

    short Modo() const { return m_modo; }
    // Selects the grouping mode's item in the combo (no rebuild).
    void FijaModo(short modo);
    const QString &GrupoLleno() const { return m_grupoLleno; }
    void OlvidaGrupo() { m_grupoLleno = QStringLiteral("~"); }
    const QString &UltimaClave() const { return m_ultimaClave; }

    // icmbModoArbol Click: the mode of the chosen item, the tree rebuilt
    // around the current parcel.
    void ModoArbolClick();
    void ConstruyeArbol();
    void LlenaParcelasGrupo(const QString &codigoPT, QString valorGrupo);
    // Selects the current parcel's node and makes it visible; false when
    // the parcel is not in the tree.
    bool SeleccionaParcela(const QString &codigoPT);
    // The group of the parcel filled and its node selected.
    void Sincroniza(const QString &codigoPT)
    {
        LlenaParcelasGrupo(codigoPT, QString());
        SeleccionaParcela(codigoPT);
    }
    void NodeClick(QTreeWidgetItem *nodo);
    void NodoSeleccionado(QTreeWidgetItem *nodo);

private:
    // The parcels of a group node (not of the root or a province).
    void LlenaGrupoNodo(const QString &clave);

    BDatos &m_bd;
    QTreeWidget *m_arbol;
    QComboBox *m_modos;
    ClienteArbol &m_cliente;
    short m_modo = 1;
    QString m_grupoLleno = QStringLiteral("~");
    QString m_ultimaClave;
    QMetaObject::Connection m_alExpandir;
};
