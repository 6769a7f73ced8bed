#pragma once
// The marker of the start dictionary's opening: written, naming the file, before the start
// opens the dictionary its settings name, and removed once that opening has ended. A marker
// that a start finds names a file whose opening ended the program the last time: that start
// asks before opening it again.
#include <QString>

namespace app {

// The marker file, beside the settings file.
QString openingMarkerPath();

// Writes the marker naming the dictionary (written through to the disk). False when it could
// not be written.
bool writeOpeningMarker(const QString &dictionaryPath);

// The dictionary a marker left by an earlier start names, or empty when there is none.
QString leftOpeningMarker();

void removeOpeningMarker();

}  // namespace app
