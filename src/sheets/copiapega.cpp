/*
 * Carries operations and applications to other parcels and dates through the work table D_BTemp. A
 * successful copy leaves its kind in Estado.DiaJutCopiado, and a paste tests that mark and the row
 * count before asking for anything. The copied rows are then rewritten for the parcel selected
 * now; an operation is added here, while an application is handed to its card. The copy to many
 * parcels uses neither the mark nor the row count: it gives the open record straight to its own
 * window.
 */
#include "copiapega.h"

#include "barraregistros_alta.h"
#include "core/registroventanas.h"
#include "workwindow/hojadatos.h"

#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/diascampania.h"
#include "model/opcsdia.h"
#include "model/parcelaactual.h"
#include "model/registrosdia.h"
#include "model/sqlmodelo.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "platform/transaccion.h"

using namespace Globales;

// Works in two steps: CopiaOPCsDia fills the work table by parcel, year, type and day, and only
// when it reports 1 is the table emptied and given the row of Registro.
short CopiaOperacion(BDatos &BD, const Recordset &Registro)
{
    if (CopiaOPCsDia(BD, Registro.Text(QStringLiteral("CODPROVINCIA")), Registro.Text(QStringLiteral("CODTERMINO")),
                     short(Registro.Field(QStringLiteral("ANIO")).toInt()), Registro.Text(QStringLiteral("CODPARCELA")),
                     Registro.Text(QStringLiteral("TIPOMUESTREO")), short(Registro.Field(QStringLiteral("DIAJUL")).toInt()),
                     QString())
        != 1)
        return 0;
    // The day may hold other operations of the type: the work table keeps
    // the open one alone, so that a paste brings that one.
    try {
        EnTransaccion(BD, [&] {
            BD.Ejecutar(QStringLiteral("DELETE * FROM D_BTemp"));
            Recordset copia = BD.AbreDynamic(SelectSinFilas(QStringLiteral("D_BTemp")));
            copia.AddNew();
            CopiaColumnas(Registro, copia);
            copia.Update();
        });
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
        return 0;
    }
    return 1;
}

short CopiaAplicacion(BDatos &BD, const QString &CodProv, const QString &CodTerm, const QString &CodParc,
                      Recordset &Aplicacion)
{
    try {
        // ANIO, DIAJUL and DATO1 are read from the current row below, so the set goes to its first
        // row whichever one was current.
        Aplicacion.MoveFirst();
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
        return 0;
    }
    // The pattern takes in type codes beginning with TRAT, such as "TRATFA0". DATO1 goes along to
    // pick one application of the day, where CopiaOperacion passes an empty text.
    return CopiaOPCsDia(BD, CodProv, CodTerm, short(Aplicacion.Field(QStringLiteral("ANIO")).toInt()), CodParc,
                        QStringLiteral("TRAT*"), short(Aplicacion.Field(QStringLiteral("DIAJUL")).toInt()),
                        Aplicacion.Text(QStringLiteral("DATO1")));
}

int FilasCopiadas(BDatos &BD)
{
    // An engine error counts as no rows too, so the paste commands answer it by asking for a copy
    // first.
    try {
        if (!BD.ExisteTemporal(QStringLiteral("D_BTemp")))
            return 0;
        return BD.AbreStatic(QStringLiteral("SELECT * FROM D_BTemp")).RecordCount();
    } catch (const ErrorBD &) {
        return 0;
    }
}

ResultadoPegado PegaOperacion(BDatos &BD, const ParcelaSeleccionada &Parcela, short Dia, short Anio,
                              Recordset &Filas, ClaveRegistro &Clave)
{
    if (FilasCopiadas(BD) == 0)
        return ResultadoPegado::SinCopia;
    try {
        // Leaving without Confirma also undoes the rewriting of the work table, so after a
        // repeated date or an error the same copy can be pasted again.
        Transaccion t(BD);
        Recordset filas;
        // Anio is the calendar year of the new date and Parcela.Anio the campaign. They can
        // differ: an operation of campaign 2023 dated in January 2024 passes 2024 and 2023.
        PegaOPCsDia(BD, filas, Parcela.CodigoPT, Parcela.CodProvincia, Parcela.CodTermino, Parcela.CodParcela, Dia,
                    Anio, Parcela.Anio);
        if (!filas.IsOpen() || filas.RecordCount() == 0)
            return ResultadoPegado::SinCopia;
        filas.MoveFirst();
        // Tests the type and key of the rewritten row at the new date. Pasting a copy onto its own
        // parcel and day is therefore Repetido while the original is still there.
        if (CuentaOPCsDia(BD, Parcela.CodProvincia, Parcela.CodTermino, Anio, Parcela.CodParcela,
                          filas.Text(QStringLiteral("TIPOMUESTREO")), Dia, filas.Text(QStringLiteral("DATOCLAVE")))
            > 0)
            return ResultadoPegado::Repetido;
        Recordset nuevo = BD.AbreDynamic(SelectSinFilas(QStringLiteral("D_OPC")));
        nuevo.AddNew();
        CopiaColumnas(filas, nuevo);
        nuevo.Update();
        t.Confirma();
        // Clave and Filas are set only after Confirma; with the other outcomes the caller's
        // objects stay as they were.
        Clave = ClaveDeRegistro(filas);
        Filas = std::move(filas);
        return ResultadoPegado::Pegado;
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Number() == ErrorBD::ClaveDuplicada ? QStringLiteral("Operación o Aplicación repetida")
                                                                : e.Description());
        return ResultadoPegado::Error;
    }
}

void CopiaRegistro(VentanaHojas &Ventana, HojaRegistros &Hoja, EstadoBarra &Estado)
{
    if (!CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada))
        return;
    if (Hoja.NumEntradas() <= 0) {
        Mensajes::MsgBox(QStringLiteral("No hay ninguna ficha para copiar"), Mensajes::vbExclamation);
        return;
    }
    // These sets hold work-table rows of earlier pastes, so they are closed before the table is
    // filled again.
    for (Recordset *rs : {&Estado.RecPegaOPC, &Estado.RecPegaAplic})
        if (rs->IsOpen())
            rs->Close();
    BDatos &bd = Ventana.Bd();
    short copiado = 0;
    int tipoCopia = 0;
    if (Hoja.Hoja() == 5) {
        Recordset *aplicacion = Hoja.Aplicacion();
        if (!aplicacion || aplicacion->RecordCount() == 0) {
            Mensajes::MsgBox(QStringLiteral("No hay ninguna ficha para copiar"), Mensajes::vbExclamation);
            return;
        }
        const ParcelaSeleccionada &p = Ventana.Seleccion();
        copiado = CopiaAplicacion(bd, p.CodProvincia, p.CodTermino, p.CodParcela, *aplicacion);
        tipoCopia = -1;
    } else {
        Recordset *rs = Hoja.Registros();
        // Entries in the combo do not prove that the set stands on a row, and the copy reads the
        // current one.
        if (!rs || rs->Eof() || rs->Bof()) {
            Mensajes::MsgBox(QStringLiteral("No hay ninguna ficha para copiar"), Mensajes::vbExclamation);
            return;
        }
        copiado = CopiaOperacion(bd, *rs);
        // The paste offers this day as its date and accepts the copy only when it is above 0.
        tipoCopia = rs->Field(QStringLiteral("DIAJUT")).toInt();
    }
    if (copiado != 1)
        return;
    Estado.DiaJutCopiado = tipoCopia;
    Mensajes::MsgBox(QStringLiteral("Ficha copiada. Ahora puede pegarla sobre esta u otra parcela,\r"
                                    "modificando los datos necesarios..."),
                     Mensajes::vbInformation);
}

namespace {

// Adds no record itself: the card receives the rewritten rows and returns the day, and 0 or less
// ends the paste with the sheet's list untouched.
void PegaAplicacion(VentanaHojas &Ventana, HojaRegistros &Hoja, EstadoBarra &Estado)
{
    BDatos &bd = Ventana.Bd();
    if (Estado.DiaJutCopiado != -1 || FilasCopiadas(bd) == 0) {
        Mensajes::MsgBox(QStringLiteral("Copiar primero una Aplicación"));
        return;
    }
    if (Ventanas().NuevaAplicacion.Vacia())
        return;
    const ParcelaSeleccionada p = Ventana.Seleccion();
    // Day and year go as -1 because the date is not known until the card hands it back.
    PegaOPCsDia(bd, Estado.RecPegaAplic, p.CodigoPT, p.CodProvincia, p.CodTermino, p.CodParcela, -1, -1, p.Anio);
    if (!Estado.RecPegaAplic.IsOpen() || Estado.RecPegaAplic.RecordCount() == 0)
        return;
    QString fecha;
    QString orden;
    const short dia =
        Ventanas().NuevaAplicacion(bd, Estado.RecPegaAplic, fecha, orden, QStringLiteral("EDIT"), p, QString());
    if (dia <= 0)
        return;
    // The order matters: SeleccionaFichaAplic looks for the application held, so the list must be
    // refilled and the rows replaced before it runs.
    Hoja.ListaAplicaciones();
    Recordset filas;
    // The year is the four characters from position 6: "05/02/2024" gives 2024.
    AbreOPCsDia(bd, filas, p.CodProvincia, p.CodTermino, short(fecha.mid(6, 4).toInt()), p.CodParcela,
                QStringLiteral("TRAT*"), dia, orden);
    Hoja.FijaAplicacion(std::move(filas));
    Hoja.SeleccionaFichaAplic();
}

} // namespace

void PegaRegistro(VentanaHojas &Ventana, HojaRegistros &Hoja, EstadoBarra &Estado)
{
    if (Hoja.Hoja() == 5) {
        PegaAplicacion(Ventana, Hoja, Estado);
        return;
    }
    BDatos &bd = Ventana.Bd();
    // 0 means nothing copied and -1 an application, so only the day of a copied operation passes.
    if (Estado.DiaJutCopiado <= 0 || FilasCopiadas(bd) == 0) {
        Mensajes::MsgBox(QStringLiteral("Copiar primero una Operación"));
        return;
    }
    if (Ventanas().IntroFecha.Vacia())
        return;
    // A copy of the selection, so that the date dialog and the paste work on the same parcel.
    const ParcelaSeleccionada p = Ventana.Seleccion();
    QString fecha;
    const short dia = Ventanas().IntroFecha(FechaDeDiaJut(Estado.DiaJutCopiado, 2),
                                            QStringLiteral("Nueva Fecha Operación"), p.Anio, fecha, QString());
    if (dia <= 0)
        return;
    ClaveRegistro clave;
    switch (PegaOperacion(bd, p, dia, short(fecha.right(4).toInt()), Estado.RecPegaOPC, clave)) {
    case ResultadoPegado::Repetido:
        Mensajes::MsgBox(QStringLiteral("Operación repetida para esa fecha"));
        return;
    case ResultadoPegado::SinCopia:
        Mensajes::MsgBox(QStringLiteral("Copiar primero una Operación"));
        return;
    case ResultadoPegado::Error:
        // Selecting the entry again reads its record anew after the undone transaction.
        if (Hoja.EntradaSeleccionada() >= 0)
            Hoja.SeleccionaEntrada(Hoja.EntradaSeleccionada());
        return;
    case ResultadoPegado::Pegado:
        break;
    }
    // The lock saves the open record; when that fails the sheet keeps its
    // typed data and is not reloaded (the pasted record shows at the next load).
    const bool bloqueada = Ventana.Desbloqueada();
    // Here bloqueada is true when the window was unlocked on entry; it also decides whether to
    // unlock again at the end.
    if (bloqueada && !Ventana.Bloquea())
        return;
    // A sowing wrote its variety into the parcel row: the parcel (its sheet
    // and RecDParc) is read again with the sheet, so that no later save of
    // the parcel data puts the old variety back.
    if (clave.Tipo.compare(QLatin1String("SIEMBRA"), Qt::CaseInsensitive) == 0)
        Ventana.RecargaParcela();
    else
        Hoja.Recarga();
    // The set is asked for after the reload, and the new record is found by its key. Its position
    // serves as the combo entry, so set and combo must keep the same order; a position outside the
    // combo selects nothing.
    if (Recordset *rs = Hoja.Registros()) {
        const int posicion = PosicionRegistro(*rs, clave);
        if (posicion >= 0 && posicion < Hoja.NumEntradas())
            Hoja.SeleccionaEntrada(posicion);
    }
    // Comes after the selection, so that editing opens on the pasted record.
    if (bloqueada)
        Ventana.Desbloquea();
}

void CopiaAParcelas(VentanaHojas &Ventana, HojaRegistros &Hoja)
{
    // The window is tested before the password, so that nobody is asked for it when the copy
    // cannot open.
    if (Ventanas().CopiaParcelas.Vacia() || !CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada))
        return;
    const bool aplicacion = Hoja.Hoja() == 5;
    // Gives the record to copy, or nullptr when no entry is selected or the set is closed or
    // empty. An operation also needs a current row; an application is the whole set, so its
    // position does not count.
    auto origen = [&]() -> Recordset * {
        Recordset *rs = aplicacion ? Hoja.Aplicacion() : Hoja.Registros();
        if (Hoja.EntradaSeleccionada() < 0 || !rs || !rs->IsOpen() || rs->RecordCount() == 0)
            return nullptr;
        return aplicacion || (!rs->Eof() && !rs->Bof()) ? rs : nullptr;
    };
    if (!origen()) {
        Mensajes::MsgBox(aplicacion ? QStringLiteral("No hay ninguna Aplicación seleccionada")
                                    : QStringLiteral("No hay ninguna Operación seleccionada"),
                         Mensajes::vbInformation);
        return;
    }
    // The operation is copied as saved: the lock saves what is on the sheet.
    const bool desbloqueada = !aplicacion && Ventana.Desbloqueada();
    if (desbloqueada && !Ventana.Bloquea())
        return;
    // Looked up again rather than kept from the first test, because the save made by the lock lies
    // in between.
    if (Recordset *rs = origen())
        Ventanas().CopiaParcelas(Ventana.Bd(), aplicacion ? QStringLiteral("Aplic") : QStringLiteral("Opc"),
                                 Ventana.Seleccion().Anio, *rs, RecDParc);
    if (desbloqueada)
        Ventana.Desbloquea();
}
