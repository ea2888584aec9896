/*
 * Checks the texts typed for an enclosure, moves them into a clRecinto and looks for an enclosure
 * already held with the same codes. TomaRecinto goes through blanks, code widths and surfaces in
 * that order, stops at the first failure with its message and field, and writes only once all of
 * them have passed. RecintoRepetido then compares codes 1 to 6 in the form TomaRecinto stores
 * them.
 */
#include "entradarecinto.h"

#include "model/clrecinto.h"
#include "model/clrecintos.h"

namespace {

bool soloCifras(const QString &t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        // Compared with plain 0 to 9, as QChar::isDigit would also accept the digits of other
        // scripts.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// A surface text as a number: digits with at most one "," or "."; false
// for anything else (a lone separator, a sign, letters).
bool leeSuperficie(const QString &texto, double &valor)
{
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty() || t == QLatin1String(".") || t.count(QLatin1Char('.')) > 1)
        return false;
    for (QChar c : t) {
        if (c != QLatin1Char('.') && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return false;
    }
    bool ok = false;
    valor = t.toDouble(&ok);
    return ok;
}

QString normaliza(const QString &dato)
{
    return dato.isEmpty() ? QStringLiteral("-") : dato;
}

} // namespace

QString TomaRecinto(const EntradaRecinto &E, clRecinto &Recinto, CampoRecinto &Campo, bool &InfoIcono)
{
    InfoIcono = false;
    struct Codigo {
        const QString &texto;
        const char *titulo;
        const char *articulo;
        int ancho;
        CampoRecinto campo;
    };
    const Codigo codigos[3] = {{E.Poligono, "Polígono: ", "El ", 3, CampoRecinto::Poligono},
                               {E.Parcela, "Parcela: ", "La ", 5, CampoRecinto::Parcela},
                               {E.Recinto, "Recinto: ", "El ", 3, CampoRecinto::Recinto}};
    // Blanks get a pass of their own, so a missing enclosure is reported before a malformed
    // polygon.
    for (const Codigo &c : codigos) {
        if (c.texto.trimmed().isEmpty()) {
            Campo = c.campo;
            return QStringLiteral("Es necesario rellenar el ") + QString::fromUtf8(c.titulo);
        }
    }
    for (const Codigo &c : codigos) {
        const QString t = c.texto.trimmed();
        if (!soloCifras(t) || t.toInt() > (c.ancho == 3 ? 999 : 99999) || (c.ancho == 5 && t.size() > 5)) {
            Campo = c.campo;
            // chopped(2) takes the colon and blank off the title, so that it fits inside the
            // sentence.
            return QString::fromUtf8(c.articulo) + QString::fromUtf8(c.titulo).chopped(2)
                   + QStringLiteral(" debe ser un número entero de ") + QString::number(c.ancho)
                   + QStringLiteral(" cifras como mucho");
        }
    }
    double total = 0, cultivada = 0;
    if (!E.SupTotal.trimmed().isEmpty() && !leeSuperficie(E.SupTotal, total)) {
        Campo = CampoRecinto::SupTotal;
        return QStringLiteral("La superficie total del recinto no es un número válido");
    }
    if (!E.SupCultivada.trimmed().isEmpty() && !leeSuperficie(E.SupCultivada, cultivada)) {
        Campo = CampoRecinto::SupCultivada;
        return QStringLiteral("La superficie cultivada en el recinto no es un número válido");
    }
    // Compared only when both are filled: a blank total stays 0 and would otherwise fall below any
    // cultivated surface above 0.
    if (!E.SupTotal.trimmed().isEmpty() && !E.SupCultivada.trimmed().isEmpty() && total < cultivada) {
        Campo = CampoRecinto::SupCultivada;
        InfoIcono = true;
        return QStringLiteral("La superficie cultivada no puede ser mayor que la total");
    }

    Campo = CampoRecinto::Ninguno;
    const QString parcela = E.Parcela.trimmed();
    Recinto.SetDatoRecinto(1, E.CodProvincia);
    Recinto.SetDatoRecinto(2, E.CodTermino);
    Recinto.SetDatoRecinto(3, QString::number(E.Poligono.trimmed().toInt()).rightJustified(3, QLatin1Char('0')));
    Recinto.SetDatoRecinto(4, parcela.size() == 5 ? parcela
                                                  : QString::number(parcela.toInt()).rightJustified(5, QLatin1Char('0')));
    // Padded to two places, so "7" gives "07"; rightJustified does not cut here, so "123" stays
    // whole.
    Recinto.SetDatoRecinto(5, QString::number(E.Recinto.trimmed().toInt()).rightJustified(2, QLatin1Char('0')));
    Recinto.SetDatoRecinto(6, E.Subrecinto);
    Recinto.SuperfT = total;
    Recinto.SuperfPI = cultivada;
    // Keeps the first two characters only, so the description in the chosen entry is not stored.
    Recinto.SetDatoRecinto(7, E.Uso.left(2));
    return QString();
}

bool RecintoRepetido(const clRecintos &Recintos, const clRecinto &Recinto, const QString &ClaveExcluida)
{
    for (int i = 1; i <= Recintos.oRecintos.Count(); ++i) {
        // Lets an enclosure that is being changed be compared with the set without matching its
        // own stored entry.
        if (Recintos.oRecintos.Clave(i).compare(ClaveExcluida, Qt::CaseInsensitive) == 0)
            continue;
        const clRecinto &otro = Recintos.oRecintos.Item(i);
        bool igual = true;
        for (int d = 1; d <= 6 && igual; ++d)
            igual = normaliza(otro.DatoRecinto(d)).compare(normaliza(Recinto.DatoRecinto(d)), Qt::CaseInsensitive) == 0;
        if (igual)
            return true;
    }
    return false;
}
