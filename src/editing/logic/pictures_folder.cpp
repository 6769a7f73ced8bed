#include "editing/logic/pictures_folder.h"

#include <QDir>
#include <QFileInfo>

#include "app/verbaro.h"
#include "platform/resources_folder.h"
#include "platform/temp_folder.h"

namespace editing {

QString picturesFolder(const Verbaro &app) {
    if (app.DossierDuDico.isEmpty() || app.DicoDossierImages.isEmpty()) return {};
    return QDir::toNativeSeparators(QDir::cleanPath(QDir(app.DossierDuDico).filePath(app.DicoDossierImages)));
}

QStringList pageReadableFolders(const Verbaro &app) {
    return {platform::privateTempFolder(), platform::resourcesFolder(), picturesFolder(app)};
}

QStringList pdfReadableFolders(const Verbaro &app) {
    return {platform::privateTempFolder(), picturesFolder(app)};
}

QString existingPicturesFolder(const Verbaro &app) {
    const QString folder = picturesFolder(app);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

QString picturesFolderExplanation(const Verbaro &app, bool missing) {
    const QString &name = app.DicoDossierImages;
    QString text;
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
    const QString parent = QDir::cleanPath(QFileInfo(file).absolutePath());
    return parent == QDir::cleanPath(QDir(folder).absolutePath());
}

}  // namespace editing
