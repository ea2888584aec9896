#pragma once

// Parcel databases of the olive crop for the copy and import tests: copies
// of the shipped empty crop database with a few parcel-campaigns, their
// records and enclosures.

#include "bdprueba_comun.h"
#include "entornoprueba.h"

#include "model/clparametros.h"
#include "platform/bdatos.h"

#include <QDir>
#include <QList>

#include <sqlite3.h>
#include <QString>
#include <QStringList>

// A copy of the shipped empty crop database (olive unless told) at ruta,
// open in bd.
// The parcels of municipality 23-010 with these codes, as a selection of
// the exchange.
inline QList<clParametros> SeleccionBailen(const QStringList &parcelas)
{
    QList<clParametros> sel;
    for (const QString &c : parcelas) {
        clParametros p;
        p.CodProv = QStringLiteral("23");
        p.CodTerm = QStringLiteral("010");
        p.CodParc = c;
        sel << p;
    }
    return sel;
}

inline bool BDOlivoVacia(BDatos &bd, const QString &ruta, const QString &vacia = QStringLiteral("PVLOlivo4.MDB"))
{
    CierraSiAbierta(bd);
    if (!CopiaEscribible(QDir(CarpetaProgramaConstruida()).filePath(vacia), ruta))
        return false;
    return bd.AbrirGrupo(ruta, false) == 1;
}

// Parcel-campaign 23-010-<parcela> (Bailén) of anio, with the identification
// and DATO3 (Null when nulo), marked or not, cycle mark MARCA2 and crop
// stamp 7.
inline QString AltaParcela(const QString &parcela, int anio, const QString &dato1, const QString &dato3,
                           bool marca = false, int marca2 = 0)
{
    return QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, TIPOPARC, "
                          "CODPARCELA_old, VERSIONDAT, TERMCATAS, MARCA, MARCA2, DATO1, DATO3, DATO65) VALUES "
                          "('23-010-%1', '23', '010', '%1', %2, 'PCC', 7, 'v1', '010', %3, %4, '%5', %6, 'extra')")
        .arg(parcela)
        .arg(anio)
        .arg(marca ? QStringLiteral("True") : QStringLiteral("False"))
        .arg(marca2)
        .arg(dato1, dato3 == QLatin1String("Null") ? dato3 : QLatin1Char('\'') + dato3 + QLatin1Char('\''));
}

// A dated record of tabla (D_OPC, D_MUESTREOS, D_ANALISIS) of the parcel in
// campaign anio on day dia, with the crop stamp 7; clave is DATOCLAVE of an
// operation or DATOB1 of an analysis, dato (SQL text) its first datum
// (DATO1, or DATOB2 of an analysis).
inline QString AltaRegistro(const QString &tabla, const QString &parcela, int anio, int dia, const QString &tipo,
                            const QString &clave = QString(), const QString &dato = QStringLiteral("Null"))
{
    const bool opc = tabla == QLatin1String("D_OPC");
    const bool analisis = tabla == QLatin1String("D_ANALISIS");
    const QString columnas = opc ? QStringLiteral("DATOCLAVE, DATO1") : analisis ? QStringLiteral("DATOB1, DATOB2")
                                                                              : QStringLiteral("DATO1");
    const QString valores = opc || analisis ? QLatin1Char('\'') + clave + QStringLiteral("', ") + dato : dato;
    return QStringLiteral("INSERT INTO %1 (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CODPARCELA_old, CAMPAÑA, "
                          "ANIO, DIAJUL, DIAJES, DIAJUT, DIAORD, DIAOR2, TIPOMUESTREO, %2) VALUES ('23-010-%3', "
                          "'23', '010', '%3', 7, %4, %4, %5, %6, %5, %5, %5, '%7', %8)")
        .arg(tabla, columnas, parcela)
        .arg(anio)
        .arg(dia)
        .arg(anio * 1000 + dia)
        .arg(tipo, valores);
}

// An enclosure of the parcel in year anio, with GRUPOCT 7.
inline QString AltaRecinto(const QString &parcela, int anio, const QString &recinto)
{
    return QStringLiteral("INSERT INTO zRELPARCELAS_SIG3 (CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, POLIGONO, "
                          "PARCELA, RECINTO, SUBRECINTO, SUPERFPI, USO, GRUPOCT) VALUES ('23-010-%1', %2, '23', "
                          "'010', '001', '00012', '%3', '0', 1.5, 'OV', 7)")
        .arg(parcela)
        .arg(anio)
        .arg(recinto);
}

// From now on bd refuses every row of tabla with that TIPOMUESTREO, as a
// full disk would; false when the refusal cannot be set.
inline bool RehusaTipo(BDatos &bd, const QString &tabla, const QString &tipo)
{
    const QByteArray sql = QStringLiteral("CREATE TRIGGER rehusa BEFORE INSERT ON %1 WHEN NEW.TIPOMUESTREO = '%2' "
                                          "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END")
                               .arg(tabla, tipo)
                               .toUtf8();
    return sqlite3_exec(bd.Handle(), sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}
