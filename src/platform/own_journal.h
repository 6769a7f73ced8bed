#pragma once
// Which journal beside a database file may be replayed into it. The engine takes any file
// named like the database plus "-journal" (or "-wal") for the database's own and replays it at
// the next read: nothing else ties the two. A journal is judged here as the engine judges it:
// while a writer lives (a process holds any of the engine's write locks on the database, or the
// WAL's index), nothing beside the file is touched; a "-journal" whose header the engine never
// wrote (cold) is one the engine itself ignores; only a hot journal is replayed. A hot journal
// is this program's own only when a record in the user's own configuration folder (the folder
// the user's alone, the record signed with the user's keyed MAC, small_records.h) says that this
// program had that very file (its path and identity) open for writing, and was then ended before
// it could close it. Nothing lying beside the dictionary proves anything: whoever shares its
// folder can read what lies there and put it back later. A hot journal that no record proves is
// neither replayed nor set aside without the user (a file that reads whole alone may still hold
// half of another program's transaction): it is left in place, the file is read alone,
// read-only, and the user chooses (takeJournalRoad). Anything else under those names (any "-wal"
// or "-shm": the program keeps its files in rollback mode, anything that is not a regular file)
// is moved aside under a name of its own before the file is opened.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/database.h"
#include "platform/file_operations.h"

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

// The journal a road is chosen for, as the user was shown it: the journal's identity (its size
// and times among them) and the SHA-256 of its bytes, and the identity of the file beside it.
// The journal is read as far as the engine's rollback would read it (journalAsTheEngineReadsIt),
// never its whole apparent size: what lies past that is no part of what the engine replays.
struct JournalSeal {
    QString journal;  // its path
    FileIdentity journalIdentity;
    QByteArray sha256;  // hexadecimal; empty when the journal could not be read
    FileIdentity file;  // the database file's
    // A journal this user cannot read (neither can the engine): sealed by its identity alone,
    // `unreadReason` the system's words. It can be set aside, never rolled back.
    bool unreadable = false;
    QString unreadReason;
    // The "super-journal" its end names (see namedSuperJournal): no journal of this program's.
    QString superJournal;
};

// The seal of `journal` beside `path` as they lie now (the journal read once, ticking as it
// goes, platform::workTick, and ending once the checks are stopped, the hash then empty): absent
// identities when either is gone.
JournalSeal sealJournal(const QString &path, const QString &journal);
// True when `journal` and the file beside it are still what `seal` says (the journal read again;
// one sealed as unreadable by its identity alone).
bool sealHolds(const JournalSeal &seal);

// Reads the journal open as `fd` (of `size` bytes) only as far as the engine's rollback would:
// each header and the records it counts, up to the first record the engine stops at (a page
// number 0 or a checksum that fails), then the super-journal record the engine looks for at its
// end. `take` is given each piece in turn, and stops the reading by returning false. False
// when a read failed or `take` stopped it. The bytes read stay within the journal's records,
// whatever its size: a journal longer than they are is not one the engine wrote for the file.
bool journalAsTheEngineReadsIt(int fd, qint64 size, const std::function<bool(const char *, qint64)> &take);
// The name of the "super-journal" that the end of the journal `journal` gives, read as the engine
// reads it before it rolls a journal back (empty when none, or it cannot be read). The program
// writes no transaction over several databases: a journal that names one is not its own, and the
// engine under the program never opens what it names (engine_files.h).
QString namedSuperJournal(const QString &journal);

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

// Why the record that a file is open for writing could not be written.
struct RecordFailure {
    QString folder;  // the folder it was to be written in
    QString reason;  // the system's reason
    int error = 0;   // its error number (errno), 0 when none is known
};

// The record that this process has a database file open for writing, for the life of the
// object: written when it is made (the file exists by then) in the program's configuration
// folder (made the user's alone, the record mode 0600), and removed when it goes. Without it a
// journal a crash leaves could not be told from one come from elsewhere: nothing is written to
// the file unless written() is true.
class OpenForWriting {
public:
    explicit OpenForWriting(const QString &path);
    ~OpenForWriting();
    OpenForWriting(const OpenForWriting &) = delete;
    OpenForWriting &operator=(const OpenForWriting &) = delete;

    bool written() const { return !record_.isEmpty(); }
    // Why it could not be written, when it was not.
    const RecordFailure &failure() const { return failure_; }

    // Once the file has been read (a journal of an earlier run rolled back): the records of
    // the file that earlier runs left are removed, unless a hot journal still lies beside it;
    // so are those earlier builds left beside the file, whatever their form, once their writer
    // is gone.
    void forgetEarlierRuns() const;

private:
    QString path_;
    QString record_;  // the record's path; empty when it could not be written
    RecordFailure failure_;
};

// At the start of a run: takes up what runs that are gone left in the records' folder: the new
// file of a record write ended before its rename (whole_file.h's take-up), and the records of the
// program's own temporary copies inside `temporaries` (the private temporary folder: a trial of a
// journal's roads ended while it rolled its copy back), which prove nothing anyone will need. The
// records of any other file stay (they prove its journal), and so does what a live process holds.
void takeUpUnfinishedRecords(const QString &temporaries);

}  // namespace platform
