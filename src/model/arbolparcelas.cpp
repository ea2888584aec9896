#include "arbolparcelas.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "etiquetaparcela.h"
#include "llenalugares.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

const QString claveSinDato = QStringLiteral("SSindato");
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
    const QString mostrada = imagenDisponible(*indice, imagen);
    nodo->setData(0, RolImagen, mostrada);
    if (indice->conImagenes && !mostrada.isEmpty())
        nodo->setIcon(0, indice->imagenes.value(mostrada));
    indice->Anota(clave, nodo);
    return true;
}

// The parcel conditions shared by the tree routines.
QString condicionesArbol(short Anio, bool SoloMarcadas, short Ciclo)
{
    QString c = QStringLiteral(" WHERE ANIO = ") + NumeroSQL(int(Anio)) + QLatin1Char(' ');
    if (SoloMarcadas)
        c += QStringLiteral(" AND D_PARCELAS.MARCA = True ");
    c += FiltroCiclo(Ciclo);
    return c;
}

// The real name of a D_PARCELAS column; "" when the table lacks it.
QString columnaReal(BDatos &BD, const QString &columna)
{
    if (columna.isEmpty())
        return QString();
    for (const QString &c : BD.Columnas(QStringLiteral("D_PARCELAS")))
        if (c.compare(columna, Qt::CaseInsensitive) == 0)
            return c;
    return QString();
}

} // namespace

void FijaImagenesArbol(QTreeWidget *Arbol, const ImagenesArbol &Imagenes)
{
    IndiceNodos *indice = IndiceNodos::De(Arbol);
    indice->imagenes = Imagenes;
    indice->conImagenes = true;
}

QStringList ClavesImagenesArbol()
{
    QStringList claves{QStringLiteral("C1"), QStringLiteral("P1"), QStringLiteral("E1"),
                       QStringLiteral("A1"), QStringLiteral("TE"), QStringLiteral("PA")};
    for (int n = 0; n < Globales::NumCultivos; ++n)
        claves << QStringLiteral("I") + QString::number(n);
    claves << QStringLiteral("I19Gir") << QStringLiteral("I19Col") << QStringLiteral("I20Hab")
           << QStringLiteral("I20Gar") << QStringLiteral("I20Gui");
    return claves;
}

QTreeWidgetItem *NodoArbol(QTreeWidget *Arbol, const QString &Clave)
{
    return IndiceNodos::De(Arbol)->Busca(Clave);
}

QString ClaveNodo(const QTreeWidgetItem *Nodo)
{
    return Nodo ? Nodo->data(0, Qt::UserRole).toString() : QString();
}

void LlenaComboAgrupacion(QComboBox *Selector, const ImagenesArbol &Imagenes)
{
    const QSignalBlocker bloqueo(Selector);
    Selector->clear();
    auto &a = Globales::AgrupacionArbol;
    a.Caption = {QString(), QStringLiteral("Provincias"), QStringLiteral("Explotaciones"), QStringLiteral("Asesores")};
    a.Tag = {QString(), QStringLiteral("Provincia"), QStringLiteral("Explotacion"), QStringLiteral("Asesor")};
    a.KeyLetter = {QString(), QStringLiteral("P"), QStringLiteral("E"), QStringLiteral("A")};
    a.Column = {QString(), QStringLiteral("CODPROVINCIA"), Globales::CamposAgenda[3][1], Globales::CamposAgenda[2][1]};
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
    const auto &a = Globales::AgrupacionArbol;
    const size_t m = size_t(Modo);
    Arbol->setUpdatesEnabled(false);
    Arbol->clear();
    Arbol->setUpdatesEnabled(true);
    anadeNodo(Arbol, QString(), QStringLiteral("O") + a.Caption[m], a.Caption[m], QStringLiteral("C1"));
    if (QTreeWidgetItem *raiz = NodoArbol(Arbol, QStringLiteral("O") + a.Caption[m]))
        raiz->setData(0, RolEtiqueta, a.Tag[m]);
    const QString claveRaiz = QStringLiteral("O") + a.Caption[m];
    try {
        const QString columna = columnaReal(BD, a.Column[m]);
        if (!columna.isEmpty()) {
            Recordset rs = BD.AbreStatic(QStringLiteral("SELECT DISTINCT ") + NombreSQL(columna)
                                         + QStringLiteral(" FROM D_PARCELAS") + condicionesArbol(Anio, SoloMarcadas, Ciclo));
            for (; !rs.Eof(); rs.MoveNext()) {
                const QVariant v = rs.Field(0);
                if (v.isNull())
                    continue;
                const QString valor = v.toString();
                if (Modo == 1) {
                    const QString nombre = LeeValorTabla(Globales::BDCmn, QStringLiteral("B_PROVINCIAS"),
                                                         QStringLiteral("CODPROVINCIA"), valor, QString(), QString(),
                                                         0, QStringLiteral("DESCPROVINCIA"));
                    anadeNodo(Arbol, claveRaiz, QStringLiteral("P") + valor, nombre, QStringLiteral("P1"));
                } else {
                    anadeNodo(Arbol, claveRaiz, a.KeyLetter[m] + valor, valor, a.KeyLetter[m] + QLatin1Char('1'));
                }
            }
        }
        if (Modo != 1)
            anadeNodo(Arbol, claveRaiz, claveSinDato, QStringLiteral(" Sin Dato"), QStringLiteral("C1"));
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return 0;
}

short LlenaNodosParcelas(BDatos &BD, QTreeWidget *Arbol, const QString &LetraClave, const QString &ColumnaGrupo,
                         const QString &TipoHijo, short Anio, bool SoloMarcadas, short Ciclo,
                         const QString &ValorGrupo)
{
    const bool municipios = TipoHijo == QLatin1String("CODTERMINO");
    if (!municipios && TipoHijo != QLatin1String("PARCELA")) {
        Mensajes::MsgBox(QStringLiteral("Caso indefinido"));
        return 0;
    }
    Recordset rs;
    QString columna;
    try {
        // A crop that names no column for the grouping has every parcel
        // without value.
        columna = columnaReal(BD, ColumnaGrupo);
        if (columna.isEmpty() && !ColumnaGrupo.isEmpty())
            return 0;
        QString sql = QStringLiteral("SELECT * FROM D_PARCELAS") + condicionesArbol(Anio, SoloMarcadas, Ciclo);
        if (municipios) {
            sql += QStringLiteral(" ORDER BY CODTERMINO ");
        } else {
            if (columna.compare(QLatin1String("CODTERMINO"), Qt::CaseInsensitive) == 0)
                sql += QStringLiteral(" AND D_PARCELAS.CODIGOPT LIKE ") + TextoSQL(ValorGrupo + QLatin1Char('*'));
            else if (!columna.isEmpty() && !ValorGrupo.isEmpty() && ValorGrupo != QLatin1String("Sindato"))
                sql += QStringLiteral(" AND D_PARCELAS.") + NombreSQL(columna) + QStringLiteral(" = ") + TextoSQL(ValorGrupo);
            else if (!columna.isEmpty())
                sql += QStringLiteral(" AND D_PARCELAS.") + NombreSQL(columna) + QStringLiteral(" Is Null");
            switch (Globales::ModoListadoParcelas) {
            case 1: sql += QStringLiteral(" ORDER BY CODPARCELA_old, CODPARCELA, DATO1 "); break;
            case 2: sql += QStringLiteral(" ORDER BY CODPARCELA_old, DATO1, CODPARCELA "); break;
            case 3: sql += QStringLiteral(" ORDER BY CODPARCELA_old, DATO1 "); break;
            case 4: sql += QStringLiteral(" ORDER BY CODPARCELA_old, CODPARCELA "); break;
            default: break;
            }
        }
        rs = BD.AbreStatic(sql);
    } catch (const std::exception &) {
        return 0;
    }

    const bool porTermino = columna.compare(QLatin1String("CODTERMINO"), Qt::CaseInsensitive) == 0;
    const short cultivo = Globales::NoCultivoActual;
    const bool conEspecie = (cultivo == 19 || cultivo == 20) && Globales::ModoInicio == 0 && Globales::NoDatoEspecie > 0;
    const QString columnaEspecie = QStringLiteral("DATO") + QString::number(Globales::NoDatoEspecie);
    QString imagenCultivo = QStringLiteral("PA");
    for (; !rs.Eof(); rs.MoveNext()) {
        try {
            const QString codigoPT = rs.Text(QStringLiteral("CODIGOPT"));
            const QVariant valor = columna.isEmpty() ? QVariant() : rs.Field(columna);
            QString padre;
            if (valor.isNull())
                padre = claveSinDato;
            else if (porTermino)
                padre = QStringLiteral("M") + codigoPT.left(6);
            else
                padre = LetraClave + valor.toString();
            if (municipios) {
                const QString clave = QStringLiteral("M") + valor.toString() + QLatin1Char('-')
                    + rs.Text(QStringLiteral("CODTERMINO"));
                if (NodoArbol(Arbol, clave))
                    continue;
                const QString nombre = LeeValorTabla(Globales::BDCmn, QStringLiteral("B_TERMINOS"),
                                                     QStringLiteral("CODTERMINO"), rs.Text(QStringLiteral("CODTERMINO")),
                                                     QStringLiteral("CODPROVINCIA"), valor.toString(), 0,
                                                     QStringLiteral("DESCTERMINO"));
                anadeNodo(Arbol, padre, clave, nombre, QStringLiteral("TE"));
            } else {
                const QVariant cultivoFila = rs.Field(QStringLiteral("CODPARCELA_old"));
                if (!cultivoFila.isNull())
                    imagenCultivo = QStringLiteral("I") + cultivoFila.toString();
                QString imagen = imagenCultivo;
                if (conEspecie && rs.HasField(columnaEspecie)) {
                    const QVariant especie = rs.Field(columnaEspecie);
                    if (!especie.isNull())
                        imagen = AnadeAbrevCultivo(imagen, especie.toString());
                }
                anadeNodo(Arbol, padre, QStringLiteral("k") + codigoPT,
                          EtiquetaParcela(rs.Text(QStringLiteral("CODPARCELA")), rs.Text(QStringLiteral("DATO1"))),
                          imagen);
            }
        } catch (const std::exception &) {
            AnotaFallo();
        }
    }
    return 0;
}

QString AnadeAbrevCultivo(const QString &Texto, const QString &Especie)
{
    static const QStringList especies{QStringLiteral("Colza"), QStringLiteral("Girasol"), QStringLiteral("Habas"),
                                      QStringLiteral("Garbanzos"), QStringLiteral("Guisantes")};
    if (especies.contains(Especie))
        return Texto + Especie.left(3);
    return Texto;
}

void LlenaComboMedias(BDatos &BD, ControlLista Lista, short Anio)
{
    Lista.Clear();
    try {
        QString sql = QStringLiteral("SELECT * FROM B_MEDIAS2 ");
        if (Anio > 0)
            sql += QStringLiteral("WHERE ANIO = ") + NumeroSQL(int(Anio)) + QLatin1Char(' ');
        sql += QStringLiteral("ORDER BY DESCMEDIA ");
        Recordset rs = BD.AbreStatic(sql);
        if (rs.Eof())
            return;
        for (; !rs.Eof(); rs.MoveNext()) {
            QString desc = rs.Text(QStringLiteral("DESCMEDIA"));
            if (desc.size() < 21)
                desc = desc.leftJustified(21, QLatin1Char(' '));
            Lista.AddItem(desc + QStringLiteral("- ") + rs.Text(QStringLiteral("CODMEDIA")));
        }
        Lista.SetListIndex(0);
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

void LlenaComboUsosSIGPAC(ControlLista Lista)
{
    try {
        Recordset rs = Globales::BDCmn.AbreStatic(QStringLiteral("SELECT * FROM Usos_SIGPAC ORDER BY TIPO, DESCRIPCION "));
        for (; !rs.Eof(); rs.MoveNext())
            Lista.AddItem(rs.Text(QStringLiteral("CODIGO")) + QLatin1Char(' ') + rs.Text(QStringLiteral("DESCRIPCION")));
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

#include "arbolparcelas.moc"
