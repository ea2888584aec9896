#pragma once

#include "core/controllista.h"

#include <QList>
#include <QString>

class BDatos;

// The search of the parcel search dialog: turns the dialog's criterion
// into one query on the parcel database, gives the rows of the
// parcel-campaigns found, and marks that group with D_PARCELAS.MARCA.
//
// Result rows: text the parcel label, then province, municipality,
// campaign label, farm holder and technician (the parcel columns linked to
// agenda fields 3 and 2); key "P" + the row number; image key "c" + the
// crop number of the row ("c18" when it is not a number).
class BuscadorParcelas
{
public:
    // Criterion values.
    static const QString SinDato;  // "0Sin Dato": the datum is empty (Null or one blank)
    static const QString SinOPC;   // "0SinOPC": parcel-campaigns without the operation type

    // The dialog's state the search reads.
    short Pestana = 1;       // 1 parcel datum, 2 operation datum, 3 province
    QString Campo;           // last field searched ("DATOn" or "CODPROVINCIA")
    QString Valor;           // last value searched
    short Anio = 0;          // last year searched (0 all campaigns)
    QString TipoOPC;         // tab 2: the operation type code
    short Ciclo = 0;         // vegetable crop: 0 every cycle, 1 to 3 a cycle
    bool Listo = false;      // false while the dialog sets itself up: no search runs
    bool MarcasHechas = false;  // the last search left MARCA on its group
    BDatos *BD = nullptr;    // the dialog's parcel database

    // The campaign and cycle condition appended to every query and marking:
    // " AND D_PARCELAS.ANIO = year " (year above 0) and, in the vegetable
    // crop with a cycle chosen, the key shape of that cycle.
    QString FiltroCampaniaCiclo(short anio) const;

    // Runs the search of the current tab and gives its rows in Filas
    // (emptied first; left empty when the value is empty or the year -1;
    // left alone, with the count text, while the search is not ready). Remembers the
    // criterion for MarcaGrupo. The without-operation search also marks its
    // group: exactly the parcel-campaigns of the campaign and cycle asked
    // that have no record of the type. Errors of the engine reach the
    // caller with the rows listed so far.
    void BuscaParcelas(BDatos &db, QList<FilaVista> &Filas, const QString &campo, const QString &valor,
                       short anio);

    // Clears every mark of the parcel database and marks the group of the
    // last criterion.
    void MarcaGrupo();

    // Sets MARCA on the rows of the criterion (within the campaign and
    // cycle filter).
    void MarcaResultado(BDatos &db, const QString &campo, const QString &valor, short anio);

    // The text of the count label after a search ("" until one ends).
    QString TextoTotal() const { return m_total; }

private:
    void marcaSinOperacion(BDatos &db, short anio);
    QString parcelasConDato(BDatos &db, const QString &campo, const QString &valor, short anio) const;
    QString condicionDato(BDatos &db, const QString &tabla, const QString &campo, const QString &valor) const;

    QString m_total;
};
