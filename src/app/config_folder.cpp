#include "app/config_folder.h"

#include <QDir>

#include "platform/special_folders.h"

namespace appconfig {

QString configFolderPath() {
    const QString config = platform::specialFolder(platform::SpecialFolder::ApplicationData);
    if (config.isEmpty()) return {};
    return QDir(config).filePath(QStringLiteral("verbaro"));
}

QString configFilePath(const QString &fileName) {
    const QString folder = configFolderPath();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(fileName);
}

}  // namespace appconfig
