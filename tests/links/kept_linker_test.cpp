// The entry linker kept between pages, over a real encrypted dictionary: it is built again or
// brought up to date after every kind of write to the entries, built again after another
// dictionary is opened and when its rules change, and only then; what it links always equals
// what a linker built afresh from the rows read from the file links. A large list's linker is
// made in the background: nothing waits for it, rows written meanwhile are taken in, a list that
// becomes small or that the headword list can no longer answer is linked on the spot, so is one
// when no thread can start, and closing or switching dictionaries while it is made is safe.
#include "links/kept_linker.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <chrono>
#include <functional>
#include <future>
#include <random>
#include <system_error>
#include <thread>

#include "app/print_qstring.h"
#include "app/verbaro.h"
#include "dictionary/csv/csv_exchange.h"
#include "dictionary/csv/csv_import.h"
#include "dictionary/entries/entry_save.h"
#include "dictionary/entries/headword_index.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/maintenance.h"
#include "links/headword_rows.h"
#include "pages/field_limits.h"
#include "platform/database.h"
#include "support/dictionary_fixture.h"
#include "support/process_limits.h"
#include "support/random_entries.h"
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
        path = testsupport::makeDictionary(dir.path(), fileName, threeEntries());
        ASSERT_TRUE(testsupport::openDictionary(app, path));
        kept_ = links::KeptLinker();
    }
    static std::vector<dico::EntryValues> threeEntries() {
        return {{"chat", "Le chat dort.", "", "", 0, 1},
                {"chien", "Un chien.", "", "", 0, 1},
                {"souris", "Une souris.", "", "", 0, 1}};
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

    // Waits, handling events, until the linker being made in the background is ready (its
    // ready handler called); false after a minute.
    static bool waitForReady(links::KeptLinker &kept) {
        QEventLoop loop;
        bool ready = false;
        kept.setReadyHandler([&] {
            ready = true;
            loop.quit();
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        if (kept.building()) loop.exec();
        kept.setReadyHandler({});
        return ready || !kept.building();
    }
    // The page as the kept linker links it once a linker is ready, checked against the file.
    QString linkedWhenReady(qint64 shown = 0) {
        std::shared_ptr<const links::EntryLinker> linker;
        for (int tries = 0; !linker && tries < 3; ++tries) {
            linker = kept_.readyLinker(*app.DB, rules);
            if (!linker) {
                EXPECT_TRUE(waitForReady(kept_));
            }
        }
        if (!linker) return QStringLiteral("no linker");
        const QString page = linker->apply(kText, shown);
        EXPECT_EQ(page, links::insertEntryLinks(kText, shown, links::readHeadwordRows(*app.DB), rules));
        return page;
    }

    // A write to the entries, and the headwords linked afterwards.
    struct Write {
        const char *name;
        std::function<void()> write;
        QStringList linked;
    };
    // Rows added, changed and deleted through the entry saves.
    std::vector<Write> entrySaves() {
        auto db = [this]() -> platform::Database & { return *app.DB; };
        return {
            {"an entry added",
             [=, this] { ASSERT_TRUE(dico::insertEntry(db(), draft("loup"), 1).stored()); },
             {"chat", "chien", "souris", "loup"}},
            {"a headword changed",
             [=, this] { ASSERT_TRUE(dico::updateEntry(db(), idOf("chien"), draft("loup"), 1).stored()); },
             {"chat", "souris", "loup"}},
            {"an entry deleted",
             [=, this] { ASSERT_TRUE(dico::deleteEntry(db(), idOf("chat"))); },
             {"chien", "souris"}},
        };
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
    auto db = [&]() -> platform::Database & { return *app.DB; };
    std::vector<Write> cases = entrySaves();
    const std::vector<Write> others = {
        {"an entry hidden",
         [&] {
             dico::EntryDraft hidden = draft("souris");
             hidden.visible = false;
             ASSERT_TRUE(dico::updateEntry(db(), idOf("souris"), hidden, 1).stored());
         },
         {"chat", "chien"}},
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
        // Written by statements of their own, outside the entry saves.
        {"a headword changed by a statement",
         [&] {
             db().execute(
                 QStringLiteral("UPDATE Verbaro SET mot = 'loup', mot_ascii = 'LOUP' WHERE mot = 'chat'"),
                 {});
         },
         {"chien", "souris", "loup"}},
        {"visible flags of other values",
         [&] {
             db().execute(QStringLiteral("UPDATE Verbaro SET visible = 2 WHERE mot = 'chat'"), {});
             db().execute(QStringLiteral("UPDATE Verbaro SET visible = NULL WHERE mot = 'souris'"), {});
         },
         {"chien"}},
        {"a visible flag of a type the headword list does not keep",
         [&] { db().execute(QStringLiteral("UPDATE Verbaro SET visible = 1.5 WHERE mot = 'chien'"), {}); },
         {"chat", "chien", "souris"}},
    };
    cases.insert(cases.end(), others.begin(), others.end());
    for (const Write &c : cases) {
        SCOPED_TRACE(c.name);
        open(QString::fromLatin1(c.name).replace(' ', '-') + ".dico");
        ASSERT_EQ(linkedWords(linked()).size(), 3);
        c.write();
        QStringList expected;
        for (const QString &word : c.linked) expected << link(word);
        EXPECT_EQ(linkedWords(linked()), expected);
        EXPECT_EQ(kept_.builds() + kept_.updates(), 2);
    }
}

// A linker that a page's link pass still holds (on its worker) is never changed under it: the
// write makes a new one for the next page, and the held one links as it did.
TEST_F(KeptEntryLinker, ALinkerHeldByAPassIsNotChangedUnderIt) {
    for (const Write &c : entrySaves()) {
        SCOPED_TRACE(c.name);
        open(QString::fromLatin1(c.name).replace(' ', '-') + ".dico");
        const std::shared_ptr<const links::EntryLinker> held = kept_.linker(*app.DB, rules);
        const QString before = held->apply(kText, 0);
        ASSERT_EQ(linkedWords(before).size(), 3);
        c.write();
        QStringList expected;
        for (const QString &word : c.linked) expected << link(word);
        EXPECT_EQ(linkedWords(linked()), expected);
        EXPECT_EQ(held->apply(kText, 0), before);
        EXPECT_NE(kept_.linker(*app.DB, rules), held);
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

// Dictionaries of every kind of headword (scripts, letter case, ties, the same headword in several
// rows, NULL, empty, wildcards) and visible flag (1, 0, NULL, 2): the linker made from the
// headword list in memory, and the kept one brought up to date with each row written, link a
// text of every form of every headword as a linker of the rows read from the file does,
// whatever the rules and the entry shown.
TEST_F(KeptEntryLinker, MadeAndKeptFromTheHeadwordListAsFromTheFile) {
    std::mt19937 rng(21);
    path = testsupport::makeDictionary(dir.path(), QStringLiteral("mixed.dico"),
                                       testsupport::randomEntries(rng, 400));
    app.DB.reset();
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    platform::Database &db = *app.DB;
    testsupport::writeOddRows(db);
    struct Kept {
        links::LinkRules rules;
        links::KeptLinker linker;
    };
    std::vector<Kept> kept;
    for (const bool editorMode : {false, true})
        for (const qint64 minLength : {1, 3}) kept.push_back({{editorMode, minLength, rules.title}, {}});

    const auto expectSameLinks = [&] {
        ASSERT_NE(dico::HeadwordIndex::of(db), nullptr);
        const QList<links::HeadwordRow> rows = links::readHeadwordRows(db);
        QString text = QStringLiteral("<p>");
        for (const links::HeadwordRow &row : rows)
            text += Verbaro::Majuscule(row.mot) + " " + row.mot.toUpper() + ", " + row.mot.toLower() + " ";
        text += QStringLiteral("</p>");
        for (Kept &k : kept) {
            SCOPED_TRACE(testing::Message()
                         << "editor " << k.rules.editorMode << ", minimum " << k.rules.minLength);
            const links::EntryLinker file(rows, k.rules);
            const std::shared_ptr<const links::EntryLinker> made = links::makeEntryLinker(db, k.rules);
            const std::shared_ptr<const links::EntryLinker> updated = k.linker.linker(db, k.rules);
            int linkedCount = 0;
            for (const qint64 shown : {qint64(0), rows[5].id, rows[77].id, rows[200].id}) {
                const QString page = file.apply(text, shown);
                EXPECT_EQ(made->apply(text, shown), page) << shown;
                EXPECT_EQ(updated->apply(text, shown), page) << shown;
                linkedCount = int(page.count(QStringLiteral("id='idlink'")));
            }
            EXPECT_GT(linkedCount, 300);
        }
    };
    expectSameLinks();
    std::mt19937 change(5);
    const auto someId = [&] {
        return db.scalar(QStringLiteral("SELECT ID FROM Verbaro WHERE ID > 1 ORDER BY random()"))
            .toLongLong();
    };
    const int steps = 8;
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE(step);
        dico::EntryDraft d;
        d.headword = testsupport::randomHeadword(change) + QStringLiteral("x");
        d.def = QStringLiteral("def");
        d.tag = QStringLiteral("0");
        d.visible = step % 2 == 0;
        switch (step % 4) {
            case 0:  // added
                ASSERT_TRUE(dico::insertEntry(db, d, 1).stored());
                break;
            case 1:  // renamed, its visibility changed
                ASSERT_TRUE(dico::updateEntry(db, someId(), d, 1).stored());
                break;
            case 2:  // a second entry of an existing headword, one deleted
                d.headword =
                    db.scalar(QStringLiteral("SELECT mot FROM Verbaro WHERE ID = ?"), {someId()}).toString();
                ASSERT_TRUE(dico::insertEntry(db, d, 1).stored());
                ASSERT_TRUE(dico::deleteEntry(db, someId()));
                break;
            default:  // flags written by a statement
                db.execute(QStringLiteral("UPDATE Verbaro SET visible = ? WHERE ID = ?"),
                           {step % 8 == 3 ? QVariant() : QVariant(2), someId()});
                db.execute(QStringLiteral("UPDATE Verbaro SET visible = 0 WHERE ID = ?"), {someId()});
        }
        expectSameLinks();
    }
    // Each kept linker was made once and brought up to date after every step.
    for (const Kept &k : kept) {
        EXPECT_EQ(k.linker.builds(), 1);
        EXPECT_EQ(k.linker.updates(), steps);
    }
}

// ---- Made in the background -------------------------------------------------------------

// Holds the linkers a kept linker makes in the background at their start until it is opened or
// goes, so that a test sees one being made however fast its thread runs.
class BuildGate {
public:
    explicit BuildGate(links::KeptLinker &kept) : kept_(kept) {
        // Bounded, so that a linker that waited for its build fails its test instead of hanging.
        kept.setBuildGate(
            [opened = opened_.get_future().share()] { opened.wait_for(std::chrono::minutes(1)); });
    }
    ~BuildGate() {
        open();
        kept_.setBuildGate({});
    }
    BuildGate(const BuildGate &) = delete;
    BuildGate &operator=(const BuildGate &) = delete;
    void open() {
        if (isOpen_) return;
        isOpen_ = true;
        opened_.set_value();
    }

private:
    links::KeptLinker &kept_;
    std::promise<void> opened_;
    bool isOpen_ = false;
};

TEST_F(KeptEntryLinker, ALargeListIsLinkedInTheBackgroundWithoutWaiting) {
    kept_.setBackgroundFrom(0);
    BuildGate gate(kept_);
    // Nothing ready at first: the page goes without links, and asking again while it is made
    // neither waits for it nor starts another.
    EXPECT_EQ(kept_.readyLinker(*app.DB, rules), nullptr);
    EXPECT_TRUE(kept_.building());
    EXPECT_EQ(kept_.readyLinker(*app.DB, rules), nullptr);
    EXPECT_TRUE(kept_.building());
    EXPECT_EQ(kept_.builds(), 1);
    gate.open();
    ASSERT_TRUE(waitForReady(kept_));
    EXPECT_FALSE(kept_.building());
    EXPECT_EQ(linkedWords(linkedWhenReady()), (QStringList{link("chat"), link("chien"), link("souris")}));
    EXPECT_EQ(kept_.builds(), 1);
    // Kept as any other; a save brings it up to date at once.
    ASSERT_TRUE(dico::insertEntry(*app.DB, draft("loup"), 1).stored());
    EXPECT_NE(kept_.readyLinker(*app.DB, rules), nullptr);
    EXPECT_EQ(kept_.builds(), 1);
    EXPECT_EQ(kept_.updates(), 1);
    // Other rules: made again in the background.
    rules.minLength = 5;
    EXPECT_EQ(kept_.readyLinker(*app.DB, rules), nullptr);
    EXPECT_EQ(linkedWords(linkedWhenReady()), (QStringList{link("chien"), link("souris")}));
    // Below the size, on the spot.
    kept_.setBackgroundFrom(10);
    rules.minLength = 4;
    EXPECT_NE(kept_.readyLinker(*app.DB, rules), nullptr);
}

// Rows written after the copy of the list was taken, and rules changed while a linker is made.
TEST_F(KeptEntryLinker, WhatChangesWhileItIsMadeIsTakenIn) {
    auto db = [&]() -> platform::Database & { return *app.DB; };
    std::vector<Write> cases = entrySaves();
    const std::vector<Write> others = {
        // The list read again whole: the linker made from the old reading is not kept.
        {"the dictionary emptied", [&] { EXPECT_TRUE(dico::emptyDictionary(db()).ok()); }, {}},
        {"other rules", [&] { rules.minLength = 5; }, {"chien", "souris"}},
    };
    cases.insert(cases.end(), others.begin(), others.end());
    for (const Write &c : cases) {
        SCOPED_TRACE(c.name);
        open(QString::fromLatin1(c.name).replace(' ', '-') + ".dico");
        rules.minLength = 4;
        kept_.setBackgroundFrom(0);
        BuildGate gate(kept_);
        ASSERT_EQ(kept_.readyLinker(*app.DB, rules), nullptr);
        c.write();
        gate.open();
        QStringList expected;
        for (const QString &word : c.linked) expected << link(word);
        EXPECT_EQ(linkedWords(linkedWhenReady()), expected);
    }
}

// At the size the program uses, over the headword list of a real dictionary of that many rows: a
// list of that size is linked in the background and one of a row fewer on the spot. A list that
// falls below the size while its linker is made, or that the headword list can no longer answer,
// is linked on the spot at once; the linker being made is given up unless it was made from the
// list as it stands.
TEST_F(KeptEntryLinker, BelowTheBackgroundSizeALargeListIsLinkedOnTheSpot) {
    // The properties row, the three entries and the fillers "zz…": kBackgroundFrom rows listed.
    std::vector<dico::EntryValues> entries = threeEntries();
    for (int i = 0; entries.size() + 1 < links::KeptLinker::kBackgroundFrom; ++i)
        entries.push_back({QStringLiteral("zz%1").arg(i, 5, 10, QLatin1Char('0')), "", "", "", 0, 1});
    const QString atTheSize = testsupport::makeDictionary(dir.path(), QStringLiteral("taille.dico"), entries);
    auto db = [&]() -> platform::Database & { return *app.DB; };
    const auto deleteOne = [&] { ASSERT_TRUE(dico::deleteEntry(db(), idOf(QStringLiteral("zz00000")))); };
    struct Case {
        const char *name;
        bool whileMade;  // written while the linker is made, else before it is asked for
        std::function<void()> write;
        QStringList linked;
        int builds;  // linkers made in all, the one given up included
    };
    const QStringList three = {"chat", "chien", "souris"};
    const std::vector<Case> cases = {
        {"a row fewer", false, deleteOne, three, 1},
        // Made from the list as it stands: taken, and brought up to date.
        {"a row deleted", true, deleteOne, three, 1},
        {"entries deleted by prefix", true,
         [&] { EXPECT_EQ(dico::deleteEntriesByPrefix(db(), QStringLiteral("zz")), int(entries.size()) - 3); },
         three, 2},
        {"the dictionary emptied", true, [&] { EXPECT_TRUE(dico::emptyDictionary(db()).ok()); }, {}, 2},
        {"a value the headword list does not keep", true,
         [&] { db().execute(QStringLiteral("UPDATE Verbaro SET visible = 1.5 WHERE mot = 'zz00001'"), {}); },
         three, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        app.DB.reset();
        path = dir.file(QString::fromLatin1(c.name).replace(' ', '-') + ".dico");
        ASSERT_TRUE(QFile::copy(atTheSize, path));
        ASSERT_TRUE(testsupport::openDictionary(app, path));
        kept_ = links::KeptLinker();
        ASSERT_EQ(dico::HeadwordIndex::of(db())->defaultOrder().size(), links::KeptLinker::kBackgroundFrom);
        BuildGate gate(kept_);
        if (c.whileMade) {
            ASSERT_EQ(kept_.readyLinker(db(), rules), nullptr);
            ASSERT_TRUE(kept_.building());
        }
        c.write();
        gate.open();
        const std::shared_ptr<const links::EntryLinker> linker = kept_.readyLinker(db(), rules);
        ASSERT_NE(linker, nullptr);
        EXPECT_FALSE(kept_.building());
        const QString page = linker->apply(kText, 0);
        EXPECT_EQ(page, links::insertEntryLinks(kText, 0, links::readHeadwordRows(db()), rules));
        QStringList expected;
        for (const QString &word : c.linked) expected << link(word);
        EXPECT_EQ(linkedWords(page), expected);
        EXPECT_EQ(kept_.builds(), c.builds);
    }
    // At the size, in the background.
    app.DB.reset();
    ASSERT_TRUE(testsupport::openDictionary(app, atTheSize));
    kept_ = links::KeptLinker();
    EXPECT_EQ(kept_.readyLinker(db(), rules), nullptr);
    EXPECT_EQ(linkedWords(linkedWhenReady()), (QStringList{link("chat"), link("chien"), link("souris")}));
}

// When no thread can be started, the page's linker is made on the spot; the next one goes to the
// background again once threads start.
TEST_F(KeptEntryLinker, WithoutAThreadItIsLinkedOnTheSpot) {
    kept_.setBackgroundFrom(0);
    {
        testsupport::NoNewThreads noThreads;
        if (!noThreads.active()) GTEST_SKIP() << "threads cannot be held back here";
        ASSERT_THROW(std::thread([] {}).join(), std::system_error);
        std::shared_ptr<const links::EntryLinker> linker;
        EXPECT_NO_THROW(linker = kept_.readyLinker(*app.DB, rules));
        ASSERT_NE(linker, nullptr);
        EXPECT_FALSE(kept_.building());
        EXPECT_EQ(linkedWords(linker->apply(kText, 0)),
                  (QStringList{link("chat"), link("chien"), link("souris")}));
    }
    rules.minLength = 5;
    EXPECT_EQ(kept_.readyLinker(*app.DB, rules), nullptr);
    EXPECT_EQ(linkedWords(linkedWhenReady()), (QStringList{link("chien"), link("souris")}));
}

// The copy of the list the thread links is its own: the dictionary may close, another open, and
// the kept linker go, while it works (run under AddressSanitizer by the sanitizer build). Once
// the kept linker is gone, or has forgotten the closed dictionary, nothing it made or started
// holds on: its thread has ended, and no copy of the rules it was given is left (their title is
// held by the test alone again).
TEST_F(KeptEntryLinker, ClosingOrSwitchingWhileItIsMadeIsSafe) {
    std::mt19937 rng(37);
    const QString large = testsupport::makeDictionary(dir.path(), QStringLiteral("grand.dico"),
                                                      testsupport::randomEntries(rng, 5000));
    const auto openLarge = [&] {
        app.DB.reset();
        return testsupport::openDictionary(app, large);
    };
    rules.title = QString::fromUtf8("Cliquez sur le mot");  // a title of its own, not shared data
    ASSERT_TRUE(rules.title.isDetached());
    {
        SCOPED_TRACE("closed, then the kept linker gone");
        {
            links::KeptLinker kept;
            kept.setBackgroundFrom(0);
            ASSERT_TRUE(openLarge());
            ASSERT_EQ(kept.readyLinker(*app.DB, rules), nullptr);
            EXPECT_FALSE(rules.title.isDetached());
            app.DB.reset();
        }
        EXPECT_TRUE(rules.title.isDetached());
    }
    for (const bool whileMade : {false, true}) {
        SCOPED_TRACE(whileMade ? "closed while made, the linker forgotten" : "closed, the linker forgotten");
        ASSERT_TRUE(openLarge());
        kept_.setBackgroundFrom(whileMade ? 0 : links::KeptLinker::kBackgroundFrom);
        ASSERT_EQ(kept_.readyLinker(*app.DB, rules) == nullptr, whileMade);
        EXPECT_FALSE(rules.title.isDetached());
        app.DB.reset();
        kept_.forget();
        EXPECT_FALSE(kept_.building());
        EXPECT_TRUE(rules.title.isDetached());
    }
    kept_.setBackgroundFrom(0);
    {
        SCOPED_TRACE("another dictionary opened meanwhile");
        ASSERT_TRUE(openLarge());
        ASSERT_EQ(kept_.readyLinker(*app.DB, rules), nullptr);
        app.DB.reset();
        path = testsupport::makeDictionary(dir.path(), QStringLiteral("autre.dico"),
                                           {{"loup", "", "", "", 0, 1}, {"chat", "", "", "", 0, 1}});
        ASSERT_TRUE(testsupport::openDictionary(app, path));
        EXPECT_EQ(linkedWords(linkedWhenReady()), (QStringList{link("chat"), link("loup")}));
    }
    {
        SCOPED_TRACE("waited for by a page that cannot go without");
        ASSERT_TRUE(openLarge());
        ASSERT_EQ(kept_.readyLinker(*app.DB, rules), nullptr);
        const std::shared_ptr<const links::EntryLinker> linker = kept_.linker(*app.DB, rules);
        EXPECT_FALSE(kept_.building());
        EXPECT_EQ(linker->apply(kText, 0),
                  links::insertEntryLinks(kText, 0, links::readHeadwordRows(*app.DB), rules));
        EXPECT_EQ(kept_.readyLinker(*app.DB, rules), linker);
    }
}

}  // namespace

// A headword too long to be shown links nothing, made from the file's rows or from the
// headword list; one at the limit links as any other.
TEST_F(KeptEntryLinker, AHeadwordTooLongToBeShownLinksNothing) {
    const QString tooLong(pages::kLargestShownHeadword + 1, QLatin1Char('x'));
    const QString atLimit(pages::kLargestShownHeadword, QLatin1Char('y'));
    app.DB.reset();
    path = testsupport::makeDictionary(
        dir.path(), QStringLiteral("long.dico"),
        {{"chat", "Le chat.", "", "", 0, 1}, {tooLong, "x", "", "", 0, 1}, {atLimit, "y", "", "", 0, 1}});
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    platform::Database &db = *app.DB;
    const QString text =
        QStringLiteral("<p>") + tooLong + QStringLiteral(" chat ") + atLimit + QStringLiteral("</p>");
    const QStringList expected = {link("chat"), atLimit + "=" + QString::number(idOf(atLimit))};
    EXPECT_EQ(linkedWords(links::insertEntryLinks(text, 0, links::readHeadwordRows(db), rules)), expected);
    dico::HeadwordIndex *index = dico::HeadwordIndex::of(db);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(linkedWords(links::linkerOfHeadwordList(*index, rules)->apply(text, 0)), expected);
}
