// The headword list's reading of a damaged file (HeadwordIndex::loadRowByRow).
#include <limits>

#include "dictionary/entries/damaged_table.h"
#include "dictionary/entries/headword_index.h"
#include "dictionary/entries/small_page_cache.h"

namespace dico {

bool HeadwordIndex::loadRowByRow(platform::Database &db, SmallPageCache &cache) {
    bytewiseEquality_ = false;  // a damaged file: its lookups are left to the statements
    HeadwordStore &store = *store_;
    const auto newSlot = [&](qint64 id) {
        const Slot s = Slot(store.ids_.size());
        store.ids_.push_back(id);
        store.tags_.push_back(0);
        store.texts_.emplace_back();
        store.flags_.push_back(0);
        return s;
    };
    const QString readRange = QString::fromLatin1(kHeadwordColumns) + rowsOfRange();
    bool kept = true;
    // Where the store stood before the last range: its rows are forgotten when a page was refused.
    Slot rangeStart = 0;
    qsizetype textBefore = 0;
    DamagedTableReading reading;
    reading.readRange = [&](const IdRange &range) {
        rangeStart = Slot(store.ids_.size());
        textBefore = store.text_.size();
        platform::Statement st = db.prepare(readRange);  // after a damage, on a connection made anew
        cache.keep();
        bindRange(st, 0, range);
        while (st.step()) {
            if (!readRow(st, newSlot(0))) {
                kept = false;  // a value the list does not keep: the listings run their SQL
                return false;
            }
        }
        return true;
    };
    reading.dropRange = [&] { store.truncate(rangeStart, textBefore); };
    reading.unreadable = [&](qint64 id, const QString &headword) {
        const Slot s = newSlot(id);
        // Listed by the name it is told by: one whose headword could not be read either ("#" and
        // its ID) neither shows blank nor sorts before the properties row.
        const QByteArray mot = unreadableEntryName(id, headword).toUtf8();
        store.texts_[s].mot = store.append(mot);
        store.texts_[s].key = store.append(mot);
        store.flags_[s] = HeadwordStore::kVisible | HeadwordStore::kTagNull;
        store.unreadable_.push_back(s);
        unreadableRows_.push_back({id, headword});
    };
    // The rows a reading of the whole table kept: the reading goes on after them.
    const qint64 from = store.ids_.empty() ? std::numeric_limits<qint64>::min() : store.ids_.back();
    if (store.ids_.empty() || from < std::numeric_limits<qint64>::max())
        readDamagedTable(db, reading, store.ids_.empty() ? from : from + 1);
    if (!kept) {
        store_ = std::make_shared<HeadwordStore>();
        return false;
    }
    finishLoad(db);
    return true;
}

}  // namespace dico
