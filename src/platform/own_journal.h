#pragma once
// Which journal beside a database file may be replayed into it. The engine takes any file
// named like the database plus "-journal" (or "-wal") for the database's own and replays it at
// the next read: nothing else ties the two. A journal is judged here as the engine judges it:
// while a writer lives (a process holds any of the engine's write locks on the database, or the
// WAL's index), nothing beside the file is touched; a "-journal" whose header the engine never
// wrote (cold) is one the engine itself ignores; only a hot journal is replayed. A hot journal
// is this program's own only when a record in the user's own configuration folder says that
// this program had that very file open for writing, and was then ended before it could close it
// (writing_records.h): nothing lying beside the dictionary proves anything. A hot journal that
// no record proves is neither replayed nor set aside without the user (a file that reads whole
// alone may still hold half of another program's transaction): it is left in place, the file is
// read alone, read-only, and the user chooses (takeJournalRoad). Anything else under those names (any "-wal"
// or "-shm": the program keeps its files in rollback mode, anything that is not a regular file)
// is moved aside under a name of its own before the file is opened.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/database.h"
#include "platform/file_operations.h"
#include "platform/journal_seal.h"

namespace platform {

// A file found beside the database under one of the engine's names, moved aside unused.
struct SetAsideFile {
    QString from;  // the name it had
    QString to;    // the name of its own it has now
};

// The journals beside a file keep it from being opened now.
class JournalRefusal : public DatabaseError {
public:
    enum class Why {
        InUse,             // another process is writing the file: `path` is its journal in use
        JournalElsewhere,  // the file's own unfinished change lies beside `path`, another name of it
    };
    JournalRefusal(Why why, const QString &path);
    Why why() const { return why_; }
    QString path() const { return path_; }

private:
    Why why_;
    QString path_;
};

// What the opening found beside a file.
struct OpeningJournals {
    std::vector<SetAsideFile> setAside;  // moved aside unused
    // A hot journal that nothing proves the program's own: left where it lies, and the file is
    // to be read alone (read-only) until the user chooses its road. Empty if none.
    QString leftInPlace;
};

// Moves aside what lies beside `path` under the engine's journal names and is not this
// program's own, but leaves a hot journal that no record proves where it lies. Throws
// JournalRefusal when a writer lives or the file's own change lies beside another of its names,
// and DatabaseError (SQLITE_CANTOPEN) when a journal cannot be moved, the engine's lock cannot be
// had on the file while something is to be moved (the engine's reason), or the program's own
// journal cannot be replayed (its folder cannot be written): the file must not be opened then.
// Nothing is moved before it is known that the file may be opened; the journals are read before
// the locks are looked at, and the locks again before each move; the engine's shared lock on the
// file is held until all is moved: no journal can be rolled back, nor a commit begin, meanwhile.
OpeningJournals setAsideForeignJournals(const QString &path);

// The user's two roads for a hot journal left in place (OpeningJournals::leftInPlace).
enum class JournalRoad {
    UndoChange,  // the engine rolls the unfinished change back, as after a crash of its writer
    KeepFile,    // the file stays as it is: the journal is set aside under a name of its own
};

// The journal beside a file, or the file, is no longer the one the user's road was chosen for:
// nothing was done, and the road is to be judged again.
class JournalChanged : public DatabaseError {
public:
    explicit JournalChanged(const QString &journal);
};

// Takes the road chosen for the hot journal beside `path` that `seal` names (opened with `key`
// to undo the change), judged again as the opening judges them: the consent holds only for that
// journal as it was sealed, beside that file; anything else (a journal changed, replaced or
// joined by another since) throws JournalChanged before anything is done. Throws as
// setAsideForeignJournals does, and DatabaseError when the change could not be undone. What was
// set aside.
std::vector<SetAsideFile> takeJournalRoad(const QString &path, const QByteArray &key, JournalRoad road,
                                          const JournalSeal &seal);
// The same for the journal as it lies now (sealed at the call): for a file no user was asked
// about, such as a private copy whose road is tried before the user is asked.
std::vector<SetAsideFile> takeJournalRoad(const QString &path, const QByteArray &key, JournalRoad road);

// Before `path` is replaced by another file: what lies beside it under the engine's journal
// names belongs to the file that goes and must not be replayed into the new one. What the
// opening sets aside is set aside (and returned), the program's own journal and a cold one are
// deleted; throws as setAsideForeignJournals does (a journal in use keeps the file in place).
std::vector<SetAsideFile> clearJournalsForReplacing(const QString &path);

// For tests: called at each step of the judgement of what lies beside a file, in the process
// that judges (an empty function removes it).
enum class JournalCheckStep {
    LockTaken,     // the engine's shared lock asked for (`path`: the database), nothing read yet
    JournalsRead,  // the journals read (`path`: the database), the locks not looked at yet
    BeforeMove,    // under the lock, before `path` is moved or deleted
};
void setJournalCheckHook(std::function<void(JournalCheckStep step, const QString &path)> hook);

}  // namespace platform
