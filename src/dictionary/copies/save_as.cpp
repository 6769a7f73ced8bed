#include "dictionary/copies/save_as.h"

#include <QDir>
#include <QFileInfo>

#include "app/verbaro.h"
#include "dictionary/copies/file_copy.h"
#include "dictionary/copies/pair_copy.h"
#include "dictionary/file/open_state.h"
#include "dictionary/file/dico_file.h"

namespace dico {

namespace {

// The copy's pictures are merged into a folder of its pictures name: one that is a link or a
// file, one that holds the open dictionary (and so the pictures beside it), or the open
// dictionary's own pictures folder (a target named "a.dicx" beside "a.dico" has the pictures
// name "a_img" too), cannot take them whole.
bool picturesPlaceRefused(const QString &targetPictures, const QString &dicoPath, const QString &pictures) {
    if (!itemPresent(targetPictures)) return false;
    if (!isPlainFolder(targetPictures) || isSameOrInside(dicoPath, targetPictures)) return true;
    const QString own = QFileInfo(pictures).canonicalFilePath();
    return !own.isEmpty() && own == QFileInfo(targetPictures).canonicalFilePath();
}

}  // namespace

SaveAsOutcome saveDictionaryAs(Verbaro &app, const QString &target) {
    SaveAsOutcome out;
    // The file alone may hold half of another program's change: a copy would keep it for good.
    if (const QString journal = waitingJournal(app); !journal.isEmpty()) {
        out.result = SaveAsOutcome::Result::JournalWaiting;
        out.item = journal;
        return out;
    }
    const QFileInfo source(app.DicoPathName), dest(target);
    const QString sourceCanonical = source.canonicalFilePath();
    const QString destCanonical = QDir(dest.absolutePath()).canonicalPath();
    const bool samePath = QDir::cleanPath(source.absoluteFilePath())
                              .compare(QDir::cleanPath(dest.absoluteFilePath()), Qt::CaseInsensitive) == 0;
    const bool sameFile =
        !sourceCanonical.isEmpty() &&
        (dest.canonicalFilePath() == sourceCanonical ||
         (!destCanonical.isEmpty() && QDir(destCanonical).filePath(dest.fileName()) == sourceCanonical));
    if (samePath || sameFile) {
        out.result = SaveAsOutcome::Result::SameFile;
        return out;
    }
    const QString pictures = picturesFolderPath(app.DicoPathName);
    if (QFileInfo(pictures).isDir() && isSameOrInside(dest.absolutePath(), pictures)) {
        out.result = SaveAsOutcome::Result::InsidePictures;
        return out;
    }
    const QString targetPictures = picturesFolderPath(dest.absoluteFilePath());
    if (picturesPlaceRefused(targetPictures, app.DicoPathName, pictures)) {
        out.result = SaveAsOutcome::Result::PicturesRefused;
        out.folder = QDir::toNativeSeparators(targetPictures);
        return out;
    }
    recoverUnfinishedCopies(dest.absolutePath(), keyText(app));
    const PairCopyOutcome copied = copyDictionaryWithPictures(app, pictures, dest.absoluteFilePath());
    out.errorCode = copied.errorCode;
    out.error = copied.error;
    out.item = copied.path;
    out.heldElsewhere = copied.heldElsewhere;
    out.folder = QDir::toNativeSeparators(targetPictures);
    switch (copied.result) {
        case PairCopyOutcome::Result::Copied:
            out.result = SaveAsOutcome::Result::Saved;
            break;
        case PairCopyOutcome::Result::FileFailed:
            out.result = SaveAsOutcome::Result::CopyFailed;
            break;
        case PairCopyOutcome::Result::PicturesFailed:
            out.result = SaveAsOutcome::Result::PicturesCopyFailed;
            break;
        case PairCopyOutcome::Result::PictureOfAnotherKind:
            out.result = SaveAsOutcome::Result::PictureOfAnotherKind;
            break;
    }
    return out;
}

}  // namespace dico
