#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

// Texts in test failures as text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// Fixture of a test that needs files: a fresh temporary folder, fresh
// settings inside it, and an empty message script. At the end the program
// folder and the scripts go back to the state main() left them in.
class EntornoPrueba : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The test's own folder, and the path of a file inside it.
    QString Carpeta() const { return m_tmp.path(); }
    QString Ruta(const QString &nombre) const;
    // Copies the built program folder (the given files only, or all of it)
    // into a folder of the test and makes it the program folder; returns
    // its path.
    QString CopiaCarpetaPrograma(const QStringList &archivos = {});

    QTemporaryDir m_tmp;
};

// The built program folder (PARVEL_SHARE_DIR, set by CTest).
QString CarpetaProgramaConstruida();

// Copies the built program folder (the given files only, or all of it) into
// destino and makes it the program folder. Returns false when a file could not
// be copied.
bool CopiaCarpetaPrograma(const QString &destino, const QStringList &archivos = {});

// Empties the queues and records of the message, dialog and desktop scripts.
void LimpiaMensajes();
