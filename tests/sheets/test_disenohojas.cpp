// The layout descriptions of the parcel, operations and applications sheets,
// computed from the real description tables and from small altered copies.

#include "pruebahojas.h"

#include "sheets/disenoaplicacion.h"
#include "sheets/disenooperacion.h"
#include "sheets/disenoparcela.h"
#include "sheets/frmhojaaplicaciones.h"
#include "sheets/frmhojaparcela.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/terminaprograma.h"
#include "model/camposcultivo.h"
#include "model/clopcscultivo.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

using namespace Globales;

namespace {

// Checks the layouts computed for the parcel, operations and applications sheets: page,
// rectangles, cursor, entry type, captions and buttons of each field. A test chooses a crop or
// sets the globals directly, may alter the description rows in BDCmn, then runs a builder and
// compares the structure it returns. The globals have to be set before the build, because the
// operations builders receive no crop and the parcel builder reads globals besides its crop
// argument. Broken tables are tried too: the parcel builder throws, the other two report it in
// their result, and the last test follows two such faults up to the sheets themselves.
class DisenoHojas : public PruebaHojas
{
protected:
    // Changes the description tables in BDCmn, the same database the builders read, so the next
    // build sees the change.
    void Comun(const QString &sql) { BDCmn.Ejecutar(sql); }
};

// ---- Parcel data sheet

struct CasoDatoParcela {
    short cultivo;
    short dato;
    short pagina;
    // Top of the row. Lines start at 600 and are 270 apart, so the fourth line is at 600 + 3 × 270
    // = 1410.
    int arriba;
    // Also decides the expected lock: every cursor but Escrit means a field that cannot be typed
    // in directly.
    CursorCampo cursor;
    bool negrita;
    const char *imagen;  // "" no button
    const char *ayuda;
    // 0 when the field has no agenda link. A button alone does not imply one: datum 5 of crop 2
    // has the notebook button and 0 here.
    short agenda;
};

const CasoDatoParcela casosParcela[] = {
    {2, 1, 1, 600, CursorCampo::Escrit, true, "", "", 0},
    {2, 2, 1, 870, CursorCampo::Pulsar, true, "AGENDA", "Agenda", 3},
    {2, 4, 1, 1410, CursorCampo::Escrit, false, "AGENDA", "Agenda", 1},
    {2, 5, 1, 1680, CursorCampo::Pulsar, true, "CUADERNO", "Cuaderno", 0},
    {2, 10, 1, 3030, CursorCampo::SinEntrada, false, "", "", 0},
    {2, 12, 1, 3570, CursorCampo::Pulsar, false, "0_LUPA", "Lista recintos SIGPAC de la UHC", 0},
    {2, 20, 2, 600, CursorCampo::Pulsar, true, "", "", 0},
    {2, 38, 4, 600, CursorCampo::Pulsar, false, "0_LUPA", "Ver parcela referencia", 0},
    {5, 37, 4, 600, CursorCampo::Pulsar, false, "0_LUPA", "Ver parcela referencia", 0},
    {3, 18, 1, 4920, CursorCampo::Pulsar, false, "", "", 0},
};

TEST_F(DisenoHojas, HojaDeParcelaDeCultivosReales)
{
    for (const CasoDatoParcela &k : casosParcela) {
        // Sets the crop's globals before the build; passing the crop number to the builder does
        // not replace this.
        Cultivo(k.cultivo);
        const DisenoParcela d = ConstruyeFichaParcela(BDCmn, k.cultivo);
        const CampoHoja *c = d.Campo(k.dato);
        ASSERT_NE(c, nullptr) << k.cultivo << " " << k.dato;
        const QString donde = QStringLiteral("crop %1 datum %2").arg(k.cultivo).arg(k.dato);
        EXPECT_EQ(c->Pagina, k.pagina) << qPrintable(donde);
        // Only the top varies between fields. The label ends at 195 + 4770 = 4965, 15 short of the
        // value box; rows are 285 high at a step of 270, so neighbours overlap by 15.
        EXPECT_EQ(c->RectEtiqueta, QRect(195, k.arriba, 4770, 285)) << qPrintable(donde);
        EXPECT_EQ(c->RectValor, QRect(4980, k.arriba, 6435, 285)) << qPrintable(donde);
        EXPECT_EQ(c->Cursor, k.cursor) << qPrintable(donde);
        EXPECT_EQ(c->Bloqueado, k.cursor != CursorCampo::Escrit) << qPrintable(donde);
        EXPECT_EQ(c->Negrita, k.negrita) << qPrintable(donde);
        EXPECT_EQ(c->ConBoton, *k.imagen != 0) << qPrintable(donde);
        EXPECT_EQ(c->ImagenBoton, QString::fromLatin1(k.imagen)) << qPrintable(donde);
        EXPECT_EQ(c->AyudaBoton, QString::fromUtf8(k.ayuda)) << qPrintable(donde);
        EXPECT_EQ(c->CampoAgenda, k.agenda) << qPrintable(donde);
        if (c->ConBoton) {
            // The value box ends at 4980 + 6435 = 11415, so the button begins 10 units inside it.
            EXPECT_EQ(c->RectBoton, QRect(11405, k.arriba, 285, 285)) << qPrintable(donde);
        }
    }
}

TEST_F(DisenoHojas, EstadoDeLaHojaDeParcelaDelOlivo)
{
    Cultivo(2);
    const DisenoParcela d = ConstruyeFichaParcela(BDCmn, 2);
    EXPECT_EQ(d.NumDatos, 42);
    EXPECT_EQ(d.Campos.size(), 42u);
    EXPECT_EQ(d.Pestanas, (QStringList{"Identificación", "Agronómicos", "Cultivo", "P. Asociadas"}));
    EXPECT_EQ(d.NoDatoEstacion, 17);
    EXPECT_EQ(d.TipoEntrada[10], 0);  // the district
    // An agenda datum's entry type carries its agenda field: 400 + 3, the 3 being the one expected
    // for datum 2 in the table above.
    EXPECT_EQ(d.TipoEntrada[2], 403);
    EXPECT_EQ(d.Pagina[30], 3);
    EXPECT_EQ(d.Campo(1)->MaxLongitud, 20);
    EXPECT_EQ(d.Campo(1)->Titulo, QStringLiteral(" Identificación parcela"));
    EXPECT_EQ(d.Campo(3)->MaxLongitud, 9);
    EXPECT_EQ(d.Campo(11)->MaxLongitud, 50);
    EXPECT_TRUE(d.Campo(11)->ListaAbierta);
    // Tab order: page × 20 + position on the page.
    EXPECT_EQ(d.Campo(19)->OrdenTab, 39);
    // Datum 20 opens page 2, so 2 × 20 + 1 = 41, after the 20 + 19 = 39 of datum 19 on page 1. The
    // order keeps rising across pages as long as no page has more than 20 positions.
    EXPECT_EQ(d.Campo(20)->OrdenTab, 41);
}

TEST_F(DisenoHojas, CadaCultivoCabeEnSusPaginas)
{
    for (short cultivo = 0; cultivo < NumCultivos; ++cultivo) {
        Cultivo(cultivo);
        const DisenoParcela d = ConstruyeFichaParcela(BDCmn, cultivo);
        EXPECT_EQ(d.NumDatos, NumDatosParcela) << cultivo;
        EXPECT_EQ(d.Pestanas.size(), 4) << cultivo;
        // Crop 14 has its own fourth page. The agreement type can bring the same caption, as a
        // later test shows.
        EXPECT_EQ(d.Pestanas.value(3), cultivo == 14 ? QStringLiteral("Decaimiento") : QStringLiteral("P. Asociadas"))
            << cultivo;
        for (const CampoHoja &c : d.Campos) {
            EXPECT_LE(c.RectValor.bottom(), 6630) << cultivo << " " << c.Dato;
            EXPECT_TRUE(c.Pagina >= 1 && c.Pagina <= 4) << cultivo << " " << c.Dato;
        }
    }
}

// A crop of the test's own, "Z", written into X_PARCELAS as crop 30.
class ParcelaPropia : public DisenoHojas
{
protected:
    void SetUp() override
    {
        DisenoHojas::SetUp();
        // With these numbers at 0 no datum gets the special treatment of the notebook, district or
        // enclosure list, unless a test assigns one itself.
        NoDatoCuaderno = 0;
        NoDatoComarca = 0;
        NoDatoUHC = 0;
        TipoConvenio = QStringLiteral("Operador");
    }
    // Rows "code|page|line|entry|agenda|max|notebook" (Null as "~").
    void Filas(const QStringList &filas)
    {
        for (const QString &f : filas) {
            const QStringList v = f.split(QLatin1Char('|'));
            // Values go into the SQL unquoted, so "~" has to become the word Null. All seven parts
            // must be present: a missing one would be read as empty text and leave a hole in the
            // statement.
            auto n = [&](int i) { return v.value(i) == QLatin1String("~") ? QStringLiteral("Null") : v.value(i); };
            Comun(QStringLiteral("INSERT INTO X_PARCELAS (NoCULTIVO, CULTIVO, CODDATO, PAGINA, NORDEN, DESCDATO, "
                                 "TIPOENTRADA, LISTAABIERTA, CAMPOAGENDA, MAXCARACTER, CAMPOCUADERNO) VALUES (30, 'Zzzzz', '")
                  + v[0] + QStringLiteral("', ") + n(1) + QStringLiteral(", ") + n(2) + QStringLiteral(", 'Dato ")
                  + v[0] + QStringLiteral("', ") + n(3) + QStringLiteral(", 0, ") + n(4) + QStringLiteral(", ") + n(5)
                  + QStringLiteral(", ") + n(6) + QStringLiteral(")"));
        }
        // Crop 30 is not loaded through Cultivo, so the count the builder checks datum numbers
        // against is set here. Call this once per build with all the rows, since the count is
        // replaced and not added to.
        NumDatosParcela = short(filas.size());
    }
};

TEST_F(ParcelaPropia, MarcasLongitudesYDatosOcultos)
{
    // Makes datum 3 the enclosure list, which is where its button help below comes from.
    NoDatoUHC = 3;
    Filas({"P01|1|1|1|~|80|~", "P02|1|2|2|~|10|-1", "P03|1|3|14|~|~|0", "P04|0|1|1|~|~|1", "P05|2|1|6|2|~|1"});
    const DisenoParcela d = ConstruyeFichaParcela(BDCmn, 30);
    EXPECT_EQ(d.Pestanas, (QStringList{"Identificación", "Agronómicos"}));
    // Datum 1 is held to 20 characters although its row asks for 80; datum 2 keeps the 10 of its
    // row.
    EXPECT_EQ(d.Campo(1)->MaxLongitud, 20);
    EXPECT_EQ(d.Campo(2)->MaxLongitud, 10);
    // The notebook mark -1 gives a grey colour and no bold.
    EXPECT_EQ(d.Campo(2)->Color, QColor(192, 192, 192));
    EXPECT_FALSE(d.Campo(2)->Negrita);
    EXPECT_EQ(d.Campo(3)->AyudaBoton, QStringLiteral("Lista recintos SIGPAC de la UHC"));
    // Page 0: a hidden field with the template's caption and entry type 0.
    const CampoHoja *oculto = d.Campo(4);
    ASSERT_NE(oculto, nullptr);
    EXPECT_FALSE(oculto->Visible);
    EXPECT_TRUE(oculto->Titulo.isEmpty());
    EXPECT_EQ(d.TipoEntrada[4], 0);
    EXPECT_FALSE(oculto->Negrita);
    EXPECT_EQ(d.NoDatoEstacion, 5);
    EXPECT_EQ(d.Campo(5)->ImagenBoton, QStringLiteral("AGENDA"));
}

TEST_F(ParcelaPropia, LaCuartaPestaniaSigueAlConvenio)
{
    // The agreement type alone changes the fourth caption here. Page 2 has no rows and still gets
    // its tab: the tabs run up to the highest page in use.
    TipoConvenio = QStringLiteral("VADAD");
    Filas({"P01|1|1|1|~|~|~", "P02|3|1|1|~|~|~", "P03|4|1|1|~|~|~"});
    EXPECT_EQ(ConstruyeFichaParcela(BDCmn, 30).Pestanas,
              (QStringList{"Identificación", "Agronómicos", "Cultivo", "Decaimiento"}));
}

TEST_F(ParcelaPropia, LasFilasQueRompenLasReglasDetienenLaConstruccion)
{
    const QStringList casos[] = {
        {"P01|1|1|1|~|~|~", "P02|5|1|1|~|~|~"},             // page above 4
        {"P01|1|1|1|~|~|~", "P03|1|2|1|~|~|~"},             // number beyond the rows
        {"P01|1|2|1|~|~|~", "P02|1|1|1|~|~|~"},             // datum 1 after another
        {"P01|1|1|1|~|~|~", "P02|1|200|1|~|~|~"},           // beyond the frame's reach
    };
    for (const QStringList &filas : casos) {
        // Removes the previous case's rows, so that each exception comes from the case's own fault
        // and not from leftovers.
        Comun(QStringLiteral("DELETE FROM X_PARCELAS WHERE NoCULTIVO = 30"));
        Filas(filas);
        EXPECT_THROW(ConstruyeFichaParcela(BDCmn, 30), ErrorDisenoHoja) << qPrintable(filas.join(" "));
    }
}

// ---- Operations sheet

TEST_F(DisenoHojas, TipoDeOperacionDelOlivo)
{
    Cultivo(2);
    // The crop is not an argument; the builder takes it from the globals set just before.
    const DisenoOperacion d = ConstruyeFichaOPC(BDCmn, QStringLiteral("FERTILI"));
    ASSERT_TRUE(d.Completo);
    EXPECT_EQ(d.UltimaFila, 20);
    ASSERT_EQ(d.Campos.size(), 20u);
    struct {
        int dato;
        long tipo;
        bool visible;
        CursorCampo cursor;
        bool boton;
    } casos[] = {{1, 5, true, CursorCampo::Pulsar, false},   {5, 719, true, CursorCampo::Pulsar, true},
                 {6, 3, true, CursorCampo::Escrit, false},   {12, 0, false, CursorCampo::SinEntrada, false},
                 {14, 610, true, CursorCampo::Pulsar, false}};
    for (const auto &k : casos) {
        // Campos is in line order and starts at 0, while TipoEntrada is indexed by the datum
        // number itself. Subtracting 1 works only because this layout's lines follow its data
        // numbers, which the first check confirms.
        const CampoHoja &c = d.Campos[size_t(k.dato - 1)];
        EXPECT_EQ(c.Dato, k.dato);
        EXPECT_EQ(d.TipoEntrada[size_t(k.dato)], k.tipo) << k.dato;
        EXPECT_EQ(c.Visible, k.visible) << k.dato;
        EXPECT_EQ(c.Cursor, k.cursor) << k.dato;
        EXPECT_EQ(c.ConBoton, k.boton) << k.dato;
        EXPECT_EQ(c.MaxLongitud, 75);
        EXPECT_EQ(c.RectValor.top(), 690 + (c.Fila - 1) * 270);
    }
    EXPECT_FALSE(d.ListaAbierta[5]);  // forced off for the agenda datum
    EXPECT_TRUE(d.ListaAbierta[1]);
    // Explains the type 719 expected for datum 5: 700 plus agenda field 19. On this sheet the base
    // is 700, not the parcel sheet's 400.
    EXPECT_EQ(d.Campos[4].CampoAgenda, 19);
    EXPECT_EQ(d.Campos[4].RectBoton.top(), d.Campos[4].RectValor.top());
    EXPECT_TRUE(d.Campos[0].Negrita);
    EXPECT_FALSE(d.Campos[0].Color.isValid());
    EXPECT_EQ(d.Campos[0].Titulo, QStringLiteral(" Tipo de abonado"));
}

TEST_F(DisenoHojas, LasFilasDeOperacionSiguenSusLineasYColores)
{
    // Cotton harvests on the shared layout (the olive has its own).
    Cultivo(0);
    // Swap the lines of data 1 and 2 of the shared harvest layout and give
    // them colour marks.
    Comun("UPDATE X_OPCcmn SET NORDEN = 90 WHERE NoCULTIVO = 99 AND TIPOMUESTREO = 'RECOLEC' AND CODDATO = 1");
    Comun("UPDATE X_OPCcmn SET NORDEN = 1, FICHACOLOR = 5 WHERE NoCULTIVO = 99 AND TIPOMUESTREO = 'RECOLEC' AND CODDATO = 2");
    Comun("UPDATE X_OPCcmn SET NORDEN = 2, FICHACOLOR = 16 WHERE NoCULTIVO = 99 AND TIPOMUESTREO = 'RECOLEC' AND CODDATO = 1");
    // The row's own entry type 1 must give way to the agenda link, giving 700 + 3 = 703 and a
    // locked field with a button.
    Comun("UPDATE X_OPCcmn SET FICHACOLOR = Null, CAMPOAGENDA = 3, TIPOENTRADA = 1 WHERE NoCULTIVO = 99 AND "
          "TIPOMUESTREO = 'RECOLEC' AND CODDATO = 7");
    const DisenoOperacion d = ConstruyeFichaOPC(BDCmn, QStringLiteral("RECOLEC"));
    ASSERT_TRUE(d.Completo);
    ASSERT_EQ(d.Campos[0].Dato, 2);
    // The label number follows the position on the sheet, so datum 2 on the first line gets 1.
    EXPECT_EQ(d.Campos[0].Etiqueta, 1);
    EXPECT_EQ(d.Campos[0].RectValor.top(), 690);
    EXPECT_TRUE(d.Campos[0].Negrita);
    EXPECT_EQ(d.Campos[0].Color, QColor(128, 0, 128));
    EXPECT_EQ(d.Campos[1].Dato, 1);
    EXPECT_EQ(d.Campos[1].RectValor.top(), 960);
    EXPECT_FALSE(d.Campos[1].Negrita);
    // Mark 16 leaves the field plain, with neither bold nor a valid colour, unlike mark 5.
    EXPECT_FALSE(d.Campos[1].Color.isValid());
    const CampoHoja &agenda = d.Campos[6];
    EXPECT_EQ(agenda.TipoEntrada, 703);
    EXPECT_TRUE(agenda.Bloqueado);
    EXPECT_EQ(agenda.Cursor, CursorCampo::Pulsar);
    EXPECT_TRUE(agenda.ConBoton);
}

TEST_F(DisenoHojas, LaDisposicionDeOperacionSeDetieneEnUnaFilaErronea)
{
    Cultivo(0);
    Comun("UPDATE X_OPCcmn SET CODDATO = 40 WHERE NoCULTIVO = 99 AND TIPOMUESTREO = 'RECOLEC' AND CODDATO = 4");
    const DisenoOperacion d = ConstruyeFichaOPC(BDCmn, QStringLiteral("RECOLEC"));
    EXPECT_FALSE(d.Completo);
    // The build stops at the bad fourth row and keeps the three before it. Nothing is thrown, so
    // callers have to look at Completo.
    EXPECT_EQ(d.Campos.size(), 3u);
    const DisenoOperacion vacio = ConstruyeFichaOPC(BDCmn, QStringLiteral("NOEXISTE"));
    EXPECT_FALSE(vacio.Completo);
    EXPECT_TRUE(vacio.Campos.empty());
    // With no rows even TipoEntrada is empty, so indexing it by datum is out of range for an
    // unknown type.
    EXPECT_TRUE(vacio.TipoEntrada.empty());
}

TEST_F(DisenoHojas, LasOpcionesDeTipoDejanFueraLosTratamientos)
{
    Cultivo(2);
    const std::vector<OpcionTipoOPC> o = ConstruyeOpcionesOPC();
    ASSERT_EQ(o.size(), 8u);
    for (size_t i = 0; i < o.size(); ++i) {
        // Positions are consecutive from 1 and the tops have no gaps where treatments are left
        // out; the eighth option is at 240 + 7 × 285 = 2235.
        EXPECT_EQ(o[i].Posicion, short(i + 1));
        EXPECT_EQ(o[i].Arriba, 240 + int(i) * 285);
        EXPECT_FALSE(o[i].Codigo.startsWith(QLatin1String("TRAT")));
    }
    EXPECT_EQ(o[1].Titulo, QStringLiteral("Abonado"));
}

// ---- Applications sheet

TEST_F(DisenoHojas, HojaDeAplicacionesPorCultivo)
{
    struct {
        short cultivo;
        bool campo9;
        const char *titulo9;
    } casos[] = {{2, false, ""}, {0, true, " Modo de aplicación"}, {3, true, " Via aplicación"}};
    for (const auto &k : casos) {
        const DisenoAplicacion d = ConstruyeFichaAplic(BDCmn, k.cultivo);
        ASSERT_EQ(d.Resultado, DisenoAplicacion::Construido) << k.cultivo;
        // Hidden fields count too: all 20 are in the list, and whether datum 9 is shown depends on
        // the crop.
        ASSERT_EQ(d.Campos.size(), 20u);
        EXPECT_EQ(d.Campo(9)->Visible, k.campo9) << k.cultivo;
        if (k.campo9) {
            EXPECT_EQ(d.Campo(9)->Titulo, QString::fromUtf8(k.titulo9)) << k.cultivo;
        }
        const CampoHoja *uno = d.Campo(1);
        EXPECT_EQ(uno->RectEtiqueta.top(), 690);
        EXPECT_EQ(d.Campo(10)->Titulo, QStringLiteral(" Hora aplicación"));
        EXPECT_EQ(d.Campo(10)->RectValor.width(), uno->RectValor.width());
        // Datum 12 stands on the seventh line, 690 + 6 × 270 = 2310, so on this sheet lines do not
        // match data numbers.
        EXPECT_EQ(d.Campo(12)->RectValor.top(), 690 + 6 * 270);
        EXPECT_FALSE(d.Campo(20)->Visible);
        EXPECT_TRUE(d.Campo(13)->AlineaDerecha);
        EXPECT_TRUE(d.Campo(14)->AlineaDerecha);
        EXPECT_FALSE(d.Campo(12)->AlineaDerecha);
        const QRect caja13 = d.Campo(13)->RectValor;
        // QRect::right() is the last column inside the box, hence the + 1 to get its edge; the
        // hectares box then starts 15 inside that edge.
        EXPECT_EQ(d.RectHa, QRect(caja13.right() + 1 - 15, caja13.top(), 330, 285));
        // The machinery button and an agenda button.
        const CampoHoja *maquina = d.Campo(5);
        ASSERT_TRUE(maquina->ConBoton);
        EXPECT_EQ(maquina->AyudaBoton, QStringLiteral("Fichas maquinaria"));
        EXPECT_EQ(maquina->RectBoton.left(), maquina->RectValor.right() + 1);
        EXPECT_EQ(maquina->RectBoton.width(), 360);
        const CampoHoja *empresa = d.Campo(7);
        ASSERT_TRUE(empresa->ConBoton);
        EXPECT_EQ(empresa->CampoAgenda, 10);
        // Set 15 lower than the value box and 270 high, this button ends 285 below the box's top.
        EXPECT_EQ(empresa->RectBoton, QRect(empresa->RectValor.right() + 1, empresa->RectValor.top() + 15, 255, 270));
        EXPECT_FALSE(maquina->RectBoton.intersects(empresa->RectBoton));
        // The conditions line stands clear of every shown field.
        for (const CampoHoja &c : d.Campos)
            if (c.Visible) {
                EXPECT_FALSE(d.RectCondiciones.intersects(c.RectValor) || d.RectCondiciones.intersects(c.RectEtiqueta))
                    << c.Dato;
            }
        EXPECT_LT(d.RectCondiciones.bottom(), PlantillaAplicacion::ArribaProductos);
    }
}

TEST_F(DisenoHojas, LaHojaDeAplicacionesNecesitaVeinteFilas)
{
    Comun("DELETE FROM X_APLIC WHERE CODDATO = 'A07'");
    EXPECT_EQ(ConstruyeFichaAplic(BDCmn, 2).Resultado, DisenoAplicacion::NumeroFilas);
    // The star is the Access wildcard and must clear the 19 rows left; an empty table has its own
    // result, distinct from a wrong count.
    Comun("DELETE FROM X_APLIC WHERE CODDATO LIKE 'A*'");
    const DisenoAplicacion d = ConstruyeFichaAplic(BDCmn, 2);
    EXPECT_EQ(d.Resultado, DisenoAplicacion::SinFilas);
    EXPECT_TRUE(d.Campos.empty());
}

// The sheets report a broken description table when they are built.
TEST_F(DisenoHojas, LasHojasAvisanDeTablasRotas)
{
    Cultivo(2);
    // Never opened: building the sheets needs only the description tables in BDCmn.
    BDatos nada;
    VentanaPrueba ventana(nada);
    int terminado = 0;
    // Replaces the end of the program with a counter, so the fault can be provoked and the test
    // goes on.
    FijaTerminaPrograma([&](int) { ++terminado; });
    Comun("DELETE FROM X_APLIC WHERE CODDATO = 'A07'");
    {
        frmHojaAplicaciones hoja(ventana, nullptr);
        EXPECT_EQ(hoja.Construye(), 0);
    }
    EXPECT_EQ(terminado, 1);
    // Pages go up to 4, so the builder rejects this row; the sheet turns that into a message and a
    // count of 0.
    Comun("UPDATE X_PARCELAS SET PAGINA = 7 WHERE NoCULTIVO = 2 AND CODDATO = 'P20'");
    {
        frmHojaParcela hoja(ventana, nullptr);
        EXPECT_EQ(hoja.Construye(), 0);
    }
    // Drops the handler before the local counter it refers to goes out of scope.
    FijaTerminaPrograma({});
    const auto &m = Mensajes::Mostrados();
    // One message for each broken sheet, in the order they were built; the second must name the
    // datum at fault.
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0].texto, QStringLiteral("Error en MAXDATAPLIC"));
    EXPECT_EQ(m[0].estilo, int(Mensajes::vbCritical));
    EXPECT_TRUE(m[1].texto.contains(QStringLiteral("P20")));
}

} // namespace
