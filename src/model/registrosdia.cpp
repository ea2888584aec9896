/*
 * Creates, counts and reads the dated rows of a parcel. CreaRegistroDia writes the keys and day
 * codes common to the tables and then branches by kind: operations get starting values from
 * ValoresOperacion, samplings from ValoresMuestreo, analyses a time stamp. Those values depend on
 * shared state, so RecDParc must already stand on the parcel the row is for, and the column names
 * in Globales must be those of the open crop. CreaSiembra2DeOPC instead derives a row from an
 * existing one, and the remaining functions only read.
 */
#include "registrosdia.h"

#include "catalogos.h"
#include "clopcscultivo.h"
#include "parcelaactual.h"
#include "sqlmodelo.h"

#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/textosql.h"
#include "core/valortabla.h"

#include <QDateTime>
#include <QPalette>

#include <stdexcept>

using namespace Globales;

namespace {

// Turns an unset RecDParc into an ErrorBD that callers can handle, instead of a null access. It
// checks only that the record set exists, not that it is on a row.
const Recordset &ParcelaActual()
{
    if (!RecDParc)
        throw ErrorBD(ErrorBD::SinRegistroActual, QStringLiteral("No hay registro activo."));
    return *RecDParc;
}

// The current parcel's cultivated surface; Null when the crop has no such
// datum.
QVariant SuperficieParcela()
{
    // With no such datum the parcel isn't consulted, so RecDParc isn't needed in that case.
    return NoDatoSuperficie > 0 ? ParcelaActual().Field(ColumnaDato(NoDatoSuperficie)) : QVariant();
}

// The starting values of a new D_OPC row of type tipo.
void ValoresOperacion(BDatos &BD, Recordset &rs, const QString &tipo, short dia)
{
    // DATO1 is the column AbreOPCsDia compares with Orden, so the new treatment is found under
    // "NUEVA".
    if (tipo == QLatin1String("TRATFA0"))
        rs.SetField(QStringLiteral("DATO1"), QStringLiteral("NUEVA"));
    // CuentaOPCsDia filters on this column. For a type without key datum, day 45 is stored as the
    // text "45".
    rs.SetField(QStringLiteral("DATOCLAVE"),
                Catalogo().NoDClaveDCod(tipo) > 0 ? QStringLiteral("---") : QString::number(dia));
    // DATO2 is filled only when the crop also has an irrigation column; CampoIdDato72 alone has no
    // effect.
    if (tipo == QLatin1String("RIEGO") && !CampoSistemaRiego.isEmpty()) {
        rs.SetField(QStringLiteral("DATO1"), ParcelaActual().Field(CampoSistemaRiego));
        if (!CampoIdDato72.isEmpty())
            rs.SetField(QStringLiteral("DATO2"), ParcelaActual().Field(CampoIdDato72));
    }
    if (tipo == QLatin1String("SIEMBRA")) {
        if (!CampoSuperficieSiembra.isEmpty())
            rs.SetField(CampoSuperficieSiembra, SuperficieParcela());
        if (!CampoVariedad.isEmpty() && !CampoVariedadSiembra.isEmpty()) {
            const QVariant variedad = ParcelaActual().Field(CampoVariedad);
            // A Null variety leaves the variety column unset and skips the lookups, which need a
            // name to search by.
            if (!variedad.isNull()) {
                rs.SetField(CampoVariedadSiembra, variedad);
                // For this crop the variety's code and seed type are also stored in the row,
                // looked up in Z_VARIEDADES by the variety's name.
                if (NoCultivoActual == 3) {
                    const QString v = variedad.toString();
                    rs.SetField(QStringLiteral("DATO2"),
                                LeeValorTabla(BD, QStringLiteral("Z_VARIEDADES"), QStringLiteral("VARIEDAD"), v,
                                              QString(), QString(), 0, QStringLiteral("CODIGO")));
                    rs.SetField(QStringLiteral("DATO6"),
                                LeeValorTabla(BD, QStringLiteral("Z_VARIEDADES"), QStringLiteral("VARIEDAD"), v,
                                              QString(), QString(), 0, QStringLiteral("TIPOSEMILLA")));
                }
            }
        }
    }
    // An empty column name means there is nowhere to put the surface, so the step is skipped
    // rather than writing to a nameless column.
    if (tipo == QLatin1String("LABOREO") && !CampoSuperficieLaboreo.isEmpty())
        rs.SetField(CampoSuperficieLaboreo, SuperficieParcela());
    if (tipo == QLatin1String("FERTILI") && !CampoSuperficieFertili.isEmpty())
        rs.SetField(CampoSuperficieFertili, SuperficieParcela());
}

} // namespace

short CreaRegistroDia(BDatos &BD, short Hoja, const QString &CodProv, const QString &CodTerm, short Anio,
                      short Campania, const QString &CodParc, const QString &Tipo, short DiaJul,
                      bool EscribeValores, const QString &CampoExtra, const QString &ValorExtra)
{
    // Tested before the kind, so day 0 returns 0 even with a kind out of range.
    if (DiaJul == 0)
        return 0;
    // Protects the indexing of TablasHoja just below. Kind 1 passes and gets only the common
    // columns, since no branch further down handles it.
    if (Hoja < 1 || Hoja > 4)
        throw std::out_of_range("Subíndice fuera del intervalo");
    Recordset rs = BD.AbreDynamic(SelectSinFilas(TablasHoja[size_t(Hoja)]));
    rs.AddNew();
    // Year and day in one number: 2024 and day 45 give 2024045, which is too large for a short.
    const int diaJes = int(Anio) * 1000 + DiaJul;
    rs.SetField(QStringLiteral("CODIGOPT"), CodProv + QLatin1Char('-') + CodTerm + QLatin1Char('-') + CodParc);
    rs.SetField(QStringLiteral("CODPROVINCIA"), CodProv);
    rs.SetField(QStringLiteral("CODTERMINO"), CodTerm);
    rs.SetField(QStringLiteral("CODPARCELA"), CodParc);
    // Despite its name, this column receives the crop number, not a parcel code.
    rs.SetField(QStringLiteral("CODPARCELA_old"), NoCultivoActual);
    rs.SetField(QStringLiteral("DIAJES"), diaJes);
    rs.SetField(QStringLiteral("DIAJUT"), DiaJutDeDiaJes(diaJes));
    // The campaign can differ from the calendar year stored in ANIO, which is why DiaOrden2 is
    // given both.
    rs.SetField(QStringLiteral("CAMPAÑA"), Campania);
    rs.SetField(QStringLiteral("DIAORD"), DiaOrden(DiaJul, Anio));
    rs.SetField(QStringLiteral("DIAOR2"), DiaOrden2(DiaJul, Anio, Campania));
    rs.SetField(QStringLiteral("ANIO"), Anio);
    rs.SetField(QStringLiteral("TIPOMUESTREO"), Tipo);
    rs.SetField(QStringLiteral("DIAJUL"), DiaJul);

    if (Hoja == 2) {
        ValoresOperacion(BD, rs, Tipo, DiaJul);
        // Written after the starting values so that the caller's value wins: with "DATO1" as the
        // extra column it replaces "NUEVA".
        if (!CampoExtra.isEmpty() && !ValorExtra.isEmpty())
            rs.SetField(CampoExtra, ValorExtra);
    } else if (Hoja == 3 && EscribeValores) {
        // A type that isn't in the sampling catalogue gives n = 0, so the row is saved without
        // values instead of failing.
        const short i = IndiceMuestreo(Tipo);
        const int n = i > 0 ? CatalogoMuestreos.at(size_t(i))[2].toInt() : 0;
        for (int d = 1; d <= n; ++d) {
            const float v = ValoresMuestreo.at(size_t(d));
            // A negative value stands for "not given" and leaves the column unset; 0 is a real
            // count and is written.
            if (v >= 0)
                rs.SetField(ColumnaDato(d), v);
        }
    } else if (Hoja == 4) {
        rs.SetField(QStringLiteral("DATOB1"),
                    QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    }
    // Only the write is guarded. Errors while filling the row arise before this point and reach
    // the caller, so 0 here means that the database refused the row.
    try {
        rs.Update();
    } catch (const ErrorBD &) {
        return 0;
    }
    rs.Close();
    return 1;
}

short CuentaMuestreosDia(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Campania,
                         const QString &CodParc, const QString &Tipo, short DiaJul)
{
    QString sql = QStringLiteral("SELECT DIAJUL FROM D_MUESTREOS")
                  + WhereParcelaCampania(CodProv, CodTerm, Campania, CodParc)
                  + QStringLiteral(" AND D_MUESTREOS.TIPOMUESTREO = ") + TextoSQL(Tipo);
    // The parcel filter already opens the WHERE clause, so further conditions are joined with AND.
    if (DiaJul > 0)
        sql += QStringLiteral(" AND DIAJUL = ") + NumeroSQL(int(DiaJul));
    return short(BD.AbreStatic(sql).RecordCount());
}

short CuentaOPCsDia(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                    const QString &CodParc, const QString &Tipo, short DiaJul, const QString &ValorClave)
{
    QString sql = QStringLiteral("SELECT * FROM D_OPC") + WhereParcela(CodProv, CodTerm, Anio, CodParc)
                  + QStringLiteral(" AND TIPOMUESTREO = ") + TextoSQL(Tipo) + QStringLiteral(" AND DIAJUL = ")
                  + NumeroSQL(int(DiaJul));
    if (!ValorClave.isEmpty())
        sql += QStringLiteral(" AND DATOCLAVE = ") + TextoSQL(ValorClave);
    return short(BD.AbreStatic(sql).RecordCount());
}

short AbreOPCsDia(BDatos &BD, Recordset &rs, const QString &CodProv, const QString &CodTerm, short Anio,
                  const QString &CodParc, const QString &Patron, short DiaJul, const QString &Orden)
{
    try {
        rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_OPC") + WhereParcela(CodProv, CodTerm, Anio, CodParc)
                           + QStringLiteral(" AND DIAJUL = ") + NumeroSQL(int(DiaJul))
                           + QStringLiteral(" AND TIPOMUESTREO LIKE ") + TextoSQL(Patron)
                           + QStringLiteral(" AND DATO1 = ") + TextoSQL(Orden)
                           + QStringLiteral(" ORDER BY TIPOMUESTREO, DATO9, DATO4 "));
        // Leaves rs on the last row: a caller that wants to walk the rows must go back to the
        // first.
        rs.MoveLast();
        return short(rs.RecordCount());
    } catch (const std::exception &) {
        return 0;
    }
}

QString TextoIncidencias(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Campania,
                         const QString &CodParc, int DiaJes)
{
    try {
        // The bounds are plain arithmetic on the day code: for 2024045 they select the codes
        // 2024042 to 2024049.
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_OPC ")
                                     + WhereParcelaCampania(CodProv, CodTerm, Campania, CodParc)
                                     + QStringLiteral(" AND TIPOMUESTREO = 'INCID01' ")
                                     + QStringLiteral(" AND DIAJES > ") + NumeroSQL(DiaJes - 4)
                                     + QStringLiteral("  AND DIAJES <= ") + NumeroSQL(DiaJes + 4)
                                     + QStringLiteral(" ORDER BY DIAJES"));
        QString t;
        // The separator follows each entry, the last one included, so the text ends with it.
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            t += FechaDeDiaJes(rs.Field(QStringLiteral("DIAJES")).toInt(), 1) + QStringLiteral(": ")
                 + rs.Text(QStringLiteral("DATO1")) + QStringLiteral("  ¦  ");
        return t.isEmpty() ? QString() : QStringLiteral("Incidencias: ") + t;
    } catch (const std::exception &) {
        return QString();
    }
}

QString CreaSiembra2DeOPC(BDatos &BD, const Recordset &Origen, const QString &Campo)
{
    try {
        Recordset rs = BD.AbreDynamic(SelectSinFilas(QStringLiteral("D_OPC")));
        rs.AddNew();
        for (const char *c : {"CODIGOPT", "CODPROVINCIA", "CODTERMINO", "CODPARCELA"})
            rs.SetField(QString::fromLatin1(c), Origen.Field(QString::fromLatin1(c)));
        // Taken from the open crop, not from the source row, unlike the other keys.
        rs.SetField(QStringLiteral("CODPARCELA_old"), NoCultivoActual);
        // Copying the day codes instead of computing them keeps both sowings on the same day and
        // campaign. "CAMPAÑA" isn't plain ASCII, so these names are decoded as UTF-8; read as
        // Latin-1, the Ñ would become two characters and the column wouldn't be found.
        for (const char *c : {"DIAJES", "DIAJUT", "CAMPAÑA", "DIAORD", "DIAOR2", "ANIO"})
            rs.SetField(QString::fromUtf8(c), Origen.Field(QString::fromUtf8(c)));
        rs.SetField(QStringLiteral("TIPOMUESTREO"), QStringLiteral("SIEMBR2"));
        const QVariant dia = Origen.Field(QStringLiteral("DIAJUL"));
        rs.SetField(QStringLiteral("DIAJUL"), dia);
        // The day as text, the same form ValoresOperacion gives to types without key datum.
        rs.SetField(QStringLiteral("DATOCLAVE"), dia.toString());
        if (!Campo.isEmpty())
            rs.SetField(QStringLiteral("DATO2"), Origen.Field(Campo));
        // The row reaches the table only here, so a failure in any copy above leaves D_OPC
        // unchanged.
        rs.Update();
        rs.Close();
        return QStringLiteral("1");
    } catch (const std::exception &) {
        return QStringLiteral("0");
    }
}
