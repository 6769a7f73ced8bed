#include "dictionary/restore.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <cstring>

#include "dictionary/backup.h"
#include "dictionary/dico_file.h"
#include "dictionary/messages.h"
#include "dictionary/pair_copy.h"
#include "dictionary/restore_plan.h"
#include "support/dictionary_fixture.h"

using namespace dico;

namespace {

qint64 entryCount(Verbaro &app, const QString &path) {
    const Connection c = connectDictionary(path, keyText(app));
    return c.db ? c.db->scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toLongLong() : -1;
}

QStringList folderItems(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

// An open dictionary "Lexique.dico" with one picture, and a backup copy of it taken before
// an entry and a second picture were added.
struct RestoreFixture {
    testsupport::TempFolder dir;
    Verbaro app;
    QString dicos, path, pictures, copy;

    // The pictures either side may lack.
    enum class Pictures { Both, NoneInCopy, NoneInDictionary };
    explicit RestoreFixture(Pictures which) : RestoreFixture() {
        if (which == Pictures::NoneInCopy) QDir(picturesFolderPath(copy)).removeRecursively();
        if (which == Pictures::NoneInDictionary) QDir(pictures).removeRecursively();
    }

    // The dictionary's folder holds the dictionary and exactly the pictures given (no folder
    // for none), and nothing else; the file is the backup copy (one row) or the dictionary as
    // it was (two).
    void expectDictionary(qint64 rows, const QStringList &pictureNames) {
        EXPECT_EQ(entryCount(app, path), rows);
        EXPECT_EQ(folderItems(pictures), pictureNames);
        QStringList whole{QStringLiteral("Lexique.dico")};
        if (!pictureNames.isEmpty()) whole << QStringLiteral("Lexique_img");
        EXPECT_EQ(folderItems(dicos), whole);
    }

    RestoreFixture() {
        testsupport::setFrenchTexts(app);
        dicos = QDir(dir.path()).filePath(QStringLiteral("dicos"));
        QDir().mkpath(dicos);
        path = testsupport::createDictionaryIn(app, dicos, QStringLiteral("Lexique.dico"));
        pictures = picturesFolderPath(path);
        testsupport::writeFile(QDir(pictures).filePath(QStringLiteral("ancienne.png")), "old");
        app.BackupPath = QDir(dir.path()).filePath(QStringLiteral("copies"));
        QDir().mkpath(app.BackupPath);
        const BackupOutcome out = makeBackupCopy(app, QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)));
        EXPECT_TRUE(out.ok());
        copy = out.copyPath;
        app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('nouveau', 1, 1)"));
        QFile::remove(QDir(pictures).filePath(QStringLiteral("ancienne.png")));
        testsupport::writeFile(QDir(pictures).filePath(QStringLiteral("nouvelle.png")), "new");
    }
};

// Thrown by the step hook: the restore stops there, as when the program is ended.
struct Stopped {};

// Stops the restore (or recovery) at one step while it lives, first running `atStop`.
class StopAt {
public:
    explicit StopAt(RestoreStep step, std::function<void()> atStop = {}) {
        setRestoreStepHook([step, atStop](RestoreStep reached) {
            if (reached != step) return;
            if (atStop) atStop();
            throw Stopped{};
        });
    }
    ~StopAt() { setRestoreStepHook({}); }
    StopAt(const StopAt &) = delete;
    StopAt &operator=(const StopAt &) = delete;
};

// Runs `atStep` when the restore reaches `step`, and lets it go on.
class AtStep {
public:
    AtStep(RestoreStep step, std::function<void()> atStep) {
        setRestoreStepHook([step, atStep](RestoreStep reached) {
            if (reached == step) atStep();
        });
    }
    ~AtStep() { setRestoreStepHook({}); }
    AtStep(const AtStep &) = delete;
    AtStep &operator=(const AtStep &) = delete;
};

const RestoreStep kAllSteps[] = {
    RestoreStep::MarkerWritten,  RestoreStep::FileCopied,       RestoreStep::PicturesCopied,
    RestoreStep::ReadyToReplace, RestoreStep::DictionaryClosed, RestoreStep::PicturesSetAside,
    RestoreStep::PicturesPlaced, RestoreStep::FileReplaced,     RestoreStep::OldPicturesRemoved,
};

}  // namespace

TEST(Restore, BackupCopyReplacesTheOpenDictionaryAndItsPictures) {
    RestoreFixture f;
    int closes = 0;
    const RestoreOutcome out = restoreBackup(f.app, f.copy, [&] {
        ++closes;
        EXPECT_FALSE(f.app.DB) << "the connection is closed before the window forgets the dictionary";
    });
    ASSERT_EQ(out.result, RestoreOutcome::Result::Restored);
    EXPECT_EQ(out.path, QDir::toNativeSeparators(f.path));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(entryCount(f.app, f.path), 1);
    EXPECT_EQ(folderItems(f.pictures), QStringList{QStringLiteral("ancienne.png")});
    EXPECT_EQ(folderItems(f.dicos),
              (QStringList{QStringLiteral("Lexique.dico"), QStringLiteral("Lexique_img")}));
    EXPECT_TRUE(QFileInfo(f.copy).isFile()) << "the backup copy stays";
    EXPECT_EQ(restoreBox(f.app, out).message, QStringLiteral("Opération réussie."));
    EXPECT_EQ(restoreBox(f.app, out).align, 1);
}

TEST(Restore, CopyWithoutPicturesLeavesTheDictionaryNone) {
    RestoreFixture f;
    QDir(picturesFolderPath(f.copy)).removeRecursively();
    ASSERT_EQ(restoreBackup(f.app, f.copy).result, RestoreOutcome::Result::Restored);
    EXPECT_FALSE(QFileInfo::exists(f.pictures));
    EXPECT_EQ(entryCount(f.app, f.path), 1);
}

TEST(Restore, PicturesAreMadeWhenTheDictionaryHadNone) {
    RestoreFixture f;
    QDir(f.pictures).removeRecursively();
    ASSERT_EQ(restoreBackup(f.app, f.copy).result, RestoreOutcome::Result::Restored);
    EXPECT_EQ(folderItems(f.pictures), QStringList{QStringLiteral("ancienne.png")});
}

TEST(Restore, RefusalsLeaveTheOpenDictionaryWholeAndOpen) {
    RestoreFixture f;
    const QString text = QDir(f.dir.path()).filePath(QStringLiteral("texte.dico"));
    testsupport::writeFile(text, "pas un dico");
    // Another copy whose pictures folder is the dictionary's own.
    const QString twin = QDir(f.dir.path()).filePath(QStringLiteral("jumeau/Lexique.dico"));
    QDir().mkpath(QFileInfo(twin).absolutePath());
    ASSERT_TRUE(QFile::copy(f.copy, twin));
    ASSERT_TRUE(QFile::link(f.pictures, picturesFolderPath(twin)));

    // A copy named like the program's own, one page of a long definition damaged.
    const QString damaged = testsupport::makeDamagedDictionary(
        f.app.BackupPath, QStringLiteral("copie_du_05-03-2026_a_09h07min04s_Lexique.dico"));

    f.app.Msg_MemeNom = QStringLiteral(
        "Vous ne pouvez pas copier ce fichier sur lui-même. Changez de nom et/ou de répertoire.");
    f.app.Msg_SauvegardeEndommagee =
        QStringLiteral("Cette sauvegarde est endommagée : une partie ne se lit plus.");
    struct Case {
        QString chosen;
        RestoreOutcome::Result result;
    };
    const Case cases[] = {
        {f.path, RestoreOutcome::Result::SameFile},
        {twin, RestoreOutcome::Result::SameFile},
        {text, RestoreOutcome::Result::NotADictionary},
        {damaged, RestoreOutcome::Result::Damaged},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        int closes = 0;
        const RestoreOutcome out = restoreBackup(f.app, c.chosen, [&] { ++closes; });
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(closes, 0);
        ASSERT_TRUE(f.app.DB && f.app.DB->isOpen());
        EXPECT_EQ(f.app.DB->scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toLongLong(), 2);
        EXPECT_EQ(folderItems(f.pictures), QStringList{QStringLiteral("nouvelle.png")});
        EXPECT_EQ(folderItems(f.dicos),
                  (QStringList{QStringLiteral("Lexique.dico"), QStringLiteral("Lexique_img")}));
        // The chosen copy that is the dictionary itself is refused with the words made for it.
        const QString box = restoreBox(f.app, out).message;
        const QString words = c.result == RestoreOutcome::Result::SameFile  ? f.app.Msg_MemeNom
                              : c.result == RestoreOutcome::Result::Damaged ? f.app.Msg_SauvegardeEndommagee
                                                                            : f.app.Msg_OperationImpossible;
        EXPECT_TRUE(box.startsWith(words)) << qPrintable(box);
        EXPECT_TRUE(box.endsWith(QStringLiteral("Fichier : ") + QDir::toNativeSeparators(c.chosen)))
            << qPrintable(box);
    }

    const QString open = f.app.DicoPathName;
    f.app.DicoPathName = QDir(f.dicos).filePath(QStringLiteral("absent.dico"));
    EXPECT_EQ(restoreBackup(f.app, f.copy).result, RestoreOutcome::Result::DictionaryMissing);
    f.app.DicoPathName = open;
}

TEST(Restore, AnEarlierRestoresMarkerRefusesANewOne) {
    RestoreFixture f;
    testsupport::writeFile(restoreMarkerPath(f.path), "phase=replacing\n");
    int closes = 0;
    const RestoreOutcome out = restoreBackup(f.app, f.copy, [&] { ++closes; });
    EXPECT_EQ(out.result, RestoreOutcome::Result::CopyFailed);
    EXPECT_EQ(out.path, QDir::toNativeSeparators(restoreMarkerPath(f.path)));
    EXPECT_EQ(closes, 0);
    ASSERT_TRUE(f.app.DB && f.app.DB->isOpen());
    EXPECT_EQ(folderItems(f.pictures), QStringList{QStringLiteral("nouvelle.png")});
}

// The program ended after each step of a restore, then started again: opening the dictionary
// undoes a restore stopped while it copied and finishes one stopped while it replaced, and
// leaves nothing of its working copies behind.
TEST(RestoreCutShort, TheNextOpeningUndoesOrFinishesItAfterEveryStep) {
    using P = RestoreFixture::Pictures;
    struct Variant {
        P pictures;
        QStringList before, after;  // the pictures as they were, and as the copy has them
    };
    const QStringList oldPictures{QStringLiteral("nouvelle.png")},
        copyPictures{QStringLiteral("ancienne.png")};
    const Variant variants[] = {
        {P::Both, oldPictures, copyPictures},
        {P::NoneInCopy, oldPictures, {}},
        {P::NoneInDictionary, {}, copyPictures},
    };
    for (const Variant &v : variants) {
        for (const RestoreStep step : kAllSteps) {
            SCOPED_TRACE(testing::Message() << "pictures " << int(v.pictures) << ", step " << int(step));
            RestoreFixture f(v.pictures);
            {
                // Where the program may be ended inside a step: a copy of the file cut short,
                // a copy of the pictures folder cut short.
                const StopAt stop(step, [&] {
                    const std::optional<RestorePlan> plan = readRestoreMarker(f.path);
                    ASSERT_TRUE(plan);
                    if (step == RestoreStep::MarkerWritten)
                        testsupport::writeFile(plan->file + QStringLiteral(".copy-0123456789ab"), "SQLite");
                    if (step == RestoreStep::FileCopied && !plan->pictures.isEmpty())
                        testsupport::writeFile(
                            QDir(plan->pictures).filePath(QStringLiteral("a.png.copy-00aa11bb22cc")), "png");
                });
                EXPECT_THROW(restoreBackup(f.app, f.copy), Stopped);
            }
            EXPECT_TRUE(QFileInfo::exists(restoreMarkerPath(f.path)));
            f.app.DB.reset();  // the program ended

            const bool finish = step >= RestoreStep::ReadyToReplace;
            const RecoveryOutcome out = recoverInterruptedRestore(f.path);
            EXPECT_EQ(out.result,
                      finish ? RecoveryOutcome::Result::Finished : RecoveryOutcome::Result::Undone);
            f.expectDictionary(finish ? 1 : 2, finish ? v.after : v.before);
            EXPECT_TRUE(QFileInfo(f.copy).isFile()) << "the backup copy stays";
            EXPECT_EQ(recoverInterruptedRestore(f.path).result, RecoveryOutcome::Result::NothingToDo);
        }
    }
}

TEST(RestoreCutShort, ARecoveryCutShortIsTakenUpAgain) {
    RestoreFixture f;
    {
        const StopAt stop(RestoreStep::DictionaryClosed);
        EXPECT_THROW(restoreBackup(f.app, f.copy), Stopped);
    }
    f.app.DB.reset();
    {
        const StopAt stop(RestoreStep::PicturesPlaced);
        EXPECT_THROW(recoverInterruptedRestore(f.path), Stopped);
    }
    EXPECT_EQ(recoverInterruptedRestore(f.path).result, RecoveryOutcome::Result::Finished);
    f.expectDictionary(1, {QStringLiteral("ancienne.png")});
}

// The copies hand control back to the event loop: an opening of the dictionary meanwhile
// leaves the restore's work alone.
// The dictionary is known however its path is spelled: through a link to its folder too.
TEST(RestoreCutShort, AnOpeningWhileItRunsLeavesItAlone) {
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "through a link" : "by its path");
        RestoreFixture f;
        const QString link = QDir(f.dir.path()).filePath(QStringLiteral("lien"));
        ASSERT_TRUE(QFile::link(f.dicos, link));
        const QString opened = throughLink ? QDir(link).filePath(QStringLiteral("Lexique.dico")) : f.path;
        RecoveryOutcome during;
        RestoreOutcome out;
        {
            const AtStep at(RestoreStep::PicturesCopied, [&] { during = recoverInterruptedRestore(opened); });
            out = restoreBackup(f.app, f.copy);
        }
        EXPECT_EQ(during.result, RecoveryOutcome::Result::NothingToDo);
        EXPECT_EQ(out.result, RestoreOutcome::Result::Restored);
        f.expectDictionary(1, {QStringLiteral("ancienne.png")});
    }
}

// A disk that fills up while the restore writes (here a file-size limit) is named in the box
// with the system's words, before the dictionary's file; the marker, an inner file, is not named.
// The dictionary stays open and whole, and nothing is left beside it.
TEST(Restore, AFullDiskIsSaidInTheBox) {
    const struct {
        const char *what;
        rlim_t limit;
    } cases[] = {{"the marker cannot be written", 0}, {"the copy cannot be written", 1024}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RestoreFixture f;
        RestoreOutcome out;
        {
            rlimit limit{}, small{};
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
            small = limit;
            small.rlim_cur = c.limit;
            auto *previous = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
            out = restoreBackup(f.app, f.copy);
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, previous);
        }
        EXPECT_EQ(out.result, RestoreOutcome::Result::CopyFailed);
        const QString box = restoreBox(f.app, out).message;
        EXPECT_EQ(box, f.app.Msg_OperationImpossible + QStringLiteral("\nErreur : ") +
                           QString::fromLocal8Bit(strerror(EFBIG)) + QStringLiteral("\nFichier : ") +
                           QDir::toNativeSeparators(f.path))
            << qPrintable(box);
        ASSERT_TRUE(f.app.DB && f.app.DB->isOpen());
        f.expectDictionary(2, {QStringLiteral("nouvelle.png")});
    }
}

// A step of the swap that the file system refuses: the pictures folder goes back and the
// dictionary stays as it was; when even that cannot be done, both copies are kept, the box says
// so, and the next opening finishes the restore once the way is free.
TEST(RestoreCutShort, AStepRefusedWhileReplacingPutsTheDictionaryBackOrKeepsBoth) {
    struct Case {
        const char *what;
        RestoreStep step;  // where the obstacle is made
        std::function<void(RestoreFixture &, const RestorePlan &)> obstacle;
        RestoreOutcome::Result result;
    };
    auto fillFolder = [](const QString &folder) {
        testsupport::writeFile(QDir(folder).filePath(QStringLiteral("autre.txt")), "autre");
    };
    const Case cases[] = {
        {"the name for the old pictures is taken", RestoreStep::DictionaryClosed,
         [&](RestoreFixture &, const RestorePlan &plan) { fillFolder(plan.oldPictures); },
         RestoreOutcome::Result::PicturesCopyFailed},
        {"the working copy is no longer a file", RestoreStep::PicturesPlaced,
         [](RestoreFixture &, const RestorePlan &plan) {
             QFile::remove(plan.file);
             QDir().mkpath(plan.file);
         },
         RestoreOutcome::Result::ReplaceFailed},
        {"the pictures folder's name is taken once the old one is aside", RestoreStep::PicturesSetAside,
         [&](RestoreFixture &f, const RestorePlan &) { fillFolder(f.pictures); },
         RestoreOutcome::Result::Unfinished},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RestoreFixture f;
        std::optional<RestorePlan> plan;
        RestoreOutcome out;
        {
            const AtStep at(c.step, [&] {
                plan = readRestoreMarker(f.path);
                ASSERT_TRUE(plan);
                c.obstacle(f, *plan);
            });
            out = restoreBackup(f.app, f.copy);
        }
        ASSERT_TRUE(plan);
        EXPECT_EQ(out.result, c.result);
        EXPECT_FALSE(f.app.DB) << "the dictionary was closed for the swap";
        EXPECT_EQ(entryCount(f.app, f.path), 2) << "the file is the dictionary as it was";
        if (c.result != RestoreOutcome::Result::Unfinished) {
            EXPECT_EQ(folderItems(f.pictures), QStringList{QStringLiteral("nouvelle.png")});
            EXPECT_FALSE(QFileInfo::exists(restoreMarkerPath(f.path)));
            EXPECT_FALSE(QFileInfo::exists(plan->pictures)) << "the copies are removed";
            continue;
        }
        // Both copies are kept and the box says that the restore is unfinished.
        EXPECT_EQ(folderItems(plan->oldPictures), QStringList{QStringLiteral("nouvelle.png")});
        EXPECT_EQ(folderItems(plan->pictures), QStringList{QStringLiteral("ancienne.png")});
        EXPECT_EQ(entryCount(f.app, plan->file), 1);
        const BoxText box = restoreBox(f.app, out);
        EXPECT_TRUE(box.message.startsWith(f.app.Msg_RestaurationInachevee)) << qPrintable(box.message);
        EXPECT_TRUE(box.message.contains(QStringLiteral("Fichier : ") + out.path)) << qPrintable(box.message);

        // The next opening cannot go further while the obstacle is there, and keeps everything.
        const RecoveryOutcome blocked = recoverInterruptedRestore(f.path);
        EXPECT_EQ(blocked.result, RecoveryOutcome::Result::Failed);
        EXPECT_FALSE(blocked.error.isEmpty());
        EXPECT_EQ(folderItems(plan->oldPictures), QStringList{QStringLiteral("nouvelle.png")});
        EXPECT_EQ(folderItems(plan->pictures), QStringList{QStringLiteral("ancienne.png")});
        EXPECT_EQ(entryCount(f.app, f.path), 2);
        EXPECT_TRUE(recoveryFailedBox(f.app, blocked).message.contains(blocked.error));

        QDir(f.pictures).removeRecursively();
        EXPECT_EQ(recoverInterruptedRestore(f.path).result, RecoveryOutcome::Result::Finished);
        f.expectDictionary(1, {QStringLiteral("ancienne.png")});
    }
}

// Without a marker, what restores left under their working names beside the dictionary is
// removed: copies of the chosen file, whole or cut short, and copies of its pictures folder.
// Other names, links, and the pictures folders set aside (maybe the only copy) stay.
TEST(RestoreCutShort, LeftoversOfItsOwnNamingGoAndNothingElse) {
    testsupport::TempFolder dir;
    const QString outside = QDir(dir.path()).filePath(QStringLiteral("ailleurs"));
    testsupport::writeFile(QDir(outside).filePath(QStringLiteral("image.png")), "png");
    for (const QString &base : {QStringLiteral("Lexique"), QStringLiteral("Éléments")}) {
        SCOPED_TRACE(base.toStdString());
        const QString dicos = QDir(dir.path()).filePath(base);
        QDir().mkpath(dicos);
        const QString path = testsupport::makeDictionary(dicos, base + QStringLiteral(".dico"), {});
        auto file = [&](const QString &name) { testsupport::writeFile(QDir(dicos).filePath(name), "x"); };
        auto folder = [&](const QString &name) {
            testsupport::writeFile(QDir(dicos).filePath(name + QStringLiteral("/image.png")), "png");
        };
        auto link = [&](const QString &name) {
            ASSERT_TRUE(QFile::link(outside, QDir(dicos).filePath(name)));
        };
        struct Item {
            const char *name;  // %1: the dictionary's name less ".dico"
            std::function<void(const QString &)> make;
            bool removed;
        };
        const Item items[] = {
            {"%1.dico.restore-0123456789ab", file, true},
            {"%1.dico.restore-0123456789ab.copy-abcdef012345", file, true},
            {"%1.dico.restore-aaaaaaaaaaaa.copy-bbbbbbbbbbbb", file, true},
            {"%1_img.restore-0123456789ab", folder, true},
            {"%1_img.old-0123456789ab", folder, false},
            {"%1.dico.restore-0123456789AB", file, false},
            {"%1.dico.restore-0123456789a", file, false},
            {"%1.dico.restore-0123456789abc", file, false},
            {"%1.dico.restore-0123456789ab.copy-abc", file, false},
            {"%1.dico.restore-0123456789ab.bak", file, false},
            {"%1.dico.restore-notmine12345", file, false},
            {"%1.dico.copy-0123456789ab", file, false},
            {"Autre.dico.restore-0123456789ab", file, false},
            {"x%1.dico.restore-0123456789ab", file, false},
            {"Autre_img.restore-0123456789ab", folder, false},
            {"%1.dico.restore-111111111111", folder, false},
            {"%1_img.restore-222222222222", file, false},
            {"%1_img.restore-333333333333", link, false},
            {"%1.dico.restore-444444444444", link, false},
        };
        auto nameOf = [&](const Item &item) { return QString::fromUtf8(item.name).arg(base); };
        for (const Item &item : items) item.make(nameOf(item));

        EXPECT_EQ(recoverInterruptedRestore(path).result, RecoveryOutcome::Result::NothingToDo);
        for (const Item &item : items) {
            const QFileInfo info(QDir(dicos).filePath(nameOf(item)));
            EXPECT_EQ(!info.exists() && !info.isSymLink(), item.removed) << nameOf(item).toStdString();
        }
        EXPECT_EQ(folderItems(outside), QStringList{QStringLiteral("image.png")}) << "links are not followed";
        EXPECT_TRUE(QFileInfo(path).isFile());
    }
}

// A marker that cannot be read, or that names anything but this dictionary's own working
// names, is not acted on: the opening says so and touches nothing.
TEST(RestoreCutShort, AMarkerNamingAnythingElseIsNotActedOn) {
    testsupport::TempFolder dir;
    Verbaro app;
    testsupport::setFrenchTexts(app);
    const QString path = testsupport::makeDictionary(dir.path(), QStringLiteral("Lexique.dico"), {});
    const QString other = testsupport::makeDictionary(dir.path(), QStringLiteral("Autre.dico"), {});
    const QString ours = QStringLiteral("file=Lexique.dico.restore-0123456789ab\n");
    const QString old = QStringLiteral("old=Lexique_img.old-0123456789ab\n");
    const QString pictures = QStringLiteral("pictures=\n");
    const QString replacing = QStringLiteral("phase=replacing\n");
    const QString markers[] = {
        replacing + QStringLiteral("file=Autre.dico\n") + pictures + old,
        replacing + QStringLiteral("file=../Lexique.dico.restore-0123456789ab\n") + pictures + old,
        replacing + ours + QStringLiteral("pictures=Autre_img.restore-0123456789ab\n") + old,
        replacing + ours + pictures + QStringLiteral("old=Autre_img\n"),
        QStringLiteral("phase=later\n") + ours + pictures + old,
        replacing + ours + ours + pictures + old,
        replacing + ours + pictures,
        QStringLiteral("\x01\x02 pas un marqueur"),
    };
    testsupport::writeFile(QDir(dir.path()).filePath(QStringLiteral("Lexique.dico.restore-0123456789ab")),
                           "x");
    for (const QString &marker : markers) {
        SCOPED_TRACE(marker.toStdString());
        testsupport::writeFile(restoreMarkerPath(path), marker.toUtf8());
        const RecoveryOutcome out = recoverInterruptedRestore(path);
        EXPECT_EQ(out.result, RecoveryOutcome::Result::Failed);
        EXPECT_EQ(out.path, QDir::toNativeSeparators(restoreMarkerPath(path)));
        EXPECT_EQ(folderItems(dir.path()),
                  (QStringList{QStringLiteral("Autre.dico"), QStringLiteral("Lexique.dico"),
                               QStringLiteral("Lexique.dico.restore-0123456789ab"),
                               QStringLiteral("Lexique.dico.restoring")}));
        EXPECT_EQ(entryCount(app, path), 1);
        EXPECT_EQ(entryCount(app, other), 1);
        const BoxText box = recoveryFailedBox(app, out);
        EXPECT_TRUE(box.message.startsWith(app.Msg_RestaurationInachevee));
        EXPECT_TRUE(box.message.endsWith(QStringLiteral("Fichier : ") + out.path)) << qPrintable(box.message);
    }
}

namespace {

unsigned modeOf(const QString &path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0;
}

}  // namespace

// A backup on read-only media (its file and pictures read-only): the restored file takes the
// permissions of the file it replaces, and the restored pictures can be written by their owner.
// The backup copy keeps its own.
TEST(Restore, ARestoredDictionaryTakesThePermissionsOfWhatItReplaces) {
    RestoreFixture f;
    const QString copyPictures = picturesFolderPath(f.copy);
    ASSERT_EQ(::chmod(QFile::encodeName(f.path).constData(), 0640), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(f.copy).constData(), 0444), 0);
    ASSERT_EQ(
        ::chmod(QFile::encodeName(QDir(copyPictures).filePath(QStringLiteral("ancienne.png"))).constData(),
                0444),
        0);
    ASSERT_EQ(::chmod(QFile::encodeName(copyPictures).constData(), 0555), 0);
    const unsigned picturesMode = modeOf(f.pictures);

    ASSERT_EQ(restoreBackup(f.app, f.copy).result, RestoreOutcome::Result::Restored);
    EXPECT_EQ(modeOf(f.path), 0640u);
    EXPECT_EQ(modeOf(f.pictures), picturesMode);
    EXPECT_EQ(modeOf(QDir(f.pictures).filePath(QStringLiteral("ancienne.png"))) & 0600u, 0600u);
    EXPECT_EQ(modeOf(f.copy), 0444u);
    ::chmod(QFile::encodeName(copyPictures).constData(), 0755);
}

// A dictionary opened through a symbolic link (its file, or its pictures folder, is a link): the
// restore would replace the link, not the dictionary, and leave a link set aside for good. It
// is refused, with a box that says why, and nothing changes.
TEST(Restore, ThroughASymbolicLinkIsRefused) {
    for (const bool pictures : {false, true}) {
        SCOPED_TRACE(pictures ? "the pictures folder is a link" : "the file is a link");
        RestoreFixture f;
        const QString elsewhere = QDir(f.dir.path()).filePath(QStringLiteral("ailleurs"));
        QDir().mkpath(elsewhere);
        QString linked;
        if (pictures) {
            const QString real = QDir(elsewhere).filePath(QStringLiteral("images"));
            ASSERT_TRUE(QDir().rename(f.pictures, real));
            ASSERT_TRUE(QFile::link(real, f.pictures));
            linked = f.pictures;
        } else {
            linked = QDir(elsewhere).filePath(QStringLiteral("Lexique.dico"));
            ASSERT_TRUE(QFile::link(f.path, linked));
            f.app.DicoPathName = QDir::toNativeSeparators(linked);
        }
        const QStringList before = folderItems(elsewhere), dicos = folderItems(f.dicos);
        const RestoreOutcome out = restoreBackup(f.app, f.copy);
        EXPECT_EQ(out.result, RestoreOutcome::Result::ThroughLink);
        EXPECT_EQ(out.path, QDir::toNativeSeparators(linked));
        EXPECT_TRUE(QFileInfo(linked).isSymLink());
        EXPECT_EQ(folderItems(elsewhere), before);
        EXPECT_EQ(folderItems(f.dicos), dicos);
        EXPECT_EQ(entryCount(f.app, f.path), 2);
        ASSERT_TRUE(f.app.DB && f.app.DB->isOpen());
        EXPECT_TRUE(restoreBox(f.app, out).message.startsWith(f.app.Msg_RestaurationParLien));
    }
}

// A backup copy made over one of the same name and cut short while its parts were being put in
// place: the restore takes it up first, so it restores the copy whole, file and pictures.
TEST(Restore, ABackupCutShortBesideTheChosenCopyIsTakenUpFirst) {
    RestoreFixture f;  // the copy: one entry, "ancienne.png"; the dictionary: two, "nouvelle.png"
    {
        setCopyStepHook([](CopyStep step) {
            if (step == CopyStep::PicturesPlaced) throw Stopped{};
        });
        EXPECT_THROW(makeBackupCopy(f.app, QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3))), Stopped);
        setCopyStepHook({});
    }
    ASSERT_EQ(entryCount(f.app, f.copy), 1) << "the file under the copy's name is the earlier one";
    ASSERT_EQ(restoreBackup(f.app, f.copy).result, RestoreOutcome::Result::Restored);
    EXPECT_EQ(entryCount(f.app, f.path), 2);
    EXPECT_EQ(folderItems(f.pictures),
              (QStringList{QStringLiteral("ancienne.png"), QStringLiteral("nouvelle.png")}));
}
