#include "dictionary/copies/database_copy.h"

#include <mutex>

#include "platform/database.h"
#include "platform/file_copy_loop.h"
#include "platform/sha256.h"
#include "platform/work_tick.h"

namespace dico {

namespace {

// The last copy made, by its identity once written, and the proof of what was written.
struct LastCopy {
    platform::FileIdentity identity;
    FileProof proof;
};

std::mutex &lastCopyMutex() {
    static std::mutex m;
    return m;
}

std::optional<LastCopy> &lastCopy() {
    static std::optional<LastCopy> last;
    return last;
}

// The copy made: the proof of what was written, kept for its identity.
platform::FileFailure proven(const QString &dest, const FileProof &made, FileProof *proof) {
    if (made.checksum.isEmpty()) return {};  // no digest: the copy is proven by reading it
    if (proof) *proof = made;
    const std::lock_guard<std::mutex> guard(lastCopyMutex());
    lastCopy() = LastCopy{platform::fileIdentity(dest), made};
    return {};
}

}  // namespace

platform::FileFailure copyDatabaseBytes(const QString &source, const QString &dest, qint64 length,
                                        FileProof *proof, platform::WorkLock *kept) {
    // A source that another program changed while it was copied (a sync or indexing tool setting
    // its times) is copied once more before the copy gives up.
    for (int attempt = 1;; ++attempt) {
        platform::Sha256 hash;
        qint64 written = 0;
        const platform::FileFailure failed =
            platform::copyRegularFile(source, dest, {length, &hash, &written}, kept);
        if (!failed) return proven(dest, {written, hash.hex()}, proof);
        if (attempt == 2 || !platform::changedWhileCopied(failed.error)) return failed;
        platform::tickAtOnce();
    }
}

std::optional<FileProof> copiedFileProof(const QString &path) {
    {
        const std::lock_guard<std::mutex> guard(lastCopyMutex());
        const std::optional<LastCopy> &last = lastCopy();
        if (last && last->identity.present && platform::fileIdentity(path) == last->identity)
            return last->proof;
    }
    return proveFile(path);
}

bool changeCopiedFile(const QString &from, const QString &to, const std::function<bool()> &change) {
    const platform::FileIdentity before = platform::fileIdentity(from);
    const bool changed = change();
    const std::lock_guard<std::mutex> guard(lastCopyMutex());
    std::optional<LastCopy> &last = lastCopy();
    if (changed && last && last->identity.present && last->identity == before) {
        const platform::FileIdentity after = platform::fileIdentity(to);
        // The same file, its bytes and their time as they were.
        if (after.device == before.device && after.inode == before.inode && after.size == before.size &&
            after.modifiedNs == before.modifiedNs)
            last->identity = after;
    }
    return changed;
}

}  // namespace dico
