#pragma once

#include "bdatos.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

// Rows of a select of one database added to a table of another by bare
// prepared statements, for copies of many rows: each value goes in as a
// record set's AddNew, SetField of the value read and Update would write
// it, with no record set holding the rows read or added.
class CopiaDirecta
{
public:
    // Seleccion is a select of Origen with "?" markers; its first
    // Columnas.size() fields go into those columns of Tabla of Destino, in
    // order. Fijas are further columns of Tabla, given one value a row by
    // Anade. Raises ErrorBD when a statement cannot be prepared.
    CopiaDirecta(BDatos &Origen, const QString &Seleccion, BDatos &Destino, const QString &Tabla,
                 const QStringList &Columnas, const QStringList &Fijas);
    ~CopiaDirecta();
    CopiaDirecta(const CopiaDirecta &) = delete;
    CopiaDirecta &operator=(const CopiaDirecta &) = delete;

    // Runs the select with Valores bound, standing on its first row.
    void Lee(const QVariantList &Valores);
    // True while standing on a row; Siguiente moves to the next one.
    bool HayFila() const;
    void Siguiente();
    // Ends the read before its last row.
    void Termina();
    // A field of the row as a record set gives it; the index of a field by
    // name, ignoring case (-1 when the select has none).
    QVariant Campo(int Indice) const;
    int IndiceCampo(const QString &Nombre) const;
    // Whether field Indice goes into its column as the engine itself would
    // store the value read (as a set statement copies it), texts aside:
    // false for a date or yes/no column on either side. TextoCambia: a
    // text read may go in changed (a number column takes "12,5" as 12.5).
    bool ValorTalCual(int Indice) const;
    bool TextoCambia(int Indice) const;
    // Adds the row, Fijas taking ValoresFijos. Raises ErrorBD as Update does
    // (ClaveDuplicada for a key a unique index holds already).
    void Anade(const QVariantList &ValoresFijos);

private:
    struct Datos;
    std::unique_ptr<Datos> d;
};

// The tables of another database readable on this one's connection, as
// schema "origen", for as long as the object lives, for copies by set
// statements (INSERT … SELECT) written in the engine's own dialect. Only
// outside a transaction of Destino (one cannot attach inside it), from a
// file of a local disk opened for writing and found whole; otherwise, or
// when the engine refuses, Activa is false.
class LecturaAdjunta
{
public:
    LecturaAdjunta(BDatos &Destino, const BDatos &Origen);
    // Lets the file go again; a transaction of Destino begun meanwhile
    // must have ended.
    ~LecturaAdjunta();
    LecturaAdjunta(const LecturaAdjunta &) = delete;
    LecturaAdjunta &operator=(const LecturaAdjunta &) = delete;

    bool Activa() const;
    // Runs a statement of the engine's own dialect on Destino with Valores
    // bound to its "?" markers: the rows it changed. Raises ErrorBD.
    int Ejecuta(const QString &Sql, const QVariantList &Valores = {});
    // The first field of the first row of such a select; Null without one.
    QVariant Valor(const QString &Sql, const QVariantList &Valores = {});

private:
    BDatos &m_destino;
    bool m_activa = false;
};
