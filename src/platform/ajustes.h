#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The per-user settings store: application, section, key, text value.
//
// Each application name is one INI file (organisation "Parvel") and each
// section one group of it. Sections and keys are found ignoring case, as in
// the Windows registry; any character may appear in them.
// Values are kept as text and read back exactly as written. A save replaces
// the file only with a whole new one; when it fails, or the file cannot be
// read, the user is told (once while it lasts) and the callers go on.
class Ajustes
{
public:
    using Par = QPair<QString, QString>;

    // The value of the key, or porDefecto when it is not stored.
    static QString GetSetting(const QString &app, const QString &seccion, const QString &clave,
                              const QString &porDefecto = QString());
    static void SaveSetting(const QString &app, const QString &seccion, const QString &clave,
                            const QString &valor);
    // Deletes one key, or with an empty clave the whole section. Deleting what
    // is not stored does nothing.
    static void DeleteSetting(const QString &app, const QString &seccion,
                              const QString &clave = QString());
    // Every key of the section with its value, in key order; empty when the
    // section is not stored.
    static QList<Par> GetAllSettings(const QString &app, const QString &seccion);

    // The application of the program's own settings: "Parvel".
    static QString Programa() { return QStringLiteral("Parvel"); }

    // Folder of the INI files. An empty carpeta goes back to the default: the
    // folder in PARVEL_SETTINGS_DIR when set, else the user's configuration
    // folder for "Parvel".
    static void FijaCarpeta(const QString &carpeta);
    static QString Carpeta();
    // The INI file of an application.
    static QString Archivo(const QString &app);
};
