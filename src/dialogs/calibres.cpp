/*
 * Converts the size classes between the stored text, the typed boxes and kilograms. Class k has
 * the same position in the titles, the array and the text, so a bad part becomes 0 instead of
 * being dropped.
 */
#include "calibres.h"

#include "core/constantes.h"
#include "core/numeros.h"

#include <cmath>

QStringList TitulosCalibres()
{
    QStringList t{QStringLiteral("< 25")};
    // Eleven classes from "25 - 30" to "75 - 80", which with the two open ends make NumCalibres.
    for (int d = 25; d < 80; d += 5)
        t << QStringLiteral("%1 - %2").arg(d).arg(d + 5);
    t << QStringLiteral("> 80");
    return t;
}

std::array<int, NumCalibres> LeeCadenaCalibres(const QString &Calibres)
{
    std::array<int, NumCalibres> v{};
    if (Calibres.trimmed().isEmpty())
        return v;
    const QStringList partes = Calibres.split(QLatin1Char('/'));
    // "10/ 20" gives 10, 20 and eleven zeros.
    for (int k = 0; k < NumCalibres && k < partes.size(); ++k) {
        bool ok = false;
        const double x = NumeroDeTexto(partes.at(k).trimmed(), &ok);
        v[size_t(k)] = ok && !partes.at(k).trimmed().isEmpty() ? int(EnteroPar(x)) : 0;
    }
    return v;
}

QString CadenaCalibres(const QStringList &Textos)
{
    return Textos.mid(0, NumCalibres).join(QStringLiteral("/ "));
}

int PorcentajeCalibre(const QString &Texto)
{
    const QString t = Texto.trimmed();
    int fin = 0;
    bool punto = false;
    // Only the first point is accepted: "12.5%" is read as 12.5, "12,5" as 12. With no leading
    // number the conversion fails and gives 0.
    while (fin < t.size() && (t[fin].isDigit() || (t[fin] == QLatin1Char('.') && !punto))) {
        punto = punto || t[fin] == QLatin1Char('.');
        ++fin;
    }
    bool ok = false;
    const double v = t.left(fin).toDouble(&ok);
    return ok ? int(EnteroPar(v)) : 0;
}

QString KilosCalibre(int Porcentaje, long Kilos)
{
    // Computed in double, so the product cannot overflow an integer: 15 % of 2000 gives 300.
    return TextoNumero(double(Porcentaje) * double(Kilos) / 100.0, Globales::SepDecimal);
}
