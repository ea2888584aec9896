/*
 * Finds the parcel database and opens it through m_bd, leaving its path in the shared
 * RutaBDParcelas and its folder in CarpetaBD. LocalizaBDParcelas runs the search: a choice on the
 * first run, then the remembered path, then a loop of dialogs until a database opens or the user
 * gives up. Its attempts, on old and new databases alike, go through abre, which may replace the
 * path by that of a converted copy, so the code reads RutaBDParcelas afterwards. The version
 * record is read last, from the open database. AbreBDParcelasMulti stands apart and opens the path
 * already set.
 */
#include "ubicacionbd.h"

#include "core/archivos.h"
#include "core/bdparcelas.h"
#include "core/clavesajustes.h"
#include "core/creacion.h"
#include "core/cultivoactual.h"
#include "core/estadoinicio.h"
#include "core/lecturajet.h"
#include "core/versionbd.h"
#include "platform/bdatos.h"
#include "platform/comprobacionaparte.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"
#include "startup/gestionbdext.h"

#include <QFileInfo>

using namespace Globales;

UbicacionBD::UbicacionBD(BDatos &bd, QWidget *padre) : m_bd(bd), m_padre(padre) {}

short UbicacionBD::abre(const QString &ruta)
{
    // A Jet file opens as its converted copy, which is remembered in its
    // place.
    const QString legible = LecturaJet().Prepara(ruta);
    // On this exit RutaBDParcelas keeps its former value. When the open itself fails it already
    // holds the path tried, which LocalizaBDParcelas then shows in its question.
    if (legible.isEmpty())
        return 0;
    if (legible != ruta && AjustesParvel::BDPathLocate.Lee() == ruta)
        AjustesParvel::BDPathLocate.Guarda(legible);
    // ruta can be a reference to RutaBDParcelas itself, as in the calls from LocalizaBDParcelas,
    // so the comparisons with the old path have to come before this assignment.
    RutaBDParcelas = legible;
    const SinEsperarComprobacion sinEsperar;
    return m_bd.AbrirGrupo(legible, true);
}

// CarpetaBD and "BDLocate" from the open database's folder; "LastBDPath" too
// when asked.
void UbicacionBD::recuerdaCarpeta(bool conUltima)
{
    QString fichero, carpeta;
    if (SeparaRuta(RutaBDParcelas, fichero, carpeta) == 0)
        return;
    CarpetaBD = carpeta;
    AjustesParvel::BDLocate.Guarda(CarpetaBD);
    if (conUltima)
        AjustesParvel::LastBDPath.Guarda(RutaBDParcelas);
}

QString UbicacionBD::EligeBDParcelas()
{
    QString ruta;
    // The creation step is repeated for as long as it answers "-1"; "~BUSCAR", an empty text or a
    // path ends the loop.
    do {
        ruta = CreaBDCultivo(m_padre, NoCultivoActual);
    } while (ruta == QLatin1String("-1"));
    if (ruta == QLatin1String("~BUSCAR"))
        return QStringLiteral("BUSCAR");
    if (ruta.isEmpty())
        return QString();
    if (abre(ruta) != 1)
        return QString();
    recuerdaCarpeta(true);
    return QStringLiteral("NEW");
}

short UbicacionBD::LocalizaBDParcelas()
{
    // A ProvinciaIni other than "-~-" or a saved folder is enough to skip the initial choice.
    const bool primeraVez = ProvinciaIni == QLatin1String("-~-") && AjustesParvel::BDLocate.Lee().isEmpty();
    bool abierta = false;
    if (primeraVez) {
        const QString r = EligeBDParcelas();
        if (r == QLatin1String("NEW"))
            abierta = true;
        else if (r != QLatin1String("BUSCAR"))
            return 0;
    }
    if (AbrirBDRecordada) {
        RutaBDParcelas = AjustesParvel::BDPathLocate.Lee();
        if (!EsBDUsuario(RutaBDParcelas) && QFileInfo::exists(RutaBDParcelas)) {
            // The shipped empty database is never opened as the user's, not
            // even when remembered: it is the template of new databases.
            Mensajes::MsgBox(QStringLiteral("La base de datos es del sistema.") + QStringLiteral("\r\n")
                             + QStringLiteral("Debe elegir otra o crear una nueva."));
        } else {
            BorraFicheroLdb(RutaBDParcelas);
            abierta = abre(RutaBDParcelas) == 1;
        }
        // A folder already set is left alone, and "LastBDPath" is not touched for a remembered
        // database.
        if (abierta && CarpetaBD.isEmpty())
            recuerdaCarpeta(false);
    }

    // A failed open comes back here. With AbrirBDRecordada the question precedes each dialog, and
    // an answer other than yes ends the search with 0. Without it the file dialog returns at once,
    // and the way out is to cancel it and then give up in EligeBDParcelas.
    while (!abierta) {
        if (AbrirBDRecordada) {
            const int r = Mensajes::MsgBox(QStringLiteral("No se encuentra la Base de datos: ") + RutaBDParcelas
                                               + QStringLiteral("\r\n") + QStringLiteral("¿desea localizarla?"),
                                           Mensajes::vbYesNo | Mensajes::vbQuestion);
            if (r != Mensajes::vbYes)
                return 0;
        }
        RutaBDParcelas = DialogoArchivo::Abrir(m_padre, QStringLiteral("Abrir Base de datos:"), CarpetaBD,
                                               QStringLiteral("Base de datos (") + QStringLiteral("*.mdb")
                                                   + QStringLiteral(")|") + QStringLiteral("*.mdb"));
        if (!EsBDUsuario(RutaBDParcelas)) {
            // A cancelled dialog chose no file: only the create-or-locate
            // question follows.
            if (!RutaBDParcelas.isEmpty())
                Mensajes::MsgBox(QStringLiteral("La base de datos es del sistema.") + QStringLiteral("\r\n")
                                 + QStringLiteral("Debe elegir otra o crear una nueva."));
            const QString r = EligeBDParcelas();
            if (r == QLatin1String("NEW"))
                abierta = true;
            else if (r != QLatin1String("BUSCAR"))
                return 0;
            // After "NEW" the loop condition ends the search, and EligeBDParcelas has already
            // saved the folder; after "BUSCAR" a new round begins.
            continue;
        }
        // A lock file held by another program does not stop the open.
        BorraFicheroLdb(RutaBDParcelas);
        if (abre(RutaBDParcelas) != 1)
            continue;
        abierta = true;
        QString fichero, carpeta;
        if (SeparaRuta(RutaBDParcelas, fichero, carpeta) != 0) {
            recuerdaCarpeta(true);
            if (AbrirBDRecordada)
                Mensajes::MsgBox(QStringLiteral("El programa buscará la base de datos en '") + CarpetaBD
                                     + QStringLiteral("' la próxima vez que se inicie"),
                                 Mensajes::vbInformation);
        }
    }

    LeeVersionBD(m_bd);
    // An open database is not enough for success: if UltActBD is empty after the read, the result
    // is 0.
    return UltActBD.isEmpty() ? 0 : 1;
}

short UbicacionBD::AbreBDParcelasMulti()
{
    const SinEsperarComprobacion sinEsperar;
    return m_bd.AbrirGrupo(RutaBDParcelas, true);
}
