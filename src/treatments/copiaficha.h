#pragma once

#include "claplicacion.h"

#include "platform/bdatos.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The copy of one operation, or of one treatment with its product and
// fertiliser lines, from the current parcel to other parcels of the same
// campaign, on the same day.

// A parcel the copy can go to: its codes and the text it is listed under
// (province, municipality, parcel code and identification).
struct ParcelaCopia {
    QString CodProvincia, CodTermino, CodParcela, Texto;
    // The parcel key "p-t-c".
    QString Clave() const;
};

// The parcel-campaigns of campaign AnioC (none for -1) whose column Columna
// ("DATOn", checked against D_PARCELAS) holds Valor as text, leaving out the
// municipality codes that begin with "-", sorted by parcel key. Errors reach
// the caller.
std::vector<ParcelaCopia> ParcelasCriterio(BDatos &BD, const QString &Columna, const QString &Valor, short AnioC);

// The order numbers of the treatments of parcel key CodigoPT in the
// campaign, each followed by ", " but the last; "" when none or on error.
QString LeeOrdenesParcela(BDatos &BD, const QString &CodigoPT, short AnioC);

// Candidate i (1 to 99) for a copied treatment whose order number Orden is
// in use: mode 1 the number i, mode 2 Orden, "-" and the character 64 + i
// of the Windows code page (A to Z first); "" for a character that cannot be
// typed, or another mode.
QString CandidatoOrden(short Modo, const QString &Orden, int i);

class CopiaFicha
{
public:
    // The outcome of the copy to one parcel.
    enum class Resultado {
        Copiada,    // every row of the record written, in one transaction
        Omitida,    // the user did not want it: nothing written
        Fallida,    // nothing written; Error says why
    };

    // Aplicacion: Origen holds the rows of one treatment (its header
    // first), read once by Prepara; otherwise the copy takes Origen's
    // current row, an operation. Both stay borrowed.
    CopiaFicha(BDatos &BD, bool Aplicacion, short AnioC, Recordset &Origen);

    // What to do with an order number the target uses on another day: 1
    // the first free number, 2 a letter added, 3 ask.
    short ModoOrden = 1;
    // The copied header takes the target's surface as treated area (100 %).
    bool RellenaSuperficie = true;
    // Mode 3: asks for another order number (prompt, default); "" gives the
    // parcel up.
    std::function<QString(const QString &Texto, const QString &Defecto)> PreguntaOrden;
    // Before a treatment of the same day and order number is replaced: true
    // to replace it, false to leave that parcel.
    std::function<bool(const QString &Texto)> ConfirmaSustitucion;

    // Reads the treatment (a failed read shows its error text and the copy
    // goes on with what was read) and forgets the last answer of the order
    // number question. Call once before a run.
    void Prepara();

    // Copies the record to one parcel, all or nothing. Error gets the
    // engine's text of a failure.
    Resultado CopiaEnParcela(const ParcelaCopia &Destino, QString &Error);

    // The order number the last treatment copy was written with.
    QString OrdenCopiada() const { return m_ordenCopiada; }

private:
    Resultado copiaOperacion(const ParcelaCopia &d);
    Resultado copiaAplicacion(const ParcelaCopia &d, QString &error);
    // The order number for the target: "" given up or none free.
    QString ordenDestino(const QString &clave, const QString &nombre, const QString &orden,
                         const QStringList &usadas, QString &error);

    BDatos &m_bd;
    bool m_aplicacion;
    short m_anioC;
    Recordset &m_origen;
    clAplicacion m_tratamiento;
    QString m_respuesta;
    QString m_ordenCopiada;
};
