// A backup copy and a save under another name, each with its pictures folder, stopped after
// every step as if the program had been ended there: what is under the copy's name is whole, the
// rest carries working names, and the next opening's recovery removes it or puts it in place.
#include "dictionary/copies/pair_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "dictionary/copies/backup.h"
#include "dictionary/copies/copy_proof.h"
#include "dictionary/copies/copy_records.h"
#include "dictionary/copies/restore.h"
#include "dictionary/copies/save_as.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/maintenance.h"
#include "platform/file_operations.h"
#include "platform/record_secret.h"
#include "support/dictionary_fixture.h"

using namespace dico;

namespace {

const QDateTime kWhen(QDate(2026, 3, 5), QTime(9, 7, 3));

// Thrown by the step hook: the copy stops there, as when the program is ended.
struct Stopped {};

class StopAt {
public:
    explicit StopAt(CopyStep step) {
        setCopyStepHook([step](CopyStep reached) {
            if (reached == step) throw Stopped{};
        });
    }
    ~StopAt() { setCopyStepHook({}); }
    StopAt(const StopAt &) = delete;
    StopAt &operator=(const StopAt &) = delete;
};

const CopyStep kAllSteps[] = {CopyStep::FileCopied, CopyStep::PicturesCopied, CopyStep::ReadyToPlace,
                              CopyStep::PicturesPlaced, CopyStep::FilePlaced};

// The items of a folder, but the record of the backup copies' verdicts kept there.
QStringList folderItems(const QString &folder) {
    QStringList items = QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    items.removeIf([](const QString &name) { return isCopyRecordsName(name); });
    return items;
}

// Every file of a folder's tree, by its path inside it.
QStringList treeFiles(const QString &folder) {
    QStringList files;
    const QDir root(folder);
    for (const QString &item : folderItems(folder)) {
        const QString path = root.filePath(item);
        if (QFileInfo(path).isDir())
            for (const QString &inner : treeFiles(path)) files << item + QLatin1Char('/') + inner;
        else
            files << item;
    }
    return files;
}

qint64 entryCount(Verbaro &app, const QString &path) {
    const Connection c = connectDictionary(path, keyText(app));
    return c.db ? c.db->scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toLongLong() : -1;
}

// An open dictionary "Lexique.dico" with three pictures in a tree.
struct CopyFixture {
    testsupport::TempFolder dir;
    Verbaro app;
    QString dicos, path, pictures, copies;
    const QStringList kPictures{QStringLiteral("a.png"), QStringLiteral("b.png"),
                                QStringLiteral("sous/c.png")};

    CopyFixture() {
        testsupport::setFrenchTexts(app);
        dicos = dir.file(QStringLiteral("dicos"));
        QDir().mkpath(dicos);
        path = testsupport::createDictionaryIn(app, dicos, QStringLiteral("Lexique.dico"));
        pictures = picturesFolderPath(path);
        for (const QString &name : kPictures)
            testsupport::writeFile(QDir(pictures).filePath(name), name.toUtf8());
        copies = dir.file(QStringLiteral("copies"));
        QDir().mkpath(copies);
        app.BackupPath = copies;
    }
};

enum class Kind { Backup, SaveAs };

// Where the kind of copy puts the copy, and the copy made.
QString targetOf(CopyFixture &f, Kind kind) {
    return kind == Kind::Backup
               ? QDir(f.copies).filePath(backupCopyPrefix(kWhen, f.path) + QStringLiteral("Lexique.dico"))
               : QDir(f.copies).filePath(QStringLiteral("Copie.dico"));
}

bool copyNow(CopyFixture &f, Kind kind) {
    if (kind == Kind::Backup) return makeBackupCopy(f.app, kWhen).ok();
    return saveDictionaryAs(f.app, targetOf(f, kind)).result == SaveAsOutcome::Result::Saved;
}

// What the restore dialog offers and the rotation counts: the dictionary files under their names.
QStringList offered(const QString &folder) {
    return QDir(folder).entryList({QStringLiteral("*.dico")}, QDir::Files);
}

}  // namespace

// Stopped after each step, a first copy leaves nothing under its names but a whole pair, and a
// copy over an earlier one of the same name leaves that one whole; the next opening removes the
// working copies of a copy stopped before both were whole, and puts in place one stopped after.
TEST(CopyCutShort, WholeUnderItsNameOrWorkingNamesThatTheNextOpeningTakesUp) {
    for (const Kind kind : {Kind::Backup, Kind::SaveAs}) {
        for (const bool replacing : {false, true}) {
            for (const CopyStep step : kAllSteps) {
                SCOPED_TRACE(testing::Message()
                             << (kind == Kind::Backup ? "backup" : "save as")
                             << (replacing ? ", over an earlier copy" : "") << ", step " << int(step));
                CopyFixture f;
                const QString target = targetOf(f, kind);
                const QString targetPictures = picturesFolderPath(target);
                QStringList before;  // what an earlier copy of that name holds
                if (replacing) {
                    ASSERT_TRUE(copyNow(f, kind));
                    testsupport::writeFile(QDir(targetPictures).filePath(QStringLiteral("avant.png")), "x");
                    before = treeFiles(targetPictures);
                }
                f.app.DB->execute(
                    QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('nouveau', 1, 1)"));
                testsupport::writeFile(QDir(f.pictures).filePath(QStringLiteral("d.png")), "d");
                QStringList after = treeFiles(f.pictures);
                if (replacing) after = (after + QStringList{QStringLiteral("avant.png")});
                after.sort();
                {
                    const StopAt stop(step);
                    EXPECT_THROW(copyNow(f, kind), Stopped);
                }
                f.app.DB.reset();  // the program ended

                // What is offered under its name is whole: the earlier copy, or the new one.
                const bool placed = step == CopyStep::FilePlaced;
                ASSERT_EQ(offered(f.copies),
                          (replacing || placed ? QStringList{QFileInfo(target).fileName()} : QStringList{}));
                if (placed || replacing) {
                    EXPECT_EQ(entryCount(f.app, target), placed ? 2 : 1);
                    QStringList held = treeFiles(targetPictures);
                    for (const QString &file : placed ? after : before)
                        EXPECT_TRUE(held.contains(file)) << file.toStdString();
                }
                EXPECT_EQ(treeFiles(f.pictures).size(), after.size() - (replacing ? 1 : 0))
                    << "the dictionary's pictures are untouched";

                // The next opening.
                recoverUnfinishedCopies(f.copies, keyText(f.app));
                const bool finish = step >= CopyStep::ReadyToPlace;
                const QStringList pair{QFileInfo(target).fileName(), QFileInfo(targetPictures).fileName()};
                EXPECT_EQ(folderItems(f.copies), finish || replacing ? pair : QStringList{});
                if (finish || replacing) {
                    EXPECT_EQ(entryCount(f.app, target), finish ? 2 : 1);
                    QStringList held = treeFiles(targetPictures);
                    held.sort();
                    EXPECT_EQ(held, finish ? after : before);
                }
                EXPECT_TRUE(recoverUnfinishedCopies(f.copies, keyText(f.app)).handled.isEmpty());
            }
        }
    }
}

// A pictures folder that cannot be wholly copied leaves no copy under its name: neither the
// backup nor the save, and an earlier copy of that name stays as it was.
TEST(CopyCutShort, PicturesThatCannotBeCopiedLeaveNoCopy) {
    CopyFixture f;
    ASSERT_EQ(mkfifo(QFile::encodeName(QDir(f.pictures).filePath(QStringLiteral("tube"))).constData(), 0600),
              0);
    const BackupOutcome backup = makeBackupCopy(f.app, kWhen);
    EXPECT_EQ(backup.result, BackupOutcome::Result::CopyFailed);
    EXPECT_EQ(folderItems(f.copies), QStringList{});
    EXPECT_EQ(saveDictionaryAs(f.app, targetOf(f, Kind::SaveAs)).result,
              SaveAsOutcome::Result::PicturesCopyFailed);
    EXPECT_EQ(folderItems(f.copies), QStringList{});
    QFile::remove(QDir(f.pictures).filePath(QStringLiteral("tube")));
    ASSERT_TRUE(copyNow(f, Kind::SaveAs));
    const QStringList earlier = treeFiles(picturesFolderPath(targetOf(f, Kind::SaveAs)));
    ASSERT_EQ(mkfifo(QFile::encodeName(QDir(f.pictures).filePath(QStringLiteral("tube"))).constData(), 0600),
              0);
    EXPECT_EQ(saveDictionaryAs(f.app, targetOf(f, Kind::SaveAs)).result,
              SaveAsOutcome::Result::PicturesCopyFailed);
    EXPECT_EQ(folderItems(f.copies),
              (QStringList{QStringLiteral("Copie.dico"), QStringLiteral("Copie_img")}));
    EXPECT_EQ(treeFiles(picturesFolderPath(targetOf(f, Kind::SaveAs))), earlier);
}

// A leftover ready to be put in place goes in place only when its record proves it this copy,
// whole, and its target unchanged since the copy began; anything else keeps its own name, is
// told, and replaces nothing: a text file planted under such a name (even with a record made for
// it: it does not open as a dictionary), a copy whose target was written since, a copy whose file
// or pictures are not those its record describes (a picture of the same size, other bytes).
TEST(CopyCutShort, AReadyCopyGoesInPlaceOnlyWhenProvablyWholeAndItsTargetUnchanged) {
    struct Case {
        const char *name;
        std::function<void(CopyFixture &, const QString &target)> spoil;  // after the copy stopped
        bool placed;
    };
    auto placingOf = [](const QString &target) {
        const QStringList found =
            QDir(QFileInfo(target).absolutePath())
                .entryList({QFileInfo(target).fileName() + QStringLiteral(".placing-*")});
        return found.isEmpty() ? QString() : QDir(QFileInfo(target).absolutePath()).filePath(found.first());
    };
    const Case cases[] = {
        {"whole and unchanged", [](CopyFixture &, const QString &) {}, true},
        {"target written since",
         [](CopyFixture &f, const QString &target) {
             const Connection c = connectDictionary(target, keyText(f.app));
             c.db->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('depuis', 1, 1)"));
         },
         false},
        {"target replaced since",
         [](CopyFixture &f, const QString &target) {
             QFile::remove(target);
             testsupport::createDictionaryIn(f.app, QFileInfo(target).absolutePath(),
                                             QFileInfo(target).fileName());
         },
         false},
        {"file not the one recorded",
         [&](CopyFixture &, const QString &target) {
             QFile placing(placingOf(target));
             ASSERT_TRUE(placing.open(QIODevice::ReadWrite));
             placing.seek(100);
             placing.write("?");
         },
         false},
        {"a picture missing",
         [](CopyFixture &, const QString &target) {
             const QDir folder(QFileInfo(target).absolutePath());
             const QString work = folder.entryList({QStringLiteral("Copie_img.copying-*")}).value(0);
             ASSERT_TRUE(QFile::remove(folder.filePath(work + QStringLiteral("/a.png"))));
         },
         false},
        {"a text file, with a record made for it",
         [&](CopyFixture &, const QString &target) {
             const QString placing = placingOf(target);
             testsupport::writeFile(placing, "ceci n'est pas un dico\n");
             const QDir folder(QFileInfo(target).absolutePath());
             const QString record =
                 folder.filePath(folder.entryList({QStringLiteral("Copie.dico.record-*")}).value(0));
             const std::optional<FileProof> proof = proveFile(placing);
             ASSERT_TRUE(proof);
             QString text = QString::fromUtf8(testsupport::fileBytes(record));
             text.replace(QRegularExpression(QStringLiteral("\nproof-file=[^\n]*")),
                          QStringLiteral("\nproof-file=%1 %2")
                              .arg(proof->size)
                              .arg(QString::fromLatin1(proof->checksum)));
             // Signed again as the program signs it: the record itself proves the text file.
             text.remove(QRegularExpression(QStringLiteral("mac=[^\n]*\n$")));
             testsupport::writeFile(
                 record, text.toUtf8() + "mac=" +
                             platform::recordMac(QFileInfo(record).fileName(), text.toUtf8()) + '\n');
         },
         false},
        {"a picture overwritten with as many bytes",
         [](CopyFixture &, const QString &target) {
             const QDir folder(QFileInfo(target).absolutePath());
             const QString work = folder.entryList({QStringLiteral("Copie_img.copying-*")}).value(0);
             testsupport::writeFile(folder.filePath(work + QStringLiteral("/a.png")), "A.PNG");
         },
         false},
        {"no record",
         [](CopyFixture &, const QString &target) {
             const QDir folder(QFileInfo(target).absolutePath());
             ASSERT_TRUE(QFile::remove(
                 folder.filePath(folder.entryList({QStringLiteral("Copie.dico.record-*")}).value(0))));
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CopyFixture f;
        const QString target = targetOf(f, Kind::SaveAs);
        ASSERT_TRUE(copyNow(f, Kind::SaveAs));  // an earlier copy: one entry
        f.app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('nouveau', 1, 1)"));
        {
            const StopAt stop(CopyStep::ReadyToPlace);
            EXPECT_THROW(copyNow(f, Kind::SaveAs), Stopped);
        }
        const qint64 before = entryCount(f.app, target);
        c.spoil(f, target);
        const qint64 spoilt = entryCount(f.app, target);
        const QString placing = placingOf(target);
        const CopyRecovery recovery = recoverUnfinishedCopies(f.copies, keyText(f.app));
        EXPECT_EQ(entryCount(f.app, target), c.placed ? 2 : spoilt);
        EXPECT_EQ(QFileInfo::exists(placing), !c.placed);
        EXPECT_EQ(recovery.left, c.placed ? QStringList{} : QStringList{QFileInfo(placing).fileName()});
        EXPECT_EQ(QDir(f.copies).entryList({QStringLiteral("Copie_img.copying-*")}, QDir::Dirs).size(),
                  c.placed ? 0 : 1)
            << "a copy left under its own name keeps its pictures' working folder";
        EXPECT_EQ(before, 1);
        // The next recovery does not take it either, and still says so.
        EXPECT_EQ(recoverUnfinishedCopies(f.copies, keyText(f.app)).left.size(), c.placed ? 0 : 1);
    }
}

// Files planted under the working names of a copy, a text file among them: the dictionary beside
// them and the backup copies stay, the rotation counts no leftover, and the opening's recovery
// names what it left.
TEST(CopyCutShort, APlantedLeftoverReplacesNoDictionaryAndNoBackup) {
    CopyFixture f;
    const QString text = QStringLiteral("this is not a dictionary\n");
    const QString besideDictionary = f.path + QStringLiteral(".placing-0123456789ab");
    testsupport::writeFile(besideDictionary, text.toUtf8());
    const QString backupName = backupCopyPrefix(kWhen.addDays(1), f.path) + QStringLiteral("Lexique.dico");
    const QString inBackups = QDir(f.copies).filePath(backupName + QStringLiteral(".placing-aaaaaaaaaaaa"));
    testsupport::writeFile(inBackups, text.toUtf8());
    testsupport::writeFile(picturesFolderPath(QDir(f.copies).filePath(backupName)) +
                               QStringLiteral(".copying-aaaaaaaaaaaa/x.png"),
                           "x");

    EXPECT_EQ(recoverUnfinishedCopies(f.dicos, keyText(f.app)).left,
              QStringList{QFileInfo(besideDictionary).fileName()});
    EXPECT_EQ(entryCount(f.app, f.path), 1);
    EXPECT_TRUE(QFileInfo::exists(besideDictionary));

    for (int i = 0; i < 3; ++i) ASSERT_TRUE(makeBackupCopy(f.app, kWhen.addSecs(i)).ok());
    const RotationOutcome rotation =
        rotateBackupCopies({f.copies, f.path, keyText(f.app), 2, QString(), true, {}});
    EXPECT_EQ(rotation.removed.size(), 1);
    EXPECT_EQ(offered(f.copies).size(), 2);
    for (const QString &copy : offered(f.copies))
        EXPECT_EQ(entryCount(f.app, QDir(f.copies).filePath(copy)), 1);
    EXPECT_TRUE(QFileInfo::exists(inBackups)) << "left under its own name";
    EXPECT_EQ(recoverUnfinishedCopies(f.copies, keyText(f.app)).left,
              QStringList{QFileInfo(inBackups).fileName()});
}

namespace {

// Every file of a folder's tree with its bytes (a link: "-> " and where it points).
QMap<QString, QByteArray> treeContents(const QString &folder) {
    QMap<QString, QByteArray> contents;
    for (const QString &file : treeFiles(folder)) {
        const QString path = QDir(folder).filePath(file);
        QFile f(path);
        contents[file] = QFileInfo(path).isSymLink()   ? "-> " + QFileInfo(path).symLinkTarget().toUtf8()
                         : f.open(QIODevice::ReadOnly) ? f.readAll()
                                                       : QByteArray("?");
    }
    return contents;
}

ino_t inodeOf(const QString &path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

// A save into a folder where the copy's pictures folder exists already: the copy's pictures are
// merged into it in place; what it held stays, itself (its files, dates and links), except an
// item of the same name as one of the dictionary's pictures, which the copy replaces.
TEST(SaveAsPictures, AnExistingPicturesFolderIsMergedIntoInPlace) {
    CopyFixture f;
    const QString target = targetOf(f, Kind::SaveAs);
    const QString there = picturesFolderPath(target);
    testsupport::writeFile(QDir(there).filePath(QStringLiteral("autre.txt")), "autre");
    testsupport::writeFile(QDir(there).filePath(QStringLiteral("sous/x.png")), "x");
    testsupport::writeFile(QDir(there).filePath(QStringLiteral("a.png")), "ancienne");
    ASSERT_TRUE(QFile::link(f.path, QDir(there).filePath(QStringLiteral("lien"))));
    const QString kept = QDir(there).filePath(QStringLiteral("autre.txt"));
    QFile keptFile(kept);
    ASSERT_TRUE(keptFile.open(QIODevice::ReadWrite));
    const QDateTime old(QDate(2020, 1, 2), QTime(3, 4, 5));
    ASSERT_TRUE(keptFile.setFileTime(old, QFileDevice::FileModificationTime));
    keptFile.close();
    const ino_t folderInode = inodeOf(there), keptInode = inodeOf(kept);

    ASSERT_EQ(saveDictionaryAs(f.app, target).result, SaveAsOutcome::Result::Saved);
    EXPECT_EQ(inodeOf(there), folderInode);
    EXPECT_EQ(inodeOf(kept), keptInode);
    EXPECT_EQ(QFileInfo(kept).lastModified(), old);
    EXPECT_TRUE(QFileInfo(QDir(there).filePath(QStringLiteral("lien"))).isSymLink());
    QMap<QString, QByteArray> expected{{QStringLiteral("autre.txt"), "autre"},
                                       {QStringLiteral("sous/x.png"), "x"},
                                       {QStringLiteral("lien"), "-> " + f.path.toUtf8()}};
    for (const QString &name : f.kPictures) expected[name] = name.toUtf8();
    EXPECT_EQ(treeContents(there), expected);
    EXPECT_EQ(folderItems(f.copies),
              (QStringList{QStringLiteral("Copie.dico"), QStringLiteral("Copie_img")}));
}

// A save whose pictures folder could not be merged into whole is refused before anything is
// copied, and the place stays as it was: a folder holding the open dictionary (then the open
// dictionary, untouched, can still be written to), a link, a file.
TEST(SaveAsPictures, APicturesPlaceThatCannotBeMergedIntoIsRefused) {
    struct Case {
        const char *name;
        bool dictionaryInside;  // the open dictionary lies in the target's pictures folder
        std::function<void(const QString &there, const QString &outside)> make;
    };
    const Case cases[] = {
        {"the folder of the open dictionary", true, [](const QString &, const QString &) {}},
        {"a link to a folder", false,
         [](const QString &there, const QString &outside) { ASSERT_TRUE(QFile::link(outside, there)); }},
        {"a file", false, [](const QString &there, const QString &) { testsupport::writeFile(there, "f"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder dir;
        Verbaro app;
        testsupport::setFrenchTexts(app);
        const QString there = dir.file(QStringLiteral("Copie_img"));
        const QString outside = dir.file(QStringLiteral("ailleurs"));
        testsupport::writeFile(QDir(outside).filePath(QStringLiteral("o.png")), "o");
        const QString folder = c.dictionaryInside ? there : dir.file(QStringLiteral("dicos"));
        QDir().mkpath(folder);
        const QString path = testsupport::createDictionaryIn(app, folder, QStringLiteral("Lexique.dico"));
        testsupport::writeFile(QDir(picturesFolderPath(path)).filePath(QStringLiteral("a.png")), "a");
        c.make(there, outside);
        const ino_t dictionaryInode = inodeOf(path);
        const QStringList before = folderItems(dir.path());
        const QMap<QString, QByteArray> held = treeContents(there), elsewhere = treeContents(outside);

        const SaveAsOutcome out = saveDictionaryAs(app, dir.file(QStringLiteral("Copie.dico")));
        EXPECT_EQ(out.result, SaveAsOutcome::Result::PicturesRefused);
        EXPECT_EQ(out.folder, QDir::toNativeSeparators(there));
        EXPECT_EQ(folderItems(dir.path()), before);
        EXPECT_EQ(treeContents(there), held);
        EXPECT_EQ(treeContents(outside), elsewhere);
        EXPECT_EQ(inodeOf(path), dictionaryInode);
        EXPECT_NO_THROW(app.DB->execute(
            QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('encore', 1, 1)")));
    }
}

// A save over an earlier copy that fails at its last rename puts everything back as it was: the
// earlier copy's pictures, those of the same names as the dictionary's included.
TEST(SaveAsPictures, AFailedLastRenamePutsEverythingBack) {
    CopyFixture f;
    const QString target = targetOf(f, Kind::SaveAs);
    const QString there = picturesFolderPath(target);
    ASSERT_TRUE(copyNow(f, Kind::SaveAs));
    testsupport::writeFile(QDir(there).filePath(QStringLiteral("avant.png")), "avant");
    testsupport::writeFile(QDir(there).filePath(QStringLiteral("a.png")), "ancienne");
    testsupport::writeFile(QDir(f.pictures).filePath(QStringLiteral("d.png")), "d");
    const QMap<QString, QByteArray> before = treeContents(there);
    setCopyStepHook([&](CopyStep step) {
        if (step != CopyStep::PicturesPlaced) return;
        // The file's name taken by a folder meanwhile: the rename over it fails.
        QFile::remove(target);
        testsupport::writeFile(QDir(target).filePath(QStringLiteral("x")), "x");
    });
    const SaveAsOutcome out = saveDictionaryAs(f.app, target);
    setCopyStepHook({});
    EXPECT_EQ(out.result, SaveAsOutcome::Result::CopyFailed);
    EXPECT_EQ(treeContents(there), before);
    EXPECT_EQ(folderItems(f.copies),
              (QStringList{QStringLiteral("Copie.dico"), QStringLiteral("Copie_img")}));
}

// The recovery acts on this naming only: regular files and real folders whose names are exactly
// the working names of a copy; other names, links and what they point to stay.
TEST(CopyCutShort, TheRecoveryTakesItsOwnNamingOnly) {
    testsupport::TempFolder dir;
    const QString outside = dir.file(QStringLiteral("ailleurs"));
    testsupport::writeFile(QDir(outside).filePath(QStringLiteral("image.png")), "png");
    const QString folder = dir.file(QStringLiteral("copies"));
    QDir().mkpath(folder);
    auto file = [&](const QString &name) { testsupport::writeFile(QDir(folder).filePath(name), "x"); };
    auto tree = [&](const QString &name) {
        testsupport::writeFile(QDir(folder).filePath(name + QStringLiteral("/image.png")), "png");
    };
    auto link = [&](const QString &name) { ASSERT_TRUE(QFile::link(outside, QDir(folder).filePath(name))); };
    struct Item {
        const char *name;
        std::function<void(const QString &)> make;
        bool removed;
    };
    const Item items[] = {
        {"a.dico.copying-0123456789ab", file, true},
        {"É b.DICO.copying-0123456789ab", file, true},
        {"a.dico.copying-0123456789ab.copy-abcdef012345", file, true},
        {"a_img.copying-0123456789ab", tree, true},
        {"a_img.replaced-0123456789ab", tree, false},  // without its copy's record: a target's pictures
        {"a.dico.placing-666666666666", file, false},  // no record proves it a whole copy
        {"a.dico.record-777777777777", file, false},
        {"a.dico.copying-0123456789AB", file, false},
        {"a.dico.copying-0123456789a", file, false},
        {"a.dico.copying-0123456789abc", file, false},
        {"a.dico.copying-0123456789ab.bak", file, false},
        {"a.txt.copying-0123456789ab", file, false},
        {"a.dico.restore-0123456789ab", file, false},
        {"a_img.old-0123456789ab", tree, false},
        {"a_img.copying-0123456789ab.x", tree, false},
        {"a.dico.copying-111111111111", tree, false},
        {"a_img.copying-222222222222", file, false},
        {"a_img.copying-333333333333", link, false},
        {"a.dico.copying-444444444444", link, false},
        {"a.dico.placing-555555555555", link, false},
        {"a.dico", file, false},
        {"a_img", tree, false},
    };
    for (const Item &item : items) item.make(QString::fromUtf8(item.name));
    recoverUnfinishedCopies(folder, QByteArray("key"));
    for (const Item &item : items) {
        const QFileInfo info(QDir(folder).filePath(QString::fromUtf8(item.name)));
        EXPECT_EQ(!info.exists() && !info.isSymLink(), item.removed) << item.name;
    }
    EXPECT_EQ(folderItems(outside), QStringList{QStringLiteral("image.png")}) << "links are not followed";
}

// An opening while a backup runs (its folder copy hands control back to the event loop after
// each picture): the opening's recovery in the backup folder and the dictionary's folder
// removes none of the backup's working copies, and the backup is made whole.
TEST(CopyCutShort, AnOpeningDuringABackupLeavesItsWorkingCopiesAlone) {
    CopyFixture f;
    CopyRecovery during[2];
    int openings = 0;
    QTimer::singleShot(0, [&] {
        ++openings;
        during[0] = recoverUnfinishedCopies(f.copies, keyText(f.app));
        during[1] = recoverUnfinishedCopies(f.dicos, keyText(f.app));
    });
    const BackupOutcome out = makeBackupCopy(f.app, kWhen);
    ASSERT_EQ(openings, 1) << "the opening came during the copy";
    for (const CopyRecovery &r : during) {
        EXPECT_EQ(r.handled, QStringList{});
        EXPECT_EQ(r.left, QStringList{});
    }
    ASSERT_TRUE(out.ok());
    const QString target = QDir::fromNativeSeparators(out.copyPath);
    QStringList held = treeFiles(picturesFolderPath(target));
    held.sort();
    QStringList all = f.kPictures;
    all.sort();
    EXPECT_EQ(held, all);
    EXPECT_EQ(entryCount(f.app, target), 1);
    EXPECT_EQ(folderItems(f.copies).size(), 2);
}

namespace {

namespace fs = std::filesystem;

// Every item of a folder's tree by the bytes of its path inside it: "f " and a file's bytes,
// "d" for a folder, "l " and where a link points, "o" for anything else (a pipe is not opened).
std::map<std::string, std::string> rawTree(const QString &folder) {
    std::map<std::string, std::string> items;
    const fs::path root = platform::fsPath(folder);
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().lexically_relative(root).native();
        const fs::file_status st = it->symlink_status(ec);
        if (fs::is_symlink(st)) {
            items[name] = "l " + fs::read_symlink(it->path(), ec).native();
        } else if (fs::is_directory(st)) {
            items[name] = "d";
        } else if (fs::is_regular_file(st)) {
            std::ifstream in(it->path(), std::ios::binary);
            items[name] = "f " + std::string(std::istreambuf_iterator<char>(in), {});
        } else {
            items[name] = "o";
        }
    }
    return items;
}

// A save under another name over an earlier one, stopped once its pictures were merged into the
// earlier one's, before its file took its name: after the earlier save the user changed a picture
// there and added one, and the dictionary got an entry and a picture more.
struct MergedSave {
    QString target, there;                      // the copy's names
    std::map<std::string, std::string> before;  // what the pictures folder held before the save
    QString placing;                            // the save's working file
};

MergedSave saveStoppedOnceMerged(CopyFixture &f) {
    MergedSave save;
    save.target = targetOf(f, Kind::SaveAs);
    save.there = picturesFolderPath(save.target);
    EXPECT_TRUE(copyNow(f, Kind::SaveAs));
    testsupport::writeFile(QDir(save.there).filePath(QStringLiteral("a.png")), "l'image de l'utilisateur");
    testsupport::writeFile(QDir(save.there).filePath(QStringLiteral("avant.png")), "avant");
    save.before = rawTree(save.there);
    f.app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('nouveau', 1, 1)"));
    testsupport::writeFile(QDir(f.pictures).filePath(QStringLiteral("d.png")), "d");
    {
        const StopAt stop(CopyStep::PicturesPlaced);
        EXPECT_THROW(copyNow(f, Kind::SaveAs), Stopped);
    }
    f.app.DB.reset();
    const QStringList placing = QDir(f.copies).entryList({QStringLiteral("Copie.dico.placing-*")});
    EXPECT_EQ(placing.size(), 1);
    save.placing = QDir(f.copies).filePath(placing.value(0));
    return save;
}

void writeRaw(const QString &folder, const std::string &name, const std::string &bytes) {
    const fs::path path = platform::fsPath(folder) / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

// A save into a pictures folder that holds an item of the same name as one of the dictionary's
// pictures but of another kind (a folder of the user's where the copy brings a file, ...): the
// save is refused naming that item, before anything is copied or moved, and nothing there goes.
// Also when the item is made while the pictures are being copied: the refusal comes before the
// first move.
TEST(SaveAsPictures, AnItemOfAnotherKindRefusesTheSaveBeforeAnythingMoves) {
    struct Case {
        const char *name;
        const char *item;  // in the target's pictures folder
        std::function<void(const QString &item, const QString &outside)> make;
        bool duringCopy;
    };
    const auto folder = [](const QString &item, const QString &) {
        testsupport::writeFile(QDir(item).filePath(QStringLiteral("garder.txt")), "garder");
    };
    const Case cases[] = {
        {"a folder where the copy brings a file", "a.png", folder, false},
        {"a file where the copy brings a folder", "sous",
         [](const QString &item, const QString &) { testsupport::writeFile(item, "fichier"); }, false},
        {"a file where the copy brings a folder, deeper", "sous/c.png", folder, false},
        {"a link where the copy brings a file", "b.png",
         [](const QString &item, const QString &outside) { ASSERT_TRUE(QFile::link(outside, item)); }, false},
        {"a pipe where the copy brings a file", "b.png",
         [](const QString &item, const QString &) {
             ASSERT_EQ(mkfifo(QFile::encodeName(item).constData(), 0600), 0);
         },
         false},
        {"a folder made during the copy", "a.png", folder, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CopyFixture f;
        const QString target = targetOf(f, Kind::SaveAs);
        const QString there = picturesFolderPath(target);
        const QString outside = f.dir.file(QStringLiteral("ailleurs.png"));
        testsupport::writeFile(outside, "ailleurs");
        testsupport::writeFile(QDir(there).filePath(QStringLiteral("autre.txt")), "autre");
        const QString item = QDir(there).filePath(QString::fromUtf8(c.item));
        QDir().mkpath(QFileInfo(item).absolutePath());
        if (c.duringCopy) {
            setCopyStepHook([&](CopyStep step) {
                if (step == CopyStep::PicturesCopied) c.make(item, outside);
            });
        } else {
            c.make(item, outside);
        }
        std::map<std::string, std::string> before = rawTree(there);
        const SaveAsOutcome out = saveDictionaryAs(f.app, target);
        setCopyStepHook({});
        if (c.duringCopy) before = rawTree(there);  // the folder made meanwhile
        EXPECT_EQ(out.result, SaveAsOutcome::Result::PictureOfAnotherKind);
        EXPECT_EQ(out.item, QDir::toNativeSeparators(item));
        EXPECT_EQ(folderItems(f.copies), QStringList{QStringLiteral("Copie_img")}) << "nothing else is left";
        EXPECT_EQ(rawTree(there), before);
        EXPECT_EQ(testsupport::fileBytes(outside), "ailleurs");
    }
}

// Pictures whose names are not valid UTF-8, or as long as a name may be (238 to 255 bytes), go
// through a backup, a save under another name (into a new pictures folder, and into one holding
// the same names, which are replaced) and a restore of the backup, each byte for byte: names,
// bytes and the rest of the folder.
TEST(CopyNames, PicturesOfAnyLegalNameAreBackedUpSavedAndRestoredByteForByte) {
    const std::string names[] = {
        "\xff\xfe image \xe9.png",       // not valid UTF-8
        std::string(234, 'm') + ".png",  // 238 bytes
        std::string(251, 'n') + ".png",  // 255 bytes
        "sous/" + std::string(251, 'p') + ".png",
    };
    for (const std::string &name : names) {
        SCOPED_TRACE(testing::Message() << name.size() << " bytes, "
                                        << QByteArray::fromStdString(name).toHex().left(12).constData());
        CopyFixture f;
        writeRaw(f.pictures, name, "contenu " + name);
        const std::map<std::string, std::string> pictures = rawTree(f.pictures);

        const BackupOutcome backup = makeBackupCopy(f.app, kWhen);
        ASSERT_TRUE(backup.ok()) << backup.error.toStdString() << " " << backup.failedItem.toStdString();
        const QString backupPath = QDir::fromNativeSeparators(backup.copyPath);
        EXPECT_EQ(rawTree(picturesFolderPath(backupPath)), pictures);

        const QString target = targetOf(f, Kind::SaveAs), there = picturesFolderPath(target);
        SaveAsOutcome saved = saveDictionaryAs(f.app, target);
        ASSERT_EQ(saved.result, SaveAsOutcome::Result::Saved) << saved.error.toStdString();
        EXPECT_EQ(rawTree(there), pictures);
        writeRaw(there, name, "ancien");
        writeRaw(there, "autre.txt", "autre");
        std::map<std::string, std::string> merged = pictures;
        merged["autre.txt"] = "f autre";
        saved = saveDictionaryAs(f.app, target);
        ASSERT_EQ(saved.result, SaveAsOutcome::Result::Saved) << saved.error.toStdString();
        EXPECT_EQ(rawTree(there), merged);
        EXPECT_EQ(folderItems(f.copies).size(), 4) << "the backup and the copy, no working name";

        writeRaw(f.pictures, name, "changé");
        const RestoreOutcome restored = restoreBackup(f.app, backupPath);
        ASSERT_EQ(restored.result, RestoreOutcome::Result::Restored) << restored.error.toStdString();
        EXPECT_EQ(rawTree(f.pictures), pictures);
        EXPECT_EQ(folderItems(f.dicos),
                  (QStringList{QStringLiteral("Lexique.dico"), QStringLiteral("Lexique_img")}));
        std::error_code ec;  // by their bytes: the temporary folder's own removal goes by text
        for (const QString &folder : {f.dicos, f.copies}) fs::remove_all(platform::fsPath(folder), ec);
    }
}

// A save over an earlier copy, cut short once its pictures were merged in, before its file took
// its name. Untouched, the next opening finishes it. When the user has removed the unknown
// working file, or it is not the one the copy made, or the target was written since, the copy
// does not count as placed: what it had set aside goes back, its own pictures go out of the
// folder again, the earlier copy stays whole, and the opening says what it undid or left.
TEST(CopyCutShort, ACopyCountsAsPlacedOnlyWhenItsFileIsUnderItsName) {
    struct Case {
        const char *name;
        std::function<void(CopyFixture &, const QString &placing, const QString &target)> then;
        bool finished;
        bool placingLeft;  // the working file is there still: left under its own name, and told
    };
    const Case cases[] = {
        {"untouched", [](CopyFixture &, const QString &, const QString &) {}, true, false},
        {"the working file removed",
         [](CopyFixture &, const QString &placing, const QString &) { ASSERT_TRUE(QFile::remove(placing)); },
         false, false},
        {"the working file replaced",
         [](CopyFixture &, const QString &placing, const QString &) { testsupport::writeFile(placing, "x"); },
         false, true},
        {"the target written since",
         [](CopyFixture &f, const QString &, const QString &target) {
             const Connection c = connectDictionary(target, keyText(f.app));
             c.db->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('depuis', 1, 1)"));
         },
         false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CopyFixture f;
        const MergedSave save = saveStoppedOnceMerged(f);
        const QString &target = save.target, &there = save.there, &placing = save.placing;
        const std::map<std::string, std::string> &before = save.before;
        std::map<std::string, std::string> after = rawTree(f.pictures);
        after["avant.png"] = "f avant";
        c.then(f, placing, target);
        const qint64 entries = entryCount(f.app, target);

        const CopyRecovery recovery = recoverUnfinishedCopies(f.copies, keyText(f.app));
        if (c.finished) {
            EXPECT_EQ(entryCount(f.app, target), 2);
            EXPECT_EQ(rawTree(there), after);
            EXPECT_EQ(folderItems(f.copies),
                      (QStringList{QStringLiteral("Copie.dico"), QStringLiteral("Copie_img")}));
            continue;
        }
        EXPECT_EQ(rawTree(there), before) << "what was set aside is back, and nothing of the copy's is left";
        EXPECT_EQ(entryCount(f.app, target), entries);
        EXPECT_EQ(recovery.undone, c.placingLeft ? QStringList{} : QStringList{QStringLiteral("Copie.dico")});
        EXPECT_EQ(recovery.left, c.placingLeft ? QStringList{QFileInfo(placing).fileName()} : QStringList{});
        EXPECT_EQ(folderItems(f.copies).size(), c.placingLeft ? 5 : 2)
            << "left: the file, its record and its pictures' working folder; undone: nothing";
        EXPECT_EQ(recoverUnfinishedCopies(f.copies, keyText(f.app)).undone, QStringList{}) << "told once";
        EXPECT_EQ(rawTree(there), before);
    }
}

// The same save cut short once its pictures were merged in, its working file then removed, so
// that the next opening undoes it; but the user has written a picture the copy brought in since.
// The undo moves back only what is provably the copy's: the user's picture stays where it is,
// and so does what was set aside under its name, which the opening names as left.
TEST(CopyCutShort, AMergeUndoneMovesBackOnlyWhatIsProvablyTheCopys) {
    struct Case {
        const char *name;
        const char *picture;  // the copy's picture the user wrote over
        bool setAside;        // the copy had set aside an earlier picture of that name
    };
    const Case cases[] = {
        {"a picture the copy added", "d.png", false},
        {"a picture the copy replaced", "a.png", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CopyFixture f;
        const MergedSave save = saveStoppedOnceMerged(f);
        const QString &there = save.there;
        std::map<std::string, std::string> expected = save.before;
        ASSERT_TRUE(QFile::remove(save.placing));
        const QString id = save.placing.mid(save.placing.lastIndexOf(QLatin1Char('-')) + 1);
        const QString aside = QStringLiteral("Copie_img.replaced-") + id;
        testsupport::writeFile(QDir(there).filePath(QString::fromUtf8(c.picture)), "le mien depuis");
        expected[c.picture] = "f le mien depuis";

        const CopyRecovery recovery = recoverUnfinishedCopies(f.copies, keyText(f.app));
        EXPECT_EQ(rawTree(there), expected) << "the user's picture stays, the rest is as before the save";
        EXPECT_EQ(recovery.undone, QStringList{QStringLiteral("Copie.dico")});
        if (!c.setAside) {
            EXPECT_EQ(recovery.left, QStringList{});
            EXPECT_EQ(folderItems(f.copies),
                      (QStringList{QStringLiteral("Copie.dico"), QStringLiteral("Copie_img")}));
            continue;
        }
        EXPECT_EQ(recovery.left, (QStringList{QStringLiteral("Copie.dico.record-") + id, aside}));
        EXPECT_EQ(rawTree(QDir(f.copies).filePath(aside)),
                  (std::map<std::string, std::string>{{"a.png", "f l'image de l'utilisateur"}}))
            << "what was set aside stays, and is told";
    }
}

// A leftover ready to be put in place whose bytes are not those its record proves is never
// opened for writing: a journal planted beside it is neither replayed nor moved, and nothing
// of it changes.
TEST(CopyCutShort, ALeftoverIsCheckedBeforeItIsOpenedAndOpenedOnlyToRead) {
    CopyFixture f;
    const QString target = targetOf(f, Kind::SaveAs);
    {
        const StopAt stop(CopyStep::ReadyToPlace);
        EXPECT_THROW(copyNow(f, Kind::SaveAs), Stopped);
    }
    const QString placing =
        QDir(f.copies).filePath(QDir(f.copies).entryList({QStringLiteral("Copie.dico.placing-*")}).value(0));
    ASSERT_TRUE(QFileInfo(placing).isFile());
    // The leftover written since: one entry more, then a journal of another file beside it.
    {
        const Connection c = connectDictionary(placing, keyText(f.app));
        ASSERT_TRUE(c.db);
        c.db->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('depuis', 1, 1)"));
    }
    const QString journal = placing + QStringLiteral("-journal");
    testsupport::writeFile(journal, QByteArray(4096, 'j'));
    const QStringList before = folderItems(f.copies);
    const QByteArray bytes = testsupport::fileBytes(placing);

    const CopyRecovery recovery = recoverUnfinishedCopies(f.copies, keyText(f.app));
    EXPECT_EQ(recovery.left, QStringList{QFileInfo(placing).fileName()});
    EXPECT_EQ(folderItems(f.copies), before);
    EXPECT_EQ(testsupport::fileBytes(placing), bytes);
    EXPECT_EQ(testsupport::fileBytes(journal), QByteArray(4096, 'j'));
    EXPECT_FALSE(QFileInfo::exists(target));
}

// Another instance's backup into the same folder, stopped while it writes its copy (at each step,
// and amid its pictures' copy): a backup made meanwhile here clears what copies cut short left,
// but none of the working items of the copy that is still running; once that instance goes on,
// its copy ends whole.
TEST(CopyCutShort, ABackupStoppedInAnotherProcessKeepsItsWorkingItemsAndEndsWhole) {
    struct Case {
        const char *name;
        CopyStep step;
        bool amidPictures;  // stopped at the first item of the pictures' copy after that step
    };
    const Case cases[] = {
        {"its file copied", CopyStep::FileCopied, false},
        {"amid its pictures", CopyStep::FileCopied, true},
        {"its pictures copied", CopyStep::PicturesCopied, false},
        {"ready to place", CopyStep::ReadyToPlace, false},
        {"its pictures placed", CopyStep::PicturesPlaced, false},
        {"its file placed", CopyStep::FilePlaced, false},
    };
    const QDateTime other = kWhen.addSecs(60);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CopyFixture f;
        for (int i = 0; i < 20; ++i)  // pictures enough that the copy hands control back amid them
            testsupport::writeFile(QDir(f.pictures).filePath(QStringLiteral("plus/%1.png").arg(i)), "p");
        f.app.DB.reset();  // each process opens the dictionary on its own
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (!testsupport::openDictionary(f.app, f.path)) ::_exit(6);
            setCopyStepHook([&c](CopyStep reached) {
                if (reached != c.step) return;
                if (!c.amidPictures) {
                    ::raise(SIGSTOP);
                    return;
                }
                QTimer::singleShot(0, [] { ::raise(SIGSTOP); });
            });
            const BackupOutcome out = makeBackupCopy(f.app, other);
            ::_exit(out.ok() ? 0 : 7);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
        ASSERT_TRUE(WIFSTOPPED(status)) << "child ended with " << status;
        const std::map<std::string, std::string> during = rawTree(f.copies);
        ASSERT_FALSE(during.empty());

        ASSERT_TRUE(testsupport::openDictionary(f.app, f.path));
        const BackupOutcome mine = makeBackupCopy(f.app, kWhen);
        EXPECT_TRUE(mine.ok());
        std::map<std::string, std::string> after = rawTree(f.copies);
        const std::string own = backupCopyPrefix(kWhen, f.path).toStdString();
        // Its own copy and the record of the folder's copies, which notes it, are the parent's.
        std::erase_if(after, [&](const auto &item) {
            return item.first.rfind(own, 0) == 0 || item.first.rfind(".verbaro-copies-", 0) == 0;
        });
        EXPECT_EQ(after, during) << "the running copy's items are all as it left them";

        ::kill(pid, SIGCONT);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child ended with " << status;
        const QString copy =
            QDir(f.copies).filePath(backupCopyPrefix(other, f.path) + QStringLiteral("Lexique.dico"));
        EXPECT_EQ(entryCount(f.app, copy), 1);
        QStringList held = treeFiles(picturesFolderPath(copy)), all = treeFiles(f.pictures);
        held.sort();
        all.sort();
        EXPECT_EQ(held, all);
        EXPECT_EQ(folderItems(f.copies).size(), 4) << "two copies with their pictures, nothing else";
    }
}
