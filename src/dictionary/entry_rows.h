#pragma once
// Writing plain entry rows (no attachments) into a dictionary: the stored form of the fields
// and the sort key of the headword. Used to build dictionaries from a source (the sample
// dictionary) and by tests.
#include <QString>
#include <QVariant>
#include <vector>

namespace platform {
class Database;
}

namespace dico {

struct EntryValues {
    QString mot, def, ref, notes;
    QVariant tag = 0;      // a null QVariant stores NULL
    QVariant visible = 1;  // idem
};

// Stored field HTML holds no line ends: each one becomes "<br />".
QString storedFieldForm(QString html);

// Inserts the entries in one transaction, each with the sort key of its headword in the
// dictionary language. Throws platform::DatabaseError; nothing is inserted then.
void insertEntries(platform::Database &db, const std::vector<EntryValues> &entries, qint64 langue);

}  // namespace dico
