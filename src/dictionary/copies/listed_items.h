#pragma once
// The items of a folder listed before the folder is deleted, and that deletion by the list alone.
// A restore lists the pictures folder it sets aside, the rotation of backup copies the pictures
// folder of a copy it deletes, each in its signed record, so that a deletion cut short is
// finished by one rule: only what was listed, still as it was, reached without any link in its
// path; nothing added since, nothing changed since, nothing outside the folder.
#include <QByteArray>
#include <QString>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/file_operations.h"

namespace dico {

// One item of a folder as listed: its path under the folder (the file system's own bytes, names
// separated by "/"), whether it is a folder, and its identity (platform::itemIdentity: a link's
// own, never what it leads to).
struct ListedItem {
    QByteArray name;
    bool folder = false;
    platform::FileIdentity identity;
    bool operator==(const ListedItem &) const = default;
};

// The items of the folder `folder` (links as links, never followed), sorted by name; nothing for
// a folder that is not a plain one.
std::vector<ListedItem> listFolderItems(const QString &folder);

// "<f or d> <name, percent-encoded> <identity>", and back: nothing for a text that is not one or
// that names anything but an item inside the folder (an absolute name, an empty part, "." or "..").
QString listedItemText(const ListedItem &item);
std::optional<ListedItem> listedItemFrom(const QString &text);

struct ListedRemoval {
    bool folderRemoved = false;  // the folder went too: nothing else was left in it
    // The system did not let every item still as listed go: `left` holds the listed items not
    // removed (those to try again), `error` the first reason and `errorPath` the item it concerns.
    std::error_code error;
    QString errorPath;
    std::vector<ListedItem> left;
};

// Removes from the folder `folder`, while it is the very folder `identity` (device and inode),
// the listed items `items` that are still as listed (listFolderItems), each reached without any
// link in its path (platform::removeReachedWithoutLink): files and links first, then folders
// deepest first, each only once empty; then the folder itself when nothing is left in it. What
// was not listed, or changed since, stays, and so does every folder on its way.
ListedRemoval removeListedItems(const QString &folder, const platform::FileIdentity &identity,
                                const std::vector<ListedItem> &items);

}  // namespace dico
