#pragma once

#include <QString>

struct sqlite3;

// What every connection of the program gets: the Jet functions (IIf, Nz, Val,
// Mid, Left, Right, Len, UCase, LCase, Trim, Format, Year, Month, Day,
// DateValue, …), a LIKE that reads Jet patterns (* ? # [a-z] [!x]) and ignores
// case for every letter, and the JET collation of every text column, which
// compares as Jet does: equal when equal but for case (any letter, ñ and
// accented ones too), sorted in Spanish order ("ñ" after "n", accented
// letters beside their base letter). Other SQLite tools load the same
// collation from the parveljet extension.
class JetFunciones
{
public:
    // Returns false when SQLite refused a registration.
    static bool Registra(sqlite3 *db);
    // The JET collation alone, for a connection that only checks the file.
    static bool RegistraColacion(sqlite3 *db);
    // NOCASE compared as JET: for a file whose schema still names NOCASE
    // and could not be brought over, read as it was written.
    static bool RegistraNocaseComoJet(sqlite3 *db);

    // The JET comparison: <0, 0 or >0.
    static int ComparaTexto(const QString &a, const QString &b);
    // Jet LIKE on one value (pattern syntax as above, case ignored).
    static bool Like(const QString &texto, const QString &patron);
};
