/*
 * Builds ready-filled treatment, product and fertiliser records in memory, so that a test passes
 * in only what it varies and finds the usual fields already set to fixed values.
 */
#pragma once

// Treatments and lines of the treatment tests.

#include "treatments/claplicacion.h"

#include <QString>

// A treatment of parcel 14-021-7 on 15/04/2024, campaign 2024.
inline clAplicacion Tratamiento(const QString &orden)
{
    clAplicacion a;
    a.CodProvinciaA = QStringLiteral("14");
    a.CodTerminoA = QStringLiteral("021");
    a.CodParcelaA = QStringLiteral("7");
    a.CampaniaA = 2024;
    a.AnioA = 2024;
    // The same day in several forms: 31 + 29 + 31 + 15 = 106 in a leap year, 2024106 is year *
    // 1000 + day, and 45397 is the serial day number counted from 30 December 1899.
    a.diaJulA = 106;
    a.DiaJesA = 2024106;
    a.DiaJutA = 45397;
    a.DiaOrdenA = 106;
    a.DiaOrdenB = 106;
    a.NoOrden = orden;
    // Blanks all twenty texts first; run after the calls below, it would wipe them.
    for (int i = 1; i <= 20; ++i)
        a.SetDatoApl(i, QString());
    a.SetDatoApl(1, orden);
    a.SetDatoApl(2, QStringLiteral("14/04/24"));
    a.SetDatoApl(3, QStringLiteral("800"));
    a.SetDatoApl(6, QStringLiteral("MARCA X ¦ ROMA-123"));
    return a;
}

inline clProducto Producto(const QString &tipo, const QString &nombre, const QString &materia, const QString &dosis,
                    const QString &unidad)
{
    clProducto p;
    p.pTipoMuest = tipo;
    p.SetDatoP(2, QStringLiteral("INSECTICIDAS-ACARICIDAS"));
    p.SetDatoP(3, nombre);
    p.SetDatoP(4, materia);
    p.SetDatoP(5, QStringLiteral("2.5"));
    p.SetDatoP(7, dosis);
    p.SetDatoP(8, unidad);
    return p;
}

inline clProducto Abono(const QString &nombre, const QString &tipo)
{
    clProducto f;
    f.pTipoMuest = QStringLiteral("FERTILI");
    f.SetDatoF(1, QStringLiteral("Abono foliar"));
    f.SetDatoF(2, QStringLiteral("Foliar"));
    f.SetDatoF(3, nombre);
    f.SetDatoF(4, tipo);
    f.SetDatoF(6, QStringLiteral("3"));
    f.SetDatoF(14, QStringLiteral("15-15-15"));
    f.SetDatoF(17, QStringLiteral("Kg/Ha"));
    return f;
}
