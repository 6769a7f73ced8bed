// The entry linker kept between pages, over a real encrypted dictionary: it is built again after
// every kind of write to the entries, after another dictionary is opened and when its rules
// change, and only then; what it links always equals what a linker built afresh links.
#include "links/kept_linker.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>

#include "app/print_qstring.h"
#include "app/verbaro.h"
#include "dictionary/csv_exchange.h"
#include "dictionary/csv_import.h"
#include "dictionary/dico_file.h"
#include "dictionary/entry_save.h"
#include "dictionary/maintenance.h"
#include "links/headword_rows.h"
#include "platform/database.h"
#include "support/dictionary_fixture.h"
#include "support/test_support.h"

namespace {

const QString kText = QStringLiteral("<p>Le chat, le chien, la souris et le loup.</p>");

class KeptEntryLinker : public testsupport::DictionaryTest {
protected:
    void SetUp() override {
        rules.title = QStringLiteral("Cliquez sur le mot");
        open(QStringLiteral("liens.dico"));
    }

    // Opens a new dictionary of three entries, with a new kept linker.
    void open(const QString &fileName) {
        app.DB.reset();
        path = testsupport::makeDictionary(dir.path(), fileName,
                                           {{"chat", "Le chat dort.", "", "", 0, 1},
                                            {"chien", "Un chien.", "", "", 0, 1},
                                            {"souris", "Une souris.", "", "", 0, 1}});
        ASSERT_TRUE(testsupport::openDictionary(app, path));
        kept_ = links::KeptLinker();
    }

    qint64 idOf(const QString &headword) {
        return app.DB->scalar("SELECT ID FROM Verbaro WHERE mot = ?", {headword}).toLongLong();
    }

    // The page as the kept linker links it, checked against a linker built from the file now.
    QString linked(qint64 shown = 0) {
        const QString kept = kept_.linker(*app.DB, rules)->apply(kText, shown);
        EXPECT_EQ(kept, links::insertEntryLinks(kText, shown, links::readHeadwordRows(*app.DB), rules));
        return kept;
    }

    // The linked words with their entries, "word=ID" in page order.
    static QStringList linkedWords(const QString &page) {
        static const QRegularExpression anchor(QStringLiteral("href='#(\\d+)'[^>]*>([^<]*)</a>"));
        QStringList out;
        for (const QRegularExpressionMatch &m : anchor.globalMatch(page))
            out << m.captured(2) + "=" + m.captured(1);
        return out;
    }
    QString link(const QString &word) { return word + "=" + QString::number(idOf(word)); }

    static dico::EntryDraft draft(const QString &headword) {
        dico::EntryDraft d;
        d.headword = headword;
        d.def = QStringLiteral("Un animal.");
        d.tag = QStringLiteral("0");
        return d;
    }

    QString path;
    links::LinkRules rules;
    links::KeptLinker kept_;
};

TEST_F(KeptEntryLinker, KeptWhileNothingChanges) {
    const std::shared_ptr<const links::EntryLinker> first = kept_.linker(*app.DB, rules);
    EXPECT_EQ(linkedWords(linked()), (QStringList{link("chat"), link("chien"), link("souris")}));
    // Pages of other entries, and reading the file, change nothing.
    EXPECT_EQ(linkedWords(linked(idOf("chien"))), (QStringList{link("chat"), link("souris")}));
    app.DB->scalar(QStringLiteral("SELECT count(*) FROM Verbaro"));
    EXPECT_EQ(kept_.linker(*app.DB, rules), first);
    EXPECT_EQ(kept_.builds(), 1);
}

TEST_F(KeptEntryLinker, BuiltAgainAfterEveryWriteToTheEntries) {
    struct Case {
        const char *name;
        std::function<void()> write;
        QStringList linked;  // headwords linked afterwards
    };
    auto db = [&]() -> platform::Database & { return *app.DB; };
    const std::vector<Case> cases = {
        {"an entry added",
         [&] { ASSERT_TRUE(dico::insertEntry(db(), draft("loup"), 1).stored()); },
         {"chat", "chien", "souris", "loup"}},
        {"a headword changed",
         [&] { ASSERT_TRUE(dico::updateEntry(db(), idOf("chien"), draft("loup"), 1).stored()); },
         {"chat", "souris", "loup"}},
        {"an entry hidden",
         [&] {
             dico::EntryDraft hidden = draft("souris");
             hidden.visible = false;
             ASSERT_TRUE(dico::updateEntry(db(), idOf("souris"), hidden, 1).stored());
         },
         {"chat", "chien"}},
        {"an entry deleted",
         [&] { ASSERT_TRUE(dico::deleteEntry(db(), idOf("chat"))); },
         {"chien", "souris"}},
        {"entries deleted by prefix",
         [&] { EXPECT_EQ(dico::deleteEntriesByPrefix(db(), QStringLiteral("ch")), 2); },
         {"souris"}},
        {"a CSV import",
         [&] {
             dico::ImportOptions options;
             options.policy = dico::DuplicatePolicy::AlwaysReplace;
             const dico::ImportOutcome out = dico::runImport(
                 db(), csvx::cutRecords(QStringLiteral("\"loup\",\"Un animal.\",\"\",\"\",\"0\"\r\n")),
                 options, {});
             EXPECT_EQ(out.added, 1);
         },
         {"chat", "chien", "souris", "loup"}},
        {"the dictionary emptied", [&] { EXPECT_TRUE(dico::emptyDictionary(db()).ok()); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(QString::fromLatin1(c.name).replace(' ', '-') + ".dico");
        ASSERT_EQ(linkedWords(linked()).size(), 3);
        c.write();
        QStringList expected;
        for (const QString &word : c.linked) expected << link(word);
        EXPECT_EQ(linkedWords(linked()), expected);
        EXPECT_EQ(kept_.builds(), 2);
    }
}

TEST_F(KeptEntryLinker, BuiltAgainForOtherRules) {
    dico::EntryDraft hidden = draft("souris");
    hidden.visible = false;
    ASSERT_TRUE(dico::updateEntry(*app.DB, idOf("souris"), hidden, 1).stored());
    EXPECT_EQ(linkedWords(linked()), (QStringList{link("chat"), link("chien")}));
    rules.editorMode = true;
    EXPECT_EQ(linkedWords(linked()), (QStringList{link("chat"), link("chien"), link("souris")}));
    rules.minLength = 5;
    EXPECT_EQ(linkedWords(linked()), (QStringList{link("chien"), link("souris")}));
    rules.title = QStringLiteral("Click on the word");
    EXPECT_TRUE(linked().contains("title='Click on the word'"));
    EXPECT_EQ(kept_.builds(), 4);
}

TEST_F(KeptEntryLinker, BuiltAgainForAnotherDictionaryOrTheSameOneOpenedAgain) {
    EXPECT_EQ(linkedWords(linked()), (QStringList{link("chat"), link("chien"), link("souris")}));
    // Another dictionary, whose rows stand under the same IDs.
    Verbaro other;
    testsupport::setFrenchTexts(other);
    const QString otherPath = testsupport::makeDictionary(
        dir.path(), QStringLiteral("autre.dico"),
        {{"loup", "", "", "", 0, 1}, {"chien", "", "", "", 0, 1}, {"chat", "", "", "", 0, 1}});
    app.DB.reset();
    ASSERT_TRUE(testsupport::openDictionary(app, otherPath));
    EXPECT_EQ(linkedWords(linked()), (QStringList{link("chat"), link("chien"), link("loup")}));

    // The first one again, changed meanwhile by another program.
    app.DB.reset();
    {
        platform::Database outside;
        outside.open(path, dico::keyText(app));
        outside.execute(
            QStringLiteral("UPDATE Verbaro SET mot = 'loup', mot_ascii = 'LOUP' WHERE mot = 'chat'"), {});
    }
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    EXPECT_EQ(linkedWords(linked()), (QStringList{link("chien"), link("souris"), link("loup")}));
}

TEST_F(KeptEntryLinker, ALinkerMadeInsideATransactionIsNotKept) {
    EXPECT_EQ(linkedWords(linked()).size(), 3);
    {
        platform::Transaction transaction(*app.DB);
        app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot, mot_ascii, tag, visible) "
                                       "VALUES ('loup', 'LOUP', 0, 1)"),
                        {});
        EXPECT_EQ(linkedWords(linked()).size(), 4);
    }  // rolled back
    EXPECT_EQ(linkedWords(linked()), (QStringList{link("chat"), link("chien"), link("souris")}));
}

}  // namespace
