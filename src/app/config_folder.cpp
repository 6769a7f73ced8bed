/*
 * Joins file names to the program's configuration folder, keeping an empty folder path empty
 * instead of yielding a relative name.
 */
#include "app/config_folder.h"

#include <QDir>

#include "platform/special_folders.h"

namespace appconfig {

QString configFolderPath() { return platform::programConfigFolder(); }

QString configFilePath(const QString &fileName) {
    const QString folder = configFolderPath();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(fileName);
}

}  // namespace appconfig
