/*
 * Lists, deletes, moves, flushes, identifies, reads and hashes items named by path. Kinds are
 * mostly looked up without following a link, so a link counts as an item of its own, while an
 * identity taken by path is that of the file behind it. An identity taken earlier can be handed
 * back to a removal, which goes ahead only when the item still matches. Deletion runs pending
 * events between items, so other code may run in the middle of it.
 */
#include "platform/file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/sha256.h"
#include "platform/work_tick.h"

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
    // Climbs to the nearest part that exists, keeping the missing names in order: for
    // "/a/link/x/y" with x missing and link leading to "/b", rest becomes x, y and the result is
    // "/b/x/y".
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

// Deletes depth first: a folder's files, then its sub-folders by recursion, then the folder
// itself. An item already gone counts as deleted. With `continueOnError` the walk goes on, and the
// first failure is still returned.
FileFailure deleteAll(const fs::path &path, bool continueOnError) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    if (ec || !fs::exists(st)) return {};
    if (fs::is_directory(st)) {
        // Every child is listed before anything is deleted.
        std::vector<fs::path> files, folders;
        fs::directory_iterator it(path, ec), end;
        if (ec) return {ec, qPath(path)};
        for (; it != end; it.increment(ec)) {
            if (ec) return {ec, qPath(path)};
            std::error_code kindError;
            // symlink_status: a link, even to a folder, is an item of its own.
            if (fs::is_directory(it->symlink_status(kindError)))
                folders.push_back(it->path());
            else
                files.push_back(it->path());
            handControlBack();
        }
        FileFailure first;
        auto failed = [&](FileFailure failure) {
            if (!failure) return false;
            if (!first) first = failure;
            return !continueOnError;
        };
        for (const fs::path &file : files) {
            std::error_code removeError;
            fs::remove(file, removeError);
            if (failed({removeError, removeError ? qPath(file) : QString()})) return first;
            handControlBack();
        }
        files.clear();
        for (const fs::path &sub : folders)
            if (failed(deleteAll(sub, continueOnError))) return first;
        // With a child left the folder cannot be removed; returning here names the child that
        // failed, not the folder as not empty.
        if (first) return first;
    }
    fs::remove(path, ec);
    if (ec) return {ec, qPath(path)};
    return {};
}

}  // namespace

fs::path fsPath(const QString &path) { return fs::path(QFile::encodeName(path).toStdString()); }
QString qPath(const fs::path &path) { return QFile::decodeName(path.c_str()); }

// Id128 is 32 lower-case hex digits without braces or dashes; parseWorkingName accepts no other
// characters in the suffix.
QString workingSuffix() { return QUuid::createUuid().toString(QUuid::Id128).left(kWorkingSuffixLength); }

QString workingName(const QString &path, const QString &tag) {
    return path + QLatin1Char('.') + tag + QLatin1Char('-') + workingSuffix();
}

// Reads the name from its end, since the base may itself hold dots and dashes. In "a.txt.copy-"
// and a suffix, dash is 10 and dot is 5, giving the tag "copy" and the base "a.txt".
std::optional<WorkingNameParts> parseWorkingName(const QString &name) {
    const qsizetype dash = name.size() - kWorkingSuffixLength - 1;
    // At least a one-letter base, a dot and a one-letter tag stand before the dash; a name shorter
    // than the suffix gives a negative dash.
    if (dash < 3 || name[dash] != QLatin1Char('-')) return {};
    WorkingNameParts parts;
    parts.suffix = name.mid(dash + 1);
    for (const QChar c : parts.suffix)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return {};
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'), dash - 1);
    if (dot < 1 || dot + 1 == dash) return {};
    parts.tag = name.mid(dot + 1, dash - dot - 1);
    for (const QChar c : parts.tag)
        if (c < QLatin1Char('a') || c > QLatin1Char('z')) return {};
    parts.base = name.left(dot);
    return parts;
}

bool isWorkingNameOf(const QString &name, const QString &base, const QString &tag) {
    const std::optional<WorkingNameParts> parts = parseWorkingName(name);
    return parts && parts->base == base && parts->tag == tag;
}

fs::file_type listedKind(const fs::directory_entry &entry) {
    // The entry's own tests take the kind the listing gave, when it gave one.
    std::error_code ec;
    // The link test comes first: the two tests after it follow links and would report the kind of
    // the target.
    if (entry.is_symlink(ec)) return fs::file_type::symlink;
    if (entry.is_regular_file(ec)) return fs::file_type::regular;
    if (entry.is_directory(ec)) return fs::file_type::directory;
    return ec ? fs::file_type::none : entry.symlink_status(ec).type();
}

// Links, pipes, sockets and devices are left out. An error ends the list with what was found so
// far, possibly nothing.
std::vector<PlainItem> listPlainItems(const QString &folder) {
    std::vector<PlainItem> items;
    if (folder.trimmed().isEmpty()) return items;
    std::error_code ec;
    for (fs::directory_iterator it(fsPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_type kind = listedKind(*it);
        if (kind == fs::file_type::regular || kind == fs::file_type::directory)
            items.push_back({qPath(it->path().filename()), kind == fs::file_type::directory});
    }
    return items;
}

QStringList listItemNames(const QString &folder) {
    QStringList names;
    if (folder.trimmed().isEmpty()) return names;
    std::error_code ec;
    for (fs::directory_iterator it(fsPath(folder), ec), end; !ec && it != end; it.increment(ec))
        names << qPath(it->path().filename());
    return names;
}

QStringList removePlainItems(const QString &folder, const std::function<bool(const PlainItem &)> &pick) {
    QStringList removed;
    const QDir dir(folder);
    for (const PlainItem &item : listPlainItems(folder)) {
        if (!pick(item)) continue;
        const QString path = dir.filePath(item.name);
        // Still what it was when listed: a file is not removed as a folder, nor the other way.
        if (item.folder ? !isPlainFolder(path) : !isPlainFile(path)) continue;
        // deleteTree answers with a failure, so `!` means all of it went; a folder only partly
        // emptied is not among the names returned.
        if (!deleteTree(path, true)) removed << item.name;
    }
    return removed;
}

// These three look at the item itself: a link leading nowhere is present, and a link to a file is
// neither a plain file nor a plain folder.
bool itemPresent(const QString &path) { return !path.isEmpty() && fs::exists(statusOf(path)); }
bool isPlainFile(const QString &path) { return !path.isEmpty() && fs::is_regular_file(statusOf(path)); }
bool isPlainFolder(const QString &path) { return !path.isEmpty() && fs::is_directory(statusOf(path)); }

bool isSameOrInside(const QString &path, const QString &folder) {
    if (path.isEmpty() || folder.isEmpty()) return false;
    const QString p = resolved(path), f = resolved(folder);
    // The added separator keeps "/a/bc" from counting as inside "/a/b"; the root already ends with
    // one.
    return p == f || p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

// Replaces a file at `to`. Both paths must lie on one file system, since rename moves no bytes;
// success clears `error`.
bool renameOver(const QString &from, const QString &to, std::error_code *error) {
    std::error_code ec;
    fs::rename(fsPath(from), fsPath(to), ec);
    if (error) *error = ec;
    return !ec;
}

std::error_code moveToFree(const QString &from, const QString &to) {
    return moveToFree(fsPath(from), fsPath(to));
}

std::error_code moveToFree(const fs::path &from, const fs::path &to) {
    std::error_code ec;
    // rename would silently replace a file at `to`, so the name is looked at first; by
    // symlink_status, a link leading nowhere also counts as taken.
    if (fs::exists(fs::symlink_status(to, ec))) return std::make_error_code(std::errc::file_exists);
    fs::rename(from, to, ec);
    return ec;
}

bool flushFile(const QString &path) { return syncPath(path, O_RDONLY, false); }
// Flushing a folder is what makes a name created or renamed in it last through a crash; flushing
// the file alone covers its contents.
bool flushFolder(const QString &folder) { return syncPath(folder, O_RDONLY | O_DIRECTORY, false); }
bool flushFileSystem(const QString &path) { return syncPath(path, O_RDONLY, true); }

QString FileIdentity::text() const {
    if (!present) return QStringLiteral("absent");
    return QStringLiteral("%1 %2 %3 %4 %5").arg(size).arg(modifiedNs).arg(device).arg(inode).arg(changedNs);
}

// The text "absent" gives an identity with present false, while an empty optional means the text
// could not be read. The field order is that of text().
std::optional<FileIdentity> FileIdentity::fromText(const QString &text) {
    if (text == QLatin1String("absent")) return FileIdentity{};
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != kTextFields) return {};
    bool ok[kTextFields] = {};
    FileIdentity id;
    id.present = true;
    id.size = parts[0].toLongLong(&ok[0]);
    id.modifiedNs = parts[1].toLongLong(&ok[1]);
    id.device = parts[2].toULongLong(&ok[2]);
    id.inode = parts[3].toULongLong(&ok[3]);
    id.changedNs = parts[4].toLongLong(&ok[4]);
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; })) return {};
    return id;
}

namespace {

FileIdentity identityOf(const struct stat &st) {
    FileIdentity id;
    id.present = true;
    id.size = st.st_size;
    id.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    // A folder's change time moves whenever items come or go in it, so it is left out and keeps
    // its default.
    if (!S_ISDIR(st.st_mode)) id.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return id;
}

}  // namespace

FileIdentity fileIdentity(const QString &path) {
    return path.isEmpty() ? FileIdentity() : fileIdentity(fsPath(path));
}

FileIdentity fileIdentity(const fs::path &path) {
    struct stat st {};
    // The file itself: a link's own times say nothing of what is written behind it.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
    return identityOf(st);
}

FileIdentity fileIdentity(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {};
    return identityOf(st);
}

FileIdentity fileIdentity(const struct stat &st) { return identityOf(st); }

// A link is identified as itself here, not by its target as in fileIdentity; a missing item gives
// an absent identity.
FileIdentity itemIdentity(int folder, const char *name) {
    struct stat st {};
    if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
    return identityOf(st);
}

// Goes down from `root` one name at a time, opening each folder relative to the one before and
// following no link, so the removal cannot be led elsewhere. For "a/b/c" it opens root, a and b,
// then removes c in b.
bool removeReachedWithoutLink(const QString &root, const QByteArray &relative, bool folder,
                              const FileIdentity &expected, std::error_code *refused) {
    if (refused) refused->clear();
    // Gone, or a link (or something else than a folder) in the way: nothing refused.
    const auto refusedBy = [&](int error) {
        if (refused && error != ENOENT && error != ENOTDIR && error != ELOOP)
            *refused = std::error_code(error, std::generic_category());
    };
    const QList<QByteArray> names = relative.split('/');
    // An empty name covers an absolute path and a doubled slash; ".." would climb out of `root`.
    for (const QByteArray &name : names)
        if (name.isEmpty() || name == "." || name == "..") return false;
    int at = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (at < 0) refusedBy(errno);
    for (qsizetype i = 0; at >= 0 && i + 1 < names.size(); ++i) {
        const int next = ::openat(at, names[i].constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // errno is read before the close, which may change it; a failed open then puts -1 in `at`,
        // which ends the loop with nothing left open.
        if (next < 0) refusedBy(errno);
        ::close(at);
        at = next;
    }
    if (at < 0) return false;
    const char *last = names.last().constData();
    struct stat st {};
    bool removed = false;
    if (expected.present && ::fstatat(at, last, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(st.st_mode) == folder) {
        const FileIdentity now = identityOf(st);
        // Removing a folder's items moves its own times, so a folder is held only to being the
        // same object.
        const bool same = folder ? now.sameObject(expected) : now.sameUntouched(expected);
        removed = same && ::unlinkat(at, last, folder ? AT_REMOVEDIR : 0) == 0;
        if (same && !removed) refusedBy(errno);
    }
    ::close(at);
    return removed;
}

int openPlainFile(const QString &path) {
    if (path.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    return openPlainFile(fsPath(path));
}

// Gives a descriptor the caller must close, or -1. EINVAL stands for an item that is no regular
// file, which readPlainFile tells apart from other errors.
int openPlainFile(const fs::path &path) {
    const char *name = path.c_str();
    struct stat st {};
    if (path.empty() || ::lstat(name, &st) != 0) return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    // Replaced by something else since the look: O_NOFOLLOW refuses a link, O_NONBLOCK keeps a
    // FIFO from holding the open, and the second look closes anything but a regular file.
    const int fd = ::open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

namespace {

// Reads the open file `fd` to its end, handing each piece to `take`; closes it. False when a
// read failed or `take` said stop.
bool readAll(int fd, const std::function<bool(const char *, qint64)> &take) {
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        if (!take(buffer, got)) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace

PlainRead readPlainFile(const QString &path, qint64 maxBytes) {
    PlainRead out;
    if (!itemPresent(path)) return out;
    const int fd = openPlainFile(path);
    if (fd < 0) {
        out.status =
            errno == EINVAL || errno == ELOOP ? PlainRead::Status::NotPlain : PlainRead::Status::Failed;
        return out;
    }
    bool tooLarge = false;
    const bool read = readAll(fd, [&](const char *data, qint64 size) {
        // Sets the flag and answers false at once, which stops readAll. With maxBytes 100000,
        // pieces of 65536 and 34464 bytes fit exactly; one byte more is too large.
        if (out.bytes.size() + size > maxBytes) return !(tooLarge = true);
        out.bytes.append(data, size);
        return true;
    });
    out.status = read       ? PlainRead::Status::Read
                 : tooLarge ? PlainRead::Status::TooLarge
                            : PlainRead::Status::Failed;
    if (!read) out.bytes.clear();
    return out;
}

QByteArray fileChecksum(const QString &path) {
    return path.isEmpty() ? QByteArray() : fileChecksum(fsPath(path));
}

// Empty when the file could not be opened or read to its end, so two empty results say nothing
// about equal contents.
QByteArray fileChecksum(const fs::path &path) {
    const int fd = openPlainFile(path);
    if (fd < 0) return {};
    Sha256 hash;
    const bool read = readAll(fd, [&](const char *data, qint64 size) {
        workTick(WorkStep::Checking, path);
        hash.add(data, size);
        return true;
    });
    return read ? hash.hex() : QByteArray();
}

// Folders are not counted; a link counts as a file without bytes and is not entered. An error ends
// the walk with the tally so far.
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

QString FileFailure::reason() const {
    return error ? QString::fromLocal8Bit(error.message().c_str()) : QString();
}

FileFailure deleteTree(const QString &path, bool continueOnError) {
    if (path.isEmpty()) return {};
    return deleteAll(fsPath(path), continueOnError);
}

unsigned permissionsOf(const QString &path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0;
}

bool setPermissions(const QString &path, unsigned mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

namespace {

// By the path's own bytes, which a name that is not valid UTF-8 keeps.
void makeOwnerWritable(const fs::path &path) {
    struct stat st {};
    // chmod on a link would change its target, which may lie outside the tree.
    if (::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return;
    const bool folder = S_ISDIR(st.st_mode);
    const mode_t mode = st.st_mode & 07777;
    // Bits are only added: a folder at 0555 becomes 0755, a file at 0444 becomes 0644. A folder is
    // changed before it is listed, which needs these bits.
    const mode_t wanted = mode | (folder ? 0700 : 0600);
    if (wanted != mode) ::chmod(path.c_str(), wanted);
    if (!folder) return;
    std::error_code ec;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        makeOwnerWritable(it->path());
}

}  // namespace

void makeOwnerWritable(const QString &path) { makeOwnerWritable(fsPath(path)); }

// Handlers run from here may touch the same files, so callers must not assume the disk is
// unchanged after it.
void handControlBack() { QCoreApplication::processEvents(); }

}  // namespace platform
