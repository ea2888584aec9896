/*
 * Decides which file is opened for a given path, making a converted copy when the path is a Jet
 * database. The steps run in a fixed order: detect the format, choose the place of the copy, ask
 * the user, convert, and return the path of the copy. An empty result means there is nothing to
 * open. A temporary copy lives in a folder owned by the object, so its path must not outlive the
 * object.
 */
#include "lecturajet.h"

#include "registroventanas.h"

#include "platform/conversionjet.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

LecturaJet::LecturaJet(Destino destino) : m_destino(destino) {}

// Defined here because the header only declares QTemporaryDir, and unique_ptr needs the whole type
// to delete it.
LecturaJet::~LecturaJet() = default;

QString LecturaJet::Prepara(const QString &ruta)
{
    const ConversionJet::Version version = ConversionJet::Detecta(ruta);
    if (version == ConversionJet::Version::Ninguna)
        return ruta;

    const QString nombre = QDir::toNativeSeparators(ruta);
    QString destino;
    QString propuesta;
    if (m_destino == Temporal) {
        // The assignment deletes the former folder before the question is asked, so an earlier
        // copy is lost even if the user then declines.
        m_temporal = std::make_unique<QTemporaryDir>();
        if (!m_temporal->isValid()) {
            Mensajes::MsgBox(QStringLiteral("No se puede crear una carpeta temporal para leer la base de datos '%1'.")
                                 .arg(nombre),
                             Mensajes::vbExclamation);
            return QString();
        }
        destino = ConversionJet::RutaConvertida(ruta, m_temporal->path());
        propuesta = QStringLiteral("Para leerla, el programa copiará sus datos en una base de datos temporal de su "
                                   "propio formato.");
    } else {
        destino = ConversionJet::RutaConvertida(ruta);
        propuesta = QStringLiteral("El programa puede copiar sus datos en una base de datos nueva de su propio "
                                   "formato, '%1', en la misma carpeta, y abrir esa.")
                        .arg(QFileInfo(destino).fileName());
    }
    // Both values go in through one arg call, so a "%2" inside the path is not taken for a marker.
    const QString pregunta = QStringLiteral("'%1' es una base de datos de Access (%2), que el programa lee pero no "
                                            "escribe.")
                                 .arg(nombre, ConversionJet::Descripcion(version))
                             + QStringLiteral("\r\n") + propuesta + QStringLiteral("\r\n")
                             + QStringLiteral("El archivo original no se modifica. ¿Desea convertirla?");
    if (Mensajes::MsgBox(pregunta, Mensajes::vbYesNo | Mensajes::vbQuestion) != Mensajes::vbYes)
        return QString();

    bool hecha = false;
    if (!Ventanas().ConversionJet.Vacia()) {
        // The window reports a finished conversion with 1; any other value counts as not done.
        hecha = Ventanas().ConversionJet(ruta, destino) == 1;
    } else {
        QString error;
        const ConversionJet::Resultado r = ConversionJet::Convierte(ruta, destino, {}, error);
        hecha = r == ConversionJet::Resultado::Hecha;
        // Only a refusal has its text shown here; other results short of Hecha end quietly with an
        // empty path.
        if (r == ConversionJet::Resultado::Rechazada)
            Mensajes::MsgBox(error, Mensajes::vbExclamation);
    }
    if (!hecha)
        return QString();
    if (m_destino == Junto)
        Mensajes::MsgBox(QStringLiteral("Se ha creado la base de datos '%1' con los datos de '%2'. El programa "
                                        "trabajará en ella; el archivo original queda como estaba.")
                             .arg(QDir::toNativeSeparators(destino), nombre),
                         Mensajes::vbInformation);
    return destino;
}
