#pragma once
// File-system steps shared by backups, restores and creation, on std::filesystem.
#include <QString>
#include <filesystem>

namespace dico {

std::filesystem::path fsPath(const QString &path);

// The length of the random suffix of a working name.
inline constexpr int kWorkingSuffixLength = 12;

// A new random suffix of kWorkingSuffixLength hexadecimal digits.
QString workingSuffix();

// A sibling name for work in progress: `path` + "." + tag + "-" + a random suffix.
QString workingName(const QString &path, const QString &tag);

// True when `name` is a name that workingName gives to an item named `base` with `tag`.
bool isWorkingNameOf(const QString &name, const QString &base, const QString &tag);

// Something (a link included) is at `path`.
bool itemPresent(const QString &path);
// A regular file, not a link, is at `path`.
bool isPlainFile(const QString &path);
// A folder, not a link, is at `path`.
bool isPlainFolder(const QString &path);

// Renames `from` onto `to`, replacing a file there at once. False on failure.
bool renameOver(const QString &from, const QString &to);

// True when `path` is the folder `folder` or lies inside it (links resolved where they exist).
bool isSameOrInside(const QString &path, const QString &folder);

// True when `name` is the working name that workingName gives a dictionary file ("x.dico") and
// the tag, such as a copy left behind by a program that was ended during the copy.
bool isDictionaryWorkingName(const QString &name, const QString &tag);

}  // namespace dico
