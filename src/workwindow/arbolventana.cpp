/*
 * Fills the parcel tree and reacts to clicks on it. A mode change builds the group nodes, and a
 * group's parcels are added later, when it is opened, clicked or holds the current parcel.
 * m_grupoLleno keeps the value of the last group filled, so the same one is not filled twice in a
 * row. The first letter of a node key decides the path: "k" marks a parcel and "E" a holder, while
 * "P" and "O" nodes get no parcels. ClienteArbol supplies the current selection and shows the
 * result.
 */
#include "arbolventana.h"

#include "core/apariencia_ventanas.h"
#include "model/arbolparcelas_ventanas.h"
#include "model/parcelaactual.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/recordset.h"

#include "core/cultivoactual.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QStyle>
#include <QComboBox>
#include <QTreeWidget>

using namespace Globales;

namespace {
// Hourglass pointer for the life of the object.
struct Espera {
    // Qt stacks override cursors, so nested objects are fine as long as each push here has its pop
    // in the destructor.
    Espera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Espera() { QApplication::restoreOverrideCursor(); }
};
} // namespace

ArbolVentana::ArbolVentana(BDatos &bd, QTreeWidget *arbol, QComboBox *modos, ClienteArbol &cliente)
    : m_bd(bd), m_arbol(arbol), m_modos(modos), m_cliente(cliente)
{
    // A group opened by its arrow gets its parcels, without the panel.
    m_alExpandir = QObject::connect(m_arbol, &QTreeWidget::itemExpanded, m_arbol,
                                    [this](QTreeWidgetItem *nodo) { LlenaGrupoNodo(ClaveNodo(nodo)); });
}

ArbolVentana::~ArbolVentana()
{
    // The connection's context is the tree widget, not this object, so without this an expansion
    // after destruction would call through a dangling this.
    QObject::disconnect(m_alExpandir);
}

void ArbolVentana::LlenaGrupoNodo(const QString &clave)
{
    // The rest of the key is the group value: "SSindato" gives "Sindato", which LlenaParcelasGrupo
    // turns into the empty value.
    const QString letra = clave.left(1);
    if (!clave.startsWith(u'k') && letra != QLatin1String("P") && letra != QLatin1String("O"))
        LlenaParcelasGrupo(QString(), clave.mid(1));
}

void ArbolVentana::FijaModo(short modo)
{
    // Without the blocker the combo would signal the change like a choice by the user. m_modo is
    // not touched here; ModoArbolClick sets it.
    const QSignalBlocker b(m_modos);
    for (int i = 0; i < m_modos->count(); ++i)
        if (m_modos->itemData(i).toString().endsWith(QString::number(modo)))
            m_modos->setCurrentIndex(i);
}

void ArbolVentana::ModoArbolClick()
{
    const QString clave = m_modos->currentData().toString();
    // The last character of the item's data is the mode number, the same digit FijaModo looks for.
    if (!clave.isEmpty())
        m_modo = short(clave.right(1).toInt());
    ConstruyeArbol();
    const ParcelaSeleccionada &sel = m_cliente.Seleccion();
    if (!sel.CodigoPT.isEmpty()) {
        // "~" means that no group is filled. An empty string could not say so, because it is the
        // value of the group without data.
        m_grupoLleno = QStringLiteral("~");
        LlenaParcelasGrupo(sel.CodigoPT, QString());
        SeleccionaParcela(sel.CodigoPT);
        if (m_cliente.PanelNodoVisible())
            m_cliente.OcultaPanelNodo();
    }
}

void ArbolVentana::ConstruyeArbol()
{
    const Espera espera;
    const ParcelaSeleccionada &sel = m_cliente.Seleccion();
    LlenaArbolGrupos(m_bd, m_arbol, m_modo, sel.Anio, m_cliente.SoloMarcadas(), sel.Ciclo);
    m_grupoLleno = QStringLiteral("~");
    // Mode 1 has two group levels, so the municipalities are put under the provinces at once; the
    // parcels still wait for their group.
    if (m_modo == 1) {
        LlenaNodosParcelas(m_bd, m_arbol, QStringLiteral("P"), QStringLiteral("CODPROVINCIA"),
                           QStringLiteral("CODTERMINO"), sel.Anio, m_cliente.SoloMarcadas(), sel.Ciclo, QString());
    } else if (m_arbol->topLevelItemCount() > 0) {
        m_arbol->topLevelItem(0)->setExpanded(true);
    }
}

void ArbolVentana::LlenaParcelasGrupo(const QString &codigoPT, QString valorGrupo)
{
    const auto &a = AgrupacionArbol;
    const size_t m = size_t(m_modo);
    QString columna;
    if (m_modo == 1) {
        columna = QStringLiteral("CODTERMINO");
        // In mode 1 the first six characters of the parcel key are the municipality's value, so no
        // record is needed.
        if (valorGrupo.isEmpty())
            valorGrupo = codigoPT.left(6);
    } else {
        columna = a.Column[m];
        // The other modes ignore codigoPT and take the value from the current row of RecDParc,
        // which must therefore already be on that parcel. A null or a failed read leaves the value
        // empty, the same as "Sindato".
        if (valorGrupo.isEmpty() && RecDParc && !columna.isEmpty()) {
            try {
                const QVariant v = RecDParc->Field(columna);
                if (!v.isNull())
                    valorGrupo = v.toString();
            } catch (const ErrorBD &) {
                AnotaFallo();
            }
        }
    }
    // This comes before the comparison because m_grupoLleno holds the converted value; otherwise
    // the group without data would be filled again at each click.
    if (valorGrupo == QLatin1String("Sindato"))
        valorGrupo.clear();
    if (valorGrupo == m_grupoLleno)
        return;
    const ParcelaSeleccionada &sel = m_cliente.Seleccion();
    LlenaNodosParcelas(m_bd, m_arbol, a.KeyLetter[m], columna, QStringLiteral("PARCELA"), sel.Anio,
                       m_cliente.SoloMarcadas(), sel.Ciclo, valorGrupo);
    m_grupoLleno = valorGrupo;
}

bool ArbolVentana::SeleccionaParcela(const QString &codigoPT)
{
    QTreeWidgetItem *nodo = NodoArbol(m_arbol, QStringLiteral("k") + codigoPT);
    if (!nodo)
        return false;
    // Blocking the tree's signals also silences itemExpanded, so opening the ancestors below does
    // not start another fill.
    const QSignalBlocker b(m_arbol);
    m_arbol->setCurrentItem(nodo);
    for (QTreeWidgetItem *p = nodo->parent(); p; p = p->parent())
        p->setExpanded(true);
    m_arbol->scrollToItem(nodo);
    return true;
}

void ArbolVentana::NodeClick(QTreeWidgetItem *nodo)
{
    if (!nodo)
        return;
    const QString clave = ClaveNodo(nodo);
    if (!clave.startsWith(u'E')) {
        NodoSeleccionado(nodo);
        return;
    }
    const QString titular = clave.mid(1);
    // For another holder's node, that holder's first parcel is made current before the farm is
    // shown, since MuestraExplotacionParcela works from the current parcel.
    if (m_cliente.TitularParcela() != titular) {
        LlenaParcelasGrupo(QString(), titular);
        if (nodo->childCount() > 0)
            NodoSeleccionado(nodo->child(0));
    }
    m_cliente.MuestraExplotacionParcela();
}

void ArbolVentana::NodoSeleccionado(QTreeWidgetItem *nodo)
{
    const QString clave = ClaveNodo(nodo);
    m_ultimaClave = clave;
    const Espera espera;
    if (!clave.startsWith(u'k')) {
        const QString letra = clave.left(1);
        m_cliente.MuestraMarcoNodo(letra);
        LlenaGrupoNodo(clave);
        // Expanding emits itemExpanded and so calls LlenaGrupoNodo again; the fill just done makes
        // that second call return early.
        nodo->setExpanded(true);
        m_cliente.MuestraPanelNodo(nodo, letra);
    } else {
        m_cliente.EligeParcelaNodo(clave.mid(1), m_cliente.Seleccion().Anio, nodo->text(0));
        m_cliente.OcultaPanelNodo();
        m_cliente.FijaBotonExplot(false);
    }
}

ImagenesArbol ImagenesArbolParcelas(const QStyle *estilo)
{
    ImagenesArbol imagenes;
    const QHash<QString, QStyle::StandardPixmap> grupos = {
        {QStringLiteral("C1"), QStyle::SP_DirClosedIcon}, {QStringLiteral("P1"), QStyle::SP_DriveHDIcon},
        {QStringLiteral("E1"), QStyle::SP_DirHomeIcon},   {QStringLiteral("A1"), QStyle::SP_FileDialogInfoView},
        {QStringLiteral("TE"), QStyle::SP_DirOpenIcon},   {QStringLiteral("PA"), QStyle::SP_FileIcon}};
    for (auto it = grupos.cbegin(); it != grupos.cend(); ++it)
        imagenes.insert(it.key(), IconoEstandar(estilo, it.value()));
    // The key has the plain number and the resource two digits: crop 7 is stored as "I7" from
    // ":/ICOP07".
    for (int n = 0; n < Globales::NumCultivos; ++n)
        imagenes.insert(QStringLiteral("I") + QString::number(n),
                        QIcon(QStringLiteral(":/ICOP%1").arg(n, 2, 10, QLatin1Char('0'))));
    // These variants reuse the picture of their base crop, so they must follow the loop that
    // inserts "I19" and "I20".
    for (const QString &k : {QStringLiteral("I19Gir"), QStringLiteral("I19Col")})
        imagenes.insert(k, imagenes.value(QStringLiteral("I19")));
    for (const QString &k : {QStringLiteral("I20Hab"), QStringLiteral("I20Gar"), QStringLiteral("I20Gui")})
        imagenes.insert(k, imagenes.value(QStringLiteral("I20")));
    return imagenes;
}
