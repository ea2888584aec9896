/*
 * Checks the bulk changes made to a parcel database: inverting marks, deleting marked parcels,
 * setting a unit's reference parcel, stripping personal data and adding provinces and
 * municipalities. Each database test builds a list of SQL statements, has the fixture create and
 * open the file from it, runs one operation and compares the tables as text rows. Failures are
 * forced with a missing table, a closed database or a trigger, to show that a change is made whole
 * or not at all. Several operations also depend on global settings, which the tests set and then
 * put back.
 */
#include "test_estado_bases.h"

#include "core/basesdatos.h"
#include "core/cambios.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"

#include "entornoprueba.h"
#include "platform/mensajes.h"

#include <sqlite3.h>

#include <array>
#include <vector>

namespace {

// Key columns shared by the parcel table and the three record tables, so that a record can be tied
// to its parcel.
const QString kClaves = QStringLiteral("CODIGOPT TEXT(25), CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), CODPARCELA TEXT(18)");

// The order matters to callers: D_ANALISIS comes last, and one test drops it with removeLast to
// provoke a failure.
QStringList tablasRegistro()
{
    QStringList s;
    // Only DATO1 to DATO8 exist, which makes numbers such as 40 and 99 useful as absent columns.
    // The private-data test inserts a row by position, so a column added or moved here must be
    // matched there.
    s << QStringLiteral("CREATE TABLE D_PARCELAS (%1, ANIO SHORT, MARCA YESNO, DATO1 TEXT(50), DATO2 TEXT(50), "
                        "DATO3 TEXT(50), DATO4 TEXT(50), DATO5 TEXT(50), DATO6 TEXT(50), DATO7 TEXT(50), DATO8 TEXT(50))")
             .arg(kClaves);
    s << QStringLiteral("CREATE TABLE zRELPARCELAS_SIG3 (CODIGOPT TEXT(25), AÑOC SHORT, RECINTO TEXT(5))");
    // The year is called CAMPAÑA here, ANIO in D_PARCELAS and AÑOC in zRELPARCELAS_SIG3; deleting
    // a parcel has to match all three.
    for (const char *t : {"D_OPC", "D_MUESTREOS", "D_ANALISIS"})
        s << QStringLiteral("CREATE TABLE %1 (%2, CAMPAÑA SHORT, TIPOMUESTREO TEXT(7), DATO1 TEXT(75), DATO6 TEXT(75), "
                            "DATO7 TEXT(75), DATO8 TEXT(75), DATO12 TEXT(75))")
                 .arg(QString::fromLatin1(t), kClaves);
    return s;
}

// marca goes into the statement unquoted, so it must be an SQL literal: True, False or NULL. The
// code fills every %1, so "A" gives key 41-091-A, parcel A and DATO1 'Finca A'.
QString parcela(const char *codigo, int anio, const char *marca)
{
    return QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, MARCA, DATO1) "
                          "VALUES ('41-091-%1', '41', '091', '%1', %2, %3, 'Finca %1')")
        .arg(QString::fromLatin1(codigo))
        .arg(anio)
        .arg(QString::fromLatin1(marca));
}

// Builds the record that belongs to parcela(codigo, campania, ...): the same key, with the
// campaign equal to the parcel's ANIO.
QString registro(const char *tabla, const char *codigo, int campania, const char *tipo)
{
    return QStringLiteral("INSERT INTO %1 (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, TIPOMUESTREO, DATO1) "
                          "VALUES ('41-091-%2', '41', '091', '%2', %3, '%4', 'r')")
        .arg(QString::fromLatin1(tabla), QString::fromLatin1(codigo))
        .arg(campania)
        .arg(QString::fromLatin1(tipo));
}

// Gives each test one database, m_bd, which stays closed until the test calls crea with its
// statements.
class PruebaCambios : public EntornoPrueba
{
protected:
    // The database is closed first, so no handle is open on the file while the base class takes
    // the environment down.
    void TearDown() override
    {
        CierraSiAbierta(m_bd);
        EntornoPrueba::TearDown();
    }
    // The file name is fixed, so a test that calls this twice must close m_bd in between. A failed
    // ASSERT leaves only this helper, not the calling test.
    void crea(const QStringList &s)
    {
        ASSERT_TRUE(CreaBD(Ruta("parcelas.mdb"), s));
        ASSERT_EQ(m_bd.AbrirGrupo(Ruta("parcelas.mdb"), false), 1);
    }
    BDatos m_bd;
};

TEST_F(PruebaCambios, InvierteLasMarcas)
{
    // Covers the three states a mark can have. True is stored as -1 and False as 0.
    crea(tablasRegistro() << parcela("A", 2020, "True") << parcela("B", 2020, "False") << parcela("C", 2020, "NULL"));
    InvierteMarcas(m_bd);
    EXPECT_EQ(Filas(m_bd, "SELECT CODPARCELA, MARCA FROM D_PARCELAS ORDER BY CODPARCELA"),
              QStringList({"A|0", "B|-1", "C|-1"}));
    // A second inversion restores A and B, but C ends as 0 and not NULL: an unset mark counts as
    // false and is a definite value from the first pass on.
    InvierteMarcas(m_bd);
    EXPECT_EQ(Filas(m_bd, "SELECT CODPARCELA, MARCA FROM D_PARCELAS ORDER BY CODPARCELA"),
              QStringList({"A|-1", "B|0", "C|0"}));
}

TEST_F(PruebaCambios, BorraLasParcelasMarcadasConSusRegistros)
{
    QStringList s = tablasRegistro();
    // Parcel A exists in two campaigns and only 2010 is marked, so a deletion by key alone would
    // also take the rows of 2011.
    s << parcela("A", 2010, "True") << parcela("A", 2011, "False") << parcela("B", 2010, "False");
    for (const char *t : {"D_OPC", "D_MUESTREOS", "D_ANALISIS"})
        s << registro(t, "A", 2010, "X") << registro(t, "A", 2011, "X") << registro(t, "B", 2010, "X");
    for (const char *r : {"('41-091-A', 2010, '1')", "('41-091-A', 2011, '1')", "('41-091-B', 2010, '1')"})
        s << QStringLiteral("INSERT INTO zRELPARCELAS_SIG3 (CODIGOPT, AÑOC, RECINTO) VALUES %1").arg(QLatin1String(r));
    crea(s);
    EXPECT_EQ(BorraParcelasMarcadas(m_bd), 1);
    // The deleted campaign's enclosures go with it, so a later campaign of the key starts without them.
    EXPECT_EQ(Filas(m_bd, "SELECT CODIGOPT, AÑOC FROM zRELPARCELAS_SIG3 ORDER BY CODIGOPT, AÑOC"),
              QStringList({"41-091-A|2011", "41-091-B|2010"}));
    EXPECT_EQ(Filas(m_bd, "SELECT CODPARCELA, ANIO FROM D_PARCELAS ORDER BY CODPARCELA, ANIO"),
              QStringList({"A|2011", "B|2010"}));
    for (const char *t : {"D_OPC", "D_MUESTREOS", "D_ANALISIS"})
        EXPECT_EQ(Filas(m_bd, QStringLiteral("SELECT CODPARCELA, CAMPAÑA FROM %1 ORDER BY CODPARCELA, CAMPAÑA")
                                  .arg(QString::fromLatin1(t))),
                  QStringList({"A|2011", "B|2010"}))
            << t;
    // Nothing marked: nothing deleted, and done.
    EXPECT_EQ(BorraParcelasMarcadas(m_bd), 1);
    // Two of the three original records are left, as after the first call.
    EXPECT_EQ(Filas(m_bd, "SELECT COUNT(*) FROM D_OPC"), QStringList({"2"}));
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

TEST_F(PruebaCambios, UnFalloAlBorrarNoDejaNadaAMedias)
{
    QStringList s = tablasRegistro();
    s.removeLast();  // no D_ANALISIS: the third deletion fails
    // The first two record tables get a row each, so there is something to delete before the third
    // one fails.
    s << parcela("A", 2010, "True") << registro("D_OPC", "A", 2010, "X") << registro("D_MUESTREOS", "A", 2010, "X");
    crea(s);
    // 0 reports the failure; the user gets one message, not one for each table.
    EXPECT_EQ(BorraParcelasMarcadas(m_bd), 0);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbOKOnly));
    EXPECT_FALSE(Mensajes::Mostrados()[0].texto.isEmpty());
    // All three counts are still 1: the deletions done before the failure were rolled back with
    // the rest.
    EXPECT_EQ(Filas(m_bd, "SELECT COUNT(*) FROM D_PARCELAS"), QStringList({"1"}));
    EXPECT_EQ(Filas(m_bd, "SELECT COUNT(*) FROM D_OPC"), QStringList({"1"}));
    EXPECT_EQ(Filas(m_bd, "SELECT COUNT(*) FROM D_MUESTREOS"), QStringList({"1"}));
}

TEST_F(PruebaCambios, ParcelaDeReferenciaDeUnaUnidad)
{
    // The setting is global, so its value is kept here and put back at the end for the tests that
    // follow.
    const short uhc = Globales::NoDatoUHC;
    // With 4, the unit of a parcel is read from DATO4, the column filled by the updates below.
    Globales::NoDatoUHC = 4;
    QStringList s = tablasRegistro();
    for (const char *p : {"A", "B", "C"})
        s << parcela(p, 2020, "False");
    // The doubled quote stores U'1, which checks that the unit is escaped when it goes into SQL.
    // These updates name no year, so A's 2021 row joins the same unit; they must follow the
    // inserts to find any rows.
    s << parcela("A", 2021, "False")
      << "UPDATE D_PARCELAS SET DATO4 = 'U''1' WHERE CODPARCELA IN ('A', 'B')"
      << "UPDATE D_PARCELAS SET DATO4 = 'U2' WHERE CODPARCELA = 'C'";
    crea(s);
    // A list entry: 21 characters of label, then the parcel key.
    const QString texto = QStringLiteral("Finca B              41-091-B  ");
    // Guards the sample itself: "Finca B" is 7 characters and 14 spaces follow, so the key starts
    // at position 21. Padding the label differently would break the extraction.
    ASSERT_EQ(texto.indexOf(QStringLiteral("41-091-B")), 21);
    // 6 selects DATO6. The unit's parcels get the whole text, except the one whose key is in it,
    // B, which gets the fixed mark. C is in another unit and A|2021 in another year, so both stay
    // empty.
    MarcaParcelaReferencia(m_bd, QStringLiteral("U'1"), 6, texto, 2020);
    EXPECT_EQ(Filas(m_bd, "SELECT CODPARCELA, ANIO, DATO6 FROM D_PARCELAS ORDER BY CODPARCELA, ANIO"),
              QStringList({"A|2020|" + texto, "A|2021|<Null>", "B|2020|(X - Parcela de referencia)", "C|2020|<Null>"}));

    // A text too short to hold a key: the unit is updated, no parcel marked.
    MarcaParcelaReferencia(m_bd, QStringLiteral("U2"), 6, QStringLiteral("corto"), 2020);
    EXPECT_EQ(Filas(m_bd, "SELECT DATO6 FROM D_PARCELAS WHERE CODPARCELA = 'C'"), QStringList({"corto"}));
    // The one mark left is B's from the first call; the short text neither added a mark nor
    // touched the other unit.
    EXPECT_EQ(Filas(m_bd, "SELECT COUNT(*) FROM D_PARCELAS WHERE DATO6 = '(X - Parcela de referencia)'"),
              QStringList({"1"}));
    // A column that does not exist is skipped without a message.
    MarcaParcelaReferencia(m_bd, QStringLiteral("U2"), 99, texto, 2020);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    Globales::NoDatoUHC = uhc;
}

// Prepares a crop whose private columns come from different sources: global column numbers, the
// agenda fields and the description tables of the common database. Each source also holds entries
// that must be ignored, so the tests show what is kept as well as what is erased.
class PruebaDatosPrivados : public PruebaCambios
{
protected:
    // Runs the base set-up first, then saves the globals before changing any of them, since
    // TearDown restores from those copies.
    void SetUp() override
    {
        PruebaCambios::SetUp();
        m_cultivo = Globales::NoCultivoActual;
        // TearDown reads these back by position, so both lists must keep the same order.
        m_nos = {Globales::NoDatoCuaderno, Globales::NoDatoNifTecnico, Globales::NoDatoIdDato22,
                 Globales::NoDatoTitular, Globales::NoDatoCifNifTitular};
        m_agenda = Globales::CamposAgenda;
        // Selects the rows with NoCULTIVO 3 in the common database; rows of crop 4 must have no
        // effect.
        Globales::NoCultivoActual = 3;
        Globales::NoDatoCuaderno = 2;
        Globales::NoDatoNifTecnico = 3;
        Globales::NoDatoIdDato22 = 0;    // the crop has no such datum
        Globales::NoDatoTitular = 4;
        Globales::NoDatoCifNifTitular = 40;  // beyond the table's columns
        // Cleared first, so that the entry set below is the only agenda column the test depends
        // on.
        Globales::CamposAgenda = {};
        Globales::CamposAgenda[2][1] = QStringLiteral("DATO5");  // technician's name
        // A filled CAMPOAGENDA makes a datum private: P06 gives DATO6, while P07 is NULL and is
        // kept. For operations, B_OPCcmn says through CODCULT whose rows in X_OPCcmn apply:
        // SIEMBRA uses crop 3 and gives DATO12, RECOLEC uses 99 and gives DATO6. The row (99,
        // SIEMBRA, 7) is ignored, because SIEMBRA does not point to 99.
        ASSERT_TRUE(CreaBD(Ruta("cmn.mdb"),
                           {"CREATE TABLE X_PARCELAS (NoCULTIVO SHORT, CODDATO TEXT(5), CAMPOAGENDA SHORT)",
                            "INSERT INTO X_PARCELAS VALUES (3, 'P06', 12)",   // an adviser firm
                            "INSERT INTO X_PARCELAS VALUES (3, 'P07', NULL)",
                            "INSERT INTO X_PARCELAS VALUES (4, 'P08', 3)",    // another crop
                            "CREATE TABLE B_OPCcmn (NoCULTIVO SHORT, TIPOMUESTREO TEXT(7), CODCULT SHORT)",
                            "INSERT INTO B_OPCcmn VALUES (3, 'SIEMBRA', 3)",
                            "INSERT INTO B_OPCcmn VALUES (3, 'RECOLEC', 99)",
                            "INSERT INTO B_OPCcmn VALUES (3, 'TRATFA0', 99)",
                            "CREATE TABLE X_OPCcmn (NoCULTIVO SHORT, TIPOMUESTREO TEXT(7), CODDATO SHORT, CAMPOAGENDA SHORT)",
                            "INSERT INTO X_OPCcmn VALUES (3, 'SIEMBRA', 12, 18)",   // seed supplier
                            "INSERT INTO X_OPCcmn VALUES (3, 'SIEMBRA', 1, NULL)",
                            "INSERT INTO X_OPCcmn VALUES (99, 'RECOLEC', 6, 15)",   // buyer
                            "INSERT INTO X_OPCcmn VALUES (99, 'SIEMBRA', 7, 18)"}));  // rows of another crop
        ASSERT_EQ(Globales::BDCmn.AbrirGrupo(Ruta("cmn.mdb"), false), 1);
    }
    // Undoes SetUp in reverse: common database, globals, then the base fixture, which closes m_bd.
    void TearDown() override
    {
        CierraSiAbierta(Globales::BDCmn);
        Globales::NoCultivoActual = m_cultivo;
        Globales::NoDatoCuaderno = m_nos[0];
        Globales::NoDatoNifTecnico = m_nos[1];
        Globales::NoDatoIdDato22 = m_nos[2];
        Globales::NoDatoTitular = m_nos[3];
        Globales::NoDatoCifNifTitular = m_nos[4];
        Globales::CamposAgenda = m_agenda;
        PruebaCambios::TearDown();
    }
    // Statements for a file with personal data in every place the deletion must reach, mixed with
    // agronomic data it must keep. conAgendaVieja adds D_AGENDA, a table that a file may lack.
    QStringList intercambio(bool conAgendaVieja)
    {
        QStringList s = tablasRegistro();
        // Filled by position: DATO2 to DATO6 hold the private values of this crop, DATO7 and DATO8
        // the soil and a figure that must survive. The XCOMPRA and XVENTA records are expected to
        // vanish as whole rows.
        s << "INSERT INTO D_PARCELAS VALUES ('41-091-A', '41', '091', 'A', 2020, True, 'Finca A', 'CU-1', "
             "'11111111H', 'Juan Pérez', 'Ana Técnica', 'Asesores SL', 'Arcilloso', '3,5')"
          << "INSERT INTO D_OPC (CODIGOPT, CAMPAÑA, TIPOMUESTREO, DATO1, DATO6, DATO7, DATO8, DATO12) VALUES "
             "('41-091-A', 2020, 'TRATFA0', '7', 'Atomizador ¦ R-123', 'Aplicaciones SA', 'AG-5', 'obs')"
          << "INSERT INTO D_OPC (CODIGOPT, CAMPAÑA, TIPOMUESTREO, DATO1, DATO6, DATO7, DATO8, DATO12) VALUES "
             "('41-091-A', 2020, 'SIEMBRA', 'Bomba', 'v6', 'v7', 'v8', 'Semillas SA')"
          << "INSERT INTO D_OPC (CODIGOPT, CAMPAÑA, TIPOMUESTREO, DATO1, DATO6) VALUES "
             "('41-091-A', 2020, 'RECOLEC', '1000', 'Cooperativa')"
          << "INSERT INTO D_OPC (CODIGOPT, CAMPAÑA, TIPOMUESTREO, DATO1) VALUES ('41-091-A', 2020, 'XCOMPRA', 'c')"
          << "INSERT INTO D_OPC (CODIGOPT, CAMPAÑA, TIPOMUESTREO, DATO1) VALUES ('41-091-A', 2020, 'XVENTA', 'v')"
          << "CREATE TABLE D_AGENDA2 (CODIGO TEXT(133), TIPODATO SHORT, DATO1 TEXT(255))"
          << "INSERT INTO D_AGENDA2 VALUES ('11111111H', 3, 'Juan Pérez')"
          << "CREATE TABLE D_CUADERNOS (CODIGO TEXT(30), DATO3 TEXT(133))" << "INSERT INTO D_CUADERNOS VALUES ('CU-1', 'Juan')"
          << "CREATE TABLE D_OPIs (CODOPI TEXT(11), TECAT TEXT(133))" << "INSERT INTO D_OPIs VALUES ('OP1', 'Ana')"
          << "CREATE TABLE D_MAQUINAS (IDMAQUINA TEXT(50), EXPLOTACION TEXT(50))"
          << "INSERT INTO D_MAQUINAS VALUES ('R-123', 'Finca de Juan')"
          << "CREATE TABLE D_MAQUINAREV2 (MARCAMODID TEXT(75), DATO1 TEXT(133))" << "INSERT INTO D_MAQUINAREV2 VALUES ('R-123', 'ITV')"
          << "CREATE TABLE D_PLANOS (CODIGO TEXT(30), PLANOPATH TEXT(255))"
          << "INSERT INTO D_PLANOS VALUES ('CU-1', '/home/juan/plano.png')";
        for (const char *t : {"ExplMAQUINAS", "ExplPtoAGUA", "ExplUSUARPROF", "ExplZONASProt"})
            s << QStringLiteral("CREATE TABLE %1 (CifNifEXPL TEXT(9))").arg(QString::fromLatin1(t))
              << QStringLiteral("INSERT INTO %1 VALUES ('11111111H')").arg(QString::fromLatin1(t));
        if (conAgendaVieja)
            s << "CREATE TABLE D_AGENDA (CODIGO TEXT(133))" << "INSERT INTO D_AGENDA VALUES ('x')";
        return s;
    }
    short m_cultivo = 0;
    std::array<short, 5> m_nos{};
    // Takes its type from the global, so the copy still fits if the dimensions of that table
    // change.
    decltype(Globales::CamposAgenda) m_agenda;
};

TEST_F(PruebaDatosPrivados, NoQuedaNingunDatoPersonal)
{
    // Both rounds must succeed: a missing D_AGENDA is not an error.
    for (bool conAgendaVieja : {true, false}) {
        // The second round recreates the same file, so the handle of the first must be closed. In
        // the first round nothing is open yet.
        CierraSiAbierta(m_bd);
        crea(intercambio(conAgendaVieja));
        EXPECT_EQ(BorraDatosPrivados(m_bd), 1) << conAgendaVieja;
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
        // Notebook, technician, holder, technician's name and the adviser
        // firm (from the agenda) are gone; the agronomic data stay.
        EXPECT_EQ(Filas(m_bd, "SELECT CODIGOPT, MARCA, DATO1, DATO2, DATO3, DATO4, DATO5, DATO6, DATO7, DATO8 FROM D_PARCELAS"),
                  QStringList({"41-091-A|-1|Finca A|<Null>|<Null>|<Null>|<Null>|<Null>|Arcilloso|3,5"}));
        // The same column differs by operation: DATO6 is erased in RECOLEC and TRATFA0 but stays
        // in SIEMBRA, where only DATO12 is private.
        EXPECT_EQ(Filas(m_bd, "SELECT TIPOMUESTREO, DATO1, DATO6, DATO7, DATO8, DATO12 FROM D_OPC ORDER BY TIPOMUESTREO"),
                  QStringList({"RECOLEC|1000|<Null>|<Null>|<Null>|<Null>",
                               "SIEMBRA|Bomba|v6|v7|v8|<Null>",
                               "TRATFA0|7|<Null>|<Null>|<Null>|obs"}));
        // The rows go but the tables stay; otherwise these counts could not be read.
        for (const char *t : {"D_AGENDA2", "D_CUADERNOS", "D_OPIs", "D_MAQUINAS", "D_MAQUINAREV2", "D_PLANOS",
                              "ExplMAQUINAS", "ExplPtoAGUA", "ExplUSUARPROF", "ExplZONASProt"})
            EXPECT_EQ(Filas(m_bd, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(t))),
                      QStringList({"0"}))
                << t;
    }
}

TEST_F(PruebaDatosPrivados, ColumnasDelCultivo)
{
    const ColumnasPrivadas c = ColumnasDatosPrivados();
    // The list comes from the settings, not from the parcel table: DATO40 is in it although the
    // table ends at DATO8, and the deletion has to skip it. The setting of 0 adds nothing. The
    // names are in text order, which puts DATO40 before DATO5.
    EXPECT_EQ(c.parcelas, QStringList({"DATO2", "DATO3", "DATO4", "DATO40", "DATO5", "DATO6"}));
    // The TRATFA0 columns have no rows in X_OPCcmn, so they are expected whatever the description
    // tables say.
    const QList<QPair<QString, QString>> esperadas = {
        {"TRATFA0", "DATO6"}, {"TRATFA0", "DATO7"}, {"TRATFA0", "DATO8"}, {"SIEMBRA", "DATO12"}, {"RECOLEC", "DATO6"}};
    // The same size plus every expected pair found means the same set, in whatever order it is
    // returned.
    EXPECT_EQ(c.operaciones.size(), esperadas.size());
    for (const auto &p : esperadas)
        EXPECT_TRUE(c.operaciones.contains(p)) << p.first.toStdString() << " " << p.second.toStdString();
}

TEST_F(PruebaDatosPrivados, SiNoSePuedeBorrarTodoSeAvisaYNoSeTocaNada)
{
    crea(intercambio(false));
    // Whole rows are kept for comparison, so a change in any column would show.
    const QStringList antes = Filas(m_bd, "SELECT * FROM D_PARCELAS");
    // Without the description tables it cannot tell which data are
    // personal: nothing is changed and the caller learns it.
    CierraSiAbierta(Globales::BDCmn);
    EXPECT_EQ(BorraDatosPrivados(m_bd), 0);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_TRUE(Mensajes::Mostrados()[0].texto.startsWith(QStringLiteral("No se han podido borrar los datos personales")));
    EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbCritical));
    EXPECT_EQ(Filas(m_bd, "SELECT * FROM D_PARCELAS"), antes);
    EXPECT_EQ(Filas(m_bd, "SELECT COUNT(*) FROM D_AGENDA2"), QStringList({"1"}));

    // A statement that fails half-way undoes the ones before it.
    ASSERT_EQ(Globales::BDCmn.AbrirGrupo(Ruta("cmn.mdb"), false), 1);
    // Drops the first message, so the count of one below belongs to the second attempt alone.
    LimpiaMensajes();
    // The trigger refuses any row deletion in D_OPIs, which holds one row, so the run breaks at a
    // table other than the parcels and operations checked afterwards.
    ASSERT_EQ(sqlite3_exec(m_bd.Handle(),
                           "CREATE TRIGGER falla BEFORE DELETE ON D_OPIs BEGIN SELECT RAISE(ABORT, 'no'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(BorraDatosPrivados(m_bd), 0);
    EXPECT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Filas(m_bd, "SELECT * FROM D_PARCELAS"), antes);
    // This row would be gone after a complete run, so finding it shows that D_OPC was restored or
    // never changed.
    EXPECT_EQ(Filas(m_bd, "SELECT COUNT(*) FROM D_OPC WHERE TIPOMUESTREO = 'XCOMPRA'"), QStringList({"1"}));
}

TEST_F(PruebaCambios, ValoresDeMuestreoSinDato)
{
    std::vector<float> valores = {5, 1, 2, 3, 4};
    // The count starts at index 1: with 3, positions 1 to 3 become -1, while position 0 and the 4
    // at the end are kept.
    ReiniciaDatosFijos(valores, 3);
    EXPECT_EQ(valores, (std::vector<float>{5, -1, -1, -1, 4}));
    std::vector<float> otros = {5, 1, 2};
    ReiniciaDatosFijos(otros, 0);
    EXPECT_EQ(otros, (std::vector<float>{5, 1, 2}));
    // With three elements, a count of 9 stops at index 2.
    ReiniciaDatosFijos(otros, 9);  // never beyond the table
    EXPECT_EQ(otros, (std::vector<float>{5, -1, -1}));
}

TEST_F(PruebaCambios, ProvinciasYTerminos)
{
    // The primary keys are needed by the test: they make the database refuse a repeated province
    // or municipality.
    crea({"CREATE TABLE B_PROVINCIAS (CODPROVINCIA TEXT(2) NOT NULL PRIMARY KEY, DESCPROVINCIA TEXT(50))",
          "CREATE TABLE B_TERMINOS (CODPROVINCIA TEXT(2) NOT NULL, CODTERMINO TEXT(3) NOT NULL, DESCTERMINO TEXT(80), "
          "PRIMARY KEY (CODPROVINCIA, CODTERMINO))",
          "INSERT INTO B_TERMINOS VALUES ('41', '091', 'Sevilla')"});
    AnadeProvinciaTermino(m_bd, "B_PROVINCIAS", "41", "Sevilla", "", "");
    // A repeated key is dropped quietly and the first name stays, here as with 091 below.
    AnadeProvinciaTermino(m_bd, "B_PROVINCIAS", "41", "Otra", "", "");
    AnadeProvinciaTermino(m_bd, "B_TERMINOS", "41", "", "039", "Écija");
    AnadeProvinciaTermino(m_bd, "B_TERMINOS", "41", "", "091", "Repetido");
    // Only the two tables above are handled. D_PARCELAS does not exist in this file, so an attempt
    // to write to it would fail, yet nothing is thrown or shown.
    AnadeProvinciaTermino(m_bd, "D_PARCELAS", "41", "", "091", "x");
    EXPECT_EQ(Filas(m_bd, "SELECT * FROM B_PROVINCIAS"), QStringList({"41|Sevilla"}));
    EXPECT_EQ(Filas(m_bd, "SELECT * FROM B_TERMINOS ORDER BY CODTERMINO"), QStringList({"41|039|Écija", "41|091|Sevilla"}));
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    // A refusal for another reason reaches the caller, the table as it was.
    ASSERT_EQ(sqlite3_exec(m_bd.Handle(),
                           "CREATE TRIGGER falla BEFORE INSERT ON B_TERMINOS BEGIN SELECT RAISE(ABORT, 'no'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // 050 is a new key, so the refusal comes from the trigger. It must not be taken for a
    // duplicate, and it surfaces as an exception, not as a message.
    EXPECT_THROW(AnadeProvinciaTermino(m_bd, "B_TERMINOS", "41", "", "050", "Lora"), ErrorBD);
    EXPECT_EQ(Filas(m_bd, "SELECT * FROM B_TERMINOS ORDER BY CODTERMINO"), QStringList({"41|039|Écija", "41|091|Sevilla"}));
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

} // namespace
