#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;

// A parcel database that may be a Jet file (the ".mdb" and ".ejp" of
// Access 97 to 2003), made readable by the program: the program says what
// the file is and, when the user agrees, reads it into a new database of its
// own format, which is then opened in its place. The Jet file is never
// written.
//
// Where a database is opened to work on (the working window, its start-up),
// the copy goes beside the Jet file under a name that says so:
//     const QString ruta = LecturaJet().Prepara(elegida);
//     if (ruta.isEmpty()) ...            // declined, refused or stopped
// Where another database is only read (an import, a copy between parcel
// databases, the combined database), it goes into a temporary folder that
// lives as long as the object:
//     LecturaJet lectura(LecturaJet::Temporal);
//     const QString ruta = lectura.Prepara(origen);
//     ... open and read ruta while lectura lives ...
class LecturaJet
{
public:
    enum Destino { Junto, Temporal };

    explicit LecturaJet(Destino destino = Junto);
    ~LecturaJet();
    LecturaJet(const LecturaJet &) = delete;
    LecturaJet &operator=(const LecturaJet &) = delete;

    // The database to open for ruta: ruta itself when it is not a Jet file;
    // for a Jet file, once the user agreed, the path of its converted copy;
    // "" when the user declined or the conversion was refused or stopped
    // (after its message). The question and messages go through the message
    // service, the conversion through the registry's ConversionJet window
    // (with that slot empty it runs without a window). A Junto copy is
    // announced once done; a Temporal one is removed with this object, and a
    // second call replaces it.
    QString Prepara(const QString &ruta);

private:
    Destino m_destino;
    std::unique_ptr<QTemporaryDir> m_temporal;
};
