#pragma once
// What each of the user's two roads would leave of a dictionary beside which lies a hot journal
// that nothing proves this program's own (platform::takeJournalRoad): worked out before the user
// is asked, without a copy of either. The file read alone, in place, is what "Keep as is" leaves;
// the file seen through a private view (platform::PrivateView: read in place, the engine's writes
// kept privately) once the engine itself has rolled the journal back through it is what "Undo
// change" leaves: the trial writes the pages the journal holds, whatever the file's size. Each is checked by the engine, and the
// two are compared entry by entry (by ID), so that the question says what each road gives
// rather than asking the user to know where the journal came from.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "dictionary/file/integrity.h"
#include "platform/own_journal.h"

namespace dico {

// How many headwords of a list of entries the question names before it gives only their count.
inline constexpr int kNamedEntries = 5;

// Some entries: the first kNamedEntries headwords, in the order of their IDs, and how many in all.
struct NamedEntries {
    QStringList headwords;
    qint64 count = 0;
    void add(const QString &headword);
};

// What one road leaves of the dictionary.
struct RoadResult {
    Wholeness wholeness;  // the engine's check of the result
    qint64 entries =
        0;  // the entries of it that read, as the program reads them (the properties row not counted)
    // Why the road could not be tried (the engine's words); empty when it was.
    QString failure;
    // Not tried because it cannot be taken at all: a journal that cannot be read (`failure`:
    // the system's reason), or that names a super-journal (`failure`: the name), is not rolled
    // back. A refused road is never offered.
    enum class Refusal { None, UnreadableJournal, SuperJournal };
    Refusal refused = Refusal::None;
    bool tried() const { return failure.isEmpty(); }
    bool whole() const { return tried() && wholeness.whole(); }
};

struct JournalRoads {
    enum class Status {
        WorkedOut,     // both roads were tried
        NotWorkedOut,  // there was no room to try them (no private folder, a full disk: `reason`)
        Stopped,       // the user stopped the work (Esc): nothing is to be asked or done
        Changed,       // the file or its journal changed while they were tried: to be judged again
    };
    Status status = Status::NotWorkedOut;
    QString reason;              // NotWorkedOut: why, in the system's words
    platform::JournalSeal seal;  // the journal the roads were tried with, and the file beside it
    RoadResult keep;             // the file alone
    RoadResult undo;             // the file with the journal rolled back by the engine
    // How "Undo change" leaves the entries compared with "Keep as is": the entries it takes
    // away, those it brings back, and those both hold but differently.
    NamedEntries removedByUndo, broughtBackByUndo, heldOtherwise;

    // Whether the question offers the road: a road that leaves the dictionary damaged is not
    // offered where the other leaves it whole; both are offered when they were not worked out.
    bool offers(platform::JournalRoad road) const;
};

// Tries both roads for the hot journal `journal` beside the dictionary `path` (the key `key`),
// touching neither: the view's private file lies in a folder of its own in the private temporary
// folder, which goes at the end; where that folder has no room for the pages the journal can hold,
// the roads are not worked out. The journal is sealed first (platform::sealJournal), and the
// result is Changed when it or the file is no longer what was sealed at the end. The work ticks
// as it goes (platform::workTick); once its checks are stopped (platform::stopChecks) it ends as
// Stopped. Never throws.
JournalRoads workOutJournalRoads(const QString &path, const QString &journal, const QByteArray &key);

}  // namespace dico
