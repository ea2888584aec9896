/*
 * Tests the reading and saving of a farm's staff, machines and water points directly on the
 * database, without windows. A save takes the full new set of rows and replaces the old one,
 * together with a fingerprint of the rows as they were read, by which it notices changes made
 * meanwhile by someone else. The tests go from plain results to refused names and values, failed
 * inserts, a second user, disk faults and a killed process. In the failure cases they compare the
 * table before and after, so a half-done replacement would show.
 */
#include "pruebaexplotacion.h"

#include "farms/fichasexplotacion.h"

#include "core/cambioajeno.h"
#include "bdprueba_comun.h"
#include "matanza.h"
#include "vfsfallos.h"

#include <stdexcept>

#include <functional>

// gtest looks for this function by the type of its argument, which is why it stands outside the
// unnamed namespace. A failed comparison of two results then prints their numbers instead of raw
// bytes.
inline void PrintTo(Guardado g, std::ostream *os)
{
    *os << int(g);
}

namespace {

using FichasExplotacion = PruebaExplotacion;

// Joins key and column texts with bars, giving for example kR-1|R-1|Atomizador|Fede
// 2000|10/02/2015, so one comparison covers key, texts and order of a list.
QStringList Textos(const QList<FilaVista> &filas)
{
    QStringList r;
    for (const FilaVista &f : filas)
        r << f.clave + QLatin1Char('|') + f.textos.join(QLatin1Char('|'));
    return r;
}

} // namespace

// The lists from which the farm cards choose: people, machines and parcels. The added tax number
// 22222222j differs from Ana Mora's in case alone and still counts as the same one.
TEST_F(FichasExplotacion, CandidatosDeCadaFicha)
{
    // A second card with a tax number already listed is left out; a person
    // without one is keyed by its place in the agenda's order.
    EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO4) VALUES ('Ana Mora Bis', 9, "
                               "'X2222222', '22222222j')"),
                QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO4) VALUES ('Titular', 3, "
                               "'55555555K', '55555555K')")});
    QList<FilaVista> filas;
    EXPECT_TRUE(LeeCandidatosPersonal(bd, filas));
    // The agenda card of type 3 added above does not appear, although it has a tax number of its
    // own.
    EXPECT_EQ(Textos(filas), (QStringList{"k22222222J|Ana Mora|22222222J|ROPO-22222222J|Cualificado|31/12/2028",
                                          "k2|José Sin Nif|Falta NIF|ROPO-|Cualificado|31/12/2028",
                                          "k33333333P|Pedro Gil|33333333P|ROPO-33333333P|Cualificado|31/12/2028"}));
    QString error;
    EXPECT_TRUE(LeeCandidatosMaquinas(bd, filas, error));
    // R-2 has no purchase date; its last text is empty but keeps its place, hence the bar at the
    // end.
    EXPECT_EQ(Textos(filas), (QStringList{"kR-1|R-1|Atomizador|Fede 2000|10/02/2015", "kR-2|R-2|Espolvoreador|Ilemo 300|"}));
    EXPECT_TRUE(LeeParcelasPuntoAgua(bd, filas, Cif, 2024, error));
    EXPECT_EQ(Textos(filas), (QStringList{"k" + Cerro + "|Cerro|" + Cerro, "k" + Llano + "|Llano|" + Llano}));
    // A holder's name with a quote reaches the query as itself.
    EXPECT_TRUE(LeeParcelasPuntoAgua(bd, filas, QStringLiteral("O'Neill"), 2024, error));
    // The list still held the two parcels of the call before, so finding it empty also shows that
    // the reader replaces the contents and does not append.
    EXPECT_TRUE(filas.isEmpty());
}

// Replacement is bounded by farm, and for staff also by campaign: the rows of 2023 and those of
// farm 11111111H must outlast these saves.
TEST_F(FichasExplotacion, CadaGuardadoReemplazaLasFilasDeLaExplotacion)
{
    QString error;
    // An empty fingerprint means that no earlier reading is claimed, and the save goes through
    // although rows exist.
    ASSERT_TRUE((GuardaPersonalExplotacion(bd, Cif, 2024, {QStringLiteral("33333333P"), QStringLiteral("44444444A")}, QByteArray(), error) == Guardado::Hecho))
        << error.toStdString();
    EXPECT_EQ(Filas("SELECT AÑOC, NifUsuarProf FROM ExplUSUARPROF ORDER BY 1, 2"),
              (QStringList{"2023|33333333P", "2024|33333333P", "2024|44444444A"}));
    EXPECT_EQ(LeePersonalExplotacion(bd, Cif, 2024), (QStringList{"33333333P", "44444444A"}));
    // An empty set is a valid save: it removes the staff of 2024 and leaves 2023 alone.
    ASSERT_TRUE((GuardaPersonalExplotacion(bd, Cif, 2024, {}, QByteArray(), error) == Guardado::Hecho));
    EXPECT_EQ(Filas("SELECT AÑOC FROM ExplUSUARPROF"), QStringList{"2023"});

    // Machines are kept per farm without a campaign. Empty texts and null strings are both stored
    // as Null, as the ~ in the expected rows shows.
    ASSERT_TRUE((GuardaMaquinasExplotacion(bd, Cif, {{"R-2", "02/03/2021", QString(), QString()}, {"R-1", "", "05/06/2024", "Vendida"}}, QByteArray(),
                                          error) == Guardado::Hecho));
    EXPECT_EQ(Filas("SELECT CifNifEXPL, IDMAQUINA, FECHAALTA, FECHABAJA, OBSERVACIONES FROM ExplMAQUINAS ORDER BY 1, 2"),
              (QStringList{"11111111H|R-1|~|~|~", "12345678Z|R-1|~|05/06/2024|Vendida", "12345678Z|R-2|02/03/2021|~|~"}));
    EXPECT_EQ(LeeMaquinasExplotacion(bd, Cif).size(), 2);
}

// A water point is a group of rows sharing farm, campaign and name, one row per parcel, so a
// rename has to rewrite the whole group.
TEST_F(FichasExplotacion, PuntoDeAguaNuevoRenombradoYNombreRepetido)
{
    const QString puntos = QStringLiteral("SELECT AÑOC, DESCPUNTO, CODIGOPT, DISTANCIA, OBSERVACIONES FROM ExplPtoAGUA "
                                          "ORDER BY 1, 2, 3");
    QString error;
    // The blanks around the name are stored as given; this function does not trim them.
    ASSERT_TRUE((GuardaPuntoAgua(bd, Cif, 2024, QString(), QStringLiteral(" Charca "), {{Llano, "7", ""}}, QByteArray(), error) == Guardado::Hecho));
    // Renamed: its rows move to the new name, only the marked parcels stay.
    ASSERT_TRUE((GuardaPuntoAgua(bd, Cif, 2024, QStringLiteral("Pozo"), QStringLiteral("Pozo Nuevo"),
                                {{Cerro, "", "Junto al camino"}}, QByteArray(), error) == Guardado::Hecho));
    // The Pozo of 2023 keeps its name, since the rename concerns campaign 2024 alone.
    EXPECT_EQ(Filas(puntos), (QStringList{"2023|Pozo|" + Cerro + "|35|~", "2024| Charca |" + Llano + "|7|~",
                                          "2024|Balsa|" + Cerro + "|10|~", "2024|Pozo Nuevo|" + Cerro + "|~|Junto al camino"}));
    // Points are looked up without regard to case, the same rule by which the cases below decide
    // whether a name is taken.
    EXPECT_EQ(LeePuntoAgua(bd, Cif, 2024, QStringLiteral("pozo nuevo")).size(), 1);

    // The name of another point of the farm and campaign is refused; the
    // point's own name, in any case, is not another point's.
    const QStringList antes = Filas(puntos);
    // An empty anterior stands for a new point, otherwise it is the present name of the point to
    // save; guarda tells whether the save is expected to succeed.
    struct Caso {
        const char *nombre;
        QString anterior, nuevo;
        bool guarda;
    } casos[] = {
        {"new point, existing name", QString(), QStringLiteral("BALSA"), false},
        {"rename onto another point", QStringLiteral("Pozo Nuevo"), QStringLiteral("Balsa"), false},
        {"same point, other case", QStringLiteral("Pozo Nuevo"), QStringLiteral("POZO NUEVO"), true},
        {"name used only in another campaign", QString(), QStringLiteral("Pozo"), true},
    };
    // The cases share one database. The refused ones come first because they are compared with
    // antes, which no longer holds once the third case has stored POZO NUEVO.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        error.clear();
        EXPECT_EQ((GuardaPuntoAgua(bd, Cif, 2024, c.anterior, c.nuevo, {{Cerro, "1", ""}}, QByteArray(), error) == Guardado::Hecho), c.guarda);
        if (!c.guarda) {
            // The message quotes the name as asked for, such as BALSA, not in the stored spelling.
            EXPECT_TRUE(error.contains(c.nuevo)) << error.toStdString();
            EXPECT_EQ(Filas(puntos), antes);
        }
    }
    // After the last case Pozo exists once in 2024 and once in 2023, so equal names in two
    // campaigns stay separate points.
    EXPECT_EQ(LeePuntoAgua(bd, Cif, 2024, QStringLiteral("Pozo")).size(), 1);
    EXPECT_EQ(LeePuntoAgua(bd, Cif, 2023, QStringLiteral("Pozo")).size(), 1);
}

// Saving replaces rows, so when the insert is refused the removal of the old rows has to be undone
// too; that is what the comparison of the full table proves.
TEST_F(FichasExplotacion, UnGuardadoQueFallaNoCambiaNada)
{
    // The three saves differ in their arguments; wrapping each in a function of the error text
    // lets one loop run them.
    struct Caso {
        const char *tabla;
        QString consulta;
        std::function<bool(QString &)> guarda;
    } casos[] = {
        {"ExplUSUARPROF", "SELECT * FROM ExplUSUARPROF ORDER BY 1, 2, 3",
         [this](QString &e) { return (GuardaPersonalExplotacion(bd, Cif, 2024, {QStringLiteral("33333333P")}, QByteArray(), e) == Guardado::Hecho); }},
        {"ExplMAQUINAS", "SELECT * FROM ExplMAQUINAS ORDER BY 1, 2",
         [this](QString &e) { return (GuardaMaquinasExplotacion(bd, Cif, {{"R-2", "", "", ""}}, QByteArray(), e) == Guardado::Hecho); }},
        {"ExplPtoAGUA", "SELECT * FROM ExplPtoAGUA ORDER BY 1, 2, 3, 4",
         [this](QString &e) { return (GuardaPuntoAgua(bd, Cif, 2024, QStringLiteral("Pozo"), QStringLiteral("Pozo"),
                                                     {{Llano, "3", ""}}, QByteArray(), e) == Guardado::Hecho); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tabla);
        const QStringList antes = Filas(c.consulta);
        // Inserts into this table now fail through a trigger, while reading the rows still works.
        RechazaAltas(QLatin1String(c.tabla));
        QString error;
        EXPECT_FALSE(c.guarda(error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(Filas(c.consulta), antes);
        // The trigger has the same name in each round, so it has to go before the next table gets
        // its own.
        Sqlite(QStringLiteral("DROP TRIGGER rechaza"));
    }
}

// Two users: each farm save replaces only the rows it read; rows another user
// added, changed or removed meanwhile make it write nothing.
TEST_F(FichasExplotacion, OtroUsuarioCambioLasFilasEntretanto)
{
    // Each case pairs the fingerprint with the save that checks it; both must cover the same rows,
    // that is farm and campaign, farm alone, or one named point.
    struct Caso {
        const char *tabla;
        QString consulta;
        QString cambio;
        std::function<QByteArray()> huella;
        std::function<Guardado(const QByteArray &, QString &)> guarda;
    } casos[] = {
        {"ExplUSUARPROF", "SELECT * FROM ExplUSUARPROF ORDER BY 1, 2, 3",
         "INSERT INTO ExplUSUARPROF VALUES ('12345678Z', 2024, '33333333P')",
         [this] { return HuellaPersonalExplotacion(bd, Cif, 2024); },
         [this](const QByteArray &h, QString &e) { return GuardaPersonalExplotacion(bd, Cif, 2024, {}, h, e); }},
        {"ExplMAQUINAS", "SELECT * FROM ExplMAQUINAS ORDER BY 1, 2",
         "INSERT INTO ExplMAQUINAS VALUES ('12345678Z', 'R-2', Null, Null, Null)",
         [this] { return HuellaMaquinasExplotacion(bd, Cif); },
         [this](const QByteArray &h, QString &e) { return GuardaMaquinasExplotacion(bd, Cif, {{"R-1", "", "", ""}}, h, e); }},
        {"ExplPtoAGUA", "SELECT * FROM ExplPtoAGUA ORDER BY 1, 2, 3, 4",
         "UPDATE ExplPtoAGUA SET DISTANCIA = 41 WHERE DESCPUNTO = 'Pozo' AND DISTANCIA = 40",
         [this] { return HuellaPuntoAgua(bd, Cif, 2024, QStringLiteral("Pozo")); },
         [this](const QByteArray &h, QString &e) {
             return GuardaPuntoAgua(bd, Cif, 2024, QStringLiteral("Pozo"), QStringLiteral("Pozo"), {{Llano, "3", ""}}, h, e);
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tabla);
        // The fingerprint is taken before the other user writes; taken afterwards it would match
        // and the save would pass.
        const QByteArray leida = c.huella();
        // The change goes in by the file's path and not through bd. For water points it turns 40
        // into 41 without altering the number of rows, so the fingerprint has to depend on the
        // values as well.
        OtroUsuario(RutaParcelas(), {c.cambio});
        // Read after the foreign change, so the comparison below also shows that the other user's
        // row was not overwritten.
        const QStringList antes = Filas(c.consulta);
        QString error;
        // CambiadoPorOtro is kept apart from Fallido: the caller can read the rows again and
        // repeat, as the last step of the loop does.
        EXPECT_EQ(c.guarda(leida, error), Guardado::CambiadoPorOtro);
        EXPECT_EQ(error, TextoCambioAjeno());
        EXPECT_EQ(Filas(c.consulta), antes);
        // Read again, the save goes through.
        EXPECT_EQ(c.guarda(c.huella(), error), Guardado::Hecho) << error.toStdString();
    }
}

// A disk fault at each call of the save of each farm card (staff, machines,
// a water point renamed, each from the rows' fingerprint read before): the
// card's rows are replaced whole, or stay as they were with the disk's reason
// told; then the same save, from the same reading, goes through.
TEST_F(FichasExplotacion, UnFalloDeDiscoDejaLasFilasDeLaFichaEnterasOComoEstaban)
{
    // The fingerprint reader and the save are kept as functions because both run again for each
    // fault tried.
    struct Caso {
        const char *tabla;
        QString consulta;
        std::function<QByteArray()> huella;
        std::function<Guardado(const QByteArray &, QString &)> guarda;
    } casos[] = {
        {"ExplUSUARPROF", "SELECT * FROM ExplUSUARPROF ORDER BY 1, 2, 3",
         [this] { return HuellaPersonalExplotacion(bd, Cif, 2024); },
         [this](const QByteArray &h, QString &e) {
             return GuardaPersonalExplotacion(bd, Cif, 2024, {QStringLiteral("33333333P"), QStringLiteral("44444444A")},
                                              h, e);
         }},
        {"ExplMAQUINAS", "SELECT * FROM ExplMAQUINAS ORDER BY 1, 2",
         [this] { return HuellaMaquinasExplotacion(bd, Cif); },
         [this](const QByteArray &h, QString &e) {
             return GuardaMaquinasExplotacion(bd, Cif, {{"R-2", "02/03/2021", QString(), QString()}}, h, e);
         }},
        {"ExplPtoAGUA", "SELECT * FROM ExplPtoAGUA ORDER BY 1, 2, 3, 4",
         [this] { return HuellaPuntoAgua(bd, Cif, 2024, QStringLiteral("Pozo")); },
         [this](const QByteArray &h, QString &e) {
             return GuardaPuntoAgua(bd, Cif, 2024, QStringLiteral("Pozo"), QStringLiteral("Pozo Nuevo"),
                                    {{Llano, "3", ""}, {Cerro, "", "Junto al camino"}}, h, e);
         }},
    };
    const QString ruta = RutaParcelas();
    const QString guardada = Ruta(QStringLiteral("antes.mdb"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tabla);
        const QStringList antes = Filas(c.consulta);
        // The connection is closed before the file is copied, so that the copy is taken from a
        // file this test does not hold open.
        CierraSiAbierta(bd);
        // QFile::copy does not overwrite, so a copy left by the previous card would make this
        // fail; the loop removes it at its end.
        ASSERT_TRUE(QFile::copy(ruta, guardada));
        QByteArray leida;
        Guardado hecho = Guardado::Fallido;
        QString error;
        QStringList despues;
        int fallidos = 0;
        // The three functions prepare a round, run the save under the fault and check the outcome.
        // The result is the number of calls gone through.
        const int llamadas = VfsFallos::RecorreFallos(
            [&] {
                // Every round starts from the saved copy, since the round before ended with the
                // new rows stored.
                ASSERT_TRUE(ReabreCopia(bd, guardada, ruta));
                leida = c.huella();
                error.clear();
            },
            [&] { hecho = c.guarda(leida, error); },
            [&](int n) {
                SCOPED_TRACE(n);
                // The file has to be sound before its rows mean anything, whichever way the save
                // ended.
                EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
                // A fault need not make the save fail. Either it reports Hecho and the new rows
                // are there, or it reports Fallido and the old ones are.
                if (hecho != Guardado::Hecho) {
                    ++fallidos;
                    EXPECT_EQ(hecho, Guardado::Fallido);
                    EXPECT_EQ(Filas(c.consulta), antes);
                    EXPECT_TRUE(error.contains(QStringLiteral("disco"))) << qPrintable(error);
                    // The fingerprint from before the fault still fits, because the failed save
                    // left the rows untouched; no new reading is needed.
                    EXPECT_EQ(c.guarda(leida, error), Guardado::Hecho) << qPrintable(error);
                }
                const QStringList ahora = Filas(c.consulta);
                EXPECT_NE(ahora, antes);
                // The first round sets the reference for the later ones, so the final rows must be
                // the same whether the save went through at once or on the second try.
                if (despues.isEmpty())
                    despues = ahora;
                EXPECT_EQ(ahora, despues);
            });
        EXPECT_GT(llamadas, 1);
        // Without one failed save the branch above would not have run and the test would prove
        // nothing about faults.
        EXPECT_GT(fallidos, 0);
        // The next card starts from the fixture's rows.
        ASSERT_TRUE(ReabreCopia(bd, guardada, ruta));
        ASSERT_TRUE(QFile::remove(guardada));
    }
}

// Values that do not fit their column are refused before they reach the table, neither cut nor
// rounded. The limits are tried from both sides: names of 51 and 50 characters, distances 99999
// and 999.
TEST_F(FichasExplotacion, LongitudesDeLasColumnasSeRespetan)
{
    const QString puntos = QStringLiteral("SELECT * FROM ExplPtoAGUA ORDER BY 1, 2, 3, 4");
    const QStringList antes = Filas(puntos);
    QString error;
    // Too large, negative and not a whole number; in each case the message has to name the
    // distance.
    for (const QString &distancia : {QStringLiteral("99999"), QStringLiteral("-1"), QStringLiteral("3,5")}) {
        EXPECT_EQ(GuardaPuntoAgua(bd, Cif, 2024, QString(), QStringLiteral("Noria"), {{Llano, distancia, ""}}, {}, error),
                  Guardado::Fallido)
            << distancia.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("distancia"))) << error.toStdString();
    }
    EXPECT_EQ(GuardaPuntoAgua(bd, Cif, 2024, QString(), QString(51, QLatin1Char('N')), {{Llano, "999", ""}}, {}, error),
              Guardado::Fallido);
    EXPECT_EQ(GuardaMaquinasExplotacion(bd, Cif, {{"R-1", "", "", QString(101, QLatin1Char('o'))}}, {}, error),
              Guardado::Fallido);
    // The message tells the column and its limit, here 100 for a note of 101 characters.
    EXPECT_TRUE(error.contains(QStringLiteral("OBSERVACIONES (100 caracteres"))) << error.toStdString();
    EXPECT_EQ(Filas(puntos), antes);
    // The same call with exactly 50 characters succeeds, so the refusal above was due to the
    // length and nothing else.
    EXPECT_EQ(GuardaPuntoAgua(bd, Cif, 2024, QString(), QString(50, QLatin1Char('N')), {{Llano, "999", ""}}, {}, error),
              Guardado::Hecho);
}

// Killed at any moment while the farm's machines go from one set to another
// and back, the file holds one of the two sets, whole.
TEST_F(FichasExplotacion, MatadoEnMedioQuedaUnJuegoEntero)
{
    EscribeSiEsHijo([](const QString &ruta, int vuelta) {
        // Static, so the connection opened in the first round serves the later ones.
        static BDatos b;
        if (!b.EstaAbierta() && b.AbrirGrupo(ruta, false) != 1)
            throw std::runtime_error("no se abre");
        // The two sets differ in number of rows and in R-2's own values, so a mixture of old and
        // new rows matches neither expected list.
        const QList<MaquinaExplotacion> tres{{"R-1", "01/01/2020", "", "Nota"}, {"R-2", "", "", ""}, {"R-9", "", "", ""}};
        const QList<MaquinaExplotacion> una{{"R-2", "02/02/2022", "", "Sola"}};
        QString error;
        // Odd rounds store three machines and even rounds one. The fingerprint is read just
        // before, so the save's check for foreign changes passes.
        if (GuardaMaquinasExplotacion(b, Cif, vuelta % 2 ? tres : una, HuellaMaquinasExplotacion(b, Cif), error)
            != Guardado::Hecho)
            throw std::runtime_error(error.toStdString());
    });
    // This process lets go of the file before another one writes to it and is killed.
    CierraSiAbierta(bd);
    const QStringList tres{"R-1|01/01/2020|Nota", "R-2|~|~", "R-9|~|~"};
    const QStringList una{"R-2|02/02/2022|Sola"};
    EXPECT_GE(MataEnMedio(RutaParcelas(), 12,
                          [&](BDatos &b) {
                              const QStringList f = FilasTexto(b, "SELECT IDMAQUINA, FECHAALTA, OBSERVACIONES FROM "
                                                                  "ExplMAQUINAS WHERE CifNifEXPL = '12345678Z' ORDER BY 1");
                              EXPECT_TRUE(f == tres || f == una) << f.join(' ').toStdString();
                              // The other farm's machine must come through each kill, as the saves
                              // concern 12345678Z alone.
                              EXPECT_EQ(FilasTexto(b, "SELECT COUNT(*) FROM ExplMAQUINAS WHERE CifNifEXPL = '11111111H'"),
                                        QStringList{"1"});
                          }),
              2);
}
