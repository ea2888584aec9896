// The copy of an operation or a treatment to other parcels of the campaign,
// on the olive example: the parcels a datum finds, the order number of a
// copy into a parcel that uses it, the replacement of a treatment of the
// same day (also in a campaign that spans two years), and a parcel whose
// write fails.

#include "treatments/copiaficha.h"

#include "bdprueba_comun.h"
#include "cultivoprueba.h"
#include "matanza.h"
#include "vfsfallos.h"

#include "model/registrosdia.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

const QString Origen = QStringLiteral("23-050-003-00047-01-00");
const QString Destino = QStringLiteral("23-050-003-00054-01-00");

// Cuts the key at its hyphens: the first piece is the province, the second the municipality, and
// the rest is joined again, so "23-050-003-00054-01-00" gives "23", "050" and "003-00054-01-00".
// The key needs at least two pieces, because p[0] and p[1] are read unchecked. The fourth member
// stays empty.
ParcelaCopia Parcela(const QString &clave)
{
    const QStringList p = clave.split(QLatin1Char('-'));
    return {p[0], p[1], p.mid(2).join(QLatin1Char('-')), QString()};
}

class CopiaParcelas : public EntornoCultivo
{
protected:
    // The base environment comes first, because the crop is opened in it. The fertiliser row is an
    // INSERT fed by a SELECT on the source's TRATFA0 rows of order 1, so it takes over their day
    // and campaign columns as they are. Its order goes in DATO12 and DATO1 is left unset, whereas
    // treatment rows carry their order in DATO1.
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"));
        Mensajes::InstalaGuion();
        // A foliar fertiliser goes with order 1 of the source parcel.
        EnParcelas({QStringLiteral(
            "INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CODPARCELA_old, CAMPAÑA, ANIO, "
            "DIAJUL, DIAJES, DIAJUT, DIAORD, DIAOR2, TIPOMUESTREO, DATOCLAVE, DATO3, DATO4, DATO12) SELECT CODIGOPT, "
            "CODPROVINCIA, CODTERMINO, CODPARCELA, CODPARCELA_old, CAMPAÑA, ANIO, DIAJUL, DIAJES, DIAJUT, DIAORD, "
            "DIAOR2, 'FERTILI', '1Foliar Zn', 'Foliar Zn', 'Microelementos', '1' FROM D_OPC WHERE CODIGOPT = '")
            + Origen + "' AND TIPOMUESTREO = 'TRATFA0' AND DATO1 = '1'"});
    }
    // Undoes SetUp in reverse order, with the base environment last.
    void TearDown() override
    {
        Mensajes::QuitaGuion();
        EntornoCultivo::TearDown();
    }

    // The rows of a treatment of the source parcel, as the applications
    // sheet holds them.
    Recordset Tratamiento(short anio, short dia, const QString &orden)
    {
        Recordset rs;
        const ParcelaCopia o = Parcela(Origen);
        // The pattern takes the head and the product rows but not the FERTILI one, so CopiaFicha
        // has to find the fertiliser of the order by itself. The year is the calendar year of the
        // day, not the campaign. The check is an EXPECT because a fatal ASSERT cannot stand in a
        // function that returns a value.
        EXPECT_GT(AbreOPCsDia(bd, rs, o.CodProvincia, o.CodTermino, anio, o.CodParcela, QStringLiteral("TRAT*"), dia,
                              orden),
                  0);
        return rs;
    }
    // Hides the base class's Filas, which is why that one is called by its full name. The
    // condition is pasted into the SQL as it comes, and the fixed order makes the lists
    // comparable. The three code columns are read besides CODIGOPT, so a copy that changed the key
    // but kept the source's codes would show.
    QStringList Filas(const QString &clave, const QString &donde)
    {
        return EntornoCultivo::Filas(QStringLiteral("SELECT TIPOMUESTREO, DATOCLAVE, DATO1, DATO12, DATO13, DATO14, "
                                                    "CODPROVINCIA, CODTERMINO, CODPARCELA FROM D_OPC WHERE CODIGOPT = '")
                                     + clave + QStringLiteral("' AND ") + donde
                                     + QStringLiteral(" ORDER BY TIPOMUESTREO, DATOCLAVE"));
    }
    // Runs the statement on the connection's own sqlite3 handle, so it is written in SQLite's SQL,
    // as a trigger must be. A failed ASSERT leaves this helper, not the test that called it.
    void Sqlite(const QString &sql)
    {
        char *error = nullptr;
        ASSERT_EQ(sqlite3_exec(bd.Handle(), sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
    }
};

} // namespace

TEST_F(CopiaParcelas, ParcelasDeUnDatoEnLaCampania)
{
    // The quote is doubled for SQL, while the search below passes the value with a single one.
    // Just the 2023 row gets the name, so the same search in 2024, or with -1 as the year, must
    // find nothing.
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET DATO8 = 'O''Neill, Ana' WHERE CODIGOPT = '") + Destino
                    + QStringLiteral("' AND ANIO = 2023"),
                QStringLiteral("UPDATE D_PARCELAS SET CODTERMINO = '-50' WHERE CODIGOPT = "
                               "'23-050-004-00082-01-00'")});
    struct Caso {
        const char *columna, *valor;
        short anio;
        QStringList claves;
    };
    const QList<Caso> casos = {
        {"DATO8", "O'Neill, Ana", 2023, {Destino}},  // a quote is part of the value
        {"DATO8", "O'Neill, Ana", 2024, {}},
        {"DATO8", "O'Neill, Ana", -1, {}},
        {"DATO1", "Parcela Jaén 6", 2023, {}},      // its municipality code begins with "-"
        {"DATO1", "Parcela Jaén 5", 2024, {QStringLiteral("23-050-004-00075-01-00")}},
    };
    for (const Caso &c : casos) {
        QStringList claves;
        for (const ParcelaCopia &p : ParcelasCriterio(bd, QString::fromUtf8(c.columna), QString::fromUtf8(c.valor), c.anio))
            claves << p.Clave();
        EXPECT_EQ(claves, c.claves) << c.columna << " " << c.valor << " " << c.anio;
    }
    const std::vector<ParcelaCopia> p = ParcelasCriterio(bd, QStringLiteral("DATO8"), QStringLiteral("O'Neill, Ana"), 2023);
    // Fatal on purpose: with an empty result, reading p[0] would be undefined.
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Texto, QStringLiteral("Jaén Jaén 003-00054-01-00 Parcela Jaén 2")) << p[0].Texto.toStdString();
    // A column the parcel table lacks goes into no query.
    EXPECT_THROW(ParcelasCriterio(bd, QStringLiteral("DATO1 OR 1=1 --"), QString(), 2023), ErrorBD);
}

TEST_F(CopiaParcelas, CandidatosDeNumeroDeOrden)
{
    struct Caso {
        short modo;
        int i;
        const char *esperado;
    };
    // Mode 1 ignores the order given and returns i itself. Mode 2 adds a hyphen and the character
    // of code 64 + i: 1 gives 65, "A"; 26 gives 90, "Z"; 27 gives 91, "["; 64 gives 128, which is
    // "€" in Windows-1252. From 65 on the list is at its end and the result is empty, as it is in
    // mode 3, which asks for the number instead.
    for (const Caso &c : {Caso{1, 1, "1"}, Caso{1, 99, "99"}, Caso{2, 1, "5-A"}, Caso{2, 26, "5-Z"},
                          Caso{2, 27, "5-["}, Caso{2, 64, "5-€"}, Caso{2, 65, ""}, Caso{3, 1, ""}})
        EXPECT_EQ(CandidatoOrden(c.modo, QStringLiteral("5"), c.i), QString::fromUtf8(c.esperado))
            << c.modo << " " << c.i;
}

// The target uses orders 1, 2 and 3 on other days: the copy of order 1 gets
// a number it does not use, with keys and fertiliser rows of that number.
TEST_F(CopiaParcelas, OrdenRepetidaSegunElModo)
{
    struct Caso {
        short modo;
        QStringList respuestas;
        QString orden;  // "" nothing written
        int preguntas;
    };
    // With 1, 2 and 3 taken, mode 1 reaches 4, and mode 2 finds "1-A" at its first try. In mode 3
    // the answer "2" is taken too, so the question comes again and "9" is accepted. An empty
    // answer gives the copy up after one question.
    const QList<Caso> casos = {
        {1, {}, QStringLiteral("4"), 0},
        {2, {}, QStringLiteral("1-A"), 0},
        {3, {QStringLiteral("2"), QStringLiteral("9")}, QStringLiteral("9"), 2},
        {3, {QString()}, QString(), 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.modo);
        // Clears the copy made by the previous mode. Left in place, it would add its own number to
        // those in use, and its rows would mix with the ones compared below.
        EnParcelas({QStringLiteral("DELETE FROM D_OPC WHERE CODIGOPT = '") + Destino
                    + QStringLiteral("' AND DIAJUL = 102")});
        Recordset rs = Tratamiento(2023, 102, QStringLiteral("1"));
        // The order of calls in these tests: build the copy on the open rows, set its mode and
        // callbacks, call Prepara once, then CopiaEnParcela for each target.
        CopiaFicha copia(bd, true, 2023, rs);
        copia.ModoOrden = c.modo;
        QStringList textos, defectos;
        // A copy of the list, because takeFirst empties it and the case is const. Once the answers
        // run out the callback returns an empty string, which ends the questions, so one question
        // too many shows up as a wrong count and not as an endless loop.
        QStringList respuestas = c.respuestas;
        copia.PreguntaOrden = [&](const QString &texto, const QString &defecto) {
            textos << texto;
            defectos << defecto;
            return respuestas.isEmpty() ? QString() : respuestas.takeFirst();
        };
        copia.Prepara();
        QString error;
        const auto r = copia.CopiaEnParcela(Parcela(Destino), error);
        EXPECT_EQ(textos.size(), c.preguntas);
        const QStringList filas = Filas(Destino, QStringLiteral("DIAJUL = 102"));
        if (c.orden.isEmpty()) {
            EXPECT_EQ(r, CopiaFicha::Resultado::Omitida);
            EXPECT_EQ(filas, QStringList());
            continue;
        }
        EXPECT_EQ(r, CopiaFicha::Resultado::Copiada) << error.toStdString();
        const QString n = c.orden;
        // The key of each row begins with the new order, and the head's key is the order twice:
        // for 4 the keys are "4Foliar Zn", "44" and "4Cobre (compuestos de)". The fertiliser
        // repeats the number in DATO12 and the treatment rows in DATO1, so both columns must
        // change together with the key.
        EXPECT_EQ(filas, (QStringList{
                             "FERTILI|" + n + "Foliar Zn||" + n + "|||23|050|003-00054-01-00",
                             "TRATFA0|" + n + n + "|" + n + "|~|1,94|100|23|050|003-00054-01-00",
                             "TRATFP2|" + n + "Cobre (compuestos de)|" + n + "|~|~|Buena|23|050|003-00054-01-00",
                         }));
        if (c.modo == 3) {
            EXPECT_TRUE(textos[0].startsWith(QStringLiteral("Nº orden repetido al intentar pegar la Aplicación en la "
                                                            "Parcela:\r\r")
                                             + Destino + QStringLiteral(" Parcela Jaén 2\r\r")));
            EXPECT_TRUE(textos[0].contains(QStringLiteral("(usadas en esta parcela: 1, 2, 3)")));
            // The first question offers no default; the second offers the number just refused.
            EXPECT_EQ(defectos, (QStringList{QString(), QStringLiteral("2")}));
        }
    }
}

// A treatment of the same day and order is replaced only when the user
// says so; in a campaign that began the year before, the replaced rows are
// those of that campaign's day, so none is left twice.
TEST_F(CopiaParcelas, SustituyeElTratamientoDelMismoDiaSiSeAcepta)
{
    // Writes order 7 on day 319 of 2022 within campaign 2023: a head, a product and a fertiliser.
    // The date columns must agree with each other: DIAJES is 2022 * 1000 + 319, and 44880 is the
    // serial day number of 15/11/2022, the date the question shows. The substance is part of the
    // product and fertiliser keys, so rows of the two parcels can be told apart.
    auto trata = [&](const QString &clave, const QString &materia) {
        const ParcelaCopia p = Parcela(clave);
        const QString comunes = QStringLiteral("'") + clave + "', '" + p.CodProvincia + "', '" + p.CodTermino + "', '"
                                + p.CodParcela + "', 2, 2023, 2022, 319, 2022319, 44880, 50, 50, ";
        const QString columnas = QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, "
                                                "CODPARCELA_old, CAMPAÑA, ANIO, DIAJUL, DIAJES, DIAJUT, DIAORD, DIAOR2, "
                                                "TIPOMUESTREO, DATOCLAVE, DATO1, DATO3, DATO4, DATO12) VALUES (");
        EnParcelas({columnas + comunes + "'TRATFA0', '77', '7', NULL, NULL, NULL)",
                    columnas + comunes + "'TRATFP1', '7" + materia + "', '7', NULL, '" + materia + "', NULL)",
                    columnas + comunes + "'FERTILI', '7Foliar " + materia + "', NULL, 'Foliar " + materia
                        + "', NULL, '7')"});
    };
    trata(Origen, QStringLiteral("Cobre"));
    trata(Destino, QStringLiteral("Azufre"));
    // Campaign and calendar day differ in year, so a search for the day under 2023 would miss
    // these rows.
    const QString dia = QStringLiteral("CAMPAÑA = 2023 AND DIAJES = 2022319");
    const QStringList antes = Filas(Destino, dia);
    // Declined with the parcel's name, declined without one (no blank is
    // left for it), then accepted.
    const struct {
        bool acepta;
        const char *nombre;
    } pasos[] = {{false, "Parcela Jaén 2"}, {false, nullptr}, {true, "Parcela Jaén 2"}};
    for (const auto &paso : pasos) {
        const bool acepta = paso.acepta;
        // A null name becomes an SQL NULL, not an empty text. The change applies to the parcel's
        // rows of every year, so it does not matter which of them the question takes the name
        // from.
        EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET DATO1 = ")
                    + (paso.nombre ? QStringLiteral("'%1'").arg(QString::fromUtf8(paso.nombre)) : QStringLiteral("NULL"))
                    + QStringLiteral(" WHERE CODIGOPT = '") + Destino + QLatin1Char('\'')});
        // Opened by the calendar year, 2022, while CopiaFicha below gets the campaign, 2023.
        Recordset rs = Tratamiento(2022, 319, QStringLiteral("7"));
        CopiaFicha copia(bd, true, 2023, rs);
        QStringList preguntas;
        copia.ConfirmaSustitucion = [&](const QString &texto) {
            preguntas << texto;
            return acepta;
        };
        // With this off, DATO13 and DATO14 of the copied head stay unset as in the source, which
        // the final list shows as "~".
        copia.RellenaSuperficie = false;
        copia.Prepara();
        QString error;
        EXPECT_EQ(copia.CopiaEnParcela(Parcela(Destino), error),
                  acepta ? CopiaFicha::Resultado::Copiada : CopiaFicha::Resultado::Omitida);
        ASSERT_EQ(preguntas.size(), 1);
        EXPECT_EQ(preguntas[0], QStringLiteral("La parcela ") + Destino
                                    + (paso.nombre ? QLatin1Char(' ') + QString::fromUtf8(paso.nombre) : QString())
                                    + QStringLiteral(" ya tiene la aplicación nº 7 del 15/11/2022.\r¿Desea "
                                                     "sustituirla por la copia?"));
        // A refusal leaves the target's sulphur rows whole, and the last pass depends on that: it
        // still needs a treatment to replace.
        if (!acepta) {
            EXPECT_EQ(Filas(Destino, dia), antes);
        }
    }
    // The source's treatment with its own number: no row of the one replaced
    // is left.
    EXPECT_EQ(Filas(Destino, dia), (QStringList{"FERTILI|7Foliar Cobre||7|||23|050|003-00054-01-00",
                                                "TRATFA0|77|7|~|~|~|23|050|003-00054-01-00",
                                                "TRATFP1|7Cobre|7|~|~|~|23|050|003-00054-01-00"}));
}

// A parcel whose rows the database refuses keeps what it had, and the
// failure comes back with the engine's text; the next parcel is copied.
TEST_F(CopiaParcelas, UnaParcelaQueFallaQuedaSinCambios)
{
    // Refuses just the product row of this one target. The rows of the old treatment, and any row
    // of the copy written before the refusal, must therefore come back for the target to match its
    // earlier state.
    Sqlite(QStringLiteral("CREATE TRIGGER rechaza BEFORE INSERT ON D_OPC WHEN NEW.CODIGOPT = '") + Destino
           + QStringLiteral("' AND NEW.TIPOMUESTREO = 'TRATFP2' BEGIN SELECT RAISE(ABORT, 'fila rechazada'); END"));
    const QString otra = QStringLiteral("23-050-003-00061-01-00");
    // Moves order 1 of both targets to the source's day, so that each copy meets a treatment to
    // replace. DIAJUL and DIAJES move together, since 2023102 is the year followed by the day.
    EnParcelas({QStringLiteral("UPDATE D_OPC SET DIAJUL = 102, DIAJES = 2023102 WHERE CODIGOPT IN ('") + Destino
                + "', '" + otra + QStringLiteral("') AND CAMPAÑA = 2023 AND DATO1 = '1'")});
    const QStringList antes = Filas(Destino, QStringLiteral("DIAJUL = 102"));
    ASSERT_EQ(antes.size(), 2);
    Recordset rs = Tratamiento(2023, 102, QStringLiteral("1"));
    CopiaFicha copia(bd, true, 2023, rs);
    copia.ConfirmaSustitucion = [](const QString &) { return true; };
    copia.Prepara();
    QString error;
    EXPECT_EQ(copia.CopiaEnParcela(Parcela(Destino), error), CopiaFicha::Resultado::Fallida);
    // The trigger's own words do not come through: the refusal is reported with the general text
    // for a broken validation rule.
    EXPECT_EQ(error, QStringLiteral("Uno o más valores no cumplen las reglas de validación de la tabla."));
    EXPECT_EQ(Filas(Destino, QStringLiteral("DIAJUL = 102")), antes);
    // The same object goes on after a failure, so the failed parcel must leave neither an open
    // transaction nor half-changed state behind. Three rows, and not five, show that the two old
    // ones were replaced.
    EXPECT_EQ(copia.CopiaEnParcela(Parcela(otra), error), CopiaFicha::Resultado::Copiada);
    EXPECT_EQ(Filas(otra, QStringLiteral("DIAJUL = 102")).size(), 3);
}

// A disk fault at each call of the copy of a treatment with its products and
// fertiliser to two parcels, the first replacing its own of that day: each
// parcel gets the whole copy, or keeps what it had and the failure comes
// back with the disk's reason. The source keeps its rows.
TEST_F(CopiaParcelas, UnFalloDeDiscoDejaCadaParcelaEnteraOComoEstaba)
{
    const QString otra = QStringLiteral("23-050-003-00061-01-00");
    EnParcelas({QStringLiteral("UPDATE D_OPC SET DIAJUL = 102, DIAJES = 2023102 WHERE CODIGOPT IN ('") + Destino
                + "', '" + otra + QStringLiteral("') AND CAMPAÑA = 2023 AND DATO1 = '1'")});
    const QString dia = QStringLiteral("DIAJUL = 102");
    const QStringList origen = Filas(Origen, QStringLiteral("CAMPAÑA = 2023"));
    const QStringList antes[] = {Filas(Destino, dia), Filas(otra, dia)};
    ASSERT_EQ(antes[0].size(), 2);
    const QString ruta = RutaParcelas();
    const QString guardada = Ruta(QStringLiteral("antes.mdb"));
    // The database is closed before the file is duplicated, so that the duplicate is a complete
    // starting point for every round.
    CierraSiAbierta(bd);
    ASSERT_TRUE(QFile::copy(ruta, guardada));
    std::unique_ptr<Recordset> rs;
    std::unique_ptr<CopiaFicha> copia;
    CopiaFicha::Resultado hecho[2];
    QString error[2];
    int fallidos = 0;
    // The first function puts the database back and prepares the copy, the second runs the two
    // copies, and the third checks what round n left behind. Results and texts live outside them
    // because the second fills them and the third reads them.
    const int llamadas = VfsFallos::RecorreFallos(
        [&] {
            // The copy was built on *rs, so it goes first, and both go before the file beneath
            // them is put back.
            copia.reset();
            rs.reset();
            ASSERT_TRUE(ReabreCopia(bd, guardada, ruta));
            rs = std::make_unique<Recordset>(Tratamiento(2023, 102, QStringLiteral("1")));
            copia = std::make_unique<CopiaFicha>(bd, true, 2023, *rs);
            copia->ConfirmaSustitucion = [](const QString &) { return true; };
            copia->Prepara();
        },
        [&] {
            const QString destinos[] = {Destino, otra};
            for (int i = 0; i < 2; ++i)
                hecho[i] = copia->CopiaEnParcela(Parcela(destinos[i]), error[i]);
        },
        [&](int n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
            EXPECT_EQ(Filas(Origen, QStringLiteral("CAMPAÑA = 2023")), origen);
            const QString destinos[] = {Destino, otra};
            for (int i = 0; i < 2; ++i) {
                const QStringList ahora = Filas(destinos[i], dia);
                // A finished copy has three rows with a single fertiliser among them: more would
                // mean that the old treatment stayed, fewer that the copy was cut short.
                if (hecho[i] == CopiaFicha::Resultado::Copiada) {
                    EXPECT_EQ(ahora.size(), 3) << i;
                    EXPECT_EQ(ahora.filter(QStringLiteral("FERTILI")).size(), 1) << i;
                } else {
                    // Counted so that the end of the test can require at least one failed copy.
                    // Without it, the test would also pass if no fault ever reached the copy.
                    ++fallidos;
                    EXPECT_EQ(hecho[i], CopiaFicha::Resultado::Fallida) << i;
                    EXPECT_EQ(ahora, antes[i]) << i;
                    EXPECT_TRUE(error[i].contains(QStringLiteral("disco"))) << qPrintable(error[i]);
                }
            }
        });
    // Released in the same order as in each round, before the fixture closes down.
    copia.reset();
    rs.reset();
    EXPECT_GT(llamadas, 1);
    EXPECT_GT(fallidos, 0);
}

TEST_F(CopiaParcelas, SinNumeroDeOrdenLibreNoSeCopia)
{
    QStringList sentencias;
    // With the 1, 2 and 3 the target already uses, these rows take up every number to 99. They lie
    // on another day, so the search for a free number has to look beyond the day of the copy. No
    // ModoOrden is set: the default is the one that tries plain numbers.
    for (int i = 4; i <= 99; ++i)
        sentencias << QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CAMPAÑA, DIAJES, TIPOMUESTREO, DATO1) VALUES ('")
                          + Destino + QStringLiteral("', 2023, 2023300, 'TRATFA0', '%1')").arg(i);
    EnParcelas(sentencias);
    Recordset rs = Tratamiento(2023, 102, QStringLiteral("1"));
    CopiaFicha copia(bd, true, 2023, rs);
    copia.Prepara();
    QString error;
    EXPECT_EQ(copia.CopiaEnParcela(Parcela(Destino), error), CopiaFicha::Resultado::Fallida);
    EXPECT_EQ(error, QStringLiteral("No queda ningún nº de orden libre para la aplicación 1"));
    EXPECT_EQ(Filas(Destino, QStringLiteral("DIAJUL = 102")), QStringList());
}

// An operation is copied on its day with the target's codes and the surface
// of the target's latest campaign in its surface datum.
TEST_F(CopiaParcelas, OperacionConLaSuperficieDeLaParcela)
{
    // The surface is changed in the 2024 row although the operation belongs to 2023, so the copy
    // shows which year it was read from.
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET DATO13 = '5,5' WHERE CODIGOPT = '") + Destino
                + QStringLiteral("' AND ANIO = 2024")});
    Recordset rs = bd.AbreDynamic(QStringLiteral("SELECT * FROM D_OPC WHERE CODIGOPT = '") + Origen
                                  + QStringLiteral("' AND TIPOMUESTREO = 'FERTILI' AND DIAJUL = 64"));
    ASSERT_FALSE(rs.Eof());
    CopiaFicha copia(bd, false, 2023, rs);
    copia.Prepara();
    QString error;
    EXPECT_EQ(copia.CopiaEnParcela(Parcela(Destino), error), CopiaFicha::Resultado::Copiada);
    // The surface arrives in DATO13. The key has no order number in front, unlike the fertiliser
    // of a treatment, and DATO12 stays unset.
    EXPECT_EQ(Filas(Destino, QStringLiteral("DIAJUL = 64")),
              QStringList{"FERTILI|Complejo NPK 15-15-15|Abono mineral compuesto|~|5,5|15-15-15|23|050|003-00054-01-00"});
}

// A target parcel another user deleted after the list was made gets no rows:
// the copy fails for it and says why.
TEST_F(CopiaParcelas, ParcelaBorradaPorOtroUsuarioNoRecibeFilas)
{
    Recordset rs = Tratamiento(2023, 102, QStringLiteral("1"));
    CopiaFicha copia(bd, true, 2023, rs);
    copia.Prepara();
    Recordset op = bd.AbreDynamic(QStringLiteral("SELECT * FROM D_OPC WHERE CODIGOPT = '") + Origen
                                  + QStringLiteral("' AND TIPOMUESTREO = 'FERTILI' AND DIAJUL = 64"));
    ASSERT_FALSE(op.Eof());
    CopiaFicha operacion(bd, false, 2023, op);
    operacion.Prepara();
    // The deletion comes after both calls to Prepara, so the copies already hold their source rows
    // and can notice the loss of the target only when they write.
    OtroUsuario(RutaParcelas(), {QStringLiteral("DELETE FROM D_OPC WHERE CODIGOPT = '") + Destino + QStringLiteral("'"),
                                 QStringLiteral("DELETE FROM D_PARCELAS WHERE CODIGOPT = '") + Destino + QStringLiteral("'")});
    for (CopiaFicha *c : {&copia, &operacion}) {
        QString error;
        EXPECT_EQ(c->CopiaEnParcela(Parcela(Destino), error), CopiaFicha::Resultado::Fallida);
        EXPECT_TRUE(error.contains(Destino)) << error.toStdString();
    }
    // Counts over all days and campaigns, so a row written in the wrong place would show as well.
    EXPECT_EQ(EntornoCultivo::Filas(QStringLiteral("SELECT COUNT(*) FROM D_OPC WHERE CODIGOPT = '") + Destino
                                    + QStringLiteral("'")),
              QStringList{QStringLiteral("0")});
}
