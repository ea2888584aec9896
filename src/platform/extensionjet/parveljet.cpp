// The program's "JET" collation as a loadable SQLite extension, for other
// SQLite tools: the sqlite3 shell's ".load parveljet" and Python's
// load_extension take it, and then read, check and write the program's
// databases by the program's own comparison rule.

#include "platform/comparacionjet.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

extern "C" __attribute__((visibility("default"))) int
sqlite3_parveljet_init(sqlite3 *db, char **error, const sqlite3_api_routines *api)
{
    SQLITE_EXTENSION_INIT2(api);
    ComparacionJet::tablaPesos();
    const int rc = sqlite3_create_collation_v2(db, ComparacionJet::kNombre, SQLITE_UTF8, nullptr,
                                               ComparacionJet::comparaColacion, nullptr);
    if (rc != SQLITE_OK && error)
        *error = sqlite3_mprintf("no se ha podido registrar la comparación %s", ComparacionJet::kNombre);
    return rc;
}
