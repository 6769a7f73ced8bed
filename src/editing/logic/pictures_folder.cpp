/*
 * The pictures folder's path is computed from the application object on every call, and the
 * functions here differ in what they then require of it. Pages and PDF conversion get it only when
 * platform::rootRefusal raises no objection, while existingPicturesFolder asks merely that it be a
 * directory. An empty string is the common answer for a folder that cannot be used.
 */
#include "editing/logic/pictures_folder.h"

#include <QDir>
#include <QFileInfo>

#include "app/verbaro.h"
#include "platform/readable_places.h"
#include "platform/resources_folder.h"
#include "platform/temp_folder.h"

namespace editing {

QString picturesFolder(const Verbaro &app) {
    // Both parts are needed: with an empty folder name the path would be the dictionary's own
    // folder.
    if (app.DossierDuDico.isEmpty() || app.DicoDossierImages.isEmpty()) return {};
    return QDir::toNativeSeparators(QDir::cleanPath(QDir(app.DossierDuDico).filePath(app.DicoDossierImages)));
}

namespace {
platform::RootRefusal picturesFolderRefusal(const Verbaro &app, const QString &folder) {
    return platform::rootRefusal(folder, app.DossierDuDico, app.DicoPathName);
}
}  // namespace

QString readablePicturesFolder(const Verbaro &app) {
    const QString folder = picturesFolder(app);
    return !folder.isEmpty() && picturesFolderRefusal(app, folder) == platform::RootRefusal::None ? folder
                                                                                                  : QString();
}

QString refusedPicturesFolder(const Verbaro &app) {
    const QString folder = picturesFolder(app);
    if (folder.isEmpty()) return {};
    const platform::RootRefusal refusal = picturesFolderRefusal(app, folder);
    // A missing folder is left out because it is no refusal to report; readablePicturesFolder
    // returns empty for it all the same.
    return refusal == platform::RootRefusal::None || refusal == platform::RootRefusal::Missing ? QString()
                                                                                               : folder;
}

QStringList pageReadableFolders(const Verbaro &app) {
    // The list keeps three entries even when the pictures folder is refused; the last one is then
    // an empty string.
    return {platform::privateTempFolder(), platform::resourcesFolder(), readablePicturesFolder(app)};
}

QStringList pdfReadableFolders(const Verbaro &app) {
    return {platform::privateTempFolder(), readablePicturesFolder(app)};
}

QString existingPicturesFolder(const Verbaro &app) {
    // This check follows links, so a linked folder can be returned here and still be refused to
    // pages.
    const QString folder = picturesFolder(app);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

QString picturesFolderExplanation(const Verbaro &app, bool missing) {
    const QString &name = app.DicoDossierImages;
    QString text;
    // The missing flag comes from the caller and the disk is not checked here. It adds both the
    // opening statement and the closing question.
    if (missing) text += picturesFolder(app) + app.Str_NexistePas + QStringLiteral("\n\n");
    text += app.Msg_SiDossierImg + name + QStringLiteral("\n\n");
    text += name + app.Msg_PathDossierImg + Verbaro::TestePath(app.DossierDuDico) + QStringLiteral("\n\n");
    text += app.Msg_UneFoisVotreImage + name + app.Msg_FormatURL + QLatin1Char('\n');
    text += QStringLiteral("<img src=\"") + name + QStringLiteral("/image04.jpg\" />");
    if (missing) text += QStringLiteral("\n\n") + app.Msg_CreerRepertoire + name + app.Str_Interrogation;
    return text;
}

bool liesDirectlyIn(const QString &file, const QString &folder) {
    if (file.isEmpty() || folder.isEmpty()) return false;
    // Only the immediate parent counts: for folder "/d/x_img", "/d/x_img/a.png" matches but
    // "/d/x_img/sub/a.png" does not. The paths are compared as text, without resolving links or
    // requiring that the file exist.
    const QString parent = QDir::cleanPath(QFileInfo(file).absolutePath());
    return parent == QDir::cleanPath(QDir(folder).absolutePath());
}

}  // namespace editing
