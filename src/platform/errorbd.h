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
        ValorNulo = 3314,           // a required field holds Null
        ErrorGeneral = 3000         // any other engine error
    };

    ErrorBD(int numero, const QString &descripcion);

    int Number() const { return m_numero; }
    const QString &Description() const { return m_descripcion; }

private:
    int m_numero;
    QString m_descripcion;
};
