/*
 * Turns the dictionary's headwords into entry linkers, from the headword store in memory or from a
 * query of the file. On the in-memory route a row's number is its slot and its place is its
 * position in the default order, counted from 1; later updates replace single rows by the same
 * slot numbers. Forms are added first and places handed over last, since places shift whenever a
 * row comes or goes.
 */
#include "links/headword_rows.h"

#include "dictionary/entries/headword_index.h"
#include "pages/field_limits.h"
#include "platform/database.h"

namespace links {

// The linker made from these rows takes each row's index as its rank, so ID settles equal keys and
// the ranks come out the same on every run.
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
        // A NULL leaves the optional empty, which visibilityOf() counts as hidden; a NULL headword
        // becomes an empty one, which add() refuses.
        if (!st.isNull(2)) row.visible = st.int64(2);
        rows.append(row);
    }
    return rows;
}

namespace {

Visibility visibilityIn(const dico::HeadwordStore &store, dico::HeadwordStore::Slot s) {
    return store.visible(s) ? Visibility::Shown : store.hidden(s) ? Visibility::Hidden : Visibility::Neither;
}

// Each slot's place in the list, 0 for deleted rows.
std::vector<int> placesOf(const dico::HeadwordStore &store,
                          const std::vector<dico::HeadwordStore::Slot> &order) {
    std::vector<int> places(std::size_t(store.slotCount()), 0);
    // With order {7, 3}, slot 7 gets place 1 and slot 3 gets place 2.
    for (std::size_t i = 0; i < order.size(); ++i) places[order[i]] = int(i + 1);
    return places;
}

// The forms of one row of the list, when it takes part.
void addRow(EntryLinker &linker, const dico::HeadwordStore &store, dico::HeadwordStore::Slot s) {
    const Visibility visibility = visibilityIn(store, s);
    // The headword is made only for the rows that may take part; one too long to be shown
    // links nothing and is not decoded.
    if (linker.admits(store.id(s), visibility) && !store.motNull(s) &&
        !pages::headwordTooLarge(store.motBytes(s)))
        linker.add(s, store.id(s), store.headword(s), visibility);
}

}  // namespace

std::shared_ptr<EntryLinker> linkerOfHeadwords(const dico::HeadwordStore &store,
                                               const std::vector<dico::HeadwordStore::Slot> &order,
                                               const LinkRules &rules, const std::atomic<bool> *stop) {
    auto linker = std::make_shared<EntryLinker>(rules);
    linker->reserve(qsizetype(order.size()));
    // The rows in the store's order, which reads its arrays straight through.
    std::vector<int> places = placesOf(store, order);
    for (dico::HeadwordStore::Slot s = 0; s < places.size(); ++s) {
        // Looked at on slot 0 and then once in 4096 slots, so a stop set beforehand ends the work
        // before any row is added.
        if (stop && s % 4096 == 0 && stop->load(std::memory_order_relaxed)) return nullptr;
        if (places[s]) addRow(*linker, store, s);
    }
    linker->setPlaces(std::move(places));
    return linker;
}

std::shared_ptr<EntryLinker> linkerOfHeadwordList(const dico::HeadwordIndex &index, const LinkRules &rules) {
    return linkerOfHeadwords(*index.store(), index.defaultOrder(), rules);
}

void updateFromHeadwordList(EntryLinker &linker, const dico::HeadwordIndex &index,
                            const std::vector<quint32> &rewritten, std::size_t from) {
    const dico::HeadwordStore &store = *index.store();
    for (std::size_t i = from; i < rewritten.size(); ++i) {
        const dico::HeadwordStore::Slot s = rewritten[i];
        // Taken out whatever follows: a row now deleted, hidden or too long never reaches add(),
        // which would otherwise drop its old forms.
        linker.remove(s);
        if (store.live(s)) addRow(linker, store, s);
    }
    // One row added or deleted shifts the place of those after it, so the places are worked out
    // again for the whole list.
    linker.setPlaces(placesOf(store, index.defaultOrder()));
}

std::shared_ptr<const EntryLinker> makeEntryLinker(platform::Database &db, const LinkRules &rules) {
    if (const dico::HeadwordIndex *index = dico::HeadwordIndex::of(db))
        return linkerOfHeadwordList(*index, rules);
    return std::make_shared<const EntryLinker>(readHeadwordRows(db), rules);
}

}  // namespace links
