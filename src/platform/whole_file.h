#pragma once
// Files written under a new name and renamed over the old one only once whole (QSaveFile).
#include <QSaveFile>

namespace platform {

// Writes out the file's last buffered bytes, then renames it over the old file. When any write
// failed (disk full, a size limit), the new file is dropped and false returned: QSaveFile's own
// commit does not notice a failure of those last bytes, and would keep a cut-short file.
// `error`, when given, receives the system's reason of a failure.
bool commitWhole(QSaveFile &file, QString *error = nullptr);

}  // namespace platform
