#pragma once

// Small databases made by the tests of the core state and its routines.

#include "platform/bdatos.h"
#include "platform/errorbd.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

// Makes an empty database file at ruta (SQLite reads an empty file as an
// empty database) and runs the statements on it.
inline bool CreaBD(const QString &ruta, const QStringList &sentencias)
{
    QFile::remove(ruta);
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.close();
    BDatos bd;
    if (bd.AbrirGrupo(ruta, false) != 1)
        return false;
    for (const QString &s : sentencias) {
        try {
            bd.Ejecutar(s);
        } catch (const ErrorBD &e) {
            ADD_FAILURE() << s.toStdString() << ": " << e.Description().toStdString();
            return false;
        }
    }
    bd.Cerrar();
    return true;
}

// The rows of a query as texts "a|b|c", in the query's order.
inline QStringList Filas(BDatos &bd, const QString &sql)
{
    QStringList r;
    Recordset rs = bd.AbreStatic(sql);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList campos;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const QVariant v = rs.Field(i);
            campos << (v.isNull() ? QStringLiteral("<Null>") : v.toString());
        }
        r << campos.join(QLatin1Char('|'));
    }
    return r;
}

// Closes the shared databases the tests opened.
inline void CierraSiAbierta(BDatos &bd)
{
    if (bd.EstaAbierta())
        bd.Cerrar();
}
