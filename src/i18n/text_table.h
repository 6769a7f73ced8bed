#pragma once
// Reading one interface-text table (the file format is described in
// resources/core/i18n/FORMAT.md) into the application object's texts.
#include <QString>
#include <QStringView>
#include <vector>

#include "i18n/text_key_index.h"

class Verbaro;

namespace i18n {

// A fault in a table: the line (counted from 1) and what is wrong with it. A faulty line
// assigns nothing; the lines around it are read as usual.
struct TableIssue {
    int line = 0;
    QString message;
};

struct TableResult {
    std::vector<TableIssue> issues;
    std::vector<const TextKey *> assigned;  // the keys the table assigned, in file order
};

// Assigns to app the texts of the table's lines that hold for the language code. A "{Key}"
// may quote a key this table assigned earlier or one of the properties-row texts;
// "{$DicosPath}" stands for dicosPath.
TableResult ApplyTextTable(Verbaro &app, QStringView table, qint64 code, const QString &dicosPath);

}  // namespace i18n
