#pragma once
// The application object's record of which dictionary is open.
#include <QString>

class Verbaro;

namespace dico {

// DicoPathName, DicoFileName, DossierDuDico (with its closing separator) and DicoDossierImages
// for the dictionary file at `path`.
void setOpenDictionaryNames(Verbaro &app, const QString &path);

}  // namespace dico
