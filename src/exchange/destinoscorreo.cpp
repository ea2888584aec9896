/*
 * Reads the agenda addresses in one query and filters them in a single pass. A database failure is
 * logged and becomes an empty list with Ok false, so it does not reach the caller as an exception.
 */
#include "destinoscorreo.h"

#include "platform/bdatos.h"
#include "platform/fallos.h"

#include <QSet>

#include <exception>

QList<DestinoCorreo> DestinosCorreo(BDatos &BD, bool &Ok)
{
    QList<DestinoCorreo> r;
    QSet<QString> claves;
    Ok = false;
    try {
        Recordset rs =
            BD.AbreStatic(QStringLiteral("SELECT CODIGO, DATO11 FROM D_AGENDA2 WHERE DATO11 IS NOT NULL AND DATO11 <> ''"));
        if (rs.Eof())
            return r;
        // Set before filtering: if every address found is rejected, the list is empty but Ok stays
        // true.
        Ok = true;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString direccion = rs.Text(QStringLiteral("DATO11"));
            if (direccion.size() < 6 || !direccion.contains(u'@'))
                continue;
            const QString clave = QStringLiteral("K") + direccion;
            if (claves.contains(clave.toLower()))
                continue;
            claves.insert(clave.toLower());
            r << DestinoCorreo{rs.Text(QStringLiteral("CODIGO")) + QStringLiteral(":  <") + direccion
                                   + QLatin1Char('>'),
                               clave};
        }
    } catch (const std::exception &) {
        AnotaFallo();
        Ok = false;
        r.clear();
    }
    return r;
}
