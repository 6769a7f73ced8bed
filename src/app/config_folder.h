#pragma once
// The program's own folder in the user's configuration folder: "verbaro", holding the settings
// file and the recent-dictionaries file.
#include <QString>

namespace appconfig {

// The folder's path (it may not exist yet), or an empty text when the system names no
// configuration folder.
QString configFolderPath();

// `fileName` inside that folder; empty when the folder has no path.
QString configFilePath(const QString &fileName);

}  // namespace appconfig
