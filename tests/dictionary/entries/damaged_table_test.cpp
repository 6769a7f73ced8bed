// A damaged file gives back every entry the engine still reads one row at a time, whatever the
// damage: the headword list, the list statement and the CSV export all read through the one
// reader of a damaged table, on the one connection of the opening.
#include "dictionary/entries/damaged_table.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>

#include "dictionary/csv/csv_export.h"
#include "dictionary/entries/entry_list.h"
#include "dictionary/entries/headword_index.h"
#include "dictionary/file/dico_file.h"
#include "platform/database.h"
#include "support/dictionary_fixture.h"

namespace {

using testsupport::Damage;

class DamagedTable : public testsupport::DictionaryTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedTable, EveryReaderGivesBackTheRowsTheEngineReadsOneByOne) {
    const Damage damage = GetParam();
    const QString path = testsupport::makeDamagedCopy(damage, dir.path(), QStringLiteral("Lexique.dico"));
    const QString whole = testsupport::makeUndamagedCopy(damage, dir.path(), QStringLiteral("whole.dico"));
    ASSERT_FALSE(path.isEmpty());
    const testsupport::RowsReadOneByOne engine = testsupport::readOneByOne(path, whole);
    ASSERT_TRUE(engine.whole.contains(1)) << "the properties row reads";
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    platform::Database &db = *app.DB;

    // The headword list: every row that reads, and marked, every row whose ID alone reads.
    const testsupport::ListedIds listed = testsupport::listedIds(db);
    EXPECT_EQ(listed.read, engine.whole);
    EXPECT_EQ(listed.marked, engine.idOnly);
    dico::HeadwordIndex *index = dico::HeadwordIndex::of(db);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->unreadableRows().size(), size_t(engine.idOnly.size()));

    // The list statement and the CSV export: every row that reads, and of those whose ID alone
    // reads, the ones whose listed or exported fields read.
    const auto within = [&](const QList<qint64> &ids) {
        for (const qint64 id : engine.whole)
            if (!ids.contains(id)) return false;
        for (const qint64 id : ids)
            if (!engine.whole.contains(id) && !engine.idOnly.contains(id)) return false;
        return true;
    };
    dico::Listing byStatement;
    try {
        byStatement = dico::queryRows(db, QString(), dico::wholeListClause(dico::defaultClause()), true);
    } catch (const platform::DatabaseError &e) {
        FAIL() << "the list statement: " << e.message().toStdString();
    }
    QList<qint64> stated;
    for (const dico::Row &row : byStatement.rows) stated << row.id;
    EXPECT_TRUE(within(stated));
    dico::ExportResult out;
    try {
        out = dico::exportEntries(db, true, dico::exportCount(db, true), {});
    } catch (const platform::DatabaseError &e) {
        FAIL() << "the export: " << e.message().toStdString();
    }
    EXPECT_FALSE(out.stopped);
    EXPECT_GE(out.records.size() + 1, engine.whole.size());
    EXPECT_EQ(out.records.size() + out.unreadable.size() + 1, engine.whole.size() + engine.idOnly.size())
        << out.unreadable.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(db.damageMet());
    // Each damage but the one in the sample's last page costs rows.
    if (damage != Damage::SampleLastPage) {
        EXPECT_LT(engine.whole.size(), engine.all.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedTable,
                         ::testing::Values(Damage::SampleLastPage, Damage::OverflowFirst,
                                           Damage::OverflowMiddle, Damage::OverflowLast, Damage::EntryLeaf,
                                           Damage::LeafBeforeLast, Damage::TreeLoop),
                         [](const ::testing::TestParamInfo<Damage> &info) {
                             QString name = QString::fromLatin1(testsupport::damageName(info.param));
                             name.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
                             return name.toStdString();
                         });

}  // namespace
