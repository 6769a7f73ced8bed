#pragma once
// Which journal beside a database file may be replayed into it. The engine takes any file
// named like the database plus "-journal" (or "-wal") for the database's own and replays it at
// the next read: nothing else ties the two. A journal is judged here as the engine judges it: one
// whose writer still lives (a process holds the engine's write lock on the database, or the
// WAL's index) is in use and never touched; a "-journal" whose header the engine never wrote
// (cold) is one the engine itself ignores; only a hot journal is replayed. A hot journal is this
// program's own only when a record in the program's folder says that this program had that very
// file (its identity, under that name) open for writing, and was then ended before it could
// close it. Any other file under those names (a hot journal come from another copy of the file,
// any "-wal" or "-shm": the program keeps its files in rollback mode, anything that is not a
// regular file) is moved aside under a name of its own before the file is opened.
#include <QString>
#include <vector>

#include "platform/database.h"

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

// Moves aside what lies beside `path` under the engine's journal names and is not this
// program's own. Throws JournalRefusal when a journal is in use or the file's own change lies
// beside another of its names, and DatabaseError (SQLITE_CANTOPEN) when a journal cannot be
// moved or the program's own cannot be replayed (its folder cannot be written): the file must
// not be opened then. Nothing is moved before it is known that the file may be opened.
std::vector<SetAsideFile> setAsideForeignJournals(const QString &path);

// Before `path` is replaced by another file: what lies beside it under the engine's journal
// names belongs to the file that goes and must not be replayed into the new one. What the
// opening sets aside is set aside (and returned), the program's own journal and a cold one are
// deleted; throws as setAsideForeignJournals does (a journal in use keeps the file in place).
std::vector<SetAsideFile> clearJournalsForReplacing(const QString &path);

// Why the record that a file is open for writing could not be written.
struct RecordFailure {
    QString folder;  // the records' folder
    QString reason;  // the system's reason
};

// The record that this process has a database file open for writing, for the life of the
// object: written when it is made (the file exists by then), removed when it goes. Without it a
// journal a crash leaves could not be told from one come from elsewhere: nothing is written
// to the file unless written() is true.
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
    // the file that earlier runs left are removed, unless a hot journal still lies beside it.
    void forgetEarlierRuns() const;

private:
    QString path_;
    QString record_;  // the record's path; empty when it could not be written
    QString prefix_;  // the start of the names of every record of the same file
    RecordFailure failure_;
};

}  // namespace platform
