/*
 * Keeps one folder choice for the whole process and builds paths from it, using the executable's
 * folder while the choice is empty.
 */
#include "platform/resources_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {
namespace {
QString &chosenFolder() {
    static QString folder;
    return folder;
}
}  // namespace

QString resourcesFolder() {
    if (!chosenFolder().isEmpty()) return chosenFolder();
    return QCoreApplication::applicationDirPath();
}

void setResourcesFolder(const QString &folder) {
    chosenFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

// An absolute name comes back unchanged, without the folder.
QString resourceFile(const QString &name) { return QDir(resourcesFolder()).filePath(name); }

}  // namespace platform
