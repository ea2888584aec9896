#pragma once

#include <QByteArray>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class BDatos;
class QObject;
struct sqlite3;

// The engine's quick check of a whole file, run in a thread on a read-only
// connection of its own, so that the program goes on meanwhile. Made and
// destroyed in the thread of the program's event loop.
class ComprobacionAparte
{
public:
    // Desordenada: whole, but an index of text holds its entries in
    // another rule's order than the program's (another SQLite tool wrote
    // them); its lookups miss rows until the indexes are made again.
    enum Resultado { EnCurso, Sana, Danada, SinResultado, Desordenada };

    // Starts the check of the file at ruta (conOrden: with the order of its
    // indexes of text). alTerminar runs in the creating thread, from its
    // event loop, once the check has a result; never after the object is
    // destroyed. It must not destroy the object.
    ComprobacionAparte(const QString &ruta, std::function<void(Resultado)> alTerminar, bool conOrden = true);
    // Stops a check still running and waits for its thread.
    ~ComprobacionAparte();
    ComprobacionAparte(const ComprobacionAparte &) = delete;
    ComprobacionAparte &operator=(const ComprobacionAparte &) = delete;

    Resultado Estado() const { return m_resultado.load(); }
    // alTerminar has run.
    bool Avisada() const { return m_avisada; }
    // Waits for the check to end, in this thread; alTerminar is not run.
    Resultado Espera();

private:
    void corre();

    QByteArray m_ruta;
    std::function<void(Resultado)> m_alTerminar;
    bool m_conOrden;
    std::atomic<Resultado> m_resultado{EnCurso};
    std::atomic<bool> m_parar{false};
    std::mutex m_mutex;       // guards m_db against the interruption
    sqlite3 *m_db = nullptr;  // the checking connection while it is open
    bool m_avisada = false;
    QTimer m_vigia;
    std::thread m_hilo;
};

// Stops a thread that works on a connection of its own: parar is set, the
// connection (read under mutex, null when closed) is interrupted, and the
// thread waited for.
void DetieneHilo(std::atomic<bool> &parar, std::mutex &mutex, sqlite3 *const &db, std::thread &hilo);

// The engine's quick check of the file of an open connection, and, with
// conOrden, the order of its indexes of text, run now.
ComprobacionAparte::Resultado ComprobacionRapida(sqlite3 *db, bool conOrden = true);

// While one lives, the opens of this thread through BDatos (other than for
// reading only) of a file with no log beside it leave its whole-file check,
// when due, for ComprobarDespues, so that the open is not held up. Until the
// check finds the file whole, what is written waits in the log beside the
// file, and a close with changes waits for the check. The order of the
// file's indexes of text is not left for later: unless the file is as this
// program left it, they are read through at the open.
class SinEsperarComprobacion
{
public:
    SinEsperarComprobacion();
    ~SinEsperarComprobacion();
    SinEsperarComprobacion(const SinEsperarComprobacion &) = delete;
    SinEsperarComprobacion &operator=(const SinEsperarComprobacion &) = delete;
};

// Runs in the background the check that bd's open left out (nothing when
// none is due). When it finds the file damaged, bd turns Danada and
// siDanada runs in this thread, from its event loop, unless contexto is
// gone by then.
void ComprobarDespues(BDatos &bd, QObject *contexto, std::function<void()> siDanada);
// The check that bd's open left out is running.
bool ComprobacionPendiente(const BDatos &bd);
