#pragma once

// A disk that fails one call: linked into a test program, it stands before
// the C library's write, pwrite, writev, fsync, fdatasync, ftruncate,
// close, rename, fwrite, fflush and fclose (and the opens that create or
// write a file), and while armed makes the Nth of those calls on files
// under a folder (the folder itself included) fail with an error number.
// Disarmed, every call goes straight to the library.

#include <QString>

#include <functional>

namespace FalloDisco {

// From now on, the call number n (from 1) under carpeta fails with error
// (ENOSPC, EIO); n = 0 only counts.
void Arma(const QString &carpeta, int n, int error);
// Stops; the number of calls under the folder since Arma.
int Desarma();
// Whether the Nth call has failed since Arma.
bool Fallado();
// With si, the programs this process starts while armed are reached too:
// their calls under the folder are counted with this process's, and the Nth
// of all fails, wherever it falls (the layer is loaded into them through
// their environment). Until called with false.
void AlcanzaProgramas(bool si);

// Runs a write under a fault of the calls under carpeta: Prepara makes the
// state before (a fresh one each time), Escribe is the write, run once
// unarmed to count its calls, then with the call n failing for ENOSPC and
// for EIO, n being every call or `maximo` spread over a longer write.
// Comprueba(n, error) judges each faulted run. Returns the calls the
// unarmed run made.
int Recorre(const QString &carpeta, const std::function<void()> &Prepara, const std::function<void()> &Escribe,
            const std::function<void(int n, int error)> &Comprueba, int maximo = 20);

} // namespace FalloDisco
