/*
 * Gives each test its own folder for files and settings and puts the process-wide state back
 * afterwards. SetUp points the settings at a folder inside the fixture's temporary one and empties
 * the scripts. A test may then copy the built program folder there, which also makes the copy the
 * current program folder. TearDown reinstalls two of the scripts and takes both folders from the
 * two extern globals, so those must be set before a test ends.
 */
#include "entornoprueba.h"

#include "bdprueba_comun.h"

#include "platform/ajustes.h"
#include "platform/carpetaprograma.h"
#include "platform/dialogoarchivo.h"
#include "platform/correo.h"
#include "platform/escritorio.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

extern QString g_carpetaProgramaPrueba;
extern QString g_carpetaAjustesPrueba;

QString CarpetaProgramaConstruida()
{
    return qEnvironmentVariable("PARVEL_SHARE_DIR");
}

bool CopiaCarpetaPrograma(const QString &destino, const QStringList &archivos)
{
    const QString origen = CarpetaProgramaConstruida();
    bool ok = !origen.isEmpty() && QDir().mkpath(destino);
    QStringList lista = archivos;
    // An empty list asks for the whole tree, listed here by paths relative to origen so that the
    // loop below can join them to either root.
    if (ok && lista.isEmpty()) {
        // The log and index files of a database another test process has
        // open come and go: they are no part of the folder.
        static const QRegularExpression lateral(QStringLiteral("-(wal|shm|journal)$"));
        QDirIterator it(origen, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString rel = QDir(origen).relativeFilePath(it.next());
            if (!lateral.match(rel).hasMatch())
                lista.append(rel);
        }
    }
    for (const QString &rel : lista) {
        const QString copia = QDir(destino).filePath(rel);
        // A listed name may hold subfolders, which must exist before the file is copied.
        QDir().mkpath(QFileInfo(copia).absolutePath());
        if (!CopiaEscribible(QDir(origen).filePath(rel), copia))
            ok = false;
    }
    // Set even when a copy failed, so the caller has to look at the result.
    CarpetaPrograma::Fija(destino);
    return ok;
}

void LimpiaMensajes()
{
    Mensajes::LimpiaGuion();
    DialogoArchivo::LimpiaGuion();
    Escritorio::LimpiaAbiertos();
    Correo::LimpiaGuion();
}

void EntornoPrueba::SetUp()
{
    ASSERT_TRUE(m_tmp.isValid());
    const QString ajustes = Ruta(QStringLiteral("ajustes"));
    QDir().mkpath(ajustes);
    Ajustes::FijaCarpeta(ajustes);
    LimpiaMensajes();
}

void EntornoPrueba::TearDown()
{
    // A test that took a script away gets it back.
    Mensajes::InstalaGuion();
    DialogoArchivo::InstalaGuion();
    LimpiaMensajes();
    CarpetaPrograma::Fija(g_carpetaProgramaPrueba);
    Ajustes::FijaCarpeta(g_carpetaAjustesPrueba);
}

QString EntornoPrueba::Ruta(const QString &nombre) const
{
    return m_tmp.filePath(nombre);
}

QString EntornoPrueba::CopiaCarpetaPrograma(const QStringList &archivos)
{
    const QString destino = Ruta(QStringLiteral("programa"));
    // The :: picks the free function; the bare name would find this method.
    EXPECT_TRUE(::CopiaCarpetaPrograma(destino, archivos)) << "copia de " << qPrintable(CarpetaProgramaConstruida());
    return destino;
}
