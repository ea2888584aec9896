/*
 * Converts a Jet database by running a helper process over it and following the lines it prints.
 * Convierte checks the header through Detecta, refuses an occupied destination, starts what
 * Programa names and reads progress, error and end marks until the process stops. The helper
 * writes into a temporary folder, and only a normal exit with code 0 together with a FIN line
 * leads to the rename that puts the result at its destination. The helper path and the silence
 * limit are settings of the whole process, read anew by each conversion.
 */
#include "conversionjet.h"

#include "motivoescritura.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>

namespace {

// A static inside the function is built on first use, whatever the order in which other statics
// start. The reference lets FijaPrograma write what Programa reads.
QString &programaFijado()
{
    static QString ruta;
    return ruta;
}

// Zero stands for no limit set: Convierte then takes kLimitePorDefecto, as it does for a negative
// number.
int &limiteSilencio()
{
    static int ms = 0;
    return ms;
}

// A damaged file that sets the reader going round answers within seconds:
// a sound reader reports every table it reads and every 256 rows.
constexpr int kLimitePorDefecto = 10000;

QString textoDanado(const QString &ruta)
{
    return QStringLiteral("No se puede leer la base de datos '%1': el archivo está dañado, incompleto o no es una "
                          "base de datos de Access válida. No se ha convertido.")
        .arg(QDir::toNativeSeparators(ruta));
}

} // namespace

ConversionJet::Version ConversionJet::Detecta(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return Version::Ninguna;
    // 0x15 is 21 bytes: 4 of signature, 16 of name with its closing zero, and the version byte at
    // offset 0x14. A shorter file gives a shorter read and counts as no Jet file.
    const QByteArray c = f.read(0x15);
    // The lengths are spelled out because both literals hold zero bytes, where a QByteArray made
    // from the bare pointer would stop.
    if (c.size() < 0x15 || c.left(4) != QByteArray("\x00\x01\x00\x00", 4)
        || c.mid(4, 16) != QByteArray("Standard Jet DB\0", 16))
        return Version::Ninguna;
    switch (c.at(0x14)) {
    case 0:
        return Version::Jet3;
    case 1:
        return Version::Jet4;
    default:
        return Version::Ninguna;
    }
}

QString ConversionJet::Descripcion(Version v)
{
    switch (v) {
    case Version::Jet3:
        return QStringLiteral("Jet 3 (Access 97)");
    case Version::Jet4:
        return QStringLiteral("Jet 4 (Access 2000-2003)");
    case Version::Ninguna:
        break;
    }
    return {};
}

QString ConversionJet::RutaConvertida(const QString &rutaJet, const QString &carpeta)
{
    const QFileInfo fi(rutaJet);
    const QDir dir(carpeta.isEmpty() ? fi.absolutePath() : carpeta);
    // For "datos.2001.mdb" the suffix is "mdb" and the base name "datos.2001", giving "datos.2001
    // (convertida).mdb". A name without a suffix gets no trailing dot.
    const QString sufijo = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    for (int n = 1;; ++n) {
        const QString marca = n == 1 ? QStringLiteral(" (convertida)") : QStringLiteral(" (convertida %1)").arg(n);
        const QString ruta = dir.filePath(fi.completeBaseName() + marca + sufijo);
        // exists() follows links, so a link to a missing target would look free without the second
        // test. The path is not reserved: if something takes it before Convierte runs, Convierte
        // refuses it.
        if (!QFileInfo::exists(ruta) && !QFileInfo(ruta).isSymLink())
            return ruta;
    }
}

QString ConversionJet::Programa()
{
    if (!programaFijado().isEmpty())
        return programaFijado();
    // applicationDirPath() needs an application object; without one the search goes straight to
    // the path fixed at build time.
    if (QCoreApplication::instance()) {
        const QString junto = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("parvel-jet"));
        if (QFileInfo(junto).isExecutable())
            return junto;
    }
    return QStringLiteral(PARVEL_LECTOR_JET);
}

void ConversionJet::FijaPrograma(const QString &ruta)
{
    programaFijado() = ruta;
}

void ConversionJet::FijaLimiteSilencio(int ms)
{
    limiteSilencio() = ms;
}

ConversionJet::Resultado ConversionJet::Convierte(const QString &origen, const QString &destino, const Avance &avance,
                                                  QString &error)
{
    if (Detecta(origen) == Version::Ninguna) {
        error = QStringLiteral("El archivo '%1' no es una base de datos de Access (Jet 3 o Jet 4).")
                    .arg(QDir::toNativeSeparators(origen));
        return Resultado::Rechazada;
    }
    const QFileInfo fd(destino);
    if (fd.exists() || fd.isSymLink()) {
        error = QStringLiteral("Ya existe el archivo '%1': no se escribe sobre él.").arg(QDir::toNativeSeparators(destino));
        return Resultado::Rechazada;
    }
    // The helper writes inside a hidden folder beside the destination, so
    // the finished file moves into place by a rename and whatever a failed
    // reading left goes with the folder.
    QTemporaryDir temporal(QDir(fd.absolutePath()).filePath(QStringLiteral(".parvel-conversion-XXXXXX")));
    if (!temporal.isValid()) {
        error = QStringLiteral("No se puede escribir en la carpeta '%1'.").arg(QDir::toNativeSeparators(fd.absolutePath()));
        return Resultado::Rechazada;
    }
    const QString parcial = temporal.filePath(QStringLiteral("conversion.mdb"));

    // Declared after temporal and so destroyed before it: the process is gone by the time its
    // folder is removed.
    QProcess lector;
    lector.setProgram(Programa());
    lector.setArguments({QFileInfo(origen).absoluteFilePath(), parcial});
    lector.setStandardErrorFile(QProcess::nullDevice());
    lector.setStandardInputFile(QProcess::nullDevice());
    lector.start(QIODevice::ReadOnly);
    if (!lector.waitForStarted()) {
        error = QStringLiteral("No se encuentra el programa que lee las bases de datos de Access ('%1').")
                    .arg(QDir::toNativeSeparators(lector.program()));
        return Resultado::Rechazada;
    }

    const int limite = limiteSilencio() > 0 ? limiteSilencio() : kLimitePorDefecto;
    qint64 hecho = 0, total = 0;
    bool fin = false;
    QString errorLector;
    QElapsedTimer silencio;
    silencio.start();
    // Takes whole lines only; one received in part waits in the buffer for its end. Any line
    // restarts the silence clock, even one with no known prefix. The three prefixes are six
    // characters long, hence mid(6): "HECHO 256" sets hecho to 256.
    auto leeLineas = [&] {
        while (lector.canReadLine()) {
            const QString linea = QString::fromUtf8(lector.readLine()).trimmed();
            silencio.restart();
            if (linea.startsWith(QLatin1String("TOTAL ")))
                total = linea.mid(6).toLongLong();
            else if (linea.startsWith(QLatin1String("HECHO ")))
                hecho = linea.mid(6).toLongLong();
            else if (linea == QLatin1String("FIN"))
                fin = true;
            else if (linea.startsWith(QLatin1String("ERROR ")))
                errorLector = linea.mid(6);
        }
    };
    // Waits without limit after the kill, so the helper can no longer write when the temporary
    // folder goes.
    auto detiene = [&] {
        lector.kill();
        lector.waitForFinished(-1);
    };
    while (lector.state() != QProcess::NotRunning) {
        // The short wait keeps avance called, and a cancellation noticed, even while the helper
        // prints nothing. It also lets QProcess learn that the process has ended.
        lector.waitForReadyRead(50);
        leeLineas();
        if (avance && !avance(hecho, total)) {
            detiene();
            error = QStringLiteral("Conversión cancelada: no se ha creado ninguna base de datos.");
            return Resultado::Cancelada;
        }
        // A helper that has already ended is judged by its exit below, not by the clock.
        if (silencio.elapsed() > limite && lector.state() != QProcess::NotRunning) {
            detiene();
            error = QStringLiteral("La lectura de la base de datos '%1' no responde: el archivo puede estar dañado. "
                                   "No se ha convertido.")
                        .arg(QDir::toNativeSeparators(origen));
            return Resultado::Rechazada;
        }
    }
    lector.waitForFinished(-1);
    // The last lines, FIN among them, may still be in the buffer when the loop sees the process
    // stopped.
    leeLineas();
    // Exit code 0 is not enough without FIN. The helper's own ERROR text is preferred to the
    // general message, which serves for a crash that explained nothing.
    if (lector.exitStatus() != QProcess::NormalExit || lector.exitCode() != 0 || !fin) {
        error = errorLector.isEmpty() ? textoDanado(origen) : errorLector;
        return Resultado::Rechazada;
    }
    // A rename never replaces a file that appeared meanwhile.
    errno = 0;
    if (!QFile::rename(parcial, destino)) {
        // Saved at once, since the calls that build the message may change errno. The reason is
        // added only when errno was set and destino is still absent.
        const int fallo = errno;
        error = QStringLiteral("No se puede crear el archivo '%1'").arg(QDir::toNativeSeparators(destino))
            + (fallo && !QFileInfo::exists(destino) ? QStringLiteral(": ") + MotivoError(fallo, fd.absolutePath())
                                                    : QString())
            + QLatin1Char('.');
        return Resultado::Rechazada;
    }
    return Resultado::Hecha;
}
