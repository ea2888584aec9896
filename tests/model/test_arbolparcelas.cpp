/*
 * Exercises the tree that shows the parcels of a campaign under groups (provinces and
 * municipalities, farms or advisers), and the lists of average configurations and land uses. The
 * fixture fills the grouping table AgrupacionArbol and a small set of parcels; a test then builds
 * the groups with LlenaArbolGrupos and opens one with LlenaNodosParcelas, which hangs the next
 * level under nodes that must already exist. Results are read back as texts joining key, label and
 * picture key. Labels, pictures and groupings also depend on process-wide values such as
 * CamposAgenda, ModoListadoParcelas and ModoInicio, so these are set before the call that reads
 * them.
 */
#include "test_llenabases_ventanas.h"

#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "model/arbolparcelas_ventanas.h"
#include "platform/mensajes.h"

#include <QPixmap>

using namespace Globales;

namespace {

// Every node as "parent>key|text|image", parents before children, in the
// tree's order.
QStringList Nodos(QTreeWidget *arbol)
{
    QStringList r;
    QList<QTreeWidgetItem *> pendientes;
    // The list works as a stack, taken from its end, so siblings are pushed last to first to come
    // out in tree order.
    for (int i = arbol->topLevelItemCount() - 1; i >= 0; --i)
        pendientes << arbol->topLevelItem(i);
    while (!pendientes.isEmpty()) {
        QTreeWidgetItem *n = pendientes.takeLast();
        // A top-level node has no parent, so its text starts directly with ">", as in
        // ">OProvincias|Provincias|C1".
        r << ClaveNodo(n->parent()) + QLatin1Char('>') + ClaveNodo(n) + QLatin1Char('|') + n->text(0) + QLatin1Char('|')
                 + n->data(0, RolImagen).toString();
        for (int i = n->childCount() - 1; i >= 0; --i)
            pendientes << n->child(i);
    }
    return r;
}

// Gives the same small green picture to every key. Tests therefore tell pictures apart by the key
// in RolImagen, and use the icon only to see whether there is one; the pixmap must not be empty or
// that check would fail.
ImagenesArbol Imagenes(const QStringList &claves)
{
    ImagenesArbol r;
    QPixmap p(8, 8);
    p.fill(Qt::green);
    for (const QString &c : claves)
        r.insert(c, QIcon(p));
    return r;
}

// Holds four parcels of 2021 and one of 2022, with gaps chosen so that each grouping has parcels
// without value.
class ArbolParcelas : public PruebaListas
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the databases are used.
        PruebaListas::SetUp();
        if (HasFatalFailure())
            return;
        // The indexes cross: CamposAgenda[3] feeds grouping 2 (farms, DATO3) and CamposAgenda[2]
        // feeds grouping 3 (advisers, DATO2).
        CamposAgenda[3][1] = QStringLiteral("DATO3");
        CamposAgenda[2][1] = QStringLiteral("DATO2");
        QComboBox selector;
        // Called for its effect on AgrupacionArbol, which takes its columns from CamposAgenda and
        // so must come after the two assignments. The combo itself is thrown away.
        LlenaComboAgrupacion(&selector);
        // No DATO3: this is the only 2021 parcel without a farm.
        Alta(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("A2"), 2021, QStringLiteral("Campo"), 0,
             QStringLiteral("DATO2='Luis'"));
        Alta(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("A1"), 2021, QStringLiteral("Huerta"), 0,
             QStringLiteral("DATO3='Finca Sol'|DATO2='Luis'"));
        Alta(QStringLiteral("46"), QStringLiteral("001"), QStringLiteral("B1"), 2021, QStringLiteral("Secano"), 3,
             QStringLiteral("DATO3='Finca Sol'"));
        // MARCA2=2 makes this the parcel that a filter by cycle 2 keeps. Like B1 it has no DATO2,
        // so both fall in the adviser group without value.
        Alta(QStringLiteral("07"), QStringLiteral("040"), QStringLiteral("C1"), 2021, QStringLiteral("Isla"), 0,
             QStringLiteral("DATO3='Finca Mar'|MARCA2=2"));
        // Another campaign: it must not appear in the 2021 trees, although it shares the
        // municipality of A1 and A2.
        Alta(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("A3"), 2022, QStringLiteral("Otra"), 0,
             QStringLiteral("DATO3='Finca Nueva'"));
        // The only parcel marked here, so a tree of marked parcels shows just its farm, Finca Sol.
        Marca(QStringLiteral("46-250-A1"), 2021);
        FijaImagenesArbol(&arbol, Imagenes(ClavesImagenesArbol()));
    }

    // The crop number goes to CODPARCELA_old, from which the parcel's picture key comes: crop 3
    // gives "I3".
    void Alta(const QString &p, const QString &t, const QString &c, short anio, const QString &nombre, short cultivo,
              const QString &otros)
    {
        AltaParcela(p, t, c, anio, nombre, QStringLiteral("CODPARCELA_old=%1|").arg(cultivo) + otros);
    }

    QTreeWidget arbol;
};

} // namespace

TEST_F(ArbolParcelas, SelectorDeAgrupaciones)
{
    QComboBox selector;
    // An earlier entry, to see that filling the selector replaces what it held.
    selector.addItem(QStringLiteral("viejo"));
    // Only P1 and E1 have pictures. The entry E2 still expects an icon, so it is looked up by
    // letter and not by the entry's own key, while A3 goes without one.
    LlenaComboAgrupacion(&selector, Imagenes({QStringLiteral("P1"), QStringLiteral("E1")}));
    QStringList e;
    for (int i = 0; i < selector.count(); ++i)
        e << selector.itemData(i).toString() + QLatin1Char('|') + selector.itemText(i)
                 + (selector.itemIcon(i).isNull() ? QString() : QStringLiteral("|icono"));
    EXPECT_EQ(e, (QStringList{QStringLiteral("P1|Provincias|icono"), QStringLiteral("E2|Explotaciones|icono"),
                              QStringLiteral("A3|Asesores")}));
    // The table is indexed by grouping mode, from 1: 1 provinces, 2 farms, 3 advisers.
    const auto &a = AgrupacionArbol;
    EXPECT_EQ(a.Tag[2], QStringLiteral("Explotacion"));
    EXPECT_EQ(a.KeyLetter[3], QStringLiteral("A"));
    EXPECT_EQ((QStringList{a.Column[1], a.Column[2], a.Column[3]}),
              (QStringList{QStringLiteral("CODPROVINCIA"), QStringLiteral("DATO3"), QStringLiteral("DATO2")}));
}

TEST_F(ArbolParcelas, ProvinciasConSusMunicipiosYParcelasAlAbrirUnGrupo)
{
    EXPECT_EQ(LlenaArbolGrupos(bd, &arbol, 1, 2021, false, -1), 0);
    EXPECT_EQ(NodoArbol(&arbol, QStringLiteral("OProvincias"))->data(0, RolEtiqueta).toString(), QStringLiteral("Provincia"));
    // The empty value opens every province at once, so municipalities appear under both P07 and
    // P46.
    LlenaNodosParcelas(bd, &arbol, QStringLiteral("P"), QStringLiteral("CODPROVINCIA"), QStringLiteral("CODTERMINO"), 2021,
                       false, -1, QString());
    QStringList n = Nodos(&arbol);
    // Sorted because this check is about which nodes exist and where they hang, not their order.
    n.sort();
    EXPECT_EQ(n, (QStringList{QStringLiteral(">OProvincias|Provincias|C1"), QStringLiteral("OProvincias>P07|Illes Balears|P1"),
                              QStringLiteral("OProvincias>P46|Valencia/València|P1"), QStringLiteral("P07>M07-040|Palma|TE"),
                              QStringLiteral("P46>M46-001|Ademuz|TE"), QStringLiteral("P46>M46-250|Valencia|TE")}))
        << "one node per municipality, and no parcel until its group is opened";

    // The value carries province and municipality together, unlike the column name, which mentions
    // only CODTERMINO.
    LlenaNodosParcelas(bd, &arbol, QStringLiteral("M"), QStringLiteral("CODTERMINO"), QStringLiteral("PARCELA"), 2021, false,
                       -1, QStringLiteral("46-250"));
    // Opening the group again adds nothing twice.
    LlenaNodosParcelas(bd, &arbol, QStringLiteral("M"), QStringLiteral("CODTERMINO"), QStringLiteral("PARCELA"), 2021, false,
                       -1, QStringLiteral("46-250"));
    // The node was listed above as "M46-250" and is found here with a small m, so lookups must
    // keep accepting that form.
    QTreeWidgetItem *m = NodoArbol(&arbol, QStringLiteral("m46-250"));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->childCount(), 2);
    EXPECT_EQ(ClaveNodo(m->child(0)), QStringLiteral("k46-250-A2")) << "label mode 2 orders by name";
    EXPECT_EQ(m->child(0)->text(0), QStringLiteral("Campo A2"));
    EXPECT_EQ(m->child(1)->text(0), QStringLiteral("Huerta A1"));
    EXPECT_EQ(m->child(1)->data(0, RolImagen).toString(), QStringLiteral("I0"));
    EXPECT_FALSE(m->child(1)->icon(0).isNull());
    EXPECT_EQ(NodoArbol(&arbol, QStringLiteral("M46-001"))->childCount(), 0);
    // A group not yet opened shows its arrow; a parcel has none.
    EXPECT_EQ(NodoArbol(&arbol, QStringLiteral("M46-001"))->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(m->child(0)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    EXPECT_EQ(NodoArbol(&arbol, QStringLiteral("SSindato")), nullptr) << "no group without value in mode 1";
}

// Each case builds the groups of one mode, opens one group and compares its parcels. In mode 2 A2
// lacks a farm; in mode 3 B1 and C1 lack an adviser.
TEST_F(ArbolParcelas, ExplotacionesYAsesoresConSuGrupoSinDato)
{
    struct Caso {
        short modo;
        QString columna;
        // In sorted order; an empty list skips the check of the groups.
        QStringList grupos;
        QString valor;
        // In tree order, which is by name here: Huerta before Secano, Isla before Secano.
        QStringList parcelas;
    };
    const QList<Caso> casos{
        {2, QStringLiteral("DATO3"),
         {QStringLiteral("EFinca Mar"), QStringLiteral("EFinca Sol"), QStringLiteral("SSindato")},
         QStringLiteral("Finca Sol"),
         {QStringLiteral("k46-250-A1|Huerta A1|I0"), QStringLiteral("k46-001-B1|Secano B1|I3")}},
        {2, QStringLiteral("DATO3"), {}, QStringLiteral("Sindato"), {QStringLiteral("k46-250-A2|Campo A2|I0")}},
        {3, QStringLiteral("DATO2"),
         {QStringLiteral("ALuis"), QStringLiteral("SSindato")},
         QStringLiteral("Sindato"),
         {QStringLiteral("k07-040-C1|Isla C1|I0"), QStringLiteral("k46-001-B1|Secano B1|I3")}},
    };
    for (const Caso &c : casos) {
        LlenaArbolGrupos(bd, &arbol, c.modo, 2021, false, -1);
        // Taken after each filling, since the first top-level node must be the root of the mode
        // just requested.
        QTreeWidgetItem *raiz = arbol.topLevelItem(0);
        ASSERT_NE(raiz, nullptr);
        QStringList grupos;
        for (int i = 0; i < raiz->childCount(); ++i)
            grupos << ClaveNodo(raiz->child(i));
        if (!c.grupos.isEmpty()) {
            // Checked before the sort below, which would put this key last whatever the tree's
            // order.
            EXPECT_EQ(grupos.last(), QStringLiteral("SSindato")) << "the group without value comes last";
            // The label starts with a blank that the key does not have.
            EXPECT_EQ(raiz->child(raiz->childCount() - 1)->text(0), QStringLiteral(" Sin Dato"));
            grupos.sort();
            EXPECT_EQ(grupos, c.grupos) << c.modo;
        }
        // The group without value is requested with the letter of its mode (E or A) and the value
        // "Sindato".
        LlenaNodosParcelas(bd, &arbol, AgrupacionArbol.KeyLetter[size_t(c.modo)], c.columna, QStringLiteral("PARCELA"), 2021,
                           false, -1, c.valor);
        // Its node, however, has the key "SSindato" in both modes, not "ESindato" or "ASindato".
        const QString claveGrupo = c.valor == QLatin1String("Sindato") ? QStringLiteral("SSindato")
                                                                       : AgrupacionArbol.KeyLetter[size_t(c.modo)] + c.valor;
        QTreeWidgetItem *g = NodoArbol(&arbol, claveGrupo);
        ASSERT_NE(g, nullptr);
        QStringList p;
        for (int i = 0; i < g->childCount(); ++i)
            p << ClaveNodo(g->child(i)) + QLatin1Char('|') + g->child(i)->text(0) + QLatin1Char('|')
                     + g->child(i)->data(0, RolImagen).toString();
        EXPECT_EQ(p, c.parcelas) << c.modo << " " << c.valor.toStdString();
        // Once opened, a group shows an arrow only over its parcels.
        EXPECT_EQ(g->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }
}

TEST_F(ArbolParcelas, MarcadasCicloYAgrupacionSinColumna)
{
    LlenaArbolGrupos(bd, &arbol, 2, 2021, true, -1);
    EXPECT_NE(NodoArbol(&arbol, QStringLiteral("EFinca Sol")), nullptr);
    EXPECT_EQ(NodoArbol(&arbol, QStringLiteral("EFinca Mar")), nullptr);

    CultivoAct = QStringLiteral("Horticolas");
    // Cycle 2 keeps C1 (Finca Mar) and drops A1 and B1, which were added without MARCA2.
    LlenaArbolGrupos(bd, &arbol, 2, 2021, false, 2);
    EXPECT_NE(NodoArbol(&arbol, QStringLiteral("EFinca Mar")), nullptr);
    EXPECT_EQ(NodoArbol(&arbol, QStringLiteral("EFinca Sol")), nullptr);
    LlenaArbolGrupos(bd, &arbol, 2, 2021, false, 0);
    EXPECT_NE(NodoArbol(&arbol, QStringLiteral("EFinca Sol")), nullptr) << "cycle 0 filters nothing";

    // A crop whose dictionary links no column to the farm holder: every
    // parcel is without value.
    CamposAgenda[3][1].clear();
    QComboBox selector;
    // Clearing the dictionary entry is not enough: the grouping columns change only when the
    // selector is filled again.
    LlenaComboAgrupacion(&selector);
    LlenaArbolGrupos(bd, &arbol, 2, 2021, false, -1);
    ASSERT_EQ(arbol.topLevelItem(0)->childCount(), 1);
    LlenaNodosParcelas(bd, &arbol, QStringLiteral("E"), AgrupacionArbol.Column[2], QStringLiteral("PARCELA"), 2021, false, -1,
                       QStringLiteral("Sindato"));
    // A1, A2, B1 and C1; A3 belongs to 2022.
    EXPECT_EQ(NodoArbol(&arbol, QStringLiteral("SSindato"))->childCount(), 4);
}

TEST_F(ArbolParcelas, EtiquetasSegunElModo)
{
    LlenaArbolGrupos(bd, &arbol, 2, 2021, false, -1);
    struct Caso {
        short modo;
        QString texto;
    };
    for (const Caso &c : QList<Caso>{{1, QStringLiteral("A1 Huerta")}, {2, QStringLiteral("Huerta A1")},
                                     {3, QStringLiteral("Huerta")}, {4, QStringLiteral("A1")}, {0, QString()}}) {
        ModoListadoParcelas = c.modo;
        // A parcel already in the tree is not added again, so its old label would stay. Deleting
        // the item takes it out of the tree; in the first pass there is none and the delete does
        // nothing.
        delete NodoArbol(&arbol, QStringLiteral("k46-250-A1"));
        LlenaNodosParcelas(bd, &arbol, QStringLiteral("E"), QStringLiteral("DATO3"), QStringLiteral("PARCELA"), 2021, false, -1,
                           QStringLiteral("Finca Sol"));
        QTreeWidgetItem *n = NodoArbol(&arbol, QStringLiteral("k46-250-A1"));
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->text(0), c.texto) << c.modo;
    }
}

TEST_F(ArbolParcelas, ImagenesDeLasEspecies)
{
    // With these values the species is read from DATO5, and its first three letters extend the
    // crop's picture key: crop 20 with "Garbanzos" gives "I20Gar".
    NoCultivoActual = 20;
    NoDatoEspecie = 5;
    // Campaign 2023 keeps these parcels apart from those of SetUp, and the shared farm F lets one
    // call load all three.
    AltaParcela(QStringLiteral("46"), QStringLiteral("002"), QStringLiteral("L1"), 2023, QStringLiteral("Garbanzal"),
                QStringLiteral("CODPARCELA_old=20|DATO5='Garbanzos'|DATO3='F'"));
    AltaParcela(QStringLiteral("46"), QStringLiteral("002"), QStringLiteral("L2"), 2023, QStringLiteral("Colzal"),
                QStringLiteral("CODPARCELA_old=20|DATO5='Colza'|DATO3='F'"));
    AltaParcela(QStringLiteral("46"), QStringLiteral("002"), QStringLiteral("L3"), 2023, QStringLiteral("Sin especie"),
                QStringLiteral("CODPARCELA_old=20|DATO3='F'"));
    LlenaArbolGrupos(bd, &arbol, 2, 2023, false, -1);
    LlenaNodosParcelas(bd, &arbol, QStringLiteral("E"), QStringLiteral("DATO3"), QStringLiteral("PARCELA"), 2023, false, -1,
                       QStringLiteral("F"));
    ASSERT_NE(NodoArbol(&arbol, QStringLiteral("k46-002-L1")), nullptr);
    EXPECT_EQ(NodoArbol(&arbol, QStringLiteral("k46-002-L1"))->data(0, RolImagen).toString(), QStringLiteral("I20Gar"));
    // "I20Col" is not a picture of the list: the parcel is shown with its
    // crop's picture rather than left out of the tree.
    ASSERT_NE(NodoArbol(&arbol, QStringLiteral("k46-002-L2")), nullptr);
    EXPECT_EQ(NodoArbol(&arbol, QStringLiteral("k46-002-L2"))->data(0, RolImagen).toString(), QStringLiteral("I20"));
    EXPECT_FALSE(NodoArbol(&arbol, QStringLiteral("k46-002-L2"))->icon(0).isNull());
    EXPECT_EQ(NodoArbol(&arbol, QStringLiteral("k46-002-L3"))->data(0, RolImagen).toString(), QStringLiteral("I20"));

    // Opened from integrated management the species picture is not used.
    ModoInicio = 2;
    // The existing node would keep "I20Gar", so it must go before the group is loaded again.
    delete NodoArbol(&arbol, QStringLiteral("k46-002-L1"));
    LlenaNodosParcelas(bd, &arbol, QStringLiteral("E"), QStringLiteral("DATO3"), QStringLiteral("PARCELA"), 2023, false, -1,
                       QStringLiteral("F"));
    EXPECT_EQ(NodoArbol(&arbol, QStringLiteral("k46-002-L1"))->data(0, RolImagen).toString(), QStringLiteral("I20"));

    // ModoInicio is still 2 and the abbreviation is added all the same, so leaving it out is up to
    // the code that fills the tree, not to this function. Capitals count: "girasol" gets nothing,
    // and neither does a species without abbreviation such as "Trigo".
    const QList<QPair<QString, QString>> abreviaturas{
        {QStringLiteral("Girasol"), QStringLiteral("I19Gir")}, {QStringLiteral("Habas"), QStringLiteral("I19Hab")},
        {QStringLiteral("Guisantes"), QStringLiteral("I19Gui")}, {QStringLiteral("girasol"), QStringLiteral("I19")},
        {QStringLiteral("Trigo"), QStringLiteral("I19")}};
    for (const auto &a : abreviaturas)
        EXPECT_EQ(AnadeAbrevCultivo(QStringLiteral("I19"), a.first), a.second);
}

// A child column that is neither CODTERMINO nor PARCELA gives one message and leaves the tree as
// it was.
TEST_F(ArbolParcelas, CasoIndefinido)
{
    LlenaArbolGrupos(bd, &arbol, 1, 2021, false, -1);
    const int antes = Nodos(&arbol).size();
    LlenaNodosParcelas(bd, &arbol, QStringLiteral("P"), QStringLiteral("CODPROVINCIA"), QStringLiteral("OTRO"), 2021, false, -1,
                       QString());
    // Fatal on purpose: first() on an empty list is not allowed.
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados().first().texto, QStringLiteral("Caso indefinido"));
    EXPECT_EQ(Nodos(&arbol).size(), antes);
}

TEST_F(ArbolParcelas, ConfiguracionesDeMediasYUsosSigpac)
{
    // A description longer than the window allows still lists whole.
    EnParcelas({QStringLiteral("DROP TABLE B_MEDIAS2"),
                QStringLiteral("CREATE TABLE B_MEDIAS2 (CODMEDIA TEXT(10), DESCMEDIA TEXT(50), ANIO SHORT)"),
                QStringLiteral("INSERT INTO B_MEDIAS2 VALUES ('M1', 'Media comarcal', 2021)"),
                QStringLiteral("INSERT INTO B_MEDIAS2 VALUES ('M2', 'Una descripción de 25 car', 2022)")});
    QComboBox combo;
    // Campaign 0 lists the configurations of every campaign.
    LlenaComboMedias(bd, ListaDe(&combo), 0);
    // Short descriptions are padded before the dash (14 characters plus 7 blanks for "Media
    // comarcal"), while the one of 25 is neither cut nor padded.
    EXPECT_EQ(Entradas(&combo), (QStringList{QStringLiteral("Media comarcal       - M1"),
                                             QStringLiteral("Una descripción de 25 car- M2")}));
    EXPECT_EQ(combo.currentIndex(), 0);
    // Filling again replaces the entries: only M2 is of 2022.
    LlenaComboMedias(bd, ListaDe(&combo), 2022);
    EXPECT_EQ(combo.count(), 1);

    EnComun({QStringLiteral("INSERT INTO Usos_SIGPAC VALUES ('TA', 'Tierra arable', 'Agrícola')"),
             QStringLiteral("INSERT INTO Usos_SIGPAC VALUES ('OV', 'Olivar', 'Agrícola')")});
    QListWidget lista;
    lista.addItem(QStringLiteral("primero"));
    // Unlike the combo above, this list keeps its earlier entry and adds after it. The uses come
    // ordered, OV before TA, though they were inserted the other way round.
    LlenaComboUsosSIGPAC(ListaDe(&lista));
    EXPECT_EQ(Entradas(&lista), (QStringList{QStringLiteral("primero"), QStringLiteral("OV Olivar"), QStringLiteral("TA Tierra arable")}));
}
