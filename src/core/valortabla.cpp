/*
 * Turns single database values into display text. The name lookups pass fixed table and column
 * names of BDCmn to LeeValorTabla, which binds the keys as parameters and formats the result
 * through TextoValor. Database errors end as an empty text in the lookups, so a caller cannot tell
 * a failure from a missing row or a Null. FormateaNumeroAlineado stands apart: it works on number
 * text already formatted with SepDecimal.
 */
#include "valortabla.h"

#include "basesdatos.h"
#include "constantes.h"
#include "numeros.h"

#include <QDateTime>

#include <stdexcept>

QString TextoValor(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return TextoNumero(valor.toDouble());
    case QMetaType::QDateTime: {
        const QDateTime f = valor.toDateTime();
        // Midnight stands for "no time given", so a stored 05/03/2020 00:00:00 shows as
        // 05/03/2020.
        return f.time() == QTime(0, 0) ? f.toString(QStringLiteral("dd/MM/yyyy"))
                                       : f.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return valor.toString();
    }
}

QString LeeValorTabla(BDatos &BD, const QString &Tabla, const QString &CampoClave1,
                      const QString &ValorClave1, const QString &CampoClave2,
                      const QString &ValorClave2Texto, short ValorClave2Num,
                      const QString &CampoResultado)
{
    try {
        // The names are matched against the table's columns and the values
        // go in as parameters.
        QStringList claves{CampoClave1};
        QVariantList valores{ValorClave1};
        if (!CampoClave2.isEmpty()) {
            claves << CampoClave2;
            // The type of the second key follows from the text: "03" is compared as text, while an
            // empty text makes the number the key.
            valores << (ValorClave2Texto.isEmpty() ? QVariant(int(ValorClave2Num)) : QVariant(ValorClave2Texto));
        }
        QVariant valor;
        BD.ValorDeTabla(Tabla, claves, valores, CampoResultado, valor);
        return TextoValor(valor);
    } catch (const std::exception &) {
        return QString();
    }
}

QString NombreProvincia(const QString &CodProvincia)
{
    return LeeValorTabla(Globales::BDCmn, QStringLiteral("B_PROVINCIAS"), QStringLiteral("CODPROVINCIA"), CodProvincia,
                         QString(), QString(), 0, QStringLiteral("DESCPROVINCIA"));
}

QString NombreTermino(const QString &CodProvincia, const QString &CodTermino)
{
    return LeeValorTabla(Globales::BDCmn, QStringLiteral("B_TERMINOS"), QStringLiteral("CODTERMINO"), CodTermino,
                         QStringLiteral("CODPROVINCIA"), CodProvincia, 0, QStringLiteral("DESCTERMINO"));
}

QString NombreComarca(const QString &CodProvincia, const QString &CodTermino)
{
    const QString comarca = LeeValorTabla(Globales::BDCmn, QStringLiteral("B_TERMINOS"), QStringLiteral("CODPROVINCIA"),
                                          CodProvincia, QStringLiteral("CODTERMINO"), CodTermino, 0,
                                          QStringLiteral("CODCOMARCAPAC"));
    // Without a district code the second query would run with an empty text key, which
    // LeeValorTabla replaces by the number 0.
    if (comarca.isEmpty())
        return QString();
    return LeeValorTabla(Globales::BDCmn, QStringLiteral("B_COMARCAS"), QStringLiteral("CODPROVINCIA"), CodProvincia,
                         QStringLiteral("CODCOMARCAPAC"), comarca, 0, QStringLiteral("DESCCOMARCA"));
}

QString NombreTipoAgenda(short Orden)
{
    try {
        QVariant valor;
        Globales::BDCmn.UltimoValor(QStringLiteral("SELECT DESCTIPO FROM X_AGENDAcmn WHERE NORDEN = ?"), {int(Orden)},
                                    valor);
        return TextoValor(valor);
    } catch (const std::exception &) {
        return QString();
    }
}

QString FormateaNumeroAlineado(const QString &Numero, short Ancho)
{
    if (Numero.isEmpty() || Numero == QLatin1String("-1"))
        return QString();
    QString t = Numero.trimmed();
    // Position just after the separator, or 0 when there is none.
    const qsizetype p = t.indexOf(Globales::SepDecimal) + 1;
    qsizetype n;
    if (p > 0) {
        // The added zero completes a single decimal and the cut drops the rest: "12,5" gives
        // "12,50" and "12,3456" gives "12,34".
        t = (t + QLatin1Char('0')).left(p + 2);
        n = p - 1;
    } else {
        n = t.size();
    }
    // Each character before the separator takes two places of Ancho; the decimals take none. With
    // Ancho 10, "12,50" gets 10 - 2 × 2 = 6 blanks. A minus sign counts as a digit here.
    const qsizetype blancos = qsizetype(Ancho) - 2 * n;
    if (blancos < 0)
        throw std::invalid_argument("FormateaNumeroAlineado: ancho insuficiente");
    return QString(blancos, QLatin1Char(' ')) + t;
}
