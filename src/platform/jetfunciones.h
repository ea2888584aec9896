#pragma once

#include <QString>

struct sqlite3;

// What every connection of the program gets: the Jet functions (IIf, Nz, Val,
// Mid, Left, Right, Len, UCase, LCase, Trim, Format, Year, Month, Day,
// DateValue, …), a LIKE that reads Jet patterns (* ? # [a-z] [!x]) and ignores
// case for every letter, and NOCASE redefined as Jet compares text: equal when
// equal but for case (any letter, ñ and accented ones too), sorted in Spanish
// order ("ñ" after "n", accented letters beside their base letter).
class JetFunciones
{
public:
    // Returns false when SQLite refused a registration.
    static bool Registra(sqlite3 *db);

    // The NOCASE comparison: <0, 0 or >0.
    static int ComparaTexto(const QString &a, const QString &b);
    // Jet LIKE on one value (pattern syntax as above, case ignored).
    static bool Like(const QString &texto, const QString &patron);
};
