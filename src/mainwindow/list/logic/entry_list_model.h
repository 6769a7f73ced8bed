#pragma once
// The rows of the entry list: per entry its ID (column 0, shown with a width of 0), its
// headword (column 1), its tag (the row tag) and its visible flag. A model, so that lists of
// a hundred thousand entries fill and scroll without a widget per row. Rows listed from the
// headword list in memory are held as references to it (its slots), not as copies of the
// headwords; rows read by a statement are held as they were read.
#include <QAbstractTableModel>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "dictionary/entries/headword_index.h"

namespace mainwindow {

struct EntryRow {
    qint64 id = 0;
    QString headword;
    qint64 tag = 0;
    bool visible = true;
};

// The listing that added rows to the list: the list statement's prefix and clause.
struct ListSource {
    QString prefix;
    dico::ListClause clause;
};

// One listing's rows, in the order they were added: a list filled by one clause is one group,
// a list filled group after group (the kana-by-kana list, the sign groups) one per group.
struct ListGroup {
    ListSource source;
    int rows = 0;  // the rows of the group the list holds now
};

class EntryListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { IdColumn = 0, HeadwordColumn = 1 };
    enum Role { TagRole = Qt::UserRole + 1, VisibleRole, IdRole };

    explicit EntryListModel(QObject *parent = nullptr);

    // Replaces every row, or adds the rows after those already listed; the rows replaced or
    // added are one group, listed by `source` (added rows make a group also when there are none).
    void setRows(std::vector<EntryRow> rows, const ListSource &source = {});
    void appendRows(std::vector<EntryRow> rows, const ListSource &source = {});
    // Replaces every row by rows of the headword list; the first is shown less its first two
    // characters when `shortenedFirst` (the properties row).
    void setListing(std::shared_ptr<const dico::HeadwordStore> store, std::vector<quint32> listed,
                    bool shortenedFirst, const ListSource &source = {});
    // Adds rows of the headword list after those listed, when the model is empty or holds rows
    // of the same list; false, changing nothing, otherwise or when the first added row would be
    // shown shortened anywhere but first.
    bool appendListing(const std::shared_ptr<const dico::HeadwordStore> &store,
                       const std::vector<quint32> &listed, bool shortenedFirst,
                       const ListSource &source = {});
    // No row and no group.
    void clear();
    // One row changed in place: removed, inserted before `row`, or replaced. An inserted row
    // joins `group`, by default the group holding `row` (the last one when `row` is past the
    // end); a replaced row stays in its group.
    void removeEntryRow(int row);
    void insertEntryRow(int row, EntryRow entry, int group = -1);
    void replaceEntryRow(int row, EntryRow entry);
    // A row of the headword list inserted before `row` (the model must hold that list's rows).
    void insertListRow(int row, quint32 slot, int group = -1);

    // The groups of rows, in list order, and the rows [first, end) of one.
    const std::vector<ListGroup> &groups() const { return groups_; }
    std::pair<int, int> groupRows(int group) const;

    EntryRow entry(int row) const;
    // The headword list the rows refer to (null when they were read by a statement), and the
    // slot of a row.
    const dico::HeadwordStore *store() const { return store_.get(); }
    quint32 slotAt(int row) const { return slots_.at(size_t(row)); }
    qint64 idAt(int row) const;
    // Row holding the entry ID (the first among rows [first, end) when given), -1 when none does.
    int rowOfId(qint64 id, int first = 0, int end = -1) const;
    // The first row whose headword, as shown, begins with `typed` (letter case ignored as
    // QString::compare ignores it), -1 when none does. Rows of the headword list are read from
    // its bytes: no headword is copied.
    int firstRowStartingWith(QStringView typed) const;

    void setHeading(int column, const QString &text);
    QString heading(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int size() const { return store_ ? int(slots_.size()) : int(rows_.size()); }
    // The group holding the row (the last one for a row past the end), -1 when there is none.
    int groupOf(int row) const;
    // The group a row inserted before `row` joins, made when there is none.
    int insertionGroup(int row, int group);
    void copyListedRows();
    std::vector<EntryRow> rows_;
    std::shared_ptr<const dico::HeadwordStore> store_;
    std::vector<quint32> slots_;
    bool shortenedFirst_ = false;
    std::vector<ListGroup> groups_;
    QString headings_[2];
};

}  // namespace mainwindow
