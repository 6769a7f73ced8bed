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

#include "dictionary/copies/backup.h"
#include "dictionary/copies/copy_proof.h"
#include "dictionary/copies/database_copy.h"
#include "dictionary/copies/file_copy.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/maintenance.h"
#include "platform/file_errors.h"
#include "platform/file_operations.h"
#include "platform/whole_file.h"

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
    const int code = failure.error ? failure.error.value() : EIO;
    return {result, platform::fileErrorCode(code, failure.path.isEmpty() ? n.file : failure.path),
            failure.error ? failure.reason() : QString(),
            shownPath(n, failure.path.isEmpty() ? n.file : failure.path)};
}

platform::FileFailure lastError(const QString &path) {
    return {std::error_code(errno, std::generic_category()), path};
}

// The moves made to put a copy's pictures in place, so that a copy that fails after them puts
// everything back as it was. By the paths' own bytes: a picture's name need not be valid UTF-8.
using MoveJournal = std::vector<std::pair<fs::path, fs::path>>;  // from, to

platform::FileFailure journalMove(const fs::path &from, const fs::path &to, MoveJournal &journal) {
    if (const std::error_code ec = platform::moveToFree(from, to)) return {ec, platform::qPath(to)};
    journal.emplace_back(from, to);
    return {};
}

// The names directly in a folder, listed once.
std::vector<fs::path> namesIn(const fs::path &folder, std::error_code &ec) {
    std::vector<fs::path> names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename());
    return names;
}

// What an item is, a link not followed.
enum class ItemKind { Absent, File, Folder, Link, Other };

ItemKind kindOf(const fs::path &path) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    if (!fs::exists(st)) return ItemKind::Absent;
    if (fs::is_symlink(st)) return ItemKind::Link;
    if (fs::is_directory(st)) return ItemKind::Folder;
    return fs::is_regular_file(st) ? ItemKind::File : ItemKind::Other;
}

// The merge's rule for an item that the copy brings and the item of the same name in the target's
// pictures folder: a free name is taken; two folders are merged; an item of the same kind (a file
// over a file, a link over a link) is replaced, the old one set aside until the copy is in place;
// anything else (a folder and a file, a file and a link, a file and a pipe) is of another kind,
// and the copy is refused: it never removes what it did not make of another kind.
enum class MergeRule { Take, Merge, Replace, Refuse };

MergeRule mergeRule(const fs::path &item, const fs::path &there) {
    const ItemKind brought = kindOf(item), found = kindOf(there);
    if (found == ItemKind::Absent) return MergeRule::Take;
    if (brought == ItemKind::Folder && found == ItemKind::Folder) return MergeRule::Merge;
    const bool replaceable = brought == ItemKind::File || brought == ItemKind::Link;
    return replaceable && brought == found ? MergeRule::Replace : MergeRule::Refuse;
}

// The first item of `into` that a merge of the tree `from` into it refuses (mergeRule); empty
// when there is none.
fs::path refusedItem(const fs::path &from, const fs::path &into) {
    std::error_code ec;
    for (const fs::path &name : namesIn(from, ec)) {
        const MergeRule rule = mergeRule(from / name, into / name);
        if (rule == MergeRule::Refuse) return into / name;
        if (rule == MergeRule::Merge)
            if (fs::path inner = refusedItem(from / name, into / name); !inner.empty()) return inner;
    }
    return {};
}

// Moves every item of the working folder `from` into the pictures folder `into` by mergeRule,
// an item replaced being set aside into `aside` under the same path. Made only where not made
// yet, so that it finishes a merge cut short. The working folder, emptied, goes.
platform::FileFailure mergeInto(const fs::path &from, const fs::path &into, const fs::path &aside,
                                MoveJournal &journal) {
    std::error_code ec;
    const std::vector<fs::path> names = namesIn(from, ec);
    if (ec) return {ec, platform::qPath(from)};
    for (const fs::path &name : names) {
        const fs::path item = from / name, there = into / name;
        switch (mergeRule(item, there)) {
            case MergeRule::Merge:
                if (platform::FileFailure failed = mergeInto(item, there, aside / name, journal))
                    return failed;
                continue;
            case MergeRule::Refuse:  // made meanwhile: refusedItem found none before the first move
                return {std::make_error_code(std::errc::file_exists), platform::qPath(there)};
            case MergeRule::Replace:
                fs::create_directories(aside, ec);
                if (ec) return {ec, platform::qPath(aside)};
                if (platform::FileFailure failed = journalMove(there, aside / name, journal)) return failed;
                break;
            case MergeRule::Take:
                break;
        }
        if (platform::FileFailure failed = journalMove(item, there, journal)) return failed;
    }
    fs::remove(from, ec);
    if (ec) return {ec, platform::qPath(from)};
    return {};
}

// Puts back what the journal moved, the last move first, as far as it can.
void undoMoves(MoveJournal &journal) {
    for (auto it = journal.rbegin(); it != journal.rend(); ++it) {
        std::error_code ec;
        fs::create_directories(it->first.parent_path(), ec);  // a working folder emptied by the merge went
        platform::moveToFree(it->second, it->first);
    }
    journal.clear();
}

// Removes the folders of a tree that hold nothing, deepest first; anything else stays.
void removeEmptyFolders(const fs::path &folder) {
    std::error_code ec;
    for (const fs::path &name : namesIn(folder, ec))
        if (kindOf(folder / name) == ItemKind::Folder) removeEmptyFolders(folder / name);
    fs::remove(folder, ec);  // only when empty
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
    WorkingRecord record;
    record.kind = kRecordKind;
    record.add(kCopyKey, r.id);
    record.add(kStateKey,
               r.state == CopyRecord::State::Ready ? QStringLiteral("ready") : QStringLiteral("placing"));
    addProof(record, r.proof);
    return writeWorkingRecord(n.record, record).ok;  // written whole, flushed with its folder
}

// The record of the copy `n`, when it is one this program wrote for that very copy.
std::optional<CopyRecord> readRecord(const PairNames &n) {
    const RecordRead read = readWorkingRecord(n.record, kRecordKind);
    if (read.status != RecordRead::Status::Read) return {};
    const WorkingRecord &record = read.record;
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

fs::path under(const fs::path &folder, const PictureProof &p) { return folder / p.name.toStdString(); }

// True when `p` is in the list, as it is there.
bool listed(const PicturesProof &proof, const PictureProof &p) {
    const auto at =
        std::lower_bound(proof.begin(), proof.end(), p.name,
                         [](const PictureProof &a, const QByteArray &name) { return a.name < name; });
    return at != proof.end() && *at == p;
}

// True when the copy's pictures, some maybe merged into the pictures folder already, are those
// the record lists: the working folder holds nothing else, and each picture lies, proven, in it
// or (moved) in the pictures folder.
bool mergeProven(const PairNames &n, const PicturesProof &proof) {
    if (itemPresent(n.picturesWork)) {
        const std::optional<PicturesProof> left = provePictures(n.picturesWork);
        if (!left ||
            !std::all_of(left->begin(), left->end(), [&](const PictureProof &p) { return listed(proof, p); }))
            return false;
    }
    const fs::path work = fsPath(n.picturesWork), pictures = fsPath(n.pictures);
    return std::all_of(proof.begin(), proof.end(), [&](const PictureProof &p) {
        return kindOf(under(work, p)) != ItemKind::Absent || pictureProven(p, under(pictures, p));
    });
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
    if (r.state == CopyRecord::State::Placing) return !r.proof.pictures || mergeProven(n, *r.proof.pictures);
    return platform::fileIdentity(n.pictures) == r.proof.replacesPictures &&
           picturesProven(r.proof.pictures, n.picturesWork);
}

// Plays a merge cut short backwards from what the folders hold (its journal went with the program
// that ran it): each of the copy's pictures that went into the pictures folder, proven by the
// record, goes back into the working folder, then what was set aside under its name goes back
// in its place. An item that is not provably the copy's stays, and so does what was set aside
// under its name. True when nothing is left set aside. Folders the merge made stay, empty.
bool unmerge(const PairNames &n, const CopyRecord &r) {
    const fs::path work = fsPath(n.picturesWork), pictures = fsPath(n.pictures),
                   aside = fsPath(n.picturesAside);
    for (const PictureProof &p : r.proof.pictures ? *r.proof.pictures : PicturesProof{}) {
        if (p.kind == PictureProof::Kind::Folder) continue;
        const fs::path copied = under(work, p), there = under(pictures, p), setAside = under(aside, p);
        std::error_code ec;
        if (kindOf(copied) == ItemKind::Absent && pictureProven(p, there)) {
            fs::create_directories(copied.parent_path(), ec);
            platform::moveToFree(there, copied);
        }
        if (kindOf(setAside) != ItemKind::Absent && kindOf(there) == ItemKind::Absent) {
            fs::create_directories(there.parent_path(), ec);
            platform::moveToFree(setAside, there);
        }
    }
    if (isPlainFolder(n.picturesAside)) removeEmptyFolders(aside);
    return !itemPresent(n.picturesAside);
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
        if (!renameOver(n.placing, n.file, &ec))  // over a file of that name, never a folder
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
    if (std::error_code ec; !renameOver(n.copying, n.placing, &ec)) {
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
    removeWriterTemporaries(folder, [&](const QString &recordName) {
        const std::optional<CopyItemName> n = copyItemName(recordName);
        return n && !n->piece && n->whole.tag == kRecordTag && isCopyFileItem(*n) &&
                       !copyLive(pairNames(dir.filePath(n->whole.base), n->whole.suffix))
                   ? kRecordKind
                   : QString();
    });
    QList<PairNames> marked;  // the copies with a placing file or a record
    QSet<QString> markedIds;
    QStringList files;
    QList<std::tuple<QString, QString, QString>> folders;  // name, tag, id
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        const bool plainFile = isPlainFile(path), plainFolder = isPlainFolder(path);
        if (!plainFile && !plainFolder) {
            // A FIFO, a socket, a device or a link under a working name is never opened: said once.
            const std::optional<CopyItemName> n = copyItemName(name);
            if ((isDictionaryWorkingName(name, QStringLiteral("copy")) ||
                 (n && (isCopyFileItem(*n) || isCopyFolderItem(*n)))) &&
                !(n && live(n->whole.suffix)))
                out.left << name;
            continue;
        }
        if (plainFile) {
            // A single file's copy cut short ("x.dico.copy-<id>"): never this copy's own, which
            // copies to the names below.
            if (isDictionaryWorkingName(name, QStringLiteral("copy"))) {
                files << name;
                continue;
            }
            const std::optional<CopyItemName> n = copyItemName(name);
            if (!n || !isCopyFileItem(*n) || live(n->whole.suffix)) continue;
            if (n->whole.tag == kCopyingTag) {
                files << name;
            } else if (!n->piece && !markedIds.contains(n->whole.suffix)) {
                markedIds.insert(n->whole.suffix);
                marked << pairNames(dir.filePath(n->whole.base), n->whole.suffix);
            }
        } else {
            const std::optional<CopyItemName> n = copyItemName(name);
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
            if ((!record->proof.pictures || mergeProven(n, *record->proof.pictures)) &&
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
            const bool putBack = !placing || unmerge(n, *record);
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
