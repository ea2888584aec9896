#pragma once

#include <QString>

#include <array>

class BDatos;

// One entity of the agenda (a row of D_AGENDA2) in memory: display name,
// key within its type, type, person kind and the 19 data slots. The object
// owns only texts; the database is lent to each call.
class clEnteAgenda
{
public:
    QString NombreEnte;   // CODIGO
    QString DatoClave;    // DATOCLAVE
    short TipoEnte = 0;   // TIPODATO
    QString TipoPersona;  // TIPOPERSONA: "F", "J" or "-"

    // Slot NoDato (1 to 19); another number raises std::out_of_range.
    QString DatoAgenda(int NoDato) const;
    void SetDatoAgenda(int NoDato, const QString &Valor);

    // Slots 1, 2 and 3 joined with blanks, trimmed.
    QString NombreApells() const;
    // Slot 2, a blank, slot 3, ", " and slot 1, trimmed.
    QString ApellsNombre() const;
    // Slot 4 for the key types (1, 2, 3, 6, 9, 22, 25), else NombreEnte.
    QString GeneraNewDClave() const;

    // Loads the entity of type pTipoEnte whose column CampoBusca equals
    // pValorBusqueda (the last row delivered when several match). Returns the
    // key loaded; "" when nothing was (no row, a Null key or name, a column
    // D_AGENDA2 lacks, a database error), with the members assigned until
    // then kept. TipoEnte is always set. Shows nothing.
    QString LeeEnteAgenda(BDatos &BD, const QString &CampoBusca, const QString &pValorBusqueda, short pTipoEnte);
    // Writes the entity into the row of its type keyed DClavePrev (a new row
    // when there is none) with the key recomputed; a blank slot is stored as
    // Null. 1 saved; 0 for an empty or blank name, a text longer than its
    // column and on any database error, after a warning box when
    // MuestraErr ("Ficha repetida …" for a repeated name or tax number);
    // the same text goes to Motivo when given.
    short GuardaEnteAgenda(BDatos &BD, const QString &DClavePrev, bool MuestraErr, QString *Motivo = nullptr);

    // DatoClave by the key rule.
    void GeneraDClave();
    // TipoPersona by the person-kind rule.
    void GeneraTipoPers();

private:
    std::array<QString, 19> m_datos;
};

// Copy the holder (type 3) of that display name into the representative type
// (1), or the reverse; nothing when the source is not in the agenda. Only
// GuardaEnteAgenda reports (with its messages).
void CopiaEnteAgenda3a1(BDatos &BD, const QString &NombreEnte);
void CopiaEnteAgenda1a3(BDatos &BD, const QString &NombreEnte);

// Deletes the entity of a type with that key. False, with the engine's
// description in Error, when the database refused.
bool EliminaEnteAgenda(BDatos &BD, short Tipo, const QString &DatoClave, QString &Error);
