#include "platform/widgets/page_request_guard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWebEngineUrlRequestInfo>

#include "platform/temp_folder.h"

namespace platform {

namespace {

// The real place of a path: links followed when it exists, ".." taken out otherwise.
QString realPath(const QString &path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool isInside(const QString &path, const QString &folder) {
    if (folder.isEmpty()) return false;
    const QString root = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path == folder || path.startsWith(root);
}

}  // namespace

PageRequestGuard::PageRequestGuard(QObject *parent) : QWebEngineUrlRequestInterceptor(parent) {}

void PageRequestGuard::setReadableFolders(const QStringList &folders) { folders_ = folders; }

bool PageRequestGuard::allows(const QUrl &url) const {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("data") || scheme == QLatin1String("blob") ||
        scheme == QLatin1String("about") || scheme == QLatin1String("qrc"))
        return true;
    if (ownSchemes_.contains(scheme, Qt::CaseInsensitive)) return true;
    if (scheme != QLatin1String("file") || !url.host().isEmpty()) return false;
    const QString path = realPath(url.toLocalFile());
    QStringList readable = folders_;
    readable << privateTempFolder() << QCoreApplication::applicationDirPath();
    for (const QString &folder : std::as_const(readable))
        if (!folder.trimmed().isEmpty() && isInside(path, realPath(folder))) return true;
    return false;
}

void PageRequestGuard::interceptRequest(QWebEngineUrlRequestInfo &info) {
    if (allows(info.requestUrl())) return;
    // A local page the program itself loads into the viewer (never one a page's script asks for).
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
        info.navigationType() == QWebEngineUrlRequestInfo::NavigationTypeTyped &&
        info.requestUrl().isLocalFile() && info.requestUrl().host().isEmpty())
        return;
    ++refused_;
    info.block(true);
}

}  // namespace platform
