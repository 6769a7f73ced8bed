/*
 * Keeps one fixed file name per attachment type for the entry being edited, and fills those names
 * by renaming the entry's own temporary copies, so the per-entry files are gone afterwards.
 */
#include "dictionary/attachments/pending_attachments.h"

#include <QFile>
#include <QFileInfo>

#include "app/verbaro.h"
#include "platform/temp_folder.h"

namespace dico {

namespace {
QString pendingName(const QString &extension) { return QStringLiteral("verbaro3temp.") + extension; }
}  // namespace

QStringList pendingNames() {
    return {pendingName(QStringLiteral("jpg")), pendingName(QStringLiteral("wav")),
            pendingName(QStringLiteral("mp3")), pendingName(QStringLiteral("pdf"))};
}

QString soundExtension(const QString &soundFileName) {
    return soundFileName.right(2).toLower() == QLatin1String("p3") ? QStringLiteral("mp3")
                                                                   : QStringLiteral("wav");
}

void removePending() {
    for (const QString &name : pendingNames()) platform::removeTempFile(name);
}

void takePerEntryCopies(qint64 entryId, const QString &soundFileName) {
    for (const QString &extension :
         {QStringLiteral("jpg"), soundExtension(soundFileName), QStringLiteral("pdf")}) {
        // Only the sound type in use is moved: for "Song.MP3" the last two letters give mp3, and a
        // pending wav is not touched.
        const QString from = platform::tempFilePath(Verbaro::AssigneTempName(extension, entryId));
        const QString to = platform::tempFilePath(pendingName(extension));
        if (from.isEmpty() || to.isEmpty() || !QFileInfo(from).isFile()) continue;
        // QFile::rename refuses to replace an existing file, so the old pending file has to go
        // first.
        QFile::remove(to);
        QFile::rename(from, to);
    }
}

}  // namespace dico
