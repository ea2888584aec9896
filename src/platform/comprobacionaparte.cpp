/*
 * Checks a whole SQLite file for damage, and optionally the order of its text indexes, without
 * holding up the event loop. A worker thread opens its own connection, runs the check and leaves
 * the result in an atomic; a timer in the creating thread polls it, joins the worker and runs the
 * callback. The connection pointer is shared under a mutex, so that stopping can interrupt a long
 * check.
 */
#include "comprobacionaparte.h"

#include "colacionesquema.h"
#include "jetfunciones.h"

#include <QFile>

#include <sqlite3.h>

ComprobacionAparte::ComprobacionAparte(const QString &ruta, std::function<void(Resultado)> alTerminar, bool conOrden)
    : m_ruta(QFile::encodeName(ruta)), m_alTerminar(std::move(alTerminar)), m_conOrden(conOrden)
{
    // The result is looked for from the event loop, so that no call crosses
    // from the checking thread.
    m_vigia.setInterval(40);
    QObject::connect(&m_vigia, &QTimer::timeout, &m_vigia, [this] {
        // The worker stores its result as its last step, so the join below hardly waits.
        if (m_resultado.load() == EnCurso)
            return;
        m_vigia.stop();
        if (m_hilo.joinable())
            m_hilo.join();
        m_avisada = true;
        if (m_alTerminar)
            m_alTerminar(m_resultado.load());
    });
    m_hilo = std::thread([this] { corre(); });
    m_vigia.start();
}

void DetieneHilo(std::atomic<bool> &parar, std::mutex &mutex, sqlite3 *const &db, std::thread &hilo)
{
    // Set before the interrupt: while the file is still being opened db is null, and only this
    // flag makes corre skip the check.
    parar = true;
    {
        const std::lock_guard<std::mutex> l(mutex);
        if (db)
            sqlite3_interrupt(db);
    }
    if (hilo.joinable())
        hilo.join();
}

ComprobacionAparte::~ComprobacionAparte()
{
    DetieneHilo(m_parar, m_mutex, m_db, m_hilo);
}

ComprobacionAparte::Resultado ComprobacionAparte::Espera()
{
    if (m_hilo.joinable())
        m_hilo.join();
    m_vigia.stop();
    m_alTerminar = nullptr;
    return m_resultado.load();
}

void ComprobacionAparte::corre()
{
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(m_ruta.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    {
        const std::lock_guard<std::mutex> l(m_mutex);
        m_db = db;
    }
    Resultado r = SinResultado;
    if (rc == SQLITE_OK && !m_parar) {
        sqlite3_busy_timeout(db, 2000);
        r = ComprobacionRapida(db, m_conOrden);
    }
    {
        // Cleared before the close, so DetieneHilo cannot interrupt a closed connection.
        const std::lock_guard<std::mutex> l(m_mutex);
        m_db = nullptr;
    }
    sqlite3_close_v2(db);
    // A check stopped half-way found nothing.
    m_resultado = m_parar ? SinResultado : r;
}

ComprobacionAparte::Resultado ComprobacionRapida(sqlite3 *db, bool conOrden)
{
    // The indexes of text columns are read through the JET collation.
    JetFunciones::RegistraColacion(db);
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st);
    // Extended codes are cut to their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff is 11,
    // SQLITE_CORRUPT. Other failures, such as a busy file or an interruption, say nothing about
    // damage and stay SinResultado.
    ComprobacionAparte::Resultado r = ComprobacionAparte::SinResultado;
    if (rc == SQLITE_ROW)
        r = qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "ok") == 0 ? ComprobacionAparte::Sana
                                                                                          : ComprobacionAparte::Danada;
    else if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
        r = ComprobacionAparte::Danada;
    sqlite3_finalize(st);
    if (conOrden && r == ComprobacionAparte::Sana && !ColacionEsquema::IndicesEnOrden(db))
        r = ComprobacionAparte::Desordenada;
    return r;
}
