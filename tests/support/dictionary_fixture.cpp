#include "support/dictionary_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSize>

#include "app/verbaro.h"
#include "dictionary/file/dico_creation.h"
#include "dictionary/file/dico_opening.h"
#include "dictionary/file/properties_record.h"
#include "i18n/language_switch.h"
#include "platform/database.h"
#include "support/test_support.h"

namespace testsupport {

QString makeDictionary(const QString &folder, const QString &fileName,
                       const std::vector<dico::EntryValues> &entries, qint64 langue) {
    Verbaro scratch;  // the test's own application object stays as it is
    scratch.Langue = langue;
    scratch.DicosPath = QDir(folder).absolutePath() + QLatin1Char('/');
    i18n::SwitchLanguage(scratch, langue);
    dico::resetOptions(scratch, 0);
    scratch.Dico_Langue = langue;
    scratch.Dico_Titre = QStringLiteral("Test");
    dico::AssigneProprietesDuDico(scratch);
    dico::NewDictionary request;
    request.fileName = fileName;
    request.settings = dico::DicoSettings::capture(scratch);
    const dico::CreationOutcome made = dico::createDictionary(scratch, request, true);
    EXPECT_EQ(made.status, dico::CreationOutcome::Status::Created) << made.error.toStdString();
    if (made.status != dico::CreationOutcome::Status::Created) return {};
    try {
        dico::insertEntries(*scratch.DB, entries, langue);
    } catch (const platform::DatabaseError &e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    scratch.DB.reset();
    return made.path;
}

QString longDefinition() { return QStringLiteral("<p>%1</p>").arg(QString(20000, QLatin1Char('d'))); }

void flipByteInLastPage(const QString &path) {
    qint64 pageSize = 0;
    {
        Verbaro scratch;
        platform::Database db;
        db.open(path, dico::keyText(scratch), platform::Database::Mode::ReadOnly);
        pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_GT(pageSize, 0);
    ASSERT_EQ(file.size() % pageSize, 0);
    const qint64 at = file.size() - pageSize / 2;
    ASSERT_TRUE(file.seek(at));
    char byte = 0;
    ASSERT_TRUE(file.getChar(&byte));
    ASSERT_TRUE(file.seek(at));
    ASSERT_TRUE(file.putChar(char(byte ^ 0x5a)));
}

QString makeDamagedDictionary(const QString &folder, const QString &fileName) {
    const QString path = makeDictionary(folder, fileName,
                                        {{QStringLiteral("alpha"), QStringLiteral("<p>a</p>"), {}, {}},
                                         {QStringLiteral("long"), longDefinition(), {}, {}}});
    if (!path.isEmpty()) flipByteInLastPage(path);
    return path;
}

QString damagedSampleDefinition() { return QStringLiteral("<p>%1</p>").arg(QString(6000, QLatin1Char('z'))); }

namespace {

void flipByteAt(const QString &path, qint64 at) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    char byte = 0;
    ASSERT_TRUE(file.seek(at) && file.getChar(&byte));
    ASSERT_TRUE(file.seek(at) && file.putChar(char(byte ^ 0x5a)));
}

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether the file reads whole but for the damaged entry's row, and its whole list does not.
bool onlyTheLongRowFails(const QString &path) {
    Verbaro scratch;
    platform::Database db;
    try {
        db.open(path, dico::keyText(scratch), platform::Database::Mode::ReadOnly);
        platform::Statement others = db.prepare(QStringLiteral("SELECT * FROM Verbaro WHERE ID <> ?"));
        others.bind(1, db.scalar(QStringLiteral("SELECT max(ID) FROM Verbaro")));
        while (others.step()) {
        }
    } catch (const platform::DatabaseError &) {
        return false;
    }
    try {
        platform::Statement all =
            db.prepare(QStringLiteral("SELECT ID, mot, mot_ascii, tag, visible FROM Verbaro"));
        while (all.step()) {
        }
    } catch (const platform::DatabaseError &e) {
        return e.isDamage();
    }
    return false;
}

// Made once per test program, copied for each test.
QString damagedSampleOnce() {
    static const QString made = [] {
        static TempFolder dir;
        const QString path = dir.file(QStringLiteral("made.dico"));
        const QString built = QDir(binaryDir()).filePath(QStringLiteral("Lexique.dico"));
        if (QFile::exists(built)) {
            if (!QFile::copy(built, path)) return QString();
        } else {
            std::vector<dico::EntryValues> entries;
            for (int i = 0; i < 50; ++i)
                entries.push_back({QStringLiteral("mot%1").arg(i, 2, 10, QLatin1Char('0')),
                                   QStringLiteral("<p>définition %1</p>").arg(i),
                                   {},
                                   {}});
            if (makeDictionary(dir.path(), QStringLiteral("made.dico"), entries).isEmpty()) return QString();
        }
        const QByteArray before = fileBytes(path);
        {
            Verbaro scratch;
            platform::Database db;
            try {
                db.open(path, dico::keyText(scratch));
                dico::insertEntries(
                    db, {{QString::fromLatin1(kDamagedHeadword), damagedSampleDefinition(), {}, {}}}, 1);
            } catch (const platform::DatabaseError &e) {
                ADD_FAILURE() << e.message().toStdString();
                return QString();
            }
        }
        const QByteArray after = fileBytes(path);
        constexpr qint64 kPage = 1024;
        // The pages the entry changed or added, from the last: its row's end is in one of them.
        for (qint64 page = after.size() / kPage - 1; page > 0; --page) {
            if (after.mid(page * kPage, kPage) == before.mid(page * kPage, kPage)) continue;
            const QString trial = dir.file(QStringLiteral("trial.dico"));
            QFile::remove(trial);
            if (!QFile::copy(path, trial)) return QString();
            flipByteAt(trial, page * kPage + 500);
            if (onlyTheLongRowFails(trial)) return trial;
        }
        ADD_FAILURE() << "no page of the long entry found";
        return QString();
    }();
    return made;
}

}  // namespace

QString makeDamagedSample(const QString &folder, const QString &fileName) {
    const QString made = damagedSampleOnce();
    if (made.isEmpty()) return {};
    const QString path = QDir(folder).filePath(fileName);
    EXPECT_TRUE(QFile::copy(made, path)) << path.toStdString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

bool openDictionary(Verbaro &app, const QString &path) {
    dico::Connection c = dico::connectDictionary(path, dico::keyText(app));
    if (c.status != dico::Connection::Status::Connected) return false;
    dico::installDictionary(app, path, std::move(c), QList<QRect>{QRect(0, 0, 1920, 1080)});
    dico::finishOpening(app);
    return true;
}

}  // namespace testsupport
