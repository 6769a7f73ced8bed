#include "platform/file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace fs = std::filesystem;

namespace platform {

namespace {

fs::file_status statusOf(const QString &path) {
    std::error_code ec;
    return fs::symlink_status(fsPath(path), ec);
}

// The absolute, clean form of a path, its links resolved as far as it exists.
QString resolved(const QString &path) {
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QStringList rest;
    while (!info.exists() && !info.isRoot() && !info.fileName().isEmpty()) {
        rest.prepend(info.fileName());
        info = QFileInfo(info.absolutePath());
    }
    const QString base = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    return QDir::cleanPath(rest.isEmpty() ? base : base + QLatin1Char('/') + rest.join(QLatin1Char('/')));
}

bool syncPath(const QString &path, int flags, bool wholeFileSystem) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = (wholeFileSystem ? ::syncfs(fd) : ::fsync(fd)) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

fs::path fsPath(const QString &path) { return fs::path(QFile::encodeName(path).toStdString()); }
QString qPath(const fs::path &path) { return QFile::decodeName(path.c_str()); }

bool itemPresent(const QString &path) { return !path.isEmpty() && fs::exists(statusOf(path)); }
bool isPlainFile(const QString &path) { return !path.isEmpty() && fs::is_regular_file(statusOf(path)); }
bool isPlainFolder(const QString &path) { return !path.isEmpty() && fs::is_directory(statusOf(path)); }

bool isSameOrInside(const QString &path, const QString &folder) {
    if (path.isEmpty() || folder.isEmpty()) return false;
    const QString p = resolved(path), f = resolved(folder);
    return p == f || p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

bool renameOver(const QString &from, const QString &to) {
    std::error_code ec;
    fs::rename(fsPath(from), fsPath(to), ec);
    return !ec;
}

std::error_code moveToFree(const QString &from, const QString &to) {
    if (itemPresent(to)) return std::make_error_code(std::errc::file_exists);
    std::error_code ec;
    fs::rename(fsPath(from), fsPath(to), ec);
    return ec;
}

bool flushFile(const QString &path) { return syncPath(path, O_RDONLY, false); }
bool flushFolder(const QString &folder) { return syncPath(folder, O_RDONLY | O_DIRECTORY, false); }
bool flushFileSystem(const QString &path) { return syncPath(path, O_RDONLY, true); }

QString FileIdentity::text() const {
    if (!present) return QStringLiteral("absent");
    return QStringLiteral("%1 %2 %3 %4").arg(size).arg(modifiedNs).arg(device).arg(inode);
}

std::optional<FileIdentity> FileIdentity::fromText(const QString &text) {
    if (text == QLatin1String("absent")) return FileIdentity{};
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 4) return {};
    bool ok[4] = {};
    FileIdentity id;
    id.present = true;
    id.size = parts[0].toLongLong(&ok[0]);
    id.modifiedNs = parts[1].toLongLong(&ok[1]);
    id.device = parts[2].toULongLong(&ok[2]);
    id.inode = parts[3].toULongLong(&ok[3]);
    if (!(ok[0] && ok[1] && ok[2] && ok[3])) return {};
    return id;
}

FileIdentity fileIdentity(const QString &path) {
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
    FileIdentity id;
    id.present = true;
    id.size = st.st_size;
    id.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    return id;
}

QByteArray fileChecksum(const QString &path) {
    if (!isPlainFile(path)) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return {};
    return hash.result().toHex();
}

TreeTally tallyTree(const QString &folder) {
    TreeTally tally;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(fsPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        const fs::file_status st = it->symlink_status(kindError);
        if (fs::is_directory(st)) continue;
        ++tally.files;
        if (fs::is_regular_file(st)) tally.bytes += qint64(it->file_size(kindError));
    }
    return tally;
}

}  // namespace platform
