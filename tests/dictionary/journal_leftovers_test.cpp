// What a run ended part-way leaves of a journal's trial and of its records, taken up at the next
// start: a trial killed while it rolled its copy back (its folder in the private temporary
// folder, the record of its copy), and a record's write killed before its rename. Only the
// program's own leftovers go, and only those no live process holds.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "dictionary/journal_roads.h"
#include "platform/special_folders.h"
#include "platform/temp_folder.h"
#include "platform/work_tick.h"
#include "support/cut_short_changes.h"
#include "support/dictionary_fixture.h"
#include "support/forked_child.h"
#include "support/killed_writer.h"
#include "support/killed_writes.h"

using namespace dico;

namespace {

class JournalLeftovers : public testsupport::DictionaryTest {
protected:
    QByteArray key() const { return keyText(app); }

    static QString records() {
        return QDir(platform::programConfigFolder()).filePath(QStringLiteral("open-for-writing"));
    }
    static QStringList recordNames() {
        return QDir(records()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // The records naming a file whose canonical path starts with `start`.
    static QStringList recordsNaming(const QString &start) {
        QStringList found;
        for (const QString &name : recordNames())
            if (testsupport::fileBytes(QDir(records()).filePath(name))
                    .contains("\npath=" + QFile::encodeName(start)))
                found << name;
        return found;
    }
    static QStringList recordsOfTemporaries() {
        return recordsNaming(QFileInfo(platform::privateTempFolder()).canonicalFilePath() + QLatin1Char('/'));
    }
    static QStringList trialFolders() {
        return QDir(platform::privateTempFolder())
            .entryList({QStringLiteral("verbaro3temp_roads-*")}, QDir::AllEntries | QDir::Hidden);
    }
};

}  // namespace

// A trial killed part-way and a record's write killed before its rename, then a start: nothing of
// them is left, while a trial that goes on in another process keeps its folder and the record of
// the program's own save cut short keeps proving its journal.
TEST_F(JournalLeftovers, WhatKilledTrialsAndRecordWritesLeftIsTakenUpAtTheNextStart) {
    // A trial killed at its first write into its copy: the engine's rollback of the copy.
    const QString path = testsupport::makeLexique(dir.file(QStringLiteral("dicos")));
    const QString journal = path + QStringLiteral("-journal");
    testsupport::ownSaveCutShort(path, key(), dir.file(QStringLiteral("another-home")));
    const QStringList before = trialFolders();  // none, unless a test before this one left one
    testsupport::inKilledChild([&] {
        testsupport::crash::install();
        testsupport::crash::killAtDatabaseWrite(1);
        workOutJournalRoads(path, journal, key());
    });
    ASSERT_EQ(trialFolders().size(), before.size() + 1);
    ASSERT_TRUE(recordsOfTemporaries().isEmpty()) << "the trial opens nothing for writing";
    // A record's write killed before its rename.
    const QString recordName = QString(32, QLatin1Char('a')) + QStringLiteral("-4194305-1");
    const QString leftNew = testsupport::leftByAKilledWriter(QDir(records()).filePath(recordName), "record");
    ASSERT_FALSE(leftNew.isEmpty());
    // The program's own save cut short in this home: its record proves its journal, and stays.
    const QString own = testsupport::makeLexique(dir.file(QStringLiteral("own")));
    const QString home = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    ASSERT_FALSE(home.isEmpty());
    testsupport::ownSaveCutShort(own, key(), home);
    const QStringList proving = recordsNaming(QFileInfo(own).canonicalFilePath() + QLatin1Char('\n'));
    ASSERT_EQ(proving.size(), 1);
    // A trial that goes on in another process, stopped at its first check of a road.
    testsupport::ForkedChild live([&](testsupport::ForkedChild &child) {
        bool held = false;  // at its first check only: the rest of the trial goes on
        const platform::WorkTicks ticks([&](platform::WorkStep step, const QString &file) {
            if (held || step != platform::WorkStep::Checking || !file.endsWith(QStringLiteral("/Lexique.dico")))
                return;
            held = true;
            child.say('t');
            char word = 0;
            ::read(child.wordsFromTest(), &word, 1);
        });
        return workOutJournalRoads(path, journal, key()).status == JournalRoads::Status::WorkedOut ? 0 : 1;
    });
    ASSERT_EQ(live.heard(), 't');
    ASSERT_EQ(trialFolders().size(), before.size() + 2);

    takeUpJournalLeftovers();
    EXPECT_EQ(trialFolders().size(), 1) << "the live trial's folder stays, and it alone";
    EXPECT_TRUE(recordsOfTemporaries().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(leftNew));
    EXPECT_EQ(recordsNaming(QFileInfo(dir.path()).canonicalFilePath() + QLatin1Char('/')), proving);
    live.tell('g');
    EXPECT_EQ(live.wait(), 0);
    EXPECT_TRUE(trialFolders().isEmpty());
    // The journal of the program's own save is still proven: the opening rolls it back.
    Connection c = connectDictionary(own, key());
    ASSERT_EQ(c.status, Connection::Status::Connected) << c.error.toStdString();
    EXPECT_TRUE(c.leftJournal.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(own + QStringLiteral("-journal")));
}
