#pragma once
// The rows of the entry list: per entry its ID (column 0, shown with a width of 0), its
// headword (column 1), its tag (the row tag) and its visible flag. A model, so that lists of
// a hundred thousand entries fill and scroll without a widget per row.
#include <QAbstractTableModel>
#include <QString>
#include <vector>

namespace mainwindow {

struct EntryRow {
    qint64 id = 0;
    QString headword;
    qint64 tag = 0;
    bool visible = true;
};

class EntryListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { IdColumn = 0, HeadwordColumn = 1 };
    enum Role { TagRole = Qt::UserRole + 1, VisibleRole, IdRole };

    explicit EntryListModel(QObject *parent = nullptr);

    // Replaces every row, or adds the rows after those already listed.
    void setRows(std::vector<EntryRow> rows);
    void appendRows(std::vector<EntryRow> rows);
    void clear();
    // One row changed in place: removed, inserted before `row`, or replaced.
    void removeEntryRow(int row);
    void insertEntryRow(int row, EntryRow entry);
    void replaceEntryRow(int row, EntryRow entry);

    const EntryRow &entry(int row) const { return rows_.at(size_t(row)); }
    qint64 idAt(int row) const;
    // Row holding the entry ID, -1 when none does.
    int rowOfId(qint64 id) const;

    void setHeading(int column, const QString &text);
    QString heading(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<EntryRow> rows_;
    QString headings_[2];
};

}  // namespace mainwindow
