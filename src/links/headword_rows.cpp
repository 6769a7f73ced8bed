#include "links/headword_rows.h"

#include "dictionary/headword_index.h"
#include "platform/database.h"

namespace links {

QString headwordRowsStatement() {
    return QStringLiteral(
        "SELECT ID, mot, visible FROM Verbaro ORDER BY mot_ascii COLLATE NOCASE ASC, ID ASC");
}

QList<HeadwordRow> readHeadwordRows(platform::Database &db) {
    QList<HeadwordRow> rows;
    platform::Statement st = db.prepare(headwordRowsStatement());
    while (st.step()) {
        HeadwordRow row;
        row.id = st.int64(0);
        row.mot = st.isNull(1) ? QString() : st.text(1);
        if (!st.isNull(2)) row.visible = st.int64(2);
        rows.append(row);
    }
    return rows;
}

std::shared_ptr<const EntryLinker> makeEntryLinker(platform::Database &db, const LinkRules &rules) {
    dico::HeadwordIndex *index = dico::HeadwordIndex::of(db);
    if (!index) return std::make_shared<const EntryLinker>(readHeadwordRows(db), rules);
    const dico::HeadwordStore &store = *index->store();
    const std::vector<dico::HeadwordStore::Slot> &sequence = index->defaultOrder();
    // Each row's place in the list, then the rows in the store's order, which reads its
    // arrays straight through.
    std::vector<int> places(std::size_t(store.slotCount()), 0);
    for (std::size_t i = 0; i < sequence.size(); ++i) places[sequence[i]] = int(i + 1);
    auto linker = std::make_shared<EntryLinker>(rules);
    linker->reserve(qsizetype(sequence.size()));
    for (dico::HeadwordStore::Slot s = 0; s < places.size(); ++s) {
        if (!places[s]) continue;  // a deleted row
        const Visibility visibility = store.visible(s)  ? Visibility::Shown
                                      : store.hidden(s) ? Visibility::Hidden
                                                        : Visibility::Neither;
        // The headword is made only for the rows that may take part.
        if (linker->admits(store.id(s), visibility) && !store.motNull(s))
            linker->add(places[s], store.id(s), store.headword(s), visibility);
    }
    return linker;
}

}  // namespace links
