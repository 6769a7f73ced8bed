/*
 * Makes dated backup copies of the dictionary and its pictures folder, and recognises such copies
 * by name. Each file is copied under a working name and renamed once complete, so a failed copy
 * does not replace what stood at the destination. A backup picks the folder, builds a name from
 * the time and a tag of the dictionary's folder, clears up unfinished copies, then hands both
 * parts to the pair copy. When the program has the dictionary open, copyDictionaryFile holds a
 * read transaction on it during the copy.
 */
#include "dictionary/backup.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <optional>

#include "app/verbaro.h"
#include "dictionary/dico_file.h"
#include "dictionary/file_copy.h"
#include "dictionary/pair_copy.h"
#include "platform/file_errors.h"
#include "platform/special_folders.h"

namespace fs = std::filesystem;

namespace dico {

namespace {

std::error_code systemError(int code) { return {code, std::generic_category()}; }

// Copies a regular file's bytes and permissions to the new file `dest` through the system's file
// copy, and gives the system's own error of a failure (a full disk is ENOSPC, not the
// "input/output error" that std::filesystem::copy_file reports for a copy cut short).
std::error_code copyFileBytes(const fs::path &source, const fs::path &dest) {
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang here, before the file
    // type can be checked.
    const int in = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return systemError(errno);
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int code = S_ISREG(st.st_mode) ? errno : EINVAL;  // a pipe or a device is no file to copy
        ::close(in);
        return systemError(code);
    }
    // O_EXCL makes the call fail on an existing file instead of overwriting it.
    const int out = ::open(dest.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        const int code = errno;
        ::close(in);
        return systemError(code);
    }
    int code = 0;
    // One call may send less than asked, and each asks for 1 GiB at most, so a 2.5 GiB file takes
    // at least three. An interrupted call leaves the remaining count as it was and is tried again.
    for (off_t left = st.st_size; left > 0 && code == 0;) {
        const ssize_t sent = ::sendfile(out, in, nullptr, size_t(std::min<off_t>(left, off_t(1) << 30)));
        if (sent < 0 && errno != EINTR) code = errno;
        if (sent == 0) code = EIO;  // the file became shorter while it was copied
        if (sent > 0) left -= sent;
    }
    // The umask may have removed permission bits when the file was created; this puts them back.
    if (code == 0 && ::fchmod(out, st.st_mode & 07777) != 0) code = errno;
    // Some write errors show up only at close, so they count too, but never hide an earlier one.
    if (::close(out) != 0 && code == 0) code = errno;
    ::close(in);
    return code == 0 ? std::error_code() : systemError(code);
}

// A symbolic link is copied as a link, not as the file it points to. The clean-up uses its own
// error code so that the first cause is the one returned.
std::error_code copyOneFileCode(const fs::path &source, const fs::path &dest) {
    std::error_code ec;
    const QString work = workingName(QFile::decodeName(dest.string().c_str()), QStringLiteral("copy"));
    const fs::path tmp = fsPath(work);
    if (fs::is_symlink(fs::symlink_status(source, ec)))
        fs::copy_symlink(source, tmp, ec);
    else
        ec = copyFileBytes(source, tmp);
    if (!ec) fs::rename(tmp, dest, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
    }
    return ec;
}

// Merges into dest, which must exist: files of the same name are replaced, others stay. It stops
// at the first error and leaves what was copied so far.
std::error_code copyFolderItems(const fs::path &source, const fs::path &dest) {
    std::error_code ec;
    fs::directory_iterator it(source, ec), end;
    if (ec) return ec;
    for (; it != end; it.increment(ec)) {
        if (ec) return ec;
        const fs::path target = dest / it->path().filename();
        const fs::file_status st = it->symlink_status(ec);
        if (ec) return ec;
        if (fs::is_directory(st)) {
            fs::create_directory(target, ec);
            if (ec) return ec;
            if (const std::error_code inner = copyFolderItems(it->path(), target)) return inner;
        } else if (const std::error_code copied = copyOneFileCode(it->path(), target)) {
            return copied;
        }
        // Keeps the window responsive between items; event handlers can therefore run while the
        // copy is half done.
        QCoreApplication::processEvents();
    }
    return ec;
}

// A read transaction on an open database, ended when it goes out of scope.
class ReadLock {
public:
    // A plain BEGIN takes no lock until the first read, hence the SELECT. If that read fails, the
    // rollback must happen here, because a constructor that throws gets no destructor call.
    explicit ReadLock(platform::Database &db) : db_(db) {
        db_.execute(QStringLiteral("BEGIN;"));
        try {
            db_.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        } catch (...) {
            db_.execute(QStringLiteral("ROLLBACK;"));
            throw;
        }
    }
    ~ReadLock() {
        try {
            db_.execute(QStringLiteral("ROLLBACK;"));
        } catch (const platform::DatabaseError &) {
        }
    }
    ReadLock(const ReadLock &) = delete;
    ReadLock &operator=(const ReadLock &) = delete;

private:
    platform::Database &db_;
};

// The canonical path of a missing file is empty; without the check, two missing files would count
// as the same one.
bool isSameFile(const QString &a, const QString &b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

}  // namespace

// 5 March 2024 at 14:07:09 gives "copie_du_05-03-2024_a_14h07min09s_".
QString backupPrefix(const QDateTime &when) {
    return QStringLiteral("copie_du_") + when.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral("_a_") +
           when.toString(QStringLiteral("HH'h'mm'min'ss's_'"));
}

// What follows the prefix must equal the file name exactly, letter case included. Only the digits'
// places are checked, not that they form a real date.
bool isBackupCopyName(const QString &name, const QString &dicoFileName) {
    static const QRegularExpression prefix(
        QStringLiteral("^copie_du_\\d\\d-\\d\\d-\\d{4}_a_\\d\\dh\\d\\dmin\\d\\ds_"));
    const auto m = prefix.match(name);
    return m.hasMatch() && name.mid(m.capturedLength()) == dicoFileName;
}

// The tag tells apart dictionaries of the same name in different folders. Links are resolved
// first, so one folder reached by two paths gets one tag. Computing it differently would leave
// existing tagged copies unrecognised.
QString backupFolderTag(const QString &dicoPath) {
    const QFileInfo info(QFileInfo(dicoPath).absolutePath());
    const QString folder =
        info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    return QString::fromLatin1(
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
}

QString backupCopyPrefix(const QDateTime &when, const QString &dicoPath) {
    return backupPrefix(when) + backupFolderTag(dicoPath) + QLatin1Char('_');
}

// Accepts names with or without the folder tag; an untagged one is matched by file name alone.
bool isBackupCopyOf(const QString &name, const QString &dicoPath) {
    const QString fileName = QFileInfo(dicoPath).fileName();
    if (isBackupCopyName(name, fileName)) return true;
    const QString tagged = backupFolderTag(dicoPath) + QLatin1Char('_') + fileName;
    return isBackupCopyName(name, tagged);
}

QString backupFolder(const QString &backupPathSetting) {
    if (!backupPathSetting.trimmed().isEmpty() && QFileInfo(backupPathSetting).isDir())
        return backupPathSetting;
    return QDir::fromNativeSeparators(platform::documentsOrDesktop());
}

// A folder's items go straight into dest: copying "a" holding "x.jpg" to "b" gives "b/x.jpg", not
// "b/a/x.jpg". A single file sent to an existing folder keeps its name there.
std::error_code copyFileOrFolderError(const QString &source, const QString &dest) {
    std::error_code ec;
    const fs::path src = fsPath(source);
    const fs::path dst = fsPath(dest);
    const fs::file_status st = fs::symlink_status(src, ec);
    if (fs::is_directory(st)) return copyFolderItems(src, dst);
    if (fs::is_directory(fs::status(dst, ec))) return copyOneFileCode(src, dst / src.filename());
    return copyOneFileCode(src, dst);
}

bool CopyFileOrFolder(const QString &source, const QString &dest) {
    return !copyFileOrFolderError(source, dest);
}

bool copyPicturesFolder(const QString &picturesFolder, const QString &folder, const QString &name) {
    if (folder.isEmpty()) return false;
    const QString target = QDir(folder).filePath(name);
    if (isSameOrInside(target, picturesFolder)) return false;  // it would copy itself into itself
    // The folder copy does not create its own top folder, so it is made here.
    if (!QDir().mkpath(target)) return false;
    return CopyFileOrFolder(picturesFolder, target);
}

qint64 copyDictionaryFile(Verbaro &app, const QString &dest) {
    const QString dicoPath = app.DicoPathName;
    platform::Database *db =
        app.DB && app.DB->isOpen() && isSameFile(app.DB->path(), dicoPath) ? app.DB.get() : nullptr;
    try {
        // A read lock held for the copy: nothing can be committed to the file meanwhile, and
        // taking it fails when a transaction is open, whose half-done state must not be copied.
        std::optional<ReadLock> lock;
        if (db) lock.emplace(*db);
        const std::error_code ec = copyOneFileCode(fsPath(dicoPath), fsPath(dest));
        if (!ec) return platform::kNoFileError;
        // The error is put down to the destination as long as the dictionary file still exists,
        // else to the dictionary.
        return platform::fileErrorCode(ec.value(), QFileInfo::exists(dicoPath) ? dest : dicoPath);
    } catch (const platform::DatabaseError &) {
        return platform::kFileInUse;
    }
}

BackupOutcome makeBackupCopy(Verbaro &app, const QDateTime &when) {
    BackupOutcome out;
    const QString dicoPath = app.DicoPathName;
    const QString prefix = backupCopyPrefix(when, dicoPath);
    const QString folder = backupFolder(app.BackupPath);
    // The path is filled in before the checks, so an early return can still name the intended
    // copy.
    if (!folder.isEmpty())
        out.copyPath = QDir::toNativeSeparators(QDir(folder).filePath(prefix + app.DicoFileName));
    if (folder.isEmpty() || !QFileInfo(dicoPath).isFile()) return out;
    const QString pictures = picturesFolderPath(dicoPath);
    // A backup folder within the pictures folder would make the copy part of what is being copied;
    // copyPath then names that folder instead.
    if (QFileInfo(pictures).isDir() && isSameOrInside(folder, pictures)) {
        out.result = BackupOutcome::Result::InsidePictures;
        out.copyPath = QDir::toNativeSeparators(folder);
        return out;
    }

    // What copies cut short left in the folder goes first (or is put in place), so that the
    // rotation that may follow counts whole copies only.
    recoverUnfinishedCopies(folder);
    const PairCopyOutcome copied =
        copyDictionaryWithPictures(app, pictures, QDir::fromNativeSeparators(out.copyPath));
    out.result = copied.result == PairCopyOutcome::Result::Copied ? BackupOutcome::Result::Success
                                                                  : BackupOutcome::Result::CopyFailed;
    return out;
}

}  // namespace dico
