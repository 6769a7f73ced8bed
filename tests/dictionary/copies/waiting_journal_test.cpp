// A journal nothing proves beside the open dictionary (another program killed in the middle of
// its change, the dictionary opened read-only with the journal in place): the file alone may hold
// part of that change, so neither a backup nor a save under another name copies it; each says
// that no copy was made, why, and what to do, and the journal is named.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "dictionary/copies/backup.h"
#include "dictionary/copies/save_as.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/messages.h"
#include "i18n/language_switch.h"
#include "support/dictionary_fixture.h"
#include "support/cut_short_changes.h"

using namespace dico;

namespace {

const QDateTime kWhen(QDate(2026, 3, 5), QTime(9, 7, 3));

class WaitingJournal : public testsupport::DictionaryTest {
protected:
    void SetUp() override {
        i18n::SwitchLanguage(app, 2);
        dicos = dir.file(QStringLiteral("dicos"));
        copies = dir.file(QStringLiteral("copies"));
        QDir().mkpath(dicos);
        QDir().mkpath(copies);
        app.BackupPath = copies;
        std::vector<EntryValues> entries;
        for (int i = 0; i < 300; ++i)
            entries.push_back({QStringLiteral("mot%1").arg(i, 3, 10, QLatin1Char('0')),
                               QString(300, QLatin1Char('d')),
                               {},
                               {}});
        path = testsupport::makeDictionary(dicos, QStringLiteral("Lexique.dico"), entries);
        testsupport::writeFile(QDir(picturesFolderPath(path)).filePath(QStringLiteral("a.png")), "png");
        journal = QDir::toNativeSeparators(path + QStringLiteral("-journal"));
    }
    // The dictionary opened beside the journal the other program left, as "Not now" leaves it.
    void openBesideTheJournal() {
        testsupport::leaveUnfinishedChange(path, keyText(app));
        ASSERT_TRUE(testsupport::openDictionary(app, path));
        ASSERT_EQ(app.DB->leftJournal(), journal);
        ASSERT_TRUE(app.DB->isReadOnly());
    }
    QStringList items(const QString &folder) const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Name);
    }
    QString dicos, copies, path, journal;
};

TEST_F(WaitingJournal, NoBackupIsMadeAndTheBoxSaysWhyAndWhatToDo) {
    openBesideTheJournal();
    const QByteArray file = testsupport::fileBytes(path);
    const BackupOutcome out = makeBackupCopy(app, kWhen);
    EXPECT_EQ(out.result, BackupOutcome::Result::JournalWaiting);
    EXPECT_EQ(out.journal, journal);
    EXPECT_EQ(items(copies).join(' ').toStdString(), "");
    EXPECT_EQ(testsupport::fileBytes(path), file);
    EXPECT_TRUE(QFileInfo::exists(journal));
    const BoxText box = backupBox(app, out);
    ASSERT_FALSE(app.Msg_JournalAucuneCopie.isEmpty());
    EXPECT_EQ(box.message.toStdString(), (app.Msg_JournalAucuneCopie + QStringLiteral("\n") +
                                          app.LabelColon(app.Str_Fichier) + journal)
                                             .toStdString());
    for (const char *word : {"No copy was made", "unfinished change", "Open the dictionary again"})
        EXPECT_TRUE(box.message.contains(QLatin1String(word))) << box.message.toStdString();
}

TEST_F(WaitingJournal, NoSaveUnderAnotherNameIsMade) {
    openBesideTheJournal();
    const QString target = QDir(copies).filePath(QStringLiteral("Copie.dico"));
    const SaveAsOutcome out = saveDictionaryAs(app, target);
    EXPECT_EQ(out.result, SaveAsOutcome::Result::JournalWaiting);
    EXPECT_EQ(out.item, journal);
    EXPECT_EQ(items(copies).join(' ').toStdString(), "");
    EXPECT_TRUE(QFileInfo::exists(journal));
}

}  // namespace
