/*
 * Puts a layer in front of SQLite's default file layer that hands calls on to it, numbers the
 * writes, truncates, syncs and deletes, and makes one chosen call return an error code in place of
 * being done. Registra builds the method tables; xOpen then lays a Fichero in front of the base
 * layer's own file object, and the file methods reach that object through real(). The numbering is
 * shared by the whole process, whatever the file or thread. Arma picks the number, toca compares
 * it, and RecorreFallos repeats a write with one number after another.
 */
#include "vfsfallos.h"

#include "platform/sistemaarchivos.h"

#include <QFileInfo>
#include <QString>

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace VfsFallos {

namespace {

// Files may be used from several threads, so these are atomic. g_objetivo is the number of the
// call to fail; 0 matches none, because the first call counted is number 1.
std::atomic<int> g_cuenta{0};
std::atomic<int> g_objetivo{0};
std::atomic<int> g_codigo{0};
std::atomic<int> g_fallado{0};
Codigo g_tipo = Codigo::Variado;
// Bytes read from database files by the engine, in every thread.
std::atomic<qint64> g_leidos{0};

// g_base also tells whether Registra has run. SQLite keeps pointers to g_vfs and g_metodos, so
// both must live as long as it is in use.
sqlite3_vfs *g_base = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_metodos;

enum class Clase { Escritura, Sincronia, Otra };

// A fixed kind gives its code whatever the class of call: a delete armed with Sincronia fails with
// SQLITE_IOERR_FSYNC. Variado goes by class and by whether the target is even: a write fails with
// SQLITE_FULL at number 4 and with SQLITE_IOERR_WRITE at 5, a truncate the other way round.
int codigoPara(Clase clase)
{
    switch (g_tipo) {
    case Codigo::Escritura:
        return SQLITE_IOERR_WRITE;
    case Codigo::Sincronia:
        return SQLITE_IOERR_FSYNC;
    case Codigo::Lleno:
        return SQLITE_FULL;
    case Codigo::Variado:
        break;
    }
    const bool par = g_objetivo.load() % 2 == 0;
    switch (clase) {
    case Clase::Escritura:
        return par ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    case Clase::Sincronia:
        return SQLITE_IOERR_FSYNC;
    case Clase::Otra:
        return par ? SQLITE_IOERR_WRITE : SQLITE_FULL;
    }
    return SQLITE_IOERR_WRITE;
}

// 0 when the call goes on, else the code it fails with.
int toca(Clase clase)
{
    // The increment gives a call its own number even between threads, so after an Arma one call at
    // most can match the target.
    const int n = ++g_cuenta;
    if (n != g_objetivo.load() || g_fallado.load())
        return 0;
    const int codigo = codigoPara(clase);
    g_codigo = codigo;
    g_fallado = 1;
    return codigo;
}

// SQLite sees this as a sqlite3_file and reads base.pMethods, and the functions below cast it
// back, so base must stay the first member. The base layer's object lies right behind this one in
// the same block.
struct Fichero {
    sqlite3_file base;
    sqlite3_file *real;
    // On a local disk a sync is counted but not made (see xSync).
    bool local;
    // A database file (not its log, journal or a temporary file).
    bool deBase;
};

// Whether the file lies on this computer's own disk, as the program tells
// it (by the real probe: a test may pass a local folder off as a network
// one), for a file about to be made by its folder.
bool enDiscoLocal(const char *nombre)
{
    // SQLite passes no name for some temporary files; they count as local.
    if (!nombre)
        return true;
    const QString ruta = QString::fromUtf8(nombre);
    const SistemaArchivos::Sonda real = SistemaArchivos::SondaReal();
    SistemaArchivos::Tipo t = real.tipo(ruta);
    if (!t.leido)
        t = real.tipo(QFileInfo(ruta).absolutePath());
    return !SistemaArchivos::EsRed(t);
}

sqlite3_file *real(sqlite3_file *f)
{
    return reinterpret_cast<Fichero *>(f)->real;
}

int xClose(sqlite3_file *f)
{
    sqlite3_file *r = real(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    return rc;
}
int xRead(sqlite3_file *f, void *p, int n, sqlite3_int64 o)
{
    if (reinterpret_cast<Fichero *>(f)->deBase)
        g_leidos += n;
    return real(f)->pMethods->xRead(real(f), p, n, o);
}
int xWrite(sqlite3_file *f, const void *p, int n, sqlite3_int64 o)
{
    // A chosen write returns here, before the base layer sees it, so none of its bytes reach the
    // file.
    if (const int rc = toca(Clase::Escritura))
        return rc;
    return real(f)->pMethods->xWrite(real(f), p, n, o);
}
int xTruncate(sqlite3_file *f, sqlite3_int64 n)
{
    if (const int rc = toca(Clase::Otra))
        return rc;
    return real(f)->pMethods->xTruncate(real(f), n);
}
int xSync(sqlite3_file *f, int flags)
{
    // Comes ahead of the local test, so a sync on a local disk is numbered and can fail like the
    // others.
    if (const int rc = toca(Clase::Sincronia))
        return rc;
    // The tests' databases are scratch files: on a local disk nothing waits
    // for the platter. Whether a save reported done survives a power cut is
    // the power-cut test's, with a layer of its own that holds the writes
    // until their sync.
    if (reinterpret_cast<Fichero *>(f)->local)
        return SQLITE_OK;
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *n)
{
    return real(f)->pMethods->xFileSize(real(f), n);
}
int xLock(sqlite3_file *f, int l)
{
    return real(f)->pMethods->xLock(real(f), l);
}
int xUnlock(sqlite3_file *f, int l)
{
    return real(f)->pMethods->xUnlock(real(f), l);
}
int xCheckReservedLock(sqlite3_file *f, int *r)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), r);
}
int xFileControl(sqlite3_file *f, int op, void *a)
{
    return real(f)->pMethods->xFileControl(real(f), op, a);
}
int xSectorSize(sqlite3_file *f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file *f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int xShmMap(sqlite3_file *f, int i, int sz, int w, void volatile **p)
{
    return real(f)->pMethods->xShmMap(real(f), i, sz, w, p);
}
int xShmLock(sqlite3_file *f, int o, int n, int fl)
{
    return real(f)->pMethods->xShmLock(real(f), o, n, fl);
}
void xShmBarrier(sqlite3_file *f)
{
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file *f, int borra)
{
    return real(f)->pMethods->xShmUnmap(real(f), borra);
}
int xFetch(sqlite3_file *f, sqlite3_int64 o, int n, void **p)
{
    return real(f)->pMethods->xFetch(real(f), o, n, p);
}
int xUnfetch(sqlite3_file *f, sqlite3_int64 o, void *p)
{
    return real(f)->pMethods->xUnfetch(real(f), o, p);
}

int xOpen(sqlite3_vfs *, sqlite3_filename nombre, sqlite3_file *f, int flags, int *salida)
{
    auto *mio = reinterpret_cast<Fichero *>(f);
    mio->real = reinterpret_cast<sqlite3_file *>(mio + 1);
    // Cleared first, so that methods found after the call can only be the base layer's.
    mio->real->pMethods = nullptr;
    mio->local = enDiscoLocal(nombre);
    mio->deBase = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = g_base->xOpen(g_base, nombre, mio->real, flags, salida);
    // A failed open leaves no methods: the engine then closes nothing.
    mio->base.pMethods = mio->real->pMethods ? &g_metodos : nullptr;
    return rc;
}
int xDelete(sqlite3_vfs *, const char *nombre, int sincroniza)
{
    if (const int rc = toca(Clase::Otra))
        return rc;
    return g_base->xDelete(g_base, nombre, sincroniza);
}
int xAccess(sqlite3_vfs *, const char *nombre, int flags, int *r)
{
    return g_base->xAccess(g_base, nombre, flags, r);
}
int xFullPathname(sqlite3_vfs *, const char *nombre, int n, char *salida)
{
    return g_base->xFullPathname(g_base, nombre, n, salida);
}
void *xDlOpen(sqlite3_vfs *, const char *nombre)
{
    return g_base->xDlOpen(g_base, nombre);
}
void xDlError(sqlite3_vfs *, int n, char *salida)
{
    g_base->xDlError(g_base, n, salida);
}
void (*xDlSym(sqlite3_vfs *, void *h, const char *s))(void)
{
    return g_base->xDlSym(g_base, h, s);
}
void xDlClose(sqlite3_vfs *, void *h)
{
    g_base->xDlClose(g_base, h);
}
int xRandomness(sqlite3_vfs *, int n, char *salida)
{
    return g_base->xRandomness(g_base, n, salida);
}
int xSleep(sqlite3_vfs *, int us)
{
    return g_base->xSleep(g_base, us);
}
int xCurrentTime(sqlite3_vfs *, double *t)
{
    return g_base->xCurrentTime(g_base, t);
}
int xGetLastError(sqlite3_vfs *, int n, char *s)
{
    return g_base->xGetLastError(g_base, n, s);
}
int xCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *t)
{
    return g_base->xCurrentTimeInt64(g_base, t);
}

} // namespace

void Registra()
{
    // After the first run the default layer is this one, and taking it as its own base would make
    // the calls loop back into themselves.
    if (g_base)
        return;
    g_base = sqlite3_vfs_find(nullptr);
    std::memset(&g_metodos, 0, sizeof g_metodos);
    g_metodos.iVersion = 3;
    g_metodos.xClose = xClose;
    g_metodos.xRead = xRead;
    g_metodos.xWrite = xWrite;
    g_metodos.xTruncate = xTruncate;
    g_metodos.xSync = xSync;
    g_metodos.xFileSize = xFileSize;
    g_metodos.xLock = xLock;
    g_metodos.xUnlock = xUnlock;
    g_metodos.xCheckReservedLock = xCheckReservedLock;
    g_metodos.xFileControl = xFileControl;
    g_metodos.xSectorSize = xSectorSize;
    g_metodos.xDeviceCharacteristics = xDeviceCharacteristics;
    g_metodos.xShmMap = xShmMap;
    g_metodos.xShmLock = xShmLock;
    g_metodos.xShmBarrier = xShmBarrier;
    g_metodos.xShmUnmap = xShmUnmap;
    g_metodos.xFetch = xFetch;
    g_metodos.xUnfetch = xUnfetch;

    g_vfs = *g_base;
    g_vfs.zName = "parvel-fallos";
    // If Fichero took 24 bytes and the base object 120, SQLite would set aside 144 for an open
    // file, and xOpen puts the second object in the last 120.
    g_vfs.szOsFile = int(sizeof(Fichero)) + g_base->szOsFile;
    g_vfs.pNext = nullptr;
    g_vfs.pAppData = nullptr;
    g_vfs.xOpen = xOpen;
    g_vfs.xDelete = xDelete;
    g_vfs.xAccess = xAccess;
    g_vfs.xFullPathname = xFullPathname;
    g_vfs.xDlOpen = xDlOpen;
    g_vfs.xDlError = xDlError;
    g_vfs.xDlSym = xDlSym;
    g_vfs.xDlClose = xDlClose;
    g_vfs.xRandomness = xRandomness;
    g_vfs.xSleep = xSleep;
    g_vfs.xCurrentTime = xCurrentTime;
    g_vfs.xGetLastError = xGetLastError;
    g_vfs.xCurrentTimeInt64 = g_base->iVersion >= 2 ? xCurrentTimeInt64 : nullptr;
    // The system-call overrides of the default layer stay its own.
    g_vfs.iVersion = g_base->iVersion >= 2 ? 2 : 1;
    sqlite3_vfs_register(&g_vfs, 1);
}

void Arma(int n, Codigo codigo)
{
    g_tipo = codigo;
    g_fallado = 0;
    g_codigo = 0;
    g_cuenta = 0;
    // Set last, when kind, flag and count are ready for the new number.
    g_objetivo = n;
}

void Desarma()
{
    // Flag, code and count stay, so they can still be read after the run.
    g_objetivo = 0;
}

int Llamadas()
{
    return g_cuenta.load();
}

qint64 LeidosDeBases()
{
    return g_leidos.load();
}

bool HaFallado()
{
    return g_fallado.load() != 0;
}

int CodigoFallado()
{
    return g_codigo.load();
}

int RecorreFallos(const std::function<void()> &Prepara, const std::function<void()> &Escribe,
                  const std::function<void(int n)> &Comprueba, int maximo)
{
    Prepara();
    // Arma comes after Prepara, so the calls that set up the state are left out of the count.
    Arma(0);
    Escribe();
    const int total = Llamadas();
    const int veces = total <= maximo ? total : maximo;
    for (int i = 0; i < veces; ++i) {
        // A write of 5 calls gets 1 to 5. One of 100 with maximo 40 gets 1 + i * 100 / 40: 1, 3, 6
        // and so on up to 98. The long long keeps the product from overflowing, and a write
        // without calls skips the loop, so veces is not 0 here.
        const int n = total <= maximo ? i + 1 : 1 + int((static_cast<long long>(i) * total) / veces);
        Desarma();
        Prepara();
        Arma(n);
        Escribe();
        // When the write ended before call n the fault is still pending, and would strike a write
        // made by Comprueba.
        Desarma();
        Comprueba(n);
    }
    Desarma();
    return total;
}

} // namespace VfsFallos
