/*
 * Stands in for the C library's file-writing calls: while armed it counts those that touch one
 * folder and makes the chosen one return an error. Each wrapper asks fallaFd or fallaRuta first
 * and otherwise forwards to the next definition of the same name. Arma stores the folder, number
 * and error and raises g_armado last; Desarma lowers it and returns the count. Recorre uses one
 * counting run to choose which calls to fail in the runs after it. To reach started programs, the
 * count lives in a shared mapping and the settings travel in the environment, where
 * armaDesdeEntorno reads them.
 */
#include "fallodisco.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <mutex>
#include <new>
#include <string>
#include <vector>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#ifndef PARVEL_FALLODISCO_PROGRAMAS
#define PARVEL_FALLODISCO_PROGRAMAS ""
#endif

namespace {

// The count and the failure, in memory of this process or, while programs
// started from it are reached, in a mapping shared with them: their calls
// and this process's are counted as one.
struct Cuenta {
    // Atomic because threads, and processes sharing the mapping, may add to it at the same time.
    std::atomic<int> llamadas{0};
    std::atomic<bool> fallado{false};
};
Cuenta g_propia;
// Never null: it points at g_propia unless a shared mapping is in use.
Cuenta *g_cuenta = &g_propia;

// Tested before anything else, so a disarmed call skips both the path lookup and the count.
std::atomic<bool> g_armado{false};
int g_n = 0;
int g_error = 0;
std::mutex g_mutex;
std::string g_carpeta;

// The variable that arms a started program: "n error mapping folder".
constexpr const char *kVariable = "PARVEL_FALLODISCO";
bool g_alcanzaProgramas = false;
std::string g_mapeo;
struct Entorno {
    const char *nombre;
    bool habia;
    std::string valor;
};
// What each variable held before fijaEntorno changed it, oldest first.
std::vector<Entorno> g_entornoAntes;

Cuenta *mapea(const std::string &ruta, bool crea)
{
    // The creator empties the file and sizes it to one Cuenta, since touching a mapped page past
    // the end of a file raises SIGBUS. The other side opens it as it is, which keeps the count
    // already there.
    const int fd = ::open(ruta.c_str(), crea ? O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC : O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    void *m = MAP_FAILED;
    if (!crea || ::ftruncate(fd, sizeof(Cuenta)) == 0)
        m = ::mmap(nullptr, sizeof(Cuenta), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    return m == MAP_FAILED ? nullptr : static_cast<Cuenta *>(m);
}

void fijaEntorno(const char *nombre, const std::string &valor)
{
    const char *antes = std::getenv(nombre);
    g_entornoAntes.push_back({nombre, antes != nullptr, antes ? antes : ""});
    ::setenv(nombre, valor.c_str(), 1);
}

void restauraEntorno()
{
    // Backwards, so that a variable set twice ends with its oldest value.
    for (auto e = g_entornoAntes.rbegin(); e != g_entornoAntes.rend(); ++e) {
        if (e->habia)
            ::setenv(e->nombre, e->valor.c_str(), 1);
        else
            ::unsetenv(e->nombre);
    }
    g_entornoAntes.clear();
}

template <typename F>
F real(const char *nombre)
{
    // RTLD_NEXT finds the definition after this one; the default lookup could return the wrapper
    // itself, which would then call itself without end.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nombre));
}

bool bajo(const char *ruta)
{
    if (!ruta)
        return false;
    std::lock_guard l(g_mutex);
    const size_t n = g_carpeta.size();
    // The character after the prefix must end the name or be a slash: for /tmp/a, both /tmp/a and
    // /tmp/a/x match but /tmp/ab does not. The comparison is of text only, so a relative path or a
    // symbolic link is not resolved.
    return std::strncmp(ruta, g_carpeta.c_str(), n) == 0 && (ruta[n] == '\0' || ruta[n] == '/');
}

bool bajoFd(int fd)
{
    char enlace[64], ruta[PATH_MAX];
    // The kernel's link names the file behind the descriptor. Pipes and sockets give names that
    // are not paths, so they do not match the folder.
    std::snprintf(enlace, sizeof enlace, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(enlace, ruta, sizeof ruta - 1);
    if (n <= 0)
        return false;
    // readlink writes no terminator; the byte held back in its size argument leaves room for this
    // one.
    ruta[n] = '\0';
    return bajo(ruta);
}

// True when this call is the one to fail (errno is then set).
bool falla(bool seCuenta)
{
    if (!seCuenta)
        return false;
    // The increment hands each call its own number, so one call fails and the later ones work
    // again. With g_n = 3, calls 1 and 2 pass, 3 fails and 4 passes; with g_n = 0 none fails,
    // since numbers start at 1.
    const int c = ++g_cuenta->llamadas;
    if (c != g_n)
        return false;
    g_cuenta->fallado = true;
    errno = g_error;
    return true;
}

bool fallaFd(int fd)
{
    return g_armado && falla(bajoFd(fd));
}

bool fallaRuta(const char *ruta)
{
    return g_armado && falla(bajo(ruta));
}

bool escribe(int flags)
{
    // O_RDONLY has no bit set, so a plain read matches nothing here and takes no number.
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

mode_t modo(int flags, va_list &args)
{
    // The caller passes a mode only with these flags, and reading an argument that was not passed
    // is undefined. O_TMPFILE is several bits, one shared with O_DIRECTORY, so all of them must be
    // present.
    return ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) ? mode_t(va_arg(args, int)) : 0;
}

} // namespace

void FalloDisco::Arma(const QString &carpeta, int n, int error)
{
    // Lowered first, so that the open, ftruncate and close made by mapea, which also go through
    // the wrappers, are neither counted nor failed.
    g_armado = false;
    {
        std::lock_guard l(g_mutex);
        g_carpeta = QFile::encodeName(carpeta).toStdString();
        // bajo expects the separator right after the folder's name, so "/tmp/a/" is kept as
        // "/tmp/a".
        while (g_carpeta.size() > 1 && g_carpeta.back() == '/')
            g_carpeta.pop_back();
    }
    g_n = n;
    g_error = error;
    g_cuenta = &g_propia;
    if (g_alcanzaProgramas) {
        if (g_mapeo.empty())
            g_mapeo = "/dev/shm/parvel-fallodisco-" + std::to_string(::getpid());
        // When the mapping cannot be made, g_cuenta stays at g_propia and only this process is
        // counted.
        if (Cuenta *compartida = mapea(g_mapeo, true)) {
            new (compartida) Cuenta;
            g_cuenta = compartida;
            // The folder goes last because it may hold spaces, as in "3 28
            // /dev/shm/parvel-fallodisco-1234 /tmp/a b"; the reader takes the rest of the line for
            // it.
            fijaEntorno(kVariable, std::to_string(n) + ' ' + std::to_string(error) + ' ' + g_mapeo + ' ' + g_carpeta);
            const char *precarga = std::getenv("LD_PRELOAD");
            fijaEntorno("LD_PRELOAD", std::string(PARVEL_FALLODISCO_PROGRAMAS)
                                          + (precarga && *precarga ? std::string(":") + precarga : std::string()));
            // A program built with the address checker lets the layer stand first.
            const char *asan = std::getenv("ASAN_OPTIONS");
            fijaEntorno("ASAN_OPTIONS", (asan && *asan ? std::string(asan) + ':' : std::string())
                                            + "verify_asan_link_order=0");
        }
    }
    // g_propia may still hold the last run's result, which Desarma leaves there.
    g_cuenta->llamadas = 0;
    g_cuenta->fallado = false;
    g_armado = true;
}

int FalloDisco::Desarma()
{
    g_armado = false;
    restauraEntorno();
    const int r = g_cuenta->llamadas;
    if (g_cuenta != &g_propia) {
        // Copied before the mapping goes away, so that Fallado still answers after Desarma.
        g_propia.llamadas = r;
        g_propia.fallado = bool(g_cuenta->fallado);
        ::munmap(g_cuenta, sizeof(Cuenta));
        ::unlink(g_mapeo.c_str());
        g_cuenta = &g_propia;
    }
    return r;
}

void FalloDisco::AlcanzaProgramas(bool si)
{
    // Read by Arma, so a change takes effect at the next arming.
    g_alcanzaProgramas = si;
}

int FalloDisco::Recorre(const QString &carpeta, const std::function<void()> &Prepara,
                        const std::function<void()> &Escribe, const std::function<void(int n, int error)> &Comprueba,
                        int maximo)
{
    Prepara();
    Arma(carpeta, 0, 0);
    Escribe();
    const int total = Desarma();
    const int veces = total <= maximo ? total : maximo;
    for (int i = 0; i < veces; ++i) {
        // A short write has every call failed in turn; a longer one has maximo different calls,
        // spread from the first. With total 50 and maximo 20, i = 0 gives 1, i = 1 gives 1 + 50 /
        // 20 = 3 and i = 19 gives 1 + 950 / 20 = 48. The product is taken in long long so that it
        // does not overflow an int.
        const int n = total <= maximo ? i + 1 : 1 + int((static_cast<long long>(i) * total) / veces);
        for (const int error : {ENOSPC, EIO}) {
            // Rebuilt for each error, because the run before may have left the files half written.
            Prepara();
            Arma(carpeta, n, error);
            Escribe();
            // Disarmed before the check, so that files the check opens or writes under the folder
            // are not counted or failed.
            Desarma();
            Comprueba(n, error);
        }
    }
    return total;
}

bool FalloDisco::Fallado()
{
    return g_cuenta->fallado;
}

#ifdef PARVEL_FALLODISCO_EN_PROGRAMA
// Loaded into a program started by a test that armed the layer: armed as
// the test's process is, counting in the mapping it shares.
__attribute__((constructor)) static void armaDesdeEntorno()
{
    const char *v = std::getenv(kVariable);
    if (!v)
        return;
    int n = 0, error = 0;
    char mapeo[PATH_MAX], carpeta[PATH_MAX];
    // The widths leave room for the terminator in buffers of 4096 bytes. %s stops at a space, so
    // the mapping's path cannot hold one, while the last field runs to the end of the line.
    if (std::sscanf(v, "%d %d %4095s %4095[^\n]", &n, &error, mapeo, carpeta) != 4)
        return;
    // Opened without creating: truncating the file would wipe the count shared with the test's
    // process.
    Cuenta *compartida = mapea(mapeo, false);
    if (!compartida)
        return;
    g_cuenta = compartida;
    g_carpeta = carpeta;
    g_n = n;
    g_error = error;
    g_armado = true;
}
#endif

extern "C" {

int open(const char *ruta, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t m = modo(flags, args);
    va_end(args);
    if (escribe(flags) && fallaRuta(ruta))
        return -1;
    static const auto real_ = real<int (*)(const char *, int, ...)>("open");
    return real_(ruta, flags, m);
}

// The same call as open on a 64-bit system.
int open64(const char *ruta, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t m = modo(flags, args);
    va_end(args);
    // Counting is left to open; asking here as well would spend two numbers on one call.
    return open(ruta, flags, m);
}

int openat(int dir, const char *ruta, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t m = modo(flags, args);
    va_end(args);
    // A relative name depends on dir, which is not looked up, so only absolute paths are counted.
    if (escribe(flags) && ruta[0] == '/' && fallaRuta(ruta))
        return -1;
    static const auto real_ = real<int (*)(int, const char *, int, ...)>("openat");
    return real_(dir, ruta, flags, m);
}

int openat64(int dir, const char *ruta, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t m = modo(flags, args);
    va_end(args);
    return openat(dir, ruta, flags, m);
}

int mkstemp(char *plantilla)
{
    // The name still ends in its placeholder letters, which does not matter: only the folder part
    // is compared.
    if (fallaRuta(plantilla))
        return -1;
    static const auto real_ = real<int (*)(char *)>("mkstemp");
    return real_(plantilla);
}

int mkostemp(char *plantilla, int flags)
{
    if (fallaRuta(plantilla))
        return -1;
    static const auto real_ = real<int (*)(char *, int)>("mkostemp");
    return real_(plantilla, flags);
}

ssize_t write(int fd, const void *datos, size_t n)
{
    // The failure comes before the library is called, so none of the bytes reach the file.
    if (fallaFd(fd))
        return -1;
    static const auto real_ = real<ssize_t (*)(int, const void *, size_t)>("write");
    return real_(fd, datos, n);
}

ssize_t pwrite(int fd, const void *datos, size_t n, off_t pos)
{
    if (fallaFd(fd))
        return -1;
    static const auto real_ = real<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite");
    return real_(fd, datos, n, pos);
}

ssize_t pwrite64(int fd, const void *datos, size_t n, off64_t pos)
{
    if (fallaFd(fd))
        return -1;
    static const auto real_ = real<ssize_t (*)(int, const void *, size_t, off64_t)>("pwrite64");
    return real_(fd, datos, n, pos);
}

ssize_t writev(int fd, const struct iovec *v, int n)
{
    if (fallaFd(fd))
        return -1;
    static const auto real_ = real<ssize_t (*)(int, const struct iovec *, int)>("writev");
    return real_(fd, v, n);
}

int fsync(int fd)
{
    if (fallaFd(fd))
        return -1;
    static const auto real_ = real<int (*)(int)>("fsync");
    return real_(fd);
}

int fdatasync(int fd)
{
    if (fallaFd(fd))
        return -1;
    static const auto real_ = real<int (*)(int)>("fdatasync");
    return real_(fd);
}

int ftruncate(int fd, off_t n)
{
    if (fallaFd(fd))
        return -1;
    static const auto real_ = real<int (*)(int, off_t)>("ftruncate");
    return real_(fd, n);
}

int ftruncate64(int fd, off64_t n)
{
    if (fallaFd(fd))
        return -1;
    static const auto real_ = real<int (*)(int, off64_t)>("ftruncate64");
    return real_(fd, n);
}

// A close that fails has closed the descriptor all the same, as on Linux.
int close(int fd)
{
    // Asked before closing, since afterwards the descriptor has no link left to read.
    const bool f = fallaFd(fd);
    static const auto real_ = real<int (*)(int)>("close");
    const int r = real_(fd);
    if (f) {
        // Set again because the real close may have changed errno since falla set it.
        errno = g_error;
        return -1;
    }
    return r;
}

int rename(const char *de, const char *a)
{
    // Both names go into one falla call, so a rename within the folder takes one number, and a
    // move into or out of it counts too.
    if (g_armado && falla(bajo(de) || bajo(a)))
        return -1;
    static const auto real_ = real<int (*)(const char *, const char *)>("rename");
    return real_(de, a);
}

int renameat(int dirDe, const char *de, int dirA, const char *a)
{
    // Relative names count as outside the folder, since the directory descriptors are not
    // resolved.
    if (g_armado && falla((de && de[0] == '/' && bajo(de)) || (a && a[0] == '/' && bajo(a))))
        return -1;
    static const auto real_ = real<int (*)(int, const char *, int, const char *)>("renameat");
    return real_(dirDe, de, dirA, a);
}

int renameat2(int dirDe, const char *de, int dirA, const char *a, unsigned flags)
{
    if (g_armado && falla((de && de[0] == '/' && bajo(de)) || (a && a[0] == '/' && bajo(a))))
        return -1;
    static const auto real_ = real<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    return real_(dirDe, de, dirA, a, flags);
}

size_t fwrite(const void *datos, size_t tam, size_t n, FILE *f)
{
    // The C library flushes its streams by internal calls that do not pass through the write
    // above, so stream functions are counted on their own.
    if (fallaFd(::fileno(f)))
        return 0;
    static const auto real_ = real<size_t (*)(const void *, size_t, size_t, FILE *)>("fwrite");
    return real_(datos, tam, n, f);
}

int fflush(FILE *f)
{
    // A null stream means flushing every open one, with no single descriptor to judge, so it goes
    // through uncounted.
    if (f && fallaFd(::fileno(f)))
        return EOF;
    static const auto real_ = real<int (*)(FILE *)>("fflush");
    return real_(f);
}

int fclose(FILE *f)
{
    // Asked first because f may not be used once fclose has run; the stream is closed even when a
    // failure is reported.
    const bool fallo = f && fallaFd(::fileno(f));
    static const auto real_ = real<int (*)(FILE *)>("fclose");
    const int r = real_(f);
    if (fallo) {
        errno = g_error;
        return EOF;
    }
    return r;
}

} // extern "C"
