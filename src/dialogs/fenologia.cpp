/*
 * Converts phenology stages between their one-character-per-stage text and a vector of marks, and
 * reads the stage captions. Stages count from 1 in the texts, the dominant stage and CODDATO, but
 * from 0 in the vectors and lists, hence the shifts by one.
 */
#include "fenologia.h"

#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/recordset.h"

EstadosFenologicos LeeCadenaEstadosFenol(const QString &Cadena, int NumEstados)
{
    EstadosFenologicos e;
    e.presentes.assign(size_t(std::max(NumEstados, 0)), false);
    // "01210" with five stages marks stages 2, 3 and 4, with 3 dominant. A shorter text leaves the
    // remaining stages absent; extra characters are ignored.
    for (int i = 0; i < NumEstados && i < Cadena.size(); ++i) {
        const QChar c = Cadena[i];
        if (c >= QLatin1Char('1'))
            e.presentes[size_t(i)] = true;
        if (c > QLatin1Char('1'))
            e.dominante = i + 1;
    }
    return e;
}

void RellenaIntervaloFenol(std::vector<bool> &Presentes)
{
    int primero = -1, ultimo = -1;
    for (int i = 0; i < int(Presentes.size()); ++i)
        if (Presentes[size_t(i)]) {
            if (primero < 0)
                primero = i;
            ultimo = i;
        }
    // Marks 010010 become 011110. With no mark primero stays -1 and nothing changes.
    for (int i = std::max(primero, 0); primero >= 0 && i <= ultimo; ++i)
        Presentes[size_t(i)] = true;
}

QString CadenaEstadosFenol(const std::vector<bool> &Presentes, int Dominante)
{
    QString t;
    for (bool p : Presentes)
        t += p ? QLatin1Char('1') : QLatin1Char('0');
    // The "2" replaces whatever is there, so a dominant stage that was not marked reads back as
    // present. A number out of range is ignored.
    if (Dominante >= 1 && Dominante <= t.size())
        t[Dominante - 1] = QLatin1Char('2');
    return t;
}

QStringList LeeEstadosFenol(BDatos &Aux, int NumEstados, short Cultivo, const QString &Especie)
{
    if (NumEstados < 1)
        return {};
    const QString columna =
        Cultivo == 19 && Especie == QLatin1String("Colza") ? QStringLiteral("DESCDATO2") : QStringLiteral("DESCDATO");
    QStringList textos(NumEstados);
    std::vector<bool> visto(size_t(NumEstados), false);
    try {
        Recordset r = Aux.AbreStatic(
            QStringLiteral("SELECT CODDATO, DESCDATO, DESCDATO2 FROM X_ELABORADOS WHERE TIPOMUESTREO = 'F' ORDER BY CODDATO"));
        int colocados = 0;
        for (; !r.Eof() && colocados < NumEstados; r.MoveNext()) {
            bool ok = false;
            // The stage number is the last two characters of CODDATO. A number that is unreadable,
            // out of range or repeated rejects the whole list, as captions might otherwise stand
            // beside the wrong stage.
            const int n = r.Text(QStringLiteral("CODDATO")).right(2).toInt(&ok);
            if (!ok || n < 1 || n > NumEstados || visto[size_t(n - 1)])
                return {};
            visto[size_t(n - 1)] = true;
            textos[n - 1] = r.Text(columna);
            ++colocados;
            // Reading ends at the highest stage, so later rows are not checked.
            if (n == NumEstados)
                break;
        }
        // Finds gaps: with three stages and rows 01 and 03, the loop ends at 3 and stage 2 is
        // missing.
        for (bool v : visto)
            if (!v)
                return {};
    } catch (const ErrorBD &) {
        return {};
    }
    return textos;
}
