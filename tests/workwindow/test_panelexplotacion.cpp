/*
 * Checks the farm panel against a working copy of the olive example database, with a fake window
 * that records where the panel asks to go. The fixture loads the crop's field dictionary, selects
 * a 2024 parcel and builds the panel; MuestraPanelExplotacion then fills the lists and the tax
 * number that the save and unlink orders work with, so it comes before them. Results are read back
 * both from the tables, through Filas, and from the widgets, through FilasLista. The crop settings
 * are globals shared with other tests, which is why TearDown empties them.
 */
#include "capturas.h"
#include "entornoprueba.h"
#include "mensajesmostrados.h"
#include "registroguardado.h"
#include "respuestaclave.h"
#include "ventanafalsa.h"

#include "workwindow/comandostrabajo.h"
#include "workwindow/datosexplotacion_ventanas.h"
#include "workwindow/frmpanelexplotacion.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "core/textosql.h"
#include "model/camposcultivo.h"
#include "platform/bdatos.h"
#include "platform/mensajes.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace Globales;

namespace {

// A holder present in the example database. The expected tax number, staff, machines and water
// points in these tests are that farm's rows, so the name and those texts change together.
const QString Titular = QStringLiteral("Antonio García López");

// The olive example database with the field dictionary of its crop, and the
// farm panel over the fake window, on a parcel of Titular in 2024.
class PanelOlivo : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        CopiaCarpetaPrograma({QStringLiteral("PVCmn.MDB"), QStringLiteral("PVLOlivo.ejp")});
        // The tests change rows, so they work on a second copy and the example stays as it was.
        // QFile::copy also copies the permissions, so a read-only example would give a read-only
        // database without the added owner write permission.
        const QString ruta = Ruta(QStringLiteral("olivo.mdb"));
        ASSERT_TRUE(QFile::copy(QDir(Ruta("programa")).filePath("PVLOlivo.ejp"), ruta));
        QFile::setPermissions(ruta, QFile::permissions(ruta) | QFile::WriteOwner);
        ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
        ModoInicio = 0;
        NoCultivoActual = 2;
        NomCultivo = CultivoAct = CultivoBD = QStringLiteral("Olivo");
        TituloCultivo = QStringLiteral("Olivo");
        ModoListadoParcelas = 2;
        ASSERT_EQ(AbreBDAuxComun(), 1);
        LeeParamCamposxCultivo(2);
        // The column names used in the queries come from the dictionary. An empty name or a zero
        // number would give malformed SQL further on, so the set-up stops here instead.
        ASSERT_FALSE(CamposAgenda[3][1].isEmpty());
        ASSERT_GT(NoDatoTitular, 0);
        columnaTitular = CamposAgenda[3][1];
        columnaCif = QStringLiteral("DATO") + QString::number(NoDatoCifNifTitular);
        // Sorted by key, because the tests compare the panel's list with this order. At least two
        // are needed: the last is the selected parcel, and the first is the different one that a
        // test moves to.
        parcelas = Filas(QStringLiteral("SELECT CODIGOPT FROM D_PARCELAS WHERE %1 = %2 AND ANIO = 2024 ORDER BY CODIGOPT")
                             .arg(columnaTitular, TextoSQL(Titular)));
        ASSERT_GE(parcelas.size(), 2);
        EligeParcela(parcelas.last());
        panel = std::make_unique<frmPanelExplotacion>(ventana, comandos);
        panel->resize(820, 640);
    }
    void TearDown() override
    {
        // The panel holds on to the window and the commands, so it goes first, while the databases
        // behind them are still open.
        panel.reset();
        bd.Cerrar();
        BDCmn.Cerrar();
        // The crop values back to those of the other tests.
        NoCultivoActual = 0;
        NomCultivo.clear();
        CultivoAct.clear();
        CultivoBD.clear();
        TituloCultivo.clear();
        for (auto &campos : CamposAgenda)
            campos.fill(QString());
        EntornoPrueba::TearDown();
    }

    // Selects the parcel in the fake window and copies its holder from the database into campos,
    // so both agree. It needs columnaTitular to be set. A key with no 2024 row raises no error
    // here: value(0) then gives empty texts.
    void EligeParcela(const QString &clave)
    {
        ventana.Elige(clave, 2024, Filas("SELECT DATO1 FROM D_PARCELAS WHERE CODIGOPT = " + TextoSQL(clave)
                                         + " AND ANIO = 2024")
                                       .value(0));
        ventana.campos[NoDatoTitular] =
            Filas("SELECT " + columnaTitular + " FROM D_PARCELAS WHERE CODIGOPT = " + TextoSQL(clave) + " AND ANIO = 2024")
                .value(0);
    }

    // Gives one text per row with the fields joined by a bar. Null is written as ~, which keeps it
    // apart from an empty text: a Null followed by an empty field reads "~|".
    QStringList Filas(const QString &sql)
    {
        QStringList r;
        Recordset rs = bd.AbreStatic(sql);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList c;
            for (int i = 0; i < rs.FieldCount(); ++i)
                c << (rs.Field(i).isNull() ? QStringLiteral("~") : rs.Field(i).toString());
            r << c.join('|');
        }
        return r;
    }

    // Gives one text per row: the key kept in UserRole, then the columns. Empty columns at the end
    // are dropped and those in the middle stay, so k1, Pozo, empty, 230, empty reads
    // "k1|Pozo||230".
    static QStringList FilasLista(const QTreeWidget *lista)
    {
        QStringList r;
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            QStringList c{lista->topLevelItem(i)->data(0, Qt::UserRole).toString()};
            for (int j = 0; j < lista->columnCount(); ++j)
                c << lista->topLevelItem(i)->text(j);
            while (!c.isEmpty() && c.last().isEmpty())
                c.removeLast();
            r << c.join('|');
        }
        return r;
    }

    VentanasVacias vacias;
    // The order of declaration matters: ventana is built on bd and comandos on ventana, and
    // members are destroyed in the reverse order.
    BDatos bd;
    VentanaFalsa ventana{bd};
    ComandosTrabajo comandos{ventana};
    std::unique_ptr<frmPanelExplotacion> panel;
    QString columnaTitular, columnaCif;
    QStringList parcelas;
};

TEST_F(PanelOlivo, ElPanelDeExplotacionMuestraSusDatosDeLaCampania)
{
    panel->MuestraPanelExplotacion(Titular);
    EXPECT_TRUE(panel->EsExplotacion());
    EXPECT_EQ(panel->lblTituloNodo()->text(), "Explotación");
    EXPECT_EQ(panel->lblNomNodo()->text(), "Titular: Antonio García López     Campaña: 2024");
    EXPECT_EQ(panel->lblTitListaExplot()->text(),
              "Parcelas agrícolas de la explotación: Titular: Antonio García López     Campaña: 2024");
    EXPECT_EQ(panel->CifNif(), "30000202Z");

    QStringList claves;
    // Row keys carry a leading k that CODIGOPT does not have; mid(1) removes it so the two lists
    // can be compared, order included.
    for (int i = 0; i < panel->lvwExplot()->topLevelItemCount(); ++i)
        claves << ClaveFila(panel->lvwExplot(), i).mid(1);
    EXPECT_EQ(claves, parcelas);
    // The row marked as current is the parcel selected in the window, which the set-up chose as
    // the last one.
    const QTreeWidgetItem *actual = panel->lvwExplot()->currentItem();
    ASSERT_NE(actual, nullptr);
    EXPECT_EQ(actual->data(0, Qt::UserRole).toString(), "k" + parcelas.last());
    EXPECT_TRUE(actual->text(3).endsWith(" (23)")) << actual->text(3).toStdString();

    EXPECT_EQ(FilasLista(panel->lvwAplicadores()),
              QStringList{"k33000218W|José Fernández Moreno|33000218W|EJ-23-02-0001|Cualificado||31/12/2028"});
    EXPECT_EQ(FilasLista(panel->lvwMaquinas()),
              QStringList{"kROMA-EJ-000123|ROMA-EJ-000123|Atomizador|Atomizador arrastrado 2000 l|15/03/2018|14/11/2022|15/03/2018"});
    // Both rows have the same name and differ in the parcel, so their keys are running numbers and
    // not the name.
    EXPECT_EQ(FilasLista(panel->lvwPozos()),
              (QStringList{"k1|Pozo Los Llanos|23-050-003-00047-01-00|230", "k2|Pozo Los Llanos|23-050-003-00054-01-00|270"}));
    ASSERT_EQ(panel->lvwAsesores()->topLevelItemCount(), 1);
    EXPECT_EQ(panel->lvwAsesores()->topLevelItem(0)->text(0), "Martínez Ruiz, Carmen");
    // Zones are numbered from 1. Only zone 2 is marked, the same state that LeeZonasProt writes as
    // 01000.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(panel->chkZona(i)->isChecked(), i == 2) << i;
    EXPECT_TRUE(panel->ZonasGuardadas());
    // Windows of the farms subsystem that do not exist keep their buttons off.
    EXPECT_FALSE(panel->cmdGesExpApl(1)->isEnabled());
    EXPECT_TRUE(panel->cmdGesExpApl(3)->isEnabled());
    EXPECT_FALSE(panel->cmdNewCampExplot()->isEnabled());
}

TEST_F(PanelOlivo, UnNifDeTitularQueFaltaSeTomaDeLaAgendaEnLasParcelasDeLaExplotacion)
{
    // Showing a farm can write to the database: with the column emptied for the whole campaign,
    // the panel takes the number from the agenda and stores it in the parcels of this holder.
    bd.Ejecutar("UPDATE D_PARCELAS SET " + columnaCif + " = Null WHERE ANIO = 2024");
    panel->MuestraPanelExplotacion(Titular);
    EXPECT_EQ(panel->CifNif(), "30000202Z");
    EXPECT_EQ(Filas("SELECT DISTINCT " + columnaCif + " FROM D_PARCELAS WHERE ANIO = 2024 AND " + columnaTitular + " = "
                    + TextoSQL(Titular)),
              QStringList{"30000202Z"});
    // Other farms and other campaigns keep what they had.
    EXPECT_EQ(Filas("SELECT DISTINCT " + columnaCif + " FROM D_PARCELAS WHERE ANIO = 2024 AND " + columnaTitular
                    + " <> " + TextoSQL(Titular)),
              QStringList{"~"});
}

TEST_F(PanelOlivo, UnaExplotacionSinNifOfreceLaAgendaAntesDeCualquierCambio)
{
    // The tax number can come from the parcel, the holder's agenda entry or the notebook. A holder
    // name that is not in the agenda, with the other two fields set to Null, leaves none of them.
    bd.Ejecutar("UPDATE D_PARCELAS SET " + columnaTitular + " = 'Sin Agenda', " + columnaCif + " = Null, DATO"
                + QString::number(NoDatoCuaderno) + " = Null WHERE CODIGOPT = " + TextoSQL(parcelas.last())
                + " AND ANIO = 2024");
    // Set by hand because the row was changed after EligeParcela had copied the holder.
    ventana.campos[NoDatoTitular] = QStringLiteral("Sin Agenda");
    panel->MuestraPanelExplotacion(QStringLiteral("Sin Agenda"));
    EXPECT_TRUE(panel->CifNif().isEmpty());
    EXPECT_EQ(panel->lvwAplicadores()->topLevelItemCount(), 0);
    EXPECT_EQ(panel->lvwMaquinas()->topLevelItemCount(), 0);
    EXPECT_EQ(panel->lvwPozos()->topLevelItemCount(), 0);
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(panel->chkZona(i)->isChecked());
    const QStringList zonas = Filas("SELECT * FROM ExplZONASProt");
    // The lists are empty, so nothing is selected either. Getting just the question about the
    // agenda shows that the tax number is checked before the selection. The answer No must leave
    // the zones as they were.
    for (const auto &orden : std::initializer_list<std::function<void()>>{
             [&] { panel->GuardaZonas(); }, [&] { panel->GestionaUsuarios(3); }, [&] { panel->GestionaMaquinas(3); },
             [&] { panel->GestionaPuntosAgua(1); }}) {
        LimpiaMensajes();
        Mensajes::Responde(Mensajes::vbNo);
        orden();
        EXPECT_EQ(TextosMostrados(), QStringList{"Debe rellenar antes en la agenda el Cif/Nif del Titular de la explotación: "
                                        "Sin Agenda ¿Ir a agenda ahora?"});
    }
    EXPECT_EQ(Filas("SELECT * FROM ExplZONASProt"), zonas);
}

TEST_F(PanelOlivo, DesvincularQuitaLasFilasDeLaExplotacionSegunLasGuardaCadaTabla)
{
    panel->MuestraPanelExplotacion(Titular);
    // Each case pairs a list with the order that acts on its selected row. restantes is the query
    // for what is left in the table, and esperado is its result after the deletion. The staff and
    // water point rows of 2023 survive, while a machine has no campaign and disappears altogether.
    struct Caso {
        const char *nombre;
        QTreeWidget *lista;
        std::function<void()> orden;
        const char *pregunta;
        QString restantes;
        QStringList esperado;
    } casos[] = {
        {"staff: this campaign only", panel->lvwAplicadores(), [&] { panel->GestionaUsuarios(3); },
         "¿Desvincular el usuario profesional 'José Fernández Moreno' de esta explotación para la campaña seleccionada?",
         "SELECT AÑOC FROM ExplUSUARPROF", {"2023"}},
        {"machine: every campaign", panel->lvwMaquinas(), [&] { panel->GestionaMaquinas(3); },
         "¿Desvincular la máquina 'ROMA-EJ-000123' de esta explotación?", "SELECT IDMAQUINA FROM ExplMAQUINAS", {}},
        {"water point: every parcel of the point in this campaign", panel->lvwPozos(),
         [&] { panel->GestionaPuntosAgua(3); }, "Eliminar el punto de agua 'Pozo Los Llanos' de esta explotación?",
         "SELECT AÑOC, CODIGOPT FROM ExplPtoAGUA ORDER BY CODIGOPT",
         {"2023|23-050-003-00047-01-00", "2023|23-050-003-00054-01-00"}},
    };
    for (Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Nothing selected: a notice, nothing deleted.
        c.lista->clearSelection();
        c.lista->setCurrentItem(nullptr);
        const QStringList antes = Filas(c.restantes);
        LimpiaMensajes();
        c.orden();
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Filas(c.restantes), antes);

        c.lista->setCurrentItem(c.lista->topLevelItem(0));
        c.lista->topLevelItem(0)->setSelected(true);
        LimpiaMensajes();
        Mensajes::Responde(Mensajes::vbYes);
        c.orden();
        EXPECT_EQ(TextosMostrados(), QStringList{QString::fromUtf8(c.pregunta)});
        EXPECT_EQ(Filas(c.restantes), c.esperado);
        // The panel refills the list after deleting. For water points this shows that one selected
        // row removed both parcels of the point.
        EXPECT_EQ(c.lista->topLevelItemCount(), 0);
    }
}

TEST_F(PanelOlivo, PulsarZonasPoneGuardarEnRojoHastaGuardar)
{
    panel->MuestraPanelExplotacion(Titular);
    // Zone 2 was already marked, so marking 1 and 3 turns 01000 into 11100. The 2023 row keeps
    // 01000, because zones are stored by campaign.
    panel->chkZona(1)->click();
    panel->chkZona(3)->click();
    EXPECT_FALSE(panel->ZonasGuardadas());
    EXPECT_TRUE(panel->cmdGesExpZonas()->styleSheet().contains("#FF0000"));
    panel->cmdGesExpZonas()->click();
    EXPECT_TRUE(panel->ZonasGuardadas());
    EXPECT_TRUE(panel->cmdGesExpZonas()->styleSheet().contains("#C0FFC0"));
    EXPECT_EQ(LeeZonasProt(bd, "30000202Z", 2024), "11100");
    EXPECT_EQ(LeeZonasProt(bd, "30000202Z", 2023), "01000");

    // Another farm shown: green again, the clicks not saved.
    panel->chkZona(5)->click();
    // Showing the same holder again is enough: the marks are read from the database once more and
    // the pending click on zone 5 is lost.
    panel->MuestraPanelExplotacion(Titular);
    EXPECT_TRUE(panel->ZonasGuardadas());
    EXPECT_FALSE(panel->chkZona(5)->isChecked());
}

TEST_F(PanelOlivo, LaPestaniaElegidaSeConservaParaLaSiguienteExplotacion)
{
    panel->MuestraPanelExplotacion(Titular);
    EXPECT_EQ(panel->PestanaMostrada(), 1);
    panel->CambiaPestana(3);
    panel->MuestraPanelExplotacion(QStringLiteral("María Jiménez Ortega"));
    EXPECT_EQ(panel->PestanaMostrada(), 3);
    // PestanaMostrada and CambiaPestana count from 1 and the tab bar from 0, so tab 3 is index 2.
    EXPECT_EQ(panel->tabExplot()->currentIndex(), 2);
}

TEST_F(PanelOlivo, LaParcelaElegidaEnLaListaDeLaExplotacionPasaAActualPorElArbol)
{
    panel->MuestraPanelExplotacion(Titular);
    panel->lvwExplot()->setCurrentItem(panel->lvwExplot()->topLevelItem(0));
    panel->lvwExplot()->topLevelItem(0)->setSelected(true);
    panel->cmdMuestraParcDExplot()->click();
    panel->lvwExplot()->clearSelection();
    panel->cmdCerrarNodoExpl()->click();
    // The first request names the node by k plus the parcel key. Closing with nothing selected
    // asks for an empty key.
    EXPECT_EQ(ventana.llamadas, (QStringList{"Nodo|k" + parcelas.first(), "Nodo|"}));
}

// The captions of a group node's panel, by the kind of node.
TEST_F(PanelOlivo, LosNodosDeGrupoMuestranTituloNombreYCuenta)
{
    QTreeWidget arbol;
    // Adds a node with the given key and text, and hijos blank children that matter only for the
    // count. Each item belongs to its parent or to arbol, so the tree frees them when the test
    // ends.
    auto nodo = [&](QTreeWidgetItem *padre, const QString &clave, const QString &texto, int hijos) {
        auto *n = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(&arbol);
        n->setText(0, texto);
        n->setData(0, Qt::UserRole, clave);
        for (int i = 0; i < hijos; ++i)
            new QTreeWidgetItem(n);
        return n;
    };
    QTreeWidgetItem *raiz = nodo(nullptr, "OExplotaciones", "Explotaciones", 0);
    raiz->setData(0, RolEtiqueta, QStringLiteral("Explotacion"));
    nodo(raiz, "EUna", "Una", 0);
    // The root has two children at this point, yet its caption says "1 Explotacion": the node of
    // parcels without the datum is not counted as a farm.
    QTreeWidgetItem *sinDato = nodo(raiz, "SSindato", " Sin Dato", 1);
    // The cases cover singular and plural (1 Municipio, 3 Municipios) and the municipality code
    // taken from the key: M23-050 gives "Municipio (050)".
    const struct {
        QTreeWidgetItem *nodo;
        const char *letra;
        const char *titulo, *nombre, *cuenta;
    } casos[] = {
        {raiz, "O", "Explotaciones", "", "1 Explotacion"},
        {nodo(nullptr, "P41", "Sevilla", 1), "P", "Provincia", "Sevilla", "1 Municipio con parcelas"},
        {nodo(nullptr, "P23", "Jaén", 3), "P", "Provincia", "Jaén", "3 Municipios con parcelas"},
        {nodo(nullptr, "M23-050", "Jaén", 2), "M", "Municipio (050)", "Jaén", "2 parcelas"},
        {sinDato, "S", "PARCELAS SIN EL DATO Explotaciones", "", "1 parcela"},
    };
    ventana.modoArbol = 2;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.titulo);
        panel->MuestraPanelNodo(c.nodo, c.letra);
        EXPECT_FALSE(panel->EsExplotacion());
        EXPECT_EQ(panel->lblTituloNodo()->text(), c.titulo);
        EXPECT_EQ(panel->lblNomNodo()->text(), c.nombre);
        EXPECT_EQ(panel->lblNoParcelas()->text(), c.cuenta);
    }
    // The root now has three children, one of them the node without the datum, so the count
    // becomes 2 and the caption plural.
    nodo(raiz, "EOtra", "Otra", 0);
    panel->MuestraPanelNodo(raiz, "O");
    EXPECT_EQ(panel->lblNoParcelas()->text(), "2 Explotaciones");
}

// The panel as the user sees it, for a look at its layout.
TEST_F(PanelOlivo, DibujaCadaPestania)
{
    panel->MuestraPanelExplotacion(Titular);
    for (int pestana = 1; pestana <= 3; ++pestana) {
        panel->CambiaPestana(pestana);
        const QPixmap imagen = panel->grab();
        // The test can fail only on an empty image; the layout itself is judged by eye from the
        // captures panel1 to panel3.
        EXPECT_FALSE(imagen.isNull());
        GuardaCaptura(imagen, QStringLiteral("panel%1").arg(pestana));
    }
}

} // namespace

// "Eliminar" changes the farm's rows as the farm dialogs do: with the
// database password; a cancelled password deletes nothing.
TEST_F(PanelOlivo, EliminarPideLaClaveDeLaBaseDeDatos)
{
    // A password is set and marked as not yet given, so the first deletion has to ask for it.
    ClaveBDAct = CifraClave(QStringLiteral("clave"));
    ClaveBDDada = false;
    InstalaVentana(&RegistroVentanas::Clave);
    panel->MuestraPanelExplotacion(Titular);
    struct Caso {
        const char *nombre;
        QTreeWidget *lista;
        std::function<void()> orden;
        QString restantes;
    } casos[] = {
        {"staff", panel->lvwAplicadores(), [&] { panel->GestionaUsuarios(3); }, "SELECT AÑOC FROM ExplUSUARPROF"},
        {"machine", panel->lvwMaquinas(), [&] { panel->GestionaMaquinas(3); }, "SELECT IDMAQUINA FROM ExplMAQUINAS"},
        {"water point", panel->lvwPozos(), [&] { panel->GestionaPuntosAgua(3); }, "SELECT CODIGOPT FROM ExplPtoAGUA"},
    };
    for (Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QStringList antes = Filas(c.restantes);
        // The empty answer, a cancelled request, goes first because it must leave the row in place
        // for the second try, which deletes it.
        for (const QString &clave : {QString(), QStringLiteral("clave")}) {
            // Made anew for each try, so tipos holds the requests of that try alone.
            RespuestaClave respuesta;
            respuesta.respuestas = {clave};
            c.lista->setCurrentItem(c.lista->topLevelItem(0));
            c.lista->topLevelItem(0)->setSelected(true);
            LimpiaMensajes();
            Mensajes::Responde(Mensajes::vbYes);
            c.orden();
            EXPECT_EQ(respuesta.tipos, QStringList{QStringLiteral("ClaveBD")});
            // After the right password the table need not be empty, since rows of another campaign
            // stay. It is enough that there are fewer than before.
            if (clave.isEmpty())
                EXPECT_EQ(Filas(c.restantes), antes);
            else
                EXPECT_LT(Filas(c.restantes).size(), antes.size());
            // Marked as not given again, so the next order has to ask instead of relying on this
            // answer.
            ClaveBDDada = false;
        }
    }
    // The fixture's own TearDown does not reset the password or its window, so they are cleared
    // here before other tests run.
    ClaveBDAct.clear();
    Ventanas().Clave.Vaciar();
}
