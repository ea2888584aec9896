/*
 * Turns a selection of parcel-campaigns into the lines of two text files and writes them to disk
 * in a separate step. LineasFicherosFuera marks the selection inside a transaction, copies the
 * marked rows, undoes the marks and then makes two passes over the copies: one plantation line per
 * parcel, then its operation lines through LineasParcela. List values are translated by
 * CodigoFuera, and Linea cleans each field as it joins them, so the functions that gather values
 * need not care about separators. EscribeFicherosFuera takes the finished result and must not be
 * given one with Detenida set.
 */
#include "exportafuera.h"

#include "descripcionerror.h"

#include "core/basesdatos.h"
#include "core/consultas.h"
#include "core/diascampania.h"
#include "core/numeros.h"
#include "core/progreso.h"
#include "core/valortabla.h"
#include "model/parcelas.h"
#include "platform/archivoentero.h"
#include "platform/transaccion.h"
#include "platform/windows1252.h"

#include <QRegularExpression>

#include <cmath>
#include <exception>
#include <functional>
#include <stdexcept>

using namespace Globales;

namespace {

const QString TablaOPC = QStringLiteral("A2_DOPC");
const QString TablaParcelas = QStringLiteral("A1_DPARCELAS");

// Fields joined, each followed by ";".
QString Linea(const QStringList &campos)
{
    // The last field gets its ";" too: {"a", "b"} gives "a;b;", and an empty list gives "".
    QString r;
    for (const QString &c : campos)
        r += CampoFuera(c) + QLatin1Char(';');
    return r;
}

// Column of a row; "" when the row has no such column or it is Null.
QString Dato(const Recordset &rs, const QString &columna)
{
    return rs.HasField(columna) ? rs.Text(columna) : QString();
}

// The number is not padded: 7 reads DATO7 and 11 reads DATO11.
QString Dato(const Recordset &rs, int n)
{
    return Dato(rs, QStringLiteral("DATO") + QString::number(n));
}

// DATO4 (CIF/NIF) of the agenda entity whose display name is Nombre.
QString NifAgenda(BDatos &BD, const QString &Nombre)
{
    // A parcel with no name in that field needs no query; its field is simply empty.
    if (Nombre.isEmpty())
        return QString();
    return LeeValorTabla(BD, QStringLiteral("D_AGENDA2"), QStringLiteral("CODIGO"), Nombre, QString(), QString(), 0,
                         QStringLiteral("DATO4"));
}

// A number of a field as the layout gives it, every value one way: its
// decimal separator is separador, it has no group separators. A value typed
// with the other decimal separator is read as that ("0.5", "312,5"; with a
// comma, the points before it group thousands, "1.250,5"), but for a point
// before exactly three digits when the field takes a comma: "1.250" may be
// a whole number grouped, and stays as stored, as does any value that is
// not a number.
QString NumeroDelCampo(const QString &valor, QChar separador)
{
    // Both patterns are static, so they are compiled once. This one accepts at most one separator,
    // while agrupado needs groups of exactly three digits followed by a decimal comma.
    static const QRegularExpression simple(QStringLiteral("^([-+]?\\d+)(?:([.,])(\\d+))?$"));
    static const QRegularExpression agrupado(QStringLiteral("^([-+]?\\d{1,3}(?:\\.\\d{3})+),(\\d+)$"));
    const QString v = valor.trimmed();
    // For "1.250,5" the captures are "1.250" and "5"; dropping the points gives "1250", then
    // separador and "5". The other pattern cannot match such a value, because it has two
    // separators.
    QRegularExpressionMatch m = agrupado.match(v);
    if (m.hasMatch())
        return m.captured(1).remove(u'.') + separador + m.captured(2);
    m = simple.match(v);
    // Whole numbers and texts that are no number leave here as stored, outer blanks included,
    // since valor is returned and not v.
    if (!m.hasMatch() || m.captured(2).isEmpty())
        return valor;
    // Only the comma case is ambiguous. With a point as separador, "1.250" goes on to the last
    // line and comes out unchanged anyway.
    if (separador == u',' && m.captured(2) == QLatin1String(".") && m.captured(3).size() == 3)
        return valor;
    return m.captured(1) + separador + m.captured(3);
}

// The operation lines take their dates from here, so they share one format.
QString Fecha(int diaJut)
{
    return FechaDeDiaJut(diaJut, 2);
}

// One marked parcel-campaign, as both files need it.
struct Parcela {
    // Plain text copies, because the parcels are used after the recordset is gone and the marks
    // that selected them have been undone.
    QString CodigoPT, Anio, Dato1, Dato2, Dato3, Dato5, Dato9, Dato23, Dato44, Dato45;
};

// The operation lines of one parcel-campaign.
class LineasParcela
{
public:
    // Keeps references to the databases, the parcel and the list of lines, so these must outlive
    // the object. The two agenda numbers are looked up once here because inicio repeats them on
    // each line of the parcel.
    LineasParcela(BDatos &bd, BDatos &codigos, short anio, const Parcela &p, QStringList &lineas)
        : m_bd(bd), m_cod(codigos), m_anio(anio), m_p(p), m_lineas(lineas), m_t1(NifAgenda(bd, p.Dato2)),
          m_t2(NifAgenda(bd, p.Dato9))
    {
    }

    // Each kind in its order; a kind that fails joins Fallos and the next follows.
    void Escribe(QStringList &fallos)
    {
        // The order of this table is the order of the kinds in the operations file, and its names
        // are the ones shown in Fallos.
        const struct {
            const char *nombre;
            std::function<void()> escribe;
        } clases[] = {
            {"Fertilizaciones", [this] { fertilizaciones(); }},
            {"Riegos", [this] { riegos(); }},
            {"Laboreos", [this] { laboreos(); }},
            {"Recolecciones", [this] { recolecciones(); }},
            {"Siembras", [this] { siembras(); }},
            {"Tratamientos herbicidas", [this] { tratamientos(true); }},
            {"Otros tratamientos", [this] { tratamientos(false); }},
        };
        for (const auto &c : clases) {
            // Caught per kind, so that one unreadable kind does not cost the parcel its other
            // operations. Lines the kind had appended before the error stay in m_lineas, as each
            // row is added when it is read.
            try {
                c.escribe();
            } catch (const std::exception &e) {
                fallos << m_p.CodigoPT + QLatin1Char(' ') + m_p.Dato1 + QStringLiteral(": ")
                              + QString::fromUtf8(c.nombre) + QStringLiteral(": ") + DescripcionError(e);
            }
        }
    }

private:
    Recordset filas(const QString &tipo)
    {
        // The sort by DIAJES also decides the operation numbers, because porFila counts the rows
        // as they come.
        return m_bd.AbreStatic(QStringLiteral("SELECT * FROM D_OPC WHERE CODIGOPT = ? AND CAMPAÑA = ? AND "
                                              "TIPOMUESTREO = ? ORDER BY DIAJES"),
                               {m_p.CodigoPT, int(m_anio), tipo});
    }
    // The record type serves as the key, so the same description can have a different code in
    // another kind of operation.
    QString codigo(const QString &tipo, const QString &valor) { return CodigoFuera(m_cod, TablaOPC, tipo, valor); }

    // The common fields: kind, number, date, T1, T2 and, but for
    // treatments, the identification cut to 10 characters.
    QStringList inicio(const QString &clase, int n, int diaJut, bool conIdentificacion) const
    {
        QStringList r{clase, RellenaCeros(short(n), 2), Fecha(diaJut), m_t1, m_t2};
        // Treatment lines pass false here and place the uncut Dato1 themselves, after the target.
        if (conIdentificacion)
            r << m_p.Dato1.left(10);
        return r;
    }

    // One line per row of tipo: the common fields and what campos gives.
    void porFila(const QString &clase, const QString &tipo,
                 const std::function<QStringList(const Recordset &, int diaJut)> &campos)
    {
        Recordset rs = filas(tipo);
        // The count starts again at 1 for each kind of each parcel.
        for (int n = 1; !rs.Eof(); rs.MoveNext(), ++n) {
            const int diaJut = rs.Field(QStringLiteral("DIAJUT")).toInt();
            m_lineas << Linea(inicio(clase, n, diaJut, true) + campos(rs, diaJut));
        }
    }

    void fertilizaciones()
    {
        const QString tipo = QStringLiteral("FERTILI");
        porFila(QStringLiteral("P01"), tipo, [&](const Recordset &rs, int) {
            // The product's code, else its kind's; the form's, else its method's.
            QString producto = codigo(tipo, Dato(rs, 1));
            // The second lookup runs only when the first gave no code, either because DATO1 is
            // empty or because it has no translation.
            if (producto.isEmpty() && !Dato(rs, 2).isEmpty())
                producto = codigo(tipo, Dato(rs, 2));
            QString forma = codigo(tipo, Dato(rs, 3));
            if (forma.isEmpty() && !Dato(rs, 4).isEmpty())
                forma = codigo(tipo, Dato(rs, 4));
            // The amount takes a decimal comma: "0.5" is written as "0,5", while "1.250" stays as
            // stored.
            return QStringList{producto, NumeroDelCampo(Dato(rs, 6), u','), forma};
        });
    }

    void riegos()
    {
        const QString tipo = QStringLiteral("RIEGO");
        porFila(QStringLiteral("P02"), tipo, [&](const Recordset &rs, int) {
            // Only the first field is translated; the last one is the same constant on every
            // irrigation line.
            return QStringList{codigo(tipo, Dato(rs, 1)), NumeroDelCampo(Dato(rs, 3), u','), QStringLiteral("PI-1501")};
        });
    }

    void laboreos()
    {
        const QString tipo = QStringLiteral("LABOREO");
        porFila(QStringLiteral("P04"), tipo, [&](const Recordset &rs, int diaJut) {
            // The line carries the row's date twice, once among the common fields from inicio and
            // once here.
            return QStringList{codigo(tipo, Dato(rs, 1)), Fecha(diaJut), QStringLiteral("PI-1503")};
        });
    }

    void recolecciones()
    {
        porFila(QStringLiteral("P08"), QStringLiteral("RECOLEC"), [&](const Recordset &rs, int diaJut) {
            // First and last day of the harvest: DIAJUT 100 with DATO1 "3" gives the dates of days
            // 100 and 102. A count too large raises, and Escribe then lists the harvests of this
            // parcel in Fallos.
            return QStringList{Fecha(diaJut), Fecha(UltimoDiaRecoleccion(diaJut, Dato(rs, 1))),
                               QStringLiteral("RECTOM")};
        });
    }

    void siembras()
    {
        const QString tipo = QStringLiteral("SIEMBRA");
        porFila(QStringLiteral("P30"), tipo, [&](const Recordset &rs, int) {
            return QStringList{codigo(tipo, Dato(rs, 11)), codigo(tipo, Dato(rs, 2))};
        });
    }

    // "P03": herbicide product lines; "P05": one line per target of the
    // other product lines. Each takes the date and code of the header read
    // last before it.
    void tratamientos(bool herbicidas)
    {
        const QString clase = herbicidas ? QStringLiteral("P03") : QStringLiteral("P05");
        // Both conditions let the TRATFA0 headers through, because the product rows of either kind
        // need the date that the header holds.
        const QString tipos = herbicidas ? QStringLiteral("TIPOMUESTREO IN ('TRATFA0', 'TRATFP4')")
                                         : QStringLiteral("TIPOMUESTREO LIKE 'TRATF*' AND TIPOMUESTREO <> 'TRATFP4'");
        // The second sort key matters: within a day "TRATFA0" sorts before "TRATFP...", so a
        // header is read before its products. Another order would give products the date and code
        // of an earlier header.
        Recordset rs = m_bd.AbreStatic(QStringLiteral("SELECT * FROM D_OPC WHERE CODIGOPT = ? AND CAMPAÑA = ? AND ")
                                           + tipos + QStringLiteral(" ORDER BY DIAJES, TIPOMUESTREO"),
                                       {m_p.CodigoPT, int(m_anio)});
        // Carried from one header row to the product rows that follow it. Until a header has been
        // read, the day is 0 and both texts are empty.
        int diaJut = 0;
        QString fecha, codigoCabecera;
        int n = 0;
        const auto linea = [&](const QString &objetivo, const QString &registro, const QString &dosis) {
            // Counts lines written, not rows read: a product row with two targets takes two
            // numbers.
            QStringList campos = inicio(clase, ++n, diaJut, false);
            campos << objetivo << m_p.Dato1 << (herbicidas ? codigoCabecera : QString()) << registro << dosis
                   << fecha;
            // The line has 11 fields so far, five from inicio and six added above. These twelve
            // empty ones, 12 to 23, bring it to 23.
            for (int i = 12; i <= 23; ++i)
                campos << QString();
            m_lineas << Linea(campos);
        };
        for (; !rs.Eof(); rs.MoveNext()) {
            // In upper case because the comparisons below are case sensitive, while the database's
            // matching of the type need not be.
            const QString tipo = rs.Text(QStringLiteral("TIPOMUESTREO")).toUpper();
            if (tipo == QLatin1String("TRATFA0")) {
                diaJut = rs.Field(QStringLiteral("DIAJUT")).toInt();
                fecha = Fecha(diaJut);
                codigoCabecera = codigo(QStringLiteral("TRATFA0"), Dato(rs, 4));
                continue;
            }
            // The LIKE pattern also admits TRATF types that are neither header nor product; they
            // produce no line.
            if (!tipo.startsWith(QLatin1String("TRATFP")))
                continue;
            const QString nombre = Dato(rs, 3);
            // Looked up by product name in the common database, once per row, so both targets of
            // the row share the result.
            const QString registro = nombre.isEmpty() ? QString()
                                                      : LeeValorTabla(BDCmn, QStringLiteral("P1PRODUCTOS"),
                                                                      QStringLiteral("Nombre"), nombre, QString(),
                                                                      QString(), 0, QStringLiteral("NoRegistro"));
            // The replacement serves texts that NumeroDelCampo returns untouched: "2,5 l" is not a
            // number to it and becomes "2.5 l" here.
            const QString dosis = NumeroDelCampo(Dato(rs, 7), u'.').replace(QLatin1Char(','), QLatin1Char('.'));
            if (tipo == QLatin1String("TRATFP4")) {
                // Herbicide rows get this constant as their target and always give exactly one
                // line, whatever their target columns hold.
                linea(QStringLiteral("O9999"), registro, dosis);
                continue;
            }
            // A row whose target columns are empty writes nothing. A target that has no
            // translation still gets its line, with an empty code.
            if (!Dato(rs, 9).isEmpty())
                linea(codigo(tipo, Dato(rs, 9)), registro, dosis);
            // Only these two types have a second target in DATO10. With both filled, the row gives
            // two lines with the same register number and dose.
            if ((tipo == QLatin1String("TRATFP1") || tipo == QLatin1String("TRATFP2")) && !Dato(rs, 10).isEmpty())
                linea(codigo(tipo, Dato(rs, 10)), registro, dosis);
        }
    }

    BDatos &m_bd, &m_cod;
    short m_anio;
    const Parcela &m_p;
    QStringList &m_lineas;
    QString m_t1, m_t2;
};

// The marked rows of D_PARCELAS, in the order the engine gives them.
QList<Parcela> LeeMarcadas(BDatos &BD)
{
    QList<Parcela> r;
    // Relies on the caller having marked just the wanted parcels, and has to run before those
    // marks are undone.
    for (Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE MARCA = True")); !rs.Eof();
         rs.MoveNext()) {
        Parcela p;
        p.CodigoPT = Dato(rs, QStringLiteral("CODIGOPT"));
        p.Anio = Dato(rs, QStringLiteral("ANIO"));
        p.Dato1 = Dato(rs, 1);
        p.Dato2 = Dato(rs, 2);
        p.Dato3 = Dato(rs, 3);
        p.Dato5 = Dato(rs, 5);
        p.Dato9 = Dato(rs, 9);
        p.Dato23 = Dato(rs, 23);
        p.Dato44 = Dato(rs, 44);
        p.Dato45 = Dato(rs, 45);
        r << p;
    }
    return r;
}

QStringList LineaPlantacion(BDatos &BDie, BDatos &Codigos, short Anio, const Parcela &p)
{
    // Each call is a lookup of its own for one column of the parcel's sowing record.
    const auto siembra = [&](const char *columna) {
        return LeeDatoOPCPorCodigoPT(BDie, p.CodigoPT, Anio, QStringLiteral("SIEMBRA"), QString::fromLatin1(columna),
                                     1);
    };
    const QString ancho = siembra("DATO14"), largo = siembra("DATO8");
    // Needs both distances: "4" and "2" give "4X2", while one alone leaves the field empty.
    const QString marco = !ancho.isEmpty() && !largo.isEmpty() ? ancho + QLatin1Char('X') + largo : QString();
    // The order of this list is the field order of the plantation line, 16 fields in all. CodigoPT
    // is cut by position, skipping the single characters at 6, 10 and 16: "123456-789-01234-56"
    // gives "123456", "789", "01234" and "56". A change in the layout of that key would shift
    // these pieces.
    return {p.Dato1.left(10),
            NifAgenda(BDie, p.Dato2),
            p.CodigoPT.mid(0, 6),
            QStringLiteral("57500"),
            siembra("DATO12"),
            CodigoFuera(Codigos, TablaOPC, QStringLiteral("SIEMBRA"), siembra("DATO1")),
            p.Dato5,
            CodigoFuera(Codigos, TablaParcelas, QStringLiteral("DATO44"), p.Dato44),
            CodigoFuera(Codigos, TablaParcelas, QStringLiteral("DATO3"), p.Dato3),
            marco,
            CodigoFuera(Codigos, TablaParcelas, QStringLiteral("DATO45"), p.Dato45),
            p.Anio,
            p.CodigoPT.mid(7, 3),
            p.CodigoPT.mid(11, 5),
            p.CodigoPT.mid(17, 2),
            p.Dato23};
}

// Writes one file whole, or leaves what was there.
QString EscribeFichero(const QString &ruta, const QStringList &lineas)
{
    // Callers judge success by this text alone: empty means written.
    QString error;
    GuardaArchivoEntero(ruta, TextoFuera(lineas), error);
    return error;
}

} // namespace

int UltimoDiaRecoleccion(int DiaJut, const QString &Dias)
{
    bool ok = false;
    // A first try with the default decimal mark, then one with the point; only when both fail does
    // the text count as no number.
    double valor = NumeroDeTexto(Dias, &ok);
    if (!ok)
        valor = NumeroDeTexto(Dias, QStringLiteral("."), &ok);
    if (!ok)
        return DiaJut;
    // Rounded before the checks, so "2.5" counts as 3 days and "0.4" as none. The range is tested
    // on the double because converting one that does not fit an int is undefined.
    const double n = std::round(valor);
    if (n > 32767 || n < -32768)
        throw std::overflow_error("Desbordamiento");
    // The first day counts as day one, hence the minus 1: 3 days from 100 end on 102.
    return n < 1 ? DiaJut : DiaJut + int(n) - 1;
}

QString CampoFuera(const QString &Valor)
{
    QString r = Valor;
    // Replaced one for one, so the length stays: "a;b" becomes "a b" and a CR LF pair becomes two
    // blanks.
    for (QChar &c : r)
        if (c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return r;
}

QString NombreFicheroOperaciones(const QString &Plantaciones)
{
    // The 4 is the length of ".txt": "Campo.TXT" gives "Campo_o.txt", and "Campo.dat" gives
    // "Campo.dat_o.txt".
    if (Plantaciones.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return Plantaciones.left(Plantaciones.size() - 4) + QStringLiteral("_o.txt");
    return Plantaciones + QStringLiteral("_o.txt");
}

QString NombreFicheroQuenaro(const QString &Entidad, const QDate &Dia)
{
    // The default name ends in "_" and another is added below, so an empty entity gives
    // "ExpQuenaro__2024-03-05.txt".
    QString nombre = Entidad.isEmpty() ? QStringLiteral("ExpQuenaro_") : Entidad;
    nombre += QLatin1Char('_') + QString::number(Dia.year()) + QLatin1Char('-') + RellenaCeros(short(Dia.month()), 2)
              + QLatin1Char('-') + RellenaCeros(short(Dia.day()), 2);
    // The extension is added only after this loop, because the point is among the characters
    // replaced: "Coop. Sur" becomes "Coop_ Sur". Control characters are replaced as well.
    for (QChar &c : nombre)
        if (QStringLiteral("/\\*:.><?\"|").contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    return nombre + QStringLiteral(".txt");
}

QString CodigoFuera(BDatos &Codigos, const QString &Tabla, const QString &Clave, const QString &Valor)
{
    if (Valor.isEmpty())
        return QString();
    // Any table other than A1_DPARCELAS is searched by CODOPC. The row must match both Clave in
    // this column and Valor in DESCRIPCION.
    const QString columna = Tabla == TablaParcelas ? QStringLiteral("CODPARVEL") : QStringLiteral("CODOPC");
    return LeeValorTabla(Codigos, Tabla, columna, Clave, QStringLiteral("DESCRIPCION"), Valor, 0,
                         QStringLiteral("CODQUENARO"));
}

FicherosFuera LineasFicherosFuera(BDatos &BDie, BDatos &Codigos, const QList<clParametros> &Seleccion, short Anio,
                                  Progreso &Avance)
{
    QList<Parcela> parcelas;
    {
        // Marked only to be read: undone at once.
        Transaccion marcas(BDie);
        // The user's own marks are cleared first; otherwise those parcels would be exported along
        // with the selection.
        BDie.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET MARCA = 0 "));
        for (const clParametros &p : Seleccion)
            MarcaParcela(BDie, p.CodProv, p.CodTerm, Anio, p.CodParc, 1);
        // The rows have to be copied before Deshace, which takes the marks away again.
        parcelas = LeeMarcadas(BDie);
        marcas.Deshace();
    }
    FicherosFuera r;
    r.Plantaciones << QString::fromUtf8("\"vers01 Exportación Parvel-Quenaro: Plantaciones\"");
    r.Operaciones << QString::fromUtf8("\"vers01 Exportación Parvel-Quenaro: Operaciones\"");
    // Returns a fresh object instead of r, so no half-built lines reach the caller.
    const auto detenida = [] {
        FicherosFuera d;
        d.Detenida = true;
        return d;
    };
    // Each parcel counts twice, once per pass: with 3 parcels the total is 6, and the passes
    // report 0 to 2 and 3 to 5.
    const qint64 total = 2 * parcelas.size();
    qint64 hecho = 0;
    for (const Parcela &p : parcelas) {
        if (!Avance.Avanza(hecho++, total))
            return detenida();
        r.Plantaciones << Linea(LineaPlantacion(BDie, Codigos, Anio, p));
    }
    for (const Parcela &p : parcelas) {
        if (!Avance.Avanza(hecho++, total))
            return detenida();
        LineasParcela(BDie, Codigos, Anio, p, r.Operaciones).Escribe(r.Fallos);
    }
    // The loops stop at total - 1, so this call brings the progress to its end. Its answer is
    // ignored because there is nothing left to stop.
    Avance.Avanza(total, total);
    r.Parcelas = int(parcelas.size());
    return r;
}

QByteArray TextoFuera(const QStringList &Lineas)
{
    QByteArray r;
    for (const QString &l : Lineas)
        r += Windows1252::Codifica(l) + "\r\n";
    return r;
}

QString EscribeFicherosFuera(const FicherosFuera &Ficheros, const QString &RutaPlantaciones)
{
    QString error = EscribeFichero(RutaPlantaciones, Ficheros.Plantaciones);
    // Not tried when the first file failed. If this one fails, the new plantations file is already
    // in place.
    if (error.isEmpty())
        error = EscribeFichero(NombreFicheroOperaciones(RutaPlantaciones), Ficheros.Operaciones);
    return error;
}
