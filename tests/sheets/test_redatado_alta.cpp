/*
 * Tests creating and deleting the dated records of a parcel: the date proposed, the row written,
 * the calls made on sheet and window, and the messages shown. Fixture tests seed D_OPC, script the
 * answer of the date dialog or message box, then call NuevoRegistro or BorraRegistro with the
 * window and a sheet double. Results are read back from the table and from the llamadas lists,
 * which keep the calls in order. Those lists and the messages shown pile up between steps, so a
 * test clears them before a call whose effects it must see alone.
 */
#include "test_entrada_entorno.h"

#include "core/bdparcelas.h"
#include "core/textosql.h"
#include "model/registrosdia.h"
#include "platform/mensajes.h"
#include "sheets/barraregistros_alta.h"
#include "core/registroventanas.h"

using namespace Globales;

TEST(BarraRegistros, FechaDeLaNuevaFicha)
{
    // A start of campaign other than 1 January, so that a result built from it can't be mistaken
    // for a plain new year date.
    FechaIniCamp = QStringLiteral("01/10");
    struct Caso {
        const char *antes;
        short campania;
        const char *despues;
    };
    // Day and month are kept and the year is raised to the campaign but not lowered: 15/03/2019
    // becomes 15/03/2021 for 2021 and stays as it is for 2018. An empty or unreadable date falls
    // back on FechaIniCamp with the campaign's year, 01/10/2021.
    const QList<Caso> casos{
        {"15/03/2019", 2021, "15/03/2021"}, {"15/03/2019", 2018, "15/03/2019"}, {"15/03/2019", 2019, "15/03/2019"},
        {"", 2021, "01/10/2021"},           {"15/03/20x9", 2021, "01/10/2021"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FechaInicioNueva(QString::fromLatin1(c.antes), c.campania), QString::fromLatin1(c.despues)) << c.antes;
    // FechaIniCamp is a global that outlives this test, so it must not stay at 01/10 for the tests
    // that follow.
    FechaIniCamp = QStringLiteral("01/01");
    EXPECT_EQ(DescripcionNuevaOperacion(4), QStringLiteral("Operación"));
    EXPECT_EQ(DescripcionNuevaOperacion(6), QStringLiteral("Ficha"));
    EXPECT_EQ(DescripcionNuevaOperacion(1), QString());
}

namespace {

const QString Parcela = QStringLiteral("23-050-003-00047-01-00");

// Opens the 2024 campaign of one parcel and empties its records, so the positions and counts
// expected in a test depend on the rows it adds itself.
class AltaBaja : public PruebaEntrada
{
protected:
    void SetUp() override
    {
        // The qualified call goes straight to EntornoPrueba, bypassing any SetUp of PruebaEntrada;
        // the parcel is opened by the next line instead.
        EntornoPrueba::SetUp();
        Abre(2, QStringLiteral("Olivo"), Parcela, 2024);
        Ejecuta({QStringLiteral("DELETE FROM D_OPC WHERE CODIGOPT = '") + Parcela + QStringLiteral("'")});
    }

    // Days of the year still stored for the parcel. They are sorted by DIAJES, which includes the
    // year, as DIAJUL starts again each January.
    QStringList Dias()
    {
        return Filas(QStringLiteral("SELECT DIAJUL FROM D_OPC WHERE CODIGOPT = '") + Parcela
                     + QStringLiteral("' ORDER BY DIAJES"));
    }
};

} // namespace

TEST_F(AltaBaja, NuevaOperacionAbiertaPorSuClave)
{
    // Each irrigation carries its day as DATOCLAVE, so a seeded row can be told from the new one
    // by its key.
    for (short d : {10, 20, 30})
        Alta(QStringLiteral("D_OPC"), 2024, 2024, d, QStringLiteral("RIEGO"), QStringLiteral("DATOCLAVE='%1'").arg(d));
    hoja.Recarga();
    // 20 January is day 20, the day of the second irrigation.
    fechas.Responde(QStringLiteral("20/01/2024"), QStringLiteral("LABOREO"));
    EstadoBarra estado;
    // The last date used is proposed again in the open campaign's year, 05/05/2020 as 05/05/2024,
    // and the date accepted then replaces it in estado.
    estado.FechaNuevaFicha = QStringLiteral("05/05/2020");
    // Locked beforehand, so the Desbloquea expected below has to come from NuevoRegistro.
    ventana.desbloqueada = false;
    hoja.llamadas.clear();
    NuevoRegistro(ventana, hoja, estado);
    EXPECT_EQ(dialogoFecha,
              QStringList{QStringLiteral("Nueva Fecha Para Operación|Provincia 23 - Término 050 - 2024||05/05/2024")});
    EXPECT_EQ(estado.FechaNuevaFicha, QStringLiteral("20/01/2024"));
    // The record being left is saved before anything else happens to the sheet.
    EXPECT_EQ(hoja.llamadas.value(0), QStringLiteral("Guarda"));
    // The new tillage shares its day with an irrigation: it is opened by its
    // key, not the last entry of the list.
    EXPECT_EQ(hoja.rs.Text(QStringLiteral("TIPOMUESTREO")), QStringLiteral("LABOREO"));
    EXPECT_EQ(hoja.rs.Text(QStringLiteral("DATOCLAVE")), QStringLiteral("---"));
    // The order matters: the parcel is reloaded with the new row, then unlocked for typing, and
    // the history is refreshed last.
    EXPECT_EQ(ventana.llamadas, (QStringList{QStringLiteral("RecargaParcela"), QStringLiteral("Desbloquea"),
                                             QStringLiteral("RefrescaHistorial")}));

    // Cancelled: nothing more.
    fechas.Responde(QString());
    ventana.llamadas.clear();
    NuevoRegistro(ventana, hoja, estado);
    EXPECT_TRUE(ventana.llamadas.isEmpty());
}

// The card works on a header row numbered NUEVA that exists before the user confirms; a cancelled
// card must leave no trace of it.
TEST_F(AltaBaja, NuevaAplicacionCanceladaNoDejaCabecera)
{
    Alta(QStringLiteral("D_OPC"), 2024, 2024, 90, QStringLiteral("TRATFA0"), QStringLiteral("DATO1='1'"));
    hoja.hoja = 5;
    hoja.entradas = QStringList{QStringLiteral("Nº 001/1 Fecha 30/03/24 1")};
    hoja.seleccionada = 0;
    EligeFecha(QStringLiteral("12/04/2024"));
    QStringList tarjeta;
    Ventanas().NuevaAplicacion = [&](BDatos &, Recordset &filas, QString &fecha, QString &, const QString &modo,
                                     const ParcelaSeleccionada &, const QString &producto) -> short {
        filas.MoveFirst();
        tarjeta << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(modo, fecha, filas.Text(QStringLiteral("TIPOMUESTREO")), filas.Text(QStringLiteral("DATO1")),
                            producto)
                       .arg(filas.RecordCount());
        // Zero is the cancelled result, after which the header has to be removed again.
        return 0;
    };
    EstadoBarra estado;
    NuevoRegistro(ventana, hoja, estado);
    // A new estado has no earlier date, so the start of the campaign is proposed.
    EXPECT_EQ(dialogoFecha, QStringList{QStringLiteral("01/01/2024|Seleccione Fecha para la nueva aplicación")});
    // The card gets one row, the header; the stored treatment with number 1 is not among them.
    EXPECT_EQ(tarjeta, QStringList{QStringLiteral("NEW|12/04/2024|TRATFA0|NUEVA||1")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO1 FROM D_OPC WHERE CODIGOPT = '") + Parcela + QStringLiteral("'")),
              QStringList{QStringLiteral("1")});
    // The application shown before is opened again.
    EXPECT_EQ(hoja.llamadas.value(1), QStringLiteral("Selecciona 0"));
    EXPECT_TRUE(ventana.llamadas.contains(QStringLiteral("RefrescaHistorial")));
}

// A treatment stored under the number "NUEVA" (an older file) on the day of
// a new one stays whole, and the card gets only the new header.
TEST_F(AltaBaja, NuevaAplicacionNoBorraUnaGuardadaComoNueva)
{
    // Day 103 of 2024 is 12/04, the date chosen below, so these rows match the new header in both
    // day and number. Treatments keep the number in DATO1, fertilisers in DATO12.
    Alta(QStringLiteral("D_OPC"), 2024, 2024, 103, QStringLiteral("TRATFA0"), QStringLiteral("DATO1='NUEVA'|DATO3='800'"));
    Alta(QStringLiteral("D_OPC"), 2024, 2024, 103, QStringLiteral("TRATFP1"), QStringLiteral("DATO1='NUEVA'|DATO4='COBRE'"));
    Alta(QStringLiteral("D_OPC"), 2024, 2024, 103, QStringLiteral("FERTILI"), QStringLiteral("DATO12='NUEVA'"));
    const QString todas = QStringLiteral("SELECT TIPOMUESTREO, DIAJUL, DATO1, DATO3, DATO4, DATO12 FROM D_OPC WHERE CODIGOPT = '")
                          + Parcela + QStringLiteral("' ORDER BY TIPOMUESTREO");
    const QStringList antes = Filas(todas);
    ASSERT_EQ(antes.size(), 3);
    hoja.hoja = 5;
    EligeFecha(QStringLiteral("12/04/2024"));
    QStringList tarjeta;
    Ventanas().NuevaAplicacion = [&](BDatos &, Recordset &filas, QString &, QString &, const QString &,
                                     const ParcelaSeleccionada &, const QString &) -> short {
        for (filas.MoveFirst(); !filas.Eof(); filas.MoveNext())
            tarjeta << filas.Text(QStringLiteral("TIPOMUESTREO")) + QLatin1Char('|') + filas.Text(QStringLiteral("DATO3"));
        return 0;
    };
    EstadoBarra estado;
    NuevoRegistro(ventana, hoja, estado);
    // The empty DATO3 proves that this is the new header, since the stored TRATFA0 has 800 there.
    EXPECT_EQ(tarjeta, QStringList{QStringLiteral("TRATFA0|")});
    EXPECT_EQ(Filas(todas), antes);
}

TEST_F(AltaBaja, BorradoYRegistroQueQuedaAbierto)
{
    struct Caso {
        int abierto;
        QStringList quedan;
        int seleccionado;  // entry open after the delete
    };
    const QList<Caso> casos{
        {0, {"20", "30", "40", "50"}, 3},  // the first: the reload's last stays open
        {2, {"10", "20", "40", "50"}, 2},  // the third: the former fourth
        {4, {"10", "20", "30", "40"}, 3},  // the last: the new last
    };
    for (const Caso &c : casos) {
        Ejecuta({QStringLiteral("DELETE FROM D_OPC")});
        for (short d : {10, 20, 30, 40, 50})
            Alta(QStringLiteral("D_OPC"), 2024, 2024, d, QStringLiteral("RIEGO"), QStringLiteral("DATOCLAVE='%1'").arg(d));
        hoja.Recarga();
        hoja.SeleccionaEntrada(c.abierto);
        // Drops the messages of the previous case, so the count below is that of one delete.
        Mensajes::LimpiaGuion();
        Mensajes::Responde(Mensajes::vbYes);
        BorraRegistro(ventana, hoja);
        EXPECT_EQ(Dias(), c.quedan) << c.abierto;
        EXPECT_EQ(hoja.seleccionada, c.seleccionado) << c.abierto;
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("¿Eliminar ficha Seleccionada?"));
        EXPECT_EQ(Mensajes::Mostrados()[0].titulo, QStringLiteral("ELIMINAR FECHA"));
        // With the second button as default, pressing Enter by habit answers No.
        EXPECT_EQ(Mensajes::Mostrados()[0].estilo,
                  int(Mensajes::vbYesNo | Mensajes::vbQuestion | Mensajes::vbDefaultButton2));
    }
    // No, or a locked database, deletes nothing; an empty list says so.
    const QStringList antes = Dias();
    Mensajes::LimpiaGuion();
    Mensajes::Responde(Mensajes::vbNo);
    BorraRegistro(ventana, hoja);
    ventana.desbloqueada = false;
    BorraRegistro(ventana, hoja);
    EXPECT_EQ(Dias(), antes);
    // Two calls but one message: the locked one returns without asking.
    EXPECT_EQ(Mensajes::Mostrados().size(), 1);
    ventana.desbloqueada = true;
    Ejecuta({QStringLiteral("DELETE FROM D_OPC")});
    hoja.Recarga();
    Mensajes::LimpiaGuion();
    BorraRegistro(ventana, hoja);
    EXPECT_EQ(Mensajes::Mostrados().value(0).texto, QStringLiteral("No hay fechas abiertas"));
}

TEST_F(AltaBaja, BorradoDeUnaAplicacion)
{
    // Two applications, 7 and 8, share day 150 with the same three types, so a delete by day or
    // type alone would take rows of both.
    for (const char *fila : {"TRATFA0|DATO1='7'", "TRATFP1|DATO1='7'", "FERTILI|DATO12='7'", "TRATFA0|DATO1='8'",
                             "TRATFP1|DATO1='8'", "FERTILI|DATO12='8'"}) {
        const QString f = QString::fromLatin1(fila);
        Alta(QStringLiteral("D_OPC"), 2024, 2024, 150, f.section(QLatin1Char('|'), 0, 0), f.section(QLatin1Char('|'), 1));
    }
    // Gives BorraRegistro an open application and its number, and records the refill of the list.
    struct HojaAplicacion : HojaFalsa {
        Recordset filas;
        QString orden;
        Recordset *Aplicacion() override { return &filas; }
        QString OrdenAplicacion() const override { return orden; }
        void ListaAplicaciones() override { llamadas << QStringLiteral("ListaAplicaciones"); }
    } aplic;
    aplic.hoja = 5;
    aplic.entradas = QStringList{QStringLiteral("a"), QStringLiteral("b")};
    aplic.seleccionada = 0;
    aplic.orden = QStringLiteral(" 7 ").trimmed();
    const ParcelaSeleccionada &p = ventana.seleccion;
    // TRAT* finds the two treatment rows but not the fertiliser, which the delete must still
    // remove by its DATO12.
    ASSERT_EQ(AbreOPCsDia(bd, aplic.filas, p.CodProvincia, p.CodTermino, 2024, p.CodParcela, QStringLiteral("TRAT*"), 150,
                          QStringLiteral("7")),
              2);
    Mensajes::Responde(Mensajes::vbYes);
    BorraRegistro(ventana, aplic);
    // A null field is shown as ~.
    EXPECT_EQ(Filas(QStringLiteral("SELECT TIPOMUESTREO, DATO1, DATO12 FROM D_OPC WHERE CODIGOPT = '") + Parcela
                    + QStringLiteral("' ORDER BY TIPOMUESTREO")),
              (QStringList{QStringLiteral("FERTILI|~|8"), QStringLiteral("TRATFA0|8|~"), QStringLiteral("TRATFP1|8|~")}));
    EXPECT_EQ(aplic.llamadas, QStringList{QStringLiteral("ListaAplicaciones")});
    EXPECT_EQ(ventana.llamadas, QStringList{QStringLiteral("RefrescaHistorial")});
}
