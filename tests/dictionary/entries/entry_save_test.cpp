// Saving entries into real encrypted dictionaries: the checks, the insert, the update and the
// deletion, with the picture, sound and PDF, and the roll-back of a save refused half-way.
#include "dictionary/entries/entry_save.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

#include "app/verbaro.h"
#include "dictionary/entries/sortkey.h"
#include "platform/database.h"
#include "support/dictionary_fixture.h"
#include "support/test_support.h"

namespace {

using dico::AttachmentChange;
using Action = AttachmentChange::Action;
using Status = dico::SaveOutcome::Status;

// The step of 7 shares no factor with 256, so the bytes repeat only every 256 positions. As 1000
// is not a multiple of 256, a 1000-byte piece written twice, dropped or put in the wrong place
// changes the result. From 256 bytes on, every byte value occurs, zero included, so data cut at a
// NUL fails too.
QByteArray bytesOf(int size, char seed) {
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) b[i] = char(seed + i * 7);
    return b;
}

// Every row of table Verbaro, every column, as text: two dumps are equal exactly when the
// table's content is.
QStringList dumpTable(platform::Database &db) {
    QStringList out;
    auto st = db.prepare(QStringLiteral("SELECT * FROM Verbaro ORDER BY ID"));
    while (st.step()) {
        QStringList cells;
        // A cell is its bytes in hex, a colon and the type name, so the text abc begins with
        // 616263. The type tells apart values whose bytes read alike, and an empty value still
        // differs from NULL. Hex digits and type names hold no bar, which keeps the joined row
        // unambiguous.
        for (int c = 0; c < st.columnCount(); ++c)
            cells << (st.isNull(c) ? QStringLiteral("NULL")
                                   : QString::fromLatin1(st.blob(c).toHex()) + QLatin1Char(':') +
                                         st.value(c).typeName());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Gives each test its own folder and its own open dictionary, so rows, triggers and deletions of
// one test do not reach the next.
class EntrySave : public ::testing::Test {
protected:
    // The two entries, abc and one with an empty headword, follow the properties row, which makes
    // three rows in all. A fatal failure here makes GoogleTest skip the test body, so the tests
    // can use db without checking it for null.
    void SetUp() override {
        const QString path = testsupport::makeDictionary(
            dir.path(), QStringLiteral("t.dico"),
            {{QStringLiteral("abc"), QStringLiteral("d1"), QString(), QString(), 3, 1},
             {QString(), QString(), QString(), QString(), 0, 1}});
        ASSERT_TRUE(testsupport::openDictionary(app, path));
        db = app.DB.get();
    }
    // Gives 0 when no row has the headword, because an invalid QVariant converts to 0.
    qint64 idOf(const QString &mot) {
        return db->scalar(QStringLiteral("SELECT ID FROM Verbaro WHERE mot = ?"), {mot}).toLongLong();
    }
    // A column name cannot be a bound parameter, so it is put into the text of the statement; pass
    // only literals. A row that does not exist gives an invalid QVariant, for which isNull() is
    // true as well, so test isValid() when the row itself is in question.
    QVariant cell(qint64 id, const char *column) {
        return db->scalar(QStringLiteral("SELECT %1 FROM Verbaro WHERE ID = ?").arg(QLatin1String(column)),
                          {id});
    }
    // Members are destroyed in reverse order: app closes the dictionary before dir goes. db is
    // only borrowed from app.DB and must not be deleted or used after that connection is reset.
    testsupport::TempFolder dir;
    Verbaro app;
    platform::Database *db = nullptr;
};

TEST(EntrySaveValues, HeadwordIsNormalisedOnceAndTagIsOneParsedInteger) {
    // Line breaks are taken out, not turned into blanks, and blanks at both ends go: the first
    // text loses its CR LF, its last LF and its outer blanks, and leaves abc. A text of nothing
    // but blanks and breaks becomes empty.
    EXPECT_EQ(dico::normalisedHeadword(QStringLiteral("  ab\r\nc \n")), QStringLiteral("abc"));
    EXPECT_EQ(dico::normalisedHeadword(QStringLiteral("a\rb")), QStringLiteral("ab"));
    EXPECT_EQ(dico::normalisedHeadword(QStringLiteral(" \r\n ")), QString());
    // The number at the start of the text counts and the rest is dropped; with no number there,
    // the result is 0. Fractions are cut towards zero (-7.9 gives -7), exponents are read (1e3
    // gives 1000), and line breaks are removed first, so 4, CR LF, 2 gives 42. A value too large
    // for 64 bits, such as 1e300, stops at the maximum.
    const struct {
        const char *typed;
        qint64 stored;
    } tags[] = {{"7", 7},
                {"7.9", 7},
                {"12abc", 12},
                {"", 0},
                {"abc", 0},
                {"-3", -3},
                {" 42", 42},
                {"1e3", 1000},
                {"4\r\n2", 42},
                {"999999999", 999999999},
                {".5", 0},
                {"-7.9", -7},
                {"1e300", std::numeric_limits<qint64>::max()}};
    for (const auto &t : tags) EXPECT_EQ(dico::storedTag(QString::fromUtf8(t.typed)), t.stored) << t.typed;
}

// The tag limit is on the typed characters, not on the value: nine digits pass and ten are
// refused, and so are ten letters, although storedTag makes 0 of a text without a number.
TEST_F(EntrySave, ChecksRefuseInTheirOrderWithTheRealLookup) {
    // Written in capitals here and in small letters in the cases below, so the comparison has to
    // ignore case for the accented letter too, unlike the duplicate lookup.
    const QString reserved = QStringLiteral("! À PROPOS DE CE DICO...");
    const struct {
        const char *headword;  // normalised
        const char *tag;
        bool duplicatesAllowed;
        bool update;
        const char *initial;
        dico::SaveCheck expected;
    } cases[] = {
        {"new", "", false, false, "", dico::SaveCheck::Passed},
        {"abc", "", false, false, "", dico::SaveCheck::Duplicate},
        {"ABC", "", false, false, "", dico::SaveCheck::Passed},  // the lookup is case-sensitive
        {"abc", "", true, false, "", dico::SaveCheck::Passed},
        // An entry with an empty headword exists: the duplicate test comes first.
        {"", "", false, false, "", dico::SaveCheck::Duplicate},
        {"", "", true, false, "", dico::SaveCheck::EmptyHeadword},
        {"abc", "", false, true, "abc", dico::SaveCheck::Passed},     // unchanged: not looked up
        {"abc", "", false, true, "Abc", dico::SaveCheck::Duplicate},  // changed in case only
        {"! à propos de ce dico...", "", true, false, "", dico::SaveCheck::ReservedHeadword},
        // The properties row does not count as an entry bearing its headword.
        {"! à propos de ce dico...", "", false, false, "", dico::SaveCheck::ReservedHeadword},
        {"new", "123456789", false, false, "", dico::SaveCheck::Passed},
        {"new", "1234567890", false, false, "", dico::SaveCheck::TagTooLong},
        {"new", "abcdefghij", false, false, "", dico::SaveCheck::TagTooLong},
    };
    for (const auto &c : cases) {
        dico::SaveCheckInput in;
        in.headword = QString::fromUtf8(c.headword);
        in.tagText = QString::fromUtf8(c.tag);
        in.duplicatesAllowed = c.duplicatesAllowed;
        in.reservedHeadword = reserved;
        in.update = c.update;
        // Counts for updates only. Without it, saving abc under its own name would find its own
        // row and be refused as a duplicate.
        in.initialHeadword = QString::fromUtf8(c.initial);
        // checkEntry gets the lookup as a function and needs no database itself. Here the function
        // asks the real table, so its case-sensitivity and its exclusion of the properties row are
        // tested along with the order of the checks.
        EXPECT_EQ(dico::checkEntry(in, [&](const QString &h) { return dico::headwordExists(*db, h); }),
                  c.expected)
            << c.headword << " / " << c.tag;
    }
    // A lookup that cannot tell counts as "exists": the save is refused.
    dico::SaveCheckInput in;
    // The other fields keep their defaults, and duplicatesAllowed has to be false among them: with
    // it set, a found headword would not be refused.
    in.headword = QStringLiteral("new");
    EXPECT_EQ(dico::checkEntry(in, [](const QString &) { return true; }), dico::SaveCheck::Duplicate);
}

TEST_F(EntrySave, InsertStoresEveryColumnWithTheThreeAttachments) {
    const QByteArray sound = bytesOf(2500, 'a'), pdf = bytesOf(999, 'p'), png = bytesOf(50, 'i');
    // The draft holds bare pointers to these buffers, so they must outlive the insertEntry call.
    // Each one gets its data before it is opened, because QBuffer::setData does nothing on an open
    // buffer.
    QBuffer soundStream, pdfStream;
    soundStream.setData(sound);
    pdfStream.setData(pdf);
    soundStream.open(QIODevice::ReadOnly);
    pdfStream.open(QIODevice::ReadOnly);
    dico::EntryDraft draft;
    // Given raw on purpose: insertEntry normalises the headword itself, and both the stored row
    // and the returned one must hold the clean form.
    draft.headword = QStringLiteral(" Éta\r\nge ");
    draft.def = QStringLiteral("un\r\ndeux\ntrois");
    draft.ref = QStringLiteral("r");
    draft.notes = QString();
    draft.tag = QStringLiteral("12abc");
    draft.visible = false;
    // A picture travels as bytes in the fourth member, whereas the sound and the PDF are read from
    // the stream in the third.
    draft.picture = {Action::Store, QStringLiteral("p.png"), nullptr, png};
    draft.sound = {Action::Store, QStringLiteral("s.mp3"), &soundStream, {}};
    draft.pdf = {Action::Store, QStringLiteral("d.pdf"), &pdfStream, {}};
    QList<int> pieces;
    const dico::SaveOutcome out = dico::insertEntry(*db, draft, 1, [&](int n) { pieces << n; });
    ASSERT_EQ(out.status, Status::Stored) << out.detail.toStdString();
    const qint64 id = out.row.id;
    EXPECT_EQ(out.row.mot, QStringLiteral("Étage"));
    // The sort key comes from the normalised headword, with the same last argument, 1, that was
    // passed to insertEntry.
    EXPECT_EQ(out.row.motAscii, dico::Assigne_ASCII(QStringLiteral("Étage"), 1));
    EXPECT_EQ(out.row.tag, 12);
    EXPECT_FALSE(out.row.visible);
    EXPECT_EQ(cell(id, "mot").toString(), QStringLiteral("Étage"));
    EXPECT_EQ(cell(id, "def").toString(), QStringLiteral("un<br />deux<br />trois"));
    EXPECT_EQ(cell(id, "notes").toString(), QString());
    // The column has to hold an integer: 12abc left as text would compare and sort differently in
    // SQL.
    EXPECT_EQ(cell(id, "tag").typeId(), QMetaType::LongLong);
    EXPECT_EQ(cell(id, "visible").toLongLong(), 0);
    EXPECT_EQ(cell(id, "img").toByteArray(), png);
    EXPECT_EQ(cell(id, "imgname").toString(), QStringLiteral("p.png"));
    EXPECT_EQ(cell(id, "son").toByteArray(), sound);
    EXPECT_EQ(cell(id, "sonname").toString(), QStringLiteral("s.mp3"));
    EXPECT_EQ(cell(id, "pdf").toByteArray(), pdf);
    EXPECT_EQ(cell(id, "pdfname").toString(), QStringLiteral("d.pdf"));
    // Only the sound is reported to the callback: 2500 bytes make 1000 + 1000 + 500, while the 999
    // bytes of the PDF and the 50 of the picture add nothing to the list.
    EXPECT_EQ(pieces, QList<int>({1000, 1000, 500}));

    // Without attachments the attachment columns stay NULL.
    dico::EntryDraft plain;
    // Everything else stays at its default: an entry whose visible flag was not set is stored as
    // visible, and an empty tag as 0.
    plain.headword = QStringLiteral("plain");
    const dico::SaveOutcome second = dico::insertEntry(*db, plain, 1);
    ASSERT_TRUE(second.stored());
    for (const char *column : {"img", "imgname", "son", "sonname", "pdf", "pdfname"})
        EXPECT_TRUE(cell(second.row.id, column).isNull()) << column;
    EXPECT_EQ(cell(second.row.id, "visible").toLongLong(), 1);
    EXPECT_EQ(cell(second.row.id, "tag").toLongLong(), 0);

    // A duplicate copies the attachments it keeps from the other row, byte for byte.
    dico::EntryDraft copy;
    // The last member of a Copy names the row to copy from. The file names are left empty because
    // they come from that row too. The sound keeps its default action, so it stays NULL although
    // the source row has one.
    copy.headword = QStringLiteral("copy");
    copy.picture = {Action::Copy, {}, nullptr, {}, id};
    copy.pdf = {Action::Copy, {}, nullptr, {}, id};
    const dico::SaveOutcome third = dico::insertEntry(*db, copy, 1);
    ASSERT_TRUE(third.stored()) << third.detail.toStdString();
    EXPECT_EQ(cell(third.row.id, "img").toByteArray(), png);
    EXPECT_EQ(cell(third.row.id, "imgname").toString(), QStringLiteral("p.png"));
    EXPECT_EQ(cell(third.row.id, "pdf").toByteArray(), pdf);
    EXPECT_EQ(cell(third.row.id, "pdfname").toString(), QStringLiteral("d.pdf"));
    EXPECT_TRUE(cell(third.row.id, "son").isNull());
}

// What a save does with each kind of attachment, by what the user did in the editor: only the
// user's attach and remove commands change what is stored.
TEST(EntrySaveRules, AnAttachmentChangesOnlyAsTheUserAsked) {
    using dico::AttachmentEdit;
    using dico::SaveMode;
    // Here present means that the editor holds the attachment, and held that the row being edited
    // has it stored. Removing one from a duplicate gives Keep and not Clear, because the new row
    // starts with nothing to clear. A kept one that no row holds gives Keep as well, as there is
    // nothing to copy.
    const struct {
        AttachmentEdit edit;
        SaveMode mode;
        bool present, held;
        Action saved;
    } cases[] = {
        // An update: kept whether or not the editor could show it.
        {AttachmentEdit::Kept, SaveMode::Update, false, true, Action::Keep},
        {AttachmentEdit::Kept, SaveMode::Update, true, true, Action::Keep},
        {AttachmentEdit::Replaced, SaveMode::Update, true, true, Action::Store},
        {AttachmentEdit::Removed, SaveMode::Update, false, true, Action::Clear},
        // A duplicate: what is kept is copied from the row, shown or not.
        {AttachmentEdit::Kept, SaveMode::Duplicate, false, true, Action::Copy},
        {AttachmentEdit::Kept, SaveMode::Duplicate, true, true, Action::Copy},
        {AttachmentEdit::Replaced, SaveMode::Duplicate, true, true, Action::Store},
        {AttachmentEdit::Removed, SaveMode::Duplicate, false, true, Action::Keep},
        {AttachmentEdit::Kept, SaveMode::Duplicate, false, false, Action::Keep},
        // A new entry stores what the editor holds.
        {AttachmentEdit::Kept, SaveMode::New, true, false, Action::Store},
        {AttachmentEdit::Kept, SaveMode::New, false, false, Action::Keep},
        {AttachmentEdit::Replaced, SaveMode::New, true, false, Action::Store},
        {AttachmentEdit::Removed, SaveMode::New, false, false, Action::Keep},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dico::savedAction(c.edit, c.mode, c.present, c.held), c.saved)
            << int(c.edit) << " " << int(c.mode) << " " << c.present << c.held;
}

TEST_F(EntrySave, UpdateKeepsStoresOrClearsEachAttachment) {
    // A stored entry with all three attachments.
    QBuffer s0, p0;
    s0.setData(bytesOf(1200, 's'));
    p0.setData(bytesOf(300, 'p'));
    s0.open(QIODevice::ReadOnly);
    p0.open(QIODevice::ReadOnly);
    dico::EntryDraft first;
    first.headword = QStringLiteral("entry");
    first.visible = true;
    first.picture = {Action::Store, QStringLiteral("a.png"), nullptr, bytesOf(40, 'i')};
    first.sound = {Action::Store, QStringLiteral("a.wav"), &s0, {}};
    first.pdf = {Action::Store, QStringLiteral("a.pdf"), &p0, {}};
    const qint64 id = dico::insertEntry(*db, first, 1).row.id;
    ASSERT_GT(id, 1);

    // Texts only: every attachment and the visible flag as stored.
    dico::EntryDraft texts;
    // Neither visible nor an attachment is set, and in an update that means leaving the stored
    // value alone, not writing a default.
    texts.headword = QStringLiteral("entry two");
    texts.def = QStringLiteral("x\ny");
    texts.tag = QStringLiteral("7.9");
    ASSERT_TRUE(dico::updateEntry(*db, id, texts, 1).stored());
    EXPECT_EQ(cell(id, "mot").toString(), QStringLiteral("entry two"));
    EXPECT_EQ(cell(id, "mot_ascii").toString(), dico::Assigne_ASCII(QStringLiteral("entry two"), 1));
    EXPECT_EQ(cell(id, "def").toString(), QStringLiteral("x<br />y"));
    EXPECT_EQ(cell(id, "tag").toLongLong(), 7);
    EXPECT_EQ(cell(id, "visible").toLongLong(), 1);
    EXPECT_EQ(cell(id, "img").toByteArray(), bytesOf(40, 'i'));
    EXPECT_EQ(cell(id, "son").toByteArray(), bytesOf(1200, 's'));
    EXPECT_EQ(cell(id, "pdfname").toString(), QStringLiteral("a.pdf"));

    // New sound, picture and PDF cleared, visible off.
    QBuffer s1;
    // Shorter than the 1200 bytes it replaces, so a tail of the old sound left behind would show
    // when the whole value is compared.
    s1.setData(bytesOf(700, 'n'));
    s1.open(QIODevice::ReadOnly);
    dico::EntryDraft changed = texts;
    changed.visible = false;
    changed.picture.action = Action::Clear;
    changed.sound = {Action::Store, QStringLiteral("b.mp3"), &s1, {}};
    changed.pdf.action = Action::Clear;
    const dico::SaveOutcome out = dico::updateEntry(*db, id, changed, 1);
    ASSERT_TRUE(out.stored()) << out.detail.toStdString();
    EXPECT_FALSE(out.row.visible);
    EXPECT_TRUE(cell(id, "img").isNull());
    // An empty text and NULL both read as empty here, so this fixes only that the name is gone;
    // the picture itself has to be NULL.
    EXPECT_EQ(cell(id, "imgname").toString(), QString());
    EXPECT_EQ(cell(id, "son").toByteArray(), bytesOf(700, 'n'));
    EXPECT_EQ(cell(id, "sonname").toString(), QStringLiteral("b.mp3"));
    EXPECT_TRUE(cell(id, "pdf").isNull());
    EXPECT_EQ(cell(id, "pdfname").toString(), QString());

    // Clearing a picture the row does not hold writes nothing: imgname keeps its NULL.
    dico::EntryDraft plain;
    plain.headword = QStringLiteral("plain");
    const qint64 other = dico::insertEntry(*db, plain, 1).row.id;
    plain.picture.action = Action::Clear;
    ASSERT_TRUE(dico::updateEntry(*db, other, plain, 1).stored());
    EXPECT_TRUE(cell(other, "imgname").isNull());

    // The properties row and a row that does not exist are never written.
    const QStringList before = dumpTable(*db);
    EXPECT_EQ(dico::updateEntry(*db, 1, plain, 1).status, Status::NoRow);
    EXPECT_EQ(dico::updateEntry(*db, 9999, plain, 1).status, Status::NoRow);
    EXPECT_EQ(dumpTable(*db), before);
}

// The engine refuses a statement half-way through a save (a trigger on the real file), or an
// attachment cannot be read: the table is byte for byte as it was.
TEST_F(EntrySave, SaveRefusedHalfWayLeavesTheTableAsItWas) {
    const qint64 id = idOf(QStringLiteral("abc"));
    const struct {
        // Where the failure falls decides the status: a refused write of a name is a
        // DatabaseError, while a refused write of the sound's bytes or a missing stream is an
        // AttachmentError.
        const char *trigger;  // SQL run before the save; empty for none
        bool missingSource;
        Status expected;
    } cases[] = {
        {"CREATE TRIGGER t BEFORE UPDATE OF sonname ON Verbaro BEGIN SELECT RAISE(ABORT, 'name refused'); "
         "END",
         false, Status::DatabaseError},
        {"CREATE TRIGGER t BEFORE UPDATE OF son ON Verbaro BEGIN SELECT RAISE(ABORT, 'blob refused'); END",
         false, Status::AttachmentError},
        {"CREATE TRIGGER t BEFORE UPDATE OF pdfname ON Verbaro BEGIN SELECT RAISE(ABORT, 'pdf refused'); END",
         false, Status::DatabaseError},
        {"", true, Status::AttachmentError},
    };
    for (const auto &c : cases) {
        testsupport::allowTriggers(*db);
        if (*c.trigger) db->execute(QString::fromLatin1(c.trigger));
        const QStringList before = dumpTable(*db);
        QBuffer sound, pdf;
        sound.setData(bytesOf(3000, 'z'));
        pdf.setData(bytesOf(100, 'q'));
        sound.open(QIODevice::ReadOnly);
        pdf.open(QIODevice::ReadOnly);
        dico::EntryDraft draft;
        draft.headword = QStringLiteral("changed");
        draft.def = QStringLiteral("new text");
        draft.tag = QStringLiteral("5");
        draft.visible = false;
        draft.picture = {Action::Store, QStringLiteral("n.png"), nullptr, bytesOf(30, 'k')};
        // Store with a null stream stands for a source that cannot be read; no trigger takes part
        // in that case.
        draft.sound = {Action::Store, QStringLiteral("n.wav"), c.missingSource ? nullptr : &sound, {}};
        draft.pdf = {Action::Store, QStringLiteral("n.pdf"), &pdf, {}};

        const dico::SaveOutcome updated = dico::updateEntry(*db, id, draft, 1);
        EXPECT_EQ(updated.status, c.expected) << c.trigger;
        EXPECT_EQ(dumpTable(*db), before) << c.trigger;
        // The text raised by the trigger has to reach detail, so that the user can be told the
        // engine's own reason.
        if (c.expected == Status::DatabaseError) {
            EXPECT_TRUE(updated.detail.contains("refused")) << c.trigger;
        }

        // The update may have read the streams part of the way or to the end. Without the rewind
        // the insert would start from there and could fail or store less for a reason this test is
        // not about.
        sound.seek(0);
        pdf.seek(0);
        // The triggers fire on UPDATE only, yet the insert has to fail in the same way: it adds
        // the row first and fills in the attachments by updating it. Rolling back must therefore
        // also take away the new row.
        const dico::SaveOutcome inserted = dico::insertEntry(*db, draft, 1);
        EXPECT_EQ(inserted.status, c.expected) << c.trigger;
        EXPECT_EQ(dumpTable(*db), before) << c.trigger;
        // The next case creates a trigger of the same name, which would fail if this one were
        // still there.
        if (*c.trigger) db->execute(QStringLiteral("DROP TRIGGER t"));
    }
    // And the connection is usable again: the next save goes through.
    dico::EntryDraft draft;
    draft.headword = QStringLiteral("after");
    EXPECT_TRUE(dico::insertEntry(*db, draft, 1).stored());
}

TEST_F(EntrySave, DeleteRemovesOneEntryAndNeverThePropertiesRow) {
    const qint64 id = idOf(QStringLiteral("abc"));
    EXPECT_FALSE(dico::deleteEntry(*db, 1));
    EXPECT_TRUE(cell(1, "ID").isValid());
    EXPECT_TRUE(dico::deleteEntry(*db, id));
    EXPECT_FALSE(cell(id, "ID").isValid());
    // A second deletion finds no row and reports false, so the result tells whether something was
    // really deleted.
    EXPECT_FALSE(dico::deleteEntry(*db, id));
    // Of the three rows SetUp leaves, the properties row and the entry with the empty headword
    // remain.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Verbaro")).toInt(), 2);
}

}  // namespace

namespace {

TEST(EntrySaveLinks, AbsoluteLinksIntoTheDictionaryFolderAreFoundInTheirOrder) {
    const QString folder = QStringLiteral("/home/u/Dicos/");
    const struct {
        const char *html;
        qsizetype start, length;
    } cases[] = {
        {"<img src='botanique_img/rose.jpg'>", -1, 0},
        {"<img src=\"https://example.org/a.png\">", -1, 0},
        {"<img src=\"file:///home/u/Dicos/b_img/r.jpg\">", 5, 12 + 14},
        {"<img src='file:///home/u/Dicos/b_img/r.jpg'>", 5, 12 + 14},
        {"x <img src=\"file:///elsewhere/r.jpg\">", 7, 13},
        {"<img src='file:///elsewhere/r.jpg'>", 5, 13},
        {"<img src=\"/home/u/Dicos/b_img/r.jpg\">", 5, 5 + 14},
        {"<img src=\"/home/u/dicos/b_img/r.jpg\">", -1, 0},  // another folder: letter case counts
        // src="file://FOLDER comes first, even after a later src='file:///.
        {"<img src='file:///other/x.jpg'><img src=\"file:///home/u/Dicos/r.jpg\">", 36, 12 + 14},
    };
    for (const auto &c : cases) {
        const dico::LinkHit hit = dico::absoluteLocalLink(QString::fromUtf8(c.html), folder);
        EXPECT_EQ(hit.start, c.start) << c.html;
        // A miss is told by start alone; length is compared only when there is a hit.
        if (c.start >= 0) {
            EXPECT_EQ(hit.length, c.length) << c.html;
        }
    }
    // "src=" and "file:" in any letter case; a folder whose name needs encoding is found in the
    // form the program writes.
    const struct {
        const char *html, *folder;
        // The length counts characters of the HTML, not of the folder as given: with the blank
        // written as %20 the folder takes 20 characters, and 18 in the plain form.
        qsizetype start, length;
    } more[] = {
        {"<IMG SRC='FILE:///elsewhere/x.png'>", "/home/u/Dicos/", 5, 13},
        {"<img Src=\"File:///home/u/Dicos/b_img/r.jpg\">", "/home/u/Dicos/", 5, 12 + 14},
        {"<img src='file:///home/u/Mes%20dicos/b_img/r.jpg'>", "/home/u/Mes dicos/", 5, 12 + 20},
        {"<img src=\"/home/u/Mes dicos/b_img/r.jpg\">", "/home/u/Mes dicos/", 5, 5 + 18},
    };
    for (const auto &c : more) {
        const dico::LinkHit hit =
            dico::absoluteLocalLink(QString::fromUtf8(c.html), QString::fromUtf8(c.folder));
        EXPECT_EQ(hit.start, c.start) << c.html;
        EXPECT_EQ(hit.length, c.length) << c.html;
    }
    // With no folder only the "file:///" forms are looked for: a plain src="..." passes.
    EXPECT_FALSE(dico::absoluteLocalLink(QStringLiteral("<img src=\"a_img/b.jpg\">"), QString()).found());
    // An empty folder would shorten the form src="FOLDER to a bare src=", which would match every
    // such link, relative ones included.
    EXPECT_TRUE(dico::absoluteLocalLink(QStringLiteral("<img src=\"file:///x\">"), QString()).found());
}

}  // namespace
