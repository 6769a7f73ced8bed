#pragma once
// The file-system operations that copies, restores, the rotation of backup copies and saves
// under another name share: plain-item checks, moves, listings, plain reads, deletion of trees,
// flushing to the disk, and what identifies a file's state (the whole copies of files and trees
// are file_copy_loop.h's, the marks of work in progress work_lock.h's). Links are never
// followed: a link is an item of its own.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/work_lock.h"

struct stat;

namespace platform {

std::filesystem::path fsPath(const QString &path);
QString qPath(const std::filesystem::path &path);

// ---- Working names ------------------------------------------------------------------------

// The length of the random suffix of a working name.
inline constexpr int kWorkingSuffixLength = 12;

// A new random suffix of kWorkingSuffixLength hexadecimal digits.
QString workingSuffix();

// A sibling name for work in progress: `path` + "." + tag + "-" + a random suffix.
QString workingName(const QString &path, const QString &tag);

// The parts of a name that workingName gives: "<base>.<tag>-<suffix>", the tag in small letters,
// the suffix as workingSuffix writes it. Every test of a working name goes through it.
struct WorkingNameParts {
    QString base, tag, suffix;
    bool operator==(const WorkingNameParts &) const = default;
};
std::optional<WorkingNameParts> parseWorkingName(const QString &name);

// True when `name` is a name that workingName gives to an item named `base` with `tag`.
bool isWorkingNameOf(const QString &name, const QString &base, const QString &tag);

// The kind of an item met listing a folder, a link being a link: as the listing gives it where
// the file system tells it there (no look at the item), else by a look at the item (none when it
// is gone).
std::filesystem::file_type listedKind(const std::filesystem::directory_entry &entry);

// The plain files and real folders directly in `folder` (links and anything else left out),
// listed once.
struct PlainItem {
    QString name;
    bool folder = false;
};
std::vector<PlainItem> listPlainItems(const QString &folder);

// The names of every item directly in `folder`, whatever it is (links, FIFOs, sockets and
// devices included); nothing is opened.
QStringList listItemNames(const QString &folder);

// Removes the plain files and real folders (with their trees) directly in `folder` that `pick`
// chooses by name and kind. The names removed.
QStringList removePlainItems(const QString &folder, const std::function<bool(const PlainItem &)> &pick);

// ---- Checks and moves ---------------------------------------------------------------------

// Something (a link included) is at `path`.
bool itemPresent(const QString &path);
// A regular file, not a link, is at `path`.
bool isPlainFile(const QString &path);
// A folder, not a link, is at `path`.
bool isPlainFolder(const QString &path);

// True when `path` is the folder `folder` or lies inside it (links resolved where they exist).
bool isSameOrInside(const QString &path, const QString &folder);

// Renames `from` onto `to`, replacing a file there at once. False on failure, whose system error
// goes to `error` when given.
bool renameOver(const QString &from, const QString &to, std::error_code *error = nullptr);

// Renames `from` to `to`, which must be free (EEXIST otherwise). The system's error of a failure.
// By paths' own bytes too (a name that is not valid UTF-8 keeps them).
std::error_code moveToFree(const QString &from, const QString &to);
std::error_code moveToFree(const std::filesystem::path &from, const std::filesystem::path &to);

// Writes a file's data, and a folder's list of names, out to the disk. False on failure.
bool flushFile(const QString &path);
bool flushFolder(const QString &folder);
// Writes out everything pending on the file system that holds `path`.
bool flushFileSystem(const QString &path);

// What a file is at one moment: absent, or its size, modification time, device, inode and
// change time (nanoseconds). It is the file's own, a link followed to what it leads to. The
// change time moves with every write and every change of the file's times, and no program can
// set it back: two identities differ when the file was replaced, written or touched meanwhile,
// whatever times it was given back. A folder's change time is left out (0): moving a folder
// changes it, and a folder set aside by a move is known again by its identity.
struct FileIdentity {
    bool present = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 changedNs = 0;
    bool operator==(const FileIdentity &) const = default;
    // The same object: the very file or folder (its device and inode), whatever was done to it
    // since (written, touched, moved, or a folder emptied).
    bool sameObject(const FileIdentity &other) const {
        return present && other.present && device == other.device && inode == other.inode;
    }
    // The same object, untouched: the very file, and nothing written to it, cut from it, added to
    // it or done to its times since (every field alike).
    bool sameUntouched(const FileIdentity &other) const { return present && *this == other; }
    // "absent" or "<size> <modified> <device> <inode> <changed>", and back (nothing on a
    // malformed text, such as the four numbers of the identities written before the change
    // time was one of them: no record of those matches a file).
    QString text() const;
    static std::optional<FileIdentity> fromText(const QString &text);
    static constexpr int kTextFields = 5;  // the numbers of a present identity's text
};
FileIdentity fileIdentity(const QString &path);
FileIdentity fileIdentity(const std::filesystem::path &path);
// The identity of the open file `fd` (absent when it cannot be asked), and of what a `stat` told.
FileIdentity fileIdentity(int fd);
FileIdentity fileIdentity(const struct stat &st);
// The identity of the item `name` of the open folder `folder` (AT_FDCWD: `name` is a path), the
// item itself, a link never followed: a link's own identity.
FileIdentity itemIdentity(int folder, const char *name);

// Removes the item `relative` (names separated by "/", none empty, "." or "..") of the folder
// `root`, reached without any link in its path: `root` and each folder on the way are opened with
// O_NOFOLLOW, each from the one before it, and the item itself is looked at without following
// it. It is removed only when it is still what was listed: a folder (empty) exactly when
// `folder` says so, and `expected` (itemIdentity): for a file, the very file untouched since; for
// a folder, the very folder (its times change as it is emptied). True when it was removed.
// `refused`, when given, gets the system's error when the system did not let it go: a folder on
// the way that could not be opened for another reason than being gone or a link, or the removal
// of an item still as listed (a folder that is not empty included); otherwise it is cleared.
bool removeReachedWithoutLink(const QString &root, const QByteArray &relative, bool folder,
                              const FileIdentity &expected, std::error_code *refused = nullptr);

// Opens the regular file `path` for reading, never anything else: a link, a FIFO, a socket or a
// device is not opened (a FIFO would hold the reader until something writes to it). The file
// descriptor, or -1 with errno set (EINVAL for an item that is not a regular file).
int openPlainFile(const QString &path);
int openPlainFile(const std::filesystem::path &path);

// The bytes of the regular file `path` (openPlainFile), at most `maxBytes`.
struct PlainRead {
    enum class Status {
        Read,      // `bytes` holds the whole file
        Absent,    // nothing is at the path
        NotPlain,  // something that is not a regular file is there: it was not opened
        TooLarge,  // the file holds more than `maxBytes`
        Failed,    // it could not be read
    };
    Status status = Status::Absent;
    QByteArray bytes;
};
PlainRead readPlainFile(const QString &path, qint64 maxBytes);

// The SHA-256 of a regular file's bytes (openPlainFile), in hexadecimal; empty when it cannot be
// read or is not a regular file.
QByteArray fileChecksum(const QString &path);
QByteArray fileChecksum(const std::filesystem::path &path);

// The number of files (links included) in a folder's tree and the sum of their sizes.
struct TreeTally {
    qint64 files = 0;
    qint64 bytes = 0;
    bool operator==(const TreeTally &) const = default;
};
TreeTally tallyTree(const QString &folder);

// ---- Copies and deletions -----------------------------------------------------------------

// A failed operation: the system's error and the item it concerns.
struct FileFailure {
    std::error_code error;
    QString path;
    // The database in the file was held by another connection longer than a statement waits.
    bool heldElsewhere = false;
    explicit operator bool() const { return bool(error); }
    QString reason() const;  // the system's words
};

// Deletes `path` with everything in it (a plain file as it is; a link as an item of its own,
// never followed). The first failure (none when there was nothing to delete or all went): with
// `continueOnError` false the deletion stops there, with true it deletes everything else it can
// and leaves each folder that still holds something.
FileFailure deleteTree(const QString &path, bool continueOnError);

// Gives every file of a tree at least read and write for its owner, and every folder also
// search, so that what was copied from read-only media can be written to.
void makeOwnerWritable(const QString &path);
// The permission bits of `path` (0 when it cannot be read).
unsigned permissionsOf(const QString &path);
bool setPermissions(const QString &path, unsigned mode);

// Lets the interface handle its pending events: the long copies and deletions call it after
// each item, so that the window stays alive.
void handControlBack();

}  // namespace platform
