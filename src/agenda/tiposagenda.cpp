/*
 * Loads the agenda's entity types into a list where position i holds type i + 1, and reports a
 * failure only by filling Error, which it never clears.
 */
#include "tiposagenda.h"

#include "core/cultivoactual.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"

QList<TipoAgenda> LeeTiposAgenda(BDatos &BD, QString &Error)
{
    QList<TipoAgenda> tipos;
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM X_AGENDAcmn ORDER BY NORDEN"));
        while (!rs.Eof()) {
            TipoAgenda t;
            t.Numero = short(rs.Field(QStringLiteral("NORDEN")).toInt());
            // The window indexes its types by number: they must run 1, 2, 3…
            if (t.Numero != tipos.size() + 1) {
                // With rows 1, 2 and 4, the third finds two types in the list, expects 3 and
                // stops; the two stay in the result.
                Error = QStringLiteral("Tipo de agenda fuera de orden: %1").arg(t.Numero);
                return tipos;
            }
            t.Icono = short(rs.Field(QStringLiteral("NOICO")).toInt());
            t.TipoPersona = rs.Text(QStringLiteral("TIPO"));
            t.CifNifOblig = rs.Text(QStringLiteral("CIFNIFOBLIG"));
            t.Nombre = rs.Text(QStringLiteral("DESCTIPO"));
            t.Lista = rs.Text(QStringLiteral("DESCTIPOc"));
            // Must follow the two reads above, which would otherwise overwrite this name.
            if (t.Numero == 22 && Globales::CultivoBD == QLatin1String("Dehesa"))
                t.Nombre = t.Lista = QStringLiteral("VADAD");
            // Index 0 reads DESCDATO16 and index 3 reads DESCDATO19.
            for (int i = 0; i < 4; ++i)
                t.Etiquetas[size_t(i)] = rs.Text(QStringLiteral("DESCDATO%1").arg(16 + i));
            tipos << t;
            rs.MoveNext();
        }
    } catch (const ErrorBD &e) {
        Error = e.Description();
    }
    return tipos;
}
