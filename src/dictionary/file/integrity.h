#pragma once
// Whether a dictionary file reads whole: every page of its database passes its check under the
// key. The check reads the file as it lies (no journal or WAL beside it is replayed), reads each
// page of the database once and nothing past its last page, and writes nothing.
#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {
class Database;
}

namespace dico {

// Gives the connection `db` a page cache that holds its whole database (within a quarter of the
// machine's memory), so that a walk of its b-trees reads each page from the file once; a cache
// already larger stays. `encrypted`: the file is read under a key.
void sizeCacheForTheWalk(platform::Database &db, bool encrypted);

struct Wholeness {
    enum class Result {
        Whole,             // every page reads and passes its check
        Damaged,           // a dictionary, but a page fails its check (`reason`: the engine's words)
        NotADictionary,    // not a regular file, the key does not read it, no dictionary table or
                           // no properties row
        UnexpectedSchema,  // its schema holds what no dictionary holds (`reason`: the items, one
                           // a line); nothing of it was read
        NotChecked,        // the checks of the long work were stopped (platform::stopChecks)
                           // before this one ended: nothing is known of its pages
    };
    Result result = Result::NotADictionary;
    QString reason;      // the engine's message, or what the check found, when not whole
    qint64 length = -1;  // Whole: the length of the database in bytes (what lies past it is no part of it)
    bool whole() const { return result == Result::Whole; }
};

// Checks the file `path` with the dictionary key `key` (keyText): opens it read-only, alone,
// then walks every b-tree once (quick_check, every page decrypted and proven by the cipher on
// the way), with a page cache that holds the database. Stopped by the user (the checks of
// the long work stopped, before or during it), it ends at once as NotChecked. Never throws.
Wholeness checkDictionaryWhole(const QString &path, const QByteArray &key);
// The same, and then, on the same connection (whose cache holds the pages the walk read),
// `alsoRead` reads what it wants of a file that opened as a dictionary, whole or damaged.
Wholeness checkDictionaryWhole(const QString &path, const QByteArray &key,
                               const std::function<void(platform::Database &db)> &alsoRead);

}  // namespace dico
