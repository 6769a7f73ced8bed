#pragma once
// The texts of the boxes the dictionary commands show, composed from the interface texts so
// that they can be checked without showing them. Line ends are "\n".
#include <QString>
#include <QStringList>

#include "dictionary/copies/backup.h"
#include "dictionary/copies/restore.h"
#include "dictionary/csv/csv_import.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/journal_roads.h"
#include "dictionary/maintenance.h"

class Verbaro;

namespace dico {

struct BoxText {
    QString title;
    QString message;
    int align = 0;
    int height = 0;  // 0: the box's default height
};

// Opening refused while an entry is being edited.
BoxText editingEntryBox(const Verbaro &app);
// The file is missing or is a folder.
BoxText notAccessibleBox(const Verbaro &app, const QString &path);
// The file does not open with the key (wrong key, not an encrypted database, not a database),
// or any other database error: the engine's message under Msg_OperationImpossible.
BoxText databaseErrorBox(const Verbaro &app, const QString &engineMessage, int height = 210);
// What a command had under way when another program held the dictionary longer than a
// statement waits: the words of its box say what was left undone.
enum class HeldWork {
    Save,    // the user's edit: nothing was saved, the edit is kept
    Change,  // a change or a read of the dictionary: nothing was changed
    Copy,    // a copy of the dictionary: no copy was made
    Import,  // an import: it stopped there (what it wrote before stays)
};
// A database error told by the engine's code: a file replaced under the open dictionary's
// connection (another window's or program's restore) says so, that nothing was saved or changed
// (`work`) and to open it again; a page that failed its check gives the damaged-file
// box (of the open dictionary), another program's hold the busy box for `work`, any other error
// the engine's message, followed by the statement that failed when one is given.
BoxText databaseErrorBox(const Verbaro &app, const platform::DatabaseError &error, int height = 210,
                         const QString &statement = {}, HeldWork work = HeldWork::Change);
// The box of a run that a database error ended, with `stopped` (csv_texts.h: importStoppedLine) under it:
// another program's hold in the busy words, any other error in the engine's.
BoxText importFailureBox(const Verbaro &app, const ImportOutcome &outcome, const QString &stopped);
// Emptying the dictionary deleted every entry, then the compaction failed (`error`, not another
// program's hold): the entries are gone and the file is as large as it was; the reason after it,
// the language's own for a full disk.
BoxText emptiedNotCompactedBox(const Verbaro &app, const platform::DatabaseError &error);
// Another program held the file `path` longer than a statement waits: the command's `work` was
// left undone, in its own words.
BoxText dictionaryBusyBox(const Verbaro &app, const QString &path, HeldWork work);
// The file `path` is damaged (a page failed its check): a backup is to be restored.
BoxText damagedDictionaryBox(const Verbaro &app, const QString &path);
// The same, naming the entries that could not be read (their headwords, or "#ID" for one whose
// headword could not be read either), and saying, when the dictionary's own settings could not
// be read (`settingsUnread`), that it is shown with a new dictionary's and what that leaves.
BoxText damagedDictionaryBox(const Verbaro &app, const QString &path, const QStringList &lost,
                             bool settingsUnread = false);
// With the properties row unread, what can be done instead of a deletion (restore a backup, or
// delete the file by hand in its folder, named) and instead of the title and options.
BoxText deletionWithUnreadSettingsBox(const Verbaro &app, const QString &path);
BoxText optionsWithUnreadSettingsBox(const Verbaro &app);
// The dictionary was opened read-only: the record that it is open for writing could not be
// written in `folder`, for the system's `reason` (its error number `error`): the box says why in
// the user's words (no room on its disk, or no right to write there) and what to do.
BoxText noRecordBox(const Verbaro &app, const QString &folder, const QString &reason, int error);
// Files that lay beside the dictionary under the engine's journal names and were moved aside
// unused, each "name -> new name".
BoxText setAsideJournalsBox(const Verbaro &app, const std::vector<platform::SetAsideFile> &files);
// A hot journal that nothing proves this program's own was left beside the dictionary: the
// dictionary was opened read-only. The box names the journal and says what each of the user's
// two roads (undo the change, keep the file as it is) leaves, as `roads` found on a copy: whether
// the dictionary reads whole, how many entries it holds, which entries undoing the change takes
// away, brings back or holds otherwise, and which road is not offered; or that there was no room
// to find it out. Asked with the buttons "Not now" (Return), undo, keep, those offered.
BoxText leftJournalBox(const Verbaro &app, const QString &journal, const JournalRoads &roads);
// A write refused, or damage met, while such a journal lies beside the dictionary: the reason is
// the journal, and the words say what to do (open the dictionary again and choose a road).
BoxText journalKeepsReadOnlyBox(const Verbaro &app, const QString &journal);
// The file opened but has no properties row.
BoxText notADictionaryBox(const Verbaro &app, const QString &path);
// The file holds what no dictionary holds (schema_check.h): what was found, one item a line,
// and that the file was left as it was.
BoxText unexpectedSchemaBox(const Verbaro &app, const QStringList &found, const QString &path);
// The fields of a database header that are not the format's, one a line: the field, what it
// holds and what a dictionary's holds.
QStringList headerFaultLines(const Verbaro &app, const std::vector<platform::HeaderFault> &faults);
// The file is no database the engine reads with the key, or one of a newer format
// (Connection::Status::UnknownFormat): why, that it was left unchanged, and the file.
BoxText unknownFormatBox(const Verbaro &app, bool newerFormat, const QString &path);
// The opening's work bound stopped it (kOpeningWorkBound); the file was left as it was.
BoxText openingStoppedBox(const Verbaro &app, const QString &path);
// The box for a connection that was refused, by its status.
BoxText refusedConnectionBox(const Verbaro &app, const Connection &connection, const QString &path);
// Unfinished copies that the opening's recovery left under their own names (native paths).
BoxText leftCopiesBox(const Verbaro &app, const QStringList &paths);
// Copies cut short while being put in place that the opening's recovery undid, by their targets.
BoxText undoneCopiesBox(const Verbaro &app, const QStringList &paths);
// The working items of restores that a recovery left under their own names, each with its reason.
BoxText leftRestoreItemsBox(const Verbaro &app, const QList<LeftItem> &items);
// A restore finished: what the pictures folder it replaced held besides what it found there
// when it began was kept, in the folder `kept`.
BoxText replacedPicturesKeptBox(const Verbaro &app, const QString &kept);
// The properties record lacked the value at `index`.
BoxText missingValueBox(const Verbaro &app, int index);
// A wrong editor password at the opening of a dictionary.
BoxText wrongPasswordBox(const Verbaro &app);
// A wrong editor password when switching into editor mode.
BoxText editorModeWrongPasswordBox(const Verbaro &app, int height = 180);
// A write error while the usage-rights document was stored.
BoxText usageRightsErrorBox(const Verbaro &app);
// The outcome of a backup copy (shown unless silent, except a failed copy of the file and a
// refused folder).
BoxText backupBox(const Verbaro &app, const BackupOutcome &outcome);
// No copy was made of the file alone while the journal nothing proves (`journal`) lies beside it:
// why, and what to do (open the dictionary again and choose), under the command's `title`.
BoxText journalWaitingCopyBox(const Verbaro &app, const QString &title, const QString &journal);
// A copy refused because its folder lies in the pictures folder it would copy into itself.
BoxText insidePicturesBox(const Verbaro &app, const QString &title, const QString &folder);
// A window or a command whose dictionary (`path`) is no longer the one open: it writes nothing.
BoxText dictionaryGoneBox(const Verbaro &app, const QString &path);
// The chosen backup copy has no pictures folder while the dictionary has one: the question
// before the restore.
BoxText copyWithoutPicturesQuestion(const Verbaro &app, const QString &chosen);
// The outcome of a restore; Restored gives the success box shown once the reopening succeeded.
BoxText restoreBox(const Verbaro &app, const RestoreOutcome &outcome);
// What the rotation after an automatic backup has to tell: a folder it could not list, a copy
// just made that does not read whole (the dictionary is damaged) with the newest whole backup,
// copies whose check the user stopped (kept, not yet checked), copies dated after now that it
// deleted as the oldest, pictures folders it could only partly delete.
// An empty message when there is nothing to tell.
BoxText rotationBox(const Verbaro &app, const RotationOutcome &outcome);
// The list of recent dictionaries could not take the dictionary `path` (its file could not be
// written, or the path holds a line end): `error` says why.
BoxText recentListBox(const Verbaro &app, const QString &path, const QString &error);
// A dictionary whose file name leaves no room for the database engine's working names beside it.
BoxText nameTooLongBox(const Verbaro &app, const QString &path);

// Asked at opening: the file holds bytes past its database's last page; cut them off?
BoxText pastDatabaseBox(const Verbaro &app, const QString &path);
// A restore cut short that the opening of its dictionary could not take further (Failed).
BoxText recoveryFailedBox(const Verbaro &app, const RecoveryOutcome &outcome);

}  // namespace dico
