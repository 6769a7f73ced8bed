// A settings save that fails says, in the user's language, that the settings could not be kept,
// what to do, and why; and says it once until a save succeeds.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "app/print_qstring.h"
#include "app/verbaro.h"
#include "i18n/language_switch.h"
#include "support/small_disk.h"
#include "support/test_support.h"

namespace {

using testsupport::writeFile;

// The notice of a save that failed at `item` for `why`.
QString notice(const Verbaro &app, const QString &item, const QString &why) {
    return app.Msg_ParametresNonEnregistres + QStringLiteral("\r\n\r\n") +
           (item.isEmpty() ? why : QDir::toNativeSeparators(item) + QLatin1Char('\n') + why);
}

void expectNoGeneralFailureWords(const Verbaro &app, const QString &text) {
    EXPECT_FALSE(text.contains(app.Msg_OperationImpossible)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral(" : "))) << text.toStdString();
}

}  // namespace

// Each way the folder or the file can refuse the save, in three languages: the notice names the
// item and gives the reason in the language's words.
TEST(SettingsSave, EachFailureSaysTheSettingsWereNotKeptAndWhyInTheUsersLanguage) {
    for (qint64 code : {1, 2, 9}) {
        Verbaro app;
        ASSERT_TRUE(i18n::SwitchLanguage(app, code).empty());
        Verbaro::ValeursParDefaut();
        testsupport::TempFolder dir;
        const struct {
            const char *what;
            QString path;
            std::function<void()> arrange;
            QString item;
            QString why;
        } cases[] = {
            {"no configuration folder", QString(), [] {}, QString(), app.Msg_RaisonSansDossierConfig},
            {"a file where the folder should be", dir.file("blocked/verbaro/verbaro.cfg"),
             [&] { writeFile(dir.file("blocked/verbaro"), "x"); }, dir.file("blocked/verbaro"),
             app.Msg_RaisonNonCree},
            {"a folder where the file should be", dir.file("folder/verbaro/verbaro.cfg"),
             [&] { ASSERT_TRUE(QDir().mkpath(dir.file("folder/verbaro/verbaro.cfg"))); },
             dir.file("folder/verbaro/verbaro.cfg"), app.Msg_RaisonEstUnDossier},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", code " + std::to_string(code));
            c.arrange();
            const Verbaro::SettingsSave save = app.SaveSettings(c.path);
            EXPECT_FALSE(save.saved);
            EXPECT_EQ(save.notice, notice(app, c.item, c.why));
            EXPECT_FALSE(c.why.isEmpty());
            expectNoGeneralFailureWords(app, save.notice);
        }
    }
}

// A full disk and a disk that cannot be written: the language's words for each, and the file
// as it was stays.
TEST(SettingsSave, AFullOrReadOnlyDiskIsToldInTheLanguagesWords) {
    for (qint64 code : {1, 16}) {
        SCOPED_TRACE(code);
        testsupport::SmallDisk disk;
        SKIP_WITHOUT_SMALL_DISK(disk);
        Verbaro app;
        ASSERT_TRUE(i18n::SwitchLanguage(app, code).empty());
        Verbaro::ValeursParDefaut();
        const QString path = disk.file("verbaro/verbaro.cfg");
        ASSERT_TRUE(app.SaveSettings(path).saved);
        const QByteArray old = testsupport::fileBytes(path);
        app.Langue = 5;
        disk.fill();
        Verbaro::SettingsSave save = app.SaveSettings(path);
        EXPECT_FALSE(save.saved);
        EXPECT_EQ(save.notice, notice(app, path, app.Msg_DisquePlein));
        expectNoGeneralFailureWords(app, save.notice);
        ASSERT_TRUE(QFile::remove(disk.file(".filler")));
        ASSERT_TRUE(disk.makeReadOnly());
        save = app.SaveSettings(path);
        EXPECT_FALSE(save.saved);
        EXPECT_EQ(save.notice, notice(app, path, app.Msg_AccesImpossible));
        EXPECT_TRUE(testsupport::fileBytes(path) == old);
    }
}

// The saves that follow a failure (the list's width at each move, the quit's) say nothing while
// the failure is the same; another failure is said; once a save succeeds, the same failure is
// said again.
TEST(SettingsSave, AFailureIsSaidOnceUntilASaveSucceeds) {
    Verbaro app;
    ASSERT_TRUE(i18n::SwitchLanguage(app, 1).empty());
    Verbaro::ValeursParDefaut();
    testsupport::TempFolder dir;
    const QString path = dir.file("verbaro/verbaro.cfg");
    ASSERT_TRUE(QDir().mkpath(path));  // a folder under the file's name
    const QString first = app.SaveSettings(path).notice;
    EXPECT_FALSE(first.isEmpty());
    for (int i = 0; i < 2; ++i) {
        const Verbaro::SettingsSave again = app.SaveSettings(path);
        EXPECT_FALSE(again.saved);
        EXPECT_TRUE(again.notice.isEmpty()) << again.notice.toStdString();
    }
    EXPECT_FALSE(app.SaveSettings(QString()).notice.isEmpty());  // another failure is said
    EXPECT_FALSE(app.SaveSettings(path).notice.isEmpty());       // and the first again after it
    EXPECT_TRUE(app.SaveSettings(path).notice.isEmpty());

    ASSERT_TRUE(QDir(path).removeRecursively());
    const Verbaro::SettingsSave saved = app.SaveSettings(path);
    EXPECT_TRUE(saved.saved);
    EXPECT_TRUE(saved.notice.isEmpty());
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(app.SaveSettings(path).notice, first);
    EXPECT_TRUE(app.SaveSettings(path).notice.isEmpty());
}
