#include "arbolparcelas_ventanas.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

const QString nombreIndice = QStringLiteral("parvelIndiceNodos");

// The tree's companion: its image list and an index of its nodes by key.
// The index is dropped whenever nodes leave the tree, and rebuilt from the
// tree on the next look-up, so it never holds a node that is gone.
class IndiceNodos : public QObject
{
    Q_OBJECT
public:
    explicit IndiceNodos(QTreeWidget *arbol) : QObject(arbol), m_arbol(arbol)
    {
        setObjectName(nombreIndice);
        QAbstractItemModel *modelo = arbol->model();
        connect(modelo, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { m_valido = false; });
        connect(modelo, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_valido = false; });
        connect(modelo, &QAbstractItemModel::rowsMoved, this, [this] { m_valido = false; });
    }

    static IndiceNodos *De(QTreeWidget *arbol)
    {
        auto *indice = arbol->findChild<IndiceNodos *>(nombreIndice, Qt::FindDirectChildrenOnly);
        return indice ? indice : new IndiceNodos(arbol);
    }

    QTreeWidgetItem *Busca(const QString &clave)
    {
        if (!m_valido)
            reconstruye();
        return m_nodos.value(clave.toCaseFolded(), nullptr);
    }

    void Anota(const QString &clave, QTreeWidgetItem *nodo)
    {
        if (m_valido)
            m_nodos.insert(clave.toCaseFolded(), nodo);
    }

    ImagenesArbol imagenes;
    bool conImagenes = false;

private:
    void reconstruye()
    {
        m_nodos.clear();
        QList<QTreeWidgetItem *> pendientes;
        for (int i = 0; i < m_arbol->topLevelItemCount(); ++i)
            pendientes << m_arbol->topLevelItem(i);
        while (!pendientes.isEmpty()) {
            QTreeWidgetItem *n = pendientes.takeLast();
            m_nodos.insert(ClaveNodo(n).toCaseFolded(), n);
            for (int i = 0; i < n->childCount(); ++i)
                pendientes << n->child(i);
        }
        m_valido = true;
    }

    QTreeWidget *m_arbol;
    QHash<QString, QTreeWidgetItem *> m_nodos;
    bool m_valido = false;
};

// The image key a node is shown with: the one asked for, else the crop
// picture it stands on ("I" and its digits), else none.
QString imagenDisponible(const IndiceNodos &indice, const QString &imagen)
{
    if (!indice.conImagenes || indice.imagenes.contains(imagen))
        return imagen;
    if (imagen.startsWith(QLatin1Char('I'))) {
        int n = 1;
        while (n < imagen.size() && imagen.at(n).isDigit())
            ++n;
        const QString cultivo = imagen.left(n);
        if (n > 1 && indice.imagenes.contains(cultivo))
            return cultivo;
    }
    return QString();
}

// Adds a node under clavePadre (the root level when empty). False, and no
// node, when the key exists or the parent is missing.
bool anadeNodo(QTreeWidget *arbol, const QString &clavePadre, const QString &clave, const QString &texto,
               const QString &imagen)
{
    IndiceNodos *indice = IndiceNodos::De(arbol);
    if (indice->Busca(clave))
        return false;
    QTreeWidgetItem *padre = nullptr;
    if (!clavePadre.isEmpty()) {
        padre = indice->Busca(clavePadre);
        if (!padre)
            return false;
    }
    auto *nodo = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(arbol);
    nodo->setText(0, texto);
    nodo->setData(0, Qt::UserRole, clave);
    // A group's parcels come when it is opened: until then it shows its arrow.
    if (!clave.startsWith(QLatin1Char('k')))
        nodo->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    const QString mostrada = imagenDisponible(*indice, imagen);
    nodo->setData(0, RolImagen, mostrada);
    if (indice->conImagenes && !mostrada.isEmpty())
        nodo->setIcon(0, indice->imagenes.value(mostrada));
    indice->Anota(clave, nodo);
    return true;
}

} // namespace

void FijaImagenesArbol(QTreeWidget *Arbol, const ImagenesArbol &Imagenes)
{
    IndiceNodos *indice = IndiceNodos::De(Arbol);
    indice->imagenes = Imagenes;
    indice->conImagenes = true;
}

QTreeWidgetItem *NodoArbol(QTreeWidget *Arbol, const QString &Clave)
{
    return IndiceNodos::De(Arbol)->Busca(Clave);
}

QString ClaveNodo(const QTreeWidgetItem *Nodo)
{
    return Nodo ? Nodo->data(0, Qt::UserRole).toString() : QString();
}

int AnadeNodosArbol(QTreeWidget *Arbol, const QList<NodoParcelas> &Nodos)
{
    int anadidos = 0;
    for (const NodoParcelas &n : Nodos) {
        if (!anadeNodo(Arbol, n.clavePadre, n.clave, n.texto, n.imagen))
            continue;
        ++anadidos;
        if (!n.etiqueta.isEmpty())
            NodoArbol(Arbol, n.clave)->setData(0, RolEtiqueta, n.etiqueta);
    }
    return anadidos;
}

void LlenaComboAgrupacion(QComboBox *Selector, const ImagenesArbol &Imagenes)
{
    const QSignalBlocker bloqueo(Selector);
    Selector->clear();
    FijaAgrupacionesArbol();
    const auto &a = Globales::AgrupacionArbol;
    for (int modo = 1; modo <= 3; ++modo) {
        const QString imagen = a.KeyLetter[size_t(modo)] + QLatin1Char('1');
        Selector->addItem(Imagenes.value(imagen), a.Caption[size_t(modo)],
                          a.KeyLetter[size_t(modo)] + QString::number(modo));
    }
    Selector->setCurrentIndex(-1);
}

short LlenaArbolGrupos(BDatos &BD, QTreeWidget *Arbol, short Modo, short Anio, bool SoloMarcadas, short Ciclo)
{
    if (Modo < 1 || Modo > 3)
        return 0;
    Arbol->setUpdatesEnabled(false);
    Arbol->clear();
    Arbol->setUpdatesEnabled(true);
    AnadeNodosArbol(Arbol, NodosGrupos(BD, Modo, Anio, SoloMarcadas, Ciclo));
    return 0;
}

short LlenaNodosParcelas(BDatos &BD, QTreeWidget *Arbol, const QString &LetraClave, const QString &ColumnaGrupo,
                         const QString &TipoHijo, short Anio, bool SoloMarcadas, short Ciclo,
                         const QString &ValorGrupo)
{
    AnadeNodosArbol(Arbol, NodosHijos(BD, LetraClave, ColumnaGrupo, TipoHijo, Anio, SoloMarcadas, Ciclo, ValorGrupo));
    if (TipoHijo == QLatin1String("PARCELA")) {
        // The group is filled: from now on it shows an arrow only over parcels.
        const QString grupo = ColumnaGrupo == QLatin1String("CODTERMINO") ? QStringLiteral("M") + ValorGrupo
            : ValorGrupo.isEmpty() || ValorGrupo == QLatin1String("Sindato") ? QStringLiteral("SSindato")
                                                                            : LetraClave + ValorGrupo;
        if (QTreeWidgetItem *nodo = NodoArbol(Arbol, grupo))
            nodo->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }
    return 0;
}

#include "arbolparcelas_ventanas.moc"
