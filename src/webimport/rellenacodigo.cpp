/*
 * Pads a numeric land-register code to a fixed width, so " 7" at width 3 becomes "007".
 */
#include "rellenacodigo.h"

#include "core/numeros.h"

QString RellenaCodigo(const QString &Codigo, short Ancho)
{
    if (Codigo.size() == Ancho)
        return Codigo;
    bool ok = false;
    const short valor = Codigo.trimmed().toShort(&ok);
    return ok ? RellenaCeros(valor, Ancho) : Codigo;
}
