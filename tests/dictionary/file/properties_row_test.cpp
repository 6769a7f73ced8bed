/*
 * Checks the row with ID 1 of the Verbaro table, which holds the dictionary's headword, reference
 * text, options record, logo and usage rights document. The first tests cover the reference text:
 * how it is composed, and how its creation date is found again so that a rewrite can keep it. The
 * others fill an edit, pass it to rewritePropertiesRow and read the row back with plain SQL. A
 * rewrite works on the open database in app.DB, so a dictionary is created first, except where its
 * absence is the point.
 */
#include "dictionary/file/properties_row.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDate>
#include <QImage>

#include "dictionary/file/dico_file.h"
#include "dictionary/file/properties_record.h"
#include "dictionary/file/reference_text.h"
#include "support/dictionary_fixture.h"

using namespace dico;

using PropertiesRow = testsupport::DictionaryTest;
using ReferenceText = testsupport::DictionaryTest;

namespace {

struct StoredRow {
    QString mot, ref, notes, imgname, pdfname;
    bool imgNull, pdfNull;
    QByteArray pdf;
};

// Uses EXPECT_TRUE because a gtest ASSERT cannot stand in a function that returns a value. The
// returned values follow the field order of StoredRow, not the order of the SELECT. An empty image
// counts as no image, just like NULL.
StoredRow readRow(platform::Database &db) {
    auto row = db.prepare(
        QStringLiteral("SELECT mot, ref, notes, imgname, pdfname, img, pdf FROM Verbaro WHERE ID = 1"));
    EXPECT_TRUE(row.step());
    return {row.text(0),   row.text(1), row.text(2),
            row.text(3),   row.text(4), row.isNull(5) || row.blob(5).isEmpty(),
            row.isNull(6), row.blob(6)};
}

}  // namespace

TEST_F(ReferenceText, ComposesTheKindTheDateAndTheSiteLink) {
    app.Langue = 2;
    app.Str_Dico = QStringLiteral("Dictionary");
    // With false the kind comes from Str_Dico and "Free" is left out; with true, as below, the
    // given text is used. The phrase before the date loses its capital, since it now stands inside
    // a sentence.
    EXPECT_EQ(
        composeReferenceText(app, false, QStringLiteral("Free"), QStringLiteral("Créé le"),
                             QStringLiteral("12/15/2026")),
        QStringLiteral(
            "Dictionary créé le 12/15/2026<br /><a href='https://verbaro.example/en'>verbaro.example</a>"));
    EXPECT_TRUE(composeReferenceText(app, true, QStringLiteral("Free dictionary"),
                                     QStringLiteral("Created on"), QString())
                    .startsWith("Free dictionary created on"));
    // Day first: 5 March and 17 December.
    EXPECT_EQ(referenceDate(QDate(2026, 3, 5)), QStringLiteral("05/03/2026"));
    EXPECT_EQ(referenceDate(QDate(2026, 12, 17)), QStringLiteral("17/12/2026"));
    // The date comes back as it was written, without zeros added: "3/5/2019" and not "03/05/2019".
    // A text without a date gives an empty string.
    EXPECT_EQ(storedCreationDate(QStringLiteral("Dico créé le 3/5/2019<br /><a href='x'>y</a>")),
              QStringLiteral("3/5/2019"));
    EXPECT_EQ(storedCreationDate(QStringLiteral("rien")), QString());
    // The link follows the site settings, with one "/" before the language's web code.
    app.SiteWebAdresse = QStringLiteral("https://dico.example");
    app.SiteWebNom = QStringLiteral("dico.example");
    app.Langue = 16;
    EXPECT_TRUE(composeReferenceText(app, false, QString(), app.Str_DateCreation, QStringLiteral("1/2/2020"))
                    .endsWith(QStringLiteral("<a href='https://dico.example/sr'>dico.example</a>")));
}

// A rewritten reference text keeps the creation date the open dictionary's row holds; without
// one, or without a dictionary, it is dated today.
TEST_F(ReferenceText, ARewriteKeepsTheStoredCreationDate) {
    const QString today = referenceDate(QDate::currentDate());
    // Must come before the dictionary is created: this is the case with no row to ask.
    EXPECT_EQ(creationDateToKeep(app), today);
    testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("a.dico"));
    const struct {
        QString stored, kept;
    } cases[] = {
        {QStringLiteral("Dico créé le 01/31/2019<br /><a href='x'>y</a>"), QStringLiteral("01/31/2019")},
        {QStringLiteral("Dico"), today},
        {QString(), today},
    };
    for (const auto &c : cases) {
        app.DB->execute(QStringLiteral("UPDATE Verbaro SET ref = ? WHERE ID = 1"), {c.stored});
        EXPECT_EQ(creationDateToKeep(app), c.kept) << c.stored.toStdString();
    }
}

TEST_F(PropertiesRow, RewriteWritesTheReferenceTextAndTheOptions) {
    testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("a.dico"));
    app.DicoModified = true;
    app.Dico_Titre = QStringLiteral("Titre modifié");
    app.Dico_Langue = 2;  // the headword follows the dictionary's language, not the interface's
    // Called after the option changes so that the record, expected in the notes column below,
    // carries the new title and language.
    AssigneProprietesDuDico(app);
    PropertiesRowEdit edit;
    edit.referenceText = QStringLiteral("Dico libre de droits created on 01/31/2019<br /><a href='x'>y</a>");
    const RewriteOutcome out = rewritePropertiesRow(app, edit);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    // Only a successful rewrite clears the flag; the failure test below finds it still set.
    EXPECT_FALSE(app.DicoModified);
    const StoredRow row = readRow(*app.DB);
    EXPECT_EQ(row.mot, QStringLiteral("! ABOUT THIS DICT..."));
    EXPECT_EQ(row.ref, edit.referenceText);
    EXPECT_EQ(row.notes, app.ProprietesDico);
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT tag FROM Verbaro WHERE ID = 1")).toLongLong(),
              2147483647);
}

TEST_F(PropertiesRow, LogoAndDocumentFollowTheWindowState) {
    testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("a.dico"));
    // When the second argument is false, the document is left alone whatever the others say. When
    // it is true, a true first argument means Replace, and a false one means Remove only if the
    // third is true, as otherwise there is nothing to remove.
    EXPECT_EQ(usageRightsChange(true, true, false), DocumentChange::Replace);
    EXPECT_EQ(usageRightsChange(true, true, true), DocumentChange::Replace);
    EXPECT_EQ(usageRightsChange(false, true, true), DocumentChange::Remove);
    EXPECT_EQ(usageRightsChange(false, true, false), DocumentChange::Unchanged);
    EXPECT_EQ(usageRightsChange(true, false, true), DocumentChange::Unchanged);

    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray document(2500, 'p');
    // QBuffer reads from the array without taking it over, and the edit holds only a pointer to
    // the stream. Both must outlive the rewrite, and the stream must already be open for reading.
    QBuffer stream(&document);
    stream.open(QIODevice::ReadOnly);
    PropertiesRowEdit edit;
    edit.logo = logo;
    edit.logoName = QStringLiteral("logo.png");
    edit.document = DocumentChange::Replace;
    edit.usageRights = &stream;
    edit.usageRightsName = QStringLiteral("droits.pdf");
    ASSERT_TRUE(rewritePropertiesRow(app, edit).ok);
    StoredRow row = readRow(*app.DB);
    EXPECT_FALSE(row.imgNull);
    EXPECT_EQ(row.imgname, QStringLiteral("logo.png"));
    EXPECT_EQ(row.pdf, document);
    EXPECT_EQ(row.pdfname, QStringLiteral("droits.pdf"));

    // Untouched document, logo removed.
    edit = PropertiesRowEdit();
    // A default edit treats the two attachments differently: the document is Unchanged and stays
    // with its name, but an empty logo erases the stored one. To keep a logo, a caller has to pass
    // it again with each rewrite.
    ASSERT_TRUE(rewritePropertiesRow(app, edit).ok);
    row = readRow(*app.DB);
    EXPECT_TRUE(row.imgNull);
    EXPECT_EQ(row.imgname, QString());
    EXPECT_EQ(row.pdf, document);
    EXPECT_EQ(row.pdfname, QStringLiteral("droits.pdf"));

    // A replacement chosen with an empty name keeps the former name.
    QByteArray other(1000, 'q');
    QBuffer otherStream(&other);
    otherStream.open(QIODevice::ReadOnly);
    edit.document = DocumentChange::Replace;
    edit.usageRights = &otherStream;
    ASSERT_TRUE(rewritePropertiesRow(app, edit).ok);
    row = readRow(*app.DB);
    // The new document is shorter, 1000 bytes against 2500, so equality also shows that no tail of
    // the former one remains.
    EXPECT_EQ(row.pdf, other);
    EXPECT_EQ(row.pdfname, QStringLiteral("droits.pdf"));

    // Starting from a new edit also drops the pointer to otherStream. Remove clears the name along
    // with the content.
    edit = PropertiesRowEdit();
    edit.document = DocumentChange::Remove;
    ASSERT_TRUE(rewritePropertiesRow(app, edit).ok);
    row = readRow(*app.DB);
    EXPECT_TRUE(row.pdf.isEmpty());
    EXPECT_EQ(row.pdfname, QString());
}

TEST_F(PropertiesRow, RewriteFailsWithoutPropertiesRowOrDatabase) {
    // Without a database the failure comes back in the outcome, with no exception to catch.
    EXPECT_FALSE(rewritePropertiesRow(app, {}).ok);
    testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("a.dico"));
    app.DB->execute(QStringLiteral("DELETE FROM Verbaro;"));
    app.DicoModified = true;
    const RewriteOutcome out = rewritePropertiesRow(app, {});
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(out.error.isEmpty());
    // The changes are still unsaved, so the flag has to stay set. The rewrite updates an existing
    // row and does not insert a missing one, hence the count of 0.
    EXPECT_TRUE(app.DicoModified);
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toLongLong(), 0);
}
