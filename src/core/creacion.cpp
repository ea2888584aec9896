/*
 * Makes a new parcel database for a crop by copying the example file of the program folder, and
 * tells the user's databases from the system one. CreaBDCultivo settles the path with the user and
 * ends in CopiaArchivoBD, which has CopiaBytes fill a temporary file and then renames it over the
 * destination. That rename replaces whatever is there, so the refusal of an existing file lies
 * with CreaBDCultivo, not with the copy.
 */
#include "creacion.h"

#include "archivos.h"
#include "cultivoactual.h"
#include "estadoinicio.h"

#include "platform/bdatos.h"
#include "platform/carpetaprograma.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace {

// Backslashes are turned first because cleanPath takes them for separators only on Windows. An
// empty path stays empty, which CopiaArchivoBD relies on to refuse it.
QString normal(const QString &ruta)
{
    return QDir::cleanPath(QString(ruta).replace(u'\\', u'/'));
}

} // namespace

int CopiaBytes(const QString &origen, const QString &destino)
{
    QFile de(origen), a(destino);
    if (!de.open(QIODevice::ReadOnly))
        return EIO;
    // NewOnly makes the open fail when the file exists, so a caller has to remove any leftover
    // beforehand.
    if (!a.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return errno ? errno : EIO;
    QByteArray bloque;
    while (!de.atEnd()) {
        bloque = de.read(1 << 20);
        // Cleared after the read, so that a number found after a short write comes from that write
        // and not from an older call.
        errno = 0;
        if (bloque.isEmpty() && de.error() != QFileDevice::NoError)
            return EIO;
        if (a.write(bloque) != bloque.size())
            return errno ? errno : EIO;
    }
    errno = 0;
    // QFile buffers its writes, so a full disk may show only here, after each write seemed to
    // succeed.
    if (!a.flush())
        return errno ? errno : EIO;
    a.close();
    return a.error() == QFileDevice::NoError ? 0 : (errno ? errno : EIO);
}

bool CopiaArchivoBD(const QString &Origen, const QString &Destino, int *Error)
{
    int sinError = 0;
    int &error = Error ? *Error : sinError;
    error = 0;
    const QString origen = normal(Origen);
    const QString destino = normal(Destino);
    if (!QFileInfo(origen).isFile() || destino.isEmpty())
        return false;
    const QFileDevice::Permissions escribible = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The owner bits are added to those already set; none is taken away.
    QFile::setPermissions(origen, QFile::permissions(origen) | escribible);
    // A file the engine left with its log beside it is only whole once the
    // log is back in it: opening and closing it does that.
    if (QFileInfo::exists(origen + QStringLiteral("-wal")) || QFileInfo::exists(origen + QStringLiteral("-journal"))) {
        BDatos bd;
        if (bd.AbrirGrupo(origen, false) != 1)
            return false;
        bd.Cerrar();
    }
    // In the destination's own folder, since a rename cannot cross file systems. A leftover of an
    // interrupted copy is removed first, or CopiaBytes would refuse to open it.
    const QString temporal = destino + QStringLiteral(".parvel-copia");
    QFile::remove(temporal);
    error = CopiaBytes(origen, temporal);
    if (error != 0) {
        QFile::remove(temporal);
        return false;
    }
    QFile::setPermissions(temporal, QFile::permissions(origen) | escribible);
    // Over the file that was there, in one step.
    if (std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(destino).constData()) != 0) {
        // Read before the remove below, which may change errno.
        error = errno;
        QFile::remove(temporal);
        return false;
    }
    return true;
}

QString CreaBDCultivo(QWidget *padre, short cultivo)
{
    const QString titulo = QStringLiteral("nueva Base de Datos de ") + TituloCultivoN(cultivo);
    if (Mensajes::MsgBox(QStringLiteral("Pulse SI para crear una ") + titulo
                             + QStringLiteral("\ro NO para localizar una base de datos existente "),
                         Mensajes::vbYesNo | Mensajes::vbQuestion)
        != Mensajes::vbYes)
        return QStringLiteral("~BUSCAR");

    // Crop 0 ("Algodon") gives "PVLAlgod.MDB" and, further down, the example "PVLAlgod.ejp"; a
    // shorter key is used whole, as in "PVLAjo.MDB".
    const QString nombre = QStringLiteral("PVL") + ClaveCultivoN(cultivo).left(5) + QStringLiteral(".MDB");
    const QString ruta = DialogoArchivo::Guardar(padre, QStringLiteral("Crear ") + titulo, Globales::CarpetaBD,
                                                 QStringLiteral("Bases de datos (*.mdb)|*.mdb|Todos (*.*)|*.*"),
                                                 nombre);
    if (ruta.isEmpty())
        return QString();
    if (QFileInfo::exists(normal(ruta))) {
        Mensajes::MsgBox(QStringLiteral("ya existe una base de datos con ese nombre, debe elegir otro"),
                         Mensajes::vbExclamation);
        return QStringLiteral("-1");
    }
    const QString ejemplo = nombre.left(nombre.size() - 3) + QStringLiteral("ejp");
    const QString rutaEjemplo = CarpetaPrograma::Archivo(ejemplo);
    if (rutaEjemplo.isEmpty() || !QFileInfo(rutaEjemplo).isFile()) {
        Mensajes::MsgBox(QStringLiteral("Falta fichero ejemplo: \r") + CarpetaPrograma::Ruta() + QLatin1Char('/') + ejemplo,
                         Mensajes::vbCritical);
        return QString();
    }
    return CopiaArchivoBD(rutaEjemplo, ruta) ? ruta : QString();
}

bool EsBDUsuario(const QString &Ruta)
{
    QString fichero, carpeta;
    if (SeparaRuta(Ruta, fichero, carpeta) == 0)
        return false;
    const QString sistema = Globales::RaizBDSistema + QStringLiteral("4.MDB");
    const QString carpetaPrograma = normal(CarpetaPrograma::Ruta());
    const bool mismoNombre = fichero.compare(sistema, Qt::CaseInsensitive) == 0;
    bool mismaCarpeta = normal(carpeta).compare(carpetaPrograma, Qt::CaseInsensitive) == 0;
    // The same folder reached by another way (a link, "..").
    const QString real = QFileInfo(normal(carpeta)).canonicalFilePath();
    // canonicalFilePath gives "" for a folder that does not exist; without the test for it, two
    // missing folders would count as the same one.
    if (!real.isEmpty() && real.compare(QFileInfo(carpetaPrograma).canonicalFilePath(), Qt::CaseInsensitive) == 0)
        mismaCarpeta = true;
    return !(mismoNombre && mismaCarpeta);
}
