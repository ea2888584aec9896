#pragma once

// Fault tests, as SQLite tests itself: a file layer over the engine's default
// one, registered as the default before any database opens, that makes the
// Nth write, sync, truncate or delete of the process fail once. Every file the
// engine touches goes through it: databases, their logs and journals, and the
// engine's temporary files.

#include <QtGlobal>

#include <functional>

namespace VfsFallos {

// What the Nth call fails with; Variado spreads the three over the runs
// (a write fails with SQLITE_IOERR_WRITE or SQLITE_FULL, a sync with
// SQLITE_IOERR_FSYNC, a truncate or delete with SQLITE_FULL or
// SQLITE_IOERR_WRITE).
enum class Codigo { Variado, Escritura, Sincronia, Lleno };

// Puts the layer in place as the engine's default, once; from main() of the
// test programs, before any database opens. Until armed it only counts.
void Registra();

// From now on the calls are counted from 0; the nth (1 = the next one)
// fails once with codigo, the others pass. n = 0 fails none.
void Arma(int n, Codigo codigo = Codigo::Variado);
// No call fails from now on; the count goes on.
void Desarma();
// The calls counted since the last Arma.
int Llamadas();
// The bytes the process's connections have read from database files (not
// from their logs or journals), in every thread (the engine's and those a
// connection's caller starts to read through it), since the process began.
qint64 LeidosDeBases();
// Whether the armed call has failed.
bool HaFallado();
// The engine's code of the failure of the last Arma (0 before it failed).
int CodigoFallado();

// Runs a write under a fault at each of its calls: Prepara makes the state
// before (a fresh one each time) and returns nothing; Escribe is the write,
// run once unarmed to count its calls and then once for each call chosen to
// fail: every one, or `maximo` spread evenly over a longer write. After each
// faulted run Comprueba(n) judges the state (with the fault's code in
// CodigoFallado(), 0 when the write ended before its nth call). Returns the
// calls the unarmed run made, so a test can check that the write wrote.
int RecorreFallos(const std::function<void()> &Prepara, const std::function<void()> &Escribe,
                  const std::function<void(int n)> &Comprueba, int maximo = 40);

} // namespace VfsFallos
