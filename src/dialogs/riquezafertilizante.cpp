/*
 * Converts fertiliser figures between typed text, stored text and nutrient units, and checks a
 * richness before it is accepted. Values travel as text, and Numero decides whether one can take
 * part in a calculation or a limit check. UnidadFertilizante and PorcentajeDeUnidad go in opposite
 * directions, though rounding means a percentage may not come back exactly. The element functions
 * share one symbol table, used both to write entries and to recognise them.
 */
#include "riquezafertilizante.h"

#include "core/constantes.h"
#include "core/numeros.h"
#include "platform/mensajes.h"

#include <QStringList>

// The row number is also the index into the value arrays, so the order must hold. Symbols need
// exactly two characters because LeeElementos compares the first two of each entry; a changed
// symbol would leave stored entries unrecognised.
const std::array<ElementoFertilizante, 11> ElementosFertilizante = {{{"", ""},
                                                                     {"Calcio", "Ca"},
                                                                     {"Magnesio", "Mg"},
                                                                     {"Azufre", "S "},
                                                                     {"Hierro", "Fe"},
                                                                     {"Zink", "Zn"},
                                                                     {"Cobre", "Cu"},
                                                                     {"Manganeso", "Mn"},
                                                                     {"Molibdeno", "Mo"},
                                                                     {"Boro", "B "},
                                                                     {"Cloro", "Cl"}}};

namespace {

// An empty optional keeps "not a number" apart from a real 0, which callers treat differently.
std::optional<float> Numero(const QString &texto)
{
    bool ok = false;
    const double v = NumeroDeTexto(texto, &ok);
    if (!ok)
        return std::nullopt;
    return float(v);
}

} // namespace

QString EtiquetaElemento(int Fila)
{
    const ElementoFertilizante &e = ElementosFertilizante.at(size_t(Fila));
    return QStringLiteral("%  ") + QLatin1String(e.Simbolo) + QStringLiteral(" (") + QString::fromUtf8(e.Nombre)
           + QLatin1Char(')');
}

std::optional<QString> UnidadFertilizante(const QString &Dosis, const QString &Porcentaje)
{
    const auto d = Numero(Dosis), p = Numero(Porcentaje);
    if (!d || !p)
        return std::nullopt;
    // A dose of 250 at 12 % gives 30.
    return TextoNumero(RedondeaPar(*d * *p / 100.0f, 2));
}

QString PorcentajeDeUnidad(const QString &Dosis, const QString &Unidad)
{
    const auto d = Numero(Dosis), u = Numero(Unidad);
    // Stays 0 when a text cannot be read, and so ends as "0" below.
    float p = 0;
    if (d && u) {
        if (*d == 0)
            return QString();
        p = *u * 100.0f / *d;
    }
    if (p > 100)
        return QString();
    const QString unDecimal = FormatoNumero(RedondeaPar(p, 1), 1);
    // The test is made on the rounded text: 12.46 becomes 12.5 and keeps its decimal, while 12.3
    // falls through and gives "12".
    if (unDecimal.endsWith(Globales::SepDecimal + QLatin1Char('5')))
        return unDecimal;
    return QString::number(EnteroPar(p));
}

std::array<QString, 3> PartesRiqueza(const QString &Texto)
{
    std::array<QString, 3> r;
    if (Texto.trimmed().isEmpty())
        return r;
    const QStringList partes = Texto.split(QLatin1Char('-'));
    // "15-15" fills two parts and leaves the third empty.
    for (int i = 0; i < 3 && i < partes.size(); ++i)
        r[size_t(i)] = partes.at(i).trimmed();
    return r;
}

QString TextoRiqueza(const std::array<QString, 3> &NPK)
{
    return NPK[0] + QLatin1Char('-') + NPK[1] + QLatin1Char('-') + NPK[2];
}

std::array<QString, 11> LeeElementos(const QString &Texto1, const QString &Texto2)
{
    std::array<QString, 11> valores;
    // Both texts are searched for all ten rows, so an entry is found in either one. If a symbol
    // appears twice, the later entry wins.
    for (const QString &texto : {Texto1, Texto2}) {
        for (const QString &entrada : texto.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            // Two characters of symbol, one for "=", and the rest is the value: "S =4" gives "S "
            // and "4". Trimming the symbol would break the match for sulphur and boron.
            const QString simbolo = entrada.left(2);
            for (int f = 1; f <= 10; ++f)
                if (simbolo == QLatin1String(ElementosFertilizante[size_t(f)].Simbolo))
                    valores[size_t(f)] = entrada.mid(3);
        }
    }
    return valores;
}

QString TextoElementos(const std::array<QString, 11> &Valores, int Desde, int Hasta)
{
    QStringList entradas;
    for (int f = Desde; f <= Hasta; ++f) {
        // The value is written as typed, only trimmed. Rows 1 to 3 holding "2", "" and "4" give
        // "Ca=2/S =4".
        const QString v = Valores[size_t(f)].trimmed();
        const auto n = Numero(v);
        if (n && *n > 0)
            entradas << QLatin1String(ElementosFertilizante[size_t(f)].Simbolo) + QLatin1Char('=') + v;
    }
    return entradas.join(QLatin1Char('/'));
}

QString CompruebaRiqueza(std::array<QString, 3> &NPK, const std::array<QString, 11> &Elementos, bool HayUnidad,
                         int &Icono)
{
    // Set before the checks and changed only for the missing unit. It keeps this value on success
    // too, so the empty message is the sign that all passed.
    Icono = Mensajes::vbExclamation;
    float suma = 0;
    // Taken by reference so that "0" is written back to the caller. A part above 100 returns at
    // once, leaving the parts after it untouched.
    for (QString &p : NPK) {
        const auto n = Numero(p);
        if (!n) {
            p = QStringLiteral("0");
            continue;
        }
        if (*n > 100)
            return QStringLiteral("Los % de N-P-K no pueden superar el 100%");
        suma += *n;
    }
    // Exactly 100 passes, as with 40, 30 and 30.
    if (suma > 100)
        return QStringLiteral("La suma de los % de NPK suman más de 100");
    for (int f = 1; f <= 10; ++f) {
        // A blank element is not a number and passes. Elements are checked one by one and do not
        // enter the N-P-K sum.
        const auto n = Numero(Elementos[size_t(f)]);
        if (n && *n > 100)
            return QStringLiteral("El % de ") + EtiquetaElemento(f) + QStringLiteral(" no puede superar el 100%");
    }
    if (!HayUnidad) {
        Icono = Mensajes::vbInformation;
        return QStringLiteral("Debe indicar las unidades (Kg ó L) para la dosis");
    }
    return QString();
}
