#include "platform/whole_file.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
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

}  // namespace

bool commitWhole(QSaveFile &file, QString *error) { return commitWhole(file, error, nullptr); }

WholeWrite writeWholeFile(const QString &path, const PieceWriter &write) {
    WholeWrite result;
    if (path.isEmpty()) {
        result.error = QStringLiteral("no file name");
        result.code = kInvalidName;
        return result;
    }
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

WholeWrite writeWholeFile(const QString &path, const QByteArray &bytes) {
    return writeWholeFile(
        path, [&bytes](QSaveFile &out, WholeWrite &) { return out.write(bytes) == bytes.size(); });
}

}  // namespace platform
