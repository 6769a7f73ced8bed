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

// The folder at path, made when missing; empty unless it is this user's own private folder.
QString ownFolderAt(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return {};
    return isOwnPrivateFolder(path) ? path : QString();
}

// The session's runtime folder when it is a real folder of this user's that nobody else may
// enter (its mode is never changed here).
QString runtimeFolder() {
    const QString path = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) return {};
    struct stat st {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0) return {};
    return path;
}

}  // namespace

QString privateTempFolder() {
    const QString path =
        QDir(QDir::tempPath()).filePath(QStringLiteral("verbaro-%1").arg(static_cast<qulonglong>(geteuid())));
    const QString own = ownFolderAt(path);
    if (!own.isEmpty()) return own;
    // The name in the shared temporary folder is taken by something that is not ours (another
    // user's folder, a planted link): the session's own runtime folder serves instead.
    const QString runtime = runtimeFolder();
    return runtime.isEmpty() ? QString() : ownFolderAt(QDir(runtime).filePath(QStringLiteral("verbaro")));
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

int removeTempFiles(const QStringList &prefixes, const ListingStep &examined) {
    const QString folder = privateTempFolder();
    if (folder.isEmpty()) return 0;
    const QFileInfoList items =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList doomed;
    qsizetype position = 0;
    for (const QFileInfo &item : items) {
        // The item itself: a link counts as a file, whatever it points to.
        const bool link = item.isSymLink();
        const bool file = link || (item.exists() && !item.isDir());
        bool match = false;
        for (const QString &prefix : prefixes)
            match = match || (!prefix.isEmpty() && item.fileName().startsWith(prefix, Qt::CaseInsensitive));
        if (file && match) doomed << item.filePath();
        ++position;
        if (examined) examined(position);
    }
    int removed = 0;
    // QFile::remove on a link removes the link itself, never what it points to.
    for (const QString &path : doomed) removed += QFile::remove(path) ? 1 : 0;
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
