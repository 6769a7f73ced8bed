#include "dictionary/copies/listed_items.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace dico {

namespace {

bool byName(const ListedItem &a, const ListedItem &b) { return a.name < b.name; }

// The folder open as `fd` (negative: none) as a listing, or nothing (the descriptor closed).
DIR *listingOf(int fd) {
    DIR *listing = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!listing && fd >= 0) ::close(fd);
    return listing;
}

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

}  // namespace

std::vector<ListedItem> listFolderItems(const QString &folder) {
    std::vector<ListedItem> items;
    if (!platform::isPlainFolder(folder)) return items;
    // Each folder open from the one before it, each item looked at from its folder, never
    // through a link: one look gives its kind and its identity. A folder that cannot be opened
    // or read lists what it gave: what is not listed is never deleted.
    struct Open {
        DIR *folder;
        QByteArray prefix;
    };
    std::vector<Open> walking;
    if (DIR *root = listingOf(::open(QFile::encodeName(folder).constData(), kFolderFlags)))
        walking.push_back({root, QByteArray()});
    while (!walking.empty()) {
        Open &top = walking.back();
        const dirent *entry = ::readdir(top.folder);
        if (!entry) {
            ::closedir(top.folder);
            walking.pop_back();
            continue;
        }
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        struct stat st {};
        const int at = ::dirfd(top.folder);
        if (::fstatat(at, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone since
        const bool isFolder = S_ISDIR(st.st_mode);
        const QByteArray path = top.prefix + name;
        items.push_back({path, isFolder, platform::fileIdentity(st)});
        if (!isFolder) continue;
        if (DIR *sub = listingOf(::openat(at, name, kFolderFlags))) walking.push_back({sub, path + '/'});
    }
    std::sort(items.begin(), items.end(), byName);
    return items;
}

QString listedItemText(const ListedItem &item) {
    return QString::fromLatin1(item.folder ? "d " : "f ") +
           QString::fromLatin1(item.name.toPercentEncoding()) + QLatin1Char(' ') + item.identity.text();
}

std::optional<ListedItem> listedItemFrom(const QString &text) {
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() < 3 || (parts[0] != QLatin1String("f") && parts[0] != QLatin1String("d"))) return {};
    const std::optional<platform::FileIdentity> identity =
        platform::FileIdentity::fromText(parts.mid(2).join(QLatin1Char(' ')));
    const QByteArray name = QByteArray::fromPercentEncoding(parts[1].toLatin1());
    if (!identity || !identity->present || name.isEmpty() || name.startsWith('/')) return {};
    for (const QByteArray &part : name.split('/'))
        if (part.isEmpty() || part == "." || part == "..") return {};  // only inside the folder
    return ListedItem{name, parts[0] == QLatin1String("d"), *identity};
}

ListedRemoval removeListedItems(const QString &folder, const platform::FileIdentity &identity,
                                const std::vector<ListedItem> &items) {
    ListedRemoval out;
    if (!platform::isPlainFolder(folder) || !platform::fileIdentity(folder).sameObject(identity)) return out;
    std::vector<ListedItem> left;
    const auto removeOne = [&](const ListedItem &item) {
        std::error_code refused;
        if (platform::removeReachedWithoutLink(folder, item.name, item.folder, item.identity, &refused))
            return true;
        // A folder that still holds something (not listed, changed, or refused) is no refusal.
        const bool holdsSomething =
            item.folder && (refused == std::errc::directory_not_empty || refused == std::errc::file_exists);
        if (refused && !holdsSomething && !out.error) {
            out.error = refused;
            out.errorPath = QDir(folder).filePath(QFile::decodeName(item.name));
        }
        if (refused || item.folder) left.push_back(item);
        return false;
    };
    std::vector<ListedItem> folders;
    for (const ListedItem &item : items) {
        if (item.folder)
            folders.push_back(item);
        else if (removeOne(item))
            platform::handControlBack();
    }
    // A folder's items before the folder: by name, the last first.
    std::sort(folders.rbegin(), folders.rend(), byName);
    for (const ListedItem &sub : folders) removeOne(sub);
    const fs::path root = platform::fsPath(folder);
    out.folderRemoved = ::rmdir(root.c_str()) == 0;
    if (!out.folderRemoved) {
        const int error = errno;
        if (error == ENOENT) {
            out.folderRemoved = true;
        } else if (error != ENOTEMPTY && error != EEXIST && !out.error) {
            out.error = std::error_code(error, std::generic_category());
            out.errorPath = folder;
        }
    }
    std::sort(left.begin(), left.end(), byName);
    if (out.error) out.left = std::move(left);
    return out;
}

}  // namespace dico
