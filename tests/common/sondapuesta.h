#pragma once

// A file-system probe put in place for a test, the real one back after it:
// every folder answers with the type given, and takes locks or not.

#include "platform/sistemaarchivos.h"

#include <QByteArray>
#include <QFile>

constexpr quint64 kSondaExt4 = 0xEF53;
constexpr quint64 kSondaNfs = 0x6969;

class SondaPuesta
{
public:
    explicit SondaPuesta(quint64 magia, const QByteArray &nombre = {}, bool bloquea = true, bool leido = true)
    {
        SistemaArchivos::Tipo t;
        t.leido = leido;
        t.magia = magia;
        t.nombre = nombre;
        m_antes = SistemaArchivos::FijaSonda(
            {[t](const QString &) { return t; }, [bloquea](const QString &) { return bloquea; }});
    }
    ~SondaPuesta() { SistemaArchivos::FijaSonda(m_antes); }
    SondaPuesta(const SondaPuesta &) = delete;
    SondaPuesta &operator=(const SondaPuesta &) = delete;

private:
    SistemaArchivos::Sonda m_antes;
};

// The mode byte of a file's header: 1 rollback journal, 2 log. Not while
// a connection of this process holds the file: closing this descriptor
// would drop the process's locks on it.
inline int ModoCabecera(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(18))
        return -1;
    const QByteArray b = f.read(1);
    return b.isEmpty() ? -1 : b.at(0);
}
