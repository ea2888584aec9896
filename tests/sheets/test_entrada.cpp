/*
 * Checks what happens when a datum of the parcel sheet or the operations sheet is clicked, typed,
 * deleted or picked from a list. Table tests first cover the functions that turn a type or code
 * into an action, a key filter and the behaviour of Enter. Fixtures then drive EntradaParcela and
 * EntradaOPC over an example database, with a fake sheet, a fake environment and an in-memory
 * list. The usual path is Click, which fills the list and sets the active field, then
 * SetListIndex, then TomaLista or TomaAgenda, which write into ficha.textos. Answers to messages
 * and dialogs must be scripted before the call that asks. Crop and field numbers are globals, so
 * tests that switch the crop set it back.
 */
#include "test_entrada_entorno.h"

#include "registroguardado.h"
#include "respuestaclave.h"
#include "ventanamodal.h"

#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/listamemoria.h"
#include "core/textosql.h"
#include "model/camposcultivo.h"
#include "model/clopcscultivo.h"
#include "model/frmopenlist.h"
#include "agenda/frmagenda.h"
#include "agenda/frmintropersfj.h"
#include "exchange/frmexpvornc.h"
#include "platform/mensajes.h"
#include "sheets/entradadatos.h"
#include "sheets/entradadatos_enlaces.h"
#include "sheets/entradadatos_opc.h"
#include "sheets/entradadatos_parcela.h"
#include "core/registroventanas.h"
#include "sheets/productosopc.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>


using namespace Globales;

// ---- The dispatch tables

TEST(EntradaDatos, TiposDeDatoParcela)
{
    using A = AccionDatoParcela;
    using F = FiltroDato;
    // The title is part of the key because type 4 alone does not settle the action; the filter and
    // the Enter flag are looked up by type only.
    struct Caso {
        int tipo;
        const char *titulo;
        A accion;
        F filtro;
        bool enterEsClick;
    };
    // Rows sit on both sides of the range edges, so a moved limit shows up: 31 and 99 give the
    // fixed list while 100 gives nothing, 101 and 200 give another datum's list while 201 gives
    // nothing, and 401 is an exception inside the 400 to 450 agenda range. Type 4 is a year when
    // the title starts with "Año" in either case, and a date for "Fecha prevista"; both take
    // whole-number keys. Only types 1 to 4 are typed, so there Enter does not act as a click.
    const QList<Caso> casos{
        {0, "Comarca", A::ReglasAutomaticas, F::Ninguno, true},
        {1, "Paraje", A::Ninguna, F::Texto, false},
        {2, "Nº de árboles", A::Ninguna, F::Entero, false},
        {3, "Producción", A::Ninguna, F::Decimal, false},
        {4, "Fecha prevista", A::Fecha, F::Entero, false},
        {4, "Año de plantación", A::Anio, F::Entero, false},
        {4, "AÑO", A::Anio, F::Entero, false},
        {5, "Variedad", A::ListaValores, F::Ninguno, true},
        {6, "Estación", A::Estaciones, F::Ninguno, true},
        {7, "Estación", A::Estaciones, F::Ninguno, true},
        {8, "", A::Ninguna, F::Ninguno, true},
        {9, "Cuaderno", A::Cuadernos, F::Ninguno, true},
        {14, "Referencia", A::ParcelasReferencia, F::Ninguno, true},
        {15, "Asociada", A::ParcelasReferenciaTodas, F::Ninguno, true},
        {16, "", A::MezclaVariedades, F::Ninguno, true},
        {17, "", A::EdadDehesa, F::Ninguno, true},
        {18, "", A::RegeneracionDehesa, F::Ninguno, true},
        {19, "", A::RegeneracionDehesa, F::Ninguno, true},
        {20, "", A::GramineasLeguminosas, F::Ninguno, true},
        {21, "", A::CultivoYEspecie, F::Ninguno, true},
        {22, "", A::Cultivo, F::Ninguno, true},
        {23, "", A::Variedades, F::Ninguno, true},
        {24, "", A::Ninguna, F::Ninguno, true},
        {31, "", A::ListaFija, F::Ninguno, true},
        {99, "", A::ListaFija, F::Ninguno, true},
        {100, "", A::Ninguna, F::Ninguno, true},
        {101, "", A::ListaOtroDato, F::Ninguno, true},
        {200, "", A::ListaOtroDato, F::Ninguno, true},
        {201, "", A::Ninguna, F::Ninguno, true},
        {301, "", A::ListaRiego, F::Ninguno, true},
        {310, "", A::ListaRiego, F::Ninguno, true},
        {311, "", A::ObjetoHerbicida, F::Ninguno, true},
        {312, "", A::Ninguna, F::Ninguno, true},
        {400, "", A::Agenda, F::Ninguno, true},
        {401, "", A::CuadernoAgenda, F::Ninguno, true},
        {403, "", A::Agenda, F::Ninguno, true},
        {450, "", A::Agenda, F::Ninguno, true},
        {451, "", A::Ninguna, F::Ninguno, true},
        {901, "", A::MarcaSi, F::Ninguno, true},
        {902, "", A::Ninguna, F::Ninguno, true},
    };
    // The type is streamed into each failure, since all rows share the same lines and could not be
    // told apart otherwise.
    for (const Caso &c : casos) {
        EXPECT_EQ(AccionParcela(c.tipo, QString::fromUtf8(c.titulo)), c.accion) << c.tipo << " " << c.titulo;
        EXPECT_EQ(FiltroParcela(c.tipo), c.filtro) << c.tipo;
        EXPECT_EQ(EnterEsClickParcela(c.tipo), c.enterEsClick) << c.tipo;
    }
}

// Operation data carry a longer code than parcel data, and action, filter and Enter are decided
// from it independently. A code can therefore have a numeric filter and still open a list, as 201
// does.
TEST(EntradaDatos, CodigosDeDatoOperacion)
{
    using A = AccionDatoOPC;
    using F = FiltroDato;
    struct Caso {
        long codigo;
        A accion;
        F filtro;
        bool enterEsClick;
    };
    // In these rows the filter follows the first digit of the code: 2, 200, 221 and 267897 take
    // integers, 3, 31, 300000 and 367897 take decimals, and the rest take text. Enter acts as a
    // click from code 5 upwards. The other rows pin range edges, for instance 999 with no action
    // against 1000, the first product code, and 300000, still a product list, against 367897,
    // which is data filled from a product.
    const QList<Caso> casos{
        {0, A::Ninguna, F::Texto, false},       {1, A::Ninguna, F::Texto, false},
        {2, A::Ninguna, F::Entero, false},      {3, A::Derivados, F::Decimal, false},
        {4, A::Fecha, F::Texto, false},         {5, A::ListaValoresTipo, F::Texto, true},
        {6, A::Ninguna, F::Texto, true},        {8, A::Derivados, F::Texto, true},
        {9, A::CalibresPatata, F::Texto, true}, {14, A::Variedades, F::Texto, true},
        {31, A::ListaFija, F::Decimal, true},   {99, A::ListaFija, F::Texto, true},
        {100, A::Ninguna, F::Texto, true},      {101, A::ListaSiembra, F::Texto, true},
        {120, A::ListaSiembra, F::Texto, true}, {121, A::Ninguna, F::Texto, true},
        {151, A::ListaTratFP1, F::Texto, true}, {199, A::ListaTratFP1, F::Texto, true},
        {200, A::Ninguna, F::Entero, true},     {201, A::ListaTratFP4, F::Entero, true},
        {221, A::Ninguna, F::Entero, true},     {410, A::LineasTratamiento, F::Texto, true},
        {411, A::CabecerasTratamiento, F::Texto, true},
        {510, A::Ninguna, F::Texto, true},      {511, A::Agentes, F::Texto, true},
        {513, A::Agentes, F::Texto, true},      {514, A::Ninguna, F::Texto, true},
        {530, A::VariedadesEspecie, F::Texto, true},
        {532, A::MezclaVariedades, F::Texto, true},
        {610, A::RiquezaFertilizante, F::Texto, true},
        {650, A::DatoDeOperacion, F::Texto, true},
        {700, A::Ninguna, F::Texto, true},      {702, A::Agenda, F::Texto, true},
        {749, A::Agenda, F::Texto, true},       {750, A::Ninguna, F::Texto, true},
        {999, A::Ninguna, F::Texto, true},      {1000, A::Productos, F::Texto, true},
        {167897, A::Productos, F::Texto, true}, {267897, A::Productos, F::Entero, true},
        {300000, A::Productos, F::Decimal, true},
        {367897, A::DatoDeProducto, F::Decimal, true},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(AccionOPC(c.codigo), c.accion) << c.codigo;
        EXPECT_EQ(FiltroOPC(c.codigo), c.filtro) << c.codigo;
        EXPECT_EQ(EnterEsClickOPC(c.codigo), c.enterEsClick) << c.codigo;
        // Narrower than the Enter flag: codes 0 and 4 do not turn Enter into a click either, yet
        // they are not typed fields.
        EXPECT_EQ(EsCampoTecleadoOPC(c.codigo), c.codigo >= 1 && c.codigo <= 3) << c.codigo;
    }
}

TEST(EntradaDatos, CodigosDeProducto)
{
    // The expected parts of a product code: its class, the four linked field numbers and the
    // product type. The class is -1 and the fields are 0 when the code is no product.
    struct Caso {
        long codigo;
        const char *tipoOperacion;
        bool producto;
        short clase;
        std::array<short, 4> campos;
        const char *tipoProducto;
    };
    // The digits are read by position. In 123451 the 1 is the class, 2, 3, 4 and 5 are the linked
    // fields, and the last 1 is the product type. In a sowing or resowing 10 is added to each
    // field, so 167897 with "resiemb" gives 16 to 19, which also shows that the case of the
    // operation type does not matter. A short code such as 1234 leaves the fourth field at 0 and
    // the type empty; 999 and 300001 fall outside the accepted range.
    const QList<Caso> casos{
        {123451, "RIEGO", true, 1, {2, 3, 4, 5}, "1"},
        {223451, "SIEMBRA", true, 2, {12, 13, 14, 15}, "1"},
        {167897, "resiemb", true, 1, {16, 17, 18, 19}, "7"},
        {267897, "FERTILI", true, 2, {6, 7, 8, 9}, "7"},
        {1234, "RIEGO", true, 1, {2, 3, 4, 0}, ""},
        {999, "RIEGO", false, -1, {0, 0, 0, 0}, ""},
        {300001, "RIEGO", false, -1, {0, 0, 0, 0}, ""},
    };
    for (const Caso &c : casos) {
        // A new object for each row, so that a rejected code cannot pass or fail on parts left by
        // the row before. Its campos array is read from index 1, hence the i + 1 below against the
        // zero-based expected array.
        CodigoProductoOPC p;
        EXPECT_EQ(LeeCodigoProducto(c.codigo, QString::fromLatin1(c.tipoOperacion), p), c.producto) << c.codigo;
        EXPECT_EQ(p.clase, c.clase) << c.codigo;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(p.campos[size_t(i + 1)], c.campos[size_t(i)]) << c.codigo << " " << i;
        EXPECT_EQ(p.tipoProducto, QString::fromLatin1(c.tipoProducto)) << c.codigo;
    }
}

TEST(EntradaDatos, ReglasDeTipo0YDerivados)
{
    using R = ReglaAutomatica;
    // ReglaTipo0 compares the field number with these globals, so they must be set before the
    // table runs. The values only have to differ from each other and match the campo column.
    NoDatoCuaderno = 5;
    NoDatoComarca = 10;
    NoDatoEspecie = 12;
    struct Caso {
        short cultivo;
        int campo;
        const char *titulo;
        const char *tipoCultivo;
        const char *termino;
        R regla;
    };
    // Each rule has a row that fires and, for several, a near miss. The sowing variety needs an
    // annual crop but ignores leading blanks and case in the title. The district is not derived
    // for municipality "000" or "-11". The notebook code and the fixed species apply to crop 18
    // and not to crop 2, although the field number matches.
    const QList<Caso> casos{
        {3, 16, "Fecha nivelación", "ANUAL", "050", R::FechaUltimaLabor},
        {18, 5, "Cuaderno", "", "050", R::CodigoCuadernoGI},
        {2, 5, "Cuaderno", "", "050", R::Ninguna},
        {15, 32, "Plantación", "ANUAL", "050", R::DatoDePlantacion},
        {17, 32, "Plantación", "ANUAL", "050", R::DatoDePlantacion},
        {2, 20, "  variedad principal", "ANUAL", "050", R::VariedadDeSiembra},
        {2, 20, "Variedad", "PANUAL", "050", R::Ninguna},
        {2, 10, "Comarca", "PANUAL", "050", R::Comarca},
        {2, 10, "Comarca", "PANUAL", "000", R::Ninguna},
        {2, 10, "Comarca", "PANUAL", "-11", R::Ninguna},
        {18, 12, "Especie", "", "050", R::EspecieFija},
        {2, 12, "Especie", "", "050", R::Ninguna},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ReglaTipo0(c.cultivo, c.campo, QString::fromUtf8(c.titulo), QString::fromLatin1(c.tipoCultivo),
                             QString::fromLatin1(c.termino)),
                  c.regla)
            << c.cultivo << " " << c.campo;
    // Back to zero so that the made-up field numbers do not reach the tests that run later in the
    // same process.
    NoDatoCuaderno = NoDatoComarca = NoDatoEspecie = 0;

    // A derived datum and the fields its calculation reads. A 0 in entradas is an unused slot.
    struct Derivado {
        short cultivo;
        int campo;
        CalculoDerivado calculo;
        std::array<int, 4> entradas;
    };
    using C = CalculoDerivado;
    // Both the crop and the field have to match: crop 8 calculates from field 19 but not from
    // field 5. For a dose the same three fields are returned whichever of them is clicked, as
    // field 4 of crop 12 and field 3 of crop 20 show, so the caller must work out which one is the
    // result.
    const QList<Derivado> derivados{
        {8, 19, C::Cosecha, {2, 3, 7, 6}}, {8, 5, C::Ninguno, {}},           {10, 20, C::Cosecha, {17, 18, 19, 0}},
        {11, 16, C::Cosecha, {2, 3, 7, 0}}, {12, 4, C::Dosis, {2, 3, 4, 0}}, {20, 3, C::Dosis, {2, 3, 4, 0}},
        {13, 2, C::Ninguno, {}},            {2, 4, C::Ninguno, {}},
    };
    for (const Derivado &d : derivados) {
        const DerivadoOPC r = DerivadoCampoOPC(d.cultivo, d.campo);
        EXPECT_EQ(r.calculo, d.calculo) << d.cultivo << " " << d.campo;
        EXPECT_EQ(r.entradas, d.entradas) << d.cultivo << " " << d.campo;
    }
}

TEST(EntradaDatos, EntradasDeLista)
{
    // An entry is classed by how its text begins: "(Sin dato" without the rest is already a delete
    // entry. The match respects case and the opening bracket, so the last two texts count as
    // ordinary values. The agenda list words its delete row the second way, with a leading blank,
    // and it is taken by TomaAgenda instead of passing through here.
    EXPECT_EQ(ClaseEntradaLista(EntradaBorrar), ClaseEntrada::Borrar);
    EXPECT_EQ(ClaseEntradaLista(QStringLiteral("(Sin dato")), ClaseEntrada::Borrar);
    EXPECT_EQ(ClaseEntradaLista(EntradaAnadir), ClaseEntrada::Anadir);
    EXPECT_EQ(ClaseEntradaLista(EntradaReferencia), ClaseEntrada::Valor);
    EXPECT_EQ(ClaseEntradaLista(QStringLiteral("(sin dato - borrar dato)")), ClaseEntrada::Valor);
    EXPECT_EQ(ClaseEntradaLista(QStringLiteral(" Sin dato - Borrar dato")), ClaseEntrada::Valor);
}

// Adds nothing to the base; it gives these tests a suite name of their own on top of the common
// environment.
class PideAnioPrueba : public EntornoPrueba
{
};

TEST_F(PideAnioPrueba, RepiteHastaUnAnioValido)
{
    // The answers typed one after another, the year finally returned and the notices shown between
    // prompts, in order.
    struct Caso {
        QStringList respuestas;
        const char *resultado;
        QStringList avisos;
    };
    const QString cifras = QStringLiteral("Teclear las 4 cifras del año ");
    // The accepted years run from 1851 to 2999, with blanks around them dropped: 1850 and 3000 are
    // refused. The length is checked first, so "12345" and "999" get the four-digit notice, while
    // "20a4" has four characters and fails later as a date. Each refusal asks again, which is why
    // those rows need a final good answer. An empty answer ends the loop and returns the value
    // passed in, 1990.
    const QList<Caso> casos{
        {{QStringLiteral("1851")}, "1851", {}},
        {{QStringLiteral(" 2999 ")}, "2999", {}},
        {{QStringLiteral("1850"), QStringLiteral("3000"), QStringLiteral("2024")}, "2024",
         {QStringLiteral("Año no válido"), QStringLiteral("Año no válido")}},
        {{QStringLiteral("12345"), QStringLiteral("999"), QStringLiteral("20a4"), QStringLiteral("2001")}, "2001",
         {cifras, cifras, QStringLiteral("Fecha no válida")}},
        {{QStringLiteral("")}, "1990", {}},
    };
    for (const Caso &c : casos) {
        // Drops unused answers and recorded messages of the previous row; otherwise a leftover
        // answer would be served to this one.
        Mensajes::LimpiaGuion();
        for (const QString &r : c.respuestas)
            Mensajes::RespondeTexto(r);
        EXPECT_EQ(PideAnio(QStringLiteral("Año de plantación"), QStringLiteral("1990")), QString::fromLatin1(c.resultado));
        QStringList avisos;
        // Prompts and notices are recorded in one sequence. Those flagged as entrada are the
        // prompts, whose text must stay the same on each repetition; the others are collected to
        // compare with the row.
        for (const auto &m : Mensajes::Mostrados())
            if (!m.entrada)
                avisos << m.texto;
            else
                EXPECT_EQ(m.texto, cifras + QStringLiteral("y haga click en aceptar"));
        EXPECT_EQ(avisos, c.avisos);
    }
}

// ---- The parcel sheet's handlers on the olive example

namespace {

// Province 23, municipality 050, and the rest identifies the parcel inside it. Other expectations,
// such as "Provincia 23" and "Término 050", come from this code.
const QString ParcelaOlivo = QStringLiteral("23-050-003-00047-01-00");

// An open olive parcel of campaign 2024 with EntradaParcela wired to fakes, so each test can set
// types and texts by field number and read back what the handlers wrote.
class EntradaParcelaOlivo : public PruebaEntrada
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        Abre(2, QStringLiteral("Olivo"), ParcelaOlivo, 2024);
        // Plain typed text everywhere, which has no click action. A test then only sets the types
        // of the fields it uses, and a field touched by mistake does nothing.
        for (int n = 1; n <= 42; ++n)
            ficha.tipos[n] = 1;
        entrada = std::make_unique<EntradaParcela>(ventana, ficha, entorno, lista);
    }

    QStringList Entradas() const { return lista.Textos(); }

    // Makes the entry of that text the current one of the list.
    void EligeEntrada(const QString &texto) { lista.SetListIndex(int(lista.Textos().indexOf(texto))); }

    // The agenda row of that text; -1 none.
    int FilaAgenda(const QString &texto) const
    {
        // Looked up by text because the position of a row depends on the order of the agenda list.
        // Callers must allow for -1 when the name is missing.
        const QList<FilaVista> &filas = entrada->FilasAgenda();
        for (int i = 0; i < filas.size(); ++i)
            if (filas[i].textos.value(0) == texto)
                return i;
        return -1;
    }

    // The handler works on these objects while it lives: tests change them after it is built and
    // it sees the changes. It is declared last so that it is destroyed first.
    FichaFalsa ficha;
    EntornoFalso entorno;
    ListaMemoria lista{ListaMemoria::Caja};
    std::unique_ptr<EntradaParcela> entrada;
};

} // namespace

TEST_F(EntradaParcelaOlivo, ListasDeValoresDelDato)
{
    // The key is P plus the field number in two digits, so P07 feeds field 7. "Picual" goes in
    // before "arbequina" on purpose: neither insertion order nor a case-sensitive sort, where
    // capitals come first, would give the order expected below.
    Ejecuta({QStringLiteral("INSERT INTO Z_DATOS_PAR VALUES ('P07', 'Picual')"),
             QStringLiteral("INSERT INTO Z_DATOS_PAR VALUES ('P07', 'arbequina')"),
             QStringLiteral("INSERT INTO Z_DATOS_PAR VALUES ('P16', 'Pozo')")});
    struct Caso {
        int campo;
        long tipo;
        bool abierta;
        QStringList entradas;
    };
    // The add entry appears only if the datum is marked open, except for type 107, which shows it
    // anyway. That type borrows another datum's list: 107 - 100 = 7, so field 21 offers the values
    // of field 7. Field 33 has no values stored and still offers the delete entry.
    const QList<Caso> casos{
        {7, 5, false, {EntradaBorrar, QStringLiteral("arbequina"), QStringLiteral("Picual")}},
        {7, 5, true, {EntradaBorrar, EntradaAnadir, QStringLiteral("arbequina"), QStringLiteral("Picual")}},
        {21, 107, false, {EntradaBorrar, EntradaAnadir, QStringLiteral("arbequina"), QStringLiteral("Picual")}},
        {16, 5, false, {EntradaBorrar, QStringLiteral("Pozo")}},
        {33, 5, false, {EntradaBorrar}},
    };
    for (const Caso &c : casos) {
        ficha.tipos[c.campo] = c.tipo;
        // The set would otherwise keep field 7 open from the second row on, so it is rebuilt for
        // each row.
        ficha.abiertas.clear();
        if (c.abierta)
            ficha.abiertas << c.campo;
        // Upper case on purpose, to prove that the current entry is found without regard to case.
        ficha.textos[c.campo] = QStringLiteral("PICUAL");
        EXPECT_EQ(entrada->Click(c.campo), EntradaParcela::Lista::Valores) << c.campo;
        EXPECT_EQ(entrada->CampoActivo(), c.campo);
        EXPECT_EQ(Entradas(), c.entradas) << c.campo;
        // The entry equal to the field's text, whatever its case; else the first.
        const int esperada = int(c.entradas.indexOf(QStringLiteral("Picual")));
        EXPECT_EQ(lista.ListIndex(), esperada < 0 ? 0 : esperada) << c.campo;
    }
}

TEST_F(EntradaParcelaOlivo, TomarEntradasDeLaLista)
{
    // One field is followed through all the ways of leaving the list: a value, the delete entry
    // and the add entry.
    ficha.tipos[16] = 5;
    ficha.titulos[16] = QStringLiteral("Origen del agua de riego");
    Ejecuta({QStringLiteral("INSERT INTO Z_DATOS_PAR VALUES ('P16', 'Pozo')")});
    // Without the window that applies the answer, nothing is asked.
    Ventanas().MultiParcelas.Vaciar();
    Mensajes::LimpiaGuion();
    ASSERT_EQ(entrada->Click(16), EntradaParcela::Lista::Valores);
    EligeEntrada(QStringLiteral("Pozo"));
    entrada->TomaLista();
    EXPECT_EQ(ficha.textos[16], QStringLiteral("Pozo"));
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());

    QStringList multiparcelas;
    // Stands in for the window that assigns a value to several parcels. It joins its arguments
    // into one text so that a single comparison checks them all, and captures by reference, so the
    // recorder must outlive the calls made below.
    Ventanas().MultiParcelas = [&](BDatos &, short &modo, const QString &prov, const QString &term,
                                   const QString &titulo, const QString &valor, const QString &campania,
                                   const QString &columna) {
        multiparcelas << QStringList{QString::number(modo), prov, term, titulo, valor, campania, columna}.join(
            QLatin1Char('|'));
        return 1;
    };
    // A respuesta of 0 means that no question is expected; the real button values are not 0.
    struct Caso {
        const char *entrada;
        int respuesta;  // to "Asignar el dato: …"
        const char *texto;
        bool asignada;
    };
    // Deleting leaves a single blank in the field, not an empty text, and never offers to copy the
    // deletion to other parcels. With "Pozo" the field is filled whatever the answer; only Yes
    // goes on to the assignment.
    for (const Caso &c : {Caso{"(Sin dato - Borrar dato)", 0, " ", false}, Caso{"Pozo", Mensajes::vbNo, "Pozo", false},
                          Caso{"Pozo", Mensajes::vbYes, "Pozo", true}}) {
        // Messages, assignments and environment calls are emptied on each pass, so the counts
        // below belong to one case alone.
        Mensajes::LimpiaGuion();
        multiparcelas.clear();
        entorno.llamadas.clear();
        ASSERT_EQ(entrada->Click(16), EntradaParcela::Lista::Valores);
        EligeEntrada(QString::fromUtf8(c.entrada));
        if (c.respuesta)
            Mensajes::Responde(c.respuesta);
        entrada->TomaLista();
        EXPECT_EQ(ficha.textos[16], QString::fromLatin1(c.texto));
        EXPECT_EQ(entorno.llamadas, QStringList{QStringLiteral("CierraListas")});
        if (c.respuesta) {
            ASSERT_EQ(Mensajes::Mostrados().size(), 1);
            EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("Asignar el dato: Pozo a otras parcelas?"));
            EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbYesNoCancel | Mensajes::vbQuestion));
        } else {
            EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
        }
        EXPECT_EQ(multiparcelas.size(), c.asignada ? 1 : 0);
    }
    // Holds only the call of the last case, the one answered Yes. The field number has become the
    // column name: 16 gives DATO16.
    EXPECT_EQ(multiparcelas.value(0), QStringLiteral("3|Provincia 23|Término 050|Origen del agua de riego|Pozo|2024|DATO16"));

    // "(Añadir dato a lista)" behind the two passwords: the editor opens on
    // the parcel data lists only when both are given.
    ficha.abiertas << 16;
    // Blanks around the title check that the editor is still asked for the bare name, as the
    // comparison after the loop shows.
    ficha.titulos[16] = QStringLiteral(" Origen del agua de riego ");
    ClaveBDAct = QStringLiteral("bd");
    ClaveListasAct = QStringLiteral("listas");
    // The installed password dialog (a wrong password given up) and list
    // editor, which shows the list and the datum asked for.
    const RegistroGuardado registro;
    InstalaVentana(&RegistroVentanas::Clave);
    InstalaVentana(&RegistroVentanas::ListasDatos);
    RespuestaClave clave;
    // Three answers serve two rounds. In the first, "bd" is accepted and "mal" is refused, so the
    // editor stays shut. In the second only the list password is asked, because the database one
    // has already been given, and "listas" opens the editor. This is why ClaveBD appears once and
    // Clave2 twice in the types recorded.
    clave.respuestas = QStringList{QStringLiteral("bd"), QStringLiteral("mal"), QStringLiteral("listas")};
    QStringList editor;
    AlMostrarse<frmOpenList> listas;
    // Runs each time the editor is shown: it notes the tab and the datum selected, then presses
    // the exit button so that control returns to TomaLista.
    listas.Siempre([&](frmOpenList &w) {
        editor << QStringLiteral("%1|%2").arg(w.TabStrip1()->currentIndex()).arg(w.cmbDatParcela()->currentText());
        w.cmdSalir()->click();
    });
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_EQ(entrada->Click(16), EntradaParcela::Lista::Valores);
        // Set again on each pass, since the list disappearing is the sign that the passwords were
        // accepted: it stays up after the failed round and is gone after the good one.
        entorno.listaVisible = true;
        lista.SetListIndex(1);
        ASSERT_EQ(lista.List(lista.ListIndex()), EntradaAnadir);
        entrada->TomaLista();
        EXPECT_EQ(entorno.listaVisible, vez == 0);
    }
    EXPECT_EQ(clave.tipos, (QStringList{QStringLiteral("ClaveBD"), QStringLiteral("Clave2"), QStringLiteral("Clave2")}));
    EXPECT_EQ(editor, QStringList{QStringLiteral("0|Origen del agua de riego")});
    // Going through the add entry must not touch the value already in the field.
    EXPECT_EQ(ficha.textos[16], QStringLiteral("Pozo"));
}

TEST_F(EntradaParcelaOlivo, AgendaYCodigoDeCuaderno)
{
    // An agenda type is 400 plus the kind of entity: 403 lists kind 3, which TipoAgendaLista
    // confirms further down.
    ficha.tipos[2] = 403;
    ficha.tipos[8] = 402;
    // An old value, to see that picking a holder overwrites it.
    ficha.textos[3] = QStringLiteral("viejo");
    // The installed agenda: the entity shown and the new card it starts.
    const RegistroGuardado registro;
    InstalaVentana(&RegistroVentanas::Agenda);
    QStringList agendas;
    AlMostrarse<frmAgenda> agenda;
    agenda.Siempre([&](frmAgenda &a) { agendas << a.lblNombre()->text(); });
    AlMostrarse<frmIntroPersFJ> nueva;
    nueva.Siempre([&](frmIntroPersFJ &f) { agendas << f.windowTitle(); });
    // The texts below are set and read by the plain indexes 2, 3 and 5. If the layout of the crop
    // placed the holder, its CIF/NIF or the notebook elsewhere, the test stops here instead of
    // failing in a confusing way later.
    ASSERT_EQ(NoDatoTitular, 2);
    ASSERT_EQ(NoDatoCifNifTitular, 3);
    ASSERT_EQ(NoDatoCuaderno, 5);
    // An entity of the holder's kind whose CIF/NIF has 3 characters instead of 9, to be refused
    // when it is picked.
    Ejecuta({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO4) VALUES ('Sin CIF', 3, 'K9', '123')")});

    ficha.textos[2] = QStringLiteral("maría jiménez ortega");
    ASSERT_EQ(entrada->Click(2), EntradaParcela::Lista::Agenda);
    EXPECT_EQ(entrada->TipoAgendaLista(), 3);
    QStringList claves;
    for (const FilaVista &f : entrada->FilasAgenda())
        claves << f.clave;
    // Only the first three rows are compared, because the list also contains the entity inserted
    // above.
    EXPECT_EQ(claves.mid(0, 3), (QStringList{QStringLiteral("K0"), QStringLiteral("K1"), QStringLiteral("K3")}));
    // The row of the field's text, whatever its case.
    ASSERT_GE(entrada->FilaAgendaElegida(), 0);
    EXPECT_EQ(entrada->FilasAgenda()[entrada->FilaAgendaElegida()].textos.value(0),
              QStringLiteral("María Jiménez Ortega"));

    // A holder with a 9-character CIF/NIF fills the holder and its CIF/NIF;
    // for integrated management also the notebook code.
    CultivoBD = QStringLiteral("Otros");
    entrada->TomaAgenda(entrada->FilaAgendaElegida());
    // Put back at once: the switch was needed just for the TomaAgenda call that builds the
    // notebook code.
    CultivoBD = QStringLiteral("Olivo");
    EXPECT_EQ(ficha.textos[2], QStringLiteral("María Jiménez Ortega"));
    EXPECT_EQ(ficha.textos[3], QStringLiteral("31000206R"));
    // The code ends in the CIF/NIF that the same call has just put in field 3.
    EXPECT_EQ(ficha.textos[5], QStringLiteral("01/CU-EXPLO-24-31000206R"));

    // Without one: the message and the agenda on a new entity; the field stays.
    Mensajes::LimpiaGuion();
    // The list is opened again because picking a holder closed it and the rows must belong to
    // field 2.
    entrada->Click(2);
    entrada->TomaAgenda(FilaAgenda(QStringLiteral("Sin CIF")));
    EXPECT_EQ(Mensajes::Mostrados().value(0).texto, QStringLiteral("Debe introducir el CIF/NIF de este dato en la agenda"));
    EXPECT_EQ(agendas, (QStringList{QStringLiteral("Sin CIF"), QStringLiteral("Nuevo TITULAR")}));
    EXPECT_EQ(ficha.textos[2], QStringLiteral("María Jiménez Ortega"));

    // " Sin dato - Borrar dato" of a technician empties its CIF/NIF too; with
    // the tree grouped by advisers the sheet is saved and the tree rebuilt.
    ficha.textos[8] = QStringLiteral("x");
    ficha.textos[9] = QStringLiteral("y");
    entorno.modoArbol = 3;
    entorno.llamadas.clear();
    // The agenda locked the window: a locked sheet opens no list.
    EXPECT_EQ(entrada->Click(8), EntradaParcela::Lista::Ninguna);
    // Opened by hand, as the rest of the test needs a sheet that can be edited.
    ventana.desbloqueada = true;
    ASSERT_EQ(entrada->Click(8), EntradaParcela::Lista::Agenda);
    entrada->TomaAgenda(0);
    // Here the field ends up empty, unlike the value lists, where deleting leaves a blank.
    EXPECT_EQ(ficha.textos[8], QString());
    EXPECT_EQ(ficha.textos[9], QString());
    // The order matters: the sheet is saved before the tree is rebuilt, so the new grouping can
    // take in the change.
    EXPECT_EQ(entorno.llamadas, (QStringList{QStringLiteral("CierraListas"), QStringLiteral("GuardaDatosParcela"),
                                             QStringLiteral("RehaceArbol")}));
}

TEST_F(EntradaParcelaOlivo, DatosSinLista)
{
    // Each field gets a type that acts on the click itself: 0 for an automatic rule, 901 for a yes
    // mark and 4 for a date or a year, depending on its title.
    ficha.tipos[10] = 0;
    ficha.tipos[37] = 901;
    ficha.tipos[22] = 4;
    ficha.titulos[22] = QStringLiteral("Año de plantación");
    ficha.tipos[36] = 4;
    ficha.titulos[36] = QStringLiteral("Fecha prevista de recolección");
    ficha.textos[36] = QStringLiteral("no es fecha");
    // Scripts the date that the dialog will return; it has to be in place before field 36 is
    // clicked.
    EligeFecha(QStringLiteral("12/10/2024"));
    // The district comes from the municipality.
    entrada->Click(10);
    EXPECT_EQ(ficha.textos[10], QStringLiteral("Campiña del Sur"));
    // Yes marks toggle.
    for (const char *t : {"SI", "", "SI"}) {
        // The field starts empty, so three clicks run through SI, empty and SI again.
        entrada->Click(37);
        EXPECT_EQ(ficha.textos[37], QString::fromLatin1(t));
    }
    // A date that is not one opens the dialog at the campaign's first day.
    entrada->Click(36);
    EXPECT_EQ(dialogoFecha, QStringList{QStringLiteral("01/01/2024|Seleccione Fecha")});
    EXPECT_EQ(ficha.textos[36], QStringLiteral("12/10/2024"));
    // The year prompt.
    Mensajes::RespondeTexto(QStringLiteral("2001"));
    entrada->Click(22);
    EXPECT_EQ(ficha.textos[22], QStringLiteral("2001"));
    // Delete asks, but not on the district.
    Mensajes::LimpiaGuion();
    // No answer is scripted for this call because it must refuse without asking. The count of
    // messages below, one, belongs to the question for field 22.
    EXPECT_FALSE(entrada->Suprime(10));
    Mensajes::Responde(Mensajes::vbYes);
    EXPECT_TRUE(entrada->Suprime(22));
    EXPECT_EQ(ficha.textos[22], QString());
    EXPECT_EQ(Mensajes::Mostrados().size(), 1);
    // Enter on typed data moves on, on click data clicks.
    entorno.llamadas.clear();
    entrada->Enter(23);
    EXPECT_EQ(entorno.llamadas, QStringList{QStringLiteral("Siguiente 23")});
    // A result of QChar(0) means that the key is swallowed. The single quote is stopped even in a
    // free text field, which accepts other characters.
    EXPECT_EQ(entrada->Tecla(1, QLatin1Char('\'')), QChar(0));
    // Type 2 takes whole numbers, so the letter is dropped and the digit passes unchanged.
    ficha.tipos[24] = 2;
    EXPECT_EQ(entrada->Tecla(24, QLatin1Char('a')), QChar(0));
    EXPECT_EQ(entrada->Tecla(24, QLatin1Char('7')), QLatin1Char('7'));
    // Field 1 left empty: the identification comes back and the sheet is saved.
    entorno.dato1 = QStringLiteral("Parcela Jaén 1");
    ficha.textos[1] = QStringLiteral("  ");
    entorno.llamadas.clear();
    // The result tells whether the old identification had to be restored: true for a blank text,
    // false for a usable one. In the second case the trimmed text becomes the new identification
    // of the environment.
    EXPECT_TRUE(entrada->SaleCampo(1));
    EXPECT_EQ(ficha.textos[1], QStringLiteral("Parcela Jaén 1"));
    EXPECT_EQ(entorno.llamadas, QStringList{QStringLiteral("GuardaDatosParcela")});
    ficha.textos[1] = QStringLiteral(" Nueva ");
    EXPECT_FALSE(entrada->SaleCampo(1));
    EXPECT_EQ(entorno.dato1, QStringLiteral("Nueva"));
}

// ---- The operations sheet's handlers

namespace {

// The same parcel seen from the operations sheet. Besides its own fields the handler can reach
// those of the parcel sheet, through a second fake, and the record of the operation being edited.
class EntradaOPCOlivo : public PruebaEntrada
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        Abre(2, QStringLiteral("Olivo"), ParcelaOlivo, 2024);
        // Clears the operations that the example parcel brings, so that queries by type find only
        // the rows added by the test.
        Ejecuta({QStringLiteral("DELETE FROM D_OPC WHERE CODIGOPT = '") + ParcelaOlivo + QStringLiteral("'")});
        entorno.parcela = &parcelaFicha;
        entrada = std::make_unique<EntradaOPC>(ventana, ficha, entorno, lista);
    }

    // Opens an operation of the type on day 100 of 2024.
    void AbreOperacion(const QString &tipo, const QString &otros = QString())
    {
        // The year, the day and the type identify the operation; further columns go in one text
        // separated by bars. DATOCLAVE repeats the day, 100.
        Alta(QStringLiteral("D_OPC"), 2024, 2024, 100, tipo,
             QStringLiteral("DATOCLAVE='100'") + (otros.isEmpty() ? QString() : QLatin1Char('|') + otros));
        // Opened after the insertion so that the record is in it. The environment keeps the
        // address of this member, so the recordset has to last as long as the handler uses it.
        registro = bd.AbreDynamic(QStringLiteral("SELECT * FROM D_OPC WHERE CODIGOPT = '") + ParcelaOlivo
                                  + QStringLiteral("' AND TIPOMUESTREO = ") + TextoSQL(tipo));
        entorno.registro = &registro;
        entorno.tipo = tipo;
        entorno.noOpc = 0;
    }

    FichaFalsa ficha, parcelaFicha;
    EntornoFalso entorno;
    ListaMemoria lista{ListaMemoria::Caja};
    Recordset registro;
    std::unique_ptr<EntradaOPC> entrada;
};

} // namespace

TEST_F(EntradaOPCOlivo, DatosDerivadosDelCultivo)
{
    AbreOperacion(QStringLiteral("RIEGO"));
    // Type 3 is typed decimal data whose click runs the calculation, if the crop has one for that
    // field.
    for (int n = 2; n <= 19; ++n)
        ficha.tipos[n] = 3;
    struct Caso {
        short cultivo;
        int campo;
        QMap<int, QString> entradas;
        const char *esperado;  // DATO2|DATO3|DATO4|DATO8|DATO18|DATO19 afterwards
        const char *mostrado;  // text of the clicked field
    };
    // All rows work on the same record, so results build up and an unset column shows as "~".
    // Dividing by 0 writes nothing and leaves the "x". Next 10 / 2,5 = 4 goes to DATO4, with a
    // comma as decimal sign, and then 2 × 1,5 = 3 goes to DATO3 while that 4 stays. Crop 8 fills
    // several columns at once, among them DATO4 with 100 / 2 = 50. Crop 2 has no calculation, so
    // the last row finds the record as crop 8 left it.
    const QList<Caso> casos{
        {12, 4, {{2, "0"}, {3, "50"}}, "~|~|~|~|~|~", "x"},
        {12, 4, {{2, "2,5"}, {3, "10"}}, "~|~|4|~|~|~", "4"},
        {12, 3, {{2, "2"}, {4, "1,5"}}, "~|3|4|~|~|~", "3"},
        {8, 19, {{2, "2"}, {3, "100"}, {7, "10"}, {6, "16"}}, "2|100|50|45|45|90", "x"},
        {2, 4, {{2, "2"}, {3, "10"}}, "2|100|50|45|45|90", "x"},
    };
    for (const Caso &c : casos) {
        NoCultivoActual = c.cultivo;
        // Removes the inputs of the previous row, which would otherwise take part in this
        // calculation.
        ficha.textos.clear();
        for (auto it = c.entradas.begin(); it != c.entradas.end(); ++it)
            ficha.textos[it.key()] = it.value();
        ficha.textos[c.campo] = QStringLiteral("x");
        entorno.llamadas.clear();
        EXPECT_FALSE(entrada->Click(c.campo));
        EXPECT_EQ(Filas(QStringLiteral("SELECT DATO2, DATO3, DATO4, DATO8, DATO18, DATO19 FROM D_OPC WHERE "
                                       "TIPOMUESTREO = 'RIEGO'"))
                      .value(0),
                  QString::fromLatin1(c.esperado))
            << c.cultivo << " " << c.campo;
        EXPECT_EQ(ficha.textos[c.campo], QString::fromLatin1(c.mostrado)) << c.cultivo << " " << c.campo;
        // With crop 8 the results go to the record and the sheet is asked to show it again. The
        // fake only logs that request, hence the "x" that remains in the clicked field; the dose
        // writes its result into the field directly.
        EXPECT_EQ(entorno.llamadas.contains(QStringLiteral("MuestraRegistroOPC")), c.cultivo == 8);
    }
    // The crop number the fixture opens with.
    NoCultivoActual = 2;
}

TEST_F(EntradaOPCOlivo, ProductosDeUnaSiembra)
{
    AbreOperacion(QStringLiteral("SIEMBRA"));
    // The product type of the code: "2" exactly; "7" every type above "2"
    // but "5", and but "8" for an annual crop.
    struct Tipo {
        long codigo;
        const char *cultivo;
        int entradas;
    };
    for (const Tipo &t : {Tipo{167892, "PANUAL", 4}, Tipo{167897, "PANUAL", 7}, Tipo{167897, "ANUAL", 6}}) {
        TipoCultivoParcela = QString::fromLatin1(t.cultivo);
        // The same code is read as in the code table above: 167892 is class 1, fields 6 to 9 and
        // type 2. As this is a sowing, the fields become 16 to 19.
        ficha.tipos[16] = t.codigo;
        ASSERT_TRUE(entrada->Click(16));
        EXPECT_EQ(lista.ListCount(), t.entradas) << t.codigo << " " << t.cultivo;
    }
    TipoCultivoParcela = QStringLiteral("PANUAL");
    ficha.tipos[16] = 167892;
    // The class digit gives each field its part: 1 is the commercial name, 2 the substance and 3
    // the data that the product fills in. The other digits are equal because the four fields
    // describe one product.
    ficha.tipos[17] = 267892;
    ficha.tipos[18] = ficha.tipos[19] = 367892;
    // A commercial name picked fills the linked data (fields + 10 in a sowing).
    ASSERT_TRUE(entrada->Click(16));
    EXPECT_EQ(entrada->CamposProducto().clase, 1);
    // Entry 0 is not a product, so 1 is the first one on the list.
    lista.SetListIndex(1);
    entrada->TomaLista();
    EXPECT_EQ(ficha.textos[16], QStringLiteral("EJEMPLO METRIBU 70 WG"));
    EXPECT_EQ(ficha.textos[17], QStringLiteral("METRIBUZINA"));
    EXPECT_EQ(ficha.textos[18], QStringLiteral("70"));
    EXPECT_EQ(ficha.textos[19], QStringLiteral("EJ-0009"));
    // A substance picked by itself drops the name, richness and number.
    ASSERT_TRUE(entrada->Click(17));
    lista.SetListIndex(int(lista.Textos().indexOf(QStringLiteral("GLIFOSATO"))));
    entrada->TomaLista();
    EXPECT_EQ(ficha.textos[17], QStringLiteral("GLIFOSATO"));
    // Joining the texts checks them in one go: the result is empty only if each of them is.
    EXPECT_EQ(ficha.textos[16] + ficha.textos[18] + ficha.textos[19], QString());
    // Data filled from the product cannot be picked.
    Mensajes::LimpiaGuion();
    // Class 3 data explain themselves with a message and open no list, so Click returns false.
    EXPECT_FALSE(entrada->Click(18));
    EXPECT_EQ(Mensajes::Mostrados().value(0).texto, QStringLiteral("Este dato se rellena al seleccionar el producto comercial "));
    // Delete on the substance empties the product's other data too.
    ficha.textos[16] = ficha.textos[18] = ficha.textos[19] = QStringLiteral("x");
    Mensajes::Responde(Mensajes::vbYes);
    EXPECT_TRUE(entrada->Suprime(17));
    EXPECT_EQ(ficha.textos[16] + ficha.textos[17] + ficha.textos[18] + ficha.textos[19], QString());
    // A product type without products offers the seed disinfectants.
    ficha.tipos[16] = 167890;
    Mensajes::LimpiaGuion();
    Mensajes::Responde(Mensajes::vbNo);
    EXPECT_FALSE(entrada->Click(16));
    EXPECT_EQ(Mensajes::Mostrados().value(0).texto, QStringLiteral("¿Introducir ahora desinfectantes de semillas?"));
}

TEST_F(EntradaOPCOlivo, ListasDelDiaAgentesYSegundaSiembra)
{
    AbreOperacion(QStringLiteral("RIEGO"));
    // Code 410 lists the treatments applied on the same day as the operation being edited, so what
    // it offers depends on other records of the parcel.
    ficha.tipos[5] = 410;
    // No treatment on the record's day.
    EXPECT_FALSE(entrada->Click(5));
    EXPECT_EQ(ventana.llamadas, (QStringList{QStringLiteral("Aviso NoORDEN"), QStringLiteral("Aviso DEF")}));
    EXPECT_EQ(Mensajes::Mostrados().value(0).texto, QStringLiteral("No se encuentra la aplicación correspondiente a esta fecha"));
    // Same year and day as the open operation, which is what links them. The entry is then built
    // from its DATO1 and DATO4, "12 - Insecticida", and comes after the first row of the list.
    Alta(QStringLiteral("D_OPC"), 2024, 2024, 100, QStringLiteral("TRATFP1"), QStringLiteral("DATO1='12'|DATO4='Insecticida'"));
    EXPECT_TRUE(entrada->Click(5));
    EXPECT_EQ(lista.List(1), QStringLiteral("12 - Insecticida"));

    // Biological agents of a release on crop 10.
    NoCultivoActual = 10;
    entorno.tipo = QStringLiteral("SUELTA");
    // The columns are the organism, the commercial product, the company and a last one that is not
    // compared here.
    Ejecuta({QStringLiteral("INSERT INTO Z_AGENTESBIO2 VALUES ('Orius laevigatus', 'Orius-Sistem', 'Biocontrol SA', '1')")});
    // The three codes split one agent over three fields: 511 the product, 512 the company and 513
    // the organism. Picking the product fills all of them.
    ficha.tipos[6] = 511;
    ficha.tipos[7] = 512;
    ficha.tipos[8] = 513;
    ASSERT_TRUE(entrada->Click(6));
    lista.SetListIndex(int(lista.Textos().indexOf(QStringLiteral("Orius-Sistem"))));
    entrada->TomaLista();
    EXPECT_EQ(QStringList({ficha.textos[6], ficha.textos[7], ficha.textos[8]}),
              (QStringList{QStringLiteral("Orius-Sistem"), QStringLiteral("Biocontrol SA"), QStringLiteral("Orius laevigatus")}));
    ASSERT_TRUE(entrada->Click(8));
    EXPECT_EQ(lista.List(0), QStringLiteral("Orius laevigatus"));
    lista.SetListIndex(0);
    entrada->TomaLista();
    // Choosing only the organism empties product and company, which might no longer belong to it,
    // just as a substance picked alone drops the commercial name.
    EXPECT_EQ(ficha.textos[6] + ficha.textos[7], QString());
    NoCultivoActual = 2;

    // "Si" for a datum of code 48 adds a second sowing on the same day.
    entorno.tipo = QStringLiteral("RIEGO");
    ficha.tipos[14] = 48;
    // The list is filled by hand and the active field is fixed with FijaCampoActivo instead of a
    // click, so the test covers only what TomaLista does with a "Si".
    lista.Clear();
    lista.AddItem(QStringLiteral("Si"));
    lista.SetListIndex(0);
    entrada->FijaCampoActivo(14);
    ventana.llamadas.clear();
    entrada->TomaLista();
    // DIAJES joins year and day as 2024 × 1000 + 100 = 2024100.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DIAJES, DATOCLAVE FROM D_OPC WHERE TIPOMUESTREO = 'SIEMBR2'")),
              QStringList{QStringLiteral("2024100|100")});
    EXPECT_EQ(ventana.llamadas, (QStringList{QStringLiteral("RecargaParcela"), QStringLiteral("Desbloquea")}));
    // Day 100 of 2024, a leap year: January, February and March add up to 31 + 29 + 31 = 91, so it
    // is the 9th of April.
    EXPECT_TRUE(entorno.llamadas.contains(QStringLiteral("SeleccionaFechaFicha 2 09/04/24 SIEMBR2")));

    // Quotes never reach a field; with no operation listed no key does.
    ficha.tipos[3] = 1;
    EXPECT_EQ(entrada->Tecla(3, QLatin1Char('"')), QChar(0));
    EXPECT_EQ(entrada->Tecla(3, QLatin1Char('a')), QLatin1Char('a'));
    // The same key on the same field is refused now, which shows that the missing operation is
    // checked apart from the filter.
    entorno.hayRegistros = false;
    EXPECT_EQ(entrada->Tecla(3, QLatin1Char('a')), QChar(0));
}

// ---- Links beside the data

TEST(EnlacesDatos, TextoDeParcelaAsociada)
{
    struct Caso {
        const char *texto;
        short resultado;
        const char *partes;  // province|municipality|parcel|identification
    };
    // The text has fixed columns: 20 characters of identification, one blank, and the code from
    // the 22nd on. The code is cut at its first two hyphens and the rest stays whole, as in
    // 003-00054-01-00. The result is 1 for a usable text, -1 for the reference entry, and 0 for a
    // blank, short or old-style text; in the last two outcomes the four parts stay empty.
    const QList<Caso> casos{
        {"Parcela Jaén 2       23-050-003-00054-01-00", 1, "23|050|003-00054-01-00|Parcela Jaén 2"},
        {"Veinte letras justas 41-091-1", 1, "41|091|1|Veinte letras justas"},
        {"(X - Parcela de referencia)", -1, "|||"},
        {"   ", 0, "|||"},
        {"Corta", 0, "|||"},
        {"Parcela vieja        23--050-003-00054", 0, "|||"},
    };
    for (const Caso &c : casos) {
        QString p, t, k, i;
        Mensajes::LimpiaGuion();
        // Converted from UTF-8 first because the columns are counted in characters: the "é" takes
        // two bytes and would shift the code by one.
        EXPECT_EQ(SeparaParcelaAsociada(QString::fromUtf8(c.texto), p, t, k, i), c.resultado) << c.texto;
        EXPECT_EQ(QStringList({p, t, k, i}).join(QLatin1Char('|')), QString::fromUtf8(c.partes)) << c.texto;
    }
    QString p, t, k, i;
    Mensajes::LimpiaGuion();
    EXPECT_EQ(SeparaParcelaAsociada(QStringLiteral("Parcela vieja        23--050-003-00054"), p, t, k, i), 0);
    EXPECT_EQ(Mensajes::Mostrados().value(0).texto,
              QStringLiteral("Debe seleccionar de nuevo la 'Parcela Asociada Muestreos' para esta parcela"));
    Mensajes::LimpiaGuion();
    // With the last argument false the double hyphen is tolerated: the same text gives 1 and no
    // message.
    EXPECT_EQ(SeparaParcelaAsociada(QStringLiteral("Parcela vieja        23--050-003-00054"), p, t, k, i, false), 1);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

TEST_F(EntradaParcelaOlivo, BotonesDeEnlace)
{
    ASSERT_EQ(NoDatoCuaderno, 5);
    // A null mensaje or llamada means that none is expected. Reading the first element of an empty
    // record gives an empty text, so one comparison serves both cases.
    struct Caso {
        int campo;
        const char *texto;
        bool ver;
        const char *mensaje;
        const char *llamada;  // of the window
    };
    // Covers an empty datum, an associated parcel that exists, one that does not, the reference
    // entry, which does nothing, and an old-style notebook code. To go to a parcel, province 23
    // and municipality 050 are turned into their names, both Jaén, because the window takes names.
    const QList<Caso> casos{
        {38, "", true, "Debe rellenar el dato antes", nullptr},
        {38, "Parcela Jaén 2       23-050-003-00054-01-00", true, nullptr,
         "IrAParcela 0|Jaén|Jaén|2024|003-00054-01-00|Parcela Jaén 2|"},
        {38, "Parcela Baeza 9      23-009-003-99999-01-00", true, "No se encuentra la parcela asociada", nullptr},
        {38, "(X - Parcela de referencia)", true, nullptr, nullptr},
        {5, "01-VIEJO", false, "No se encuentra el antiguo cuaderno de explotación ", nullptr},
    };
    for (const Caso &c : casos) {
        Mensajes::LimpiaGuion();
        ventana.llamadas.clear();
        ficha.textos[c.campo] = QString::fromUtf8(c.texto);
        EnlaceDatoParcela(ventana, entorno, ficha, c.campo, c.ver, 0);
        EXPECT_EQ(Mensajes::Mostrados().value(0).texto, c.mensaje ? QString::fromUtf8(c.mensaje) : QString()) << c.texto;
        EXPECT_EQ(ventana.llamadas.value(0), c.llamada ? QString::fromUtf8(c.llamada) : QString()) << c.texto;
    }
    // A new-style notebook code that does not exist: the question.
    Mensajes::LimpiaGuion();
    // The slash marks the new style, which asks where the old one only informs. No ends the call
    // there.
    Mensajes::Responde(Mensajes::vbNo);
    ficha.textos[5] = QStringLiteral("01/NUEVO");
    EnlaceDatoParcela(ventana, entorno, ficha, 5, false, 0);
    // Only the beginning is compared; the rest of the question, after the carriage return, is left
    // free.
    EXPECT_TRUE(Mensajes::Mostrados().value(0).texto.startsWith(QStringLiteral("No se encuentra el cuaderno de explotación 01/NUEVO\r")));
}

// The station-code datum of an example parcel opens the network's dialog on
// the shipped crop code, and the code accepted goes into the datum.
TEST_F(EntradaParcelaOlivo, CodigoDeRedDeAlertaDelEjemplo)
{
    // The network code is recognised by its column, so the field clicked below, 18, must be the
    // one named here.
    ASSERT_EQ(CampoCodVORN, QStringLiteral("DATO18"));
    InstalaVentana(&RegistroVentanas::ExpVORNc);
    // The datum's entry type as the crop's layout gives it.
    ficha.tipos[18] = 0;
    ficha.textos[18] = parcela.Text(QStringLiteral("DATO18"));
    ASSERT_EQ(ficha.textos[18], QStringLiteral("23020001"));
    QStringList vistos;
    AlMostrarse<frmExpVORNc> dialogo;
    // The code arrives in two halves: 23020001 shows 2302 in a label and 0001 in an edit box. Only
    // the second is changed, so accepting gives 2302 followed by 0042.
    dialogo.Siempre([&](frmExpVORNc &d) {
        vistos << d.lblCod1()->text() + QLatin1Char('|') + d.txtCod2()->text();
        d.txtCod2()->setText(QStringLiteral("0042"));
        d.cmdAceptar()->click();
    });
    Mensajes::LimpiaGuion();
    entrada->Click(18);
    EXPECT_EQ(Mensajes::Mostrados().size(), 0);
    EXPECT_EQ(vistos, QStringList{QStringLiteral("2302|0001")});
    EXPECT_EQ(ficha.textos[18], QStringLiteral("23020042"));
    // A parcel without a code asks for a new station.
    ficha.textos[18].clear();
    // From here on the dialog is accepted as it opens. With no code to split, the first part shows
    // 0, and that 0 is what ends up in the datum.
    dialogo.Siempre([&](frmExpVORNc &d) {
        vistos << d.lblCod1()->text();
        d.cmdAceptar()->click();
    });
    entrada->Click(18);
    EXPECT_EQ(vistos.last(), QStringLiteral("0"));
    EXPECT_EQ(ficha.textos[18], QStringLiteral("0"));
}
