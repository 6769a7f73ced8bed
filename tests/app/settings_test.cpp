/*
 * Checks how settings go to and from a text file that holds one value per line, known only by its
 * line number. The static methods of Verbaro work on the live object, so the tests build one
 * first, call the reader, writer or defaults, then look at its members. Reading starts from the
 * defaults, then gives each line its value or that line's own fallback, which can differ from the
 * default. Writing must leave either a complete new file or the file as it was. The last tests
 * check the small parsers for numbers, booleans and paths by themselves.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSize>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>

#include "app/print_qstring.h"
#include "app/verbaro.h"
#include "support/small_disk.h"
#include "support/test_support.h"

using testsupport::writeFile;

namespace {

// The size bounds the window values: width up to 1366, height up to 768. The position is bounded
// by what the window leaves free, so changing this size shifts the limits expected in the tests
// below.
const QSize kScreen(1366, 768);

// The 24 lines of a file in which every value differs from its default.
QStringList fullLines(const QString &converter) {
    return {"3",
            "/d/dicos",
            "/d/dicos/un.dico",
            "True",
            "/d/copies",
            "7",
            "False",
            "/usr/bin/player",
            "False",
            "false",
            "False",
            "False",
            "False",
            "300",
            "1000",
            "700",
            "20",
            "30",
            "True",
            "False",
            "False",
            "True",
            "True",
            converter};
}

// The last line gets its end too, so a list of 23 lines gives a file that stops right after a line
// end, which the reader treats differently from a shorter one.
QByteArray joined(const QStringList &lines, const char *end) {
    QByteArray out;
    for (const QString &l : lines) out += l.toUtf8() + end;
    return out;
}

// Returns only the outcome of the read; the values land in the Verbaro the caller has already
// built. Each call uses the same file name, so a later call in the same folder replaces the
// earlier content.
Verbaro::SettingsRead readBytes(const testsupport::TempFolder &dir, const QByteArray &bytes) {
    const QString path = dir.file("verbaro.cfg");
    writeFile(path, bytes);
    return Verbaro::ReadSettingsFile(path, kScreen);
}

// One line of a full file replaced by text, and the value it reads as.
template <typename T>
struct LineCase {
    // Counted from 1, as in the file, not from 0 as in the list.
    int line;
    const char *text;
    // Pointing at the member lets one table cover several settings, provided they share the type
    // T; numbers and booleans therefore need separate tables.
    T Verbaro::*member;
    T expected;
};

// Runs each case against an otherwise valid file, so that a wrong result can only come from the
// line replaced. A failed ASSERT leaves this helper and skips the cases that remain, while a
// failed EXPECT goes on to the next.
template <typename T>
void checkLines(std::initializer_list<LineCase<T>> cases) {
    testsupport::TempFolder dir;
    for (const LineCase<T> &c : cases) {
        // A new object for each case keeps a value read earlier from passing for the one expected
        // now.
        Verbaro app;
        QStringList lines = fullLines(QString());
        lines[c.line - 1] = QString::fromUtf8(c.text);
        ASSERT_EQ(readBytes(dir, joined(lines, "\r\n")), Verbaro::SettingsRead::Read);
        EXPECT_EQ(app.*(c.member), c.expected) << "line " << c.line << " = '" << c.text << "'";
    }
}

}  // namespace

TEST(SettingsDefaults, MatchTheTable) {
    Verbaro app;
    // The converter's path is not among the values reset: it must survive the call, as the last
    // check shows.
    app.Path_wkhtmltopdf = "/keep/me";
    Verbaro::ValeursParDefaut();
    EXPECT_EQ(app.Langue, 1);
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Both folder defaults are this one, so the test needs it to exist before comparing them.
    ASSERT_TRUE(QDir(docs).exists());
    EXPECT_EQ(app.DicosPath, docs);
    EXPECT_EQ(app.BackupPath, docs);
    EXPECT_TRUE(app.ThisDicoPath.isEmpty());
    EXPECT_FALSE(app.OpenThisDico);
    EXPECT_EQ(app.NombreCopies, 3);
    EXPECT_TRUE(app.BackupAuto);
    EXPECT_TRUE(app.SaveListeWidth && app.ShowABC && app.SavePositions && app.ShowTooltips &&
                app.ShowFavoris);
    EXPECT_TRUE(app.ShowHistoriqueDefs && app.LienExterne);
    EXPECT_FALSE(app.ChoixModeVisuel || app.ChoixDefSansClic || app.PleinEcran);
    EXPECT_EQ(app.ListeWidth, 220);
    EXPECT_EQ(app.Largeur, 800);
    EXPECT_EQ(app.Hauteur, 600);
    EXPECT_EQ(app.PositionLeft, -1);
    EXPECT_EQ(app.PositionTop, -1);
    EXPECT_EQ(app.Path_wkhtmltopdf, "/keep/me");
}

TEST(SettingsFile, MissingFileOrFolderIsAFirstStart) {
    Verbaro app;
    testsupport::TempFolder dir;
    EXPECT_EQ(Verbaro::ReadSettingsFile(dir.file("none.cfg"), kScreen), Verbaro::SettingsRead::FirstStart);
    EXPECT_EQ(app.Largeur, 800);
    EXPECT_TRUE(app.ShowABC);
    // A folder in place of the file also counts as a first start, not as a read error.
    EXPECT_EQ(Verbaro::ReadSettingsFile(dir.path(), kScreen), Verbaro::SettingsRead::FirstStart);
}

// An empty file is not a first start: it is read, and every missing line counts as an invalid one.
// Lines whose fallback differs from the default therefore change, such as the window width, which
// becomes 900 instead of 800, and the dictionary and backup folders, which become empty instead of
// the documents folder.
TEST(SettingsFile, EmptyFileTakesTheInvalidLineValues) {
    Verbaro app;
    testsupport::TempFolder dir;
    ASSERT_EQ(readBytes(dir, ""), Verbaro::SettingsRead::Read);
    EXPECT_EQ(app.Langue, 1);
    EXPECT_TRUE(app.DicosPath.isEmpty() && app.ThisDicoPath.isEmpty() && app.BackupPath.isEmpty() &&
                app.PlayerAudio.isEmpty());
    EXPECT_FALSE(app.OpenThisDico);
    EXPECT_EQ(app.NombreCopies, 3);
    EXPECT_FALSE(app.BackupAuto);  // default True, invalid False
    EXPECT_TRUE(app.SaveListeWidth);
    EXPECT_FALSE(app.ShowABC);  // default True, invalid False
    EXPECT_TRUE(app.SavePositions && app.ShowTooltips && app.ShowFavoris);
    EXPECT_EQ(app.ListeWidth, 220);
    EXPECT_EQ(app.Largeur, 900);  // default 800, invalid 900
    EXPECT_EQ(app.Hauteur, 600);
    EXPECT_EQ(app.PositionLeft, -1);
    EXPECT_EQ(app.PositionTop, -1);
    EXPECT_FALSE(app.PleinEcran);
    EXPECT_TRUE(app.ShowHistoriqueDefs && app.LienExterne);
    EXPECT_FALSE(app.ChoixModeVisuel || app.ChoixDefSansClic);
    EXPECT_TRUE(app.Path_wkhtmltopdf.isEmpty());
}

TEST(SettingsFile, EveryLineEndReadsTheSameValues) {
    testsupport::TempFolder dir;
    const QString converter = dir.path();
    for (const char *end : {"\r\n", "\n", "\r"}) {
        // Line ends are invisible in a failure message, so the trace shows their bytes: 0d0a, 0a
        // or 0d.
        SCOPED_TRACE(QByteArray(end).toHex().constData());
        Verbaro app;
        ASSERT_EQ(readBytes(dir, joined(fullLines(converter), end)), Verbaro::SettingsRead::Read);
        EXPECT_EQ(app.Langue, 3);
        EXPECT_EQ(app.DicosPath, "/d/dicos");
        EXPECT_EQ(app.ThisDicoPath, "/d/dicos/un.dico");
        EXPECT_TRUE(app.OpenThisDico);
        EXPECT_EQ(app.BackupPath, "/d/copies");
        EXPECT_EQ(app.NombreCopies, 7);
        EXPECT_FALSE(app.BackupAuto);
        EXPECT_EQ(app.PlayerAudio, "/usr/bin/player");
        EXPECT_FALSE(app.SaveListeWidth || app.ShowABC || app.SavePositions || app.ShowTooltips ||
                     app.ShowFavoris);
        EXPECT_EQ(app.ListeWidth, 300);
        EXPECT_EQ(app.Largeur, 1000);
        EXPECT_EQ(app.Hauteur, 700);
        EXPECT_EQ(app.PositionLeft, 20);
        EXPECT_EQ(app.PositionTop, 30);
        EXPECT_TRUE(app.PleinEcran);
        EXPECT_FALSE(app.ShowHistoriqueDefs || app.LienExterne);
        EXPECT_TRUE(app.ChoixModeVisuel && app.ChoixDefSansClic);
        EXPECT_EQ(app.Path_wkhtmltopdf, converter);
    }
}

TEST(SettingsFile, ShortFilesStopAtTheirEnd) {
    testsupport::TempFolder dir;
    // Lines 20-23 invalid values: True, True, False, False; the converter path empty.
    for (int count = 19; count <= 23; ++count) {
        SCOPED_TRACE(count);
        Verbaro app;
        // Set before the read so that the check can tell a path left alone from one emptied by the
        // file.
        app.Path_wkhtmltopdf = QStringLiteral("/usr/bin/wkhtmltopdf");  // found before the file is read
        ASSERT_EQ(readBytes(dir, joined(fullLines(dir.path()).mid(0, count), "\r\n")),
                  Verbaro::SettingsRead::Read);
        EXPECT_TRUE(app.PleinEcran);
        EXPECT_EQ(app.ShowHistoriqueDefs, count < 20);
        EXPECT_EQ(app.LienExterne, count < 21);
        EXPECT_EQ(app.ChoixModeVisuel, count >= 22);
        EXPECT_EQ(app.ChoixDefSansClic, count >= 23);
        // Only a file ending right after line 23 empties the converter's path.
        EXPECT_EQ(app.Path_wkhtmltopdf, count == 23 ? QString() : QStringLiteral("/usr/bin/wkhtmltopdf"));
    }
}

TEST(SettingsFile, BadValuesTakeTheirLineFallback) {
    // Each group tries the two sides of a limit. Languages run from 1 to 19, copies from 1 to 10
    // and the list width from 0 to 1200. The position limits come from the screen and the window
    // size in the same file: 1366 - 1000 = 366 for the left and 768 - 700 = 68 for the top, so 367
    // and 69 fall back to -1. A decimal within the range loses its fraction, as 12.9 becoming 12.
    checkLines<qint64>({
        {1, "0", &Verbaro::Langue, 1},
        {1, "20", &Verbaro::Langue, 1},
        {1, "19", &Verbaro::Langue, 19},
        {6, "0", &Verbaro::NombreCopies, 3},
        {6, "11", &Verbaro::NombreCopies, 3},
        {6, "1", &Verbaro::NombreCopies, 1},
        {6, "10", &Verbaro::NombreCopies, 10},
        {14, "0", &Verbaro::ListeWidth, 0},
        {14, "1200", &Verbaro::ListeWidth, 1200},
        {14, "1201", &Verbaro::ListeWidth, 220},
        {14, "-5", &Verbaro::ListeWidth, 220},
        {15, "799", &Verbaro::Largeur, 900},
        {15, "800", &Verbaro::Largeur, 800},
        {15, "1366", &Verbaro::Largeur, 1366},
        {15, "1367", &Verbaro::Largeur, 900},
        {16, "429", &Verbaro::Hauteur, 600},
        {16, "768", &Verbaro::Hauteur, 768},
        {17, "-2", &Verbaro::PositionLeft, -1},
        {17, "abc", &Verbaro::PositionLeft, -1},
        {17, "12.9", &Verbaro::PositionLeft, 12},
        {17, "366", &Verbaro::PositionLeft, 366},
        {17, "367", &Verbaro::PositionLeft, -1},
        {18, "68", &Verbaro::PositionTop, 68},
        {18, "69", &Verbaro::PositionTop, -1},
    });
}

TEST(SettingsFile, BooleanLinesAndTheAlphabetBarLine) {
    checkLines<bool>({
        {4, "true", &Verbaro::OpenThisDico, true},
        {4, " TRUE ", &Verbaro::OpenThisDico, true},
        {4, "yes", &Verbaro::OpenThisDico, false},
        {7, "1", &Verbaro::BackupAuto, false},
        {9, "yes", &Verbaro::SaveListeWidth, true},
        {9, "FALSE", &Verbaro::SaveListeWidth, false},
        {10, "TRUE", &Verbaro::ShowABC, true},
        {10, "true", &Verbaro::ShowABC, true},
        {10, "True ", &Verbaro::ShowABC, false},
        {10, "yes", &Verbaro::ShowABC, false},
        {20, "maybe", &Verbaro::ShowHistoriqueDefs, true},
        {22, "maybe", &Verbaro::ChoixModeVisuel, false},
    });
}

TEST(SettingsFile, ConverterLineKeepsOnlyAnExistingPath) {
    testsupport::TempFolder dir;
    Verbaro app;
    // The path is never created, so the reader drops it instead of keeping it for later.
    readBytes(dir, joined(fullLines(dir.file("gone")), "\r\n"));
    EXPECT_TRUE(app.Path_wkhtmltopdf.isEmpty());
    readBytes(dir, joined(fullLines(QString()), "\r\n"));
    EXPECT_TRUE(app.Path_wkhtmltopdf.isEmpty());
    // Lines after the 24th are ignored.
    readBytes(dir, joined(fullLines(dir.path()) << "extra"
                                                << "lines",
                          "\r\n"));
    // Existing is enough: a folder passes, since the reader does not ask for a program.
    EXPECT_EQ(app.Path_wkhtmltopdf, dir.path());
}

TEST(SettingsFile, ByteOrderMarkAndUtf8Paths) {
    testsupport::TempFolder dir;
    Verbaro app;
    QStringList lines = fullLines(QString());
    lines[1] = QStringLiteral("/d/Dictionnaires élèves");
    ASSERT_EQ(readBytes(dir, "\xEF\xBB\xBF" + joined(lines, "\r\n")), Verbaro::SettingsRead::Read);
    EXPECT_EQ(app.Langue, 3);
    EXPECT_EQ(app.DicosPath, QStringLiteral("/d/Dictionnaires élèves"));
}

TEST(SettingsFile, ReadErrorKeepsTheDefaults) {
    Verbaro app;
    // Neither the default nor the fallback, so finding 1 afterwards proves that the values were
    // reset even though nothing could be read.
    app.Langue = 7;
    // Opens, then fails on the first read: an input/output error.
    EXPECT_EQ(Verbaro::ReadSettingsFile("/proc/self/mem", kScreen), Verbaro::SettingsRead::ReadError);
    EXPECT_EQ(app.Langue, 1);
    EXPECT_EQ(app.Largeur, 800);
    EXPECT_TRUE(app.BackupAuto);
}

TEST(SettingsFile, UnreadableFileIsNotDeleted) {
    // Permission bits do not stop root from reading, so the failure this test needs would not
    // happen.
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
    testsupport::TempFolder dir;
    Verbaro app;
    const QString path = dir.file("verbaro.cfg");
    writeFile(path, joined(fullLines(QString()), "\r\n"));
    // The owner may write but not read, so the file is there and opening it for reading fails.
    // That must be told apart from a missing file, which would be a first start.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    EXPECT_EQ(Verbaro::ReadSettingsFile(path, kScreen), Verbaro::SettingsRead::ReadError);
    EXPECT_EQ(app.Langue, 1);
    EXPECT_TRUE(QFile::exists(path));
}

TEST(SettingsFile, WriteThenReadGivesEveryValueBack) {
    testsupport::TempFolder dir;
    // Neither "new" nor "verbaro" exists yet, so the writer has to create both levels of folder.
    const QString path = QDir(dir.file("new/verbaro")).filePath("verbaro.cfg");
    // Values inside their ranges, every one away from its default, texts with spaces and
    // accents; the converter line names an existing folder.
    const QStringList values = {"16",
                                "/d/élèves dicos",
                                "/d/élèves dicos/un.dico",
                                "True",
                                "/d/copies",
                                "10",
                                "False",
                                "/usr/bin/mpv",
                                "False",
                                "False",
                                "False",
                                "False",
                                "False",
                                "0",
                                "1366",
                                "430",
                                "0",
                                "338",
                                "True",
                                "False",
                                "False",
                                "True",
                                "True",
                                dir.path()};
    {
        // This object ends with the block, so what is checked further down comes from the written
        // file and not from values left in memory. Several values sit right on a limit: 430 is the
        // smallest height accepted, a width of 1366 leaves only 0 for the left, and 338 is 768 -
        // 430, the highest top for that height.
        Verbaro app;
        writeFile(dir.file("source.cfg"), joined(values, "\n"));
        ASSERT_EQ(Verbaro::ReadSettingsFile(dir.file("source.cfg"), kScreen), Verbaro::SettingsRead::Read);
        QString error;
        ASSERT_TRUE(Verbaro::WriteSettingsFile(path, &error)) << error.toStdString();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The source used bare newlines, so equality shows that the writer chooses its own line end.
    // It also fixes the spelling "True" and "False", the order of the lines and the end after the
    // last one.
    EXPECT_EQ(bytes, joined(values, "\r\n"));

    Verbaro app;
    ASSERT_EQ(Verbaro::ReadSettingsFile(path, kScreen), Verbaro::SettingsRead::Read);
    EXPECT_EQ(app.Langue, 16);
    EXPECT_EQ(app.DicosPath, QStringLiteral("/d/élèves dicos"));
    EXPECT_EQ(app.PositionTop, 338);
    // The error argument can be left out.
    EXPECT_TRUE(Verbaro::WriteSettingsFile(path));
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // Writing what was just read gives the same bytes, so repeated saves do not make the file
    // drift.
    EXPECT_EQ(again.readAll(), bytes);
}

TEST(SettingsFile, TextWithALineEndShiftsNoLaterLine) {
    testsupport::TempFolder dir;
    const QString path = dir.file("verbaro.cfg");
    {
        Verbaro app;
        Verbaro::ValeursParDefaut();
        app.Langue = 5;
        app.DicosPath = QStringLiteral("/d/dicos\n/etc");
        app.ThisDicoPath = QStringLiteral("/d/un\r\ndeux.dico");
        app.OpenThisDico = true;
        app.BackupPath = QStringLiteral("/d/copies");
        app.NombreCopies = 9;
        app.PlayerAudio = QStringLiteral("/usr/bin/mpv");
        app.ListeWidth = 333;
        app.Path_wkhtmltopdf = dir.path();
        ASSERT_TRUE(Verbaro::WriteSettingsFile(path));
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // One end for each of the 24 lines; the one inside the second path, if written, would make 25.
    EXPECT_EQ(f.readAll().count("\r\n"), 24);
    Verbaro app;
    ASSERT_EQ(Verbaro::ReadSettingsFile(path, kScreen), Verbaro::SettingsRead::Read);
    EXPECT_EQ(app.Langue, 5);
    // A path holding a line end comes back empty, not cut at the break, which would name another
    // folder.
    EXPECT_TRUE(app.DicosPath.isEmpty());
    EXPECT_TRUE(app.ThisDicoPath.isEmpty());
    EXPECT_TRUE(app.OpenThisDico);
    EXPECT_EQ(app.BackupPath, QStringLiteral("/d/copies"));
    EXPECT_EQ(app.NombreCopies, 9);
    EXPECT_EQ(app.PlayerAudio, QStringLiteral("/usr/bin/mpv"));
    EXPECT_EQ(app.ListeWidth, 333);
    EXPECT_EQ(app.Path_wkhtmltopdf, dir.path());
}

TEST(SettingsFile, FailedWriteIsReportedAndChangesNothing) {
    testsupport::TempFolder dir;
    Verbaro app;
    Verbaro::ValeursParDefaut();
    // A file where the folder should be: the folder cannot be created.
    writeFile(dir.file("blocked"), "x");
    // Shared by both calls and not cleared between them, so its text is checked only after the
    // first.
    QString error;
    EXPECT_FALSE(Verbaro::WriteSettingsFile(QDir(dir.file("blocked")).filePath("verbaro.cfg"), &error));
    EXPECT_FALSE(error.isEmpty());
    // A folder in place of the file: nothing replaces it.
    QDir().mkpath(dir.file("cfgdir/verbaro.cfg"));
    EXPECT_FALSE(Verbaro::WriteSettingsFile(dir.file("cfgdir/verbaro.cfg"), &error));
    EXPECT_TRUE(QFileInfo(dir.file("cfgdir/verbaro.cfg")).isDir());
    EXPECT_EQ(app.Langue, 1);
}

// On a full disk the settings file as it was stays whole, and the failure says the disk is full.
TEST(SettingsFile, OnAFullDiskTheFileAsItWasStays) {
    testsupport::SmallDisk disk;
    SKIP_WITHOUT_SMALL_DISK(disk);
    Verbaro app;
    // The writer takes its words from the live object, so the test supplies a known text to
    // compare with.
    app.Msg_DisquePlein = QStringLiteral("The disk is full.");
    Verbaro::ValeursParDefaut();
    app.Langue = 2;
    const QString path = disk.file("verbaro/verbaro.cfg");
    // The first save must succeed before the disk is filled, as it makes the file that has to
    // survive.
    ASSERT_TRUE(Verbaro::WriteSettingsFile(path));
    const QByteArray old = testsupport::fileBytes(path);
    disk.fill();
    // Differs from the saved 2, so the last check can tell whether the old file was really read
    // back.
    app.Langue = 5;
    QString error;
    EXPECT_FALSE(Verbaro::WriteSettingsFile(path, &error));
    EXPECT_EQ(error, path + QStringLiteral("\nThe disk is full."));
    EXPECT_TRUE(testsupport::fileBytes(path) == old);
    // Hidden files are listed too, so that a partly written file left beside the settings would be
    // noticed.
    EXPECT_EQ(QDir(disk.file("verbaro")).entryList(QDir::Files | QDir::Hidden), QStringList{"verbaro.cfg"});
    EXPECT_EQ(Verbaro::ReadSettingsFile(path, kScreen), Verbaro::SettingsRead::Read);
    EXPECT_EQ(app.Langue, 2);
}

TEST(SettingsFile, LivesInTheConfigurationFolder) {
    Verbaro app;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    EXPECT_EQ(Verbaro::SettingsFilePath(), QDir(config).filePath("verbaro/verbaro.cfg"));
    // The tests run with a home folder of their own; a path outside it would mean that they work
    // on the user's real settings.
    EXPECT_TRUE(Verbaro::SettingsFilePath().startsWith(testsupport::isolatedHome()));
}

// TesteInteger returns the number only if the whole text is a plain decimal within the limits, and
// the default otherwise. The range is checked before the fraction is dropped: "10.5" with a
// maximum of 10 gives the default 3, though cutting it first would give a valid 10, while "-0.9"
// with a minimum of -1 gives 0. Spaces around and a leading sign are accepted; exponents,
// hexadecimal and numbers too long for the type are not.
TEST(SettingsValidators, TesteInteger) {
    struct Case {
        const char *text;
        qint64 min, max, def, expected;
    } cases[] = {
        {"5", 1, 10, 3, 5},     {"", 1, 10, 3, 3},
        {"5x", 1, 10, 3, 3},    {"12.9", 0, 20, 1, 12},
        {"-0.9", -1, 5, 3, 0},  {"-1", -1, 5, 3, -1},
        {"-1.5", -1, 5, 3, 3},  {"10.5", 1, 10, 3, 3},
        {"10.0", 1, 10, 3, 10}, {" 7 ", 1, 10, 3, 7},
        {"+4", 1, 10, 3, 4},    {"1e2", 0, 500, 3, 3},
        {".", 0, 5, 3, 3},      {"-", 0, 5, 3, 3},
        {"0x10", 0, 500, 3, 3}, {"99999999999999999999", 0, 5, 3, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Verbaro::TesteInteger(QString::fromUtf8(c.text), c.min, c.max, c.def), c.expected)
            << c.text;
}

TEST(SettingsValidators, BooleansAndPaths) {
    // TesteBoolean trims its text and uses the second argument only when the word is neither true
    // nor false. StrToBool does not trim and has no fallback, so anything but the exact word, in
    // whatever case, is false.
    EXPECT_TRUE(Verbaro::TesteBoolean(" True ", false));
    EXPECT_FALSE(Verbaro::TesteBoolean("fAlSe", true));
    EXPECT_TRUE(Verbaro::TesteBoolean("1", true));
    EXPECT_FALSE(Verbaro::TesteBoolean("1", false));
    EXPECT_TRUE(Verbaro::StrToBool("tRuE"));
    EXPECT_FALSE(Verbaro::StrToBool(" true"));
    EXPECT_FALSE(Verbaro::StrToBool(""));
    testsupport::TempFolder dir;
    // An existing path comes back unchanged; a blank or missing one becomes an empty string, so
    // callers can test for emptiness alone.
    EXPECT_EQ(Verbaro::TestePath(dir.path()), dir.path());
    EXPECT_EQ(Verbaro::TestePath("   "), QString());
    EXPECT_EQ(Verbaro::TestePath(dir.file("missing")), QString());
}
