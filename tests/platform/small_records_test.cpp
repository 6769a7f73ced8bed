// The small records the program leaves beside files: written whole, read only from a regular
// file, and each kind in the bytes that earlier runs wrote.
#include "platform/small_records.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstring>
#include <future>

#include "platform/own_journal.h"
#include "platform/writing_records.h"
#include "platform/record_secret.h"
#include "platform/special_folders.h"
#include "support/test_support.h"

using namespace platform;

namespace {

const QString kKind = QStringLiteral("verbaro test record 1");

// `text` as the program signs it for the record file `path`.
QByteArray signedFor(const QString &path, const QByteArray &text) {
    return text + "mac=" + recordMac(QFileInfo(path).fileName(), text) + '\n';
}

}  // namespace

// A record's name that holds a FIFO, a socket, a link or a folder is never opened: the reader
// says what is there and returns at once, even with a writer holding the FIFO open.
TEST(SmallRecords, ARecordNameThatIsNoFileIsNeverOpened) {
    testsupport::TempFolder dir;
    const QString fifo = QDir(dir.path()).filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "verbaro", 7), 7);
    const QString socketPath = QDir(dir.path()).filePath(QStringLiteral("socket"));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    const QString file = QDir(dir.path()).filePath(QStringLiteral("file"));
    ASSERT_TRUE(writeWorkingRecord(file, {kKind, {}}).ok);
    const QString link = QDir(dir.path()).filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(file, link));
    for (const QString &path : {fifo, socketPath, link, dir.path(), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        // Run aside so that a reader held by the FIFO fails the test instead of holding it.
        auto reading = std::async(std::launch::async, [&] { return readWorkingRecord(path, kKind).status; });
        if (reading.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            ::close(writer);  // lets a held reader go
            ADD_FAILURE() << "the reader opened it";
            reading.wait();
            continue;
        }
        EXPECT_EQ(reading.get(), RecordRead::Status::NotPlain);
        EXPECT_TRUE(platform::fileChecksum(path).isEmpty());
    }
    char left[8] = {};
    EXPECT_EQ(::read(writer, left, sizeof left), 7) << "nothing was read out of the FIFO";
    ::close(writer);
    ::close(sock);
    EXPECT_EQ(readWorkingRecord(file, kKind).status, RecordRead::Status::Read);
}

// The record that this program has a file open for writing, in the bytes every run has written
// ("path=", the file's canonical path, "identity=", its device and inode, "run=", the run that
// wrote it and ends the record's name, then the MAC bound to the record's name), in the
// configuration folder alone (named by the hash of the identity, mode 0600 in a folder of mode
// 0700), none beside the file: such a record left by an earlier run proves the hot journal
// beside the file the program's own, which is then left to the engine to roll back; without one,
// with one that lacks its MAC, or with the same record beside the file (as earlier builds wrote
// it there, named by the hash of the file's name), the journal stays where it lies for the user
// to choose.
TEST(SmallRecords, TheOpenForWritingRecordKeepsItsBytes) {
    testsupport::TempFolder dir;
    const QString file = dir.file(QStringLiteral("Lexique.dico"));
    testsupport::writeFile(file, testsupport::patternedBytes(4096));
    const QString canonical = QFileInfo(file).canonicalFilePath();
    const FileIdentity id = fileIdentity(canonical);
    const QByteArray idText = QByteArray::number(id.device) + ' ' + QByteArray::number(id.inode);
    const auto today = [&](const QString &run) {
        return "verbaro writing record\npath=" + canonical.toUtf8() + "\nidentity=" + idText +
               "\nrun=" + run.toUtf8() + "\n";
    };
    const auto hash = [](const QByteArray &text, int digits) {
        return QString::fromLatin1(
            QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(digits));
    };
    const struct {
        QString folder, prefix;
        bool proves;  // a record there proves the journal
    } places[] = {
        {QDir(programConfigFolder()).filePath(QStringLiteral("open-for-writing")),
         hash(idText, 32) + QLatin1Char('-'), true},
        {QFileInfo(canonical).absolutePath(),
         QStringLiteral(".verbaro-writing-") + hash("Lexique.dico", 16) + QLatin1Char('-'), false},
    };
    const auto recordsIn = [](const auto &place) {
        return QDir(place.folder).entryList({place.prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    };
    {
        const OpenForWriting open(file);
        ASSERT_TRUE(open.written());
        const QStringList records = recordsIn(places[0]);
        ASSERT_EQ(records.size(), 1);
        const QString record = QDir(places[0].folder).filePath(records[0]);
        EXPECT_EQ(testsupport::fileBytes(record),
                  signedFor(record, today(records[0].mid(places[0].prefix.size()))));
        EXPECT_EQ(permissionsOf(record), 0600u);
        EXPECT_EQ(permissionsOf(places[0].folder), 0700u);
        EXPECT_TRUE(recordsIn(places[1]).isEmpty()) << "nothing beside the file";
    }
    const QString journal = file + QStringLiteral("-journal");
    for (const auto &place : places) {
        SCOPED_TRACE(place.folder.toStdString());
        testsupport::writeFile(journal, QByteArray(512, '\x01'));  // a header written: hot
        const QString earlier = QDir(place.folder).filePath(place.prefix + QStringLiteral("999999-1"));
        testsupport::writeFile(earlier, signedFor(earlier, today(QStringLiteral("999999-1"))));
        const OpeningJournals signedOne = setAsideForeignJournals(file);
        EXPECT_TRUE(signedOne.setAside.empty());
        EXPECT_EQ(signedOne.leftInPlace.isEmpty(), place.proves);
        EXPECT_TRUE(QFileInfo::exists(journal));
        ASSERT_TRUE(QFile::remove(earlier));
        testsupport::writeFile(earlier, today(QStringLiteral("999999-1")));  // by hand: no MAC
        const OpeningJournals unproven = setAsideForeignJournals(file);
        EXPECT_TRUE(unproven.setAside.empty());
        EXPECT_EQ(unproven.leftInPlace, QDir::toNativeSeparators(journal));
        EXPECT_TRUE(QFileInfo::exists(journal));
        ASSERT_TRUE(QFile::remove(earlier));
        ASSERT_TRUE(QFile::remove(journal));
    }
}

// A link planted under a record's name (to a file of the user's outside every folder of the
// program): the record written takes the name, the link goes, and the file it led to stays
// byte for byte, with its times.
TEST(SmallRecords, ARecordIsNeverWrittenThroughALinkUnderItsName) {
    testsupport::TempFolder dir;
    const QString theirs = dir.file(QStringLiteral("ailleurs/lettre.txt"));
    testsupport::writeFile(theirs, "Chère amie,\n");
    const FileIdentity before = fileIdentity(theirs);
    const struct {
        const char *what;
        std::function<WholeWrite(const QString &)> write;
    } writers[] = {
        {"bytes", [](const QString &path) { return writeRecordFile(path, "verbaro\n"); }},
        {"a working record",
         [](const QString &path) {
             return writeWorkingRecord(path, {kKind, {{"copy", "whole"}}});
         }},
    };
    for (const auto &w : writers) {
        SCOPED_TRACE(w.what);
        const QString record = dir.file(QStringLiteral(".verbaro-copies-0123456789abcdef"));
        QFile::remove(record);
        ASSERT_TRUE(QFile::link(theirs, record));
        ASSERT_TRUE(w.write(record).ok);
        EXPECT_FALSE(QFileInfo(record).isSymLink());
        EXPECT_TRUE(isPlainFile(record));
        EXPECT_EQ(testsupport::fileBytes(theirs), QByteArray("Chère amie,\n"));
        EXPECT_EQ(fileIdentity(theirs), before);
    }
    EXPECT_EQ(readWorkingRecord(dir.file(QStringLiteral(".verbaro-copies-0123456789abcdef")), kKind).status,
              RecordRead::Status::Read);
}

// A record is read only up to its kind's bound: one byte more and it is no record, however well
// formed (a working record's 64 MiB, or the bound a kind's reader gives).
TEST(SmallRecords, ARecordLargerThanItsKindsBoundIsNotRead) {
    testsupport::TempFolder dir;
    const QString path = dir.file(QStringLiteral("record"));
    const QByteArray head = (kKind + QStringLiteral("\nkey=")).toUtf8();
    const auto record = [&](qint64 size) {
        QByteArray bytes = head + QByteArray(size - head.size() - 1, 'v') + '\n';
        return bytes;
    };
    // A working record of `size` bytes with its MAC line (69 bytes) last.
    constexpr qint64 kMacLine = 4 + 64 + 1;
    const auto signedRecord = [&](const QString &p, qint64 size) {
        return signedFor(p, record(size - kMacLine));
    };
    constexpr qint64 kWorkingBound = 64 * 1024 * 1024;
    const struct {
        const char *what;
        qint64 bound;
        std::function<bool(const QString &)> read;  // the record was read
        std::function<QByteArray(qint64)> bytes;
    } kinds[] = {
        {"a working record", kWorkingBound,
         [](const QString &p) { return readWorkingRecord(p, kKind).status == RecordRead::Status::Read; },
         [&](qint64 size) { return signedRecord(path, size); }},
        {"the bound given", 300,
         [](const QString &p) { return readRecordFile(p, 300).status == PlainRead::Status::Read; }, record},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.what);
        for (const qint64 size : {k.bound, k.bound + 1}) {
            SCOPED_TRACE(size);
            QFile::remove(path);
            const QByteArray bytes = k.bytes(size);
            ASSERT_EQ(bytes.size(), size);
            testsupport::writeFile(path, bytes);
            EXPECT_EQ(k.read(path), size <= k.bound);
        }
    }
    QFile::remove(path);
    testsupport::writeFile(path, record(301));
    EXPECT_EQ(readRecordFile(path, 300).status, PlainRead::Status::TooLarge);
}

// A working record proves what it says only with its MAC last, under this user's secret, bound to
// the record's name: the same record changed, moved under another name, without its MAC, with a
// second MAC line, or its MAC of another text, reads as unproven (taken as no record); the
// record read holds no MAC field, and no record holding one is written.
TEST(SmallRecords, OnlyARecordThisProgramSignedIsRead) {
    testsupport::TempFolder dir;
    const QString path = dir.file(QStringLiteral("Lexique.dico.restoring"));
    const WorkingRecord record{kKind, {{"phase", "replacing"}, {"item", "f a.png"}}};
    ASSERT_TRUE(writeWorkingRecord(path, record).ok);
    const QByteArray mine = testsupport::fileBytes(path);
    const QByteArray text = recordBytes(record);
    ASSERT_EQ(mine, signedFor(path, text));
    const RecordRead read = readWorkingRecord(path, kKind);
    ASSERT_EQ(read.status, RecordRead::Status::Read);
    EXPECT_EQ(read.record.fields, record.fields);
    const QByteArray mac = recordMac(QFileInfo(path).fileName(), text);
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"without its MAC", text},
        {"a value changed", QByteArray(mine).replace("a.png", "b.png")},
        {"a line added before the MAC", text + "item=f b.png\n" + "mac=" + mac + '\n'},
        {"signed for another name", signedFor(dir.file(QStringLiteral("Autre.dico.restoring")), text)},
        {"its MAC twice", mine + "mac=" + mac + '\n'},
        {"a MAC field inside", signedFor(path, text + "mac=" + mac + '\n')},
        {"the MAC cut short", mine.left(mine.size() - 2) + '\n'},
        {"an empty MAC", text + "mac=\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        testsupport::writeFile(path, c.bytes);
        EXPECT_EQ(readWorkingRecord(path, kKind).status, RecordRead::Status::Unproven);
    }
    QFile::remove(path);
    WorkingRecord withMac = record;
    withMac.add(QStringLiteral("mac"), QString::fromLatin1(mac));
    EXPECT_FALSE(writeWorkingRecord(path, withMac).ok);
    EXPECT_FALSE(QFileInfo::exists(path));
}
