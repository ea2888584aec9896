#pragma once

#include <QString>

struct sqlite3;

// Whether the log of changes ("-wal") or the rollback journal ("-journal")
// beside a database belongs to the file that is there now. A copy restored
// over the file after a crash left its log keeps the log of the file that
// was there before: applied, it would mix the two files.
//
// The journal tells by itself: it holds the first page of the file as it
// was before the unfinished change, with the file's change counter, which
// every change of that mode raises. The log holds nothing of the file's own
// state, so the program notes the file's size and time of change each time
// it writes into it (when it opens it, after each save, at each checkpoint
// and when it closes it), with the log's last save, in a note of the user's
// settings folder. A log that holds the noted save is the file's own while
// the file is as noted; it is another's while the file is not. A log with
// a later save, made by a run that keeps its notes elsewhere (another
// user's), is neither: the note does not speak for it. A save cut half-way
// by a crash is no save: the engine drops it. The notes that say the file
// changed (a checkpoint about to write into it, the file after it) are on
// the disk before the program goes on, so that a power cut leaves a note
// that speaks for what is there.
namespace DuenoLog {

enum class Dueno { Suyo, Ajeno, Desconocido };

// The journal beside ruta, when one would be rolled back into the file.
// Desconocido without such a journal.
Dueno DelDiario(const QString &ruta);
// The log beside ruta: Suyo also for one the engine reads no save from;
// Desconocido without one, without a note of the file, when the log no
// longer holds the noted save, or while another process uses it.
// enOrden, when given, tells whether the file and its log are still as the
// notes of a file in order (EnOrden) left them, so that nobody else wrote
// into them since.
Dueno DelRegistro(const QString &ruta, bool *enOrden = nullptr);

// The first of the journal, log and shared-memory index beside ruta that is
// there but is not a regular file (a FIFO or a device, which anyone who may
// write in the folder can leave, would hold every open of it for good; a
// link leads elsewhere); "" when none. Nothing is opened.
QString NoArchivoJunto(const QString &ruta);
// What the user is told of such a name: the database is not opened.
QString TextoNoArchivoJunto(const QString &ruta, const QString &junto);

// Another process has the file's log open: it holds its lock on the
// shared-memory index beside the log (locks of this process do not count).
bool OtroProcesoUsa(const QString &ruta);

// Sets the log or journal beside ruta aside as "<name>.no-aplicado" (with
// a number when taken) before anything opens the file; its new path, ""
// when nothing was set aside. The shared-memory index of a log set aside
// goes too.
QString Aparta(const QString &ruta, const QString &cola);

// The notes: the file as this program just wrote it; a checkpoint about to
// write into it (until the next note, any log beside it is its own).
void AnotaEscrita(const QString &ruta);
void AnotaEscribiendo(const QString &ruta);
// The notes of ruta from now on say whether its indexes follow the
// program's rules (each save of the program keeps them so).
void EnOrden(const QString &ruta, bool enOrden);

// Installs on a connection that writes ruta in the log's mode the
// checkpoints of every 1000 pages, each noted, and the note of every save,
// in the settings folder of now. From then on, a change of the file by any
// other connection (another program's, which may have written by a rule of
// its own) that the connection meets before a note of its own ends the
// mark of indexes in order in the notes.
void CheckpointsAnotados(sqlite3 *db, const QString *ruta);
// The same without the checkpoints, for a file not yet found whole.
void GuardadosAnotados(sqlite3 *db, const QString *ruta);
// Before a note outside a save (the close's): whether another connection
// changed the file since db was installed (then the notes lose the mark).
bool MiraAjenos(sqlite3 *db, const QString &ruta);
// db no longer writes ruta; whether another connection changed the file
// while it did, as far as db met.
bool Deja(sqlite3 *db, const QString &ruta);

} // namespace DuenoLog
