// Who may start a new entry, modify the shown one or duplicate it, and the attachment files
// a modification takes into the editor.
#include "mainwindow/logic/entry_commands.h"

#include <gtest/gtest.h>

#include <QFile>

#include "app/verbaro.h"
#include "dictionary/attachments/pending_attachments.h"
#include "platform/temp_folder.h"
#include "support/test_support.h"

using namespace mainwindow::entrycommands;

// A caller without the right gets NotAllowed even on the properties row, and PropertiesRow is
// given only once the right is held. Modify on that row with no rights gives NotAllowed; with
// redacteur or modifier it gives PropertiesRow. In this table redacteur is enough for each of the
// three commands, while ajouter opens Add and Duplicate and modifier opens Modify alone.
TEST(EntryCommands, RightsAreTestedBeforeThePropertiesRow) {
    const struct {
        Command command;
        bool redacteur, ajouter, modifier, propertiesRow;
        Refusal expected;
    } cases[] = {
        {Command::Add, true, false, false, false, Refusal::None},
        {Command::Add, false, true, false, false, Refusal::None},
        {Command::Add, false, false, true, false, Refusal::NotAllowed},
        {Command::Add, true, false, false, true, Refusal::None},  // a new entry is never the properties row
        {Command::Modify, true, false, false, false, Refusal::None},
        {Command::Modify, false, false, true, false, Refusal::None},
        {Command::Modify, false, true, false, false, Refusal::NotAllowed},
        {Command::Modify, false, false, false, true, Refusal::NotAllowed},
        {Command::Modify, true, false, false, true, Refusal::PropertiesRow},
        {Command::Modify, false, false, true, true, Refusal::PropertiesRow},
        {Command::Duplicate, false, true, false, false, Refusal::None},
        {Command::Duplicate, false, false, true, false, Refusal::NotAllowed},
        {Command::Duplicate, true, false, false, true, Refusal::PropertiesRow},
    };
    // The command and flags are streamed because all cases share one expectation, and a failure
    // would otherwise not tell which row it came from.
    for (const auto &c : cases)
        EXPECT_EQ(refusal(c.command, {c.redacteur, c.ajouter, c.modifier}, c.propertiesRow), c.expected)
            << int(c.command) << c.redacteur << c.ajouter << c.modifier << c.propertiesRow;
}

// Either condition is enough: number 1 counts with tag 0, and tag 2147483647 counts with number 7.
// The tag has to match exactly, as 2147483646 with number 7 is an ordinary row.
TEST(EntryCommands, ThePropertiesRowIsRowOneOrAnyRowCarryingItsTag) {
    EXPECT_TRUE(isPropertiesRow(QStringLiteral("2147483647"), 1));
    EXPECT_TRUE(isPropertiesRow(QStringLiteral("2147483647"), 7));  // shown as the properties row
    EXPECT_TRUE(isPropertiesRow(QStringLiteral("0"), 1));
    EXPECT_FALSE(isPropertiesRow(QStringLiteral("2147483646"), 7));
    EXPECT_FALSE(isPropertiesRow(QStringLiteral("0"), 7));
    EXPECT_EQ(duplicateHeadword(QStringLiteral("chat"), QStringLiteral("(copie)")),
              QStringLiteral("chat (copie)"));
}

// ---- Pending attachment files ----------------------------------------------------------------

namespace {
// The file holds its own name as bytes; the checks below look only at whether a file exists.
void touch(const QString &name) { testsupport::writeFile(platform::tempFilePath(name), name.toUtf8()); }
bool exists(const QString &name) { return QFile::exists(platform::tempFilePath(name)); }
}  // namespace

TEST(PendingAttachments, TheShownEntrysCopiesBecomeThePendingFilesAndNothingElse) {
    Verbaro app;
    // Per-entry copy names are built from the session and the entry's ID, so the session is set
    // before the first name is asked for.
    app.Session = QStringLiteral("12162026101500");
    const struct {
        // The sound's extension picks one of two pending names: MP3 in capitals still gives mp3,
        // and ogg, which has no pending name of its own, goes under wav.
        const char *soundName, *pendingSound, *otherSound;
    } cases[] = {{"cri.MP3", "verbaro3temp.mp3", "verbaro3temp.wav"},
                 {"cri.wav", "verbaro3temp.wav", "verbaro3temp.mp3"},
                 {"cri.ogg", "verbaro3temp.wav", "verbaro3temp.mp3"}};
    for (const auto &c : cases) {
        // Creating all the pending files first gives removePending something to delete; without
        // them the absence check after it would pass even if it did nothing.
        for (const QString &n : dico::pendingNames()) touch(n);  // left from before
        dico::removePending();
        for (const QString &n : dico::pendingNames()) EXPECT_FALSE(exists(n)) << qPrintable(n);
        // The copy is named with the extension soundExtension returns, not the one in the sound's
        // name, so that the cri.ogg round also has a copy to be taken.
        const QString ext = dico::soundExtension(QString::fromLatin1(c.soundName));
        touch(Verbaro::AssigneTempName(QStringLiteral("jpg"), 7));
        touch(Verbaro::AssigneTempName(ext, 7));
        touch(Verbaro::AssigneTempName(QStringLiteral("jpg"), 8));  // another entry's copy stays
        dico::takePerEntryCopies(7, QString::fromLatin1(c.soundName));
        EXPECT_TRUE(exists(QStringLiteral("verbaro3temp.jpg"))) << c.soundName;
        EXPECT_TRUE(exists(QString::fromLatin1(c.pendingSound))) << c.soundName;
        EXPECT_FALSE(exists(QString::fromLatin1(c.otherSound))) << c.soundName;
        EXPECT_FALSE(exists(QStringLiteral("verbaro3temp.pdf"))) << c.soundName;  // the entry has none
        // The entry's own copy is gone afterwards, so the file is moved to its pending name, not
        // duplicated.
        EXPECT_FALSE(exists(Verbaro::AssigneTempName(QStringLiteral("jpg"), 7)));
        EXPECT_TRUE(exists(Verbaro::AssigneTempName(QStringLiteral("jpg"), 8)));
        // The temporary folder is shared by the rounds, so the pending files go before the next
        // sound name is tried.
        dico::removePending();
    }
}
