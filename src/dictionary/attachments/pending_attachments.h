#pragma once
// The pending attachment files of the entry editor: the picture, sound and PDF of the entry
// being edited, under fixed names in the private temporary folder. Modifying an entry moves the
// shown entry's per-entry copies onto them; the editor's save and cancel delete them.
#include <QString>
#include <QStringList>

namespace dico {

// "verbaro3temp.jpg", "verbaro3temp.wav", "verbaro3temp.mp3", "verbaro3temp.pdf".
QStringList pendingNames();

// The sound's extension from its stored file name: "mp3" when its last two characters are "p3"
// in any case, "wav" otherwise.
QString soundExtension(const QString &soundFileName);

// Deletes the pending files that exist; one that cannot be deleted is left.
void removePending();

// Moves the per-entry copies of an entry (Verbaro::AssigneTempName of the run) onto the
// pending names; a copy that does not exist is skipped, a failed move is not reported.
void takePerEntryCopies(qint64 entryId, const QString &soundFileName);

}  // namespace dico
