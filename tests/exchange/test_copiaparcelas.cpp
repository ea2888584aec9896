#include "bdimportacion.h"
#include "cultivoprueba.h"
#include "huellas.h"

#include "exchange/copiaparcelas.h"
#include "exchange/exportacion.h"
#include "exchange/importacion.h"
#include "exchange/origenimportacion.h"
#include "core/progreso.h"
#include "platform/errorbd.h"
#include "platform/jetfunciones.h"
#include "startup/compruebaversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// The engine's check of the whole file.
QString Integridad(BDatos &bd)
{
    QString r;
    sqlite3_exec(
        bd.Handle(), "PRAGMA integrity_check",
        [](void *texto, int, char **valores, char **) {
            *static_cast<QString *>(texto) += QString::fromUtf8(valores[0]);
            return 0;
        },
        &r, nullptr);
    return r;
}

// Olive (crop 2). Every row the fixtures write carries the crop stamp 7,
// so a stamp 2 shows a row the copy wrote.
class CopiaParcelas : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"), false);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(BDOlivoVacia(origen, Ruta(QStringLiteral("origen.mdb"))));
        ASSERT_TRUE(BDOlivoVacia(destino, Ruta(QStringLiteral("destino.mdb"))));
    }
    void TearDown() override
    {
        CierraSiAbierta(origen);
        CierraSiAbierta(destino);
        EntornoCultivo::TearDown();
    }

    // The target holds P1 of 2024 with five operations, a sampling and an
    // enclosure, P1 of 2023 with an operation, and an operation of P3 of
    // 2024 without its parcel row. The source marks P1 and P3 of 2024 and
    // the new P2 (every kind of record for P1), and holds P1 of 2023 and
    // P4 unmarked.
    void Escenario()
    {
        QStringList d{AltaParcela("P1", 2024, "Uno destino", "A"), AltaParcela("P1", 2023, "Uno 2023", "A"),
                      AltaRegistro("D_OPC", "P1", 2023, 5, "LABOREO", "5", "'x'"),
                      AltaRegistro("D_MUESTREOS", "P1", 2024, 10, "P", QString(), "1"),
                      AltaRegistro("D_OPC", "P3", 2024, 20, "RIEGO", "20", "'huérfana'"),
                      AltaRecinto("P1", 2024, "01")};
        for (int dia = 10; dia <= 14; ++dia)
            d << AltaRegistro("D_OPC", "P1", 2024, dia, "LABOREO", QString::number(dia), "'destino'");
        ASSERT_TRUE(EjecutaSentencias(destino, d));
        ASSERT_TRUE(EjecutaSentencias(
            origen, {AltaParcela("P1", 2024, "Uno origen", "B", true, 2), AltaParcela("P1", 2023, "Uno 2023 o", "C"),
                     AltaParcela("P2", 2024, "Dos", "Null", true), AltaParcela("P3", 2024, "Tres", "T", true),
                     AltaParcela("P4", 2024, "Cuatro", "Q"),
                     AltaRegistro("D_OPC", "P1", 2024, 10, "LABOREO", "10", "'origen'"),
                     AltaRegistro("D_OPC", "P1", 2024, 30, "RECOLEC", "30", "'origen'"),
                     AltaRegistro("D_OPC", "P1", 2023, 7, "LABOREO", "7", "'no marcada'"),
                     AltaRegistro("D_MUESTREOS", "P1", 2024, 11, "P", QString(), "4.5"),
                     AltaRegistro("D_ANALISIS", "P1", 2024, 12, "S", "12/05/2024 10:00:00", "'pH'"),
                     AltaRecinto("P1", 2024, "02"), AltaRegistro("D_OPC", "P2", 2024, 15, "SIEMBRA", "15", "'dos'"),
                     AltaRegistro("D_OPC", "P2", 2024, 15, "SIEMBRA", "15", "'dos bis'"),
                     AltaRecinto("P2", 2024, "01"), AltaRegistro("D_OPC", "P3", 2024, 21, "RIEGO", "21", "'tres'"),
                     AltaRegistro("D_OPC", "P4", 2024, 1, "RIEGO", "1", "'cuatro'")}));
    }

    QStringList Parcelas(BDatos &bd)
    {
        return FilasTexto(bd, "SELECT CODPARCELA, ANIO, TIPOPARC, DATO1, DATO3, DATO65, MARCA, MARCA2, CODPARCELA_old "
                              "FROM D_PARCELAS ORDER BY CODPARCELA, ANIO");
    }
    QStringList Operaciones(BDatos &bd)
    {
        return FilasTexto(bd, "SELECT CODPARCELA, CAMPAÑA, DIAJUL, TIPOMUESTREO, DATO1, CODPARCELA_old FROM D_OPC "
                              "ORDER BY CODPARCELA, CAMPAÑA, DIAJUL, DATO1");
    }
    QStringList Otros(BDatos &bd)
    {
        return FilasTexto(bd, "SELECT 'M', CODPARCELA, DIAJUL, DATO1, CODPARCELA_old FROM D_MUESTREOS UNION ALL "
                              "SELECT 'A', CODPARCELA, DIAJUL, DATOB2, CODPARCELA_old FROM D_ANALISIS UNION ALL "
                              "SELECT 'R', CODIGOPT, AÑOC, RECINTO, GRUPOCT FROM zRELPARCELAS_SIG3 ORDER BY 1, 2, 3, 4");
    }
    // What bd holds, also through a second connection on its file.
    QStringList Todo(BDatos &bd)
    {
        BDatos otra;
        EXPECT_EQ(otra.AbrirGrupo(bd.Ruta(), false), 1);
        const QStringList r = Parcelas(otra) + Operaciones(otra) + Otros(otra);
        EXPECT_EQ(r, Parcelas(bd) + Operaciones(bd) + Otros(bd));
        otra.Cerrar();
        return r;
    }

    BDatos origen, destino;
};

TEST_F(CopiaParcelas, ReemplazarSustituyeCadaParcelaCampaniaMarcadaEntera)
{
    Escenario();
    const ResultadoCopia r = ExportaParcelasMarcadas(origen, destino, -1);
    EXPECT_TRUE(r.Completa()) << qPrintable(r.Fallos.join('\n'));
    EXPECT_EQ(r.Parcelas, 3);
    EXPECT_EQ(Todo(destino),
              (QStringList{// the other campaign untouched; the marked ones as in the source, cycle and
                           // every column included, stamped with the olive's number
                           "P1|2023|PCC|Uno 2023|A|extra|0|0|7", "P1|2024|PCC|Uno origen|B|extra|-1|2|2",
                           "P2|2024|PCC|Dos|~|extra|-1|0|2", "P3|2024|PCC|Tres|T|extra|-1|0|2",
                           // five operations give way to the source's two; the orphan of P3 goes
                           "P1|2023|5|LABOREO|x|7", "P1|2024|10|LABOREO|origen|2", "P1|2024|30|RECOLEC|origen|2",
                           "P2|2024|15|SIEMBRA|dos|2", "P2|2024|15|SIEMBRA|dos bis|2",
                           "P3|2024|21|RIEGO|tres|2", "A|P1|12|pH|2", "M|P1|11|4.5|2", "R|23-010-P1|2024|02|2", "R|23-010-P2|2024|01|2"}));
    // The source is only read: its marks and rows stay.
    EXPECT_EQ(FilasTexto(origen, "SELECT CODPARCELA, ANIO, MARCA, CODPARCELA_old FROM D_PARCELAS ORDER BY 1, 2"),
              (QStringList{"P1|2023|0|7", "P1|2024|-1|7", "P2|2024|-1|7", "P3|2024|-1|7", "P4|2024|0|7"}));
}

TEST_F(CopiaParcelas, ActualizarConservaLoQueHayYSoloAnadeLoNuevo)
{
    Escenario();
    const ResultadoCopia r = ExportaParcelasMarcadas(origen, destino, 0);
    EXPECT_TRUE(r.Completa()) << qPrintable(r.Fallos.join('\n'));
    EXPECT_EQ(r.Repetidos, 1);
    const QStringList esperado{
        // P1 keeps its row, mark and cycle, and takes the non-blank data
        "P1|2023|PCC|Uno 2023|A|extra|0|0|7", "P1|2024|PCC|Uno origen|B|extra|0|0|2",
        "P2|2024|PCC|Dos|~|extra|-1|0|2", "P3|2024|PCC|Tres|T|extra|-1|0|2",
        // its five operations stay; of the source's two, day 10 is held already
        "P1|2023|5|LABOREO|x|7", "P1|2024|10|LABOREO|destino|7", "P1|2024|11|LABOREO|destino|7",
        "P1|2024|12|LABOREO|destino|7", "P1|2024|13|LABOREO|destino|7", "P1|2024|14|LABOREO|destino|7",
        "P1|2024|30|RECOLEC|origen|2", "P2|2024|15|SIEMBRA|dos|2", "P2|2024|15|SIEMBRA|dos bis|2",
        "P3|2024|21|RIEGO|tres|2", "A|P1|12|pH|2", "M|P1|10|1|7", "M|P1|11|4.5|2", "R|23-010-P1|2024|01|7", "R|23-010-P1|2024|02|2",
        "R|23-010-P2|2024|01|2"};
    EXPECT_EQ(Todo(destino), esperado);

    // A second run adds nothing.
    const ResultadoCopia otra = ExportaParcelasMarcadas(origen, destino, 0);
    EXPECT_TRUE(otra.Completa());
    EXPECT_EQ(otra.Registros, 0);
    EXPECT_EQ(otra.Repetidos, 9);
    EXPECT_EQ(Todo(destino), esperado);
}

TEST_F(CopiaParcelas, ActualizarSoloEscribeLosDatosQueNoEstanEnBlanco)
{
    struct Caso {
        const char *parcela, *fuente, *queda;
    } casos[] = {{"Q1", "Null", "A"}, {"Q2", "   ", "A"}, {"Q3", "B", "B"}, {"Q4", " B ", " B "}};
    for (const Caso &c : casos) {
        ASSERT_TRUE(EjecutaSentencias(destino, {AltaParcela(c.parcela, 2024, "Id", "A")}));
        ASSERT_TRUE(EjecutaSentencias(origen, {AltaParcela(c.parcela, 2024, "Id", c.fuente, true)}));
    }
    EXPECT_TRUE(ExportaParcelasMarcadas(origen, destino, 0).Completa());
    for (const Caso &c : casos)
        EXPECT_EQ(FilasTexto(destino, QStringLiteral("SELECT DATO3 FROM D_PARCELAS WHERE CODPARCELA = '%1'")
                                          .arg(c.parcela)),
                  QStringList{c.queda})
            << c.parcela;
}

// A parcel-campaign whose copy fails in the middle leaves the target's as
// it was; the others arrive.
TEST_F(CopiaParcelas, UnaParcelaQueFallaQuedaComoEstaba)
{
    Escenario();
    const QStringList antes = Todo(destino);
    ASSERT_TRUE(RehusaTipo(destino, "D_OPC", "RECOLEC"));
    const ResultadoCopia r = ExportaParcelasMarcadas(origen, destino, -1);
    ASSERT_EQ(r.Fallos.size(), 1);
    EXPECT_TRUE(r.Fallos[0].startsWith("Parcela 23-010-P1 (2024): ")) << qPrintable(r.Fallos[0]);
    EXPECT_EQ(r.Parcelas, 2);
    const QStringList despues = Todo(destino);
    for (const QString &fila : antes) {
        if (!fila.startsWith("P3") && !fila.contains("P3|")) {
            EXPECT_TRUE(despues.contains(fila)) << qPrintable(fila);
        }
    }
    EXPECT_TRUE(despues.contains("P2|2024|15|SIEMBRA|dos|2"));
    EXPECT_TRUE(despues.contains("P3|2024|21|RIEGO|tres|2"));
    EXPECT_FALSE(despues.contains("P1|2024|30|RECOLEC|origen|2"));
    EXPECT_FALSE(despues.contains("M|P1|11|4.5|2"));
}

// Into an empty target, a record of P1 that names P2 as its parcel is
// deleted again when P2 arrives whole, as it is in a target that held
// something; the others arrive. Listed parcels arrive marked either way.
TEST_F(CopiaParcelas, EnUnaBaseVaciaUnRegistroDeOtraParcelaSeBorraAlLlegarEsa)
{
    ASSERT_TRUE(EjecutaSentencias(
        origen, {AltaParcela("P1", 2024, "Uno", "A", true), AltaParcela("P2", 2024, "Dos", "B", true),
                 AltaRegistro("D_OPC", "P1", 2024, 10, "LABOREO", "10", "'uno'"),
                 AltaRegistro("D_OPC", "P1", 2024, 11, "LABOREO", "11", "'de dos'"),
                 AltaRegistro("D_OPC", "P2", 2024, 12, "LABOREO", "12", "'dos'"),
                 "UPDATE D_OPC SET CODPARCELA = 'P2' WHERE DATO1 = 'de dos'",
                 "UPDATE D_PARCELAS SET MARCA = False"}));
    const QStringList esperado{"P1|2024|10|LABOREO|uno|2", "P2|2024|12|LABOREO|dos|2"};
    const QList<ParcelaCampania> lista{{"23", "010", "P2", 2024}, {"23", "010", "P1", 2024}};
    for (const short reemplazar : {short(-1), short(0)}) {
        SCOPED_TRACE(reemplazar);
        destino.Ejecutar(QStringLiteral("DELETE FROM D_PARCELAS"));
        destino.Ejecutar(QStringLiteral("DELETE FROM D_OPC"));
        const ResultadoCopia r = ExportaParcelas(origen, destino, lista, reemplazar, SinProgreso());
        EXPECT_TRUE(r.Completa()) << qPrintable(r.Fallos.join('\n'));
        EXPECT_EQ(r.Parcelas, 2);
        EXPECT_EQ(Operaciones(destino), esperado);
        EXPECT_EQ(FilasTexto(destino, "SELECT CODPARCELA, MARCA FROM D_PARCELAS ORDER BY 1"),
                  (QStringList{"P1|-1", "P2|-1"}));
    }
}

// The progress of a copy the user stops before its parcel-campaign number
// en (counted from 0).
class Detiene : public Progreso
{
public:
    explicit Detiene(qint64 en) : m_en(en) {}
    bool Avanza(qint64 hecho, qint64 total) override { return hecho == total || hecho < m_en; }

private:
    qint64 m_en;
};

// Into an empty target the listed parcel-campaigns arrive as they do one by
// one, however the copy takes them: blank data leave the target's default,
// a number written as text goes in as the number, a record repeated in a
// source without the unique key comes in once, one that fails leaves only
// its own parcel-campaign out, and a copy stopped keeps those before.
TEST_F(CopiaParcelas, EnUnaBaseVaciaLleganComoUnaAUna)
{
    const QStringList fuente{AltaParcela("P1", 2024, "Uno", "   "), AltaParcela("P2", 2024, "Dos", "Null"),
                 AltaParcela("P3", 2024, "Tres", "tres"), AltaRegistro("D_OPC", "P1", 2024, 10, "LABOREO", "10", "'uno'"),
                 AltaRegistro("D_OPC", "P2", 2024, 30, "RECOLEC", "30", "'dos'"),
                 AltaRegistro("D_MUESTREOS", "P2", 2024, 11, "P", QString(), "4.5"),
                 AltaRegistro("D_OPC", "P3", 2024, 12, "RIEGO", "12", "'tres'"), AltaRecinto("P3", 2024, "01")};
    const QList<ParcelaCampania> lista{{"23", "010", "P3", 2024}, {"23", "010", "P1", 2024}, {"23", "010", "P2", 2024}};
    const QStringList parcelas{"P1|2024|PCC|Uno|~|extra|-1|0|2", "P2|2024|PCC|Dos|~|extra|-1|0|2",
                               "P3|2024|PCC|Tres|tres|extra|-1|0|2"};
    const QStringList operaciones{"P1|2024|10|LABOREO|uno|2", "P2|2024|30|RECOLEC|dos|2", "P3|2024|12|RIEGO|tres|2"};
    const QStringList otros{"M|P2|11|4.5|2", "R|23-010-P3|2024|01|2"};
    const struct {
        const char *caso;
        std::function<void()> prepara;
        qint64 detiene;
        QStringList parcelas, operaciones, otros, fallos;
        int registros, repetidos;
    } casos[] = {
        {"tal cual", [] {}, 9, parcelas, operaciones, otros, {}, 5, 0},
        {"número escrito como texto",
         [&] { sqlite3_exec(origen.Handle(), "UPDATE D_MUESTREOS SET DATO1 = '12,5'", nullptr, nullptr, nullptr); }, 9,
         parcelas, operaciones, {"M|P2|11|12.5|2", otros[1]}, {}, 5, 0},
        {"registro repetido",
         [&] {
             origen.Ejecutar(QStringLiteral("DROP INDEX Registro ON D_MUESTREOS"));
             origen.Ejecutar(AltaRegistro("D_MUESTREOS", "P2", 2024, 11, "P", QString(), "4.5"));
         },
         9, parcelas, operaciones, otros, {}, 5, 1},
        {"una que falla", [&] { ASSERT_TRUE(RehusaTipo(destino, "D_OPC", "RECOLEC")); }, 9, {parcelas[0], parcelas[2]},
         {operaciones[0], operaciones[2]}, {otros[1]}, {"Parcela 23-010-P2 (2024): "}, 3, 0},
        {"detenida", [] {}, 2, {parcelas[0], parcelas[1]}, {operaciones[0], operaciones[1]}, {otros[0]},
         {"Copia detenida: 1 parcelas-campaña sin copiar."}, 3, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        CierraSiAbierta(origen);
        CierraSiAbierta(destino);
        ASSERT_TRUE(BDOlivoVacia(origen, Ruta(QStringLiteral("origen-%1.mdb").arg(&c - casos))));
        ASSERT_TRUE(BDOlivoVacia(destino, Ruta(QStringLiteral("destino-%1.mdb").arg(&c - casos))));
        ASSERT_TRUE(EjecutaSentencias(origen, fuente));
        c.prepara();
        Detiene avance(c.detiene);
        const ResultadoCopia r = ExportaParcelas(origen, destino, lista, 0, avance);
        ASSERT_EQ(r.Fallos.size(), c.fallos.size()) << qPrintable(r.Fallos.join('\n'));
        for (qsizetype i = 0; i < c.fallos.size(); ++i)
            EXPECT_TRUE(r.Fallos[i].startsWith(c.fallos[i])) << qPrintable(r.Fallos[i]);
        EXPECT_EQ(r.Parcelas, c.parcelas.size());
        EXPECT_EQ(r.Registros, c.registros);
        EXPECT_EQ(r.Repetidos, c.repetidos);
        EXPECT_EQ(Parcelas(destino), c.parcelas);
        EXPECT_EQ(Operaciones(destino), c.operaciones);
        EXPECT_EQ(Otros(destino), c.otros);
        EXPECT_EQ(Integridad(destino), QStringLiteral("ok"));
    }
}

// The marked parcel-campaigns go in batches: when the last of a batch
// fails, those before it in the batch are copied again and stay.
TEST_F(CopiaParcelas, LaQueFallaAlFinalDeUnaTandaDejaLasDemas)
{
    QStringList sentencias;
    for (int i = 1; i <= 70; ++i) {
        const QString p = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
        sentencias << AltaParcela(p, 2024, p, "x", true)
                   << AltaRegistro("D_OPC", p, 2024, 10, i == 64 ? "RECOLEC" : "LABOREO", "10", "'" + p + "'");
    }
    ASSERT_TRUE(EjecutaSentencias(origen, sentencias));
    ASSERT_TRUE(RehusaTipo(destino, "D_OPC", "RECOLEC"));
    const ResultadoCopia r = ExportaParcelasMarcadas(origen, destino, 0);
    ASSERT_EQ(r.Fallos.size(), 1);
    EXPECT_TRUE(r.Fallos[0].startsWith("Parcela 23-010-P64 (2024): ")) << qPrintable(r.Fallos[0]);
    EXPECT_EQ(r.Parcelas, 69);
    EXPECT_EQ(r.Registros, 69);
    const QStringList ops = Operaciones(destino);
    EXPECT_EQ(ops.size(), 69);
    EXPECT_TRUE(ops.contains("P01|2024|10|LABOREO|P01|2"));
    EXPECT_TRUE(ops.contains("P63|2024|10|LABOREO|P63|2"));
    EXPECT_TRUE(ops.contains("P65|2024|10|LABOREO|P65|2"));
    EXPECT_EQ(FilasTexto(destino, "SELECT COUNT(*) FROM D_PARCELAS WHERE CODPARCELA = 'P64'"), QStringList{"0"});
}

TEST_F(CopiaParcelas, SinParcelasMarcadasNoSeCopiaNada)
{
    ASSERT_TRUE(EjecutaSentencias(origen, {AltaParcela("P1", 2024, "Uno", "A"),
                                           AltaRegistro("D_OPC", "P1", 2024, 10, "LABOREO", "10", "'x'")}));
    const ResultadoCopia r = ExportaParcelasMarcadas(origen, destino, -1);
    EXPECT_EQ(r.Fallos, QStringList{"No hay un registro activo."});
    EXPECT_EQ(Todo(destino), QStringList());
}

// Samplings and analyses have unique keys: in the shipped empty database,
// and added to an older one that lacks them. Operations keep none: several
// of a type may share a day and a key.
TEST_F(CopiaParcelas, LosRegistrosTienenClaveUnica)
{
    const auto repetido = [](BDatos &bd, const QString &sql) {
        bd.Ejecutar(sql);
        try {
            bd.Ejecutar(sql);
        } catch (const ErrorBD &e) {
            return e.Number() == ErrorBD::ClaveDuplicada;
        }
        return false;
    };
    const QString tablas[] = {AltaRegistro("D_MUESTREOS", "P1", 2024, 10, "P"),
                              AltaRegistro("D_ANALISIS", "P1", 2024, 10, "S", "01/01/2024 10:00:00")};
    for (const QString &sql : tablas)
        EXPECT_TRUE(repetido(destino, sql)) << qPrintable(sql);
    // A second analysis of the day is another record; so is a second
    // operation, key and all.
    EXPECT_NO_THROW(destino.Ejecutar(AltaRegistro("D_ANALISIS", "P1", 2024, 10, "S", "01/01/2024 11:00:00")));
    EXPECT_FALSE(repetido(destino, AltaRegistro("D_OPC", "P1", 2024, 10, "LABOREO", "10")));

    // An older database: the keys are made, unless its rows break them.
    for (const char *t : {"D_MUESTREOS", "D_ANALISIS"})
        origen.Ejecutar(QStringLiteral("DROP INDEX Registro ON ") + t);
    origen.Ejecutar(tablas[0]);
    origen.Ejecutar(tablas[0]);
    IndexaTiposOperacion(origen);
    EXPECT_FALSE(repetido(origen, tablas[0]));
    EXPECT_TRUE(repetido(origen, tablas[1]));
}

// The received file is never written: the import works on a copy of it.
TEST_F(CopiaParcelas, LaBaseRecibidaNoCambia)
{
    Escenario();
    const QString ruta = origen.Ruta();
    origen.Cerrar();
    const QString huella = Huella(ruta);
    ASSERT_FALSE(huella.isEmpty());
    {
        OrigenImportacion fuente;
        ASSERT_EQ(fuente.Abre(ruta), 1);
        QList<ParcelaImportable> lista;
        QString error;
        ASSERT_TRUE(LeeParcelasImport(fuente.BD(), lista, error)) << qPrintable(error);
        ASSERT_EQ(lista.size(), 5);
        EXPECT_EQ(lista[1].Texto, "Jaén Bailén:  23 010 P1 - Uno origen - 2024");
        OpcionesImport opciones;
        opciones.Reemplazar = -1;
        opciones.Listas = true;
        opciones.AgendaExplotaciones = true;
        EXPECT_EQ(ImportaDatos(fuente.BD(), destino, {lista[1], lista[3]}, opciones, SinProgreso()), QStringList());
        EXPECT_EQ(Huella(ruta), huella);
    }
    EXPECT_EQ(Huella(ruta), huella);
    EXPECT_EQ(FilasTexto(destino, "SELECT CODPARCELA, ANIO FROM D_PARCELAS ORDER BY 1, 2"),
              (QStringList{"P1|2023", "P1|2024", "P3|2024"}));
}

// ---- Killed in the middle

// The child: copies the parcels of two sources in turn into the target,
// until it is killed.
TEST_F(CopiaParcelas, HijoQueCopiaSinFin)
{
    const QString a = qEnvironmentVariable("PARVEL_HIJO_A"), b = qEnvironmentVariable("PARVEL_HIJO_B"),
                  d = qEnvironmentVariable("PARVEL_HIJO_DESTINO");
    if (d.isEmpty())
        GTEST_SKIP() << "sólo como proceso hijo";
    BDatos fa, fb, dd;
    ASSERT_EQ(fa.AbrirGrupo(a, false), 1);
    ASSERT_EQ(fb.AbrirGrupo(b, false), 1);
    ASSERT_EQ(dd.AbrirGrupo(d, false), 1);
    for (int vuelta = 0;; ++vuelta) {
        ExportaParcelasMarcadas(vuelta % 2 ? fb : fa, dd, -1);
        if (vuelta == 0) {
            printf("listo\n");
            fflush(stdout);
        }
    }
}

TEST_F(CopiaParcelas, MatadaEnMedioNoDejaParcelasAMedias)
{
    // Source A gives each parcel the identification "A" and operations on
    // days 1 to 3; source B "B" and days 4 and 5.
    BDatos b;
    ASSERT_TRUE(BDOlivoVacia(b, Ruta(QStringLiteral("b.mdb"))));
    for (int p = 1; p <= 20; ++p) {
        const QString parcela = QStringLiteral("K%1").arg(p);
        QStringList sa{AltaParcela(parcela, 2024, "A", "A", true)}, sb{AltaParcela(parcela, 2024, "B", "B", true)};
        for (int dia = 1; dia <= 3; ++dia)
            sa << AltaRegistro("D_OPC", parcela, 2024, dia, "LABOREO", QString::number(dia), "'A'");
        for (int dia = 4; dia <= 5; ++dia)
            sb << AltaRegistro("D_OPC", parcela, 2024, dia, "LABOREO", QString::number(dia), "'B'");
        ASSERT_TRUE(EjecutaSentencias(origen, sa));
        ASSERT_TRUE(EjecutaSentencias(b, sb));
    }
    const QString rutaDestino = destino.Ruta();
    origen.Cerrar();
    b.Cerrar();
    destino.Cerrar();
    for (int vez = 0; vez < 4; ++vez) {
        QProcess hijo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PARVEL_HIJO_A", Ruta("origen.mdb"));
        env.insert("PARVEL_HIJO_B", Ruta("b.mdb"));
        env.insert("PARVEL_HIJO_DESTINO", rutaDestino);
        hijo.setProcessEnvironment(env);
        hijo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=CopiaParcelas.HijoQueCopiaSinFin")});
        ASSERT_TRUE(hijo.waitForStarted(5000));
        ASSERT_TRUE(hijo.waitForReadyRead(20000)) << "el hijo no empezó";
        QThread::msleep(QRandomGenerator::global()->bounded(5, 200));
        hijo.kill();
        hijo.waitForFinished(5000);

        BDatos d;
        ASSERT_EQ(d.AbrirGrupo(rutaDestino, false), 1);
        EXPECT_EQ(Integridad(d), "ok");
        // Each parcel wholly from one source or the other.
        EXPECT_EQ(FilasTexto(d, "SELECT p.CODPARCELA FROM D_PARCELAS p WHERE (SELECT Count(*) FROM D_OPC o "
                                "WHERE o.CODIGOPT = p.CODIGOPT AND o.DATO1 = p.DATO1) <> IIf(p.DATO1 = 'A', 3, 2) "
                                "OR (SELECT Count(*) FROM D_OPC o WHERE o.CODIGOPT = p.CODIGOPT) <> "
                                "IIf(p.DATO1 = 'A', 3, 2)"),
                  QStringList());
        EXPECT_EQ(FilasTexto(d, "SELECT Count(*) FROM D_OPC o WHERE NOT EXISTS (SELECT 1 FROM D_PARCELAS p WHERE "
                                "p.CODIGOPT = o.CODIGOPT)"),
                  QStringList{"0"});
        d.Cerrar();
    }
}

} // namespace

// ---- Another program writing

namespace {

// Another program holding the write lock of a database file for ms
// milliseconds (for good while the test runs when ms < 0).
class EscrituraAjena
{
public:
    EscrituraAjena(const QString &ruta, int ms)
    {
        m_hilo = std::thread([this, ruta, ms] {
            sqlite3 *db = nullptr;
            sqlite3_open(ruta.toUtf8().constData(), &db);
            JetFunciones::RegistraColacion(db);
            const bool tomado = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
            {
                std::lock_guard<std::mutex> l(m_m);
                m_listo = true;
                m_tomado = tomado;
            }
            m_cv.notify_all();
            std::unique_lock<std::mutex> l(m_m);
            if (ms >= 0)
                m_cv.wait_for(l, std::chrono::milliseconds(ms), [this] { return m_fin; });
            else
                m_cv.wait(l, [this] { return m_fin; });
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
        std::unique_lock<std::mutex> l(m_m);
        m_cv.wait(l, [this] { return m_listo; });
    }
    ~EscrituraAjena()
    {
        {
            std::lock_guard<std::mutex> l(m_m);
            m_fin = true;
        }
        m_cv.notify_all();
        m_hilo.join();
    }
    bool Tomado() const { return m_tomado; }

private:
    std::thread m_hilo;
    std::mutex m_m;
    std::condition_variable m_cv;
    bool m_listo = false, m_tomado = false, m_fin = false;
};

} // namespace

// While another program writes the parcel database, the import and the
// export wait a short while, as any first write does: a write that ends in
// time lets them run; one that goes on is told as the file in use, with
// nothing done.
TEST_F(CopiaParcelas, EsperaAOtroProgramaQueEscribeYDiceQueElFicheroEstaEnUso)
{
    Escenario();
    const QString enUso = TextoFicheroEnUso(destino.Ruta());
    EXPECT_TRUE(enUso.contains(QStringLiteral("está en uso"))) << qPrintable(enUso);
    const QString ruta = origen.Ruta();
    origen.Cerrar();
    OrigenImportacion fuente;
    ASSERT_EQ(fuente.Abre(ruta), 1);
    QList<ParcelaImportable> lista;
    QString error;
    ASSERT_TRUE(LeeParcelasImport(fuente.BD(), lista, error)) << qPrintable(error);
    OpcionesImport opciones;
    opciones.Reemplazar = -1;
    struct Caso {
        int ms;
        bool hecha;
    } casos[] = {{400, true}, {-1, false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ms);
        const QStringList antes = FilasTexto(destino, "SELECT * FROM D_PARCELAS ORDER BY CODPARCELA, ANIO");
        QElapsedTimer t;
        QStringList fallos;
        {
            EscrituraAjena otro(destino.Ruta(), c.ms);
            ASSERT_TRUE(otro.Tomado());
            t.start();
            fallos = ImportaDatos(fuente.BD(), destino, {lista[1]}, opciones, SinProgreso());
        }
        if (c.hecha) {
            EXPECT_EQ(fallos, QStringList());
            EXPECT_GE(t.elapsed(), 300);
        } else {
            EXPECT_EQ(fallos, QStringList{enUso});
            EXPECT_GE(t.elapsed(), 1500);
            EXPECT_EQ(FilasTexto(destino, "SELECT * FROM D_PARCELAS ORDER BY CODPARCELA, ANIO"), antes);
        }
    }

    // The export from the same database.
    const QList<clParametros> sel = SeleccionBailen({QStringLiteral("P1")});
    const QString plantilla = QDir(CarpetaProgramaConstruida()).filePath(QStringLiteral("PVLOlivo4.MDB"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ms);
        const QString salida = QFileInfo(destino.Ruta()).absolutePath() + QStringLiteral("/exp%1.MDB").arg(c.ms + 1);
        QElapsedTimer t;
        ResultadoExport r;
        {
            EscrituraAjena otro(destino.Ruta(), c.ms);
            ASSERT_TRUE(otro.Tomado());
            t.start();
            r = ExportaBDIntercambio(destino, sel, 2024, plantilla, salida, OpcionesExport(), SinProgreso());
        }
        EXPECT_EQ(r.Hecha, c.hecha) << qPrintable(r.Error);
        EXPECT_EQ(QFileInfo::exists(salida), c.hecha);
        if (!c.hecha) {
            EXPECT_EQ(r.Error, enUso);
            EXPECT_GE(t.elapsed(), 1500);
        }
    }
}
