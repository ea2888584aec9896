#pragma once

#include <QByteArray>
#include <QString>

// Files written for people (exports, documents, charts): whole or not at
// all. The bytes go to a hidden file beside the target, every write and the
// flush to the disk checked, and only then does it take the target's name:
// when anything fails (a full disk, a folder that cannot be written) the file
// that was there stays as it was and no part-written file is left.

// Writes Datos as the file Ruta, then flushes its folder. False with Error
// set (TextoFalloEscritura) when the file could not be written whole.
bool GuardaArchivoEntero(const QString &Ruta, const QByteArray &Datos, QString &Error);
// The same, for callers with their own message: the system's error number
// of the failure, or 0 when the file was written.
int EscribeArchivoEntero(const QString &Ruta, const QByteArray &Datos);

// Moves the finished, flushed file Hecho over Ruta and flushes the folder,
// so the new name survives a power cut: the errno of a failure, or 0. A
// folder that cannot be flushed (some network file systems) is not a
// failure. Movido tells whether Hecho took the name.
int SustituyeArchivo(const QString &Hecho, const QString &Ruta, bool *Movido = nullptr);

// For writers that make the file themselves (PDF, spreadsheet, zip): they
// write into Provisional(), beside the target; Confirma then checks that the
// file was flushed to the disk and moves it over the target. Not confirmed,
// the provisional file is removed when the object goes.
class ArchivoProvisional
{
public:
    explicit ArchivoProvisional(const QString &Ruta);
    ~ArchivoProvisional();
    ArchivoProvisional(const ArchivoProvisional &) = delete;
    ArchivoProvisional &operator=(const ArchivoProvisional &) = delete;

    // The path to write into; empty when none could be made (Error() says why).
    const QString &Provisional() const { return m_provisional; }
    const QString &Error() const { return m_error; }
    // What a whole file of the kind ends with, checked before it is moved:
    // a writer may lose bytes on a full disk without reporting it.
    enum class Formato { Cualquiera, Zip, Pdf };
    // Moves the written file over the target. False with Error() set when
    // it could not be flushed or moved, or is not whole; the target then
    // stays as it was.
    bool Confirma(Formato Tipo = Formato::Cualquiera);
    // The writer failed: the written file goes, with Motivo (an errno
    // value) as the error; -1 finds it (a file size limit reached, a disk
    // without room) or gives the unfinished write.
    void Descarta(int Motivo = -1);

private:
    QString m_ruta;
    QString m_provisional;
    QString m_error;
};

// The message for a file that could not be written, from the system's error
// number: the disk is full, the folder cannot be written, or the system's
// own description.
QString TextoFalloEscritura(const QString &Ruta, int Errno);
