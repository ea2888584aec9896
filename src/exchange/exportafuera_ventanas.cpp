/*
 * Leads the user through the export: it opens the code database, asks for the target file, has
 * LineasFicherosFuera gather the lines behind a progress window and passes them to
 * EscribeFicherosFuera. Nothing is written to the target until the lines are complete, so each
 * earlier return leaves existing files as they were.
 */
#include "exportafuera_ventanas.h"

#include "descripcionerror.h"
#include "exportacion.h"
#include "exportafuera.h"

#include "core/bdparcelas.h"
#include "core/clavesajustes.h"
#include "core/cultivoactual.h"
#include "core/literales.h"
#include "core/progreso_ventanas.h"
#include "platform/ajuste.h"
#include "platform/bdatos.h"
#include "platform/carpetaprograma.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"
#include "workwindow/cursorespera.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <exception>

using namespace Globales;

namespace {

const Ajuste<QString> EntidadRemit{AjustesParvel::SeccionCultivo, QStringLiteral("EntidadRemit")};
const Ajuste<QString> DefPathExpQuenaro{AjustesParvel::SeccionCultivo, QStringLiteral("defPathExpQuenaro")};

} // namespace

void ExportaQuenaro(QWidget *Ventana, BDatos &BDie, short Anio, const QList<clParametros> &Seleccion)
{
    BDatos codigos;
    const QString rutaCodigos = QDir(CarpetaPrograma::Ruta()).filePath(QStringLiteral("PQuenaro.mdb"));
    // Opened before the save dialog, so that a missing code database is reported before the user
    // has chosen a file.
    if (codigos.Abrir(rutaCodigos, AjustesParvel::ClaveBDQuenaro.Lee()) != 1) {
        Mensajes::MsgBox(QStringLiteral("No se pudo abrir la Base de Datos con los códigos para Quenaro"),
                         Mensajes::vbExclamation);
        return;
    }
    if (Seleccion.isEmpty()) {
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("PARCNOERR02")), Mensajes::vbExclamation);
        return;
    }
    // The remembered folder is used only while it still exists; otherwise the dialog starts in the
    // folder of the parcel database.
    QString carpeta = DefPathExpQuenaro.Lee();
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
        carpeta = QFileInfo(RutaBDParcelas.isEmpty() ? BDie.Ruta() : RutaBDParcelas).absolutePath();
    const QString ruta =
        DialogoArchivo::Guardar(Ventana, QStringLiteral("Exportación Quenaro"), carpeta,
                                QStringLiteral("Fichero (*.TXT)|*.TXT"),
                                NombreFicheroQuenaro(EntidadRemit.Lee(), QDate::currentDate()));
    QCoreApplication::processEvents();
    if (ruta.isEmpty() || !DialogoArchivo::ConfirmaReemplazo(ruta))
        return;
    // Remembered before the export runs, so the choice is kept even when the run fails or is
    // stopped.
    const QFileInfo elegido(ruta);
    if (elegido.absoluteDir().exists())
        DefPathExpQuenaro.Guarda(elegido.absolutePath() + QLatin1Char('/'));

    CursorEspera espera;
    QCoreApplication::processEvents();
    FicherosFuera ficheros;
    ProgresoVentana avance;
    try {
        ficheros = LineasFicherosFuera(BDie, codigos, Seleccion, Anio, avance);
    } catch (const std::exception &e) {
        // The wait cursor goes before any message box appears.
        espera.Quita();
        Mensajes::MsgBox(DescripcionError(e));
        return;
    }
    // Tested before the parcel count, because a stopped run also has Parcelas 0 and would be
    // reported as having nothing to export.
    if (ficheros.Detenida)
        return;
    if (ficheros.Parcelas == 0) {
        espera.Quita();
        Mensajes::MsgBox(QStringLiteral("No hay parcelas para exportar"), Mensajes::vbExclamation);
        return;
    }
    const QString error = EscribeFicherosFuera(ficheros, ruta);
    codigos.Cerrar();
    espera.Quita();
    if (!error.isEmpty()) {
        Mensajes::MsgBox(error);
        return;
    }
    // The files are in place at this point; with failures listed, this warning replaces the
    // closing message.
    if (AvisaExportacionIncompleta(ficheros.Fallos))
        return;
    Mensajes::MsgBox(QStringLiteral("Exportación terminada"));
}
