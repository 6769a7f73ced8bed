#include "platform/readable_places.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

QString realPath(const QString &path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

}  // namespace

bool liesInside(const QString &path, const QStringList &folders) {
    if (path.isEmpty()) return false;
    const QString place = realPath(path);
    for (const QString &folder : folders) {
        if (folder.trimmed().isEmpty()) continue;
        const QString root = realPath(folder);
        if (place == root ||
            place.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/')))
            return true;
    }
    return false;
}

}  // namespace platform
