#pragma once

#include <QString>

#include <utility>
#include <vector>

// Translation of one statement in the Jet SQL dialect into SQLite SQL.
//
// A real tokenizer walks the text: string literals ('…' and "…"), bracketed
// names ([…]) and comments pass through untouched (brackets become double
// quotes). Patterns after LIKE are left as they are: the LIKE function that
// JetFunciones registers reads Jet wildcards itself.
class JetSql
{
public:
    struct Resultado {
        enum Accion {
            Sentencia,      // run sql as it is
            SelectInto,     // make table `tabla` from the select in sql
            AlterarColumna  // give column `columna` of `tabla` the definition `definicion`
        };
        Accion accion = Sentencia;
        QString sql;
        QString tabla;
        QString columna;
        QString definicion;
    };

    // What a translation may ask of the database it is meant for, so that
    // yes/no columns, dates, texts and numbers behave as in Jet.
    class Esquema
    {
    public:
        enum Clase : unsigned char { Otra, Texto, Numero, SiNo, Fecha };
        using Columnas = std::vector<std::pair<QString, Clase>>;
        virtual ~Esquema() = default;
        // The columns of a table in their order; nullptr when there is no
        // such table. The list stays valid during the translation.
        virtual const Columnas *DeTabla(const QString &tabla) const = 0;
    };

    // Raises ErrorBD 3075 on a statement it cannot read (an unclosed
    // literal), 3464 on a number column compared with a text, 3376 on
    // DROP TABLE of a missing table. Without an esquema the translation
    // knows no column types. With one, a LIKE on a text column whose pattern
    // begins with fixed characters also gets the range of that beginning,
    // which an index on the column can serve.
    static Resultado Traduce(const QString &jet, const Esquema *esquema = nullptr);

    // For a dynaset: the select with the rowid of its first table in front of
    // its columns, as "__rowid__", and that table's name. Returns false when
    // the select cannot be updated (DISTINCT, GROUP BY, UNION, aggregates).
    static bool ConRowid(const QString &sqliteSelect, QString &conRowid, QString &tablaBase);

    // The column definition SQLite gets for a Jet type ("TEXT(50)",
    // "LONG", "COUNTER", …); text types carry COLLATE JET.
    static QString TipoSQLite(const QString &tipoJet);

    // A name as an SQLite identifier in double quotes.
    static QString Identificador(const QString &nombre);
};
