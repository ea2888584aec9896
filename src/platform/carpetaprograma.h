#pragma once

#include <QString>

// The program folder: the writable folder of the reference databases,
// templates and help that ship with the program.
//
// Unless fixed, it is found once: the folder in PARVEL_SHARE_DIR; else the
// build's share/parvel beside the executable (../share/parvel, share/parvel or,
// for the program in the build tree's src/app, ../../share/parvel)
// when it is writable; else, for an installed program, the user's data
// folder, to which the installed copy (<prefix>/share/parvel) is copied on
// first start (files the user's folder lacks are added on later starts).
class CarpetaPrograma
{
public:
    // The folder, without a final separator.
    static QString Ruta();
    // Fixes the folder (tests); an empty ruta finds it again as above.
    static void Fija(const QString &ruta);
    // The path of a file of the folder. A name with a letter case that differs
    // from the file's gives the file (names come from a system that ignored
    // case). A name that would leave the folder (empty, "." or "..", absolute,
    // holding "/" or "\") gives "".
    static QString Archivo(const QString &nombre);
};
