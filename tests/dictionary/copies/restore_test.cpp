#include "dictionary/copies/restore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>

#include "dictionary/copies/backup.h"
#include "dictionary/copies/pair_copy.h"
#include "dictionary/copies/restore_plan.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/structure_proof.h"
#include "dictionary/entries/entry_save.h"
#include "dictionary/messages.h"
#include "i18n/language_switch.h"
#include "platform/record_secret.h"
#include "support/dictionary_fixture.h"
#include "support/failing_locks.h"
#include "support/killed_writer.h"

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

// Every item under `folder`, each with its kind and content, so that a test sees that nothing
// was moved, renamed, rewritten or deleted.
QStringList snapshot(const QString &folder) {
    QStringList items;
    std::error_code ec;
    const std::filesystem::path root = platform::fsPath(folder);
    for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end;
         it.increment(ec)) {
        const QString name = platform::qPath(it->path().lexically_relative(root));
        const std::filesystem::file_status st = it->symlink_status(ec);
        if (std::filesystem::is_directory(st))
            items << name + QStringLiteral("/");
        else if (std::filesystem::is_regular_file(st))
            items << name + QStringLiteral(" ") +
                         QString::fromLatin1(platform::fileChecksum(platform::qPath(it->path())));
        else
            items << name + QStringLiteral(" (other)");
    }
    items.sort();
    return items;
}

// The recovery, run aside so that one held by a FIFO fails the test instead of holding it.
RecoveryOutcome recoverAside(const QString &path) {
    auto recovering = std::async(std::launch::async, [&] { return recoverInterruptedRestore(path); });
    if (recovering.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "the recovery is held";
        // A reader held by a FIFO of the folder goes once a writer comes and goes.
        for (const QString &name : QDir(QFileInfo(path).absolutePath()).entryList(QDir::System))
            if (const int fd =
                    ::open(QFile::encodeName(QFileInfo(path).absoluteDir().filePath(name)).constData(),
                           O_WRONLY | O_NONBLOCK);
                fd >= 0)
                ::close(fd);
    }
    return recovering.get();
}

void setLeftTexts(Verbaro &app) {
    app.Str_Attention = QStringLiteral("Attention");
    app.Msg_TravailLaisse = QStringLiteral(
        "Des fichiers laissés par une restauration de ce dico qui a été interrompue n'ont pas été utilisés : "
        "rien n'a été déplacé ni effacé, et ils gardent leur propre nom :");
    app.Msg_LaisseNonFichier = QStringLiteral("ce n'est pas un fichier ordinaire : il n'a pas été ouvert");
    app.Msg_LaisseNonProuve =
        QStringLiteral("rien ne prouve que c'est une copie entière faite par ce programme");
    app.Msg_LaisseChange = QStringLiteral("modifié depuis le début de la restauration");
}

// A restore stopped at `step`, the program ended: the marker it left.
RestorePlan stoppedAt(RestoreFixture &f, RestoreStep step) {
    {
        const StopAt stop(step);
        EXPECT_THROW(restoreBackup(f.app, f.copy), Stopped);
    }
    f.app.DB.reset();
    const std::optional<RestorePlan> plan = readRestoreMarker(f.path);
    EXPECT_TRUE(plan);
    return plan.value_or(RestorePlan{});
}

const char kPlantedMarker[] =
    "phase=replacing\nfile=Lexique.dico.restore-0123456789ab\npictures=%1\nold=Lexique_img.old-"
    "0123456789ab\n";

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

// The restore reads its copy whole before anything: the restored file is not walked again at
// its first write, though the program did not write it last.
TEST(Restore, ARestoredDictionaryIsNotWalkedAgainAtItsFirstWrite) {
    RestoreFixture f;
    QFile::remove(structureVerdictsPath());
    ASSERT_EQ(restoreBackup(f.app, f.copy).result, RestoreOutcome::Result::Restored);
    EXPECT_EQ(rememberedVerdict(platform::fileIdentity(f.path)), StructureVerdict::Whole);
    const qint64 walks = structureWalksStarted();
    ASSERT_TRUE(testsupport::openDictionary(f.app, f.path));
    EXPECT_TRUE(f.app.DB->writesAdmittedAtOnce());
    f.app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('apres', 1, 1)"));
    EXPECT_EQ(structureWalksStarted(), walks);
}

// A copy longer than its database (an older backup copied byte for byte): the restored file
// holds the database alone.
TEST(Restore, ARestoredFileHoldsTheCopysDatabaseAlone) {
    RestoreFixture f;
    const qint64 databaseSize = QFileInfo(f.copy).size();
    {
        QFile copy(f.copy);
        ASSERT_TRUE(copy.open(QIODevice::Append));
        ASSERT_EQ(copy.write(QByteArray(1024 * 1024, '\0')), 1024 * 1024);
    }
    ASSERT_EQ(restoreBackup(f.app, f.copy).result, RestoreOutcome::Result::Restored);
    EXPECT_EQ(QFileInfo(f.path).size(), databaseSize);
    EXPECT_EQ(entryCount(f.app, f.path), 1);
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

    // A copy whose author put a trigger in it.
    const QString crafted = QDir(f.dir.path()).filePath(QStringLiteral("piege.dico"));
    ASSERT_TRUE(QFile::copy(f.copy, crafted));
    testsupport::runAsAuthor(crafted, keyText(f.app),
                             "CREATE TRIGGER zt AFTER INSERT ON Verbaro BEGIN DELETE FROM Verbaro; END;");
    // A copy named like the program's own, one page of a long definition damaged.
    const QString damaged = testsupport::makeDamagedDictionary(
        f.app.BackupPath, QStringLiteral("copie_du_05-03-2026_a_09h07min04s_Lexique.dico"));

    f.app.Msg_MemeNom = QStringLiteral(
        "Vous ne pouvez pas copier ce fichier sur lui-même. Changez de nom et/ou de répertoire.");
    f.app.Msg_SchemaInattendu = QStringLiteral("Ce fichier contient ce qu'aucun dico ne contient. Trouvé :");
    f.app.Msg_SauvegardeEndommagee =
        QStringLiteral("Cette sauvegarde est endommagée : une partie ne se lit plus.");
    struct Case {
        QString chosen;
        RestoreOutcome::Result result;
        QString boxStart;
    };
    const Case cases[] = {
        {f.path, RestoreOutcome::Result::SameFile, f.app.Msg_MemeNom},
        {twin, RestoreOutcome::Result::SameFile, f.app.Msg_MemeNom},
        {text, RestoreOutcome::Result::NotADictionary, f.app.Msg_OperationImpossible},
        {crafted, RestoreOutcome::Result::NotADictionary, f.app.Msg_SchemaInattendu + QStringLiteral("\nzt")},
        {damaged, RestoreOutcome::Result::Damaged, f.app.Msg_SauvegardeEndommagee},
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
        EXPECT_TRUE(box.startsWith(c.boxStart)) << qPrintable(box);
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
    EXPECT_EQ(out.result, RestoreOutcome::Result::LeftOver);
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

// Without a marker, nothing proves what lies under the working names of a restore beside the
// dictionary (the program's own work removes its copies before its marker): copies of the chosen
// file, whole or cut short, copies of its pictures folder and pictures folders set aside (maybe
// the only copy) all stay, and are told, with links and anything else under those names. Other
// names are neither touched nor told.
TEST(RestoreCutShort, LeftoversThatNoMarkerNamesStayAndAreTold) {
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
            bool told;
        };
        const Item items[] = {
            {"%1.dico.restore-0123456789ab", file, true},
            {"%1.dico.restore-0123456789ab.copy-abcdef012345", file, true},
            {"%1.dico.restore-aaaaaaaaaaaa.copy-bbbbbbbbbbbb", file, true},
            {"%1_img.restore-0123456789ab", folder, true},
            {"%1_img.old-0123456789ab", folder, true},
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
            {"%1.dico.restore-111111111111", folder, true},
            {"%1_img.restore-222222222222", file, true},
            {"%1_img.restore-333333333333", link, true},
            {"%1.dico.restore-444444444444", link, true},
        };
        auto nameOf = [&](const Item &item) { return QString::fromUtf8(item.name).arg(base); };
        for (const Item &item : items) item.make(nameOf(item));

        const RecoveryOutcome out = recoverInterruptedRestore(path);
        EXPECT_EQ(out.result, RecoveryOutcome::Result::NothingToDo);
        QStringList told;
        for (const LeftItem &left : out.left) told << QFileInfo(left.path).fileName();
        for (const Item &item : items) {
            const QFileInfo info(QDir(dicos).filePath(nameOf(item)));
            EXPECT_TRUE(info.exists() || info.isSymLink()) << nameOf(item).toStdString();
            EXPECT_EQ(told.contains(nameOf(item)), item.told) << nameOf(item).toStdString();
        }
        EXPECT_TRUE(
            out.left.contains(LeftItem{QDir(dicos).filePath(nameOf(items[0])), LeftItem::Reason::Unproven}));
        EXPECT_TRUE(
            out.left.contains(LeftItem{QDir(dicos).filePath(nameOf(items[17])), LeftItem::Reason::NotAFile}));
        EXPECT_EQ(folderItems(outside), QStringList{QStringLiteral("image.png")}) << "links are not followed";
        EXPECT_TRUE(QFileInfo(path).isFile());
    }
}

// A marker that cannot be read, or that names anything but this dictionary's own working
// names, is not acted on: the opening touches nothing, and says which files were left.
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
        EXPECT_EQ(out.result, RecoveryOutcome::Result::Left);
        EXPECT_EQ(
            out.left,
            (QList<LeftItem>{{restoreMarkerPath(path), LeftItem::Reason::Unproven},
                             {QDir(dir.path()).filePath(QStringLiteral("Lexique.dico.restore-0123456789ab")),
                              LeftItem::Reason::Kept}}));
        EXPECT_EQ(folderItems(dir.path()),
                  (QStringList{QStringLiteral("Autre.dico"), QStringLiteral("Lexique.dico"),
                               QStringLiteral("Lexique.dico.restore-0123456789ab"),
                               QStringLiteral("Lexique.dico.restoring")}));
        EXPECT_EQ(entryCount(app, path), 1);
        EXPECT_EQ(entryCount(app, other), 1);
        setLeftTexts(app);
        const BoxText box = leftRestoreItemsBox(app, out.left);
        EXPECT_EQ(box.message, app.Msg_TravailLaisse + QStringLiteral("\n") +
                                   QDir::toNativeSeparators(restoreMarkerPath(path)) + QStringLiteral(" : ") +
                                   app.Msg_LaisseNonProuve + QStringLiteral("\n") +
                                   QDir::toNativeSeparators(out.left[1].path))
            << qPrintable(box.message);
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

// Files planted beside the dictionary (a folder synced half-way, a user tidying after a crash): a
// marker that carries no proof, or one whose copies, dictionary or pictures are not those it
// proves. Nothing is moved, renamed or deleted; the dictionary and its pictures stay as they are
// and the box names what was left and why. Then the dictionary opens as it was.
TEST(RestoreCutShort, AMarkerOrCopiesThatDoNotProveThemselvesMoveNothing) {
    using Why = LeftItem::Reason;
    struct Case {
        const char *what;
        std::function<QString(RestoreFixture &)> plant;  // the item that keeps the restore, and why
        Why why;
    };
    auto planted = [](RestoreFixture &f, const QString &pictures) {
        testsupport::writeFile(restoreMarkerPath(f.path),
                               QString::fromLatin1(kPlantedMarker).arg(pictures).toUtf8());
        return restoreMarkerPath(f.path);
    };
    auto otherDictionary = [](RestoreFixture &f, const QString &at) {
        const QString other = testsupport::makeDictionary(f.dir.path(), QStringLiteral("Autre.dico"),
                                                          {{"un", "", "", ""}, {"deux", "", "", ""}});
        QFile::remove(at);
        EXPECT_TRUE(QFile::rename(other, at));
        EXPECT_EQ(entryCount(f.app, at), 3);
    };
    const QString copyName = QStringLiteral("Lexique.dico.restore-0123456789ab");
    const Case cases[] = {
        {"(a) a planted marker and another dictionary as the copy",
         [&](RestoreFixture &f) {
             f.app.DB.reset();
             otherDictionary(f, QDir(f.dicos).filePath(copyName));
             return planted(f, {});
         },
         Why::Unproven},
        {"(b) a planted marker and a text as the copy",
         [&](RestoreFixture &f) {
             f.app.DB.reset();
             testsupport::writeFile(QDir(f.dicos).filePath(copyName), "un texte");
             return planted(f, {});
         },
         Why::Unproven},
        {"(c) a planted marker and an empty pictures copy that arrived part-way",
         [&](RestoreFixture &f) {
             f.app.DB.reset();
             EXPECT_TRUE(QFile::copy(f.copy, QDir(f.dicos).filePath(copyName)));
             QDir().mkpath(QDir(f.dicos).filePath(QStringLiteral("Lexique_img.restore-0123456789ab")));
             return planted(f, QStringLiteral("Lexique_img.restore-0123456789ab"));
         },
         Why::Unproven},
        {"(d) the marker alone, naming the user's only pictures set aside",
         [&](RestoreFixture &f) {
             f.app.DB.reset();
             EXPECT_TRUE(QDir().rename(
                 f.pictures, QDir(f.dicos).filePath(QStringLiteral("Lexique_img.old-0123456789ab"))));
             return planted(f, {});
         },
         Why::Unproven},
        {"a restore's own marker, its copy replaced by another dictionary",
         [&](RestoreFixture &f) {
             const RestorePlan plan = stoppedAt(f, RestoreStep::ReadyToReplace);
             otherDictionary(f, plan.file);
             return plan.file;
         },
         Why::Unproven},
        {"a restore's own marker, a byte of its copy changed",
         [&](RestoreFixture &f) {
             const RestorePlan plan = stoppedAt(f, RestoreStep::ReadyToReplace);
             QFile file(plan.file);
             EXPECT_TRUE(file.open(QIODevice::ReadOnly));
             QByteArray bytes = file.readAll();
             file.close();
             bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
             testsupport::writeFile(plan.file, bytes);
             return plan.file;
         },
         Why::Unproven},
        {"a restore's own marker, a picture of its copy rewritten with as many bytes",
         [&](RestoreFixture &f) {
             const RestorePlan plan = stoppedAt(f, RestoreStep::ReadyToReplace);
             testsupport::writeFile(QDir(plan.pictures).filePath(QStringLiteral("ancienne.png")), "olD");
             return plan.pictures;
         },
         Why::Unproven},
        {"a restore's own marker, the dictionary written since",
         [&](RestoreFixture &f) {
             stoppedAt(f, RestoreStep::ReadyToReplace);
             const Connection c = connectDictionary(f.path, keyText(f.app));
             c.db->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('encore', 1, 1)"));
             return f.path;
         },
         Why::Changed},
        {"a restore's own marker, its copy tidied away once the pictures were swapped",
         [&](RestoreFixture &f) {
             const RestorePlan plan = stoppedAt(f, RestoreStep::PicturesPlaced);
             QFile::remove(plan.file);
             return f.path;
         },
         Why::Unproven},
        {"a restore's own marker, the file in place and the old pictures back under their name",
         [&](RestoreFixture &f) {
             const RestorePlan plan = stoppedAt(f, RestoreStep::FileReplaced);
             const QString pictures = picturesFolderPath(f.path);
             EXPECT_TRUE(
                 QDir().rename(pictures, QDir(f.dir.path()).filePath(QStringLiteral("copied_pictures"))));
             EXPECT_TRUE(QDir().rename(plan.oldPictures, pictures));
             return pictures;
         },
         Why::Unproven},
        {"a restore's own marker, another folder under the name for the old pictures",
         [&](RestoreFixture &f) {
             const RestorePlan plan = stoppedAt(f, RestoreStep::FileReplaced);
             const QString mine = QDir(f.dir.path()).filePath(QStringLiteral("mes_images"));
             testsupport::writeFile(QDir(mine).filePath(QStringLiteral("seule.png")), "only");
             EXPECT_TRUE(QDir().rename(plan.oldPictures, mine + QStringLiteral("_aside")));
             EXPECT_TRUE(QDir().rename(mine, plan.oldPictures));
             return plan.oldPictures;
         },
         Why::Unproven},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RestoreFixture f;
        setLeftTexts(f.app);
        const QString keeping = c.plant(f);
        f.app.DB.reset();
        const QStringList before = snapshot(f.dir.path());
        const qint64 rows = entryCount(f.app, f.path);

        const RecoveryOutcome out = recoverAside(f.path);
        EXPECT_EQ(out.result, RecoveryOutcome::Result::Left);
        EXPECT_EQ(snapshot(f.dir.path()), before) << "nothing moved, renamed or deleted";
        EXPECT_EQ(entryCount(f.app, f.path), rows);
        ASSERT_FALSE(out.left.isEmpty());
        EXPECT_EQ(out.left.first(), (LeftItem{keeping, c.why}));
        EXPECT_TRUE(out.left.contains(LeftItem{restoreMarkerPath(f.path), Why::Kept}) ||
                    out.left.first().path == restoreMarkerPath(f.path));
        const BoxText box = leftRestoreItemsBox(f.app, out.left);
        EXPECT_TRUE(box.message.startsWith(f.app.Msg_TravailLaisse + QStringLiteral("\n")))
            << qPrintable(box.message);
        EXPECT_TRUE(box.message.contains(QDir::toNativeSeparators(restoreMarkerPath(f.path))));
        EXPECT_TRUE(box.message.contains(
            QDir::toNativeSeparators(keeping) + QStringLiteral(" : ") +
            (c.why == Why::Changed ? f.app.Msg_LaisseChange : f.app.Msg_LaisseNonProuve)))
            << qPrintable(box.message);
        // A second look leaves it all as well.
        EXPECT_EQ(recoverAside(f.path).result, RecoveryOutcome::Result::Left);
        EXPECT_EQ(snapshot(f.dir.path()), before);
    }
}

// A working name that holds a FIFO, a socket or a link is never opened, nor moved or deleted: it
// is named in the box, and nothing holds the opening.
TEST(RestoreCutShort, AWorkingNameThatIsNoFileIsNeverOpened) {
    using Why = LeftItem::Reason;
    auto fifo = [](const QString &path) {
        QFile::remove(path);
        QDir(path).removeRecursively();
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    };
    struct Case {
        const char *what;
        std::function<QString(RestoreFixture &)> plant;
        RecoveryOutcome::Result result;
    };
    const Case cases[] = {
        {"the marker is a FIFO",
         [&](RestoreFixture &f) {
             fifo(restoreMarkerPath(f.path));
             return restoreMarkerPath(f.path);
         },
         RecoveryOutcome::Result::Left},
        {"the marker is a link to a FIFO",
         [&](RestoreFixture &f) {
             const QString elsewhere = QDir(f.dir.path()).filePath(QStringLiteral("tube"));
             fifo(elsewhere);
             EXPECT_TRUE(QFile::link(elsewhere, restoreMarkerPath(f.path)));
             return restoreMarkerPath(f.path);
         },
         RecoveryOutcome::Result::Left},
        {"the copy is a FIFO, the marker ready to replace",
         [&](RestoreFixture &f) {
             const RestorePlan plan = stoppedAt(f, RestoreStep::ReadyToReplace);
             fifo(plan.file);
             return plan.file;
         },
         RecoveryOutcome::Result::Left},
        {"the pictures copy is a FIFO, the marker ready to replace",
         [&](RestoreFixture &f) {
             const RestorePlan plan = stoppedAt(f, RestoreStep::ReadyToReplace);
             fifo(plan.pictures);
             return plan.pictures;
         },
         RecoveryOutcome::Result::Left},
        {"the copy is a FIFO, the marker still copying",
         [&](RestoreFixture &f) {
             const RestorePlan plan = stoppedAt(f, RestoreStep::FileCopied);
             fifo(plan.file);
             return plan.file;
         },
         RecoveryOutcome::Result::Undone},
        {"no marker, a FIFO under a copy's name",
         [&](RestoreFixture &f) {
             const QString copy = QDir(f.dicos).filePath(QStringLiteral("Lexique.dico.restore-0123456789ab"));
             fifo(copy);
             return copy;
         },
         RecoveryOutcome::Result::NothingToDo},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RestoreFixture f;
        setLeftTexts(f.app);
        const QString item = c.plant(f);
        f.app.DB.reset();
        const RecoveryOutcome out = recoverAside(f.path);
        EXPECT_EQ(out.result, c.result);
        EXPECT_TRUE(out.left.contains(LeftItem{item, Why::NotAFile})) << out.left.size();
        EXPECT_TRUE(QFileInfo(item).exists() || QFileInfo(item).isSymLink()) << "it stays";
        EXPECT_TRUE(leftRestoreItemsBox(f.app, out.left)
                        .message.contains(QDir::toNativeSeparators(item) + QStringLiteral(" : ") +
                                          f.app.Msg_LaisseNonFichier));
        const qint64 rows = entryCount(f.app, f.path);
        EXPECT_EQ(rows, c.result == RecoveryOutcome::Result::Left ||
                                c.result == RecoveryOutcome::Result::Undone ||
                                c.result == RecoveryOutcome::Result::NothingToDo
                            ? 2
                            : 1);
        EXPECT_EQ(folderItems(f.pictures), QStringList{QStringLiteral("nouvelle.png")});
    }
}

// The whole-file writer killed while it wrote the marker leaves its temporary file: the next
// opening takes it up. A file of that form under another name than the writer's own, whatever
// its bytes, or one that is no regular file, is the user's own and stays.
TEST(RestoreCutShort, TheMarkerWritersTemporaryFilesAreTakenUp) {
    RestoreFixture f;
    f.app.DB.reset();
    const QString marker = restoreMarkerPath(f.path);
    const QByteArray begun = (kRestoreMarkerKind + QStringLiteral("\nphase=cop")).toUtf8();
    const QString left = testsupport::leftByAKilledWriter(marker, begun);
    ASSERT_FALSE(left.isEmpty());
    const struct {
        const char *suffix;
        QByteArray bytes;
    } items[] = {
        {".Ab3dE9", begun},       {".xYz012", {}},     {".QWERTY", kRestoreMarkerKind.left(7).toUtf8()},
        {".Notes1", "mes notes"}, {".Ab3dE", begun},   {".Ab3dE90", begun},
        {".Ab-dE9", begun},       {"x.Ab3dE9", begun},
    };
    for (const auto &item : items) testsupport::writeFile(marker + QLatin1String(item.suffix), item.bytes);
    const QString held = marker + QStringLiteral(".FiFo12");
    ASSERT_EQ(::mkfifo(QFile::encodeName(held).constData(), 0600), 0);

    EXPECT_EQ(recoverAside(f.path).result, RecoveryOutcome::Result::NothingToDo);
    EXPECT_FALSE(QFileInfo::exists(left));
    for (const auto &item : items)
        EXPECT_EQ(testsupport::fileBytes(marker + QLatin1String(item.suffix)), item.bytes) << item.suffix;
    EXPECT_TRUE(QFileInfo(held).exists());
    EXPECT_EQ(entryCount(f.app, f.path), 2);
}

// A plain file under the pictures folder's name would be set aside by the restore and left
// there unsaid: the restore is refused first, with a box that says why, and nothing changes.
TEST(Restore, APlainFileUnderThePicturesNameRefusesTheRestore) {
    RestoreFixture f;
    f.app.Msg_ImagesPasDossier = QStringLiteral("Le nom du dossier des images de ce dico est pris.");
    QDir(f.pictures).removeRecursively();
    testsupport::writeFile(f.pictures, "pas un dossier");
    const QStringList before = snapshot(f.dicos);
    int closes = 0;
    const RestoreOutcome out = restoreBackup(f.app, f.copy, [&] { ++closes; });
    EXPECT_EQ(out.result, RestoreOutcome::Result::PicturesNotAFolder);
    EXPECT_EQ(out.path, QDir::toNativeSeparators(f.pictures));
    EXPECT_EQ(closes, 0);
    ASSERT_TRUE(f.app.DB && f.app.DB->isOpen());
    EXPECT_EQ(snapshot(f.dicos), before);
    EXPECT_EQ(restoreBox(f.app, out).message, f.app.Msg_ImagesPasDossier + QStringLiteral("\nFichier : ") +
                                                  QDir::toNativeSeparators(f.pictures));
}

namespace {

// A journal beside the dictionary that a restore cut short replaces belongs to the file that
// goes: one the program cannot prove its own is set aside, never deleted, and never replayed
// into the copy.
TEST(RestoreCutShort, AJournalBesideTheReplacedFileIsSetAsideUnlessProvenOwn) {
    RestoreFixture f;
    stoppedAt(f, RestoreStep::PicturesPlaced);
    const QString journal = f.path + QStringLiteral("-journal");
    testsupport::writeFile(journal, "a journal of another copy");
    const RecoveryOutcome out = recoverInterruptedRestore(f.path);
    EXPECT_EQ(out.result, RecoveryOutcome::Result::Finished) << out.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(journal));
    const QStringList aside =
        QDir(f.dicos).entryList({QStringLiteral("Lexique.dico-journal.set-aside-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(testsupport::fileBytes(QDir(f.dicos).filePath(aside[0])), "a journal of another copy");
    EXPECT_EQ(entryCount(f.app, f.path), 1);
}

}  // namespace

namespace {

// The folder set aside by a restore of `dicoPath` ("<pictures>.old-<id>"), empty when none is.
QString oldPicturesAside(const QString &dicoPath) {
    const QDir folder = QFileInfo(dicoPath).absoluteDir();
    for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (platform::isWorkingNameOf(name, QStringLiteral("Lexique_img"), QStringLiteral("old")))
            return folder.filePath(name);
    return {};
}

}  // namespace

// A restore killed at its last step, the restored file and pictures in place while the pictures
// folder it replaced is being deleted: the next opening finishes it. What that folder held when
// the restore began goes; a file put there since (by another program) is kept under a plain name
// beside the dictionary, which the box names; the marker goes.
TEST(RestoreCutShort, ARestoreKilledWhileDeletingTheOldPicturesIsFinishedAtTheNextOpening) {
    for (const bool added : {false, true}) {
        SCOPED_TRACE(added ? "a file added to the old pictures since" : "the old pictures only");
        RestoreFixture f;
        for (int i = 0; i < 12; ++i)
            testsupport::writeFile(QDir(f.pictures).filePath(QStringLiteral("p%1.png").arg(i)), "p");
        testsupport::writeFile(QDir(f.pictures).filePath(QStringLiteral("sous/q.png")), "q");
        f.app.DB.reset();  // each process opens the dictionary on its own
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (!testsupport::openDictionary(f.app, f.path)) ::_exit(6);
            // Killed at the first picture deleted of the folder set aside.
            QTimer killer;
            killer.setInterval(0);
            QObject::connect(&killer, &QTimer::timeout, [&] {
                const QString old = oldPicturesAside(f.path);
                if (!old.isEmpty() && QDir(old).entryList(QDir::Files).size() < 13) ::raise(SIGKILL);
            });
            killer.start();
            restoreBackup(f.app, f.copy);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with " << status;
        const QString old = oldPicturesAside(f.path);
        ASSERT_FALSE(old.isEmpty());
        ASSERT_TRUE(QFileInfo::exists(restoreMarkerPath(f.path)));
        if (added) testsupport::writeFile(QDir(old).filePath(QStringLiteral("ajout.png")), "added");

        const RecoveryOutcome out = recoverInterruptedRestore(f.path);
        EXPECT_EQ(out.result, RecoveryOutcome::Result::Finished);
        EXPECT_TRUE(out.left.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(restoreMarkerPath(f.path)));
        EXPECT_FALSE(QFileInfo::exists(old));
        EXPECT_EQ(entryCount(f.app, f.path), 1);
        EXPECT_EQ(folderItems(f.pictures), QStringList{QStringLiteral("ancienne.png")});
        QStringList expected{QStringLiteral("Lexique.dico"), QStringLiteral("Lexique_img")};
        if (added) {
            ASSERT_FALSE(out.kept.isEmpty());
            EXPECT_TRUE(QFileInfo(out.kept).fileName().startsWith(QStringLiteral("Lexique_img_replaced_")));
            EXPECT_FALSE(platform::parseWorkingName(QFileInfo(out.kept).fileName())) << "a plain name";
            EXPECT_EQ(folderItems(out.kept), QStringList{QStringLiteral("ajout.png")});
            EXPECT_EQ(testsupport::fileBytes(QDir(out.kept).filePath(QStringLiteral("ajout.png"))), "added");
            EXPECT_TRUE(replacedPicturesKeptBox(f.app, out.kept).message.contains(out.kept));
            expected << QFileInfo(out.kept).fileName();
            expected.sort();
        } else {
            EXPECT_TRUE(out.kept.isEmpty());
        }
        EXPECT_EQ(folderItems(f.dicos), expected);
        EXPECT_EQ(recoverInterruptedRestore(f.path).result, RecoveryOutcome::Result::NothingToDo);
    }
}

namespace {

// Another program holding the engine's exclusive lock on a dictionary: a forked child opens it
// with the key, takes the lock (BEGIN EXCLUSIVE, a read), says so, and holds it until it is told
// to go on; it then writes one entry and commits, says whether that went well, and ends (0 when
// its transaction was whole). With `begin` another transaction is begun instead (a reader's).
class ExclusiveHolder {
public:
    static constexpr const char *kExclusive = "BEGIN EXCLUSIVE; SELECT count(*) FROM Verbaro;";
    static constexpr const char *kReading = "BEGIN; SELECT count(*) FROM Verbaro;";
    ExclusiveHolder(const QString &path, const QByteArray &key, const char *begin = kExclusive) {
        if (::pipe(held_) != 0 || ::pipe(goOn_) != 0 || ::pipe(done_) != 0) return;
        pid_ = ::fork();
        if (pid_ != 0) return;
        sqlite3 *db = nullptr;
        const bool opened =
            sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
                SQLITE_OK &&
            sqlite3_key(db, key.constData(), int(key.size())) == SQLITE_OK &&
            sqlite3_exec(db, "PRAGMA cipher_compatibility = 3;", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
        const char state = opened ? 'h' : 'x';
        if (::write(held_[1], &state, 1) != 1 || !opened) ::_exit(6);
        char go = 0;
        if (::read(goOn_[0], &go, 1) != 1) ::_exit(7);
        const bool written = sqlite3_exec(db,
                                          "INSERT INTO Verbaro (mot, tag, visible) VALUES ('après', 1, 1); "
                                          "COMMIT;",
                                          nullptr, nullptr, nullptr) == SQLITE_OK;
        const char result = written ? 'w' : 'f';
        if (::write(done_[1], &result, 1) != 1) ::_exit(8);
        ::_exit(written ? 0 : 9);
    }
    ~ExclusiveHolder() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // True once the child holds the lock.
    bool holds() {
        char state = 0;
        return pid_ > 0 && ::read(held_[0], &state, 1) == 1 && state == 'h';
    }
    // Tells the child to write and commit; true once it says its commit went well.
    bool writeAndCommit() {
        const char go = 'g';
        char result = 0;
        return ::write(goOn_[1], &go, 1) == 1 && ::read(done_[0], &result, 1) == 1 && result == 'w';
    }
    // The child's exit status once it has ended.
    int ended() {
        int status = -1;
        ::waitpid(pid_, &status, 0);
        ended_ = true;
        return status;
    }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int held_[2] = {-1, -1}, goOn_[2] = {-1, -1}, done_[2] = {-1, -1};
};

}  // namespace

// Another program holding the dictionary longer than a statement waits: the restore waits as a
// statement does, then is refused with the busy words, the file untouched, the dictionary open
// as it was and nothing of the restore left beside it; the other program's own write then goes
// through. Held for less (it lets go while the restore makes its copies): the restore is made.
TEST(RestoreUnderAnotherProgram, TheRestoreTakesTheEnginesLockOrSaysTheDictionaryIsBusy) {
    for (const bool longer : {true, false}) {
        SCOPED_TRACE(longer ? "held longer than the wait" : "let go during the restore");
        RestoreFixture f;
        const QByteArray before = testsupport::fileBytes(f.path);
        const QStringList items = folderItems(f.dicos);
        ExclusiveHolder holder(f.path, keyText(f.app));
        ASSERT_TRUE(holder.holds());
        std::optional<AtStep> lettingGo;
        bool committed = false;
        if (!longer)
            lettingGo.emplace(RestoreStep::PicturesCopied, [&] { committed = holder.writeAndCommit(); });
        const RestoreOutcome out = restoreBackup(f.app, f.copy);
        lettingGo.reset();
        if (longer) {
            EXPECT_EQ(out.result, RestoreOutcome::Result::Busy);
            EXPECT_EQ(out.path, QDir::toNativeSeparators(f.path));
            const BoxText box = restoreBox(f.app, out);
            EXPECT_EQ(box.message, dictionaryBusyBox(f.app, out.path, HeldWork::Change).message);
            EXPECT_TRUE(box.message.startsWith(f.app.Msg_DicoOccupe));
            EXPECT_EQ(testsupport::fileBytes(f.path), before) << "the file untouched";
            EXPECT_EQ(folderItems(f.dicos), items) << "nothing of the restore left";
            ASSERT_TRUE(f.app.DB && f.app.DB->isOpen()) << "the dictionary open as it was";
            EXPECT_TRUE(holder.writeAndCommit()) << "the other program's write goes through";
            EXPECT_EQ(holder.ended(), 0);
            EXPECT_EQ(f.app.DB->scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toLongLong(), 3);
        } else {
            EXPECT_TRUE(committed);
            EXPECT_EQ(holder.ended(), 0);
            EXPECT_EQ(out.result, RestoreOutcome::Result::Restored) << out.error.toStdString();
            EXPECT_EQ(entryCount(f.app, f.path), 1) << "the backup copy in place";
        }
    }
}

// Where the engine's write lock on the file cannot be had for another reason than a hold (the lock
// answers an I/O error), the restore goes on only when no other process holds any lock on the
// file: another program reading in a transaction refuses it with the busy words, the file
// untouched and nothing of the restore left; with none, the copy is restored.
TEST(RestoreUnderAnotherProgram, WhereTheWriteLockCannotBeHadAnotherProgramsLockRefusesTheRestore) {
    testsupport::FailingWriteLocks::install();  // before the dictionary's connection opens
    for (const bool reader : {true, false}) {
        SCOPED_TRACE(reader ? "another program reads in a transaction" : "no other program");
        RestoreFixture f;
        const QByteArray before = testsupport::fileBytes(f.path);
        const QStringList items = folderItems(f.dicos);
        std::optional<ExclusiveHolder> holder;
        if (reader) {
            holder.emplace(f.path, keyText(f.app), ExclusiveHolder::kReading);
            ASSERT_TRUE(holder->holds());
        }
        RestoreOutcome out;
        {
            const testsupport::FailingWriteLocks failing;
            out = restoreBackup(f.app, f.copy);
        }
        if (reader) {
            EXPECT_EQ(out.result, RestoreOutcome::Result::Busy) << out.error.toStdString();
            EXPECT_EQ(restoreBox(f.app, out).message.toStdString(),
                      dictionaryBusyBox(f.app, QDir::toNativeSeparators(f.path), HeldWork::Change)
                          .message.toStdString());
            EXPECT_EQ(testsupport::fileBytes(f.path), before) << "the file untouched";
            EXPECT_EQ(folderItems(f.dicos), items) << "nothing of the restore left";
            ASSERT_TRUE(f.app.DB && f.app.DB->isOpen()) << "the dictionary open as it was";
            EXPECT_TRUE(holder->writeAndCommit()) << "the other program's transaction goes on whole";
            EXPECT_EQ(holder->ended(), 0);
        } else {
            EXPECT_EQ(out.result, RestoreOutcome::Result::Restored) << out.error.toStdString();
            EXPECT_EQ(entryCount(f.app, f.path), 1) << "the backup copy in place";
        }
    }
}

namespace {

// The restore of `f` where the engine's write lock cannot be had (the lock answers an I/O error),
// the dictionary's name given to `replace` (with the path the file is moved to) once the copies
// are made.
RestoreOutcome restoreWithTheNameReplaced(RestoreFixture &f, const QString &moved,
                                          const std::function<void()> &replace) {
    const AtStep replaced(RestoreStep::PicturesCopied, [&] {
        ASSERT_TRUE(QFile::rename(f.path, moved));
        replace();
    });
    const testsupport::FailingWriteLocks failing;
    return restoreBackup(f.app, f.copy);
}

}  // namespace

// Where the write lock cannot be had, the look at other processes' locks reaches the file as the
// engine does, a link followed: the dictionary's name become a link while the copies were made
// (to the same file, by its own path elsewhere) is asked about as that file, and the restore goes
// on, the backup copy under the name. Where whether another program holds a lock cannot be known
// either (the name became a FIFO: no handle of the engine's reaches it), the restore is refused
// with the reason, nothing replaced.
TEST(RestoreUnderAnotherProgram, WhereTheWriteLockCannotBeHadOnlyALookThatAnswersLetsTheRestoreGoOn) {
    testsupport::FailingWriteLocks::install();  // before the dictionary's connection opens
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "the name became a FIFO" : "the name became a link");
        RestoreFixture f;
        const QString elsewhere = QDir(f.dir.path()).filePath(QStringLiteral("ailleurs"));
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        const QString moved = QDir(elsewhere).filePath(QStringLiteral("Lexique.dico"));
        const QStringList items = folderItems(f.dicos);  // a FIFO takes the file's name
        const RestoreOutcome out = restoreWithTheNameReplaced(f, moved, [&] {
            if (fifo)
                ASSERT_EQ(::mkfifo(QFile::encodeName(f.path).constData(), 0600), 0);
            else
                ASSERT_TRUE(QFile::link(moved, f.path));
        });
        if (!fifo) {
            EXPECT_EQ(out.result, RestoreOutcome::Result::Restored) << out.error.toStdString();
            EXPECT_EQ(entryCount(f.app, f.path), 1) << "the backup copy in place";
            continue;
        }
        EXPECT_EQ(out.result, RestoreOutcome::Result::LockFailed) << out.error.toStdString();
        EXPECT_FALSE(out.error.isEmpty());
        struct stat st {};
        EXPECT_TRUE(::lstat(QFile::encodeName(f.path).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
        EXPECT_EQ(entryCount(f.app, moved), 2) << "the dictionary as it was";
        EXPECT_EQ(folderItems(f.dicos), items) << "nothing of the restore left";
        EXPECT_EQ(folderItems(f.pictures), QStringList{QStringLiteral("nouvelle.png")});
    }
}

// The engine's lock is held from the copies' proof until the file is replaced: at the steps in
// between (the marker says the copies are whole; the dictionary is closed) another connection
// can neither read nor write the file.
TEST(RestoreUnderAnotherProgram, TheEnginesLockIsHeldUntilTheFileIsReplaced) {
    for (const RestoreStep step : {RestoreStep::ReadyToReplace, RestoreStep::DictionaryClosed}) {
        SCOPED_TRACE(int(step));
        RestoreFixture f;
        int read = -1;
        const AtStep asking(step, [&] {
            sqlite3 *db = nullptr;
            const QByteArray key = keyText(f.app);
            if (sqlite3_open_v2(QFile::encodeName(f.path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
                    SQLITE_OK &&
                sqlite3_key(db, key.constData(), int(key.size())) == SQLITE_OK)
                read = sqlite3_exec(db, "PRAGMA cipher_compatibility = 3; SELECT count(*) FROM Verbaro;",
                                    nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
        EXPECT_EQ(restoreBackup(f.app, f.copy).result, RestoreOutcome::Result::Restored);
        EXPECT_EQ(read & 0xff, SQLITE_BUSY) << "another connection read the file (" << read << ")";
    }
}

// A restore cut short once the file was replaced, its old pictures set aside: the finishing deletes
// only what it listed, reached without any link, as it was. An item rewritten since, or replaced
// under its name, stays; and an item its own signed marker names through a link in the folder set
// aside (a link to a folder of the user's outside every folder of the program) is never reached:
// the file outside stays, byte for byte.
TEST(RestoreCutShort, TheFinishingDeletesOnlyListedUnchangedItemsReachedWithoutALink) {
    RestoreFixture f;
    const QString outside = f.dir.file(QStringLiteral("Documents/lettres"));
    const QString victim = QDir(outside).filePath(QStringLiteral("victime.txt"));
    testsupport::writeFile(victim, "Chère amie,\n");
    testsupport::writeFile(QDir(f.pictures).filePath(QStringLiteral("autre.png")), "autre");
    const RestorePlan plan = stoppedAt(f, RestoreStep::FileReplaced);
    const QString old = plan.oldPictures;
    ASSERT_TRUE(QFileInfo(old).isDir());
    ASSERT_TRUE(QFile::link(outside, QDir(old).filePath(QStringLiteral("lnk"))));
    // Changed since the restore listed them.
    testsupport::writeFile(QDir(old).filePath(QStringLiteral("nouvelle.png")), "NEW");
    ASSERT_TRUE(QFile::remove(QDir(old).filePath(QStringLiteral("autre.png"))));
    testsupport::writeFile(QDir(old).filePath(QStringLiteral("autre.png")), "autre");
    // The marker, signed as the program signs it, naming the file outside through the link.
    const QString marker = restoreMarkerPath(f.path);
    QByteArray text = testsupport::fileBytes(marker);
    text.truncate(text.lastIndexOf("mac="));
    text += "replaced-item=f lnk%2Fvicti" + QByteArray("me.txt ") +
            platform::itemIdentity(AT_FDCWD, QFile::encodeName(victim).constData()).text().toUtf8() + '\n';
    ASSERT_TRUE(QFile::remove(marker));
    testsupport::writeFile(marker, text);  // by hand: proves nothing, and nothing is moved
    const RecoveryOutcome handWritten = recoverInterruptedRestore(f.path);
    EXPECT_NE(handWritten.result, RecoveryOutcome::Result::Finished);
    EXPECT_TRUE(QFileInfo(old).isDir());
    EXPECT_EQ(testsupport::fileBytes(victim), QByteArray("Chère amie,\n"));
    ASSERT_TRUE(QFile::remove(marker));
    testsupport::writeFile(marker,
                           text + "mac=" + platform::recordMac(QFileInfo(marker).fileName(), text) + '\n');
    ASSERT_TRUE(readRestoreMarker(f.path)) << "the marker proves itself";

    const RecoveryOutcome out = recoverInterruptedRestore(f.path);
    EXPECT_EQ(out.result, RecoveryOutcome::Result::Finished);
    EXPECT_EQ(testsupport::fileBytes(victim), QByteArray("Chère amie,\n"));
    ASSERT_FALSE(out.kept.isEmpty());
    EXPECT_EQ(folderItems(out.kept), (QStringList{QStringLiteral("autre.png"), QStringLiteral("lnk"),
                                                  QStringLiteral("nouvelle.png")}));
    EXPECT_EQ(testsupport::fileBytes(QDir(out.kept).filePath(QStringLiteral("nouvelle.png"))), "NEW");
    EXPECT_EQ(entryCount(f.app, f.path), 1);
}

// A restore asked while an earlier one's marker stays (one its opening could not take up) is not
// made, and says why and what to do: the marker and what stays with it, each with its reason.
TEST(RestoreCutShort, ARestoreRefusedForALeftoverSaysWhyAndWhatToDo) {
    RestoreFixture f;
    setLeftTexts(f.app);
    f.app.Msg_RestaurationLaissee = QStringLiteral("Cette restauration n'a pas été faite :");
    const QString marker = restoreMarkerPath(f.path);
    testsupport::writeFile(marker, kRestoreMarkerKind.toUtf8() + "\nphase=unknown\n");
    const QStringList before = snapshot(f.dicos);
    const RestoreOutcome out = restoreBackup(f.app, f.copy);
    EXPECT_EQ(out.result, RestoreOutcome::Result::LeftOver);
    ASSERT_FALSE(out.left.isEmpty());
    EXPECT_EQ(out.left.first(), (LeftItem{marker, LeftItem::Reason::Unproven}));
    EXPECT_EQ(snapshot(f.dicos), before) << "nothing done";
    const BoxText box = restoreBox(f.app, out);
    EXPECT_TRUE(box.message.startsWith(f.app.Msg_RestaurationLaissee));
    EXPECT_TRUE(box.message.contains(QDir::toNativeSeparators(marker) + QStringLiteral(" : ") +
                                     f.app.Msg_LaisseNonProuve));
}

// Another instance of the program has the dictionary open when this one restores a copy over it:
// its next save finds the file replaced under its connection. Nothing is written, and the box
// says that the dictionary was replaced by another window or program, that nothing was saved,
// that the changes are kept, and to open it again; the restored copy is as it was restored.
TEST(RestoreUnderAnotherInstance, ItsNextSaveSaysTheDictionaryWasReplaced) {
    RestoreFixture f;
    Verbaro other;
    testsupport::setFrenchTexts(other);
    i18n::SwitchLanguage(other, 2);
    ASSERT_TRUE(testsupport::openDictionary(other, f.path));
    ASSERT_EQ(restoreBackup(f.app, f.copy).result, RestoreOutcome::Result::Restored);
    const QByteArray restored = testsupport::fileBytes(f.path);
    EntryDraft draft;
    draft.headword = QStringLiteral("tapé ailleurs");
    const SaveOutcome out = insertEntry(*other.DB, draft, 1);
    ASSERT_EQ(out.status, SaveOutcome::Status::DatabaseError);
    const BoxText box = databaseErrorBox(other, platform::DatabaseError(out.detail, out.code), 210, {},
                                         HeldWork::Save);
    ASSERT_FALSE(other.Msg_DicoRemplace.isEmpty());
    EXPECT_EQ(box.message.toStdString(),
              (other.Msg_DicoRemplace + QStringLiteral("\n") + other.LabelColon(other.Str_Fichier) +
               QDir::toNativeSeparators(f.path))
                  .toStdString());
    EXPECT_EQ(testsupport::fileBytes(f.path), restored) << "nothing written into the restored file";
    EXPECT_EQ(entryCount(f.app, f.path), 1);
}
