// The small records the dictionary code leaves beside files and in the program's folder, in the
// bytes that earlier runs wrote, each followed by the MAC of all before it under the user's
// secret, bound to the record's name: the program writes them so, and reads such a record left on
// the disk for what it says (a restore's marker, a copy's record, the folder's record of copies,
// the remembered structure verdicts, the record of installed dictionaries); the same bytes
// without their MAC prove nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "dictionary/copies/copy_records.h"
#include "dictionary/copies/delivered_dictionary.h"
#include "dictionary/copies/pair_copy.h"
#include "dictionary/copies/restore_plan.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/structure_proof.h"
#include "platform/file_operations.h"
#include "platform/own_journal.h"
#include "platform/writing_records.h"
#include "platform/record_secret.h"
#include "platform/sha256.h"
#include "platform/special_folders.h"
#include "support/config_folder_at.h"
#include "support/dictionary_fixture.h"

using namespace dico;
using testsupport::fileBytes;
using testsupport::writeFile;

namespace {

class RecordsOnDisk : public testsupport::DictionaryTest {};

const platform::FileIdentity kFile{true, 15, 1767225600123456789, 2049, 131, 1767225601987654321};
const platform::FileIdentity kOtherFile{true, 4096, 1767225600000000000, 2049, 132, 1767225600000000001};
const QByteArray kSum = "3a1b5e07dd0bdd0a5a2a7f0b26e1f4c66b1ae5d1c5b3a6d3f0c2e4b8a9d7c6e5";

// `text` as the program signs it for the record file `path`.
QByteArray signedFor(const QString &path, const QByteArray &text) {
    return text + "mac=" + platform::recordMac(QFileInfo(path).fileName(), text) + '\n';
}

}  // namespace

// A restore's marker in both its phases: "verbaro restore marker 2", the working names, then
// what the restore replaces, or (replacing) the copies' proof.
TEST_F(RecordsOnDisk, ARestoreMarkerKeepsItsBytes) {
    const QString dico = dir.file(QStringLiteral("Lexique.dico"));
    RestorePlan copying;
    copying.dicoPath = dico;
    copying.file = dir.file(QStringLiteral("Lexique.dico.restore-0123456789ab"));
    copying.oldPictures = dir.file(QStringLiteral("Lexique_img.old-0123456789ab"));
    copying.proof.replacesFile = kFile;
    RestorePlan replacing = copying;
    replacing.phase = RestorePlan::Phase::Replacing;
    replacing.pictures = dir.file(QStringLiteral("Lexique_img.restore-0123456789ab"));
    replacing.proof.file = {15, kSum};
    replacing.proof.pictures = PicturesProof{{"a b.png", PictureProof::Kind::File, 3, kSum},
                                             {"sons", PictureProof::Kind::Folder, 0, {}}};
    replacing.proof.replacesPictures = kOtherFile;
    const struct {
        const char *phase;
        const RestorePlan &plan;
        QByteArray bytes;
    } cases[] = {
        {"copying", copying,
         "verbaro restore marker 2\n"
         "phase=copying\n"
         "file=Lexique.dico.restore-0123456789ab\n"
         "pictures=\n"
         "old=Lexique_img.old-0123456789ab\n"
         "replaces=15 1767225600123456789 2049 131 1767225601987654321\n"
         "replaces-pictures=absent\n"},
        {"replacing", replacing,
         "verbaro restore marker 2\n"
         "phase=replacing\n"
         "file=Lexique.dico.restore-0123456789ab\n"
         "pictures=Lexique_img.restore-0123456789ab\n"
         "old=Lexique_img.old-0123456789ab\n"
         "proof-file=15 3a1b5e07dd0bdd0a5a2a7f0b26e1f4c66b1ae5d1c5b3a6d3f0c2e4b8a9d7c6e5\n"
         "proof-pictures=2\n"
         "proof-picture=f 3 3a1b5e07dd0bdd0a5a2a7f0b26e1f4c66b1ae5d1c5b3a6d3f0c2e4b8a9d7c6e5 a%20b.png\n"
         "proof-picture=d 0 - sons\n"
         "proof-replaces=15 1767225600123456789 2049 131 1767225601987654321\n"
         "proof-replaces-pictures=4096 1767225600000000000 2049 132 1767225600000000001\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.phase);
        const QString marker = restoreMarkerPath(dico);
        ASSERT_TRUE(writeRestoreMarker(c.plan));
        EXPECT_EQ(fileBytes(marker), signedFor(marker, c.bytes));
        QFile::remove(marker);
        writeFile(marker, c.bytes);
        EXPECT_FALSE(readRestoreMarker(dico)) << "without its MAC";
        QFile::remove(marker);
        writeFile(marker, signedFor(marker, c.bytes));
        const std::optional<RestorePlan> read = readRestoreMarker(dico);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->phase, c.plan.phase);
        EXPECT_EQ(read->file, c.plan.file);
        EXPECT_EQ(read->pictures, c.plan.pictures);
        EXPECT_EQ(read->oldPictures, c.plan.oldPictures);
        EXPECT_EQ(read->proof, c.plan.proof);
        // Written before identities held the change time: proves nothing.
        QFile::remove(restoreMarkerPath(dico));
        writeFile(marker, signedFor(marker, QByteArray(c.bytes).replace(" 1767225601987654321", "")));
        EXPECT_FALSE(readRestoreMarker(dico));
        QFile::remove(restoreMarkerPath(dico));
    }
}

// With no usable secret (the secret's file there, but readable by others or by its group, or
// another user's), no record proves anything, whoever wrote it: not a restore's marker or the
// record that a file is open for writing as the program writes them then (without their MAC),
// nor the same records signed by hand with the MAC of the secret's bytes, which others could
// read. The marker is no restore's, and the hot journal beside the file waits for the user.
TEST_F(RecordsOnDisk, WithoutAUsableSecretNoRecordProvesAnything) {
    const bool root = ::geteuid() == 0;
    const struct {
        const char *what;
        unsigned mode;
        bool anotherUsers;
    } cases[] = {
        {"readable by others", 0644, false},
        {"readable by its group", 0640, false},
        {"another user's", 0600, true},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.anotherUsers && !root) continue;  // only root can give a file away
        const testsupport::ConfigFolderAt home(dir.file(QStringLiteral("config%1").arg(n)));
        const QString folder = dir.file(QStringLiteral("dicos%1").arg(n++));
        QDir().mkpath(folder);
        const QString secretPath = platform::recordSecretPath();
        QDir().mkpath(QFileInfo(secretPath).absolutePath());
        const QByteArray secret(32, 'k');
        writeFile(secretPath, secret);
        ASSERT_TRUE(platform::setPermissions(secretPath, c.mode));
        if (c.anotherUsers) {
            ASSERT_EQ(::chown(QFile::encodeName(secretPath).constData(), 65534, 65534), 0);
        }
        ASSERT_TRUE(platform::recordSecret().isEmpty());
        // `path`'s bytes signed by hand with the secret's bytes, as the program signs a record.
        const auto signByHand = [&](const QString &path) {
            const QByteArray text = fileBytes(path);
            ASSERT_FALSE(text.contains("\nmac=")) << "written without its MAC";
            ASSERT_TRUE(QFile::remove(path));
            writeFile(path, text + "mac=" +
                                platform::hmacSha256Hex(secret, QFile::encodeName(QFileInfo(path).fileName()) +
                                                                    '\n' + text) +
                                '\n');
        };

        const QString dico = QDir(folder).filePath(QStringLiteral("Lexique.dico"));
        RestorePlan plan;
        plan.dicoPath = dico;
        plan.file = QDir(folder).filePath(QStringLiteral("Lexique.dico.restore-0123456789ab"));
        plan.oldPictures = QDir(folder).filePath(QStringLiteral("Lexique_img.old-0123456789ab"));
        plan.proof.replacesFile = kFile;
        ASSERT_TRUE(writeRestoreMarker(plan));
        EXPECT_FALSE(readRestoreMarker(dico)) << "as the program writes it";
        signByHand(restoreMarkerPath(dico));
        EXPECT_FALSE(readRestoreMarker(dico)) << "signed by hand";

        const QString file = QDir(folder).filePath(QStringLiteral("Autre.dico"));
        writeFile(file, QByteArray(4096, 'd'));
        const QString journal = file + QStringLiteral("-journal");
        const platform::OpenForWriting open(file);
        ASSERT_TRUE(open.written());
        writeFile(journal, QByteArray(512, '\x01'));  // a header written: hot
        EXPECT_EQ(platform::setAsideForeignJournals(file).leftInPlace, QDir::toNativeSeparators(journal))
            << "as the program writes it";
        const QString records =
            QDir(platform::programConfigFolder()).filePath(QStringLiteral("open-for-writing"));
        const QStringList written = QDir(records).entryList(QDir::Files);
        ASSERT_EQ(written.size(), 1);
        signByHand(QDir(records).filePath(written[0]));
        EXPECT_EQ(platform::setAsideForeignJournals(file).leftInPlace, QDir::toNativeSeparators(journal))
            << "signed by hand";
    }
}

// A copy's record ("verbaro copy record") left beside a copy cut short once both parts were
// whole: the recovery reads it and puts the copy in place.
TEST_F(RecordsOnDisk, ACopysRecordKeepsItsBytes) {
    const QString folder = dir.file(QStringLiteral("copies"));
    QDir().mkpath(folder);
    QDir().mkpath(dir.file(QStringLiteral("source")));
    const QString made = testsupport::makeDictionary(dir.file(QStringLiteral("source")),
                                                     QStringLiteral("Lexique.dico"), {{"mot", "", "", ""}});
    const QString target = QDir(folder).filePath(QStringLiteral("Lexique.dico"));
    const QString placing = target + QStringLiteral(".placing-0123456789ab");
    ASSERT_TRUE(QFile::copy(made, placing));
    const QByteArray bytes = fileBytes(placing);
    const QString record = target + QStringLiteral(".record-0123456789ab");
    const QByteArray text =
        "verbaro copy record\n"
        "copy=0123456789ab\n"
        "state=ready\n"
        "proof-file=" +
        QByteArray::number(bytes.size()) + ' ' + platform::fileChecksum(placing) +
        "\n"
        "proof-pictures=none\n"
        "proof-replaces=absent\n"
        "proof-replaces-pictures=absent\n";
    writeFile(record, text);  // without its MAC: nothing is put in place
    EXPECT_EQ(recoverUnfinishedCopies(folder, keyText(app)).left, QStringList{QFileInfo(placing).fileName()});
    EXPECT_FALSE(QFileInfo::exists(target));
    ASSERT_TRUE(QFile::remove(record));
    writeFile(record, signedFor(record, text));
    const CopyRecovery recovery = recoverUnfinishedCopies(folder, keyText(app));
    EXPECT_EQ(recovery.handled, QStringList{QStringLiteral("Lexique.dico")});
    EXPECT_TRUE(recovery.left.isEmpty()) << recovery.left.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(fileBytes(target), bytes);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{QStringLiteral("Lexique.dico")});
}

// The folder's record of copies ("verbaro backup copies 3"): each copy's verdict, checksum,
// identity and percent-encoded name, the dictionary file last found damaged, each pictures folder
// being deleted with the items it held, and last the MAC of all before it under the user's
// secret, bound to the record's name. A record of the earlier form is read for its copies.
TEST_F(RecordsOnDisk, TheRecordOfCopiesKeepsItsBytes) {
    const QString backups = dir.file(QStringLiteral("backups"));
    const QString dico = dir.file(QStringLiteral("one/Lexique.dico"));
    writeFile(dico, "dictionary");
    writeFile(QDir(backups).filePath(QStringLiteral("copie été.dico")), "a copy");
    writeFile(QDir(backups).filePath(QStringLiteral("copy.dico")), "another copy");
    const platform::FileIdentity first =
        platform::fileIdentity(QDir(backups).filePath(QStringLiteral("copie été.dico")));
    const platform::FileIdentity second =
        platform::fileIdentity(QDir(backups).filePath(QStringLiteral("copy.dico")));
    const QByteArray copies = "copy=damaged - " + first.text().toUtf8() +
                              " copie%20%C3%A9t%C3%A9.dico\n"
                              "copy=whole " +
                              kSum + ' ' + second.text().toUtf8() +
                              " copy.dico\n"
                              "damaged-dictionary=" +
                              kFile.text().toUtf8() + " copie%20%C3%A9t%C3%A9.dico\n";
    QByteArray today = "verbaro backup copies 3\n" + copies + "deleting-pictures=gone%20%C3%A9.dico " +
                       kOtherFile.text().toUtf8() + "\ndeleting-item=gone%20%C3%A9.dico f a%20b.png " +
                       kFile.text().toUtf8() + "\ndeleting-item=gone%20%C3%A9.dico d sons " +
                       kOtherFile.text().toUtf8() + '\n';
    today += "mac=" + platform::recordMac(copyRecordsName(dico), today) + '\n';
    const PicturesDeletion deletion{kOtherFile, {{"a b.png", false, kFile}, {"sons", true, kOtherFile}}};
    {
        CopyRecords written(backups, dico);
        written.note(QStringLiteral("copy.dico"), CopyVerdict::Whole, kSum);
        written.note(QStringLiteral("copie été.dico"), CopyVerdict::Damaged);
        written.noteDamagedDictionary(kFile, QStringLiteral("copie été.dico"));
        written.noteDeletingPictures(QStringLiteral("gone é.dico"), deletion);
        ASSERT_TRUE(written.save());
        EXPECT_EQ(fileBytes(written.path()), today);
        ASSERT_TRUE(QFile::remove(written.path()));
        writeFile(written.path(), today);
    }
    {
        const QString path = QDir(backups).filePath(copyRecordsName(dico));
        const QByteArray signedBytes = fileBytes(path);
        ASSERT_TRUE(QFile::remove(path));
        writeFile(path, signedBytes.left(signedBytes.indexOf("mac=")));
        const CopyRecords unsignedRecord(backups, dico);
        EXPECT_FALSE(unsignedRecord.verdictOf(QStringLiteral("copy.dico"))) << "without its MAC";
        ASSERT_TRUE(QFile::remove(path));
        writeFile(path, signedBytes);
    }
    const CopyRecords read(backups, dico);
    EXPECT_EQ(read.verdictOf(QStringLiteral("copy.dico")), CopyVerdict::Whole);
    EXPECT_EQ(read.checksumOf(QStringLiteral("copy.dico")), kSum);
    EXPECT_EQ(read.verdictOf(QStringLiteral("copie été.dico")), CopyVerdict::Damaged);
    EXPECT_EQ(read.damagedCopyOf(kFile), QStringLiteral("copie été.dico"));
    EXPECT_EQ(read.picturesBeingDeleted(),
              (QMap<QString, PicturesDeletion>{{QStringLiteral("gone é.dico"), deletion}}));

    // The earlier form: its copies read, its pictures deletion (which lists nothing) dropped.
    QFile::remove(read.path());
    const QByteArray secondForm = "verbaro backup copies 2\n" + copies +
                                  "deleting-pictures=gone%20%C3%A9.dico " + kOtherFile.text().toUtf8() + '\n';
    writeFile(read.path(),
              secondForm + "mac=" + platform::recordMac(copyRecordsName(dico), secondForm) + '\n');
    const CopyRecords fromSecondForm(backups, dico);
    EXPECT_EQ(fromSecondForm.verdictOf(QStringLiteral("copy.dico")), CopyVerdict::Whole);
    EXPECT_EQ(fromSecondForm.damagedCopyOf(kFile), QStringLiteral("copie été.dico"));
    EXPECT_TRUE(fromSecondForm.picturesBeingDeleted().isEmpty());

    // Lines of identities without their change time (an earlier version's) prove nothing.
    const auto withoutChangeTime = [](const platform::FileIdentity &id) {
        return QByteArray::number(id.size) + ' ' + QByteArray::number(id.modifiedNs) + ' ' +
               QByteArray::number(id.device) + ' ' + QByteArray::number(id.inode);
    };
    QFile::remove(read.path());
    writeFile(read.path(),
              "verbaro backup copies 1\n"
              "copy=whole " +
                  kSum + ' ' + withoutChangeTime(second) +
                  " copy.dico\n"
                  "damaged-dictionary=" +
                  withoutChangeTime(kFile) + " copie%20%C3%A9t%C3%A9.dico\n");
    const CopyRecords earlier(backups, dico);
    EXPECT_FALSE(earlier.verdictOf(QStringLiteral("copy.dico")));
    EXPECT_TRUE(earlier.damagedCopyOf(kFile).isEmpty());
}

// The remembered structure verdicts ("verbaro-structure-verdicts"): one line for each file, by
// its identity, oldest first, then the MAC.
TEST_F(RecordsOnDisk, TheStructureVerdictsKeepTheirBytes) {
    const QString path = structureVerdictsPath();
    QFile::remove(path);
    ASSERT_TRUE(rememberVerdict(kFile, StructureVerdict::Whole));
    ASSERT_TRUE(rememberVerdict(kOtherFile, StructureVerdict::Damaged));
    const QByteArray today =
        "verbaro-structure-verdicts\n"
        "whole=15 1767225600123456789 2049 131 1767225601987654321\n"
        "damaged=4096 1767225600000000000 2049 132 1767225600000000001\n";
    EXPECT_EQ(fileBytes(path), signedFor(path, today));
    ASSERT_TRUE(QFile::remove(path));
    writeFile(path, today);
    EXPECT_EQ(rememberedVerdict(kFile), StructureVerdict::Unknown) << "without its MAC";
    ASSERT_TRUE(QFile::remove(path));
    writeFile(path, signedFor(path, today));
    EXPECT_EQ(rememberedVerdict(kFile), StructureVerdict::Whole);
    EXPECT_EQ(rememberedVerdict(kOtherFile), StructureVerdict::Damaged);
    EXPECT_EQ(rememberedVerdict({true, 1, 2, 3, 4, 5}), StructureVerdict::Unknown);
    // Written before identities held the change time: no file's verdict.
    ASSERT_TRUE(QFile::remove(path));
    writeFile(path, signedFor(path, "verbaro-structure-verdicts\nwhole=15 1767225600123456789 2049 131\n"));
    EXPECT_EQ(rememberedVerdict(kFile), StructureVerdict::Unknown);
    EXPECT_EQ(rememberedVerdict({true, 15, 1767225600123456789, 2049, 131, 0}), StructureVerdict::Unknown);
}

// The record of installed dictionaries ("verbaro delivered dictionaries"): one line each, the
// program folder, the name and the installed path, percent-encoded, between spaces. A dictionary
// it names, still installed, is not installed again.
TEST_F(RecordsOnDisk, TheRecordOfInstalledDictionariesKeepsItsBytes) {
    DeliveredPlaces places;
    places.programFolder = dir.file(QStringLiteral("program"));
    places.dicosPath = dir.file(QStringLiteral("dicos"));
    places.recordFile = dir.file(QStringLiteral("config/delivered.cfg"));
    QDir().mkpath(places.dicosPath);
    const auto deliver = [&] {
        writeFile(QDir(places.programFolder).filePath(QString::fromLatin1(kBundleMarker)), "Lexique.dico\n");
        writeFile(QDir(places.programFolder).filePath(QStringLiteral("Lexique.dico")), "delivered");
    };
    deliver();
    const DeliveredInstall done = installDeliveredDictionary(places);
    ASSERT_EQ(done.outcome, DeliveredInstall::Outcome::Installed);
    const QByteArray today =
        "verbaro delivered dictionaries\ninstalled=" + places.programFolder.toUtf8().toPercentEncoding() +
        " Lexique.dico " + done.installedPath.toUtf8().toPercentEncoding() + '\n';
    EXPECT_EQ(fileBytes(places.recordFile), signedFor(places.recordFile, today));
    ASSERT_TRUE(QFile::remove(places.recordFile));
    writeFile(places.recordFile, signedFor(places.recordFile, today));
    deliver();
    EXPECT_EQ(installDeliveredDictionary(places).outcome, DeliveredInstall::Outcome::AlreadyInstalled);
    // Without its MAC the record proves nothing: the dictionary is installed (under a free name).
    ASSERT_TRUE(QFile::remove(places.recordFile));
    writeFile(places.recordFile, today);
    EXPECT_EQ(installDeliveredDictionary(places).outcome, DeliveredInstall::Outcome::Installed);
}
