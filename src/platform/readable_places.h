#pragma once
// Whether the local file a page's "file:" address names lies in one of the folders a page may
// read. The address is judged by the bytes the engine will open: its dot segments taken out by
// name, as an address reads them, then its percent-encoding decoded to bytes (never to text: a
// file name need not be UTF-8), then resolved on the file system, every link on the way
// followed. The folders are taken at their real place too, so that neither a link nor a
// climbing path leads out of a folder.
#include <QByteArray>
#include <QStringList>
#include <QUrl>

namespace platform {

// The path a local "file:" address makes the engine open, as bytes. Empty when the address names
// no local file: another scheme, a host, no path, or a NUL byte in the path.
QByteArray localFileBytes(const QUrl &address);

// True when the file the address names, resolved on the file system, is one of the folders or
// lies anywhere under one. An address that names no local file, or whose file cannot be resolved
// (it does not exist, a link on the way leads nowhere), is refused. Empty folder names and
// folders that do not exist are skipped, and so is a folder that is the file system's root
// (everything would lie inside it).
bool addressLiesInside(const QUrl &address, const QStringList &folders);

// Why a folder may not be a root of what a page reads, when it may not.
enum class RootRefusal {
    None,     // it may
    Missing,  // it does not exist, or is no folder
    Linked,   // it, or a folder on the way to it below `base`, is a symbolic link
    Outside,  // by name it does not lie below `base`
    TooWide,  // it is the file system's root, or holds `keptFile` (directly or further down)
};

// The judgement of a folder that would be a root below `base` (the dictionary's folder), where
// `keptFile` (the dictionary file) must stay out of reach. Links are judged at the root as they
// are below it: a root that is a link, or reached through one below `base`, is refused, wherever
// the link leads.
RootRefusal rootRefusal(const QString &root, const QString &base, const QString &keptFile);

}  // namespace platform
