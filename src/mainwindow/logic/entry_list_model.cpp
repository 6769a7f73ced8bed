/*
 * Holds the entry list in one of two forms and answers the view from whichever is in use: complete
 * rows in rows_, or slot numbers in slots_ that point into a shared HeadwordStore. A non-null
 * store_ selects the slot form, so a change of form must empty the members of the other. Lists
 * taken from the store stay slots until an EntryRow is appended, inserted or put in place of a
 * row, which first turns them all into complete rows. When shortenedFirst_ is set, row 0 is shown
 * without the first two characters of its stored headword, so the flag must stay tied to that row.
 */
#include "mainwindow/logic/entry_list_model.h"

#include <QStringDecoder>
#include <QVarLengthArray>

namespace mainwindow {

namespace {

// The first character of UTF-8 text when it is ASCII or a well-formed sequence of two or three
// bytes other than U+FEFF; 0 otherwise.
char32_t firstCharacter(QByteArrayView bytes) {
    // A result of 0 means "cannot tell", not "no match": slotStarts then goes on to its fuller
    // comparisons. For example the bytes C3 89 give 3 << 6 | 9 = 0xC9, while a four-byte sequence
    // gives 0.
    if (bytes.isEmpty()) return 0;
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return lead;
    const auto continuation = [&](qsizetype i) { return i < bytes.size() && (byte(i) & 0xc0) == 0x80; };
    if (lead >= 0xc2 && lead <= 0xdf && continuation(1)) return char32_t(lead & 0x1f) << 6 | (byte(1) & 0x3f);
    if (lead >= 0xe0 && lead <= 0xef && continuation(1) && continuation(2)) {
        const char32_t c = char32_t(lead & 0x0f) << 12 | char32_t(byte(1) & 0x3f) << 6 | (byte(2) & 0x3f);
        // A three-byte form of a smaller character is refused: E0 81 81 would come out as 0x41,
        // which is below 0x800. Surrogates are refused too.
        if (c < 0x800 || (c >= 0xd800 && c <= 0xdfff) || c == 0xfeff) return 0;
        return c;
    }
    return 0;
}

}  // namespace

EntryListModel::EntryListModel(QObject *parent) : QAbstractTableModel(parent) {}

void EntryListModel::setRows(std::vector<EntryRow> rows) {
    beginResetModel();
    store_.reset();
    slots_.clear();
    shortenedFirst_ = false;
    rows_ = std::move(rows);
    endResetModel();
}

void EntryListModel::setListing(std::shared_ptr<const dico::HeadwordStore> store, std::vector<quint32> listed,
                                bool shortenedFirst) {
    beginResetModel();
    rows_.clear();
    store_ = std::move(store);
    slots_ = std::move(listed);
    // An empty list has no row 0 for the flag to describe.
    shortenedFirst_ = shortenedFirst && !slots_.empty();
    endResetModel();
}

bool EntryListModel::appendListing(const std::shared_ptr<const dico::HeadwordStore> &store,
                                   const std::vector<quint32> &listed, bool shortenedFirst) {
    if (listed.empty()) return true;
    const int first = size();
    // Rows can join only a list of the same store, and a shortened row can only be row 0. False
    // leaves the model unchanged, so the caller has to list the rows some other way. An empty
    // model accepts any store.
    if (first > 0 && (store_ != store || shortenedFirst)) return false;
    beginInsertRows({}, first, first + int(listed.size()) - 1);
    if (first == 0) {
        rows_.clear();
        store_ = store;
        shortenedFirst_ = shortenedFirst;
    }
    slots_.insert(slots_.end(), listed.begin(), listed.end());
    endInsertRows();
    return true;
}

void EntryListModel::appendRows(std::vector<EntryRow> rows) {
    if (rows.empty()) return;
    // The rows are read while store_ and shortenedFirst_ are still set, because entry() needs
    // both. Their number and order stay the same, so the view is told only of the rows added
    // afterwards.
    if (store_) {
        // Rows of two kinds: keep them all as read rows.
        std::vector<EntryRow> all;
        all.reserve(slots_.size() + rows.size());
        for (int r = 0; r < size(); ++r) all.push_back(entry(r));
        store_.reset();
        slots_.clear();
        shortenedFirst_ = false;
        rows_ = std::move(all);
    }
    const int first = int(rows_.size());
    // The last row is inclusive: 2 rows added to 3 are announced as rows 3 to 4.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

void EntryListModel::clear() { setRows({}); }

void EntryListModel::removeEntryRow(int row) {
    if (row < 0 || row >= size()) return;
    beginRemoveRows({}, row, row);
    if (store_) {
        slots_.erase(slots_.begin() + row);
        // The row that moves up to 0 has a full headword, and a flag left set would cut two
        // characters from it.
        if (row == 0) shortenedFirst_ = false;
    } else {
        rows_.erase(rows_.begin() + row);
    }
    endRemoveRows();
}

void EntryListModel::insertEntryRow(int row, EntryRow entry) {
    if (store_) {
        std::vector<EntryRow> all;
        for (int r = 0; r < size(); ++r) all.push_back(this->entry(r));
        store_.reset();
        slots_.clear();
        shortenedFirst_ = false;
        rows_ = std::move(all);
    }
    // Bounded after the conversion, when rows_ holds the whole list. A negative row inserts at the
    // top, one past the end appends.
    row = qBound(0, row, int(rows_.size()));
    beginInsertRows({}, row, row);
    rows_.insert(rows_.begin() + row, std::move(entry));
    endInsertRows();
}

void EntryListModel::insertListRow(int row, quint32 slot) {
    if (!store_) return;
    // Nothing may go above a shortened first row, or the flag would apply to the new row instead.
    row = qBound(shortenedFirst_ ? 1 : 0, row, int(slots_.size()));
    beginInsertRows({}, row, row);
    slots_.insert(slots_.begin() + row, slot);
    endInsertRows();
}

void EntryListModel::replaceEntryRow(int row, EntryRow entry) {
    if (row < 0 || row >= size()) return;
    // A slot cannot hold an edited row, so the row is removed and inserted again, which converts
    // the list to complete rows. The view sees a removal and an insertion instead of a data
    // change, so persistent indexes on that row become invalid.
    if (store_) {
        removeEntryRow(row);
        insertEntryRow(row, std::move(entry));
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
    // Returns 0 outside the list, so callers can compare the result with an ID without testing the
    // row first.
    if (row < 0 || row >= size()) return 0;
    return store_ ? store_->id(slots_[size_t(row)]) : rows_[size_t(row)].id;
}

int EntryListModel::rowOfId(qint64 id) const {
    if (store_) {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (store_->id(slots_[i]) == id) return int(i);
        return -1;
    }
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].id == id) return int(i);
    return -1;
}

// Returns the first match in list order, or -1. An empty typed text matches the first row, if
// there is one.
int EntryListModel::firstRowStartingWith(QStringView typed) const {
    const qsizetype n = typed.size();
    const auto starts = [&](QStringView headword) {
        // left(n) gives the whole headword when it is shorter than n, and the comparison then
        // fails.
        return headword.left(n).compare(typed, Qt::CaseInsensitive) == 0;
    };
    if (!store_) {
        for (size_t i = 0; i < rows_.size(); ++i)
            if (starts(rows_[i].headword)) return int(i);
        return -1;
    }
    // A headword is passed over when its first character, plainly encoded in one to three
    // bytes (and not a byte order mark, which QString::fromUtf8 drops), is not the typed
    // one's, case folded; it is compared byte for byte when the typed text and its first n
    // bytes are ASCII; any other has its first characters decoded as QString::fromUtf8 decodes
    // them (a character takes at most four bytes: the first n lie in the first 4n + 7).
    const char16_t firstFolded = n > 0 ? typed[0].toCaseFolded().unicode() : 0;
    // The typed text in lower case when it is all ASCII. It stays empty as soon as one character
    // is not, and that turns the byte comparison off.
    QByteArray typedAscii;
    for (const QChar c : typed) {
        if (c.unicode() >= 0x80) {
            typedAscii.clear();
            break;
        }
        typedAscii += char(c.unicode() >= 'A' && c.unicode() <= 'Z' ? c.unicode() + 32 : c.unicode());
    }
    // Stateless, so a sequence cut off at the end of one headword's bytes does not affect the next
    // headword decoded.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QVarLengthArray<QChar, 256> decoded;
    const auto slotStarts = [&](quint32 slot) {
        const QByteArrayView bytes = store_->motNull(slot) ? QByteArrayView() : store_->motBytes(slot);
        if (n == 0) return true;
        const char32_t first = firstCharacter(bytes);
        if (first && QChar::toCaseFolded(first) != firstFolded) return false;
        if (!typedAscii.isEmpty()) {
            // Typed "caf" against "Café" finds three ASCII bytes and is settled here as a match.
            // Typed "cafe" stops at the first byte of the é, with bytes left over, and goes on to
            // decoding, since a character outside ASCII may still fold to an ASCII letter.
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
        // For three typed characters at most 19 bytes are decoded, however long the headword is.
        const QByteArrayView head = bytes.first(std::min(bytes.size(), 4 * n + 7));
        decoded.resize(decoder.requiredSpace(head.size()));
        const QChar *end = decoder.appendToBuffer(decoded.data(), head);
        return starts(QStringView(decoded.data(), end));
    };
    const std::size_t firstRow = shortenedFirst_ ? 1 : 0;
    // Row 0 is tested apart because slotStarts reads the stored bytes, which still have the two
    // characters that are not shown. The loops below therefore start at row 1.
    if (shortenedFirst_ && starts(store_->headword(slots_[0]).mid(2))) return 0;
    // Rows are in the list's order, not the store's: for a long list the store is read
    // straight through and the matching rows marked, then the list's rows looked up in order.
    const std::size_t slotCount = std::size_t(store_->slotCount());
    // With 160,000 slots, a list of fewer than 10,000 rows is tested row by row and stops at the
    // first match; from 10,000 on the store is scanned.
    if (slots_.size() * 16 < slotCount) {
        for (std::size_t i = firstRow; i < slots_.size(); ++i)
            if (slotStarts(slots_[i])) return int(i);
        return -1;
    }
    std::vector<quint64> marked((slotCount + 63) / 64);
    // One bit per slot: slot 70 is bit 6 of word 1. Slots that are not live are skipped and stay
    // unmarked.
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

// A valid parent has no rows, since the table is flat and its cells have no children.
int EntryListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : size(); }

int EntryListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 2; }

QVariant EntryListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= size()) return {};
    const int row = index.row();
    if (store_) {
        const quint32 slot = slots_[size_t(row)];
        // Only the display role depends on the column. Tag, visible flag and ID are the same from
        // either cell, which lets the background painting ask column 0 for the tag.
        switch (role) {
            case Qt::DisplayRole:
                if (index.column() == IdColumn) return QString::number(store_->id(slot));
                return row == 0 && shortenedFirst_ ? store_->headword(slot).mid(2) : store_->headword(slot);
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
            return index.column() == IdColumn ? QVariant(QString::number(r.id)) : QVariant(r.headword);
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
