#pragma once
// What proves a working copy of a dictionary and its pictures folder whole and this program's
// own, and the record that carries that proof beside the copy (a copy's record, a restore's
// marker): the copy's size and SHA-256, every item of its pictures folder with its relative
// name, size and checksum, and the identity (device, inode, size, modification time) of the
// dictionary file and pictures folder it replaces, as they were when the copy began. The record
// itself is a working record (platform/small_records.h).
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/file_operations.h"
#include "platform/small_records.h"

namespace dico {

// ---- The proof of a copy ------------------------------------------------------------------

struct FileProof {
    qint64 size = 0;
    QByteArray checksum;  // SHA-256, hexadecimal
    bool operator==(const FileProof &) const = default;
};

// One item of a pictures folder's tree.
struct PictureProof {
    enum class Kind { File, Folder, Link };
    QByteArray name;  // the path under the folder, in the file system's own bytes
    Kind kind = Kind::File;
    qint64 size = 0;      // a file's size, a link's target length, 0 for a folder
    QByteArray checksum;  // SHA-256 of a file's bytes or of a link's target; empty for a folder
    bool operator==(const PictureProof &) const = default;
};
using PicturesProof = std::vector<PictureProof>;  // sorted by name

struct CopyProof {
    FileProof file;
    std::optional<PicturesProof> pictures;    // none: the copy has no pictures folder
    platform::FileIdentity replacesFile;      // the dictionary file it replaces
    platform::FileIdentity replacesPictures;  // that dictionary's pictures folder
    bool operator==(const CopyProof &) const = default;
};

// The proof of the regular file `path`; nothing when it cannot be read, or was written while it
// was read (its identity, platform::FileIdentity, is not the same after the reading as before).
std::optional<FileProof> proveFile(const QString &path);
std::optional<FileProof> proveFile(const std::filesystem::path &path);

// Called by proveFile once the file's bytes are read, before its identity is looked at again.
// Tests write the file there, as another program could meanwhile. Empty by default.
void setProofReadHook(std::function<void(const std::filesystem::path &)> hook);

// The proof of the folder `folder`'s tree (links as links, never followed); nothing when it is
// not a plain folder, cannot be read, or holds an item that is neither a file, a folder nor a link.
std::optional<PicturesProof> provePictures(const QString &folder);

// True when the regular file `path` is the one `proof` describes.
bool fileProven(const FileProof &proof, const QString &path);

// True when the item at `folder` is what `proof` describes: a plain folder holding exactly the
// items listed, or nothing at all for a copy without pictures.
bool picturesProven(const std::optional<PicturesProof> &proof, const QString &folder);

// True when the item at `path` is the file or link `proof` describes (a folder: a plain folder).
bool pictureProven(const PictureProof &proof, const std::filesystem::path &path);

// The record's keys that carry a proof, and the proof they carry.
const QStringList &proofKeys();
void addProof(platform::WorkingRecord &record, const CopyProof &proof);
std::optional<CopyProof> proofOf(const platform::WorkingRecord &record);

}  // namespace dico
