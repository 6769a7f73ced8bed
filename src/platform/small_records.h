#pragma once
// The small records the program leaves beside files and in its configuration folder: a copy's
// record, a restore's marker, the folder's record of copies, the remembered structure verdicts,
// the record that a file is open for writing, the start-up marker, the record of installed
// dictionaries. Every one is written and read here: written whole and flushed to the disk with
// its folder (writeWholeFile) before the writer goes on, and read back only from a regular file
// of at most its kind's bound (readPlainFile): a link, a FIFO, a socket, a device or a folder
// under a record's name is never opened and counts as no record.
//
// Every kind the program reads back and acts on is a working record: a first line naming the
// kind, then one "key=value" per line, and last the keyed MAC (record_secret.h) of all before it,
// bound to the record's file name. A record another writer made or changed (by hand, another
// program, another user's instance of this one), or one moved under another name, proves nothing
// and reads as no record; so does every record while the program has no secret.
// The bytes-level functions below serve the working records and the files of the whole-file
// writer's callers that are no records.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "platform/file_operations.h"
#include "platform/whole_file.h"

namespace platform {

// ---- Records as bytes ---------------------------------------------------------------------

// Writes `bytes` as the whole record at `path`, flushed to the disk before it returns.
WholeWrite writeRecordFile(const QString &path, const QByteArray &bytes);

// The bytes of the record at `path` (readPlainFile): read only from a regular file of at most
// `maxBytes`, which a kind's reader sets by what its records hold.
PlainRead readRecordFile(const QString &path, qint64 maxBytes);

// ---- Working records ----------------------------------------------------------------------

// A working record's text: its first line names its kind, then one "key=value" per line, in
// order. Values hold no line end. The key "mac" is the writer's own: no record holds it.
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

// Writes the record whole (writeRecordFile) with its MAC as its last line: flushed to the disk
// before it returns. Without a secret the record is written without the MAC: it is there, and
// proves nothing. A record holding the key "mac" is not written (EINVAL).
WholeWrite writeWorkingRecord(const QString &path, const WorkingRecord &record);

struct RecordRead {
    enum class Status {
        Read,        // `record` holds it
        Absent,      // nothing is under the name
        NotPlain,    // something that is not a regular file is there: it was not opened
        Malformed,   // a regular file that is no record of this kind (or is too large to be one)
        Unreadable,  // a regular file that could not be read
        Unproven,    // a record of this kind whose last line is not its MAC under this user's
                     // secret (or there is no secret): it proves nothing and is taken as none
    };
    Status status = Status::Absent;
    WorkingRecord record;  // without its MAC line
};

// Reads the record of `kind` at `path`; Read only when its MAC holds.
RecordRead readWorkingRecord(const QString &path, const QString &kind);

}  // namespace platform
