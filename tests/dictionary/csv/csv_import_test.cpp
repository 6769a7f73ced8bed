// The CSV export and import on real encrypted dictionaries: round trips, the duplicate
// policies and their answers, records that cannot be imported, files from other tools, stops
// and database failures.
#include "dictionary/csv/csv_import.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>

#include "app/verbaro.h"
#include "dictionary/csv/csv_exchange.h"
#include "dictionary/csv/csv_export.h"
#include "dictionary/entries/headword_index.h"
#include "dictionary/file/dico_file.h"
#include "pages/field_limits.h"
#include "support/dictionary_fixture.h"
#include "support/test_support.h"

using dico::DuplicateChoice;
using dico::DuplicatePolicy;
using dico::ImportOutcome;

namespace {

// What the tests compare of an entry. The headword is the key of the map that holds it, and
// visible is left out, so a test that cares about it queries the column itself.
struct Stored {
    QString def, ref, notes;
    // QVariant compares numbers by value whatever their integer type, so an expected tag may be
    // written as 7 or as qint64(2).
    QVariant tag;
    bool operator==(const Stored &) const = default;
};

// Every entry but the properties row, by headword (the last one for a repeated headword).
std::map<QString, Stored> entries(platform::Database &db) {
    // The row with ID 1 holds the properties and is no entry, hence the condition on ID here and
    // in entryCount. Reading in the order of ID is what makes the last row win for a repeated
    // headword.
    std::map<QString, Stored> out;
    auto st = db.prepare("SELECT mot, def, ref, notes, tag FROM Verbaro WHERE ID <> 1 ORDER BY ID");
    while (st.step()) out[st.text(0)] = {st.text(1), st.text(2), st.text(3), st.value(4)};
    return out;
}

// Counts rows, so repeated headwords count each time, where the map from entries keeps one: with
// identical headwords allowed, the policies test finds 5 rows for 3 headwords.
qint64 entryCount(platform::Database &db) {
    return db.scalar("SELECT COUNT(*) FROM Verbaro WHERE ID <> 1").toLongLong();
}

// Gives the text of a whole export file, made with hidden entries included (the true passed to
// both calls). When asked, it also hands back the headwords the export reported as unable to be
// read back.
QString exportText(platform::Database &db, QStringList *unfaithful = nullptr) {
    const dico::ExportResult r = dico::exportEntries(db, true, dico::exportCount(db, true), {});
    if (unfaithful) *unfaithful = r.unfaithful;
    return QString::fromUtf8(csvx::fileBytes(r.records));
}

// The sample dictionary's entries, from its source.
std::vector<dico::EntryValues> sampleEntries() {
    QFile source(testsupport::sourceDir() + "/resources/sample/lexique.json");
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns one. If the file cannot be opened, the test is marked failed
    // and the list comes out empty.
    EXPECT_TRUE(source.open(QIODevice::ReadOnly));
    std::vector<dico::EntryValues> out;
    const QJsonObject json = QJsonDocument::fromJson(source.readAll()).object();
    for (const QJsonValue &v : json.value("entries").toArray()) {
        const QJsonObject e = v.toObject();
        // An entry without a visible value in the source counts as visible, by the default of 1;
        // one without a tag gets 0.
        out.push_back({e.value("mot").toString(), e.value("def").toString(), e.value("ref").toString(),
                       e.value("notes").toString(), e.value("tag").toInteger(),
                       e.value("visible").toInteger(1)});
    }
    return out;
}

// Holds one open dictionary at a time, in app.DB. A test calls target to make and open it, sets
// the application options it needs, then calls import, which runs on that database. Calling target
// again moves on to another file in the same folder, so each call within a test gives its own
// name.
class CsvImport : public ::testing::Test {
protected:
    // Opens a new dictionary holding `existing` as the target of the imports.
    void target(const std::vector<dico::EntryValues> &existing, const QString &name = "target.dico") {
        path = testsupport::makeDictionary(dir.path(), name, existing);
        // A fatal failure here leaves target only, not the test that called it.
        ASSERT_TRUE(testsupport::openDictionary(app, path));
    }
    // Cuts the text into records and runs the import as the program would with the application's
    // current options. The default batch of 1000 is larger than the short files used here; tests
    // about batches pass a smaller one.
    ImportOutcome import(const QString &text, DuplicatePolicy policy,
                         const dico::ImportCallbacks &callbacks = {}, int batchSize = 1000) {
        dico::ImportOptions options;
        options.langue = 1;
        // Read at each call, so a test has to set Dico_EntreesIdentiques before it imports.
        options.identicalAllowed = app.Dico_EntreesIdentiques;
        options.policy = policy;
        options.batchSize = batchSize;
        return dico::runImport(*app.DB, csvx::cutRecords(text), options, callbacks);
    }
    // Declared before app, so it is destroyed after it: the database that app owns is closed
    // before the folder goes.
    testsupport::TempFolder dir;
    Verbaro app;
    QString path;
};

// chat has every field filled while chien has no reference and no notes, so the tests can tell a
// stored value that was kept from one that was replaced.
const std::vector<dico::EntryValues> kExisting = {
    {"chat", "<p>félin</p>", "r-chat", "n-chat", 3, 1},
    {"chien", "<p>canidé</p>", "", "", 4, 1},
};

}  // namespace

// Each source is exported from one dictionary and imported into an empty one; apart from the
// entries the export itself reported, both must then hold the same.
TEST_F(CsvImport, RoundTripOfTheSampleAndOfAGeneratedDictionaryGivesIdenticalEntries) {
    // The 1500 entries vary what could get lost: accents, quotes and commas in the text, tags from
    // -700 to 799, a reference on every third entry and a hidden entry on every fifth.
    std::vector<dico::EntryValues> generated;
    for (int i = 0; i < 1500; ++i)
        generated.push_back({QStringLiteral("mot%1 é").arg(i),
                             QStringLiteral("<p>déf %1, \"cité\"</p>").arg(i),
                             i % 3 ? QString() : QStringLiteral("réf"), QStringLiteral("n%1").arg(i), i - 700,
                             i % 5 ? 1 : 0});
    // Its definition holds the field separator, a quote, a comma and a quote, so the record is cut
    // into six fields instead of five and the import refuses it.
    generated.push_back({"séparateur", "a\",\"b", "", "", 1, 1});  // reported by the export
    for (const auto &source : {sampleEntries(), generated}) {
        testsupport::TempFolder folder;
        Verbaro from;
        ASSERT_TRUE(testsupport::openDictionary(
            from, testsupport::makeDictionary(folder.path(), "from.dico", source)));
        QStringList unfaithful;
        const QString text = exportText(*from.DB, &unfaithful);
        Verbaro to;
        ASSERT_TRUE(
            testsupport::openDictionary(to, testsupport::makeDictionary(folder.path(), "to.dico", {})));
        dico::ImportOptions options;
        options.policy = DuplicatePolicy::NeverReplace;
        // Small enough for the 1501 generated records to span several batches, so the result must
        // not depend on where a batch ends.
        options.batchSize = 100;
        // The séparateur record fails on import; going on after it is what lets the run reach its
        // end.
        dico::ImportCallbacks goOn;
        goOn.goOnAfterFailure = [](const dico::FailedRecord &) { return true; };
        const ImportOutcome out = dico::runImport(*to.DB, csvx::cutRecords(text), options, goOn);
        EXPECT_EQ(out.end, ImportOutcome::End::Finished);
        // The export's warning and the import's refusal have to agree: as many records fail as
        // headwords were reported.
        EXPECT_EQ(out.failures.size(), unfaithful.size());
        auto expected = entries(*from.DB);
        // The reported headwords are taken out of both sides, as nothing is promised about them.
        // For the generated source 1501 - 1 = 1500 entries remain to compare.
        for (const QString &mot : unfaithful) expected.erase(mot);
        auto imported = entries(*to.DB);
        for (const QString &mot : unfaithful) imported.erase(mot);
        EXPECT_EQ(qsizetype(imported.size()), qsizetype(source.size()) - unfaithful.size());
        EXPECT_TRUE(imported == expected);
        // The size tells the two sources apart: the generated one has 1501 entries and reports its
        // last, while the sample must report none.
        EXPECT_EQ(unfaithful, source.size() > 1000 ? QStringList{"séparateur"} : QStringList{});
        // Sort keys are computed for the imported headwords.
        EXPECT_EQ(
            to.DB
                ->scalar(
                    "SELECT COUNT(*) FROM Verbaro WHERE ID <> 1 AND (mot_ascii IS NULL OR mot_ascii = '')")
                .toInt(),
            0);
    }
}

// A field that begins with a byte order mark (text pasted from some files carries one) keeps it
// when it is read, exported and imported again.
TEST_F(CsvImport, AFieldBeginningWithAByteOrderMarkKeepsIt) {
    const QString bom(QChar(0xFEFF));
    // The mark stands at the start of all four text fields of the first entry, and is the whole of
    // the second entry's notes, where trimming it would leave an empty field.
    const std::vector<dico::EntryValues> source = {
        {bom + "mot", bom + "<p>déf</p>", bom + "réf", bom + "notes", 2, 1},
        {"second", "<p>x</p>", "", bom, 0, 1},
    };
    testsupport::TempFolder folder;
    Verbaro from;
    ASSERT_TRUE(testsupport::openDictionary(from, testsupport::makeDictionary(folder.path(), "from.dico", source)));
    // Checked before the export, so that a mark already lost while the dictionary was made or read
    // is not put down to the exchange file.
    const auto stored = entries(*from.DB);
    ASSERT_EQ(stored.count(bom + "mot"), 1u);
    EXPECT_EQ(stored.at(bom + "mot"), (Stored{bom + "<p>déf</p>", bom + "réf", bom + "notes", qint64(2)}));
    EXPECT_EQ(stored.at("second").notes, bom);

    const QString text = exportText(*from.DB);
    // The mark comes after the opening quote, hence not at the start of the file, where decoding
    // would drop it as the file's own.
    EXPECT_TRUE(text.contains("\"" + bom + "mot\"")) << qPrintable(text);
    target({});
    const ImportOutcome out = import(text, DuplicatePolicy::NeverReplace);
    EXPECT_EQ(out.end, ImportOutcome::End::Finished);
    EXPECT_TRUE(entries(*app.DB) == stored);
}

// The same three records meet the same two entries under each policy: chat and chien exist
// already, loup is new.
TEST_F(CsvImport, PoliciesDecideWhatHappensToExistingHeadwords) {
    // The values are chosen for their edges: notes of one blank, a tag with decimals, a headword
    // with blanks around it, empty fields over stored ones, a definition on two lines and a tag
    // just past the largest accepted.
    const QString file = QStringLiteral(
        "\"chat\",\"<p>nouveau</p>\",\"\",\" \",\"7.9\"\r\n"
        "\" chien \",\"\",\"r2\",\"\",\"\"\r\n"
        "\"loup\",\"l1\r\nl2\",\"\",\"\",\"2147483647\"\r\n");
    // Expected results. When an entry is replaced, an empty field of the file keeps the stored
    // value: chat keeps r-chat but takes the blank notes, which are not empty, and 7.9 gives the
    // tag 7; chien keeps its definition and its tag 4. When identical headwords are allowed, the
    // records are added as they are, so the new chien has no definition and the tag 0.
    struct Case {
        const char *name;
        DuplicatePolicy policy;
        bool identical;
        qint64 added, replaced, skipped;
        Stored chat, chien;
        // Rows, not headwords: 2 existing + 1 added under the first two policies, 2 + 3 when
        // identical headwords are allowed.
        int count;
    } cases[] = {
        {"always replace",
         DuplicatePolicy::AlwaysReplace,
         false,
         1,
         2,
         0,
         {"<p>nouveau</p>", "r-chat", " ", 7},
         {"<p>canidé</p>", "r2", "", 4},
         3},
        {"never replace",
         DuplicatePolicy::NeverReplace,
         false,
         1,
         0,
         2,
         {"<p>félin</p>", "r-chat", "n-chat", 3},
         {"<p>canidé</p>", "", "", 4},
         3},
        {"identical headwords allowed",
         DuplicatePolicy::Unset,
         true,
         3,
         0,
         0,
         {"<p>nouveau</p>", "", " ", 7},
         {"", "r2", "", 0},
         5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Closes the dictionary of the previous case before the next one is made and opened.
        app.DB.reset();
        target(kExisting, QString::fromLatin1(c.name).replace(' ', '_') + ".dico");
        // With identical headwords allowed the policy stays Unset and no question callback is
        // given: the duplicates are simply added.
        app.Dico_EntreesIdentiques = c.identical;
        const ImportOutcome out = import(file, c.policy);
        EXPECT_EQ(out.end, ImportOutcome::End::Finished);
        EXPECT_EQ(out.added, c.added);
        EXPECT_EQ(out.replaced, c.replaced);
        EXPECT_EQ(out.skipped, c.skipped);
        EXPECT_TRUE(out.failures.isEmpty());
        EXPECT_EQ(entryCount(*app.DB), c.count);
        const auto stored = entries(*app.DB);
        // In the third case this is the added entry, since entries keeps the last row of a
        // repeated headword.
        EXPECT_TRUE(stored.at("chat") == c.chat) << stored.at("chat").def.toStdString();
        EXPECT_TRUE(stored.at("chien") == c.chien) << stored.at("chien").ref.toStdString();
        // A new entry: line ends as <br />, a refused tag as 0, visible, with its sort key.
        EXPECT_TRUE(stored.at("loup") == (Stored{"l1<br />l2", "", "", 0}));
        EXPECT_EQ(app.DB->scalar("SELECT visible FROM Verbaro WHERE mot = 'loup'").toInt(), 1);
        EXPECT_EQ(app.DB->scalar("SELECT mot_ascii FROM Verbaro WHERE mot = 'loup'").toString(), "loup");
    }
}

// Follows one run through a scripted list of answers. A question may be put several times for one
// record, since a new name is checked in its turn before anything is written.
TEST_F(CsvImport, AskMeAnswersReplaceRenameSkipAndCancel) {
    const QString file = QStringLiteral(
        "\"chat\",\"A\",\"\",\"\",\"1\"\r\n"
        "\"chien\",\"B\",\"\",\"\",\"2\"\r\n"
        "\"chat\",\"C\",\"\",\"\",\"3\"\r\n"
        "\"chien\",\"D\",\"\",\"\",\"4\"\r\n"
        "\"ours\",\"E\",\"\",\"\",\"5\"\r\n");
    target(kExisting);
    std::vector<DuplicateChoice> answers = {
        {DuplicateChoice::Kind::Replace, {}},          // chat: replaced by A
        {DuplicateChoice::Kind::Rename, "chat"},       // chien renamed to an existing headword: asked again
        {DuplicateChoice::Kind::Rename, ""},           // an empty name: asked again about "chat"
        {DuplicateChoice::Kind::Rename, "  chiot  "},  // chiot is new: stored trimmed
        {DuplicateChoice::Kind::Skip, {}},             // chat (C): left as it is
        {DuplicateChoice::Kind::Cancel, {}},           // chien (D): the run ends here
    };
    QStringList asked;
    dico::ImportCallbacks callbacks;
    // Takes the answers in order and notes which headword each question was about. The list must
    // hold an answer for every question, as front needs a non-empty vector.
    callbacks.askDuplicate = [&](const QString &headword, bool mayReplace) {
        EXPECT_TRUE(mayReplace);
        asked << headword;
        const DuplicateChoice c = answers.front();
        answers.erase(answers.begin());
        return c;
    };
    // With batches of 2 the five records do not fit in one, so the answers must work across
    // batches.
    const ImportOutcome out = import(file, DuplicatePolicy::AskMe, callbacks, 2);
    // Six questions for four records: chat (A) and chien (B), then chat twice for B, once for the
    // taken name and once after the empty one, then chat (C) and chien (D). The run is cancelled
    // before ours.
    EXPECT_EQ(asked, (QStringList{"chat", "chien", "chat", "chat", "chat", "chien"}));
    EXPECT_EQ(out.end, ImportOutcome::End::Cancelled);
    // Counted from 0: the question that was cancelled belongs to the fourth record, D.
    EXPECT_EQ(out.stoppedAt, 3);
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(out.replaced, 1);
    EXPECT_EQ(out.skipped, 1);
    const auto stored = entries(*app.DB);
    EXPECT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored.at("chat").def, "A");
    EXPECT_EQ(stored.at("chiot").def, "B");
    EXPECT_EQ(stored.at("chien").def, "<p>canidé</p>");
    // chiot is the last entry written; the skipped and the cancelled record after it must not move
    // the mark.
    EXPECT_EQ(out.lastWrittenId, app.DB->scalar("SELECT ID FROM Verbaro WHERE mot = 'chiot'").toLongLong());
}

// Good and bad records alternate, so that a failure leaking into the next record would show in
// chien or ours.
TEST_F(CsvImport, RecordsThatCannotBeImportedAreReportedAndDoNotTouchTheNextOnes) {
    const QString file = QStringLiteral(
        "\"chat\",\"quatre\",\"champs\",\"1\"\r\n"       // 4 fields
        "\"chien\",\"X\",\"\",\"\",\"\"\r\n"             // replaced: no mark left by the failure
        "\"  \",\"sans mot\",\"\",\"\",\"0\"\r\n"        // empty headword
        "\"pie\",\"a\",\"\",\"b\",\"c\",\"\",\"2\"\r\n"  // 6 fields, 7 pieces
        "\"ours\",\"E\",\"\",\"\",\"5\"\r\n");           // imported
    target(kExisting);
    QList<dico::FailedRecord> seen;
    dico::ImportCallbacks callbacks;
    callbacks.goOnAfterFailure = [&](const dico::FailedRecord &f) {
        seen << f;
        return true;
    };
    const ImportOutcome out = import(file, DuplicatePolicy::AlwaysReplace, callbacks);
    EXPECT_EQ(out.end, ImportOutcome::End::Finished);
    ASSERT_EQ(out.failures.size(), 3);
    EXPECT_EQ(seen.size(), 3);
    // number counts from 1, unlike stoppedAt. fields is what the cut really gave: 5 for the blank
    // headword, which fails for its name and not for its shape, and 7 for pie.
    struct Expected {
        dico::FailedRecord::Reason reason;
        qsizetype number, fields;
        const char *headword;
    } expected[] = {{dico::FailedRecord::Reason::FieldCount, 1, 4, "chat"},
                    {dico::FailedRecord::Reason::EmptyHeadword, 3, 5, ""},
                    {dico::FailedRecord::Reason::FieldCount, 4, 7, "pie"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(out.failures[i].reason, expected[i].reason);
        EXPECT_EQ(out.failures[i].number, expected[i].number);
        EXPECT_EQ(out.failures[i].fieldCount, expected[i].fields);
        EXPECT_EQ(out.failures[i].headword, expected[i].headword);
    }
    // The text is reported as it was cut: the closing quote of the last field went with the line
    // end, as part of the record separator.
    EXPECT_EQ(out.failures[0].recordText, "\"chat\",\"quatre\",\"champs\",\"1");
    // chien is the entry replaced and ours the one added; the other three records wrote nothing.
    EXPECT_EQ(out.replaced, 1);
    EXPECT_EQ(out.added, 1);
    const auto stored = entries(*app.DB);
    EXPECT_EQ(stored.at("chat").def, "<p>félin</p>");
    EXPECT_EQ(stored.at("chien").def, "X");
    EXPECT_EQ(stored.at("chien").tag.toInt(), 4);  // an empty tag keeps the stored one
    EXPECT_EQ(stored.count("pie"), 0u);

    // Refusing to go on after a failure ends the run there.
    callbacks.goOnAfterFailure = [](const dico::FailedRecord &) { return false; };
    // Imports into the same dictionary again. The first record is the malformed chat, which fails
    // before the policy matters.
    const ImportOutcome refused = import(file, DuplicatePolicy::NeverReplace, callbacks);
    EXPECT_EQ(refused.end, ImportOutcome::End::FailureRefused);
    // The failed record counts as dealt with: record 0 failed, so the run stopped before record 1.
    // A cancelled question, by contrast, gives the index of its own record.
    EXPECT_EQ(refused.stoppedAt, 1);
    EXPECT_EQ(refused.added + refused.replaced, 0);
}

TEST_F(CsvImport, FilesFromOtherToolsAndLargeFields) {
    const QString big(10 * 1024 * 1024, QLatin1Char('x'));
    // The headwords are listed in sorted order, deux before un, because they are compared with the
    // keys of a map.
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList headwords;
    } cases[] = {
        {"byte-order mark",
         "\xEF\xBB\xBF\"un\",\"\",\"\",\"\",\"1\"\r\n\"deux\",\"\",\"\",\"\",\"2\"\r\n",
         {"deux", "un"}},
        {"bare LF", "\"un\",\"a\nb\",\"\",\"\",\"1\"\n\"deux\",\"\",\"\",\"\",\"2\"\n", {"deux", "un"}},
        {"CR LF", "\"un\",\"\",\"\",\"\",\"1\"\r\n\"deux\",\"\",\"\",\"\",\"2\"\r\n", {"deux", "un"}},
        {"10 MB field", "\"gros\",\"" + big.toUtf8() + "\",\"\",\"\",\"1\"\r\n", {"gros"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        app.DB.reset();
        target({}, QString::fromLatin1(c.name).replace(' ', '_') + ".dico");
        // The bytes go through the decoding first, which takes the byte order mark off; left in,
        // it would stand before the first quote.
        const std::optional<QString> text = csvx::decodeFile(c.bytes);
        ASSERT_TRUE(text.has_value());
        const ImportOutcome out = import(*text, DuplicatePolicy::NeverReplace);
        EXPECT_EQ(out.added, qint64(c.headwords.size()));
        QStringList stored;
        for (const auto &[mot, e] : entries(*app.DB)) stored << mot;
        EXPECT_EQ(stored, c.headwords);
    }
    // The dictionary still open is that of the last case, so gros can be looked up after the loop.
    // Its length shows that the large definition was not cut.
    EXPECT_EQ(entries(*app.DB).at("gros").def.size(), big.size());
}

TEST_F(CsvImport, AStopKeepsWhatWasWrittenAcrossBatches) {
    QString file;
    for (int i = 0; i < 250; ++i) file += QStringLiteral("\"m%1\",\"\",\"\",\"\",\"%1\"\r\n").arg(i);
    target(kExisting);
    // escPressed is polled once before each record, so poll 101 comes before record 100 and poll
    // 181 before record 180.
    int polls = 0;
    QList<int> progress;
    dico::ImportCallbacks callbacks;
    callbacks.escPressed = [&] { return ++polls == 101 || polls == 181; };
    callbacks.confirmStop = [&](qsizetype index) { return index == 180; };  // the first Esc is answered No
    callbacks.progress = [&](int p) { progress << p; };
    // 180 records are two batches of 64 and 52 more: the stop has to commit the unfinished third
    // batch, or only 128 would be kept.
    const ImportOutcome out = import(file, DuplicatePolicy::NeverReplace, callbacks, 64);
    EXPECT_EQ(out.end, ImportOutcome::End::Stopped);
    EXPECT_EQ(out.stoppedAt, 180);
    EXPECT_EQ(out.added, 180);
    EXPECT_EQ(entryCount(*app.DB), 182);
    // Told in steps of 5 percent. 180 of 250 records are 72 percent, so 70 is the last step
    // reached.
    EXPECT_EQ(progress, (QList<int>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70}));
    // Written in batches: nothing is left in an open transaction.
    EXPECT_NO_THROW(app.DB->execute("BEGIN; COMMIT;"));
}

TEST_F(CsvImport, ADatabaseThatRefusesWritesEndsTheRunWithItsMessage) {
    target(kExisting);
    // target leaves the dictionary open for writing; it is closed and opened again read-only, so
    // that the insert is refused by the engine itself.
    app.DB.reset();
    app.DB = std::make_unique<platform::Database>();
    app.DB->open(path, dico::keyText(app), platform::Database::Mode::ReadOnly);
    const ImportOutcome out = import("\"neuf\",\"\",\"\",\"\",\"1\"\r\n", DuplicatePolicy::NeverReplace);
    // The engine's error ends up in the outcome instead of leaving runImport as an exception.
    EXPECT_EQ(out.end, ImportOutcome::End::DatabaseError);
    EXPECT_FALSE(out.databaseError.isEmpty());
    EXPECT_EQ(out.added, 0);
    EXPECT_EQ(entryCount(*app.DB), 2);
}

// A batch whose commit the engine refuses (a deferred foreign key broken by one record, checked
// only at COMMIT) ends the run there: the batch is lost and counted as such, the run reports a
// database error before the batch's first record, and nothing after it is written, whether the
// commit came from a full batch or from a record that could not be imported. The headword list
// held in memory lists what the dictionary holds.
TEST_F(CsvImport, ARefusedBatchCommitEndsTheRunBeforeTheLostBatch) {
    // Batches cover records 0-63, 64-127 and 128-191, and both breaking records fall in the third.
    // In the second case the malformed record 170 makes the run commit early, so records 128 to
    // 169 are lost; the first lost record is 128 either way.
    const struct {
        const char *name;
        int breaking;    // the record that breaks the key
        int malformed;   // a record with three fields (-1: none)
        qsizetype stop;  // the first record not stored
    } cases[] = {
        {"full-batch", 150, -1, 128},  // batches of 64: the third one (128-191) is lost at its end
        {"failed-record", 140, 170, 128},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString file;
        for (int i = 0; i < 250; ++i)
            file += i == c.malformed ? QStringLiteral("\"m%1\",\"\",\"\"\r\n").arg(i)
                                     : QStringLiteral("\"m%1\",\"\",\"\",\"\",\"1\"\r\n").arg(i);
        target(kExisting, QString::fromLatin1(c.name) + ".dico");
        testsupport::allowTriggers(*app.DB);
        app.DB->execute(
            QStringLiteral(
                "PRAGMA foreign_keys = ON;"
                "CREATE TABLE parent (id INTEGER PRIMARY KEY);"
                "CREATE TABLE child (p INTEGER REFERENCES parent (id) DEFERRABLE INITIALLY DEFERRED);"
                "CREATE TRIGGER breaks AFTER INSERT ON Verbaro WHEN NEW.mot = 'm%1' "
                "BEGIN INSERT INTO child VALUES (7); END;")
                .arg(c.breaking));
        ASSERT_NE(dico::HeadwordIndex::of(*app.DB), nullptr);  // the list is read before the run
        int failuresAsked = 0;
        dico::ImportCallbacks callbacks;
        // Counts the call, then returns true through the comma operator.
        callbacks.goOnAfterFailure = [&](const dico::FailedRecord &) { return ++failuresAsked, true; };
        const ImportOutcome out = import(file, DuplicatePolicy::NeverReplace, callbacks, 64);

        EXPECT_EQ(out.end, ImportOutcome::End::DatabaseError);
        EXPECT_TRUE(out.databaseError.contains(QStringLiteral("FOREIGN KEY")))
            << out.databaseError.toStdString();
        EXPECT_EQ(out.stoppedAt, c.stop);
        // The records of the lost batch had been inserted, yet they are not counted: added tells
        // what was committed, 128.
        EXPECT_EQ(out.added, c.stop);
        EXPECT_TRUE(out.failures.isEmpty());
        EXPECT_EQ(failuresAsked, 0);  // the run ended before asking about the record
        EXPECT_EQ(entryCount(*app.DB), 2 + c.stop);
        EXPECT_EQ(app.DB->scalar("SELECT COUNT(*) FROM Verbaro WHERE mot = 'm127'").toInt(), 1);
        // Text order puts m2 or m99 after m128 as well; asking for four characters or more leaves
        // just the three-digit numbers, m128 to m249.
        EXPECT_EQ(app.DB
                      ->scalar("SELECT COUNT(*) FROM Verbaro WHERE ID <> 1 AND mot >= 'm128' "
                               "AND length(mot) >= 4")
                      .toInt(),
                  0);
        EXPECT_NO_THROW(app.DB->execute("BEGIN; COMMIT;"));  // no transaction left open

        // The list was already in memory when the inserts were undone, so it has to have dropped
        // m128 and its followers again. It lists 2 + 128 entries and the properties row, 131 in
        // all.
        dico::HeadwordIndex *list = dico::HeadwordIndex::of(*app.DB);
        ASSERT_NE(list, nullptr);
        QStringList listed;
        for (const auto slot : list->defaultOrder()) listed << list->store()->headword(slot);
        EXPECT_EQ(listed.size(), entryCount(*app.DB) + 1);  // with the properties row
        EXPECT_TRUE(listed.contains(QStringLiteral("m127")));
        EXPECT_FALSE(listed.contains(QStringLiteral("m128")));
        // m200 lies past the lost batch, so it shows that the run did not go on to a fourth one.
        EXPECT_FALSE(listed.contains(QStringLiteral("m200")));
    }
}

// A field or a headword past the largest the program shows is exchanged whole: the export
// gives it byte for byte, and importing the file gives it back.
TEST_F(CsvImport, AFieldPastTheShownLimitIsExportedAndImportedWhole) {
    // The limit is reached by the letters alone; the seven characters of the two tags take the
    // field past it.
    const QString bigField =
        QStringLiteral("<p>") + QString(pages::kLargestShownField, QLatin1Char('m')) + QStringLiteral("</p>");
    const QString bigHeadword = QStringLiteral("mot") + QString(15'000'000, QLatin1Char('m'));
    // Guards the test itself: should the headword limit grow beyond this length, the test fails
    // here instead of passing without testing anything.
    ASSERT_TRUE(pages::headwordTooLarge(bigHeadword));
    const struct {
        QString mot, def;
    } cases[] = {{QStringLiteral("vaste"), bigField}, {bigHeadword, QStringLiteral("<p>court</p>")}};
    int made = 0;
    for (const auto &c : cases) {
        // Traces the length, 5 or 15000003, and not the headword, which would flood the output.
        SCOPED_TRACE(c.mot.size());
        ++made;
        target({{c.mot, c.def, "", "", 1, 1}}, QStringLiteral("source%1.dico").arg(made));
        QStringList unfaithful;
        const QString text = exportText(*app.DB, &unfaithful);
        // Size alone does not make an entry unfaithful.
        EXPECT_TRUE(unfaithful.isEmpty());
        EXPECT_TRUE(text.contains(c.mot));
        EXPECT_TRUE(text.contains(c.def));
        // Replaces app.DB with an empty dictionary, so the text and the list of unfaithful
        // headwords must have been taken before.
        target({}, QStringLiteral("copie%1.dico").arg(made));
        import(text, DuplicatePolicy::AlwaysReplace);
        const auto imported = entries(*app.DB);
        ASSERT_EQ(imported.size(), 1u);
        EXPECT_EQ(imported.begin()->first, c.mot);
        EXPECT_EQ(imported.begin()->second.def, c.def);
    }
}

TEST_F(CsvImport, ExportLeavesOutThePropertiesRowAndHiddenEntriesOutsideEditorMode) {
    // The last two entries have a NULL tag and a NULL visible, which must be told apart from 0.
    target({{"visible", "", "", "", 1, 1},
            {"cachée", "", "", "", 2, 0},
            {"sans tag", "", "", "", QVariant(), 1},
            {"sans visible", "", "", "", 3, QVariant()}});
    // Outside editor mode an entry without a visible value counts as hidden, like cachée, while a
    // missing tag hides nothing: 2 of the 4 are left.
    EXPECT_EQ(dico::exportCount(*app.DB, false), 2);
    EXPECT_EQ(dico::exportCount(*app.DB, true), 4);
    const dico::ExportResult reader = dico::exportEntries(*app.DB, false, 2, {});
    // A NULL tag is written as 0.
    EXPECT_EQ(reader.records,
              (QStringList{"\"visible\",\"\",\"\",\"\",\"1\"", "\"sans tag\",\"\",\"\",\"\",\"0\""}));
    QList<int> progress;
    dico::ExportCallbacks callbacks;
    callbacks.progress = [&](int p) { progress << p; };
    const dico::ExportResult editor = dico::exportEntries(*app.DB, true, 4, callbacks);
    EXPECT_EQ(editor.records.size(), 4);
    // With 4 as the count to reach, each record is a quarter of the way.
    EXPECT_EQ(progress, (QList<int>{25, 50, 75, 100}));
    for (const QString &r : editor.records) EXPECT_FALSE(r.contains("2147483647"));

    int polls = 0;
    // The third poll comes before the third record, when two are written; confirmStop is given
    // that number and the result keeps both.
    callbacks.escPressed = [&] { return ++polls == 3; };
    callbacks.confirmStop = [](qint64 written) { return written == 2; };
    const dico::ExportResult stopped = dico::exportEntries(*app.DB, true, 4, callbacks);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.records.size(), 2);
}

// How a run ends decides its skip mark (the partial title) and whether its report is written:
// a run stopped or cancelled part-way after writing entries, or one that left records out,
// writes it; a run that went to its end, or stopped before it wrote anything, does not.
TEST_F(CsvImport, TheSkipMarkAndTheReportFollowHowTheRunEnded) {
    // The four records give each way to end its place: ane is new, chat exists already, the third
    // fails for its empty headword, and dingo is reached only by a run that goes on.
    const QString file = QStringLiteral(
        "\"ane\",\"a\",\"\",\"\",\"0\"\r\n"
        "\"chat\",\"c\",\"\",\"\",\"0\"\r\n"
        "\"\",\"vide\",\"\",\"\",\"0\"\r\n"
        "\"dingo\",\"d\",\"\",\"\",\"0\"\r\n");
    // Only the third case owes no report: it stops before ane, with nothing written and nothing
    // left out. In the others ane is already written when the run is stopped, cancelled or
    // refused, or the run goes on and leaves out the record without a headword.
    const struct {
        const char *what;
        DuplicatePolicy policy;
        int stopBefore;  // the record whose Esc is answered Yes, -1: none
        DuplicateChoice::Kind atChat;
        bool goOnAfterFailure;
        bool skipMark, reportDue;
    } cases[] = {
        {"to its end, a record left out", DuplicatePolicy::AskMe, -1, DuplicateChoice::Kind::Skip, true, true,
         true},
        {"stopped after the first entry", DuplicatePolicy::NeverReplace, 1, DuplicateChoice::Kind::Skip, true,
         true, true},
        {"stopped at the first record", DuplicatePolicy::NeverReplace, 0, DuplicateChoice::Kind::Skip, true,
         true, false},
        {"cancelled at the question", DuplicatePolicy::AskMe, -1, DuplicateChoice::Kind::Cancel, true, true,
         true},
        {"a failed record, then no more", DuplicatePolicy::NeverReplace, -1, DuplicateChoice::Kind::Skip,
         false, true, true},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        target(kExisting, QStringLiteral("t%1.dico").arg(++n));
        dico::ImportCallbacks callbacks;
        // Starts at -1 so that the first poll gives 0, the index of the record about to be read. A
        // stopBefore of -1 is then never met.
        qsizetype polled = -1;
        callbacks.escPressed = [&] { return ++polled == c.stopBefore; };
        callbacks.confirmStop = [](qsizetype) { return true; };
        callbacks.askDuplicate = [&](const QString &, bool) { return DuplicateChoice{c.atChat, {}}; };
        callbacks.goOnAfterFailure = [&](const dico::FailedRecord &) { return c.goOnAfterFailure; };
        const ImportOutcome out = import(file, c.policy, callbacks);
        EXPECT_EQ(out.skipMark(), c.skipMark);
        EXPECT_EQ(out.reportDue(), c.reportDue);
    }
    // A file whose every record is written: no mark, no report.
    target(kExisting, QStringLiteral("t%1.dico").arg(++n));
    // ours is not in the dictionary, so AskMe has no question to put and no callbacks are needed.
    const ImportOutcome whole =
        import(QStringLiteral("\"ours\",\"o\",\"\",\"\",\"0\"\r\n"), DuplicatePolicy::AskMe);
    EXPECT_EQ(whole.added, 1);
    EXPECT_FALSE(whole.skipMark());
    EXPECT_FALSE(whole.reportDue());
    // A run that wrote nothing but left records out still writes its report: it tells what
    // was left out and why.
    target(kExisting, QStringLiteral("t%1.dico").arg(++n));
    dico::ImportCallbacks goOn;
    goOn.goOnAfterFailure = [](const dico::FailedRecord &) { return true; };
    const ImportOutcome leftOut =
        import(QStringLiteral("\"\",\"vide\",\"\",\"\",\"0\"\r\n"), DuplicatePolicy::AskMe, goOn);
    // Nothing is written here, as in the case stopped at the first record; the failure alone makes
    // the report due.
    EXPECT_EQ(leftOut.added + leftOut.replaced, 0);
    EXPECT_EQ(leftOut.failures.size(), 1);
    EXPECT_TRUE(leftOut.skipMark());
    EXPECT_TRUE(leftOut.reportDue());
}
