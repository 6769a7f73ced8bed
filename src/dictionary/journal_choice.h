#pragma once
// The user's choice of road for a hot journal that nothing proves this program's own, left
// beside the dictionary (Connection::leftJournal: the file read alone, read-only). Both roads are
// first tried privately (workOutJournalRoads), then the user is asked, knowing what each leaves,
// and the road chosen is taken for the very journal that was tried (platform::takeJournalRoad
// with its seal), after which the dictionary is connected again. The question itself is the
// caller's (a box): it is given here as a function, so that these rules hold whoever asks.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "dictionary/file/dico_file.h"
#include "dictionary/journal_roads.h"

namespace dico {

// The user's answer: a road, or none ("Not now", Return, Escape, the box closed).
using JournalAnswer = std::optional<platform::JournalRoad>;

struct JournalChoiceSteps {
    // Works out the two roads for the journal beside the file (the caller shows the progress
    // around it, Esc stopping it); workOutJournalRoads with the key when not given.
    std::function<JournalRoads(const QString &path, const QString &journal)> tryRoads;
    // Asks the user about the journal, given what each road leaves; the question offers only
    // the roads `roads.offers` names. An answer naming a road not offered is taken for none.
    std::function<JournalAnswer(const QString &journal, const JournalRoads &roads)> ask;
    // Tells what was set aside: by the road taken, or by a judgement made again before its
    // question is asked.
    std::function<void(const std::vector<platform::SetAsideFile> &moved)> tellSetAside;
    // Tells why the road chosen could not be taken.
    std::function<void(const platform::DatabaseError &error)> tellFailure;
};

// Chooses the road for the journal left beside `path` (opened with `key`) by `connection`, and
// gives the connection the dictionary then has:
// - the trial stopped by the user: `connection` as it was (read-only, the journal in place);
// - the file or its journal changed while the roads were tried: judged again (connected anew),
//   and asked again about what then lies beside it;
// - no road chosen (or one not offered): `connection` as it was, nothing done;
// - a road chosen: `connection` is closed, the road taken for the journal tried, and the file
//   connected again; a journal no longer the one tried (JournalChanged) is judged again and
//   asked about anew; a road that fails is told and the file connected again.
// A connection without a journal left beside it is given back as it is.
Connection chooseJournalRoad(const QString &path, const QByteArray &key, Connection connection,
                             const JournalChoiceSteps &steps);

}  // namespace dico
