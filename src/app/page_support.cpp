/*
 * Copies the picture zoom's script and style sheet from the program's resources to disk, and gives
 * the base address that lets pages reach them by relative links. The js and css subfolder names
 * are part of those links, so they must stay as the pages write them.
 */
#include "app/page_support.h"

#include <QDir>
#include <QFile>

#include "platform/temp_folder.h"
#include "platform/whole_file.h"

namespace pagesupport {

namespace {

// Writes the resource's bytes to folder/subfolder/name unless that file holds them already.
bool installFile(const QString &folder, const QString &subfolder, const QString &name) {
    QFile resource(QStringLiteral(":/core/page/") + name);
    if (!resource.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = resource.readAll();
    const QDir dir(QDir(folder).filePath(subfolder));
    if (!QDir().mkpath(dir.path())) return false;
    const QString path = dir.filePath(name);
    QFile current(path);
    // Comparing whole contents spares a rewrite when nothing changed and replaces a file that
    // differs.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes) return true;
    // Closed before the write, since on Windows an open handle can keep a file from being
    // replaced.
    current.close();
    return platform::writeWholeFile(path, bytes, platform::Sync::None).ok;
}

}  // namespace

bool installZoomFiles() {
    const QString folder = platform::privateTempFolder();
    if (folder.isEmpty()) return false;
    return installFile(folder, QStringLiteral("js"), QStringLiteral("highslide.js")) &&
           installFile(folder, QStringLiteral("css"), QStringLiteral("highslide.css"));
}

// Only the folder part counts when a relative link is resolved, so the page file need not exist.
QUrl pageBaseUrl() {
    const QString base = platform::tempFilePath(QStringLiteral("verbaro3temp_page.html"));
    return base.isEmpty() ? QUrl() : QUrl::fromLocalFile(base);
}

}  // namespace pagesupport
