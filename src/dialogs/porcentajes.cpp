/*
 * Converts between a list of percentages and the text stored for it, with the mode fixing rows and
 * labels. The number of short labels sets the row count for both reading and writing.
 * LeePorcentajes matches entries by position and ignores the labels, so the order in
 * ModoDePorcentajes must stay the same for stored texts to keep their meaning.
 */
#include "porcentajes.h"

#include "core/numeros.h"

namespace {

const QString Separador = QStringLiteral("; ");

} // namespace

ModoPorcentajes ModoDePorcentajes(const QString &Modo)
{
    ModoPorcentajes m;
    if (Modo == QLatin1String("EdadDehesa")) {
        m.Titulo = QStringLiteral("Edad estrato arbórero");
        m.Etiquetas = {QStringLiteral("Pies Menores (diametro < 10 cm)"), QStringLiteral("Pies Jóvenes (diametro 10-30 cm)"),
                       QStringLiteral("Pies Maduros (diametro 30-50 cm)"), QStringLiteral("Pies Viejos (diametro > 50 cm)")};
        m.Cortas = {QStringLiteral("Menores"), QStringLiteral("Jóvenes"), QStringLiteral("Maduros"), QStringLiteral("Viejos")};
    } else if (Modo == QLatin1String("RegenDehesa")) {
        m.Titulo = QStringLiteral("Tipo regeneración estrato arbórero");
        m.Etiquetas = {QStringLiteral("Mata baja"), QStringLiteral("Mata alta"), QStringLiteral("Arbustedo"),
                       QStringLiteral("Vardascal bajo"), QStringLiteral("Vardascal alto")};
        m.Cortas = {QStringLiteral("Mata baja"), QStringLiteral("Mata alta"), QStringLiteral("Arbustedo"),
                    QStringLiteral("Vardascal bajo"), QStringLiteral("Vard. alto")};
        m.EnDosDatos = true;
    } else if (Modo == QLatin1String("GraminLegum")) {
        m.Titulo = QStringLiteral("% Gramineas / % Leguminosas");
        m.Etiquetas = {QStringLiteral("Gramineas"), QStringLiteral("Leguminosas")};
        m.Cortas = m.Etiquetas;
    }
    return m;
}

QList<int> LeePorcentajes(const ModoPorcentajes &Modo, const QString &Valor, const QString &Valor2)
{
    // Starting from zeros gives one value per row even when the text has fewer entries. An empty
    // Valor returns them without reading Valor2.
    QList<int> valores(Modo.Filas(), 0);
    if (Valor.isEmpty())
        return valores;
    // Puts back the separator that CadenaPorcentajes leaves out between the two texts. Without it
    // the third entry would run into the second and every later value would move up a row.
    const QString texto = Modo.EnDosDatos ? Valor + QLatin1Char(';') + Valor2 : Valor;
    const QStringList partes = texto.split(QLatin1Char(';'));
    for (int k = 0; k < valores.size() && k < partes.size(); ++k) {
        // The number is what stands before the unit: a value of three digits
        // (100) reads as well as one of one or two.
        const QString numero = partes.at(k).section(QLatin1Char('%'), 0, 0).trimmed();
        bool ok = false;
        const double v = NumeroDeTexto(numero, &ok);
        if (ok && !numero.isEmpty())
            valores[k] = int(v);
    }
    return valores;
}

void CadenaPorcentajes(const ModoPorcentajes &Modo, const QList<int> &Valores, QString &Valor, QString &Valor2)
{
    QStringList entradas;
    // value(k) gives 0 when the list is shorter than the mode's rows. The width of 2 turns 5 into
    // " 5% " and leaves 100 as "100% ".
    for (int k = 0; k < Modo.Filas(); ++k)
        entradas << QStringLiteral("%1% ").arg(Valores.value(k), 2) + Modo.Cortas.at(k);
    Valor2.clear();
    // The five regeneration entries split as two in Valor and three in Valor2.
    if (Modo.EnDosDatos && entradas.size() > 2) {
        Valor = entradas.mid(0, 2).join(Separador);
        Valor2 = entradas.mid(2).join(Separador);
    } else {
        Valor = entradas.join(Separador);
    }
}

int SumaPorcentajes(const QList<int> &Valores)
{
    int suma = 0;
    for (int v : Valores)
        suma += v;
    return suma;
}
