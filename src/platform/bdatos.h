#pragma once

#include "recordset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

struct Conexion;
struct sqlite3;

// One open database (an SQLite file standing in for a Jet file). Statements
// are written in the Jet dialect and translated for SQLite.
//
// Abrir and AbrirGrupo never raise: they return 1 when opened and 0 when not
// (a failed open leaves the database held before in use). Every other
// operation raises ErrorBD with the Jet error number on failure.
class BDatos
{
public:
    BDatos();
    ~BDatos();
    BDatos(const BDatos &) = delete;
    BDatos &operator=(const BDatos &) = delete;

    // Opens DBName with the database password Clave ("" for none); a failure
    // shows the engine's description in a plain message box. An empty or
    // foreign file is refused without being written. A file that cannot be
    // written opens read-only, a damaged one opens but takes no changes
    // (SoloLectura, Danada). In a network folder the file takes a rollback
    // journal; one that folder cannot lock, or that another computer holds
    // in the log's mode, is refused with a message saying so; one held in
    // the journal's mode from a local disk opens read-only (EnUsoOtroEquipo).
    short Abrir(const QString &DBName, const QString &Clave);
    // Abrir without a password of Copia, a working copy of the file Nombre
    // the user chose: a failure is told naming Nombre, not the copy, unless
    // Avisa is false (the caller tells MotivoApertura in its own message).
    short AbrirCopia(const QString &Copia, const QString &Nombre, bool Avisa = true);
    // Opens DBName without a password; a failure shows "Error abriendo base de
    // datos " + DBName when msgErr is true; a refusal for the network
    // folder's sake (as Abrir's) is told whatever msgErr says.
    short AbrirGrupo(const QString &DBName, bool msgErr);
    // Opens DBName without a password for reading only, as AbrirGrupo shows
    // its failure: nothing is written to the file or beside it (not even its
    // rights), and every write raises ErrorBD.
    short AbrirLectura(const QString &DBName, bool msgErr);
    // Closes the held database; raises when none is held.
    void Cerrar();
    // Closes a file made for the user to take away (an export, a new
    // database for another program) as one file: everything in it, nothing
    // beside it, and in the rollback journal's mode, which needs no file
    // beside it to be read. Raises when none is held. False when the file
    // did not end so (a disk error in the last writes): it is not to be
    // handed over.
    bool CerrarParaEntregar();

    Recordset AbreDynamic(const QString &SQLsent);
    Recordset AbreStatic(const QString &SQLsent);
    // Runs an action query; when it fails nothing of it stays.
    void Ejecutar(const QString &SQLsent);
    // The same with values bound to the statement's "?" markers, in order (a
    // null QVariant is Null): a value never changes what the statement does.
    // A select is kept prepared for the next call with the same text; a
    // count of values other than the markers' raises 3061.
    Recordset AbreDynamic(const QString &SQLsent, const QVariantList &Valores);
    Recordset AbreStatic(const QString &SQLsent, const QVariantList &Valores);
    void Ejecutar(const QString &SQLsent, const QVariantList &Valores);
    // A SELECT … INTO made into a temporary table of this connection: no
    // other connection sees it, and it hides a table of the file with that
    // name until it is dropped or the database closed. A former temporary
    // table of the name goes first. Any other statement raises 3000.
    void SeleccionaEnTemporal(const QString &SQLsent);
    // True while this connection has a temporary table of that name.
    bool ExisteTemporal(const QString &tabla) const;
    // The first field of the last row of a select with bound values, as a
    // record set gives it, read without one; false (Valor Null) when there
    // is no row.
    bool UltimoValor(const QString &SQLsent, const QVariantList &Valores, QVariant &Valor);
    // The value of column Resultado in the last row of Tabla whose columns
    // Claves hold Valores, in order. Names are matched against the table's
    // columns without regard to case, so no caller's text reaches SQL; false
    // (Valor Null) when one is not a column or no row matches. The statement
    // stays prepared for the next lookup of the same columns.
    bool ValorDeTabla(const QString &Tabla, const QStringList &Claves, const QVariantList &Valores,
                      const QString &Resultado, QVariant &Valor);
    void EliminaTabla(const QString &Tabla);

    // Transactions; they nest. A commit the engine refuses raises and undoes
    // the whole transaction. Program code uses Transaccion / EnTransaccion.
    void BeginTrans();
    void CommitTrans();
    void Rollback();

    bool EstaAbierta() const;
    // The open file takes no changes: it or its folder cannot be written, or
    // it is damaged. Every write then raises ErrorBD.
    bool SoloLectura() const;
    // The open file failed the engine's check at the open or gave a damaged
    // page since.
    bool Danada() const;
    // The file opened read-only because another computer holds it in a
    // way this one cannot share.
    bool EnUsoOtroEquipo() const;
    // The last open was refused for what its network folder allows (no
    // file locks, or another computer holding the file), and said why.
    bool RechazadaEnRed() const;
    // Path of the open file; empty when none is held.
    QString Ruta() const;
    // Rows changed by the last Ejecutar.
    int RegistrosAfectados() const;
    // A number that changes whenever the file is written, by this connection
    // or (from this connection's next read on) by another, and with every
    // opening; 0 when closed. What was read from the file still holds while it
    // stays the same.
    quint64 VersionDatos() const;

    // The user tables of the database (system tables left out), and the
    // columns of one table in their order; both empty when there is none.
    // Columns and existence are remembered until the schema changes.
    QStringList Tablas() const;
    QStringList Columnas(const QString &tabla) const;
    bool ExisteTabla(const QString &tabla) const;
    bool ExisteColumna(const QString &tabla, const QString &columna) const;

    // Makes a new, empty database file; false when the file exists or
    // cannot be written.
    static bool CreaBaseDatos(const QString &ruta);

    // Sets (or with "" removes) the database password of a closed file.
    // Returns false when the file cannot be opened or written.
    static bool FijaClave(const QString &ruta, const QString &clave);
    // The same with a given salt. Files that share a password and a salt
    // share the derived key, which a process derives once.
    static bool FijaClave(const QString &ruta, const QString &clave, const QByteArray &sal);

    // Raw handle for the benchmarks; null when no database is held.
    sqlite3 *Handle() const;

private:
    friend class CopiaDirecta;
    friend class LecturaAdjunta;
    friend struct AccesoConexion;

    // Sets m_rechazoRed when the file was refused for what its network
    // folder allows, or for what lies beside it.
    short abre(const QString &ruta, const QString &clave, bool conClave, QString &error, bool lectura = false);
    short abreSinClave(const QString &ruta, bool msgErr, bool lectura);
    void requiereAbierta() const;
    Recordset abre(const QString &sql, bool actualizable, const QVariantList &valores = {});
    void alteraColumna(const QString &tabla, const QString &columna, const QString &definicion);

    std::shared_ptr<Conexion> m_con;
    // The last open was refused for the network folder's sake.
    bool m_rechazoRed = false;
};
