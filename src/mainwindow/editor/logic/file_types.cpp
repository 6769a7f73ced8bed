/*
 * Holds the picture and sound types in two constant tables and derives everything else from them:
 * the joined names, the dialog filters and the check of a chosen file name. Filters and check both
 * split the extension list through extensionsOf, so they follow the same table entry.
 */
#include "mainwindow/editor/logic/file_types.h"

#include <QFileInfo>
#include <array>

namespace mainwindow::filetypes {
namespace {

// Keep the combined type first, because the filters are built in table order.
constexpr std::array<FileType, 3> kImageTypes{{
    {"image/jpg|jpeg|png", "jpg;jpeg;JPG;JPEG;png;PNG"},
    {"image/jpeg", "jpg;jpeg;JPG;JPEG"},
    {"image/png", "png;PNG"},
}};

constexpr std::array<FileType, 3> kSoundTypes{{
    {"audio/mpeg3|wav", "mp3;mpeg3;MP3;MPEG3;wav;x-wav;WAV;X-WAV"},
    {"audio/mpeg3", "mp3;mpeg3;MP3;MPEG3"},
    {"audio/x-wav", "wav;x-wav;WAV;X-WAV"},
}};

QString allOf(std::span<const FileType> types) {
    QString all;
    for (const FileType &type : types) all += QLatin1StringView(type.name) + QLatin1Char(';');
    return all;
}

}  // namespace

// The span views a constant with static lifetime, so callers may keep it.
std::span<const FileType> imageTypes() { return kImageTypes; }
std::span<const FileType> soundTypes() { return kSoundTypes; }

QString imageTypesAll() { return allOf(kImageTypes); }
QString soundTypesAll() { return allOf(kSoundTypes); }

QStringList extensionsOf(const FileType &type) {
    return QString::fromLatin1(type.extensions).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QStringList nameFilters(std::span<const FileType> types) {
    QStringList filters;
    for (const FileType &type : types) {
        QStringList patterns;
        for (const QString &extension : extensionsOf(type)) patterns.append(QStringLiteral("*.") + extension);
        filters.append(
            QStringLiteral("%1 (%2)").arg(QLatin1StringView(type.name), patterns.join(QLatin1Char(' '))));
    }
    return filters;
}

bool accepts(const FileType &type, const QString &fileName) {
    // Only the part after the last dot counts: "a.b.PNG" gives "PNG", and a name without a dot is
    // refused.
    const QString suffix = QFileInfo(fileName).suffix();
    return !suffix.isEmpty() && extensionsOf(type).contains(suffix, Qt::CaseInsensitive);
}

}  // namespace mainwindow::filetypes
