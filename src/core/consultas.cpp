/*
 * Answers small questions about the farm records: one field, a sum, a count, or whether a row
 * exists. The functions build their SELECT with values quoted by TextoSQL and NumeroSQL, and
 * several hand it to campoDeFila or hayFilas to run. Those two turn a failure into "" or false, so
 * a caller cannot tell a failed read from missing data; FechaUltimaLabor instead lets the error
 * out. The last two functions run nothing and return conditions for the callers' own queries.
 */
#include "consultas.h"

#include "calendario.h"
#include "diascampania.h"
#include "numeros.h"
#include "textosql.h"
#include "valortabla.h"

#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

#include <QSet>

#include <stdexcept>

namespace {

// The column of the last (or first) row of a query as text; "" when there
// is no row, the value is Null or anything fails.
QString campoDeFila(BDatos &BD, const QString &sql, const QString &campo, bool ultima)
{
    try {
        Recordset rs = BD.AbreStatic(sql);
        if (rs.Eof())
            return QString();
        if (ultima)
            rs.MoveLast();
        else
            rs.MoveFirst();
        return TextoValor(rs.Field(campo));
    } catch (const std::exception &) {
        return QString();
    }
}

// False means no rows or a query that failed.
bool hayFilas(BDatos &BD, const QString &sql)
{
    try {
        return !BD.AbreStatic(sql).Eof();
    } catch (const std::exception &) {
        return false;
    }
}

// Ends in a space because callers append "AND" or "ORDER BY" directly. It sets no order itself, so
// a caller that needs the first or last row by date must add one.
QString sqlOPCPorCodigoPT(const QString &CodigoPT, short Campania, const QString &Tipo)
{
    return QStringLiteral("SELECT * FROM D_OPC WHERE CODIGOPT = ") + TextoSQL(CodigoPT)
        + QStringLiteral(" AND CAMPAÑA = ") + NumeroSQL(int(Campania)) + QStringLiteral(" AND TIPOMUESTREO = ")
        + TextoSQL(Tipo) + QLatin1Char(' ');
}

// Unlike the text above, this one ends without a space, so whatever follows has to begin with one.
QString whereTresCodigos(const QString &CodProvincia, const QString &CodTermino, const QString &CodParcela)
{
    return QStringLiteral(" WHERE CODPROVINCIA = ") + TextoSQL(CodProvincia) + QStringLiteral(" AND CODTERMINO = ")
        + TextoSQL(CodTermino) + QStringLiteral(" AND CODPARCELA = ") + TextoSQL(CodParcela);
}

} // namespace

// Finds the latest "LABORE2" operation over all years of the parcel and gives its date, or "Sin
// dato" when there is none. Errors are not caught here.
QString FechaUltimaLabor(BDatos &BD, const QString &CodProvincia, const QString &CodTermino,
                         const QString &CodParcela)
{
    // The year sorts first because DIAJUL is a day within its year: day 300 of 2004 must come
    // before day 20 of 2005, which ordering by day alone would reverse.
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_OPC") + whereTresCodigos(CodProvincia, CodTermino, CodParcela)
                                 + QStringLiteral(" AND TIPOMUESTREO = 'LABORE2' ORDER BY ANIO, DIAJUL "));
    if (rs.Eof())
        return QStringLiteral("Sin dato");
    rs.MoveLast();
    return DiaJulAFechaAnio(short(rs.Field(QStringLiteral("DIAJUL")).toInt()),
                            short(rs.Field(QStringLiteral("ANIO")).toInt()));
}

QString LeeCampoParcelaAnio(BDatos &BD, const QString &CodigoPT, short Anio, const QString &Campo)
{
    return campoDeFila(BD,
                       QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODIGOPT = ") + TextoSQL(CodigoPT)
                           + QStringLiteral(" AND ANIO = ") + NumeroSQL(int(Anio)),
                       Campo, true);
}

// Posicion 1 reads the latest matching row and any other value the earliest, by DIAJES. With rows
// at 100, 140 and 180, Posicion 1 reads the one at 180 and Posicion 0 the one at 100.
QString LeeDatoOPC(BDatos &BD, const QString &CodProvincia, const QString &CodTermino,
                   const QString &CodParcela, short Campania, const QString &Tipo, const QString &Campo,
                   int Posicion)
{
    const QString sql = QStringLiteral("SELECT * FROM D_OPC")
        + WhereParcelaCampania(CodProvincia, CodTermino, Campania, CodParcela)
        + QStringLiteral(" AND TIPOMUESTREO = ") + TextoSQL(Tipo) + QStringLiteral(" ORDER BY DIAJES ");
    return campoDeFila(BD, sql, Campo, Posicion == 1);
}

QString LeeDatoOPCPorCodigoPT(BDatos &BD, const QString &CodigoPT, short Campania, const QString &Tipo,
                              const QString &Campo, int Posicion)
{
    return campoDeFila(BD, sqlOPCPorCodigoPT(CodigoPT, Campania, Tipo) + QStringLiteral("ORDER BY DIAJES "),
                       Campo, Posicion == 1);
}

// No order is set, so when several rows match, the one read is whichever the database returns
// last, not necessarily the latest by DIAJES.
QString LeeDatoOPCCampania(BDatos &BD, const QString &CodigoPT, short Campania, const QString &Tipo,
                           const QString &Campo)
{
    return campoDeFila(BD, sqlOPCPorCodigoPT(CodigoPT, Campania, Tipo), Campo, true);
}

// Adds up a field over the operations of one kind. A Campania of 1 or more selects by campaign and
// ignores the days; 0 or less selects by DIAJES from DiaIni to DiaFin, both included.
float SumaDatoOPC(BDatos &BD, const QString &Tipo, const QString &Campo, const QString &CodigoPT,
                  short Campania, int DiaIni, int DiaFin, short &Cuenta)
{
    Cuenta = 0;
    QString sql = QStringLiteral("SELECT * FROM D_OPC WHERE CODIGOPT = ") + TextoSQL(CodigoPT);
    if (Campania >= 1)
        sql += QStringLiteral(" AND CAMPAÑA = ") + NumeroSQL(int(Campania));
    else
        sql += QStringLiteral(" AND DIAJES >= ") + NumeroSQL(DiaIni) + QStringLiteral(" AND DIAJES <= ")
            + NumeroSQL(DiaFin);
    sql += QStringLiteral(" AND TIPOMUESTREO = ") + TextoSQL(Tipo) + QStringLiteral(" ORDER BY DIAJES ");
    float suma = 0;
    try {
        Recordset rs = BD.AbreStatic(sql);
        for (; !rs.Eof(); rs.MoveNext()) {
            // Each row has its own try, so a value that cannot be read is noted and the sum goes
            // on with the next row.
            try {
                const QVariant v = rs.Field(Campo);
                if (v.isNull())
                    continue;
                const float n = ValorNumerico(TextoValor(v), 0);
                // Cuenta counts only the values that add something: 3, Null, 0 and 4 give a sum of
                // 7 and a Cuenta of 2, so an average made from them leaves out the empty and zero
                // rows.
                if (n != 0) {
                    suma += n;
                    ++Cuenta;
                }
            } catch (const std::exception &) {
                AnotaFallo();
            }
        }
    } catch (const std::exception &) {
        // If the query cannot be opened, the result is 0 with Cuenta 0, the same as for no rows;
        // only the noted failure tells them apart.
        AnotaFallo();
    }
    return suma;
}

// Gives the campaign of the analysis with the highest DIAJES, which need not be the highest
// campaign number. 0 stands for no analysis and for a failed read.
short UltimaCampaniaAnalisis(BDatos &BD, const QString &Tipo, const QString &CodProvincia,
                             const QString &CodTermino, const QString &CodParcela)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_ANALISIS")
                                     + whereTresCodigos(CodProvincia, CodTermino, CodParcela)
                                     + QStringLiteral(" AND TIPOMUESTREO = ") + TextoSQL(Tipo)
                                     + QStringLiteral(" ORDER BY DIAJES "));
        if (rs.Eof())
            return 0;
        rs.MoveLast();
        return short(rs.Field(QStringLiteral("CAMPAÑA")).toInt());
    } catch (const std::exception &) {
        return 0;
    }
}

// Reads a notebook row whose layout depends on the third character of Codigo. The texts are
// emptied first, but Dato9 keeps the caller's value unless a non-null one is read. Use the outputs
// only when the result is 1, since a failure halfway can leave some of them filled.
short LeeCuaderno(BDatos &BD, const QString &Codigo, QString &Dato3, QString &Dato4, QString &Dato5,
                  QString &Dato6, QString &Dato7, QVariant &Dato9)
{
    Dato3.clear();
    Dato4.clear();
    Dato5.clear();
    Dato6.clear();
    Dato7.clear();
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_CUADERNOS WHERE CODIGO = ") + TextoSQL(Codigo));
        rs.MoveLast();
        // A Null column leaves its destination as it was, which is "" after the clearing above.
        const auto lee = [&rs](const char *campo, QString &destino) {
            const QVariant v = rs.Field(QString::fromLatin1(campo));
            if (!v.isNull())
                destino = TextoValor(v);
        };
        lee("DATO3", Dato3);
        lee("DATO7", Dato7);
        // The length is tested first because Codigo[2] needs three characters; a shorter code
        // gives a null character, which matches neither layout.
        const QChar tercero = Codigo.size() >= 3 ? Codigo[2] : QChar();
        // A code such as "12/3" fills all the outputs, while "12-3" fills Dato3, Dato7 and Dato4
        // only.
        if (tercero == u'/') {
            lee("DATO4", Dato4);
            lee("DATO5", Dato5);
            lee("DATO6", Dato6);
            const QVariant v9 = rs.Field(QStringLiteral("DATO9"));
            if (!v9.isNull())
                Dato9 = v9;
        } else if (tercero == u'-') {
            // In this layout the column DATO5 is delivered in the argument Dato4; Dato5 and Dato6
            // stay empty.
            lee("DATO5", Dato4);
        }
        return 1;
    } catch (const std::exception &) {
        return 0;
    }
}

bool ExisteCuaderno(BDatos &BD, const QString &Codigo)
{
    return hayFilas(BD, QStringLiteral("SELECT * FROM D_CUADERNOS WHERE CODIGO = ") + TextoSQL(Codigo));
}

bool ExisteEnteAgenda(BDatos &BD, short TipoEnte, const QString &Codigo)
{
    return hayFilas(BD, QStringLiteral("SELECT * FROM D_AGENDA2 WHERE TIPODATO = ") + NumeroSQL(int(TipoEnte))
                            + QStringLiteral(" AND CODIGO = ") + TextoSQL(Codigo));
}

// 0 means no rows for that year or a failed read.
short NumeroOPIs(BDatos &BD, short Anio)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_OPIs WHERE AÑOC = ") + NumeroSQL(int(Anio))
                                     + QLatin1Char(' '));
        if (rs.Eof())
            return 0;
        rs.MoveLast();
        return short(rs.RecordCount());
    } catch (const std::exception &) {
        return 0;
    }
}

// Looks for the order number only among the "TRATFA0" operations of that parcel and campaign, so
// the same number may exist in another campaign. A failed query also gives 0.
short ExisteNumOrdenTrat(BDatos &BD, const QString &CodigoPT, short Campania, const QString &NumOrden)
{
    return hayFilas(BD, sqlOPCPorCodigoPT(CodigoPT, Campania, QStringLiteral("TRATFA0"))
                            + QStringLiteral("AND DATO1 = ") + TextoSQL(NumOrden))
        ? 1
        : 0;
}

// Checks the machine records before the caller goes on: 1 when there are some and no number is
// repeated, 0 when there are none or the read raises ErrorBD, -1 at the first repeated number.
// Every result but 1 has already been explained to the user in a message.
short CompruebaMaquinas(BDatos &BD)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_MAQUINAS ORDER BY IDMAQUINA "));
        if (rs.Eof()) {
            Mensajes::MsgBox(QStringLiteral("No se encuentran máquinas registradas. Antes de seguir debe "
                                            "introducir alguna en las fichas de maqunaria"));
            return 0;
        }
        QSet<QString> claves;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QString numero = rs.Text(QStringLiteral("IDMAQUINA"));
            // Case is folded so that "ab12" and "AB12" both become "kab12" and count as repeated.
            // Two machines with an empty number also collide, both as "k".
            const QString clave = QStringLiteral("k") + numero.toCaseFolded();
            if (claves.contains(clave)) {
                Mensajes::MsgBox(QStringLiteral("El nº de ROMA ") + numero
                                 + QStringLiteral(" está repetido en más de una máquina. Antes de seguir debe "
                                                  "corregir el problema en las fichas de maqunaria"));
                return -1;
            }
            claves.insert(clave);
        }
        return 1;
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
        return 0;
    }
}

// The campaign is matched with the parcel's year because D_PARCELAS holds a row per year: for a
// parcel with rows for three years, leaving it out would return each operation three times. The
// tables must appear in the query under their own names, without aliases.
QString JoinParcelasOPC()
{
    return QStringLiteral("(D_PARCELAS.CODPROVINCIA = D_OPC.CODPROVINCIA) AND (D_PARCELAS.CODTERMINO = "
                          "D_OPC.CODTERMINO) AND ")
        + QStringLiteral("(D_PARCELAS.CODPARCELA = D_OPC.CODPARCELA) AND (D_PARCELAS.ANIO = D_OPC.CAMPAÑA) ");
}

// Limits D_OPC to the operations of marked parcels. The campaign is part of the comparison, so a
// parcel marked only in its 2004 row does not bring in its 2005 operations. Rows whose CODTERMINO
// begins with "-" are left out even when marked. Anio 0 accepts marks of any year, while 2005 adds
// " AND ANIO = 2005" inside the subquery. The outer query must name D_OPC without an alias.
QString OpcDeParcelasMarcadas(short Anio)
{
    return QStringLiteral("(D_OPC.CODPROVINCIA, D_OPC.CODTERMINO, D_OPC.CODPARCELA, D_OPC.CAMPAÑA) IN "
                          "(SELECT CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO FROM D_PARCELAS WHERE MARCA = True "
                          "AND CODTERMINO NOT LIKE '-*'")
        + (Anio != 0 ? QStringLiteral(" AND ANIO = ") + NumeroSQL(int(Anio)) : QString()) + QStringLiteral(") ");
}
