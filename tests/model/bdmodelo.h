#pragma once

// Small databases made by the tests of the crop data model, and the fixture
// that resets the process-wide state they read.

#include "bdprueba_comun.h"
#include "entornoprueba.h"

#include "platform/bdatos.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Runs the statements of an SQL file under data/ (";" at a line end ends a
// statement; "--" lines are comments).
bool EjecutaArchivoSql(BDatos &bd, const QString &relativo);

// A fresh parcel database at ruta, open in bd: the record tables of
// data/parcela/registros.sql and the other tables of an empty crop database
// (parcela/esquema.sql, parcela/listas.sql).
bool CreaBDParcelas(BDatos &bd, const QString &ruta);

// The rows of a query as texts "a|b|c" in the query's order; Null as "~".
inline QStringList Filas(BDatos &bd, const QString &sql)
{
    return FilasTexto(bd, sql);
}

// Every row of each table, sorted, to tell whether an operation changed
// anything.
QMap<QString, QStringList> Instantanea(BDatos &bd, const QStringList &tablas);

// The parcel database, an empty common auxiliary database (BDCmn) and an
// empty auxiliary crop database (BDAux), with the process-wide values of
// crop 0 ("Algodon") and a calendar campaign.
class PruebaModelo : public EntornoPrueba
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs statements on the parcel database, BDCmn or BDAux.
    void EnParcelas(const QStringList &sentencias);
    void EnComun(const QStringList &sentencias);
    void EnAuxiliar(const QStringList &sentencias);

    // Adds a D_PARCELAS row with the given name (DATO1) and extra columns
    // as "COLUMN=literal" joined by "|" ("DATO5='7,3'|MARCA=True").
    void AltaParcela(const QString &prov, const QString &term, const QString &parc, short anio,
                     const QString &nombre, const QString &otros = QString());
    // Adds a dated row.
    void AltaRegistro(const QString &tabla, const QString &prov, const QString &term, const QString &parc,
                      short campania, short anio, short dia, const QString &tipo, const QString &otros = QString());

    // Loads CatalogoOPC of crop 0 from B_OPCcmn rows of BDCmn, one per
    // "code:key datum" in order (NORDEN 1, 2, …), each with two data rows in
    // X_OPCcmn.
    void CargaCatalogoOPC(const QStringList &tipos);

    // Points RecDParc at the D_PARCELAS row of a parcel key and campaign.
    void ParcelaActual(const QString &codigoPt, short anio);

    static const QStringList tablasRegistro;

    BDatos bd;
    Recordset parcelaActual;
};
