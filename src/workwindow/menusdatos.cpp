/*
 * Runs the data commands of the working window: imports, exports, printing, summaries, search,
 * charts and the summary-card reset. Ejecuta is the entry; it goes on only if Disponible finds
 * what the command needs, then opens the window itself or hands over to a private method. Where a
 * command works on the records being edited, the open sheet is first saved and locked, and a
 * failed save ends the command. Afterwards the tree, the selection or the sheet is brought up to
 * date from what the window returned.
 */
#include "menusdatos.h"

#include "core/registroventanas.h"
#include "avisos.h"
#include "cursorespera.h"
#include "herramientas.h"
#include "mantenimientoparcelas.h"
#include "panelexplotacion.h"
#include "ventanatrabajo.h"

#include "core/archivos.h"
#include "core/basesdatos.h"
#include "core/cambios.h"
#include "core/copiatabla.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/estadoinicio.h"
#include "core/estadoventana.h"
#include "core/fichar.h"
#include "core/numeros.h"
#include "core/progreso.h"
#include "model/camposcultivo.h"
#include "model/catalogos.h"
#include "model/datosparcela.h"
#include "platform/bdatos.h"
#include "platform/dialogoarchivo.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/transaccion.h"
#include "startup/compruebaversion.h"

#include <QRegularExpression>

#include <exception>

using namespace Globales;

namespace {

// Ties a command to the name of its menu item; the text is read as UTF-8.
struct Entrada {
    MenusDatos::Comando comando;
    const char *menu;
};

// Single source for Todas and NombreMenu: the order here is the order Todas returns, and a command
// left out would be missing there and have an empty menu name.
const Entrada entradas[] = {
    {MenusDatos::RelacionRecintos, "mnuRelParcSIG"},
    {MenusDatos::ImportaMovil, "mnuImpZELT"},
    {MenusDatos::ImportaWeb, "mnuImpZELTw"},
    {MenusDatos::ImportaExcel, "mnuImpExcel"},
    {MenusDatos::NuevaPlantillaExcel, "mnuNewPlantillaExcel"},
    {MenusDatos::ImportaParvel, "mnuImportar"},
    {MenusDatos::Exporta, "mnuExportar(1)"},
    {MenusDatos::ExportaVORN, "mnuExportar(2)"},
    {MenusDatos::ExportaQuenaro, "mnuExportar(3)"},
    {MenusDatos::ImprimeFicha, "mnuImpDatos"},
    {MenusDatos::FichasMuestreos, "mnuImprimir(1)"},
    {MenusDatos::FichaResumen, "mnuImprimir(2)"},
    {MenusDatos::ParcelaMedia, "mnuParcMedia"},
    {MenusDatos::BajaLuchaBio, "mnuBajaLuchaBio"},
    {MenusDatos::Resumenes, "mnuResumenes"},
    {MenusDatos::TotalesOperaciones, "mnuAcumuladoOpc"},
    {MenusDatos::BuscaParcela, "mnuBuscaParc"},
    {MenusDatos::Graficas, "mnuGraficas"},
    {MenusDatos::Maquinaria, "mnuMaquinaria"},
    {MenusDatos::DatosClima, "mnuEditClima"},
    {MenusDatos::ReponeFichaRes, "mnuReponeFichaRes"},
};

bool Horticolas()
{
    return CultivoAct == QLatin1String("Horticolas");
}

// Turns a column name into its datum number, ignoring case: "DATO12" gives 12, while "DATO",
// "DATO12b" or an empty name give 0, which the caller takes as no such column.
int NumeroColumna(const QString &columna)
{
    static const QRegularExpression patron(QStringLiteral("^DATO(\\d+)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = patron.match(columna);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Locks when unlocked; tells whether it was unlocked (to unlock again).
// False in ok when the open sheet could not be saved.
bool BloqueaPrimero(VentanaTrabajo &v, bool &ok)
{
    ok = true;
    if (!v.Desbloqueada())
        return false;
    // After a failed save the function still returns true, so callers must test ok before they use
    // the result to unlock.
    ok = v.Bloquea();
    return true;
}

} // namespace

MenusDatos::MenusDatos(VentanaTrabajo &ventana, Herramientas &herramientas)
    : m_v(ventana), m_herramientas(herramientas)
{
}

QList<MenusDatos::Comando> MenusDatos::Todas()
{
    QList<Comando> r;
    for (const Entrada &e : entradas)
        r << e.comando;
    return r;
}

QString MenusDatos::NombreMenu(Comando c)
{
    for (const Entrada &e : entradas)
        if (e.comando == c)
            return QString::fromUtf8(e.menu);
    return QString();
}

QString MenusDatos::NombrePlantillaExcel(const QDate &dia)
{
    // The leading :: selects the free function; without it the call would find this method and
    // recurse without end.
    return ::NombrePlantillaExcel(dia);
}

bool MenusDatos::Disponible(Comando c) const
{
    switch (c) {
    case RelacionRecintos:
        return !Ventanas().RecintosParcela.Vacia();
    case ImportaMovil:
        return !Ventanas().ImportaMovil.Vacia();
    case ImportaWeb:
        return !Ventanas().ImportaWeb.Vacia();
    case ImportaExcel:
        return !Ventanas().ImportaExcel.Vacia();
    case ImportaParvel:
        return !Ventanas().ImportaParvel.Vacia();
    // The three exports and the two sampling cards share one window, so they become available
    // together.
    case Exporta:
    case ExportaVORN:
    case ExportaQuenaro:
        return !Ventanas().ExportaImprime.Vacia();
    case FichasMuestreos:
    case FichaResumen:
        return !Ventanas().ExportaImprime.Vacia();
    case ParcelaMedia:
        return !Ventanas().ParcelaMedia.Vacia();
    case BajaLuchaBio:
        return !Ventanas().ImprimeListado.Vacia();
    case Resumenes:
        return !Ventanas().Resumenes.Vacia();
    case TotalesOperaciones:
        return !Ventanas().TotalesOperaciones.Vacia();
    case BuscaParcela:
        return !Ventanas().SeleccionParcela.Vacia();
    case Graficas:
        return !Ventanas().Graficas.Vacia();
    case Maquinaria:
        return !Ventanas().Maquinaria.Vacia();
    case DatosClima:
        return !Ventanas().HojaClima.Vacia();
    case ImprimeFicha:
        // The answer depends on the sheet being shown, so it has to be asked again when the sheet
        // changes.
        return ImprimeFichaDisponible(m_v.HojaActual());
    // Neither command needs a registered window.
    case NuevaPlantillaExcel:
    case ReponeFichaRes:
        return true;
    }
    return false;
}

// The print window of each sheet: the parcel sheet prints the parcels
// chosen in the selection window, the operations sheet its type, the
// samplings sheet the summary card, the applications sheet an order.
bool MenusDatos::ImprimeFichaDisponible(int hoja) const
{
    switch (hoja) {
    case 1:
        // Both windows are needed, because the parcels are chosen in the first before the second
        // prints them.
        return !Ventanas().SeleccionParcela.Vacia() && !Ventanas().ImprimeDatosParcelas.Vacia();
    case 2:
        return !Ventanas().ImprimeOperaciones.Vacia();
    case 3:
        return Disponible(FichaResumen);
    case 5:
        return Avisos::OrdenesDisponible();
    default:
        return false;
    }
}

void MenusDatos::Ejecuta(Comando c)
{
    if (!Disponible(c))
        return;
    BDatos &bd = m_v.Bd();
    // A copy taken before any locking or window, so the cases below work with the parcel selected
    // when the command started. The private methods read the selection again for themselves.
    const ParcelaSeleccionada sel = m_v.Seleccion();
    bool ok = true;
    switch (c) {
    case RelacionRecintos:
        recintos();
        break;
    case ImportaMovil:
        if (!PuertaClaveBD())
            return;
        // Crop 14 imports with the VADAD word, every other crop with ZELT.
        Ventanas().ImportaMovil(bd, NoCultivoActual == 14 ? QStringLiteral("VADAD") : QStringLiteral("ZELT"));
        m_v.RellenaAnios();
        break;
    case ImportaWeb:
        if (!PuertaClaveBD())
            return;
        Ventanas().ImportaWeb(bd);
        m_v.RellenaAnios();
        break;
    case ImportaExcel:
        // The window asks the password before it writes into this database.
        Ventanas().ImportaExcel(bd);
        m_v.RellenaAnios();
        break;
    case NuevaPlantillaExcel:
        nuevaPlantilla();
        break;
    case ImportaParvel:
        importaParvel();
        break;
    case Exporta:
    case ExportaVORN:
    case ExportaQuenaro: {
        // The returned value is not needed: the sheet stays locked after an export.
        BloqueaPrimero(m_v, ok);
        if (!ok)
            return;
        // The plain export passes an empty table name; the other two name theirs.
        const QString tabla = c == ExportaVORN      ? QStringLiteral("VORN")
                              : c == ExportaQuenaro ? QStringLiteral("Quenaro")
                                                    : QString();
        Ventanas().ExportaImprime(bd, QStringLiteral("Exportar"), sel.Provincia, sel.Termino, sel.Anio, tabla);
        break;
    }
    case ImprimeFicha:
        imprimeFicha();
        break;
    case FichasMuestreos:
        fichasMuestreos(1);
        break;
    case FichaResumen:
        fichasMuestreos(2);
        break;
    case ParcelaMedia:
        parcelaMedia();
        break;
    case BajaLuchaBio: {
        // Trimmed, so a datum holding just blanks counts as not filled in and brings up the
        // message.
        const QString entidad = m_v.TextoCampoParcela(11).trimmed();
        if (entidad.isEmpty()) {
            Mensajes::MsgBox(QStringLiteral("Debe elegir una parcela que tenga relleno el dato 'Nombre entidad'"));
            return;
        }
        if (sel.Campania.isEmpty())
            return;
        // The year is the first four characters of the campaign: text starting with "2023" gives
        // 2023, and text that does not start with a number gives 0.
        Ventanas().ImprimeListado(bd, QStringLiteral("BajaLuchaBio"), entidad, short(sel.Campania.left(4).toInt()));
        break;
    }
    case Resumenes: {
        const bool desbloquear = BloqueaPrimero(m_v, ok);
        if (!ok)
            return;
        Ventanas().Resumenes(bd, sel.Provincia, sel.Termino, sel.Anio);
        m_v.MuestraVentana();
        // The fixed sampling values are reset before editing resumes, so it does not go on with
        // those held before the window opened.
        ReiniciaDatosFijos(ValoresMuestreo, MaxDatosMuestreo);
        if (desbloquear)
            m_v.Desbloquea();
        break;
    }
    case TotalesOperaciones: {
        const bool desbloquear = BloqueaPrimero(m_v, ok);
        if (!ok)
            return;
        m_v.Avance().Avanza();
        Ventanas().TotalesOperaciones(bd, sel.Termino + QLatin1Char(' ') + sel.TextoParcela, sel.CodProvincia,
                                      sel.CodTermino, sel.Anio, sel.CodParcela);
        if (desbloquear)
            m_v.Desbloquea();
        break;
    }
    case BuscaParcela:
        buscaParcela();
        break;
    case Graficas:
        graficas();
        break;
    case Maquinaria: {
        CursorEspera espera;
        m_v.Avance().Avanza();
        Ventanas().Maquinaria(bd, QString(), sel.Anio);
        m_v.Avance().Avanza();
        // The wait cursor goes before the panel is refreshed.
        espera.Quita();
        try {
            // The panel may be absent. A failing refresh is noted and goes no further, since the
            // machinery window has already finished by then.
            if (m_panel)
                m_panel->RefrescaMaquinas();
        } catch (const std::exception &) {
            AnotaFallo();
        }
        break;
    }
    case DatosClima:
        Ventanas().HojaClima(bd, sel.Provincia, sel.CodProvincia);
        break;
    case ReponeFichaRes:
        reponeFichaRes();
        break;
    }
}

// The first letter of the selected node's key decides the mode: E works on the holding, with the
// holder's name from the panel, and k on the parcel, with the name from its own datum. With
// another node nothing opens.
void MenusDatos::recintos()
{
    const QString nodo = m_v.ClaveNodoSeleccionado();
    QString modo, titular;
    if (nodo.startsWith(QLatin1Char('E'))) {
        modo = QStringLiteral("EXP");
        titular = m_panel ? m_panel->Titular() : QString();
    } else if (nodo.startsWith(QLatin1Char('k'))) {
        modo = QStringLiteral("PAR");
        titular = NoDatoTitular > 0 ? m_v.TextoCampoParcela(NoDatoTitular) : QString();
    } else {
        return;
    }
    // The window may write the parcel's cultivated surface, which the sheet
    // then reads: what was typed is saved first, and editing goes on after.
    const bool parcela = modo == QLatin1String("PAR");
    // True when the sheet was being edited and this method has to lock it, which also means it
    // must be unlocked at the end. In holding mode it stays false and the sheet is not touched.
    const bool bloqueada = parcela && m_v.Desbloqueada();
    if (bloqueada && !m_v.Bloquea())
        return;
    // Read after the lock, so the selection is the one that stands once the typed data are saved.
    const ParcelaSeleccionada sel = m_v.Seleccion();
    QString cif;
    try {
        // The tax number is optional: without its datum, without a parcel or after a failed read,
        // the window opens with an empty one.
        if (NoDatoCifNifTitular > 0 && !sel.Vacia())
            cif = LeeDatoParcelaCodPT(m_v.Bd(), sel.CodigoPT, sel.Anio,
                                      QStringLiteral("DATO") + QString::number(NoDatoCifNifTitular));
    } catch (const std::exception &) {
        AnotaFallo();
    }
    const short r =
        Ventanas().RecintosParcela(m_v.Bd(), titular, cif, sel.CodigoPT, sel.Anio, sel.NombreParcela, modo, sel.Ciclo);
    // The reload comes before the unlock, so editing resumes on the values the window may have
    // written.
    if (parcela)
        m_v.RecargaFichaParcela();
    if (bloqueada)
        m_v.Desbloquea();
    // A result of 99 asks to go straight on to assigning uses, which starts once the sheet has
    // been reloaded and unlocked.
    if (r == 99)
        m_herramientas.Ejecuta(Herramientas::AsignaUsoRecintos);
}

void MenusDatos::nuevaPlantilla()
{
    EntregaPlantillaExcel(m_v.Ventana());
}

void MenusDatos::importaParvel()
{
    if (!PuertaClaveBD())
        return;
    const short r = Ventanas().ImportaParvel(m_v.Bd());
    m_v.Avance().Avanza();
    // Only a result of 1 rebuilds the tree. The selection is read before the rebuild so that the
    // same parcel can be looked up in the new tree.
    if (r == 1) {
        const ParcelaSeleccionada sel = m_v.Seleccion();
        m_v.ReconstruyeArbol(false);
        m_v.IrAParcela(true, sel.Provincia, sel.Termino, sel.Campania, sel.CodParcela, m_v.TextoCampoParcela(1),
                       QString());
        // The selection is asked again here because the move has just changed it; the cycle chosen
        // is that of the parcel reached.
        if (Horticolas())
            m_v.SeleccionaCiclo(m_v.Seleccion().Ciclo);
    }
    // Whatever the import did, a database that has provinces shows one.
    m_v.EligePrimeraProvincia();
}

void MenusDatos::imprimeFicha()
{
    BDatos &bd = m_v.Bd();
    // For crop 0 the samplings are corrected before the first print. The flag is set after the
    // correction returns, so if it throws, the next print tries again, and once set this step is
    // skipped.
    if (NoCultivoActual == 0 && !EstadoBDActualizada) {
        CursorEspera espera;
        m_v.Avance().Avanza();
        CorrigeMuestreosAlgodon(bd, 0);
        EstadoBDActualizada = true;
    }
    switch (m_v.HojaActual()) {
    case 1: {
        // Bloquea comes last in the test, so the sheet is saved and locked only when both windows
        // exist. It is not unlocked afterwards.
        if (!ImprimeFichaDisponible(1) || !m_v.Bloquea())
            return;
        const ParcelaSeleccionada sel = m_v.Seleccion();
        QString campania = sel.Campania, prov, term, nombre;
        short ciclo = sel.Ciclo;
        // The selection window fills prov and term, which are what the print window receives. A
        // result other than 99 ends the command with nothing printed.
        if (Ventanas().SeleccionParcela(bd, sel.Provincia, campania, prov, term, nombre, QStringLiteral("COMPLETO"),
                                        ciclo)
                == 99)
            Ventanas().ImprimeDatosParcelas(bd, prov, term);
        break;
    }
    case 2:
        // The operations sheet is printed through a global hook, which may be unset; sheet 5 does
        // the same with MenuImprimeOrden.
        if (ImprimeHojaOperaciones)
            ImprimeHojaOperaciones();
        break;
    case 3:
        if (Disponible(FichaResumen))
            fichasMuestreos(2);
        break;
    case 5:
        if (MenuImprimeOrden)
            MenuImprimeOrden();
        break;
    default:
        break;
    }
}

void MenusDatos::fichasMuestreos(int indice)
{
    // Index 1 prints the sampling cards, offered for crops 0 to 3. From crop 4 on the message
    // appears before anything is locked, so an edit in progress is not disturbed. Index 2, the
    // summary card, has no such limit.
    if (indice == 1 && NoCultivoActual > 3) {
        Mensajes::MsgBox(QStringLiteral("En proyecto"), Mensajes::vbInformation);
        return;
    }
    bool ok = true;
    const bool desbloquear = BloqueaPrimero(m_v, ok);
    if (!ok)
        return;
    BDatos &bd = m_v.Bd();
    QString tabla = QStringLiteral("FICHA");
    // The rebuild reports its own failure; the card is not printed then.
    if (indice == 2) {
        tabla = QStringLiteral("FICHA_R");
        // Only a result of 1 counts as rebuilt. With any other, the print is skipped but the code
        // still reaches the unlock below, so the user can go on editing.
        ok = RegeneraFichaR(bd, CatalogoMuestreos, NumTiposRegistro[3]) == 1;
    }
    if (ok) {
        const ParcelaSeleccionada sel = m_v.Seleccion();
        Ventanas().ExportaImprime(bd, QStringLiteral("Imprimir"), sel.Provincia, sel.Termino, sel.Anio, tabla);
    }
    if (desbloquear)
        m_v.Desbloquea();
}

void MenusDatos::parcelaMedia()
{
    // The window can delete parcels: the open record is saved first.
    bool ok = true;
    const bool desbloquear = BloqueaPrimero(m_v, ok);
    if (!ok)
        return;
    const ParcelaSeleccionada sel = m_v.Seleccion();
    const short r = Ventanas().ParcelaMedia(m_v.Bd(), sel.Provincia, sel.Termino, sel.Anio);
    ReiniciaDatosFijos(ValoresMuestreo, MaxDatosMuestreo);
    // After 99 the sheet stays locked, because the tree is about to be rebuilt and the open record
    // may no longer be there.
    if (desbloquear && r != 99)
        m_v.Desbloquea();
    // Result 1, or 0 while only marked parcels are shown, drops that filter and returns to the
    // parcel; 99 rebuilds the tree first. So 0 without the filter ends here, with the view
    // unchanged.
    if (r == 1 || (r == 0 && m_v.SoloMarcadas())) {
        if (m_v.SoloMarcadas())
            m_v.FijaSoloMarcadas(false);
    } else if (r == 99) {
        m_v.ReconstruyeArbol(false);
    } else {
        return;
    }
    m_v.IrAParcela(true, sel.Provincia, sel.Termino, sel.Campania, sel.CodParcela, m_v.TextoCampoParcela(1),
                   QString());
}

void MenusDatos::buscaParcela()
{
    if (!m_v.Bloquea())
        return;
    const ParcelaSeleccionada sel = m_v.Seleccion();
    // The campaign and cycle go in as the current ones and may come back changed; province,
    // municipality and name start empty and are filled by the window.
    QString campania = sel.Campania, prov, term, nombre;
    short ciclo = sel.Ciclo;
    const short r = Ventanas().SeleccionParcela(m_v.Bd(), sel.Provincia, campania, prov, term, nombre,
                                                QStringLiteral("NORMAL"), ciclo);
    // With 0 nothing was chosen and the view stays put, though the sheet has already been saved
    // and locked.
    if (r == 0)
        return;
    if (Horticolas() && ciclo != sel.Ciclo)
        m_v.SeleccionaCiclo(ciclo);
    // The filter is removed before the move, so a parcel without a mark can be reached too. Result
    // 2 asks for marked parcels only, and the filter is put on after the move.
    if (m_v.SoloMarcadas())
        m_v.FijaSoloMarcadas(false);
    m_v.IrAParcela(false, prov, term, campania, QString(), QString(), nombre);
    if (r == 2)
        m_v.FijaSoloMarcadas(true);
}

void MenusDatos::graficas()
{
    // Keeps a second chart window from opening while the first is still up. The flag is set before
    // the sheet is locked and cleared again both when that fails and at the end.
    if (m_graficaAbierta)
        return;
    const ParcelaSeleccionada sel = m_v.Seleccion();
    if (sel.TextoParcela.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay parcela seleccionada"), Mensajes::vbExclamation);
        return;
    }
    m_graficaAbierta = true;
    bool ok = true;
    BloqueaPrimero(m_v, ok);
    if (!ok) {
        m_graficaAbierta = false;
        return;
    }
    CursorEspera espera;
    DatosGrafica d;
    d.Provincia = sel.Provincia;
    d.Termino = sel.Termino;
    d.Campania = sel.Campania;
    d.Parcela = sel.TextoParcela;
    // CampoEstacionClima holds a column name, so "DATO45" would read datum 45 of the parcel. If it
    // names no such column, the station is passed empty.
    const int noEstacion = NumeroColumna(CampoEstacionClima);
    d.Estacion = noEstacion > 0 ? m_v.TextoCampoParcela(noEstacion) : QString();
    d.ModoBusca = m_v.OrdenListado();
    d.SoloMarcadas = m_v.SoloMarcadas();
    d.Ciclo = sel.Ciclo;
    // The filter state is kept apart because the window writes its final choices back into d.
    // Comparing afterwards shows whether the user changed it, and the tree is touched only then.
    const bool filtro = d.SoloMarcadas;
    Ventanas().Graficas(m_v.Bd(), d);
    m_v.MuestraVentana();
    m_v.Avance().Avanza();
    if (Horticolas() && d.Ciclo != sel.Ciclo)
        m_v.SeleccionaCiclo(d.Ciclo);
    // Cycle and filter are applied before the move, so the parcel chosen in the charts is looked
    // for in the view it was picked from.
    if (d.SoloMarcadas != filtro)
        m_v.FijaSoloMarcadas(d.SoloMarcadas);
    m_v.IrAParcela(m_v.OrdenListado() == -1, d.Provincia, d.Termino, d.Campania, QString(), QString(), d.Parcela);
    espera.Quita();
    m_v.Avance().Avanza();
    m_graficaAbierta = false;
}

void MenusDatos::reponeFichaRes()
{
    // The reset replaces the user's choice of the summary card: a change of
    // many records, behind the password gate.
    if (!PuertaClaveBD())
        return;
    BDatos &bd = m_v.Bd();
    const QString origen = QStringLiteral("X_ELABORADOS_FR");
    QString error;
    try {
        // Checked before anything is deleted, so a missing source table leaves the user's card
        // untouched. The throw ends in the same message as a failed copy.
        if (!BDAux.EstaAbierta() || !BDAux.ExisteTabla(origen))
            throw ErrorBD(ErrorBD::TablaNoEncontrada,
                          QStringLiteral("No se encuentra la tabla ") + origen + QStringLiteral(" de la base de datos auxiliar"));
        // The source rows are counted beforehand, to compare with what arrives in X_MUESTREOS.
        Recordset n = BDAux.AbreStatic(QStringLiteral("SELECT Count(*) AS N FROM ") + origen);
        const int filas = n.Field(0).toInt();
        // Delete, copy and count form one transaction. If the source has 40 rows and 39 arrive,
        // the throw undoes the deletion as well, and the earlier choice stands, as the message
        // says.
        EnTransaccion(bd, [&] {
            bd.Ejecutar(QStringLiteral("DELETE * FROM X_MUESTREOS"));
            CopiaTablaCompleta(BDAux, bd, origen, QStringLiteral("X_MUESTREOS"));
            Recordset copiadas = bd.AbreStatic(QStringLiteral("SELECT Count(*) AS N FROM X_MUESTREOS"));
            if (copiadas.Field(0).toInt() != filas)
                throw ErrorBD(ErrorBD::ErrorGeneral, QStringLiteral("No se han podido copiar todas las filas de ") + origen);
        });
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(QStringLiteral("No se ha podido reponer la ficha resumen original: ") + e.Description()
                         + QStringLiteral("\r") + QStringLiteral("La ficha resumen no ha cambiado."));
        return;
    }
    m_v.MuestraTipoMuestreoActual();
    // Reached only after a successful reset, so a refused password or a failed copy does not ask
    // for the card to be redone.
    m_rehacerFichaRes = true;
    Mensajes::MsgBox(QStringLiteral("Terminado"));
}
