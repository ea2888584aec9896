/*
 * Turns the D_OPC rows of one parcel-campaign into lines of text for a list.
 * LineasHistorialParcela walks the rows once: the catalogue gives the position and description of
 * the row's type, resumen writes its two detail texts, ClaveHistorial joins its key, and a counter
 * numbers the lines of a day. The texts also depend on shared state in Globales, such as the crop,
 * the kind of parcel and the surface unit, so these must be set for the open parcel before the
 * call. ComparaTextosHistorial serves the later sorting of the finished lines and takes no part in
 * reading them.
 */
#include "historialparcela.h"

#include "clopcscultivo.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

#include <QCollator>

#include <stdexcept>

namespace {

// The collator is made on the first call and reused, because a sort asks for it at each
// comparison. Its locale is fixed to Spanish of Spain, so the order does not change with the
// language of the computer.
const QCollator &colador()
{
    static const QCollator c = [] {
        QCollator r{QLocale(QLocale::Spanish, QLocale::Spain)};
        r.setNumericMode(true);
        r.setCaseSensitivity(Qt::CaseInsensitive);
        return r;
    }();
    return c;
}

// The columns of one D_OPC row as the summary rules read them.
class Fila
{
public:
    // Holds a reference, not a copy: the record set must outlive the Fila, and after a MoveNext
    // the same Fila would read the new row. LineasHistorialParcela therefore makes one per turn of
    // its loop.
    explicit Fila(const Recordset &rs) : m_rs(rs) {}

    QVariant campo(const QString &columna) const { return m_rs.Field(columna); }
    QString texto(const QString &columna) const { return campo(columna).toString(); }
    // A value: not Null.
    bool tiene(const QString &columna) const { return !campo(columna).isNull(); }
    // Filled: not Null and not blank.
    bool relleno(const QString &columna) const
    {
        const QVariant v = campo(columna);
        return !v.isNull() && !v.toString().trimmed().isEmpty();
    }
    QString d(int n) const { return texto(dato(n)); }
    bool tieneD(int n) const { return tiene(dato(n)); }
    bool rellenoD(int n) const { return relleno(dato(n)); }

    static QString dato(int n) { return QStringLiteral("DATO") + QString::number(n); }

private:
    const Recordset &m_rs;
};

// The two summary texts of a row by its type.
void resumen(const Fila &f, const QString &tipo, short posicion, QString &D, QString &O)
{
    // Emptied first because the branches below may only append, or set nothing at all: a row
    // without data ends with two empty texts.
    D.clear();
    O.clear();
    // A SIEMBRA row of a parcel that is not ANUAL fails this test and falls through to the last
    // branch, where the catalogue chooses its text.
    if (tipo == QLatin1String("SIEMBRA") && Globales::TipoCultivoParcela == QLatin1String("ANUAL")) {
        // The column of the variety depends on the crop: DATO2 in crop 8, otherwise the one named
        // in CampoVariedadSiembra. An empty name means there is nothing to read, and D stays
        // empty.
        const QString columna =
            Globales::NoCultivoActual == 8 ? QStringLiteral("DATO2") : Globales::CampoVariedadSiembra;
        if (!columna.isEmpty() && f.tiene(columna)) {
            if (Globales::NoDatoEspecie > 0)
                D = Globales::EspecieParcela + QStringLiteral("  ");
            D += f.texto(columna);
        }
    } else if (tipo == QLatin1String("SIEMBR2")) {
        // DATO6 is shown only behind a DATO2, and DATO4 only behind a DATO3. With DATO2 "A" and
        // DATO6 "200", D becomes "A 200 gr ó cc/Qm".
        if (f.tieneD(2)) {
            D = f.d(2);
            if (f.tieneD(6))
                D += QLatin1Char(' ') + f.d(6) + QStringLiteral(" gr ó cc/Qm");
        }
        if (f.tieneD(3)) {
            O = f.d(3);
            if (f.tieneD(4))
                O += QStringLiteral(" (") + f.d(4) + QStringLiteral(" %)");
        }
    } else if (tipo == QLatin1String("TRATFA0")) {
        // DATO1 "3", DATO3 "400" and DATO4 "B" give "nº orden: 3: 400 (L/Ha).  B". The label is
        // written whatever DATO1 holds.
        D = QStringLiteral("nº orden: ") + f.d(1);
        if (f.rellenoD(3))
            D += QStringLiteral(": ") + f.d(3) + QStringLiteral(" (L/Ha)");
        if (f.rellenoD(4))
            D += QStringLiteral(".  ") + f.d(4);
    } else if (tipo.startsWith(QLatin1String("TRATFP"))) {
        // Uses the filled test, not the Null test, so a blank column adds no stray separator.
        // DATO4 "A", DATO5 "20", DATO7 "B" and DATO8 "2" give "A (20 %)  / B 2".
        if (f.rellenoD(4))
            D = f.d(4);
        if (f.rellenoD(5))
            D += QStringLiteral(" (") + f.d(5) + QStringLiteral(" %)");
        if (f.rellenoD(7))
            D += QStringLiteral("  / ") + f.d(7);
        if (f.rellenoD(8))
            D += QLatin1Char(' ') + f.d(8);
        if (f.rellenoD(9))
            O = f.d(9);
        if (f.rellenoD(10))
            O += QStringLiteral(" + ") + f.d(10);
        if (f.rellenoD(11))
            O += QStringLiteral(" / ") + f.d(11);
    } else if (tipo == QLatin1String("FERTILI")) {
        // D takes its name from DATO3, else DATO14, else DATO4. An empty DATO3 gets no "; ", so
        // that D remains empty and the next column is tried.
        if (f.tieneD(3)) {
            D = f.d(3);
            if (!D.trimmed().isEmpty())
                D += QStringLiteral("; ");
        }
        if (D.isEmpty() && f.tieneD(14))
            D = f.d(14) + QStringLiteral("; ");
        if (D.isEmpty() && f.tieneD(4))
            D = f.d(4) + QStringLiteral("; ");
        // DATO6 and DATO17 are added only when one of the three columns gave a name; alone they
        // would have nothing to refer to.
        if (!D.isEmpty()) {
            if (f.tieneD(6))
                D += f.d(6) + QLatin1Char(' ');
            if (f.tieneD(17))
                D += f.d(17) + QLatin1Char(' ');
        }
        if (f.tieneD(11))
            O = f.d(11) + QStringLiteral("; ");
        if (f.tieneD(10))
            O += f.d(10);
        // A DATO11 that is empty but not Null leaves a lone "; " when DATO10 adds nothing, and
        // that is removed here.
        if (O.trimmed() == QLatin1String(";"))
            O.clear();
    } else if (tipo == QLatin1String("RIEGO")) {
        if (f.tieneD(1))
            D = f.d(1) + QStringLiteral(":  ");
        // The figure is not converted: only the unit's wording follows the surface unit in use.
        if (f.tieneD(3))
            D += f.d(3) + QLatin1Char(' ')
                + (Globales::UnidadSuperficie == QStringLiteral("m²") ? QStringLiteral("m3 / 1000 m2")
                                                                      : QStringLiteral("m3/Ha"));
        if (f.tieneD(6))
            O = f.d(6) + QStringLiteral(".  ");
        if (f.tieneD(8))
            O += f.d(8);
    } else if (tipo == QLatin1String("LABOREO")) {
        if (f.tieneD(1))
            D = f.d(1);
        if (f.tieneD(5))
            D += QStringLiteral("; ") + f.d(5);
        if (f.tieneD(7))
            O = f.d(7);
    } else if (tipo == QLatin1String("XVENTA") || tipo == QLatin1String("XCOMPRA")) {
        if (f.tieneD(2))
            D = f.d(2) + QStringLiteral("; ");
        else if (f.tieneD(3))
            D = f.d(3) + QStringLiteral("; ");
        // Either column above adds its "; " even when its text is empty, so this test means that
        // DATO2 or DATO3 was not Null.
        if (!D.isEmpty()) {
            if (f.tieneD(4))
                D += f.d(4) + QLatin1Char(' ');
            if (f.tieneD(5))
                D += f.d(5) + QLatin1Char(' ');
        }
        if (f.tieneD(6))
            O = f.d(6) + QStringLiteral(" € ");
    } else {
        // For the remaining types the catalogue says which DATO column sums up the operation and
        // which fixed text follows it. A number of 0 or less means the type has none. O stays
        // empty here.
        const clOPCsCultivo &catalogo = Catalogo();
        const short n = catalogo.NoDatTxtIcoDNrd(posicion);
        if (n > 0 && f.tieneD(n))
            D = f.d(n) + catalogo.TxtFijoGraf(posicion);
    }
}

// The comparisons respect letter case, so the type must come in capitals, as ClaveHistorial passes
// it.
QChar digitoPestana(const QString &tipo)
{
    if (tipo.startsWith(QLatin1String("TRATF")))
        return QLatin1Char('3');
    if (tipo.startsWith(QLatin1Char('X')) || tipo == QLatin1String("INCID01"))
        return QLatin1Char('6');
    return QLatin1Char('4');
}

} // namespace

int ComparaTextosHistorial(const QString &a, const QString &b)
{
    return colador().compare(a, b);
}

QString ClaveHistorial(const QString &TipoMuestreo, int DiaJes, const QString &DatoClave)
{
    // Type "riego", day 2021045 and DATOCLAVE "A1" give "k4RIEGO  2021045A1". The day is not
    // padded, so its part is seven characters wide only for a full code of year and day.
    const QString tipo = TipoMuestreo.toUpper();
    return QStringLiteral("k") + digitoPestana(tipo) + tipo.leftJustified(7, QLatin1Char(' '))
        + QString::number(DiaJes) + DatoClave;
}

bool LineasHistorialParcela(BDatos &BD, QList<LineaHistorial> &Lineas, const QString &CodigoPT, short Campania)
{
    Lineas.clear();
    Recordset rs = BD.AbreStatic(SqlParcelaCampo(QStringLiteral("D_OPC"), CodigoPT, QStringLiteral("CAMPAÑA"), Campania)
                                 + QStringLiteral(" ORDER BY DIAJUT, TIPOMUESTREO "));
    try {
        // From here on a failure is caught below; the opening above stays outside the try so that
        // its error goes on to the caller.
        rs.MoveFirst();
        int diaAnterior = 0;
        int secuencia = 0;
        bool primera = true;
        for (; !rs.Eof(); rs.MoveNext()) {
            const Fila f(rs);
            const QString tipo = rs.Text(QStringLiteral("TIPOMUESTREO")).toUpper();
            const short posicion = Catalogo().NordDCod(tipo);
            const int dia = rs.Field(QStringLiteral("DIAJES")).toInt();
            QString D;
            QString O;
            resumen(f, tipo, posicion, D, O);
            const QString clave = ClaveHistorial(tipo, dia, rs.Text(QStringLiteral("DATOCLAVE")));

            LineaHistorial linea;
            linea.clave = clave;
            linea.dia = dia;
            // Days 2021045, 2021045, 2021046 get places 1, 2, 1. The count compares a row with the
            // one before it, so it needs the rows of a day to come together, as the query's order
            // is meant to bring them.
            secuencia = (!primera && dia == diaAnterior) ? secuencia + 1 : 1;
            linea.secuencia = secuencia;
            primera = false;
            diaAnterior = dia;
            const QString desc2 = Catalogo().Desc2DNrd(posicion);
            // The order of these texts is the order of the list's columns. TRATFP descriptions are
            // indented because, within a day, the query sorts them after the TRATFA rows they read
            // as details of.
            linea.textos << FechaDeDiaJes(dia, 1) << QString::number(dia) + QLatin1Char('-') + QString::number(secuencia)
                         << (tipo.startsWith(QLatin1String("TRATFP")) ? QStringLiteral("    - ") + desc2 : desc2) << D
                         << O;
            // Added once complete, so an error halfway through a row leaves just the finished
            // lines before it.
            Lineas.append(linea);
        }
    } catch (const ErrorBD &e) {
        // A "no current record" error gives false without a message, as nothing needs telling to
        // the user.
        if (Globales::NoCultivoActual != Globales::CultivoMulticultivo && e.Number() != ErrorBD::SinRegistroActual)
            Mensajes::MsgBox(e.Description(), Mensajes::vbOKOnly);
        return false;
    } catch (const std::exception &e) {
        if (Globales::NoCultivoActual != Globales::CultivoMulticultivo)
            Mensajes::MsgBox(QString::fromUtf8(e.what()), Mensajes::vbOKOnly);
        return false;
    }
    return true;
}
