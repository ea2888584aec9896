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

#include "platform/textoajeno.h"

#include <QStringEncoder>

// A text as Notepad's "Unicode" (little endian) or "Unicode big endian"
// saves it: UTF-16 after its byte-order mark.
inline QByteArray Utf16ConMarca(const QString &texto, bool granEndian = false)
{
    QStringEncoder e(granEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                     QStringConverter::Flag::WriteBom);
    return e.encode(texto);
}

// A text in the MS-DOS code page 850 (every character of it must be there).
inline QByteArray Codifica850(const QString &texto)
{
    QByteArray r;
    for (QChar c : texto) {
        int b = 0;
        while (b < 256 && TextoAjeno::Caracter850(static_cast<unsigned char>(b)) != c)
            ++b;
        EXPECT_LT(b, 256) << "sin byte en 850: " << QString(c).toStdString();
        r.append(char(b));
    }
    return r;
}
