#include "bdprueba_comun.h"
#include "entornoprueba.h"
#include "mensajesmostrados.h"

#include "core/constantes.h"
#include "core/tablatrabajo.h"
#include "platform/bdatos.h"
#include "platform/mensajes.h"
#include "reports/informefito.h"

#include <sqlite3.h>

#include <QMap>

namespace {

// Ten marked parcels of Sevilla (41-087-P01 … P10) in campaign 2024, an
// unmarked one (P11) and a marked average parcel ("-11"). Insect treatments
// ("TRATFP1"), one product line each, DATO9 the object, DATO4 the
// ingredients:
//   "Mosca": P01 day 10 Dimetoato and Spinosad + Lambda (one treatment, three
//            ingredients), day 20 Dimetoato; P02 day 10 Spinosad, day 30
//            A + B + C + D; P03 day 15 Dimetoato; P04 days 5 to 9 Dimetoato;
//            P11 and the average parcel also, never counted.
//   "Prays": P05 on day 50 of 2024 and on day 50 of 2025, Fosmet.
//   "Vacío": P06 in 2026, outside every period.
// So for "Mosca": 4 of 10 parcels treated (twice, twice, once, five times):
// 10 treatments; 10 applications: 8 of one ingredient, one of three, one of
// four; uses: Dimetoato 8, Spinosad 2, Lambda, A, B, C, D 1 each (15).
class InformeFito : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        Globales::SepDecimal = QStringLiteral(",");
        QStringList s{
            "CREATE TABLE D_PARCELAS (CODIGOPT TEXT(25), CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), "
            "CODPARCELA TEXT(18), ANIO SHORT, MARCA YESNO DEFAULT False)",
            "CREATE TABLE D_OPC (CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), CODPARCELA TEXT(18), CAMPAÑA SHORT, "
            "DIAJUL SHORT, DIAJES LONG, TIPOMUESTREO TEXT(7), DATO4 TEXT(75), DATO9 TEXT(75))",
            "CREATE TABLE TEMPmezclaMA (PARCELA TEXT(25), DIAJES LONG, PLAGA TEXT(100), MA01 TEXT(100), "
            "MA02 TEXT(100), MA03 TEXT(100), MA04 TEXT(100), MA05 TEXT(100), MA06 TEXT(100))",
            "INSERT INTO D_PARCELAS VALUES ('41-087-P11','41','087','P11',2024,False)",
            "INSERT INTO D_PARCELAS VALUES ('41--11-M','41','-11','M',2024,True)",
        };
        for (int i = 1; i <= 10; ++i)
            s << QString("INSERT INTO D_PARCELAS VALUES ('41-087-P%1','41','087','P%1',2024,True)")
                     .arg(i, 2, 10, QChar('0'));
        ASSERT_TRUE(CreaBD(bd, Ruta("p.mdb"), s));
        Linea("P01", 10, "Dimetoato", "Mosca");
        Linea("P01", 10, "Spinosad + Lambda", "Mosca");
        Linea("P01", 20, "Dimetoato", "Mosca");
        Linea("P02", 10, "Spinosad", "Mosca");
        Linea("P02", 30, "A + B + C + D", "Mosca");
        Linea("P03", 15, "Dimetoato", "Mosca");
        for (int d = 5; d <= 9; ++d)
            Linea("P04", d, "Dimetoato", "Mosca");
        Linea("P11", 10, "Dimetoato", "Mosca");
        Linea("M", 10, "Dimetoato", "Mosca", "-11");
        Linea("P05", 50, "Fosmet", "Prays");
        Linea("P05", 50, "Fosmet", "Prays", "087", 2025);
        Linea("P06", 100, "Cobre", "Vacío", "087", 2026);

        p.Tipo = "TRATFP1";
        p.NumParcelas = 10;
        p.DiaIni = 2024001;
        p.DiaFin = 2025365;
    }
    void TearDown() override
    {
        CierraSiAbierta(bd);
        EntornoPrueba::TearDown();
    }
    void Linea(const char *parc, int dia, const char *ma, const char *objeto, const char *term = "087",
               int anio = 2024)
    {
        ASSERT_TRUE(EjecutaSentencias(
            bd, {QString("INSERT INTO D_OPC VALUES ('41','%1','%2',2024,%3,%4,'TRATFP1','%5','%6')")
                     .arg(term, parc)
                     .arg(dia)
                     .arg(anio * 1000 + dia)
                     .arg(ma, objeto)}));
    }
    static QStringList Usos(const QList<UsoFito> &u)
    {
        QStringList r;
        for (const UsoFito &x : u)
            r << x.Objeto + "|" + x.Nombre + "|" + x.Porcentaje;
        return r;
    }

    BDatos bd;
    ParametrosFito p;
};

TEST(SeparaMA, CadaIngredienteDeLaMezcla)
{
    const struct {
        const char *texto;
        QStringList partes;
    } casos[] = {
        {"Dimetoato", {"Dimetoato"}},
        {"A + B", {"A", "B"}},
        {"A+B+C+D", {"A", "B", "C", "D"}},
        {" A + B + C + D + E ", {"A", "B", "C", "D", "E"}},
        {"A + + B +", {"A", "B"}},
        {"", {}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(SeparaMA(c.texto), c.partes) << c.texto;
}

TEST_F(InformeFito, CifrasDeCadaObjetoSobreLasParcelasMarcadas)
{
    p.Objetos = {"Mosca", "Prays", "Vacío"};
    p.TodosObjetos = true;
    const ResultadoFito r = CalculaInformeFito(bd, p);
    ASSERT_EQ(r.Filas.size(), 3);
    // Incidence, treatments per parcel, parcels with 1, 2, 3, 4, >4
    // treatments, the object, applications with 1, 2, 3, >3 ingredients.
    EXPECT_EQ(r.Filas[0].Columnas, (QStringList{"40,000", "1,000", "10,00", "20,00", "0", "0", "10,00", "Mosca",
                                                "80,00", "0", "10,00", "10,00"}));
    // The same day of two years is two treatments.
    EXPECT_EQ(r.Filas[1].Columnas, (QStringList{"10,000", "0,200", "0", "10,00", "0", "0", "0", "Prays", "100,00",
                                                "0", "0", "0"}));
    EXPECT_EQ(r.Filas[2].Columnas, (QStringList{"0,000", "", "0", "0", "0", "0", "0", "", "", "", "", ""}));
    EXPECT_FALSE(r.Filas[2].ConTratamientos);

    // By percentage; equal counts by name. Each object ends in a separator.
    EXPECT_EQ(Usos(r.UsosMA), (QStringList{"Mosca|Dimetoato|53,33", "Mosca|Spinosad|13,33", "Mosca|A|6,67",
                                           "Mosca|B|6,67", "Mosca|C|6,67", "Mosca|D|6,67", "Mosca|Lambda|6,67",
                                           " ||", "Prays|Fosmet|100,00", " ||"}));
    EXPECT_EQ(Usos(r.UsosMezcla),
              (QStringList{"Mosca|Dimetoato|70,00", "Mosca|A + B + C + D|10,00",
                           "Mosca|Dimetoato + Lambda + Spinosad|10,00", "Mosca|Spinosad|10,00", " ||",
                           "Prays|Fosmet|100,00", " ||"}));
    EXPECT_TRUE(r.SerieMA.Nombres.isEmpty());
}

// Each object is reported on its own: an empty one is left out; the
// objects after it still come, and a temporary object of the connection
// named as a work table of old (a view TEMP) changes nothing.
// Two users on one file: the work tables are each connection's own, so a
// report never reads the other's rows nor spoils them.
TEST_F(InformeFito, DosUsuariosNoCompartenTablasDeTrabajo)
{
    p.Objetos = {"Mosca", "Prays"};
    p.TodosObjetos = true;
    const ResultadoFito solo = CalculaInformeFito(bd, p);
    BDatos otro;
    ASSERT_EQ(otro.AbrirGrupo(Ruta("p.mdb"), false), 1);
    CreaTablaTrabajo(otro, "TEMPma", "CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), CODPARCELA TEXT(18), DIAJES LONG, "
                                     "DATO9 TEXT(75), DATO4 TEXT(75), CuentaMA LONG");
    CreaTablaTrabajo(otro, "TEMP", "CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), CODPARCELA TEXT(18), DIAJES LONG, "
                                   "CuentaCODPARC LONG");
    ASSERT_TRUE(EjecutaSentencias(otro, {"INSERT INTO TEMPma (CODPROVINCIA, CODTERMINO, CODPARCELA, DIAJES, DATO9, "
                                         "DATO4, CuentaMA) VALUES ('41', '087', 'P01', 2024010, 'Mosca', 'Ajena', 9)",
                                         "INSERT INTO TEMP VALUES ('41', '087', 'P01', 2024010, 7)"}));
    const ResultadoFito r = CalculaInformeFito(bd, p);
    ASSERT_EQ(r.Filas.size(), solo.Filas.size());
    for (int i = 0; i < r.Filas.size(); ++i)
        EXPECT_EQ(r.Filas[i].Columnas, solo.Filas[i].Columnas);
    EXPECT_EQ(Usos(r.UsosMA), Usos(solo.UsosMA));
    EXPECT_EQ(FilasTexto(otro, "SELECT DATO4, CuentaMA FROM TEMPma"), QStringList{"Ajena|9"});
    EXPECT_EQ(FilasTexto(otro, "SELECT CuentaCODPARC FROM TEMP"), QStringList{"7"});
    // Nothing of either stays in the file.
    otro.Cerrar();
    EXPECT_EQ(FilasTexto(bd, "SELECT Count(*) FROM sqlite_temp_master"), QStringList{"0"});
    EXPECT_EQ(FilasTexto(bd, "SELECT Count(*) FROM sqlite_master WHERE name LIKE 'TEMP*' AND name <> 'TEMPmezclaMA'"),
              QStringList{"0"});
}

TEST_F(InformeFito, AvisosPorObjetoYElCalculoSigue)
{
    const QStringList mosca{"40,000", "1,000", "10,00", "20,00", "0", "0", "10,00", "Mosca",
                            "80,00", "0", "10,00", "10,00"};
    const struct {
        bool tempBloqueada;
        QStringList avisos, fila0;
    } casos[] = {
        {false, {"No hay plaga seleccionada"}, mosca},
        {true, {"No hay plaga seleccionada"}, mosca},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tempBloqueada);
        if (c.tempBloqueada) {
            ASSERT_EQ(sqlite3_exec(bd.Handle(), "CREATE TEMP VIEW TEMP AS SELECT 1 AS X", nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
        LimpiaMensajes();
        p.Objetos = {"Mosca", "", "Prays"};
        p.TodosObjetos = true;
        const ResultadoFito r = CalculaInformeFito(bd, p);
        EXPECT_EQ(TextosMostrados(), c.avisos);
        ASSERT_EQ(r.Filas.size(), 2);
        EXPECT_EQ(r.Filas[0].Objeto, "Mosca");
        EXPECT_EQ(r.Filas[1].Objeto, "Prays");
        EXPECT_EQ(r.Filas[0].Columnas, c.fila0);
        EXPECT_EQ(Usos(r.UsosMA).first(), "Mosca|Dimetoato|53,33");
        EXPECT_EQ(Usos(r.UsosMA).last(2), (QStringList{"Prays|Fosmet|100,00", " ||"}));
    }
}

// "Repilo" (once written "repilo") on P06 to P10: P07 day 60 the same
// Dimetoato line twice, day 61 a line without ingredient; P08 day 60
// Azufre and Ácido + Azufre; P09 day 60 an empty ingredient, day 62
// A + B + C with D + E + F + G (seven); P10 day 70 Azufre; P06 day 70
// Azufre + Cobre.
TEST_F(InformeFito, IngredientesRepetidosVaciosYEmpatesEnOrdenAlfabetico)
{
    Linea("P07", 60, "Dimetoato", "Repilo");
    Linea("P07", 60, "Dimetoato", "Repilo");
    ASSERT_TRUE(EjecutaSentencias(bd, {"INSERT INTO D_OPC VALUES ('41','087','P07',2024,61,2024061,'TRATFP1',"
                                       "Null,'Repilo')"}));
    Linea("P08", 60, "Azufre", "Repilo");
    Linea("P08", 60, "Ácido + Azufre", "Repilo");
    Linea("P09", 60, "", "Repilo");
    Linea("P09", 62, "A + B + C", "Repilo");
    Linea("P09", 62, "D + E + F + G", "Repilo");
    Linea("P10", 70, "Azufre", "repilo");
    Linea("P06", 70, "Azufre + Cobre", "Repilo");
    p.Objetos = {"Repilo"};
    const ResultadoFito r = CalculaInformeFito(bd, p);
    ASSERT_EQ(r.Filas.size(), 1);
    // 5 of 10 parcels, 7 treatments (P07 and P09 twice); 6 applications
    // (P07's day 61 has none): three of one ingredient, one of two (P06),
    // one of three (Ácido, Azufre, Azufre), one of seven; over the 7
    // treatments.
    EXPECT_EQ(r.Filas[0].Columnas, (QStringList{"50,000", "0,700", "30,00", "20,00", "0", "0", "0", "Repilo",
                                                "42,86", "14,29", "14,29", "14,29"}));
    // 15 uses: Azufre 4, each other 1 (the twin Dimetoato lines are one);
    // equal counts in alphabetical order, the empty name first, "A" before
    // "Ácido" before "Azufre".
    EXPECT_EQ(Usos(r.UsosMA),
              (QStringList{"Repilo|Azufre|26,67", "Repilo||6,67", "Repilo|A|6,67", "Repilo|Ácido|6,67",
                           "Repilo|B|6,67", "Repilo|C|6,67", "Repilo|Cobre|6,67", "Repilo|D|6,67",
                           "Repilo|Dimetoato|6,67", "Repilo|E|6,67", "Repilo|F|6,67", "Repilo|G|6,67", " ||"}));
    // Six mixtures of one use each, by their ingredients: a mixture that
    // ends sorts before a longer one; the seventh ingredient goes with the
    // sixth.
    EXPECT_EQ(Usos(r.UsosMezcla),
              (QStringList{"Repilo||16,67", "Repilo|A + B + C + D + E + F + G|16,67",
                           "Repilo|Ácido + Azufre + Azufre|16,67", "Repilo|Azufre|16,67",
                           "Repilo|Azufre + Cobre|16,67", "Repilo|Dimetoato|16,67", " ||"}));
}

TEST_F(InformeFito, UnObjetoDaLasSeriesDeLaGraficaConElResto)
{
    p.Objetos = {"Mosca"};
    p.OrdenPorcentaje = false;
    p.Umbral = 7;
    const ResultadoFito r = CalculaInformeFito(bd, p);
    EXPECT_EQ(Usos(r.UsosMA).first(), "Mosca|A|6,67");
    EXPECT_EQ(r.SerieMA.Nombres, (QStringList{"Dimetoato", "Spinosad", "* Resto"}));
    ASSERT_EQ(r.SerieMA.Valores.size(), 3);
    EXPECT_DOUBLE_EQ(r.SerieMA.Valores[0], 53.33);
    EXPECT_DOUBLE_EQ(r.SerieMA.Valores[1], 13.33);
    EXPECT_NEAR(r.SerieMA.Valores[2], 100.0 * 5 / 15, 1e-9);
    // No mixture at or below the threshold: the rest row still comes, at 0.
    EXPECT_EQ(r.SerieMezcla.Nombres, (QStringList{"A + B + C + D", "Dimetoato", "Dimetoato + Lambda + Spinosad",
                                                  "Spinosad", "* Resto"}));
    EXPECT_EQ(r.SerieMezcla.Valores.last(), 0.0);

    // Threshold 0: no rest row.
    p.Umbral = 0;
    EXPECT_EQ(CalculaInformeFito(bd, p).SerieMA.Nombres.size(), 7);
    // The work tables were the connection's own and are gone: the file's
    // table of that name is untouched.
    EXPECT_EQ(FilasTexto(bd, "SELECT Count(*) FROM TEMPmezclaMA"), QStringList{"0"});
    EXPECT_EQ(FilasTexto(bd, "SELECT Count(*) FROM sqlite_temp_master"), QStringList{"0"});
}

TEST_F(InformeFito, IndiceSemanalPorSemanasOHastaElFinDelPeriodo)
{
    p.Objetos = {"Mosca", "Prays"};
    const QDate ini(2024, 1, 1), fin(2024, 1, 20), limite(3000, 12, 31);
    // Weeks 1-7, 8-14 and 15-21: 3, 4 and 2 treatments of "Mosca".
    const QList<SemanaFito> con7 = IndiceFrecuenciaSemanal(bd, p, ini, fin, true, limite);
    ASSERT_EQ(con7.size(), 3);
    EXPECT_EQ(con7[0].Inicio, ini);
    EXPECT_EQ(con7[0].Celdas, (QStringList{"0,300", "0,300", "", ""}));
    EXPECT_EQ(con7[1].Celdas, (QStringList{"0,400", "0,700", "", ""}));
    EXPECT_EQ(con7[2].Inicio, QDate(2024, 1, 15));
    EXPECT_EQ(con7[2].Celdas, (QStringList{"0,200", "0,900", "", ""}));
    // Without the seven-day option each row runs from its first day to the
    // period's end: days 1-20, 8-20 and 15-20 (9, 6 and 2 treatments).
    const QList<SemanaFito> sin7 = IndiceFrecuenciaSemanal(bd, p, ini, fin, false, limite);
    ASSERT_EQ(sin7.size(), 3);
    EXPECT_EQ(sin7[0].Celdas, (QStringList{"0,900", "0,900", "", ""}));
    EXPECT_EQ(sin7[1].Celdas, (QStringList{"0,600", "1,500", "", ""}));
    EXPECT_EQ(sin7[2].Inicio, QDate(2024, 1, 15));
    EXPECT_EQ(sin7[2].Celdas, (QStringList{"0,200", "1,700", "", ""}));
    // One day: one row.
    EXPECT_EQ(IndiceFrecuenciaSemanal(bd, p, ini, ini, false, limite).size(), 1);
}

// Several objects counted together: a parcel-day with lines of two objects
// counts for each, one written in other letters ("mosca") is the object's,
// two lines of a day are one treatment, and an empty object is told once
// and keeps its cells empty.
TEST_F(InformeFito, IndiceSemanalDeVariosObjetosALaVez)
{
    Linea("P01", 3, "Fosmet", "Prays");
    Linea("P01", 3, "Dimetoato", "mosca");
    Linea("P01", 3, "Spinosad", "MOSCA");
    Linea("P07", 4, "Fosmet", "Prays");
    Linea("P11", 4, "Fosmet", "Prays");
    p.Objetos = {"Mosca", "", "Prays"};
    LimpiaMensajes();
    const QList<SemanaFito> r =
        IndiceFrecuenciaSemanal(bd, p, QDate(2024, 1, 1), QDate(2024, 1, 20), true, QDate(3000, 12, 31));
    EXPECT_EQ(TextosMostrados(), QStringList{"No hay plaga seleccionada"});
    ASSERT_EQ(r.size(), 3);
    // Mosca: 4, 4 and 2 treatments; Prays: 2 in the first week.
    EXPECT_EQ(r[0].Celdas, (QStringList{"0,400", "0,400", "", "", "0,200", "0,200"}));
    EXPECT_EQ(r[1].Celdas, (QStringList{"0,400", "0,800", "", "", "", ""}));
    EXPECT_EQ(r[2].Celdas, (QStringList{"0,200", "1,000", "", "", "", ""}));
}


// The example olive database, every parcel marked, insect treatments from
// 18 September 2023 to 30 September 2024 (55 weeks from a Monday, across
// the new year): the twelve parcels are treated against "Mosca" on days
// 263-267 of 2023 (3, 3, 2, 2, 2 parcels a day) and 264-268 of 2024, and
// against "Prays" on days 129-133 of 2024 (and 128-132 of 2023, outside).
// "Repilo" is a fungicide line, never of this type.
// Weeks: 0 holds the twelve of 2023 (1,000); 33 (6 May) the twelve of Prays;
// 52 (16 Sept) days 264-266 of Mosca, 8 of 12 (0,667); 53 days 267-268, 4 of
// 12 (0,333); the running sum adds the rounded weekly figures.
class IndiceSemanalEjemplo : public EntornoPrueba
{
};

TEST_F(IndiceSemanalEjemplo, CifrasDelEjemploDeOlivo)
{
    const QString carpeta = CopiaCarpetaPrograma({"PVLOlivo.ejp"});
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(carpeta + "/PVLOlivo.ejp", false), 1);
    bd.Ejecutar("UPDATE D_PARCELAS SET MARCA = True");
    Globales::SepDecimal = QStringLiteral(",");
    ParametrosFito p;
    p.Tipo = "TRATFP1";
    p.NumParcelas = 12;
    const QString mosca = "Mosca del olivo (Bactrocera oleae)", prays = "Prays (Prays oleae)";
    p.Objetos = {mosca, prays, "Repilo (Venturia oleaginea)"};
    const QList<SemanaFito> r =
        IndiceFrecuenciaSemanal(bd, p, QDate(2023, 9, 18), QDate(2024, 9, 30), true, QDate(3000, 1, 1));
    ASSERT_EQ(r.size(), 55);
    QMap<int, QStringList> llenas;
    for (int i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].Inicio, QDate(2023, 9, 18).addDays(7 * i));
        if (r[i].Celdas != QStringList(6, QString()))
            llenas.insert(i, r[i].Celdas);
    }
    const QMap<int, QStringList> esperadas{
        {0, {"1,000", "1,000", "", "", "", ""}},
        {33, {"", "", "1,000", "1,000", "", ""}},
        {52, {"0,667", "1,667", "", "", "", ""}},
        {53, {"0,333", "2,000", "", "", "", ""}},
    };
    EXPECT_EQ(llenas, esperadas);
    // With weeks of seven days cut at a limit: the last week ends on day 266.
    const QList<SemanaFito> corta =
        IndiceFrecuenciaSemanal(bd, p, QDate(2024, 9, 16), QDate(2024, 9, 30), true, QDate(2024, 9, 22));
    ASSERT_EQ(corta.size(), 3);
    EXPECT_EQ(corta[0].Celdas, (QStringList{"0,667", "0,667", "", "", "", ""}));
    EXPECT_EQ(corta[1].Celdas, QStringList(6, QString()));
    bd.Cerrar();
}

// The report on the example olive database, every parcel of both campaigns
// marked, from 1 January 2023 to 31 December 2024: twelve parcels, each
// treated against "Mosca" and "Prays" once a campaign with one ingredient
// (24 treatments on 12 parcels, all on parcels treated twice), and against
// "Repilo" with copper (TRATFP2).
TEST_F(IndiceSemanalEjemplo, InformeFitosanitarioDelEjemploDeOlivo)
{
    const QString carpeta = CopiaCarpetaPrograma({"PVLOlivo.ejp"});
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(carpeta + "/PVLOlivo.ejp", false), 1);
    bd.Ejecutar("UPDATE D_PARCELAS SET MARCA = True");
    // On the first parcel, Mosca's day of 2023 gets a mixture and a second
    // line of seven ingredients, and Prays a day of a line without any.
    const char *const anadidos =
        "CREATE TEMP TABLE c AS SELECT * FROM D_OPC WHERE CODIGOPT = '23-009-003-00089-01-00' "
        "AND TIPOMUESTREO = 'TRATFP1' AND DIAJES IN (2023264, 2023129);"
        "UPDATE D_OPC SET DATO4 = 'Deltametrina + Caolín' WHERE CODIGOPT = '23-009-003-00089-01-00' "
        "AND TIPOMUESTREO = 'TRATFP1' AND DIAJES = 2023264;"
        "UPDATE c SET DATO4 = 'Azufre + Caolín + Dodina + Fosmet + Mancozeb + Abamectina + Zeta' WHERE DIAJES = 2023264;"
        "UPDATE c SET DATO4 = NULL, DIAJES = 2023200, DIAJUL = 200 WHERE DIAJES = 2023129;"
        "INSERT INTO D_OPC SELECT * FROM c; DROP TABLE c";
    ASSERT_EQ(sqlite3_exec(bd.Handle(), anadidos, nullptr, nullptr, nullptr), SQLITE_OK);
    Globales::SepDecimal = QStringLiteral(",");
    const QString mosca = "Mosca del olivo (Bactrocera oleae)", prays = "Prays (Prays oleae)",
                  repilo = "Repilo (Venturia oleaginea)";
    ParametrosFito p;
    p.NumParcelas = 12;
    p.DiaIni = 2023001;
    p.DiaFin = 2024366;
    const auto texto = [](const ResultadoFito &r) {
        QStringList t;
        for (const FilaFito &f : r.Filas)
            t << f.Objeto + ": " + f.Columnas.join('|');
        for (const QList<UsoFito> *u : {&r.UsosMA, &r.UsosMezcla})
            for (const UsoFito &x : *u)
                t << x.Objeto + "|" + x.Nombre + "|" + x.Porcentaje;
        return t;
    };
    p.Tipo = "TRATFP1";
    p.Objetos = {mosca, prays};
    p.TodosObjetos = true;
    // Mosca: 24 applications, one of nine ingredients (the seventh on with
    // the sixth); uses 24 Deltametrina, 2 Caolín, 1 each of six more (32).
    // Prays: 25 treatments, one parcel with three; 24 applications of one
    // ingredient over 25.
    const QString m = mosca + "|", pr = prays + "|";
    EXPECT_EQ(texto(CalculaInformeFito(bd, p)),
              (QStringList{mosca + ": 100,000|2,000|0|100,00|0|0|0|" + mosca + "|95,83|0|0|4,17",
                           prays + ": 100,000|2,083|0|91,67|8,33|0|0|" + prays + "|96,00|0|0|0",
                           m + "Deltametrina|75,00", m + "Caolín|6,25", m + "Abamectina|3,12", m + "Azufre|3,12",
                           m + "Dodina|3,12", m + "Fosmet|3,12", m + "Mancozeb|3,12", m + "Zeta|3,12", " ||",
                           pr + "Spinosad|100,00", " ||", m + "Deltametrina|95,83",
                           m + "Abamectina + Azufre + Caolín + Caolín + Deltametrina + Dodina + Fosmet + Mancozeb + "
                               "Zeta|4,17",
                           " ||", pr + "Spinosad|100,00", " ||"}));
    p.Tipo = "TRATFP2";
    p.Objetos = {repilo};
    p.TodosObjetos = false;
    const ResultadoFito r = CalculaInformeFito(bd, p);
    EXPECT_EQ(texto(r), (QStringList{repilo + ": 100,000|2,000|0|100,00|0|0|0|" + repilo + "|100,00|0|0|0",
                                     repilo + "|Cobre (compuestos de)|100,00", " ||",
                                     repilo + "|Cobre (compuestos de)|100,00", " ||"}));
    EXPECT_EQ(r.SerieMezcla.Nombres, QStringList{"Cobre (compuestos de)"});
    bd.Cerrar();
}

} // namespace
