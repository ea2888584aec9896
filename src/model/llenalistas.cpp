/*
 * Fills the pick lists and combo boxes of the windows from the operation catalogue, the common and
 * auxiliary databases and the open parcel database. The fillers empty the list first and then add
 * entries in the order of the catalogue or the query; where an entry must be traced back to its
 * source, its item data carries the catalogue position or datum number. Failures are handled
 * differently: some functions catch them and leave a shorter list, others let them reach the
 * caller. The largest part, LlenaComboValoresDatoOPC, chooses among several queries by how many
 * parcels and days are asked for. LeeCampoXOPC fills nothing and reads a single field.
 */
#include "llenalistas.h"

#include "catalogos.h"
#include "clopcscultivo.h"
#include "core/basesdatos.h"
#include "core/consultas.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "core/textosql.h"
#include "llenalugares.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "sqlmodelo.h"

// List 410 shows the TRATFP rows of the day, 411 the TRATFA rows, and another number the rows of
// any type. The entry for clearing the datum is added before anything can fail, so it is there
// even when the result is 0.
short LlenaListaTratamDia(BDatos &BD, ControlLista &Lista, short CodLista, const QString &CodProvincia,
                          const QString &CodTermino, short Anio, const QString &CodParcela, short Dia)
{
    Lista.Clear();
    Lista.AddItem(QStringLiteral("(Sin dato - Borrar dato)"));
    try {
        QString sql = QStringLiteral("SELECT * FROM D_OPC") + WhereParcela(CodProvincia, CodTermino, Anio, CodParcela)
            + QStringLiteral(" AND DIAJUL = ") + NumeroSQL(int(Dia)) + QLatin1Char(' ');
        if (CodLista == 410)
            sql += QStringLiteral(" AND TIPOMUESTREO LIKE 'TRATFP*' ");
        else if (CodLista == 411)
            sql += QStringLiteral(" AND TIPOMUESTREO LIKE 'TRATFA*' ");
        Recordset rs = BD.AbreStatic(sql);
        rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext()) {
            QString texto = rs.Text(QStringLiteral("DATO1"));
            // In list 410 DATO1 "3" and DATO4 "A" read "3 - A"; list 411 shows DATO1 alone.
            if (CodLista == 410 && !rs.Field(QStringLiteral("DATO4")).isNull())
                texto += QStringLiteral(" - ") + rs.Text(QStringLiteral("DATO4"));
            // A row without text gets no entry, and longer texts are cut at 50 characters, so the
            // entry may not hold the full value.
            if (!texto.isEmpty())
                Lista.AddItem(texto.left(50));
        }
        return 1;
    } catch (const std::exception &) {
        return 0;
    }
}

namespace {

// Walks the catalogue from position 1 up to its count of operation types. The three switches each
// let in one family: codes starting with TRAT, codes starting with X, and INCID01. The other types
// are listed in any case.
void llenaTipos(ControlLista &Lista, bool ConTratamientos, bool ConTiposX, bool ConIncidencias)
{
    Lista.Clear();
    const clOPCsCultivo &catalogo = Catalogo();
    for (short i = 1; i <= Globales::NumTiposRegistro[2]; ++i) {
        const QString codigo = catalogo.CodDNrd(i);
        if (codigo.startsWith(QLatin1String("TRAT")) && !ConTratamientos)
            continue;
        if (codigo.startsWith(QLatin1Char('X')) && !ConTiposX)
            continue;
        if (codigo == QLatin1String("INCID01") && !ConIncidencias)
            continue;
        const int e = Lista.AddItem(catalogo.Desc1DNrd(i));
        // The item data keeps the catalogue position because skipped types make it differ from the
        // place in the list: with position 2 left out, position 3 may stand at index 1 and still
        // carries 3.
        Lista.SetItemData(e, i);
    }
    // Setting the index selects the first entry; a list left empty by the switches is not touched.
    if (Lista.ListCount() > 0)
        Lista.SetListIndex(0);
}

} // namespace

void LlenaComboTiposOPC(ControlLista &Lista, bool ConTratamientos, bool ConTiposX, bool ConIncidencias)
{
    llenaTipos(Lista, ConTratamientos, ConTiposX, ConIncidencias);
}

void LlenaComboIncidencias(ControlLista &Lista)
{
    Lista.Clear();
    const clOPCsCultivo &catalogo = Catalogo();
    for (short i = 1; i <= Globales::NumTiposRegistro[2]; ++i) {
        const QString codigo = catalogo.CodDNrd(i);
        // The reverse of the filter in llenaTipos: here the X types and INCID01 are the ones kept.
        // A new type of incidence has to be considered in both.
        if (!codigo.startsWith(QLatin1Char('X')) && codigo != QLatin1String("INCID01"))
            continue;
        const int e = Lista.AddItem(catalogo.Desc1DNrd(i));
        Lista.SetItemData(e, i);
    }
    if (Lista.ListCount() > 0)
        Lista.SetListIndex(0);
}

void LlenaComboTiposAnalisis(ControlLista &Lista)
{
    Lista.Clear();
    const auto &catalogo = Globales::CatalogoAnalisis;
    // The analysis catalogue is read from position 1. No item data is set, so the position can be
    // told only from the entry's place: index 0 is position 1, as long as the list keeps the order
    // of adding.
    for (int i = 1; i <= Globales::NumTiposRegistro[4]; ++i)
        Lista.AddItem(catalogo.at(size_t(i))[1]);
    if (Lista.ListCount() > 0)
        Lista.SetListIndex(0);
}

short LlenaComboDecisiones(BDatos &BD, ControlLista &Lista)
{
    Lista.Clear();
    // Opened outside the try: an error here reaches the caller, while one during the reading is
    // shown to the user and gives 0. In that case the decisions already added stay in the list.
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM B_DECISIONES  ORDER BY NORDEN ASC"));
    try {
        short n = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++n)
            Lista.AddItem(rs.Text(QStringLiteral("DECISION")));
        return n;
    } catch (const std::exception &) {
        Mensajes::MsgBox(QStringLiteral("Error al leer Tabla Decisiones"), Mensajes::vbExclamation);
        return 0;
    }
}

// The table decides the database and the filter: parcel data by the name of the crop, operation
// data by crop number and type, and other tables by the mark alone. Tabla and CampoMarca go into
// the SQL as they stand, so they must be plain names of a table and a column. Returns 0 when no
// row is marked and 1 otherwise; errors reach the caller.
short LlenaComboCamposDatos(ControlLista &Lista, bool SeleccionaPrimero, const QString &Tabla,
                            const QString &CampoMarca, const QString &TipoOPC)
{
    Lista.Clear();
    const bool parcela = Tabla == QLatin1String("X_PARCELAS");
    Recordset rs;
    if (parcela) {
        rs = Globales::BDCmn.AbreStatic(QStringLiteral("SELECT * FROM X_PARCELAS WHERE CULTIVO = ")
                                        + TextoSQL(Globales::CultivoBD.left(5)) + QStringLiteral("  AND ")
                                        + CampoMarca + QStringLiteral(" = TRUE ORDER BY PAGINA, NORDEN"));
    } else if (Tabla == QLatin1String("X_APLIC_LA") || Tabla == QLatin1String("X_OPCcmn")) {
        // Treatments and analyses are looked up under the current crop. The other types take the
        // crop number the catalogue gives for their code, which need not be the current one.
        const short cultivo = TipoOPC.startsWith(QLatin1String("TRATF")) || TipoOPC == QLatin1String("ANALISI")
            ? Globales::NoCultivoActual
            : Catalogo().NoCdCultDCod(TipoOPC);
        rs = Globales::BDCmn.AbreStatic(QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" WHERE NoCULTIVO = ")
                                        + NumeroSQL(int(cultivo)) + QStringLiteral("  AND TIPOMUESTREO = ")
                                        + TextoSQL(TipoOPC) + QStringLiteral("  AND ") + CampoMarca
                                        + QStringLiteral(" = TRUE  ORDER BY CODDATO "));
    } else {
        rs = Globales::BDAux.AbreStatic(QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral("  WHERE ")
                                        + CampoMarca + QStringLiteral(" = TRUE  ORDER BY CODDATO "));
    }
    // Leaves before any selection is made: the list is then empty.
    if (rs.Eof())
        return 0;
    const bool multicultivo = Globales::CultivoBD == QLatin1String("Otros");
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString desc = rs.Text(QStringLiteral("DESCDATO"));
        // The first test that fits wins. Descriptions with PLAGA or APLICACIÓN 1 get one general
        // name in place of their own. In the "Otros" database the variety datum is left out, with
        // no entry at all, unless the parcel is PANUAL.
        QString texto;
        if (desc.contains(QLatin1String("PLAGA")))
            texto = QStringLiteral("PLAGAS");
        else if (desc.contains(QStringLiteral("APLICACIÓN 1")))
            texto = QStringLiteral("OBJETO APLICACIÓN");
        else if (parcela && multicultivo && desc.contains(QLatin1String("Variedad"))
                 && Globales::TipoCultivoParcela != QLatin1String("PANUAL"))
            continue;
        else
            texto = desc;
        const QString codigo = rs.Text(QStringLiteral("CODDATO"));
        const int e = Lista.AddItem(texto);
        // Without TipoOPC the code has a letter in front, so its last two characters are taken:
        // "P08" gives "08". With a type the whole code is used.
        Lista.SetItemData(e, ValorCodigo(TipoOPC.isEmpty() ? codigo.right(2) : codigo));
    }
    if (SeleccionaPrimero && Lista.ListCount() > 0)
        Lista.SetListIndex(0);
    return 1;
}

namespace {

// Up to this many marked parcels their lines are read parcel by parcel
// (kParcelasUnaAUna for a place or a parcel datum).
constexpr qint64 kPocasMarcadas = 200;

// Adds to the list every value of the first column that is not Null.
void anadeValores(BDatos &BD, ControlLista &Lista, const QString &sql)
{
    Recordset rs = BD.AbreStatic(sql);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant v = rs.Field(0);
        if (!v.isNull())
            Lista.AddItem(v.toString());
    }
}

} // namespace

void LlenaComboValoresDatoParc(BDatos &BD, ControlLista &Lista, const QString &Columna,
                               const QString &CodProvincia, const QString &CodTermino, short Anio)
{
    Lista.Clear();
    try {
        // A column name cannot be passed as a quoted value, so it is checked against the table
        // before it becomes part of the SQL. Being inside the try, a wrong name ends in an empty
        // list.
        CompruebaColumna(BD, QStringLiteral("D_PARCELAS"), Columna);
        const QString col = NombreSQL(Columna);
        // The comparison with '' also drops the Nulls, as a comparison with Null is not true in
        // SQL.
        QString sql = QStringLiteral("SELECT DISTINCT ") + col + QStringLiteral(" FROM D_PARCELAS WHERE ") + col
            + QStringLiteral(" <> ''");
        // Both an empty province and "-1" mean all of them; an empty municipality and a year of 0
        // or less likewise set no condition.
        if (!CodProvincia.isEmpty() && CodProvincia != QLatin1String("-1"))
            sql += QStringLiteral(" AND CODPROVINCIA = ") + TextoSQL(CodProvincia);
        if (!CodTermino.isEmpty())
            sql += QStringLiteral(" AND CODTERMINO = ") + TextoSQL(CodTermino);
        if (Anio > 0)
            sql += QStringLiteral(" AND ANIO = ") + NumeroSQL(int(Anio));
        anadeValores(BD, Lista, sql);
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

// Lists the distinct values one operation datum takes in real parcels. The queries below differ in
// which table leads the search, and a call runs one of them, plus a count of parcels when a place,
// a period or the marks narrow it. A new condition has to be added to each query it concerns, or
// the list would change with the number of parcels.
void LlenaComboValoresDatoOPC(BDatos &BD, const QString &Modo, ControlLista &Lista, const QString &TipoOPC,
                              const QString &Columna, const QString &CodProvincia, const QString &CodTermino,
                              short Anio, short ModoTermino, const QString &ColumnaParcela,
                              const QString &ValorParcela, int DiaIni, int DiaFin)
{
    Lista.Clear();
    if (Modo == QLatin1String("Marcadas") || Modo == QLatin1String("ResOPC"))
        Lista.AddItem(QStringLiteral("TODO"));
    CompruebaColumna(BD, QStringLiteral("D_OPC"), Columna);
    const QString col = QStringLiteral("D_OPC.") + NombreSQL(Columna);
    const bool marcadas = Modo == QLatin1String("Marcadas") || Modo == QLatin1String("Marcadas2");
    // Without a place or a period the records of the type lead the join.
    const bool todos = !marcadas && (CodProvincia == QLatin1String("-1") || CodProvincia.isEmpty())
                       && ModoTermino != 1 && ModoTermino != 2 && DiaIni <= 0;
    // A DiaIni of 0 or less means no period, and DiaFin is then ignored. Both ends are included.
    const QString dias = DiaIni > 0 ? QStringLiteral(" AND D_OPC.DIAJES >= ") + NumeroSQL(DiaIni)
            + QStringLiteral(" AND D_OPC.DIAJES <= ") + NumeroSQL(DiaFin) + QLatin1Char(' ')
                                    : QString();
    // This piece and the period start with AND because they are joined on behind another
    // condition; the text of the parcels is the one that opens a WHERE.
    const QString tipo = QStringLiteral(" AND D_OPC.TIPOMUESTREO = ") + TextoSQL(TipoOPC) + QLatin1Char(' ');
    // The real parcels the list is about, as conditions on D_PARCELAS.
    QString parcelas = QStringLiteral(" D_PARCELAS.CODTERMINO NOT LIKE '-*' ")
        + (Anio != 0 ? QStringLiteral(" AND D_PARCELAS.ANIO = ") + NumeroSQL(int(Anio)) + QLatin1Char(' ') : QString());
    // With marked parcels the province, the municipality and the parcel datum are ignored: the
    // mark and the year are what choose them.
    if (marcadas) {
        parcelas += QStringLiteral(" AND D_PARCELAS.MARCA = True ");
    } else {
        if (CodProvincia != QLatin1String("-1") && !CodProvincia.isEmpty())
            parcelas += QStringLiteral(" AND D_PARCELAS.CODPROVINCIA = ") + TextoSQL(CodProvincia) + QLatin1Char(' ');
        // A municipality code that starts with a dash sets no condition, so the list covers the
        // whole province, or all of them if none is given.
        if (ModoTermino == 1 && !CodTermino.startsWith(QLatin1Char('-'))) {
            parcelas += QStringLiteral(" AND D_PARCELAS.CODTERMINO = ") + TextoSQL(CodTermino) + QLatin1Char(' ');
        } else if (ModoTermino == 2) {
            // Mode 2 chooses the parcels by the value of one of their own columns, whose name is
            // checked like the first one.
            CompruebaColumna(BD, QStringLiteral("D_PARCELAS"), ColumnaParcela);
            parcelas += QStringLiteral(" AND D_PARCELAS.") + NombreSQL(ColumnaParcela) + QStringLiteral(" = ")
                + TextoSQL(ValorParcela) + QLatin1Char(' ');
        }
    }
    if (!todos) {
        // A few parcels: their own lines, parcel by parcel.
        Recordset n = BD.AbreStatic(QStringLiteral("SELECT Count(*) FROM D_PARCELAS WHERE") + parcelas);
        // Going parcel by parcel pays only while they are few. The CROSS JOIN matters: SQLite
        // keeps its tables in the written order, so the parcels lead and their lines are looked up
        // for each, where an INNER JOIN could be turned round.
        if (!n.Eof() && n.Field(0).toLongLong() <= (marcadas ? kPocasMarcadas : kParcelasUnaAUna)) {
            anadeValores(BD, Lista,
                         QStringLiteral("SELECT DISTINCT ") + col + QStringLiteral(" FROM D_PARCELAS CROSS JOIN ")
                             + OpcPorParcela(BD) + QStringLiteral(" ON ") + JoinParcelasOPC() + QStringLiteral(" WHERE")
                             + parcelas + tipo + dias + QStringLiteral(" AND ") + col + QStringLiteral(" <> '' "));
            return;
        }
    }
    if (marcadas) {
        // Otherwise the lines of the type fetched in the file's order, the
        // marked real parcels read once; without a period, only the
        // campaign's lines.
        const bool campania = Anio > 0 && DiaIni <= 0;
        // The inner SELECT finds the row numbers of the type's lines, and the outer one reads
        // their values and tests the parcel. The conditions in parcelas are not used here:
        // OpcDeParcelasMarcadas states them anew, so a change to the marked case must be made
        // there too.
        anadeValores(BD, Lista,
                     QStringLiteral("SELECT DISTINCT ") + col + QStringLiteral(" FROM D_OPC WHERE D_OPC.rowid IN (SELECT rowid FROM ")
                         + (campania ? OpcPorTipo(BD) : QStringLiteral("D_OPC")) + QStringLiteral(" WHERE D_OPC.TIPOMUESTREO = ")
                         + TextoSQL(TipoOPC) + (campania ? CondicionCampaniaOpc(Anio) : QString()) + dias
                         + QStringLiteral(") AND ") + col + QStringLiteral(" <> '' AND ") + OpcDeParcelasMarcadas(Anio));
        return;
    }
    // Many parcels of a campaign, over the whole campaign or most of it: its
    // lines of the type read in the file's order, the parcels read once.
    const int diasPeriodo = (DiaFin / 1000 - DiaIni / 1000) * 365 + DiaFin % 1000 - DiaIni % 1000 + 1;
    // Day codes are the year times 1000 plus the day of the year. From 2021032 to 2021243 is 243 -
    // 32 + 1 = 212 days, over 180, so the whole campaign is read; from 2020300 to 2021060 is 365 +
    // 60 - 300 + 1 = 126, and the last query serves. Leap days are not counted, which at worst
    // shifts the choice of query and not its values, as the period is still applied.
    if (!todos && Anio > 0 && (DiaIni <= 0 || diasPeriodo > 180)) {
        // A line belongs to a parcel when province, municipality, parcel and campaign all match,
        // the campaign being ANIO on the parcel's side. Testing the four together against one list
        // of parcels avoids a search for each line.
        anadeValores(BD, Lista,
                     QStringLiteral("SELECT DISTINCT ") + col + QStringLiteral(" FROM ") + OpcPorTipo(BD)
                         + QStringLiteral(" WHERE D_OPC.TIPOMUESTREO = ") + TextoSQL(TipoOPC) + CondicionCampaniaOpc(Anio)
                         + dias + QStringLiteral(" AND ") + col
                         + QStringLiteral(" <> '' AND (D_OPC.CODPROVINCIA, D_OPC.CODTERMINO, D_OPC.CODPARCELA, "
                                          "D_OPC.CAMPAÑA) IN (SELECT D_PARCELAS.CODPROVINCIA, D_PARCELAS.CODTERMINO, "
                                          "D_PARCELAS.CODPARCELA, D_PARCELAS.ANIO FROM D_PARCELAS WHERE")
                         + parcelas + QStringLiteral(") "));
        return;
    }
    // Asked for only when no place, mark or period narrows the search. An empty answer means this
    // way is not open for the column, and the plain join below is used.
    const QString porDato = todos ? OpcPorTipoDato(BD, Columna) : QString();
    if (!porDato.isEmpty()) {
        // The datum's values of the type, read from its index alone, each
        // kept when a record of a real parcel has it.
        anadeValores(BD, Lista,
                     QStringLiteral("SELECT V.") + NombreSQL(Columna) + QStringLiteral(" FROM (SELECT DISTINCT ") + col
                         + QStringLiteral(" FROM ") + porDato + QStringLiteral(" WHERE 1 = 1 ") + tipo
                         + CondicionCampaniaOpc(Anio) + QStringLiteral(" AND ") + col
                         + QStringLiteral(" <> '') AS V WHERE EXISTS (SELECT 1 FROM ") + porDato
                         + QStringLiteral(" INNER JOIN D_PARCELAS ON ") + JoinParcelasOPC() + QStringLiteral(" WHERE")
                         + parcelas + CondicionCampaniaOpc(Anio) + tipo + QStringLiteral(" AND ") + col
                         + QStringLiteral(" = V.") + NombreSQL(Columna) + QStringLiteral(")"));
        return;
    }
    // What remains: a search over all parcels without the index above, or many parcels with a
    // short period or no campaign. In the first case the campaign is also set on D_OPC, so that
    // its lines can be narrowed before the join.
    anadeValores(BD, Lista,
                 QStringLiteral("SELECT DISTINCT ") + col + QStringLiteral("  FROM D_PARCELAS INNER JOIN ")
                     + (todos ? OpcPorTipo(BD) : QStringLiteral("D_OPC")) + QStringLiteral(" ON ") + JoinParcelasOPC()
                     + QStringLiteral(" WHERE") + parcelas + (todos ? CondicionCampaniaOpc(Anio) : QString()) + tipo
                     + dias + QStringLiteral(" AND ") + col + QStringLiteral(" <> '' "));
}

// An empty result may mean an empty field, an unknown type or a failed query; the caller cannot
// tell them apart. CampoClave and CampoResultado are put into the SQL as they stand and must be
// column names of X_OPCcmn.
QString LeeCampoXOPC(const QString &TipoOPC, const QString &CampoClave, short ValorClave,
                     const QString &CampoResultado)
{
    try {
        // ANALISI takes the current crop without asking the catalogue, as in
        // LlenaComboCamposDatos; treatments, though, do go through the catalogue here.
        const short cultivo =
            TipoOPC == QLatin1String("ANALISI") ? Globales::NoCultivoActual : Catalogo().NoCdCultDCod(TipoOPC);
        Recordset rs = Globales::BDCmn.AbreStatic(
            QStringLiteral("SELECT ") + CampoResultado + QStringLiteral(" FROM X_OPCcmn WHERE NoCULTIVO = ")
            + NumeroSQL(int(cultivo)) + QStringLiteral("  AND TIPOMUESTREO = ") + TextoSQL(TipoOPC)
            + QStringLiteral("  AND ") + CampoClave + QStringLiteral(" = ") + NumeroSQL(int(ValorClave))
            + QLatin1Char(' '));
        rs.MoveFirst();
        return rs.Text(CampoResultado);
    } catch (const std::exception &) {
        return QString();
    }
}
