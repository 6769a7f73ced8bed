/*
 * Keeps in the application object the names and opening number of the current dictionary, and lets
 * a window or command check later, through a mark, that the same opening is still current.
 */
#include "dictionary/file/open_state.h"

#include <QDir>
#include <QFileInfo>

#include "app/verbaro.h"
#include "dictionary/file/dico_file.h"
#include "platform/database.h"

namespace dico {

void setOpenDictionaryNames(Verbaro &app, const QString &path) {
    const QFileInfo info(path);
    app.DicoPathName = QDir::toNativeSeparators(info.absoluteFilePath());
    app.DicoFileName = info.fileName();
    app.DossierDuDico = QDir::toNativeSeparators(info.absolutePath() + QLatin1Char('/'));
    app.DicoDossierImages = picturesFolderName(info.fileName());
    // Reopening the same path gives the same names, so this number alone tells the openings apart:
    // a mark taken at 4 fails isStillOpen once it is 5.
    ++app.DicoOpeningNumber;
}

bool settingsUnread(const Verbaro &app) { return app.DB && app.DB->isOpen() && app.DB->settingsUnread(); }

QString waitingJournal(const Verbaro &app) { return app.DB ? app.DB->leftJournal() : QString(); }

DictionaryMark markOfOpenDictionary(const Verbaro &app) {
    return {app.DB ? app.DicoPathName : QString(), app.DicoOpeningNumber};
}

bool isStillOpen(const Verbaro &app, const DictionaryMark &mark) {
    return !mark.path.isEmpty() && app.DB && app.DB->isOpen() && app.DicoPathName == mark.path &&
           app.DicoOpeningNumber == mark.opening;
}

}  // namespace dico
