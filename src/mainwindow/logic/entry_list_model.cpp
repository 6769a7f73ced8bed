#include "mainwindow/logic/entry_list_model.h"

namespace mainwindow {

EntryListModel::EntryListModel(QObject *parent) : QAbstractTableModel(parent) {}

void EntryListModel::setRows(std::vector<EntryRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void EntryListModel::appendRows(std::vector<EntryRow> rows) {
    if (rows.empty()) return;
    const int first = int(rows_.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

void EntryListModel::clear() { setRows({}); }

void EntryListModel::removeEntryRow(int row) {
    if (row < 0 || row >= int(rows_.size())) return;
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void EntryListModel::insertEntryRow(int row, EntryRow entry) {
    row = qBound(0, row, int(rows_.size()));
    beginInsertRows({}, row, row);
    rows_.insert(rows_.begin() + row, std::move(entry));
    endInsertRows();
}

void EntryListModel::replaceEntryRow(int row, EntryRow entry) {
    if (row < 0 || row >= int(rows_.size())) return;
    rows_[size_t(row)] = std::move(entry);
    Q_EMIT dataChanged(index(row, 0), index(row, 1));
}

qint64 EntryListModel::idAt(int row) const {
    return row >= 0 && row < int(rows_.size()) ? rows_[size_t(row)].id : 0;
}

int EntryListModel::rowOfId(qint64 id) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].id == id) return int(i);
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

int EntryListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int EntryListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 2; }

QVariant EntryListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const EntryRow &r = rows_[size_t(index.row())];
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
