/*
 * Finds the declared text lengths of a table in the CREATE TABLE statement kept by sqlite_master,
 * and checks values against them before a write. LongitudesTexto parses the statement anew on each
 * call, and CabenEnColumnas calls it once for the whole set of values. A table whose statement is
 * not found or cannot be read limits nothing.
 */
#include "longitudes.h"

#include "platform/errorbd.h"
#include "platform/fallos.h"

#include <QRegularExpression>

QHash<QString, int> LongitudesTexto(BDatos &BD, const QString &Tabla)
{
    QHash<QString, int> r;
    QString sql;
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                     {Tabla});
        if (rs.Eof())
            return r;
        sql = rs.Text(QStringLiteral("sql"));
    } catch (const ErrorBD &) {
        AnotaFallo();
        return r;
    }
    // "NAME TEXT(n)", the name bare, in brackets or in double quotes.
    static const QRegularExpression columna(
        QStringLiteral("[(,]\\s*(\"(?:[^\"]|\"\")+\"|\\[[^\\]]+\\]|[^\\s,(]+)\\s+(?:TEXT|VARCHAR|CHAR)\\s*\\(\\s*(\\d+)"),
        QRegularExpression::CaseInsensitiveOption);
    // A definition such as (Nombre TEXT(30), gives the entry NOMBRE with 30; columns without a
    // length do not match.
    for (auto it = columna.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString nombre = m.captured(1);
        // Takes off the delimiters and makes a doubled quote single again.
        if (nombre.startsWith(QLatin1Char('"')) || nombre.startsWith(QLatin1Char('[')))
            nombre = nombre.mid(1, nombre.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
        r.insert(nombre.toUpper(), m.captured(2).toInt());
    }
    return r;
}

bool CabenEnColumnas(BDatos &BD, const QString &Tabla, const QList<QPair<QString, QVariant>> &Valores,
                     QString &Error)
{
    const QHash<QString, int> longitudes = LongitudesTexto(BD, Tabla);
    for (const auto &[columna, valor] : Valores) {
        const int n = longitudes.value(columna.toUpper());
        // value() gives 0 for a column that is not in the hash, so it passes unchecked, as a null
        // does.
        if (n <= 0 || valor.isNull())
            continue;
        const QString texto = valor.toString();
        // The limit itself fits: with n at 30, a text of 30 passes and one of 31 does not.
        if (texto.size() > n) {
            Error = QStringLiteral("El dato '") + texto + QStringLiteral("' no cabe en ") + columna
                    + QStringLiteral(" (") + QString::number(n) + QStringLiteral(" caracteres como máximo).");
            return false;
        }
    }
    return true;
}
