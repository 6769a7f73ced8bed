/*
 * Judges each request the web engine is about to make: allows() sorts addresses by scheme and, for
 * files, by folder, while interceptRequest() adds one exception for a typed main-frame navigation,
 * then counts and blocks what is left.
 */
#include "platform/widgets/page_request_guard.h"

#include <QCoreApplication>
#include <QWebEngineUrlRequestInfo>

#include "platform/readable_places.h"
#include "platform/temp_folder.h"

namespace platform {

PageRequestGuard::PageRequestGuard(QObject *parent) : QWebEngineUrlRequestInterceptor(parent) {}

void PageRequestGuard::setReadableFolders(const QStringList &folders) { folders_ = folders; }

bool PageRequestGuard::allows(const QUrl &url) const {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("data") || scheme == QLatin1String("blob") ||
        scheme == QLatin1String("about") || scheme == QLatin1String("qrc"))
        return true;
    // The list keeps its caller's spelling while the scheme was lowered above, so "App" in the
    // list still matches app:.
    if (ownSchemes_.contains(scheme, Qt::CaseInsensitive)) return true;
    if (scheme != QLatin1String("file")) return false;
    // The folders are added to a copy, so folders_ keeps only those its caller set, and both
    // standing folders are asked for again at each file request.
    return addressLiesInside(url, QStringList(folders_)
                                      << privateTempFolder() << QCoreApplication::applicationDirPath());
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
