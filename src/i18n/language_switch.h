#pragma once
// The switch of every interface text to one language code: the properties-row texts of the
// code, then the English table as the base, then the code's own table.
#include <QString>
#include <vector>

#include "i18n/text_table.h"

class Verbaro;

namespace i18n {

// One interface-text table file and the language codes it serves.
struct TableFile {
    QString name;  // "fr.txt"
    std::vector<qint64> codes;
};

// Every table the program knows, English first.
const std::vector<TableFile> &TableFiles();

// The table file of a code: "en.txt" for any code no other table serves.
QString TableFileForCode(qint64 code);

// The folder of the compiled-in tables.
QString BuiltInTableFolder();

// Switches app's texts to the code, reading the tables from the folder. Returns the faults met
// in the tables, each message naming its table; a missing or faulty table never stops the
// switch.
std::vector<TableIssue> SwitchLanguage(Verbaro &app, qint64 code,
                                       const QString &folder = BuiltInTableFolder());

}  // namespace i18n
