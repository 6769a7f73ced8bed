#pragma once
// The checks that start an entry's editing: who may add, modify or duplicate an entry, and the
// properties row, which is never edited as an entry.
#include <QString>

namespace mainwindow::entrycommands {

enum class Command { Add, Modify, Duplicate };

enum class Refusal {
    None,           // the command goes on
    NotAllowed,     // outside editor mode the dictionary does not allow it (Msg_FonctionInterdite)
    PropertiesRow,  // the shown entry is the properties row (Msg_DefReservee)
};

struct Rights {
    bool redacteur = false;     // editor mode: everything is allowed
    bool dicoAjouter = false;   // the dictionary allows adding entries
    bool dicoModifier = false;  // the dictionary allows changing entries
};

// The shown entry is the properties row (ID 1) or a row carrying its tag (label 2147483647).
bool isPropertiesRow(const QString &tagLabel, qint64 currentId);

// The rights are tested first, then (modify and duplicate only) the properties row.
Refusal refusal(Command command, const Rights &rights, bool propertiesRow);

// Save modes, held by the editor's save button: insert a new row, or update CurrentID's row.
inline constexpr qint64 kSaveInsert = 100;
inline constexpr qint64 kSaveUpdate = 101;

// The headword of a duplicate: the shown one, a space and the duplicate mark.
QString duplicateHeadword(const QString &headword, const QString &strDuplicata);

}  // namespace mainwindow::entrycommands
