/*
 * Gathers a notebook's D_OPC rows in the work table Z_TempOPC and adds up their values per parcel,
 * and sums rainfall from the climate data. CreaTempOPC must run first: the first month and the
 * sums are read from the table it leaves. The sums go through SumasTempOPC, which keeps the rows
 * of each column in memory and filters them there. Failures while reading are logged and become 0,
 * or -1 for rainfall.
 */
#include "totalesce.h"

#include "consultace.h"
#include "fichasce.h"

#include "core/basesdatos.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/tablatrabajo.h"
#include "core/textosql.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

#include <cmath>

using namespace Globales;

namespace {

float redondea(double v, int decimales)
{
    // nearbyint follows the current rounding mode, by default ties to even: 0.125 with 2 decimals
    // gives 12.5, then 12, so 0.12.
    const double f = std::pow(10.0, decimales);
    return float(std::nearbyint(v * f) / f);
}

} // namespace

void CreaTempOPC(BDatos &BD, const QString &Codigo, const QString &Cuaderno, short Campania)
{
    // The old table goes first, outside the try, so a failure here reaches the caller. If the
    // selection then fails, the user sees the message and the function returns normally; the
    // readers check that the table exists.
    BorraTablaTrabajo(BD, QStringLiteral("Z_TempOPC"));
    // Rain is asked for with the rows of "RIEGO".
    const QString tipo = Codigo == QLatin1String("LLUVIA") ? QStringLiteral("RIEGO") : Codigo;
    try {
        BD.SeleccionaEnTemporal(QStringLiteral("SELECT D_OPC.* INTO Z_TempOPC FROM D_PARCELAS INNER JOIN D_OPC ON "
                                   "D_PARCELAS.ANIO = D_OPC.CAMPAÑA AND D_PARCELAS.CODIGOPT = D_OPC.CODIGOPT WHERE ")
                    + TipoOPCCE(tipo) + QStringLiteral(" AND D_PARCELAS.DATO") + QString::number(NoDatoCuaderno)
                    + QStringLiteral(" = ") + TextoSQL(Cuaderno) + QStringLiteral(" AND D_OPC.CAMPAÑA = ")
                    + NumeroSQL(int(Campania)));
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
    }
}

short PrimerMesTempOPC(BDatos &BD)
{
    try {
        if (!BD.ExisteTemporal(QStringLiteral("Z_TempOPC")))
            return 0;
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT DIAJES FROM Z_TempOPC ORDER BY DIAJES"));
        if (rs.Eof() || rs.Field(0).isNull())
            return 0;
        // The month is the last two characters of the date text, so one ending in "03" gives 3. A
        // missing table, no rows or a Null first day give 0 above.
        return short(FechaDeDiaJes(rs.Field(0).toInt(), 0).right(2).toInt());
    } catch (const std::exception &) {
        AnotaFallo();
        return 0;
    }
}

namespace {

// The rows of column Campo of Z_TempOPC, in the table's order (no sort: the
// order SumaDatoTempOPC adds them in). Empty when the column is missing.
std::vector<SumasTempOPC::Fila> leeFilas(BDatos &BD, const QString &Campo)
{
    std::vector<SumasTempOPC::Fila> filas;
    if (!BD.ExisteTemporal(QStringLiteral("Z_TempOPC")) || !ColumnaDeTabla(BD, QStringLiteral("Z_TempOPC"), Campo))
        return filas;
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, TIPOMUESTREO, "
                                                "DATOCLAVE, DIAJES, ")
                                 + NombreSQL(Campo) + QStringLiteral(" FROM Z_TempOPC"));
    const QString noAplica = QStringLiteral("~No Aplica");
    const QString cp = QStringLiteral("CODPROVINCIA"), ct = QStringLiteral("CODTERMINO"), cpa = QStringLiteral("CODPARCELA"),
                  cc = QStringLiteral("CAMPAÑA"), cti = QStringLiteral("TIPOMUESTREO");
    for (; !rs.Eof(); rs.MoveNext()) {
        SumasTempOPC::Fila f;
        const QVariant campania = rs.Field(cc), clave = rs.Field(QStringLiteral("DATOCLAVE")),
                       dia = rs.Field(QStringLiteral("DIAJES"));
        f.Provincia = rs.Text(cp);
        f.Termino = rs.Text(ct);
        f.Parcela = rs.Text(cpa);
        f.Tipo = rs.Text(cti);
        f.Campania = campania.toInt();
        // A Null key or type matches no parcel; a Null day (-1) no period.
        f.Cuenta = !rs.Field(cp).isNull() && !rs.Field(ct).isNull() && !rs.Field(cpa).isNull() && !campania.isNull()
            && !rs.Field(cti).isNull() && (clave.isNull() || clave.toString().compare(noAplica, Qt::CaseInsensitive) != 0);
        f.Dia = dia.isNull() ? -1 : dia.toInt();
        // A decimal comma is accepted: "12,5" is read as 12.5. Text that is not a number leaves
        // Vale false, and suma passes over the row.
        f.Valor = rs.Text(Campo).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&f.Vale);
        filas.push_back(std::move(f));
    }
    return filas;
}

bool igual(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The sum of the values of the rows of one parcel, campaign and type (and
// days DiaIni..DiaFin when DiaIni > 0), in l/m2 as asked, rounded.
float suma(const std::vector<SumasTempOPC::Fila> &filas, const QString &Tipo, const QString &CodProvincia,
           const QString &CodTermino, const QString &CodParcela, short Campania, int DiaIni, int DiaFin,
           bool UnidadLitros, short Cultivo)
{
    // With DiaIni at 0 or less the days are not looked at; otherwise both ends count. Each value
    // is narrowed to float before it is added, which can affect the last decimals.
    double s = 0;
    for (const SumasTempOPC::Fila &f : filas)
        if (f.Cuenta && f.Vale && f.Campania == Campania && igual(f.Provincia, CodProvincia)
            && igual(f.Termino, CodTermino) && igual(f.Parcela, CodParcela) && igual(f.Tipo, Tipo)
            && (DiaIni <= 0 || (f.Dia >= DiaIni && f.Dia <= DiaFin)))
            s += float(f.Valor);
    // With Cultivo -1 the caller's UnidadLitros decides the conversion; from 0 up the crop decides
    // alone, and 9 and 10 are left as they are. A sum of 350 becomes 35.
    if (Tipo == QLatin1String("RIEGO") && s > 0
        && ((Cultivo == -1 && UnidadLitros) || (Cultivo >= 0 && Cultivo != 9 && Cultivo != 10)))
        s *= 0.1;
    return redondea(float(s), 2);
}

} // namespace

float SumaDatoTempOPC(BDatos &BD, const QString &Tipo, const QString &CodProvincia, const QString &CodTermino,
                      const QString &CodParcela, short Campania, int DiaIni, int DiaFin, const QString &Campo,
                      bool UnidadLitros, short Cultivo)
{
    // The object lives for this one call, so the column is read again each time. Callers wanting
    // many sums read it once by keeping a SumasTempOPC.
    return SumasTempOPC(BD).Suma(Tipo, CodProvincia, CodTermino, CodParcela, Campania, DiaIni, DiaFin, Campo,
                                 UnidadLitros, Cultivo);
}

float SumasTempOPC::Suma(const QString &Tipo, const QString &CodProvincia, const QString &CodTermino,
                         const QString &CodParcela, short Campania, int DiaIni, int DiaFin, const QString &Campo,
                         bool UnidadLitros, short Cultivo)
{
    try {
        auto it = m_filas.find(Campo);
        // A column is read on its first use, and an empty result is kept too. Suma does not notice
        // when CreaTempOPC fills the table anew, so an object should not be used across that. A
        // failed read is not kept, and the next call tries again.
        if (it == m_filas.end())
            it = m_filas.insert(Campo, leeFilas(m_bd, Campo));
        return suma(*it, Tipo, CodProvincia, CodTermino, CodParcela, Campania, DiaIni, DiaFin, UnidadLitros, Cultivo);
    } catch (const std::exception &) {
        AnotaFallo();
        return 0;
    }
}

float SumaLluvia(BDatos &BD, const QString &Estacion, short Anio, short DiaIni, short DiaFin)
{
    // "Int" reads the database passed in and "Ext" the global BDClima; any other mode has no
    // climate data and gives -1.
    BDatos *bd = ModoBDClima == QLatin1String("Int") ? &BD : ModoBDClima == QLatin1String("Ext") ? &BDClima : nullptr;
    if (!bd)
        return -1;
    try {
        QVariant v;
        // Sum over no rows is Null, which becomes -1, so a period without records differs from one
        // whose rain adds up to 0.
        if (!bd->UltimoValor(QStringLiteral("SELECT Sum(Pluviom) AS SUMAPLUVIO FROM Datos WHERE CodEstac = ? AND "
                                            "ANIO = ? AND DIAJUL >= ? AND DIAJUL <= ?"),
                             {Estacion, int(Anio), int(DiaIni), int(DiaFin)}, v)
            || v.isNull())
            return -1;
        return redondea(v.toDouble(), 1);
    } catch (const std::exception &) {
        AnotaFallo();
        return -1;
    }
}
