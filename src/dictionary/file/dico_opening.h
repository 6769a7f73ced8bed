#pragma once
// Opening a dictionary file: the checks, the connection, the reading of its properties record
// and the settings it asks for. The main window shows the boxes, asks the editor
// password and fills itself; these functions hold the logic.
#include <QString>
#include <optional>

#include "dictionary/file/dico_file.h"
#include "dictionary/file/dico_settings.h"
#include "dictionary/file/properties_record.h"

class Verbaro;

namespace dico {

// The file exists and is not a folder.
bool dictionaryFileAccessible(const QString &path);

// The file's name leaves room, within the folder's limit on name length, for the database
// engine's working name beside it (the name followed by "-journal"): a dictionary whose name
// does not opens, but every save in it fails.
bool nameLeavesRoomForJournal(const QString &path);

struct OpenedDictionary {
    RecordReading reading;
    bool recordWritten = false;     // an older or broken record was completed in the file
    bool linkColoursDue = false;    // the link colours are to be derived from the options
    bool passwordRequired = false;  // the editor password must be asked before showing it
};

// Takes a connection that passed the properties-row check: app.DB becomes it, the names of
// the open dictionary are set, the record is read into the options (and written back when it
// had to be completed, unless the file is refused for writing), and when nothing was missing the minimum link
// length is corrected and the default list clause set. A connection whose properties row could
// not be read (Connection::propertiesUnread) gives every option a new dictionary's default,
// writes nothing and marks the opening (settingsUnread). Throws platform::DatabaseError when
// completing the record fails.
OpenedDictionary installDictionary(Verbaro &app, const QString &path, Connection &&connection);

// The options, description and record that the dictionary file `path` holds in its own
// properties row, read from the file as it lies (nothing written, no journal replayed), with
// the defaults the reading gives what the record lacks; app's own options are left as they
// were. nullopt when the file does not open as a dictionary whose properties row reads.
std::optional<DicoSettings> recordedSettings(const Verbaro &app, const QString &path);

// The end of an opening the user has been let through: the dictionary counts as unchanged
// since its last backup, in reading mode, with a new run id.
void finishOpening(Verbaro &app);

}  // namespace dico
