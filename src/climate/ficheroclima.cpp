/*
 * Reads and writes the text file that carries one station-year of daily climate values. Reading
 * decodes the whole text, takes it apart item by item with LectorItems and checks it in file
 * order: tag, station, column list, days. The caller's structure is filled only when all of that
 * holds. Writing goes in two steps, EscribeCabeceraVCL first and EscribeDiasVCL after it, and both
 * need the same list of types, because a value is known only by its position in the line.
 */
#include "ficheroclima.h"

#include "core/basesdatos.h"
#include "core/calendario.h"
#include "core/clima.h"
#include "core/numeros.h"

#include "platform/archivoentero.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/recordset.h"
#include "platform/textoajeno.h"
#include "platform/windows1252.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <utility>

namespace {

// The reader wants this tag exactly, but of the version only the leading "ver".
const QString kEtiqueta = QStringLiteral("PARVELCLIMA");
const QString kVersion = QStringLiteral("ver2.0");
// More value columns than DATOS could hold is no climate file.
constexpr int kMaxColumnas = 200;

// Items of the file one after another, wherever the line breaks stand.
class LectorItems
{
public:
    explicit LectorItems(QString texto) : m_t(std::move(texto)) {}

    // Trailing blanks and empty lines count as the end, so they do not start another day.
    bool Fin()
    {
        saltaBlancos();
        return m_p >= m_t.size();
    }

    // The next item; false at the end of the file or on an open quote.
    bool Item(QString &item, bool &entreComillas)
    {
        saltaBlancos();
        if (m_p >= m_t.size())
            return false;
        entreComillas = m_t[m_p] == QLatin1Char('"');
        if (entreComillas) {
            // Tries each quote in turn until one closes the item. In "La "Vega" alta", the quotes
            // around Vega are followed by a letter and a blank, so they stay in the text; the last
            // one, before the comma, ends it.
            qsizetype q = m_p + 1;
            for (;; ++q) {
                q = m_t.indexOf(QLatin1Char('"'), q);
                if (q < 0)
                    return false;
                if (q + 1 >= m_t.size() || esFinItem(m_t[q + 1]))
                    break;
            }
            item = m_t.mid(m_p + 1, q - m_p - 1);
            m_p = q + 1;
        } else {
            qsizetype q = m_p;
            // A bare item may come out empty, as between two commas; Entero and Real then refuse
            // it.
            while (q < m_t.size() && !esFinItem(m_t[q]))
                ++q;
            item = m_t.mid(m_p, q - m_p).trimmed();
            m_p = q;
        }
        consumeSeparador();
        return true;
    }

    // Takes the item with or without quotes, so a text that lost them when the file was saved
    // again still reads.
    bool Texto(QString &item)
    {
        bool comillas = false;
        return Item(item, comillas);
    }

    // A number between quotes is refused, which keeps a text from being taken for a count or a
    // day.
    bool Entero(int &valor)
    {
        QString item;
        bool comillas = false;
        if (!Item(item, comillas) || comillas)
            return false;
        bool ok = false;
        valor = item.toInt(&ok);
        return ok;
    }

    bool Real(double &valor)
    {
        QString item;
        bool comillas = false;
        if (!Item(item, comillas) || comillas || item.isEmpty())
            return false;
        for (QChar c : item)
            if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+')
                  || c == QLatin1Char('e') || c == QLatin1Char('E')))
                return false;
        bool ok = false;
        valor = item.toDouble(&ok);
        return ok && std::isfinite(valor);
    }

    // The line (from 1) of the next item.
    int Linea()
    {
        // Moves to the next item first, so that empty lines before it are counted. Counting
        // resumes where the last call stopped, so the text is gone over once however many days ask
        // for their line.
        saltaBlancos();
        for (; m_contado < m_p && m_contado < m_t.size(); ++m_contado)
            if (m_t[m_contado] == QLatin1Char('\n'))
                ++m_linea;
        return m_linea;
    }

    // The rest of the current line, its line end consumed; false at the end
    // of the file.
    bool SaltaLinea()
    {
        // Works on raw characters, so quotes and commas in the skipped line do not matter.
        if (m_p >= m_t.size())
            return false;
        while (m_p < m_t.size() && m_t[m_p] != QLatin1Char('\r') && m_t[m_p] != QLatin1Char('\n'))
            ++m_p;
        consumeFinLinea();
        return true;
    }

private:
    static bool esFinItem(QChar c)
    {
        return c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    }
    void saltaBlancos()
    {
        while (m_p < m_t.size() && (m_t[m_p] == QLatin1Char(' ') || m_t[m_p] == QLatin1Char('\t')
                                    || m_t[m_p] == QLatin1Char('\r') || m_t[m_p] == QLatin1Char('\n')))
            ++m_p;
    }
    // CR LF, a lone CR and a lone LF each count as one line end.
    void consumeFinLinea()
    {
        if (m_p < m_t.size() && m_t[m_p] == QLatin1Char('\r'))
            ++m_p;
        if (m_p < m_t.size() && m_t[m_p] == QLatin1Char('\n'))
            ++m_p;
    }
    // The comma or the line end that closes an item.
    void consumeSeparador()
    {
        // Takes one separator at most: a second comma is left to mark an empty item.
        while (m_p < m_t.size() && (m_t[m_p] == QLatin1Char(' ') || m_t[m_p] == QLatin1Char('\t')))
            ++m_p;
        if (m_p < m_t.size() && m_t[m_p] == QLatin1Char(','))
            ++m_p;
        else
            consumeFinLinea();
    }

    QString m_t;
    qsizetype m_p = 0;
    qsizetype m_contado = 0;
    int m_linea = 1;
};

// Lets through letters, digits and "_" up to 64 characters, so a column name holds no blank, quote
// or punctuation.
bool esNombreColumna(const QString &c)
{
    if (c.isEmpty() || c.size() > 64)
        return false;
    for (QChar ch : c)
        if (!(ch.isLetterOrNumber() || ch == QLatin1Char('_')))
            return false;
    return true;
}

QByteArray linea(const QString &texto)
{
    return Windows1252::Codifica(texto) + "\r\n";
}

// Quotes inside the text are not doubled; LectorItems::Item tells them from the closing one by the
// character that follows.
QString entreComillas(const QString &texto)
{
    return QLatin1Char('"') + texto + QLatin1Char('"');
}

bool guarda(const QString &ruta, const QByteArray &contenido, QString &error)
{
    return GuardaArchivoEntero(ruta, contenido, error);
}

} // namespace

// The order of this list becomes the order of the columns in the file.
QList<TipoDatoClima> TiposDatosClima()
{
    QList<TipoDatoClima> tipos;
    try {
        Recordset rs = Globales::BDCmn.AbreStatic(QStringLiteral("SELECT * FROM X_CLIMA ORDER BY NORDEN"));
        for (; !rs.Eof(); rs.MoveNext())
            tipos.append({rs.Text(QStringLiteral("CodDato")), rs.Text(QStringLiteral("DesDato"))});
    } catch (const ErrorBD &) {
        AnotaFallo();
        // A failure halfway drops the rows already read, so the caller gets the whole list or
        // none.
        tipos.clear();
    }
    return tipos;
}

LecturaVCL LeeFicheroVCL(const QByteArray &bytes, FicheroVCL &fichero, QString &error)
{
    // Cleared at once and assigned only at the end from the local f, so after a failure the caller
    // holds an empty file, not half of one.
    fichero = FicheroVCL();
    if (bytes.size() > kMaxBytesVCL) {
        error = QStringLiteral("El fichero es más grande de lo que puede ser el de una estación-año");
        return LecturaVCL::Danada;
    }
    QString texto;
    if (!TextoAjeno::Lee(bytes, texto, error))
        return LecturaVCL::Danada;
    // A spreadsheet that saves the file again fills every line with empty
    // items up to its widest one; no item of the file is empty at a line's
    // end (a text item stands between quotes).
    static const QRegularExpression relleno(QStringLiteral("[ \\t]*(?:,[ \\t]*)+$"),
                                            QRegularExpression::MultilineOption);
    // CR LF becomes LF first because "$" matches only before a line feed. The filling must go
    // before reading: with "12,,," as the count line, Entero would take one comma and SaltaLinea
    // would then skip the other two instead of the description.
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(relleno, QString());
    LectorItems l(texto);
    int dia = 0, mes = 0, anio = 0;
    QString etiqueta, version;
    // The items are read in the order of the conditions, so these cannot be rearranged. The three
    // date numbers only have to be integers; their values are not used.
    if (!l.Entero(dia) || !l.Entero(mes) || !l.Entero(anio) || !l.Texto(etiqueta) || !l.Texto(version)
        || etiqueta != kEtiqueta || !version.startsWith(QLatin1String("ver")))
        return LecturaVCL::NoEsClima;

    FicheroVCL f;
    int anioEstacion = 0, n = 0;
    if (!l.Texto(f.CodProvincia) || !l.Texto(f.NomProvincia) || !l.Texto(f.NomEstacion) || !l.Texto(f.CodEstacion)
        || !l.Entero(anioEstacion)) {
        error = QStringLiteral("La cabecera de la estación está incompleta o no es válida");
        return LecturaVCL::Danada;
    }
    // Cut, it would add the days to another station of the same first ten
    // characters.
    if (f.CodEstacion.size() > 10) {
        error = QStringLiteral("El código de la estación (%1) tiene más de 10 caracteres").arg(f.CodEstacion);
        return LecturaVCL::Danada;
    }
    if (f.CodEstacion.trimmed().isEmpty()) {
        error = QStringLiteral("El fichero no indica el código de la estación");
        return LecturaVCL::Danada;
    }
    // Checked before the conversion to short, which holds this range.
    if (anioEstacion < 1 || anioEstacion > 9999) {
        error = QStringLiteral("El año de la estación no es válido");
        return LecturaVCL::Danada;
    }
    f.Anio = short(anioEstacion);
    // A province code of one digit is one a spreadsheet read as a number
    // and saved without its zero ("04" as 4).
    if (f.CodProvincia.size() == 1 && f.CodProvincia[0].isDigit())
        f.CodProvincia.prepend(QLatin1Char('0'));
    if (!l.Entero(n) || n < 1 || n > kMaxColumnas) {
        error = QStringLiteral("El número de tipos de datos no es válido");
        return LecturaVCL::Danada;
    }
    // Each type takes two lines: its description, skipped unread, and its column name, which must
    // be bare.
    for (int i = 0; i < n; ++i) {
        QString columna;
        bool comillas = false;
        if (!l.SaltaLinea() || !l.Item(columna, comillas) || comillas || !esNombreColumna(columna)) {
            error = QStringLiteral("La lista de tipos de datos está incompleta o no es válida");
            return LecturaVCL::Danada;
        }
        f.Columnas.append(columna);
    }
    // Day 366 is accepted in 2024 and refused in 2023. The list below has one place more, so a day
    // is its own index and place 0 stays unused.
    const int ultimo = 365 + EsBisiesto(f.Anio);
    // The line where each day was read; a station-year holds each day once.
    QList<int> lineaDia(ultimo + 1, 0);
    while (!l.Fin()) {
        DiaVCL d;
        int diaJul = 0;
        // Asked for before Entero, which moves past the day and perhaps its line end.
        const int lineaActual = l.Linea();
        if (!l.Entero(diaJul) || diaJul < 1 || diaJul > ultimo) {
            error = QStringLiteral("Día no válido tras el día %1").arg(f.Dias.isEmpty() ? 0 : f.Dias.last().DiaJul);
            return LecturaVCL::Danada;
        }
        if (lineaDia[diaJul] != 0) {
            error = QStringLiteral("La línea %1 repite el día %2 de la línea %3")
                        .arg(lineaActual)
                        .arg(diaJul)
                        .arg(lineaDia[diaJul]);
            return LecturaVCL::Danada;
        }
        lineaDia[diaJul] = lineaActual;
        d.DiaJul = short(diaJul);
        // A day ends after n values, not at a line end, so its values may run over several lines.
        for (int i = 0; i < n; ++i) {
            double v = 0;
            if (!l.Real(v)) {
                error = QStringLiteral("Faltan datos o no son números en el día %1").arg(diaJul);
                return LecturaVCL::Danada;
            }
            // -99 has an exact double, so "-99" and "-99.0" both compare equal and become missing.
            d.Valores.append(v == -99.0 ? std::nullopt : std::optional<double>(v));
        }
        f.Dias.append(std::move(d));
    }
    fichero = std::move(f);
    return LecturaVCL::Correcta;
}

// The failures found here clear fichero too, as the overload on bytes does.
LecturaVCL LeeFicheroVCL(const QString &ruta, FicheroVCL &fichero, QString &error)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        fichero = FicheroVCL();
        error = QStringLiteral("No se ha podido leer el fichero: ") + f.errorString();
        return LecturaVCL::Danada;
    }
    // Refused before it is read, so a huge file does not fill the memory.
    if (f.size() > kMaxBytesVCL) {
        fichero = FicheroVCL();
        error = QStringLiteral("El fichero es más grande de lo que puede ser el de una estación-año");
        return LecturaVCL::Danada;
    }
    return LeeFicheroVCL(f.readAll(), fichero, error);
}

QString NombreFicheroVCL(const QString &CodEstacion, short Anio)
{
    // Code "A/1" and year 2003 give "A_12003.VCL": nothing separates the code from the year.
    QString nombre = CodEstacion;
    for (QChar &c : nombre)
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    if (nombre == QLatin1String(".") || nombre == QLatin1String(".."))
        nombre = QStringLiteral("_");
    return nombre + QString::number(Anio) + QStringLiteral(".VCL");
}

QString TextoValorVCL(const std::optional<double> &valor)
{
    if (!valor)
        return QStringLiteral("-99");
    // The point is passed explicitly because a decimal comma would split the value into two items.
    return TextoNumero(Redondea(float(*valor), 2, 0), QStringLiteral("."));
}

bool EscribeCabeceraVCL(const QString &ruta, const QList<TipoDatoClima> &Tipos, const QString &CodEstacion,
                        const QString &NomEstacion, const QString &CodProvincia, const QString &NomProvincia,
                        short Anio, QString &error)
{
    const QDate hoy = QDate::currentDate();
    QByteArray c;
    c += linea(QStringLiteral("%1,%2,%3,").arg(hoy.day()).arg(hoy.month()).arg(hoy.year()) + entreComillas(kEtiqueta)
               + QLatin1Char(',') + entreComillas(kVersion));
    c += linea(QStringList{entreComillas(CodProvincia), entreComillas(NomProvincia), entreComillas(NomEstacion),
                           entreComillas(CodEstacion), QString::number(Anio)}
                   .join(QLatin1Char(',')));
    c += linea(QString::number(Tipos.size()));
    // The description goes in quotes and the code bare, the form LeeFicheroVCL asks for.
    for (const TipoDatoClima &t : Tipos) {
        c += linea(entreComillas(t.Descripcion));
        c += linea(t.Codigo);
    }
    return guarda(ruta, c, error);
}

// Meant to run once after each EscribeCabeceraVCL: a second run would add the same days again, and
// LeeFicheroVCL refuses a repeated day.
short EscribeDiasVCL(const QString &ruta, const QList<TipoDatoClima> &Tipos, BDatos &BD, const QString &CodEstacion,
                     short Anio, QString &error)
{
    BDatos &bd = BDTablasClima(BD);
    Recordset rs = bd.AbreStatic(QStringLiteral("SELECT * FROM DATOS WHERE CODESTAC = ? AND ANIO = ? ORDER BY DIAJUL"),
                                 {CodEstacion, int(Anio)});
    // Leaves before the file is opened, so the header stays as written.
    if (rs.Eof()) {
        Mensajes::MsgBox(QStringLiteral("Error al abrir Tabla datos dia"), Mensajes::vbExclamation);
        return 0;
    }
    // A type DATOS lacks is written as missing.
    QList<int> indices;
    // Every type keeps its place, found or not, so the values stay in line with the header's
    // columns.
    for (const TipoDatoClima &t : Tipos)
        indices.append(rs.FieldIndex(t.Codigo));
    QFile previo(ruta);
    if (!previo.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("No se ha podido leer el fichero ") + ruta + QStringLiteral(": ") + previo.errorString();
        return -1;
    }
    // The header is read back, the days are added in memory and the whole is saved again, rather
    // than appending to the file on disk.
    QByteArray c = previo.readAll();
    previo.close();
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList items{QString::number(rs.Field(QStringLiteral("DIAJUL")).toInt())};
        for (int i : indices) {
            // A column DATOS lacks and a null field both end as -99.
            const QVariant v = i >= 0 ? rs.Field(i) : QVariant();
            items << TextoValorVCL(v.isNull() ? std::nullopt : std::optional<double>(v.toDouble()));
        }
        c += linea(items.join(QLatin1Char(',')));
    }
    return guarda(ruta, c, error) ? 1 : -1;
}
