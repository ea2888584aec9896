/*
 * Checks how the history of one plot in one campaign is turned into the rows of a tree widget. Op
 * writes operation records for plot 46-250-A1, Llena runs the fill on the list, and the tests read
 * back keys, dates, places within the day and the summary texts. The fill empties the list,
 * follows the sort column already chosen and leaves sorting switched on when it reaches the end,
 * so a list with sorting off tells of a fill cut short. The last test checks the building of the
 * row key by itself.
 */
#include "test_llenabases_ventanas.h"

#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "model/historialparcela_ventanas.h"
#include "platform/mensajes.h"

#include <QHeaderView>

#include <algorithm>

using namespace Globales;

namespace {

class Historial : public PruebaListas
{
protected:
    void SetUp() override
    {
        PruebaListas::SetUp();
        if (HasFatalFailure())
            return;
        lista.setColumnCount(5);
        // The sort column is chosen before any fill, because the fill keeps the one it finds.
        // Column 1 holds the day and the place within it, such as 2021040-2.
        lista.sortByColumn(1, Qt::AscendingOrder);
        AltaParcela(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("A1"), 2021, QStringLiteral("Huerta"));
    }

    // A D_OPC row of 46-250-A1 in campaign 2021 on a day of 2021.
    void Op(short dia, const QString &tipo, const QString &clave, const QString &otros = QString())
    {
        // The day goes in as year times 1000 plus day of the year: day 40 becomes 2021040, shown
        // as 09/02/21, since January takes 31 days.
        QString resto = QStringLiteral("DIAJUT=%1").arg(DiaJutDeDiaJes(2021000 + dia));
        // An empty key leaves the field out of the record, so the row is stored without a key and
        // not with an empty text.
        if (!clave.isEmpty())
            resto += QStringLiteral("|DATOCLAVE='%1'").arg(clave);
        if (!otros.isEmpty())
            resto += QLatin1Char('|') + otros;
        AltaRegistro(QStringLiteral("D_OPC"), QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("A1"), 2021, 2021, dia,
                     tipo, resto);
    }

    // Each line is the row's key followed by its five columns: date, place in the day, type and
    // two texts of detail.
    QStringList Lineas()
    {
        return FilasVista(&lista, 5);
    }

    void Llena()
    {
        LlenaHistorialParcela(bd, &lista, QStringLiteral("46-250-A1"), 2021);
    }

    QTreeWidget lista;
};

} // namespace

TEST_F(Historial, CampaniaSinOperaciones)
{
    // A row left from before, to show that the fill clears the list even when it finds no records.
    lista.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("viejo")}));
    Llena();
    EXPECT_EQ(lista.topLevelItemCount(), 0);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

TEST_F(Historial, ClavesPestanasYSecuenciasDelDia)
{
    Op(40, QStringLiteral("TRATFA0"), QStringLiteral("7"), QStringLiteral("DATO1='7'|DATO3='500'|DATO4='Viento'"));
    Op(40, QStringLiteral("TRATFP1"), QStringLiteral("7-1"),
       QStringLiteral("DATO4='Cobre'|DATO5='50'|DATO7='Mildiu'|DATO8='2 kg'|DATO9='Bomba'|DATO10='Mojante'|DATO11='Juan'"));
    Op(41, QStringLiteral("RIEGO"), QString(), QStringLiteral("DATO1='Goteo'|DATO3='30'|DATO6='Noche'|DATO8='Pozo 2'"));
    Op(45, QStringLiteral("INCID01"), QStringLiteral("1"));
    Op(46, QStringLiteral("XVENTA"), QStringLiteral("1"), QStringLiteral("DATO3='Cooperativa'|DATO4='300'|DATO5='kg'|DATO6='120'"));
    Llena();
    // The place restarts at 1 each day: the product follows its treatment as 2021040-2, and the
    // irrigation of day 41 is 2021041-1. That irrigation has no key, so its row key ends at the
    // day.
    EXPECT_EQ(Lineas(),
              (QStringList{
                  QStringLiteral("k3TRATFA020210407|09/02/21|2021040-1|Tratamiento|nº orden: 7: 500 (L/Ha).  Viento|"),
                  QStringLiteral("k3TRATFP120210407-1|09/02/21|2021040-2|    - Producto|Cobre (50 %)  / Mildiu 2 kg|Bomba + Mojante / Juan"),
                  QStringLiteral("k4RIEGO  2021041|10/02/21|2021041-1|Riego|Goteo:  30 m3/Ha|Noche.  Pozo 2"),
                  QStringLiteral("k6INCID0120210451|14/02/21|2021045-1|Incidencia||"),
                  QStringLiteral("k6XVENTA 20210461|15/02/21|2021046-1|Venta|Cooperativa; 300 kg |120 € "),
              }));
    EXPECT_TRUE(lista.isSortingEnabled());
}

TEST_F(Historial, OrdenaLosNumerosComoSeLeen)
{
    for (int i = 0; i < 11; ++i)
        Op(50, QStringLiteral("RIEGO"), QString::number(i));
    Llena();
    ASSERT_EQ(lista.topLevelItemCount(), 11);
    // Compared as plain text, 2021050-10 would come right after 2021050-1. The number after the
    // dash is compared by value, so the second row is -2 and -10 stands tenth.
    EXPECT_EQ(lista.topLevelItem(1)->text(1), QStringLiteral("2021050-2"));
    EXPECT_EQ(lista.topLevelItem(9)->text(1), QStringLiteral("2021050-10"));
    // Days of one, two and three digits, with one and two-digit places: the
    // list stands in the order the texts are read in.
    for (int dia : {5, 9, 100, 45})
        for (int i = 0; i < (dia == 9 ? 12 : 2); ++i)
            Op(short(dia), QStringLiteral("LABOREO"), QStringLiteral("%1-%2").arg(dia).arg(i));
    Llena();
    QStringList dias;
    for (int i = 0; i < lista.topLevelItemCount(); ++i)
        dias << lista.topLevelItem(i)->text(1);
    // The 11 irrigations plus 2 + 12 + 2 + 2 new records. Day 5 takes rows 0 and 1, so day 9 fills
    // rows 2 to 13.
    ASSERT_EQ(dias.size(), 29);
    EXPECT_TRUE(std::is_sorted(dias.cbegin(), dias.cend(),
                               [](const QString &a, const QString &b) { return ComparaTextosHistorial(a, b) < 0; }))
        << dias.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(dias.value(2), QStringLiteral("2021009-1"));
    EXPECT_EQ(dias.value(13), QStringLiteral("2021009-12"));
    lista.sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(lista.topLevelItem(0)->text(1), QStringLiteral("2021100-2"));
    EXPECT_EQ(lista.topLevelItem(28)->text(1), QStringLiteral("2021005-1"));
    lista.sortByColumn(1, Qt::AscendingOrder);

    // The date column sorts by the day, not by its text.
    Op(1, QStringLiteral("LABOREO"), QStringLiteral("1"));
    Op(320, QStringLiteral("LABOREO"), QStringLiteral("2"));
    lista.sortByColumn(0, Qt::AscendingOrder);
    Llena();
    EXPECT_EQ(lista.topLevelItem(0)->text(0), QStringLiteral("01/01/21"));
    // Day 320 is 16 November. Sorted as text, 19/02/21 from day 50 would have ended up last
    // instead.
    EXPECT_EQ(lista.topLevelItem(30)->text(0), QStringLiteral("16/11/21"));
}

TEST_F(Historial, ResumenesPorTipo)
{
    TipoCultivoParcela = QStringLiteral("ANUAL");
    CampoVariedadSiembra = QStringLiteral("DATO1");
    NoDatoEspecie = 4;
    EspecieParcela = QStringLiteral("Algodón");
    UnidadSuperficie = QStringLiteral("m²");
    Op(10, QStringLiteral("SIEMBRA"), QStringLiteral("1"), QStringLiteral("DATO1='Delta'"));
    // An empty DATO3 makes the summary take DATO14, "Urea". In the next record DATO3 holds two
    // blanks, which count as filled, so its text begins with those blanks and "Urea" does not
    // appear.
    Op(11, QStringLiteral("FERTILI"), QStringLiteral("1"), QStringLiteral("DATO3=''|DATO14='Urea'|DATO6='200'|DATO11=' '"));
    Op(12, QStringLiteral("FERTILI"), QStringLiteral("2"), QStringLiteral("DATO3='  '|DATO14='Urea'|DATO17='kg'"));
    Op(13, QStringLiteral("RIEGO"), QStringLiteral("1"), QStringLiteral("DATO3='4'"));
    Op(14, QStringLiteral("LABOREO"), QStringLiteral("1"), QStringLiteral("DATO1='Arado'|DATO5='20 cm'|DATO7='Tractor'"));
    Op(15, QStringLiteral("RECOLEC"), QStringLiteral("1"), QStringLiteral("DATO2='3500'"));
    Op(16, QStringLiteral("RECOLEC"), QStringLiteral("2"));
    Llena();
    QStringList detalles;
    for (int i = 0; i < lista.topLevelItemCount(); ++i)
        detalles << lista.topLevelItem(i)->text(3) + QLatin1Char('#') + lista.topLevelItem(i)->text(4);
    // The irrigation text follows UnidadSuperficie: with m² the 4 reads "4 m3 / 1000 m2", where
    // the earlier test showed "30 m3/Ha". The harvest stays in Kg/Ha, and one with no data gives
    // empty texts.
    EXPECT_EQ(detalles, (QStringList{QStringLiteral("Algodón  Delta#"), QStringLiteral("Urea; 200 #"),
                                     QStringLiteral("  kg #"), QStringLiteral("4 m3 / 1000 m2#"),
                                     QStringLiteral("Arado; 20 cm#Tractor"), QStringLiteral("3500 Kg/Ha#"), QStringLiteral("#")}));

    // A perennial crop's sowing follows the catalogue's datum.
    TipoCultivoParcela = QStringLiteral("PANUAL");
    Llena();
    EXPECT_EQ(lista.topLevelItem(0)->text(3), QString());
}

TEST_F(Historial, ClaveRepetidaSeMuestraYTipoFueraDelCatalogoAcabaElLlenado)
{
    // Two records of the same type, day and key are both listed.
    Op(20, QStringLiteral("RIEGO"), QStringLiteral("1"));
    Op(21, QStringLiteral("LABOREO"), QStringLiteral("1"));
    Op(21, QStringLiteral("LABOREO"), QStringLiteral("1"));
    Op(22, QStringLiteral("RIEGO"), QStringLiteral("2"));
    Llena();
    ASSERT_EQ(lista.topLevelItemCount(), 4);
    EXPECT_EQ(lista.topLevelItem(1)->text(1), QStringLiteral("2021021-1"));
    EXPECT_EQ(lista.topLevelItem(2)->text(1), QStringLiteral("2021021-2"));
    EXPECT_EQ(lista.topLevelItem(3)->text(1), QStringLiteral("2021022-1"));
    EXPECT_TRUE(lista.isSortingEnabled());
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());

    EnParcelas({QStringLiteral("DELETE FROM D_OPC")});
    Op(20, QStringLiteral("RIEGO"), QStringLiteral("1"));
    // A type missing from the catalogue, placed between two valid records to show where the fill
    // stops: the row before it stays and the one after it is not added.
    Op(21, QStringLiteral("NOESTA"), QStringLiteral("1"));
    Op(22, QStringLiteral("RIEGO"), QStringLiteral("2"));
    Llena();
    EXPECT_EQ(lista.topLevelItemCount(), 1);
    // The fill ended before switching sorting back on.
    EXPECT_FALSE(lista.isSortingEnabled());
    EXPECT_EQ(Mensajes::Mostrados().size(), 1);

    // The count from the previous fill has to be cleared, or the silence checked below could not
    // be seen.
    LimpiaMensajes();
    NoCultivoActual = CultivoMulticultivo;
    Llena();
    EXPECT_EQ(lista.topLevelItemCount(), 1);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty()) << "crop 18 shows no message";
    // This global outlives the test, so it is put back for those that follow.
    NoCultivoActual = 0;
}

TEST(ClaveHistorial, RellenaElTipoASieteCaracteres)
{
    // The type is put in capitals and filled with blanks to seven places, then come the day and
    // the key: "RIEGO", two blanks, 2021050 and 3.
    EXPECT_EQ(ClaveHistorial(QStringLiteral("riego"), 2021050, QStringLiteral("3")), QStringLiteral("k4RIEGO  20210503"));
    EXPECT_EQ(ClaveHistorial(QStringLiteral("XCOMPRA"), 2021050, QString()), QStringLiteral("k6XCOMPRA2021050"));
    // Seven is a minimum width and not a limit: the eight letters of TRATFP12 are kept whole. The
    // number after "k" depends on the type, 3 for the treatments, 4 for irrigation and 6 for the
    // purchase above.
    EXPECT_EQ(ClaveHistorial(QStringLiteral("TRATFP12"), 2021050, QString()), QStringLiteral("k3TRATFP122021050"));
}
