/*
 * Runs the parcel maintenance commands against a test database and checks what they leave in its
 * tables, which messages they show and which calls they make on the window. Answers to questions
 * and the result of the parcel-code dialog are scripted first, because a command uses them up
 * while it runs; the checks follow once it returns. Messages, window calls and dialog titles
 * accumulate, so a test that runs several commands clears them in between. Failures are provoked
 * by dropping a table that the command needs, which shows whether its earlier writes are undone.
 */
#include "pruebacomandos.h"
#include "test_frmbases.h"

#include "app/instalaventanas.h"
#include "model/frmcodigo.h"

#include <QLineEdit>
#include <QPushButton>

#include "workwindow/herramientas.h"
#include "workwindow/mantenimientoparcelas.h"
#include "workwindow/menusdatos.h"
#include "workwindow/avisos.h"
#include "workwindow/nuevaparcela.h"

#include "core/diccionariocampos.h"
#include "model/camposcultivo.h"
#include "platform/mensajes.h"

#include <functional>

using namespace Globales;

namespace {

// Adds nothing to the base fixture; it gives these tests their own suite name.
class Mantenimiento : public PruebaComandos
{
};

// The three cases run on the same database without rebuilding it, so the order matters: the two
// refusals leave the rows in place, and the case that really deletes comes last.
TEST_F(Mantenimiento, BorrarLaParcelaCampaniaActualPreguntaDosVecesYSoloQuitaEsa)
{
    struct Caso {
        const char *nombre;
        // One answer for each question the case should reach, in the order asked. A No to the
        // first question ends the command, so that case holds a single answer.
        QList<int> respuestas;
        bool borra;
    } casos[] = {
        {"first question answered No", {Mensajes::vbNo}, false},
        {"second question answered No", {Mensajes::vbYes, Mensajes::vbNo}, false},
        {"both Yes", {Mensajes::vbYes, Mensajes::vbYes}, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Read again in every round, so each case is compared with the state just before its own
        // command.
        const QStringList antes = Claves();
        LimpiaMensajes();
        ventana.llamadas.clear();
        for (int r : c.respuestas)
            Mensajes::Responde(r);
        mant.EliminaParcelaCampania();
        const QStringList despues = Claves();
        if (!c.borra) {
            EXPECT_EQ(despues, antes);
            EXPECT_TRUE(ventana.llamadas.isEmpty());
            continue;
        }
        EXPECT_EQ(TextosMensajes(), (QStringList{"¿Eliminar los datos de la Parcela 41-087-P1 para la campaña 2024?",
                                         "Se eliminará todo. ¿Continuar?"}));
        // A row must disappear exactly when it belongs to P1 and ends in 2024. The 2023 row of P1
        // and the 2024 row of P2 each meet just one of the two conditions, so both have to stay.
        for (const QString &fila : antes)
            EXPECT_EQ(despues.contains(fila), !(fila.contains("41-087-P1") && fila.endsWith("2024"))) << fila.toStdString();
        // Comparing the whole list fixes the order as well: Arbol is called before IrAParcela, and
        // nothing else is called.
        EXPECT_EQ(ventana.llamadas, (QStringList{"Arbol|0", "IrAParcela|1|Sevilla|Lebrija|2024|P1|Uno|"}));
    }
}

// Both questions are answered Yes, so the command gets as far as deleting and then fails on the
// dropped table. D_PARCELAS and D_OPC must hold the same rows as before, so a partial delete may
// not survive.
TEST_F(Mantenimiento, UnBorradoFallidoDejaCadaTablaComoEstabaYLoDice)
{
    EnParcelas({QStringLiteral("DROP TABLE D_ANALISIS")});
    const QStringList antes = Filas(bd, "SELECT CODIGOPT, ANIO FROM D_PARCELAS ORDER BY CODIGOPT, ANIO");
    const QStringList opc = Filas(bd, "SELECT CODIGOPT, CAMPAÑA FROM D_OPC ORDER BY CODIGOPT, CAMPAÑA");
    Mensajes::Responde(Mensajes::vbYes);
    Mensajes::Responde(Mensajes::vbYes);
    mant.EliminaParcelaCampania();
    EXPECT_EQ(Filas(bd, "SELECT CODIGOPT, ANIO FROM D_PARCELAS ORDER BY CODIGOPT, ANIO"), antes);
    EXPECT_EQ(Filas(bd, "SELECT CODIGOPT, CAMPAÑA FROM D_OPC ORDER BY CODIGOPT, CAMPAÑA"), opc);
    // Two questions plus the error message. The assertion stops the test on any other count,
    // before last() is read.
    ASSERT_EQ(Mensajes::Mostrados().size(), 3);
    EXPECT_TRUE(Mensajes::Mostrados().last().texto.startsWith("No se ha podido eliminar la parcela: "));
    EXPECT_TRUE(ventana.llamadas.isEmpty());
}

// The fixture starts with three rows in D_PARCELAS: P1 in 2023, P1 in 2024 and P2 in 2024. Marking
// P2 and deleting leaves two, and no key listed by Claves may still mention P2.
TEST_F(Mantenimiento, BorrarLasParcelasMarcadasLasQuitaConSusRegistros)
{
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET MARCA = True WHERE CODIGOPT = '41-087-P2'")});
    Mensajes::Responde(Mensajes::vbYes);
    mant.EliminaParcelasMarcadas();
    EXPECT_EQ(TextosMensajes(), (QStringList{"¿Eliminar las parcelas marcadas?", "Parcelas eliminadas ok"}));
    for (const QString &fila : Claves())
        EXPECT_FALSE(fila.contains("P2")) << fila.toStdString();
    EXPECT_EQ(Filas(bd, "SELECT Count(*) FROM D_PARCELAS"), QStringList{"2"});
    // Only the first window call is fixed here; whatever follows it is left open.
    EXPECT_EQ(ventana.llamadas.first(), "Arbol|0");
}

TEST_F(Mantenimiento, BorrarLasMarcadasSinNingunaMarcadaOConUnFalloNoCambiaNada)
{
    const QStringList antes = Claves();
    // No answer is scripted, because without marks the command shows its message and ends before
    // asking anything.
    mant.EliminaParcelasMarcadas();
    EXPECT_EQ(TextosMensajes(), QStringList{"No hay parcelas marcadas"});

    // Drops the message of the first half, so the count of three below covers just the failed
    // delete.
    LimpiaMensajes();
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET MARCA = True WHERE CODIGOPT = '41-087-P2'"),
                QStringLiteral("DROP TABLE D_ANALISIS")});
    Mensajes::Responde(Mensajes::vbYes);
    mant.EliminaParcelasMarcadas();
    const QStringList t = TextosMensajes();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t.last(), "Error al eliminar las parcelas\rNo se ha eliminado ninguna parcela.");
    // All three parcels are still there, and so is the sampling row of P2, so neither the parent
    // nor the child table lost anything to the failed delete.
    EXPECT_EQ(Filas(bd, "SELECT Count(*) FROM D_PARCELAS"), QStringList{"3"});
    EXPECT_EQ(Filas(bd, "SELECT Count(*) FROM D_MUESTREOS WHERE CODIGOPT = '41-087-P2'"), QStringList{"1"});
}

// The only-sampled filter marks every sampled parcel; deleting the marked
// parcels then would delete all of them.
TEST_F(Mantenimiento, ElFiltroDeMuestreadasNuncaPasaSusMarcasAlBorrado)
{
    // P3 is the one parcel the filter does not mark. Putting the user's own mark on it keeps the
    // two sets of marks disjoint, so the checks can tell whose marks are in the table.
    AltaParcela("41", "087", "P3", 2024, "Tres");
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET MARCA = True WHERE CODIGOPT = '41-087-P3'")});
    FiltroMuestreadas &filtro = mant.Muestreadas();
    // Turning the filter on replaces the marks instead of adding to them: P3 loses its mark and
    // the three sampled rows get one.
    filtro.Activa(bd, 0);
    EXPECT_EQ(Filas(bd, "SELECT CODIGOPT, ANIO FROM D_PARCELAS WHERE MARCA = True ORDER BY CODIGOPT, ANIO"),
              (QStringList{"41-087-P1|2023", "41-087-P1|2024", "41-087-P2|2024"}));

    // With the filter's marks in place the command refuses with a single message and asks nothing,
    // so no answer is scripted. All four rows remain.
    mant.EliminaParcelasMarcadas();
    ASSERT_EQ(TextosMensajes().size(), 1);
    EXPECT_TRUE(TextosMensajes().first().startsWith("Las parcelas marcadas son las del filtro"));
    EXPECT_EQ(Filas(bd, "SELECT Count(*) FROM D_PARCELAS"), QStringList{"4"});

    // Off again: the user's mark is back, and only that parcel goes.
    filtro.Desactiva(bd);
    EXPECT_EQ(Filas(bd, "SELECT CODIGOPT FROM D_PARCELAS WHERE MARCA = True"), QStringList{"41-087-P3"});
    LimpiaMensajes();
    Mensajes::Responde(Mensajes::vbYes);
    mant.EliminaParcelasMarcadas();
    EXPECT_EQ(TextosMensajes().last(), "Parcelas eliminadas ok");
    EXPECT_EQ(Filas(bd, "SELECT CODIGOPT FROM D_PARCELAS ORDER BY CODIGOPT, ANIO"),
              (QStringList{"41-087-P1", "41-087-P1", "41-087-P2"}));
}

// When the filter is turned on no parcel is marked, so giving back the earlier marks would leave
// none. Finding P2 marked at the end shows that Desactiva kept the newer marks instead.
TEST_F(Mantenimiento, LasMarcasPuestasConElFiltroSeQuedanAlQuitarlo)
{
    FiltroMuestreadas &filtro = mant.Muestreadas();
    filtro.Activa(bd, 0);
    // A parcel search marks its group meanwhile.
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET MARCA = False"),
                QStringLiteral("UPDATE D_PARCELAS SET MARCA = True WHERE CODIGOPT = '41-087-P2'")});
    // The filter is still on at this point, but the marks in the table are no longer the ones it
    // set, and the answer depends on the marks.
    EXPECT_FALSE(filtro.MarcasDelFiltro(bd));
    filtro.Desactiva(bd);
    EXPECT_EQ(Filas(bd, "SELECT CODIGOPT FROM D_PARCELAS WHERE MARCA = True"), QStringList{"41-087-P2"});
    EXPECT_FALSE(filtro.Activo());
}

// Marks given back leave marked exactly the rows asked for: some to unmark
// and some to mark at once, a code with an accent, one code in two
// campaigns of which only one is asked for, and no row at all.
TEST_F(Mantenimiento, LasMarcasDevueltasSonJustoLasPedidas)
{
    AltaParcela("41", "087", "Ñ1", 2024, "Cuatro");
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET MARCA = True WHERE CODIGOPT = '41-087-P1' AND ANIO = 2023")});
    // Sorts in the program and not with ORDER BY, so the expected order does not depend on how the
    // database collates Ñ. QString compares by code unit, which puts Ñ1 after P2.
    const auto marcadas = [&] {
        QStringList f = Filas(bd, "SELECT CODIGOPT, ANIO FROM D_PARCELAS WHERE MARCA = True");
        f.sort();
        return f;
    };
    // Keys have the form code|year. From P1|2023 alone, this call has to unmark that row and mark
    // three others; the next one unmarks P1|2024 and P2|2024, marks P1|2023 again and leaves Ñ1 as
    // it is.
    FiltroMuestreadas::PonMarcas(bd, {"41-087-P1|2024", "41-087-Ñ1|2024", "41-087-P2|2024"});
    EXPECT_EQ(marcadas(), (QStringList{"41-087-P1|2024", "41-087-P2|2024", "41-087-Ñ1|2024"}));
    FiltroMuestreadas::PonMarcas(bd, {"41-087-P1|2023", "41-087-Ñ1|2024"});
    EXPECT_EQ(marcadas(), (QStringList{"41-087-P1|2023", "41-087-Ñ1|2024"}));
    FiltroMuestreadas::PonMarcas(bd, {});
    EXPECT_EQ(marcadas(), QStringList{});
}

// The typed code is padded part by part to 3, 5 and 2 digits: 1-99-1 becomes 001-00099-01, and
// with the prefix of the source parcel 41-087-001-00099-01.
TEST_F(Mantenimiento, DuplicarCopiaLaCampaniaConElCodigoNuevo)
{
    CodigoEscrito("1-99-1");
    mant.DuplicaParcelaCampania();
    EXPECT_EQ(titulosCodigo, QStringList{"Código de la nueva campaña de la parcela"});
    EXPECT_EQ(TextosMensajes(), QStringList{"Parcela Duplicada"});
    // Each of the four tables must hold exactly one row under the new code. Two rows would mean
    // that the 2023 campaign was copied too.
    for (const char *t : {"D_PARCELAS", "D_OPC", "D_MUESTREOS", "D_ANALISIS"})
        EXPECT_EQ(Filas(bd, QStringLiteral("SELECT CODPARCELA FROM %1 WHERE CODIGOPT = '41-087-001-00099-01'").arg(t)),
                  QStringList{"001-00099-01"})
            << t;
    EXPECT_EQ(Filas(bd, "SELECT DATO1, DATO2, DATO5, TERMCATAS FROM D_PARCELAS WHERE CODIGOPT = '41-087-001-00099-01'"),
              QStringList{"Uno|a|b|087"});
    EXPECT_EQ(ventana.llamadas, (QStringList{"RellenaComboParcelas", "Arbol|0"}));
}

// P2 already exists in 2024, the campaign being duplicated. The command has to end with one
// message naming that year, with no row written and no call on the window.
TEST_F(Mantenimiento, DuplicarAUnCodigoQueYaEstaEnLaCampaniaSeRechazaYNoCambiaNada)
{
    const QStringList antes = Claves();
    CodigoEscrito("P2");
    mant.DuplicaParcelaCampania();
    EXPECT_EQ(Claves(), antes);
    ASSERT_EQ(TextosMensajes().size(), 1);
    EXPECT_TRUE(TextosMensajes().first().contains(" para el año 2024")) << TextosMensajes().first().toStdString();
    EXPECT_TRUE(ventana.llamadas.isEmpty());
}

// The copy fails on the dropped table after the code has been accepted. No row for N1 may remain
// in D_PARCELAS or D_OPC, the single message is the error, and the parcel combo is not refilled.
TEST_F(Mantenimiento, UnDuplicadoFallidoNoCopiaNadaNiSeDaPorHecho)
{
    EnParcelas({QStringLiteral("DROP TABLE D_ANALISIS")});
    CodigoEscrito("N1");
    mant.DuplicaParcelaCampania();
    EXPECT_EQ(Filas(bd, "SELECT Count(*) FROM D_PARCELAS WHERE CODIGOPT = '41-087-N1'"), QStringList{"0"});
    EXPECT_EQ(Filas(bd, "SELECT Count(*) FROM D_OPC WHERE CODIGOPT = '41-087-N1'"), QStringList{"0"});
    ASSERT_EQ(TextosMensajes().size(), 1);
    EXPECT_TRUE(TextosMensajes().first().startsWith("No se ha podido duplicar la parcela: "));
    EXPECT_FALSE(ventana.llamadas.contains("RellenaComboParcelas"));
}

TEST_F(Mantenimiento, RecodificarCambiaLasCampaniasElegidasYVaALaParcelaRecodificada)
{
    struct Caso {
        const char *nombre;
        bool soloCampania;
        QStringList nuevas;
    } casos[] = {
        {"only the campaign shown", true, {"41-087-001-00099-01|2024", "41-087-P1|2023"}},
        {"every campaign", false, {"41-087-001-00099-01|2023", "41-087-001-00099-01|2024"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Recoding rewrites the parcel's rows, so each case rebuilds the fixture to start from P1
        // in both campaigns. The titles and window calls are cleared explicitly because they are
        // compared as whole lists.
        TearDown();
        SetUp();
        titulosCodigo.clear();
        ventana.llamadas.clear();
        // The last argument limits the change to the campaign shown. With true, 2024 gets the new
        // code and 2023 stays P1; with false, both years change.
        CodigoEscrito("1-99-1", QString(), c.soloCampania);
        mant.RecodificaParcelaCampania();
        EXPECT_EQ(titulosCodigo, QStringList{"Modificar Código Parcela"});
        EXPECT_EQ(Filas(bd, "SELECT CODIGOPT, ANIO FROM D_PARCELAS WHERE CODPARCELA <> 'P2' ORDER BY CODIGOPT, ANIO"),
                  c.nuevas);
        EXPECT_EQ(TextosMensajes(), QStringList{"Nuevo codigo = 087-001-00099-01: Termino = Lebrija"});
        EXPECT_EQ(ventana.llamadas,
                  (QStringList{"Arbol|0", QStringLiteral("IrAParcela|1|Sevilla|Lebrija|2024|||Uno 001-00099-01")}));
    }
}

TEST_F(Mantenimiento, RecodificarEnOtroMunicipioEscribeSuComarca)
{
    // The setting holds the number of the DATO column that receives the comarca, so 7 makes the
    // command write Campiña to DATO7. It goes back to 0 as soon as the command has run.
    NoDatoComarca = 7;
    CodigoEscrito("P1", "Los Molares", true);
    // Moving the parcel to another municipality asks for confirmation first, unlike a recode
    // within the same one.
    Mensajes::Responde(Mensajes::vbYes);
    mant.RecodificaParcelaCampania();
    NoDatoComarca = 0;
    EXPECT_EQ(TextosMensajes(), (QStringList{"La parcela Uno P1 se incluirá en el Término Los Molares para los años indicados "
                                     "abajo. ¿desea continuar?",
                                     "Nuevo codigo = -P1: Termino = Los Molares"}));
    // The parcel code stays P1 while the municipality part changes from 087 to 088, giving
    // 41-088-P1. The row in zRELPARCELAS_SIG3 has to follow with the same code.
    EXPECT_EQ(Filas(bd, "SELECT CODIGOPT, CODTERMINO, DATO7 FROM D_PARCELAS WHERE ANIO = 2024 AND CODPARCELA = 'P1'"),
              QStringList{"41-088-P1|088|Campiña"});
    EXPECT_EQ(Filas(bd, "SELECT CODIGOPT FROM zRELPARCELAS_SIG3 WHERE AÑOC = 2024"), QStringList{"41-088-P1"});
    EXPECT_TRUE(ventana.llamadas.contains("RecargaFichaParcela"));
}

TEST_F(Mantenimiento, RecodificarSinNadaQueCambiarOConUnFalloDejaLaParcelaComoEstaba)
{
    const QStringList antes = Claves();
    // The parcel already has this code, so the command ends without a message or a change. That
    // silence is also why the failing half below needs no clearing before it counts two messages.
    CodigoEscrito("P1");
    mant.RecodificaParcelaCampania();
    EXPECT_EQ(Claves(), antes);
    EXPECT_TRUE(TextosMensajes().isEmpty());

    EnParcelas({QStringLiteral("DROP TABLE D_ANALISIS")});
    CodigoEscrito("N1");
    mant.RecodificaParcelaCampania();
    EXPECT_EQ(Filas(bd, "SELECT Count(*) FROM D_PARCELAS WHERE CODPARCELA = 'N1'"), QStringList{"0"});
    const QStringList t = TextosMensajes();
    ASSERT_EQ(t.size(), 2);
    EXPECT_TRUE(t.at(0).startsWith("Error cambiando código: "));
    EXPECT_EQ(t.at(1), "No se ha modificado el código de la parcela.");
    EXPECT_TRUE(ventana.llamadas.isEmpty());
}

TEST_F(Mantenimiento, PegarTomaLaFilaCopiadaComoEstaAlPegarYConservaLosDatosExcluidos)
{
    // Names DATO5 as a column the paste must leave alone, by the same numbering as the comarca
    // setting.
    NoDatoCuaderno = 5;
    mant.CopiaPegaFicha(0);
    EXPECT_EQ(TextosMensajes(), QStringList{"Copiadas fichas DATOS PARCELA ( Datos 1, Datos 2, ...)\rPuede seleccionar otra "
                                    "parcela y pegarlas en ella."});
    // Changes the source after it was copied. The paste must bring over 'nuevo', so copying
    // remembers which row to read and not the values it had then.
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET DATO3 = 'nuevo' WHERE CODIGOPT = '41-087-P1' AND ANIO = 2024")});
    ventana.Elige("41-087-P2", 2024, "Dos");
    LimpiaMensajes();
    Mensajes::Responde(Mensajes::vbYes);
    mant.CopiaPegaFicha(1);
    NoDatoCuaderno = 0;
    EXPECT_EQ(TextosMensajes().last(), "Terminada operación de pegar.");
    // DATO2 and DATO3 come from P1, while DATO1, DATO5 and TERMCATAS keep what P2 had. DATO2 was x
    // in P2 before the paste.
    EXPECT_EQ(Filas(bd, "SELECT DATO1, DATO2, DATO3, DATO5, TERMCATAS FROM D_PARCELAS WHERE CODIGOPT = '41-087-P2'"),
              QStringList{"Dos|a|nuevo|~|~"});
    EXPECT_EQ(ventana.llamadas, QStringList{"RecargaFichaParcela"});
}

TEST_F(Mantenimiento, CopiarYPegarNecesitanLaHojaDeParcelaYUnaCopiaPrevia)
{
    // On another sheet both commands do nothing, silently. The copy tried here must not be
    // remembered either, which the next paste shows by asking for a copy first.
    ventana.hoja = 2;
    mant.CopiaPegaFicha(0);
    mant.CopiaPegaFicha(1);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    ventana.hoja = 1;
    mant.CopiaPegaFicha(1);
    EXPECT_EQ(TextosMensajes(), QStringList{"Usar primero opción de copiar ficha"});

    // The copied row deleted meanwhile: the paste says so and writes nothing.
    mant.CopiaPegaFicha(0);
    // P1 still has its 2023 row, so the paste must look for the copied row by code and campaign; a
    // search by code alone would find the wrong year.
    EnParcelas({QStringLiteral("DELETE * FROM D_PARCELAS WHERE CODIGOPT = '41-087-P1' AND ANIO = 2024")});
    ventana.Elige("41-087-P2", 2024, "Dos");
    LimpiaMensajes();
    Mensajes::Responde(Mensajes::vbYes);
    mant.CopiaPegaFicha(1);
    EXPECT_TRUE(TextosMensajes().last().startsWith("No se encuentra la parcela copiada"));
    EXPECT_EQ(Filas(bd, "SELECT DATO2 FROM D_PARCELAS WHERE CODIGOPT = '41-087-P2'"), QStringList{"x"});
}

TEST_F(Mantenimiento, InvertirLaSeleccionMarcaCadaFilaQueNoEstabaMarcada)
{
    // With P2 marked, inverting has to clear it and mark both P1 rows. The second run is answered
    // No, so those two marks stay and the question is the only message.
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET MARCA = True WHERE CODIGOPT = '41-087-P2'")});
    Mensajes::Responde(Mensajes::vbYes);
    mant.InvierteSeleccion();
    EXPECT_EQ(TextosMensajes().last(), "Terminado");
    EXPECT_EQ(Filas(bd, "SELECT CODIGOPT, ANIO FROM D_PARCELAS WHERE MARCA = True ORDER BY ANIO"),
              (QStringList{"41-087-P1|2023", "41-087-P1|2024"}));
    LimpiaMensajes();
    Mensajes::Responde(Mensajes::vbNo);
    mant.InvierteSeleccion();
    EXPECT_EQ(Filas(bd, "SELECT Count(*) FROM D_PARCELAS WHERE MARCA = True"), QStringList{"2"});
    EXPECT_EQ(TextosMensajes().size(), 1);
}

// Every command that changes records asks the database password; refused,
// it ends silently with the database unchanged.
TEST_F(Mantenimiento, CadaOrdenQueCambiaRegistrosPasaPorLaPuertaDeLaContrasenia)
{
    Avisos avisos(ventana);
    Herramientas herramientas(ventana, avisos);
    MenusDatos datos(ventana, herramientas);
    NuevaParcela nueva(ventana, mant);
    InstalaVentanas();
    CodigoEscrito("N1");
    // Gives the delete of marked parcels something to work on; with no marks it would end at its
    // own message.
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET MARCA = True WHERE CODIGOPT = '41-087-P2'")});
    mant.CopiaPegaFicha(0);  // a copy source, before the gate is set
    const struct {
        const char *nombre;
        std::function<void()> orden;
    } ordenes[] = {
        {"delete the parcel-campaign", [&] { mant.EliminaParcelaCampania(); }},
        {"delete the marked parcels", [&] { mant.EliminaParcelasMarcadas(); }},
        {"duplicate", [&] { mant.DuplicaParcelaCampania(); }},
        {"recode", [&] { mant.RecodificaParcelaCampania(); }},
        {"copy", [&] { mant.CopiaPegaFicha(0); }},
        {"paste", [&] { mant.CopiaPegaFicha(1); }},
        {"invert the selection", [&] { mant.InvierteSeleccion(); }},
        {"new parcel-campaign", [&] { nueva.NuevaParcelaCampania(); }},
        {"new campaign", [&] { nueva.NuevaCampania(1); }},
        {"restore the value lists", [&] { herramientas.Ejecuta(Herramientas::ReponeListas); }},
        {"restore the summary card", [&] { datos.Ejecuta(MenusDatos::ReponeFichaRes); }},
    };
    const QStringList tablas{"D_PARCELAS", "D_OPC", "D_MUESTREOS", "D_ANALISIS", "zRELPARCELAS_SIG3", "X_MUESTREOS",
                             "LMR"};
    for (const auto &o : ordenes) {
        SCOPED_TRACE(o.nombre);
        // Taken before each command, so a change made by one order is reported under its own name
        // and does not spoil the next.
        const auto antes = Instantanea(bd, tablas);
        // Created anew for each order, so its count of requests starts from zero; false makes it
        // refuse the password.
        ClaveGuionada clave(QStringLiteral("secreto"), false);
        LimpiaMensajes();
        titulosCodigo.clear();
        ventana.llamadas.clear();
        // Questions asked before the gate get Yes.
        Mensajes::Responde(Mensajes::vbYes);
        o.orden();
        // Exactly one request: zero would mean that the command wrote without asking or ended
        // before it reached the gate, and two that a refusal was asked again.
        EXPECT_EQ(clave.peticiones(), 1);
        EXPECT_EQ(Instantanea(bd, tablas), antes);
        // No title recorded means that the password is asked before the parcel-code dialog opens.
        EXPECT_TRUE(titulosCodigo.isEmpty());
        for (const QString &l : ventana.llamadas)
            EXPECT_FALSE(l.startsWith("IrAParcela") || l.startsWith("Arbol")) << l.toStdString();
    }
}

// Once the password is accepted, the second command does not ask again. The two inversions cancel
// out: no marks at first, then all three rows, then none.
TEST_F(Mantenimiento, LaPuertaDejaPasarUnaVezDadaLaContrasenia)
{
    ClaveGuionada clave(QStringLiteral("secreto"), true);
    Mensajes::Responde(Mensajes::vbYes);
    mant.InvierteSeleccion();
    Mensajes::Responde(Mensajes::vbYes);
    mant.InvierteSeleccion();
    EXPECT_EQ(clave.peticiones(), 1);
    EXPECT_EQ(Filas(bd, "SELECT Count(*) FROM D_PARCELAS WHERE MARCA = True"), QStringList{"0"});
}

} // namespace

namespace {

// The commands through the real parcel-code dialog, as the program
// installs it.
TEST_F(Mantenimiento, DuplicarConElDialogoDeCodigoDeParcela)
{
    InstalaVentanas();
    EXPECT_TRUE(MantenimientoParcelas::Disponible());
    EXPECT_TRUE(Herramientas::Disponible(Herramientas::ConversionUnidades));
    EXPECT_TRUE(Herramientas::Disponible(Herramientas::Opciones));
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET TERMCATAS = Null")});
    // Registered before the command, because the dialog opens and has to be closed while
    // DuplicaParcelaCampania is still running.
    AlAbrir([](QDialog *d) {
        auto *codigo = qobject_cast<frmCodigo *>(d);
        // The cast gives null for a dialog of another class. The assertion then leaves only this
        // lambda, not the test, but keeps the null pointer from being used.
        ASSERT_NE(codigo, nullptr);
        // The dialog starts with the code of the current parcel, and the test replaces it before
        // accepting.
        EXPECT_EQ(codigo->txtOtroCod()->text(), "P1");
        codigo->txtOtroCod()->setText("N2");
        codigo->cmdAceptar()->click();
    });
    mant.DuplicaParcelaCampania();
    EXPECT_EQ(TextosMensajes(), QStringList{"Parcela Duplicada"});
    // Only the 2024 campaign is copied under N2, the same result as with the scripted dialog.
    EXPECT_EQ(Filas(bd, "SELECT CODIGOPT, ANIO FROM D_PARCELAS WHERE CODPARCELA = 'N2'"),
              QStringList{"41-087-N2|2024"});
}

} // namespace
