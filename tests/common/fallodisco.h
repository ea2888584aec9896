#pragma once

// A disk that fails one call: linked into a test program, it stands before
// the C library's write, pwrite, writev, fsync, fdatasync, ftruncate,
// close, rename, fwrite, fflush and fclose (and the opens that create or
// write a file), and while armed makes the Nth of those calls on files
// under a folder (the folder itself included) fail with an error number.
// Disarmed, every call goes straight to the library.

#include <QString>

namespace FalloDisco {

// From now on, the call number n (from 1) under carpeta fails with error
// (ENOSPC, EIO); n = 0 only counts.
void Arma(const QString &carpeta, int n, int error);
// Stops; the number of calls under the folder since Arma.
int Desarma();
// Whether the Nth call has failed since Arma.
bool Fallado();

} // namespace FalloDisco
