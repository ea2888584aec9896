/*
 * Opens an Excel workbook, keeps every cell in memory and answers questions about it by sheet, row
 * and column, all counted from 1. Abre looks at the first bytes of the file and hands it to
 * LectorXlsx (a zip of XML parts) or to leeXls (which converts what LectorBiff read); both fill
 * the same list of Hoja. Numbers from either format pass through celdaNumero, which uses the
 * cell's number format to decide between a number, a date, a time and an elapsed time. The lookups
 * then work on that list alone, without going back to the file.
 */
#include "librolectura.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QXmlStreamReader>

#include "lectorbiff.h"

#include <unzip.h>

#include <cmath>

namespace {

// Bounds of what the program reads: a workbook's parts are inflated only up
// to these sizes, so a small hostile file cannot claim the memory.
constexpr qint64 kMaxParte = 64LL * 1024 * 1024;
// Inflated bytes of all parts of one .xlsx together; leeXls also uses it as the largest .xls file
// it will load.
constexpr qint64 kMaxTotal = 192LL * 1024 * 1024;
// Counts the stored cells of the whole workbook, not of one sheet.
constexpr qint64 kMaxCeldas = 4'000'000;
constexpr qint64 kMaxEntradas = 10000;
constexpr int kMaxHojas = 1000;
constexpr int kMaxFilaXlsx = 1048576;
constexpr int kMaxColumnaXlsx = 16384;
// The last day a workbook's serial dates reach (31/12/9999).
constexpr double kMaxSerie = 2958466.0;

// Duracion: elapsed hours ([h]:mm), which run past 24.
enum class Forma : quint8 { Numero, Fecha, FechaHora, Hora, Duracion };

// desdeSerie builds this with braces in the order valor, soloHora, formato, so reordering the
// fields would change what those initialisers set.
struct Celda
{
    // Holds a double, bool, QDate, QDateTime or QString, the types LibroLectura::Texto tells
    // apart; it stays invalid when sinValor is set.
    QVariant valor;
    // The QDateTime in valor came from a time-only format: its date is just the one the serial
    // number falls on, and Texto leaves it out.
    bool soloHora = false;
    // The number format, kept where the text of the value follows it (a
    // code of zeros, an elapsed time).
    QString formato;
    // A formula whose value the file does not hold.
    bool sinValor = false;
};

// Sparse: just the cells with a value, or with a formula lacking one, are stored. A position
// missing from celdas is an empty cell.
struct Hoja
{
    QString nombre;
    QHash<quint64, Celda> celdas;
    // Both limits count from 1 and stay 0 while the sheet has no stored cell.
    int ultimaFila = 0;
    int ultimaColumna = 0;

    // Cells may come in any order; a second cell at the same position replaces the first. The
    // limits grow for formulas without a value too.
    void Pon(int fila, int columna, Celda c)
    {
        celdas.insert(clave(fila, columna), std::move(c));
        ultimaFila = std::max(ultimaFila, fila);
        ultimaColumna = std::max(ultimaColumna, columna);
    }
    // Row in the high 32 bits, column in the low 32: row 2, column 3 gives 2 * 2^32 + 3 =
    // 8589934595. The casts through quint32 keep a negative int from spreading its sign over the
    // other half.
    static quint64 clave(int fila, int columna) { return (quint64(quint32(fila)) << 32) | quint32(columna); }
};

// Why a workbook is refused.
enum class Fallo { Ninguno, Danado, Grande, Protegido };

// The day of serial 0. In the 1900 system serial 1 is 01/01/1900, so 0 falls on the day before; in
// the 1904 system 0 is itself 01/01/1904.
QDate diaCero(bool sistema1904) { return sistema1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 31); }

// A serial number of the workbook's date system as a date, a date and time,
// or a time on day 0; the number itself when no date has it.
Celda desdeSerie(double serie, bool sistema1904, Forma forma)
{
    // The range test is written negated so that a NaN, which fails both comparisons, also comes
    // back as a plain number. Elapsed times stay numbers because a QTime cannot go past 24 hours.
    if (forma == Forma::Numero || forma == Forma::Duracion || !(serie >= 0 && serie < kMaxSerie))
        return {serie, false, QString()};
    constexpr qint64 kMsDia = 86400000;
    // Rounding comes before the split into day and time, so a fraction a hair short of midnight
    // carries into the next day instead of giving an invalid time. Serial 1.5 gives 129600000 ms:
    // day 1 and 12:00.
    const qint64 ms = std::llround(serie * double(kMsDia));
    const qint64 dias = ms / kMsDia;
    const QTime hora = QTime::fromMSecsSinceStartOfDay(int(ms % kMsDia));
    QDate fecha;
    // In the 1900 system serial 59 gives 28/02/1900 and 61 gives 01/03/1900; 60, which has no real
    // date, also comes out as 28/02/1900.
    if (sistema1904)
        fecha = diaCero(true).addDays(dias);
    else
        // Day 60 is 29/02/1900, which the 1900 system counts though it did
        // not exist; from there on the count is one ahead.
        fecha = dias < 60 ? diaCero(false).addDays(dias) : QDate(1899, 12, 30).addDays(dias);
    switch (forma) {
    case Forma::Fecha:
        return {fecha, false, QString()};
    case Forma::Hora:
        return {QDateTime(fecha, hora), true, QString()};
    default:
        return {QDateTime(fecha, hora), false, QString()};
    }
}

// What a number format shows: d, m, y, h or s outside quoted text,
// escapes and bracketed colours, conditions and locales.
Forma formaDeCodigo(const QString &codigo)
{
    bool dia = false, mes = false, hora = false, transcurrido = false;
    // Quoted and bracketed stretches are skipped by moving i to their closing mark, or to the end
    // of the code when it is missing. After a backslash, an underscore or an asterisk the next
    // character is literal or filler, so it is skipped as well.
    for (qsizetype i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo.at(i).toLower();
        if (c == QLatin1Char('"')) {
            const qsizetype fin = codigo.indexOf(QLatin1Char('"'), i + 1);
            i = fin < 0 ? codigo.size() : fin;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype fin = codigo.indexOf(QLatin1Char(']'), i + 1);
            // A bracket is an elapsed time when it repeats a single letter h, m or s: "[hh]"
            // counts, while "[Red]" and "[$-C0A]" do not.
            const QString dentro = codigo.mid(i + 1, fin < 0 ? -1 : fin - i - 1).toLower();
            // Elapsed times: [h], [mm], [ss].
            if (!dentro.isEmpty() && dentro.count(dentro.at(0)) == dentro.size()
                && QStringLiteral("hms").contains(dentro.at(0)))
                hora = transcurrido = true;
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
    // "dd/mm/yyyy hh:mm" gives FechaHora, "mm/yyyy" Fecha, "mm:ss" Hora and "[h]:mm" Duracion. The
    // test for an elapsed time comes after the date tests, so a code that also shows a day remains
    // a date.
    if (fecha && hora)
        return Forma::FechaHora;
    if (fecha)
        return Forma::Fecha;
    if (transcurrido)
        return Forma::Duracion;
    return hora ? Forma::Hora : Forma::Numero;
}

// The first section of a number format, for a positive value.
QString seccionPositiva(const QString &codigo)
{
    return codigo.section(QLatin1Char(';'), 0, 0).trimmed();
}

// A whole number the format writes with at least that many digits ("00000"
// gives 5, and so does "[$-C0A]00000", as LibreOffice writes it with its
// locale); 0 for any other format.
int cerosDeCodigo(const QString &codigo)
{
    QString s = seccionPositiva(codigo);
    // Locales, colours and conditions between brackets show nothing.
    qsizetype i;
    // Each bracketed group is cut out in turn; one that never closes makes the code unusable here
    // and gives 0.
    while ((i = s.indexOf(QLatin1Char('['))) >= 0) {
        const qsizetype fin = s.indexOf(QLatin1Char(']'), i);
        if (fin < 0)
            return 0;
        s.remove(i, fin - i + 1);
    }
    // A single "0" pads nothing, hence the size above 1. Any other character left, as in "0.00" or
    // "#,##0", makes the count differ from the size and gives 0.
    return s.size() > 1 && s.count(QLatin1Char('0')) == s.size() ? int(s.size()) : 0;
}

// A number of the workbook as a cell, with its format where the text
// follows it.
Celda celdaNumero(double serie, bool sistema1904, Forma forma, const QString &codigo)
{
    // The code is kept just for the two cases textoConFormato can render, so most numeric cells
    // carry an empty string.
    Celda c = desdeSerie(serie, sistema1904, forma);
    if (forma == Forma::Duracion || (forma == Forma::Numero && cerosDeCodigo(codigo) > 0))
        c.formato = codigo;
    return c;
}

// The codes of the built-in formats whose text matters here.
QString codigoIncorporado(int id)
{
    // Of the built-in formats, 46 is the one formaIncorporada classes as Duracion, and
    // textoConFormato needs a code to write it.
    return id == 46 ? QStringLiteral("[h]:mm:ss") : QString();
}

// The value as its format writes it: a whole number with its leading
// zeros, elapsed hours as h:mm or h:mm:ss; "" when the format says
// nothing more than the plain number.
QString textoConFormato(double valor, const QString &codigo)
{
    const int ceros = cerosDeCodigo(codigo);
    if (ceros > 0) {
        // Fractions, negatives and values from 1e15 up fall back to the plain number. Otherwise 42
        // with "00000" becomes "00042", and 1234567 keeps all its digits, since the width is a
        // minimum.
        if (valor < 0 || valor >= 1e15 || valor != std::floor(valor))
            return QString();
        return QStringLiteral("%1").arg(qint64(valor), ceros, 10, QLatin1Char('0'));
    }
    const QString s = seccionPositiva(codigo).toLower();
    // Only codes led by hours are written here; "[mm]:ss" returns empty and the caller shows the
    // number. The 1e9 limit keeps the seconds well inside a qint64.
    if (!s.startsWith(QLatin1String("[h")) || !std::isfinite(valor) || std::fabs(valor) > 1e9)
        return QString();
    // The value counts days: 1.5 is 129600 seconds, written "36:00" with "[h]:mm" and "36:00:00"
    // with "[h]:mm:ss". The sign is taken off first, so that -0.25 gives "-6:00" and not negative
    // minutes.
    const qint64 segundos = std::llround(std::fabs(valor) * 86400.0);
    QString t = valor < 0 ? QStringLiteral("-") : QString();
    t += QStringLiteral("%1:%2").arg(segundos / 3600).arg((segundos / 60) % 60, 2, 10, QLatin1Char('0'));
    // Seconds are looked for after the closing bracket. Without them the minutes are cut, not
    // rounded.
    if (s.mid(s.indexOf(QLatin1Char(']'))).contains(QLatin1Char('s')))
        t += QStringLiteral(":%1").arg(segundos % 60, 2, 10, QLatin1Char('0'));
    return t;
}

// The kind for a format id that has no code in the file; an id outside these ranges is read as a
// plain number.
Forma formaIncorporada(int id)
{
    if (id >= 14 && id <= 17)
        return Forma::Fecha;
    if (id == 46)
        return Forma::Duracion;
    if ((id >= 18 && id <= 21) || id == 45 || id == 47)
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
        // An escape takes seven characters, from i to i + 6, so the size test comes before the
        // reads at i + 1 and i + 6.
        if (t.at(i) == QLatin1Char('_') && i + 6 < t.size() && t.at(i + 1) == QLatin1Char('x')
            && t.at(i + 6) == QLatin1Char('_')) {
            bool ok = false;
            const ushort u = t.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                // The loop's own ++i steps over the seventh character. The decoded character is
                // not scanned again: "_x005F_x0041_" becomes the literal text "_x0041_", not "A".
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
    // destino is already resolved to a path from the package root, ready for parte, and is empty
    // when the target climbs out of the package.
    QString id, tipo, destino;
};

// Reads an .xlsx package. Every failure sets fallo and stops the reading.
class LectorXlsx
{
public:
    // A file that does not open as a zip leaves m_zip null, which Lee reports as Danado.
    explicit LectorXlsx(const QString &ruta) { m_zip = unzOpen64(QFile::encodeName(ruta).constData()); }
    ~LectorXlsx()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    LectorXlsx(const LectorXlsx &) = delete;
    LectorXlsx &operator=(const LectorXlsx &) = delete;

    // The order matters: the workbook part sets the date system and the recalculation flag, and
    // the styles and shared texts fill the lists that cells refer to by index, so all of them must
    // be read before the first sheet. On failure hojas may already hold some sheets, and the
    // caller has to discard them.
    Fallo Lee(QList<Hoja> &hojas)
    {
        unz_global_info64 global;
        if (!m_zip || unzGetGlobalInfo64(m_zip, &global) != UNZ_OK)
            return Fallo::Danado;
        if (global.number_entry > kMaxEntradas)
            return Fallo::Grande;
        QString libro = QStringLiteral("xl/workbook.xml");
        QByteArray datos;
        // The root relationships are optional; without them the usual path of the workbook part
        // stands.
        if (parte(QStringLiteral("_rels/.rels"), datos, false) && !datos.isEmpty())
            for (const Relacion &r : relaciones(datos, QString()))
                if (r.tipo.endsWith(QLatin1String("/officeDocument")))
                    libro = r.destino;
        // relaciones reports bad XML through m_fallo and not through its result, so it has to be
        // checked here.
        if (m_fallo != Fallo::Ninguno)
            return m_fallo;
        // carpeta keeps its final slash: "xl/workbook.xml" gives "xl/" and the relationships part
        // "xl/_rels/workbook.xml.rels". A workbook part at the root gives an empty folder.
        const QString carpeta = libro.left(libro.lastIndexOf(QLatin1Char('/')) + 1);
        const QString relsLibro = carpeta + QStringLiteral("_rels/") + libro.mid(carpeta.size()) + QStringLiteral(".rels");
        if (!parte(relsLibro, datos, true))
            return m_fallo;
        QHash<QString, QString> destinos;
        // These default names apply when the relationships do not name the parts.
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
        // falla keeps the first reason noted, so a part refused by parte as Grande or Protegido is
        // not turned into Danado here.
        if (!parte(libro, datos, true) || !leeLibro(datos, destinos, listaHojas))
            return falla(Fallo::Danado);
        if (listaHojas.size() > kMaxHojas)
            return falla(Fallo::Grande);
        // A missing styles part is accepted: m_formas stays empty and each number is read as a
        // plain number.
        if (!parte(estilos, datos, false) || (!datos.isEmpty() && !leeEstilos(datos)))
            return falla(Fallo::Danado);
        if (!parte(textos, datos, false) || (!datos.isEmpty() && !leeTextos(datos)))
            return falla(Fallo::Danado);
        // Sheets are appended in the order the workbook part lists them, and that position is the
        // sheet number callers use.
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
    // The first failure wins. Returning m_fallo lets callers write "return falla(...)" and still
    // pass on an earlier, more exact reason.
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
        // Once something has failed, every later part is refused, which ends the reading without a
        // check after each step.
        if (m_fallo != Fallo::Ninguno)
            return false;
        // The 2 asks minizip to ignore case in part names. An optional part that is absent returns
        // true with datos empty, so callers test isEmpty before parsing.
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
        // Bit 0 of a zip entry's flags marks it as encrypted.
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
            // Both limits are tested before the block is appended, so datos does not grow past
            // kMaxParte. m_total runs on from part to part, which stops a package of many parts
            // each under its own limit.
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
        // A target with a leading slash counts from the package root, any other from carpeta: with
        // "xl/", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml" and
        // "../docProps/app.xml" gives "docProps/app.xml".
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
        // False means the end of the part or an error alike, so each loop over this must look at
        // hasError afterwards.
        return !x.atEnd();
    }

    // The relationship id of a sheet, r:id in the usual files. Any namespace is accepted, because
    // the transitional and strict variants of the format use different ones; an id without a
    // namespace is passed over.
    static QString atributoId(const QXmlStreamReader &x)
    {
        for (const QXmlStreamAttribute &a : x.attributes())
            if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                return a.value().toString();
        return QString();
    }

    // External targets are left out, so a sheet that refers to one finds no destination and is
    // refused in leeLibro. On bad XML the entries read so far are returned and the failure is
    // noted in m_fallo.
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

    // Collects the sheets as pairs of name and part, and sets the two workbook-wide flags that
    // leeHoja and valor consult.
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
            } else if (x.name() == QLatin1String("calcPr")) {
                // Writers that store no results of their own (openpyxl,
                // xlsxwriter) ask for every formula to be computed on opening.
                const auto v = x.attributes().value(QLatin1String("fullCalcOnLoad"));
                m_calculaAlAbrir = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (x.name() == QLatin1String("sheet")) {
                const QString destino = destinos.value(atributoId(x));
                // A sheet without a part inside the package fails the whole workbook; skipping it
                // would shift the numbers of the sheets after it.
                if (destino.isEmpty())
                    return false;
                hojas << qMakePair(x.attributes().value(QLatin1String("name")).toString(), destino);
            }
        }
        return !x.hasError();
    }

    // Adds one entry to m_formas and m_codigos for each xf of cellXfs, in file order, because a
    // cell's s attribute is an index into that list.
    bool leeEstilos(const QByteArray &datos)
    {
        QHash<int, QString> propios;
        // The flags limit the reading to the right parents: xf also appears under cellStyleXfs,
        // and counting those would shift every style index.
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
                               x.attributes().value(QLatin1String("formatCode")).toString());
            } else if (enCeldas && nombre == QLatin1String("xf")) {
                // A code declared in the file goes before the built-in meaning of the same id. The
                // lookup relies on numFmts coming ahead of cellXfs, the order the format sets.
                const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                const auto propio = propios.constFind(id);
                if (propio != propios.constEnd()) {
                    m_formas << formaDeCodigo(*propio);
                    m_codigos << *propio;
                } else {
                    m_formas << formaIncorporada(id);
                    m_codigos << codigoIncorporado(id);
                }
            }
        }
        return !x.hasError();
    }

    // The text of a <si> or <is>: its <t>, or the <t> of its runs; the
    // phonetic runs are left out.
    static QString textoRico(QXmlStreamReader &x)
    {
        // Expects the reader on the start of the element and leaves it on its end, so the caller's
        // loop goes on with the next sibling. Escapes are undone once, on the joined text.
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

    // Empty texts are added too: cells refer to these entries by position.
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
        // Letters are base 26 digits from A = 1 to Z = 26: "AB12" gives 1 * 26 + 2 = column 28,
        // row 12. Testing the limit inside the loop keeps a long run of letters from overflowing.
        qsizetype i = 0;
        qint64 c = 0;
        for (; i < r.size() && r.at(i).isLetter() && r.at(i).unicode() < 128; ++i) {
            c = c * 26 + (r.at(i).toUpper().unicode() - 'A' + 1);
            if (c > kMaxColumnaXlsx)
                return false;
        }
        bool ok = false;
        const qint64 f = r.mid(i).toLongLong(&ok);
        // toLongLong also accepts a sign, so the first character after the letters must be a
        // digit: "A+5" is refused. That test goes last because it needs a character at i, which a
        // successful conversion guarantees.
        if (c == 0 || !ok || f < 1 || f > kMaxFilaXlsx || !r.at(i).isDigit())
            return false;
        fila = int(f);
        columna = int(c);
        return true;
    }

    bool leeHoja(const QByteArray &datos, Hoja &h)
    {
        QXmlStreamReader x(datos);
        // The last position read. A row without r follows the previous row, and a cell without r
        // follows the previous cell; a cell with r sets both values, even against its row element.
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
                // The attributes are copied because reading the children below moves the reader
                // on.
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
                bool hay = false, formula = false;
                // This inner loop consumes everything up to the end of the cell. f only marks a
                // formula; v and is supply the content.
                while (x.readNextStartElement()) {
                    if (x.name() == QLatin1String("f")) {
                        formula = true;
                        x.skipCurrentElement();
                    } else if (x.name() == QLatin1String("v")) {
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
                Celda c;
                // A formula without its result, or one the workbook asks to
                // compute again, has no value here; an empty text result is
                // a value.
                if (formula && (m_calculaAlAbrir || !hay || (v.isEmpty() && tipo != QLatin1String("str"))))
                    c.sinValor = true;
                else if (!hay)
                    continue;
                else if (!valor(tipo, v, estilo, c))
                    return false;
                // Empty cells are not stored. A formula with t="str" and an empty v ends here too:
                // it has a value, the empty text, so it is not marked sinValor and reads as an
                // empty cell.
                if (c.valor.isValid() || c.sinValor) {
                    // Grande is noted before returning false; otherwise Lee would report the
                    // workbook as Danado.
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

    // Turns the raw text of a cell into c according to its t attribute. False means content that
    // cannot be right and fails the workbook; true with c.valor still invalid means an empty cell.
    bool valor(const QString &tipo, const QString &v, int estilo, Celda &c) const
    {
        if (tipo == QLatin1String("s")) {
            bool ok = false;
            // Here v is an index into m_textos, from 0; one out of range is refused.
            const int i = v.trimmed().toInt(&ok);
            if (!ok || i < 0 || i >= m_textos.size())
                return false;
            if (!m_textos.at(i).isEmpty())
                c.valor = m_textos.at(i);
        } else if (tipo == QLatin1String("inlineStr") || tipo == QLatin1String("str") || tipo == QLatin1String("e")) {
            // Inline text was already unescaped by textoRico, and doing it twice would alter a
            // text that holds an escaped underscore. An error cell keeps its code, such as "#N/A",
            // as text.
            if (!v.isEmpty())
                c.valor = tipo == QLatin1String("str") ? desescapa(v) : v;
        } else if (tipo == QLatin1String("b")) {
            c.valor = v.trimmed() == QLatin1String("1") || v.trimmed() == QLatin1String("true");
        } else if (tipo == QLatin1String("d")) {
            const QString t = v.trimmed();
            if (t.contains(QLatin1Char('T'))) {
                // The value is rebuilt from its date and clock time alone, which drops any zone or
                // offset, so the hour shown is the one written in the file. Text that does not
                // parse is kept as text.
                const QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
                c.valor = dt.isValid() ? QVariant(QDateTime(dt.date(), dt.time())) : QVariant(t);
            } else {
                const QDate d = QDate::fromString(t, Qt::ISODate);
                c.valor = d.isValid() ? QVariant(d) : QVariant(t);
            }
        } else {
            // The remaining types are numbers, including cells with no t at all. A blank one is an
            // empty cell, not a zero.
            if (v.trimmed().isEmpty())
                return true;
            bool ok = false;
            const double n = v.trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(n))
                return false;
            // A style index outside the list is not an error; the number is then read without a
            // format.
            const bool conEstilo = estilo >= 0 && estilo < m_formas.size();
            c = celdaNumero(n, m_1904, conEstilo ? m_formas.at(estilo) : Forma::Numero,
                            conEstilo ? m_codigos.at(estilo) : QString());
        }
        return true;
    }

    // Owned: opened in the constructor and closed in the destructor.
    unzFile m_zip = nullptr;
    Fallo m_fallo = Fallo::Ninguno;
    // Bytes inflated so far over all parts, set against kMaxTotal.
    qint64 m_total = 0;
    // Cells stored so far over all sheets, set against kMaxCeldas.
    qint64 m_celdas = 0;
    bool m_1904 = false;
    bool m_calculaAlAbrir = false;
    // Parallel to m_codigos and indexed by a cell's style: leeEstilos must add to both at once.
    QList<Forma> m_formas;
    QStringList m_codigos;
    QStringList m_textos;
};

// Reads every worksheet of a BIFF workbook.
Fallo leeXls(const QString &ruta, QList<Hoja> &hojas)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return Fallo::Danado;
    // Checked before readAll loads the whole file into memory.
    if (f.size() > kMaxTotal)
        return Fallo::Grande;
    LectorBiff lector;
    switch (lector.Lee(f.readAll(), kMaxCeldas)) {
    case LectorBiff::Fallo::Ninguno:
        break;
    case LectorBiff::Fallo::Grande:
        return Fallo::Grande;
    case LectorBiff::Fallo::Protegido:
        return Fallo::Protegido;
    default:
        return Fallo::Danado;
    }
    for (const LectorBiff::Hoja &hb : lector.Hojas()) {
        Hoja h;
        h.nombre = hb.nombre;
        for (const LectorBiff::Celda &cb : hb.celdas) {
            Celda c;
            switch (cb.tipo) {
            case LectorBiff::Celda::Numero: {
                // An empty code means the workbook gives none for that id, so the built-in tables
                // decide both the kind and the code.
                QString codigo = lector.CodigoFormato(cb.formato);
                const Forma forma = codigo.isEmpty() ? formaIncorporada(cb.formato) : formaDeCodigo(codigo);
                if (codigo.isEmpty())
                    codigo = codigoIncorporado(cb.formato);
                c = celdaNumero(cb.numero, lector.Sistema1904(), forma, codigo);
                break;
            }
            case LectorBiff::Celda::Logico:
                c.valor = cb.numero != 0;
                break;
            case LectorBiff::Celda::SinValor:
                c.sinValor = true;
                break;
            // The other types carry text; an empty one leaves c.valor invalid and the cell is not
            // stored.
            default:
                if (!cb.texto.isEmpty())
                    c.valor = cb.texto;
                break;
            }
            if (c.valor.isValid() || c.sinValor)
                h.Pon(cb.fila + 1, cb.columna + 1, std::move(c));
        }
        hojas << std::move(h);
    }
    return Fallo::Ninguno;
}

} // namespace

// The sheets as read by Abre; the const lookups leave them unchanged.
struct LibroLectura::Datos
{
    QList<Hoja> hojas;

    // Null both for a position out of range and for an empty cell. The pointer goes into the hash,
    // so it holds only while hojas is not modified.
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
// Defaulted here, where Datos is a complete type, as destroying it requires.
LibroLectura::~LibroLectura() = default;

// Returns null on failure, with the reason in error when the caller passed one; on success error
// is left untouched. The extension plays no part in choosing the reader.
std::unique_ptr<LibroLectura> LibroLectura::Abre(const QString &ruta, QString *error)
{
    const QString nombre = QFileInfo(ruta).fileName();
    auto rechaza = [&](const QString &texto) {
        if (error)
            *error = texto;
        return nullptr;
    };
    // Opened here first so that a file that cannot be opened gets its own message; the readers
    // would report it as damaged.
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return rechaza(QStringLiteral("No se puede abrir el archivo %1.").arg(nombre));
    // Eight bytes cover the longer of the two signatures. A shorter file just yields fewer bytes
    // and matches neither, or only the zip one.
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
    // On every refusal libro goes out of scope with whatever sheets were read, so callers do not
    // see a half-read workbook.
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

// An empty name for a sheet number out of range.
QString LibroLectura::NombreHoja(int hoja) const
{
    return hoja >= 1 && hoja <= d->hojas.size() ? d->hojas.at(hoja - 1).nombre : QString();
}

// The number of the first sheet with that name, ignoring case; 0, which is no valid sheet number,
// when there is none.
int LibroLectura::BuscaHoja(const QString &nombre) const
{
    for (int i = 0; i < d->hojas.size(); ++i)
        if (d->hojas.at(i).nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

// 0 for an empty sheet as well as for one that does not exist, so a loop from 1 to this value runs
// no turns in either case.
int LibroLectura::UltimaFila(int hoja) const
{
    return hoja >= 1 && hoja <= d->hojas.size() ? d->hojas.at(hoja - 1).ultimaFila : 0;
}

int LibroLectura::UltimaColumna(int hoja) const
{
    return hoja >= 1 && hoja <= d->hojas.size() ? d->hojas.at(hoja - 1).ultimaColumna : 0;
}

// An invalid QVariant stands for an empty cell, a position out of range and a formula without its
// value; FormulaSinValor tells the last one apart.
QVariant LibroLectura::Valor(int hoja, int fila, int columna) const
{
    const Celda *c = d->celda(hoja, fila, columna);
    return c ? c->valor : QVariant();
}

bool LibroLectura::FormulaSinValor(int hoja, int fila, int columna) const
{
    const Celda *c = d->celda(hoja, fila, columna);
    return c && c->sinValor;
}

// Tries column A of the first rows of each sheet, sheet by sheet. hoja and fila are the loop
// counters themselves, so on success they hold the match; without one both are set to 1. The test
// also receives the empty text of blank cells.
bool LibroLectura::BuscaTitulo(const std::function<bool(const QString &)> &es, int filas, int &hoja, int &fila) const
{
    for (hoja = 1; hoja <= NumHojas(); ++hoja)
        for (fila = 1; fila <= filas; ++fila)
            if (es(Texto(hoja, fila, 1)))
                return true;
    hoja = fila = 1;
    return false;
}

// Words the places BuscaTitulo looked in, for a message: with 5 rows and sheets X and Y, "las
// celdas A1 a A5 de las hojas X, Y".
QString LibroLectura::CeldasTitulo(int filas) const
{
    QStringList nombres;
    for (int h = 1; h <= NumHojas(); ++h)
        nombres << NombreHoja(h);
    // The two texts go in one arg call, which replaces them in a single pass; in separate calls a
    // sheet name holding "%1" would itself be filled in.
    return QStringLiteral("las celdas A1 a A%1 de %2 %3")
        .arg(filas)
        .arg(nombres.size() == 1 ? QStringLiteral("la hoja") : QStringLiteral("las hojas"),
             nombres.join(QStringLiteral(", ")));
}

// The first column from desde to hasta, both included, whose formula has no value in the file; 0
// when there is none.
int LibroLectura::ColumnaSinValor(int hoja, int fila, int desde, int hasta) const
{
    for (int c = desde; c <= hasta; ++c)
        if (FormulaSinValor(hoja, fila, c))
            return c;
    return 0;
}

QString LibroLectura::NombreCelda(int fila, int columna)
{
    QString letras;
    // There is no zero digit, hence the c - 1: column 28 gives B, then (28 - 1) / 26 = 1 gives A,
    // so "AB"; column 26 gives Z and stops.
    for (int c = columna; c > 0; c = (c - 1) / 26)
        letras.prepend(QChar(u'A' + (c - 1) % 26));
    return letras + QString::number(fila);
}

QString LibroLectura::TextoFormulaSinValor()
{
    return QStringLiteral("Su valor es el de una fórmula que el fichero no guarda (ábralo y guárdelo de nuevo en la "
                          "hoja de cálculo)");
}

QString LibroLectura::AvisoFormulaSinValor(int fila, int columna)
{
    return QStringLiteral("Celda ") + NombreCelda(fila, columna) + QStringLiteral(": ") + TextoFormulaSinValor();
}

// The cell as a user would read it; empty for a missing cell and for a formula without a value,
// whose invalid QVariant converts to "".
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
        // An empty result from textoConFormato means the format adds nothing, and the plain number
        // is written instead.
        if (!c->formato.isEmpty()) {
            const QString t = textoConFormato(v.toDouble(), c->formato);
            if (!t.isEmpty())
                return t;
        }
        return TextoNumero(v.toDouble());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        // A time-only cell drops its date, whatever the day: serial 1.5 with "hh:mm" reads
        // "12:00:00".
        return c->soloHora ? v.toDateTime().time().toString(QStringLiteral("HH:mm:ss")) : TextoFecha(v.toDateTime());
    default:
        return v.toString();
    }
}

QString LibroLectura::TextoNumero(double valor, const QString &sepDecimal)
{
    if (!std::isfinite(valor))
        return QString();
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 gives "0.3".
    QString t = QString::number(valor, 'g', 15);
    if (t.contains(QLatin1Char('e'))) {
        // Exponents are rewritten in full and trimmed: 0.00001 first gives "1e-05", then
        // "0.000010000000000", then "0.00001". The trimming stops once the point is gone, so 1e20
        // keeps its own zeros.
        t = QString::number(valor, 'f', 15);
        while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
            t.chop(1);
    }
    t.replace(QLatin1Char('.'), sepDecimal);
    return t;
}

// The time is left out at exactly midnight, so a date-and-time cell at 00:00 reads like a plain
// date.
QString LibroLectura::TextoFecha(const QDateTime &fecha)
{
    QString r = fecha.date().toString(QStringLiteral("dd/MM/yyyy"));
    if (fecha.time() != QTime(0, 0))
        r += fecha.time().toString(QStringLiteral(" HH:mm:ss"));
    return r;
}
