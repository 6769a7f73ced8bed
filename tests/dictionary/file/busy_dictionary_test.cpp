// Another program reading the dictionary: a save waits for its read to end and is then done; a
// read that outlasts the wait leaves the file as it was, the box says in the program's words
// that another program is using the dictionary, and the same save is done once it has ended.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <tuple>

#include "dictionary/entries/entry_save.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/messages.h"
#include "i18n/language_switch.h"
#include "platform/database.h"
#include "support/dictionary_fixture.h"
#include "support/lock_holder.h"

namespace {

// The byte a writer locks while it waits for the readers to end (the engine's pending byte).
constexpr off_t kPendingByte = 0x40000000;

// A forked reader: another program holding a read transaction on the file. It says 'h' once it
// holds it and 'w' once it sees a writer waiting, and ends its read when the test writes 'e'.
class Reader {
public:
    Reader(const QString &path, const QByteArray &key)
        : child_([path, key](testsupport::ForkedChild &child) { return readUntilTold(child, path, key); }) {}
    ~Reader() { end(); }
    // The next word the reader says ('\0' when it ended).
    char heard() { return child_.heard(); }
    void tellToEnd() { child_.tell('e'); }
    // Tells it to end and waits for it: its exit status (0: its read ended as told).
    int end() {
        tellToEnd();
        return child_.wait();
    }

private:
    static int readUntilTold(testsupport::ForkedChild &child, const QString &path, const QByteArray &key) {
        // Kept open to the end: closing any descriptor of the file would drop the read's lock.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        try {
            platform::Database db;
            testsupport::holdInTransaction(child, db, path, key, platform::Database::Mode::ReadOnly,
                                           QStringLiteral("BEGIN;"));
            bool waitSaid = false;
            for (;;) {
                pollfd told{child.wordsFromTest(), POLLIN, 0};
                if (::poll(&told, 1, 10) > 0) break;  // the test's word, or the test gone
                struct flock lock {};
                lock.l_type = F_WRLCK;
                lock.l_whence = SEEK_SET;
                lock.l_start = kPendingByte;
                lock.l_len = 1;
                if (!waitSaid && ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK) {
                    child.say('w');
                    waitSaid = true;
                }
            }
            db.execute(QStringLiteral("COMMIT;"));
        } catch (...) {
            return 3;
        }
        return 0;
    }
    testsupport::ForkedChild child_;
};

class BusyDictionary : public testsupport::DictionaryTest {
protected:
    void SetUp() override {
        i18n::SwitchLanguage(app, 1);
        ASSERT_FALSE(app.Msg_DicoOccupe.isEmpty());
        path = testsupport::makeDictionary(dir.path(), QStringLiteral("t.dico"),
                                           {{QStringLiteral("alpha"), QStringLiteral("<p>a</p>"), {}, {}}});
        ASSERT_TRUE(testsupport::openDictionary(app, path));
        draft.headword = QStringLiteral("beta");
        draft.def = QStringLiteral("<p>b</p>");
    }
    qint64 rows() { return app.DB->scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toLongLong(); }
    QString path;
    dico::EntryDraft draft;
};

TEST_F(BusyDictionary, ASaveWaitsForAnotherProgramsReadAndIsDoneOnceItEnds) {
    Reader reader(path, dico::keyText(app));
    ASSERT_EQ(reader.heard(), 'h');
    const qint64 before = rows();
    // The reader is told to end once it sees the save waiting for it.
    bool sawTheSaveWait = false;
    std::thread ender([&] {
        sawTheSaveWait = reader.heard() == 'w';
        reader.tellToEnd();
    });
    const dico::SaveOutcome out = dico::insertEntry(*app.DB, draft, 1);
    reader.tellToEnd();  // had the save not waited, the reader would be waiting still
    ender.join();
    EXPECT_TRUE(sawTheSaveWait);
    EXPECT_TRUE(out.stored()) << out.detail.toStdString();
    EXPECT_EQ(rows(), before + 1);
    EXPECT_EQ(reader.end(), 0);
}

TEST_F(BusyDictionary, AReadThatOutlastsTheWaitIsToldInPlainWordsAndTheSaveIsDoneAfter) {
    const qint64 before = rows();
    {
        Reader reader(path, dico::keyText(app));
        ASSERT_EQ(reader.heard(), 'h');
        const dico::SaveOutcome out = dico::insertEntry(*app.DB, draft, 1);
        ASSERT_FALSE(out.stored());
        const platform::DatabaseError error(out.detail, out.code);
        EXPECT_TRUE(error.isBusy()) << out.code;
        const dico::BoxText box = dico::databaseErrorBox(app, error, 210, {}, dico::HeldWork::Save);
        EXPECT_TRUE(box.message.contains(app.Msg_DicoOccupe)) << box.message.toStdString();
        EXPECT_FALSE(box.message.contains(out.detail)) << "the engine's words";
        EXPECT_EQ(reader.heard(), 'w');
        EXPECT_EQ(reader.end(), 0);
    }
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(dico::insertEntry(*app.DB, draft, 1).stored());
    EXPECT_EQ(rows(), before + 1);
}

}  // namespace
