// The secret that keys the records' MACs: made once, the user's alone, and nothing else under
// its name is taken for it.
#include "platform/record_secret.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "platform/file_operations.h"
#include "support/config_folder_at.h"
#include "support/test_support.h"

using namespace platform;

// Made once in the configuration folder (32 bytes, mode 0600) and kept: the MACs it gives hold
// for the same bytes and name only.
TEST(RecordSecret, IsMadeOnceAndKeysTheRecordsOfThisHome) {
    testsupport::TempFolder dir;
    const testsupport::ConfigFolderAt home(dir.file(QStringLiteral("config")));
    const QByteArray mac = recordMac(QStringLiteral(".verbaro-copies-x"), "bytes");
    ASSERT_EQ(mac.size(), 64);
    const QString path = recordSecretPath();
    EXPECT_EQ(permissionsOf(path), 0600u);
    const QByteArray secret = testsupport::fileBytes(path);
    EXPECT_EQ(secret.size(), 32);
    EXPECT_TRUE(recordMacHolds(QStringLiteral(".verbaro-copies-x"), "bytes", mac));
    EXPECT_FALSE(recordMacHolds(QStringLiteral(".verbaro-copies-y"), "bytes", mac));
    EXPECT_FALSE(recordMacHolds(QStringLiteral(".verbaro-copies-x"), "bytes!", mac));
    EXPECT_FALSE(recordMacHolds(QStringLiteral(".verbaro-copies-x"), "bytes", QByteArray()));
    EXPECT_EQ(recordMac(QStringLiteral(".verbaro-copies-x"), "bytes"), mac);
    EXPECT_EQ(testsupport::fileBytes(path), secret);
}

// What lies under the secret's name and is not this user's secret alone (readable by others or
// by its group, another user's, of another size, a link to a secret) is never taken for one, nor
// replaced: no MAC is given, so no record proves anything.
TEST(RecordSecret, WhatIsNoSecretOfTheUsersAloneKeysNothing) {
    const bool root = ::geteuid() == 0;
    const struct {
        const char *what;
        // False when it cannot be planted here.
        std::function<bool(const QString &path, const QString &elsewhere)> plant;
    } cases[] = {
        {"readable by others",
         [](const QString &path, const QString &) {
             testsupport::writeFile(path, QByteArray(32, 'k'));
             return setPermissions(path, 0644);
         }},
        {"readable by its group",
         [](const QString &path, const QString &) {
             testsupport::writeFile(path, QByteArray(32, 'k'));
             return setPermissions(path, 0640);
         }},
        {"another user's",
         [root](const QString &path, const QString &) {
             testsupport::writeFile(path, QByteArray(32, 'k'));
             // Only root can give a file away.
             return root && setPermissions(path, 0600) &&
                    ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
         }},
        {"of another size",
         [](const QString &path, const QString &) {
             testsupport::writeFile(path, QByteArray(16, 'k'));
             return setPermissions(path, 0600);
         }},
        {"a link to a secret",
         [](const QString &path, const QString &elsewhere) {
             testsupport::writeFile(elsewhere, QByteArray(32, 'k'));
             return setPermissions(elsewhere, 0600) && QFile::link(elsewhere, path);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder dir;
        const testsupport::ConfigFolderAt home(dir.file(QStringLiteral("config")));
        const QString path = recordSecretPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!c.plant(path, dir.file(QStringLiteral("elsewhere")))) continue;
        const FileIdentity before = fileIdentity(path);
        EXPECT_TRUE(recordSecret().isEmpty());
        EXPECT_TRUE(recordMac(QStringLiteral(".verbaro-copies-x"), "bytes").isEmpty());
        EXPECT_EQ(fileIdentity(path), before) << "left as it lies";
    }
}
