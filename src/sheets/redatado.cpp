/*
 * Moves a dated record to another day and finds it again afterwards. A change on sheets 2 to 4
 * runs in a fixed order: save pending edits on sheets 3 and 4, ask the date, look for a clash,
 * rewrite the day codes, take the new key, reload the parcel and select the entry with that key.
 * Sheet 5 branches off to the application dialog, which returns the day it saved. The clash test
 * and the rewriting must derive DATOCLAVE alike, or a duplicate would go unnoticed until the
 * update.
 */
#include "redatado.h"

#include "barraregistros_alta.h"
#include "core/registroventanas.h"
#include "workwindow/hojadatos.h"

#include "core/bdparcelas.h"
#include "core/calendario.h"
#include "core/claves.h"
#include "core/constantes.h"
#include "core/diascampania.h"
#include "core/textosql.h"
#include "model/clopcscultivo.h"
#include "model/registrosdia.h"
#include "model/sqlmodelo.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

using namespace Globales;

ClaveRegistro ClaveDeRegistro(const Recordset &rs)
{
    ClaveRegistro c;
    c.CodigoPT = rs.Text(QStringLiteral("CODIGOPT"));
    c.Tipo = rs.Text(QStringLiteral("TIPOMUESTREO"));
    c.DiaJes = rs.Field(QStringLiteral("DIAJES")).toInt();
    // Not every record set has this column, so the key notes whether it was read.
    c.ConDatoClave = rs.HasField(QStringLiteral("DATOCLAVE"));
    if (c.ConDatoClave)
        c.DatoClave = rs.Text(QStringLiteral("DATOCLAVE"));
    return c;
}

namespace {

bool Iguales(const ClaveRegistro &a, const ClaveRegistro &b)
{
    // DATOCLAVE counts only when both keys carry it; texts are compared without regard to case.
    return a.DiaJes == b.DiaJes && a.Tipo.compare(b.Tipo, Qt::CaseInsensitive) == 0
           && a.CodigoPT.compare(b.CodigoPT, Qt::CaseInsensitive) == 0
           && (!a.ConDatoClave || !b.ConDatoClave || a.DatoClave.compare(b.DatoClave, Qt::CaseInsensitive) == 0);
}

} // namespace

int PosicionRegistro(Recordset &rs, const ClaveRegistro &Clave, bool Ultima)
{
    if (Clave.Vacia() || rs.RecordCount() == 0)
        return -1;
    const int antes = rs.AbsolutePosition();
    int encontrada = -1;
    int i = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++i) {
        if (Iguales(ClaveDeRegistro(rs), Clave)) {
            // With matches at rows 2 and 5 the loop stops at 2, or with Ultima runs on and ends
            // with 5.
            encontrada = i;
            if (!Ultima)
                break;
        }
    }
    // The search moved the current row, so the caller's position is put back.
    if (antes >= 0)
        rs.SetAbsolutePosition(antes);
    else
        rs.MoveLast();
    return encontrada;
}

void EscribeDiasRegistro(Recordset &rs, short Hoja, short Dia, short Anio, short Campania)
{
    // Day 64 of 2004 gives 2004064, too large for a short, hence the int.
    const int diaJes = int(Anio) * 1000 + Dia;
    rs.SetField(QStringLiteral("DIAJUL"), Dia);
    rs.SetField(QStringLiteral("ANIO"), Anio);
    rs.SetField(QStringLiteral("DIAJES"), diaJes);
    rs.SetField(QStringLiteral("DIAORD"), DiaOrden(Dia, Anio));
    rs.SetField(QStringLiteral("DIAOR2"), DiaOrden2(Dia, Anio, Campania));
    rs.SetField(QStringLiteral("DIAJUT"), DiaJutDeDiaJes(diaJes));
    rs.SetField(QStringLiteral("CAMPAÑA"), Campania);
    // A type whose key datum number is 0 uses the day itself as DATOCLAVE, so it has to move with
    // the date. The type is read from the row being edited.
    if (Hoja == 2 && Catalogo().NoDClaveDCod(rs.Text(QStringLiteral("TIPOMUESTREO"))) == 0)
        rs.SetField(QStringLiteral("DATOCLAVE"), QString::number(Dia));
}

bool ExisteRegistroEnFecha(BDatos &BD, const Recordset &rs, short Hoja, short Dia, short Anio)
{
    const QString tipo = rs.Text(QStringLiteral("TIPOMUESTREO"));
    QString sql = QStringLiteral("SELECT DIAJES FROM ") + TablasHoja.at(size_t(Hoja))
                  + QStringLiteral(" WHERE CODIGOPT = ") + TextoSQL(rs.Text(QStringLiteral("CODIGOPT")))
                  + QStringLiteral(" AND TIPOMUESTREO = ") + TextoSQL(tipo) + QStringLiteral(" AND DIAJES = ")
                  + NumeroSQL(int(Anio) * 1000 + Dia);
    if (Hoja == 2) {
        // The key the row would have after the change, built by the same rule as in
        // EscribeDiasRegistro; otherwise the row's own DATOCLAVE stays.
        const QString clave = Catalogo().NoDClaveDCod(tipo) == 0 ? QString::number(Dia)
                                                                 : rs.Text(QStringLiteral("DATOCLAVE"));
        sql += QStringLiteral(" AND DATOCLAVE = ") + TextoSQL(clave);
    }
    return BD.AbreStatic(sql).RecordCount() > 0;
}

namespace {

void CambiaFechaAplicacion(VentanaHojas &Ventana, HojaRegistros &Hoja)
{
    RegistroVentanas &v = Ventanas();
    Recordset *aplicacion = Hoja.Aplicacion();
    if (v.NuevaAplicacion.Vacia() || !aplicacion)
        return;
    const ParcelaSeleccionada p = Ventana.Seleccion();
    QString fecha;
    QString orden = Hoja.OrdenAplicacion();
    const short dia = v.NuevaAplicacion(Ventana.Bd(), *aplicacion, fecha, orden, QStringLiteral("EDIT"), p,
                                        Hoja.ClaveProdAplic());
    // A negative day refreshes the view and then also leaves through the next test; 0 leaves
    // without refreshing.
    if (dia < 0) {
        // Another user changed the treatment: what is stored now is shown.
        Hoja.ListaAplicaciones();
        Ventana.RefrescaHistorial();
    }
    if (dia <= 0)
        return;
    // The year is taken from characters 7 to 10 of the date text: "05/03/2004" gives 2004.
    const short anio = short(fecha.mid(6, 4).toInt());
    Hoja.ListaAplicaciones();
    Recordset filas;
    AbreOPCsDia(Ventana.Bd(), filas, p.CodProvincia, p.CodTermino, anio, p.CodParcela, QStringLiteral("TRAT*"), dia,
                orden);
    // The list is rebuilt first; then the rows of the saved day and order number are handed to the
    // sheet, before its card is selected.
    Hoja.FijaAplicacion(std::move(filas));
    Hoja.SeleccionaFichaAplic();
    Ventana.RefrescaHistorial();
}

} // namespace

void CambiaFechaRegistro(VentanaHojas &Ventana, HojaRegistros &Hoja)
{
    if (!CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada))
        return;
    const short hoja = Hoja.Hoja();
    // With no entry selected there is nothing to re-date: sheets 4 and 5 say so, and on any sheet
    // the database is left unlocked.
    if (Hoja.EntradaSeleccionada() < 0) {
        if (hoja == 4)
            Mensajes::MsgBox(QStringLiteral("No hay análisis abiertos"), Mensajes::vbInformation);
        else if (hoja == 5)
            Mensajes::MsgBox(QStringLiteral("No hay aplicaciones abiertas"), Mensajes::vbInformation);
        if (!Ventana.Desbloqueada())
            Ventana.Desbloquea();
        return;
    }
    if (SinRegistros(Hoja)) {
        Mensajes::MsgBox(QStringLiteral("No hay fechas abiertas"), Mensajes::vbExclamation);
        return;
    }
    // Pending edits are saved before the date changes; if saving fails, the change is abandoned.
    if ((hoja == 3 || hoja == 4) && Ventana.Desbloqueada() && !Hoja.GuardaRegistro())
        return;
    if (hoja == 5) {
        CambiaFechaAplicacion(Ventana, Hoja);
        return;
    }
    Recordset *rs = Hoja.Registros();
    if (!rs || rs->Eof() || rs->Bof() || Ventanas().IntroFecha.Vacia())
        return;
    const ParcelaSeleccionada p = Ventana.Seleccion();
    ClaveRegistro clave;
    try {
        const short diaAntes = short(rs->Field(QStringLiteral("DIAJUL")).toInt());
        const short anioAntes = short(rs->Field(QStringLiteral("ANIO")).toInt());
        // The year is appended after a slash to what DiaJulAFecha gives, to make the date the
        // dialog starts from.
        const QString fecha = DiaJulAFecha(diaAntes, anioAntes) + QLatin1Char('/') + QString::number(anioAntes);
        QString nueva;
        const short dia = Ventanas().IntroFecha(fecha, QStringLiteral("Nueva Fecha"), p.Anio, nueva, QString());
        if (dia <= 0)
            return;
        const short anio = short(nueva.right(4).toInt());
        // With an unchanged date the query would find the record itself, so the test is skipped.
        // Throwing the duplicate key error here, before Edit, leads to the same message as a
        // duplicate reported by the update.
        if ((dia != diaAntes || anio != anioAntes) && ExisteRegistroEnFecha(Ventana.Bd(), *rs, hoja, dia, anio))
            throw ErrorBD(ErrorBD::ClaveDuplicada, QString());
        rs->Edit();
        // The campaign stays that of the selected parcel, even when the new date falls in another
        // calendar year.
        EscribeDiasRegistro(*rs, hoja, dia, anio, p.Anio);
        rs->Update();
        // Taken after the update, so it holds the new DIAJES and DATOCLAVE, and kept as a copy
        // because the set is fetched anew after the reload.
        clave = ClaveDeRegistro(*rs);
    } catch (const std::exception &e) {
        // An error raised before Edit leaves no edit to cancel.
        if (rs->EditMode() != Recordset::SinEdicion)
            rs->CancelUpdate();
        const auto *error = dynamic_cast<const ErrorBD *>(&e);
        if (error && error->Number() == ErrorBD::ClaveDuplicada)
            Mensajes::MsgBox(QStringLiteral("Ficha repetida para esa fecha"), Mensajes::vbExclamation);
        else
            Mensajes::MsgBox(error ? error->Description() : QString::fromUtf8(e.what()), Mensajes::vbExclamation);
        return;
    }
    if (hoja == 2)
        Ventana.RefrescaHistorial();
    Ventana.RecargaParcela();
    if (Recordset *recargado = Hoja.Registros()) {
        // The row position serves as entry position, so it is checked against the number of
        // entries before selecting.
        const int posicion = PosicionRegistro(*recargado, clave);
        if (posicion >= 0 && posicion < Hoja.NumEntradas())
            Hoja.SeleccionaEntrada(posicion);
    }
    if (!Ventana.Desbloqueada())
        Ventana.Desbloquea();
}
