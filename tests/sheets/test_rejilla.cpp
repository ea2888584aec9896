/*
 * Checks the grid that lists the records of one operation type, and the small rules behind its
 * panel. The fixture writes five known rows into D_OPC for the open parcel; the first test follows
 * the three LABOREO rows of campaign 2024 from LeePanelOPC into the table widget, then through the
 * double-click signal back to a record of hoja. The second test needs no fixture and feeds tables
 * of values to free functions.
 */
#include "test_entrada_entorno.h"
#include "registroguardado.h"

#include "core/cultivoactual.h"
#include "sheets/frmrejillaopc.h"
#include "sheets/vistasopc.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest/QTest>

using namespace Globales;

namespace {

const QString Parcela = QStringLiteral("23-050-003-00047-01-00");

class Rejilla : public PruebaEntrada
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        Abre(2, QStringLiteral("Olivo"), Parcela, 2024);
        // Removes the rows the parcel already has in D_OPC, so the counts below depend on the five
        // rows added here alone.
        Ejecuta({QStringLiteral("DELETE FROM D_OPC WHERE CODIGOPT = '") + Parcela + QStringLiteral("'")});
        // Two tillages on one day, one earlier; an irrigation; a tillage of
        // another campaign.
        Alta(QStringLiteral("D_OPC"), 2024, 2024, 120, QStringLiteral("LABOREO"),
             QStringLiteral("DATOCLAVE='Grada'|DATO1='Grada'|DATO3='2,5'|DATO8='nota'"));
        Alta(QStringLiteral("D_OPC"), 2024, 2024, 120, QStringLiteral("LABOREO"),
             QStringLiteral("DATOCLAVE='Poda'|DATO1='Poda'"));
        // Added after the two of day 120 although it is earlier, so a panel in insertion order
        // would fail the test.
        Alta(QStringLiteral("D_OPC"), 2024, 2024, 40, QStringLiteral("LABOREO"),
             QStringLiteral("DATOCLAVE='Arado'|DATO1='Arado'|DATO2='Vertedera'"));
        Alta(QStringLiteral("D_OPC"), 2024, 2024, 50, QStringLiteral("RIEGO"), QStringLiteral("DATOCLAVE='50'"));
        Alta(QStringLiteral("D_OPC"), 2023, 2023, 60, QStringLiteral("LABOREO"), QStringLiteral("DATOCLAVE='Vieja'"));
    }
};

} // namespace

TEST_F(Rejilla, RegistrosDeUnTipoPorFecha)
{
    const PanelOPC panel = LeePanelOPC(bd, ventana.seleccion, QStringLiteral("LABOREO"));
    ASSERT_EQ(panel.Columnas(), 10);
    EXPECT_EQ(panel.Titulos.mid(0, 3), (QStringList{QString(), QString(), QStringLiteral("Tipo de labor")}));
    EXPECT_EQ(panel.Titulos.last(), QStringLiteral("Observaciones"));
    ASSERT_EQ(panel.Filas.size(), 3u);
    // Day 40 is the 31 of January plus 9, hence 09/02/24. Day 120 of the leap year 2024 is 31 + 29
    // + 31 + 29, hence 29/04/24 in the next two rows.
    EXPECT_EQ(panel.Filas[0].Celdas.mid(0, 5),
              (QStringList{QStringLiteral("09/02/24"), QString(), QStringLiteral("Arado"), QStringLiteral("Vertedera"), QString()}));
    EXPECT_EQ(panel.Filas[1].Fecha, QStringLiteral("29/04/24"));
    EXPECT_EQ(panel.Filas[2].Fecha, QStringLiteral("29/04/24"));
    // The two rows of day 120 tie on the date, so only the first key has a fixed place. DiaJes
    // joins year and day: 2024 and 40 give 2024040.
    QStringList claves;
    for (const auto &f : panel.Filas)
        claves << f.Clave.DatoClave + QLatin1Char('@') + QString::number(f.Clave.DiaJes);
    EXPECT_EQ(claves.mid(0, 1), QStringList{QStringLiteral("Arado@2024040")});
    EXPECT_TRUE(claves.contains(QStringLiteral("Grada@2024120")));
    EXPECT_TRUE(claves.contains(QStringLiteral("Poda@2024120")));

    // The widget: the date column, a hidden one, the data under headings; a
    // double click on a row names its record, which the sheet finds in its
    // own list.
    frmRejillaOPC rejilla;
    rejilla.Llena(bd, ventana.seleccion, QStringLiteral("LABOREO"));
    QTableWidget *t = rejilla.MSFOpc();
    EXPECT_EQ(t->columnCount(), 10);
    EXPECT_EQ(t->rowCount(), 3);
    EXPECT_TRUE(t->isColumnHidden(1));
    // Widths are kept in twips, here 15 to a pixel: 810 gives 54 pixels.
    EXPECT_EQ(t->columnWidth(0), 810 / 15);
    EXPECT_EQ(t->horizontalHeaderItem(2)->text(), QStringLiteral("Tipo de labor"));
    const int filaGrada = t->item(1, 2)->text() == QLatin1String("Grada") ? 1 : 2;
    EXPECT_EQ(t->item(filaGrada, 4)->text(), QStringLiteral("2,5"));

    QSignalSpy espia(&rejilla, &frmRejillaOPC::AbreRegistro);
    emit t->cellDoubleClicked(filaGrada, 3);
    ASSERT_EQ(espia.count(), 1);
    const ClaveRegistro clave = espia.at(0).at(0).value<ClaveRegistro>();
    // The sheet sorts its list by its own order, so the grid's row number is no use there; the key
    // is what finds the record.
    hoja.orden = QStringLiteral("DIAJES, DATO1");
    hoja.Recarga();
    const int p = PosicionRegistro(hoja.rs, clave);
    ASSERT_GE(p, 0);
    hoja.SeleccionaEntrada(p);
    EXPECT_EQ(hoja.rs.Text(QStringLiteral("DATO1")), QStringLiteral("Grada"));

    // Two clicks of "Mostrar-Ocultar Lista" bring the grid back to its width.
    EXPECT_EQ(rejilla.AnchoTwips(), 8865);
    QTest::mouseClick(rejilla.cmdPanelOpc(), Qt::LeftButton);
    EXPECT_EQ(rejilla.AnchoTwips(), 11625);
    EXPECT_EQ(t->width(), 11625 / 15);
    QTest::mouseClick(rejilla.cmdPanelOpc(), Qt::LeftButton);
    EXPECT_EQ(rejilla.AnchoTwips(), 8865);
}

TEST(VistasOPC, ReglasDeLaVista)
{
    struct Opcion {
        int pestana, noOpcActual, noOpcPanel, opciones, esperada;
    };
    // On tab 4 the current option wins unless it is 0, and then the panel's is taken. On tab 6 the
    // same choice is raised to at least 12: 5 and 11 give 12, while 13 and 14 stay.
    for (const Opcion &o : {Opcion{4, 3, 1, 14, 3}, Opcion{4, 0, 5, 14, 5}, Opcion{6, 0, 5, 14, 12},
                            Opcion{6, 13, 5, 14, 13}, Opcion{6, 0, 14, 14, 14}, Opcion{6, 11, 2, 14, 12}})
        EXPECT_EQ(OpcionPanel(o.pestana, o.noOpcActual, o.noOpcPanel, o.opciones), o.esperada)
            << o.pestana << " " << o.noOpcActual << " " << o.noOpcPanel;
    // The harvest summary only once its window is installed.
    const RegistroGuardado registro;
    Ventanas().Recolec.Vaciar();
    for (short c = 0; c < NumCultivos; ++c)
        EXPECT_FALSE(ResumenCosechaDisponible(QStringLiteral("RECOLEC"), c)) << c;
    InstalaVentana(&RegistroVentanas::Recolec);
    for (short c = 0; c < NumCultivos; ++c) {
        EXPECT_EQ(ResumenCosechaDisponible(QStringLiteral("RECOLEC"), c), c == 8 || c == 10 || c == 18) << c;
        EXPECT_FALSE(ResumenCosechaDisponible(QStringLiteral("RIEGO"), c));
    }
    EXPECT_EQ(AnchoPanelTrasClick(8865), 11625);
    EXPECT_EQ(AnchoPanelTrasClick(11625), 8865);
    // A width that is neither of the two, such as 5000, goes to 8865.
    EXPECT_EQ(AnchoPanelTrasClick(5000), 8865);
}
