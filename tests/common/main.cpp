#include "platform/ajustes.h"
#include "platform/carpetaprograma.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"
#include "vfsfallos.h"

#include <gtest/gtest.h>

#include "platform/aplicacion.h"
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

// Where main() points the settings and the program folder; the fixture goes
// back to them after each test.
QString g_carpetaProgramaPrueba;
QString g_carpetaAjustesPrueba;

int main(int argc, char **argv)
{
    // The fault tests' file layer, before any database opens.
    VfsFallos::Registra();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("PARVEL_SHARE_DIR"))
        qputenv("PARVEL_SHARE_DIR", PARVEL_SHARE_DIR_CONSTRUIDA);
    ::testing::InitGoogleTest(&argc, argv);
    // The application the program runs, with its catch of escaped exceptions;
    // a QGuiApplication for plain code.
#ifdef PARVEL_PRUEBA_VENTANAS
    const auto app = CreaAplicacion(argc, argv);
#else
    QGuiApplication app(argc, argv);
    FijaFormatoEspanol();
#endif
    QCoreApplication::setOrganizationName(QStringLiteral("Parvel"));
    QCoreApplication::setApplicationName(QStringLiteral("Parvel"));

    QTemporaryDir tmp;
    if (!tmp.isValid())
        return 2;
    g_carpetaAjustesPrueba = tmp.filePath(QStringLiteral("ajustes"));
    QDir().mkpath(g_carpetaAjustesPrueba);
    Ajustes::FijaCarpeta(g_carpetaAjustesPrueba);
    // An empty program folder, so that no test writes into the built one by
    // mistake; a test that needs the reference files copies them.
    g_carpetaProgramaPrueba = tmp.filePath(QStringLiteral("programa"));
    QDir().mkpath(g_carpetaProgramaPrueba);
    CarpetaPrograma::Fija(g_carpetaProgramaPrueba);
    // Temporary files of this run and of the programs it starts (a killed
    // one cannot remove its own) go under this folder, removed at the end.
    const QString temporales = tmp.filePath(QStringLiteral("tmp"));
    QDir().mkpath(temporales);
    qputenv("TMPDIR", QFile::encodeName(temporales));

    Mensajes::InstalaGuion();
    DialogoArchivo::InstalaGuion();
    return RUN_ALL_TESTS();
}
