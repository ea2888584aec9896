#include "indicesaparte.h"

#include "comprobacionaparte.h"
#include "duenolog.h"
#include "fallos.h"
#include "jetfunciones.h"

#include <QFile>

#include <sqlite3.h>

namespace {

// How often the event loop looks at the build, and how many steps of the
// engine a build runs between looks at a writer waiting.
constexpr int kVigiaMs = 100;
constexpr int kPasosEntreMiradas = 1000;

int ejecuta(sqlite3 *db, const QByteArray &sql)
{
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
}

} // namespace

IndicesAparte::IndicesAparte(const QString &ruta, std::vector<IndiceAparte> indices, std::function<Paso()> puede)
    : m_ruta(ruta), m_pendientes(indices.begin(), indices.end()), m_puede(std::move(puede))
{
    m_vigia.setInterval(kVigiaMs);
    QObject::connect(&m_vigia, &QTimer::timeout, &m_vigia, [this] { vigila(); });
    if (m_pendientes.empty())
        m_terminado = true;
    else {
        m_vigia.start();
        // The first look at once, from the event loop.
        QTimer::singleShot(0, &m_vigia, [this] { vigila(); });
    }
}

IndicesAparte::~IndicesAparte()
{
    DetieneHilo(m_parar, m_mutex, m_db, m_hilo);
    if (m_db)
        sqlite3_close_v2(m_db);
}

void IndicesAparte::Cede()
{
    m_ceder = true;
}

void IndicesAparte::termina()
{
    m_vigia.stop();
    m_pendientes.clear();
    m_terminado = true;
    if (m_db) {
        const std::lock_guard<std::mutex> l(m_mutex);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void IndicesAparte::vigila()
{
    if (m_corriendo.load())
        return;
    if (m_hilo.joinable()) {
        m_hilo.join();
        switch (m_resultado.load()) {
        case Hecho:
            m_pendientes.pop_front();
            break;
        case Cedido:
        case Ocupado:
            m_cedido.start();
            break;
        case Fallido:
            qCWarning(lcFallos).noquote() << m_ruta << "índice no creado:" << m_pendientes.front().nombre;
            m_pendientes.pop_front();
            break;
        }
    }
    if (m_pendientes.empty()) {
        termina();
        return;
    }
    // A writer waited a moment ago: the file is left alone a while more.
    if (m_ceder.exchange(false))
        m_cedido.start();
    if (m_cedido.isValid() && m_cedido.elapsed() < kQuietoMs)
        return;
    switch (m_puede ? m_puede() : Dejar) {
    case Esperar:
        return;
    case Dejar:
        termina();
        return;
    case Seguir:
        break;
    }
    m_corriendo = true;
    m_hilo = std::thread([this, i = m_pendientes.front()] { corre(i); });
}

void IndicesAparte::corre(IndiceAparte indice)
{
    const auto fin = [this](Resultado r) {
        m_resultado = r;
        m_corriendo = false;
    };
    if (!m_db) {
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(m_ruta).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr)
            != SQLITE_OK) {
            sqlite3_close_v2(db);
            return fin(Ocupado);
        }
        JetFunciones::Registra(db);
        // The log synced at every commit and every save noted, as the
        // program's own connection does.
        ejecuta(db, "PRAGMA synchronous=FULL");
        ejecuta(db, "PRAGMA analysis_limit=1000");
        DuenoLog::CheckpointsAnotados(db, &m_ruta);
        sqlite3_progress_handler(
            db, kPasosEntreMiradas,
            [](void *p) -> int {
                auto *yo = static_cast<IndicesAparte *>(p);
                return yo->m_parar.load() || yo->m_ceder.load() ? 1 : 0;
            },
            this);
        const std::lock_guard<std::mutex> l(m_mutex);
        m_db = db;
    }
    if (m_parar || m_ceder)
        return fin(Cedido);
    // The write lock is taken at once or not at all: a writer of the
    // program (or of another) goes first.
    int rc = ejecuta(m_db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK)
        return fin((rc & 0xff) == SQLITE_INTERRUPT ? Cedido : Ocupado);
    rc = ejecuta(m_db, indice.sql.toUtf8());
    if (rc == SQLITE_OK)
        rc = ejecuta(m_db, "ANALYZE \"" + indice.nombre.toUtf8() + '"');
    if (rc == SQLITE_OK)
        rc = ejecuta(m_db, "COMMIT");
    if (rc == SQLITE_OK)
        return fin(Hecho);
    if (!sqlite3_get_autocommit(m_db))
        ejecuta(m_db, "ROLLBACK");
    const int primario = rc & 0xff;
    fin(primario == SQLITE_INTERRUPT ? Cedido : primario == SQLITE_BUSY || primario == SQLITE_LOCKED ? Ocupado : Fallido);
}
