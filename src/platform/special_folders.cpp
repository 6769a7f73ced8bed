/*
 * Maps each kind of folder to a path, mostly by asking QStandardPaths, and builds on that mapping
 * the program's configuration folder and a fallback folder for the user's files.
 */
#include "platform/special_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/temp_folder.h"

namespace platform {

QString specialFolder(SpecialFolder which) {
    switch (which) {
        case SpecialFolder::ApplicationData:
            return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        case SpecialFolder::Documents:
            return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        case SpecialFolder::Desktop:
            return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        case SpecialFolder::Pictures:
            return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        case SpecialFolder::Music:
            return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
        case SpecialFolder::Temporary:
            // Unlike the other cases, this one makes the folder when it is missing.
            return privateTempFolder();
    }
    return {};
}

QString programConfigFolder() {
    const QString config = specialFolder(SpecialFolder::ApplicationData);
    // Without the test, QDir would take an empty path as the current folder and the result would
    // lie there.
    return config.isEmpty() ? QString() : QDir(config).filePath(QStringLiteral("verbaro"));
}

QString documentsOrDesktop() {
    for (auto which : {SpecialFolder::Documents, SpecialFolder::Desktop}) {
        const QString path = specialFolder(which);
        // A link to a folder passes too; a plain file does not.
        if (!path.isEmpty() && QFileInfo(path).isDir()) return QDir::toNativeSeparators(path);
    }
    return {};
}

}  // namespace platform
