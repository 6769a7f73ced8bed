#include "platform/file_errors.h"

#include <QFileDevice>
#include <QFileInfo>
#include <cerrno>

namespace platform {

namespace {

bool folderOfPathExists(const QString &path) { return QFileInfo(QFileInfo(path).absolutePath()).isDir(); }

}  // namespace

qint64 fileErrorCode(int systemError, const QString &path) {
    switch (systemError) {
        case 0:
            return kNoFileError;
        case ENOENT:
        case ENOTDIR:
            return folderOfPathExists(path) ? kFileNotFound : kDestinationFolderMissing;
        case EACCES:
        case EPERM:
        case EROFS:
            return kAccessDenied;
        case ENOMEM:
            return kNotEnoughMemory;
        case EBUSY:
        case ETXTBSY:
            return kFileInUse;
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
            return kInvalidName;
        default:
            // Past the program's own numbers, which some system numbers would otherwise take.
            return kSystemErrorBase + systemError;
    }
}

qint64 fileErrorCode(const QFileDevice &file) {
    const QString path = file.fileName();
    switch (file.error()) {
        case QFileDevice::NoError:
            return kNoFileError;
        case QFileDevice::PermissionsError:
            return kAccessDenied;
        case QFileDevice::ResourceError:
            // Qt's name for a write that found no space left on the device.
            return kDiskFull;
        default:
            break;
    }
    if (path.isEmpty()) return kInvalidName;
    if (!folderOfPathExists(path)) return kDestinationFolderMissing;
    const QFileInfo info(path);
    if (!info.exists()) return QFileInfo(info.absolutePath()).isWritable() ? kFileNotFound : kAccessDenied;
    if (info.isDir() || !info.isReadable() || !info.isWritable()) return kAccessDenied;
    // Anything else keeps the device's own error kind, past the numbers used above.
    return kDeviceErrorBase + static_cast<qint64>(file.error());
}

}  // namespace platform
