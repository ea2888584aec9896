#pragma once

// A write that fails part way, as on a full disk: the work runs in a child
// process whose files may not grow past a number of bytes (RLIMIT_FSIZE,
// with SIGXFSZ ignored, so the write that crosses it fails with EFBIG).
// And work that must not hang: a child with a deadline.

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <functional>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs Trabajo in a child process, after Prepara there, and returns the
// text it returned; "(el hijo no terminó)" when the child died or could not
// start, "(colgado)" when it had not ended after PlazoMs (0: no deadline;
// it is then killed).
inline QString EnHijo(const std::function<void()> &Prepara, int PlazoMs, const std::function<QString()> &Trabajo)
{
    int tubo[2];
    if (::pipe(tubo) != 0)
        return QStringLiteral("(el hijo no terminó)");
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::close(tubo[0]);
        Prepara();
        const QByteArray r = Trabajo().toUtf8();
        for (qsizetype hecho = 0; hecho < r.size();) {
            const ssize_t n = ::write(tubo[1], r.constData() + hecho, size_t(r.size() - hecho));
            if (n <= 0)
                break;
            hecho += n;
        }
        ::_exit(0);
    }
    ::close(tubo[1]);
    QByteArray r;
    char trozo[4096];
    QElapsedTimer reloj;
    reloj.start();
    bool colgado = false;
    while (hijo > 0) {
        struct pollfd p {tubo[0], POLLIN, 0};
        const int espera = PlazoMs > 0 ? int(std::max<qint64>(0, PlazoMs - reloj.elapsed())) : -1;
        const int listo = ::poll(&p, 1, espera);
        if (listo == 0) {
            colgado = true;
            ::kill(hijo, SIGKILL);
            break;
        }
        if (listo < 0 && errno == EINTR)
            continue;
        const ssize_t n = listo > 0 ? ::read(tubo[0], trozo, sizeof trozo) : -1;
        if (n > 0)
            r.append(trozo, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(tubo[0]);
    int estado = 0;
    const bool terminado = hijo > 0 && ::waitpid(hijo, &estado, 0) == hijo && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    if (colgado)
        return QStringLiteral("(colgado)");
    return terminado ? QString::fromUtf8(r) : QStringLiteral("(el hijo no terminó)");
}

// Runs Trabajo in a child under the limit and returns the text it returned;
// "(el hijo no terminó)" when the child died or could not start.
inline QString EnHijoConLimite(rlim_t Bytes, const std::function<QString()> &Trabajo)
{
    return EnHijo(
        [Bytes] {
            std::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit lim {Bytes, Bytes};
            ::setrlimit(RLIMIT_FSIZE, &lim);
        },
        0, Trabajo);
}
