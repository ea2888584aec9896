/*
 * Carries a day's D_OPC rows through the connection's temporary table D_BTemp, and deletes or
 * fingerprints a treatment. A copy fills the table; a later paste on the same connection rewrites
 * those rows in place for the target parcel and hands back a record set over them. Nothing here
 * inserts into D_OPC. Copy and paste handle their own errors, while the delete, the fingerprint
 * and the two column helpers let them through. The crop settings in Globales name the columns for
 * surface and variety, so they must belong to the open crop.
 */
#include "opcsdia.h"

#include "clopcscultivo.h"
#include "datosparcela.h"
#include "sqlmodelo.h"

#include "core/cambioajeno.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/textosql.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/transaccion.h"

using namespace Globales;

namespace {

QString CondicionDia(const QString &prov, const QString &term, short anio, const QString &parc, short dia)
{
    // Begins with the WHERE of WhereParcela, so callers put it straight after the table name and
    // add their own tests with AND.
    return WhereParcela(prov, term, anio, parc) + QStringLiteral(" AND DIAJUL = ") + NumeroSQL(int(dia));
}

} // namespace

short CopiaOPCsDia(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                   const QString &CodParc, const QString &Tipo, short DiaJul, const QString &Orden)
{
    const QString dia = CondicionDia(CodProv, CodTerm, Anio, CodParc, DiaJul);
    try {
        // The work table, the connection's own, is made whole or not at all.
        EnTransaccion(BD, [&] {
            // An order number selects a whole treatment, whose rows are of several types; without
            // one the type alone selects the rows.
            if (!Orden.isEmpty()) {
                BD.SeleccionaEnTemporal(QStringLiteral("SELECT D_OPC.* INTO D_BTemp FROM D_OPC") + dia
                            + QStringLiteral(" AND TIPOMUESTREO LIKE ") + TextoSQL(Tipo)
                            + QStringLiteral(" AND DATO1 = ") + TextoSQL(Orden));
                // Has no WHERE, so it must run before the fertiliser rows are inserted; afterwards
                // it would clear their DATO1 too.
                BD.Ejecutar(QStringLiteral("UPDATE D_BTemp SET D_BTemp.DATO1 = Null "));
                BD.Ejecutar(QStringLiteral("INSERT INTO D_BTemp SELECT D_OPC.* FROM D_OPC") + dia
                            + QStringLiteral(" AND TIPOMUESTREO LIKE 'FERTILI' AND DATO12 = ") + TextoSQL(Orden));
            } else {
                // Compares with = and not LIKE, so a wildcard in Tipo is not expanded on this
                // path.
                BD.SeleccionaEnTemporal(QStringLiteral("SELECT D_OPC.* INTO D_BTemp FROM D_OPC") + dia
                            + QStringLiteral(" AND TIPOMUESTREO = ") + TextoSQL(Tipo));
            }
        });
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbOKOnly);
        return 0;
    }
    // Says that the statements ran; how many rows were copied is not checked.
    return 1;
}

void PegaOPCsDia(BDatos &BD, Recordset &rs, const QString &CodigoPT, const QString &CodProv,
                 const QString &CodTerm, const QString &CodParc, short DiaJul, short Anio, short Campania)
{
    try {
        // Declared outside the transaction and moved into rs only after it has ended well, so a
        // failure at any step leaves the caller's record set alone.
        Recordset pegados;
        // Only this connection's copy: a table of that name in the file is
        // not one.
        if (!BD.ExisteTemporal(QStringLiteral("D_BTemp")))
            return;
        EnTransaccion(BD, [&] {
            Recordset tmp = BD.AbreDynamic(QStringLiteral("SELECT * FROM D_BTemp"));
            // A copy without rows has no current record; the move then raises, and the paste ends
            // in the catch below.
            tmp.MoveFirst();
            // A crop without a surface datum pastes no surface.
            const QString superficie =
                NoDatoSuperficie > 0
                    ? LeeDatoParcela(BD, CodProv, CodTerm, 0, CodParc, ColumnaDato(NoDatoSuperficie))
                    : QString();
            while (!tmp.Eof()) {
                tmp.Edit();
                // The type is not rewritten, and it decides below which columns are cleared, keyed
                // or given the surface.
                const QString tipo = tmp.Text(QStringLiteral("TIPOMUESTREO"));
                tmp.SetField(QStringLiteral("CODIGOPT"), CodigoPT);
                tmp.SetField(QStringLiteral("CODPROVINCIA"), CodProv);
                tmp.SetField(QStringLiteral("CODTERMINO"), CodTerm);
                tmp.SetField(QStringLiteral("CODPARCELA"), CodParc);
                // Five columns, those for 10 to 14 inclusive, become Null in this type; in other
                // types they stay as copied.
                if (tipo == QLatin1String("TRATFA0")) {
                    for (int d = 10; d <= 14; ++d)
                        tmp.SetField(ColumnaDato(d), QVariant());
                }
                tmp.SetField(QStringLiteral("CAMPAÑA"), Campania);
                // The date columns change together or not at all: with a day or year of 0 the
                // pasted row keeps the date it was copied with.
                if (DiaJul > 0 && Anio > 0) {
                    // Year first, then three digits for the day: day 45 of 2023 gives 2023 * 1000
                    // + 45 = 2023045, so the numbers sort by date.
                    const int diaJes = int(Anio) * 1000 + DiaJul;
                    tmp.SetField(QStringLiteral("DIAJUL"), DiaJul);
                    tmp.SetField(QStringLiteral("ANIO"), Anio);
                    tmp.SetField(QStringLiteral("DIAORD"), DiaOrden(DiaJul, Anio));
                    tmp.SetField(QStringLiteral("DIAOR2"), DiaOrden2(DiaJul, Anio, Campania));
                    tmp.SetField(QStringLiteral("DIAJES"), diaJes);
                    tmp.SetField(QStringLiteral("DIAJUT"), DiaJutDeDiaJes(diaJes));
                    // Types for which the catalogue gives 0 have the day itself as key, so it must
                    // follow the new day; other types keep the copied key.
                    if (Catalogo().NoDClaveDCod(tipo) == 0)
                        tmp.SetField(QStringLiteral("DATOCLAVE"), QString::number(DiaJul));
                }
                // An empty surface overwrites the copied one with Null, so the source parcel's
                // surface does not stay in the surface column.
                AsignaDatoFijoOPC(tmp, tipo, superficie);
                // Writes to D_PARCELAS inside this same transaction, so a row that fails later
                // takes the variety change back as well.
                PasaVariedadSiembra(BD, tmp, CodigoPT, Campania);
                tmp.Update();
                tmp.MoveNext();
            }
            tmp.Close();
            // Opened again after the editing set is closed, so the caller gets the rows as stored
            // and cannot edit through this set.
            pegados = BD.AbreStatic(QStringLiteral("SELECT * FROM D_BTemp"));
            pegados.MoveFirst();
        });
        rs = std::move(pegados);
    } catch (const std::exception &) {
        AnotaFallo({ErrorBD::SinRegistroActual});
    }
}

void PasaVariedadSiembra(BDatos &BD, const Recordset &Fila, const QString &CodigoPT, short Campania)
{
    if (Fila.Text(QStringLiteral("TIPOMUESTREO")) != QLatin1String("SIEMBRA") || CampoVariedadSiembra.isEmpty())
        return;
    const QVariant variedad = Fila.Field(CampoVariedadSiembra);
    // Only Null stops here. The parcel then keeps its variety, and the code in DATO2 is not passed
    // on either.
    if (variedad.isNull())
        return;
    const QString fila = QStringLiteral(" WHERE CODIGOPT = ") + TextoSQL(CodigoPT) + QStringLiteral(" AND ANIO = ")
                         + NumeroSQL(int(Campania));
    if (!CampoVariedad.isEmpty()) {
        // The column name comes from the crop settings and goes into the SQL as text, so it is
        // checked against the table first.
        CompruebaColumna(BD, QStringLiteral("D_PARCELAS"), CampoVariedad);
        BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET ") + NombreSQL(CampoVariedad) + QStringLiteral(" = ")
                    + TextoSQL(variedad.toString()) + fila);
    }
    const QVariant codigo = Fila.Field(QStringLiteral("DATO2"));
    // Does not depend on CampoVariedad: crop 3 passes the code on even when no variety column is
    // set for the parcel.
    if (NoCultivoActual == 3 && !codigo.isNull())
        BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET DATO23 = ") + TextoSQL(codigo.toString()) + fila);
}

void AsignaDatoFijoOPC(Recordset &rs, const QString &Tipo, const QString &Valor)
{
    // Stays empty for other types and when the crop names no surface column, and then nothing is
    // written.
    QString columna;
    if (Tipo == QLatin1String("SIEMBRA") && !CampoSuperficieSiembra.isEmpty())
        columna = CampoSuperficieSiembra;
    else if (Tipo == QLatin1String("LABOREO") && !CampoSuperficieLaboreo.isEmpty())
        columna = CampoSuperficieLaboreo;
    else if (Tipo == QLatin1String("FERTILI"))
        columna = QStringLiteral("DATO13");
    if (!columna.isEmpty())
        rs.SetField(columna, Valor.isEmpty() ? QVariant() : QVariant(Valor));
}

QByteArray HuellaOPCsDia(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                         const QString &CodParc, short DiaJul, const QString &Orden)
{
    // The two tests mirror the two deletes in BorraOPCsDia and must change with them, or the
    // fingerprint would cover other rows. The outer brackets keep the OR within the parcel and
    // day. Both placeholders take the same order number.
    return HuellaFilas(BD,
                       QStringLiteral("SELECT * FROM D_OPC") + CondicionDia(CodProv, CodTerm, Anio, CodParc, DiaJul)
                           + QStringLiteral(" AND ((TIPOMUESTREO LIKE 'TRAT*' AND DATO1 = ?) OR (TIPOMUESTREO = "
                                            "'FERTILI' AND DATO12 = ?))"),
                       {Orden, Orden});
}

void BorraOPCsDia(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio, const QString &CodParc,
                  short DiaJul, const QString &Orden)
{
    const QString dia = CondicionDia(CodProv, CodTerm, Anio, CodParc, DiaJul);
    // The order number is in DATO1 for treatments and in DATO12 for fertilisers, hence two
    // statements, joined by the transaction.
    EnTransaccion(BD, [&] {
        BD.Ejecutar(QStringLiteral("DELETE * FROM D_OPC") + dia + QStringLiteral(" AND TIPOMUESTREO LIKE 'TRAT*'")
                    + QStringLiteral(" AND DATO1 = ") + TextoSQL(Orden));
        BD.Ejecutar(QStringLiteral("DELETE * FROM D_OPC") + dia + QStringLiteral(" AND TIPOMUESTREO = 'FERTILI'")
                    + QStringLiteral(" AND DATO12 = ") + TextoSQL(Orden));
    });
}
