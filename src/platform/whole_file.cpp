#include "platform/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/file_errors.h"
#include "platform/file_operations.h"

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

// Six letters or digits, as the working names of records that removeWriterTemporaries knows.
QString randomLetters() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString out;
    for (int i = 0; i < 6; ++i)
        out += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return out;
}

// A new file beside `path`, made for this write alone ("<name>.XXXXXX", or a short hidden name
// where that would be too long a name), with the permissions a new file gets (the user's mask
// applied). False with the system's reason when none can be made.
bool openBeside(const QString &path, QFile &file, WholeWrite &result) {
    const QFileInfo info(path);
    const long limit = ::pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    const bool fits = QFile::encodeName(info.fileName()).size() + 7 <= (limit > 0 ? limit : NAME_MAX);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name =
            (fits ? info.fileName() : QStringLiteral(".verbaro")) + QLatin1Char('.') + randomLetters();
        file.setFileName(info.dir().filePath(name));
        errno = 0;
        // NewOnly: nothing under that name, not even a link, is opened.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return true;
        if (errno == EEXIST) continue;
        break;
    }
    const int why = errno;
    result.error = why ? QString::fromLocal8Bit(std::strerror(why)) : file.errorString();
    result.code = why ? fileErrorCode(why, path) : kDeviceErrorBase + qint64(QFileDevice::OpenError);
    return false;
}

}  // namespace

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
    const QByteArray name = QFile::encodeName(path);
    const bool present = ::lstat(name.constData(), &there) == 0;
    if (present && (S_ISDIR(there.st_mode) || S_ISCHR(there.st_mode) || S_ISBLK(there.st_mode))) {
        const int why = S_ISDIR(there.st_mode) ? EISDIR : ENOTSUP;
        result.error = QString::fromLocal8Bit(std::strerror(why));
        result.code = fileErrorCode(why, path);
        return result;
    }
    QFile file;
    if (!openBeside(path, file, result)) return result;
    const auto drop = [&file] {
        file.close();
        file.remove();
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
    // The file replaced keeps its permissions.
    if (present && S_ISREG(there.st_mode)) ::fchmod(file.handle(), there.st_mode & 07777);
    // A file system that reserves its space late (a network disk) tells a full disk only here.
    if (sync == Sync::ToDisk && ::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS) {
        const int why = errno;
        result.error = QString::fromLocal8Bit(std::strerror(why));
        result.code = fileErrorCode(why, path);
        drop();
        return result;
    }
    file.close();
    if (::rename(QFile::encodeName(file.fileName()).constData(), name.constData()) != 0) {
        const int why = errno;
        result.error = QString::fromLocal8Bit(std::strerror(why));
        result.code = fileErrorCode(why, path);
        file.remove();
        return result;
    }
    // The folder's own entry on disk holds the rename; a failure to sync it loses nothing written.
    if (sync == Sync::ToDisk) flushFolder(QFileInfo(path).absolutePath());
    result.ok = true;
    return result;
}

WholeWrite writeWholeFile(const QString &path, const QByteArray &bytes, Sync sync) {
    return writeWholeFile(
        path, [&bytes](QFileDevice &out, WholeWrite &) { return out.write(bytes) == bytes.size(); }, sync);
}

}  // namespace platform
