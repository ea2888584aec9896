#pragma once

// Files saved by other programs (LibreOffice Calc, gnumeric), kept in
// tests/ajenos beside the values typed into them (valores.txt).

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

inline QString RutaAjeno(const QString &nombre)
{
    return QStringLiteral(PARVEL_AJENOS "/") + nombre;
}

inline QByteArray Ajeno(const QString &nombre)
{
    QFile f(RutaAjeno(nombre));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nombre.toStdString();
    return f.readAll();
}
