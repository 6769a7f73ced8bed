// The marker of the start dictionary's opening, read back as a start reads it.
#include "app/opening_marker.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <future>

#include "support/test_support.h"

using namespace app;

// A marker written is read back whole, and none is left once removed; anything under the
// marker's name that is not a regular file of a marker's size is no marker, and a FIFO there
// (even with a writer holding it open) is never opened: the start goes on at once.
TEST(OpeningMarker, OnlyARegularFileOfAMarkersSizeIsAMarker) {
    const QString marker = openingMarkerPath();
    QDir().mkpath(QFileInfo(marker).absolutePath());
    const QString dictionary = QStringLiteral("/home/moi/Documents/Lexique été.dico");
    ASSERT_TRUE(writeOpeningMarker(dictionary));
    EXPECT_EQ(leftOpeningMarker(), dictionary);
    removeOpeningMarker();
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_EQ(leftOpeningMarker(), QString());

    testsupport::writeFile(marker, QByteArray(65537, 'a'));
    EXPECT_EQ(leftOpeningMarker(), QString()) << "too large to be one";
    removeOpeningMarker();

    ASSERT_EQ(::mkfifo(QFile::encodeName(marker).constData(), 0600), 0);
    for (const bool writer : {false, true}) {
        SCOPED_TRACE(writer ? "a writer holds it open" : "no writer");
        const int held = writer ? ::open(QFile::encodeName(marker).constData(), O_RDWR | O_NONBLOCK) : -1;
        if (writer) {
            ASSERT_GE(held, 0);
        }
        // Read aside, so that a reader held by the FIFO fails the test instead of holding it.
        auto reading = std::async(std::launch::async, [] { return leftOpeningMarker(); });
        if (reading.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            ADD_FAILURE() << "the start opened the FIFO";
            // Lets the held reader go: a writer comes and goes, and the one holding it closes.
            const int unblock = ::open(QFile::encodeName(marker).constData(), O_WRONLY | O_NONBLOCK);
            if (unblock >= 0) ::close(unblock);
            if (held >= 0) ::close(held);
            reading.wait();
            continue;
        }
        EXPECT_EQ(reading.get(), QString());
        if (held >= 0) ::close(held);
    }
    ASSERT_TRUE(writeOpeningMarker(dictionary)) << "a marker is written over it";
    EXPECT_EQ(leftOpeningMarker(), dictionary);
    removeOpeningMarker();
}

// Only a marker this program signed names a dictionary: the bare path an earlier start wrote, a
// marker whose path was changed by hand, or one without its MAC, is no marker (the
// start then opens its dictionary as usual, which loses nothing).
TEST(OpeningMarker, OnlyAMarkerThisProgramSignedNamesADictionary) {
    const QString marker = openingMarkerPath();
    QDir().mkpath(QFileInfo(marker).absolutePath());
    const QString dictionary = QStringLiteral("/home/moi/Documents/Lexique été.dico");
    ASSERT_TRUE(writeOpeningMarker(dictionary));
    const QByteArray signedBytes = testsupport::fileBytes(marker);
    ASSERT_TRUE(signedBytes.contains("\nmac=")) << signedBytes.constData();
    QByteArray otherPath = signedBytes;
    otherPath.replace("Lexique", "Lexiquf");
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"the bare path of an earlier start", "/home/moi/Documents/Lexique \xc3\xa9t\xc3\xa9.dico"},
        {"another path under the program's MAC", otherPath},
        {"the MAC line taken away", signedBytes.left(signedBytes.indexOf("mac="))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::writeFile(marker, c.bytes);
        EXPECT_EQ(leftOpeningMarker(), QString());
    }
    testsupport::writeFile(marker, signedBytes);
    EXPECT_EQ(leftOpeningMarker(), dictionary) << "the program's own bytes, written back";
    removeOpeningMarker();
}
