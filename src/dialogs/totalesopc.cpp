/*
 * Adds up what one parcel's operations supplied between two days and finds the flood date of a
 * rice campaign. The sums go through SumaDatoOPC, which is also handed the counter that belongs to
 * each sum, and the product lines through one counting query per type. TextoTotal turns such a sum
 * into display text.
 */
#include "totalesopc.h"

#include "core/consultas.h"
#include "core/diascampania.h"
#include "core/numeros.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/recordset.h"

TotalesOperaciones CalculaTotalesOperaciones(BDatos &BD, const QString &CodProvincia, const QString &CodTermino,
                                             const QString &CodParcela, int DiaJesDesde, int DiaJesHasta)
{
    TotalesOperaciones t;
    // The sums take the parcel as one key, such as 41-091-00012, while the counting query binds
    // the three codes separately.
    const QString clave = CodProvincia + QLatin1Char('-') + CodTermino + QLatin1Char('-') + CodParcela;
    t.agua = SumaDatoOPC(BD, QStringLiteral("RIEGO"), QStringLiteral("DATO3"), clave, 0, DiaJesDesde, DiaJesHasta,
                         t.riegos);
    const char *columnas[] = {"DATO7", "DATO8", "DATO9"};
    for (size_t i = 0; i < 3; ++i)
        t.npk[i] = SumaDatoOPC(BD, QStringLiteral("FERTILI"), QString::fromLatin1(columnas[i]), clave, 0, DiaJesDesde,
                               DiaJesHasta, t.aportes[i]);
    for (size_t i = 0; i < TiposLineasTotales.size(); ++i) {
        // The try sits inside the loop, so a type whose query fails counts 0 and the others are
        // still counted.
        try {
            Recordset r = BD.AbreStatic(
                QStringLiteral("SELECT Count(*) FROM D_OPC WHERE CODPROVINCIA = ? AND CODTERMINO = ? AND CODPARCELA = ? "
                               "AND DIAJES >= ? AND DIAJES <= ? AND TIPOMUESTREO = ?"),
                {CodProvincia, CodTermino, CodParcela, DiaJesDesde, DiaJesHasta,
                 QString::fromLatin1(TiposLineasTotales[i])});
            t.lineas[i] = r.Eof() ? 0 : r.Field(0).toInt();
        } catch (const ErrorBD &) {
            t.lineas[i] = 0;
        }
    }
    return t;
}

QString TextoTotal(float Valor)
{
    return FormatoNumero(Redondea(Valor, 2, 0), 2) + QLatin1Char(' ');
}

QString FechaInundacion(BDatos &BD, const QString &CodProvincia, const QString &CodTermino,
                        const QString &CodParcela, short Campania, short ModoFecha)
{
    try {
        Recordset r = BD.AbreStatic(QStringLiteral("SELECT DIAJES, DATO1 FROM D_OPC")
                                    + WhereParcelaCampania(CodProvincia, CodTermino, Campania, CodParcela)
                                    + QStringLiteral("AND TIPOMUESTREO = 'MNJAGUA'"));
        // No rows at all must be told apart here from rows without a sowing, which give "Sin dato"
        // below.
        if (r.Eof())
            return QString();
        int dia = 0;
        // Each matching row overwrites the day, so the last one read wins; 0 stays as the mark for
        // no sowing found.
        for (; !r.Eof(); r.MoveNext()) {
            const QVariant d = r.Field(QStringLiteral("DATO1"));
            if (!d.isNull() && d.toString().toUpper().startsWith(QStringLiteral("SIEMBRA")))
                dia = r.Field(QStringLiteral("DIAJES")).toInt();
        }
        if (dia == 0)
            return QStringLiteral("Sin dato");
        return FechaDeDiaJes(dia, ModoFecha);
    } catch (const ErrorBD &) {
        return QString();
    }
}
