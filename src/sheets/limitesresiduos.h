#pragma once

#include "core/controllista.h"
#include "platform/bdatos.h"

#include <QString>
#include <QVariant>

// The list of maximum residue limits of the analyses sheet: which limit
// columns of LMR a parcel reads, the list itself and the information box of
// a residue.

struct ColumnasLMR {
    // False: no list (the species is missing; aviso says so).
    bool valida = false;
    QString aviso;
    // The limit columns as the rules name them.
    QString primera, segunda;
    // The same as LMR names them; "" when the table has no such column.
    QString primeraReal, segundaReal;
};

// The columns by crop and species (compared exactly): crop 1 "LMR_CIRUE"
// for "CIRUELO", "LMR_MELOC" for "NECTARINO" and "MELOCOTON", else the
// species; crop 4 "LMR_" + the first five characters; crop 10 "LMR_" + the
// species; any other crop the species itself; "LMR" for a crop without a
// species datum (NoDatoEspecie below 1). Crop 2 reads "LMR" and
// "LMR_ALMAZARA", crop 7 "LMR_VINIFICACION" and "LMR_MESA". An empty species
// where the crop has a species datum gives no list and the warning.
ColumnasLMR EligeColumnasLMR(short Cultivo, short NoDatoEspecie, const QString &Especie);

// EligeColumnasLMR for the current parcel (the species datum of RecDParc),
// with the names checked against the columns of LMR in BD: a name that is
// not a column of the table never reaches a statement.
ColumnasLMR ColumnasLMRParcela(BDatos &BD);

// Fills the residue list: "(Sin dato - Borrar dato)", "(Añadir-Modificar
// dato)", then one entry per active substance with the limits of the
// columns. When the first column is not a column of LMR no substance is
// listed (only the two commands). Returns the number of entries.
int LlenaListaResiduos(BDatos &BD, ControlLista &Lista, const ColumnasLMR &Columnas);

// The substance an entry names: its text before the first " /" (letter
// case ignored), trimmed; without " /" its first ten characters, trimmed.
QString ClaveResiduo(const QString &Entrada);

// DESCRESIDUO and ACTUALIZADO of the LMR row of the substance; "" when none.
void LeeInfoResiduo(BDatos &BD, const QString &Clave, QString &Descripcion, QString &Actualizado);
