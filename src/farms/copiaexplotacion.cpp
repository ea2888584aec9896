/*
 * Copies a farm's rows of one table from its latest earlier campaign into a new one, inside a
 * single transaction. The column list is read from the table itself, and the duplicate check, the
 * insert and the select are all built from it, so their parameters must keep the same order. A row
 * refused on its own is noted and skipped, while an error of the database as a whole abandons the
 * copy.
 */
#include "copiaexplotacion.h"

#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/transaccion.h"

#include <QVariantList>

QStringList TablasCampaniaExplotacion()
{
    return {QStringLiteral("ExplUSUARPROF"), QStringLiteral("ExplPtoAGUA"), QStringLiteral("ExplZONASProt")};
}

int CopiaDatosExplNuevaCampania(BDatos &BD, const QString &Tabla, const QString &CifNif, short AnioNuevo,
                                QString &Error, QStringList *Omitidas)
{
    // Tabla is pasted into the SQL text, where a parameter cannot stand for a table name, so only
    // the listed names are let through.
    if (!TablasCampaniaExplotacion().contains(Tabla)) {
        Error = QStringLiteral("Tabla no válida: ") + Tabla;
        return -1;
    }
    try {
        QStringList omitidas;
        const int n = EnTransaccion(
            BD,
            [&] {
                // With campaigns 2019, 2021 and 2023 and AnioNuevo 2022, this gives 2021. MAX
                // returns one row even when nothing matches, hence the test for Null rather than
                // for no rows.
                Recordset ultima = BD.AbreStatic(
                    QStringLiteral("SELECT MAX(AÑOC) FROM [%1] WHERE CifNifEXPL = ? AND AÑOC < ?").arg(Tabla),
                    {CifNif, int(AnioNuevo)});
                if (ultima.Field(0).isNull())
                    return 0;
                const int anio = ultima.Field(0).toInt();
                QStringList columnas = BD.Columnas(Tabla);
                // The year is taken out because it is the one value that changes; it is added back
                // as the last column of the insert.
                columnas.removeAll(QStringLiteral("AÑOC"));
                QStringList nombres, marcas, iguales;
                for (const QString &c : std::as_const(columnas)) {
                    nombres << QStringLiteral("[%1]").arg(c);
                    marcas << QStringLiteral("?");
                    // In SQL, Null = Null is not true, so two Nulls are matched by the second
                    // half. Each column therefore takes its value twice.
                    iguales << QStringLiteral("(([%1] = ?) OR ([%1] IS NULL AND ? IS NULL))").arg(c);
                }
                // The zones are one row per farm and campaign.
                const bool zonas = Tabla == QLatin1String("ExplZONASProt");
                const QString ya = QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE AÑOC = ? AND ").arg(Tabla)
                                   + (zonas ? QStringLiteral("CifNifEXPL = ?") : iguales.join(QStringLiteral(" AND ")));
                const QString alta = QStringLiteral("INSERT INTO [%1] (%2, [AÑOC]) VALUES (%3, ?)")
                                         .arg(Tabla, nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
                Recordset rs = BD.AbreStatic(
                    QStringLiteral("SELECT %1 FROM [%2] WHERE CifNifEXPL = ? AND AÑOC = ?").arg(nombres.join(QStringLiteral(", ")), Tabla),
                    {CifNif, anio});
                int copiadas = 0;
                // Each row on its own: one the new campaign refuses (a key it
                // already holds) is listed and the others still go.
                for (; !rs.Eof(); rs.MoveNext()) {
                    // Starts with the year, the first marker of the check. Three columns make
                    // seven values: the year and three pairs.
                    QVariantList fila, comparacion{int(AnioNuevo)};
                    QStringList texto;
                    for (int c = 0; c < columnas.size(); ++c) {
                        const QVariant v = rs.Field(c);
                        fila << v;
                        comparacion << v << v;
                        // The farm's CIF/NIF is the same in every row, so it is left out of the
                        // text that describes a skipped row.
                        if (!v.isNull() && columnas.at(c).compare(QLatin1String("CifNifEXPL"), Qt::CaseInsensitive) != 0)
                            texto << v.toString();
                    }
                    // The zones check has just two markers, so a farm with a zones row in the new
                    // campaign is skipped whatever that row holds.
                    if (zonas)
                        comparacion = {int(AnioNuevo), CifNif};
                    // Asked again for each row, so it also sees the rows added earlier in this
                    // loop.
                    if (BD.AbreStatic(ya, comparacion).Field(0).toInt() > 0)
                        continue;
                    try {
                        BD.Ejecutar(alta, fila + QVariantList{int(AnioNuevo)});
                        ++copiadas;
                    } catch (const ErrorBD &e) {
                        // These errors are not about one row and would meet the next ones too, so
                        // they leave the loop and the call returns -1.
                        if (e.Number() == ErrorBD::BDDanada || e.Number() == ErrorBD::SoloLectura
                            || e.Number() == ErrorBD::SinEspacio || e.Number() == ErrorBD::ErrorDisco)
                            throw;
                        omitidas << Tabla + QStringLiteral(": ") + texto.join(QStringLiteral(", "))
                                        + QStringLiteral(" (") + e.Description() + QLatin1Char(')');
                    }
                }
                return copiadas;
            },
            [](int n) { return n >= 0; });
        // Handed over only once the transaction has ended well; after a failure the caller's list
        // is as it was.
        if (Omitidas)
            *Omitidas << omitidas;
        return n;
    } catch (const ErrorBD &e) {
        Error = e.Description();
        return -1;
    }
}
