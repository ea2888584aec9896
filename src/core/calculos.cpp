/*
 * Calculates doses and harvest yields from typed texts and stores them in the DATO columns of a
 * record. Texts become floats in numero, results are rounded and turned back into text, and
 * escribe saves a group of columns in one edit. For harvests, GuardaDosisCultivo picks the columns
 * of the current crop and calls CalculaCosechaNeta, whose state text decides which results are
 * written.
 */
#include "calculos.h"

#include "constantes.h"
#include "cultivoactual.h"
#include "numeros.h"

#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/recordset.h"

#include <cmath>

namespace {

// A typed number: with "." as the system's separator a "," is read as it.
bool numero(const QString &texto, float &valor)
{
    // valor is written only when the result is true, so callers must test that before using it.
    QString t = texto;
    if (Globales::SepDecimal == QLatin1String("."))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!EsNumerico(t))
        return false;
    bool ok = false;
    const double v = NumeroDeTexto(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    valor = float(v);
    return true;
}

// A result: two decimals, half to even, with a decimal comma.
QString resultado(float valor)
{
    return TextoNumero(RedondeaPar(valor, 2), QStringLiteral(","));
}

// All the columns go into a single Edit and Update. An ErrorBD cancels the pending edit and gives
// false; other exceptions reach the caller.
bool escribe(Recordset &rs, const QList<QPair<QString, QString>> &campos)
{
    try {
        rs.Edit();
        for (const auto &c : campos)
            rs.SetField(c.first, c.second);
        rs.Update();
        return true;
    } catch (const ErrorBD &) {
        Tolera([&] { rs.CancelUpdate(); });
        return false;
    }
}

// A null column means that the crop does not store that value. unidad says whether the third entry
// is a percentage or a weight.
struct ColumnasCosecha {
    const char *entrada[4];   // surface, gross weight, discount or discard, polarisation
    const char *unidad;
    const char *resultado[4]; // gross yield, net weight, net yield, fourth value
};

const ColumnasCosecha *columnasCosecha(short cultivo)
{
    static const ColumnasCosecha c8 = {{"DATO2", "DATO3", "DATO7", "DATO6"}, "%", {"DATO4", "DATO19", "DATO18", "DATO8"}};
    static const ColumnasCosecha c10 = {{"DATO17", "DATO18", "DATO19", nullptr}, "kg", {nullptr, "DATO20", "DATO2", "DATO7"}};
    static const ColumnasCosecha c11 = {{"DATO2", "DATO3", "DATO7", nullptr}, "%", {"DATO4", "DATO16", "DATO17", nullptr}};
    switch (cultivo) {
    case 8: return &c8;
    case 10: return &c10;
    case 11: return &c11;
    }
    return nullptr;
}

} // namespace

short RecalculaDosis(short NoCampo, const QString &Campo2, const QString &Campo3, const QString &Campo4,
                     Recordset &Registro)
{
    float f2 = 0, f3 = 0, f4 = 0;
    const bool n2 = numero(Campo2, f2);
    if (n2 && NoCampo == 4 && numero(Campo3, f3)) {
        if (f2 == 0)
            return 0;
        const float dosis = RedondeaPar(f3 / f2, 1);
        return escribe(Registro, {{QStringLiteral("DATO4"), TextoNumero(dosis)}}) ? 4 : 0;
    }
    if (n2 && NoCampo == 3 && numero(Campo4, f4)) {
        const float cantidad = RedondeaPar(f2 * f4, 1);
        return escribe(Registro, {{QStringLiteral("DATO3"), TextoNumero(cantidad)}}) ? 3 : 0;
    }
    return 0;
}

// The state tells how far it got: "0" nothing, "1" only Resultado1, "3" the net values too, "4"
// also the value from Entrada4. Surface 2, weight 1000 and 10 "%" give 500, 900 and 450. Results
// not reached are left as the caller passed them.
QString CalculaCosechaNeta(const QString &Entrada1, const QString &Entrada2, const QString &Unidad,
                           const QString &Entrada3, const QString &Entrada4, QString &Resultado1,
                           QString &Resultado2, QString &Resultado3, QString &Resultado4)
{
    float s1 = 0, s2 = 0, d = 0, r = 0;
    if (!numero(Entrada2, s2) || !numero(Entrada1, s1) || s1 == 0)
        return QStringLiteral("0");
    Resultado1 = resultado(s2 / s1);
    if (!numero(Entrada3, d))
        return QStringLiteral("1");
    float neto = 0;
    if (Unidad == QLatin1String("%")) {
        neto = s2 - s2 * d / 100;
    } else if (Unidad == QLatin1String("kg")) {
        // A zero weight would divide by zero in the discard percentage. A discard of 50 out of
        // 1000 gives 5.
        if (s2 == 0)
            return QStringLiteral("1");
        neto = s2 - d;
        Resultado4 = resultado(d / s2 * 100);
    } else {
        return QStringLiteral("1");
    }
    const float rendimiento = neto / s1;
    Resultado2 = resultado(neto);
    Resultado3 = resultado(rendimiento);
    if (!numero(Entrada4, r))
        return QStringLiteral("3");
    // With 16 in Entrada4 the factor is 13 / 13 = 1, so the result equals the net yield.
    Resultado4 = resultado((r - 3) / 13 * rendimiento);
    return QStringLiteral("4");
}

short GuardaDosisCultivo(const QString &Modo, const QString &Entrada1, const QString &Entrada2,
                         const QString &Entrada3, const QString &Entrada4, Recordset &Registro)
{
    const ColumnasCosecha *c = columnasCosecha(Globales::NoCultivoActual);
    if (!c)
        return 0;
    const QString unidad = QString::fromLatin1(c->unidad);
    QString r1, r2, r3, r4;
    const QString estado = CalculaCosechaNeta(Entrada1, Entrada2, unidad, Entrada3, Entrada4, r1, r2, r3, r4);
    if (estado == QLatin1String("0"))
        return 0;

    QList<QPair<QString, QString>> campos;
    const auto pon = [&campos](const char *columna, const QString &valor) {
        if (columna)
            campos.append({QString::fromLatin1(columna), valor});
    };
    // The typed entries are stored only in this mode; otherwise just the calculated columns
    // change.
    if (Modo == QLatin1String("FICHA")) {
        pon(c->entrada[0], Entrada1);
        pon(c->entrada[1], Entrada2);
        pon(c->entrada[2], Entrada3);
        pon(c->entrada[3], Entrada4);
    }
    pon(c->resultado[0], r1);
    const bool neto = estado == QLatin1String("3") || estado == QLatin1String("4");
    if (neto) {
        pon(c->resultado[1], r2);
        pon(c->resultado[2], r3);
        // With "kg" the fourth value already exists at state "3", so it is saved with the net
        // values. With "%" it needs Entrada4 and waits for state "4" below.
        if (unidad == QLatin1String("kg"))
            pon(c->resultado[3], r4);
    }
    if (estado == QLatin1String("4") && unidad != QLatin1String("kg"))
        pon(c->resultado[3], r4);
    return escribe(Registro, campos) ? 1 : 0;
}
