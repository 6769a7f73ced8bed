#include "platform/readable_places.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

// A segment that an address reads as "." or "..", written plainly or percent-encoded.
int dotCount(const QByteArray &segment) {
    const QByteArray s = segment.toLower();
    if (s == "." || s == "%2e") return 1;
    if (s == ".." || s == ".%2e" || s == "%2e." || s == "%2e%2e") return 2;
    return 0;
}

// The file's real path: every link followed, nothing left to resolve. Empty when some part of it
// does not exist or cannot be looked at.
QByteArray resolved(const QByteArray &path) {
    if (path.isEmpty() || path.contains('\0')) return {};
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.constData(), nullptr), &std::free);
    return real ? QByteArray(real.get()) : QByteArray();
}

}  // namespace

QByteArray localFileBytes(const QUrl &address) {
    if (!address.isValid() || address.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0 ||
        !address.host().isEmpty())
        return {};
    const QByteArray encoded = address.path(QUrl::FullyEncoded).toLatin1();
    if (!encoded.startsWith('/')) return {};
    // Dot segments go by name, before anything is decoded, as the engine reads an address; what
    // decodes to a separator afterwards is a separator for the file system like any other.
    QList<QByteArray> kept;
    const QList<QByteArray> segments = encoded.mid(1).split('/');
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const int dots = dotCount(segments.at(i));
        if (dots == 2 && !kept.isEmpty()) kept.removeLast();
        if (dots == 0)
            kept << segments.at(i);
        else if (i == segments.size() - 1)
            kept << QByteArray();  // "a/.." names the folder a/
    }
    const QByteArray path = QByteArray::fromPercentEncoding('/' + kept.join('/'));
    return path.contains('\0') ? QByteArray() : path;
}

bool addressLiesInside(const QUrl &address, const QStringList &folders) {
    const QByteArray place = resolved(localFileBytes(address));
    if (place.isEmpty()) return false;
    for (const QString &folder : folders) {
        if (folder.trimmed().isEmpty()) continue;
        const QByteArray root = resolved(QFile::encodeName(QDir(folder).absolutePath()));
        if (root.isEmpty() || root == "/") continue;
        if (place == root || place.startsWith(root.endsWith('/') ? root : root + '/')) return true;
    }
    return false;
}

RootRefusal rootRefusal(const QString &root, const QString &base, const QString &keptFile) {
    if (root.trimmed().isEmpty() || base.trimmed().isEmpty()) return RootRefusal::Missing;
    const QString from = QDir::cleanPath(QDir(base).absolutePath());
    const QString to = QDir::cleanPath(QDir(root).absolutePath());
    if (to == from || !to.startsWith(from == QLatin1String("/") ? from : from + QLatin1Char('/')))
        return RootRefusal::Outside;
    // Every step below the base, looked at itself (lstat), not at where it leads.
    QString step = from;
    for (const QString &name : to.mid(from.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        step = QDir(step).filePath(name);
        const QFileInfo info(step);
        if (info.isSymLink()) return RootRefusal::Linked;
        if (!info.exists()) return RootRefusal::Missing;
    }
    if (!QFileInfo(to).isDir()) return RootRefusal::Missing;
    const QByteArray real = resolved(QFile::encodeName(to));
    if (real.isEmpty()) return RootRefusal::Missing;
    if (real == "/") return RootRefusal::TooWide;
    if (keptFile.isEmpty()) return RootRefusal::None;
    const QByteArray kept = resolved(QFile::encodeName(QFileInfo(keptFile).absoluteFilePath()));
    const QByteArray keptFolder = resolved(QFile::encodeName(QFileInfo(keptFile).absolutePath()));
    for (const QByteArray &held : {kept, keptFolder})
        if (!held.isEmpty() && (held == real || held.startsWith(real + '/'))) return RootRefusal::TooWide;
    return RootRefusal::None;
}

}  // namespace platform
