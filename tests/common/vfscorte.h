#pragma once

// A power cut, as the engine's own crash tests make one: a file layer over
// the default one that holds every write to a database, its log or its
// journal in memory, as a disk's write-back cache does, until that file is
// synced. Reads see the held writes. At the cut the held writes are
// dropped, or the first of them reach the disk and the next one only in
// part (a torn write), and the process ends at once.

namespace VfsCorte {

// How the process ends at a cut.
constexpr int kSalidaCorte = 77;

// Makes the layer the default of the process (once).
void Instala();

// What reaches the disk at a cut: the first `fraccion` of the held writes
// in the order they were made, and then, with `rota`, the first half of
// the next one.
struct Corte {
    double fraccion = 0;
    bool rota = false;
};

// The writes and syncs of held files since the last Arma (or Instala).
int Sucesos();
// Cuts the power at the suceso-th write or sync from now, before it is
// made (0: none), and counts from 0 again.
void Arma(int suceso, Corte corte);
// Cuts the power now.
[[noreturn]] void CortaAhora(Corte corte);

} // namespace VfsCorte
