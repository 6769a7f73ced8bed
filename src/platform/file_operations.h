#pragma once
// The file-system operations that copies, restores, the rotation of backup copies and saves
// under another name share: plain-item checks, moves, whole copies of files and trees, deletion
// of trees, flushing to the disk, and what identifies a file's state. Links are never followed:
// a link is an item of its own.
#include <QByteArray>
#include <QString>
#include <filesystem>
#include <optional>
#include <system_error>

namespace platform {

std::filesystem::path fsPath(const QString &path);
QString qPath(const std::filesystem::path &path);

// Something (a link included) is at `path`.
bool itemPresent(const QString &path);
// A regular file, not a link, is at `path`.
bool isPlainFile(const QString &path);
// A folder, not a link, is at `path`.
bool isPlainFolder(const QString &path);

// True when `path` is the folder `folder` or lies inside it (links resolved where they exist).
bool isSameOrInside(const QString &path, const QString &folder);

// Renames `from` onto `to`, replacing a file there at once. False on failure.
bool renameOver(const QString &from, const QString &to);

// Renames `from` to `to`, which must be free (EEXIST otherwise). The system's error of a failure.
std::error_code moveToFree(const QString &from, const QString &to);

// Writes a file's data, and a folder's list of names, out to the disk. False on failure.
bool flushFile(const QString &path);
bool flushFolder(const QString &folder);
// Writes out everything pending on the file system that holds `path`.
bool flushFileSystem(const QString &path);

// What a file is at one moment: absent, or its size, modification time, device and inode.
// Two identities differ when the file was replaced or written meanwhile.
struct FileIdentity {
    bool present = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity &) const = default;
    // "absent" or "<size> <modified> <device> <inode>", and back (nothing on a malformed text).
    QString text() const;
    static std::optional<FileIdentity> fromText(const QString &text);
};
FileIdentity fileIdentity(const QString &path);

// The SHA-256 of a regular file's bytes, in hexadecimal; empty when it cannot be read.
QByteArray fileChecksum(const QString &path);

// The number of files (links included) in a folder's tree and the sum of their sizes.
struct TreeTally {
    qint64 files = 0;
    qint64 bytes = 0;
    bool operator==(const TreeTally &) const = default;
};
TreeTally tallyTree(const QString &folder);

}  // namespace platform
