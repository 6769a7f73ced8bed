#pragma once
// The user's special folders, as the desktop's standard locations give them.
#include <QString>

namespace platform {

enum class SpecialFolder {
    ApplicationData,  // the configuration folder (XDG_CONFIG_HOME, usually ~/.config)
    Documents,
    Desktop,
    Pictures,
    Music,
    Temporary,  // the user's private temporary folder (temp_folder.h)
};

// The folder's path; it may not exist (callers test). Empty when the system names none.
QString specialFolder(SpecialFolder which);

// The program's own folder in the configuration folder ("verbaro"); it may not exist yet. Empty
// when the system names no configuration folder.
QString programConfigFolder();

// The folder the program falls back on for the user's files: Documents when it exists, else
// the Desktop when it exists, else the empty text. Native separators.
QString documentsOrDesktop();

}  // namespace platform
