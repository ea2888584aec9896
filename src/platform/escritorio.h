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
    // "No se encuentra el archivo " + ruta and returns false; false too when
    // the desktop could not open it.
    static bool AbreArchivo(const QString &ruta);
    // Opens an http or https address in the browser; any other address is
    // refused (false, nothing shown).
    static bool AbreWeb(const QString &direccion);

    // Addresses recorded under the script (file:// URLs for files).
    static const QStringList &Abiertos();
    static void LimpiaAbiertos();
};
