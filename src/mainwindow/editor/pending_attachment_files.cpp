// The entry editor's pending attachment files, in the private temporary folder.
#include "app/verbaro.h"
#include "dictionary/attachments/pending_attachments.h"
#include "mainwindow/frmmain.h"

void frmmain::SupprimeBasicTempFiles() { dico::removePending(); }

void frmmain::RenameTheseTempFiles(qint64 entryId) {
    dico::takePerEntryCopies(entryId, App()->SoundFileName);
}
