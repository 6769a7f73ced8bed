#pragma once
// A widget test run again in a program of its own whose offscreen platform starts with the
// screens given (Qt's offscreen platform reads them from a file named at its start): the test
// program started with the one test, `marker` set in its environment to `value`, so that the test
// knows it runs there. The child's output goes into the failure's message.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>

#include "support/test_support.h"

namespace testsupport {

// A screen of the offscreen platform: its place and size in pixels, its interface scale.
inline QJsonObject offscreenScreen(const QString &name, const QRect &pixels, int scale = 1) {
    return QJsonObject{{"name", name},          {"x", pixels.x()},
                       {"y", pixels.y()},       {"width", pixels.width()},
                       {"height", pixels.height()}, {"logicalDpi", 96 * scale},
                       {"logicalBaseDpi", 96},  {"dpr", 1}};
}

inline void runWithScreens(const QJsonArray &screens, const char *test, const char *marker,
                           const QString &value = QStringLiteral("1")) {
    TempFolder folder;
    const QString configuration = folder.file("screens.json");
    writeFile(configuration, QJsonDocument(QJsonObject{{"screens", screens}}).toJson());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + configuration);
    environment.insert(QString::fromLatin1(marker), value);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QLatin1String(test)});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
}

}  // namespace testsupport
