#include "bdprueba_comun.h"
#include "entornoprueba.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/constantes.h"
#include "core/diascampania.h"
#include "reports/criteriosinforme.h"
#include "reports/estadisticamuestreos.h"
#include "reports/estadisticaopc.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"

namespace {

// Four parcels of Sevilla (41) in campaign 2024, one synthetic, one of
// another campaign; samplings of type "P" and operations "LABOR".
//   P1 (087, variety A): P datum 1 = 0 on day 10, 3 on day 20; datum 2 = 2, 4
//   P2 (087, variety B): datum 1 = 0 on day 15, 0 on day 40; datum 2 = -1
//   P3 (010, variety A): datum 1 = 6 on day 30, datum 2 absent (Null)
//   synthetic "-01": datum 1 = 9 (never counts)
class Estadisticas : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        Globales::SepDecimal = QStringLiteral(",");
        Globales::FechaIniCamp = QStringLiteral("01/01");
        Globales::CampDesplazada = false;
        ASSERT_TRUE(CreaBD(bd, Ruta("p.mdb"), {
            "CREATE TABLE D_PARCELAS (CODIGOPT TEXT(25), CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), "
            "CODPARCELA TEXT(18), ANIO SHORT, MARCA YESNO DEFAULT False, DATO3 TEXT(50))",
            "CREATE TABLE D_MUESTREOS (CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), CODPARCELA TEXT(18), "
            "CAMPAÑA SHORT, DIAJES LONG, TIPOMUESTREO TEXT(7), DATO1 SINGLE, DATO2 SINGLE)",
            "CREATE TABLE D_OPC (CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), CODPARCELA TEXT(18), CAMPAÑA SHORT, "
            "DIAJES LONG, DIAJUT LONG, TIPOMUESTREO TEXT(7), DATO1 TEXT(75), DATO2 TEXT(75))",
            "CREATE TABLE B_MEDIAS2 (CODMEDIA TEXT(10), DESCMEDIA TEXT(20), CODPROVINCIA SHORT)",
            "CREATE TABLE X_MEDIAS2 (CODMEDIA TEXT(10), ANIO SHORT, CODIGOPT TEXT(25))",
            "INSERT INTO D_PARCELAS VALUES ('41-087-P1','41','087','P1',2024,False,'A')",
            "INSERT INTO D_PARCELAS VALUES ('41-087-P2','41','087','P2',2024,False,'B''s')",
            "INSERT INTO D_PARCELAS VALUES ('41-010-P3','41','010','P3',2024,False,'A')",
            "INSERT INTO D_PARCELAS VALUES ('41--01-S','41','-01','S',2024,False,'A')",
            "INSERT INTO D_PARCELAS VALUES ('41-087-P1','41','087','P1',2023,True,'A')",
            "INSERT INTO D_MUESTREOS VALUES ('41','087','P1',2024,2024010,'P',0,2)",
            "INSERT INTO D_MUESTREOS VALUES ('41','087','P1',2024,2024020,'P',3,4)",
            "INSERT INTO D_MUESTREOS VALUES ('41','087','P2',2024,2024015,'P',0,-1)",
            "INSERT INTO D_MUESTREOS VALUES ('41','087','P2',2024,2024040,'P',0,-1)",
            "INSERT INTO D_MUESTREOS VALUES ('41','010','P3',2024,2024030,'P',6,Null)",
            "INSERT INTO D_MUESTREOS VALUES ('41','-01','S',2024,2024030,'P',9,9)",
            "INSERT INTO D_MUESTREOS VALUES ('41','087','P1',2023,2023020,'P',50,50)",
            "INSERT INTO B_MEDIAS2 VALUES ('G1','Grupo uno',41)",
            "INSERT INTO X_MEDIAS2 VALUES ('G1',2024,'41-087-P2')",
            "INSERT INTO X_MEDIAS2 VALUES ('G1',2024,'41-010-P3')",
        }));
        ASSERT_TRUE(CreaBD(aux, Ruta("aux.mdb"), {
            "CREATE TABLE X_ELABORADOS (TIPOMUESTREO TEXT(1), NORDEN SHORT, CODDATO TEXT(3), DescDato TEXT(50), "
            "Decimales SHORT, Precision LONG)",
            "INSERT INTO X_ELABORADOS VALUES ('P',2,'P02','Frutos dañados',0,0)",
            "INSERT INTO X_ELABORADOS VALUES ('P',1,'P01','Adultos por trampa',1,0)",
        }));
        c.Anio = 2024;
        c.CodProv = "41";
        c.DiaIni = 2024001;
        c.DiaFin = 2024366;
    }
    void TearDown() override
    {
        CierraSiAbierta(bd);
        CierraSiAbierta(aux);
        EntornoPrueba::TearDown();
    }

    void Opc(const char *parc, int dia, const char *d1, const char *d2)
    {
        const QString term = QString(parc) == "P3" ? "010" : "087";
        ASSERT_TRUE(EjecutaSentencias(bd, {QString("INSERT INTO D_OPC VALUES ('41','%1','%2',2024,%3,%4,'LABOR',%5,%6)")
                                               .arg(term, parc)
                                               .arg(2024000 + dia)
                                               .arg(DiaJut(QDate(2024, 1, 1).addDays(dia - 1)))
                                               .arg(d1 ? QString("'%1'").arg(d1) : "Null")
                                               .arg(d2 ? QString("'%1'").arg(d2) : "Null")}));
    }

    BDatos bd, aux;
    CriteriosInforme c;
};

// The parcels of the criteria, and those of them with an operation of a
// type: P1 tilled twice, P3 once, P2 only watered, the synthetic parcel
// tilled; the same through the index by parcel, with a thousand more
// parcels of municipality 087 and datum "A" (without operations), and then
// through the index by type and campaign.
TEST_F(Estadisticas, CuentaDeParcelasPorCriterio)
{
    Opc("P1", 10, "a", "b");
    Opc("P1", 20, "a", "b");
    Opc("P3", 30, "a", "b");
    ASSERT_TRUE(EjecutaSentencias(bd, {"INSERT INTO D_OPC VALUES ('41','087','P2',2024,2024040,0,'RIEGO','a','b')",
                                       "INSERT INTO D_OPC VALUES ('41','-01','S',2024,2024040,0,'LABOR','a','b')"}));
    struct Caso {
        const char *nombre;
        short modo;
        const char *prov, *term, *campo, *valor;
        qint64 parcelas, conLabor;
        bool crece;
    } casos[] = {
        {"toda la región", 1, "-1", "-11", "", "", 3, 2, true},
        {"provincia", 1, "41", "-11", "", "", 3, 2, true},
        {"municipio", 1, "41", "087", "", "", 2, 1, true},
        {"otro municipio", 1, "41", "010", "", "", 1, 1, false},
        {"otra provincia", 1, "14", "-11", "", "", 0, 0, false},
        {"dato de parcela", 2, "41", "087", "DATO3", "A", 2, 2, true},
        {"valor con comilla", 2, "-1", "-11", "DATO3", "B's", 1, 0, false},
        {"valor que intenta cambiar la consulta", 2, "-1", "-11", "DATO3", "A' OR '1'='1", 0, 0, false},
    };
    for (const int paso : {0, 1, 2, 3}) {
        if (paso == 3) {
            ASSERT_TRUE(EjecutaSentencias(bd, {"CREATE INDEX TipoCampania ON D_OPC (TIPOMUESTREO, CAMPAÑA)"}));
        } else if (paso == 1) {
            ASSERT_TRUE(EjecutaSentencias(bd, {"CREATE INDEX Parcela ON D_OPC (CODPROVINCIA, CODTERMINO, CODPARCELA, "
                                               "CAMPAÑA)"}));
        } else if (paso == 2) {
            QStringList mas;
            for (int i = 0; i < 1000; ++i)
                mas << QString("INSERT INTO D_PARCELAS VALUES ('41-087-M%1','41','087','M%1',2024,False,'A')").arg(i);
            ASSERT_TRUE(EjecutaSentencias(bd, mas));
        }
        for (const Caso &k : casos) {
            SCOPED_TRACE(std::string(k.nombre) + " paso " + std::to_string(paso));
            c.Modo = k.modo;
            c.CodProv = k.prov;
            c.CodTerm = k.term;
            c.Campo = k.campo;
            c.Valor = k.valor;
            EXPECT_EQ(CuentaParcelasCriterio(bd, c), k.parcelas + (paso >= 2 && k.crece ? 1000 : 0));
            EXPECT_EQ(CuentaParcelasOpc(bd, c, "LABOR"), k.conLabor);
        }
    }
    c.Modo = 2;
    c.Campo = "DATO3) OR (1=1";
    EXPECT_THROW(CuentaParcelasCriterio(bd, c), ErrorBD);
}

TEST_F(Estadisticas, GrupoMarcaSusParcelasYLasMarcasDelUsuarioVuelven)
{
    MarcasUsuario marcas;
    marcas.Guarda(bd);
    EXPECT_EQ(MarcaGrupoParcelas(bd, "G1"), "41");
    marcas.AnotaPropias(bd);
    EXPECT_EQ(FilasTexto(bd, "SELECT CODIGOPT, ANIO FROM D_PARCELAS WHERE MARCA = True ORDER BY CODIGOPT"),
              (QStringList{"41-010-P3|2024", "41-087-P2|2024"}));
    c.Modo = 3;
    EXPECT_EQ(CuentaParcelasCriterio(bd, c), 2);
    EXPECT_EQ(CuentaParcelasMarcadas(bd), 2);

    EXPECT_THROW(MarcaGrupoParcelas(bd, "NO"), ErrorBD);
    EXPECT_EQ(CuentaParcelasMarcadas(bd), 2);  // an unknown group changes nothing

    marcas.Restaura(bd);
    EXPECT_EQ(FilasTexto(bd, "SELECT CODIGOPT, ANIO FROM D_PARCELAS WHERE MARCA = True"),
              (QStringList{"41-087-P1|2023"}));
}

TEST_F(Estadisticas, MuestreosDelEjemploCalculadoAMano)
{
    const auto filas = CalculaMuestreos(bd, aux, c, "P", 0, 0);
    ASSERT_EQ(filas.size(), 2);
    // Datum 1: values 0, 3, 0, 0, 6 -> max 6, mean 9/5 = 1,8, min 0; 5
    // observations, 2 with presence (40 %); 3 parcels, 2 with presence.
    EXPECT_EQ(filas[0].Clave, "k1");
    EXPECT_EQ(filas[0].Dato, "Adultos por trampa");
    EXPECT_EQ(filas[0].Columnas, (QStringList{"6", "1,8", "0", "5", "40,00", "3", "66,67"}));
    // Datum 2: values 2 and 4 (negatives and Null are not observations);
    // mean 3 with no decimals, one parcel observed, present.
    EXPECT_EQ(filas[1].Columnas, (QStringList{"4", "3", "2", "2", "100,00", "1", "100,00"}));

    // The period keeps days 15 to 25 only: P2's 0 and P1's 3.
    c.DiaIni = 2024015;
    c.DiaFin = 2024025;
    EXPECT_EQ(CalculaMuestreos(bd, aux, c, "P", 0, 0)[0].Columnas,
              (QStringList{"3", "1,5", "0", "2", "50,00", "2", "50,00"}));
    // No observation: only the counts, percentages empty.
    c.DiaIni = c.DiaFin = 2024100;
    EXPECT_EQ(CalculaMuestreos(bd, aux, c, "P", 0, 0)[0].Columnas, (QStringList{"", "", "", "0", "", "0", ""}));
}

TEST_F(Estadisticas, EstadosFenologicosSoloMuestranParcelas)
{
    ASSERT_TRUE(EjecutaSentencias(bd, {"UPDATE D_MUESTREOS SET TIPOMUESTREO = 'F'"}));
    ASSERT_TRUE(EjecutaSentencias(aux, {"UPDATE X_ELABORADOS SET TIPOMUESTREO = 'F', CODDATO = 'F' || Mid(CODDATO, 2)"}));
    const auto otro = CalculaMuestreos(bd, aux, c, "F", 5, 1);
    EXPECT_EQ(otro[0].Columnas, (QStringList{"", "", "", "", "", "3", "66,67"}));
    EXPECT_EQ(otro[1].Columnas[3], "2");  // datum 2 is past the stages
    EXPECT_EQ(CalculaMuestreos(bd, aux, c, "F", 0, 1)[0].Columnas[3], "5");
}

TEST_F(Estadisticas, OperacionesAgrupadasPorDatos)
{
    Opc("P1", 10, "Grada", "Sí");
    Opc("P1", 10, "Grada", "Sí");  // same data, parcel and day: one operation
    Opc("P1", 20, "Grada", "No");
    Opc("P2", 10, "Grada", "Sí");
    Opc("P3", 12, "Arado", nullptr);
    Opc("P3", 14, "", "Sí");       // no datum 1: left out
    CreaTablaOpc(bd, c, "LABOR", 1, 0, QString());
    auto grupos = GruposOpc(bd, 1, 0);
    std::sort(grupos.begin(), grupos.end(), [](auto &a, auto &b) { return a.Dato1 < b.Dato1; });
    ASSERT_EQ(grupos.size(), 2);
    EXPECT_EQ(grupos[0].Dato1, "Arado");
    EXPECT_EQ(grupos[0].Cuenta, 1);
    EXPECT_EQ(grupos[1].Cuenta, 3);
    const auto filas = ListaEstadisticaOpc(grupos, 0, 3, false);
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[1].Cuenta, "     3");
    EXPECT_EQ(filas[1].Porcentaje, "75,00");
    EXPECT_EQ(filas[1].PorParcela, "  1,000");
    // Days 10, 20, 10 of 2024: mean DIAJUT of the day-means is day 13.33 -> 13/01/2024.
    EXPECT_EQ(filas[1].FechaMedia, "2024/Mes: 01 - Dia: 13");

    // With datum 2 and one value of datum 1 only.
    CreaTablaOpc(bd, c, "LABOR", 1, 2, "Grada");
    grupos = GruposOpc(bd, 1, 2);
    EXPECT_EQ(grupos.size(), 2);
    // A failing rebuild raises instead of leaving the old table to be read.
    c.Modo = 2;
    c.Campo = "NOEXISTE";
    EXPECT_THROW(CreaTablaOpc(bd, c, "LABOR", 1, 0, QString()), ErrorBD);
}

TEST_F(Estadisticas, RestoDeGruposPequenos)
{
    const QList<GrupoOpc> grupos{{"A", "", 5, 45300}, {"B", "", 2, 45300}, {"C", "", 1, 45300}};
    auto filas = ListaEstadisticaOpc(grupos, 2, 8, false);
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0].Cuenta, "     5");
    EXPECT_EQ(filas[0].Porcentaje, "62,5");
    EXPECT_EQ(filas[0].Etiqueta, "A");
    EXPECT_EQ(filas[1].Dato1, "~Resto");
    EXPECT_EQ(filas[1].Clave, "k2");
    EXPECT_EQ(filas[1].Cuenta, "     3");
    EXPECT_EQ(filas[1].Porcentaje, "37,5");
    EXPECT_EQ(filas[1].Etiqueta, "Resto");
    EXPECT_TRUE(filas[1].PorParcela.isEmpty());

    filas = ListaEstadisticaOpc({{"A", "x", 1, 0}, {"B", "", 1, 0}, {"C", "", 2, 0}}, 1, 8, true);
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0].Porcentaje, "50,00");
    EXPECT_EQ(filas[0].PorParcela, "  0,250");
    EXPECT_EQ(filas[0].Etiqueta, "C ");
    EXPECT_EQ(filas[1].Porcentaje, "50,0");
    // Six operations on eight parcels.
    EXPECT_EQ(ListaEstadisticaOpc({{"A", "", 6, 0}}, 0, 8, false)[0].PorParcela, "  0,750");
    // Big databases: counts past 32767 stay right.
    const auto grandes = ListaEstadisticaOpc({{"A", "", 40000, 0}, {"B", "", 40000, 0}}, 0, 1, false);
    EXPECT_EQ(grandes[0].Cuenta, " 40000");
    EXPECT_EQ(grandes[0].Porcentaje, "50,00");
    EXPECT_EQ(TextoFechaMedia(DiaJut(QDate(2024, 5, 12)) + 0.4), "2024/Mes: 05 - Dia: 12");
}

TEST_F(Estadisticas, PeriodoDeCampaniaDesplazada)
{
    Globales::FechaIniCamp = "01/10";
    Globales::CampDesplazada = true;
    QDate ini, fin;
    PeriodoCampania(2024, ini, fin);
    EXPECT_EQ(ini, QDate(2024, 10, 1));
    EXPECT_EQ(fin, QDate(2025, 9, 30));
    EXPECT_EQ(DiaJesDe(fin), 2025273);
}

} // namespace

// The sampling statistics of the example olive database, pest samplings
// ("P") of campaign 2023 over the whole region, worked out from its rows:
// datum 1 (Prays) 60 observations of 12 parcels, max 11, mean 5,5, min 0,
// 6 zeros (90 % present), every parcel present at some time; datum 2
// (Mosca) max 6, mean 184/60 = 3,07, 8 zeros (86,67 %); the other datums are
// never observed.
class EstadisticasEjemplo : public EntornoPrueba
{
};

TEST_F(EstadisticasEjemplo, MuestreosDelEjemploDeOlivo)
{
    Globales::SepDecimal = QStringLiteral(",");
    const QString carpeta = CopiaCarpetaPrograma({"PVLOlivo.ejp", "PVOlivo.MDB"});
    BDatos bd, aux;
    ASSERT_EQ(bd.AbrirGrupo(carpeta + "/PVLOlivo.ejp", false), 1);
    ASSERT_EQ(aux.Abrir(carpeta + "/PVOlivo.MDB", ClaveBDAuxiliar()), 1);
    CriteriosInforme c;
    c.Anio = 2023;
    c.DiaIni = 2023001;
    c.DiaFin = 2023365;
    const auto filas = CalculaMuestreos(bd, aux, c, "P", 2, 0);
    ASSERT_EQ(filas.size(), 8);
    EXPECT_EQ(filas[0].Columnas, (QStringList{"11", "5,5", "0", "60", "90,00", "12", "100,00"}));
    EXPECT_EQ(filas[1].Columnas, (QStringList{"6", "3,07", "0", "60", "86,67", "12", "100,00"}));
    for (int i = 2; i < 8; ++i)
        EXPECT_EQ(filas[i].Columnas, (QStringList{"", "", "", "0", "", "0", ""})) << i;
    bd.Cerrar();
    aux.Cerrar();
}
