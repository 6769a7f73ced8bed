#pragma once
// What lies beside a database file under the engine's journal names, looked at as the engine
// looks at it: the names of the file it looks beside, the state of a "-journal" there, and
// whether a live process holds a WAL index there open.
#include <QString>
#include <QStringList>

namespace platform {

// The "-journal" beside the name `base`.
QString journalOf(const QString &base);

// The names of the file `path` beside which its journals are looked for: the name given (made
// absolute) and the file it leads to, when that is a link.
QStringList namesOfFile(const QString &path);

// What lies under a "-journal" name, as the engine sees it once no writer lives.
enum class JournalState {
    Absent,
    NotPlain,  // not a regular file: never opened
    Cold,      // its header was never written (or the database is empty): the engine ignores it
    Hot,       // the engine would replay it
};

// The state of `journal` beside the database `database`.
JournalState journalState(const QString &journal, const QString &database);

// The hot journals beside `path`: beside each of its names (namesOfFile).
QStringList hotJournals(const QString &path);

// The "-wal" beside one of `names` whose WAL index (its "-shm") a live process holds open: a
// writer in WAL mode lives; empty when none.
QString walInUseBeside(const QStringList &names);

}  // namespace platform
