#pragma once
// What each of the user's two roads would leave of a dictionary beside which lies a hot journal
// that nothing proves this program's own (platform::takeJournalRoad): worked out before the user
// is asked, without a copy of either. The file read alone, in place, is what "Keep as is" leaves;
// the file seen through a private view (platform::PrivateView: read in place, the engine's writes
// kept privately) once the engine itself has rolled the journal back through it is what "Undo
// change" leaves: the trial writes the pages the journal holds, whatever the file's size. Each is
// checked by the engine, and the two are compared by everything the user calls the dictionary:
// the entries one by one (by ID), the properties row's settings and the favourites, so that the
// question says what each road gives rather than asking the user to know where the journal came
// from.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "dictionary/file/integrity.h"
#include "platform/own_journal.h"

namespace dico {

// How many headwords of a list of entries the question names before it gives only their count.
inline constexpr int kNamedEntries = 5;
// The longest headword the question names whole; a longer one is cut and ends with an ellipsis.
inline constexpr int kNamedHeadwordLength = 60;

// Some entries: the first kNamedEntries headwords, in the order of their IDs, each as one line
// of at most kNamedHeadwordLength characters, and how many in all.
struct NamedEntries {
    QStringList headwords;
    qint64 count = 0;
    void add(const QString &headword);
};

// What one road leaves of the dictionary.
struct RoadResult {
    Wholeness wholeness;  // the engine's check of the result
    // The entries of it that read, as the program reads them (the properties row not counted):
    // those the readers see, and the hidden ones (decision 13: `visible` other than 1).
    qint64 entries = 0;
    qint64 hidden = 0;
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

// Which of the dictionary's own settings (its properties row) the two roads leave otherwise.
// The editor password is only said to differ: it is never named.
struct SettingsDiffer {
    bool title = false;           // Dico_Titre
    bool description = false;     // the description (`def` of the row)
    bool rights = false;          // the usage rights: their text, what readers may do, the document
    bool editorPassword = false;  // Dico_PassRedacteur
    bool other = false;           // anything else of the row (the author, the fonts and colours, the logo...)
    bool any() const { return title || description || rights || editorPassword || other; }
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
    // The dictionary's own settings and its favourites, where both roads read them.
    SettingsDiffer settings;
    bool favouritesDiffer = false;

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

// At the start of a run: takes up what trials of runs that are gone left (a trial ended part-way
// leaves its folder in the private temporary folder, and, from its rollback on, the record of its
// copy): only the program's own trial folders, and only those no live trial holds (each trial
// holds a mark in its folder while it goes); platform::takeUpUnfinishedRecords for the records.
void takeUpJournalLeftovers();

}  // namespace dico
