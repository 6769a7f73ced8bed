/*
 * Turns a local path into an encoded address, adding the apostrophe QUrl leaves bare.
 */
#include "platform/file_address.h"

#include <QUrl>

namespace platform {

QString fileAddress(const QString &path) {
    if (path.isEmpty()) return {};
    return QUrl::fromLocalFile(path)
        .toString(QUrl::FullyEncoded)
        .replace(QLatin1Char('\''), QStringLiteral("%27"));
}

}  // namespace platform
