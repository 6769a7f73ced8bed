#pragma once
// The records that this program has a database file open for writing. A hot journal is this
// program's own only when a record in the user's own configuration folder (the folder the
// user's alone, the record signed with the user's keyed MAC, small_records.h) says that this
// program had that very file (its path and identity) open for writing, and was then ended before
// it could close it. Nothing lying beside the dictionary proves anything: whoever shares its
// folder can read what lies there and put it back later.
#include <QString>
#include <QStringList>

namespace platform {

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

// The key under which the records name the file `path`: its canonical path (the absolute one
// while it does not exist).
QString writingKey(const QString &path);
// "device inode" of the file `path` itself (a link followed), or empty when it cannot be read:
// what a replacement of the file under the same name changes, and what all its names share.
QString writingIdentity(const QString &path);
// Under which names (writingKey) this program had the very file `path` (its identity) open for
// writing, by the records in the user's own configuration folder: nothing else proves a journal.
QStringList recordedNames(const QString &path);

}  // namespace platform
