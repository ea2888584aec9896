/*
 * Creates and drops temporary tables by SQL text; creation drops first, so a name can be used
 * again.
 */
#include "tablatrabajo.h"

#include "textosql.h"

#include "platform/errorbd.h"
#include "platform/fallos.h"

void CreaTablaTrabajo(BDatos &BD, const QString &Nombre, const QString &Columnas)
{
    BorraTablaTrabajo(BD, Nombre);
    BD.Ejecutar(QStringLiteral("CREATE TEMP TABLE ") + NombreSQL(Nombre) + QStringLiteral(" (") + Columnas
                + QLatin1Char(')'));
}

void BorraTablaTrabajo(BDatos &BD, const QString &Nombre)
{
    try {
        // The temp. prefix keeps the drop away from a file table of the same name.
        BD.Ejecutar(QStringLiteral("DROP TABLE IF EXISTS temp.") + NombreSQL(Nombre));
    } catch (const ErrorBD &) {
        AnotaFallo();
    }
}
