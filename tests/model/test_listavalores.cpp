/*
 * Checks how values are stored in a list and how lists and substances are looked up, against the
 * databases the fixture prepares. A value is written through a recordset opened with the list's
 * own query, so the fields that choose its rows are set before Sql() is called. Results are
 * compared as whole string lists, so an extra row fails as surely as a missing one.
 */
#include "test_llenabases.h"

#include "model/listavalores.h"
#include "platform/errorbd.h"

namespace {

using ListasValores = PruebaListas;

TEST_F(ListasValores, UnValorSeEscribeBajoLaClaveDeLaListaYUnoFallidoNoDejaEdicionAbierta)
{
    // A key with a quote reaches the query as text.
    ListaValores lista;
    lista.Tabla = QStringLiteral("Z_DATOS_PAR");
    lista.Clave = QStringLiteral("P'1");
    // The second row has another key, so it must stay out of the count and be untouched by the
    // edits, as the last query shows.
    EnParcelas({QStringLiteral("INSERT INTO Z_DATOS_PAR VALUES ('P''1', 'Pozo')"),
                QStringLiteral("INSERT INTO Z_DATOS_PAR VALUES ('P18', 'Canal')")});
    Recordset rs = bd.AbreDynamic(lista.Sql());
    ASSERT_EQ(rs.RecordCount(), 1);

    lista.GuardaValor(rs, true, QStringLiteral("Balsa"));
    // It differs from the stored Balsa only in case, yet it counts as a duplicate. The recordset
    // must leave edit mode at once, since the next value is added through the same rs.
    EXPECT_THROW(lista.GuardaValor(rs, true, QStringLiteral("balsa")), ErrorBD);  // the list holds it
    EXPECT_EQ(rs.EditMode(), Recordset::SinEdicion);
    lista.GuardaValor(rs, true, QStringLiteral("Acequia"));
    rs.MoveFirst();
    // With false the current row is rewritten, so MoveFirst decides that Pozo becomes Pozo viejo.
    lista.GuardaValor(rs, false, QStringLiteral("Pozo viejo"));
    EXPECT_EQ(Filas(bd, QStringLiteral("SELECT CODDATO, DESCDATO FROM Z_DATOS_PAR ORDER BY CODDATO, DESCDATO")),
              (QStringList{"P'1|Acequia", "P'1|Balsa", "P'1|Pozo viejo", "P18|Canal"}));

    // The operation lists are keyed by operation and datum number.
    ListaValores opc;
    opc.Tabla = QStringLiteral("Z_DATOS_OPC");
    opc.TipoOpc = QStringLiteral("RIEGO");
    opc.NoDato = 4;
    Recordset ro = bd.AbreDynamic(opc.Sql());
    opc.GuardaValor(ro, true, QStringLiteral("Balsa"));
    EXPECT_EQ(Filas(bd, QStringLiteral("SELECT TIPOOPC, CODDATO, DESCDATO FROM Z_DATOS_OPC")),
              QStringList{"RIEGO|4|Balsa"});
    EXPECT_TRUE(opc.ColumnaOculta(1));
    EXPECT_FALSE(lista.ColumnaOculta(1));
}

TEST_F(ListasValores, OperacionesConListasAbiertasYSusTablasDeDatos)
{
    EXPECT_TRUE(OperacionesListaAbierta(0).isEmpty()) << "no operation has open lists: no analyses either";
    EnComun({QStringLiteral("UPDATE B_OPCcmn SET LISTAABIERTA = True WHERE TIPOMUESTREO IN ('RIEGO', 'TRATFP1')")});
    QStringList r;
    for (const EntradaLista &e : OperacionesListaAbierta(0))
        r << e.texto + QLatin1Char('=') + QString::number(e.dato.toInt());
    // The update names no analysis type, but the analyses appear with the datum 1000 as soon as
    // some operation has open lists. The others carry their catalogue position.
    EXPECT_EQ(r, (QStringList{"Análisis=1000", "Producto 1=3", "Riego=5"}));
    EXPECT_EQ(CodigoOperacionLista(1000), QStringLiteral("ANALISI"));
    EXPECT_EQ(CodigoOperacionLista(5), QStringLiteral("RIEGO"));
    EXPECT_EQ(TablaDatosOperacion(QStringLiteral("TRATFP1")), QStringLiteral("X_APLIC_LA"));
    EXPECT_EQ(TablaDatosOperacion(QStringLiteral("RIEGO")), QStringLiteral("X_OPCcmn"));
}

TEST_F(ListasValores, PaginaDeUnaMateriaODeLaPrimeraDeUnaMezcla)
{
    EnComun({QStringLiteral("INSERT INTO [0SUST_ACTIVAS] VALUES ('GLIFOSATO', 'S123')")});
    EXPECT_EQ(CodigoPaginaSustancia(QStringLiteral("GLIFOSATO")), QStringLiteral("S123"));
    EXPECT_EQ(CodigoPaginaSustancia(QStringLiteral("GLIFOSATO + MCPA")), QStringLiteral("S123"));
    // Only the part before the plus is looked up. MCPA was given no row, so the result is empty
    // although GLIFOSATO follows.
    EXPECT_EQ(CodigoPaginaSustancia(QStringLiteral("MCPA + GLIFOSATO")), QString());
}

} // namespace
