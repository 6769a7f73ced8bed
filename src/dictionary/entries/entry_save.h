#pragma once
// Saving the entry editor's entry into the open dictionary: the checks that may refuse it, the
// insert of a new row, the update of an existing row and the deletion of one. Each save runs in
// one transaction together with its picture, sound and PDF, so a save that fails anywhere
// leaves the dictionary exactly as it was.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QIODevice;

namespace platform {
class Database;
}

namespace dico {

// The headword as it is checked, sorted and stored: every line end removed, then trimmed.
QString normalisedHeadword(const QString &typed);

// The tag as stored: the number the text begins with, truncated toward zero ("7.9" gives 7,
// "12abc" 12); 0 when it begins with none; a number beyond the 64-bit range gives the nearest
// end of it. Line ends are removed first.
qint64 storedTag(const QString &typed);

// Where a field holds a picture link that is absolute into the dictionary's folder, which the
// stored form never holds: the start and length of the link's beginning; start -1 when none.
struct LinkHit {
    qsizetype start = -1;
    qsizetype length = 0;
    bool found() const { return start >= 0; }
};
// The forms looked for, in order: src="file://FOLDER, src='file://FOLDER (FOLDER as written in
// its address, platform::folderUrl), src="file:///, src='file:///, src="FOLDER (the plain path).
// `folder` is the dictionary's existing folder with its trailing separator; when it is empty
// the forms that name it are not looked for. "src=" and "file:" match in any letter case;
// paths are compared with letter case.
LinkHit absoluteLocalLink(const QString &html, const QString &folder);

// A tag field longer than this is refused.
inline constexpr int kMaxTagLength = 9;

enum class SaveCheck {
    Passed,
    Duplicate,         // another entry has this headword and the dictionary allows no duplicates
    EmptyHeadword,     // nothing left once normalised
    ReservedHeadword,  // the properties row's headword, in any letter case
    TagTooLong,        // more than kMaxTagLength characters
};

struct SaveCheckInput {
    QString headword;  // normalised
    QString tagText;   // as typed
    bool duplicatesAllowed = false;
    QString reservedHeadword;
    bool update = false;
    QString initialHeadword;  // update: the headword when the modification began
};

// The checks in their order: duplicate (skipped when duplicates are allowed, and in an update
// whose headword is byte for byte the one it began with), empty, reserved, tag length.
// headwordExists answers the duplicate lookup; it answers true when it cannot tell.
SaveCheck checkEntry(const SaveCheckInput &in, const std::function<bool(const QString &)> &headwordExists);

// True when an entry other than the properties row has exactly this headword (letter case
// counts), as the headword list held in memory tells (the table has no index to ask), or the
// statement where the list cannot tell. Throws platform::DatabaseError.
bool headwordExists(platform::Database &db, const QString &headword);

// What a save does with one of the entry's attachments.
struct AttachmentChange {
    // Copy (an insert's): the attachment and its name as row `from` stores them, byte for byte.
    enum class Action { Keep, Store, Clear, Copy };
    Action action = Action::Keep;
    QString name;                 // Store: the file name stored beside the bytes
    QIODevice *source = nullptr;  // Store, sound and PDF: read from its position to its end
    QByteArray bytes;             // Store, picture: the stored bytes (PNG)
    qint64 from = 0;              // Copy: the row whose attachment is copied
};

// What the user did in the entry editor to one kind of the edited entry's attachments. Only the
// user's own attach and remove commands change it: an attachment the program could not show,
// play or copy stays Kept, and is stored as it was.
enum class AttachmentEdit {
    Kept,      // as stored (nothing, for a new entry)
    Replaced,  // the user attached a file of the kind
    Removed,   // the user took it off with its remove command
};
struct AttachmentEdits {
    AttachmentEdit picture = AttachmentEdit::Kept, sound = AttachmentEdit::Kept, pdf = AttachmentEdit::Kept;
};

// Which save the editor makes: a new entry, a duplicate of the shown entry, or its update.
enum class SaveMode { New, Duplicate, Update };

// What a save does with one kind of attachment. present: the editor holds one (a preview, a
// name); held: the row the editor was opened on holds one, whether or not it could be shown.
// A replacement the editor holds is stored; a removal clears the stored one (an update) or
// leaves it out (a duplicate); a kept one stays as stored (an update) or is copied byte for
// byte from the row (a duplicate); a new entry stores what the editor holds.
AttachmentChange::Action savedAction(AttachmentEdit edit, SaveMode mode, bool present, bool held);

// The edited entry as the editor hands it over.
struct EntryDraft {
    QString headword;             // as typed
    QString def, ref, notes;      // memo form: line ends become "<br />"
    QString tag;                  // as typed
    std::optional<bool> visible;  // nullopt: an update keeps the stored flag, an insert stores 1
    bool nullVisible = false;     // with visible nullopt: an insert stores NULL (hidden, undecided)
    AttachmentChange picture, sound, pdf;
};

// The list's view of a stored row.
struct StoredRow {
    qint64 id = 0;
    QString mot;
    QString motAscii;
    qint64 tag = 0;
    bool visible = true;
};

struct SaveOutcome {
    enum class Status {
        Stored,
        DatabaseError,    // the engine refused a statement; detail: its text
        AttachmentError,  // a sound or PDF could not be read or written; detail: its column
        NoRow,            // the row to update does not exist or is the properties row
    };
    Status status = Status::DatabaseError;
    QString detail;
    int code = 0;   // DatabaseError: the engine's code
    StoredRow row;  // Stored: the row as the list shows it
    bool stored() const { return status == Status::Stored; }
};

// Told the size of each piece of the sound written, for the progress box.
using PieceSink = std::function<void(int)>;

// Inserts the draft as a new row with the sort key of its headword in dictionary language
// `langue`; Keep and Clear attachments store nothing, Copy ones the other row's.
SaveOutcome insertEntry(platform::Database &db, const EntryDraft &draft, qint64 langue,
                        const PieceSink &onSoundPiece = {});

// Writes the draft into row `id`: texts, sort key and tag always, visible when given, and each
// attachment by its action. Clear of a picture only touches a row that holds one.
SaveOutcome updateEntry(platform::Database &db, qint64 id, const EntryDraft &draft, qint64 langue,
                        const PieceSink &onSoundPiece = {});

// Deletes row `id`, never the properties row; true when a row was deleted. Throws
// platform::DatabaseError.
bool deleteEntry(platform::Database &db, qint64 id);

}  // namespace dico
