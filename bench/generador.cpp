/*
 * Builds a synthetic test database by copying an example file, keeping some of its rows as
 * templates in temp tables, emptying the data tables and refilling them with numbered variants.
 * Two SQL builders produce the inserts: one takes overrides as bound parameters for the bulk
 * loops, the other as SQL expressions for the rows joined to the notebook's parcels. Municipality
 * codes and the names of the notebook columns come first from the common database, since the later
 * steps need both. The refill runs in one transaction on a connection wrapper that remembers the
 * first error and skips later writes, so callers check for failure only now and then. A fixed
 * random seed makes equal inputs give equal data.
 */
#include "generador.h"

#include "platform/jetfunciones.h"

#include <QDate>
#include <QFile>
#include <QHash>

#include <sqlite3.h>

#include <random>

namespace {

// Owns one SQLite connection and the statements prepared on it. The first failure is kept in
// m_error and turns ejecuta() and paso() into no-ops, so a long run of calls can be checked once
// at the end and still report the original cause. prepara() does not look at m_error and still
// compiles after a failure.
class Base
{
public:
    explicit Base(const QString &ruta)
    {
        // Without SQLITE_OPEN_CREATE a missing file is an error here rather than a new empty
        // database.
        if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fallo(QStringLiteral("no se abre ") + ruta);
        JetFunciones::RegistraColacion(m_db);
    }
    ~Base()
    {
        // Statements go before the connection they belong to. Entries may be null after a failed
        // prepare, which sqlite3_finalize accepts.
        for (sqlite3_stmt *st : m_st)
            sqlite3_finalize(st);
        sqlite3_close_v2(m_db);
    }
    void ejecuta(const QString &sql)
    {
        if (m_error.isEmpty() && sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fallo(sql);
    }
    // Returns null when the SQL does not compile. The statement stays owned by this object until
    // its destructor, so callers must not finalize it.
    sqlite3_stmt *prepara(const QString &sql)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            fallo(sql);
        m_st.push_back(st);
        return st;
    }
    // Runs a statement that returns no rows: SQLITE_ROW would count as a failure as much as a real
    // error does.
    void paso(sqlite3_stmt *st)
    {
        if (m_error.isEmpty() && sqlite3_step(st) != SQLITE_DONE)
            fallo(QString::fromUtf8(sqlite3_sql(st)));
        // The reset comes after fallo() has read the message and lets the statement be bound and
        // run again. It does not clear the bindings, so a parameter that is not bound again keeps
        // its last value.
        sqlite3_reset(st);
    }
    QStringList columnas(const QString &tabla)
    {
        QStringList r;
        // Column 1 of table_info is the name, and rows come in table order. An unknown table gives
        // no rows and so an empty list, and an INSERT built from it then fails to compile.
        sqlite3_stmt *st = prepara(QStringLiteral("PRAGMA table_info(%1)").arg(tabla));
        while (st && sqlite3_step(st) == SQLITE_ROW)
            r << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        return r;
    }
    const QString &error() const { return m_error; }
    sqlite3 *db() const { return m_db; }
    // Fails the generation for a reason of the data.
    void falta(const QString &que)
    {
        if (m_error.isEmpty())
            m_error = que;
    }

private:
    void fallo(const QString &que)
    {
        if (m_error.isEmpty())
            m_error = que + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(m_db));
    }
    // Also used for the error text when the open itself fails.
    sqlite3 *m_db = nullptr;
    std::vector<sqlite3_stmt *> m_st;
    QString m_error;
};

// "INSERT INTO tabla SELECT … FROM plantilla": every column of the template
// row, those named in `propias` taken from the numbered parameter instead.
QString insercion(const QString &tabla, const QStringList &columnas, const QStringList &propias,
                  const QString &plantilla, const QString &condicion)
{
    QStringList lista;
    for (const QString &c : columnas) {
        const int i = propias.indexOf(c);
        // The position in `propias` plus one is the parameter number, so the order of that list
        // must match the bind calls. With CODPROVINCIA second in the list, its column becomes
        // coalesce(?2, "CODPROVINCIA"): binding NULL keeps the template's value.
        lista << (i >= 0 ? QStringLiteral("coalesce(?%1, \"%2\")").arg(i + 1).arg(c) : QLatin1Char('"') + c + QLatin1Char('"'));
    }
    // The INSERT names no columns, so the SELECT list has to follow the table's own column order.
    return QStringLiteral("INSERT INTO \"%1\" SELECT %2 FROM %3 %4").arg(tabla, lista.join(QLatin1Char(',')), plantilla,
                                                                         condicion);
}

void texto(sqlite3_stmt *st, int i, const QString &s)
{
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, needed because `u` is gone when this
    // function returns, before the statement runs.
    sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// "INSERT INTO tabla SELECT … FROM desde": every column of the table, those
// named in `propias` given by their expression instead.
QString copia(const QString &tabla, const QStringList &columnas, const QHash<QString, QString> &propias,
              const QString &desde)
{
    QStringList lista;
    for (const QString &c : columnas)
        lista << propias.value(c, QStringLiteral("E.\"%1\"").arg(c));
    return QStringLiteral("INSERT INTO \"%1\" SELECT %2 FROM %3").arg(tabla, lista.join(QLatin1Char(',')), desde);
}

// Makes an SQL string literal by doubling inner quotes: d'Or becomes 'd''Or'. The copy is there
// because replace() changes the string in place.
QString literal(const QString &s)
{
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The parcel columns of the olive crop that a farm notebook fills, from the
// field dictionary of the common database: the notebook code, the number in
// the notebook, and the holder, tax number, representative and technician.
struct CamposCuaderno {
    // These hold column names such as "DATO7", not values. An empty one means the dictionary has
    // no such column.
    QString cuaderno, numero, titular, cifNif, representante, tecnico;
};

// Returns an empty string on success. One dictionary row may fill several fields, as the tests
// below are independent of each other.
QString leeCamposCuaderno(const QString &comun, CamposCuaderno &c)
{
    Base cmn(comun);
    sqlite3_stmt *st = cmn.prepara(QStringLiteral("SELECT CODDATO, TIPOENTRADA, IDDATO, CAMPOAGENDA FROM X_PARCELAS "
                                                  "WHERE NoCULTIVO = 2 ORDER BY CODDATO"));
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        // The last two characters of CODDATO give the column number, and toInt() drops the leading
        // zero: a code ending in "07" gives DATO7.
        const QString columna = QStringLiteral("DATO%1").arg(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))).right(2).toInt());
        // The first match in CODDATO order wins; later rows for the same field are ignored.
        const auto fija = [&](QString &campo) {
            if (campo.isEmpty())
                campo = columna;
        };
        if (sqlite3_column_int(st, 1) == 9)
            fija(c.cuaderno);
        if (sqlite3_column_int(st, 2) == 10)
            fija(c.numero);
        if (sqlite3_column_int(st, 2) == 25)
            fija(c.cifNif);
        // A NULL CAMPOAGENDA counts as 0 and so sets nothing.
        switch (sqlite3_column_type(st, 3) == SQLITE_NULL ? 0 : sqlite3_column_int(st, 3)) {
        case 1: fija(c.representante); break;
        case 2: fija(c.tecnico); break;
        case 3: fija(c.titular); break;
        default: break;
        }
    }
    // Code, number and holder are required; tax number, representative and technician may stay
    // empty. A database error takes precedence over this message.
    if (cmn.error().isEmpty() && (c.cuaderno.isEmpty() || c.numero.isEmpty() || c.titular.isEmpty()))
        return QStringLiteral("el diccionario del olivo no tiene las columnas del cuaderno");
    return cmn.error();
}

// The notebook as the notebook window leaves it after "Añadir parcelas" and
// the renumbering: the first `n` parcels of campaign `anio` take its code,
// its holder (and the holder's tax number), its representative and
// technician when it names them, and the numbers "01", "02"… in key order.
// Each also gets one enclosure (polygon, parcel, enclosure and sub-enclosure
// from its code) and one harvest on day `diaCosecha`, copied from the
// example's rows. `enero` is the serial day of 1 January of the campaign.
void poneCuaderno(Base &bd, const CamposCuaderno &c, int anio, int n, int diaCosecha, qint64 enero)
{
    // The column order fixes the indexes used below: d[0] code, d[1] holder, d[2] representative,
    // d[3] technician, d[4] tax number.
    sqlite3_stmt *st = bd.prepara(QStringLiteral("SELECT CODIGO, DATO3, DATO4, DATO7, DATO9 FROM D_CUADERNOS "
                                                 "WHERE ANIO = %1 ORDER BY CODIGO LIMIT 1").arg(anio));
    // If the prepare failed, its SQL error is already recorded and falta() does not replace it.
    if (!st || sqlite3_step(st) != SQLITE_ROW)
        return bd.falta(QStringLiteral("el ejemplo no tiene cuaderno de la campaña"));
    QStringList d;
    for (int i = 0; i < 5; ++i)
        d << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
    // Only one row was stepped, so the query is still open. The reset ends its read, which would
    // otherwise last into the checkpoint that follows the commit. The texts were copied into `d`
    // before this.
    sqlite3_reset(st);
    const QString codigo = literal(d[0]);
    QString pon = QStringLiteral("\"%1\" = %2, \"%3\" = %4").arg(c.cuaderno, codigo, c.titular, literal(d[1]));
    // An optional value is written only if the dictionary has a column for it and the notebook
    // gives one; otherwise the parcel keeps what it had.
    for (const auto &[columna, valor] : {std::pair{c.cifNif, d[4]}, std::pair{c.representante, d[2]},
                                         std::pair{c.tecnico, d[3]}})
        if (!columna.isEmpty() && !valor.isEmpty())
            pon += QStringLiteral(", \"%1\" = %2").arg(columna, literal(valor));
    // Rowid order is the order in which Genera() inserted the parcels, so these are the first `n`
    // of the campaign. If there are fewer, those there are get the notebook.
    bd.ejecuta(QStringLiteral("UPDATE D_PARCELAS SET %1 WHERE rowid IN (SELECT rowid FROM D_PARCELAS WHERE ANIO = %2 "
                              "ORDER BY rowid LIMIT %3)").arg(pon).arg(anio).arg(n));
    // Selects the parcels marked by the UPDATE above, so it works only after it. The numbering and
    // both copies below share it.
    const QString delCuaderno = QStringLiteral("FROM D_PARCELAS WHERE \"%1\" = %2 AND ANIO = %3")
                                    .arg(c.cuaderno, codigo).arg(anio);
    // (printf's pattern is joined, not arg()'s, which would take "%02" for its own.)
    bd.ejecuta(QStringLiteral("UPDATE D_PARCELAS SET \"%1\" = N.NUMERO FROM (SELECT rowid AS FILA, ").arg(c.numero)
               + QStringLiteral("printf('%02d', row_number() OVER (ORDER BY CODIGOPT)) AS NUMERO ") + delCuaderno
               + QStringLiteral(") N WHERE D_PARCELAS.rowid = N.FILA"));

    // The alias P is what the expressions in the two copies refer to, as E is for the example row.
    const QString parcelas = QStringLiteral("(SELECT * %1) P").arg(delCuaderno);
    // Joining with a single E row gives one enclosure per parcel. The substr offsets rely on the
    // fixed width of the parcel code: "001-00047-01-00" splits into "001", "00047", "01" and "00".
    // If the table has no row to copy, nothing is inserted and no error is raised.
    bd.ejecuta(copia(QStringLiteral("zRELPARCELAS_SIG3"), bd.columnas(QStringLiteral("zRELPARCELAS_SIG3")),
                     {{QStringLiteral("CODIGOPT"), QStringLiteral("P.CODIGOPT")},
                      {QStringLiteral("AÑOC"), QStringLiteral("P.ANIO")},
                      {QStringLiteral("CODPROVINCIA"), QStringLiteral("P.CODPROVINCIA")},
                      {QStringLiteral("CODTERMINO"), QStringLiteral("P.CODTERMINO")},
                      {QStringLiteral("POLIGONO"), QStringLiteral("substr(P.CODPARCELA, 1, 3)")},
                      {QStringLiteral("PARCELA"), QStringLiteral("substr(P.CODPARCELA, 5, 5)")},
                      {QStringLiteral("RECINTO"), QStringLiteral("substr(P.CODPARCELA, 11, 2)")},
                      {QStringLiteral("SUBRECINTO"), QStringLiteral("substr(P.CODPARCELA, 14, 2)")}},
                     parcelas + QStringLiteral(", (SELECT * FROM zRELPARCELAS_SIG3 LIMIT 1) E")));
    const QString dia = QString::number(diaCosecha);
    // temp.registro holds one row per record type, so each parcel gets one harvest, or none if the
    // example has no RECOLEC row. For day 335 of 2023, DIAJES is 2023335 and DIAJUT is 44927 + 335
    // - 1 = 45261, that is 1 December.
    bd.ejecuta(copia(QStringLiteral("D_OPC"), bd.columnas(QStringLiteral("D_OPC")),
                     {{QStringLiteral("CODIGOPT"), QStringLiteral("P.CODIGOPT")},
                      {QStringLiteral("CODPROVINCIA"), QStringLiteral("P.CODPROVINCIA")},
                      {QStringLiteral("CODTERMINO"), QStringLiteral("P.CODTERMINO")},
                      {QStringLiteral("CODPARCELA"), QStringLiteral("P.CODPARCELA")},
                      {QStringLiteral("CAMPAÑA"), QStringLiteral("P.ANIO")},
                      {QStringLiteral("ANIO"), QStringLiteral("P.ANIO")},
                      {QStringLiteral("DIAJUL"), dia},
                      {QStringLiteral("DIAJES"), QStringLiteral("P.ANIO * 1000 + ") + dia},
                      {QStringLiteral("DIAJUT"), QString::number(enero + diaCosecha - 1)},
                      {QStringLiteral("DIAORD"), dia},
                      {QStringLiteral("DIAOR2"), dia}},
                     parcelas + QStringLiteral(", (SELECT * FROM temp.registro WHERE TIPOMUESTREO = 'RECOLEC') E")));
}

} // namespace

// Genera() picks from this list by random index modulo its size, so adding, removing or reordering
// entries changes the generated data.
const QStringList &Materias()
{
    static const QStringList m{
        QStringLiteral("Spinosad"), QStringLiteral("Deltametrina"), QStringLiteral("Dimetoato"),
        QStringLiteral("Cobre (compuestos de)"), QStringLiteral("Azufre"), QStringLiteral("Caolín"),
        QStringLiteral("Lambda cihalotrin"), QStringLiteral("Fosmet"), QStringLiteral("Acetamiprid"),
        QStringLiteral("Piretrinas"), QStringLiteral("Abamectina"), QStringLiteral("Tebuconazol"),
        QStringLiteral("Difenoconazol"), QStringLiteral("Mancozeb"), QStringLiteral("Glifosato"),
        QStringLiteral("Oxifluorfen"), QStringLiteral("Flazasulfurón"), QStringLiteral("Diflufenican"),
        QStringLiteral("Bacillus thuringiensis"), QStringLiteral("Aceite de parafina"), QStringLiteral("Metil-tiofanato"),
        QStringLiteral("Trifloxistrobin"), QStringLiteral("Kresoxim-metil"), QStringLiteral("Dodina"),
        QStringLiteral("Ciprodinil"), QStringLiteral("Fludioxonil"), QStringLiteral("Piriproxifen"),
        QStringLiteral("Etofenprox"), QStringLiteral("Tau-fluvalinato"), QStringLiteral("Beauveria bassiana"),
        QStringLiteral("Feromona de Prays"), QStringLiteral("Hidróxido cúprico"), QStringLiteral("Oxicloruro de cobre"),
        QStringLiteral("Sulfato tribásico de cobre"), QStringLiteral("Fosfato férrico"), QStringLiteral("Clorantraniliprol"),
        QStringLiteral("Emamectina"), QStringLiteral("Indoxacarb"), QStringLiteral("Zeta-cipermetrin"),
        QStringLiteral("Alfa-cipermetrin")};
    return m;
}

// Fills Municipios with "province-municipality" codes, which Genera() splits again at the dash.
// Returns an empty string on success.
QString BaseGenerada::LeeMunicipios(const QString &comun)
{
    Municipios.clear();
    Base cmn(comun);
    // The ORDER BY makes LIMIT and OFFSET pick the same municipalities on each run;
    // primerMunicipio counts from zero.
    sqlite3_stmt *st = cmn.prepara(QStringLiteral("SELECT CODPROVINCIA, CODTERMINO FROM B_TERMINOS "
                                                  "ORDER BY CODPROVINCIA, CODTERMINO LIMIT %1 OFFSET %2")
                                       .arg(municipios)
                                       .arg(primerMunicipio));
    while (st && sqlite3_step(st) == SQLITE_ROW)
        Municipios << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) + QLatin1Char('-')
                + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    // Fewer rows than asked for is an error, so a database smaller than requested is not produced
    // unnoticed.
    if (cmn.error().isEmpty() && Municipios.size() < municipios)
        return QStringLiteral("la base común tiene menos municipios de los pedidos");
    return cmn.error();
}

// Returns an empty string on success, otherwise the first error. A failure after the copy leaves a
// file at `destino`, and closing the connection rolls back an open transaction.
QString BaseGenerada::Genera(const QString &ejemplo, const QString &comun, const QString &destino)
{
    // QFile::copy does not overwrite, so the old file must go first. Its -wal and -shm files go
    // too, as SQLite could otherwise take a leftover log for part of the new database.
    QFile::remove(destino);
    QFile::remove(destino + QStringLiteral("-wal"));
    QFile::remove(destino + QStringLiteral("-shm"));
    if (!QFile::copy(ejemplo, destino))
        return QStringLiteral("no se copia ") + ejemplo;
    // The copy inherits the example's permissions; a read-only example would give a file that
    // cannot be opened for writing.
    QFile::setPermissions(destino, QFile::permissions(destino) | QFile::WriteOwner);

    QString error = LeeMunicipios(comun);
    CamposCuaderno campos;
    if (error.isEmpty())
        error = leeCamposCuaderno(comun, campos);
    if (!error.isEmpty())
        return error;

    Base bd(destino);
    // The journal mode cannot be changed to WAL inside a transaction, so this precedes BEGIN. With
    // synchronous off, a power cut may ruin the file, but it can be generated again.
    bd.ejecuta(QStringLiteral("PRAGMA journal_mode=WAL"));
    bd.ejecuta(QStringLiteral("PRAGMA synchronous=OFF"));
    bd.ejecuta(QStringLiteral("BEGIN"));
    // The templates must be saved before the DELETEs below. If the example has no matching row,
    // the template is empty and inserts from it add nothing, without an error.
    bd.ejecuta(QStringLiteral("CREATE TEMP TABLE parcela AS SELECT * FROM D_PARCELAS LIMIT 1"));
    // Cleared so that generated parcels do not inherit the example's notebook; poneCuaderno()
    // later finds its parcels by that code.
    bd.ejecuta(QStringLiteral("UPDATE temp.parcela SET \"%1\" = NULL, \"%2\" = NULL").arg(campos.cuaderno, campos.numero));
    bd.ejecuta(QStringLiteral("CREATE TEMP TABLE muestreo AS SELECT * FROM D_MUESTREOS WHERE TIPOMUESTREO = 'P' LIMIT 1"));
    // The lowest rowid of each group gives exactly one template per TIPOMUESTREO, so an insert
    // filtered by type adds at most one row.
    bd.ejecuta(QStringLiteral("CREATE TEMP TABLE registro AS SELECT * FROM D_OPC "
                              "WHERE rowid IN (SELECT min(rowid) FROM D_OPC GROUP BY TIPOMUESTREO)"));
    // D_CUADERNOS is not emptied because poneCuaderno() reads the notebook from it.
    for (const char *t : {"D_PARCELAS", "D_OPC", "D_MUESTREOS", "D_ANALISIS", "D_BTemp"})
        bd.ejecuta(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    if (!bd.error().isEmpty())
        return bd.error();

    const QStringList propiasP{QStringLiteral("CODIGOPT"), QStringLiteral("CODPROVINCIA"), QStringLiteral("CODTERMINO"),
                               QStringLiteral("CODPARCELA"), QStringLiteral("ANIO"), QStringLiteral("DATO1"),
                               QStringLiteral("DATO2")};
    // The first eleven names are the same, in the same order, as in propiasM, which lets
    // clavesYDia bind either statement.
    const QStringList propiasR{QStringLiteral("CODIGOPT"), QStringLiteral("CODPROVINCIA"), QStringLiteral("CODTERMINO"),
                               QStringLiteral("CODPARCELA"), QStringLiteral("CAMPAÑA"), QStringLiteral("ANIO"),
                               QStringLiteral("DIAJUL"), QStringLiteral("DIAJES"), QStringLiteral("DIAJUT"),
                               QStringLiteral("DIAORD"), QStringLiteral("DIAOR2"), QStringLiteral("DATOCLAVE"),
                               QStringLiteral("DATO3"), QStringLiteral("DATO4")};
    sqlite3_stmt *insP = bd.prepara(insercion(QStringLiteral("D_PARCELAS"), bd.columnas(QStringLiteral("D_PARCELAS")),
                                              propiasP, QStringLiteral("temp.parcela"), QString()));
    // Fourteen overrides take parameters 1 to 14; the fifteenth chooses the template row by record
    // type.
    sqlite3_stmt *insR = bd.prepara(insercion(QStringLiteral("D_OPC"), bd.columnas(QStringLiteral("D_OPC")), propiasR,
                                              QStringLiteral("temp.registro"), QStringLiteral("WHERE TIPOMUESTREO = ?15")));
    const QStringList propiasM{QStringLiteral("CODIGOPT"), QStringLiteral("CODPROVINCIA"), QStringLiteral("CODTERMINO"),
                               QStringLiteral("CODPARCELA"), QStringLiteral("CAMPAÑA"), QStringLiteral("ANIO"),
                               QStringLiteral("DIAJUL"), QStringLiteral("DIAJES"), QStringLiteral("DIAJUT"),
                               QStringLiteral("DIAORD"), QStringLiteral("DIAOR2"), QStringLiteral("DATO1"),
                               QStringLiteral("DATO2")};
    sqlite3_stmt *insM = bd.prepara(insercion(QStringLiteral("D_MUESTREOS"), bd.columnas(QStringLiteral("D_MUESTREOS")),
                                              propiasM, QStringLiteral("temp.muestreo"), QString()));
    if (!bd.error().isEmpty())
        return bd.error();

    // The kinds of record of a parcel-campaign, in the order of the year.
    static const char *const kTipos[] = {"LABOREO", "FERTILI", "TRATFA0", "TRATFP1", "TRATFA0", "TRATFP2",
                                         "LABOREO", "TRATFA0", "TRATFP1", "FERTILI"};
    // The standard fixes the output of mt19937, and plain modulo is used on it, so the data does
    // not depend on the library. An added or moved draw changes the values that follow.
    std::mt19937 azar(21);
    const QStringList &materias = Materias();
    // Day zero of the serial dates: 1 January 2023 becomes 44927.
    const qint64 origen = QDate(1899, 12, 30).toJulianDay();
    const int ultima = 2023;
    for (int m = 0; m < Municipios.size(); ++m) {
        const QString prov = Municipios[m].section(QLatin1Char('-'), 0, 0);
        const QString term = Municipios[m].section(QLatin1Char('-'), 1, 1);
        for (int p = 0; p < porMunicipio; ++p) {
            // For p = 12 this gives "002-00131-01-00": 1 + 12 / 10 = 2 and 7 * 12 + 47 = 131. The
            // second number differs for each p, so codes do not repeat within a municipality.
            // Widths hold up to p = 9989; beyond that the first part takes four digits and the
            // substr offsets in poneCuaderno() no longer fit.
            const QString codParcela = QStringLiteral("%1-%2-01-00").arg(1 + p / 10, 3, 10, QLatin1Char('0'))
                                           .arg(7 * p + 47, 5, 10, QLatin1Char('0'));
            const QString codigoPT = prov + QLatin1Char('-') + term + QLatin1Char('-') + codParcela;
            // Campaigns end at `ultima`: with campanias = 3 they are 2021, 2022 and 2023.
            for (int anio = ultima - campanias + 1; anio <= ultima; ++anio) {
                texto(insP, 1, codigoPT);
                texto(insP, 2, prov);
                texto(insP, 3, term);
                texto(insP, 4, codParcela);
                sqlite3_bind_int(insP, 5, anio);
                texto(insP, 6, QStringLiteral("Parcela %1-%2").arg(term).arg(p + 1));
                // Parcels of one municipality share a holder, and the names repeat every fifty
                // municipalities: m = 0 and m = 50 both give "Titular 1".
                texto(insP, 7, QStringLiteral("Titular %1").arg(m % 50 + 1));
                bd.paso(insP);
                const qint64 enero = QDate(anio, 1, 1).toJulianDay() - origen;
                // Parameters 1 to 11 of a dated row: its parcel-campaign and
                // day (DIAJES year and day of the year, DIAJUT the date's
                // serial number).
                const auto clavesYDia = [&](sqlite3_stmt *st, int dia) {
                    texto(st, 1, codigoPT);
                    texto(st, 2, prov);
                    texto(st, 3, term);
                    texto(st, 4, codParcela);
                    sqlite3_bind_int(st, 5, anio);
                    sqlite3_bind_int(st, 6, anio);
                    sqlite3_bind_int(st, 7, dia);
                    sqlite3_bind_int(st, 8, anio * 1000 + dia);
                    // Day 1 is 1 January itself, hence the minus one.
                    sqlite3_bind_int64(st, 9, enero + dia - 1);
                    sqlite3_bind_int(st, 10, dia);
                    sqlite3_bind_int(st, 11, dia);
                };
                // Pest samplings: every four weeks from day 20, two data
                // (some absent, -1, or zero).
                for (int k = 0; k < muestreos; ++k) {
                    // Up to 13 samplings stay within the year: k = 12 falls on day 356, while k =
                    // 13 would give 384.
                    const int dia = 20 + 28 * k;
                    clavesYDia(insM, dia);
                    // The first value ranges from -1 to 10, the second from 0 to 6.
                    sqlite3_bind_double(insM, 12, double(int(azar() % 12)) - 1);
                    sqlite3_bind_double(insM, 13, double(int(azar() % 7)));
                    bd.paso(insM);
                }
                for (int r = 0; r < registros; ++r) {
                    // The ten kinds repeat when there are more than ten records.
                    const char *tipo = kTipos[r % 10];
                    // Spreads the records evenly from day 10 and stays below day 350: with ten
                    // records the days are 10, 44, 78 and so on to 316. Multiplying before
                    // dividing keeps the integer division from giving zero.
                    const int dia = 10 + r * 340 / registros;
                    clavesYDia(insR, dia);
                    if (qstrcmp(tipo, "TRATFP1") == 0) {
                        const QString &materia = materias[int(azar() % uint32_t(materias.size()))];
                        texto(insR, 12, QLatin1Char('1') + materia);
                        texto(insR, 13, materia + QStringLiteral(" (muestra)"));
                        texto(insR, 14, materia);
                    } else {
                        // Bindings survive the reset in paso(), so without these NULLs the
                        // substance of an earlier TRATFP1 row would pass to this one. NULL makes
                        // coalesce fall back to the template's value.
                        for (int i : {12, 13, 14})
                            sqlite3_bind_null(insR, i);
                    }
                    // SQLITE_STATIC avoids a copy: the kTipos strings are literals that outlive
                    // the statement.
                    sqlite3_bind_text(insR, 15, tipo, -1, SQLITE_STATIC);
                    bd.paso(insR);
                }
            }
            // Checked once per parcel; after a failure the remaining inserts of that parcel are
            // already skipped by paso().
            if (!bd.error().isEmpty())
                return bd.error();
        }
    }
    // Runs after the loops because it needs the parcels of the last campaign, and before COMMIT so
    // that the notebook belongs to the same transaction.
    poneCuaderno(bd, campos, ultima, parcelasCuaderno, 335, QDate(ultima, 1, 1).toJulianDay() - origen);
    // If anything failed before, ejecuta() skips the commit and the changes are rolled back on
    // closing.
    bd.ejecuta(QStringLiteral("COMMIT"));
    // Must follow the commit, since a checkpoint cannot run inside a write transaction. It moves
    // the log's contents into the main file and empties the log, so `destino` is complete by
    // itself.
    bd.ejecuta(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return bd.error();
}
