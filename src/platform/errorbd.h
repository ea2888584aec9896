#pragma once

#include <QString>
#include <stdexcept>

// An error of the database engine, with the Jet error number callers branch on.
class ErrorBD : public std::runtime_error
{
public:
    // Jet error numbers the program relies on.
    enum Numero {
        SinRegistroActual = 3021,   // no current record
        ClaveDuplicada = 3022,      // duplicate key in a unique index
        NoActualizable = 3027,      // cannot update: read-only object
        ClaveNoValida = 3031,       // not a valid password
        SinAddNewNiEdit = 3020,     // Update without Edit or AddNew
        TablaExiste = 3010,         // table already exists
        TablaNoEncontrada = 3078,   // table or query not found
        BDNoEncontrada = 3024,      // database file not found
        NoEsBaseDatos = 3343,       // unrecognised database format
        ErrorSintaxis = 3075,       // syntax error in the statement
        ColumnaExiste = 3380,       // column already exists
        ColumnaNoEncontrada = 3265, // item not found in this collection
        RegistroBorrado = 3167,     // record is deleted
        RegistroCambiado = 3197,    // another user changed the same data
        SinEspacio = 3026,          // not enough space on disk
        ErrorDisco = 3043,          // disk or network error
        BDDanada = 3049,            // the file is damaged
        SoloLectura = 3051,         // the file cannot be opened for writing
        ValorNulo = 3314,           // a required field holds Null
        ErrorGeneral = 3000         // any other engine error
    };

    // The description is the Spanish text shown to the user; the detail,
    // when there is one, the engine's own message.
    ErrorBD(int numero, const QString &descripcion, const QString &detalle = QString());

    int Number() const { return m_numero; }
    const QString &Description() const { return m_descripcion; }
    const QString &Detalle() const { return m_detalle; }

private:
    int m_numero;
    QString m_descripcion;
    QString m_detalle;
};

// What the user is told of a damaged database file, and of one that opened
// read-only.
QString TextoBDDanada(const QString &ruta);
QString TextoBDSoloLectura(const QString &ruta);
// Of a database in a network folder that another computer holds in a way
// this one cannot share: refused, or opened read-only.
QString TextoBDEnUsoOtroEquipo(const QString &ruta);
QString TextoBDSoloLecturaOtroEquipo(const QString &ruta);
// Of a database in a network folder whose file system keeps no file locks.
QString TextoCarpetaSinBloqueos(const QString &ruta);
