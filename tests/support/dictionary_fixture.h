#pragma once
// Real dictionary files for tests: made with the program's own creation code, filled with
// plain entries, and opened into an application object the way the program opens them.
#include <QString>
#include <vector>

#include "dictionary/entry_rows.h"

class Verbaro;

namespace testsupport {

// Creates folder/fileName (a ".dico" name) in language `langue` with the title "Test" and the
// entries given, then closes it. Returns the file's path; fails the test on error.
QString makeDictionary(const QString &folder, const QString &fileName, const std::vector<dico::EntryValues> &entries,
                       qint64 langue = 1);

// Opens the dictionary into app (app.DB and the options), as the program does before it fills
// its window. Returns false when the file does not open as a dictionary.
bool openDictionary(Verbaro &app, const QString &path);

}  // namespace testsupport
