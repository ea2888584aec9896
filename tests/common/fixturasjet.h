#pragma once

// The Jet files shared by the tests (the project's shared fixtures, beside
// the source tree). A test that needs them skips, saying so, when the folder
// is absent.

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// The folder of the Jet fixtures; "" when it is not there.
inline QString CarpetaFixturasJet()
{
    const QString carpeta = QStringLiteral(PARVEL_FIXTURAS_JET);
    return QFileInfo(QDir(carpeta).filePath(QStringLiteral("testV1997.mdb"))).isFile() ? carpeta : QString();
}

#define SALTA_SIN_FIXTURAS_JET()                                                                                 \
    do {                                                                                                          \
        if (CarpetaFixturasJet().isEmpty())                                                                       \
            GTEST_SKIP() << "Sin las bases de datos Jet de prueba (" PARVEL_FIXTURAS_JET "): se omite la prueba"; \
    } while (0)
