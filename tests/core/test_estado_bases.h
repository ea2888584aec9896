#pragma once

// Small databases made by the tests of the core state and its routines:
// CreaBD and CierraSiAbierta come from the common test library.

#include "bdprueba_comun.h"

#include "platform/bdatos.h"
#include "platform/errorbd.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

// The rows of a query as texts "a|b|c", in the query's order.
inline QStringList Filas(BDatos &bd, const QString &sql)
{
    return FilasTexto(bd, sql, QStringLiteral("<Null>"));
}
