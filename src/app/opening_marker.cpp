/*
 * Keeps one dictionary path in a small record file and reads it back, treating a record that is
 * not exactly as expected as no marker. Writer and reader share the kind, the key and the
 * percent-encoding, so these must change together.
 */
#include "app/opening_marker.h"

#include <QFile>

#include "app/config_folder.h"
#include "platform/small_records.h"

namespace app {

QString openingMarkerPath() { return appconfig::configFilePath(QStringLiteral("opening.marker")); }

namespace {

const QString kMarkerKind = QStringLiteral("verbaro opening marker");
const QString kFileKey = QStringLiteral("file");  // the dictionary's path, percent-encoded

}  // namespace

bool writeOpeningMarker(const QString &dictionaryPath) {
    // Percent-encoding leaves only ASCII, so the Latin-1 conversions here and in leftOpeningMarker
    // lose nothing: "é" travels as %C3%A9.
    const QString file = QString::fromLatin1(dictionaryPath.toUtf8().toPercentEncoding());
    return bool(platform::writeWorkingRecord(openingMarkerPath(), {kMarkerKind, {{kFileKey, file}}}));
}

QString leftOpeningMarker() {
    // Only a marker this program wrote (a regular file, its MAC holding) names a dictionary.
    const platform::RecordRead read = platform::readWorkingRecord(openingMarkerPath(), kMarkerKind);
    const std::optional<QString> file = read.record.single(kFileKey);
    // The record must hold the file field and no other.
    if (read.status != platform::RecordRead::Status::Read || !file || read.record.fields.size() != 1)
        return {};
    return QString::fromUtf8(QByteArray::fromPercentEncoding(file->toLatin1()));
}

void removeOpeningMarker() { QFile::remove(openingMarkerPath()); }

}  // namespace app
