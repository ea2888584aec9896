/*
 * Drives the climate-station functions against small databases built anew for each test, checking
 * return values, list contents, rows left in the tables and messages shown. The fixture opens a
 * parcel database in m_bd and a province catalogue in Globales::BDCmn, and leaves
 * Globales::BDClima closed for the tests that need it to open themselves. Globales::ModoBDClima
 * then decides which one is used: "Int" works on the database passed in, "Ext" on BDClima even
 * though m_bd is still the argument. Mode, path and campaign flag are process-wide, so they are
 * saved before a test and put back after it.
 */
#include "core/listamemoria.h"
#include "test_estado_bases.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/clima.h"

#include "entornoprueba.h"
#include "sondapuesta.h"
#include "platform/ajustes.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

#include <QFileInfo>


namespace {

// Returns the statements that create and fill a climate database. Each argument string is pasted
// as it is between the parentheses of VALUES, so the caller writes the SQL quoting: "'O''1', 2019"
// stores the station O'1 with the year 2019. Empty lists give the three tables with no rows.
QStringList tablasClima(const QStringList &estaciones, const QStringList &anios)
{
    QStringList s = {
        "CREATE TABLE ESTACIONES (CodEstac TEXT(10) NOT NULL PRIMARY KEY, CodProvincia TEXT(2), DesEstac TEXT(30))",
        "CREATE TABLE ESTACIONANIO (CodEstac TEXT(10) NOT NULL, Anio SHORT NOT NULL, PRIMARY KEY (CodEstac, Anio))",
        "CREATE TABLE DATOS (CODESTAC TEXT(10) NOT NULL, ANIO SHORT NOT NULL, DIAJUL SHORT NOT NULL, TempMax SINGLE)",
    };
    for (const QString &e : estaciones)
        s << QStringLiteral("INSERT INTO ESTACIONES VALUES (%1)").arg(e);
    for (const QString &a : anios)
        s << QStringLiteral("INSERT INTO ESTACIONANIO VALUES (%1)").arg(a);
    return s;
}

QStringList textos(const ListaMemoria &l)
{
    return l.Textos();
}

// The stations and years are chosen for their edge cases: names with accents inserted out of
// order, a province 99 that the catalogue lacks, a station code with a quote, and the year 1111,
// which the lists show as MEDIA.
class PruebaClima : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        // The globals are saved before the first ASSERT. A failed ASSERT leaves SetUp at once but
        // TearDown still runs, and it would otherwise write empty values over the real ones.
        m_modo = Globales::ModoBDClima;
        m_ruta = Globales::RutaBDClima;
        m_desplazada = Globales::CampDesplazada;
        // The parcel database holds its own stations ("Int"); the separate
        // climate database others ("Ext").
        ASSERT_TRUE(CreaBD(Ruta("parcelas.mdb"),
                           tablasClima({"'E2', '41', 'Sevilla Tablada'", "'E1', '41', 'Écija'",
                                        "'E3', '14', 'Córdoba'", "'E9', '99', 'Sin provincia'"},
                                       {"'E1', 2021", "'E1', 1111", "'E1', 2020", "'O''1', 2019"})));
        ASSERT_TRUE(CreaBD(Ruta("clima.mdb"), tablasClima({"'X1', '41', 'Lebrija'"}, {"'X1', 2022"})));
        ASSERT_TRUE(CreaBD(Ruta("vacia.mdb"), tablasClima({}, {})));
        ASSERT_TRUE(CreaBD(Ruta("cmn.mdb"),
                           {"CREATE TABLE B_PROVINCIAS (CODPROVINCIA TEXT(2), DESCPROVINCIA TEXT(50))",
                            "INSERT INTO B_PROVINCIAS VALUES ('41', 'Sevilla')",
                            "INSERT INTO B_PROVINCIAS VALUES ('14', 'Córdoba')"}));
        // The tests compare with 1 for a successful opening and 0 for a failed one.
        ASSERT_EQ(m_bd.AbrirGrupo(Ruta("parcelas.mdb"), false), 1);
        ASSERT_EQ(Globales::BDCmn.AbrirGrupo(Ruta("cmn.mdb"), false), 1);
        Globales::ModoBDClima = QStringLiteral("Int");
    }
    void TearDown() override
    {
        // A SetUp cut short may not have got as far as opening these, and few tests open BDClima,
        // hence the conditional close. It comes before the base TearDown, while the fixture's
        // environment is still there.
        CierraSiAbierta(m_bd);
        CierraSiAbierta(Globales::BDCmn);
        CierraSiAbierta(Globales::BDClima);
        Globales::ModoBDClima = m_modo;
        Globales::RutaBDClima = m_ruta;
        Globales::CampDesplazada = m_desplazada;
        // LlenaEstaciones leaves its station codes in this global list, so it is emptied to keep
        // them from reaching the next test.
        Globales::CodigosEstacion.clear();
        EntornoPrueba::TearDown();
    }
    // Reads back the stored path of the climate database. The default "<ninguno>" tells a setting
    // that was not written from one stored as an empty text.
    QString ajuste() const
    {
        return Ajustes::GetSetting(QStringLiteral("Parvel"), QStringLiteral("Climaticos"),
                                   QStringLiteral("BDClimaLocate"), QStringLiteral("<ninguno>"));
    }

    BDatos m_bd;
    QString m_modo, m_ruta;
    bool m_desplazada = false;
};

TEST_F(PruebaClima, AbreSinRutaNiAjusteNoAvisa)
{
    // Having no path at all is not treated as a failed opening: the result is 0, but no message
    // appears even when avisar is true.
    for (bool avisar : {false, true}) {
        EXPECT_EQ(AbreBDClima(QString(), avisar), 0);
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
        EXPECT_FALSE(Globales::BDClima.EstaAbierta());
    }
}

TEST_F(PruebaClima, AbreYGuardaLaRutaDada)
{
    EXPECT_EQ(AbreBDClima(Ruta("clima.mdb"), false), 1);
    EXPECT_EQ(Globales::RutaBDClima, Ruta("clima.mdb"));
    EXPECT_EQ(ajuste(), Ruta("clima.mdb"));
    EXPECT_TRUE(Globales::BDClima.EstaAbierta());

    // Without a path it opens the one in the settings and leaves them alone.
    Ajustes::SaveSetting(QStringLiteral("Parvel"), QStringLiteral("Climaticos"), QStringLiteral("BDClimaLocate"),
                         Ruta("vacia.mdb"));
    // BDClima still has clima.mdb open here, so this also checks that a second opening replaces
    // the first, both in the connection and in RutaBDClima.
    EXPECT_EQ(AbreBDClima(QString(), false), 1);
    EXPECT_EQ(Globales::RutaBDClima, Ruta("vacia.mdb"));
    EXPECT_EQ(ajuste(), Ruta("vacia.mdb"));
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

TEST_F(PruebaClima, FalloAvisaSoloSiSePideYConservaLaAbierta)
{
    // A database has to be open first, since the point is that a failed opening leaves connection,
    // global path and setting as they were.
    ASSERT_EQ(AbreBDClima(Ruta("clima.mdb"), false), 1);
    struct Caso {
        bool avisar;
        int mensajes;
    } casos[] = {{false, 0}, {true, 1}};
    for (const Caso &c : casos) {
        // Clears the messages of the previous round, so the count compared below belongs to this
        // case alone.
        LimpiaMensajes();
        EXPECT_EQ(AbreBDClima(Ruta("no-existe.mdb"), c.avisar), 0);
        ASSERT_EQ(Mensajes::Mostrados().size(), c.mensajes);
        if (c.mensajes) {
            EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("No se ha podido abrir la Base de datos climáticos"));
            EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbExclamation));
        }
        EXPECT_EQ(Globales::RutaBDClima, Ruta("clima.mdb"));
        EXPECT_EQ(Globales::BDClima.Ruta(), Ruta("clima.mdb"));
        EXPECT_EQ(ajuste(), Ruta("clima.mdb"));
    }
}

// The climate database in a network folder takes the rollback journal, as
// every database does there: a station added is in the file itself, with
// nothing left beside it; a folder without file locks refuses it, saying why.
TEST_F(PruebaClima, EnUnaCarpetaDeRed)
{
    const QString ruta = Ruta("clima.mdb");
    {
        // The probe lasts until the end of this block, so opening, writing and closing all happen
        // under it, and the file is examined afterwards without it.
        const SondaPuesta sonda(kSondaNfs, "cifs");
        ASSERT_EQ(AbreBDClima(ruta, true), 1);
        // With this mode the station goes to BDClima although m_bd is the argument. The later read
        // of X2 from clima.mdb confirms it.
        Globales::ModoBDClima = QStringLiteral("Ext");
        EXPECT_EQ(AnadeEstacionOAnio(m_bd, QStringLiteral("ESTACIONES"), QStringLiteral("41"), QStringLiteral("X2"),
                                     QStringLiteral("Utrera"), 0),
                  1);
        EXPECT_FALSE(QFileInfo::exists(ruta + QStringLiteral("-wal")));
        Globales::BDClima.Cerrar();
    }
    // SQLite marks a file in rollback journal mode with 1 in its header and one in WAL mode with
    // 2. The header and the side files are looked at before the file is opened again, so what they
    // show was left by the connection just closed.
    EXPECT_EQ(ModoCabecera(ruta), 1);
    EXPECT_FALSE(QFileInfo::exists(ruta + QStringLiteral("-shm")));
    BDatos leida;
    ASSERT_EQ(leida.AbrirLectura(ruta, false), 1);
    EXPECT_EQ(leida.AbreStatic(QStringLiteral("SELECT DesEstac FROM ESTACIONES WHERE CodEstac = 'X2'")).Field(0),
              QStringLiteral("Utrera"));
    leida.Cerrar();
    // Also sets the starting point for the count below: the two messages expected there can only
    // come from the refused opening.
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());

    const SondaPuesta sinBloqueos(kSondaNfs, "nfs", false);
    EXPECT_EQ(AbreBDClima(ruta, true), 0);
    // The reason for the refusal comes first and the general warning second. BDClima was closed
    // above, so there is no earlier connection to keep and it stays closed.
    ASSERT_EQ(Mensajes::Mostrados().size(), 2);
    EXPECT_EQ(Mensajes::Mostrados()[0].texto, TextoCarpetaSinBloqueos(ruta));
    EXPECT_EQ(Mensajes::Mostrados()[1].texto, QStringLiteral("No se ha podido abrir la Base de datos climáticos"));
    EXPECT_FALSE(Globales::BDClima.EstaAbierta());
}

TEST_F(PruebaClima, EstacionesDeLasTablasDelModo)
{
    ASSERT_EQ(Globales::BDClima.AbrirGrupo(Ruta("clima.mdb"), false), 1);
    // An empty province lists every station and "41" only its own. "00" gathers the stations whose
    // province has no name in the catalogue, here E9 with 99. "SELECC" lists them all after an
    // extra first entry that is neither counted nor given a code, so its five entries go with four
    // codes and entry 1, Córdoba, matches code 0, E3. The order is by name, with É placed as E,
    // not the order of insertion.
    struct Caso {
        const char *modo, *provincia;
        short n;
        QStringList entradas, codigos;
    } casos[] = {
        {"Int", "", 4, {"Córdoba", "Écija", "Sevilla Tablada", "Sin provincia"}, {"E3", "E1", "E2", "E9"}},
        {"Int", "41", 2, {"Écija", "Sevilla Tablada"}, {"E1", "E2"}},
        {"Int", "SELECC", 4, {"(Sin dato - Borrar dato)", "Córdoba", "Écija", "Sevilla Tablada", "Sin provincia"},
         {"E3", "E1", "E2", "E9"}},
        {"Int", "07", 0, {}, {}},
        {"Int", "00", 1, {"Sin provincia"}, {"E9"}},
        {"Ext", "", 1, {"Lebrija"}, {"X1"}},
        {"Ext", "41", 1, {"Lebrija"}, {"X1"}},
    };
    for (const Caso &c : casos) {
        Globales::ModoBDClima = QString::fromLatin1(c.modo);
        ListaMemoria combo;
        // An entry from before, which must be gone after the call: the list is replaced, not added
        // to.
        combo.AddItem(QStringLiteral("anterior"));
        EXPECT_EQ(LlenaEstaciones(m_bd, combo, QString::fromLatin1(c.provincia)), c.n) << c.modo << c.provincia;
        EXPECT_EQ(textos(combo), c.entradas) << c.modo << c.provincia;
        EXPECT_EQ(Globales::CodigosEstacion, c.codigos) << c.modo << c.provincia;
        // The same calls on the other kind of list must give the same count and entries.
        ListaMemoria lista(ListaMemoria::Caja);
        EXPECT_EQ(LlenaEstaciones(m_bd, lista, QString::fromLatin1(c.provincia)), c.n);
        EXPECT_EQ(textos(lista), c.entradas);
    }
}

TEST_F(PruebaClima, SinEstacionesSoloLaEntradaDeBorrar)
{
    BDatos vacia;
    ASSERT_EQ(vacia.AbrirGrupo(Ruta("vacia.mdb"), false), 1);
    ListaMemoria lista(ListaMemoria::Caja);
    // The result counts stations, not entries, so it is 0 although the list holds one line.
    EXPECT_EQ(LlenaEstaciones(vacia, lista, QStringLiteral("SELECC")), 0);
    EXPECT_EQ(textos(lista), QStringList({QStringLiteral("(Sin dato - Borrar dato)")}));
    vacia.Cerrar();
}

TEST_F(PruebaClima, SinBaseExternaElErrorLlegaAlLlamador)
{
    // BDClima is closed in this test. The two fillers and the deletion let ErrorBD through to the
    // caller, while AnadeEstacionOAnio turns the failure into a 0, so callers have to handle the
    // two styles differently.
    Globales::ModoBDClima = QStringLiteral("Ext");
    ListaMemoria combo;
    EXPECT_THROW(LlenaEstaciones(m_bd, combo, QString()), ErrorBD);
    EXPECT_THROW(LlenaAniosEstacion(m_bd, combo, QStringLiteral("E1"), false), ErrorBD);
    EXPECT_THROW(BorraDatosEstacionAnio(m_bd, QStringLiteral("DATOS"), QStringLiteral("E1"), 2020), ErrorBD);
    EXPECT_EQ(AnadeEstacionOAnio(m_bd, QStringLiteral("ESTACIONES"), QStringLiteral("41"), QStringLiteral("N"),
                                 QStringLiteral("Nueva"), 0),
              0);
}

TEST_F(PruebaClima, AniosDeUnaEstacion)
{
    // The label takes the form "2020-21" only when the campaign is shifted and labels are asked
    // for; with just one of the two it stays "2020". The year 1111 becomes MEDIA and comes first
    // because the years go in ascending order. The last two cases look up a code with a quote and
    // one that does not exist, which gives an empty list and 0.
    struct Caso {
        bool desplazada, etiquetas;
        const char *estacion;
        QStringList entradas;
    } casos[] = {
        {true, true, "E1", {"MEDIA", "2020-21", "2021-22"}},
        {true, false, "E1", {"MEDIA", "2020", "2021"}},
        {false, true, "E1", {"MEDIA", "2020", "2021"}},
        {false, false, "O'1", {"2019"}},
        {false, false, "NADA", {}},
    };
    for (const Caso &c : casos) {
        Globales::CampDesplazada = c.desplazada;
        ListaMemoria combo;
        combo.AddItem(QStringLiteral("anterior"));
        EXPECT_EQ(LlenaAniosEstacion(m_bd, combo, QString::fromLatin1(c.estacion), c.etiquetas),
                  short(c.entradas.size()))
            << c.estacion;
        EXPECT_EQ(textos(combo), c.entradas) << c.estacion;
        // Only the cases of E1 have three entries. ItemData keeps the plain year whatever the
        // label says, so "2020-21" still carries 2020 and MEDIA carries 1111.
        if (combo.ListCount() == 3) {
            EXPECT_EQ(combo.ItemData(0), 1111);
            EXPECT_EQ(combo.ItemData(1), 2020);
        }
    }
}

TEST_F(PruebaClima, ProvinciasConEstacionesYNombre)
{
    ListaMemoria combo;
    LlenaProvinciasClima(m_bd, combo);
    // The station of province "99", which has no name, under the entry of
    // the provinces not known.
    EXPECT_EQ(textos(combo), QStringList({QStringLiteral("Córdoba"), QStringLiteral("Sevilla"),
                                          QStringLiteral("(Desconocida)")}));
    // ItemData is the province code as a number. The unknown group gets 0, the group
    // LlenaEstaciones lists for "00", and goes last, outside the alphabetical order. Sevilla
    // appears once although it has two stations.
    EXPECT_EQ(combo.ItemData(0), 14);
    EXPECT_EQ(combo.ItemData(1), 41);
    EXPECT_EQ(combo.ItemData(2), 0);
    ListaMemoria lista(ListaMemoria::Caja);
    LlenaProvinciasClima(m_bd, lista);
    EXPECT_EQ(textos(lista), textos(combo));
    EXPECT_EQ(lista.ItemData(1), 41);
}

TEST_F(PruebaClima, AnadeEstacionesYAnios)
{
    // Province and name are the same in every call; for ESTACIONANIO only the code and the year
    // reach the row.
    const auto anade = [this](const char *tabla, const char *codigo, short anio) {
        return AnadeEstacionOAnio(m_bd, QString::fromLatin1(tabla), QStringLiteral("41"), QString::fromUtf8(codigo),
                                  QStringLiteral("Estación nueva"), anio);
    };
    EXPECT_EQ(anade("ESTACIONES", "N'1", 0), 1);
    EXPECT_EQ(anade("ESTACIONES", "E1", 0), 0);       // repeated key
    EXPECT_EQ(anade("ESTACIONANIO", "E1", 2022), 1);
    EXPECT_EQ(anade("ESTACIONANIO", "E1", 2020), 0);  // repeated key
    EXPECT_EQ(anade("DATOS", "E1", 2020), 0);         // not a table of stations
    EXPECT_EQ(Filas(m_bd, "SELECT CodEstac, CodProvincia, DesEstac FROM ESTACIONES WHERE CodEstac = 'N''1'"),
              QStringList({QStringLiteral("N'1|41|Estación nueva")}));
    EXPECT_EQ(Filas(m_bd, "SELECT CodEstac, Anio FROM ESTACIONANIO WHERE CodEstac = 'E1' ORDER BY Anio"),
              QStringList({"E1|1111", "E1|2020", "E1|2021", "E1|2022"}));
    // The rejected insertion of E1 carried the name "Estación nueva", so finding "Écija" shows
    // that a repeated key does not overwrite the row.
    EXPECT_EQ(Filas(m_bd, "SELECT DesEstac FROM ESTACIONES WHERE CodEstac = 'E1'"), QStringList({"Écija"}));
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

TEST_F(PruebaClima, BorraUnAnioDeUnaEstacion)
{
    // Two rows match both station and year. The other two match just one of them, so a deletion
    // that ignored either condition would show up below.
    m_bd.Ejecutar(QStringLiteral("INSERT INTO DATOS VALUES ('E1', 2020, 1, 12.5)"));
    m_bd.Ejecutar(QStringLiteral("INSERT INTO DATOS VALUES ('E1', 2020, 2, 13)"));
    m_bd.Ejecutar(QStringLiteral("INSERT INTO DATOS VALUES ('E1', 2021, 1, 9)"));
    m_bd.Ejecutar(QStringLiteral("INSERT INTO DATOS VALUES ('E2', 2020, 1, 10)"));
    BorraDatosEstacionAnio(m_bd, QStringLiteral("DATOS"), QStringLiteral("E1"), 2020);
    // The table is an argument, so removing a year of a station takes one call for its data and
    // another for its entry in the list of years.
    BorraDatosEstacionAnio(m_bd, QStringLiteral("ESTACIONANIO"), QStringLiteral("E1"), 2020);
    EXPECT_EQ(Filas(m_bd, "SELECT CODESTAC, ANIO, DIAJUL FROM DATOS ORDER BY CODESTAC, ANIO"),
              QStringList({"E1|2021|1", "E2|2020|1"}));
    EXPECT_EQ(Filas(m_bd, "SELECT Anio FROM ESTACIONANIO WHERE CodEstac = 'E1' ORDER BY Anio"),
              QStringList({"1111", "2021"}));
    EXPECT_THROW(BorraDatosEstacionAnio(m_bd, QStringLiteral("ESTACIONES; DROP TABLE DATOS"), QStringLiteral("E1"), 2020),
                 ErrorBD);
    // The exception alone would not tell whether the second statement in the table name had been
    // run; the table still being there does.
    EXPECT_TRUE(m_bd.ExisteTabla(QStringLiteral("DATOS")));
}

} // namespace
