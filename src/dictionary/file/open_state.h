#pragma once
// The application object's record of which dictionary is open.
#include <QString>

class Verbaro;

namespace dico {

// DicoPathName, DicoFileName, DossierDuDico (with its closing separator) and DicoDossierImages
// for the dictionary file at `path`, and one more opening counted (DicoOpeningNumber).
void setOpenDictionaryNames(Verbaro &app, const QString &path);

// True while a dictionary is open whose properties row could not be read for damage: it is read
// with a new dictionary's options, and no editor password of its own is known (the connection
// carries the fact: platform::Database::settingsUnread).
bool settingsUnread(const Verbaro &app);

// The hot journal nothing proves that lies beside the open dictionary, read alone and read-only
// beside it until the user chooses what becomes of it (platform::Database::leftJournal, native);
// empty when there is none. The file alone may then hold part of another program's change: no
// copy of it is made (the backup, the save under another name, the closing's backup).
QString waitingJournal(const Verbaro &app);

// Which opening of which dictionary file a window or a command works on.
struct DictionaryMark {
    QString path;        // DicoPathName then; empty when none was open
    qint64 opening = 0;  // DicoOpeningNumber then
};

// The dictionary open now.
DictionaryMark markOfOpenDictionary(const Verbaro &app);
// True while the dictionary of `mark` is still the one open, in the same opening, with its
// connection open: false once it was closed, another one opened, or it was reopened or
// restored meanwhile.
bool isStillOpen(const Verbaro &app, const DictionaryMark &mark);

}  // namespace dico
