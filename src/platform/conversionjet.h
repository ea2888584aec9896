#pragma once

#include <QString>

#include <functional>

// Jet files (the ".mdb" and ".ejp" of Access 97 to 2003) read into new
// databases of the program's own format. The Jet file is only ever read.
//
// The reading runs in a helper program of its own ("parvel-jet", built with
// the program), because the Jet reader crashes or loops on some damaged
// files: a crash, a hang or a refusal of the helper is a refused file, and
// leaves nothing behind.
class ConversionJet
{
public:
    enum class Version { Ninguna, Jet3, Jet4 };
    enum class Resultado { Hecha, Rechazada, Cancelada };

    // hecho of total rows copied (0 of 0 while the tables are read); false
    // asks to stop.
    using Avance = std::function<bool(qint64 hecho, qint64 total)>;

    // The Jet version the file's header gives; Ninguna for any other file,
    // a missing one or one that cannot be read.
    static Version Detecta(const QString &ruta);
    static bool EsJet(const QString &ruta) { return Detecta(ruta) != Version::Ninguna; }
    // "Jet 3 (Access 97)", "Jet 4 (Access 2000-2003)"; "" for Ninguna.
    static QString Descripcion(Version v);

    // A path in carpeta ("" the Jet file's own folder) that no file holds:
    // "<name> (convertida).<ext>", else "<name> (convertida 2).<ext>", ...
    static QString RutaConvertida(const QString &rutaJet, const QString &carpeta = QString());

    // Reads the Jet file origen into a new database at destino (which must
    // not exist): every table with its rows and indexes, one transaction per
    // table. Hecha once the last table is committed and the file stands at
    // destino. Rechazada (error says why, in Spanish) and Cancelada (avance
    // answered false) leave no file behind. origen is never written.
    static Resultado Convierte(const QString &origen, const QString &destino, const Avance &avance,
                               QString &error);

    // The helper program run by Convierte; tests point it elsewhere ("" goes
    // back to the one built with the program).
    static QString Programa();
    static void FijaPrograma(const QString &ruta);
    // How long the helper may go without reporting before it counts as hung
    // (milliseconds; 0 goes back to the default of 10 seconds).
    static void FijaLimiteSilencio(int ms);
};
