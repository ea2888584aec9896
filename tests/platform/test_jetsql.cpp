/*
 * Runs Jet SQL through JetSql and checks the outcome, mostly by executing the translated text on
 * an in-memory SQLite database and comparing rows. BaseJet builds that database from Jet
 * statements, so its setup passes through the same translation as the cases. The table-driven
 * cases feed statements to Jet(), which executes them, and read the effect back through Filas() or
 * FilasJet() as one flat string. Other tests look at the translator's result fields, column types,
 * syntax errors, quoted identifiers and rowid rewriting directly. JetFunciones must be registered
 * on a connection before any table is created, because translated text columns name the JET
 * collation.
 */
#include "entornoprueba.h"
#include "platform/errorbd.h"
#include "platform/jetfunciones.h"
#include "platform/jetsql.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QStringList>

#include <vector>

namespace {

// A small parcel database in memory, built from Jet statements.
class BaseJet
{
public:
    BaseJet()
    {
        // Each ":memory:" open gives a separate, empty database that lives only as long as this
        // connection, so two BaseJet objects share nothing.
        EXPECT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        // Must precede the schema: TEXT and MEMO columns are translated with COLLATE JET, and
        // SQLite refuses a CREATE TABLE that names a collation the connection does not know.
        // Translated queries also need the functions registered here.
        EXPECT_TRUE(JetFunciones::Registra(m_db));
        // Tables go first because the rows of kDatos are inserted into them. Both lists are
        // written in Jet's dialect, with types such as SHORT and YESNO and values such as True,
        // and so need Jet() rather than a bare sqlite3_exec.
        for (const char *sql : kEsquema)
            Jet(QString::fromUtf8(sql));
        for (const char *sql : kDatos)
            Jet(QString::fromUtf8(sql));
    }
    // sqlite3_close refuses to close while a prepared statement is still open, so code that
    // prepares one on this handle has to finalize it before the object goes away.
    ~BaseJet() { sqlite3_close(m_db); }

    // Translates and runs one Jet statement as the database wrapper would.
    // Returns the SQLite error text, empty on success.
    QString Jet(const QString &jet)
    {
        // Traduce gives more than text: accion tells the caller whether sql can run as it stands,
        // needs a CREATE TABLE around it, or describes a column change that no single statement
        // here carries out.
        const JetSql::Resultado r = JetSql::Traduce(jet);
        QString sql = r.sql;
        // For SELECT … INTO the translator takes the INTO clause out and hands back the target
        // name unquoted in tabla. With tabla = Mi Copia the text run is CREATE TABLE "Mi Copia" AS
        // SELECT …, so the name must go through Identificador or the space would break it.
        if (r.accion == JetSql::Resultado::SelectInto)
            sql = QStringLiteral("CREATE TABLE ") + JetSql::Identificador(r.tabla) + QStringLiteral(" AS ") + r.sql;
        // A column change comes back as tabla, columna and definicion for the caller to apply,
        // since SQLite has no ALTER TABLE form that changes a column's type. This helper does not
        // do that work, so such a statement in a case is reported as a failure instead of passing
        // unnoticed.
        EXPECT_EQ(r.accion == JetSql::Resultado::AlterarColumna, false) << jet.toStdString();
        char *error = nullptr;
        // No row callback is given, so rows that a statement returns are dropped; use Filas() or
        // FilasJet() to see them.
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            // The executed SQL is appended in brackets because the message refers to the
            // translated text, which may differ a good deal from the Jet statement in the case.
            const QString texto = QString::fromUtf8(error) + QStringLiteral(" [") + sql + QLatin1Char(']');
            // SQLite allocates the message and the caller must free it with sqlite3_free. The text
            // has already been copied into texto, so the order of these two lines matters.
            sqlite3_free(error);
            return texto;
        }
        // Callers compare this with "" or QString(): an empty string means success, and those that
        // expect a refusal only check that the text is not empty.
        return {};
    }

    // Rows of an SQLite query as "a|b;c|d", Null as NULL.
    QString Filas(const QString &sql)
    {
        sqlite3_stmt *st = nullptr;
        // When preparing fails SQLite leaves st null, so this early return has nothing to
        // finalize. The error is returned as if it were the result, which makes it show up in the
        // failed comparison.
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return QStringLiteral("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(m_db)) + QStringLiteral(" [") + sql + QLatin1Char(']');
        QStringList filas;
        // Declared outside the loop because its last value tells a normal end (SQLITE_DONE) from
        // an error halfway through.
        int rc = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList columnas;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                // The type has to be asked before the text is fetched: sqlite3_column_text returns
                // a null pointer for Null, and may convert the value, after which the reported
                // type is no longer reliable. Other values arrive as SQLite writes them in text,
                // so a stored 3.5 reads "3.5" and True reads "-1".
                if (sqlite3_column_type(st, i) == SQLITE_NULL)
                    columnas << QStringLiteral("NULL");
                else
                    columnas << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
            }
            filas << columnas.join(QLatin1Char('|'));
        }
        // An error while stepping becomes one more entry after the rows already read, so a failed
        // comparison shows how far the query got. The message is fetched before sqlite3_finalize
        // because later calls on the connection can replace it.
        if (rc != SQLITE_DONE)
            filas << QStringLiteral("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(st);
        // No rows give an empty string, and so does a single row with one empty text. Cases that
        // expect nothing are therefore clearer with count(*), as the DELETE FROM and DROP TABLE
        // cases do.
        return filas.join(QLatin1Char(';'));
    }

    // Uses only the sql field and ignores accion, so it suits plain queries; SELECT … INTO has to
    // go through Jet() for its table to be created.
    QString FilasJet(const QString &jet) { return Filas(JetSql::Traduce(jet).sql); }

    // Lends the handle for tests that prepare their own statements; BaseJet still owns it and
    // closes it.
    sqlite3 *db() const { return m_db; }

private:
    // The names cover what the translator must cope with: a leading digit, Ñ, spaces, a hyphen,
    // and a constraint list with uneven spacing. D_PARCELAS, D_OPC and D_MUESTREOS share the four
    // code columns, but the year is ANIO in the first and CAMPAÑA in the other two, which is why
    // the joins in the cases pair those two names.
    static constexpr const char *kEsquema[] = {
        "CREATE TABLE D_PARCELAS (CODIGOPT TEXT(25), CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), "
        "CODPARCELA TEXT(25), ANIO SHORT, DATO1 TEXT(50), DATO5 TEXT(50), DATO18 TEXT(50), MARCA YESNO, "
        "MARCA2 SHORT, CODPARCELA_old SHORT)",
        "CREATE TABLE D_OPC (CODIGOPT TEXT(25), CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), CODPARCELA TEXT(25), "
        "CAMPAÑA SHORT, TIPOMUESTREO TEXT(7), DIAJES LONG, DATO1 TEXT(75), DATO13 TEXT(75), DATO14 TEXT(75), "
        "DATOCLAVE TEXT(20))",
        "CREATE TABLE D_MUESTREOS (CODIGOPT TEXT(25), CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), "
        "CODPARCELA TEXT(25), CAMPAÑA SHORT, TIPOMUESTREO TEXT(7), DIAOR2 LONG, DATO1 SINGLE, DATO12 SINGLE)",
        "CREATE TABLE [0VERSION] (VERSIONBD LONG, FECHAINICAMP TEXT(5))",
        "CREATE TABLE X_MUESTREOS (CODDATO TEXT(10), SELECC SHORT, NORDEN LONG)",
        "CREATE TABLE zRELPARCELAS_SIG3 (CODIGOPT TEXT(25), AÑOC SHORT, CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), "
        "POLIGONO TEXT(3), PARCELA TEXT(5), RECINTO TEXT(5), SUBRECINTO TEXT(5), SUPERFTotal SINGLE, SUPERFPI SINGLE, "
        "USO TEXT(5), CONSTRAINT MiCampoRestringido PRIMARY KEY (CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, "
        "POLIGONO,PARCELA , RECINTO, SUBRECINTO)) ",
        "CREATE TABLE [Tabla Uno] ([Mi Campo] TEXT(10), [Otro-Campo] LONG)",
    };
    // Expected results depend on these exact rows, so changing one means checking the cases again.
    // Only the first parcel has MARCA True. Row k3 has year 2023 while its parcel 41-087-002 has
    // 2024, so a join on code alone matches it and one on code and year does not; that is why
    // DATO13 stays Null for k3 in the joined UPDATE. Inserts without a column list also rely on
    // the column order in kEsquema.
    static constexpr const char *kDatos[] = {
        "INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1, DATO5, DATO18, MARCA) "
        "VALUES ('41-087-001-00001-01-01', '41', '087', '001-00001-01-01', 2024, 'Olivar Norte', '1,5', "
        "'Melocotonero rojo', True)",
        "INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1, DATO5, MARCA) "
        "VALUES ('41-087-002', '41', '087', '002', 2024, 'Huerta', '2', False)",
        "INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1, MARCA) "
        "VALUES ('41-091-003', '41', '091', '003', 2023, 'Ñandú', False)",
        "INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1, MARCA) "
        "VALUES ('11-004-PAR', '11', '004', 'PAR', 2024, \"O'Donnell\", False)",
        "INSERT INTO D_OPC VALUES ('41-087-001-00001-01-01', '41', '087', '001-00001-01-01', 2024, 'TRATFA0', 100, "
        "'1', Null, '100', 'k1')",
        "INSERT INTO D_OPC VALUES ('41-087-001-00001-01-01', '41', '087', '001-00001-01-01', 2024, 'SIEMBRA', 50, "
        "'BETICA', Null, Null, 'k0')",
        "INSERT INTO D_OPC VALUES ('41-087-002', '41', '087', '002', 2024, 'TRATFA0', 120, '2', Null, '50', 'k2')",
        "INSERT INTO D_OPC VALUES ('41-087-002', '41', '087', '002', 2023, 'TRATFA0', 130, '3', Null, '100', 'k3')",
        "INSERT INTO D_OPC VALUES ('41-091-003', '41', '091', '003', 2023, 'XVENTA', 90, Null, Null, Null, 'k4')",
        "INSERT INTO D_MUESTREOS VALUES ('41-087-001-00001-01-01', '41', '087', '001-00001-01-01', 2024, 'U', 10, "
        "3.5, 7)",
        "INSERT INTO D_MUESTREOS VALUES ('41-091-003', '41', '091', '003', 2023, 'F', 12, 1, Null)",
        "INSERT INTO [0VERSION] VALUES (70003, '01/10')",
        "INSERT INTO X_MUESTREOS VALUES ('D1', 1, 3)",
        "INSERT INTO X_MUESTREOS VALUES ('F1', 1, 1)",
        "INSERT INTO X_MUESTREOS VALUES ('F2', 0, 2)",
        "INSERT INTO [Tabla Uno] ([Mi Campo], [Otro-Campo]) VALUES (\"uno\", 1)",
    };

    sqlite3 *m_db = nullptr;
};

// One case: statements to run on a fresh BaseJet and the flat row string expected afterwards. An
// empty consulta suits a query whose own rows are the result; a statement that changes data needs
// a consulta to look at its effect.
struct CasoSentencia {
    const char *nombre;
    std::vector<const char *> jet; // run in order; the last one is the query when `consulta` is empty
    const char *consulta;          // SQLite query over the result
    const char *esperado;
};

// Statements as the program writes them, checked by the rows they give or change.
const std::vector<CasoSentencia> kSentencias = {
    {"TOP n", {"SELECT TOP 1 CODIGOPT FROM D_PARCELAS WHERE ANIO = 2024 ORDER BY CODIGOPT"}, "", "11-004-PAR"},
    {"TOP n inside a subquery",
     {"SELECT CODIGOPT FROM D_PARCELAS WHERE CODIGOPT IN (SELECT TOP 1 CODIGOPT FROM D_OPC ORDER BY DIAJES DESC) "},
     "", "41-087-002"},
    {"True", {"SELECT CODIGOPT FROM D_PARCELAS WHERE MARCA = True"}, "", "41-087-001-00001-01-01"},
    {"True and False are values", {"SELECT True, False, 'True'"}, "", "-1|0|True"},
    {"LIKE with ?", {"SELECT CODIGOPT FROM D_PARCELAS WHERE CODIGOPT LIKE '?\?-?\?\?-?\?\?-?\?\?\?\?-?\?-?\?'"}, "",
     "41-087-001-00001-01-01"},
    {"NOT LIKE",
     {"SELECT * FROM X_MUESTREOS WHERE SELECC = 1 AND CODDATO NOT LIKE 'D*' ORDER BY NORDEN "}, "", "F1|1|1"},
    {"LIKE with classes and digits",
     {"SELECT CODIGOPT FROM D_PARCELAS WHERE CODPARCELA LIKE '[0-9]##' ORDER BY CODIGOPT"}, "",
     "41-087-002;41-091-003"},
    {"LIKE with a negated class", {"SELECT CODIGOPT FROM D_PARCELAS WHERE CODPARCELA LIKE '[!0-9]*'"}, "",
     "11-004-PAR"},
    {"name beginning with a digit", {"SELECT * FROM 0VERSION "}, "", "70003|01/10"},
    {"a plain number stays a number", {"SELECT CODIGOPT FROM D_PARCELAS WHERE ANIO = 2023"}, "", "41-091-003"},
    {"name with Ñ", {"SELECT DATOCLAVE FROM D_OPC WHERE CAMPAÑA = 2023 ORDER BY D_OPC.DATOCLAVE"}, "", "k3;k4"},
    {"bracketed names with spaces", {"SELECT [Mi Campo], [Tabla Uno].[Otro-Campo] FROM [Tabla Uno]"}, "", "uno|1"},
    {"double-quoted text is a literal", {"SELECT CODIGOPT FROM D_PARCELAS WHERE DATO1 = \"O'Donnell\""}, "",
     "11-004-PAR"},
    {"doubled quotes inside literals", {"SELECT 'it''s', \"say \"\"hi\"\"\""}, "", "it's|say \"hi\""},
    {"DISTINCT", {"SELECT DISTINCT ANIO FROM D_PARCELAS ORDER BY ANIO"}, "", "2023;2024"},
    {"DISTINCTROW", {"SELECT DISTINCTROW CODIGOPT FROM D_PARCELAS WHERE ANIO = 2023"}, "", "41-091-003"},
    {"Is Null, IN and BETWEEN",
     {"SELECT CODIGOPT FROM D_PARCELAS WHERE DATO18 Is Null AND ANIO IN (2023, 2024) AND ANIO BETWEEN 2020 AND "
      "2030 AND DATO1 Is Not Null ORDER BY CODIGOPT"},
     "", "11-004-PAR;41-087-002;41-091-003"},
    {"concatenation with &",
     {"SELECT CODPROVINCIA & \"-\" & CODTERMINO & '-' & CODPARCELA AS K FROM D_PARCELAS WHERE ANIO = 2023"}, "",
     "41-091-003"},
    {"& reads Null as empty", {"SELECT DATO18 & 'x', Null & Null, 'a' & Null FROM D_PARCELAS WHERE ANIO = 2023"}, "",
     "x|NULL|a"},
    {"& binds looser than arithmetic", {"SELECT 'a' & 1 + 2, (1 + 1) & 'b', ANIO & '' FROM D_PARCELAS WHERE ANIO = 2023"},
     "", "a3|2b|2023"},
    {"& inside function arguments and comparisons",
     {"SELECT CODIGOPT FROM D_PARCELAS WHERE CODIGOPT = CODPROVINCIA & '-' & CODTERMINO & '-' & Mid(CODPARCELA, 1, 3) "
      "ORDER BY CODIGOPT"},
     "", "11-004-PAR;41-087-002;41-091-003"},
    {"& around Left and Right inside IIf",
     {"SELECT IIf(DATO1 & 'x' = 'Ñandúx', Left(DATO1, 1) & Right(CODIGOPT, 1), Null) FROM D_PARCELAS WHERE ANIO = 2023"},
     "", "Ñ3"},
    {"Mod", {"SELECT 7 Mod 3, 8 MOD 4"}, "", "1|0"},
    {"$ functions", {"SELECT Mid$(CODIGOPT, 4, 3), Left$(CODIGOPT, 2), UCase$(DATO1) FROM D_PARCELAS WHERE ANIO = 2023"},
     "", "091|41|ÑANDÚ"},
    {"Left, Right and IsNull", {"SELECT Left(DATO1, 3), Right(DATO1, 2), IsNull(DATO18) FROM D_PARCELAS WHERE ANIO = 2023"},
     "", "Ñan|dú|-1"},
    {"date literal m/d/y", {"SELECT #12/25/2024#, #03/05/2024#"}, "", "2024-12-25|2024-03-05"},
    {"date literal d/m/y when the first number is not a month", {"SELECT #25/12/2024#"}, "", "2024-12-25"},
    {"ISO date literal", {"SELECT #2024-03-05#"}, "", "2024-03-05"},
    {"date literal with time",
     {"SELECT #03/05/2024 14:30:00#, #1/2/2024 00:00:00#, #2:30 PM#, #12/31/99#"}, "",
     "2024-03-05 14:30:00|2024-01-02|1899-12-30 14:30:00|1999-12-31"},
    {"INSERT with a date literal",
     {"INSERT INTO D_OPC (CODIGOPT, CAMPAÑA, TIPOMUESTREO, DATO1) VALUES (\"99-999-X\", 2025, 'RIEGO', #05/03/2025#)"},
     "SELECT CODIGOPT, DATO1 FROM D_OPC WHERE CAMPAÑA = 2025", "99-999-X|2025-05-03"},
    {"INSERT … SELECT", {"INSERT INTO X_MUESTREOS SELECT * FROM X_MUESTREOS WHERE CODDATO LIKE 'F*' "},
     "SELECT count(*) FROM X_MUESTREOS", "5"},
    {"comments pass untouched", {"SELECT 1 -- a comment with 'quote and #\n, 2 /* [x] \" */"}, "", "1|2"},

    // UPDATE
    {"UPDATE with qualified SET",
     {"UPDATE D_OPC SET D_OPC.DATO1 = 'BÉTICA' WHERE D_OPC.TIPOMUESTREO = 'SIEMBRA' AND D_OPC.DATO1 = 'BETICA' "},
     "SELECT DATO1 FROM D_OPC WHERE TIPOMUESTREO = 'SIEMBRA'", "BÉTICA"},
    {"UPDATE with LIKE",
     {"UPDATE D_PARCELAS SET D_PARCELAS.DATO18 = 'Melocotonero' WHERE D_PARCELAS.DATO18 LIKE 'Meloc*' "},
     "SELECT DATO18 FROM D_PARCELAS WHERE DATO18 IS NOT NULL", "Melocotonero"},
    {"UPDATE to Null and False",
     {"UPDATE D_PARCELAS SET MARCA = False ", "UPDATE D_PARCELAS SET MARCA2 = Null "},
     "SELECT count(*) FROM D_PARCELAS WHERE MARCA = 0 AND MARCA2 IS NULL", "4"},
    {"UPDATE over an INNER JOIN",
     {"UPDATE D_PARCELAS SET MARCA = False ",
      "UPDATE D_PARCELAS INNER JOIN D_MUESTREOS ON (D_PARCELAS.ANIO = D_MUESTREOS.CAMPAÑA) AND (D_PARCELAS.CODIGOPT = "
      "D_MUESTREOS.CODIGOPT) SET D_PARCELAS.Marca = True "},
     "SELECT CODIGOPT FROM D_PARCELAS WHERE MARCA = -1 ORDER BY CODIGOPT", "41-087-001-00001-01-01;41-091-003"},
    {"UPDATE over an INNER JOIN with WHERE",
     {"UPDATE D_PARCELAS SET MARCA = True ",
      "UPDATE D_PARCELAS INNER JOIN D_OPC ON (D_PARCELAS.CODPROVINCIA = D_OPC.CODPROVINCIA) AND "
      "(D_PARCELAS.CODTERMINO = D_OPC.CODTERMINO) AND (D_PARCELAS.CODPARCELA = D_OPC.CODPARCELA) AND "
      "(D_PARCELAS.ANIO = D_OPC.CAMPAÑA)  SET D_PARCELAS.MARCA = False  WHERE D_OPC.TIPOMUESTREO = 'TRATFA0' "},
     "SELECT CODIGOPT FROM D_PARCELAS WHERE MARCA = -1 ORDER BY CODIGOPT", "11-004-PAR;41-091-003"},
    {"UPDATE of the second table of a join from the first",
     {"UPDATE D_OPC INNER JOIN D_PARCELAS ON (D_OPC.CAMPAÑA = D_PARCELAS.ANIO) AND (D_OPC.CODIGOPT = "
      "D_PARCELAS.CODIGOPT) SET D_OPC.DATO13 = [D_PARCELAS].[DATO5] WHERE D_OPC.TIPOMUESTREO = 'TRATFA0' AND "
      "D_OPC.DATO14 = '100'"},
     "SELECT DATOCLAVE, DATO13 FROM D_OPC WHERE TIPOMUESTREO = 'TRATFA0' ORDER BY DATOCLAVE", "k1|1,5;k2|NULL;k3|NULL"},
    {"UPDATE over a join with aliases",
     {"UPDATE D_OPC AS o INNER JOIN D_PARCELAS AS p ON o.CODIGOPT = p.CODIGOPT AND o.CAMPAÑA = p.ANIO "
      "SET o.DATO13 = p.DATO1 & '*', o.DATO14 = 'x' WHERE o.TIPOMUESTREO = 'SIEMBRA'"},
     "SELECT DATOCLAVE, DATO13, DATO14 FROM D_OPC WHERE DATO13 IS NOT NULL", "k0|Olivar Norte*|x"},
    {"UPDATE over a chain of joins",
     {"UPDATE (D_OPC INNER JOIN D_PARCELAS ON D_OPC.CODIGOPT = D_PARCELAS.CODIGOPT) INNER JOIN D_MUESTREOS ON "
      "D_MUESTREOS.CODIGOPT = D_PARCELAS.CODIGOPT SET D_OPC.DATO13 = 'M' WHERE D_MUESTREOS.TIPOMUESTREO = 'U'"},
     "SELECT DATOCLAVE FROM D_OPC WHERE DATO13 = 'M' ORDER BY DATOCLAVE", "k0;k1"},

    // DELETE
    {"DELETE * FROM", {"DELETE * FROM D_OPC WHERE D_OPC.TIPOMUESTREO = 'XVENTA' "},
     "SELECT count(*) FROM D_OPC", "4"},
    {"DELETE * with LIKE and Is Null",
     {"UPDATE D_OPC SET DATO1 = Null WHERE DATOCLAVE = 'k2'",
      "DELETE * FROM D_OPC WHERE TIPOMUESTREO LIKE 'TRATF*' AND DATO1 Is Null "},
     "SELECT DATOCLAVE FROM D_OPC ORDER BY DATOCLAVE", "k0;k1;k3;k4"},
    {"DELETE FROM", {"DELETE FROM X_MUESTREOS"}, "SELECT count(*) FROM X_MUESTREOS", "0"},
    {"DELETE t.* FROM t", {"DELETE DISTINCTROW D_PARCELAS.* FROM D_PARCELAS WHERE (D_PARCELAS.MARCA = True) "},
     "SELECT count(*) FROM D_PARCELAS", "3"},
    {"DELETE t.* over a join",
     {"DELETE D_OPC.* FROM D_PARCELAS INNER JOIN D_OPC ON (D_PARCELAS.ANIO = D_OPC.CAMPAÑA) AND (D_PARCELAS.CODPARCELA "
      "= D_OPC.CODPARCELA) AND (D_PARCELAS.CODTERMINO = D_OPC.CODTERMINO) AND (D_PARCELAS.CODPROVINCIA = "
      "D_OPC.CODPROVINCIA)WHERE (D_PARCELAS.MARCA = True) "},
     "SELECT (SELECT group_concat(DATOCLAVE) FROM (SELECT DATOCLAVE FROM D_OPC ORDER BY 1)), "
     "(SELECT count(*) FROM D_PARCELAS)",
     "k2,k3,k4|4"},
    {"DELETE over a join with an alias",
     {"DELETE o.* FROM D_OPC AS o INNER JOIN D_PARCELAS p ON o.CODIGOPT = p.CODIGOPT WHERE p.ANIO = 2023"},
     "SELECT count(*) FROM D_OPC", "4"},

    // SELECT … INTO
    {"SELECT … INTO",
     {"SELECT D_MUESTREOS.* INTO D_MUESTREOSM  FROM D_MUESTREOS INNER JOIN D_PARCELAS ON (D_MUESTREOS.CODPROVINCIA "
      "= D_PARCELAS.CODPROVINCIA) AND (D_MUESTREOS.CODTERMINO = D_PARCELAS.CODTERMINO) AND (D_MUESTREOS.CODPARCELA = "
      "D_PARCELAS.CODPARCELA) AND (D_MUESTREOS.CAMPAÑA = D_PARCELAS.ANIO) WHERE D_PARCELAS.MARCA = True AND "
      "D_MUESTREOS.TIPOMUESTREO = 'U'  AND D_MUESTREOS.CODTERMINO NOT LIKE '-*' "},
     "SELECT CODIGOPT, DATO1 FROM D_MUESTREOSM", "41-087-001-00001-01-01|3.5"},

    // Table definitions
    {"ALTER TABLE ADD COLUMN TEXT(n)",
     {"ALTER TABLE X_MUESTREOS ADD COLUMN NoRDEN2 TEXT(5); ", "UPDATE X_MUESTREOS SET NoRDEN2 = 'ñ' WHERE CODDATO = 'D1'"},
     "SELECT type FROM pragma_table_info('X_MUESTREOS') WHERE name = 'NoRDEN2' UNION ALL "
     "SELECT CODDATO FROM X_MUESTREOS WHERE NoRDEN2 = 'Ñ'",
     "TEXT(5);D1"},
    {"ALTER TABLE ADD COLUMN of other types",
     {"ALTER TABLE zRELPARCELAS_SIG3 ADD COLUMN GRUPOCT SHORT ", "ALTER TABLE X_MUESTREOS ADD COLUMN Fecha DATETIME ",
      "ALTER TABLE X_MUESTREOS ADD DiaJut LONG "},
     "SELECT type FROM pragma_table_info('zRELPARCELAS_SIG3') WHERE name = 'GRUPOCT' UNION ALL "
     "SELECT group_concat(type) FROM pragma_table_info('X_MUESTREOS') WHERE name IN ('Fecha', 'DiaJut')",
     "INTEGER;DATETIME,INTEGER"},
    {"ALTER TABLE DROP COLUMN", {"ALTER TABLE X_MUESTREOS DROP COLUMN SELECC"},
     "SELECT group_concat(name) FROM pragma_table_info('X_MUESTREOS')", "CODDATO,NORDEN"},
    {"CREATE INDEX and DROP INDEX",
     {"CREATE INDEX IX ON D_OPC (CODIGOPT, CAMPAÑA DESC) WITH IGNORE NULL",
      "CREATE UNIQUE INDEX IX ON X_MUESTREOS (CODDATO)", "DROP INDEX IX ON D_OPC"},
     "SELECT name FROM sqlite_master WHERE type = 'index' AND name GLOB '*IX'", "X_MUESTREOS_IX"},
    {"DROP TABLE", {"DROP TABLE D_MUESTREOS"}, "SELECT count(*) FROM sqlite_master WHERE name = 'D_MUESTREOS'", "0"},
    {"CREATE TABLE of Jet types",
     {"CREATE TABLE T2 (ID COUNTER CONSTRAINT PK PRIMARY KEY, F DATETIME, B YESNO, M MEMO, D DOUBLE, C CURRENCY, "
      "S SINGLE, BT BYTE, L LONG NOT NULL, T TEXT, R REAL, FL FLOAT, BI BIT)"},
     "SELECT group_concat(type || ':' || pk || ':' || \"notnull\", ',') FROM pragma_table_info('T2')",
     "INTEGER:1:0,DATETIME:0:0,YESNO:0:0,LONGTEXT:0:0,DOUBLE:0:0,DOUBLE:0:0,FLOAT:0:0,INTEGER:0:0,INTEGER:0:1,"
     "TEXT(255):0:0,FLOAT:0:0,DOUBLE:0:0,YESNO:0:0"},
    {"names with brackets and quotes, a closing bracket written twice",
     {"CREATE TABLE [Tabla [1]] 'a'] ([Cód. \"x\"] TEXT(10), [O'Brien]] y]]] LONG)",
      "INSERT INTO [Tabla [1]] 'a'] ([Cód. \"x\"], [O'Brien]] y]]]) VALUES ('v', 7)"},
     "SELECT \"Cód. \"\"x\"\"\", \"O'Brien] y]\" FROM \"Tabla [1] 'a'\"", "v|7"},
    {"COUNTER numbers rows beside another key",
     {"CREATE TABLE T1 (ID COUNTER, NOMBRE TEXT(20), CONSTRAINT PK PRIMARY KEY (NOMBRE))",
      "INSERT INTO T1 (NOMBRE) VALUES ('uno')", "INSERT INTO T1 (NOMBRE) VALUES ('dos')"},
     "SELECT ID, NOMBRE FROM T1 ORDER BY ID", "1|uno;2|dos"},
};

TEST(JetSql, SentenciasDelPrograma)
{
    for (const CasoSentencia &c : kSentencias) {
        SCOPED_TRACE(c.nombre);
        // Built inside the loop so that each case starts from the same rows. Many cases delete,
        // update or drop tables, and with a shared database the outcome would depend on their
        // order.
        BaseJet base;
        const int n = int(c.jet.size());
        const bool consulta = c.consulta[0] != '\0';
        // With a consulta all n statements run here; without one the last is held back to be read
        // as a query. The "TOP n" case has n = 1 and no consulta, so the loop runs zero times and
        // FilasJet() gives "11-004-PAR". "UPDATE to Null and False" has two statements and a
        // consulta, so both run and the count is then 4.
        for (int i = 0; i < (consulta ? n : n - 1); ++i)
            EXPECT_EQ(base.Jet(QString::fromUtf8(c.jet[i])).toStdString(), "") << c.jet[i];
        const QString filas = consulta ? base.Filas(QString::fromUtf8(c.consulta))
                                       : base.FilasJet(QString::fromUtf8(c.jet[n - 1]));
        // On failure the message shows the translation of the last statement, usually the quickest
        // way to see whether the translator or the expected rows are at fault. Both sides are
        // compared as UTF-8 bytes, so Ñ and accents must match exactly.
        EXPECT_EQ(filas.toStdString(), c.esperado) << JetSql::Traduce(QString::fromUtf8(c.jet[n - 1])).sql.toStdString();
    }
}

// Checks that keys survive translation by trying rows that must be refused. Jet() returns an empty
// text when the insert succeeds, so EXPECT_EQ with QString() means accepted and EXPECT_NE means
// refused.
TEST(JetSql, ClavesDeTablasCreadas)
{
    BaseJet base;
    // Only SUBRECINTO varies, through %1. The key spans eight columns, so 01 twice must collide
    // while 01 followed by 02 must not; a key built on fewer columns would wrongly refuse the
    // second.
    const QString fila = QStringLiteral(
        "INSERT INTO zRELPARCELAS_SIG3 (CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, POLIGONO, PARCELA, RECINTO, "
        "SUBRECINTO) VALUES ('41-087-001', 2024, '41', '087', '001', '00001', '01', '%1')");
    EXPECT_EQ(base.Jet(fila.arg(QStringLiteral("01"))), QString());
    // The primary key refuses the same enclosure, whatever the case of its text.
    EXPECT_NE(base.Jet(fila.arg(QStringLiteral("01"))), QString());
    EXPECT_EQ(base.Jet(fila.arg(QStringLiteral("02"))), QString());

    // A counter beside a primary key: the key stays unique and not null.
    EXPECT_EQ(base.Jet(QStringLiteral("CREATE TABLE T1 (ID COUNTER, NOMBRE TEXT(20), CONSTRAINT PK PRIMARY KEY (NOMBRE))")),
              QString());
    EXPECT_EQ(base.Jet(QStringLiteral("INSERT INTO T1 (NOMBRE) VALUES ('Ñu')")), QString());
    // Ñu and ñU differ in bytes but are equal under the JET collation. The insert is refused only
    // if the uniqueness check on NOMBRE uses that collation instead of SQLite's default binary
    // one.
    EXPECT_NE(base.Jet(QStringLiteral("INSERT INTO T1 (NOMBRE) VALUES ('ñU')")), QString());
    // SQLite by itself lets Null into a unique column, and even into a primary key that is not an
    // integer one. The refusal therefore shows that the translation states NOT NULL for the key
    // column.
    EXPECT_NE(base.Jet(QStringLiteral("INSERT INTO T1 (NOMBRE) VALUES (Null)")), QString());

    // A unique index compares as Jet does.
    EXPECT_EQ(base.Jet(QStringLiteral("CREATE UNIQUE INDEX PK ON X_MUESTREOS (CODDATO) WITH PRIMARY")), QString());
    // The fixture already holds D1, so d1 is a duplicate only when case is ignored. The index
    // takes that behaviour from the collation of the CODDATO column.
    EXPECT_NE(base.Jet(QStringLiteral("INSERT INTO X_MUESTREOS VALUES ('d1', 0, 9)")), QString());
}

// Looks at the fields of Resultado without a database, because the rows alone would not show how
// the work is divided between translator and caller.
TEST(JetSql, ResultadosEspeciales)
{
    const JetSql::Resultado into = JetSql::Traduce(QStringLiteral("SELECT TOP 2 * INTO [Mi Copia] FROM D_OPC ORDER BY DIAJES"));
    EXPECT_EQ(into.accion, JetSql::Resultado::SelectInto);
    EXPECT_EQ(into.tabla, QStringLiteral("Mi Copia"));
    // An INTO left in the text would make the CREATE TABLE … AS that the caller builds around it
    // invalid. TOP 2 has to survive the same rewrite, as a LIMIT, so that the copy is still cut to
    // two rows.
    EXPECT_FALSE(into.sql.contains(QStringLiteral("INTO")));
    EXPECT_TRUE(into.sql.contains(QStringLiteral(" LIMIT ")));

    // The brackets around the column and the closing semicolon must not reach columna or
    // definicion, since the caller puts those pieces into SQL of its own. The definition goes
    // through the same type mapping as a new column, with the collation placed before NOT NULL.
    const JetSql::Resultado alter = JetSql::Traduce(QStringLiteral("ALTER TABLE D_OPC ALTER COLUMN [DATO1] TEXT(100) NOT NULL;"));
    EXPECT_EQ(alter.accion, JetSql::Resultado::AlterarColumna);
    EXPECT_EQ(alter.tabla, QStringLiteral("D_OPC"));
    EXPECT_EQ(alter.columna, QStringLiteral("DATO1"));
    EXPECT_EQ(alter.definicion, QStringLiteral("TEXT(100) COLLATE JET NOT NULL"));

    const JetSql::Resultado simple = JetSql::Traduce(QStringLiteral("SELECT * FROM D_OPC"));
    EXPECT_EQ(simple.accion, JetSql::Resultado::Sentencia);
    // A statement with nothing specific to Jet comes back character for character, with no added
    // quoting or spacing.
    EXPECT_EQ(simple.sql, QStringLiteral("SELECT * FROM D_OPC"));

    // A work table of the connection gets the types of a table of the file;
    // one made from a select goes to the engine as it is.
    EXPECT_EQ(JetSql::Traduce(QStringLiteral("CREATE TEMP TABLE TEMP (A TEXT(2), B LONG)")).sql,
              QStringLiteral("CREATE TEMP TABLE TEMP (A TEXT(2) COLLATE JET, B INTEGER)"));
    EXPECT_EQ(JetSql::Traduce(QStringLiteral("CREATE TEMP TABLE Z AS SELECT * FROM main.D_OPC WHERE 0")).sql,
              QStringLiteral("CREATE TEMP TABLE Z AS SELECT * FROM main.D_OPC WHERE 0"));
}

TEST(JetSql, TiposSQLite)
{
    // TEXT without a length becomes TEXT(255). SQLite does not enforce the length, but it stays
    // readable in the declared type. LONG, SHORT and BYTE all become INTEGER, so their difference
    // is lost, whereas SINGLE and DOUBLE stay distinguishable as FLOAT and DOUBLE. COUNTER brings
    // its own PRIMARY KEY because SQLite accepts AUTOINCREMENT only on an INTEGER PRIMARY KEY
    // column.
    const std::vector<std::pair<const char *, const char *>> casos = {
        {"TEXT(50)", "TEXT(50) COLLATE JET"},
        {"text", "TEXT(255) COLLATE JET"},
        {"VARCHAR(10)", "TEXT(10) COLLATE JET"},
        {"MEMO", "LONGTEXT COLLATE JET"},
        {"LONG", "INTEGER"},
        {"SHORT", "INTEGER"},
        {"BYTE", "INTEGER"},
        {"INTEGER", "INTEGER"},
        {"SINGLE", "FLOAT"},
        {"DOUBLE", "DOUBLE"},
        {"FLOAT", "DOUBLE"},
        {"CURRENCY", "DOUBLE"},
        {"DATETIME", "DATETIME"},
        {"DATE", "DATETIME"},
        {"YESNO", "YESNO"},
        {"BIT", "YESNO"},
        {"COUNTER", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"LONGBINARY", "BLOB"},
        {"TEXT(5) NOT NULL", "TEXT(5) COLLATE JET NOT NULL"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(JetSql::TipoSQLite(QString::fromUtf8(c.first)).toStdString(), c.second) << c.first;
}

TEST(JetSql, ErroresDeSintaxis)
{
    // Covers unclosed literals, brackets and dates, an operand missing after &, and Jet forms that
    // the translator refuses instead of approximating. #31/31/2024# fails because neither reading
    // works: #25/12/2024# can fall back to day/month, but here 31 is not a month in either
    // position.
    const std::vector<const char *> casos = {
        "SELECT * FROM D_OPC WHERE DATO1 = 'abc",
        "SELECT * FROM D_OPC WHERE DATO1 = \"abc",
        "SELECT [DATO1 FROM D_OPC",
        "SELECT * FROM D_OPC WHERE DATO1 = #1/2/2024",
        "SELECT * FROM D_OPC WHERE DATO1 = #31/31/2024#",
        "SELECT TOP 5 PERCENT * FROM D_OPC",
        "SELECT * INTO T IN 'otra.mdb' FROM D_OPC",
        "SELECT 'a' & FROM D_OPC",
        "UPDATE D_OPC LEFT JOIN D_PARCELAS ON D_OPC.CODIGOPT = D_PARCELAS.CODIGOPT SET D_OPC.DATO1 = D_PARCELAS.DATO1",
    };
    for (const char *c : casos) {
        // ADD_FAILURE records the problem and goes on, so one statement accepted by mistake does
        // not hide the rest. Only ErrorBD is caught; an exception of another type leaves the loop
        // and fails the test.
        try {
            JetSql::Traduce(QString::fromUtf8(c));
            ADD_FAILURE() << "no error for " << c;
        } catch (const ErrorBD &e) {
            // Every refusal carries the same number, so callers can recognise a syntax error by it
            // whatever the cause, and the description must hold some text to show.
            EXPECT_EQ(e.Number(), 3075) << c;
            EXPECT_FALSE(e.Description().isEmpty());
        }
    }
    // Quotes inside literals are not the end of the statement.
    EXPECT_NO_THROW(JetSql::Traduce(QStringLiteral("SELECT * FROM T WHERE A = 'it''s [#' AND B = \"x'\"")));
}

// One query and whether its rows can be traced back to rows of a single table. When actualizable
// is false the test never reads tabla, so it is left empty.
struct CasoRowid {
    const char *consulta; // in SQLite SQL
    bool actualizable;
    const char *tabla;
};

// ConRowid puts a rowid column in front of a query so that a result row can be found again in its
// table. It must refuse DISTINCT, GROUP BY, aggregates, UNION and a subquery as the source, where
// a result row does not stand for one stored row. An aggregate inside a scalar subquery in the
// column list does not count, as the Max(DIAJES) case shows. In a join the selected columns
// decide: o.* gives D_OPC although D_PARCELAS comes first, while a bare * gives the first table.
TEST(JetSql, ConRowid)
{
    const std::vector<CasoRowid> casos = {
        {"SELECT * FROM \"0VERSION\"", true, "0VERSION"},
        {"SELECT * FROM D_PARCELAS WHERE ANIO = 2024 ORDER BY CODIGOPT", true, "D_PARCELAS"},
        {"SELECT ALL CODIGOPT, DATO1 FROM D_PARCELAS", true, "D_PARCELAS"},
        {"SELECT p.CODIGOPT FROM D_PARCELAS AS p WHERE p.ANIO = 2024", true, "D_PARCELAS"},
        {"SELECT o.* FROM D_PARCELAS p INNER JOIN D_OPC o ON p.CODIGOPT = o.CODIGOPT", true, "D_OPC"},
        {"SELECT * FROM (D_OPC INNER JOIN D_PARCELAS ON D_OPC.CODIGOPT = D_PARCELAS.CODIGOPT)", true, "D_OPC"},
        {"SELECT (SELECT Max(DIAJES) FROM D_OPC) AS M, CODIGOPT FROM [D_PARCELAS]", true, "D_PARCELAS"},
        {"SELECT DISTINCT ANIO FROM D_PARCELAS", false, ""},
        {"SELECT ANIO FROM D_PARCELAS GROUP BY ANIO", false, ""},
        {"SELECT Count(*) FROM D_PARCELAS", false, ""},
        {"SELECT max(ANIO) AS M FROM D_PARCELAS", false, ""},
        {"SELECT CODIGOPT FROM D_PARCELAS UNION SELECT CODIGOPT FROM D_OPC", false, ""},
        {"SELECT * FROM (SELECT * FROM D_OPC)", false, ""},
    };
    // One database serves all the cases because they only read from it.
    BaseJet base;
    for (const CasoRowid &c : casos) {
        SCOPED_TRACE(c.consulta);
        QString sql, tabla;
        const bool r = JetSql::ConRowid(QString::fromUtf8(c.consulta), sql, tabla);
        EXPECT_EQ(r, c.actualizable);
        // After a refusal the contents of sql and tabla are not checked, so callers should go by
        // the returned value alone.
        if (!r)
            continue;
        EXPECT_EQ(tabla.toStdString(), c.tabla);
        // The first column is the rowid of that table's row.
        sqlite3_stmt *st = nullptr;
        // A fatal assertion, since stepping a statement that failed to prepare would be pointless;
        // st is null in that case, so returning here leaves nothing open.
        ASSERT_EQ(sqlite3_prepare_v2(base.db(), sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK) << sql.toStdString();
        // The column needs a fixed name and position so that callers can tell it from the columns
        // the query asked for.
        EXPECT_STREQ(sqlite3_column_name(st, 0), "__rowid__");
        while (sqlite3_step(st) == SQLITE_ROW) {
            // A rowid is unique within its table, so the count is 1 if the row exists and 0 if
            // not. The name goes through Identificador because 0VERSION would not parse unquoted.
            const QString compr = QStringLiteral("SELECT count(*) FROM %1 WHERE rowid = %2")
                                      .arg(JetSql::Identificador(tabla))
                                      .arg(sqlite3_column_int64(st, 0));
            EXPECT_EQ(base.Filas(compr), QStringLiteral("1"));
        }
        sqlite3_finalize(st);
    }
}

TEST(JetSql, Identificador)
{
    // The quotes are what make a name with a leading digit valid in SQLite.
    EXPECT_EQ(JetSql::Identificador(QStringLiteral("0VERSION")), QStringLiteral("\"0VERSION\""));
    // A quote inside the name is doubled, as SQL requires: a"b becomes "a""b". Left single, it
    // would end the identifier after the a.
    EXPECT_EQ(JetSql::Identificador(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

} // namespace
