#include "climate/ficherotermo.h"

#include "core/constantes.h"
#include "platform/camposcsv.h"
#include "platform/librolectura.h"
#include "platform/textoajeno.h"

#include <QDate>
#include <QFile>
#include <QSet>

#include <algorithm>


namespace {

// The lines of a text as the platform's line input reads them: each ends at
// a CR or a CR LF; the text after the last line end is a last line when not
// empty. A text without any CR was saved with Unix line ends (a spreadsheet
// on Linux writes them): there a LF ends the line.
QStringList lineas(const QString &texto)
{
    QStringList r;
    QString actual;
    const QChar fin = texto.contains(QLatin1Char('\r')) ? QLatin1Char('\r') : QLatin1Char('\n');
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == fin) {
            r << actual;
            actual.clear();
            if (fin == QLatin1Char('\r') && i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            actual += c;
        }
    }
    if (!actual.isEmpty())
        r << actual;
    return r;
}

// False for a file that cannot be opened or whose encoding cannot be read
// (motivo then says which).
bool leeLineas(const QString &ruta, QStringList &r, QString &motivo)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString texto;
    if (!TextoAjeno::Lee(f.readAll(), texto, motivo))
        return false;
    r = lineas(texto);
    return true;
}

// The fields of a line: separated by tabs, a field between double quotes
// as a spreadsheet writes a text cell.
QStringList campos(const QString &linea)
{
    return CamposCsv(linea, QLatin1Char('\t'));
}

bool cabeceraTexto(const QStringList &l)
{
    return l.size() >= 2 && campos(l.at(0)).at(0).left(4).toUpper() == QLatin1String("PLOT")
           && campos(l.at(1)).at(0).startsWith(QLatin1Char('#'));
}

// Empty, or a spreadsheet's empty row: tabs with no reading between them.
bool lineaVacia(const QStringList &campos)
{
    return std::all_of(campos.begin(), campos.begin() + std::min<qsizetype>(campos.size(), 5),
                       [](const QString &c) { return c.trimmed().isEmpty(); });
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

// The cell's text on the workbook's first sheet (rows and columns from 0).
QString celda(const LibroLectura &l, int fila, int columna)
{
    return l.Texto(1, fila + 1, columna + 1);
}

bool cabeceraLibro(const LibroLectura &l)
{
    const QString a1 = celda(l, 0, 0);
    return (a1.left(4).toUpper() == QLatin1String("PLOT") && celda(l, 1, 0).startsWith(QLatin1Char('#')))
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
    QString motivo;
    return EsFicheroTermoTXT(Ruta, motivo);
}

short EsFicheroTermoTXT(const QString &Ruta, QString &Motivo)
{
    QStringList l;
    Motivo.clear();
    return leeLineas(Ruta, l, Motivo) && cabeceraTexto(l) ? 1 : 0;
}

short LeeFicheroTermoTXT(const QString &Ruta, FicheroTermo &Fichero)
{
    QString motivo;
    return LeeFicheroTermoTXT(Ruta, Fichero, motivo);
}

short LeeFicheroTermoTXT(const QString &Ruta, FicheroTermo &Fichero, QString &Motivo)
{
    Motivo.clear();
    Acumulador acumulador(Fichero);
    QStringList l;
    if (!leeLineas(Ruta, l, Motivo))
        return 0;
    if (!cabeceraTexto(l)) {
        Motivo = QStringLiteral("El fichero no empieza con las dos líneas de cabecera de un registrador");
        return 0;
    }
    for (qsizetype i = 2; i < l.size(); ++i) {
        const QStringList campos = ::campos(l.at(i));
        if (campos.size() < 5 || lineaVacia(campos)) {
            Motivo = lineaVacia(campos)
                         ? QStringLiteral("La línea %1 está vacía").arg(i + 1)
                         : QStringLiteral("La línea %1 no tiene los cinco datos de una lectura (número, fecha, hora, "
                                          "temperatura y humedad) separados por tabuladores")
                               .arg(i + 1);
            return 0;
        }
        if (!acumulador.Anade({campos.at(0), campos.at(1), campos.at(2), campos.at(3), campos.at(4)}, Motivo))
            return 0;
    }
    return 1;
}

short EsFicheroTermoXLS(const QString &Ruta)
{
    const auto l = LibroLectura::Abre(Ruta);
    return l && cabeceraLibro(*l) ? 1 : 0;
}

bool LeeFicheroTermoXLS(const QString &Ruta, FicheroTermo &Fichero, QString &Error)
{
    Acumulador acumulador(Fichero);
    Fichero.ComaDecimal = true;
    const auto libro = LibroLectura::Abre(Ruta);
    if (!libro || !cabeceraLibro(*libro)) {
        Error = QStringLiteral("No se puede leer el libro %1").arg(Ruta);
        return false;
    }
    // A title row that begins with "#" is the only header: the readings
    // start right below it.
    const LibroLectura &h = *libro;
    const int primera = celda(h, 0, 0).startsWith(QLatin1Char('#')) ? 1 : 2;
    for (int f = primera; f < h.UltimaFila(1); ++f) {
        // A formula cell whose value the file does not hold would read empty.
        if (const int c = h.ColumnaSinValor(1, f + 1, 1, 5)) {
            Error = LibroLectura::AvisoFormulaSinValor(f + 1, c);
            return false;
        }
        const LecturaTermo l{celda(h, f, 0), celda(h, f, 1), celda(h, f, 2), celda(h, f, 3), celda(h, f, 4)};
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
    const QString hora = IsoFecha.mid(11);
    return hora.isEmpty() ? LibroLectura::TextoFecha(d.startOfDay())
                          : LibroLectura::TextoFecha(QDateTime(d, QTime::fromString(hora, QStringLiteral("HH:mm:ss"))));
}

QString TextoCeldaNumero(double Valor)
{
    return LibroLectura::TextoNumero(Valor, Globales::SepDecimal);
}
