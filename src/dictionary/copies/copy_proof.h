#pragma once
// What proves a working copy of a dictionary and its pictures folder whole and this program's
// own, and the record that carries that proof beside the copy (a copy's record, a restore's
// marker): the copy's size and SHA-256, every item of its pictures folder with its relative
// name, size and checksum, and the identity (device, inode, size, modification time) of the
// dictionary file and pictures folder it replaces, as they were when the copy began. A record is
// written whole and flushed before anything is moved, and read back only from a regular file:
// a link, a FIFO, a socket or a device under a record's name is never opened.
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
#include "platform/whole_file.h"

namespace dico {

// ---- Working records ----------------------------------------------------------------------

// A record's text: its first line names its kind, then one "key=value" per line, in order.
// Values hold no line end.
struct WorkingRecord {
    QString kind;
    QList<std::pair<QString, QString>> fields;

    void add(const QString &key, const QString &value) { fields.append({key, value}); }
    // The value of a key given exactly once; nothing when it is missing or repeated.
    std::optional<QString> single(const QString &key) const;
    QStringList all(const QString &key) const;
    // True when every key is one of `keys`.
    bool keysWithin(const QStringList &keys) const;
};

QByteArray recordBytes(const WorkingRecord &record);

// Writes the record whole (platform::writeWholeFile): flushed to the disk before it returns.
platform::WholeWrite writeWorkingRecord(const QString &path, const WorkingRecord &record);

struct RecordRead {
    enum class Status {
        Read,        // `record` holds it
        Absent,      // nothing is under the name
        NotPlain,    // something that is not a regular file is there: it was not opened
        Malformed,   // a regular file that is no record of this kind (or is too large to be one)
        Unreadable,  // a regular file that could not be read
    };
    Status status = Status::Absent;
    WorkingRecord record;
};

// Reads the record of `kind` at `path`.
RecordRead readWorkingRecord(const QString &path, const QString &kind);

// True when `bytes` (what a whole-file writer's temporary file holds, maybe cut short) are the
// beginning of a record of `kind`: nothing yet, a part of its first line, or more.
bool beginsWorkingRecord(const QByteArray &bytes, const QString &kind);

// Takes up the whole-file writer's temporary files of records that a program ended while it
// wrote them left in `folder` ("<record name>.XXXXXX", where a file system cannot make unnamed
// temporary files): a regular file is removed only when `kindOf` gives its record's name a kind
// (it is then a working name of a record) and its bytes begin a record of that kind, so that no
// user's file is ever taken for one. Nothing else is opened. The names removed.
QStringList removeWriterTemporaries(const QString &folder,
                                    const std::function<QString(const QString &recordName)> &kindOf);
// The same for the one record `path` of `kind`.
QStringList removeWriterTemporaries(const QString &path, const QString &kind);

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
void addProof(WorkingRecord &record, const CopyProof &proof);
std::optional<CopyProof> proofOf(const WorkingRecord &record);

}  // namespace dico
