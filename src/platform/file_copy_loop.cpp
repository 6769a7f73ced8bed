#include "platform/file_copy_loop.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/sha256.h"
#include "platform/work_tick.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

std::error_code systemError(int code) { return {code, std::generic_category()}; }

// The copy's own failures, apart from the system's.
class CopyCategory : public std::error_category {
public:
    const char *name() const noexcept override { return "copy"; }
    std::string message(int) const override { return "the file was changed while it was copied"; }
};

const CopyCategory &copyCategory() {
    static const CopyCategory category;
    return category;
}

// Writes all of `size` bytes; the system's error code, 0 when written.
int writeAll(int fd, const char *data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        data += n;
        size -= n;
    }
    return 0;
}

// True when the open file `fd` has the length, times and place it had when `before` was taken:
// nothing was written to it, cut from it or added to it since.
bool unchangedSince(int fd, const struct stat &before) {
    return fileIdentity(fd).sameUntouched(fileIdentity(before));
}

// Whether a copy waits for the disk: one that is renamed into place once whole is flushed before
// its rename, so that no crash leaves under the final name a file whose bytes never reached it.
enum class CopySync { ToDisk, None };

// The one copy loop: copies the bytes (the first options.length only, when given) and the
// permissions of the regular file `source` to the new file `dest`, `dest` holding `lock` from its
// creation, hashing what it writes when asked, and gives the system's own error of a failure (a
// full disk is ENOSPC, not the "input/output error" that std::filesystem::copy_file reports for a
// copy cut short); a copy is made only of a source that stays as it was while it is copied
// (sourceChangedWhileCopied otherwise). `sourceFailed` tells whether the failure was the source's (it could
// not be read), `created` whether `dest` was made (and holds part of the copy).
std::error_code copyFileBytes(const fs::path &source, const fs::path &dest, bool &sourceFailed, bool &created,
                              WorkLock &lock, const fs::path &shown, const CopyOptions &options,
                              CopySync sync) {
    sourceFailed = true;
    created = false;
    const int in = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return systemError(errno);
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        const int code = errno;
        ::close(in);
        return systemError(code);
    }
    if (!S_ISREG(st.st_mode)) {  // a pipe or a device is no file to copy
        ::close(in);
        return systemError(EINVAL);
    }
    sourceFailed = false;
    const int out = ::open(dest.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        const int code = errno;
        ::close(in);
        return systemError(code);
    }
    created = true;
    int code = lock.take(out) ? 0 : errno;
    bool changed = false;  // the source changed while it was copied
    const qint64 length =
        options.length < 0 || options.length > qint64(st.st_size) ? qint64(st.st_size) : options.length;
    std::vector<char> buffer(size_t(std::clamp<qint64>(length, 1, qint64(1) << 20)));
    qint64 written = 0;
    while (code == 0 && written < length) {
        workTick(WorkStep::Copying, shown);  // in pieces, so that the long work is seen as it goes
        const ssize_t n =
            ::read(in, buffer.data(), size_t(std::min<qint64>(qint64(buffer.size()), length - written)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            code = n < 0 ? errno : EIO;
            changed = n == 0;  // the file became shorter while it was copied
            sourceFailed = true;
            break;
        }
        if (options.hash) options.hash->add(buffer.data(), n);
        code = writeAll(out, buffer.data(), n);
        if (code == 0) written += n;
    }
    // Whole only when the source is still what it was when the copy began: a source written,
    // cut short or grown meanwhile gives no copy, even one of the length taken then.
    if (code == 0 && !unchangedSince(in, st)) {
        code = EIO;
        changed = true;
        sourceFailed = true;
    }
    if (options.written) *options.written = written;
    if (code == 0 && ::fchmod(out, st.st_mode & 07777) != 0) code = errno;
    // A file system that keeps nothing to sync says so, which is no failure.
    if (code == 0 && sync == CopySync::ToDisk && ::fsync(out) != 0 && errno != EINVAL && errno != EROFS)
        code = errno;
    if (::close(out) != 0 && code == 0) code = errno;
    ::close(in);
    if (changed) return sourceChangedWhileCopied();
    return code == 0 ? std::error_code() : systemError(code);
}

// How a link at the source is copied: as a link, or the file it leads to.
enum class Links { AsLinks, Followed };

// A file (a link as a link, unless followed) copied to the free name `dest`, a regular file
// holding `lock` from its creation; what was made of it goes again on a failure. A failure names
// the source when it could not be read, else `shown`.
FileFailure copyToFree(const fs::path &source, const fs::path &dest, const fs::path &shown, WorkLock &lock,
                       const CopyOptions &options = {}, Links links = Links::AsLinks,
                       CopySync sync = CopySync::None) {
    std::error_code ec;
    bool sourceFailed = false, created = false;
    if (links == Links::AsLinks && fs::is_symlink(fs::symlink_status(source, ec))) {
        fs::copy_symlink(source, dest, ec);
    } else {
        ec = copyFileBytes(source, dest, sourceFailed, created, lock, shown, options, sync);
    }
    if (!ec) return {};
    std::error_code ignored;
    if (created) fs::remove(dest, ignored);
    lock.release();
    return {ec, qPath(sourceFailed ? source : shown)};
}

FileFailure copyToFree(const fs::path &source, const fs::path &dest, const fs::path &shown) {
    WorkLock lock;
    return copyToFree(source, dest, shown, lock);
}

// The copy to a working name beside `dest` (its bytes, whatever they are, and the mark), flushed
// to the disk and renamed to `dest` once whole, the folder flushed after. The working file holds
// the work lock until then, or on in `kept`.
FileFailure copyOne(const fs::path &source, const fs::path &dest, WorkLock *kept = nullptr,
                    const CopyOptions &options = {}, Links links = Links::AsLinks) {
    fs::path tmp = dest;
    tmp += ".copy-" + workingSuffix().toStdString();
    WorkLock lock;
    if (FileFailure failed = copyToFree(source, tmp, dest, lock, options, links, CopySync::ToDisk))
        return failed;
    std::error_code ec;
    fs::rename(tmp, dest, ec);
    if (!ec) {
        flushFolder(qPath(dest.parent_path().empty() ? fs::path(".") : dest.parent_path()));
        if (kept) *kept = std::move(lock);
        return {};
    }
    std::error_code ignored;
    fs::remove(tmp, ignored);
    return {ec, qPath(dest)};
}

// The items of a folder copied into `dest`. A file goes straight to its own name where that is
// free: the folder being made carries the working name (its files keep theirs whatever their
// length); over an item there before, through a working name (copyOne).
FileFailure copyFolderItems(const fs::path &source, const fs::path &dest) {
    std::error_code ec;
    fs::directory_iterator it(source, ec), end;
    if (ec) return {ec, qPath(source)};
    for (; it != end; it.increment(ec)) {
        if (ec) return {ec, qPath(source)};
        const fs::path target = dest / it->path().filename();
        const fs::file_status st = it->symlink_status(ec);
        if (ec) return {ec, qPath(it->path())};
        if (fs::is_directory(st)) {
            fs::create_directory(target, ec);
            if (ec) return {ec, qPath(target)};
            if (FileFailure inner = copyFolderItems(it->path(), target)) return inner;
        } else {
            std::error_code kindError;
            const bool taken = fs::exists(fs::symlink_status(target, kindError));
            if (FileFailure copied =
                    taken ? copyOne(it->path(), target) : copyToFree(it->path(), target, target))
                return copied;
        }
        handControlBack();
    }
    if (ec) return {ec, qPath(source)};
    return {};
}

}  // namespace

std::error_code sourceChangedWhileCopied() { return {1, copyCategory()}; }
bool changedWhileCopied(const std::error_code &error) { return error == sourceChangedWhileCopied(); }

FileFailure copyFileWhole(const QString &source, const QString &dest, WorkLock *kept) {
    return copyOne(fsPath(source), fsPath(dest), kept);
}

FileFailure copyRegularFile(const QString &source, const QString &dest, const CopyOptions &options,
                            WorkLock *kept) {
    return copyOne(fsPath(source), fsPath(dest), kept, options, Links::Followed);
}

FileFailure copyItem(const QString &source, const QString &dest) {
    std::error_code ec;
    const fs::path src = fsPath(source), dst = fsPath(dest);
    if (fs::is_directory(fs::symlink_status(src, ec))) return copyFolderItems(src, dst);
    if (fs::is_directory(fs::status(dst, ec))) return copyOne(src, dst / src.filename());
    return copyOne(src, dst);
}

}  // namespace platform
