#include "dictionary/copies/picture_merge.h"

#include <algorithm>

#include "dictionary/copies/file_copy.h"

namespace fs = std::filesystem;

namespace dico {

namespace {

fs::path under(const fs::path &folder, const PictureProof &p) { return folder / p.name.toStdString(); }

// True when `p` is in the list, as it is there.
bool listed(const PicturesProof &proof, const PictureProof &p) {
    const auto at =
        std::lower_bound(proof.begin(), proof.end(), p.name,
                         [](const PictureProof &a, const QByteArray &name) { return a.name < name; });
    return at != proof.end() && *at == p;
}

}  // namespace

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

ItemKind kindOf(const fs::path &path) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    if (!fs::exists(st)) return ItemKind::Absent;
    if (fs::is_symlink(st)) return ItemKind::Link;
    if (fs::is_directory(st)) return ItemKind::Folder;
    return fs::is_regular_file(st) ? ItemKind::File : ItemKind::Other;
}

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

// True when the copy's pictures, some maybe merged into the pictures folder already, are those
// the record lists: the working folder holds nothing else, and each picture lies, proven, in it
// or (moved) in the pictures folder.
bool mergeProven(const QString &picturesWork, const QString &pictures, const PicturesProof &proof) {
    if (itemPresent(picturesWork)) {
        const std::optional<PicturesProof> left = provePictures(picturesWork);
        if (!left ||
            !std::all_of(left->begin(), left->end(), [&](const PictureProof &p) { return listed(proof, p); }))
            return false;
    }
    const fs::path work = fsPath(picturesWork), folder = fsPath(pictures);
    return std::all_of(proof.begin(), proof.end(), [&](const PictureProof &p) {
        return kindOf(under(work, p)) != ItemKind::Absent || pictureProven(p, under(folder, p));
    });
}

// Plays a merge cut short backwards from what the folders hold (its journal went with the program
// that ran it): each of the copy's pictures that went into the pictures folder, proven by the
// record, goes back into the working folder, then what was set aside under its name goes back
// in its place. An item that is not provably the copy's stays, and so does what was set aside
// under its name. True when nothing is left set aside. Folders the merge made stay, empty.
bool unmerge(const QString &picturesWork, const QString &pictures, const QString &picturesAside,
             const std::optional<PicturesProof> &proof) {
    const fs::path work = fsPath(picturesWork), folder = fsPath(pictures), aside = fsPath(picturesAside);
    for (const PictureProof &p : proof ? *proof : PicturesProof{}) {
        if (p.kind == PictureProof::Kind::Folder) continue;
        const fs::path copied = under(work, p), there = under(folder, p), setAside = under(aside, p);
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
    if (isPlainFolder(picturesAside)) removeEmptyFolders(aside);
    return !itemPresent(picturesAside);
}

}  // namespace dico
