#pragma once
// A journal read as the engine reads it before it rolls it back, and its seal: what the user
// was shown of a journal and the file beside it, checked again before the road chosen is taken.
#include <QByteArray>
#include <QString>
#include <functional>

#include "platform/file_operations.h"

namespace platform {

// The journal a road is chosen for, as the user was shown it: the journal's identity (its size
// and times among them) and the SHA-256 of its bytes, and the identity of the file beside it.
// The journal is read as far as the engine's rollback would read it (journalAsTheEngineReadsIt),
// never its whole apparent size: what lies past that is no part of what the engine replays.
struct JournalSeal {
    QString journal;  // its path
    FileIdentity journalIdentity;
    QByteArray sha256;  // hexadecimal; empty when the journal could not be read
    QString path;       // the database file's path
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
// True when the journal and the file beside it are still what `seal` says (the file by its
// identity, the journal read again, one sealed as unreadable by its identity alone).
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

}  // namespace platform
