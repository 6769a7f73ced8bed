#pragma once
// Which journal beside a database file is this program's own. The engine takes any file named
// like the database plus "-journal" (or "-wal") for the database's own and replays it at the
// next read: nothing else ties the two. A journal is this program's own only when a record in
// the program's folder says that this program had that very file (its path and identity) open
// for writing, and was then ended before it could close it. Any other file under those names
// (a journal come from another copy of the file, any "-wal" or "-shm": the program keeps its
// files in rollback mode) is moved aside under a name of its own before the file is opened.
#include <QString>
#include <vector>

namespace platform {

// A file found beside the database under one of the engine's names, moved aside unused.
struct SetAsideFile {
    QString from;  // the name it had
    QString to;    // the name of its own it has now
};

// Moves aside what lies beside `path` under the engine's journal names and is not this
// program's own. Throws DatabaseError (SQLITE_CANTOPEN) when one of them cannot be moved: the
// file must not be opened then.
std::vector<SetAsideFile> setAsideForeignJournals(const QString &path);

// The record that this process has a database file open for writing, for the life of the
// object: written when it is made (the file exists by then), removed when it goes.
class OpenForWriting {
public:
    explicit OpenForWriting(const QString &path);
    ~OpenForWriting();
    OpenForWriting(const OpenForWriting &) = delete;
    OpenForWriting &operator=(const OpenForWriting &) = delete;

    // Once the file has been read (a journal of an earlier run rolled back): the records of
    // the file that earlier runs left are removed.
    void forgetEarlierRuns() const;

private:
    QString record_;  // the record's path; empty when it could not be written
    QString prefix_;  // the start of the names of every record of the same file
};

}  // namespace platform
