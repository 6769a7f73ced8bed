// Methods of the dictionary files: properties record, opening, backups, maintenance and
// closing, preferences. Filled in by those subsystems.
#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/file/properties_record.h"
#include "dictionary/messages.h"
#include "mainwindow/frmmain.h"
#include "platform/database.h"

bool frmmain::isConnected() {
    if (!App() || !App()->DB) {
        misConnected = false;
        return false;
    }
    return misConnected;
}

void frmmain::ReinitialiseOptionsDico(qint64 firstPosition) {
    try {
        dico::ReinitialiseOptionsDico(*App(), int(firstPosition));
    } catch (const platform::DatabaseError &e) {
        const dico::BoxText box = dico::databaseErrorBox(*App(), e);
        infobox::ShowPrompt(box.title, box.message, box.align, 0, box.height);
    }
}

void frmmain::AssigneProprietesDuDico() { dico::AssigneProprietesDuDico(*App()); }
