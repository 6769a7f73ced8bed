#pragma once
// The one way a file is written whole: the new content goes to a new file beside the old one,
// is flushed and synced to the disk, and only then renamed onto the name given, which it
// replaces: a link, a FIFO or a socket under that name is replaced, never what it leads to,
// and a folder or a device there is refused with the reason. While it is written the new file
// can be read by its owner alone; just before it takes the name it is given the permissions of
// the file it replaces (a new file's, the user's mask applied, where none was). Any failure on the way (a
// full disk, a size limit, a folder that cannot be written) drops the new file and leaves the old one as it
// was, with the system's reason of the failure. A throwaway file (a page or a copy of the private temporary
// folder) is written the same way but not synced to the disk.
//
// The new file's name ("<name>.XXXXXX") is keyed by the user's record secret (record_secret.h),
// so that it proves the file this program's, and the file is marked as live work (WorkLock)
// from its making until it has the name or is gone. Each write first takes up what a writer of
// the same name that is gone (a program killed while it wrote) left: only files under those
// keyed names that no live work holds, never a user's file. Without a secret the names are
// random and nothing is taken up (a write never makes the secret).
#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// How a whole-file write ended.
struct WholeWrite {
    bool ok = false;
    QString error;    // the system's reason of a failure, empty on success
    qint64 code = 0;  // the failure's file error code (platform/file_errors.h), 0 on success
    explicit operator bool() const { return ok; }
};

// Writes the content in pieces into `out`, the new file. Returns false when it failed; it may
// then set `failure` (its reason and code), else the new file's own error is given.
using PieceWriter = std::function<bool(QFileDevice &out, WholeWrite &failure)>;

// Whether a whole-file write waits for the disk: the user's files are synced before the rename
// (and their folder after it), so that a crash leaves the old content or the new, whole; a
// throwaway file is only renamed once written, which keeps a reader from finding half of it.
enum class Sync { ToDisk, None };

// Writes `bytes` as the whole new content of `path`.
WholeWrite writeWholeFile(const QString &path, const QByteArray &bytes, Sync sync = Sync::ToDisk);

// Writes the content that `write` gives as the whole new content of `path`.
WholeWrite writeWholeFile(const QString &path, const PieceWriter &write, Sync sync = Sync::ToDisk);

// Removes what writers of `path` that are gone left beside it (see above); the names removed.
// This is the one way a writer's new file is taken up, whoever asks: a file a live writer holds,
// of this program or of another instance, stays.
QStringList takeUpWriterFiles(const QString &path);
// The same in `folder` for each file whose name `isTarget` accepts, found there under its own
// name or as the name of a writer's new file ("<name>.XXXXXX"); the names removed.
QStringList takeUpWriterFilesIn(const QString &folder,
                                const std::function<bool(const QString &name)> &isTarget);

// The `attempt`th working name "<path>.<tag>-<12 hex>" whose suffix is keyed by the user's record
// secret, for a file another program writes (a converter's PDF); a random one (workingName)
// without a secret.
QString keyedWorkingName(const QString &path, const QString &tag, int attempt);
// Removes the files under the first `attempts` such names that no live work holds; the names
// removed.
QStringList takeUpKeyedWorkingFiles(const QString &path, const QString &tag, int attempts);

// The same tail for a file that another program wrote whole under `written`, a working name
// beside `path` (a converter's PDF): what is under `path` is replaced as above (a folder or a
// device there refused), the written file given its permissions, synced to the disk, renamed
// onto `path`, the folder synced after. On a failure the written file is removed.
WholeWrite placeWholeFile(const QString &written, const QString &path);

}  // namespace platform
