#pragma once
// The headword list held in memory: for every row of an open dictionary its ID, headword, sort
// key, tag and visible flag, read once when the list is first filled and kept up to date with
// every row the connection writes. Every listing that tests only those columns is answered from
// it with the rows and the order its SQL gives (ORDER BY ... COLLATE NOCASE ASC, ID), so
// alphabet, headword and tag listings no longer read the encrypted file.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "app/headword_filter.h"
#include "dictionary/entries/entry_list.h"
#include "dictionary/entries/headword_store.h"
#include "platform/database.h"

namespace dico {

class SmallPageCache;

// The start of the statements that read the list's columns of rows: "SELECT ... FROM ".
extern const char kHeadwordColumns[];

class HeadwordIndex final : public platform::RowObserver {
public:
    using Slot = HeadwordStore::Slot;

    // The connection's list, read from the file at its first use and brought up to date with
    // what the connection wrote since. nullptr when the list cannot answer right now (inside an
    // open transaction) or at all (a column holds a value of a type the list does not keep, as
    // another program may write): the listing then runs its SQL. Throws platform::DatabaseError.
    static HeadwordIndex *of(platform::Database &db);

    struct Answer {
        std::shared_ptr<const HeadwordStore> store;
        std::vector<Slot> listed;
        bool propertiesRowListed = false;  // listed[0] is the properties row, listed shortened
    };
    // The rows the list statement (prefix, test, editor mode) lists, in its order; as queryRows.
    Answer list(const HeadwordTest &test, const QString &prefix, bool editorMode);

    const std::shared_ptr<HeadwordStore> &store() const { return store_; }
    // The live rows in the default order: sort key with letter case ignored, then ID.
    const std::vector<Slot> &defaultOrder() const { return byKey_; }
    // A number given to each whole reading of a list, never twice in the process; and the
    // slots of the rows rewritten one by one since (added, changed or deleted), oldest first.
    quint64 reading() const { return reading_; }
    const std::vector<Slot> &rewritten() const { return rewritten_; }
    std::optional<Slot> slotOf(qint64 id) const;
    // The rows the last whole reading could not read (a damaged file): ID and headword (empty
    // when it could not be read either), by ID.
    struct UnreadableRow {
        qint64 id = 0;
        QString headword;
    };
    const std::vector<UnreadableRow> &unreadableRows() const { return unreadableRows_; }
    // Whether the list statement lists the row outside the first place (as listedRow).
    bool lists(Slot s, const HeadwordTest &test, const QString &prefix, bool editorMode) const;
    // Whether row a comes before row b in the test's order.
    bool before(Slot a, Slot b, HeadwordTest::Column order) const;
    // Whether a live row other than the one of ID `exceptId` has the headword `mot`, compared as
    // the statement `mot = ?` compares it: byte for byte, letter case and accents counting.
    // nullopt when the table's definition names a collation, which the statement would follow.
    std::optional<bool> holdsHeadword(const QString &mot, qint64 exceptId) const;

    std::size_t memoryBytes() const;
    // The rows its last whole reading made room for before it read them (given back once read):
    // 0 when there was no memory for it.
    std::size_t roomMadeForRows() const { return roomMadeForRows_; }

    void rowChanged(const char *table, qint64 rowid) override;

private:
    class Selection;
    class SlotBits;
    HeadwordIndex() = default;
    bool load(platform::Database &db);
    // The reading of a damaged file after the rows the store holds (a reading of the whole table
    // kept them): the readable IDs by runs, then the rows of each run; a row that cannot be read
    // is kept as unreadable. Read through `cache`, kept small on every connection.
    bool loadRowByRow(platform::Database &db, SmallPageCache &cache);
    void resetStore();
    void finishLoad(platform::Database &db);
    bool sync(platform::Database &db);
    bool readRow(platform::Statement &st, Slot s);
    void refresh(platform::Database &db, const std::vector<qint64> &ids);
    const std::vector<Slot> &order(HeadwordTest::Column column);
    // Adds to the answer the properties row when it is kept, then every listed row in the
    // column's order.
    void walk(Answer &answer, HeadwordTest::Column column, const SlotBits &kept, const SlotBits &listed,
              bool propertiesFirst);
    // The live slots whose text in the column begins with `lowered` (A to Z in small letters),
    // in the column's order.
    std::pair<std::size_t, std::size_t> range(HeadwordTest::Column column, const QByteArray &lowered);
    std::vector<Slot> sorted(HeadwordTest::Column column) const;
    // Whether the row is the one a listing puts first: the properties row, by its ID and tag.
    bool isListedPropertiesRow(Slot s) const;
    void place(Slot s);
    void unplace(Slot s);
    void compactText();

    std::shared_ptr<HeadwordStore> store_;
    std::vector<Slot> byId_;                  // live slots by ID
    std::vector<Slot> byKey_;                 // live slots in sort-key order
    std::optional<std::vector<Slot>> byMot_;  // live slots in headword order, made when first asked
    bool textWithNul_ = false;                // a text holds a NUL byte: no range is looked up by prefix
    bool bytewiseEquality_ = false;           // the table names no collation: `mot = ?` compares bytes
    std::vector<qint64> changed_;             // rows written since the last update
    qint64 reported_ = 0;                     // changes reported since the last update
    qint64 totalChanges_ = 0;                 // the connection's count at the last update
    bool exact_ = true;
    quint64 reading_ = 0;
    std::size_t roomMadeForRows_ = 0;
    std::vector<Slot> rewritten_;
    std::vector<UnreadableRow> unreadableRows_;
};

// The rows a list statement lists: from the headword list when the clause has a form for it,
// else by running the statement. Throws platform::DatabaseError.
struct ListedRows {
    Listing sql;                   // rows read by the statement (store empty)
    HeadwordIndex::Answer memory;  // rows of the headword list (when store is set)
    bool fromMemory() const { return bool(memory.store); }
    int size() const { return fromMemory() ? int(memory.listed.size()) : int(sql.rows.size()); }
    bool propertiesRowListed() const {
        return fromMemory() ? memory.propertiesRowListed : sql.propertiesRowListed;
    }
    Row row(int i) const;
};
ListedRows listRows(platform::Database &db, const QString &prefix, const ListClause &clause, bool editorMode);

}  // namespace dico
