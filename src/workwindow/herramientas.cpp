/*
 * Runs the tools, help and web commands of the working window, each tied by a fixed table to the
 * name of its menu entry. Ejecuta is the central path: it asks Disponible whether the window a
 * command needs has been registered in Ventanas(), then dispatches to that window, a help file, a
 * web page or a helper of its own. The database, the selected parcel and the refreshes come
 * through m_v, while crop, agreement and passwords are program globals. Two helpers do more than
 * open something: cuadernos gathers the farm's advisers before the notebook opens, and AbreAgenda
 * brings the window up to date after the agenda closes.
 */
#include "herramientas.h"

#include "core/registroventanas.h"
#include "avisos.h"
#include "cursorespera.h"
#include "datosexplotacion.h"
#include "mantenimientoparcelas.h"
#include "panelexplotacion.h"
#include "ventanatrabajo.h"

#include "core/archivos.h"
#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/calculadora.h"
#include "core/claves.h"
#include "core/clavesajustes.h"
#include "core/copiatabla.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "core/literales.h"
#include "core/progreso.h"
#include "core/versionbd.h"
#include "platform/bdatos.h"
#include "platform/carpetaprograma.h"
#include "platform/errorbd.h"
#include "platform/escritorio.h"
#include "platform/mensajes.h"
#include "platform/transaccion.h"

#include <exception>

using namespace Globales;

namespace {

// One row of the command table; menu points to a string literal, so rows own nothing and need no
// release.
struct Entrada {
    Herramientas::Comando comando;
    const char *menu;
};

// Todas returns the commands in the order of these rows. A command without a row would be left out
// of that list and get an empty menu name, so a new command needs its row here besides its case in
// Ejecuta.
const Entrada entradas[] = {
    {Herramientas::InfoBD, "mnuInfoBD"},
    {Herramientas::NuevoProducto, "mnuNewProd"},
    {Herramientas::EditaListas, "mnuEditListas"},
    {Herramientas::ReponeListas, "mnuReponeListas"},
    {Herramientas::AsignaUsoRecintos, "mnuAsigUsoRecint"},
    {Herramientas::Cuadernos, "mnuCuaderno"},
    {Herramientas::Agenda, "mnuAgenda"},
    {Herramientas::Planos, "mnuPlanos"},
    {Herramientas::Termohigrografos, "mnuTermoH"},
    {Herramientas::Calculadora, "mnuCalculadora"},
    {Herramientas::ConversionUnidades, "mnuConvUI"},
    {Herramientas::Opciones, "mnuTools"},
    {Herramientas::Incidencias, "mnuMailme"},
    {Herramientas::AyudaNovedades, "mnuHelpNew"},
    {Herramientas::AyudaVADAD, "mnuNewCampañaVADAD"},
    {Herramientas::AyudaContenidos, "mnuHelp"},
    {Herramientas::WebVORN, "mnuVORN"},
    {Herramientas::WebPlagas, "mnuPlaEnf"},
    {Herramientas::WebDescarga, "mnuPgParvel"},
    {Herramientas::WebReglamento, "mnuReglamentoPI"},
    {Herramientas::WebMAPA, "mnuMAPA"},
    {Herramientas::WebOCB, "mnuOCB"},
    {Herramientas::Portada, "mnuPortada"},
    {Herramientas::Creditos1, "mnuAbout(1)"},
    {Herramientas::Creditos2, "mnuAbout(2)"},
    {Herramientas::Creditos3, "mnuAbout(3)"},
};

// The support mailbox of "Incidencias/Consultas", a setting.
QString CorreoSoporte()
{
    return AjustesParvel::CorreoIncidencias.Lee();
}

// Takes a bare file name, which is looked for directly in the program folder, and opens the help
// at its initial topic.
void AbreAyuda(QWidget *ventana, const QString &archivo)
{
    MuestraAyuda(ventana, CarpetaPrograma::Ruta() + QLatin1Char('/') + archivo, AyudaTemaInicial, 0);
}

} // namespace

Herramientas::Herramientas(VentanaTrabajo &ventana, Avisos &avisos) : m_v(ventana), m_avisos(avisos) {}

QList<Herramientas::Comando> Herramientas::Todas()
{
    QList<Comando> r;
    for (const Entrada &e : entradas)
        r << e.comando;
    return r;
}

// Searches the table from the top and takes the first match; a command without a row gives a null
// string. The names are decoded as UTF-8 because one of them carries an ñ.
QString Herramientas::NombreMenu(Comando c)
{
    for (const Entrada &e : entradas)
        if (e.comando == c)
            return QString::fromUtf8(e.menu);
    return QString();
}

// A command that opens a registered window is available only while its slot in Ventanas() is
// filled. Those that fall to the default, such as the web pages, the help files and the
// calculator, need no slot. The three credits commands depend on Creditos alone; the separate
// Creditos2 slot is tested in ejecutaCreditos.
bool Herramientas::Disponible(Comando c)
{
    switch (c) {
    case NuevoProducto:
    case EditaListas:
        return !Ventanas().ListasDatos.Vacia();
    case AsignaUsoRecintos:
        return !Ventanas().UsosRecintos.Vacia();
    case Cuadernos:
        return Avisos::CuadernoDisponible();
    case Agenda:
        return !Ventanas().Agenda.Vacia();
    case Planos:
        return !Ventanas().Planos.Vacia();
    case Termohigrografos:
        return !Ventanas().Termohigrografos.Vacia();
    case ConversionUnidades:
        return !Ventanas().ConversionUnidades.Vacia();
    case Opciones:
        return !Ventanas().Opciones.Vacia();
    case Incidencias:
        return !Ventanas().EnvioCorreo.Vacia();
    case Portada:
        return !Ventanas().Portada.Vacia();
    case Creditos1:
    case Creditos2:
    case Creditos3:
        return !Ventanas().Creditos.Vacia();
    default:
        return true;
    }
}

// Builds the text from program globals, with "\r" as line break, so these must be up to date
// before the call. The path of the climate database is added only when ModoBDClima is "Ext".
QString Herramientas::TextoInfoBD(bool ConClave)
{
    QString t = QStringLiteral("Base Datos vers: ") + UltActBD + QStringLiteral("\r") + QStringLiteral("Descripción : ")
                + DescripcionBD + QStringLiteral("\r\r") + QStringLiteral("Localización: ") + QStringLiteral("\r")
                + RutaBDParcelas + QStringLiteral("\r\r") + QStringLiteral("Protegida por contraseña: ")
                + (ConClave ? QStringLiteral("Si") : QStringLiteral("No")) + QStringLiteral("\r\r");
    if (ModoBDClima == QLatin1String("Ext"))
        t += QStringLiteral("Base datos climáticos: ") + QStringLiteral("\r") + RutaBDClima;
    return t;
}

// "Operador" gives its key for any crop, but "VADAD" only for crop 14: "VADAD" with crop 3 gives
// an empty string, as does an unknown agreement. Ejecuta opens no page for an empty key.
QString Herramientas::ClaveWebReglamento(const QString &Convenio, short Cultivo)
{
    if (Convenio == QLatin1String("Operador"))
        return QStringLiteral("ReglamentoPI");
    if (Convenio == QLatin1String("VADAD") && Cultivo == 14)
        return QStringLiteral("ArchivoVADAD");
    if (Convenio.isEmpty())
        return QStringLiteral("GuiasGestionPlagas");
    return QString();
}

void Herramientas::Ejecuta(Comando c)
{
    // Keeps the cases below from calling an empty window slot, even when the caller has not asked
    // Disponible first.
    if (!Disponible(c))
        return;
    BDatos &bd = m_v.Bd();
    const ParcelaSeleccionada sel = m_v.Seleccion();
    switch (c) {
    case InfoBD: {
        const bool conClave = !ClaveBDAct.isEmpty();
        // Has to come before TextoInfoBD, which shows the version and description held in globals.
        LeeVersionBD(bd);
        Mensajes::MsgBox(TextoInfoBD(conClave), Mensajes::vbInformation);
        break;
    }
    case NuevoProducto:
        Ventanas().ListasDatos(bd, 4, QString(), QString());
        break;
    case EditaListas:
        // A refused password ends the command before the lists window opens.
        if (!CompruebaClaveUsuario(ClaveListasAct, QStringLiteral("Clave2"), ClaveListasDada))
            return;
        m_v.Avance().Avanza();
        Ventanas().ListasDatos(bd, 1, QString(), QString());
        break;
    case ReponeListas: {
        if (Mensajes::MsgBox(LeeLiteral(QStringLiteral("ReponerListas")), Mensajes::vbYesNo | Mensajes::vbQuestion)
            != Mensajes::vbYes)
            return;
        // It rewrites the value lists and product tables: the password gate
        // of changes of many records.
        if (!PuertaClaveBD())
            return;
        // Created only after the question and the password gate, so neither dialog appears under
        // the wait cursor.
        CursorEspera espera;
        try {
            // One transaction covers all the lists, so a failure halfway leaves none of them
            // changed, as the message below tells the user. The leading :: is needed because
            // inside this class the plain name ReponeListas is the command, not the function.
            EnTransaccion(bd, [&] { ::ReponeListas(BDAux, bd); });
        } catch (const std::exception &e) {
            // The cursor object lives until the end of the case, so it is removed by hand before
            // the message box waits for the user.
            espera.Quita();
            // The cast gives null for an exception that is not a database error; the message then
            // uses what().
            const auto *ebd = dynamic_cast<const ErrorBD *>(&e);
            Mensajes::MsgBox(QStringLiteral("No se han podido reponer las listas de datos: ")
                             + (ebd ? ebd->Description() : QString::fromUtf8(e.what())) + QStringLiteral("\r")
                             + QStringLiteral("No se ha cambiado ninguna lista."));
            return;
        }
        espera.Quita();
        Mensajes::MsgBox(QStringLiteral("Importación de listas Terminada"));
        break;
    }
    case AsignaUsoRecintos:
        Ventanas().UsosRecintos(bd, sel.Anio, sel.Provincia, sel.Termino);
        break;
    case Cuadernos:
        cuadernos();
        break;
    case Agenda:
        AbreAgenda(QString(), 0, false);
        break;
    case Planos:
        Ventanas().Planos(bd, QString(), sel.Anio);
        m_v.MuestraVentana();
        break;
    case Termohigrografos:
        Ventanas().Termohigrografos();
        break;
    case Calculadora:
        AbreCalculadora();
        break;
    case ConversionUnidades:
        Ventanas().ConversionUnidades();
        m_v.Avance().Avanza();
        break;
    case Opciones: {
        // The options window can change this global, so the old value is kept for comparison. The
        // parcel labels are redone only when the window answers 1 and the mode differs from
        // before.
        const short modo = ModoListadoParcelas;
        if (Ventanas().Opciones(bd) == 1 && modo != ModoListadoParcelas)
            m_v.CambiaEtiquetasParcelas();
        break;
    }
    case Incidencias:
        Ventanas().EnvioCorreo(QStringLiteral("INCID"), QString(), CorreoSoporte(), QString(), QString(), QString());
        break;
    case AyudaNovedades:
        AbreAyuda(m_v.Ventana(), QStringLiteral("ParvelN.chm"));
        break;
    case AyudaVADAD:
        AbreAyuda(m_v.Ventana(), QStringLiteral("Ayuda_VADAD.chm"));
        break;
    case AyudaContenidos:
        AbreAyuda(m_v.Ventana(), QStringLiteral("Parvel.chm"));
        break;
    case WebVORN:
        AbrePaginaWeb(QStringLiteral("VORN"));
        break;
    case WebPlagas:
        AbrePaginaWeb(QStringLiteral("PlagasEnfermedades"));
        break;
    case WebDescarga:
        AbrePaginaWeb(QStringLiteral("DescargaParvel"));
        break;
    case WebReglamento: {
        const QString clave = ClaveWebReglamento(TipoConvenio, NoCultivoActual);
        if (clave == QLatin1String("ArchivoVADAD"))
            Escritorio::AbreWeb(DireccionWeb(clave, QStringLiteral("https://www.example.org/parvel/vadad/")));
        else if (!clave.isEmpty())
            AbrePaginaWeb(clave);
        break;
    }
    case WebMAPA:
        AbrePaginaWeb(QStringLiteral("RegistroFitosanitarios"));
        break;
    case WebOCB:
        AbrePaginaWeb(QStringLiteral("OrganismosControlBiologico"));
        break;
    case Portada:
        Ventanas().Portada(1, NomCultivo);
        break;
    case Creditos1:
    case Creditos2:
    case Creditos3:
        // Turns the command into an index from 1 to 3, for example Creditos3 into 3. This needs
        // the three enumerators to stay consecutive in the enum.
        ejecutaCreditos(short(c - Creditos1 + 1));
        break;
    }
}

// The current crop decides what is shown. Crops from 6 up, except 8, get only the notice that
// points to the cover. Crops 4, 5 and 8 have credits for index 1 and a plain notice for 2 and 3.
// Below 4 each index opens the credits window, save that crop 3 with index 2 prefers Creditos2
// when that slot is filled.
void Herramientas::ejecutaCreditos(short indice)
{
    const short c = NoCultivoActual;
    if (c >= 6 && c != 8)
        Mensajes::MsgBox(QStringLiteral("En proyecto (ver portada)"), Mensajes::vbInformation);
    else if (indice == 2 && c == 3 && !Ventanas().Creditos2.Vacia())
        Ventanas().Creditos2();
    else if (c < 4 || indice == 1)
        Ventanas().Creditos(indice);
    else
        Mensajes::MsgBox(QStringLiteral("En proyecto"), Mensajes::vbInformation);
    m_v.Avance().Avanza();
}

void Herramientas::cuadernos()
{
    // A NoDatoTitular of zero or less means there is no holder field to read, and the holder stays
    // empty.
    const QString titularParcela = NoDatoTitular > 0 ? m_v.TextoCampoParcela(NoDatoTitular) : QString();
    const bool nodoParcela = m_v.ClaveNodoSeleccionado().startsWith(QLatin1Char('k'));
    // The list is a global that outlives the call; without clearing it, the branch without a panel
    // would append to the advisers of the previous notebook.
    AsesoresCuaderno.clear();
    if (m_panel) {
        // The panel is refilled only when a parcel node, whose key starts with 'k', is selected.
        // With a group node it keeps the holder it already has, and its advisers are taken as they
        // stand.
        if (nodoParcela)
            m_panel->RellenaParcelas(titularParcela);
        AsesoresCuaderno = m_panel->Asesores();
    } else {
        // Without a panel the same kind of rows are worked out here from the selected parcel's
        // holder, year and cycle. Only the adviser rows are used, columns 0 and 2 of each; the
        // parcel rows are just a required output.
        QList<FilaVista> parcelas, asesores;
        const ParcelaSeleccionada sel = m_v.Seleccion();
        LlenaFilasParcelasExpl(m_v.Bd(), parcelas, asesores, titularParcela, sel.Anio, sel.Ciclo);
        for (const FilaVista &f : asesores)
            AsesoresCuaderno << qMakePair(f.textos.value(0), f.textos.value(2));
    }
    m_avisos.AbreCuadernoExplotacion(2);
}

void Herramientas::AbreAgenda(const QString &Ente, short Tipo, bool Nuevo)
{
    if (Ventanas().Agenda.Vacia())
        return;
    // An unlocked window must first be locked again; if Bloquea answers false the agenda does not
    // open, so the reload below never runs over a window still unlocked.
    if (m_v.Desbloqueada() && !m_v.Bloquea())
        return;
    CursorEspera espera;
    // An answer of zero or less leaves the window as it is, without the rebuild.
    if (Ventanas().Agenda(m_v.Bd(), Ente, Tipo, Nuevo, QString()) <= 0)
        return;
    // Names may have changed everywhere.
    const int hoja = m_v.HojaActual();
    // Only sheets 2 to 5 have a record to come back to: on sheet 3 its text is remembered, on
    // sheet 1 or 6 nothing is. The text must be read before the tree and the parcel are reloaded,
    // and is selected again after both.
    const bool conRegistro = hoja >= 2 && hoja <= 5;
    const QString registro = conRegistro ? m_v.TextoRegistroHoja(hoja) : QString();
    m_v.ReconstruyeArbol(false);
    m_v.RecargaParcela();
    if (conRegistro)
        m_v.SeleccionaRegistroHoja(hoja, registro);
    if (m_v.VistaExplotacion())
        m_avisos.MuestraExplotacionParcela();
}

// Harvest ("RECOLEC") appears twice because the crop decides: 2 opens the ripeness index if
// registered, 21 shows a message, and other crops do nothing. The zone texts matter only for
// "FERTILI" and "RIEGO"; unknown operation types are ignored.
void Herramientas::EnlaceAyudaOperacion(const QString &TipoOperacion, const QString &TextoZona,
                                        const QString &TipZona)
{
    if (TipoOperacion == QLatin1String("RECOLEC") && NoCultivoActual == 2) {
        if (!Ventanas().IndiceMadurez.Vacia())
            Ventanas().IndiceMadurez();
    } else if (TipoOperacion == QLatin1String("FERTILI") || TipoOperacion == QLatin1String("RIEGO")) {
        m_avisos.AvisoZonaVulnerable(TextoZona, TipZona);
    } else if (TipoOperacion == QLatin1String("SUELTA")) {
        AbrePaginaWeb(QStringLiteral("OrganismosControlBiologico"));
    } else if (TipoOperacion == QLatin1String("RECOLEC") && NoCultivoActual == 21) {
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("RecolFrRojos")), Mensajes::vbInformation);
    }
}
