#pragma once
// Error codes of failed file operations, in the numbering the program's messages use:
// 100 destination folder missing, 101 file not found, 102 access denied, 103 not enough
// memory, 104 file in use, 105 invalid name; any other failure keeps its own number past
// these: 1000 + the file device's error kind, or 2000 + the system error number.
#include <QString>
#include <cerrno>

class QFileDevice;

namespace platform {

enum FileErrorCode : qint64 {
    kNoFileError = 0,
    kDestinationFolderMissing = 100,
    kFileNotFound = 101,
    kAccessDenied = 102,
    kNotEnoughMemory = 103,
    kFileInUse = 104,
    kInvalidName = 105,
    kDeviceErrorBase = 1000,
    kSystemErrorBase = 2000,
    kDiskFull = kSystemErrorBase + ENOSPC,  // no space left on the device
};

// The code for a system error number (errno) left by an operation on path: a missing item
// whose folder is missing too gives 100, a missing item in an existing folder 101.
qint64 fileErrorCode(int systemError, const QString &path);

// The code for a QFile whose last operation failed, from its error kind and
// the state of its path. The device's resource error is the disk being full (kDiskFull).
qint64 fileErrorCode(const QFileDevice &file);

}  // namespace platform
