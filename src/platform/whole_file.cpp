#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/file_errors.h"
#include "platform/file_operations.h"
#include "platform/record_secret.h"
#include "platform/work_lock.h"

namespace platform {

namespace {

// The code of a failed write: a write that failed is told as one (its reason says why), never
// guessed from the state of the path.
qint64 writeFailureCode(const QFileDevice &file) {
    if (file.error() == QFileDevice::WriteError || file.error() == QFileDevice::NoError)
        return kDeviceErrorBase + qint64(QFileDevice::WriteError);
    const qint64 code = fileErrorCode(file);
    return code ? code : kDeviceErrorBase + qint64(QFileDevice::WriteError);
}

const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kLetterCount = int(sizeof kLetters) - 1;

// Six letters or digits, as the keyed names are.
QString randomLetters() {
    QString out;
    for (int i = 0; i < 6; ++i)
        out += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(kLetterCount)]);
    return out;
}

// The MAC, under the user's record secret, of the `attempt`th working name of `tag` for the file
// named `fileName` (empty when the user has no secret yet).
QByteArray workingMac(const QString &fileName, const QString &tag, int attempt) {
    // A secret is used, never made here: a write makes nothing in the configuration folder.
    const QString secret = recordSecretPath();
    if (secret.isEmpty() || !QFileInfo::exists(secret)) return {};
    return QByteArray::fromHex(
        recordMac(QStringLiteral("working-name"),
                  tag.toUtf8() + '\n' + QFile::encodeName(fileName) + '\n' + QByteArray::number(attempt)));
}

// Six letters or digits proving a writer's new file this program's own (keyedName); random ones
// without a secret.
QString writerLetters(const QString &fileName, int attempt) {
    const QByteArray mac = workingMac(fileName, QStringLiteral("whole"), attempt);
    if (mac.size() < 6) return randomLetters();
    QString out;
    for (int i = 0; i < 6; ++i) out += QLatin1Char(kLetters[uchar(mac[i]) % kLetterCount]);
    return out;
}

// Whether the name of a writer's new file for `info` has room for the file's own name.
bool nameFits(const QFileInfo &info) {
    const long limit = ::pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    return QFile::encodeName(info.fileName()).size() + 7 <= (limit > 0 ? limit : NAME_MAX);
}

// The `attempt`th name of a writer's new file beside `path`.
QString writerName(const QFileInfo &info, bool fits, int attempt) {
    return info.dir().filePath((fits ? info.fileName() : QStringLiteral(".verbaro")) + QLatin1Char('.') +
                               writerLetters(info.fileName(), attempt));
}

// The permissions a new file gets: all but what the user's mask takes away. The mask is read
// from the system's account of the process (changing it to read it would race other threads).
mode_t newFileMode() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:")) continue;
            bool number = false;
            const uint mask = line.mid(6).trimmed().toUInt(&number, 8);
            if (number) return 0666 & ~mode_t(mask) & 07777;
        }
    }
    return 0644;
}

// The names a writer tries, in turn.
constexpr int kWriterAttempts = 16;

// A new file beside `path`, made for this write alone ("<name>.XXXXXX", or a short hidden name
// where that would be too long a name), that only its owner can read or write while it is
// written, marked as live work (`lock`) from its making. False with the system's reason when
// none can be made.
bool openBeside(const QString &path, QFile &file, QString &opened, WorkLock &lock, WholeWrite &result) {
    const QFileInfo info(path);
    const bool fits = nameFits(info);
    int why = 0;
    for (int attempt = 0; attempt < kWriterAttempts; ++attempt) {
        const QString beside = writerName(info, fits, attempt);
        // O_EXCL: nothing under that name, not even a link, is opened.
        const int fd = ::open(QFile::encodeName(beside).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            why = errno;
            if (why == EEXIST) continue;
            break;
        }
        // Marked as live work from the start: a sweep that took it up meanwhile lets the next
        // name be tried.
        if (!lock.take(fd)) {
            why = errno;
            ::close(fd);
            if (why == ENOENT || why == EBUSY) continue;  // the sweep removes it
            ::unlink(QFile::encodeName(beside).constData());
            break;
        }
        opened = beside;
        if (file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) return true;
        ::close(fd);
        ::unlink(QFile::encodeName(beside).constData());
        why = 0;
        break;
    }
    result.error = why ? QString::fromLocal8Bit(std::strerror(why)) : file.errorString();
    result.code = why ? fileErrorCode(why, path) : kDeviceErrorBase + qint64(QFileDevice::OpenError);
    return false;
}

// What is under the name to be written: a folder or a device there is refused with the reason
// (`result` then says it). `there` is what lstat found, `present` whether it found anything.
bool mayReplace(const QString &path, struct stat &there, bool &present, WholeWrite &result) {
    present = ::lstat(QFile::encodeName(path).constData(), &there) == 0;
    if (!present || !(S_ISDIR(there.st_mode) || S_ISCHR(there.st_mode) || S_ISBLK(there.st_mode)))
        return true;
    const int why = S_ISDIR(there.st_mode) ? EISDIR : ENOTSUP;
    result.error = QString::fromLocal8Bit(std::strerror(why));
    result.code = fileErrorCode(why, path);
    return false;
}

// The tail of every whole write: the written file `fd`, under `written` beside `path`, gets the
// permissions of the file it replaces (a new file's where none is there), is synced to the disk
// when asked, and takes the name; the folder is synced after. On a failure the written file is
// removed. `fd` is left open for the caller to close.
bool placeWritten(int fd, const QString &written, const QString &path, const struct stat *replaced, Sync sync,
                  WholeWrite &result) {
    const auto fail = [&](int why) {
        result.error = QString::fromLocal8Bit(std::strerror(why));
        result.code = fileErrorCode(why, path);
        ::unlink(QFile::encodeName(written).constData());
        return false;
    };
    // Only now may others read it, as they could read the file it replaces. A file system that
    // keeps no permissions (a memory stick's) refuses the change, which is no failure: the file
    // stays its owner's alone, or what that file system shows.
    const mode_t mode = replaced && S_ISREG(replaced->st_mode) ? replaced->st_mode & 07777 : newFileMode();
    ::fchmod(fd, mode);
    // A file system that reserves its space late (a network disk) tells a full disk only here.
    if (sync == Sync::ToDisk && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return fail(errno);
    if (::rename(QFile::encodeName(written).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(errno);
    // The folder's own entry on disk holds the rename; a failure to sync it loses nothing written.
    if (sync == Sync::ToDisk) flushFolder(QFileInfo(path).absolutePath());
    result.ok = true;
    return true;
}

}  // namespace

namespace {

// Removes the files under the keyed names `nameOf` gives for the first `attempts` that no live
// work holds (nothing without a secret); the names removed.
QStringList takeUpKeyed(const QString &path, const QString &tag, int attempts,
                        const std::function<QString(int attempt)> &nameOf) {
    QStringList removed;
    if (workingMac(QFileInfo(path).fileName(), tag, 0).isEmpty()) return removed;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const QString candidate = nameOf(attempt);
        if (isPlainFile(candidate) && removeUnlessInProgress(candidate))
            removed << QFileInfo(candidate).fileName();
    }
    return removed;
}

}  // namespace

QStringList takeUpWriterFiles(const QString &path) {
    const QFileInfo info(path);
    const bool fits = nameFits(info);
    return takeUpKeyed(path, QStringLiteral("whole"), kWriterAttempts,
                       [&](int attempt) { return writerName(info, fits, attempt); });
}

QStringList takeUpWriterFilesIn(const QString &folder,
                                const std::function<bool(const QString &name)> &isTarget) {
    // The targets, by their own names or by their writers' new files' ("<name>." and six
    // letters or digits).
    QSet<QString> targets;
    for (const PlainItem &item : listPlainItems(folder)) {
        if (item.folder) continue;
        const QString &name = item.name;
        const qsizetype dot = name.size() - 7;
        const bool writers =
            dot >= 1 && name[dot] == QLatin1Char('.') &&
            std::all_of(name.begin() + dot + 1, name.end(), [](QChar c) {
                const char16_t l = c.unicode();
                return (l >= '0' && l <= '9') || (l >= 'a' && l <= 'z') || (l >= 'A' && l <= 'Z');
            });
        if (isTarget(name)) targets.insert(name);
        if (writers && isTarget(name.left(dot))) targets.insert(name.left(dot));
    }
    QStringList removed;
    const QDir dir(folder);
    for (const QString &target : std::as_const(targets)) removed << takeUpWriterFiles(dir.filePath(target));
    return removed;
}

QString keyedWorkingName(const QString &path, const QString &tag, int attempt) {
    const QByteArray mac = workingMac(QFileInfo(path).fileName(), tag, attempt);
    if (mac.size() * 2 < kWorkingSuffixLength) return workingName(path, tag);
    return path + QLatin1Char('.') + tag + QLatin1Char('-') +
           QString::fromLatin1(mac.toHex().left(kWorkingSuffixLength));
}

QStringList takeUpKeyedWorkingFiles(const QString &path, const QString &tag, int attempts) {
    return takeUpKeyed(path, tag, attempts,
                       [&](int attempt) { return keyedWorkingName(path, tag, attempt); });
}

WholeWrite writeWholeFile(const QString &path, const PieceWriter &write, Sync sync) {
    WholeWrite result;
    if (path.isEmpty()) {
        result.error = QStringLiteral("no file name");
        result.code = kInvalidName;
        return result;
    }
    // The name is replaced, never what a link, a FIFO or a socket there leads to (nothing is
    // opened under it); a folder or a device under it is refused.
    struct stat there {};
    bool present = false;
    if (!mayReplace(path, there, present, result)) return result;
    takeUpWriterFiles(path);
    QFile file;
    QString written;  // the new file's name
    WorkLock lock;    // held until the new file has taken the name or is gone
    if (!openBeside(path, file, written, lock, result)) return result;
    const auto drop = [&file, &written] {
        file.close();
        QFile::remove(written);
    };
    WholeWrite failure;
    if (write && !write(file, failure)) {
        if (failure.error.isEmpty()) failure.error = file.errorString();
        if (!failure.code) failure.code = writeFailureCode(file);
        failure.ok = false;
        drop();
        return failure;
    }
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        result.code = writeFailureCode(file);
        drop();
        return result;
    }
    placeWritten(file.handle(), written, path, present ? &there : nullptr, sync, result);
    file.close();
    return result;
}

WholeWrite placeWholeFile(const QString &written, const QString &path) {
    WholeWrite result;
    struct stat there {};
    bool present = false;
    if (path.isEmpty() || written.isEmpty()) {
        result.error = QStringLiteral("no file name");
        result.code = kInvalidName;
    } else if (mayReplace(path, there, present, result)) {
        const int fd = ::open(QFile::encodeName(written).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        struct stat own {};
        if (fd < 0 || ::fstat(fd, &own) != 0 || !S_ISREG(own.st_mode)) {
            const int why = fd < 0 ? errno : EINVAL;
            result.error = QString::fromLocal8Bit(std::strerror(why));
            result.code = fileErrorCode(why, path);
        } else {
            placeWritten(fd, written, path, present ? &there : nullptr, Sync::ToDisk, result);
        }
        if (fd >= 0) ::close(fd);
    }
    if (!result.ok) QFile::remove(written);
    return result;
}

WholeWrite writeWholeFile(const QString &path, const QByteArray &bytes, Sync sync) {
    return writeWholeFile(
        path, [&bytes](QFileDevice &out, WholeWrite &) { return out.write(bytes) == bytes.size(); }, sync);
}

}  // namespace platform
