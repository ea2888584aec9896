#pragma once

#include "platform/bdatos.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Appends rows to one table, value by value into the column of the same
// name; values for columns the table lacks are left out.
class InsercionFilas
{
public:
    // Columnas: the names of the values every row gives, in their order.
    // The database must outlive the object.
    InsercionFilas(BDatos &BD, const QString &Tabla, const QStringList &Columnas);

    // Stores one row (Valores in the order of Columnas; a null QVariant is
    // Null). False when the table refuses it (a duplicate key, a value the
    // column does not take): then nothing of it stays. Never raises.
    bool Inserta(const QVariantList &Valores);

    // The names given that are columns of the table.
    const QStringList &Columnas() const { return m_columnas; }

private:
    BDatos &m_bd;
    QString m_sql;
    QList<int> m_indices;
    QStringList m_columnas;
};
