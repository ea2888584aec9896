/*
 * Drives the operation totals window end to end: rows go into D_OPC, the window is opened through
 * the window registry, and its labels are read while it is up. The fixture empties the parcel's
 * operations first, so the expected figures follow from the rows a test inserts itself. Opc writes
 * one row; Muestra opens the window, runs the checks and cancels it. The rows must be in place
 * before Muestra is called.
 */
#include "capturas.h"
#include "prueba_cultivo.h"

#include "app/instalaventanas.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/registroventanas.h"
#include "dialogs/frmtotalopc.h"
#include "dialogs/totalesopc.h"
#include "platform/mensajes.h"

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

using namespace Globales;

namespace {

class TotalOpc : public PruebaCultivo
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        Abre(2, QStringLiteral("Olivo"));
        // The registry is global, so TearDown replaces it with an empty one and the next test
        // starts without these windows.
        InstalaVentanas();
        // Must name the same parcel as the codes Muestra passes, or the window would not find the
        // inserted rows.
        cod = prov + QLatin1Char('-') + term + QLatin1Char('-') + parc;
        EnParcelas({QStringLiteral("DELETE FROM D_OPC WHERE CODIGOPT = '%1'").arg(cod)});
    }
    void TearDown() override
    {
        Ventanas() = RegistroVentanas();
        PruebaCultivo::TearDown();
    }
    // diaJes packs year and day as year * 1000 + day of the year: 2024366 gives 2024 and day 366,
    // the last of a leap year. valor enters the statement as raw SQL, so a text must bring its own
    // quotes.
    void Opc(int diaJes, const QString &tipo, const QString &columna = QString(), const QString &valor = QString())
    {
        const short anioR = short(diaJes / 1000);
        // The first arg call fills %1 to %5 together; each later one takes the lowest marker left.
        // %6 therefore puts the year in both CAMPAÑA and ANIO, and the calls must keep the order
        // of the numbers.
        EnParcelas({QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, "
                                   "DIAJUL, DIAJES, TIPOMUESTREO%1) VALUES ('%2', '%3', '%4', '%5', %6, %6, %7, %8, '%9'%10)")
                        .arg(columna.isEmpty() ? QString() : QStringLiteral(", ") + columna, cod, prov, term, parc)
                        .arg(anioR)
                        .arg(diaJes % 1000)
                        .arg(diaJes)
                        .arg(tipo)
                        .arg(columna.isEmpty() ? QString() : QStringLiteral(", ") + valor)});
    }
    void Muestra(short campania, std::function<void(frmTotalOpc &)> pasos)
    {
        // Registered before the call below, which does not return until the window is closed by
        // the click on cancel.
        AlAbrir([&](QDialog *d) {
            auto *f = qobject_cast<frmTotalOpc *>(d);
            ASSERT_NE(f, nullptr);
            pasos(*f);
            QTest::mouseClick(f->cmdCancelar(), Qt::LeftButton);
        });
        Ventanas().TotalesOperaciones(bd, QStringLiteral("Baeza Parcela 1"), prov, term, campania, parc);
    }
    QString cod;
};

} // namespace

TEST_F(TotalOpc, SumasYCuentasDelPeriodo)
{
    // 12,5 + 7.504 = 20.004, shown as 20,00: comma and point both work as decimal mark. The empty
    // and the zero amounts are not counted, which leaves 2 irrigations.
    Opc(2024001, QStringLiteral("RIEGO"), QStringLiteral("DATO3"), QStringLiteral("'12,5'"));
    Opc(2024366, QStringLiteral("RIEGO"), QStringLiteral("DATO3"), QStringLiteral("'7.504'"));
    Opc(2024100, QStringLiteral("RIEGO"), QStringLiteral("DATO3"), QStringLiteral("''"));
    Opc(2024101, QStringLiteral("RIEGO"), QStringLiteral("DATO3"), QStringLiteral("'0'"));
    Opc(2025001, QStringLiteral("RIEGO"), QStringLiteral("DATO3"), QStringLiteral("'99'"));  // out of the period
    Opc(2024120, QStringLiteral("FERTILI"), QStringLiteral("DATO7"), QStringLiteral("'30'"));
    Opc(2024150, QStringLiteral("TRATFA0"));
    // Two equal rows on one day count as two, not one.
    Opc(2024150, QStringLiteral("TRATFP1"));
    Opc(2024150, QStringLiteral("TRATFP1"));
    Opc(2024150, QStringLiteral("TRATFP4"));
    Muestra(2024, [](frmTotalOpc &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Totales por operaciones: Baeza Parcela 1"));
        EXPECT_EQ(f.DTP1(1)->date(), QDate(2024, 1, 1));
        EXPECT_EQ(f.DTP1(2)->date(), QDate(2024, 12, 31));
        EXPECT_EQ(f.lbl1()->text(), QStringLiteral("* Puede elegir un periodo entre el 01/01/1601 y el 31/12/3000"));
        EXPECT_EQ(f.lblValor(1)->text(), QStringLiteral("20,00 "));
        EXPECT_EQ(f.lblNoOpcs(1)->text(), QStringLiteral("Riegos: 2"));
        EXPECT_EQ(f.lblValor(2)->text(), QStringLiteral("30,00 "));
        EXPECT_EQ(f.lblNoOpcs(2)->text(), QStringLiteral("Aportaciones: 1"));
        EXPECT_EQ(f.lblNoOpcs(3)->text(), QStringLiteral("Aportaciones: 0"));
        EXPECT_EQ(f.lblValor(5)->text(), QStringLiteral("1 "));  // herbicides
        EXPECT_EQ(f.lblValor(6)->text(), QStringLiteral("2 "));  // insecticides
        EXPECT_EQ(f.lblValor(7)->text(), QStringLiteral("0 "));
        EXPECT_EQ(f.lblValor(9)->text(), QStringLiteral("1 "));  // treatments
        EXPECT_FALSE(f.lblTit(0)->isVisible());
        // A period across the year end takes both years.
        f.DTP1(2)->setDate(QDate(2025, 1, 31));
        // The row of day 2025001 now falls inside and is the third irrigation.
        EXPECT_EQ(f.lblNoOpcs(1)->text(), QStringLiteral("Riegos: 3"));
        // An end before the start is refused; the last period stays.
        Mensajes::LimpiaGuion();
        f.DTP1(1)->setDate(QDate(2025, 6, 1));
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto,
                  QStringLiteral("La fecha final de periodo debe ser mayor o igual a la fecha inicial"));
        EXPECT_EQ(f.Periodo(1), 2024001);
        EXPECT_EQ(f.lblNoOpcs(1)->text(), QStringLiteral("Riegos: 3"));
        GuardaCaptura(f, QStringLiteral("frmtotalopc.png"));
    });
}

TEST_F(TotalOpc, ArrozYAnioNoValido)
{
    // The crop number alone changes here; the open database is still the olive one.
    NoCultivoActual = 3;
    Opc(2024130, QStringLiteral("MNJAGUA"), QStringLiteral("DATO1"), QStringLiteral("'Siembra en agua'"));
    // This row belongs to campaign 2023, yet the window of 2024 shows it: day 200 of 2023 is 19
    // July. Day 130 of the leap year 2024 is 9 May.
    Opc(2023200, QStringLiteral("LABORE2"));
    Muestra(2024, [](frmTotalOpc &f) {
        EXPECT_TRUE(f.lblTit(0)->isVisible());
        EXPECT_EQ(f.lblValor(0)->text(), QStringLiteral("19/07/2023 "));
        EXPECT_EQ(f.lblTit(1)->text(), QStringLiteral("Fecha inundación"));
        EXPECT_EQ(f.lblValor(1)->text(), QStringLiteral("09/05/24 "));
        EXPECT_EQ(f.lblNoOpcs(1)->text(), QStringLiteral("-"));
    });
    NoCultivoActual = 2;
    Mensajes::LimpiaGuion();
    // 1111 lies below the first year the window accepts, 1601. The window still opens, with period
    // 0 and zero totals.
    Muestra(1111, [](frmTotalOpc &f) {
        EXPECT_EQ(f.Periodo(1), 0);
        EXPECT_EQ(f.lblValor(9)->text(), QStringLiteral("0 "));
    });
    ASSERT_FALSE(Mensajes::Mostrados().isEmpty());
    EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("Año 1111 no válido"));
}
