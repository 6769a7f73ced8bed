// Methods of the dictionary files: properties record, opening, backups, CSV exchange,
// maintenance and closing, preferences. Filled in by those subsystems.
#include "app/verbaro.h"
#include "mainwindow/frmmain.h"

bool frmmain::isConnected() {
    if (!App() || !App()->DB) {
        misConnected = false;
        return false;
    }
    return misConnected;
}

bool frmmain::CopyFileOrFolder(const QString &, const QString &) { return false; }
void frmmain::CreateDico() {}
void frmmain::OpenDico(bool) {}
void frmmain::BackupDico(bool) {}
void frmmain::ConfigureVerbaro() {}
void frmmain::RestaureDico() {}
void frmmain::OpenThisOne(const QString &, const QString &, bool) {}
void frmmain::ReinitialiseOptionsDico(qint64) {}
void frmmain::AssigneProprietesDuDico() {}
bool frmmain::VerifieSiMemeMot(const QString &) { return false; }
void frmmain::ImporteDefs() {}
QString frmmain::Aujourdhui() { return {}; }
void frmmain::SaveSizeDico() {}
void frmmain::BackupleDico() {}
void frmmain::FermeDico() {}
bool frmmain::BackupImagesDico(const QString &, bool, const QString &) { return false; }
qint64 frmmain::DeleteEntireFolder(const QString &, bool) { return 0; }
qint64 frmmain::SupprimeDossier(const QString &, bool) { return 0; }
