/*
 * Asks the user where to create an operator database and checks that the template and the
 * destination can be used, stopping with an empty path at the first obstacle.
 */
#include "destinobd_ventanas.h"

#include "core/estadoinicio.h"
#include "core/literales.h"
#include "platform/carpetaprograma.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"
#include "startup/gestionbdext.h"

#include <QFileInfo>

using namespace Globales;

QString EligeDestinoBDOperador(QWidget *Padre, const QString &Nombre, int EstiloAviso, QString &Plantilla)
{
    Mensajes::MsgBox(LeeLiteral(QStringLiteral("ImpZELT01")), EstiloAviso);
    const QString destino = DialogoArchivo::Guardar(Padre, LeeLiteral(QStringLiteral("ImpZELT00")), CarpetaBD,
                                                    QStringLiteral("Base Datos (*.MDB)|*.MDB"), Nombre);
    if (destino.isEmpty())
        return {};
    // Plantilla is set before its check, so it can hold a path even when the result is empty.
    Plantilla = CarpetaPrograma::Ruta() + QLatin1Char('/') + RaizBDSistema + QStringLiteral("4.MDB");
    if (!QFileInfo(Plantilla).isFile()) {
        Mensajes::MsgBox(QStringLiteral("Falta fichero: \r") + Plantilla, Mensajes::vbCritical);
        return {};
    }
    if (QFileInfo::exists(destino)) {
        // A result other than 0 is taken as the database being in use, so the replace question is
        // not reached. The existing database itself is not replaced here.
        if (BorraFicheroLdb(destino) != 0) {
            Mensajes::MsgBox(LeeLiteral(QStringLiteral("ImpZELT02")), Mensajes::vbInformation);
            return {};
        }
        if (Mensajes::MsgBox(QStringLiteral("Ya existe el fichero. ¿Reemplazar?"), Mensajes::vbQuestion | Mensajes::vbYesNo)
            != Mensajes::vbYes)
            return {};
    }
    return destino;
}
