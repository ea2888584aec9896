#pragma once

// Kill tests: the test program starts itself again, running only the current
// test, as a child that repeats a write on a file until it is killed at a
// random moment; the parent then checks the file. And a second user: another
// connection on the same file.

#include "platform/bdatos.h"

#include <QString>
#include <QStringList>

class QProcess;

#include <functional>

// In a child started by MataEnMedio: runs Escribe(ruta, vuelta) for vuelta =
// 0, 1, … on the parent's file, telling the parent after the first round,
// until it is killed (or after a bound of its own), and ends the process
// there. In the parent it does nothing and returns, so the test goes on.
// Call it at the point of the test where the child's state (globals of the
// crop, fixtures in memory) is set and before the parent makes the file.
void EscribeSiEsHijo(const std::function<void(const QString &ruta, int vuelta)> &Escribe);

// In the parent: starts Veces children writing on ruta and kills each
// (SIGKILL) at a random moment of its writing, within Segundos in all. After
// each kill the file must pass the engine's integrity check, and then
// Comprueba runs on it (its failures are the test's). Returns the kills
// made; each child that ended or failed to start is a test failure.
int MataEnMedio(const QString &ruta, int Veces, const std::function<void(BDatos &bd)> &Comprueba,
                double Segundos = 6.0);

// The engine's full integrity check of an open database: "ok" or its first
// complaint.
QString Integridad(BDatos &bd);

// Another user: a second connection on the file that runs the statements,
// each refused one a test failure, and closes again.
void OtroUsuario(const QString &ruta, const QStringList &Sentencias);

// Starts the current test again as a child program with variable=valor in
// its environment, and waits until it writes palabra on its output (a test
// failure when it does not).
void ArrancaHijo(QProcess &hijo, const char *variable, const QString &valor, const char *palabra);
