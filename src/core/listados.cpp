#include "listados.h"

#include "lienzo.h"
#include "platform/archivoentero.h"
#include "platform/carpetaprograma.h"
#include "platform/escritorio.h"
#include "platform/librocalculo.h"
#include "platform/mensajes.h"
#include "platform/windows1252.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMargenIzquierdo = 300;  // twips
constexpr double kAnchoMinimo = 90;       // twips: narrower columns are not printed
const QString kSangria = QStringLiteral("          ");  // 10 spaces

void regla(Lienzo &imp)
{
    imp.Linea(imp.CurrentX(), imp.CurrentY(), imp.ScaleWidth(), imp.CurrentY());
}

// A sub-item as the number Excel receives: the system's number format, three
// decimals rounded half upwards. Codes stay text: leading zeros ("007") or
// more digits than a number keeps whole.
bool numeroParaExcel(const QString &texto, double &valor)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    // Lists show numbers in plain form: "1e3" or "1,5E+3" is a code.
    for (QChar c : t)
        if (c.isLetter())
            return false;
    int digitos = 0;
    for (QChar c : t)
        if (c.isDigit())
            ++digitos;
    if (digitos > 15)
        return false;
    const QString sinSigno = (t.startsWith(u'-') || t.startsWith(u'+')) ? t.mid(1) : t;
    if (sinSigno.size() > 1 && sinSigno[0] == u'0' && sinSigno[1].isDigit())
        return false;
    // Group separators are read as the original system read them ("1.234"
    // is 1234 under a Spanish format), where they group: whole groups of
    // three digits before the decimal separator. A point that groups nothing
    // is the decimal point the list shows ("12.5").
    const QLocale local;
    QString limpio = sinSigno;
    const QString decimal = local.decimalPoint();
    const QString grupo = local.groupSeparator();
    if (!grupo.isEmpty() && grupo != decimal && limpio.contains(grupo)) {
        const qsizetype coma = limpio.indexOf(decimal);
        const QString entero = coma >= 0 ? limpio.left(coma) : limpio;
        const QString resto = coma >= 0 ? limpio.mid(coma) : QString();
        const QStringList grupos = entero.split(grupo);
        bool agrupado = !resto.contains(grupo) && !grupos.first().isEmpty() && grupos.first().size() <= 3;
        for (qsizetype i = 1; agrupado && i < grupos.size(); ++i)
            agrupado = grupos[i].size() == 3;
        if (agrupado)
            limpio = grupos.join(QString()) + resto;
        else if (coma < 0 && grupo == QLatin1String(".") && grupos.size() == 2)
            limpio = grupos.join(decimal);
        else
            return false;
    }
    if (t.startsWith(u'-'))
        limpio.prepend(u'-');
    bool ok = false;
    const double v = local.toDouble(limpio, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    valor = std::floor((v + 0.0005) * 1000.0) / 1000.0;
    return true;
}

// A date as lists show it, "dd/mm/yyyy" or "dd/mm/yyyy hh:mm[:ss]", as the
// date Excel makes of it; days before 1900 stay text, as there.
bool fechaParaExcel(const QString &texto, QDateTime &momento, bool &conHora)
{
    static const QRegularExpression forma(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})(?: (\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch())
        return false;
    const QDate dia(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    conHora = m.lastCapturedIndex() >= 4;
    const QTime hora = conHora ? QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()) : QTime(0, 0);
    if (!dia.isValid() || dia.year() < 1900 || !hora.isValid())
        return false;
    momento = QDateTime(dia, hora);
    return true;
}

QString rutaLibroTemporal(QString &error)
{
    QTemporaryFile f(QDir::temp().filePath(QStringLiteral("Parvel_lista_XXXXXX.xlsx")));
    f.setAutoRemove(false);
    if (!f.open()) {
        error = QStringLiteral("No se puede crear el libro en la carpeta temporal: ") + f.errorString();
        return QString();
    }
    const QString ruta = f.fileName();
    f.close();
    return ruta;
}

QString listadoAExcel(const Listado &lista, bool comoTexto)
{
    QString error;
    const QString ruta = rutaLibroTemporal(error);
    if (ruta.isEmpty() || !EscribeLibroXlsx(ruta, FilasListado(lista), comoTexto, error)) {
        if (!ruta.isEmpty())
            QFile::remove(ruta);
        Mensajes::MsgBox(error, Mensajes::vbCritical);
        return QString();
    }
    Escritorio::AbreArchivo(ruta);
    return ruta;
}

} // namespace

QString RecortaAAncho(Lienzo &Impresora, const QString &texto, int ancho)
{
    for (qsizetype n = texto.size(); n >= 1; --n) {
        const QString principio = texto.left(n);
        if (Impresora.TextWidth(principio) <= ancho)
            return principio;
    }
    return QString();
}

void ImprimeListado(Lienzo &imp, const Listado &Lista, const QString &Titulo,
                    const QString &Subtitulo, const QString &Pie)
{
    const QList<Listado::Columna> &cols = Lista.columnas;
    imp.SetScaleMode(Lienzo::Twips);

    for (int i = 0; i < 3; ++i)
        imp.Imprime(QString());
    for (const QString &t : {Titulo, Subtitulo}) {
        if (t.isEmpty())
            continue;
        imp.Imprime(kSangria + t);
        imp.Imprime(QString());
    }
    regla(imp);

    imp.SetCurrentX(kMargenIzquierdo);
    double posicion = kMargenIzquierdo;
    for (const Listado::Columna &c : cols) {
        if (c.ancho <= kAnchoMinimo)
            continue;
        imp.Imprime(RecortaAAncho(imp, c.titulo, int(std::lround(c.ancho))), false);
        posicion += c.ancho;
        imp.SetCurrentX(posicion);
    }
    imp.Imprime(QString());
    regla(imp);
    imp.Imprime(QString());

    for (const QStringList &fila : Lista.filas) {
        if (cols.isEmpty())
            break;
        imp.SetCurrentX(kMargenIzquierdo);
        const Listado::Columna &primera = cols.first();
        imp.Imprime(RecortaAAncho(imp, fila.value(0), int(std::lround(primera.ancho))), false);
        posicion = kMargenIzquierdo + primera.ancho;
        for (qsizetype k = 1; k < cols.size(); ++k) {
            const Listado::Columna &c = cols[k];
            if (c.ancho <= kAnchoMinimo)
                continue;
            imp.SetCurrentX(posicion);
            imp.Imprime(RecortaAAncho(imp, fila.value(k).trimmed(), int(std::lround(c.ancho))), false);
            posicion += c.ancho;
        }
        imp.Imprime(QString());
    }

    imp.Imprime(QString());
    regla(imp);
    imp.Imprime(QString());
    imp.Imprime(kSangria + Pie);
    if (!imp.FinDocumento())
        throw ErrorDestinoImpresion();
}

QList<QStringList> FilasListado(const Listado &Lista)
{
    QStringList titulos;
    for (const Listado::Columna &c : Lista.columnas)
        titulos.append(c.titulo);
    QList<QStringList> filas{titulos};
    for (const QStringList &fila : Lista.filas) {
        QStringList completa = fila.mid(0, Lista.columnas.size());
        while (completa.size() < Lista.columnas.size())
            completa.append(QString());
        filas.append(completa);
    }
    return filas;
}

namespace {

// The columns whose values become numbers: those where every value that
// holds a digit reads as a number or a date. A column that holds a code
// ("0012", "41-001", "12 kg") is a column of texts, and so is every value
// in it, even one that alone would read as a number.
QList<bool> columnasNumericas(const QList<QStringList> &filas)
{
    QList<bool> r;
    for (qsizetype f = 1; f < filas.size(); ++f) {
        const QStringList &fila = filas[f];
        if (r.size() < fila.size())
            r.resize(fila.size(), true);
        for (qsizetype c = 0; c < fila.size(); ++c) {
            const QString &t = fila[c];
            double valor = 0;
            QDateTime momento;
            bool conHora = false;
            if (r[c] && std::any_of(t.begin(), t.end(), [](QChar x) { return x.isDigit(); })
                && !numeroParaExcel(t, valor) && !fechaParaExcel(t, momento, conHora))
                r[c] = false;
        }
    }
    return r;
}

} // namespace

bool EscribeLibroXlsx(const QString &ruta, const QList<QStringList> &filas, bool comoTexto,
                      QString &error)
{
    const QList<bool> numericas = columnasNumericas(filas);
    LibroCalculo libro(ruta);
    libro.NuevaHoja();
    for (qsizetype r = 0; r < filas.size(); ++r) {
        const QStringList &fila = filas[r];
        for (qsizetype c = 0; c < fila.size(); ++c) {
            const QString &texto = fila[c];
            if (texto.isEmpty())
                continue;
            double valor = 0;
            QDateTime momento;
            bool conHora = false;
            bool escrita = false;
            if (!comoTexto && r > 0 && fechaParaExcel(texto, momento, conHora))
                escrita = libro.Fecha(int(r), int(c), momento, conHora);
            else if (!comoTexto && r > 0 && c > 0 && numericas.value(c) && numeroParaExcel(texto, valor))
                escrita = libro.Numero(int(r), int(c), valor);
            else
                escrita = libro.Texto(int(r), int(c), texto);
            if (!escrita)
                return libro.Cierra(error);
        }
    }
    return libro.Cierra(error);
}

QString ListadoAExcel(const Listado &Lista)
{
    return listadoAExcel(Lista, false);
}

QString ListadoAExcelTexto(const Listado &Lista)
{
    return listadoAExcel(Lista, true);
}

namespace {

// A value that a spreadsheet would run as a formula: it begins with "=",
// "+", "-" or "@" (or a tab or carriage return before one) and is neither
// a plain signed number such as "-3,5" nor the sign alone.
bool pareceFormula(const QString &campo)
{
    if (campo.isEmpty())
        return false;
    const QChar c = campo.front();
    if (c == u'=' || c == u'@' || c == u'\t' || c == u'\r')
        return true;
    if ((c != u'+' && c != u'-') || campo.size() == 1)
        return false;
    static const QRegularExpression numero(QStringLiteral("^[-+]\\d[\\d.,]*$"));
    return !numero.match(campo).hasMatch();
}

} // namespace

QString LineaCsv(const QStringList &campos)
{
    QString linea;
    for (const QString &leido : campos) {
        // Such a value goes with an apostrophe in front: a spreadsheet shows
        // it as text.
        const QString campo = pareceFormula(leido) ? QStringLiteral("'") + leido : leido;
        if (campo.contains(u';') || campo.contains(u'"') || campo.contains(u'\r') || campo.contains(u'\n')) {
            QString c = campo;
            c.replace(QLatin1String("\""), QLatin1String("\"\""));
            linea += u'"' + c + u'"';
        } else {
            linea += campo;
        }
        linea += u';';
    }
    return linea;
}

QString ListadoACsv(const Listado &Lista, const QString &Nombre)
{
    const QString ruta = CarpetaPrograma::Archivo(Nombre + QStringLiteral(".csv"));
    if (ruta.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Nombre de fichero no válido: ") + Nombre, Mensajes::vbCritical);
        return QString();
    }
    return ListadoACsvEn(Lista, ruta);
}

QString ListadoACsvEn(const Listado &Lista, const QString &ruta)
{
    QString lineas;
    for (const QStringList &fila : FilasListado(Lista))
        lineas += LineaCsv(fila) + QStringLiteral("\r\n");
    // A character the code page lacks (the minus sign "−", "≤") would be
    // lost: such a text goes whole in UTF-8 with its mark, which
    // spreadsheets read as such.
    const bool en1252 = std::all_of(lineas.begin(), lineas.end(), [](QChar c) { return Windows1252::Byte(c) >= 0; });
    const QByteArray texto = en1252 ? Windows1252::Codifica(lineas) : QByteArray("\xEF\xBB\xBF") + lineas.toUtf8();
    QString error;
    if (GuardaArchivoEntero(ruta, texto, error))
        return ruta;
    Mensajes::MsgBox(error, Mensajes::vbCritical);
    return QString();
}
