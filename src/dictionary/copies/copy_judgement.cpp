/*
 * Judges a file by the cheapest test first. The size alone can rule it out before the key is used;
 * what remains is opened or checked whole under the key, and the outcome becomes a CopyVerdict.
 */
#include "dictionary/copies/copy_judgement.h"

#include <utility>

#include "dictionary/file/dico_file.h"
#include "dictionary/file/integrity.h"
#include "platform/file_operations.h"

namespace dico {

namespace {

std::function<void(const QString &)> &readHook() {
    static std::function<void(const QString &)> hook;
    return hook;
}

}  // namespace

// An empty file would pass the remainder test alone, so the lower bound is needed too: 2048 and
// 3072 pass, 0 and 1024 are too small, 2500 leaves 452 over.
bool sizedLikeCopy(qint64 size) { return size >= 2 * kCopyPageSize && size % kCopyPageSize == 0; }

CopyVerdict judgeCopy(const QString &path, const QByteArray &key, bool whole) {
    // A file no dictionary's pages can fill is no copy: told without the key's derivation.
    if (!sizedLikeCopy(platform::fileIdentity(path).size)) return CopyVerdict::NotACopy;
    if (readHook()) readHook()(path);
    if (!whole) return opensAsDictionary(path, key) ? CopyVerdict::Whole : CopyVerdict::NotACopy;
    switch (checkDictionaryWhole(path, key).result) {
        case Wholeness::Result::Whole:
            return CopyVerdict::Whole;
        case Wholeness::Result::Damaged:
            return CopyVerdict::Damaged;
        case Wholeness::Result::NotChecked:
            return CopyVerdict::NotChecked;
        default:
            return CopyVerdict::NotACopy;
    }
}

void setCopyReadHook(std::function<void(const QString &path)> hook) { readHook() = std::move(hook); }

}  // namespace dico
