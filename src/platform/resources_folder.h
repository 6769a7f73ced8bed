#pragma once
// The folder of the files installed beside the program (the editor and gauge scripts, the
// PDF converter front). Tests point it at the build folder, where the build copies them.
#include <QString>

namespace platform {

// The folder set last, else the program's own folder.
QString resourcesFolder();
// An empty path goes back to the program's own folder.
void setResourcesFolder(const QString &folder);
// Path of a file of that folder.
QString resourceFile(const QString &name);

}  // namespace platform
