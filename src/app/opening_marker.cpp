#include "app/opening_marker.h"

#include <QFile>

#include "app/config_folder.h"
#include "platform/small_records.h"

namespace app {

QString openingMarkerPath() { return appconfig::configFilePath(QStringLiteral("opening.marker")); }

bool writeOpeningMarker(const QString &dictionaryPath) {
    return bool(platform::writeRecordFile(openingMarkerPath(), dictionaryPath.toUtf8()));
}

QString leftOpeningMarker() {
    // A marker is a few hundred bytes in a regular file; anything larger or else (a FIFO would
    // hold the start) is not one.
    const platform::PlainRead read = platform::readRecordFile(openingMarkerPath(), 65536);
    return read.status == platform::PlainRead::Status::Read ? QString::fromUtf8(read.bytes) : QString();
}

void removeOpeningMarker() { QFile::remove(openingMarkerPath()); }

}  // namespace app
