#pragma once
// File-system steps shared by backups, restores and creation, on std::filesystem.
#include <QString>
#include <filesystem>

namespace dico {

std::filesystem::path fsPath(const QString &path);

// A sibling name for work in progress: `path` + "." + tag + "-" + a random suffix.
QString workingName(const QString &path, const QString &tag);

// Renames `from` onto `to`, replacing a file there at once. False on failure.
bool renameOver(const QString &from, const QString &to);

}  // namespace dico
