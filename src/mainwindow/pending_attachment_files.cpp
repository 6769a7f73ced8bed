// The entry editor's pending attachment files, in the private temporary folder.
#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "dictionary/pending_attachments.h"

void frmmain::SupprimeBasicTempFiles() { dico::removePending(); }

void frmmain::RenameTheseTempFiles(qint64 entryId) {
    dico::takePerEntryCopies(entryId, App()->SoundFileName);
}
