#pragma once
// Points the program's configuration folder elsewhere while it lives: another user's, another
// configuration's (another home), one on a small disk.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace testsupport {

class ConfigFolderAt {
public:
    explicit ConfigFolderAt(const QString &path) : old_(qgetenv("XDG_CONFIG_HOME")) {
        QDir().mkpath(path);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path));
    }
    ~ConfigFolderAt() { qputenv("XDG_CONFIG_HOME", old_); }
    ConfigFolderAt(const ConfigFolderAt &) = delete;
    ConfigFolderAt &operator=(const ConfigFolderAt &) = delete;

private:
    QByteArray old_;
};

}  // namespace testsupport
