#pragma once
// What the program knows of the files named like backup copies of one dictionary in a backup
// folder, so that a copy is read whole once: each file by its name and identity (device, inode,
// size, modification time) with its verdict (a whole copy, a damaged one, or no copy of the
// dictionary at all) and, when known, its SHA-256; and the dictionary file last found damaged,
// by its identity, with the copy that showed it; and the pictures folders of deleted copies whose
// deletion began, each with what it held then. The record is one file of the backup folder per
// dictionary, written whole (platform::writeWholeFile), its last line a MAC keyed by the secret
// of the user's configuration folder (platform/record_secret.h). A file whose identity is no
// longer the one recorded is judged anew; a record that cannot be read, or whose MAC fails (made
// by another writer, or by this program under another configuration folder), is as good as none.
// A record of the earlier form, whose pictures deletions list nothing, is read for its copies and
// the damaged dictionary only: a deletion it names is dropped, and the folder left as it is.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>
#include <vector>

#include "dictionary/copies/listed_items.h"
#include "platform/file_operations.h"

namespace platform {
struct WorkingRecord;
}

namespace dico {

// NotChecked: its check was stopped by the user (platform::stopChecks): never recorded.
enum class CopyVerdict { Whole, Damaged, NotACopy, NotChecked };

// The deletion of a deleted copy's pictures folder: the folder as it was when the deletion began,
// and what it held then (listFolderItems), the only items the deletion removes.
struct PicturesDeletion {
    platform::FileIdentity folder;
    std::vector<ListedItem> items;
    bool operator==(const PicturesDeletion &) const = default;
};

class CopyRecords {
public:
    // The record of the copies of `dicoPath` in `backupFolder`, as it lies (none: empty).
    CopyRecords(const QString &backupFolder, const QString &dicoPath);

    // The record file's path.
    QString path() const { return path_; }
    // Removes the whole-file writer's temporary files of this record that a program ended while
    // it wrote the record left (platform::takeUpWriterFiles).
    void removeWriterTemporaries() const;

    // The verdict recorded for the file `name` of the folder when the file is still the one
    // recorded; nothing otherwise.
    std::optional<CopyVerdict> verdictOf(const QString &name) const;
    // The same when `seen` is the file's identity as just seen (listing the folder, say).
    std::optional<CopyVerdict> verdictOf(const QString &name, const platform::FileIdentity &seen) const;
    // The SHA-256 recorded with it (empty when none was).
    QByteArray checksumOf(const QString &name) const;

    // Records the verdict of the file `name` as it is now (by its identity now, or by `identity`).
    // A copy not checked is not recorded: it is read at the next rotation.
    void note(const QString &name, CopyVerdict verdict, const QByteArray &checksum = {},
              const std::optional<platform::FileIdentity> &identity = std::nullopt);
    // Forgets the file `name` (deleted, say). That alone does not make the record written again:
    // a file no longer in the folder is left out whenever it is.
    void forget(const QString &name);

    // The copy that showed the dictionary file damaged when that file is still the one it was
    // (`dicoFile`, its identity now) and the copy is still the one recorded damaged; else empty.
    QString damagedCopyOf(const platform::FileIdentity &dicoFile) const;
    void noteDamagedDictionary(const platform::FileIdentity &dicoFile, const QString &copyName);

    // The pictures folder of the copy `copyName` is being deleted (`deletion`: the folder as it
    // is now and what it holds): a rotation cut short meanwhile leaves it to the next one to
    // finish, which removes only the items listed, still as they were, from that very folder (by
    // its device and inode) once the copy's file is gone.
    void noteDeletingPictures(const QString &copyName, const PicturesDeletion &deletion);
    void doneDeletingPictures(const QString &copyName);
    // The copies whose pictures folder was being deleted, each with its deletion.
    QMap<QString, PicturesDeletion> picturesBeingDeleted() const { return deleting_; }

    // Writes the record when something was noted, with only the files still in the folder.
    // False when it could not be written (nothing is lost but the time of reading them again).
    // What it last read or wrote is kept in memory, so that the next record of the same path is
    // taken from there while the record file is still the one it read or wrote.
    bool save();

private:
    void remember(const platform::FileIdentity &recordFile) const;
    bool recall(const platform::FileIdentity &recordFile);
    void readCopies(const platform::WorkingRecord &record);
    void readDeletions(const platform::WorkingRecord &record);

    struct Entry {
        platform::FileIdentity identity;
        CopyVerdict verdict = CopyVerdict::NotACopy;
        QByteArray checksum;
        QString text;  // its line of the record as read (empty: made when the record is written)
    };
    QString folder_, path_;
    QMap<QString, Entry> entries_;
    platform::FileIdentity damagedDictionary_;
    QString damagedCopy_;
    QMap<QString, PicturesDeletion> deleting_;
    bool changed_ = false;
};

// The record file's name for the dictionary `dicoPath`: never a copy's name.
QString copyRecordsName(const QString &dicoPath);
// True when `name` is such a record file's name.
bool isCopyRecordsName(const QString &name);

}  // namespace dico
