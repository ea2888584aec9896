/*
 * Creates and deletes the records of the sheets. NuevoRegistro saves the open record first, then
 * takes one of two paths: sheet 5 fills an application card from a temporary template, and the
 * other sheets ask for type and date, reload the parcel and look the new record up by its key.
 * BorraRegistro asks for confirmation, deletes, and rebuilds the list. Estado.FechaNuevaFicha
 * carries the last date used from one creation to the next, and a window that is not registered in
 * Ventanas() ends the creation without a message.
 */
#include "barraregistros_alta.h"

#include "core/registroventanas.h"
#include "workwindow/hojadatos.h"
#include "redatado.h"

#include "core/bdparcelas.h"
#include "core/numeros.h"
#include "model/clopcscultivo.h"
#include "model/opcsdia.h"
#include "model/registrosdia.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/transaccion.h"

using namespace Globales;

// Proposes the last date used if its year is the campaign or the one after. With campaign 2021,
// "10/01/2022" stays, "05/03/2019" becomes "05/03/2021", and an empty date or one without a
// numeric year gives FechaIniCamp in 2021.
QString FechaInicioNueva(const QString &FechaNuevaFicha, short Campania)
{
    const QString anio = FechaNuevaFicha.right(4);
    if (!FechaNuevaFicha.isEmpty() && anio.size() == 4 && EsNumerico(anio)) {
        const int y = anio.toInt();
        if (y != Campania && y != Campania + 1)
            return FechaNuevaFicha.left(6) + QString::number(Campania);
        return FechaNuevaFicha;
    }
    return FechaIniCamp + QLatin1Char('/') + QString::number(Campania);
}

QString DescripcionNuevaOperacion(int Pestana)
{
    if (Pestana == 4)
        return QStringLiteral("Operación");
    if (Pestana == 6)
        return QStringLiteral("Ficha");
    return QString();
}

bool SinRegistros(const HojaRegistros &Hoja)
{
    const int n = Hoja.NumEntradas();
    if (n <= 0)
        return true;
    const int s = Hoja.EntradaSeleccionada();
    // A single entry beginning with " SIN", leading space included, is a placeholder and not a
    // record. The test on s keeps a missing selection from being used as an index.
    return n == 1 && s >= 0 && Hoja.TextoEntrada(s).startsWith(QStringLiteral(" SIN"));
}

namespace {

// Opens the record of a key in the reloaded sheet.
void AbreRegistro(HojaRegistros &Hoja, const ClaveRegistro &Clave, bool Ultimo = false)
{
    Recordset *rs = Hoja.Registros();
    if (!rs)
        return;
    const int p = PosicionRegistro(*rs, Clave, Ultimo);
    // The position comes from the record set but selects in the list, so it is checked against the
    // entries; a key not found leaves the selection as it is.
    if (p >= 0 && p < Hoja.NumEntradas())
        Hoja.SeleccionaEntrada(p);
}

void NuevaAplicacion(VentanaHojas &Ventana, HojaRegistros &Hoja, EstadoBarra &Estado)
{
    RegistroVentanas &v = Ventanas();
    // Both windows are needed, so they are checked before the user is asked for a date.
    if (v.IntroFecha.Vacia() || v.NuevaAplicacion.Vacia())
        return;
    const ParcelaSeleccionada p = Ventana.Seleccion();
    BDatos &bd = Ventana.Bd();
    QString fecha;
    const short dia = v.IntroFecha(Estado.FechaNuevaFicha, QStringLiteral("Fecha para la nueva aplicación"), p.Anio,
                                   fecha, QString());
    if (dia <= 0)
        return;
    // The year of the date typed, which can differ from the campaign: 10/01/2022 in campaign 2021
    // gives 2022 here, while p.Anio is still passed separately to CreaRegistroDia.
    const short anio = short(fecha.right(4).toInt());
    // The header is only a template for the card: it is written, read and
    // undone in one transaction, so that neither it nor a treatment stored
    // under "NUEVA" (which the read must not take) is changed.
    Recordset plantilla;
    try {
        Transaccion t(bd);
        // Clears the day's "NUEVA" rows so that the read below finds just the header created next;
        // Deshace brings them back.
        BorraOPCsDia(bd, p.CodProvincia, p.CodTermino, anio, p.CodParcela, dia, QStringLiteral("NUEVA"));
        if (CreaRegistroDia(bd, 2, p.CodProvincia, p.CodTermino, anio, p.Anio, p.CodParcela,
                            QStringLiteral("TRATFA0"), dia, false, QString(), QString())
            != 1)
            return;
        // Must come before Deshace, while the header still exists. The record set is declared
        // outside the try because the card uses it afterwards.
        AbreOPCsDia(bd, plantilla, p.CodProvincia, p.CodTermino, anio, p.CodParcela, QStringLiteral("TRAT*"), dia,
                    QStringLiteral("NUEVA"));
        t.Deshace();
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
        return;
    } catch (const std::exception &) {
        AnotaFallo();
        return;
    }
    if (!plantilla.IsOpen() || plantilla.RecordCount() == 0)
        return;
    QString fechaCard = fecha;
    QString orden;
    // The result is the day the application was saved under, and fechaCard and orden are read back
    // after the call because the card may settle another date and order.
    const short guardado =
        v.NuevaAplicacion(bd, plantilla, fechaCard, orden, QStringLiteral("NEW"), p, QString());
    if (guardado <= 0) {
        // Nothing was saved: the entry that was selected is selected again.
        if (Hoja.NumEntradas() > 0 && Hoja.EntradaSeleccionada() >= 0)
            Hoja.SeleccionaEntrada(Hoja.EntradaSeleccionada());
        return;
    }
    // Taken again from the card's date, since the year may no longer be that of anio.
    const short anioGuardado = short(fechaCard.mid(6, 4).toInt());
    Hoja.ListaAplicaciones();
    Recordset filas;
    // Reads the stored rows by their final day and order, not by the "NUEVA" of the template.
    AbreOPCsDia(bd, filas, p.CodProvincia, p.CodTermino, anioGuardado, p.CodParcela, QStringLiteral("TRAT*"),
                guardado, orden);
    // The rows are moved into the sheet, so filas must not be used after this.
    Hoja.FijaAplicacion(std::move(filas));
    Hoja.SeleccionaFichaAplic();
    Estado.FechaNuevaFicha = fechaCard;
}

} // namespace

void NuevoRegistro(VentanaHojas &Ventana, HojaRegistros &Hoja, EstadoBarra &Estado)
{
    const short hoja = Hoja.Hoja();
    const QString descripcionTipo = hoja == 3 ? Hoja.DescripcionTipo() : QString();
    // A failed save keeps the typed data on the sheet: no new record then.
    if (!Hoja.GuardaRegistro())
        return;
    const ParcelaSeleccionada p = Ventana.Seleccion();
    // Done before the paths split, because both offer this date to the user.
    Estado.FechaNuevaFicha = FechaInicioNueva(Estado.FechaNuevaFicha, p.Anio);

    if (hoja == 5) {
        NuevaAplicacion(Ventana, Hoja, Estado);
        Ventana.RefrescaHistorial();
        return;
    }
    if (Ventanas().NuevaFecha.Vacia())
        return;
    const QString descripcion = hoja == 2 ? DescripcionNuevaOperacion(Hoja.Pestana()) : descripcionTipo;
    // Goes in as the sheet's type and is read back as the type of the new record, which the key
    // and MuestraTipo then use.
    QString tipo = Hoja.TipoHoja();
    QString fecha = Estado.FechaNuevaFicha;
    const short dia = Ventanas().NuevaFecha(Ventana.Bd(), hoja, descripcion, tipo, p.Anio, p, fecha);
    if (dia <= 0)
        return;
    Estado.FechaNuevaFicha = fecha;

    ClaveRegistro clave;
    clave.CodigoPT = p.CodigoPT;
    clave.Tipo = tipo;
    // Year and day in one number: year 2021 and day 64 give 2021064. The year is that of the date
    // returned, not the campaign.
    clave.DiaJes = fecha.right(4).toInt() * 1000 + dia;
    if (hoja == 2) {
        clave.ConDatoClave = true;
        // On sheet 2 type and day are not enough to find the record: types with a key datum are
        // looked up under "---", the others under the day number as text.
        clave.DatoClave = Catalogo().NoDClaveDCod(tipo) > 0 ? QStringLiteral("---") : QString::number(dia);
    }
    // The new row is found in the reloaded record set, so this comes before the lookup; on sheet 3
    // the type must also be showing by then.
    Ventana.RecargaParcela();
    if (hoja == 3)
        Hoja.MuestraTipo(tipo);
    // Analyses of one type and day may be several: the new one is the last.
    AbreRegistro(Hoja, clave, hoja == 4);
    Ventana.Desbloquea();
    if (hoja == 2)
        Ventana.RefrescaHistorial();
}

// Does nothing while the window is locked. Sheet 5 deletes a whole application by its key; the
// other sheets delete the current row of their record set.
void BorraRegistro(VentanaHojas &Ventana, HojaRegistros &Hoja)
{
    if (!Ventana.Desbloqueada())
        return;
    if (SinRegistros(Hoja)) {
        Mensajes::MsgBox(QStringLiteral("No hay fechas abiertas"), Mensajes::vbExclamation);
        return;
    }
    // "No" is the default button, so a stray Enter deletes nothing.
    if (Mensajes::MsgBox(QStringLiteral("¿Eliminar ficha Seleccionada?"),
                         Mensajes::vbYesNo | Mensajes::vbQuestion | Mensajes::vbDefaultButton2,
                         QStringLiteral("ELIMINAR FECHA"))
        != Mensajes::vbYes)
        return;
    const short hoja = Hoja.Hoja();
    BDatos &bd = Ventana.Bd();
    if (hoja == 5) {
        Recordset *aplicacion = Hoja.Aplicacion();
        if (!aplicacion || aplicacion->RecordCount() == 0)
            return;
        try {
            // Day and year come from the stored rows and not from the selected campaign, as an
            // application can be dated in another year.
            aplicacion->MoveFirst();
            const short dia = short(aplicacion->Field(QStringLiteral("DIAJUL")).toInt());
            const short anio = short(aplicacion->Field(QStringLiteral("ANIO")).toInt());
            const ParcelaSeleccionada p = Ventana.Seleccion();
            BorraOPCsDia(bd, p.CodProvincia, p.CodTermino, anio, p.CodParcela, dia, Hoja.OrdenAplicacion());
        } catch (const ErrorBD &e) {
            Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
            return;
        }
        Hoja.ListaAplicaciones();
        Ventana.RefrescaHistorial();
        return;
    }
    Recordset *rs = Hoja.Registros();
    if (!rs || rs->Eof() || rs->Bof())
        return;
    // Read before the deletion, after which the row no longer has a position.
    const int posicion = rs->AbsolutePosition();
    try {
        rs->Delete();
        // The reload saves the sheet's open record first: leaving the
        // deleted row, the record set has none for it to write.
        while (!rs->Eof())
            rs->MoveNext();
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
        return;
    }
    Ventana.RecargaParcela();
    if (posicion == 0)
        return;
    const int n = Hoja.NumEntradas();
    if (n == 0)
        return;
    // The next record moves into the freed position. Deleting position 2 of 5 leaves 4 entries and
    // selects 2; deleting the last, position 4, selects 3.
    Hoja.SeleccionaEntrada(posicion < n ? posicion : posicion - 1);
    if (hoja == 2)
        Ventana.RefrescaHistorial();
}
