#include "dictionary/file/integrity.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "dictionary/file/dico_file.h"
#include "dictionary/messages.h"
#include "platform/work_tick.h"
#include "support/dictionary_fixture.h"

using namespace dico;

namespace {

class Integrity : public testsupport::DictionaryTest {
protected:
    QString folder() const { return dir.path(); }
    QByteArray key() const { return keyText(app); }
    static QByteArray bytes(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(Integrity, AWholeDictionaryReadsWhole) {
    const QString path =
        testsupport::makeDictionary(folder(), QStringLiteral("Lexique.dico"),
                                    {{QStringLiteral("alpha"), QStringLiteral("<p>a</p>"), {}, {}},
                                     {QStringLiteral("long"), testsupport::longDefinition(), {}, {}}});
    const Wholeness w = checkDictionaryWhole(path, key());
    EXPECT_EQ(w.result, Wholeness::Result::Whole) << w.reason.toStdString();
    EXPECT_TRUE(w.whole());
}

// One byte flipped in an overflow page of a long definition: the file opens and its other
// entries read, but the check finds the damage, and it writes nothing.
TEST_F(Integrity, AFlippedByteInAnOverflowPageIsDamage) {
    const QString path = testsupport::makeDamagedDictionary(folder(), QStringLiteral("Lexique.dico"));
    {
        const Connection c = connectDictionary(path, key());
        ASSERT_EQ(c.status, Connection::Status::Connected) << c.error.toStdString();
        EXPECT_EQ(c.db->scalar(QStringLiteral("SELECT def FROM Verbaro WHERE mot = 'alpha'")).toString(),
                  QStringLiteral("<p>a</p>"));
        EXPECT_THROW(c.db->scalar(QStringLiteral("SELECT def FROM Verbaro WHERE mot = 'long'")),
                     platform::DatabaseError);
    }
    const QByteArray before = bytes(path);
    const Wholeness w = checkDictionaryWhole(path, key());
    EXPECT_EQ(w.result, Wholeness::Result::Damaged);
    EXPECT_FALSE(w.reason.isEmpty());
    EXPECT_EQ(bytes(path), before);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QStringLiteral("Lexique.dico")});
}

TEST_F(Integrity, WhatIsNoDictionaryIsSaidSo) {
    const QString plain = QDir(folder()).filePath(QStringLiteral("plain.dico"));
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    const QString fifo = QDir(folder()).filePath(QStringLiteral("fifo.dico"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString whole = testsupport::makeDictionary(folder(), QStringLiteral("Lexique.dico"), {});
    for (const auto &[path, withKey] :
         {std::pair{plain, key()}, std::pair{fifo, key()}, std::pair{folder(), key()},
          std::pair{whole, QByteArray("aes256:other")},
          std::pair{QDir(folder()).filePath(QStringLiteral("none.dico")), key()}}) {
        const Wholeness w = checkDictionaryWhole(path, withKey);
        EXPECT_EQ(w.result, Wholeness::Result::NotADictionary) << path.toStdString();
        EXPECT_FALSE(w.reason.isEmpty());
    }
}

// The check reads the file as it lies: a journal beside it is neither replayed nor removed.
TEST_F(Integrity, AJournalBesideTheFileIsLeftAlone) {
    const QString path = testsupport::makeDictionary(folder(), QStringLiteral("Lexique.dico"), {});
    const QString journal = path + QStringLiteral("-journal");
    {
        QFile f(journal);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(512, 'j'));
    }
    const QByteArray before = bytes(path);
    EXPECT_TRUE(checkDictionaryWhole(path, key()).whole());
    EXPECT_EQ(bytes(path), before);
    EXPECT_EQ(bytes(journal), QByteArray(512, 'j'));
}

}  // namespace

namespace {

// A page that fails its check is told in plain words, by the engine's code; any other failure
// keeps the engine's message.
TEST_F(Integrity, ADamagedPageIsToldInPlainWords) {
    app.Msg_DicoEndommage = QStringLiteral("Ce fichier de dico est endommagé ; restaurez une sauvegarde.");
    const QString path = testsupport::makeDamagedDictionary(folder(), QStringLiteral("Lexique.dico"));
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    const QString damagedText = app.Msg_DicoEndommage + QStringLiteral("\nFichier : ") + app.DicoPathName;
    try {
        app.DB->scalar(QStringLiteral("SELECT def FROM Verbaro WHERE mot = 'long'"));
        ADD_FAILURE() << "the damaged page was read";
    } catch (const platform::DatabaseError &e) {
        EXPECT_TRUE(e.isDamage()) << e.code();
        EXPECT_TRUE(app.DB->damageMet());
        const BoxText box = databaseErrorBox(app, e);
        EXPECT_EQ(box.title, app.Msg_ErreurDB);
        EXPECT_EQ(box.message, damagedText);
    }
    try {
        app.DB->scalar(QStringLiteral("SELECT nothing FROM nowhere"));
        ADD_FAILURE();
    } catch (const platform::DatabaseError &e) {
        EXPECT_FALSE(e.isDamage());
        EXPECT_EQ(databaseErrorBox(app, e, 210, QStringLiteral("SELECT nothing FROM nowhere")).message,
                  app.Msg_OperationImpossible + QLatin1Char('\n') + e.message() +
                      QStringLiteral("\nSELECT nothing FROM nowhere"));
    }
    for (const int code : {11, 26, 11 | (1 << 8)})  // SQLITE_CORRUPT, SQLITE_NOTADB, SQLITE_CORRUPT_VTAB
        EXPECT_EQ(databaseErrorBox(app, platform::DatabaseError(QStringLiteral("x"), code)).message,
                  damagedText);
}

// A check the user stops (at a tick of the long work, platform::stopChecks) says that nothing is
// known of the file: never damage, never whole. Here the file is damaged in its last page, which
// the check reaches last, after hundreds of pages (the engine's walk asks its progress handler
// every hundred pages): stopped before it or at its first tick, it is not checked; left alone,
// it finds the damage.
TEST_F(Integrity, AStoppedCheckIsNotCheckedNeitherDamagedNorWhole) {
    std::vector<EntryValues> entries;
    for (int i = 0; i < 3000; ++i)
        entries.push_back({QStringLiteral("mot%1").arg(i),
                           QStringLiteral("<p>%1</p>").arg(QString(60, QLatin1Char('d'))),
                           {},
                           {}});
    entries.push_back({QStringLiteral("long"), testsupport::longDefinition(), {}, {}});
    const QString path = testsupport::makeDictionary(folder(), QStringLiteral("Lexique.dico"), entries);
    testsupport::flipByteInLastPage(path);
    ASSERT_EQ(checkDictionaryWhole(path, key()).result, Wholeness::Result::Damaged);
    const QByteArray before = bytes(path);

    struct Case {
        const char *name;
        bool stopBefore;  // else at the check's first tick
    };
    for (const Case &c : {Case{"stopped before it starts", true}, Case{"stopped at its first tick", false}}) {
        SCOPED_TRACE(c.name);
        int ticks = 0;
        Wholeness w;
        {
            const platform::WorkTicks ticking([&](platform::WorkStep step, const QString &file) {
                EXPECT_EQ(step, platform::WorkStep::Checking);
                EXPECT_EQ(file, path);
                ++ticks;
                EXPECT_TRUE(platform::checkStoppable());
                platform::stopChecks();
            });
            if (c.stopBefore) platform::stopChecks();
            w = checkDictionaryWhole(path, key());
            EXPECT_TRUE(platform::checksStopped());
        }
        EXPECT_FALSE(platform::checksStopped()) << "the stop ends with the work";
        EXPECT_EQ(w.result, Wholeness::Result::NotChecked) << w.reason.toStdString();
        EXPECT_FALSE(w.whole());
        if (c.stopBefore)
            EXPECT_EQ(ticks, 0) << "stopped before, nothing is read";
        else
            EXPECT_GE(ticks, 1);
        EXPECT_EQ(bytes(path), before);
    }
    // Without a stop the same work finds the damage, and a tick that stops nothing changes nothing.
    const platform::WorkTicks ticking([](platform::WorkStep, const QString &) {});
    EXPECT_EQ(checkDictionaryWhole(path, key()).result, Wholeness::Result::Damaged);
}

}  // namespace
