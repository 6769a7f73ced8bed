// The window's copies beside a journal nothing proves (another program killed in the middle of
// its change, the dictionary open read-only with the journal in place): Back up, Save as and the
// closing's backup each make no copy and show one box that says so, why, and what to do, naming
// the journal; the closing then rotates nothing, and the backup folder stays as it was.
#include <QDir>
#include <QFileInfo>

#include "dictionary/copies/backup.h"
#include "dictionary/file/dico_file.h"
#include "mainwindow/list_window_fixture.h"
#include "support/cut_short_changes.h"
#include "support/test_support.h"

using namespace testsupport;

namespace {

class WaitingJournalWindow : public ListWindowTest {
protected:
    void SetUp() override {
        std::vector<dico::EntryValues> entries;
        for (int i = 0; i < 300; ++i)
            entries.push_back({QStringLiteral("mot%1").arg(i, 3, 10, QLatin1Char('0')),
                               QString(300, QLatin1Char('d')),
                               {},
                               {}});
        const QString path = makeDictionary(dir.path(), QStringLiteral("t.dico"), entries);
        leaveUnfinishedChange(path, dico::keyText(app));
        ASSERT_TRUE(openDictionary(app, path));
        journal = QDir::toNativeSeparators(path + QStringLiteral("-journal"));
        ASSERT_EQ(app.DB->leftJournal(), journal);
        w.resize(900, 600);
        w.show();
        w.RefreshDico(1);
        app.BackupPath = backups.path();
        app.BackupAuto = true;
        app.NombreCopies = 1;
    }
    QStringList backupItems() const {
        return QDir(backups.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    // The box: its words, then the journal's line.
    void expectTheWords(const PromptAnswers &answers, const QString &title) {
        ASSERT_EQ(answers.messages.size(), 1) << answers.messages.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(answers.messages[0].toStdString(),
                  (title + QLatin1Char('|') + app.Msg_JournalAucuneCopie + QStringLiteral("\n") +
                   app.LabelColon(app.Str_Fichier) + journal)
                      .toStdString());
    }
    TempFolder backups;
    TempFolder elsewhere;
    QString journal;
};

TEST_F(WaitingJournalWindow, BackUpMakesNoCopyAndSaysWhy) {
    PromptAnswers answers;
    EXPECT_TRUE(w._MIBackup_Action());
    expectTheWords(answers, Verbaro::EnleveEsperluette(app.Str_Backup));
    EXPECT_EQ(backupItems().join(' ').toStdString(), "");
}

TEST_F(WaitingJournalWindow, SaveAsMakesNoCopyAndSaysWhy) {
    const QString target = elsewhere.file(QStringLiteral("Copie.dico"));
    PromptAnswers answers({target});
    EXPECT_TRUE(w._MISauverSous_Action());
    expectTheWords(answers, Verbaro::EnleveEsperluette(w.MISauverSous()->text()));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(dico::picturesFolderPath(target)));
    EXPECT_TRUE(answers.questions.isEmpty()) << "no copy offered to be opened";
}

// An older copy in the backup folder stays, alone: no new copy, no record of the copies.
TEST_F(WaitingJournalWindow, TheClosingsBackupMakesNoCopyAndSaysWhy) {
    const QString older =
        QDir(backups.path())
            .filePath(dico::backupCopyPrefix(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), app.DicoPathName) +
                      QStringLiteral("t.dico"));
    ASSERT_TRUE(QFile::copy(dir.file(QStringLiteral("t.dico")), older));
    const QStringList before = backupItems();
    app.DicoModified = true;
    PromptAnswers answers;
    w.BackupleDico();
    expectTheWords(answers, Verbaro::EnleveEsperluette(app.Str_Backup));
    EXPECT_EQ(backupItems().join(' ').toStdString(), before.join(' ').toStdString());
}

}  // namespace
