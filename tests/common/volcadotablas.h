#pragma once

// Every row of some tables as text, to show that work on a database leaves
// exactly the rows it left before: each value quoted as SQLite keeps it
// (type included), the rows of a table sorted, today's date as "<hoy>".

#include "bdprueba_comun.h"

#include <QCryptographicHash>
#include <QDate>

#include <gtest/gtest.h>

inline QStringList VolcadoTablas(BDatos &bd, const QStringList &tablas)
{
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QStringList r;
    for (const QString &t : tablas) {
        QStringList valores;
        for (const QString &c : bd.Columnas(t))
            valores << QStringLiteral("quote([") + c + QStringLiteral("])");
        if (valores.isEmpty()) {
            r << t + QStringLiteral(": no está");
            continue;
        }
        QStringList filas = FilasTexto(bd, QStringLiteral("SELECT ") + valores.join(QStringLiteral(", "))
                                               + QStringLiteral(" FROM ") + t);
        filas.sort();
        r << t + QStringLiteral(": ") + bd.Columnas(t).join(QLatin1Char('|'));
        for (const QString &f : std::as_const(filas))
            r << QString(f).replace(hoy, QStringLiteral("<hoy>"));
    }
    return r;
}

// SHA-256 of the lines in hex.
inline QString HuellaVolcado(const QStringList &lineas)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(lineas.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The dump's checksum against the one it had; the dump is printed when they
// differ, to be compared with the version that gave the old one.
#define EXPECT_VOLCADO(lineas, huella)                                                                                 \
    do {                                                                                                               \
        const QStringList volcado_ = (lineas);                                                                         \
        EXPECT_EQ(HuellaVolcado(volcado_).toStdString(), std::string(huella))                                         \
            << volcado_.join(QLatin1Char('\n')).toStdString();                                                         \
    } while (false)
