#include "transaccion.h"

#include "fallos.h"

#include <sqlite3.h>

Transaccion::Transaccion(BDatos &bd)
    : m_bd(bd)
{
    m_bd.BeginTrans();
    m_abierta = true;
}

Transaccion::~Transaccion()
{
    if (!m_abierta)
        return;
    try {
        m_bd.Rollback();
    } catch (...) {
        AnotaFallo();
    }
}

void Transaccion::Confirma()
{
    // Closed before the commit: a failed commit has undone everything, so
    // the destructor has nothing left to roll back.
    m_abierta = false;
    m_bd.CommitTrans();
}

void Transaccion::Deshace()
{
    m_abierta = false;
    m_bd.Rollback();
}

namespace {

// The connection's temporary storage setting, when it may change now; -1
// otherwise.
int almacenTemporalCambiable(sqlite3 *db)
{
    if (!db || !sqlite3_get_autocommit(db))
        return -1;
    sqlite3_stmt *st = nullptr;
    bool hayTablas = true;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM temp.sqlite_master", -1, &st, nullptr) == SQLITE_OK) {
        const int rc = sqlite3_step(st);
        hayTablas = rc != SQLITE_DONE;
    }
    sqlite3_finalize(st);
    if (hayTablas)
        return -1;
    int valor = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA temp_store", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        valor = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return valor;
}

// The change closes the connection's temporary database; it is opened
// again at once, as statements kept prepared by the connection expect it.
void fijaAlmacenTemporal(sqlite3 *db, int valor)
{
    const QByteArray sql = "PRAGMA temp_store = " + QByteArray::number(valor) + "; SELECT 1 FROM temp.sqlite_master";
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
}

} // namespace

DeshacerEnMemoria::DeshacerEnMemoria(BDatos &bd)
    : m_bd(bd)
{
    m_antes = almacenTemporalCambiable(m_bd.Handle());
    if (m_antes >= 0 && m_antes != 2)
        fijaAlmacenTemporal(m_bd.Handle(), 2);
    else
        m_antes = -1;
}

DeshacerEnMemoria::~DeshacerEnMemoria()
{
    if (m_antes >= 0 && almacenTemporalCambiable(m_bd.Handle()) >= 0)
        fijaAlmacenTemporal(m_bd.Handle(), m_antes);
}
