#include "origenimportacion.h"

#include "core/lecturajet.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {

bool copiaEscribible(const QString &origen, const QString &destino)
{
    QFile::remove(destino);
    if (!QFile::copy(origen, destino))
        return false;
    QFile f(destino);
    return f.setPermissions(f.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The largest a parcel database can be: the 2 GB of the Jet files it
// comes from.
constexpr qint64 kMaxBytesOrigen = qint64(2) * 1024 * 1024 * 1024;

// Why the file at fuente, chosen as Ruta, cannot be a database to import
// from; "" when it can. Told before anything is copied.
QString rechazoOrigen(const QString &fuente, const QString &Ruta)
{
    QFile f(fuente);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("No se puede leer el fichero ") + Ruta;
    if (f.size() > kMaxBytesOrigen)
        return QStringLiteral("El fichero '%1' es mayor de lo que puede ser una base de datos de parcelas (2 GB).")
            .arg(QDir::toNativeSeparators(Ruta));
    if (f.read(16) != QByteArrayView("SQLite format 3\0", 16))
        return QStringLiteral("Formato de base de datos no reconocido '%1'.").arg(QDir::toNativeSeparators(Ruta));
    f.close();
    // Read as it is, without writing to it or beside it, so that a damaged
    // file is told by the name the user knows, not the hidden copy's.
    BDatos prueba;
    if (prueba.AbrirLectura(fuente, false) != 1)
        return TextoBDDanada(Ruta);
    const bool danada = prueba.Danada();
    Tolera([&prueba] { prueba.Cerrar(); });
    return danada ? TextoBDDanada(Ruta) : QString();
}

} // namespace

bool PreparaCopiaOrigen(const QString &Ruta, const QString &Copia)
{
    if (!QFileInfo(Ruta).isFile() || !copiaEscribible(Ruta, Copia))
        return false;
    // What a program that did not close the file left in its log belongs to
    // the database: the copy takes it up when it opens.
    const QString registro = Ruta + QStringLiteral("-wal");
    if (QFileInfo(registro).isFile())
        return copiaEscribible(registro, Copia + QStringLiteral("-wal"));
    return true;
}

OrigenImportacion::OrigenImportacion() = default;

OrigenImportacion::~OrigenImportacion()
{
    Cierra();
}

short OrigenImportacion::Abre(const QString &Ruta)
{
    Cierra();
    // A Jet file is read into a database of the program's own first; a
    // declined or refused conversion has said why.
    LecturaJet lectura(LecturaJet::Temporal);
    const QString fuente = lectura.Prepara(Ruta);
    if (fuente.isEmpty())
        return 0;
    if (const QString rechazo = rechazoOrigen(fuente, Ruta); !rechazo.isEmpty()) {
        Mensajes::MsgBox(rechazo, Mensajes::vbOKOnly);
        return 0;
    }
    m_carpeta = std::make_unique<QTemporaryDir>();
    const QString copia = m_carpeta->isValid() ? QDir(m_carpeta->path()).filePath(QFileInfo(Ruta).fileName()) : QString();
    if (copia.isEmpty() || !PreparaCopiaOrigen(fuente, copia)) {
        m_carpeta.reset();
        Mensajes::MsgBox(QStringLiteral("No se puede leer el fichero ") + Ruta, Mensajes::vbOKOnly);
        return 0;
    }
    if (m_bd.AbrirCopia(copia, Ruta) != 1) {
        m_carpeta.reset();
        return 0;
    }
    m_ruta = Ruta;
    return 1;
}

void OrigenImportacion::Cierra()
{
    if (m_bd.EstaAbierta())
        Tolera([this] { m_bd.Cerrar(); });
    m_carpeta.reset();
    m_ruta.clear();
}
