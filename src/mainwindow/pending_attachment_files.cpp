// The entry editor's pending attachment files, in the private temporary folder.
#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/logic/pending_attachments.h"

void frmmain::SupprimeBasicTempFiles() { attachments::removePending(); }

void frmmain::RenameTheseTempFiles(qint64 entryId) {
    attachments::takePerEntryCopies(entryId, App()->SoundFileName);
}
