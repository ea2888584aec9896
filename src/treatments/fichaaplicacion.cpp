/*
 * Applies the rules of the treatment card without drawing anything: it packs and unpacks the
 * weather datum, converts between treated area and percentage, queries D_OPC for used order
 * numbers and repeated substances, and stores the card. The card takes a fingerprint with
 * HuellaFichaAplicacion when it reads a treatment and hands it back to GuardaFichaAplicacion,
 * which compares it inside the transaction before deleting and rewriting rows. Query failures in
 * the lookups are noted and turned into a neutral result, while the save reports its outcome as 1,
 * 0 or -1.
 */
#include "fichaaplicacion.h"

#include "core/cambioajeno.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/numeros.h"
#include "model/opcsdia.h"
#include "model/parcelaactual.h"
#include "model/sqlmodelo.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/transaccion.h"

using namespace Globales;

QString EmpaquetaCondiciones(const std::array<QString, 4> &Valores)
{
    // Each replace swaps as many characters as it removes, so the text stays 50 long. For "14:30",
    // "22", "5", "NE" the values start at positions 0, 5, 10 and 15, and the blanks around the
    // shorter ones keep the next field in place.
    QString r(50, QLatin1Char(' '));
    for (int i = 0; i < 4; ++i) {
        const QString v = Valores[size_t(i)].trimmed().left(5);
        r.replace(i * 5, v.size(), v);
    }
    return r;
}

std::array<QString, 4> DesempaquetaCondiciones(const QString &Dato20)
{
    // Cutting beyond the end of a short or empty datum gives empty strings, so an old or blank
    // value needs no length check.
    std::array<QString, 4> r;
    for (int i = 0; i < 4; ++i)
        r[size_t(i)] = Dato20.mid(i * 5, 5).trimmed();
    return r;
}

namespace {

// Blank text is refused whatever the conversion says, so that an emptied box counts as no number
// and not as 0.
bool LeeNumero(const QString &texto, float &valor)
{
    bool ok = false;
    valor = float(NumeroDeTexto(texto.trimmed(), &ok));
    return ok && !texto.trimmed().isEmpty();
}

} // namespace

// Resultado is written only for Calculado. With a surface of 4, an area of 1.5 gives 1.5 * 100 / 4
// = 37.5, and an area of 5 returns Excede. The caller must rule out a surface of 0, because it is
// the divisor.
CalculoSuperficie PorcentajeDeSuperficie(const QString &Area, float Superficie, QString &Resultado)
{
    float v = 0;
    if (!LeeNumero(Area, v))
        return CalculoSuperficie::NoNumero;
    if (v > Superficie)
        return CalculoSuperficie::Excede;
    Resultado = TextoNumero(Redondea(v * 100 / Superficie, 2, 0));
    return CalculoSuperficie::Calculado;
}

// The inverse of PorcentajeDeSuperficie: 37.5 % of a surface of 4 gives 37.5 * 4 / 100 = 1.5. Both
// 0 and 100 are accepted.
CalculoSuperficie SuperficieDePorcentaje(const QString &Porcentaje, float Superficie, QString &Resultado)
{
    float v = 0;
    if (!LeeNumero(Porcentaje, v))
        return CalculoSuperficie::NoNumero;
    if (v < 0 || v > 100)
        return CalculoSuperficie::FueraRango;
    Resultado = TextoNumero(Redondea(v * Superficie / 100, 2, 0));
    return CalculoSuperficie::Calculado;
}

QString TextoExcedeSuperficie(float Superficie)
{
    return QStringLiteral("El valor excede la superficie indicada para la parcela de ") + TextoNumero(Superficie)
           + QLatin1Char(' ') + (UnidadSuperficie.isEmpty() ? QStringLiteral("Ha") : UnidadSuperficie);
}

float SuperficieParcelaActual()
{
    // A zero or negative surface is also returned as 0, the one value by which callers know that
    // no percentage can be worked out.
    if (NoDatoSuperficie <= 0)
        return 0;
    const float v = ValorNumerico(TextoParcelaActual(ColumnaDato(NoDatoSuperficie)), 0);
    return v > 0 ? v : 0;
}

bool OrdenUsado(BDatos &BD, const QString &CodigoPT, short Campania, const QString &Orden)
{
    try {
        return !BD.AbreStatic(QStringLiteral("SELECT DATO1 FROM D_OPC WHERE CODIGOPT = ? AND CAMPAÑA = ? AND "
                                             "TIPOMUESTREO = 'TRATFA0' AND DATO1 = ?"),
                              {CodigoPT, int(Campania), Orden})
                    .Eof();
    } catch (const std::exception &) {
        AnotaFallo();
        return false;
    }
}

bool MateriaRepetida(BDatos &BD, const QString &CodigoPT, short Campania, int DiaJes, const QString &Materia,
                     const QString &OrdenPropio, int DiaJesPropio)
{
    try {
        QString sql = QStringLiteral("SELECT DATO4 FROM D_OPC WHERE CODIGOPT = ? AND CAMPAÑA = ? AND TIPOMUESTREO "
                                     "LIKE 'TRATF*' AND DIAJES = ? AND DATO4 = ?");
        QVariantList valores{CodigoPT, int(Campania), DiaJes, Materia};
        // The extra condition and its two values are added together, in the order of their
        // placeholders: day first, then order number. Without it, a treatment being edited would
        // find its own stored rows and count as repeated.
        if (!OrdenPropio.isEmpty()) {
            sql += QStringLiteral(" AND NOT (DIAJES = ? AND DATO1 = ?)");
            valores << DiaJesPropio << OrdenPropio;
        }
        return !BD.AbreStatic(sql, valores).Eof();
    } catch (const std::exception &) {
        AnotaFallo();
        return false;
    }
}

QByteArray HuellaFichaAplicacion(BDatos &BD, const clAplicacion &Aplicacion)
{
    const clAplicacion &a = Aplicacion;
    try {
        return HuellaOPCsDia(BD, a.CodProvinciaA, a.CodTerminoA, a.AnioA, a.CodParcelaA, a.diaJulA, a.NoOrden);
    } catch (const ErrorBD &) {
        AnotaFallo();
        // An empty fingerprint makes GuardaFichaAplicacion skip its comparison, so a failed
        // reading here does not block a later save.
        return QByteArray();
    }
}

short GuardaFichaAplicacion(BDatos &BD, const clAplicacion &Aplicacion, const QString &OrdenAntes, short AnioAntes,
                            short DiaAntes, const QByteArray &HuellaAntes)
{
    const clAplicacion &a = Aplicacion;
    try {
        return EnTransaccion(BD, [&] {
            // The rows replaced are still those the card read, and no other
            // user took the new number meanwhile.
            if (!OrdenAntes.isEmpty() && !HuellaAntes.isEmpty()
                && HuellaOPCsDia(BD, a.CodProvinciaA, a.CodTerminoA, AnioAntes, a.CodParcelaA, DiaAntes, OrdenAntes)
                       != HuellaAntes)
                throw CambioAjeno();
            // An unchanged number is not looked up, since the treatment's own stored header would
            // match it. The card checks this before too, but the check is repeated here because
            // the number may be taken between the two moments.
            if ((OrdenAntes.isEmpty() || OrdenAntes != a.NoOrden) && OrdenUsado(BD, a.CodPTA, a.CampaniaA, a.NoOrden))
                throw CambioAjeno();
            // The old rows are deleted under their former year and day; after a change of date the
            // later deletion, which uses the new day, would not reach them.
            if (!OrdenAntes.isEmpty())
                BorraOPCsDia(BD, a.CodProvinciaA, a.CodTerminoA, AnioAntes, a.CodParcelaA, DiaAntes, OrdenAntes);
            if (!OrdenAntes.isEmpty() && OrdenAntes != a.NoOrden)
                Tolera([&] {
                    BD.Ejecutar(QStringLiteral("UPDATE D_OPC SET DATO12 = ? WHERE CODPROVINCIA = ? AND CODTERMINO = ? "
                                               "AND CODPARCELA = ? AND ANIO = ? AND DIAJUL = ? AND TIPOMUESTREO = "
                                               "'FERTILI' AND DATO12 = ?"),
                                {a.NoOrden, a.CodProvinciaA, a.CodTerminoA, a.CodParcelaA, int(a.AnioA),
                                 int(a.diaJulA), OrdenAntes});
                });
            // Clears the place about to be written. When neither number nor date has changed, it
            // addresses the same rows as the first deletion.
            BorraOPCsDia(BD, a.CodProvinciaA, a.CodTerminoA, a.AnioA, a.CodParcelaA, a.diaJulA, a.NoOrden);
            return a.GuardaAplicacion(BD) == 1;
        }) ? 1 : 0;
    } catch (const CambioAjeno &) {
        AvisaCambioAjeno();
        return -1;
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbOKOnly, QString());
        return 0;
    }
}

bool OrdenReservado(const QString &Orden)
{
    // Blanks around the word and letter case do not matter: " nueva " is reserved too.
    return Orden.trimmed().compare(QLatin1String("NUEVA"), Qt::CaseInsensitive) == 0;
}

bool DatosUltimaAplicacion(BDatos &BD, const QString &CodigoPT, short Campania, std::array<std::optional<QString>, 21> &Datos)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_OPC WHERE CODIGOPT = ? AND CAMPAÑA = ? AND "
                                                    "TIPOMUESTREO = 'TRATFA0' ORDER BY DIAJES"),
                                     {CodigoPT, int(Campania)});
        if (rs.Eof())
            return false;
        // The rows come in ascending DIAJES, so the last one is the latest. Datos is reset only
        // once a row is known to exist; with no treatment the caller's array is left as it was.
        rs.MoveLast();
        Datos = {};
        // Data 1 and 2 are left unset on purpose: they hold the order number and order date, which
        // belong to one treatment and must not be carried into another.
        for (int i = 3; i <= 20; ++i) {
            const QVariant v = rs.Field(ColumnaDato(i));
            if (!v.isNull())
                Datos[size_t(i)] = v.toString();
        }
        return true;
    } catch (const std::exception &) {
        AnotaFallo();
        return false;
    }
}
