/*
 * Builds the list of cells of a sampling card and moves their values between the D_MUESTREOS rows
 * of one day and the texts shown on screen. A card comes from GeneraFichaVORN or
 * GeneraFichaResumen as a vector, and the texts, highlights and loaded copies used later are
 * parallel to it by index. A date caption is turned into day numbers by LeeFechaFicha;
 * LeeMuestreosFecha fills the texts for that day and GuardaMuestreosFecha writes back those that
 * changed. Separate helpers move or delete a day, filter typed characters, check limits and work
 * out related cells. Database access goes through the BDatos passed in, and no state is kept
 * between calls.
 */
#include "fichares.h"

#include "core/calendario.h"
#include "core/constantes.h"
#include "core/diascampania.h"
#include "core/literales.h"
#include "core/numeros.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "model/catalogos.h"
#include "model/registrosdia.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "platform/recordset.h"
#include "platform/transaccion.h"

#include <QSet>

#include <cmath>
#include <map>

using namespace Globales;

namespace {

// Width passed to FormateaNumeroAlineado for plain number cells.
constexpr short AnchoAlineado = 25;

QString ColumnaDato(int n)
{
    return QStringLiteral("DATO%1").arg(n);
}

// Reads the last two characters as the datum number, so "P03" gives 3 and "F12" gives 12. Text
// that is not a number gives 0, as toInt does.
short NumeroCodigo(const QString &codigo)
{
    return short(codigo.right(2).toInt());
}

// Serves the card tables, whose rows carry entry kind, end datum and maximum themselves. A null
// number field becomes 0, which the rest of the code reads as no end datum or no maximum.
CeldaFicha CeldaDeFila(const Recordset &r)
{
    CeldaFicha c;
    const QString codigo = r.Text(QStringLiteral("CODDATO"));
    c.letra = codigo.left(1);
    c.dato = NumeroCodigo(codigo);
    c.datoFin = short(r.Field(QStringLiteral("NoDATOFIN")).toInt());
    c.tipo = short(r.Field(QStringLiteral("TIPOENTRADA")).toInt());
    c.maximo = r.Field(QStringLiteral("VALORMAX")).toFloat();
    c.relacion = r.Text(QStringLiteral("RELACION"));
    c.descripcion = r.Text(QStringLiteral("DESCDATO"));
    return c;
}

// The number a cell's text holds, nullopt when it holds none.
std::optional<float> NumeroCelda(const QString &texto)
{
    bool ok = false;
    const double v = NumeroDeTexto(texto.trimmed(), SepDecimal, &ok);
    // Blank text is tested apart from the parse result, so an empty cell can never pass for a
    // zero.
    if (!ok || texto.trimmed().isEmpty())
        return std::nullopt;
    return float(v);
}

QString Alineado(const QString &texto)
{
    // Text the formatter rejects with invalid_argument is shown as it stands instead of stopping
    // the load of the day.
    try {
        return FormateaNumeroAlineado(texto, AnchoAlineado);
    } catch (const std::invalid_argument &) {
        return texto;
    }
}

} // namespace

QString CeldaFicha::Codigo() const
{
    // Undoes NumeroCodigo: letter "P" and datum 3 give "P03", the form IndiceDeCelda looks up.
    return letra + RellenaCeros(dato, 2);
}

// Reads the whole table in NORDEN order and filters in memory. An empty vector alone does not tell
// a failure from a card with no rows; ok does, and it turns true only after the last row is read.
std::vector<CeldaFicha> GeneraFichaVORN(BDatos &Aux, short Cultivo, const QString &Especie, bool &ok)
{
    ok = false;
    std::vector<CeldaFicha> celdas;
    try {
        Recordset r = Aux.AbreStatic(QStringLiteral("SELECT * FROM X_FICHA_VORN ORDER BY NORDEN"));
        if (Cultivo == 10) {
            // The species names a column of the table, never a statement.
            static const QSet<QString> fijas{QStringLiteral("CODFICHA"),   QStringLiteral("NORDEN"),
                                             QStringLiteral("NoMUESTREO"), QStringLiteral("CODDATO"),
                                             QStringLiteral("DESCDATO"),   QStringLiteral("TIPOENTRADA"),
                                             QStringLiteral("NoDATOFIN"),  QStringLiteral("VALORMAX"),
                                             QStringLiteral("RELACION")};
            // The species is resolved to a column index and the fixed columns are refused, because
            // a name like VORMAX's neighbour NORDEN would otherwise be read as a species mark. The
            // comparison uses the name the table gives for that index, not the caller's spelling.
            const int col = r.FieldIndex(Especie);
            if (Especie.isEmpty() || col < 0 || fijas.contains(r.FieldName(col)))
                throw ErrorBD(ErrorBD::ErrorGeneral, QStringLiteral("No hay columna de la especie '") + Especie
                                                         + QStringLiteral("' en la Ficha VORN"));
            for (; !r.Eof(); r.MoveNext())
                if (r.Field(col).toDouble() > 0) {
                    // A row belongs to the species when its column holds a number above 0; null or
                    // 0 leaves it out.
                    CeldaFicha c = CeldaDeFila(r);
                    // Without a relation, CompruebaValorCelda skips the comparison with another
                    // cell and DatoRelacionado returns nullopt for these cells.
                    c.relacion.clear();
                    celdas.push_back(c);
                }
        } else {
            for (; !r.Eof(); r.MoveNext())
                celdas.push_back(CeldaDeFila(r));
        }
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
        Mensajes::MsgBox(QStringLiteral("Error al generar la Ficha VORN"), Mensajes::vbExclamation);
        return {};
    }
    ok = true;
    return celdas;
}

// Works in two steps whose order fixes the order of the card: first the stages part, then the
// remaining marked data by NORDEN. A failure in the first step is tolerated, while one in the
// second cancels the whole card.
std::vector<CeldaFicha> GeneraFichaResumen(BDatos &BD, BDatos &Aux, short Cultivo, short NumEstados, bool &ok)
{
    ok = false;
    std::vector<CeldaFicha> celdas;
    try {
        // The stages cell (crop 0: its fixed rows) when a stage is marked.
        Recordset f = BD.AbreStatic(Cultivo == 0 ? QStringLiteral("SELECT * FROM X_MUESTREOS WHERE CODDATO LIKE 'D*' AND SELECC > 0 ORDER BY CODDATO ")
                                                 : QStringLiteral("SELECT * FROM X_MUESTREOS WHERE CODDATO LIKE 'F*' AND SELECC > 0 ORDER BY CODDATO "));
        // Looking at the first row is enough because the rows come sorted by code, so it has the
        // lowest marked number. With NumEstados 9, a first row F03 means a stage is marked; a
        // first row F12 means none is.
        if (!f.Eof() && NumeroCodigo(f.Text(QStringLiteral("CODDATO"))) <= NumEstados) {
            if (Cultivo != 0) {
                // One cell of kind 11 stands for all the stages, DATO1 to DATO<NumEstados>; its
                // dato of 1 is only the start of that range.
                CeldaFicha c;
                c.letra = QStringLiteral("F");
                c.dato = 1;
                c.tipo = 11;
                c.descripcion = QStringLiteral("Estados Fenológicos");
                celdas.push_back(c);
            } else {
                Recordset o = Aux.AbreStatic(QStringLiteral("SELECT * FROM X_FICHA_RES_o WHERE CODDATO LIKE 'D*' ORDER BY NORDEN"));
                for (; !o.Eof(); o.MoveNext())
                    celdas.push_back(CeldaDeFila(o));
            }
        }
    } catch (const ErrorBD &) {
        // Rows already added are dropped, so the card goes on without a stages part rather than
        // with half of one.
        celdas.clear();
    }
    try {
        // For crop 0 the D rows are left out here because the first step supplies them from the
        // fixed table.
        Recordset r = BD.AbreStatic(Cultivo == 0 ? QStringLiteral("SELECT * FROM X_MUESTREOS WHERE SELECC = 1 AND CODDATO NOT LIKE 'D*' ORDER BY NORDEN ")
                                                 : QStringLiteral("SELECT * FROM X_MUESTREOS WHERE SELECC = 1 ORDER BY NORDEN "));
        // With no row in this query the card is refused, even if the first step had added cells,
        // and ok stays false.
        if (r.Eof()) {
            Mensajes::MsgBox(QStringLiteral("No hay seleccionado datos para la ficha resumen") + QStringLiteral("\r")
                                 + QStringLiteral("Marque alguno haciendo 'clic' sobre los casilleros de la izquierda"),
                             Mensajes::vbExclamation);
            return {};
        }
        for (; !r.Eof(); r.MoveNext()) {
            if (r.Field(QStringLiteral("SELECC")).toInt() <= 0)
                continue;
            const QString codigo = r.Text(QStringLiteral("CODDATO"));
            CeldaFicha c;
            c.letra = codigo.left(1);
            c.dato = NumeroCodigo(codigo);
            // These stages are already covered by the single kind 11 cell. With NumEstados 9, F04
            // is skipped but F12 gets a cell of its own.
            if (c.letra == QLatin1String("F") && Cultivo != 0 && c.dato <= NumEstados)
                continue;
            // Looks up one column of X_ELABORADOS for the current code. Entry kind and end datum
            // are not filled in, so cells built here stay at kind 0 and are handled as plain
            // numbers.
            const auto elaborado = [&](const QString &columna) {
                return LeeValorTabla(Aux, QStringLiteral("X_ELABORADOS"), QStringLiteral("CODDATO"), codigo, QString(),
                                     QString(), -1, columna);
            };
            c.descripcion = elaborado(QStringLiteral("DESCDATO"));
            c.relacion = elaborado(QStringLiteral("RELACION"));
            // An empty warning value leaves maximo at 0, which means no limit: the later checks
            // all ask for a maximum above 0.
            if (const QString aviso = elaborado(QStringLiteral("VALORAVISO")); !aviso.isEmpty())
                c.maximo = ValorNumerico(aviso, 0);
            celdas.push_back(c);
        }
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(QStringLiteral("Error al generar la Tabla de Ficha Resumen. ") + e.Description(),
                         Mensajes::vbExclamation);
        return {};
    }
    ok = true;
    return celdas;
}

// Only the first three characters count, so a relation text such as "P03D50" finds the same cell
// as "P03". Digits that do not parse are searched for as datum 0.
int IndiceDeCelda(const std::vector<CeldaFicha> &Celdas, const QString &Codigo)
{
    const QString letra = Codigo.left(1);
    const short dato = short(Codigo.mid(1, 2).toInt());
    for (size_t i = 0; i < Celdas.size(); ++i)
        if (Celdas[i].letra == letra && Celdas[i].dato == dato)
            return int(i);
    return -1;
}

QStringList ListaFechasFicha(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Campania,
                             const QString &CodParc)
{
    std::vector<int> dias;
    try {
        // GROUP BY yields one row per day, however many sample types the day has. It is joined on
        // without a leading space, so the clause before it has to end with its own separator.
        Recordset r = BD.AbreStatic(QStringLiteral("SELECT DIAJES FROM D_MUESTREOS")
                                    + WhereParcelaCampania(CodProv, CodTerm, Campania, CodParc)
                                    + QStringLiteral("GROUP BY DIAJES ORDER BY DIAJES"));
        for (; !r.Eof(); r.MoveNext())
            dias.push_back(r.Field(0).toInt());
    } catch (const ErrorBD &) {
        return {};
    }
    QStringList l;
    const int n = int(dias.size());
    // The days are collected before formatting because each entry shows the total and is padded to
    // its width: with 12 dates the third reads "03/12", with 9 it reads "3/9".
    const int ancho = int(QString::number(n).size());
    // The date has to stay at the end of the entry as ten characters, since LeeFechaFicha cuts it
    // from there.
    for (int k = 1; k <= n; ++k)
        l << QStringLiteral("Nº %1/%2 Fecha %3")
                 .arg(k, ancho, 10, QLatin1Char('0'))
                 .arg(n)
                 .arg(FechaDeDiaJes(dias[size_t(k - 1)], 2));
    return l;
}

// All fields at 0 mean no date was found. From "Nº 03/12 Fecha 15/03/2019" it takes "15/03/2019",
// then "15/03" as day and month and 2019 as the year.
FechaFicha LeeFechaFicha(const QString &Caption)
{
    FechaFicha f;
    if (Caption.size() <= 9)
        return f;
    const QString fecha = Caption.right(10);
    f.anio = short(fecha.mid(6, 4).toInt());
    try {
        // Both conversions must succeed; an out_of_range from either, or a negative day number,
        // resets the whole struct so that no half-filled date gets out.
        f.diaJul = FechaADiaJul(fecha.left(5), f.anio, QString());
        f.diaJes = DiaJes(fecha.left(5), f.anio);
    } catch (const std::out_of_range &) {
        f = {};
    }
    if (f.diaJul < 0)
        f = {};
    return f;
}

// Goes through the rows of the day and, for each, through the cells of its type, so several cells
// can draw on one row. Cells without a stored value keep an empty text. On a database error the
// values read up to then are returned with no message.
ValoresFicha LeeMuestreosFecha(BDatos &BD, BDatos &Aux, const std::vector<CeldaFicha> &Celdas, const QString &CodProv,
                               const QString &CodTerm, const QString &CodParc, const FechaFicha &Fecha,
                               short NumEstados)
{
    ValoresFicha v;
    v.textos.assign(Celdas.size(), QString());
    v.resaltes.assign(Celdas.size(), false);
    // One character per stage, all '0', so a day without a stages row still gives a text of full
    // length.
    v.fenologia = QString(NumEstados, QLatin1Char('0'));
    try {
        Recordset r = BD.AbreStatic(QStringLiteral("SELECT * FROM D_MUESTREOS")
                                    + WhereParcela(CodProv, CodTerm, Fecha.anio, CodParc)
                                    + QStringLiteral("AND DIAJUL = ") + QString::number(Fecha.diaJul));
        for (; !r.Eof(); r.MoveNext()) {
            const QString tipo = r.Text(QStringLiteral("TIPOMUESTREO"));
            // A datum column the table lacks reads as null, the same as one never filled in.
            const auto dato = [&](int n) {
                return r.HasField(ColumnaDato(n)) ? r.Field(ColumnaDato(n)) : QVariant();
            };
            for (size_t i = 0; i < Celdas.size(); ++i) {
                const CeldaFicha &c = Celdas[i];
                if (c.letra != tipo)
                    continue;
                if (c.tipo == 51 || c.tipo == 52) {
                    // Counting down lets the lowest filled datum overwrite the others. For a cell
                    // covering 5 to 8 with DATO6 and DATO8 filled, the text ends up with code 06.
                    // What matters is that the datum is not null, not its amount.
                    for (int d = c.datoFin; d >= c.dato; --d)
                        if (!dato(d).isNull()) {
                            const QString codigo = c.letra + RellenaCeros(short(d), 2);
                            v.textos[i] = TextoCodigoFicha(short(d),
                                                           LeeValorTabla(Aux, QStringLiteral("X_ELABORADOS"),
                                                                         QStringLiteral("CODDATO"), codigo, QString(),
                                                                         QString(), -1, QStringLiteral("DESCDATO")));
                        }
                } else if (c.tipo == 11) {
                    // Each stage becomes '0', '1' or '2', where 2 stands for anything above 1.
                    // With five stages, DATO2 = 1 and DATO3 = 2 give "01200".
                    QString t(NumEstados, QLatin1Char('0'));
                    for (int j = 1; j <= NumEstados; ++j) {
                        bool ok = false;
                        const double x = dato(j).toDouble(&ok);
                        if (ok && !dato(j).isNull())
                            t[j - 1] = x == 1 ? QLatin1Char('1') : x > 1 ? QLatin1Char('2') : QLatin1Char('0');
                    }
                    // The raw digits are kept beside the shown text because saving writes the
                    // stages from them, not from the cell.
                    v.fenologia = t;
                    v.textos[i] = QLatin1Char(' ') + TextoFenologia(t, QStringLiteral("ABC"), QStringLiteral("-"));
                } else if (c.tipo == 12) {
                    if (!dato(c.dato).isNull()) {
                        const double x = dato(c.dato).toDouble();
                        // A stored number other than 0 or 1 shows as blank.
                        v.textos[i] = x == 0 ? QStringLiteral(" NO") : x == 1 ? QStringLiteral(" SI") : QString();
                    }
                } else if (!dato(c.dato).isNull()) {
                    const QString texto = TextoValor(dato(c.dato));
                    // A value equal to the maximum is not highlighted; with a maximum of 50, 50
                    // passes and 50.5 is marked.
                    if (const auto x = NumeroCelda(texto); x && c.maximo > 0 && *x > c.maximo)
                        v.resaltes[i] = true;
                    v.textos[i] = Alineado(texto);
                }
            }
        }
    } catch (const ErrorBD &) {
    }
    return v;
}

// Handles each cell on its own: skip it if unchanged, find or create the row of its type, then
// edit the columns that the cell owns. An exception thrown inside the lambda leaves through
// EnTransaccion, which is why a failed row creation throws instead of returning.
void GuardaMuestreosFecha(BDatos &BD, const std::vector<CeldaFicha> &Celdas, const std::vector<QString> &Textos,
                          const std::vector<QString> &Cargados, const QString &Fenologia, const QString &CodProv,
                          const QString &CodTerm, const QString &CodParc, short Campania, const FechaFicha &Fecha,
                          short NumEstados)
{
    EnTransaccion(BD, [&] {
        for (size_t i = 0; i < Celdas.size() && i < Textos.size(); ++i) {
            const CeldaFicha &c = Celdas[i];
            // The comparison uses the untrimmed texts, so callers have to pass Cargados just as it
            // was loaded. A cell with no counterpart in Cargados counts as changed. A change of
            // stages is noticed through the cell's text too, not through Fenologia.
            if (i < Cargados.size() && Textos[i] == Cargados[i])
                continue;
            const QString texto = Textos[i].trimmed();
            const QString condicion = WhereParcela(CodProv, CodTerm, Fecha.anio, CodParc)
                                      + QStringLiteral("AND TIPOMUESTREO = ") + TextoSQL(c.letra)
                                      + QStringLiteral(" AND DIAJUL = ") + QString::number(Fecha.diaJul);
            Recordset r = BD.AbreDynamic(QStringLiteral("SELECT * FROM D_MUESTREOS") + condicion);
            if (r.Eof()) {
                // An empty cell with no row has nothing to clear, so no blank row is created for
                // it.
                if (texto.isEmpty())
                    continue;
                // The recordset was opened before the row existed, so it is closed and the same
                // query is run again after the creation.
                r.Close();
                if (CreaRegistroDia(BD, 3, CodProv, CodTerm, Fecha.anio, Campania, CodParc, c.letra, Fecha.diaJul,
                                    false, QString(), QString())
                    != 1)
                    throw ErrorBD(ErrorBD::ErrorGeneral, QStringLiteral("No se ha podido crear el muestreo ") + c.letra);
                r = BD.AbreDynamic(QStringLiteral("SELECT * FROM D_MUESTREOS") + condicion);
                if (r.Eof())
                    continue;
            }
            // If the day has several rows of this type, the last one of the recordset takes the
            // edit.
            r.MoveLast();
            r.Edit();
            if (c.tipo == 51 || c.tipo == 52) {
                // The whole range is emptied before one datum is set, which keeps at most one code
                // per cell. For a range of 5 to 8, "07- Abc" sets DATO7 to 1 and leaves the other
                // three null.
                for (int d = c.dato; d <= c.datoFin; ++d)
                    r.SetField(ColumnaDato(d), QVariant());
                bool ok = false;
                const int codigo = texto.left(2).toInt(&ok);
                // Blank text, or a code outside the range, leaves the range empty, which is how a
                // code is removed.
                if (ok && codigo >= c.dato && codigo <= c.datoFin)
                    r.SetField(ColumnaDato(codigo), 1);
            } else if (c.tipo == 11) {
                for (int j = 1; j <= NumEstados; ++j) {
                    // Stages beyond the end of Fenologia count as '0', and '0' is stored as null
                    // rather than as a number.
                    const QChar m = j <= Fenologia.size() ? Fenologia[j - 1] : QLatin1Char('0');
                    r.SetField(ColumnaDato(j), m > QLatin1Char('0') ? QVariant(QString(m).toInt()) : QVariant());
                }
            } else if (c.tipo == 12) {
                // Loaded texts have a leading space, removed by the trim above. Text other than SI
                // or NO clears the datum.
                r.SetField(ColumnaDato(c.dato), texto == QLatin1String("SI")   ? QVariant(1)
                                                : texto == QLatin1String("NO") ? QVariant(0)
                                                                               : QVariant());
            } else {
                const auto x = NumeroCelda(texto);
                // NumeroCelda only decides whether there is a number. The stored value is parsed
                // again as a double, because its float would turn 0.1 into 0.100000001.
                r.SetField(ColumnaDato(c.dato), x ? QVariant(NumeroDeTexto(texto, SepDecimal)) : QVariant());
            }
            r.Update();
        }
    });
}

// Runs its checks from cheapest to dearest and updates only when all pass. A day number of 0 or
// less also returns false, with Mensaje left empty.
bool CambiaFechaMuestreos(BDatos &BD, const QString &CodigoPT, int DiaJesActual, const QString &Nueva, short Campania,
                          QString &Mensaje)
{
    Mensaje.clear();
    // A day past the month's end ("31/02") would roll into the next month.
    if (!LeeFechaDMA(Nueva).isValid()) {
        Mensaje = QStringLiteral("Fecha no válida");
        return false;
    }
    const short anio = short(Nueva.mid(6, 4).toInt());
    const short dia = FechaADiaJul(Nueva.left(5), anio, QString());
    if (dia <= 0)
        return false;
    const int diaJes = DiaJes(Nueva.left(5), anio);
    // Has to come before the clash query: on an unchanged day the samplings would clash with
    // themselves.
    if (diaJes == DiaJesActual)
        return true;
    Recordset tipos = BD.AbreStatic(QStringLiteral("SELECT DISTINCT TIPOMUESTREO FROM D_MUESTREOS WHERE CODIGOPT = ? AND DIAJES = ?"),
                                    {CodigoPT, DiaJesActual});
    if (tipos.Eof()) {
        Mensaje = QStringLiteral("No hay muestreos guardados en la fecha mostrada.");
        return false;
    }
    // Only shared types block the move. Moving P and F to a day that has P is refused; to a day
    // that has only other types it goes ahead, and both sets then share the day.
    Recordset choque = BD.AbreStatic(
        QStringLiteral("SELECT TIPOMUESTREO FROM D_MUESTREOS WHERE CODIGOPT = ? AND DIAJES = ? AND TIPOMUESTREO IN "
                       "(SELECT TIPOMUESTREO FROM D_MUESTREOS WHERE CODIGOPT = ? AND DIAJES = ?)"),
        {CodigoPT, diaJes, CodigoPT, DiaJesActual});
    if (!choque.Eof()) {
        Mensaje = QStringLiteral("Ya hay muestreos del mismo tipo en la fecha ") + Nueva
                  + QStringLiteral(". No se ha cambiado la fecha.");
        return false;
    }
    EnTransaccion(BD, [&] {
        // The six columns all express the same day, so they are rewritten together; changing one
        // alone would leave the row with two different dates.
        BD.Ejecutar(QStringLiteral("UPDATE D_MUESTREOS SET DIAJUL = ?, ANIO = ?, DIAJES = ?, DIAORD = ?, DIAOR2 = ?, "
                                   "DIAJUT = ? WHERE CODIGOPT = ? AND DIAJES = ?"),
                    {dia, anio, diaJes, DiaOrden(dia, anio), DiaOrden2(dia, anio, Campania), DiaJutDeDiaJes(diaJes),
                     CodigoPT, DiaJesActual});
    });
    return true;
}

// Inside this function the parameter DiaJes hides the function of the same name. The sample type
// is not in the condition, so all types of the day go.
void BorraMuestreosFecha(BDatos &BD, const QString &CodigoPT, int DiaJes)
{
    BD.Ejecutar(QStringLiteral("DELETE FROM D_MUESTREOS WHERE CODIGOPT = ? AND DIAJES = ?"), {CodigoPT, DiaJes});
}

// Digits are accepted while the text has fewer than 7 characters; the separator has no length
// test, so it may become the eighth. Signs, letters and control characters all give a null
// character.
QChar FiltraTeclaCelda(const QString &Texto, QChar Tecla)
{
    if (Tecla.isDigit())
        return Texto.size() < 7 ? Tecla : QChar();
    // Either key gives the configured separator, once per cell: with "," as separator, "." typed
    // after "12" becomes ",", and after "12,5" it is dropped.
    if (Tecla == QLatin1Char(',') || Tecla == QLatin1Char('.'))
        return Texto.contains(SepDecimal) ? QChar() : SepDecimal.at(0);
    return QChar();
}

// Checks run from the strictest to the mildest, and a value that must be emptied returns at once,
// so the later checks never see it. The colour stays Igual when no limit or relation set it.
ComprobacionCelda CompruebaValorCelda(const CeldaFicha &Celda, const QString &Texto, bool Resaltada,
                                      const CeldaFicha *Relacionada, const QString &TextoRelacionada)
{
    ComprobacionCelda r;
    const auto v = NumeroCelda(Texto);
    if (!v) {
        r.color = ComprobacionCelda::Normal;
        return r;
    }
    const QString excede = QStringLiteral("El valor excede el máximo para el dato");
    // These limits come from the caption itself and apply even when the cell has no maximum.
    if ((Celda.descripcion.contains(QLatin1Char('%')) && *v > 100)
        || (Celda.descripcion.contains(QStringLiteral("Nivel (0-3)")) && *v > 3)) {
        r.mensaje = excede;
        r.vaciar = true;
        return r;
    }
    const float m = Celda.maximo;
    if (m > 0) {
        // A maximum above 5 is only a usual value: 60 against 50 warns and highlights, and an
        // already highlighted cell does not warn again. A maximum of 5 or less is strict: 4
        // against 3 empties the cell.
        if (*v > m && m > 5) {
            if (!Resaltada)
                r.mensaje = QStringLiteral("El valor excede el máximo habitual = ") + TextoNumero(m);
            r.color = ComprobacionCelda::Resaltada;
        } else if (*v > m) {
            r.mensaje = excede;
            r.vaciar = true;
            return r;
        } else {
            r.color = ComprobacionCelda::Normal;
        }
    }
    // A relation begins with the three-character code of the other cell, so the operator is at
    // index 3; shorter texts have none.
    const QChar op = Celda.relacion.size() >= 4 ? Celda.relacion.at(3) : QChar();
    if (Relacionada && (op == QLatin1Char('>') || op == QLatin1Char('<'))) {
        // A related cell without a number counts as 0, so under ">" a value of 5 is refused until
        // the other cell is filled in.
        const float w = NumeroCelda(TextoRelacionada).value_or(0);
        if (op == QLatin1Char('>') && *v > w) {
            r.mensaje = QStringLiteral("El valor no puede ser mayor que ") + Relacionada->descripcion;
            r.vaciar = true;
            return r;
        }
        r.color = ComprobacionCelda::Normal;
    }
    return r;
}

// The operation is in characters 4 to 6 of the relation. For "P04D50" and "125" the result is 125
// / 50 = 2.5; with X50, "3" gives 150. An empty string tells the caller to clear the related cell,
// while nullopt tells it to leave the cell alone.
std::optional<QString> DatoRelacionado(const QString &Relacion, const QString &Texto, float Anterior)
{
    const QString op = Relacion.mid(3, 3);
    if (op.isEmpty() || op == QLatin1String("000") || op.startsWith(QLatin1Char('>')) || op.startsWith(QLatin1Char('<')))
        return std::nullopt;
    // A00 is exempt because it is a running total: with nothing typed today, the earlier sum is
    // still shown.
    if (op != QLatin1String("A00") && Texto.trimmed().isEmpty())
        return QString();
    const float v = NumeroCelda(Texto).value_or(0);
    double resultado = 0;
    if (op == QLatin1String("D50"))
        resultado = RedondeaPar(double(v) / 50, 2);
    else if (op == QLatin1String("X50"))
        resultado = RedondeaPar(double(v) * 50, 2);
    else if (op == QLatin1String("A00"))
        resultado = double(v) + double(Anterior);
    else
        return std::nullopt;
    // Uses the same alignment as LeeMuestreosFecha gives to loaded numbers.
    return Alineado(TextoNumero(resultado, SepDecimal));
}

QString TextoCodigoFicha(short Codigo, const QString &Descripcion)
{
    // The two digits have to come first after the space, as GuardaMuestreosFecha trims the text
    // and reads the code from its first two characters.
    return QLatin1Char(' ') + RellenaCeros(Codigo, 2) + QStringLiteral("- ") + Descripcion.left(3);
}
