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
            entreComillas = true;
        } else {
            campo += c;
        }
        inicio = false;
    }
    campos << campo;
    if (cerrado)
        *cerrado = !entreComillas;
    return campos;
}
