/*
 * Builds encoded addresses from local paths, the folder form resting on the file form.
 */
#include "platform/file_url.h"

#include <QDir>
#include <QUrl>

namespace platform {

QString fileUrl(const QString &path) {
    if (path.isEmpty()) return {};
    return QUrl::fromLocalFile(QDir::cleanPath(QDir(QDir::fromNativeSeparators(path)).absolutePath()))
        .toString(QUrl::FullyEncoded)
        .replace(QLatin1Char('\''), QStringLiteral("%27"))
        .replace(QLatin1Char('&'), QStringLiteral("%26"));
}

QString folderUrl(const QString &folder) {
    const QString url = fileUrl(folder);
    return url.isEmpty() || url.endsWith(QLatin1Char('/')) ? url : url + QLatin1Char('/');
}

}  // namespace platform
