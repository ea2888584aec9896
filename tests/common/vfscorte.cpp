/*
 * Wraps SQLite's default VFS so a test can end the process as a power cut would, losing writes not
 * yet synced. Writes to the main database, its journal and its log stay in memory, keyed by path,
 * until a sync passes them to the real file; reads and sizes merge them in. Each held write or
 * sync counts as an event, and the armed one calls corta, which puts part of the held writes on
 * disk and exits. One Estado, its lists and counters behind a mutex, serves all connections.
 * Instala must run before the connections under test are opened.
 */
#include "vfscorte.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace VfsCorte {

namespace {

// A write held until its file is synced.
struct Escritura {
    sqlite3_int64 desde = 0;
    std::string datos;
    unsigned long long orden = 0;  // in the order of all held writes
};

struct Estado {
    std::mutex mutex;
    sqlite3_vfs *base = nullptr;
    // By the file's path: its writes in the order made.
    std::map<std::string, std::vector<Escritura>> retenidas;
    unsigned long long orden = 0;
    int sucesos = 0;
    // The event to cut at, counted from 1; 0 never matches, because sucesos is raised before the
    // comparison.
    int corteEn = 0;
    Corte corte;
};

Estado &estado()
{
    static Estado e;
    return e;
}

// The engine allocates szOsFile raw bytes, which hold this struct and, right after it, the base
// VFS's own file object that real points to. No constructor runs on them, so abre builds ruta by
// hand and cierra destroys it.
struct Archivo {
    sqlite3_file nuestro;  // first: the engine sees this
    sqlite3_file *real = nullptr;
    std::string ruta;
    bool retiene = false;
};

sqlite3_file *real(sqlite3_file *f)
{
    return reinterpret_cast<Archivo *>(f)->real;
}

[[noreturn]] void corta(Estado &e, Corte corte)
{
    // The held writes in the order they were made.
    std::vector<std::pair<const std::string *, const Escritura *>> todas;
    for (const auto &[ruta, lista] : e.retenidas)
        for (const Escritura &w : lista)
            todas.emplace_back(&ruta, &w);
    std::sort(todas.begin(), todas.end(),
              [](const auto &a, const auto &b) { return a.second->orden < b.second->orden; });
    // Rounded down: with 5 held writes and fraccion 0.5, 2 pass whole; with rota the third then
    // gets the first half of its bytes, 2048 of 4096. The min keeps a fraccion above 1 within the
    // list.
    const size_t pasan = std::min(todas.size(), size_t(corte.fraccion * double(todas.size())));
    const auto escribe = [](const std::string &ruta, const Escritura &w, size_t bytes) {
        const int fd = ::open(ruta.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            (void)!::pwrite(fd, w.datos.data(), bytes, off_t(w.desde));
            ::close(fd);
        }
    };
    for (size_t i = 0; i < pasan; ++i)
        escribe(*todas[i].first, *todas[i].second, todas[i].second->datos.size());
    if (corte.rota && pasan < todas.size())
        escribe(*todas[pasan].first, *todas[pasan].second, todas[pasan].second->datos.size() / 2);
    ::_exit(kSalidaCorte);
}

// One more write or sync of a held file; the cut when it is the one armed.
void suceso(Estado &e)
{
    // Counted before the write is stored or the sync carried out, so the armed event itself has no
    // effect: with corteEn 3 the cut sees what the first two events left.
    if (++e.sucesos == e.corteEn)
        corta(e, e.corte);
}

// The file's size with its held writes.
sqlite3_int64 tamano(Estado &e, Archivo *a, sqlite3_int64 enDisco)
{
    // Callers hold e.mutex. With 4096 bytes on disk and 4096 held at 8192, the result is 12288.
    auto it = e.retenidas.find(a->ruta);
    if (it != e.retenidas.end())
        for (const Escritura &w : it->second)
            enDisco = std::max<sqlite3_int64>(enDisco, w.desde + sqlite3_int64(w.datos.size()));
    return enDisco;
}

// Held writes stay in retenidas after the close, since closing is not syncing; a cut can still
// lose them.
int cierra(sqlite3_file *f)
{
    Archivo *a = reinterpret_cast<Archivo *>(f);
    const int rc = a->real->pMethods ? a->real->pMethods->xClose(a->real) : SQLITE_OK;
    a->ruta.~basic_string();
    return rc;
}

int lee(sqlite3_file *f, void *b, int n, sqlite3_int64 desde)
{
    Archivo *a = reinterpret_cast<Archivo *>(f);
    int rc = a->real->pMethods->xRead(a->real, b, n, desde);
    // A short read goes on too, as the missing part may lie in held writes. The base VFS has
    // zeroed the rest of the buffer, as SQLite requires.
    if (!a->retiene || (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ))
        return rc;
    Estado &e = estado();
    const std::lock_guard<std::mutex> l(e.mutex);
    auto it = e.retenidas.find(a->ruta);
    if (it == e.retenidas.end())
        return rc;
    sqlite3_int64 enDisco = 0;
    a->real->pMethods->xFileSize(a->real, &enDisco);
    // In the order made, so a later write over the same bytes wins. Reading 4096 bytes from 0 with
    // 16 held at 24 gives ini 24 and fin 40, and copies 16 bytes to b + 24.
    for (const Escritura &w : it->second) {
        const sqlite3_int64 ini = std::max(desde, w.desde);
        const sqlite3_int64 fin = std::min(desde + n, w.desde + sqlite3_int64(w.datos.size()));
        if (ini < fin)
            std::memcpy(static_cast<char *>(b) + (ini - desde), w.datos.data() + (ini - w.desde), size_t(fin - ini));
    }
    return desde + n <= tamano(e, a, enDisco) ? SQLITE_OK : SQLITE_IOERR_SHORT_READ;
}

int escribe(sqlite3_file *f, const void *b, int n, sqlite3_int64 desde)
{
    Archivo *a = reinterpret_cast<Archivo *>(f);
    if (!a->retiene)
        return a->real->pMethods->xWrite(a->real, b, n, desde);
    Estado &e = estado();
    const std::lock_guard<std::mutex> l(e.mutex);
    suceso(e);
    e.retenidas[a->ruta].push_back({desde, std::string(static_cast<const char *>(b), size_t(n)), ++e.orden});
    return SQLITE_OK;
}

int trunca(sqlite3_file *f, sqlite3_int64 tam)
{
    Archivo *a = reinterpret_cast<Archivo *>(f);
    if (a->retiene) {
        Estado &e = estado();
        const std::lock_guard<std::mutex> l(e.mutex);
        auto it = e.retenidas.find(a->ruta);
        if (it != e.retenidas.end()) {
            auto &lista = it->second;
            // A write crossing the new end is shortened, and one past it becomes empty and is
            // removed; otherwise a later sync would grow the file again. With tam 6144, 4096 bytes
            // held at 4096 become 2048.
            for (Escritura &w : lista)
                if (w.desde + sqlite3_int64(w.datos.size()) > tam)
                    w.datos.resize(size_t(std::max<sqlite3_int64>(0, tam - w.desde)));
            lista.erase(std::remove_if(lista.begin(), lista.end(), [](const Escritura &w) { return w.datos.empty(); }),
                        lista.end());
        }
    }
    // Truncation reaches the real file at once and is not counted as an event.
    return a->real->pMethods->xTruncate(a->real, tam);
}

int sincroniza(sqlite3_file *f, int flags)
{
    Archivo *a = reinterpret_cast<Archivo *>(f);
    if (!a->retiene)
        return a->real->pMethods->xSync(a->real, flags);
    Estado &e = estado();
    const std::lock_guard<std::mutex> l(e.mutex);
    suceso(e);
    auto it = e.retenidas.find(a->ruta);
    if (it == e.retenidas.end())
        return SQLITE_OK;
    // Only this file's writes leave the held set; those of other files stay exposed to the cut.
    std::vector<Escritura> lista = std::move(it->second);
    e.retenidas.erase(it);
    // On the disk now; the disk under the test is the system's cache, which
    // the cut leaves alone, so it is not synced itself.
    for (const Escritura &w : lista) {
        const int rc = a->real->pMethods->xWrite(a->real, w.datos.data(), int(w.datos.size()), w.desde);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

int tamanoArchivo(sqlite3_file *f, sqlite3_int64 *t)
{
    Archivo *a = reinterpret_cast<Archivo *>(f);
    const int rc = a->real->pMethods->xFileSize(a->real, t);
    if (rc != SQLITE_OK || !a->retiene)
        return rc;
    Estado &e = estado();
    const std::lock_guard<std::mutex> l(e.mutex);
    *t = tamano(e, a, *t);
    return SQLITE_OK;
}

int bloquea(sqlite3_file *f, int n) { return real(f)->pMethods->xLock(real(f), n); }
int desbloquea(sqlite3_file *f, int n) { return real(f)->pMethods->xUnlock(real(f), n); }
int reservado(sqlite3_file *f, int *r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int control(sqlite3_file *f, int op, void *p) { return real(f)->pMethods->xFileControl(real(f), op, p); }
int sector(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
int caracteristicas(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int mapaShm(sqlite3_file *f, int i, int t, int e, void volatile **p)
{
    return real(f)->pMethods->xShmMap(real(f), i, t, e, p);
}
int bloqueoShm(sqlite3_file *f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); }
void barreraShm(sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); }
int sueltaShm(sqlite3_file *f, int b) { return real(f)->pMethods->xShmUnmap(real(f), b); }

// Version 2: no memory-mapped reads, which would go around the held writes.
const sqlite3_io_methods kMetodos = {
    2, cierra, lee, escribe, trunca, sincroniza, tamanoArchivo, bloquea, desbloquea, reservado, control, sector,
    caracteristicas, mapaShm, bloqueoShm, barreraShm, sueltaShm, nullptr, nullptr,
};

int abre(sqlite3_vfs *vfs, const char *nombre, sqlite3_file *f, int flags, int *salida)
{
    Estado &e = estado();
    Archivo *a = reinterpret_cast<Archivo *>(f);
    // Null until the open succeeds: SQLite calls xClose after a failed open when pMethods is set,
    // and cierra would then destroy a ruta that was never constructed.
    a->nuestro.pMethods = nullptr;
    a->real = reinterpret_cast<sqlite3_file *>(a + 1);
    const int rc = e.base->xOpen(e.base, nombre, a->real, flags, salida);
    if (rc != SQLITE_OK) {
        if (a->real->pMethods)
            a->real->pMethods->xClose(a->real);
        return rc;
    }
    new (&a->ruta) std::string(nombre ? nombre : "");
    // Other files, such as temporary ones, and files without a name go straight to the base VFS.
    a->retiene = nombre && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL));
    a->nuestro.pMethods = &kMetodos;
    (void)vfs;
    return SQLITE_OK;
}

int borra(sqlite3_vfs *, const char *nombre, int sincronizaCarpeta)
{
    Estado &e = estado();
    {
        const std::lock_guard<std::mutex> l(e.mutex);
        // Without this, a new file of the same name, such as the next journal, would inherit the
        // old one's writes.
        e.retenidas.erase(nombre);
    }
    return e.base->xDelete(e.base, nombre, sincronizaCarpeta);
}

// This and the forwards below pass the base VFS as first argument, not the wrapper, since it may
// read its own data through that pointer.
int accede(sqlite3_vfs *, const char *n, int fl, int *r) { return estado().base->xAccess(estado().base, n, fl, r); }
int rutaEntera(sqlite3_vfs *, const char *n, int t, char *s)
{
    return estado().base->xFullPathname(estado().base, n, t, s);
}
void *abreBiblioteca(sqlite3_vfs *, const char *n) { return estado().base->xDlOpen(estado().base, n); }
void errorBiblioteca(sqlite3_vfs *, int n, char *s) { estado().base->xDlError(estado().base, n, s); }
void (*simbolo(sqlite3_vfs *, void *b, const char *s))(void) { return estado().base->xDlSym(estado().base, b, s); }
void cierraBiblioteca(sqlite3_vfs *, void *b) { estado().base->xDlClose(estado().base, b); }
int azar(sqlite3_vfs *, int n, char *s) { return estado().base->xRandomness(estado().base, n, s); }
int duerme(sqlite3_vfs *, int us) { return estado().base->xSleep(estado().base, us); }
int hora(sqlite3_vfs *, double *t) { return estado().base->xCurrentTime(estado().base, t); }
int ultimoError(sqlite3_vfs *, int n, char *s) { return estado().base->xGetLastError(estado().base, n, s); }
int hora64(sqlite3_vfs *, sqlite3_int64 *t) { return estado().base->xCurrentTimeInt64(estado().base, t); }

} // namespace

void Instala()
{
    static sqlite3_vfs vfs;
    Estado &e = estado();
    const std::lock_guard<std::mutex> l(e.mutex);
    if (e.base)
        return;
    // Looked up before the registration below makes the wrapper the default; afterwards the lookup
    // would return the wrapper, and its calls would recurse.
    e.base = sqlite3_vfs_find(nullptr);
    vfs = {};
    vfs.iVersion = 2;
    vfs.szOsFile = int(sizeof(Archivo)) + e.base->szOsFile;
    vfs.mxPathname = e.base->mxPathname;
    vfs.zName = "corte";
    vfs.xOpen = abre;
    vfs.xDelete = borra;
    vfs.xAccess = accede;
    vfs.xFullPathname = rutaEntera;
    vfs.xDlOpen = abreBiblioteca;
    vfs.xDlError = errorBiblioteca;
    vfs.xDlSym = simbolo;
    vfs.xDlClose = cierraBiblioteca;
    vfs.xRandomness = azar;
    vfs.xSleep = duerme;
    vfs.xCurrentTime = hora;
    vfs.xGetLastError = ultimoError;
    vfs.xCurrentTimeInt64 = hora64;
    // The 1 makes it the default, so connections that name no VFS use it. SQLite keeps the
    // pointer, hence the static vfs.
    sqlite3_vfs_register(&vfs, 1);
}

int Sucesos()
{
    Estado &e = estado();
    const std::lock_guard<std::mutex> l(e.mutex);
    return e.sucesos;
}

// Restarts the count, so suceso is relative to this call. With 0 events are counted without a cut,
// and Sucesos then tells how many cut points a run has.
void Arma(int suceso, Corte corte)
{
    Estado &e = estado();
    const std::lock_guard<std::mutex> l(e.mutex);
    e.sucesos = 0;
    e.corteEn = suceso;
    e.corte = corte;
}

void CortaAhora(Corte corte)
{
    Estado &e = estado();
    // Never unlocked, since corta ends the process; meanwhile other threads can't change the held
    // writes.
    e.mutex.lock();
    corta(e, corte);
}

} // namespace VfsCorte
