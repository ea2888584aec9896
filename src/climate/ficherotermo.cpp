#include "climate/ficherotermo.h"

#include "core/constantes.h"
#include "platform/windows1252.h"

#include <QDate>
#include <QFile>
#include <QSet>

#include <freexl.h>

#include <cmath>

namespace {

// The lines of a text as the platform's line input reads them: each ends at
// a CR or a CR LF; the text after the last line end is a last line when not
// empty.
QStringList lineas(const QString &texto)
{
    QStringList r;
    QString actual;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\r')) {
            r << actual;
            actual.clear();
            if (i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            actual += c;
        }
    }
    if (!actual.isEmpty())
        r << actual;
    return r;
}

bool leeLineas(const QString &ruta, QStringList &r)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    r = lineas(Windows1252::Decodifica(f.readAll()));
    return true;
}

bool cabeceraTexto(const QStringList &l)
{
    return l.size() >= 2 && l.at(0).left(4).toUpper() == QLatin1String("PLOT") && l.at(1).startsWith(QLatin1Char('#'));
}

// Adds one reading to the file's lists, keeping reading numbers unique and
// dates consecutive. A repeated number adds nothing; a returning date keeps
// its reading. Error says which rule stopped it.
class Acumulador
{
public:
    explicit Acumulador(FicheroTermo &f) : m_f(f)
    {
        m_f = FicheroTermo();
    }
    bool Anade(const LecturaTermo &l, QString &error)
    {
        if (m_numeros.contains(l.Numero)) {
            error = QStringLiteral("El número de lectura %1 está repetido").arg(l.Numero);
            return false;
        }
        m_numeros.insert(l.Numero);
        m_f.Lecturas << l;
        if (m_primera || l.Fecha != m_anterior) {
            if (m_fechas.contains(l.Fecha)) {
                error = QStringLiteral("La fecha %1 de la lectura %2 vuelve tras otra fecha").arg(l.Fecha, l.Numero);
                return false;
            }
            m_fechas.insert(l.Fecha);
            m_f.Fechas << l.Fecha;
            m_anterior = l.Fecha;
            m_primera = false;
        }
        return true;
    }

private:
    FicheroTermo &m_f;
    QSet<QString> m_numeros, m_fechas;
    QString m_anterior;
    bool m_primera = true;
};

// The first sheet of a workbook, through FreeXL.
class HojaXls
{
public:
    explicit HojaXls(const QString &ruta)
    {
        const QByteArray nativa = QFile::encodeName(ruta);
        if (freexl_open(nativa.constData(), &m_libro) != FREEXL_OK) {
            cierra();
            return;
        }
        if (freexl_select_active_worksheet(m_libro, 0) != FREEXL_OK
            || freexl_worksheet_dimensions(m_libro, &m_filas, &m_columnas) != FREEXL_OK)
            cierra();
    }
    ~HojaXls() { cierra(); }
    HojaXls(const HojaXls &) = delete;
    HojaXls &operator=(const HojaXls &) = delete;

    bool Abierta() const { return m_libro != nullptr; }

    // The cell's text (rows and columns from 0); "" outside the sheet.
    QString Celda(unsigned fila, unsigned short columna) const
    {
        if (!m_libro || fila >= m_filas || columna >= m_columnas)
            return QString();
        FreeXL_CellValue v;
        if (freexl_get_cell_value(m_libro, fila, columna, &v) != FREEXL_OK)
            return QString();
        switch (v.type) {
        case FREEXL_CELL_INT:
            return QString::number(v.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return TextoCeldaNumero(v.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            return QString::fromUtf8(v.value.text_value);
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
            return TextoCeldaFecha(QString::fromUtf8(v.value.text_value));
        case FREEXL_CELL_TIME:
            return QString::fromUtf8(v.value.text_value);
        default:
            return QString();
        }
    }
    unsigned Filas() const { return m_filas; }

private:
    void cierra()
    {
        if (m_libro)
            freexl_close(m_libro);
        m_libro = nullptr;
    }
    const void *m_libro = nullptr;
    unsigned m_filas = 0;
    unsigned short m_columnas = 0;
};

bool cabeceraLibro(const HojaXls &h)
{
    const QString a1 = h.Celda(0, 0);
    return (a1.left(4).toUpper() == QLatin1String("PLOT") && h.Celda(1, 0).startsWith(QLatin1Char('#')))
           || a1.startsWith(QLatin1Char('#'));
}

} // namespace

FormaFicheroTermo FormaDeRuta(const QString &Ruta)
{
    const QString fin = Ruta.right(3).toUpper();
    if (fin == QLatin1String("TXT"))
        return FormaFicheroTermo::Texto;
    if (fin == QLatin1String("XLS"))
        return FormaFicheroTermo::Libro;
    return FormaFicheroTermo::Ninguna;
}

short EsFicheroTermoTXT(const QString &Ruta)
{
    QStringList l;
    return leeLineas(Ruta, l) && cabeceraTexto(l) ? 1 : 0;
}

short LeeFicheroTermoTXT(const QString &Ruta, FicheroTermo &Fichero)
{
    Acumulador acumulador(Fichero);
    QStringList l;
    if (!leeLineas(Ruta, l) || !cabeceraTexto(l))
        return 0;
    QString error;
    for (qsizetype i = 2; i < l.size(); ++i) {
        const QStringList campos = l.at(i).split(QLatin1Char('\t'));
        if (campos.size() < 5)
            return 0;
        if (!acumulador.Anade({campos.at(0), campos.at(1), campos.at(2), campos.at(3), campos.at(4)}, error))
            return 0;
    }
    return 1;
}

short EsFicheroTermoXLS(const QString &Ruta)
{
    const HojaXls h(Ruta);
    return h.Abierta() && cabeceraLibro(h) ? 1 : 0;
}

bool LeeFicheroTermoXLS(const QString &Ruta, FicheroTermo &Fichero, QString &Error)
{
    Acumulador acumulador(Fichero);
    Fichero.ComaDecimal = true;
    const HojaXls h(Ruta);
    if (!h.Abierta() || !cabeceraLibro(h)) {
        Error = QStringLiteral("No se puede leer el libro %1").arg(Ruta);
        return false;
    }
    // A title row that begins with "#" is the only header: the readings
    // start right below it.
    const unsigned primera = h.Celda(0, 0).startsWith(QLatin1Char('#')) ? 1 : 2;
    for (unsigned f = primera; f < h.Filas(); ++f) {
        const LecturaTermo l{h.Celda(f, 0), h.Celda(f, 1), h.Celda(f, 2), h.Celda(f, 3), h.Celda(f, 4)};
        if (l.Numero.isEmpty())
            break;
        if (!acumulador.Anade(l, Error))
            return false;
    }
    return true;
}

QString TextoCeldaFecha(const QString &IsoFecha)
{
    const QDate d = QDate::fromString(IsoFecha.left(10), Qt::ISODate);
    if (!d.isValid())
        return IsoFecha;
    QString r = d.toString(QStringLiteral("dd/MM/yyyy"));
    const QString hora = IsoFecha.mid(11);
    if (!hora.isEmpty() && hora != QLatin1String("00:00:00"))
        r += QLatin1Char(' ') + hora;
    return r;
}

QString TextoCeldaNumero(double Valor)
{
    if (!std::isfinite(Valor))
        return QString();
    QString t = QString::number(Valor, 'g', 15);
    if (t.contains(QLatin1Char('e'))) {
        t = QString::number(Valor, 'f', 15);
        while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
            t.chop(1);
    }
    t.replace(QLatin1Char('.'), Globales::SepDecimal);
    return t;
}
