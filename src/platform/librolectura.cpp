#include "librolectura.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QXmlStreamReader>

#include <freexl.h>
#include <unzip.h>

#include <cmath>

namespace {

// Bounds of what the program reads: a workbook's parts are inflated only up
// to these sizes, so a small hostile file cannot claim the memory.
constexpr qint64 kMaxParte = 64LL * 1024 * 1024;
constexpr qint64 kMaxTotal = 192LL * 1024 * 1024;
constexpr qint64 kMaxCeldas = 4'000'000;
constexpr qint64 kMaxEntradas = 10000;
constexpr int kMaxHojas = 1000;
constexpr int kMaxFilaXlsx = 1048576;
constexpr int kMaxColumnaXlsx = 16384;
// The last day a workbook's serial dates reach (31/12/9999).
constexpr double kMaxSerie = 2958466.0;

enum class Forma : quint8 { Numero, Fecha, FechaHora, Hora };

struct Celda
{
    QVariant valor;
    bool soloHora = false;
};

struct Hoja
{
    QString nombre;
    QHash<quint64, Celda> celdas;
    int ultimaFila = 0;
    int ultimaColumna = 0;

    void Pon(int fila, int columna, Celda c)
    {
        celdas.insert(clave(fila, columna), std::move(c));
        ultimaFila = std::max(ultimaFila, fila);
        ultimaColumna = std::max(ultimaColumna, columna);
    }
    static quint64 clave(int fila, int columna) { return (quint64(quint32(fila)) << 32) | quint32(columna); }
};

// Why a workbook is refused.
enum class Fallo { Ninguno, Danado, Grande, Protegido };

QDate diaCero(bool sistema1904) { return sistema1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 31); }

// A serial number of the workbook's date system as a date, a date and time,
// or a time on day 0; the number itself when no date has it.
Celda desdeSerie(double serie, bool sistema1904, Forma forma)
{
    if (forma == Forma::Numero || !(serie >= 0 && serie < kMaxSerie))
        return {serie};
    constexpr qint64 kMsDia = 86400000;
    const qint64 ms = std::llround(serie * double(kMsDia));
    const qint64 dias = ms / kMsDia;
    const QTime hora = QTime::fromMSecsSinceStartOfDay(int(ms % kMsDia));
    QDate fecha;
    if (sistema1904)
        fecha = diaCero(true).addDays(dias);
    else
        // Day 60 is 29/02/1900, which the 1900 system counts though it did
        // not exist; from there on the count is one ahead.
        fecha = dias < 60 ? diaCero(false).addDays(dias) : QDate(1899, 12, 30).addDays(dias);
    switch (forma) {
    case Forma::Fecha:
        return {fecha};
    case Forma::Hora:
        return {QDateTime(fecha, hora), true};
    default:
        return {QDateTime(fecha, hora)};
    }
}

// What a number format shows: d, m, y, h or s outside quoted text,
// escapes and bracketed colours, conditions and locales.
Forma formaDeCodigo(const QString &codigo)
{
    bool dia = false, mes = false, hora = false;
    for (qsizetype i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo.at(i).toLower();
        if (c == QLatin1Char('"')) {
            const qsizetype fin = codigo.indexOf(QLatin1Char('"'), i + 1);
            i = fin < 0 ? codigo.size() : fin;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype fin = codigo.indexOf(QLatin1Char(']'), i + 1);
            const QString dentro = codigo.mid(i + 1, fin < 0 ? -1 : fin - i - 1).toLower();
            // Elapsed times: [h], [mm], [ss].
            if (!dentro.isEmpty() && dentro.count(dentro.at(0)) == dentro.size()
                && QStringLiteral("hms").contains(dentro.at(0)))
                hora = true;
            i = fin < 0 ? codigo.size() : fin;
        } else if (c == QLatin1Char('d') || c == QLatin1Char('y')) {
            dia = true;
        } else if (c == QLatin1Char('h') || c == QLatin1Char('s')) {
            hora = true;
        } else if (c == QLatin1Char('m')) {
            mes = true;
        }
    }
    // A lone m is a month; beside hours or seconds it is minutes.
    const bool fecha = dia || (mes && !hora);
    if (fecha && hora)
        return Forma::FechaHora;
    if (fecha)
        return Forma::Fecha;
    return hora ? Forma::Hora : Forma::Numero;
}

Forma formaIncorporada(int id)
{
    if (id >= 14 && id <= 17)
        return Forma::Fecha;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return Forma::Hora;
    return id == 22 ? Forma::FechaHora : Forma::Numero;
}

// Text as Office Open XML escapes it: _xHHHH_ stands for one character.
QString desescapa(const QString &t)
{
    if (!t.contains(QLatin1String("_x")))
        return t;
    QString r;
    r.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t.at(i) == QLatin1Char('_') && i + 6 < t.size() && t.at(i + 1) == QLatin1Char('x')
            && t.at(i + 6) == QLatin1Char('_')) {
            bool ok = false;
            const ushort u = t.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                r += QChar(u);
                i += 6;
                continue;
            }
        }
        r += t.at(i);
    }
    return r;
}

// One relationship of a part: its id, type and the part it points to.
struct Relacion
{
    QString id, tipo, destino;
};

// Reads an .xlsx package. Every failure sets fallo and stops the reading.
class LectorXlsx
{
public:
    explicit LectorXlsx(const QString &ruta) { m_zip = unzOpen64(QFile::encodeName(ruta).constData()); }
    ~LectorXlsx()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    LectorXlsx(const LectorXlsx &) = delete;
    LectorXlsx &operator=(const LectorXlsx &) = delete;

    Fallo Lee(QList<Hoja> &hojas)
    {
        unz_global_info64 global;
        if (!m_zip || unzGetGlobalInfo64(m_zip, &global) != UNZ_OK)
            return Fallo::Danado;
        if (global.number_entry > kMaxEntradas)
            return Fallo::Grande;
        QString libro = QStringLiteral("xl/workbook.xml");
        QByteArray datos;
        if (parte(QStringLiteral("_rels/.rels"), datos, false) && !datos.isEmpty())
            for (const Relacion &r : relaciones(datos, QString()))
                if (r.tipo.endsWith(QLatin1String("/officeDocument")))
                    libro = r.destino;
        if (m_fallo != Fallo::Ninguno)
            return m_fallo;
        const QString carpeta = libro.left(libro.lastIndexOf(QLatin1Char('/')) + 1);
        const QString relsLibro = carpeta + QStringLiteral("_rels/") + libro.mid(carpeta.size()) + QStringLiteral(".rels");
        if (!parte(relsLibro, datos, true))
            return m_fallo;
        QHash<QString, QString> destinos;
        QString estilos = carpeta + QStringLiteral("styles.xml");
        QString textos = carpeta + QStringLiteral("sharedStrings.xml");
        for (const Relacion &r : relaciones(datos, carpeta)) {
            destinos.insert(r.id, r.destino);
            if (r.tipo.endsWith(QLatin1String("/styles")))
                estilos = r.destino;
            else if (r.tipo.endsWith(QLatin1String("/sharedStrings")))
                textos = r.destino;
        }
        QList<QPair<QString, QString>> listaHojas;   // name, part
        if (!parte(libro, datos, true) || !leeLibro(datos, destinos, listaHojas))
            return falla(Fallo::Danado);
        if (listaHojas.size() > kMaxHojas)
            return falla(Fallo::Grande);
        if (!parte(estilos, datos, false) || (!datos.isEmpty() && !leeEstilos(datos)))
            return falla(Fallo::Danado);
        if (!parte(textos, datos, false) || (!datos.isEmpty() && !leeTextos(datos)))
            return falla(Fallo::Danado);
        for (const auto &[nombre, ruta] : listaHojas) {
            Hoja h;
            h.nombre = nombre;
            if (!parte(ruta, datos, true) || !leeHoja(datos, h))
                return falla(Fallo::Danado);
            hojas << std::move(h);
        }
        return m_fallo;
    }

private:
    Fallo falla(Fallo f)
    {
        if (m_fallo == Fallo::Ninguno)
            m_fallo = f;
        return m_fallo;
    }

    // The part's bytes; an absent part is empty, and a failure unless
    // optional. The uncompressed size is counted as it is read, not taken
    // from the archive's word.
    bool parte(const QString &nombre, QByteArray &datos, bool obligatoria)
    {
        datos.clear();
        if (m_fallo != Fallo::Ninguno)
            return false;
        if (nombre.isEmpty() || unzLocateFile(m_zip, nombre.toUtf8().constData(), 2) != UNZ_OK) {
            if (obligatoria)
                falla(Fallo::Danado);
            return !obligatoria;
        }
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            falla(Fallo::Danado);
            return false;
        }
        if (info.flag & 1) {
            falla(Fallo::Protegido);
            return false;
        }
        if (unzOpenCurrentFile(m_zip) != UNZ_OK) {
            falla(Fallo::Danado);
            return false;
        }
        char buf[65536];
        int n;
        while ((n = unzReadCurrentFile(m_zip, buf, sizeof buf)) > 0) {
            m_total += n;
            if (datos.size() + n > kMaxParte || m_total > kMaxTotal) {
                unzCloseCurrentFile(m_zip);
                datos.clear();
                falla(Fallo::Grande);
                return false;
            }
            datos.append(buf, n);
        }
        // Closing checks the CRC of an entry read to its end.
        if (unzCloseCurrentFile(m_zip) != UNZ_OK || n < 0) {
            datos.clear();
            falla(Fallo::Danado);
            return false;
        }
        return true;
    }

    // A part named by a relationship, from the folder of the part that holds
    // it; empty when it points outside the package.
    static QString resuelve(const QString &carpeta, const QString &destino)
    {
        QStringList partes;
        const QString completo = destino.startsWith(QLatin1Char('/')) ? destino.mid(1) : carpeta + destino;
        for (const QString &p : completo.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (p == QLatin1String(".."))  {
                if (partes.isEmpty())
                    return QString();
                partes.removeLast();
            } else if (p != QLatin1String(".")) {
                partes << p;
            }
        }
        return partes.join(QLatin1Char('/'));
    }

    // A reader that refuses document type declarations, which no workbook
    // part carries.
    static bool siguiente(QXmlStreamReader &x)
    {
        x.readNext();
        if (x.tokenType() == QXmlStreamReader::DTD) {
            x.raiseError(QStringLiteral("DTD"));
            return false;
        }
        return !x.atEnd();
    }

    static QString atributoId(const QXmlStreamReader &x)
    {
        for (const QXmlStreamAttribute &a : x.attributes())
            if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                return a.value().toString();
        return QString();
    }

    QList<Relacion> relaciones(const QByteArray &datos, const QString &carpeta)
    {
        QList<Relacion> r;
        QXmlStreamReader x(datos);
        while (siguiente(x))
            if (x.isStartElement() && x.name() == QLatin1String("Relationship")
                && x.attributes().value(QLatin1String("TargetMode")) != QLatin1String("External"))
                r << Relacion{x.attributes().value(QLatin1String("Id")).toString(),
                              x.attributes().value(QLatin1String("Type")).toString(),
                              resuelve(carpeta, x.attributes().value(QLatin1String("Target")).toString())};
        if (x.hasError())
            falla(Fallo::Danado);
        return r;
    }

    bool leeLibro(const QByteArray &datos, const QHash<QString, QString> &destinos,
                  QList<QPair<QString, QString>> &hojas)
    {
        QXmlStreamReader x(datos);
        while (siguiente(x)) {
            if (!x.isStartElement())
                continue;
            if (x.name() == QLatin1String("workbookPr")) {
                const auto v = x.attributes().value(QLatin1String("date1904"));
                m_1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (x.name() == QLatin1String("sheet")) {
                const QString destino = destinos.value(atributoId(x));
                if (destino.isEmpty())
                    return false;
                hojas << qMakePair(x.attributes().value(QLatin1String("name")).toString(), destino);
            }
        }
        return !x.hasError();
    }

    bool leeEstilos(const QByteArray &datos)
    {
        QHash<int, Forma> propios;
        bool enFormatos = false, enCeldas = false;
        QXmlStreamReader x(datos);
        while (siguiente(x)) {
            const auto nombre = x.name();
            if (x.isEndElement()) {
                if (nombre == QLatin1String("numFmts"))
                    enFormatos = false;
                else if (nombre == QLatin1String("cellXfs"))
                    enCeldas = false;
                continue;
            }
            if (!x.isStartElement())
                continue;
            if (nombre == QLatin1String("numFmts")) {
                enFormatos = true;
            } else if (nombre == QLatin1String("cellXfs")) {
                enCeldas = true;
            } else if (enFormatos && nombre == QLatin1String("numFmt")) {
                propios.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                               formaDeCodigo(x.attributes().value(QLatin1String("formatCode")).toString()));
            } else if (enCeldas && nombre == QLatin1String("xf")) {
                const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                m_formas << propios.value(id, formaIncorporada(id));
            }
        }
        return !x.hasError();
    }

    // The text of a <si> or <is>: its <t>, or the <t> of its runs; the
    // phonetic runs are left out.
    static QString textoRico(QXmlStreamReader &x)
    {
        QString r;
        while (x.readNextStartElement()) {
            if (x.name() == QLatin1String("t")) {
                r += x.readElementText();
            } else if (x.name() == QLatin1String("r")) {
                while (x.readNextStartElement()) {
                    if (x.name() == QLatin1String("t"))
                        r += x.readElementText();
                    else
                        x.skipCurrentElement();
                }
            } else {
                x.skipCurrentElement();
            }
        }
        return desescapa(r);
    }

    bool leeTextos(const QByteArray &datos)
    {
        QXmlStreamReader x(datos);
        while (siguiente(x))
            if (x.isStartElement() && x.name() == QLatin1String("si"))
                m_textos << textoRico(x);
        return !x.hasError();
    }

    // A reference such as "AB12" as row and column; false when it is not one
    // or lies outside the sheet.
    static bool referencia(QStringView r, int &fila, int &columna)
    {
        qsizetype i = 0;
        qint64 c = 0;
        for (; i < r.size() && r.at(i).isLetter() && r.at(i).unicode() < 128; ++i) {
            c = c * 26 + (r.at(i).toUpper().unicode() - 'A' + 1);
            if (c > kMaxColumnaXlsx)
                return false;
        }
        bool ok = false;
        const qint64 f = r.mid(i).toLongLong(&ok);
        if (c == 0 || !ok || f < 1 || f > kMaxFilaXlsx || !r.at(i).isDigit())
            return false;
        fila = int(f);
        columna = int(c);
        return true;
    }

    bool leeHoja(const QByteArray &datos, Hoja &h)
    {
        QXmlStreamReader x(datos);
        int fila = 0, columna = 0;
        while (siguiente(x)) {
            if (!x.isStartElement())
                continue;
            if (x.name() == QLatin1String("row")) {
                const auto r = x.attributes().value(QLatin1String("r"));
                bool ok = true;
                const int f = r.isEmpty() ? fila + 1 : r.toInt(&ok);
                if (!ok || f < 1 || f > kMaxFilaXlsx)
                    return false;
                fila = f;
                columna = 0;
            } else if (x.name() == QLatin1String("c")) {
                const QXmlStreamAttributes a = x.attributes();
                const auto r = a.value(QLatin1String("r"));
                if (r.isEmpty()) {
                    if (fila < 1 || ++columna > kMaxColumnaXlsx)
                        return false;
                } else if (!referencia(r, fila, columna)) {
                    return false;
                }
                const QString tipo = a.value(QLatin1String("t")).toString();
                const int estilo = a.value(QLatin1String("s")).toInt();
                QString v;
                bool hay = false;
                while (x.readNextStartElement()) {
                    if (x.name() == QLatin1String("v")) {
                        v = x.readElementText();
                        hay = true;
                    } else if (x.name() == QLatin1String("is")) {
                        v = textoRico(x);
                        hay = true;
                    } else {
                        x.skipCurrentElement();
                    }
                }
                if (x.hasError())
                    return false;
                if (!hay)
                    continue;
                Celda c;
                if (!valor(tipo, v, estilo, c))
                    return false;
                if (c.valor.isValid()) {
                    if (++m_celdas > kMaxCeldas) {
                        falla(Fallo::Grande);
                        return false;
                    }
                    h.Pon(fila, columna, std::move(c));
                }
            }
        }
        return !x.hasError();
    }

    bool valor(const QString &tipo, const QString &v, int estilo, Celda &c) const
    {
        if (tipo == QLatin1String("s")) {
            bool ok = false;
            const int i = v.trimmed().toInt(&ok);
            if (!ok || i < 0 || i >= m_textos.size())
                return false;
            if (!m_textos.at(i).isEmpty())
                c.valor = m_textos.at(i);
        } else if (tipo == QLatin1String("inlineStr") || tipo == QLatin1String("str") || tipo == QLatin1String("e")) {
            if (!v.isEmpty())
                c.valor = tipo == QLatin1String("str") ? desescapa(v) : v;
        } else if (tipo == QLatin1String("b")) {
            c.valor = v.trimmed() == QLatin1String("1") || v.trimmed() == QLatin1String("true");
        } else if (tipo == QLatin1String("d")) {
            const QString t = v.trimmed();
            if (t.contains(QLatin1Char('T'))) {
                const QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
                c.valor = dt.isValid() ? QVariant(QDateTime(dt.date(), dt.time())) : QVariant(t);
            } else {
                const QDate d = QDate::fromString(t, Qt::ISODate);
                c.valor = d.isValid() ? QVariant(d) : QVariant(t);
            }
        } else {
            if (v.trimmed().isEmpty())
                return true;
            bool ok = false;
            const double n = v.trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(n))
                return false;
            c = desdeSerie(n, m_1904, estilo >= 0 && estilo < m_formas.size() ? m_formas.at(estilo) : Forma::Numero);
        }
        return true;
    }

    unzFile m_zip = nullptr;
    Fallo m_fallo = Fallo::Ninguno;
    qint64 m_total = 0;
    qint64 m_celdas = 0;
    bool m_1904 = false;
    QList<Forma> m_formas;
    QStringList m_textos;
};

// Reads a BIFF workbook through FreeXL, every sheet.
Fallo leeXls(const QString &ruta, QList<Hoja> &hojas)
{
    const void *libro = nullptr;
    if (freexl_open(QFile::encodeName(ruta).constData(), &libro) != FREEXL_OK) {
        if (libro)
            freexl_close(libro);
        return Fallo::Danado;
    }
    struct Cierre
    {
        const void *l;
        ~Cierre() { freexl_close(l); }
    } cierre{libro};
    unsigned info = 0;
    if (freexl_get_info(libro, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        return Fallo::Protegido;
    unsigned numHojas = 0;
    if (freexl_get_info(libro, FREEXL_BIFF_SHEET_COUNT, &numHojas) != FREEXL_OK)
        return Fallo::Danado;
    qint64 celdas = 0;
    for (unsigned s = 0; s < numHojas; ++s) {
        Hoja h;
        const char *nombre = nullptr;
        unsigned filas = 0;
        unsigned short columnas = 0;
        if (freexl_get_worksheet_name(libro, s, &nombre) != FREEXL_OK || freexl_select_active_worksheet(libro, s) != FREEXL_OK
            || freexl_worksheet_dimensions(libro, &filas, &columnas) != FREEXL_OK)
            return Fallo::Danado;
        h.nombre = QString::fromUtf8(nombre);
        for (unsigned f = 0; f < filas; ++f) {
            for (unsigned short col = 0; col < columnas; ++col) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(libro, f, col, &v) != FREEXL_OK)
                    return Fallo::Danado;
                Celda c;
                switch (v.type) {
                case FREEXL_CELL_INT:
                    c.valor = double(v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    if (std::isfinite(v.value.double_value))
                        c.valor = v.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    if (v.value.text_value && *v.value.text_value)
                        c.valor = QString::fromUtf8(v.value.text_value);
                    break;
                case FREEXL_CELL_DATE: {
                    const QDate d = QDate::fromString(QString::fromLatin1(v.value.text_value), Qt::ISODate);
                    if (d.isValid())
                        c.valor = d;
                    break;
                }
                case FREEXL_CELL_DATETIME: {
                    const QDateTime dt = QDateTime::fromString(QString::fromLatin1(v.value.text_value),
                                                               QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                    if (dt.isValid())
                        c.valor = dt;
                    break;
                }
                case FREEXL_CELL_TIME: {
                    const QTime t = QTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("HH:mm:ss"));
                    if (t.isValid())
                        c = {QDateTime(diaCero(false), t), true};
                    break;
                }
                default:
                    break;
                }
                if (!c.valor.isValid())
                    continue;
                if (++celdas > kMaxCeldas)
                    return Fallo::Grande;
                h.Pon(int(f) + 1, int(col) + 1, std::move(c));
            }
        }
        hojas << std::move(h);
    }
    return Fallo::Ninguno;
}

} // namespace

struct LibroLectura::Datos
{
    QList<Hoja> hojas;

    const Celda *celda(int hoja, int fila, int columna) const
    {
        if (hoja < 1 || hoja > hojas.size() || fila < 1 || columna < 1)
            return nullptr;
        const auto &c = hojas.at(hoja - 1).celdas;
        const auto it = c.constFind(Hoja::clave(fila, columna));
        return it == c.constEnd() ? nullptr : &it.value();
    }
};

LibroLectura::LibroLectura() : d(std::make_unique<Datos>()) {}
LibroLectura::~LibroLectura() = default;

std::unique_ptr<LibroLectura> LibroLectura::Abre(const QString &ruta, QString *error)
{
    const QString nombre = QFileInfo(ruta).fileName();
    auto rechaza = [&](const QString &texto) {
        if (error)
            *error = texto;
        return nullptr;
    };
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return rechaza(QStringLiteral("No se puede abrir el archivo %1.").arg(nombre));
    const QByteArray firma = f.read(8);
    f.close();
    static const QByteArray kZip("PK\x03\x04", 4);
    static const QByteArray kCompuesto("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    std::unique_ptr<LibroLectura> libro(new LibroLectura);
    Fallo fallo;
    if (firma.startsWith(kZip))
        fallo = LectorXlsx(ruta).Lee(libro->d->hojas);
    else if (firma == kCompuesto)
        fallo = leeXls(ruta, libro->d->hojas);
    else
        return rechaza(QStringLiteral("El archivo %1 no es un libro de Excel.").arg(nombre));
    switch (fallo) {
    case Fallo::Ninguno:
        return libro;
    case Fallo::Grande:
        return rechaza(QStringLiteral("El libro %1 es demasiado grande para leerlo.").arg(nombre));
    case Fallo::Protegido:
        return rechaza(QStringLiteral("El libro %1 está protegido con contraseña.").arg(nombre));
    default:
        return rechaza(QStringLiteral("El libro %1 está dañado y no se puede leer.").arg(nombre));
    }
}

int LibroLectura::NumHojas() const { return int(d->hojas.size()); }

QString LibroLectura::NombreHoja(int hoja) const
{
    return hoja >= 1 && hoja <= d->hojas.size() ? d->hojas.at(hoja - 1).nombre : QString();
}

int LibroLectura::BuscaHoja(const QString &nombre) const
{
    for (int i = 0; i < d->hojas.size(); ++i)
        if (d->hojas.at(i).nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

int LibroLectura::UltimaFila(int hoja) const
{
    return hoja >= 1 && hoja <= d->hojas.size() ? d->hojas.at(hoja - 1).ultimaFila : 0;
}

int LibroLectura::UltimaColumna(int hoja) const
{
    return hoja >= 1 && hoja <= d->hojas.size() ? d->hojas.at(hoja - 1).ultimaColumna : 0;
}

QVariant LibroLectura::Valor(int hoja, int fila, int columna) const
{
    const Celda *c = d->celda(hoja, fila, columna);
    return c ? c->valor : QVariant();
}

QString LibroLectura::Texto(int hoja, int fila, int columna) const
{
    const Celda *c = d->celda(hoja, fila, columna);
    if (!c)
        return QString();
    const QVariant &v = c->valor;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
    case QMetaType::Double:
        return TextoNumero(v.toDouble());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return c->soloHora ? v.toDateTime().time().toString(QStringLiteral("HH:mm:ss")) : TextoFecha(v.toDateTime());
    default:
        return v.toString();
    }
}

QString LibroLectura::TextoNumero(double valor, const QString &sepDecimal)
{
    if (!std::isfinite(valor))
        return QString();
    QString t = QString::number(valor, 'g', 15);
    if (t.contains(QLatin1Char('e'))) {
        t = QString::number(valor, 'f', 15);
        while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
            t.chop(1);
    }
    t.replace(QLatin1Char('.'), sepDecimal);
    return t;
}

QString LibroLectura::TextoFecha(const QDateTime &fecha)
{
    QString r = fecha.date().toString(QStringLiteral("dd/MM/yyyy"));
    if (fecha.time() != QTime(0, 0))
        r += fecha.time().toString(QStringLiteral(" HH:mm:ss"));
    return r;
}
