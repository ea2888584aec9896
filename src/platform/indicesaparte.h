#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class BDatos;
struct sqlite3;

// An index to make once the window works: its name and the statement that
// makes it (SQLite's own, "CREATE INDEX IF NOT EXISTS …").
struct IndiceAparte {
    QString nombre;
    QString sql;
};

// Makes indexes of a file in a thread, on a connection of its own, one at a
// time, each with its statistics in a transaction of its own, while the
// program works on the file. A writer of the program never waits behind a
// build: Cede stops the build running (undone whole) and it starts again
// once the file has been quiet a while. Another program that made the index
// meanwhile leaves nothing to do. Made and destroyed in the thread of the
// program's event loop.
class IndicesAparte
{
public:
    // What puede says, asked from the event loop before each build: wait,
    // go on, or give up (the file damaged or no longer written).
    enum Paso { Esperar, Seguir, Dejar };

    IndicesAparte(const QString &ruta, std::vector<IndiceAparte> indices, std::function<Paso()> puede);
    // Stops the build running (undone) and waits for its thread.
    ~IndicesAparte();
    IndicesAparte(const IndicesAparte &) = delete;
    IndicesAparte &operator=(const IndicesAparte &) = delete;

    // A writer of the program waits for the file: the build running gives
    // way. Any thread.
    void Cede();
    // Nothing more to make (all made, or given up).
    bool Terminado() const { return m_terminado; }
    // Quiet time the file needs after a writer before a build starts again.
    static constexpr int kQuietoMs = 1500;

private:
    enum Resultado { Hecho, Cedido, Ocupado, Fallido };
    void vigila();
    void corre(IndiceAparte indice);
    void termina();

    QString m_ruta;
    std::deque<IndiceAparte> m_pendientes;
    std::function<Paso()> m_puede;
    std::atomic<bool> m_parar{false};
    std::atomic<bool> m_ceder{false};
    std::atomic<bool> m_corriendo{false};
    std::atomic<Resultado> m_resultado{Hecho};
    std::mutex m_mutex;      // guards m_db against the interruption
    sqlite3 *m_db = nullptr; // the building connection, kept between builds
    QElapsedTimer m_cedido;  // since the last writer the build gave way to
    bool m_terminado = false;
    QTimer m_vigia;
    std::thread m_hilo;
};

// Makes the indexes on a connection of bd's file of its own once the file is
// found whole, without holding up bd's writes (IndicesAparte). Only for a
// file bd writes in the log's mode on a local disk; elsewhere nothing is
// made (false). Stopped and waited for when bd closes.
bool IndexaAparte(BDatos &bd, std::vector<IndiceAparte> indices);
// The background build can run on bd's file (IndexaAparte would take it).
bool PuedeIndexarAparte(const BDatos &bd);
// bd's background build has nothing more to make (or there is none).
bool IndexadoAparte(const BDatos &bd);
