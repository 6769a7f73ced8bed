#include "mainwindow/logic/entry_list_model.h"

#include <QStringDecoder>
#include <QVarLengthArray>

namespace mainwindow {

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
    shortenedFirst_ = shortenedFirst && !slots_.empty();
    endResetModel();
}

bool EntryListModel::appendListing(const std::shared_ptr<const dico::HeadwordStore> &store,
                                   const std::vector<quint32> &listed, bool shortenedFirst) {
    if (listed.empty()) return true;
    const int first = size();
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
    row = qBound(0, row, int(rows_.size()));
    beginInsertRows({}, row, row);
    rows_.insert(rows_.begin() + row, std::move(entry));
    endInsertRows();
}

void EntryListModel::insertListRow(int row, quint32 slot) {
    if (!store_) return;
    row = qBound(shortenedFirst_ ? 1 : 0, row, int(slots_.size()));
    beginInsertRows({}, row, row);
    slots_.insert(slots_.begin() + row, slot);
    endInsertRows();
}

void EntryListModel::replaceEntryRow(int row, EntryRow entry) {
    if (row < 0 || row >= size()) return;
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

int EntryListModel::firstRowStartingWith(QStringView typed) const {
    const qsizetype n = typed.size();
    const auto starts = [&](QStringView headword) {
        return headword.left(n).compare(typed, Qt::CaseInsensitive) == 0;
    };
    if (!store_) {
        for (size_t i = 0; i < rows_.size(); ++i)
            if (starts(rows_[i].headword)) return int(i);
        return -1;
    }
    // A headword whose first byte is ASCII begins with that character: it is passed over when
    // that character, case folded, is not the typed one's. Any other headword has its first
    // characters decoded as QString::fromUtf8 decodes them (a leading byte order mark dropped)
    // and compared. A character takes at most four bytes: the first n lie in the first 4n + 7.
    const char16_t firstFolded = n > 0 ? typed[0].toCaseFolded().unicode() : 0;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QVarLengthArray<QChar, 256> decoded;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const quint32 slot = slots_[i];
        if (i == 0 && shortenedFirst_) {
            if (starts(store_->headword(slot).mid(2))) return 0;
            continue;
        }
        const QByteArrayView bytes = store_->motNull(slot) ? QByteArrayView() : store_->motBytes(slot);
        if (n > 0 && !bytes.isEmpty() && static_cast<unsigned char>(bytes[0]) < 0x80) {
            char16_t c = static_cast<unsigned char>(bytes[0]);
            if (c >= 'A' && c <= 'Z') c += 32;
            if (c != firstFolded) continue;
        }
        const QByteArrayView head = bytes.first(std::min(bytes.size(), 4 * n + 7));
        decoded.resize(decoder.requiredSpace(head.size()));
        const QChar *end = decoder.appendToBuffer(decoded.data(), head);
        if (starts(QStringView(decoded.data(), end))) return int(i);
    }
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
