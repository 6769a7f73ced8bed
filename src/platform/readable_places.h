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
// folders that do not exist are skipped.
bool addressLiesInside(const QUrl &address, const QStringList &folders);

}  // namespace platform
