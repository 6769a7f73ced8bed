#pragma once
/* What the engine unit adds to the engine's interface: written beside the engine's own source, so
 * that the compiler checks it against the engine's prototypes and no internal name of the engine
 * stands in the program's code. */
#include <sqlite3.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Keys `fresh` with the keys the cipher derived for the main database of `keyed` (the cipher's
 * own form, which a new connection takes without deriving them again, so the derivation from the
 * passphrase does not run twice). The keys pass through no memory but the cipher's own, wiped once
 * handed over. SQLITE_NOMEM when `keyed` holds no keys. */
int verbaro_key_as(sqlite3 *fresh, sqlite3 *keyed);

/* The descriptor the engine's system file layer ("unix") holds for `file`, one of its own open
 * files; -1 for a file of any other layer or kind. */
int verbaro_system_descriptor(sqlite3_file *file);

#ifdef __cplusplus
}
#endif
