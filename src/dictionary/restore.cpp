#include "dictionary/restore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/verbaro.h"
#include "dictionary/backup.h"
#include "dictionary/dico_file.h"
#include "dictionary/file_copy.h"

namespace dico {

namespace {

QString canonical(const QString &path) { return QFileInfo(path).canonicalFilePath(); }

bool sameExisting(const QString &a, const QString &b) {
    const QString ca = canonical(a);
    return !ca.isEmpty() && ca == canonical(b);
}

}  // namespace

RestoreOutcome restoreBackup(Verbaro &app, const QString &chosen,
                             const std::function<void()> &closeDictionary) {
    using R = RestoreOutcome::Result;
    const QString dicoPath = QDir::fromNativeSeparators(app.DicoPathName);
    const QString pictures = picturesFolderPath(dicoPath);
    const QString chosenPictures = picturesFolderPath(chosen);
    if (dicoPath.isEmpty() || !QFileInfo(dicoPath).isFile()) return {R::DictionaryMissing, app.DicoPathName};
    if (sameExisting(chosen, dicoPath) || sameExisting(chosenPictures, pictures))
        return {R::SameFile, QDir::toNativeSeparators(chosen)};
    if (connectDictionary(chosen, keyText(app)).status != Connection::Status::Connected)
        return {R::NotADictionary, QDir::toNativeSeparators(chosen)};

    const QString newFile = workingName(dicoPath, QStringLiteral("restore"));
    if (!CopyFileOrFolder(chosen, newFile)) {
        QFile::remove(newFile);
        return {R::CopyFailed, QDir::toNativeSeparators(dicoPath)};
    }
    QString newPictures;
    if (QFileInfo(chosenPictures).isDir()) {
        newPictures = workingName(pictures, QStringLiteral("restore"));
        if (!QDir().mkpath(newPictures) || !CopyFileOrFolder(chosenPictures, newPictures)) {
            QFile::remove(newFile);
            QDir(newPictures).removeRecursively();
            return {R::PicturesCopyFailed, QDir::toNativeSeparators(chosenPictures)};
        }
    }

    app.DB.reset();
    if (closeDictionary) closeDictionary();
    QFile::remove(dicoPath + QStringLiteral("-journal"));  // belongs to the file being replaced
    if (!renameOver(newFile, dicoPath)) {
        QFile::remove(newFile);
        if (!newPictures.isEmpty()) QDir(newPictures).removeRecursively();
        return {R::ReplaceFailed, QDir::toNativeSeparators(dicoPath)};
    }
    const QString oldPictures = workingName(pictures, QStringLiteral("old"));
    const bool hadPictures = QFileInfo(pictures).isDir() && renameOver(pictures, oldPictures);
    if (!newPictures.isEmpty() && !renameOver(newPictures, pictures)) {
        if (hadPictures) renameOver(oldPictures, pictures);
        QDir(newPictures).removeRecursively();
        return {R::PicturesCopyFailed, QDir::toNativeSeparators(chosenPictures)};
    }
    if (hadPictures) QDir(oldPictures).removeRecursively();
    return {R::Restored, QDir::toNativeSeparators(dicoPath)};
}

}  // namespace dico
