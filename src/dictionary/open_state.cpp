/*
 * Splits one dictionary path into the application object's four name fields, overwriting all of
 * them together so they describe the same file.
 */
#include "dictionary/open_state.h"

#include <QDir>
#include <QFileInfo>

#include "app/verbaro.h"
#include "dictionary/dico_file.h"

namespace dico {

void setOpenDictionaryNames(Verbaro &app, const QString &path) {
    const QFileInfo info(path);
    app.DicoPathName = QDir::toNativeSeparators(info.absoluteFilePath());
    app.DicoFileName = info.fileName();
    // The slash is added before the conversion, so it becomes native too: on Windows, C:/d/a.dico
    // gives C:\d\.
    app.DossierDuDico = QDir::toNativeSeparators(info.absolutePath() + QLatin1Char('/'));
    app.DicoDossierImages = picturesFolderName(info.fileName());
}

}  // namespace dico
