#include "platform/temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace platform {

namespace {

// True when path is a real folder (not a link) owned by this user with mode 0700, after
// tightening the mode of a folder that is ours but too open.
bool isOwnPrivateFolder(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (lstat(native.constData(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
    if ((st.st_mode & 07777) != 0700 && chmod(native.constData(), 0700) != 0) return false;
    return true;
}

}  // namespace

QString privateTempFolder() {
    const QString path =
        QDir(QDir::tempPath()).filePath(QStringLiteral("verbaro-%1").arg(static_cast<qulonglong>(geteuid())));
    const QByteArray native = QFile::encodeName(path);
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return {};
    return isOwnPrivateFolder(path) ? path : QString();
}

bool isPlainFileName(const QString &name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QString tempFilePath(const QString &name) {
    if (!isPlainFileName(name)) return {};
    const QString folder = privateTempFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

int removeTempFiles(const QStringList &prefixes) {
    const QString folder = privateTempFolder();
    if (folder.isEmpty()) return 0;
    QDir dir(folder);
    int removed = 0;
    const QStringList names = dir.entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        bool match = false;
        for (const QString &prefix : prefixes)
            match = match || (!prefix.isEmpty() && name.startsWith(prefix));
        // QFile::remove on a link removes the link itself, never what it points to.
        if (match && QFile::remove(dir.filePath(name))) ++removed;
    }
    return removed;
}

bool removeTempFile(const QString &name) {
    const QString path = tempFilePath(name);
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return true;
    if (info.isDir() && !info.isSymLink()) return false;
    return QFile::remove(path);
}

}  // namespace platform
