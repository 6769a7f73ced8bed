#include "dictionary/journal_choice.h"

namespace dico {

Connection chooseJournalRoad(const QString &path, const QByteArray &key, Connection connection,
                             const JournalChoiceSteps &steps) {
    const auto tell = [](const auto &hook, const auto &what) {
        if (hook) hook(what);
    };
    while (!connection.leftJournal.isEmpty()) {
        const JournalRoads roads = steps.tryRoads ? steps.tryRoads(path, connection.leftJournal)
                                                  : workOutJournalRoads(path, connection.leftJournal, key);
        if (roads.status == JournalRoads::Status::Stopped) return connection;
        bool taken = false;
        if (roads.status != JournalRoads::Status::Changed) {
            const JournalAnswer answer =
                steps.ask ? steps.ask(connection.leftJournal, roads) : JournalAnswer();
            if (!answer || !roads.offers(*answer)) return connection;
            connection = Connection();  // the file is no longer held open while the road is taken
            try {
                const std::vector<platform::SetAsideFile> moved =
                    platform::takeJournalRoad(path, key, *answer, roads.seal);
                if (!moved.empty()) tell(steps.tellSetAside, moved);
                taken = true;
            } catch (const platform::JournalChanged &) {
                // Not the journal the user was told of: it is judged again.
            } catch (const platform::DatabaseError &e) {
                tell(steps.tellFailure, e);
                taken = true;
            }
        }
        connection = connectDictionary(path, key);
        if (taken) return connection;
        // Judged again: what the new judgement set aside is told before its question.
        if (!connection.leftJournal.isEmpty() && !connection.setAside.empty()) {
            tell(steps.tellSetAside, connection.setAside);
            connection.setAside.clear();
        }
    }
    return connection;
}

}  // namespace dico
