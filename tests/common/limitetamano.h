#pragma once

// A write that fails part way, as on a full disk: the work runs in a child
// process whose files may not grow past a number of bytes (RLIMIT_FSIZE,
// with SIGXFSZ ignored, so the write that crosses it fails with EFBIG).

#include <QString>

#include <functional>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs Trabajo in a child under the limit and returns the text it returned;
// "(el hijo no terminó)" when the child died or could not start.
inline QString EnHijoConLimite(rlim_t Bytes, const std::function<QString()> &Trabajo)
{
    int tubo[2];
    if (::pipe(tubo) != 0)
        return QStringLiteral("(el hijo no terminó)");
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::close(tubo[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit lim {Bytes, Bytes};
        ::setrlimit(RLIMIT_FSIZE, &lim);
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
    while (hijo > 0) {
        const ssize_t n = ::read(tubo[0], trozo, sizeof trozo);
        if (n > 0)
            r.append(trozo, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(tubo[0]);
    int estado = 0;
    if (hijo < 0 || ::waitpid(hijo, &estado, 0) != hijo || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        return QStringLiteral("(el hijo no terminó)");
    return QString::fromUtf8(r);
}
