#include "dictionary/copies/pair_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/verbaro.h"
#include "dictionary/copies/copy_proof.h"
#include "dictionary/copies/database_copy.h"
#include "dictionary/copies/file_copy.h"
#include "dictionary/copies/picture_merge.h"
#include "dictionary/file/dico_file.h"
#include "platform/file_copy_loop.h"
#include "platform/file_errors.h"
#include "platform/file_operations.h"
#include "platform/small_records.h"

namespace fs = std::filesystem;

namespace dico {

namespace {

std::function<void(CopyStep)> &stepHook() {
    static std::function<void(CopyStep)> hook;
    return hook;
}

void reachedCopyStep(CopyStep step) {
    if (stepHook()) stepHook()(step);
}

const QString kCopyingTag = QStringLiteral("copying");
const QString kPlacingTag = QStringLiteral("placing");
const QString kReplacedTag = QStringLiteral("replaced");
const QString kRecordTag = QStringLiteral("record");

// The names of one copy, all in the target's folder.
struct PairNames {
    QString id;
    QString file, copying, placing, record;         // the target, its working names, the record
    QString pictures, picturesWork, picturesAside;  // its pictures folder, its copy, the one set aside
};

PairNames pairNames(const QString &target, const QString &id) {
    auto named = [&](const QString &path, const QString &tag) {
        return path + QLatin1Char('.') + tag + QLatin1Char('-') + id;
    };
    PairNames n;
    n.id = id;
    n.file = target;
    n.copying = named(target, kCopyingTag);
    n.placing = named(target, kPlacingTag);
    n.record = named(target, kRecordTag);
    n.pictures = picturesFolderPath(target);
    n.picturesWork = named(n.pictures, kCopyingTag);
    n.picturesAside = named(n.pictures, kReplacedTag);
    return n;
}

// True while the copy `n` runs, in this program or another: its file holds the work lock
// (platform::WorkLock) from its creation to the copy's end, under whichever name it has reached,
// the target's own last. Tested in the order of the renames, so that a rename meanwhile is seen.
bool copyLive(const PairNames &n) {
    return platform::workInProgress(n.copying) || platform::workInProgress(n.placing) ||
           platform::workInProgress(n.file);
}

// The dictionary's pictures copied to their working name. A pictures folder under the target's
// pictures name is not copied: the copy is merged into it in place when it is put in place.
platform::FileFailure copyPictures(const QString &pictures, const PairNames &n) {
    auto refused = [](std::errc code, const QString &path) {
        return platform::FileFailure{std::make_error_code(code), path};
    };
    if (itemPresent(n.pictures) && !isPlainFolder(n.pictures))
        return refused(std::errc::not_a_directory, n.pictures);
    if (!QDir().mkpath(n.picturesWork)) return refused(std::errc::permission_denied, n.pictures);
    return copyFileOrFolderFailure(pictures, n.picturesWork);
}

// The path a failure is told under: an item of the copy by the name it was to have.
QString shownPath(const PairNames &n, QString path) {
    // A piece of a file copy cut short ("….copy-<id>") by the name it was copying to.
    if (const std::optional<platform::WorkingNameParts> piece =
            platform::parseWorkingName(QFileInfo(path).fileName());
        piece && piece->tag == QLatin1String("copy"))
        path.chop(1 + piece->tag.size() + 1 + piece->suffix.size());
    if (path == n.copying || path == n.placing) path = n.file;
    if (path.startsWith(n.picturesWork)) path = n.pictures + path.mid(n.picturesWork.size());
    return QDir::toNativeSeparators(path);
}

PairCopyOutcome failed(PairCopyOutcome::Result result, const PairNames &n,
                       const platform::FileFailure &failure) {
    const bool changed = platform::changedWhileCopied(failure.error);
    const int code = failure.error && !changed ? failure.error.value() : EIO;
    return {result, platform::fileErrorCode(code, failure.path.isEmpty() ? n.file : failure.path),
            failure.error ? failure.reason() : QString(),
            shownPath(n, failure.path.isEmpty() ? n.file : failure.path), changed};
}

platform::FileFailure lastError(const QString &path) {
    return {std::error_code(errno, std::generic_category()), path};
}

// The record written beside a copy once both its parts are whole, before anything is put in
// place: which copy it is and how far it went, and its proof (copy_proof.h): the file's size and
// checksum, each picture's, and the target as it was when the copy began. Only a copy whose
// record says so is put in place, by the copy itself or by the recovery of one cut short.
struct CopyRecord {
    enum class State { Ready, Placing };  // Placing: the pictures may have been put in place
    State state = State::Ready;
    QString id;
    CopyProof proof;
};

const QString kRecordKind = QStringLiteral("verbaro copy record");
const QString kCopyKey = QStringLiteral("copy");
const QString kStateKey = QStringLiteral("state");

bool writeRecord(const PairNames &n, const CopyRecord &r) {
    platform::WorkingRecord record;
    record.kind = kRecordKind;
    record.add(kCopyKey, r.id);
    record.add(kStateKey,
               r.state == CopyRecord::State::Ready ? QStringLiteral("ready") : QStringLiteral("placing"));
    addProof(record, r.proof);
    return platform::writeWorkingRecord(n.record, record).ok;  // written whole, flushed with its folder
}

// The record of the copy `n`, when it is one this program wrote for that very copy.
std::optional<CopyRecord> readRecord(const PairNames &n) {
    const platform::RecordRead read = platform::readWorkingRecord(n.record, kRecordKind);
    if (read.status != platform::RecordRead::Status::Read) return {};
    const platform::WorkingRecord &record = read.record;
    const std::optional<QString> id = record.single(kCopyKey), state = record.single(kStateKey);
    const std::optional<CopyProof> proof = proofOf(record);
    if (!record.keysWithin(QStringList{kCopyKey, kStateKey} + proofKeys()) || id != n.id || !state || !proof)
        return {};
    CopyRecord r;
    r.id = *id;
    r.proof = *proof;
    if (*state == QLatin1String("ready"))
        r.state = CopyRecord::State::Ready;
    else if (*state == QLatin1String("placing"))
        r.state = CopyRecord::State::Placing;
    else
        return {};
    return r;
}

// True when the working copies of `n` are those its record describes, whole, and the target is
// as it was when the copy began. `key` (the recovery, which did not make them): the file's size
// and checksum too, and that it opens with the key as a dictionary; the copy that just made them
// knows them.
bool matchesRecord(const PairNames &n, const CopyRecord &r, const std::optional<QByteArray> &key) {
    if (platform::fileIdentity(n.file) != r.proof.replacesFile) return false;  // changed since the copy began
    if (!isPlainFile(n.placing)) return false;
    if (!key) return true;
    // The bytes first, then the file read as it lies: nothing beside it is replayed or moved.
    if (!fileProven(r.proof.file, n.placing) || !opensAsDictionary(n.placing, *key)) return false;
    if (r.state == CopyRecord::State::Placing)
        return !r.proof.pictures || mergeProven(n.picturesWork, n.pictures, *r.proof.pictures);
    return platform::fileIdentity(n.pictures) == r.proof.replacesPictures &&
           picturesProven(r.proof.pictures, n.picturesWork);
}

// From ReadyToPlace on, the record having been checked: the pictures folder takes its name (or
// is merged into the one there), then the file takes its own; what was set aside goes last, the
// record after it. Each step is made only when it is not made yet, so that this finishes a copy
// cut short at any point of it. Stops at the first failure; `journal` holds the moves made.
std::optional<PairCopyOutcome> finishPlacing(const PairNames &n, CopyRecord record, MoveJournal &journal) {
    using R = PairCopyOutcome::Result;
    if (record.state == CopyRecord::State::Ready) {
        record.state = CopyRecord::State::Placing;
        if (!writeRecord(n, record)) return failed(R::FileFailed, n, lastError(n.file));
    }
    if (isPlainFolder(n.picturesWork)) {
        const fs::path work = fsPath(n.picturesWork), pictures = fsPath(n.pictures);
        if (!itemPresent(n.pictures)) {
            if (platform::FileFailure moved = journalMove(work, pictures, journal))
                return failed(R::PicturesFailed, n, moved);
        } else if (!isPlainFolder(n.pictures)) {
            return failed(R::PicturesFailed, n,
                          {std::make_error_code(std::errc::not_a_directory), n.pictures});
        } else if (const fs::path refused = refusedItem(work, pictures); !refused.empty()) {
            return failed(R::PictureOfAnotherKind, n,
                          {std::make_error_code(std::errc::file_exists), platform::qPath(refused)});
        } else if (platform::FileFailure merged =
                       mergeInto(work, pictures, fsPath(n.picturesAside), journal)) {
            return failed(R::PicturesFailed, n, merged);
        }
    }
    reachedCopyStep(CopyStep::PicturesPlaced);
    if (isPlainFile(n.placing)) {
        std::error_code ec;
        // Over a file of that name, never a folder.
        if (!changeCopiedFile(n.placing, n.file, [&] { return renameOver(n.placing, n.file, &ec); }))
            return failed(R::FileFailed, n, {ec, n.file});
        platform::flushFolder(QFileInfo(n.file).absolutePath());
    }
    reachedCopyStep(CopyStep::FilePlaced);
    if (itemPresent(n.picturesAside)) deleteEntireFolder(n.picturesAside, true);
    QFile::remove(n.record);
    return {};
}

// A copy that failed: what it moved goes back, then its working copies go. Pictures set aside
// that could not be put back stay where they are, under their working name, which without the
// record no recovery removes. The copy's file goes last: its work lock keeps any recovery away
// from the rest meanwhile.
void abandon(const PairNames &n, MoveJournal &journal) {
    undoMoves(journal);
    if (isPlainFolder(n.picturesWork)) deleteEntireFolder(n.picturesWork, true);
    if (isPlainFolder(n.picturesAside)) removeEmptyFolders(fsPath(n.picturesAside));
    QFile::remove(n.record);
    for (const QString &file : {n.copying, n.placing})
        if (isPlainFile(file)) QFile::remove(file);
}

}  // namespace

void setCopyStepHook(std::function<void(CopyStep)> hook) { stepHook() = std::move(hook); }

PairCopyOutcome copyDictionaryWithPictures(Verbaro &app, const QString &pictures, const QString &target) {
    using R = PairCopyOutcome::Result;
    const PairNames n = pairNames(target, workingSuffix());
    platform::WorkLock working;  // on the copy's file from its creation to the end of the copy
    MoveJournal journal;
    CopyRecord record;
    record.id = n.id;
    record.proof.replacesFile = platform::fileIdentity(n.file);
    record.proof.replacesPictures = platform::fileIdentity(n.pictures);
    if (QFileInfo(pictures).isDir() && isPlainFolder(n.pictures)) {
        if (const fs::path refused = refusedItem(fsPath(pictures), fsPath(n.pictures)); !refused.empty())
            return failed(R::PictureOfAnotherKind, n,
                          {std::make_error_code(std::errc::file_exists), platform::qPath(refused)});
    }
    platform::FileFailure failure;
    if (const qint64 code = copyDictionaryFile(app, n.copying, &failure, &working);
        code != platform::kNoFileError) {
        PairCopyOutcome out = failed(R::FileFailed, n, failure);
        out.errorCode = code;  // a transaction open on the dictionary is no file error
        out.heldElsewhere = failure.heldElsewhere;
        return out;
    }
    reachedCopyStep(CopyStep::FileCopied);
    if (QFileInfo(pictures).isDir()) {
        if (const platform::FileFailure copied = copyPictures(pictures, n)) {
            abandon(n, journal);
            return failed(R::PicturesFailed, n, copied);
        }
    }
    reachedCopyStep(CopyStep::PicturesCopied);
    // Both parts go to the disk before the record says that they are whole.
    const std::optional<FileProof> file = copiedFileProof(n.copying);  // hashed as it was written
    if (file) record.proof.file = *file;
    if (isPlainFolder(n.picturesWork)) record.proof.pictures = provePictures(n.picturesWork);
    const bool proven = file && (record.proof.pictures || !isPlainFolder(n.picturesWork));
    if (!proven || !platform::flushFile(n.copying) ||
        (record.proof.pictures && !platform::flushFileSystem(n.picturesWork)) || !writeRecord(n, record)) {
        const platform::FileFailure flush = lastError(n.copying);
        abandon(n, journal);
        return failed(R::FileFailed, n, flush);
    }
    if (std::error_code ec;
        !changeCopiedFile(n.copying, n.placing, [&] { return renameOver(n.copying, n.placing, &ec); })) {
        abandon(n, journal);
        return failed(R::FileFailed, n, {ec, n.file});
    }
    platform::flushFolder(QFileInfo(n.file).absolutePath());
    reachedCopyStep(CopyStep::ReadyToPlace);
    if (!matchesRecord(n, record, std::nullopt)) {  // the target was written meanwhile
        abandon(n, journal);
        PairCopyOutcome out =
            failed(R::FileFailed, n, {std::make_error_code(std::errc::device_or_resource_busy), n.file});
        out.errorCode = platform::kFileInUse;
        return out;
    }
    if (const std::optional<PairCopyOutcome> placing = finishPlacing(n, record, journal)) {
        abandon(n, journal);
        return *placing;
    }
    return {R::Copied, 0, {}, {}};
}

namespace {

// The working name of a copy's item: the target's name, the tag and the copy's id, and whether it
// is a piece of a file copy cut short ("….copy-<id>") of it.
struct CopyItemName {
    platform::WorkingNameParts whole;
    bool piece = false;
};

std::optional<CopyItemName> copyItemName(const QString &name) {
    const std::optional<platform::WorkingNameParts> parts = platform::parseWorkingName(name);
    if (!parts) return {};
    if (parts->tag != QLatin1String("copy")) return CopyItemName{*parts, false};
    const std::optional<platform::WorkingNameParts> whole = platform::parseWorkingName(parts->base);
    if (!whole) return {};
    return CopyItemName{*whole, true};
}

// "<x>.dico.copying-<id>" (and a piece of it, "….copy-<id>"), "<x>.dico.placing-<id>",
// "<x>.dico.record-<id>": a copy's file items; "<x>_img.copying-<id>", "<x>_img.replaced-<id>":
// its folders.
bool isCopyFileItem(const CopyItemName &n) {
    static const QStringList tags{kCopyingTag, kPlacingTag, kRecordTag};
    return tags.contains(n.whole.tag) && isDictionaryName(n.whole.base);
}

bool isCopyFolderItem(const CopyItemName &n) {
    return !n.piece && (n.whole.tag == kCopyingTag || n.whole.tag == kReplacedTag) &&
           n.whole.base.size() > 4 && n.whole.base.endsWith(QStringLiteral("_img"));
}

}  // namespace

CopyRecovery recoverUnfinishedCopies(const QString &folder, const QByteArray &key) {
    CopyRecovery out;
    if (folder.trimmed().isEmpty()) return out;
    const QDir dir(folder);
    const QStringList names = platform::listItemNames(folder);
    // Each copy's target, by the names of its file's items: while a copy runs, one of them is
    // there (its pictures' working folder is made after its file, and its record is removed
    // last), and its file holds the work lock. A copy running, in this program or another, is
    // left alone.
    QHash<QString, QString> targets;
    for (const QString &name : names)
        if (const std::optional<CopyItemName> n = copyItemName(name); n && isCopyFileItem(*n))
            targets.insert(n->whole.suffix, dir.filePath(n->whole.base));
    QHash<QString, bool> liveCopies;
    const auto live = [&](const QString &id) {
        if (!targets.contains(id)) return false;
        const auto known = liveCopies.constFind(id);
        if (known != liveCopies.constEnd()) return *known;
        return liveCopies[id] = copyLive(pairNames(targets.value(id), id));
    };
    // The whole-file writer's temporary files of records, left by a program ended while it wrote one.
    platform::takeUpWriterFilesIn(folder, [&](const QString &recordName) {
        const std::optional<CopyItemName> n = copyItemName(recordName);
        return n && !n->piece && n->whole.tag == kRecordTag && isCopyFileItem(*n) &&
               !copyLive(pairNames(dir.filePath(n->whole.base), n->whole.suffix));
    });
    QList<PairNames> marked;  // the copies with a placing file or a record
    QSet<QString> markedIds;
    QStringList files;
    QList<std::tuple<QString, QString, QString>> folders;  // name, tag, id
    for (const QString &name : names) {
        // Only working names are looked at: the other files of the folder (copies, any number of
        // them) cost no more than their names.
        const std::optional<CopyItemName> n = copyItemName(name);
        const bool singleCopy = isDictionaryWorkingName(name, QStringLiteral("copy"));
        if (!singleCopy && !(n && (isCopyFileItem(*n) || isCopyFolderItem(*n)))) continue;
        const QString path = dir.filePath(name);
        const bool plainFile = isPlainFile(path), plainFolder = isPlainFolder(path);
        if (!plainFile && !plainFolder) {
            // A FIFO, a socket, a device or a link under a working name is never opened: said once.
            if (!(n && live(n->whole.suffix))) out.left << name;
            continue;
        }
        if (plainFile) {
            // A single file's copy cut short ("x.dico.copy-<id>"): never this copy's own, which
            // copies to the names below.
            if (singleCopy) {
                files << name;
                continue;
            }
            if (!n || !isCopyFileItem(*n) || live(n->whole.suffix)) continue;
            if (n->whole.tag == kCopyingTag) {
                files << name;
            } else if (!n->piece && !markedIds.contains(n->whole.suffix)) {
                markedIds.insert(n->whole.suffix);
                marked << pairNames(dir.filePath(n->whole.base), n->whole.suffix);
            }
        } else {
            if (n && isCopyFolderItem(*n) && !live(n->whole.suffix))
                folders.append({name, n->whole.tag, n->whole.suffix});
        }
    }
    QSet<QString> kept;      // copies left as they are, all their parts with them
    QSet<QString> finished;  // copies whose file is in place: what they set aside goes
    for (const PairNames &n : marked) {
        const std::optional<CopyRecord> record = readRecord(n);
        const bool placingFile = isPlainFile(n.placing);
        const bool placing = record && record->state == CopyRecord::State::Placing;
        if (placing && !placingFile && fileProven(record->proof.file, n.file)) {
            // The file under the target's name is the copy's: the placing ends as it would have,
            // what is left of the merge made first, once proven.
            MoveJournal journal;
            if ((!record->proof.pictures ||
                 mergeProven(n.picturesWork, n.pictures, *record->proof.pictures)) &&
                !finishPlacing(n, *record, journal)) {
                finished.insert(n.id);
                continue;
            }
            undoMoves(journal);
            kept.insert(n.id);
            out.left << QFileInfo(n.record).fileName();
        } else if (record && !placingFile && !placing) {
            QFile::remove(n.record);  // cut short before its file was marked whole: it goes
        } else if (MoveJournal journal;
                   record && matchesRecord(n, *record, key) && !finishPlacing(n, *record, journal)) {
            out.handled << QFileInfo(n.file).fileName();
        } else {
            // Not provably this copy, whole, of a target that is still as it was. What it moved
            // goes back: the moves of a placing that failed here, and what a merge cut short had
            // set aside. A copy whose file is not under its name (removed, or not the one it
            // made) is undone, and told; anything else keeps its own names and is told.
            undoMoves(journal);
            const bool putBack =
                !placing || unmerge(n.picturesWork, n.pictures, n.picturesAside, record->proof.pictures);
            if (placing && !placingFile) {
                out.undone << QFileInfo(n.file).fileName();
                if (putBack) {
                    // Its working pictures folder, made again by the put-back, holds only its own.
                    if (isPlainFolder(n.picturesWork)) deleteEntireFolder(n.picturesWork, true);
                    QFile::remove(n.record);
                    continue;
                }
            }
            kept.insert(n.id);
            out.left << QFileInfo(placingFile ? n.placing : n.record).fileName();
            if (!putBack) out.left << QFileInfo(n.picturesAside).fileName();
        }
    }
    // A working file goes only when no one holds it, tested as it is removed.
    for (const QString &name : files)
        if (platform::removeUnlessInProgress(dir.filePath(name))) out.handled << name;
    for (const auto &[name, tag, id] : folders) {
        const QString path = dir.filePath(name);
        // A folder set aside is the target's former pictures: it goes only once the copy that
        // replaced them is in place. A copy's own working folder goes unless the copy is kept.
        const bool remove = tag == kReplacedTag ? finished.contains(id) : !kept.contains(id);
        if (remove && isPlainFolder(path) && deleteEntireFolder(path, true) == platform::kNoFileError)
            out.handled << name;
    }
    return out;
}

}  // namespace dico
