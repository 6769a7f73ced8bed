#include "mainwindow/logic/entry_commands.h"

#include "dictionary/entries/entry_list.h"

namespace mainwindow::entrycommands {

bool isPropertiesRow(const QString &tagLabel, qint64 currentId) {
    // Any row tagged like the properties row is shown as one (its page fills no editing field),
    // so none of them is edited as an entry.
    return currentId == 1 || tagLabel.trimmed() == QString::number(dico::kPropertiesRowTag);
}

Refusal refusal(Command command, const Rights &rights, bool propertiesRow) {
    const bool allowed =
        rights.redacteur || (command == Command::Modify ? rights.dicoModifier : rights.dicoAjouter);
    if (!allowed) return Refusal::NotAllowed;
    if (command != Command::Add && propertiesRow) return Refusal::PropertiesRow;
    return Refusal::None;
}

QString duplicateHeadword(const QString &headword, const QString &strDuplicata) {
    return headword + QLatin1Char(' ') + strDuplicata;
}

}  // namespace mainwindow::entrycommands
