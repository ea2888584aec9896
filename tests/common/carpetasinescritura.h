#pragma once

// A folder where nothing may be written: its permissions for a plain user;
// for the superuser, whom permissions do not stop, a read-only file system
// mounted on it. The reason the program gives for it follows.

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

class CarpetaSinEscritura
{
public:
    explicit CarpetaSinEscritura(const QString &carpeta) : m_carpeta(carpeta)
    {
        QDir().mkpath(carpeta);
        const QByteArray n = QFile::encodeName(carpeta);
        m_hecha = ::geteuid() != 0 ? ::chmod(n.constData(), 0555) == 0
                                   : ::mount("parvel", n.constData(), "tmpfs", MS_RDONLY, "size=64k") == 0;
    }
    ~CarpetaSinEscritura()
    {
        const QByteArray n = QFile::encodeName(m_carpeta);
        if (m_hecha && ::geteuid() != 0)
            ::chmod(n.constData(), 0755);
        else if (m_hecha)
            ::umount(n.constData());
    }
    CarpetaSinEscritura(const CarpetaSinEscritura &) = delete;
    CarpetaSinEscritura &operator=(const CarpetaSinEscritura &) = delete;

    // False when no such folder can be made here.
    bool Hecha() const { return m_hecha; }
    // Why a file cannot be written in it, as the program says it.
    QString Motivo() const
    {
        const QString c = QDir::toNativeSeparators(m_carpeta);
        return ::geteuid() != 0 ? QStringLiteral("no tiene permiso para escribir en la carpeta '%1'").arg(c)
                                : QStringLiteral("la carpeta '%1' es de solo lectura").arg(c);
    }

private:
    QString m_carpeta;
    bool m_hecha = false;
};
