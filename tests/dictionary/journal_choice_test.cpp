// The rules of the journal's question, whoever asks it: the trial stopped asks nothing, a trial
// overtaken by a change is judged again before anything is asked, only a road offered is taken,
// and only for the journal that was tried (one changed after the question is asked about anew).
#include "dictionary/journal_choice.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "support/cut_short_changes.h"
#include "support/dictionary_fixture.h"

using namespace dico;
using platform::JournalRoad;

namespace {

class JournalChoice : public testsupport::DictionaryTest {
protected:
    QByteArray key() const { return keyText(app); }

    // The program's own save cut short, met from another home: "Keep as is" is not offered.
    QString ownSaveCutShort() {
        const QString path = testsupport::makeLexique(dir.file(QStringLiteral("dicos")));
        before = testsupport::entryLinesAlone(path, key());
        testsupport::ownSaveCutShort(path, key(), dir.file(QStringLiteral("another-home")));
        journal = path + QStringLiteral("-journal");
        planted = testsupport::fileBytes(journal);
        return path;
    }

    // The journal beside `path` waits, untouched, and the connection reads the file alone (which
    // does not read whole: the connection tells the damage, refused, or connected to a file that
    // holds fewer pages than its header counts).
    void expectWaiting(const QString &path, const Connection &c) {
        EXPECT_EQ(c.leftJournal, journal);
        EXPECT_TRUE(c.damaged || (c.db && c.db->damageMet()));
        EXPECT_TRUE(!c.db || c.db->isReadOnly());
        EXPECT_EQ(testsupport::fileBytes(journal), planted);
        EXPECT_TRUE(QFileInfo::exists(path));
    }

    QStringList before;
    QString journal;
    QByteArray planted;
};

}  // namespace

// No road chosen, or a road the question did not offer: nothing is done, and the connection that
// reads the file alone is given back.
TEST_F(JournalChoice, WithoutARoadOfferedNothingIsDone) {
    const QString path = ownSaveCutShort();
    for (const JournalAnswer answer : {JournalAnswer(), JournalAnswer(JournalRoad::KeepFile)}) {
        SCOPED_TRACE(answer ? "keep, not offered" : "not now");
        int asked = 0;
        JournalChoiceSteps steps;
        steps.ask = [&](const QString &shown, const JournalRoads &roads) {
            ++asked;
            EXPECT_EQ(shown, journal);
            EXPECT_FALSE(roads.offers(JournalRoad::KeepFile));
            return answer;
        };
        const Connection c = chooseJournalRoad(path, key(), connectDictionary(path, key()), steps);
        EXPECT_EQ(asked, 1);
        expectWaiting(path, c);
    }
}

// Stopped by the user while the roads are tried, nothing is asked; tried while the file or its
// journal changed, it is judged again and asked about what then lies beside it.
TEST_F(JournalChoice, AStoppedTrialAsksNothingAndAnOvertakenOneIsTriedAgain) {
    const QString path = ownSaveCutShort();
    for (const JournalRoads::Status first : {JournalRoads::Status::Stopped, JournalRoads::Status::Changed}) {
        SCOPED_TRACE(first == JournalRoads::Status::Stopped ? "stopped" : "changed");
        int tried = 0, asked = 0;
        JournalChoiceSteps steps;
        steps.tryRoads = [&](const QString &file, const QString &shown) {
            if (tried++ == 0) {
                JournalRoads roads;
                roads.status = first;
                return roads;
            }
            return workOutJournalRoads(file, shown, key());
        };
        steps.ask = [&](const QString &, const JournalRoads &roads) {
            ++asked;
            EXPECT_EQ(roads.status, JournalRoads::Status::WorkedOut);
            return JournalAnswer();
        };
        const Connection c = chooseJournalRoad(path, key(), connectDictionary(path, key()), steps);
        EXPECT_EQ(tried, first == JournalRoads::Status::Stopped ? 1 : 2);
        EXPECT_EQ(asked, first == JournalRoads::Status::Stopped ? 0 : 1);
        expectWaiting(path, c);
    }
}

// The road chosen is taken and the file connected again: undone, the change is rolled back and
// the dictionary opens for writing.
TEST_F(JournalChoice, TheRoadChosenIsTaken) {
    const QString path = ownSaveCutShort();
    JournalChoiceSteps steps;
    steps.ask = [](const QString &, const JournalRoads &) { return JournalAnswer(JournalRoad::UndoChange); };
    steps.tellFailure = [](const platform::DatabaseError &e) { ADD_FAILURE() << e.message().toStdString(); };
    const Connection c = chooseJournalRoad(path, key(), connectDictionary(path, key()), steps);
    ASSERT_EQ(c.status, Connection::Status::Connected) << c.error.toStdString();
    EXPECT_TRUE(c.leftJournal.isEmpty());
    EXPECT_FALSE(c.db->isReadOnly());
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(testsupport::entryLines(*c.db), before);
}

// "Keep as is" for an author's journal beside the user's copy sets the journal aside, which is told.
TEST_F(JournalChoice, KeepingTheFileSetsTheJournalAsideAndSaysSo) {
    const QString author = testsupport::makeLexique(dir.file(QStringLiteral("author")));
    const QString user = dir.file(QStringLiteral("user/Lexique.dico"));
    testsupport::authorsJournalBesideUsersCopy(author, user, key());
    const QStringList mine = testsupport::entryLinesAlone(user, key());
    std::vector<platform::SetAsideFile> told;
    JournalChoiceSteps steps;
    steps.ask = [](const QString &, const JournalRoads &) { return JournalAnswer(JournalRoad::KeepFile); };
    steps.tellSetAside = [&](const std::vector<platform::SetAsideFile> &moved) { told = moved; };
    const Connection c = chooseJournalRoad(user, key(), connectDictionary(user, key()), steps);
    ASSERT_EQ(c.status, Connection::Status::Connected) << c.error.toStdString();
    EXPECT_TRUE(c.leftJournal.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("-journal")));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front().from, user + QStringLiteral("-journal"));
    EXPECT_TRUE(QFileInfo::exists(told.front().to));
    EXPECT_EQ(testsupport::entryLines(*c.db), mine);
}

// A journal changed after the question was asked is not the one the user was told of: the road
// is not taken for it, and the user is asked about it anew.
TEST_F(JournalChoice, AJournalChangedAfterTheQuestionIsAskedAboutAnew) {
    const QString path = ownSaveCutShort();
    int asked = 0;
    JournalChoiceSteps steps;
    steps.ask = [&](const QString &, const JournalRoads &roads) {
        if (++asked > 1) {
            EXPECT_EQ(roads.seal.sha256, platform::sealJournal(path, journal).sha256)
                << "tried again as it lies now";
            return JournalAnswer();
        }
        QByteArray bytes = testsupport::fileBytes(journal);
        bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 1);
        testsupport::rewriteKeepingTimes(journal, bytes);
        planted = bytes;
        return JournalAnswer(JournalRoad::UndoChange);
    };
    const Connection c = chooseJournalRoad(path, key(), connectDictionary(path, key()), steps);
    EXPECT_EQ(asked, 2);
    expectWaiting(path, c);
}
