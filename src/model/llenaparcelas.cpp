/*
 * Fills list controls with the parcels of a municipality or with the reference parcels.
 * LlenaListaParcelas also copies codes and identifications into one of the two sets of
 * Globales::TablaParcelasLista, and each entry's item datum is the position in that set. A later
 * filling of the same set replaces its arrays, so item data from an earlier list no longer match.
 * LlenaListaParcRef keeps no such copy and writes the codes into the entry text.
 */
#include "llenaparcelas.h"

#include "core/estadoventana.h"
#include "core/textosql.h"
#include "etiquetaparcela.h"
#include "llenalugares.h"
#include "platform/errorbd.h"

namespace {

// A column name of the caller, checked against the real columns.
QString columnaParcelas(BDatos &BD, const QString &columna)
{
    // A column name cannot be quoted as a text value, so it must match a real column, ignoring
    // case. The table's own spelling goes into the SQL.
    for (const QString &c : BD.Columnas(QStringLiteral("D_PARCELAS")))
        if (c.compare(columna, Qt::CaseInsensitive) == 0)
            return NombreSQL(c);
    throw ErrorBD(ErrorBD::ColumnaNoEncontrada, QStringLiteral("Elemento no encontrado en esta colección."));
}

} // namespace

void LlenaListaParcelas(BDatos &BD, ControlLista &Lista, const QString &CodProvincia, const QString &CodTermino,
                        short Anio, short TipoLista, bool SoloMarcadas, short Ciclo)
{
    Lista.Clear();
    // Year -1 only empties the control and leaves the global arrays untouched. 0 reads every year.
    if (Anio == -1)
        return;
    const bool conMarca = TipoLista == 5;
    QString sql = QStringLiteral("SELECT CODPARCELA, DATO1");
    if (conMarca)
        sql += QStringLiteral(", MARCA ");
    sql += QStringLiteral(" FROM D_PARCELAS WHERE CODPROVINCIA = ") + TextoSQL(CodProvincia)
        + QStringLiteral(" AND CODTERMINO = ") + TextoSQL(CodTermino) + QLatin1Char(' ');
    if (SoloMarcadas)
        sql += QStringLiteral(" AND MARCA = True ");
    sql += FiltroCiclo(Ciclo);
    if (Anio > 0)
        sql += QStringLiteral(" AND ANIO = ") + NumeroSQL(int(Anio)) + QLatin1Char(' ');
    const short modo = Globales::ModoListadoParcelas;
    if (modo == 1 || modo == 4) {
        sql += QStringLiteral(" GROUP BY CODPARCELA, DATO1");
        // Each selected column must also be grouped. Over several years, a parcel marked in one
        // and unmarked in another therefore gives two entries.
        if (conMarca)
            sql += QStringLiteral(", MARCA ");
        sql += QStringLiteral(" ORDER BY CODPARCELA ASC");
    } else {
        sql += QStringLiteral(" GROUP BY DATO1, CODPARCELA");
        if (conMarca)
            sql += QStringLiteral(", MARCA ");
        sql += QStringLiteral(" ORDER BY DATO1 ASC ");
    }

    Recordset rs = BD.AbreStatic(sql);
    if (rs.Eof())
        return;
    Globales::ParcelasLista &conjunto =
        TipoLista == 0 ? Globales::TablaParcelasLista.A : Globales::TablaParcelasLista.B;
    const int n = rs.RecordCount();
    // Two empty places follow the data: 3 rows give 5 places, with 0 to 2 filled.
    conjunto.CodParcela = QStringList(n + 2, QString());
    conjunto.Identificacion = QStringList(n + 2, QString());
    for (int i = 0; !rs.Eof(); rs.MoveNext(), ++i) {
        const QString codigo = rs.Text(QStringLiteral("CODPARCELA"));
        const QString identificacion = rs.Text(QStringLiteral("DATO1"));
        const int e = Lista.AddItem(EtiquetaParcela(codigo, identificacion));
        // The datum is the row number, not the control's index e, because it must point into the
        // arrays filled below.
        Lista.SetItemData(e, i);
        conjunto.Identificacion[i] = identificacion;
        conjunto.CodParcela[i] = codigo;
        if (conMarca)
            Lista.SetSelected(e, rs.Field(QStringLiteral("MARCA")).toInt() != 0);
    }
}

void LlenaComboParcelas(BDatos &BD, short Tipo, ControlLista &Lista, const QString &CodProvincia,
                        const QString &CodTermino, short Anio, bool SoloMarcadas, short Ciclo)
{
    // List type 0 selects set A and leaves the marks out. Any Tipo other than 1 ignores the year.
    LlenaListaParcelas(BD, Lista, CodProvincia, CodTermino, Tipo == 1 ? Anio : short(0), 0, SoloMarcadas, Ciclo);
}

void LlenaListaParcRef(BDatos &BD, short Anio, ControlLista &Lista, const QString &ColumnaMarca,
                       const QString &ColumnaClave, const QString &ValorClave)
{
    Lista.Clear();
    Lista.AddItem(QStringLiteral("(Sin dato - Borrar dato)"));
    Lista.AddItem(QStringLiteral("(X - Parcela de referencia)"));
    QString sql = QStringLiteral("SELECT DATO1, CODPROVINCIA, CODTERMINO, CODPARCELA FROM D_PARCELAS WHERE ")
        + columnaParcelas(BD, ColumnaMarca) + QStringLiteral(" LIKE '(X*'");
    if (Anio > 0)
        sql += QStringLiteral(" AND ANIO = ") + NumeroSQL(int(Anio));
    // The key column is checked only when there is a value, so its name may be empty otherwise.
    if (!ValorClave.isEmpty())
        sql += QStringLiteral(" AND ") + columnaParcelas(BD, ColumnaClave) + QStringLiteral(" = ")
            + TextoSQL(ValorClave);
    sql += QStringLiteral(" GROUP BY DATO1, CODPROVINCIA, CODTERMINO, CODPARCELA");
    Recordset rs = BD.AbreStatic(sql);
    for (; !rs.Eof(); rs.MoveNext()) {
        QString nombre = rs.Text(QStringLiteral("DATO1"));
        // Padding to 21 lines the codes up: a name of 12 characters gets 9 blanks.
        if (nombre.size() <= 20)
            nombre = nombre.leftJustified(21, QLatin1Char(' '));
        Lista.AddItem(nombre + rs.Text(QStringLiteral("CODPROVINCIA")) + QLatin1Char('-')
                      + rs.Text(QStringLiteral("CODTERMINO")) + QLatin1Char('-') + rs.Text(QStringLiteral("CODPARCELA")));
    }
}
