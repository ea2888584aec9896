/*
 * Reads the stored enclosures joined to their parcels into display rows, and writes a new use back
 * to the table they came from. Both directions rely on the same five register codes: the listing
 * merges database rows that share them, and the update matches on them, so one displayed row can
 * stand for many stored ones. The holder column is configurable per crop, so it is resolved first
 * and the queries alias it to a fixed name.
 */
#include "usosrecintos.h"

#include "core/diccionariocampos.h"
#include "core/textosql.h"
#include "model/etiquetaparcela.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/transaccion.h"

#include <QHash>

using namespace Globales;

namespace {

// This order fixes the row key, texts 2 to 6 of a displayed row and the positions
// AsignaUsoRecintos expects in its lists, so changing it changes all three.
const char *const kCodigos[5] = {"CODPROVINCIA", "CODTERMINO", "POLIGONO", "PARCELA", "RECINTO"};

} // namespace

QString ColumnaTitularUsos(BDatos &BD)
{
    const QString c = CamposAgenda[3][1];
    return !c.isEmpty() && BD.ExisteColumna(QStringLiteral("D_PARCELAS"), c) ? c : QString();
}

QStringList TitularesUsos(BDatos &BD)
{
    QStringList r;
    const QString col = ColumnaTitularUsos(BD);
    if (col.isEmpty())
        return r;
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT DISTINCT ") + NombreSQL(col)
                                     + QStringLiteral(" AS zTitular FROM D_PARCELAS WHERE ") + NombreSQL(col)
                                     + QStringLiteral(" Is Not Null ORDER BY ") + NombreSQL(col));
        for (; !rs.Eof(); rs.MoveNext())
            r << rs.Text(QStringLiteral("zTitular"));
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return r;
}

QList<FilaVista> FilasRecintosUso(BDatos &BD, short Modo, const QString &CodProvincia, const QString &CodTermino,
                                  const QString &Titular)
{
    const QString col = ColumnaTitularUsos(BD);
    // Null stands in for a missing holder column, so zTitular can still be read by name. The join
    // ignores the campaign, so an enclosure row comes back once for each matching D_PARCELAS row;
    // the merging below absorbs those repeats.
    QString sql = QStringLiteral("SELECT zRELPARCELAS_SIG3.*, D_PARCELAS.DATO1 AS zNombre, ")
                  + (col.isEmpty() ? QStringLiteral("Null") : QStringLiteral("D_PARCELAS.") + NombreSQL(col))
                  + QStringLiteral(" AS zTitular FROM D_PARCELAS INNER JOIN zRELPARCELAS_SIG3 ON "
                                   "D_PARCELAS.CODIGOPT = zRELPARCELAS_SIG3.CODIGOPT");
    if (Modo == 1)
        sql += QStringLiteral(" WHERE zRELPARCELAS_SIG3.CODPROVINCIA = ") + TextoSQL(CodProvincia)
               + QStringLiteral(" AND zRELPARCELAS_SIG3.CODTERMINO = ") + TextoSQL(CodTermino);
    else if (Modo == 2) {
        // Without a holder column no parcel has a holder.
        if (col.isEmpty())
            return {};
        sql += QStringLiteral(" WHERE D_PARCELAS.") + NombreSQL(col) + QStringLiteral(" = ") + TextoSQL(Titular);
    }
    sql += QStringLiteral(" ORDER BY zRELPARCELAS_SIG3.CODIGOPT");

    QList<FilaVista> filas;
    QHash<QString, qsizetype> posiciones;
    Recordset rs = BD.AbreStatic(sql);
    for (; !rs.Eof(); rs.MoveNext()) {
        Tolera([&] {
            QStringList codigos;
            for (const char *c : kCodigos) {
                const QVariant v = rs.Field(QString::fromLatin1(c));
                // Leaves only the lambda, so the loop goes on with the next record.
                if (v.isNull())
                    return;
                codigos << v.toString();
            }
            const QString clave = QStringLiteral("k") + codigos.join(QString());
            auto it = posiciones.find(clave);
            if (it == posiciones.end()) {
                // The size before the append is the index the new row is about to take.
                it = posiciones.insert(clave, filas.size());
                filas.append({clave, {rs.Text(QStringLiteral("zTitular"))}, QString()});
            }
            QStringList &t = filas[*it].textos;
            // The holder stays that of the first record read, while later records overwrite the
            // rest. With a CODIGOPT of "28-079-15", mid(7) passes "15" to the label.
            t = QStringList{t.value(0),
                            EtiquetaParcela(rs.Text(QStringLiteral("CODIGOPT")).mid(7), rs.Text(QStringLiteral("zNombre")))}
                + codigos + QStringList{rs.Text(QStringLiteral("USO"))};
        });
    }
    return filas;
}

int AsignaUsoRecintos(BDatos &BD, const QList<QStringList> &Codigos, const QString &Uso)
{
    int cambiadas = 0;
    EnTransaccion(BD, [&] {
        for (const QStringList &c : Codigos) {
            QString sql = QStringLiteral("UPDATE zRELPARCELAS_SIG3 SET USO = ? WHERE ");
            // Uso is bound first because its placeholder precedes the five codes.
            QVariantList valores{Uso};
            for (int i = 0; i < 5; ++i) {
                sql += (i ? QStringLiteral(" AND ") : QString()) + QString::fromLatin1(kCodigos[i])
                       + QStringLiteral(" = ?");
                valores << c.value(i);
            }
            BD.Ejecutar(sql, valores);
            // Added up per enclosure, so the total can exceed the number of enclosures given.
            cambiadas += BD.RegistrosAfectados();
        }
    });
    return cambiadas;
}
