#pragma once

#include "platform/recordset.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class BDatos;

// The parcel-campaign row behind the parcel data sheet (RecDParc) and the
// copy of its DATO1 to DATOn into the sheet's texts and back. The sheet's
// texts are a list indexed 1 to NumDatosParcela (element 0 unused); nothing
// is written while the user types, only when Guarda is called.
class DatosHojaParcela
{
public:
    // Reads the D_PARCELAS row of the parcel-campaign (every year with Anio
    // 0 or less) into the open record set and Textos (NumDatosParcela + 1
    // elements). For crop 3 DATO16 is first rewritten with the date of the
    // parcel's last "LABORE2" operation (FechaUltimaLabor).
    // The texts are emptied before anything is read, and when the reading
    // fails (no row, a missing column, a refused write) they stay empty and
    // no row is held, so that a later Guarda writes nothing: the values of
    // the parcel shown before can never reach this row or that one.
    // Sets Dato1Cargado and TitularCargado. False on failure; nothing is
    // shown.
    bool Lee(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio, const QString &CodParc,
             QStringList &Textos);

    // Writes Textos into the row held: each text without leading and
    // trailing blanks, an empty one as Null, except datum 1, which gets
    // Dato1Cargado back (in Textos too). Nothing without a row. A database
    // error cancels the write, leaves the row as stored (read again when the
    // commit was refused) and Textos as they were, and raises ErrorBD. When the stored data DATO1 to DATOn are no longer
    // those read (another user changed them) nothing is written and
    // CambioAjeno is raised; the caller reads the row again (Relee). The
    // row's other columns (the parcel's mark) do not count.
    void Guarda(QStringList &Textos);

    // Lee again on the parcel-campaign last read; false when none was.
    bool Relee(QStringList &Textos);

    // The record set of the row (RecDParc); at its end when no row is held.
    Recordset &Rec() { return m_rec; }
    bool HayFila() const;
    // Lets go of the row: a later Guarda writes nothing.
    void Suelta();

    // DATO1 of the row when it was read; saving puts it back into an empty
    // field 1. The parcel datum entry also sets it.
    QString Dato1Cargado;
    // The holder datum (NoDatoTitular) as the last reading left it.
    QString TitularCargado;

private:
    QByteArray huella() const;

    Recordset m_rec;
    BDatos *m_bd = nullptr;
    QString m_donde; // the WHERE of the row read
    QStringList m_columnas; // the DATOn of the row, which a save compares
    QString m_prov, m_term, m_parc;
    short m_anio = 0;
};
