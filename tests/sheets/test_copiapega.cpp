/*
 * Copies the record open on a sheet of parcel a and pastes it on parcel b, then compares the
 * stored rows, the messages shown and the calls made on the window. A copy leaves its rows in the
 * work table D_BTemp and a mark in estado, and a paste needs both, so a test copies first or sets
 * them up itself. The date dialog is answered beforehand with EligeFecha. Refused pastes are
 * checked by comparing whole tables before and after.
 */
#include "mensajesmostrados.h"
#include "test_entrada_entorno.h"

#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/textosql.h"
#include "model/camposcultivo.h"
#include "model/parcelaactual.h"
#include "model/registrosdia.h"
#include "platform/mensajes.h"
#include "sheets/copiapega.h"
#include "core/registroventanas.h"
#include "sheets/frmhojacampos.h"
#include "sheets/frmhojaparcela.h"

#include <QDate>

using namespace Globales;

namespace {

// The fixture keeps one estado for the whole test, so what a copy leaves there is still found by
// the paste after the change of parcel.
class CopiaPega : public PruebaEntrada
{
protected:
    // Crop n with its example parcels a and b of campaign 2024, without
    // operations; the sheet lists a's.
    void Prepara(short n, const QString &clave, const QString &a, const QString &b)
    {
        // The sheet starts on a. Emptying D_OPC makes the rows each test adds the only operations,
        // and the fixed order makes their positions in the list predictable.
        Abre(n, clave, a, 2024);
        parcelaA = a;
        parcelaB = b;
        Ejecuta({QStringLiteral("DELETE FROM D_OPC")});
        hoja.orden = QStringLiteral("DIAJES, TIPOMUESTREO, DATOCLAVE");
    }

    // Makes parcel b current in the window and the sheet.
    void VeAB()
    {
        // The window's selection and the sheet's parcel code are separate values and have to
        // change together. estado and D_BTemp are left alone, so the copy outlives the change.
        ventana.seleccion = Seleccion(parcelaB, 2024);
        hoja.codigoPT = parcelaB;
        hoja.Recarga();
    }

    // Opens the entry of a's record whose DATO1 is dato1.
    void AbreDato1(const QString &dato1)
    {
        // Rows added straight to the table are not listed until the sheet is reloaded. On return
        // hoja.rs stands on the record found, which is the one CopiaRegistro takes. FAIL leaves
        // only this helper, not the test that called it.
        hoja.Recarga();
        for (int i = 0; i < hoja.NumEntradas(); ++i) {
            hoja.SeleccionaEntrada(i);
            if (hoja.rs.Text(QStringLiteral("DATO1")) == dato1)
                return;
        }
        FAIL() << "no record " << qPrintable(dato1);
    }

    // A snapshot of whole rows of the operations, the work table and the parcel data, in a fixed
    // order so that two snapshots can be compared. It needs D_BTemp to exist, so the tests call it
    // after a copy.
    QStringList Todo()
    {
        return Filas(QStringLiteral("SELECT * FROM D_OPC ORDER BY CODIGOPT, DIAJES, DATO1"))
               + Filas(QStringLiteral("SELECT * FROM D_BTemp ORDER BY DIAJES, DATO1"))
               + Filas(QStringLiteral("SELECT * FROM D_PARCELAS ORDER BY CODIGOPT, ANIO"));
    }

    QString parcelaA, parcelaB;
    // Its DiaJutCopiado tells what was copied: a day number above 0 for an operation, -1 for an
    // application, 0 for nothing.
    EstadoBarra estado;
};

// Compared character by character, so the carriage return inside the text counts.
const QString Copiada = QStringLiteral("Ficha copiada. Ahora puede pegarla sobre esta u otra parcela,\r"
                                       "modificando los datos necesarios...");

} // namespace

TEST_F(CopiaPega, OperacionEnOtraParcelaConSusCodigosDeDia)
{
    Prepara(2, QStringLiteral("Olivo"), QStringLiteral("23-050-003-00047-01-00"),
            QStringLiteral("23-050-003-00054-01-00"));
    // Two tillages on one day: the one open is the one copied and pasted.
    Alta(QStringLiteral("D_OPC"), 2024, 2024, 100, QStringLiteral("LABOREO"), QStringLiteral("DATOCLAVE='Poda'|DATO1='Poda'"));
    // The key "Grada" sorts before "Poda", so the record to be copied is the second in the list,
    // at position 1. A copy that took the first row instead of the open one would show.
    Alta(QStringLiteral("D_OPC"), 2024, 2024, 100, QStringLiteral("LABOREO"),
         QStringLiteral("DATOCLAVE='Grada'|DATO1='Grada'|DATO3='2,5'"));
    AbreDato1(QStringLiteral("Poda"));
    ASSERT_EQ(hoja.seleccionada, 1);

    CopiaRegistro(ventana, hoja, estado);
    EXPECT_EQ(TextosMostrados(), QStringList{Copiada});
    EXPECT_EQ(Mensajes::Mostrados().value(0).estilo, int(Mensajes::vbInformation));
    // Day 100 of 2024 is 9 April, the date that the paste's dialog later offers.
    EXPECT_EQ(estado.DiaJutCopiado, DiaJutDeDiaJes(2024100));
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO1 FROM D_BTemp")), QStringList{QStringLiteral("Poda")});

    VeAB();
    Mensajes::LimpiaGuion();
    ventana.llamadas.clear();
    EligeFecha(QStringLiteral("20/05/2024"));
    PegaRegistro(ventana, hoja, estado);
    EXPECT_EQ(dialogoFecha, QStringList{QStringLiteral("09/04/2024|Seleccione Nueva Fecha Operación")});
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    // DIAJUT counts days with 1 January 1900 as day 1, hence the + 1: 20 May 2024 gives 45431. In
    // the leap year 2024 that date is day 141 (31 + 29 + 31 + 30 + 20), the value expected in
    // DIAJUL, DIAORD and DIAOR2.
    const int diaJut = int(QDate(1900, 1, 1).daysTo(QDate(2024, 5, 20))) + 1;
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, DIAJUL, "
                                   "DIAJES, DIAJUT, DIAORD, DIAOR2, TIPOMUESTREO, DATOCLAVE, DATO1 FROM D_OPC "
                                   "WHERE CODIGOPT = '")
                    + parcelaB + QStringLiteral("'")),
              QStringList{QStringLiteral("%1|23|050|003-00054-01-00|2024|2024|141|2024141|%2|141|141|LABOREO|Poda|Poda")
                              .arg(parcelaB)
                              .arg(diaJut)});
    // The pasted record is opened, the lock as it was.
    EXPECT_EQ(hoja.rs.Text(QStringLiteral("DATO1")), QStringLiteral("Poda"));
    // The paste locks the window, then unlocks it because it was unlocked before. A tillage asks
    // for no reload of the parcel data, unlike the sowing in a later test.
    EXPECT_EQ(ventana.llamadas, (QStringList{QStringLiteral("Bloquea"), QStringLiteral("Desbloquea")}));
    EXPECT_TRUE(ventana.desbloqueada);
    // The source parcel keeps both tillages: a paste adds a row and moves none.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO1 FROM D_OPC WHERE CODIGOPT = '") + parcelaA + QStringLiteral("' ORDER BY DATO1")),
              (QStringList{QStringLiteral("Grada"), QStringLiteral("Poda")}));

    // Locked, a paste adds the record and leaves the window locked.
    ventana.desbloqueada = false;
    // Cleared so that the check below sees only the calls of the second paste. The copy is still
    // in place, so it can be pasted again without copying.
    ventana.llamadas.clear();
    EligeFecha(QStringLiteral("21/05/2024"));
    PegaRegistro(ventana, hoja, estado);
    EXPECT_TRUE(ventana.llamadas.isEmpty());
    EXPECT_EQ(Filas(QStringLiteral("SELECT DIAJUL FROM D_OPC WHERE CODIGOPT = '") + parcelaB + QStringLiteral("' ORDER BY DIAJUL")),
              (QStringList{QStringLiteral("141"), QStringLiteral("142")}));
}

// Each case first pastes onto a day already taken, which must change nothing, and then onto a free
// day, which must work from the same copy.
TEST_F(CopiaPega, PegadoRechazadoNoCambiaNada)
{
    // Cotton: a sowing pastes its variety into the target parcel's data.
    Prepara(0, QStringLiteral("Algodon"), QStringLiteral("41-091-003-00047-01-00"),
            QStringLiteral("41-091-003-00054-01-00"));
    // The variety's field name comes from the crop's definitions; an empty one would leave the SQL
    // at the end without a column.
    ASSERT_FALSE(CampoVariedad.isEmpty());
    ASSERT_EQ(CampoVariedadSiembra, QStringLiteral("DATO1"));
    Alta(QStringLiteral("D_OPC"), 2024, 2024, 100, QStringLiteral("SIEMBRA"), QStringLiteral("DATOCLAVE='100'|DATO1='Vulcano'"));
    Alta(QStringLiteral("D_OPC"), 2024, 2024, 120, QStringLiteral("RIEGO"), QStringLiteral("DATOCLAVE='120'|DATO1='Goteo'"));
    struct Caso {
        const char *dato1;  // the record copied
        const char *fecha;  // the date pasted at, where b has an equal record
        const char *tipo;
        short dia;
    };
    // In 2024, 15 April is day 106 (91 + 15) and 1 June is day 153 (152 + 1). dia must match
    // fecha, or the row added to b would not clash with the paste.
    for (const Caso &c : {Caso{"Vulcano", "15/04/2024", "SIEMBRA", 106}, Caso{"Goteo", "01/06/2024", "RIEGO", 153}}) {
        // The turn before left window and sheet on b, so both go back to a before its record is
        // searched for.
        ventana.seleccion = Seleccion(parcelaA, 2024);
        hoja.codigoPT = parcelaA;
        AbreDato1(QString::fromLatin1(c.dato1));
        CopiaRegistro(ventana, hoja, estado);
        // b holds an operation of that type on the day (no key datum: the
        // day is its key).
        VeAB();
        // Added after the copy and under b. Its DATO1 "ya" differs from the copied value, so the
        // clash comes from the type and the day, not from equal contents.
        Alta(QStringLiteral("D_OPC"), 2024, 2024, c.dia, QString::fromLatin1(c.tipo),
             QStringLiteral("DATOCLAVE='%1'|DATO1='ya'").arg(c.dia));
        hoja.Recarga();
        // Taken after the clashing row is in, so that any difference is the paste's doing. It
        // includes D_PARCELAS: a refused sowing must not write its variety either.
        const QStringList antes = Todo();
        Mensajes::LimpiaGuion();
        ventana.llamadas.clear();
        EligeFecha(QString::fromLatin1(c.fecha));
        PegaRegistro(ventana, hoja, estado);
        EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Operación repetida para esa fecha")}) << c.tipo;
        EXPECT_EQ(Mensajes::Mostrados().value(0).estilo, int(Mensajes::vbOKOnly));
        EXPECT_EQ(Todo(), antes) << c.tipo;
        // The refusal comes before the window is locked, so there is no lock to undo.
        EXPECT_TRUE(ventana.llamadas.isEmpty());

        // The work table is still the copy: another day pastes it.
        Mensajes::LimpiaGuion();
        // Only a new date is given, without copying again. 10 July 2024 is day 192 (182 + 10).
        EligeFecha(QStringLiteral("10/07/2024"));
        PegaRegistro(ventana, hoja, estado);
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
        EXPECT_EQ(Filas(QStringLiteral("SELECT DATO1 FROM D_OPC WHERE CODIGOPT = '") + parcelaB
                        + QStringLiteral("' AND DIAJUL = 192")),
                  QStringList{QString::fromLatin1(c.dato1)});
        // b is emptied for the next case. Otherwise the sowing pasted on day 192 would also be
        // found by the query that looks for the irrigation there, as it filters by day and not by
        // type.
        Ejecuta({QStringLiteral("DELETE FROM D_OPC WHERE CODIGOPT = '") + parcelaB + QStringLiteral("'")});
    }
    // The sowing pasted at last wrote its variety into b's parcel data.
    EXPECT_EQ(Filas(QStringLiteral("SELECT ") + CampoVariedad + QStringLiteral(" FROM D_PARCELAS WHERE CODIGOPT = '")
                    + parcelaB + QStringLiteral("' AND ANIO = 2024")),
              QStringList{QStringLiteral("Vulcano")});
}

// The parcel sheet holds the parcel data it loaded earlier. Unless it is read again after the
// paste, its next save would put the old variety back over the pasted one.
TEST_F(CopiaPega, SiembraPegadaReleeLaParcela)
{
    // Cotton: the pasted sowing writes its variety into b's parcel data,
    // which the parcel sheet shows and saves.
    Prepara(0, QStringLiteral("Algodon"), QStringLiteral("41-091-003-00047-01-00"),
            QStringLiteral("41-091-003-00054-01-00"));
    // The digits after the four letters of "DATO" are the number by which the sheet's fields are
    // asked for: "DATO7" would give 7. toInt() gives 0 for anything that is not a number, which
    // the next line stops.
    const int dato = CampoVariedad.mid(4).toInt();
    ASSERT_GT(dato, 0);
    const QString variedadB = QStringLiteral("SELECT ") + CampoVariedad
                              + QStringLiteral(" FROM D_PARCELAS WHERE CODIGOPT = '") + parcelaB
                              + QStringLiteral("' AND ANIO = 2024");
    // Set before the parcel sheet loads, so that the sheet starts with a value known to differ
    // from the pasted "Vulcano".
    Ejecuta({QStringLiteral("UPDATE D_PARCELAS SET ") + CampoVariedad + QStringLiteral(" = 'Antigua' WHERE CODIGOPT = '")
             + parcelaB + QStringLiteral("' AND ANIO = 2024")});
    Alta(QStringLiteral("D_OPC"), 2024, 2024, 100, QStringLiteral("SIEMBRA"), QStringLiteral("DATOCLAVE='100'|DATO1='Vulcano'"));
    hoja.Recarga();
    CopiaRegistro(ventana, hoja, estado);

    VeAB();
    frmHojaParcela parcelaHoja(ventana, nullptr);
    ASSERT_GT(parcelaHoja.Construye(), 0);
    parcelaHoja.Carga(ventana.seleccion);
    ASSERT_EQ(parcelaHoja.Campos().Texto(dato), QStringLiteral("Antigua"));
    // The window's reload reads the parcel sheet first, then the sheet shown.
    ventana.alRecargar = [&] {
        // The parcel data come first, so the operations sheet is reloaded with them already up to
        // date.
        parcelaHoja.Carga(ventana.seleccion);
        hoja.Recarga();
    };
    ventana.llamadas.clear();
    EligeFecha(QStringLiteral("20/04/2024"));
    PegaRegistro(ventana, hoja, estado);
    // The parcel is reloaded between locking and unlocking, so editing resumes with the new
    // variety already loaded.
    EXPECT_EQ(ventana.llamadas,
              (QStringList{QStringLiteral("Bloquea"), QStringLiteral("RecargaParcela"), QStringLiteral("Desbloquea")}));
    EXPECT_EQ(hoja.rs.Text(QStringLiteral("TIPOMUESTREO")), QStringLiteral("SIEMBRA"));
    EXPECT_EQ(parcelaHoja.Campos().Texto(dato), QStringLiteral("Vulcano"));
    // The shared parcel record has to follow as well, not just the field shown on the sheet.
    ASSERT_TRUE(RecDParc);
    EXPECT_EQ(RecDParc->Text(CampoVariedad), QStringLiteral("Vulcano"));
    // A later save of the parcel data keeps the pasted variety.
    parcelaHoja.GuardaDatosParcela();
    // Read from the table after the save: "Antigua" here would mean that the sheet had written its
    // old value back.
    EXPECT_EQ(Filas(variedadB), QStringList{QStringLiteral("Vulcano")});
}

// What was copied has to suit the sheet pasted on: sheet 2 takes operations and sheet 5
// applications. Otherwise the message names what must be copied first.
TEST_F(CopiaPega, CadaHojaPegaSoloLoSuyo)
{
    Prepara(2, QStringLiteral("Olivo"), QStringLiteral("23-050-003-00047-01-00"),
            QStringLiteral("23-050-003-00054-01-00"));
    Alta(QStringLiteral("D_OPC"), 2024, 2024, 100, QStringLiteral("RIEGO"), QStringLiteral("DATOCLAVE='100'|DATO1='r'"));
    // Stands in for the application card and returns 0.
    Ventanas().NuevaAplicacion = [](BDatos &, Recordset &, QString &, QString &, const QString &,
                                    const ParcelaSeleccionada &, const QString &) -> short { return 0; };
    struct Caso {
        int copiado;  // DiaJutCopiado
        short hoja;
        const char *mensaje;
    };
    // Nothing copied on either sheet, then an application's mark on the operations sheet, then an
    // operation's mark on the applications sheet.
    const QList<Caso> casos{
        {0, 2, "Copiar primero una Operación"},
        {0, 5, "Copiar primero una Aplicación"},
        {-1, 2, "Copiar primero una Operación"},
        {45000, 5, "Copiar primero una Aplicación"},
    };
    // A real copy fills D_BTemp, so the refusals in the loop come from the mark and the sheet, not
    // from a missing table.
    hoja.Recarga();
    CopiaRegistro(ventana, hoja, estado);
    ASSERT_GT(estado.DiaJutCopiado, 0);
    EligeFecha(QStringLiteral("01/08/2024"));
    const QStringList antes = Todo();
    for (const Caso &c : casos) {
        Mensajes::LimpiaGuion();
        estado.DiaJutCopiado = c.copiado;
        hoja.hoja = c.hoja;
        PegaRegistro(ventana, hoja, estado);
        EXPECT_EQ(TextosMostrados(), QStringList{QString::fromUtf8(c.mensaje)}) << c.copiado << " " << c.hoja;
        // The date is never asked for, although an answer is ready: the refusal comes before the
        // dialog.
        EXPECT_TRUE(dialogoFecha.isEmpty());
    }
    EXPECT_EQ(Todo(), antes);

    // A copy whose work table is gone pastes nothing.
    Ejecuta({QStringLiteral("DROP TABLE D_BTemp")});
    Mensajes::LimpiaGuion();
    // An operation's mark on the operations sheet is a valid pair, so only the dropped table can
    // cause this refusal.
    estado.DiaJutCopiado = 45000;
    hoja.hoja = 2;
    PegaRegistro(ventana, hoja, estado);
    EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Copiar primero una Operación")});

    // Nothing listed: nothing to copy.
    Ejecuta({QStringLiteral("DELETE FROM D_OPC")});
    // The reload leaves the sheet with an empty list and no open record, so the copy answers with
    // a message.
    hoja.Recarga();
    Mensajes::LimpiaGuion();
    CopiaRegistro(ventana, hoja, estado);
    EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("No hay ninguna ficha para copiar")});
}

TEST_F(CopiaPega, AplicacionConSusLineasYAbonos)
{
    Prepara(2, QStringLiteral("Olivo"), QStringLiteral("23-050-003-00047-01-00"),
            QStringLiteral("23-050-003-00054-01-00"));
    // Two applications on the same day, numbered 7 and 8. Treatment rows carry the number in DATO1
    // and fertiliser rows in DATO12. Only the three rows of number 7 may be copied.
    for (const char *fila : {"TRATFA0|DATO1='7'|DATO10='x'", "TRATFP1|DATO1='7'|DATO4='Insecticida'",
                             "FERTILI|DATO12='7'|DATO3='Abono'", "TRATFA0|DATO1='8'", "FERTILI|DATO12='8'"}) {
        const QString f = QString::fromLatin1(fila);
        // The text up to the first "|" is the type; the rest goes to Alta unchanged as further
        // fields.
        Alta(QStringLiteral("D_OPC"), 2024, 2024, 150, f.section(QLatin1Char('|'), 0, 0),
             QStringLiteral("DATOCLAVE='150'|") + f.section(QLatin1Char('|'), 1));
    }
    Recordset aplicacion;
    // A reference, not a copy: once VeAB changes the selection it would read b, so it is used only
    // before that.
    const ParcelaSeleccionada &a = ventana.seleccion;
    // The pattern matches the two treatment rows of number 7. The fertiliser row is not among
    // them.
    ASSERT_EQ(AbreOPCsDia(bd, aplicacion, a.CodProvincia, a.CodTermino, 2024, a.CodParcela, QStringLiteral("TRAT*"),
                          150, QStringLiteral("7")),
              2);
    // The fertiliser row is found by the copy itself, starting from the treatment rows: two rows
    // go in and three reach D_BTemp. The treatment rows no longer carry their number, while the
    // fertiliser row still has its 7.
    ASSERT_EQ(CopiaAplicacion(bd, a.CodProvincia, a.CodTermino, a.CodParcela, aplicacion), 1);
    EXPECT_EQ(Filas(QStringLiteral("SELECT TIPOMUESTREO, DATO1, DATO12 FROM D_BTemp ORDER BY TIPOMUESTREO")),
              (QStringList{QStringLiteral("FERTILI|~|7"), QStringLiteral("TRATFA0|~|~"), QStringLiteral("TRATFP1|~|~")}));

    // Pasted on b through the card: the card gets the rows keyed to b, the
    // header without its conditions.
    QStringList vistas;
    // Instead of opening a card, notes the mode and, for each row handed over, its parcel, type
    // and DATO10. It then returns 0.
    Ventanas().NuevaAplicacion = [&](BDatos &, Recordset &filas, QString &, QString &, const QString &modo,
                                     const ParcelaSeleccionada &, const QString &) -> short {
        for (filas.MoveFirst(); !filas.Eof(); filas.MoveNext())
            vistas << modo + QLatin1Char('|') + filas.Text(QStringLiteral("CODIGOPT")) + QLatin1Char('|')
                          + filas.Text(QStringLiteral("TIPOMUESTREO")) + QLatin1Char('|') + filas.Text(QStringLiteral("DATO10"));
        return 0;
    };
    // Set by hand because CopiaAplicacion was called directly and does not receive estado. Without
    // the -1 the paste on sheet 5 would be refused.
    estado.DiaJutCopiado = -1;
    hoja.hoja = 5;
    VeAB();
    PegaRegistro(ventana, hoja, estado);
    // Sorted so that the check does not depend on the order in which the rows are handed over.
    vistas.sort();
    // The header was stored with DATO10 = 'x' and arrives with it empty.
    EXPECT_EQ(vistas, (QStringList{QStringLiteral("EDIT|%1|FERTILI|").arg(parcelaB),
                                   QStringLiteral("EDIT|%1|TRATFA0|").arg(parcelaB),
                                   QStringLiteral("EDIT|%1|TRATFP1|").arg(parcelaB)}));
    // With the card answering 0, the paste has added no row to b.
    EXPECT_TRUE(Filas(QStringLiteral("SELECT * FROM D_OPC WHERE CODIGOPT = '") + parcelaB + QStringLiteral("'")).isEmpty());
}
