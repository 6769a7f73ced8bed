#pragma once
// The proof of a dictionary file's structure before the program first writes into it. The
// schema check reads the file's tables as rows; only a walk of its b-trees (the engine's
// quick_check) sees that two tables share a page, or that a page's cells lie outside it, and
// a write into such a file lands in another table's pages. So the first write into a file that
// this program did not write last waits for one walk of the whole file; a file that fails it
// may still be read, but nothing is written into it.
//
// The verdict is remembered by the file's identity (platform::FileIdentity: the file a link
// leads to, its change time included, so that any change made to it through the file system
// undoes the proof) in a small record of the program's configuration folder, and the program's
// own writes carry the verdict over to the identity they leave: a file the program wrote last
// is not walked again at its next opening. The opening itself writes nothing: what it would
// tidy is held back until the user's first write (writeWithTheNextWrite).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <thread>

#include "platform/file_operations.h"

class Verbaro;

namespace platform {
class Database;
class DatabaseError;
}  // namespace platform

namespace dico {

struct StructureWalk {
    enum class Outcome {
        Whole,    // every page belongs to one tree, once
        Damaged,  // the walk found a fault: `problems` holds the engine's words
        Stopped,  // the user stopped it
        Failed,   // it could not run to its end (the file could not be read): `problems` says why
    };
    Outcome outcome = Outcome::Failed;
    QStringList problems;
};

// One walk of a file's b-trees on a thread of its own, through a connection of its own that
// reads the file as it lies. When it ends, an empty call is posted to the application's event
// loop, so that a loop waiting for events wakes.
class StructureWalkRun {
public:
    StructureWalkRun(const QString &path, const QByteArray &key);
    ~StructureWalkRun();  // stops the walk and waits for its end
    StructureWalkRun(const StructureWalkRun &) = delete;
    StructureWalkRun &operator=(const StructureWalkRun &) = delete;

    bool done() const;
    // Interrupts the walk: it ends as Stopped (unless it had ended already).
    void stop();
    // Waits for the end of the walk.
    StructureWalk result();

    struct State;

private:
    std::shared_ptr<State> state_;
    std::thread thread_;
};

// The number of walks started in this process (each StructureWalkRun counts one).
qint64 structureWalksStarted();

// How the program shows the proof: `waitForWalk` waits for the run's end, showing that the file
// is being checked and letting the user stop it; without it the walk is waited for with nothing
// shown. A refused write fails with the refusal as its message, which the write's own error
// box shows.
struct StructureProofShowing {
    std::function<StructureWalk(StructureWalkRun &run)> waitForWalk;
};
void setStructureProofShowing(StructureProofShowing showing);

// ---- The remembered verdicts ----------------------------------------------------------------

// The record of the verdicts, in the program's configuration folder.
QString structureVerdictsPath();

enum class StructureVerdict { Unknown, Whole, Damaged };

// The verdict remembered for the file of `identity`.
StructureVerdict rememberedVerdict(const platform::FileIdentity &identity);
// Remembers `verdict` for `identity`; a verdict kept for `replacing` (the identity the file had
// before the program's own write) goes. Only the latest files are kept. False when the record
// could not be written (the file is then walked again at its next first write).
bool rememberVerdict(const platform::FileIdentity &identity, StructureVerdict verdict,
                     const platform::FileIdentity &replacing = {});

// Remembers the file at `path` whole: a file the program has just moved there, once read whole
// under its working name with the identity `proven` (a restored dictionary), so that it is not
// walked again before its first write. Nothing is remembered unless it is still that file, with
// the same size and modification time (the move changes its change time alone).
bool rememberPlacedWhole(const QString &path, const platform::FileIdentity &proven);

// ---- The gate ---------------------------------------------------------------------------------

// Installs on `db`, the connection to the dictionary file `path`, the gate that proves the
// file's structure before its first write. `madeHere`: the program has just made the file, which
// is then known whole as it lies.
void installStructureGate(const Verbaro &app, platform::Database &db, const QString &path,
                          bool madeHere = false);

// Holds back `write` (under `name`: a later one of that name takes its place) until the gate of
// `db` next lets writes through, after the walk when one is due: it is then made first (within
// the transaction of the write admitted when one is open, else just before it). A write that is no reason to
// walk the file or to write into it on its own (a tidy-up found at the opening) goes so. On a connection
// without a gate it is made at once. A held-back write that fails is kept for the next run of writes.
void writeWithTheNextWrite(platform::Database &db, const QString &name,
                           std::function<void(platform::Database &)> write);

// True when the error is a write the gate refused (the file's structure failed its check or
// could not be checked).
bool refusedForWriting(const platform::DatabaseError &error);

// The message of a refused write: the file's structure failed its check, with what the engine
// found.
QString structureRefusalText(const Verbaro &app, const QStringList &problems);

}  // namespace dico
