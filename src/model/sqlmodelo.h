#pragma once

#include "platform/bdatos.h"
#include "platform/errorbd.h"

#include <QString>

// Small helpers the routines of this folder share to build their SQL.

// A select of all columns that opens no rows: a dynaset over it only adds
// rows, without reading the table.
inline QString SelectSinFilas(const QString &tabla)
{
    return QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE 1 = 0");
}

// The engine pattern of a full land-register parcel key (22 characters);
// the horticultural cycle digit follows it.
inline QString PatronCatastral()
{
    return QStringLiteral("\?\?-\?\?\?-\?\?\?-\?\?\?\?\?-\?\?-\?\?");
}

// Whether the database holds the index of that name.
inline bool ExisteIndice(BDatos &bd, const QString &nombre)
{
    return !bd.AbreStatic(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name = ?"), {nombre})
                .Eof();
}

// "D_OPC INDEXED BY indice" when the database has that index; Sin otherwise.
inline QString OpcPorIndice(BDatos &bd, const QString &indice, const QString &Sin)
{
    return ExisteIndice(bd, indice) ? QStringLiteral("D_OPC INDEXED BY ") + indice : Sin;
}

// The operations table for a read of the records of one type, through the
// index by type and campaign when the database has it: within a type and a
// campaign it holds the records in the table's order, so the engine reads
// the table from front to back a campaign at a time. The index by type and
// day, which the engine may take otherwise, jumps about the whole table for
// every day. A read of one campaign (above 0) names it in its conditions
// (CondicionCampaniaOpc); campaign 0 reads every campaign. Only for reads
// that keep D_OPC the outer table of any join.
inline QString OpcPorTipo(BDatos &bd)
{
    return OpcPorIndice(bd, QStringLiteral("D_OPC_TipoCampania"), QStringLiteral("D_OPC"));
}

// Up to this many parcels (of a place, a parcel datum or a group), a read of
// their operations goes parcel by parcel through the index by parcel: some
// tens of thousands of lines at the most, fewer than a type has in a large
// database.
constexpr qint64 kParcelasUnaAUna = 1000;

// The operations table read through the index by parcel and campaign when
// the database has it, for a read that leads with the parcels (a CROSS JOIN
// from D_PARCELAS): by the gathered statistics the engine may otherwise walk
// the index by type and day for every parcel.
inline QString OpcPorParcela(BDatos &bd)
{
    return OpcPorIndice(bd, QStringLiteral("D_OPC_Parcela"), QStringLiteral("D_OPC"));
}

// The operations table read through the index of the records of a type by
// a datum (the type, the datum and the campaign, of the records that have
// the datum) when the database has one for that column; "" otherwise. Only
// for reads whose conditions name the type and leave out the records
// without the datum (the column equal to or other than a value).
inline QString OpcPorTipoDato(BDatos &bd, const QString &columna)
{
    return OpcPorIndice(bd, QStringLiteral("D_OPC_Tipo") + columna.toUpper(), QString());
}

// " AND D_OPC.CAMPAÑA = campaign " for a campaign above 0; "" for every
// campaign.
inline QString CondicionCampaniaOpc(short campania)
{
    return campania > 0 ? QStringLiteral(" AND D_OPC.CAMPAÑA = ") + QString::number(campania) + QLatin1Char(' ')
                        : QString();
}

// "DATO" followed by the number.
inline QString ColumnaDato(int numero)
{
    return QStringLiteral("DATO") + QString::number(numero);
}

// Copies into the row being added or edited in destino every column of
// origen's current row that destino has, by name.
inline void CopiaColumnas(const Recordset &origen, Recordset &destino)
{
    for (int i = 0; i < destino.FieldCount(); ++i) {
        const int j = origen.FieldIndex(destino.FieldName(i));
        if (j >= 0)
            destino.SetField(i, origen.Field(j));
    }
}

// Raises ErrorBD 3265 when the table lacks the column; names that come from
// data are checked this way before they go into SQL text.
inline void CompruebaColumna(BDatos &BD, const QString &tabla, const QString &columna)
{
    if (!BD.ExisteColumna(tabla, columna))
        throw ErrorBD(ErrorBD::ColumnaNoEncontrada,
                      QStringLiteral("Elemento no encontrado en esta colección: ") + columna);
}
