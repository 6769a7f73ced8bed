#include "dictionary/opening_marker.h"

#include <QFile>

#include "app/config_folder.h"
#include "platform/whole_file.h"

namespace dico {

QString openingMarkerPath() { return appconfig::configFilePath(QStringLiteral("opening.marker")); }

bool writeOpeningMarker(const QString &dictionaryPath) {
    return bool(platform::writeWholeFile(openingMarkerPath(), dictionaryPath.toUtf8()));
}

QString leftOpeningMarker() {
    QFile file(openingMarkerPath());
    // A marker is a few hundred bytes; anything larger is not one.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 65536) return QString();
    return QString::fromUtf8(file.readAll());
}

void removeOpeningMarker() { QFile::remove(openingMarkerPath()); }

}  // namespace dico
