#pragma once

#include <QString>

class Recordset;

// Operation fields computed from other fields of the same D_OPC row: the
// dose per surface unit and the harvest figures of crops 8, 10 and 11.
// Inputs are the texts typed or stored (either decimal mark is read);
// results are written into the current row of the caller's updatable record
// set, which is put into edit mode and saved. A failing write abandons the
// edit and gives 0, without a message.

// NoCampo 4 with Campo2 and Campo3 numbers: DATO4 = Campo3 / Campo2 (result
// 4); NoCampo 3 with Campo2 and Campo4 numbers: DATO3 = Campo2 × Campo4
// (result 3); one decimal, half to even, written in the system's format.
// Otherwise, or with a zero Campo2 for DATO4, nothing is written: 0.
short RecalculaDosis(short NoCampo, const QString &Campo2, const QString &Campo3, const QString &Campo4,
                     Recordset &Registro);

// Harvest figures from surface s1, gross weight s2, discount or discard d
// (Unidad "%" or "kg") and polarisation r: result 1 = s2 / s1 (status "1"),
// results 2 and 3 the net weight and net yield (status "3"; with "kg" also
// result 4 = d / s2 × 100), and with r result 4 = (r - 3) / 13 × result 3
// (status "4"). Status "0" when s1 or s2 is not a number. A zero divisor
// ends the computation at the status reached. Results have two decimals
// (half to even) and always a decimal comma; results not reached are left
// as they were.
QString CalculaCosechaNeta(const QString &Entrada1, const QString &Entrada2, const QString &Unidad,
                           const QString &Entrada3, const QString &Entrada4, QString &Resultado1,
                           QString &Resultado2, QString &Resultado3, QString &Resultado4);

// Writes the harvest figures of the open crop (NoCultivoActual 8, 10 or 11)
// into the row: in Modo "FICHA" also the inputs as typed ("ACTUALIZA" writes
// results only). 1 written; 0 when nothing could be computed, for another
// crop, or when the write failed.
short GuardaDosisCultivo(const QString &Modo, const QString &Entrada1, const QString &Entrada2,
                         const QString &Entrada3, const QString &Entrada4, Recordset &Registro);
