#pragma once

#include <QStringList>

// Hands documents and web pages to the desktop's default programs.
//
// While the message script is installed (Mensajes::InstalaGuion) nothing is
// opened: the address that would have been opened is recorded instead.
class Escritorio
{
public:
    // Opens the file with its default program. A missing file shows
    // "No se encuentra el archivo " + ruta and returns false; a file no
    // program of the desktop opens shows "No se ha podido abrir el archivo "
    // + ruta (and why) and returns false.
    static bool AbreArchivo(const QString &ruta);
    // Opens an http or https address in the browser; any other address is
    // refused (false, nothing shown). When no browser opens it,
    // "No se ha podido abrir la dirección " + direccion is shown; false.
    static bool AbreWeb(const QString &direccion);

    // Addresses recorded under the script (file:// URLs for files).
    static const QStringList &Abiertos();
    // Empties the record and makes the scripted desktop open again.
    static void LimpiaAbiertos();
    // Under the script, the desktop fails to open what it is given.
    static void FallaAlAbrir();
};
