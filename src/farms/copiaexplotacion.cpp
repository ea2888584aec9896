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
                                QString &Error)
{
    if (!TablasCampaniaExplotacion().contains(Tabla)) {
        Error = QStringLiteral("Tabla no válida: ") + Tabla;
        return -1;
    }
    try {
        return EnTransaccion(
            BD,
            [&] {
                Recordset ultima = BD.AbreStatic(
                    QStringLiteral("SELECT MAX(AÑOC) FROM [%1] WHERE CifNifEXPL = ? AND AÑOC < ?").arg(Tabla),
                    {CifNif, int(AnioNuevo)});
                if (ultima.Field(0).isNull())
                    return 0;
                const int anio = ultima.Field(0).toInt();
                QStringList columnas = BD.Columnas(Tabla);
                columnas.removeAll(QStringLiteral("AÑOC"));
                QStringList nombres;
                QStringList iguales;
                for (const QString &c : std::as_const(columnas)) {
                    nombres << QStringLiteral("[%1]").arg(c);
                    iguales << QStringLiteral("((n.[%1] = o.[%1]) OR (n.[%1] IS NULL AND o.[%1] IS NULL))").arg(c);
                }
                // The zones are one row per farm and campaign.
                const QString ya = Tabla == QLatin1String("ExplZONASProt")
                    ? QStringLiteral("n.CifNifEXPL = o.CifNifEXPL")
                    : iguales.join(QStringLiteral(" AND "));
                BD.Ejecutar(QStringLiteral("INSERT INTO [%1] (%2, [AÑOC]) SELECT %3, ? FROM [%1] AS o WHERE "
                                           "o.CifNifEXPL = ? AND o.AÑOC = ? AND NOT EXISTS (SELECT * FROM [%1] AS n "
                                           "WHERE n.AÑOC = ? AND %4)")
                                .arg(Tabla, nombres.join(QStringLiteral(", ")),
                                     QStringLiteral("o.") + nombres.join(QStringLiteral(", o.")), ya),
                            {int(AnioNuevo), CifNif, anio, int(AnioNuevo)});
                return BD.RegistrosAfectados();
            },
            [](int n) { return n >= 0; });
    } catch (const ErrorBD &e) {
        Error = e.Description();
        return -1;
    }
}
