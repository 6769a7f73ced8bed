/*
 * Checks that names given to half-made files are told apart from other names, and that recovery
 * after an interrupted copy leaves the user's files alone. The first test sends a table of names
 * through the parser, then asks the two name predicates about the same names and compares their
 * answers with the parsed parts. The second fills a folder with a true leftover, look-alike files
 * and a FIFO, runs the recovery on another thread and checks what remains.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <chrono>
#include <future>

#include "dictionary/copies/file_copy.h"
#include "dictionary/copies/pair_copy.h"
#include "support/killed_writer.h"
#include "support/test_support.h"

using namespace dico;

// Every test of a working name goes through one parser: its parts, or nothing for a name that
// workingName never gives. The other tests agree with it.
TEST(WorkingNames, OneParserTellsEveryWorkingName) {
    const QString id = QStringLiteral("0123456789ab");
    // A name splits at its last dot into a base and a tag, and ends with a hyphen and twelve
    // lowercase hexadecimal digits. So a working name can itself be a base, as in the copying row,
    // and Lexique.dico-0123456789ab reads as base Lexique with tag dico.
    const struct {
        const char *name;
        const char *base, *tag;  // nullptr: no working name
    } cases[] = {
        {"Lexique.dico.restore-0123456789ab", "Lexique.dico", "restore"},
        {"Lexique_img.old-0123456789ab", "Lexique_img", "old"},
        {"Éléments.DICO.placing-0123456789ab", "Éléments.DICO", "placing"},
        {"a.b.dico.copying-0123456789ab.copy-0123456789ab", "a.b.dico.copying-0123456789ab", "copy"},
        {"Lexique.dico.restore-0123456789AB", nullptr, nullptr},
        {"Lexique.dico.restore-0123456789a", nullptr, nullptr},
        {"Lexique.dico.restore-0123456789abc", nullptr, nullptr},
        {"Lexique.dico.restore-0123456789ag", nullptr, nullptr},
        {"Lexique.dico.Restore-0123456789ab", nullptr, nullptr},
        {"Lexique.dico.re-store-0123456789ab", nullptr, nullptr},
        {"Lexique.dico.-0123456789ab", nullptr, nullptr},
        {"Lexique.dico-0123456789ab", "Lexique", "dico"},
        {".restore-0123456789ab", nullptr, nullptr},
        {"Lexique.dico.restore_0123456789ab", nullptr, nullptr},
        {"Lexique.dico.restore-0123456789ab.bak", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        const std::optional<platform::WorkingNameParts> parts = platform::parseWorkingName(name);
        ASSERT_EQ(parts.has_value(), c.base != nullptr);
        if (!parts) {
            EXPECT_FALSE(isDictionaryWorkingName(name, QStringLiteral("restore")));
            EXPECT_FALSE(isWorkingNameOf(name, QStringLiteral("Lexique.dico"), QStringLiteral("restore")));
            continue;
        }
        EXPECT_EQ(parts->base, QString::fromUtf8(c.base));
        EXPECT_EQ(parts->tag, QString::fromUtf8(c.tag));
        EXPECT_EQ(parts->suffix, id);
        EXPECT_EQ(parts->base + QLatin1Char('.') + parts->tag + QLatin1Char('-') + parts->suffix, name);
        EXPECT_TRUE(isWorkingNameOf(name, parts->base, parts->tag));
        // One more letter in the base has to fail: the base is compared whole.
        EXPECT_FALSE(isWorkingNameOf(name, parts->base + QLatin1Char('x'), parts->tag));
        // The tag is right here, so the answer rests on whether the base is a dictionary's name.
        EXPECT_EQ(isDictionaryWorkingName(name, parts->tag), isDictionaryName(parts->base));
    }
    // What workingName gives, parsed back.
    const QString made = workingName(QStringLiteral("Lexique.dico"), QStringLiteral("record"));
    const std::optional<platform::WorkingNameParts> back = platform::parseWorkingName(made);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->base, QStringLiteral("Lexique.dico"));
    EXPECT_EQ(back->tag, QStringLiteral("record"));
}

// The copies' recovery takes up the whole-file writer's temporary files of its records, those
// that a writer killed while it wrote left under its own names, and no file of the user's of that
// form, whatever its bytes; a working name that holds a FIFO is named as left, never opened.
TEST(WorkingNames, TheCopiesRecoveryTakesUpItsRecordsTemporariesAndOpensNoFifo) {
    testsupport::TempFolder dir;
    const QString record = QDir(dir.path()).filePath(QStringLiteral("X.dico.record-0123456789ab"));
    // These suffixes have the form of a temporary name or come near it, and some of the bytes are
    // the start of a record. All six files must survive, so neither name nor content is enough for
    // the recovery to delete a file.
    const struct {
        const char *suffix;
        QByteArray bytes;
    } items[] = {
        {".AbCdEf", "verbaro copy record\ncopy=0123456789ab\nsta"},
        {".ghIJ12", ""},
        {".kLmN34", "verbaro co"},
        {".xyzXYZ", "copy=0123456789ab\n"},
        {".Notes1", "mes notes"},
        {".AbCdE", "verbaro copy record\n"},
    };
    // Holds the same bytes as the .AbCdEf item but was left by a killed writer: this file goes and
    // the item stays.
    const QString left =
        testsupport::leftByAKilledWriter(record, "verbaro copy record\ncopy=0123456789ab\nsta");
    ASSERT_FALSE(left.isEmpty());
    for (const auto &item : items) testsupport::writeFile(record + QLatin1String(item.suffix), item.bytes);
    const QString fifo = QDir(dir.path()).filePath(QStringLiteral("X.dico.placing-fedcba987654"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // Run on another thread because opening a FIFO for reading blocks until a writer comes: called
    // directly, a recovery that opened it would hang the test.
    auto recovering = std::async(std::launch::async,
                                 [&] { return recoverUnfinishedCopies(dir.path(), QByteArray("key")); });
    if (recovering.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "the recovery is held";
        // Opening the write end frees a reader stuck in open, so that get below can return and the
        // test ends as failed. With O_NONBLOCK this open fails at once when there is no reader,
        // instead of blocking in its turn.
        if (const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK); fd >= 0)
            ::close(fd);
    }
    const CopyRecovery out = recovering.get();
    EXPECT_FALSE(QFileInfo::exists(left));
    for (const auto &item : items)
        EXPECT_EQ(testsupport::fileBytes(record + QLatin1String(item.suffix)), item.bytes) << item.suffix;
    EXPECT_TRUE(QFileInfo(fifo).exists());
    EXPECT_TRUE(out.left.contains(QStringLiteral("X.dico.placing-fedcba987654")));
}
