#pragma once

#include "core/controllista.h"
#include "platform/recordset.h"

#include <QList>
#include <QString>

// One open value list of the list editor: the rows of Tabla with one key,
// CODDATO = Clave or, when TipoOpc is given (operation and machine data),
// TIPOOPC = TipoOpc and CODDATO = NoDato. Values go into SQL through the
// quoting routine.
class ListaValores
{
public:
    QString Tabla;
    QString Clave;
    QString TipoOpc;
    int NoDato = 0;

    // The SELECT of the list's rows, by trade name (PRODUCTOS), substance
    // (PRODUCTOS_PI) or description (any other table).
    QString Sql() const;
    // The grid hides the first column (the key) and, with TIPOOPC, the second.
    bool ColumnaOculta(int Columna) const;
    // Writes Valor into DESCDATO of a new row with the list's key (Nuevo) or
    // of the current row of rs; a variety row (Z_VARIEDADES) also gets it in
    // VARIEDAD and a new one the species in ESPECIE, where the table has
    // those columns. On error the edit is cancelled and the error reaches
    // the caller.
    void GuardaValor(Recordset &rs, bool Nuevo, const QString &Valor) const;
};

// Crops 19 to 21 keep variety lists by species.
bool ConVariedades(short Cultivo);

// The key of parcel datum NoDato in Z_DATOS_PAR: "P08" for 8.
QString ClaveDatoParcela(short NoDato);

// The machine data with open lists, by datum number.
QList<EntradaLista> DatosMaquinaria();

// The operations of crop Cultivo with open lists (B_OPCcmn of
// Globales::BDCmn) by catalogue position, led by "Análisis" (1000) when
// there is any. A read failure gives what was read.
QList<EntradaLista> OperacionesListaAbierta(short Cultivo);

// The operation code of an entry of that list: "ANALISI" for 1000, else the
// code at that catalogue position. Errors reach the caller.
QString CodigoOperacionLista(int Orden);
// The table of an operation's data: X_APLIC_LA for the phytosanitary
// treatments ("TRATF…"), X_OPCcmn otherwise.
QString TablaDatosOperacion(const QString &CodOpc);

// The code of a substance's page (0SUST_ACTIVAS of Globales::BDCmn); of a
// mixture "A + B" the first substance counts. "" when none.
QString CodigoPaginaSustancia(const QString &Materia);

// A substance of the user as a new row of a PRODUCTOS_PI record set of type
// Tipo (NO_AUTORIZADO_EN Null when NoAutorizado is empty). Errors reach the
// caller with the row still being added.
void EscribeSustanciaUsuario(Recordset &rs, const QString &Tipo, const QString &Materia, const QString &NoAutorizado);

// Cancels the edit a failed write left open; a failure to cancel is ignored.
void CancelaEdicion(Recordset &rs);
