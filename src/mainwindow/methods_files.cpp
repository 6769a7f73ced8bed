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

void frmmain::ReinitialiseOptionsDico(qint64) {}
bool frmmain::VerifieSiMemeMot(const QString &) { return false; }
void frmmain::ImporteDefs() {}
QString frmmain::Aujourdhui() { return {}; }
