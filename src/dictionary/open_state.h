#pragma once
// The application object's record of which dictionary is open.
#include <QString>

class Verbaro;

namespace dico {

// DicoPathName, DicoFileName, DossierDuDico (with its closing separator) and DicoDossierImages
// for the dictionary file at `path`.
void setOpenDictionaryNames(Verbaro &app, const QString &path);

// The state every newly created or opened dictionary starts with: unchanged since its last
// backup, with a new run id for its temporary files.
void startDictionarySession(Verbaro &app);

// A new run id made from the current date and time.
QString newRunId();

}  // namespace dico
