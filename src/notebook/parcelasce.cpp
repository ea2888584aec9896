/*
 * Turns the parcels of a notebook into rows of texts for a list, adds what their operations say
 * about treatments, fertilisations and production, and checks their parcel numbers.
 * LlenaParcelasCE takes the basic rows and extends each one with counts from TextoFichasCE and
 * values from the columns that columnasProduccion finds. The text NoAplicaMayus links the steps:
 * it marks a parcel without records, sets the missing-data flags, and is what
 * CreaRegistrosNoAplica later looks for in the same rows. CompruebaCodParcCE works apart from this
 * and reads D_PARCELAS directly.
 */
#include "parcelasce.h"

#include "fichasce.h"

#include "core/basesdatos.h"
#include "core/consultas.h"
#include "core/cultivoactual.h"
#include "farms/cuadernos.h"
#include "model/camposcultivo.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

using namespace Globales;

namespace {

// The D_OPC columns of the production estimate and of the harvested
// quantity: CAMPOAUX2 and CAMPOAUX3 of the crop's "FERTILN" sheet, each ""
// when the row or the column is missing.
void columnasProduccion(BDatos &BD, QString &Estima, QString &Cosecha)
{
    // Cleared first, so a missing sheet row or a failed query leaves both names empty and the
    // caller skips those lookups.
    Estima.clear();
    Cosecha.clear();
    try {
        Recordset rs = BDCmn.AbreStatic(QStringLiteral("SELECT CAMPOAUX2, CAMPOAUX3 FROM B_FICHAS_CE "
                                                       "WHERE CODIGO = 'FERTILN' AND NoCULTIVO = ?"),
                                        {int(NoCultivoActual)});
        if (rs.Eof())
            return;
        const QString e = rs.Text(QStringLiteral("CAMPOAUX2"));
        const QString c = rs.Text(QStringLiteral("CAMPOAUX3"));
        // The name comes from data in another database, so it is accepted only when D_OPC of this
        // one has such a column. Each name is tested alone: one may be found and the other stay
        // empty.
        if (ColumnaDeTabla(BD, QStringLiteral("D_OPC"), e))
            Estima = e;
        if (ColumnaDeTabla(BD, QStringLiteral("D_OPC"), c))
            Cosecha = c;
    } catch (const ErrorBD &) {
        AnotaFallo();
    }
}

// The notebook's parcels of the campaign: FROM and WHERE with its values.
QString dondeCuaderno(const QString &columna, short Ciclo)
{
    // Callers bind the notebook code first and the year second; a condition added after this text
    // takes its value third. The column name goes into the SQL itself, so it must have been
    // checked to exist.
    return QStringLiteral(" FROM D_PARCELAS WHERE [%1] = ? AND ANIO = ?").arg(columna) + CondicionCicloCE(Ciclo);
}

} // namespace

// The flags describe the whole list: one parcel is enough to set a "1" and no later parcel clears
// it. Without ConFaltas the rows stay as FilasParcelasCE gave them and Faltas stays "0000", which
// then says nothing about the records.
short LlenaParcelasCE(BDatos &BD, const QString &CodigoCE, short Anio, short Ciclo, bool ConFaltas,
                      QList<FilaVista> &Filas, QString &Faltas)
{
    Faltas = QStringLiteral("0000");
    bool sinNumero = false;
    Filas = FilasParcelasCE(BD, CodigoCE, Anio, Ciclo, &sinNumero);
    if (Filas.isEmpty())
        return 0;
    if (ConFaltas) {
        QString colEstima, colCosecha;
        columnasProduccion(BD, colEstima, colCosecha);
        for (FilaVista &f : Filas) {
            const QString clave = f.textos.value(3);
            const QString trat = TextoFichasCE(BD, QStringLiteral("TRATFA0"), QStringLiteral("Aplicacion"), clave, Anio);
            const QString fert = TextoFichasCE(BD, QStringLiteral("FERTILI"), QStringLiteral("Fertilizacion"), clave, Anio);
            if (trat == NoAplicaMayus)
                Faltas[0] = QLatin1Char('1');
            if (fert == NoAplicaMayus)
                Faltas[1] = QLatin1Char('1');
            QString estima = colEstima.isEmpty()
                                 ? QString()
                                 : LeeDatoOPCPorCodigoPT(BD, clave, Anio, QStringLiteral("PREVREC"), colEstima, 1).trimmed();
            short cuenta = 0;
            const float cosecha = colCosecha.isEmpty()
                                      ? 0.0f
                                      : SumaDatoOPC(BD, QStringLiteral("RECOLEC"), colCosecha, clave, Anio, 0, 0, cuenta);
            // A sum of zero counts as no harvest and leaves the text empty, so it can take part in
            // the test for missing production.
            QString textoCosecha = cosecha > 0 ? QString::number(double(cosecha)) : QString();
            // Only a parcel lacking both values is marked. With an estimate and no harvest, the
            // estimate is shown, the harvest stays blank and no flag is set.
            if (estima.isEmpty() && textoCosecha.isEmpty()) {
                Faltas[2] = Faltas[3] = QLatin1Char('1');
                estima = textoCosecha = QStringLiteral("FALTA");
            }
            // Pads the row so the four texts land in columns 9 to 12; CreaRegistrosNoAplica reads
            // 9 and 10 by number. This holds as long as the basic rows bring no more than nine
            // texts.
            while (f.textos.size() < 9)
                f.textos.append(QString());
            f.textos << trat << fert << estima << textoCosecha;
        }
    }
    // A parcel without a number changes only the result: the rows and flags are filled in full for
    // -2 as well.
    return sinNumero ? -2 : 1;
}

// The count leaves out placeholder rows stored in D_OPC, which would otherwise make an empty
// parcel look treated. With Etiqueta "Aplicacion", three records give "3 Aplicaciones" and one
// gives "1 Aplicacion".
QString TextoFichasCE(BDatos &BD, const QString &TipoMuestreo, const QString &Etiqueta, const QString &CodigoPT,
                      short Campania)
{
    try {
        // A record without DATOCLAVE is a record too: only placeholders stay out.
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT COUNT(*) FROM D_OPC WHERE CAMPAÑA = ? AND CODIGOPT = ? "
                                                    "AND TIPOMUESTREO = ? AND (DATOCLAVE IS NULL OR DATOCLAVE <> ?)"),
                                     {int(Campania), CodigoPT, TipoMuestreo, QStringLiteral("~") + NoAplica});
        const int n = rs.Eof() ? 0 : rs.Field(0).toInt();
        if (n == 0)
            return NoAplicaMayus;
        if (n == 1)
            return QStringLiteral("1 ") + Etiqueta;
        return QString::number(n) + QLatin1Char(' ') + Etiqueta + QStringLiteral("es");
    } catch (const ErrorBD &) {
        AnotaFallo();
        return NoAplicaMayus;
    }
}

short CompruebaCodParcCE(BDatos &BD, const QString &CodigoCE, short Anio, short Ciclo)
{
    // Both column names are put into the SQL below, so a notebook or number column that is absent
    // ends the check with 0 before any query is built.
    const QString colCuaderno = ColumnaCuaderno();
    if (colCuaderno.isEmpty() || !ColumnaDeTabla(BD, QStringLiteral("D_PARCELAS"), colCuaderno)
        || !ColumnaDeTabla(BD, QStringLiteral("D_PARCELAS"), CampoCodParcCE))
        return 0;
    const QString num = QStringLiteral("[%1]").arg(CampoCodParcCE);
    short anomalias = 0;
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT %1 AS NUMERO, COUNT(*) AS CUENTA").arg(num)
                                         + dondeCuaderno(colCuaderno, Ciclo)
                                         + QStringLiteral(" GROUP BY %1 ORDER BY COUNT(*) DESC").arg(num),
                                     {CodigoCE, int(Anio)});
        bool faltaAvisada = false;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QVariant numero = rs.Field(QStringLiteral("NUMERO"));
            const QString texto = numero.toString();
            // The null group may hold several parcels, but they share no number, and a comparison
            // with = would not find their names. Each shared number adds one anomaly however many
            // parcels have it: three parcels numbered 12 count as 1.
            if (!numero.isNull() && rs.Field(QStringLiteral("CUENTA")).toInt() > 1) {
                Recordset nombres = BD.AbreStatic(QStringLiteral("SELECT DATO1") + dondeCuaderno(colCuaderno, Ciclo)
                                                      + QStringLiteral(" AND %1 = ?").arg(num),
                                                  {CodigoCE, int(Anio), texto});
                QString msg = QStringLiteral("Las parcelas");
                for (; !nombres.Eof(); nombres.MoveNext())
                    msg += QStringLiteral(", ") + nombres.Text(QStringLiteral("DATO1"));
                Mensajes::MsgBox(msg + QStringLiteral(" tienen el mismo CODIGO DE PARCELA EN C. EXPLOTACIÓN = ") + texto);
                ++anomalias;
            } else if ((numero.isNull() || texto.trimmed().isEmpty()) && !faltaAvisada) {
                // Null and empty numbers come in separate groups; one warning covers both.
                Mensajes::MsgBox(QStringLiteral("Algunas parcelas no tienen relleno el dato \r"
                                                "CODIGO PARCELA EN CUADERNO DE EXPLOTACIÓN"),
                                 Mensajes::vbExclamation);
                faltaAvisada = true;
                ++anomalias;
            }
        }
    } catch (const ErrorBD &) {
        AnotaFallo();
        // Warnings shown before the failure are not counted in the result.
        return 0;
    }
    return anomalias;
}
