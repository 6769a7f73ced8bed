/*
 * Keeps the entry list in one of two forms, read rows in rows_ or slots into a shared headword
 * store, and answers the view from whichever is in use: a non-null store_ selects the slots.
 * Beside either form, groups_ cuts the rows into consecutive runs, so the group counts must add up
 * to the row count after each change. Adding a read row to a slot list first copies the slots out
 * into read rows. The type-ahead search works on the store's UTF-8 bytes and decodes a headword
 * only where the bytes can't decide.
 */
#include "mainwindow/list/logic/entry_list_model.h"

#include <QStringDecoder>
#include <QVarLengthArray>

#include "pages/field_limits.h"

namespace mainwindow {

namespace {

// The first character of UTF-8 text when it is ASCII or a well-formed sequence of two or three
// bytes other than U+FEFF; 0 otherwise.
char32_t firstCharacter(QByteArrayView bytes) {
    if (bytes.isEmpty()) return 0;
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return lead;
    const auto continuation = [&](qsizetype i) { return i < bytes.size() && (byte(i) & 0xc0) == 0x80; };
    // A lead of 0xc0 or 0xc1 would spell an ASCII character in two bytes, which UTF-8 forbids, so
    // the range starts at 0xc2. Bytes c3 a9 give 3 << 6 | 0x29 = 0xe9, "é".
    if (lead >= 0xc2 && lead <= 0xdf && continuation(1)) return char32_t(lead & 0x1f) << 6 | (byte(1) & 0x3f);
    if (lead >= 0xe0 && lead <= 0xef && continuation(1) && continuation(2)) {
        const char32_t c = char32_t(lead & 0x0f) << 12 | char32_t(byte(1) & 0x3f) << 6 | (byte(2) & 0x3f);
        // Three bytes can also spell a value below 0x800, which has a shorter form, or half of a
        // surrogate pair; neither is valid UTF-8.
        if (c < 0x800 || (c >= 0xd800 && c <= 0xdfff)) return 0;
        return c;
    }
    // Four-byte characters end here along with malformed bytes: 0 tells the caller to decode the
    // text, not that it fails to match.
    return 0;
}

}  // namespace

EntryListModel::EntryListModel(QObject *parent) : QAbstractTableModel(parent) {}

void EntryListModel::setRows(std::vector<EntryRow> rows, const ListSource &source) {
    beginResetModel();
    // size() chooses the container by store_ alone, so a store left in place would hide the new
    // rows.
    store_.reset();
    slots_.clear();
    shortenedFirst_ = false;
    rows_ = std::move(rows);
    // Counted from rows_, as `rows` has been moved from. An empty list still has one group of 0
    // rows, which a row inserted later joins.
    groups_ = {{source, int(rows_.size())}};
    endResetModel();
}

void EntryListModel::setListing(std::shared_ptr<const dico::HeadwordStore> store, std::vector<quint32> listed,
                                bool shortenedFirst, const ListSource &source) {
    beginResetModel();
    rows_.clear();
    store_ = std::move(store);
    slots_ = std::move(listed);
    // The flag is never true without a first row: insertListRow would otherwise bound its row
    // between 1 and 0.
    shortenedFirst_ = shortenedFirst && !slots_.empty();
    groups_ = {{source, int(slots_.size())}};
    endResetModel();
}

bool EntryListModel::appendListing(const std::shared_ptr<const dico::HeadwordStore> &store,
                                   const std::vector<quint32> &listed, bool shortenedFirst,
                                   const ListSource &source) {
    const int first = size();
    // Accepted whatever the store, before the test below. No insertion is announced, since its
    // last row would come before its first.
    if (listed.empty()) {
        groups_.push_back({source, 0});
        return true;
    }
    // Stores are compared by pointer, so another store with equal contents is refused.
    if (first > 0 && (store_ != store || shortenedFirst)) return false;
    beginInsertRows({}, first, first + int(listed.size()) - 1);
    if (first == 0) {
        rows_.clear();
        store_ = store;
        shortenedFirst_ = shortenedFirst;
    }
    slots_.insert(slots_.end(), listed.begin(), listed.end());
    groups_.push_back({source, int(listed.size())});
    endInsertRows();
    return true;
}

// Changes only how the rows are held; their number and order stay, so no model signal is sent.
// entry() reads through store_, slots_ and shortenedFirst_, so the rows are all taken before those
// are reset.
void EntryListModel::copyListedRows() {
    if (!store_) return;
    std::vector<EntryRow> all;
    all.reserve(slots_.size());
    for (int r = 0; r < size(); ++r) all.push_back(entry(r));
    store_.reset();
    slots_.clear();
    shortenedFirst_ = false;
    rows_ = std::move(all);
}

void EntryListModel::appendRows(std::vector<EntryRow> rows, const ListSource &source) {
    groups_.push_back({source, int(rows.size())});
    if (rows.empty()) return;
    // Rows of two kinds: keep them all as read rows.
    copyListedRows();
    // Taken after the copy: while slots are in use rows_ is empty, and its size would place the
    // new rows at 0.
    const int first = int(rows_.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

void EntryListModel::clear() {
    // setRows resets the model but leaves one group of 0 rows, hence the second step.
    setRows({});
    groups_.clear();
}

// Adds up the group sizes until they pass the row. With groups of 3, 0 and 2 rows the ends are 3,
// 3 and 5: row 3 is in the third group, and the empty group holds no row.
int EntryListModel::groupOf(int row) const {
    if (groups_.empty()) return -1;
    int end = 0;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        end += groups_[g].rows;
        if (row < end) return int(g);
    }
    return int(groups_.size()) - 1;
}

// A valid `group` wins without a check against `row`; the caller must name a row inside that group
// or at its edge, or the counts no longer describe the right rows. It settles the edge case:
// between groups of 3 and 2, row 3 goes by default to the second.
int EntryListModel::insertionGroup(int row, int group) {
    if (group >= 0 && std::size_t(group) < groups_.size()) return group;
    if (groups_.empty()) groups_.push_back({});
    return groupOf(row);
}

// Groups of 3, 0 and 2 rows give {3, 5} for group 2. A group out of range gives an empty range:
// {0, 0} when negative, the row count twice when too high.
std::pair<int, int> EntryListModel::groupRows(int group) const {
    int first = 0;
    for (int g = 0; g < group && std::size_t(g) < groups_.size(); ++g) first += groups_[std::size_t(g)].rows;
    const int rows = group >= 0 && std::size_t(group) < groups_.size() ? groups_[std::size_t(group)].rows : 0;
    return {first, first + rows};
}

void EntryListModel::removeEntryRow(int row) {
    if (row < 0 || row >= size()) return;
    // Looked up while the counts still include the row. A group that loses its last row stays,
    // with 0 rows.
    const int group = groupOf(row);
    beginRemoveRows({}, row, row);
    if (store_) {
        slots_.erase(slots_.begin() + row);
        // The shortening belongs to the row removed; kept, it would cut two characters from the
        // next headword.
        if (row == 0) shortenedFirst_ = false;
    } else {
        rows_.erase(rows_.begin() + row);
    }
    if (group >= 0) --groups_[std::size_t(group)].rows;
    endRemoveRows();
}

void EntryListModel::insertEntryRow(int row, EntryRow entry, int group) {
    copyListedRows();
    // Bounded after the copy, because only then does rows_ hold the whole list.
    row = qBound(0, row, int(rows_.size()));
    group = insertionGroup(row, group);
    beginInsertRows({}, row, row);
    rows_.insert(rows_.begin() + row, std::move(entry));
    ++groups_[std::size_t(group)].rows;
    endInsertRows();
}

void EntryListModel::insertListRow(int row, quint32 slot, int group) {
    if (!store_) return;
    // A row put before the shortened one would take its place at 0 and be shown shortened itself,
    // so the lowest position is then 1.
    row = qBound(shortenedFirst_ ? 1 : 0, row, int(slots_.size()));
    group = insertionGroup(row, group);
    beginInsertRows({}, row, row);
    slots_.insert(slots_.begin() + row, slot);
    ++groups_[std::size_t(group)].rows;
    endInsertRows();
}

void EntryListModel::replaceEntryRow(int row, EntryRow entry) {
    if (row < 0 || row >= size()) return;
    if (store_) {
        // A slot can't hold an edited row, so the row is removed and inserted again, which turns
        // the list into read rows. The group is noted first: with groups of 1 and 4 rows, once row
        // 0 is gone a lookup of row 0 would name the second group.
        const int group = groupOf(row);
        removeEntryRow(row);
        insertEntryRow(row, std::move(entry), group);
        return;
    }
    rows_[size_t(row)] = std::move(entry);
    Q_EMIT dataChanged(index(row, 0), index(row, 1));
}

EntryRow EntryListModel::entry(int row) const {
    if (row < 0 || row >= size()) return {};
    if (!store_) return rows_[size_t(row)];
    const dico::Row r = store_->row(slots_[size_t(row)], row == 0 && shortenedFirst_);
    return {r.id, r.mot, r.tag, r.visible};
}

qint64 EntryListModel::idAt(int row) const {
    if (row < 0 || row >= size()) return 0;
    return store_ ? store_->id(slots_[size_t(row)]) : rows_[size_t(row)].id;
}

int EntryListModel::rowOfId(qint64 id, int first, int end) const {
    // Both bounds are clamped to the list and a negative `end` means its end; an empty or reversed
    // range finds nothing.
    first = std::max(first, 0);
    end = end < 0 ? size() : std::min(end, size());
    if (store_) {
        for (int i = first; i < end; ++i)
            if (store_->id(slots_[size_t(i)]) == id) return i;
        return -1;
    }
    for (int i = first; i < end; ++i)
        if (rows_[size_t(i)].id == id) return i;
    return -1;
}

int EntryListModel::firstRowStartingWith(QStringView typed) const {
    // Counted in UTF-16 units. An empty `typed` matches any headword, so the first row is found
    // when there is one.
    const qsizetype n = typed.size();
    const auto starts = [&](QStringView headword) {
        return headword.left(n).compare(typed, Qt::CaseInsensitive) == 0;
    };
    if (!store_) {
        for (size_t i = 0; i < rows_.size(); ++i)
            if (starts(rows_[i].headword)) return int(i);
        return -1;
    }
    // A headword is passed over when its first character, plainly encoded in one to three
    // bytes, is not the typed one's, case folded; it is compared byte for byte when the typed
    // text and its first n bytes are ASCII; any other has its first characters decoded as the
    // shown headword is (a leading byte order mark kept; a character takes at most four bytes:
    // the first n lie in the first 4n + 7).
    const char16_t firstFolded = n > 0 ? typed[0].toCaseFolded().unicode() : 0;
    // Lower-cased copy of the typed text, left empty as soon as one character is not ASCII; empty
    // therefore means that the byte comparison can't be used.
    QByteArray typedAscii;
    for (const QChar c : typed) {
        if (c.unicode() >= 0x80) {
            typedAscii.clear();
            break;
        }
        typedAscii += char(c.unicode() >= 'A' && c.unicode() <= 'Z' ? c.unicode() + 32 : c.unicode());
    }
    // Stateless, so a character cut off at the end of one headword's bytes does not carry over
    // into the next headword.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QVarLengthArray<QChar, 256> decoded;
    const auto slotStarts = [&](quint32 slot) {
        const QByteArrayView bytes = store_->motNull(slot) ? QByteArrayView() : store_->motBytes(slot);
        if (n == 0) return true;
        const char32_t first = firstCharacter(bytes);
        // Typed "É" folds to 0xe9; a headword starting with c3 89 (0xc9) folds to the same and
        // goes on, one starting with "f" is dropped here.
        if (first && QChar::toCaseFolded(first) != firstFolded) return false;
        if (!typedAscii.isEmpty()) {
            // Counts the leading ASCII bytes, up to n. Typed "pa" against "Pâté" stops at 1 and
            // goes on to decoding: a non-ASCII character may still fold to an ASCII one, as the
            // Kelvin sign does to "k".
            qsizetype ascii = 0;
            while (ascii < n && ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80)
                ++ascii;
            if (ascii == bytes.size() && ascii < n) return false;  // shorter than the typed text
            if (ascii == n) {
                for (qsizetype k = 0; k < n; ++k) {
                    char c = bytes[k];
                    if (c >= 'A' && c <= 'Z') c = char(c + 32);
                    if (c != typedAscii[k]) return false;
                }
                return true;
            }
        }
        const QByteArrayView head = bytes.first(std::min(bytes.size(), 4 * n + 7));
        decoded.resize(decoder.requiredSpace(head.size()));
        const QChar *end = decoder.appendToBuffer(decoded.data(), head);
        return starts(QStringView(decoded.data(), end));
    };
    const std::size_t firstRow = shortenedFirst_ ? 1 : 0;
    // The first row is compared as shown, without its first two characters, which its stored bytes
    // still include; both scans below therefore start at row 1.
    if (shortenedFirst_ && starts(store_->headword(slots_[0]).mid(2))) return 0;
    // Rows are in the list's order, not the store's: for a long list the store is read
    // straight through and the matching rows marked, then the list's rows looked up in order.
    const std::size_t slotCount = std::size_t(store_->slotCount());
    // Below a sixteenth of the store the rows are read one by one: in a store of 16000 slots, 999
    // rows go this way and 1000 do not.
    if (slots_.size() * 16 < slotCount) {
        for (std::size_t i = firstRow; i < slots_.size(); ++i)
            if (slotStarts(slots_[i])) return int(i);
        return -1;
    }
    // One bit per slot, rounded up to whole words: 130 slots take 3 words, and slot 70 is bit 6 of
    // word 1.
    std::vector<quint64> marked((slotCount + 63) / 64);
    for (quint32 s = 0; s < slotCount; ++s)
        if (store_->live(s) && slotStarts(s)) marked[s >> 6] |= quint64(1) << (s & 63);
    for (std::size_t i = firstRow; i < slots_.size(); ++i)
        if ((marked[slots_[i] >> 6] >> (slots_[i] & 63)) & 1) return int(i);
    return -1;
}

void EntryListModel::setHeading(int column, const QString &text) {
    if (column < 0 || column > 1) return;
    headings_[column] = text;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

QString EntryListModel::heading(int column) const {
    return column >= 0 && column <= 1 ? headings_[column] : QString();
}

int EntryListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : size(); }

int EntryListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 2; }

QVariant EntryListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= size()) return {};
    const int row = index.row();
    if (store_) {
        const quint32 slot = slots_[size_t(row)];
        switch (role) {
            case Qt::DisplayRole:
                if (index.column() == IdColumn) return QString::number(store_->id(slot));
                // A headword too long to lay out is shown by its first characters, of which
                // only those are decoded.
                if (store_->unreadable(slot))  // a row of a damaged file: marked
                    return QStringLiteral("\u26A0 ") + pages::shownHeadword(store_->motBytes(slot));
                // The shortened headword loses its two characters before shownHeadword sees it, so
                // it is taken as text and not as bytes. A null headword shows as empty text.
                return row == 0 && shortenedFirst_ ? pages::shownHeadword(store_->headword(slot).mid(2))
                       : store_->motNull(slot)     ? QString()
                                                   : pages::shownHeadword(store_->motBytes(slot));
            case TagRole:
                return store_->tag(slot);
            case VisibleRole:
                return store_->visible(slot);
            case IdRole:
                return store_->id(slot);
            default:
                return {};
        }
    }
    const EntryRow &r = rows_[size_t(row)];
    switch (role) {
        case Qt::DisplayRole:
            return index.column() == IdColumn ? QVariant(QString::number(r.id))
                                              : QVariant(pages::shownHeadword(r.headword));
        case TagRole:
            return r.tag;
        case VisibleRole:
            return r.visible;
        case IdRole:
            return r.id;
        default:
            return {};
    }
}

QVariant EntryListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return heading(section);
    return {};
}

}  // namespace mainwindow
