// Methods of the dictionary files: properties record, opening, backups, maintenance and
// closing, preferences. Filled in by those subsystems.
#include "app/verbaro.h"
#include "mainwindow/frmmain.h"

bool frmmain::isConnected() {
    if (!App() || !App()->DB) {
        misConnected = false;
        return false;
    }
    return misConnected;
}

void frmmain::ConfigureVerbaro() {}
void frmmain::ReinitialiseOptionsDico(qint64) {}
void frmmain::AssigneProprietesDuDico() {}
void frmmain::SaveSizeDico() {}
void frmmain::BackupleDico() {}
bool frmmain::BackupImagesDico(const QString &, bool, const QString &) { return false; }
qint64 frmmain::DeleteEntireFolder(const QString &, bool) { return 0; }
qint64 frmmain::SupprimeDossier(const QString &, bool) { return 0; }
