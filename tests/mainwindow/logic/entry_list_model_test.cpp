// The entry list's model: rows with a hidden ID, headword, tag and visible flag.
#include "mainwindow/logic/entry_list_model.h"

#include <gtest/gtest.h>

using namespace mainwindow;

// IDs start at 1 and rows at 0, so the row is the ID less one. The third row has ID 3, headword
// mot3, tag 3 and is not visible, because only even IDs are.
static std::vector<EntryRow> rows(int n) {
    std::vector<EntryRow> out;
    out.reserve(size_t(n));
    for (int i = 1; i <= n; ++i) out.push_back({i, QStringLiteral("mot%1").arg(i), i % 10, i % 2 == 0});
    return out;
}

TEST(EntryListModel, ServesTheColumnsAndRolesOfEachRow) {
    EntryListModel m;
    m.setRows(rows(3));
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.data(m.index(1, EntryListModel::IdColumn), Qt::DisplayRole).toString(), "2");
    EXPECT_EQ(m.data(m.index(1, EntryListModel::HeadwordColumn), Qt::DisplayRole).toString(), "mot2");
    EXPECT_EQ(m.data(m.index(2, 1), EntryListModel::TagRole).toLongLong(), 3);
    EXPECT_EQ(m.data(m.index(1, 1), EntryListModel::VisibleRole).toBool(), true);
    EXPECT_EQ(m.data(m.index(0, 1), EntryListModel::IdRole).toLongLong(), 1);
    EXPECT_FALSE(m.data(m.index(5, 1), Qt::DisplayRole).isValid());
    EXPECT_EQ(m.idAt(2), 3);
    // With no such row the ID is 0, which the rows built here do not use; a failed search by ID
    // gives -1 instead, because 0 is a real row.
    EXPECT_EQ(m.idAt(9), 0);
    EXPECT_EQ(m.rowOfId(2), 1);
    EXPECT_EQ(m.rowOfId(42), -1);
}

TEST(EntryListModel, AppendsAfterTheListedRowsAndClears) {
    EntryListModel m;
    m.setRows(rows(2));
    int inserted = 0;
    // Connected after setRows, so the counter sees only what appendRows announces.
    QObject::connect(&m, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    m.appendRows({{7, QStringLiteral("sept"), 0, true}});
    EXPECT_EQ(inserted, 1);
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.entry(2).headword, "sept");
    // An empty append has to stay silent: Qt's row insertion needs a last row that is not before
    // the first, and views would react to rows that do not exist.
    m.appendRows({});
    EXPECT_EQ(inserted, 1);
    m.clear();
    EXPECT_EQ(m.rowCount(), 0);
}

TEST(EntryListModel, HoldsAHundredThousandRowsAndAHeading) {
    EntryListModel m;
    m.setRows(rows(100000));
    EXPECT_EQ(m.rowCount(), 100000);
    EXPECT_EQ(m.rowOfId(100000), 99999);
    int changed = 0;
    // A view repaints its heading on this signal, so setting the text without emitting it would
    // leave the old count on screen.
    QObject::connect(&m, &QAbstractItemModel::headerDataChanged, [&] { ++changed; });
    m.setHeading(1, QStringLiteral("     100000 entrées"));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "     100000 entrées");
    EXPECT_FALSE(m.headerData(1, Qt::Vertical, Qt::DisplayRole).isValid());
}
