/*
 * Checks the typed scale answers, writing Valor only when the answer is valid, and fills the
 * chart's columns.
 */
#include "escalachart.h"

#include "core/numeros.h"

RespuestaEscala LeeMaximoEscala(const QString &Respuesta, double &Valor)
{
    if (Respuesta.isEmpty())
        return RespuestaEscala::Fin;
    bool ok = false;
    const double v = NumeroDeTexto(Respuesta, &ok);
    if (!ok || v < 1 || v > 100)
        return RespuestaEscala::Repite;
    Valor = v;
    return RespuestaEscala::Valida;
}

RespuestaEscala LeeDivisionesEscala(const QString &Respuesta, short &Valor)
{
    if (Respuesta.isEmpty())
        return RespuestaEscala::Fin;
    bool ok = false;
    const double v = NumeroDeTexto(Respuesta, &ok);
    // This first range keeps the conversion within bounds; the check after rounding decides. A 0.5
    // passes here, rounds to the even 0 and is asked again, while 10.5 rounds to 10 and is
    // accepted.
    if (!ok || v < 0.5 || v > 10.5)
        return RespuestaEscala::Repite;
    const long long n = EnteroPar(v);
    if (n < 1 || n > 10)
        return RespuestaEscala::Repite;
    Valor = short(n);
    return RespuestaEscala::Valida;
}

void CargaSerieChart(Grafico &Grafica, const QStringList &Nombres, const QList<double> &Valores)
{
    Grafica.SetColumnCount(int(Valores.size()));
    for (int i = 0; i < Valores.size(); ++i) {
        SerieGrafico &s = Grafica.Columnas[i];
        s.Data = Valores.at(i);
        // The value 25 named "A" gives "A 25%".
        s.ColumnLabel = Nombres.value(i) + QLatin1Char(' ') + TextoNumero(Valores.at(i)) + QLatin1Char('%');
    }
}
