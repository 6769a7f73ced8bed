/*
 * Checks how the web address of a maker page is built from an interface language code and a page
 * name, and which character map program is picked from the folders on PATH.
 */
#include "mainwindow/window/logic/outside_programs.h"

#include <gtest/gtest.h>

#include <QFile>

#include "app/verbaro.h"
#include "support/test_support.h"

namespace {

TEST(OutsidePrograms, MakerPagesTakeTheLanguageSegment) {
    Verbaro app;
    EXPECT_EQ(mainwindow::menus::makerPageUrl(11, QString::fromLatin1(mainwindow::menus::kProgramPage)),
              QUrl(Verbaro::MakerSiteAddress() + QStringLiteral("hr/index.php")));
    EXPECT_EQ(mainwindow::menus::makerPageUrl(0, QString::fromLatin1(mainwindow::menus::kDictionariesPage)),
              QUrl(Verbaro::MakerSiteAddress() + QStringLiteral("en/dictionnaires.php")));
}

TEST(OutsidePrograms, TheFirstCharacterMapInstalledIsChosen) {
    const QByteArray savedPath = qgetenv("PATH");
    testsupport::TempFolder bin;
    // PATH belongs to the whole process, so the search sees only this empty folder until the saved
    // value is put back.
    qputenv("PATH", bin.path().toLocal8Bit());
    EXPECT_TRUE(mainwindow::menus::findCharacterMap().isEmpty());
    for (const QString &program :
         {QStringLiteral("kcharselect"), QStringLiteral("gucharmap"), QStringLiteral("x")}) {
        QFile file(bin.file(program));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    // Creation order does not decide: kcharselect is written first, yet gucharmap is expected.
    EXPECT_EQ(mainwindow::menus::findCharacterMap(), bin.file(QStringLiteral("gucharmap")));
    qputenv("PATH", savedPath);
}

}  // namespace
