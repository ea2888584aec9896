/*
 * Feeds an editable grid with the daily climate rows of one station and year and writes each
 * accepted edit straight to DATOS. Carga sets the database, station and year, and Refresca
 * rebuilds columns and rows from them. setData parses the typed text with leeDia or leeValor and
 * hands it to cambiaDia, anadeDia or guardaValor, which run their SQL first and touch the rows in
 * memory only once it succeeds. Rows stay in ascending day order, which FilaDeDia and the default
 * day of a new row rely on. A refused edit leaves its reason in m_error.
 */
#include "modelodatosclima.h"

#include "ficheroclima.h"
#include "importaclima.h"

#include "core/calendario.h"
#include "core/clima.h"
#include "core/constantes.h"
#include "core/diascampania.h"
#include "core/numeros.h"

#include "platform/errorbd.h"
#include "platform/recordset.h"
#include "platform/transaccion.h"

#include "startup/actclima.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

const QString kDiaNoValido = QStringLiteral("Día duplicado o dato Día no válido");

// The order is that of the enum Columna and of the SELECT in Refresca: a name added or moved here
// must change in all three, or cells show another field's value.
const char *const kColumnasClave[] = {"CODESTAC", "Anio", "Diajul", "DiaJut", "Fecha"};

} // namespace

double TempMediaClima(double Maxima, double Minima)
{
    // Tenths counted in doubles, so 15,3 and 4,2 give 9,7 and not 9,69999...;
    // the small margin keeps a sum like 12,6 from falling to 12,5999...
    const double decimas = std::floor((Maxima + Minima) * 10.0 / 2.0 + 1e-9);
    return decimas / 10.0;
}

ModeloDatosClima::ModeloDatosClima(QObject *padre) : QAbstractTableModel(padre)
{
    for (const char *c : kColumnasClave)
        m_columnas << QString::fromLatin1(c);
}

void ModeloDatosClima::Carga(BDatos &BD, const QString &CodEstacion, short Anio)
{
    // Only the address is kept, so the database has to outlive the model's use of it.
    m_bd = &BDTablasClima(BD);
    m_estacion = CodEstacion;
    m_anio = Anio;
    Refresca();
}

void ModeloDatosClima::Refresca()
{
    beginResetModel();
    m_filas.clear();
    m_titulos.clear();
    m_columnas = m_columnas.mid(0, PrimeraColDato);
    try {
        if (m_bd && !m_estacion.isEmpty() && m_anio != 0) {
            const QStringList datos = ColumnasDatos(*m_bd, ListaCamposClima().split(QStringLiteral(", "),
                                                                                   Qt::SkipEmptyParts));
            // ColumnasDatos gives an empty name for a field the table lacks; dropping those keeps
            // the SELECT below to columns that exist.
            for (const QString &c : datos)
                if (!c.isEmpty() && !m_columnas.contains(c))
                    m_columnas << c;
            leeTitulos();
            // Fields are asked for in the order of m_columnas, so field i of the recordset is
            // column i of the grid.
            QString sql = QStringLiteral("SELECT CODESTAC, Anio, Diajul, DiaJut, Fecha");
            for (int i = PrimeraColDato; i < m_columnas.size(); ++i)
                sql += QStringLiteral(", [") + m_columnas[i] + QLatin1Char(']');
            sql += QStringLiteral(" FROM DATOS WHERE CODESTAC = ? AND ANIO = ? ORDER BY DIAJUL");
            Recordset rs = m_bd->AbreStatic(sql, {m_estacion, int(m_anio)});
            for (; !rs.Eof(); rs.MoveNext()) {
                QVariantList fila;
                for (int i = 0; i < m_columnas.size(); ++i)
                    fila << rs.Field(i);
                m_filas << fila;
            }
        }
    } catch (...) {
        // The reset is closed before the error goes on, as attached views would otherwise be left
        // inside it. The model keeps the rows read up to the failure.
        endResetModel();
        throw;
    }
    endResetModel();
}

int ModeloDatosClima::rowCount(const QModelIndex &padre) const
{
    if (padre.isValid())
        return 0;
    // The extra row for typing a new day appears only when a station-year is set: 10 stored days
    // then count as 11 rows.
    const bool nueva = m_bd && !m_estacion.isEmpty() && m_anio != 0;
    return int(m_filas.size()) + (nueva ? 1 : 0);
}

int ModeloDatosClima::columnCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : int(m_columnas.size());
}

QVariant ModeloDatosClima::data(const QModelIndex &indice, int rol) const
{
    if (!indice.isValid() || (rol != Qt::DisplayRole && rol != Qt::EditRole))
        return QVariant();
    if (indice.row() >= m_filas.size())
        return QVariant();
    const QVariant &v = m_filas[indice.row()][indice.column()];
    // A stored date is shown as it is; a row without one, such as those saved here for years up to
    // 1900, gets its date from its day number.
    if (indice.column() == ColFecha) {
        const QDate d = v.toDateTime().date();
        if (!v.isNull() && d.isValid())
            return d.toString(QStringLiteral("dd/MM/yyyy"));
        return DiaJulAFecha(DiaJul(indice.row()), m_anio);
    }
    if (v.isNull())
        return QVariant();
    if (indice.column() >= PrimeraColDato)
        return TextoNumero(v.toDouble(), Globales::SepDecimal);
    return v.toString();
}

void ModeloDatosClima::leeTitulos()
{
    m_titulos.clear();
    const QList<TipoDatoClima> tipos = TiposDatosClima();
    for (int i = PrimeraColDato; i < m_columnas.size(); ++i)
        for (const TipoDatoClima &t : tipos)
            if (t.Codigo.compare(m_columnas[i], Qt::CaseInsensitive) == 0 && !t.Descripcion.trimmed().isEmpty())
                m_titulos.insert(i, t.Descripcion.trimmed());
}

QString ModeloDatosClima::Titulo(int columna) const
{
    if (columna < 0 || columna >= m_columnas.size())
        return QString();
    return m_titulos.value(columna, m_columnas[columna]);
}

QVariant ModeloDatosClima::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Vertical)
        return rol != Qt::DisplayRole ? QVariant()
                                      : seccion < m_filas.size() ? QString::number(seccion + 1) : QStringLiteral("*");
    if (seccion < 0 || seccion >= m_columnas.size())
        return QVariant();
    if (rol == Qt::ToolTipRole)
        return m_columnas[seccion];
    if (rol != Qt::DisplayRole)
        return QVariant();
    // The catalogue's caption, broken at blanks into lines that fit a
    // column, so the header grows in height and not the columns in width.
    const QStringList palabras = Titulo(seccion).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // "Temperatura media del aire" gives three lines: "media" would make the first one 17
    // characters long and starts the second, "del" still fits there with 9, and "aire" would make
    // it 14 and starts the third.
    QStringList lineas;
    for (const QString &p : palabras)
        if (!lineas.isEmpty() && lineas.last().size() + 1 + p.size() <= kLargoLineaTitulo)
            lineas.last() += QLatin1Char(' ') + p;
        else
            lineas << p;
    return lineas.join(QLatin1Char('\n'));
}

Qt::ItemFlags ModeloDatosClima::flags(const QModelIndex &indice) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    const int c = indice.column();
    if (c == ColDiaJul || c == ColFecha || c >= PrimeraColDato)
        f |= Qt::ItemIsEditable;
    return f;
}

short ModeloDatosClima::DiaJul(int fila) const
{
    return fila >= 0 && fila < m_filas.size() ? short(m_filas[fila][ColDiaJul].toInt()) : 0;
}

int ModeloDatosClima::FilaDeDia(short dia) const
{
    if (m_filas.isEmpty())
        return -1;
    // The first match is the nearest later day because the rows are in ascending order: with days
    // 1, 5 and 9, day 6 gives row 2, and day 12, past the end, gives row 2 as well.
    for (int i = 0; i < m_filas.size(); ++i)
        if (DiaJul(i) >= dia)
            return i;
    return int(m_filas.size()) - 1;
}

// Returns nothing, so callers write "return falla(...), false": the comma records the error and
// then yields false.
void ModeloDatosClima::falla(const QString &texto, int numero)
{
    m_error = texto;
    m_numeroError = numero;
}

short ModeloDatosClima::ultimoDiaAnio() const
{
    return short(365 + EsBisiesto(m_anio));
}

bool ModeloDatosClima::leeDia(int columna, const QString &texto, short &dia)
{
    const QString t = texto.trimmed();
    if (columna == ColDiaJul) {
        bool ok = false;
        const int n = t.toInt(&ok);
        if (!ok || n < 1 || n > ultimoDiaAnio())
            return falla(kDiaNoValido), false;
        dia = short(n);
        return true;
    }
    // A date of the station-year: "dd/mm/yyyy", or "dd/mm" in its year.
    QDate d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    if (!d.isValid()) {
        const QStringList partes = t.split(QLatin1Char('/'));
        bool okD = false, okM = false;
        // In the average year "29/2" becomes 29 February 2000, day 60; in 2023 that date does not
        // exist and the text is refused.
        if (partes.size() == 2) {
            const int dd = partes[0].toInt(&okD);
            const int mm = partes[1].toInt(&okM);
            // The average year is a leap year, as the calendar counts it.
            const int anioReal = m_anio == 1111 ? 2000 : m_anio;
            if (okD && okM)
                d = QDate(anioReal, mm, dd);
        }
    } else if (m_anio != 1111 && d.year() != m_anio) {
        d = QDate();
    }
    if (!d.isValid())
        return falla(kDiaNoValido), false;
    dia = short(d.dayOfYear());
    return true;
}

bool ModeloDatosClima::leeValor(const QString &texto, QVariant &valor)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        valor = QVariant();
        return true;
    }
    bool ok = false;
    // Text that cannot be read with the program's decimal separator gets a second reading with a
    // point. Infinities and NaN are refused even if they parse.
    double v = NumeroDeTexto(t, Globales::SepDecimal, &ok);
    if (!ok)
        v = NumeroDeTexto(t, QStringLiteral("."), &ok);
    if (!ok || !std::isfinite(v)) {
        falla(QStringLiteral("El dato ") + t + QStringLiteral(" no es un número"));
        return false;
    }
    // The climate files write a missing value as -99: stored, it would come
    // back from an export as no value.
    if (v == -99.0) {
        falla(QStringLiteral("-99 significa «sin dato» en los ficheros de clima y no se guarda como valor. Para dejar "
                             "el día sin dato, suprima el valor con la tecla Supr."));
        return false;
    }
    valor = v;
    return true;
}

// Fills the three marks of the WHERE clauses in their order. The day comes from m_filas, so the
// statement has to run before the row in memory changes.
QVariantList ModeloDatosClima::claveFila(int fila) const
{
    return {m_estacion, int(m_anio), int(DiaJul(fila))};
}

bool ModeloDatosClima::cambiaDia(int fila, short dia)
{
    if (dia == DiaJul(fila))
        return true;
    // Catches a clash with the rows loaded; a day added since by another program is caught by the
    // table's key and gets the same message below.
    for (int i = 0; i < m_filas.size(); ++i)
        if (i != fila && DiaJul(i) == dia)
            return falla(kDiaNoValido), false;
    QVariant diaJut;
    QVariant fecha;
    // Years after 1900 carry a real date: day 60 of 2023 is 1 January plus 59 days, 1 March. Other
    // years, 1111 among them, store no date and take DiaJut from DiaOrden.
    if (m_anio > 1900) {
        const QDate d = QDate(m_anio, 1, 1).addDays(dia - 1);
        diaJut = DiaJut(d);
        fecha = QDateTime(d, QTime(0, 0));
    } else {
        diaJut = int(DiaOrden(dia, 1111));
    }
    try {
        m_bd->Ejecutar(QStringLiteral("UPDATE DATOS SET DIAJUL = ?, DiaJut = ?, Fecha = ? "
                                      "WHERE CODESTAC = ? AND ANIO = ? AND DIAJUL = ?"),
                       QVariantList{int(dia), diaJut, fecha} + claveFila(fila));
        // No row hit means the day is no longer stored under its old key. Refresca leaves the
        // error just set in place and brings the grid back to what the table holds.
        if (m_bd->RegistrosAfectados() != 1) {
            falla(QStringLiteral("El día ha sido modificado o borrado desde otro programa"));
            Refresca();
            return false;
        }
    } catch (const ErrorBD &e) {
        return falla(e.Number() == ErrorBD::ClaveDuplicada ? kDiaNoValido : e.Description(), e.Number()), false;
    }
    m_filas[fila][ColDiaJul] = int(dia);
    m_filas[fila][ColDiaJut] = diaJut;
    m_filas[fila][ColFecha] = fecha;
    colocaFila(fila);
    return true;
}

// Counts the smaller days, which is the row's index once it has been taken out: if row 0 of days
// 1, 5, 9 becomes day 7, only 5 is smaller and its place is 1.
int ModeloDatosClima::lugarDeDia(short dia, int sinFila) const
{
    int lugar = 0;
    for (int i = 0; i < m_filas.size(); ++i)
        if (i != sinFila && DiaJul(i) < dia)
            ++lugar;
    return lugar;
}

void ModeloDatosClima::colocaFila(int fila)
{
    // Rows move in place, so an editor the view has open is not lost.
    const int lugar = lugarDeDia(DiaJul(fila), fila);
    // beginMoveRows counts the destination with the row still in its old place, while QList::move
    // takes the final index. Moving row 0 to place 1 therefore announces 2; a move upwards needs
    // no correction.
    if (lugar != fila && beginMoveRows(QModelIndex(), fila, fila, QModelIndex(), lugar > fila ? lugar + 1 : lugar)) {
        m_filas.move(fila, lugar);
        endMoveRows();
        emit dataChanged(index(lugar, 0), index(lugar, columnCount() - 1));
    } else {
        emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
    }
}

bool ModeloDatosClima::guardaValor(int fila, int columna, const QVariant &valor)
{
    try {
        // A column name cannot be a parameter, so it is written into the SQL from the names
        // ColumnasDatos returned. The value does go as a parameter, and a null one empties the
        // field.
        m_bd->Ejecutar(QStringLiteral("UPDATE DATOS SET [") + m_columnas[columna]
                           + QStringLiteral("] = ? WHERE CODESTAC = ? AND ANIO = ? AND DIAJUL = ?"),
                       QVariantList{valor} + claveFila(fila));
        if (m_bd->RegistrosAfectados() != 1) {
            falla(QStringLiteral("El día ha sido modificado o borrado desde otro programa"));
            Refresca();
            return false;
        }
    } catch (const ErrorBD &e) {
        return falla(e.Description(), e.Number()), false;
    }
    m_filas[fila][columna] = valor.isNull() ? QVariant() : QVariant(valor.toDouble());
    emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
    return true;
}

bool ModeloDatosClima::anadeDia(short dia, int columna, const QVariant &valor)
{
    for (int i = 0; i < m_filas.size(); ++i)
        if (DiaJul(i) == dia)
            return falla(kDiaNoValido), false;
    QVariantList valores{m_estacion, int(m_anio), int(dia)};
    if (m_anio > 1900) {
        const QDate d = QDate(m_anio, 1, 1).addDays(dia - 1);
        valores << DiaJut(d) << QDateTime(d, QTime(0, 0));
    } else {
        valores << int(DiaOrden(dia, 1111)) << QVariant();
    }
    QString sql = QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL, DiaJut, Fecha");
    QString marcas = QStringLiteral("?, ?, ?, ?, ?");
    if (columna >= PrimeraColDato) {
        sql += QStringLiteral(", [") + m_columnas[columna] + QLatin1Char(']');
        marcas += QStringLiteral(", ?");
        valores << valor;
    }
    try {
        m_bd->Ejecutar(sql + QStringLiteral(") VALUES (") + marcas + QLatin1Char(')'), valores);
    } catch (const ErrorBD &e) {
        return falla(e.Number() == ErrorBD::ClaveDuplicada ? kDiaNoValido : e.Description(), e.Number()), false;
    }
    QVariantList nueva = valores.mid(0, PrimeraColDato);
    // data() indexes a row by column without checking its length, so the row needs an entry for
    // each column.
    while (nueva.size() < m_columnas.size())
        nueva << QVariant();
    if (columna >= PrimeraColDato)
        nueva[columna] = valor.isNull() ? QVariant() : QVariant(valor.toDouble());
    // The new row becomes the day, a new empty row comes after it, and the
    // day then moves to its place: the view's current cell stays on the day,
    // so what is typed next along the row goes to the same day.
    const int fila = int(m_filas.size());
    // rowCount already counts the empty row: with 3 days stored, the new day takes index 3, which
    // the view has, and the row announced is index 4.
    beginInsertRows(QModelIndex(), fila + 1, fila + 1);
    m_filas.append(nueva);
    endInsertRows();
    colocaFila(fila);
    return true;
}

bool ModeloDatosClima::setData(const QModelIndex &indice, const QVariant &valor, int rol)
{
    // Cleared first, so a false result with no text in Error() means the edit was ignored and not
    // refused.
    m_error.clear();
    m_numeroError = 0;
    if (!m_bd || !indice.isValid() || rol != Qt::EditRole || !(flags(indice) & Qt::ItemIsEditable))
        return false;
    const int fila = indice.row();
    const int columna = indice.column();
    const QString texto = valor.toString();
    const bool nueva = fila >= m_filas.size();
    if (columna == ColDiaJul || columna == ColFecha) {
        short dia = 0;
        if (!leeDia(columna, texto, dia))
            return false;
        return nueva ? anadeDia(dia, columna, QVariant()) : cambiaDia(fila, dia);
    }
    QVariant v;
    if (!leeValor(texto, v))
        return false;
    // An empty cell of the new row makes no day.
    if (nueva && v.isNull())
        return false;
    if (nueva) {
        // The day after the last one.
        const short dia = m_filas.isEmpty() ? 1 : short(DiaJul(int(m_filas.size()) - 1) + 1);
        // Refused when the last row is already the year's last day, even with gaps before it; a
        // missing day is added by typing its number or date.
        if (dia > ultimoDiaAnio())
            return falla(kDiaNoValido), false;
        return anadeDia(dia, columna, v);
    }
    return guardaValor(fila, columna, v);
}

bool ModeloDatosClima::BorraCelda(const QModelIndex &indice)
{
    m_error.clear();
    m_numeroError = 0;
    if (!m_bd || !indice.isValid() || indice.row() >= m_filas.size())
        return false;
    if (indice.column() < PrimeraColDato) {
        falla(QStringLiteral("No se puede suprimir el dato Dia. Para modificarlo, escribir sobre el"),
              ErrorBD::ValorNulo);
        return false;
    }
    return guardaValor(indice.row(), indice.column(), QVariant());
}

short ModeloDatosClima::CalculaTempMedias()
{
    m_error.clear();
    if (m_filas.isEmpty())
        return 0;
    // indexOf heeds letter case, so these names must be spelt as ColumnasDatos returns them; one
    // not found stops the calculation before any row is written.
    const int cMax = int(m_columnas.indexOf(QStringLiteral("TempMax")));
    const int cMin = int(m_columnas.indexOf(QStringLiteral("TempMin")));
    const int cMed = int(m_columnas.indexOf(QStringLiteral("tempmed")));
    if (cMax < 0 || cMin < 0 || cMed < 0) {
        falla(QStringLiteral("Faltan las columnas de temperatura máxima, mínima o media"));
        return -1;
    }
    try {
        // From the stored rows: another user may have changed them since
        // the grid read them.
        Transaccion t(*m_bd);
        Recordset rs = m_bd->AbreStatic(QStringLiteral("SELECT DIAJUL, [") + m_columnas[cMax] + QStringLiteral("], [")
                                            + m_columnas[cMin]
                                            + QStringLiteral("] FROM DATOS WHERE CODESTAC = ? AND ANIO = ?"),
                                        {m_estacion, int(m_anio)});
        for (; !rs.Eof(); rs.MoveNext()) {
            const QVariant mx = rs.Field(1), mn = rs.Field(2);
            // A day lacking either extreme keeps the mean it has.
            if (mx.isNull() || mn.isNull())
                continue;
            m_bd->Ejecutar(QStringLiteral("UPDATE DATOS SET [") + m_columnas[cMed]
                               + QStringLiteral("] = ? WHERE CODESTAC = ? AND ANIO = ? AND DIAJUL = ?"),
                           {TempMediaClima(mx.toDouble(), mn.toDouble()), m_estacion, int(m_anio), rs.Field(0)});
        }
        // The new means become permanent only here; an error raised earlier leaves the block
        // without confirming, and none of them stays.
        t.Confirma();
    } catch (const ErrorBD &e) {
        falla(e.Description(), e.Number());
        Refresca();
        return -1;
    }
    Refresca();
    return 1;
}
