/*
 * Reduces a set of rows to one hash, so that a save can tell whether they still hold what was
 * read. HuellaFilas opens a static record set and passes it to HuellaRegistros, so both kinds of
 * read are hashed alike. Each row is hashed alone, then the sorted row hashes and their count are
 * hashed together.
 */
#include "cambioajeno.h"

#include "platform/mensajes.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <vector>

QByteArray HuellaFilas(BDatos &BD, const QString &SQLsent, const QVariantList &Valores)
{
    Recordset rs = BD.AbreStatic(SQLsent, Valores);
    return HuellaRegistros(rs);
}

QByteArray HuellaRegistros(Recordset &rs, const QStringList &Columnas)
{
    std::vector<int> campos;
    for (const QString &c : Columnas)
        campos.push_back(rs.FieldIndex(c));
    if (Columnas.isEmpty())
        for (int i = 0; i < rs.FieldCount(); ++i)
            campos.push_back(i);
    const bool enFila = !rs.Eof() && !rs.Bof();
    const int marca = enFila ? rs.Bookmark() : -1;
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    std::vector<QByteArray> filas;
    for (; !rs.Eof(); rs.MoveNext()) {
        QByteArray fila;
        // The stream writes each text with its length, so "ab", "c" and "a", "bc" give different
        // rows.
        QDataStream s(&fila, QIODevice::WriteOnly);
        for (const int i : campos) {
            const QVariant v = rs.Field(i);
            // Null and an empty text differ; a number and its text do not
            // matter, the column's type is the same in both reads.
            s << v.isNull() << v.toString();
        }
        filas.push_back(QCryptographicHash::hash(fila, QCryptographicHash::Sha1));
    }
    if (enFila)
        rs.SetBookmark(marca);
    // Without the sort, the same rows in another order would count as a change.
    std::sort(filas.begin(), filas.end());
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(QByteArray::number(qulonglong(filas.size())));
    for (const QByteArray &f : filas)
        h.addData(f);
    return h.result();
}

QString TextoCambioAjeno()
{
    return QStringLiteral("Otro usuario ha cambiado esta ficha desde que se abrió. No se ha guardado nada: se vuelven "
                          "a leer sus datos.");
}

void AvisaCambioAjeno()
{
    Mensajes::MsgBox(TextoCambioAjeno(), Mensajes::vbExclamation);
}
