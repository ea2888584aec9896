/*
 * Turns a station's daily text file into climate rows. LeeFicheroMerval parses the whole buffer
 * first, using the small converters for codes, numbers and years, and touches no database, so one
 * bad record keeps the entire file out. ImportaFicheroClima then translates the column codes,
 * makes sure the station and its years exist and adds the days in one transaction. Column order
 * ties it together: titles, translated codes and each record's values share the same index from
 * parsing to storing.
 */
#include "ficheromerval.h"

#include "importaclima.h"

#include "core/basesdatos.h"
#include "core/calendario.h"
#include "core/cambios.h"
#include "core/clima.h"
#include "core/numeros.h"
#include "core/valortabla.h"

#include "platform/camposcsv.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "platform/transaccion.h"
#include "platform/textoajeno.h"

#include "startup/actclima.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The leading number of a field as a 16-bit whole number (blanks skipped, "."
// the decimal point, reading stops at the first other character).
short enteroInicial(const QString &campo)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?\\d*(?:\\.\\d*)?)"));
    const QString n = re.match(campo).captured(1);
    bool ok = false;
    const double v = n.toDouble(&ok);
    // Checked before the narrowing below, as a value outside 16 bits would not survive the
    // conversion to short.
    if (!ok || v > 32767 || v < -32768)
        return 0;
    return short(EnteroPar(v));
}

} // namespace

// The fifth character decides the length: "NA28Tmax" gives "NA28" because "T" is no digit, while
// "MU128Tmax" gives "MU128".
QString CodigoEstacionMerval(const QString &titulo)
{
    QString c = titulo.trimmed().left(5);
    if (c.size() < 5 || !c[4].isDigit())
        c = c.left(4);
    // One character replaces another, so the code keeps the title's length and LeeFicheroMerval
    // can cut the titles by its size.
    if (c.size() >= 2) {
        if (c[1] == QChar(0xE1) || c[1] == QChar(0xC1))
            c[1] = QLatin1Char('A');
        else if (c[1] == QChar(0xF3) || c[1] == QChar(0xD3))
            c[1] = QLatin1Char('O');
    }
    return c;
}

std::optional<double> NumeroMerval(const QString &campo)
{
    QString t = campo.trimmed();
    if (!t.isEmpty() && TextoAjeno::EsMenos(t[0]))
        t[0] = QLatin1Char('-');
    if (t.contains(QLatin1Char(','))) {
        // Points must group exactly three digits: "1.234,5" passes and "1.23,5" is refused. A lone
        // "," passes here but fails the next pattern once it is ".".
        static const QRegularExpression es(QStringLiteral("^[+-]?(\\d{1,3}(\\.\\d{3})+|\\d*),\\d*$"));
        if (!es.match(t).hasMatch())
            return std::nullopt;
        // The points go before the comma becomes one; in the other order "1.234,5" would end as
        // 12345.
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!numero.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// Only the year is examined; the day and month are not checked, since the record's day comes from
// its second field. Anything after the first blank, such as a time, is dropped.
short AnioMerval(const QString &fecha)
{
    // A spreadsheet that saved the file again may have written the year
    // with four digits, and the day and month with one.
    const QStringList partes = fecha.trimmed().section(QLatin1Char(' '), 0, 0).split(QLatin1Char('/'));
    if (partes.size() != 3)
        return 0;
    const QString &a = partes[2];
    // Digits are tested one by one because toInt would also accept a sign, reading "+5" as a
    // two-character year.
    if ((a.size() != 2 && a.size() != 4) || std::any_of(a.begin(), a.end(), [](QChar c) {
            return c < QLatin1Char('0') || c > QLatin1Char('9');
        }))
        return 0;
    const int n = a.toInt();
    if (a.size() == 4)
        return short(n);
    return short(n > 50 ? 1900 + n : 2000 + n);
}

QString ProvinciaMerval(const QString &CodEstacion)
{
    // A code too short to have a prefix returns "" without a database query.
    const QString prefijo = CodEstacion.left(2).toUpper();
    if (prefijo.size() < 2)
        return QString();
    return LeeValorTabla(Globales::BDCmn, QStringLiteral("X_PROVMERVAL"), QStringLiteral("ABREVIATURA"), prefijo,
                         QString(), QString(), 0, QStringLiteral("CODPROVINCIA"));
}

double FactorColumnaMerval(const QString &ColumnaDatos)
{
    // One kWh is 3.6 MJ, so a radiation of 5 becomes 18.
    return ColumnaDatos.compare(QLatin1String("Radiacion"), Qt::CaseInsensitive) == 0 ? 3.6 : 1.0;
}

LecturaMerval LeeFicheroMerval(const QByteArray &bytes, FicheroMerval &fichero, QString &error)
{
    // Emptied at the start and filled only by the last step, so a failed read never hands the
    // caller half a file.
    fichero = FicheroMerval();
    // Counted before the text is split: a file of a repeated day would
    // otherwise fill the memory first.
    if (bytes.count('\n') > kMaxRegistrosMerval + 1) {
        error = QStringLiteral("El fichero tiene más de %1 registros, más días de los que puede tener una estación")
                    .arg(kMaxRegistrosMerval);
        return LecturaMerval::RegistroNoValido;
    }
    QString texto;
    if (!TextoAjeno::Lee(bytes, texto, error))
        return LecturaMerval::FormatoNoValido;
    QList<int> lineas;
    const QStringList registros = RegistrosCsv(texto, &lineas);
    const QString cabecera = registros.isEmpty() ? QString() : registros.first().trimmed();
    // The separator follows the first heading, FECHA, which a spreadsheet
    // may have saved between double quotes.
    QString primera = cabecera.left(5);
    // Index of the separator. Unquoted it is 5; for "FECHA" in quotes the closing quote is at 6
    // and the separator at 7. A missing closing quote gives -1, then 0, which the test below
    // refuses.
    qsizetype fin = 5;
    if (cabecera.startsWith(QLatin1Char('"'))) {
        fin = cabecera.indexOf(QLatin1Char('"'), 1);
        primera = fin < 0 ? QString() : cabecera.mid(1, fin - 1);
        ++fin;
    }
    // The last condition also protects the indexing of cabecera[fin] below.
    if (primera.toUpper() != QLatin1String("FECHA") || fin < 1 || fin >= cabecera.size()) {
        error = QStringLiteral("El fichero no empieza por la cabecera FECHA");
        return LecturaMerval::FormatoNoValido;
    }
    FicheroMerval f;
    f.Separador = cabecera[fin];
    QStringList titulos = CamposCsv(cabecera, f.Separador);
    // A spreadsheet ends every record with a separator when a row below
    // reaches a column further on: those columns have no heading.
    while (titulos.size() > 2 && titulos.last().trimmed().isEmpty())
        titulos.removeLast();
    // The first two headings are the date and the day of the year, so values need a third.
    if (titulos.size() < 3) {
        error = QStringLiteral("La cabecera no tiene columnas de datos");
        return LecturaMerval::ErrorCabecera;
    }
    if (titulos.size() - 2 > kMaxColumnasMerval) {
        error = QStringLiteral("La cabecera tiene más de %1 columnas de datos").arg(kMaxColumnasMerval);
        return LecturaMerval::ErrorCabecera;
    }
    f.CodEstacion = CodigoEstacionMerval(titulos[2]);
    if (f.CodEstacion.isEmpty()) {
        error = QStringLiteral("La cabecera no indica la estación");
        return LecturaMerval::ErrorCabecera;
    }
    // The first value title sets the code and every title loses that many characters: "NA28Tmax"
    // leaves "Tmax".
    for (int k = 2; k < titulos.size(); ++k)
        f.Columnas << titulos[k].trimmed().mid(f.CodEstacion.size());
    for (int i = 1; i < registros.size(); ++i) {
        bool cerrado = true;
        const QStringList campos = CamposCsv(registros[i], f.Separador, &cerrado);
        // An empty line, or a spreadsheet's empty row: separators alone.
        if (std::all_of(campos.begin(), campos.end(), [](const QString &c) { return c.trimmed().isEmpty(); }))
            continue;
        // A record with fewer fields than the header is cut or damaged; a
        // value past the headings belongs to none.
        if (campos.size() < titulos.size()) {
            error = QStringLiteral("La línea %1 está incompleta").arg(lineas[i]);
            return LecturaMerval::RegistroNoValido;
        }
        if (std::any_of(campos.begin() + titulos.size(), campos.end(),
                        [](const QString &c) { return !c.trimmed().isEmpty(); })) {
            error = QStringLiteral("La línea %1 tiene más campos que la cabecera").arg(lineas[i]);
            return LecturaMerval::RegistroNoValido;
        }
        if (!cerrado) {
            error = QStringLiteral("La línea %1 tiene unas comillas sin cerrar").arg(lineas[i]);
            return LecturaMerval::RegistroNoValido;
        }
        RegistroMerval r;
        r.Anio = AnioMerval(campos[0]);
        r.DiaJul = enteroInicial(campos[1]);
        // enteroInicial gives 0 for text without a number, which would pass for a day that is
        // merely not stored; this pattern tells the two apart. Day 366 is accepted only in a leap
        // year.
        static const QRegularExpression dia(QStringLiteral("^\\s*[+-]?\\d"));
        if (r.Anio == 0 || r.DiaJul > 365 + EsBisiesto(r.Anio) || !dia.match(campos[1]).hasMatch()) {
            error = QStringLiteral("La línea %1 no tiene una fecha válida").arg(lineas[i]);
            return LecturaMerval::RegistroNoValido;
        }
        // The field count checked above makes k + 2 a valid index. A value that is no number stays
        // empty and does not reject the record.
        for (int k = 0; k < f.Columnas.size(); ++k)
            r.Valores << NumeroMerval(campos[k + 2]);
        f.Registros << std::move(r);
    }
    fichero = std::move(f);
    return LecturaMerval::Correcta;
}

QStringList FicherosMerval(const QString &Carpeta)
{
    return FicherosDeExtension(Carpeta, QStringLiteral("csv"));
}

// The caller counts a file as imported by the opening ": Importado hasta ", so that wording must
// change in both places.
QString ImportaFicheroClima(BDatos &BD, const QString &Ruta)
{
    const QString ruta = QDir::toNativeSeparators(Ruta);
    QFile archivo(Ruta);
    FicheroMerval f;
    QString error;
    if (!archivo.open(QIODevice::ReadOnly))
        return ruta + QStringLiteral(" -> Formato no válido ");
    // Tested before readAll, so an oversized file is never loaded into memory.
    if (archivo.size() > kMaxBytesMerval)
        return ruta + QStringLiteral(" -> Formato no válido: el fichero es más grande de lo que puede ser el de una "
                                     "estación");
    const LecturaMerval lectura = LeeFicheroMerval(archivo.readAll(), f, error);
    if (lectura == LecturaMerval::FormatoNoValido || lectura == LecturaMerval::RegistroNoValido)
        return ruta + QStringLiteral(" -> Formato no válido: ") + error;
    if (lectura == LecturaMerval::ErrorCabecera) {
        Mensajes::MsgBox(error, Mensajes::vbExclamation);
        return QStringLiteral(" -> Error al importar");
    }

    const QString provincia = ProvinciaMerval(f.CodEstacion);
    // One code per column, in the order of f.Columnas, because the positions are used later to
    // pick the values.
    QStringList codigos;
    for (const QString &c : f.Columnas)
        codigos << LeeValorTabla(Globales::BDCmn, QStringLiteral("X_CLIMA"), QStringLiteral("CODMERVAL"), c,
                                 QString(), QString(), 0, QStringLiteral("CodDato"));
    BDatos &bd = BDTablasClima(BD);
    try {
        // Runs before the transaction opens, so this entry remains even if the store below fails.
        if (Globales::BDAux.EstaAbierta() && Globales::BDAux.ExisteTabla(QStringLiteral("B_TERMINOS")))
            AnadeProvinciaTermino(Globales::BDAux, QStringLiteral("B_TERMINOS"), provincia, QString(),
                                  QStringLiteral("-11"), QStringLiteral(" ~ PROVINCIAL"));
        const QStringList columnas = ColumnasDatos(BD, codigos);
        const AltaDatos alta(columnas);

        Transaccion t(bd);
        // The name stops at the file name's first point and at 30 characters.
        AseguraEstacionOAnio(BD, QStringLiteral("ESTACIONES"), provincia, f.CodEstacion,
                             QFileInfo(Ruta).fileName().section(QLatin1Char('.'), 0, 0).left(30), 0);
        short anioPrevio = 0;
        int ultimo = 0;
        QList<short> anios;
        for (const RegistroMerval &r : f.Registros) {
            // Comes before the day test, so a year whose records all have day 0 or below still
            // gets its station-year.
            if (r.Anio != anioPrevio) {
                AseguraEstacionOAnio(BD, QStringLiteral("ESTACIONANIO"), QString(), f.CodEstacion, QString(), r.Anio);
                anioPrevio = r.Anio;
            }
            if (r.DiaJul <= 0)
                continue;
            // Year and day in one comparable number: day 45 of 2023 is 2023045, and / 1000 and %
            // 1000 split it again. It finds the latest day even when records are out of order.
            ultimo = std::max(ultimo, r.Anio * 1000 + r.DiaJul);
            QVariantList valores{f.CodEstacion, int(r.Anio), int(r.DiaJul)};
            // The same k indexes columnas and r.Valores, which is why neither list may be
            // reordered.
            for (int k : alta.Usadas) {
                const std::optional<double> &v = r.Valores[k];
                // An empty value is stored as null, not 0. The factor is applied before rounding
                // so that it does not enlarge the rounding error.
                valores << (v ? QVariant(RedondeaPar(*v * FactorColumnaMerval(columnas[k]), 1)) : QVariant());
            }
            alta.Anade(bd, valores);
            // Unlike anioPrevio, this list takes only years with a day to store; they are the ones
            // whose dates are filled in.
            if (anios.isEmpty() || anios.last() != r.Anio)
                anios << r.Anio;
        }
        // The days' dates go with the days: a failure leaves neither.
        if (bd.Columnas(QStringLiteral("DATOS")).contains(QStringLiteral("DiaJut"), Qt::CaseInsensitive))
            for (short anio : anios)
                RellenaDiasClima(bd, f.CodEstacion, anio);
        // Confirmed even when no record had a day: the station and its years are then kept
        // although the outcome reports an error.
        t.Confirma();
        if (ultimo == 0)
            return QStringLiteral(": Error al leer datos ");
        return QStringLiteral(": Importado hasta ") + DiaJulAFecha(short(ultimo % 1000), short(ultimo / 1000));
    } catch (const ErrorBD &e) {
        // By now t has been destroyed without Confirma, so no transaction is open while the
        // message waits for the user.
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
        return QStringLiteral(" -> Error al importar");
    }
}
