#include "platform/whole_file.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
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

bool commitWhole(QSaveFile &file, QString *error, qint64 *code) {
    auto fail = [&](const QString &why, qint64 what) {
        if (error) *error = why;
        if (code) *code = what;
        file.cancelWriting();
        return false;
    };
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        // Taken before the cancel puts its own words there.
        return fail(file.errorString(), writeFailureCode(file));
    }
    // A file system that reserves its space late (a network disk) tells a full disk only here.
    const int fd = file.handle();
    if (fd >= 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        const int why = errno;
        return fail(QString::fromLocal8Bit(std::strerror(why)), fileErrorCode(why, file.fileName()));
    }
    if (!file.commit()) {
        if (error) *error = file.errorString();
        if (code) {
            const qint64 what = fileErrorCode(file);
            *code = what ? what : kDeviceErrorBase + qint64(QFileDevice::RenameError);
        }
        return false;
    }
    // The folder's own entry on disk holds the rename; a failure to sync it loses nothing written.
    flushFolder(QFileInfo(file.fileName()).absolutePath());
    return true;
}

// A throwaway file: its content goes to a new file beside it, which is renamed over it once
// written, without waiting for the disk (a saving file syncs it at its commit).
WholeWrite writeUnsynced(const QString &path, const PieceWriter &write) {
    WholeWrite result;
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    errno = 0;
    if (!file.open()) {
        // The file has no name yet to judge by: the system's reason, for the path written.
        const int why = errno;
        result.error = file.errorString();
        result.code = why ? fileErrorCode(why, path) : kDeviceErrorBase + qint64(QFileDevice::OpenError);
        return result;
    }
    WholeWrite failure;
    if (write && !write(file, failure)) {
        if (failure.error.isEmpty()) failure.error = file.errorString();
        if (!failure.code) failure.code = writeFailureCode(file);
        failure.ok = false;
        return failure;  // the new file goes with `file`
    }
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        result.code = writeFailureCode(file);
        return result;
    }
    file.close();
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        const int why = errno;
        result.error = QString::fromLocal8Bit(std::strerror(why));
        result.code = fileErrorCode(why, path);
        return result;
    }
    file.setAutoRemove(false);
    result.ok = true;
    return result;
}

}  // namespace

bool commitWhole(QSaveFile &file, QString *error) { return commitWhole(file, error, nullptr); }

WholeWrite writeWholeFile(const QString &path, const PieceWriter &write, Sync sync) {
    WholeWrite result;
    if (path.isEmpty()) {
        result.error = QStringLiteral("no file name");
        result.code = kInvalidName;
        return result;
    }
    if (sync == Sync::None) return writeUnsynced(path, write);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = file.errorString();
        result.code = fileErrorCode(file);
        if (!result.code) result.code = kDeviceErrorBase + qint64(QFileDevice::OpenError);
        return result;
    }
    WholeWrite failure;
    if (write && !write(file, failure)) {
        if (failure.error.isEmpty()) failure.error = file.errorString();
        if (!failure.code) failure.code = writeFailureCode(file);
        file.cancelWriting();
        failure.ok = false;
        return failure;
    }
    result.ok = commitWhole(file, &result.error, &result.code);
    if (result.ok) {
        result.error.clear();
        result.code = 0;
    }
    return result;
}

WholeWrite writeWholeFile(const QString &path, const QByteArray &bytes, Sync sync) {
    return writeWholeFile(
        path, [&bytes](QFileDevice &out, WholeWrite &) { return out.write(bytes) == bytes.size(); }, sync);
}

}  // namespace platform
