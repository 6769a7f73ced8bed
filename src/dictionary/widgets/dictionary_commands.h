#pragma once
// The dictionary commands as the user meets them: the boxes, questions, file dialogs and the
// editor-password prompt around the logic of src/dictionary. frmmain and creerdico call these.
#include <QDateTime>
#include <QString>

#include "dictionary/copies/backup.h"
#include "dictionary/file/dico_creation.h"
#include "dictionary/file/properties_row.h"
#include "dictionary/window_hooks.h"

namespace dico {

// Opens a dictionary file into the main window (frmmain::OpenThisOne). True when the
// dictionary is open and shown; every early ending has shown its own box, or none when the
// password prompt was left empty. A restore of the file that was cut short is undone or
// finished first; when it cannot be, the box says so and the file is not opened.
bool OpenThisOne(const QString &path, bool addToRecent, const DictionaryWindowHooks &window);

// The open command (restore false) and the restore command (restore true): a file dialog, then
// the opening, or the restore of the chosen backup copy followed by the opening. The windows on
// the open dictionary are let go once a file was chosen.
void OpenDico(bool restore, const DictionaryWindowHooks &window);

// The new-dictionary command: the properties window in create mode.
void CreateDico(const DictionaryWindowHooks &window);

// Makes a backup copy of the open dictionary (frmmain::BackupDico); `silent` shows no box but
// the one for a failed copy of the file (a copy that does not read whole is told by the caller). Its outcome:
// ok() when the file and its pictures were all copied. `when` names the copy (the present moment but in
// tests).
BackupOutcome BackupDico(bool silent, const QDateTime &when = QDateTime::currentDateTime());

// Creates the dictionary the properties window describes (creerdico::CreeLeDico): asks before
// replacing an existing file (a box closed without a button keeps it), closes the dictionary
// that is open only once the new file is whole, then shows the new one. `request.settings`
// must hold the form's values while the application object still holds the open
// dictionary's: copy the form (DicoSettings::capture) and put the open dictionary's options
// back before calling. True when the new dictionary is open; the window then closes.
bool CreeLeDico(const NewDictionary &request, const DictionaryWindowHooks &window);

// Rewrites the open dictionary's properties row from the application object
// (creerdico::ModifieLeDico). True on success; the window then closes.
bool ModifieLeDico(const PropertiesRowEdit &edit, const DictionaryWindowHooks &window);

}  // namespace dico
