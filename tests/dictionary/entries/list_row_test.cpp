// The entry list's one-row update after saves, on a real dictionary: for several clauses, the
// rows kept up to date one at a time equal, row for row, a fresh listing by the same clause.
#include "dictionary/entries/list_row.h"

#include <gtest/gtest.h>

#include "app/verbaro.h"
#include "dictionary/entries/entry_save.h"
#include "platform/database.h"
#include "support/dictionary_fixture.h"
#include "support/test_support.h"

namespace {

using dico::ListClause;
using dico::Row;

QStringList describe(const std::vector<Row> &rows) {
    QStringList out;
    for (const Row &r : rows)
        out << QStringLiteral("%1:%2:%3:%4").arg(r.id).arg(r.mot).arg(r.tag).arg(r.visible);
    return out;
}

// Brings `rows` (a listing by prefix "" and clause) up to date for entry `id`.
void updateRow(platform::Database &db, std::vector<Row> &rows, qint64 id, const ListClause &clause,
               bool editor) {
    for (auto it = rows.begin(); it != rows.end(); ++it)
        if (it->id == id) {
            rows.erase(it);
            break;
        }
    const auto listed = dico::listedRow(db, id, QString(), clause, editor);
    if (!listed) return;
    const int skip = !rows.empty() && rows.front().id == 1 ? 1 : 0;
    const int at = dico::listPosition(
        db, id, [&](int r) { return rows.at(size_t(r)).id; }, skip, int(rows.size()) - skip, QString(),
        clause);
    rows.insert(rows.begin() + at, *listed);
}

TEST(ListRow, OneRowUpdatesEqualAFreshListingForEachClause) {
    testsupport::TempFolder dir;
    std::vector<dico::EntryValues> entries;
    const char *words[] = {"pomme", "Poire",  "abricot", "pêche", "prune",
                           "Pomme", "cerise", "datte",   "figue"};
    for (int i = 0; i < 9; ++i)
        entries.push_back({QString::fromUtf8(words[i]), QStringLiteral("fruit %1").arg(i % 3), QString(),
                           QString(), i % 4, i == 4 ? 0 : 1});
    const QString path = testsupport::makeDictionary(dir.path(), QStringLiteral("t.dico"), entries);
    Verbaro app;
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    platform::Database &db = *app.DB;

    std::vector<std::pair<ListClause, bool>> clauses = {
        {{dico::defaultClause(), {}}, false},
        {{dico::defaultClause(), {}}, true},
        {dico::visibilityClause(false, 1), true},
        {*dico::tagSearchClause(QStringLiteral(">="), QStringLiteral("2")), false},
        {*dico::textSearchClause(dico::SearchMode::Containing, {false, true, false, false},
                                 QStringLiteral("fruit 1"), 1),
         false},
    };
    for (auto &[clause, editor] : clauses) {
        SCOPED_TRACE(clause.sql.toStdString());
        std::vector<Row> rows = dico::queryRows(db, QString(), clause, editor).rows;
        const auto save = [&](const char *mot, const char *def, const char *tag, bool visible, qint64 id) {
            dico::EntryDraft d;
            d.headword = QString::fromUtf8(mot);
            d.def = QString::fromUtf8(def);
            d.tag = QString::fromLatin1(tag);
            d.visible = visible;
            const dico::SaveOutcome out = id ? dico::updateEntry(db, id, d, 1) : dico::insertEntry(db, d, 1);
            ASSERT_TRUE(out.stored());
            updateRow(db, rows, out.row.id, clause, editor);
            EXPECT_EQ(describe(rows), describe(dico::queryRows(db, QString(), clause, editor).rows)) << mot;
        };
        save("banane", "fruit 1", "3", true, 0);
        save("pomme", "fruit 1", "2", true, 0);   // ties with the other "pomme" and "Pomme"
        save("zeste", "fruit 0", "0", false, 0);  // hidden
        const qint64 abricot =
            db.scalar(QStringLiteral("SELECT ID FROM Verbaro WHERE mot = 'abricot'")).toLongLong();
        save("yuzu", "fruit 1", "9", true, abricot);  // moves to the end
        save("aaa", "fruit 2", "1", false, abricot);  // to the start, hidden
        const qint64 zeste =
            db.scalar(QStringLiteral("SELECT ID FROM Verbaro WHERE mot = 'zeste'")).toLongLong();
        save("kiwi", "fruit 1", "5", true, zeste);
        // Leave the dictionary as it was for the next clause: only the order of saves matters.
        db.execute(QStringLiteral("DELETE FROM Verbaro WHERE ID > 10"));
        dico::EntryDraft original;
        original.headword = QStringLiteral("abricot");
        original.def = QStringLiteral("fruit 2");
        original.tag = QStringLiteral("2");
        original.visible = true;
        ASSERT_TRUE(dico::updateEntry(db, abricot, original, 1).stored());
    }
}

}  // namespace
