#pragma once
// The merge of a copy's pictures into a pictures folder there already, and its undo: the merge's
// rule for an item of the same name, the moves it makes (kept in a journal, so that a copy that
// fails puts everything back as it was), and the recovery that plays a merge cut short backwards
// from what the folders hold and the copy's proof (copy_proof.h).
#include <QString>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "dictionary/copies/copy_proof.h"
#include "platform/file_operations.h"

namespace dico {

// What an item is, a link not followed.
enum class ItemKind { Absent, File, Folder, Link, Other };

ItemKind kindOf(const std::filesystem::path &path);

// The names directly in a folder, listed once.
std::vector<std::filesystem::path> namesIn(const std::filesystem::path &folder, std::error_code &ec);

// The merge's rule for an item that the copy brings and the item of the same name in the target's
// pictures folder: a free name is taken; two folders are merged; an item of the same kind (a file
// over a file, a link over a link) is replaced, the old one set aside until the copy is in place;
// anything else (a folder and a file, a file and a link, a file and a pipe) is of another kind,
// and the copy is refused: it never removes what it did not make of another kind.
enum class MergeRule { Take, Merge, Replace, Refuse };

MergeRule mergeRule(const std::filesystem::path &item, const std::filesystem::path &there);

// The first item of `into` that a merge of the tree `from` into it refuses (mergeRule); empty
// when there is none.
std::filesystem::path refusedItem(const std::filesystem::path &from, const std::filesystem::path &into);

// The moves made to put a copy's pictures in place, so that a copy that fails after them puts
// everything back as it was. By the paths' own bytes: a picture's name need not be valid UTF-8.
using MoveJournal = std::vector<std::pair<std::filesystem::path, std::filesystem::path>>;  // from, to

// Moves `from` to the free name `to` and notes the move in the journal.
platform::FileFailure journalMove(const std::filesystem::path &from, const std::filesystem::path &to,
                                  MoveJournal &journal);

// Moves every item of the working folder `from` into the pictures folder `into` by mergeRule,
// an item replaced being set aside into `aside` under the same path. Made only where not made
// yet, so that it finishes a merge cut short. The working folder, emptied, goes.
platform::FileFailure mergeInto(const std::filesystem::path &from, const std::filesystem::path &into,
                                const std::filesystem::path &aside, MoveJournal &journal);

// Puts back what the journal moved, the last move first, as far as it can.
void undoMoves(MoveJournal &journal);

// Removes the folders of a tree that hold nothing, deepest first; anything else stays.
void removeEmptyFolders(const std::filesystem::path &folder);

// True when the copy's pictures, some maybe merged into the pictures folder already, are those
// the proof lists: the working folder `picturesWork` holds nothing else, and each picture lies,
// proven, in it or (moved) in `pictures`.
bool mergeProven(const QString &picturesWork, const QString &pictures, const PicturesProof &proof);

// Plays a merge cut short backwards from what the folders hold (its journal went with the program
// that ran it): each of the copy's pictures that went into `pictures`, proven by `proof`, goes
// back into the working folder, then what was set aside under its name (in `picturesAside`) goes
// back in its place. An item that is not provably the copy's stays, and so does what was set
// aside under its name. True when nothing is left set aside. Folders the merge made stay, empty.
bool unmerge(const QString &picturesWork, const QString &pictures, const QString &picturesAside,
             const std::optional<PicturesProof> &proof);

}  // namespace dico
