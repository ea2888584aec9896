// The search of treatment orders on the olive example, campaign 2023: each
// parcel has its order 1 on one of the days 102 to 106, order 2 some 26 days
// later and order 3 in September.

#include "treatments/buscaordenes.h"

#include "cultivoprueba.h"

#include "platform/errorbd.h"

#include <gtest/gtest.h>

namespace {

class BuscaOrdenesPrueba : public EntornoCultivo
{
protected:
    // GoogleTest calls only the most derived SetUp, so the base one has to be called here by hand.
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"));
    }
};

// The day limits are year × 1000 + day of the year, so 2023103 is day 103 of 2023. Fields not set
// here keep the defaults of CriteriosOrdenes.
CriteriosOrdenes Criterios(short modo, int ini, int fin)
{
    CriteriosOrdenes c;
    c.Anio = 2023;
    c.Modo = modo;
    c.DiaJesIni = ini;
    c.DiaJesFin = fin;
    c.CodProvincia = QStringLiteral("23");
    return c;
}

// Shortens each row to key/day/order and keeps the order of the result, so the comparisons check
// the sorting too. From 23-050-003-00047-01-00, mid(3, 9) takes 050-003-0, which gives
// 050-003-0/102/1. Different parcels can share that short key, and a row without an order number
// ends in a bare slash.
QStringList Claves(const std::vector<OrdenEncontrada> &filas)
{
    QStringList r;
    for (const OrdenEncontrada &o : filas)
        r << o.CodigoPT.mid(3, 9) + QLatin1Char('/') + QString::number(o.DiaJul) + QLatin1Char('/') + o.NoOrden;
    return r;
}

} // namespace

TEST_F(BuscaOrdenesPrueba, CriteriosDeBusqueda)
{
    // A horticultural key: the cycle digit after the land-register part.
    EnParcelas({QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1) "
                               "VALUES ('23-050-009-00001-01-002', '23', '050', '009-00001-01-002', 2023, 'Huerta')"),
                QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, "
                               "DIAJUL, DIAJES, TIPOMUESTREO, DATOCLAVE) VALUES ('23-050-009-00001-01-002', '23', '050', "
                               "'009-00001-01-002', 2023, 2023, 104, 2023104, 'TRATFA0', '')")});
    struct Caso {
        const char *nombre;
        CriteriosOrdenes criterios;
        QStringList claves;
    };
    // Takes the criteria by value, so a change made for one case cannot reach another.
    auto con = [](CriteriosOrdenes c, auto cambia) {
        cambia(c);
        return c;
    };
    // Both limits count: 102 to 106 finds orders on day 102 and on day 106. Mode 1 is narrowed by
    // CodTermino, mode 2 by Columna and Valor, and mode 3 by neither. The added key ends in 002
    // and answers to cycle 2 only.
    const QList<Caso> casos = {
        {"un día de Baeza", con(Criterios(1, 2023103, 2023103), [](auto &c) { c.CodTermino = QStringLiteral("009"); }),
         {"009-003-0/103/1", "009-004-0/103/1"}},
        {"todo Jaén en una semana",
         con(Criterios(1, 2023102, 2023106), [](auto &c) { c.CodTermino = QStringLiteral("050"); }),
         {"050-009-0/104/", "050-003-0/102/1", "050-003-0/103/1", "050-003-0/104/1", "050-004-0/105/1",
          "050-004-0/106/1", "050-004-0/102/1"}},
        {"dos tratamientos de una parcela por día",
         con(Criterios(2, 2023100, 2023130), [](auto &c) {
             c.Columna = QStringLiteral("DATO1");
             c.Valor = QStringLiteral("Parcela Jaén 1");
         }),
         {"050-003-0/102/1", "050-003-0/128/2"}},
        {"una comilla en el valor", con(Criterios(2, 2023001, 2023365), [](auto &c) {
             c.Columna = QStringLiteral("DATO2");
             c.Valor = QStringLiteral("O'Neill");
         }),
         {}},
        {"todas las parcelas", Criterios(3, 2023263, 2023263), {"009-004-0/263/3", "050-003-0/263/3", "050-004-0/263/3"}},
        {"otra campaña", con(Criterios(3, 2023102, 2023106), [](auto &c) { c.Anio = 2024; }), {}},
        {"ciclo sin elegir", con(Criterios(3, 2023102, 2023106), [](auto &c) { c.Ciclo = 0; }), {}},
        {"ciclo 2", con(Criterios(3, 2023102, 2023106), [](auto &c) { c.Ciclo = 2; }), {"050-009-0/104/"}},
        {"ciclo 1", con(Criterios(3, 2023102, 2023106), [](auto &c) { c.Ciclo = 1; }), {}},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the name tells
    // which one it was.
    for (const Caso &c : casos)
        EXPECT_EQ(Claves(BuscaOrdenes(bd, c.criterios)), c.claves) << c.nombre;

    // Columna must name a column; an expression in its place has to end in an exception, not in a
    // list of rows.
    CriteriosOrdenes malo = Criterios(2, 2023001, 2023365);
    malo.Columna = QStringLiteral("DATO1 = DATO1 OR 1");
    EXPECT_THROW(BuscaOrdenes(bd, malo), ErrorBD);
}

TEST_F(BuscaOrdenesPrueba, ColumnasDeUnaOrden)
{
    CriteriosOrdenes c = Criterios(1, 2023102, 2023102);
    c.CodTermino = QStringLiteral("050");
    // The limits span a single day, on which two parcels have their order 1. The size is asserted
    // first because filas[0] would be undefined on an empty vector.
    const std::vector<OrdenEncontrada> filas = BuscaOrdenes(bd, c);
    ASSERT_EQ(filas.size(), 2u);
    const OrdenEncontrada &o = filas[0];
    EXPECT_EQ(o.ProvTerm, QStringLiteral("Jaén - Jaén"));
    EXPECT_EQ(o.CodigoPT, QStringLiteral("23-050-003-00047-01-00"));
    EXPECT_EQ(o.Nombre, QStringLiteral("Parcela Jaén 1"));
    EXPECT_EQ(o.NoOrden, QStringLiteral("1"));
    // Day 102 of 2023 is 12 April: January to March take 31 + 28 + 31 = 90 days, and 102 - 90 =
    // 12.
    EXPECT_EQ(o.FechaAplic, QStringLiteral("12/04/23"));
    EXPECT_EQ(o.Explotacion, QStringLiteral("Antonio García López"));
    EXPECT_EQ(o.Tecnico, QStringLiteral("Martínez Ruiz, Carmen"));
    EXPECT_EQ(o.Anio, 2023);
    EXPECT_EQ(o.DiaJul, 102);
}
