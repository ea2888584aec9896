/*
 * Splits delimited text in two passes. RegistrosCsv cuts the whole text into records with their
 * quotes left in, and CamposCsv then cuts one record into fields and removes those quotes. The
 * first pass knows no separator, so it takes comma, semicolon and tab alike as the start of a
 * field.
 */
#include "camposcsv.h"

QStringList CamposCsv(QStringView registro, QChar separador, bool *cerrado)
{
    QStringList campos;
    QString campo;
    bool entreComillas = false;
    bool inicio = true;   // at the first character of a field
    for (qsizetype i = 0; i < registro.size(); ++i) {
        const QChar c = registro.at(i);
        if (entreComillas) {
            if (c != QLatin1Char('"')) {
                campo += c;
            } else if (i + 1 < registro.size() && registro.at(i + 1) == QLatin1Char('"')) {
                campo += c;
                ++i;
            } else {
                entreComillas = false;
            }
        } else if (c == separador) {
            campos << campo;
            campo.clear();
            inicio = true;
            continue;
        } else if (c == QLatin1Char('"') && inicio) {
            // A quote opens a quoted field only as its first character; in a"b it is kept as text.
            entreComillas = true;
        } else {
            campo += c;
        }
        inicio = false;
    }
    // The last field has no separator after it, so it is added here, even when empty: "a," gives
    // "a" and "", and an empty record gives one empty field.
    campos << campo;
    if (cerrado)
        *cerrado = !entreComillas;
    return campos;
}

namespace {

bool esSeparador(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('\t');
}

// The length of the line end at i (0 when there is none).
qsizetype finLinea(QStringView t, qsizetype i)
{
    if (t.at(i) == QLatin1Char('\n'))
        return 1;
    if (t.at(i) != QLatin1Char('\r'))
        return 0;
    return i + 1 < t.size() && t.at(i + 1) == QLatin1Char('\n') ? 2 : 1;
}

} // namespace

QStringList RegistrosCsv(QStringView texto, QList<int> *lineas)
{
    QStringList registros;
    if (lineas)
        lineas->clear();
    qsizetype i = 0;
    int linea = 1;
    while (i < texto.size()) {
        const int primera = linea;
        if (lineas)
            lineas->append(primera);
        const qsizetype inicio = i;
        QString registro;
        bool entreComillas = false;
        bool inicioCampo = true;
        bool cerrada = false;      // the last character closed a quoted field
        qsizetype lineaUno = -1;   // where the record's first line ends
        for (; i < texto.size(); ++i) {
            const QChar c = texto.at(i);
            const qsizetype fin = finLinea(texto, i);
            if (fin > 0 && lineaUno < 0)
                lineaUno = i;
            if (fin > 0)
                ++linea;
            if (fin > 0 && !entreComillas) {
                i += fin;
                break;
            }
            if (fin > 0) {
                registro += QLatin1Char('\n');
                // The loop's own ++i takes the last character, so CR LF is passed whole and leaves
                // one LF.
                i += fin - 1;
                continue;
            }
            // A quote right after the closing one is a doubled quote: the
            // field goes on.
            const bool comilla = c == QLatin1Char('"');
            const bool cierra = comilla && entreComillas;
            if (cierra)
                entreComillas = false;
            else if (comilla && (inicioCampo || cerrada))
                entreComillas = true;
            cerrada = cierra;
            // entreComillas is already up to date for c here, so a separator inside quotes starts
            // no field.
            inicioCampo = !entreComillas && esSeparador(c);
            registro += c;
        }
        if (entreComillas && lineaUno >= 0) {
            // Never closed: the record is its first line only.
            registro = texto.mid(inicio, lineaUno - inicio).toString();
            i = lineaUno + finLinea(texto, lineaUno);
            linea = primera + 1;
        }
        registros << registro;
    }
    return registros;
}
