#pragma once

#include "platform/recordset.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class BDatos;

// The dated records of the operations sheet (2) or of the applications
// sheet (5) of a parcel-campaign: the entries of the sheet's record combo
// and the record set they come from (entry k is row k), the record open on
// the sheet and its saving.
class RegistrosOPC
{
public:
    struct Entrada {
        QString Texto;  // "Nº 003/12 Fecha 05/03/04: " + description
        int Dato = 0;   // sheet 2: catalogue position of the type (0 not in it); sheet 5: k from 1
    };

    // The tabs of the window's data tabs that filter sheet 2.
    static constexpr short PestanaOperaciones = 4;
    static constexpr short PestanaIncidencias = 6;

    // Lists the D_OPC rows of the parcel-campaign for the sheet, by date
    // and, within a day, by DATO1: sheet 2 without treatments (by Pestana:
    // 4 without incidences and purchases or sales, 6 only those, any other
    // every type but none), sheet 5 the treatment headers ("TRAT?A*").
    // The record held before is let go first and no record is open after
    // the listing, so that nothing of the previous list (nor the emptied
    // fields of the sheet) is saved into a record of the new one; the
    // caller opens the entry it selects with Abre. Errors reach the caller,
    // with the list empty.
    void Lista(BDatos &BD, short Hoja, short Pestana, const QString &CodProv, const QString &CodTerm,
               short Campania, const QString &CodParc);

    const std::vector<Entrada> &Entradas() const { return m_entradas; }
    int Cuenta() const { return int(m_entradas.size()); }
    // Sheet 5: DATO1 and DIAJES of entry k (from 1), and the combo's tool
    // tip (each order number followed by ", "). Empty on sheet 2.
    const QStringList &Ordenes() const { return m_ordenes; }
    const std::vector<int> &DiasJes() const { return m_diasJes; }
    const QString &TextoAyuda() const { return m_ayuda; }

    // Makes row Posicion (from 0) the open record. False when there is no
    // such row.
    bool Abre(int Posicion);
    // Position of the open record; -1 when none is open.
    int Abierto() const { return m_abierto; }
    // The record set over the listed rows (RecFichas), on the open record.
    Recordset &Rec() { return m_rec; }
    // Lets go of the list's record: a later Guarda writes nothing.
    void Suelta();

    // Writes the given fields (datum number and text) into the open record:
    // each text without leading and trailing blanks, an empty one as Null.
    // Only the fields given are written (the caller gives the shown ones).
    // Nothing without an open record. A database error cancels the write
    // and raises ErrorBD; the stored row keeps its values.
    void Guarda(const std::vector<std::pair<short, QString>> &Campos);

    // The entry texts' date of a DIAJES code: "dd/mm/yy".
    static QString FechaEntrada(int DiaJes);

private:
    std::vector<Entrada> m_entradas;
    QStringList m_ordenes;
    std::vector<int> m_diasJes;
    QString m_ayuda;
    Recordset m_rec;
    int m_abierto = -1;
};

// The browse buttons of the record bar.
enum class Navegacion { Primero, Atras, Avance, Ultimo };

// The position the combo moves to from Actual (-1 none selected) among
// Cuenta entries; -1 when the button does nothing.
int PosicionNavegada(Navegacion Boton, int Actual, int Cuenta);

// The first entry (from 0) whose text contains Fecha and, when Descripcion
// is not empty, also Descripcion (both tests case-sensitive); -1 when none.
int BuscaEntradaFecha(const QStringList &Textos, const QString &Fecha, const QString &Descripcion);

// The texts an opened operation brings to the sheet.
struct TextosOperacion {
    QString Descripcion;     // lblDscOpc: the type's first description
    bool EnlaceTotales = false;  // " << clic para ver totales" appended, in blue
    QString Enlace;          // lblLinkHlp; empty = hidden
};

// Texts of an operation of type Tipo (first description Desc1) for crop
// Cultivo; AvisoZV is the parcel's nitrate-vulnerable-zone notice ("" when
// the parcel lies outside).
TextosOperacion TextosTipoOperacion(const QString &Tipo, const QString &Desc1, short Cultivo,
                                    const QString &AvisoZV);
