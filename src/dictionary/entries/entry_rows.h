#pragma once
// Writing plain entry rows (no attachments) into a dictionary: the stored form of the fields
// and the sort key of the headword. Used to build dictionaries from a source (the sample
// dictionary) and by tests.
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace platform {
class Database;
class Statement;
}  // namespace platform

namespace dico {

struct EntryValues {
    QString mot, def, ref, notes;
    QVariant tag = 0;      // a null QVariant stores NULL
    QVariant visible = 1;  // idem
};

// Stored field HTML holds no line ends: each one becomes "<br />".
QString storedFieldForm(QString html);

// Inserts entries one by one through one prepared statement, each with the stored form of its
// fields and the sort key of its headword in the dictionary language. The caller owns the
// transaction. Throws platform::DatabaseError.
class EntryInserter {
public:
    EntryInserter(platform::Database &db, qint64 langue);
    ~EntryInserter();
    EntryInserter(const EntryInserter &) = delete;
    EntryInserter &operator=(const EntryInserter &) = delete;
    // Inserts one entry and returns its ID.
    qint64 insert(const EntryValues &entry);

private:
    platform::Database &db_;
    std::unique_ptr<platform::Statement> statement_;
    qint64 langue_;
};

// Inserts the entries in one transaction, each with the sort key of its headword in the
// dictionary language. Throws platform::DatabaseError; nothing is inserted then.
void insertEntries(platform::Database &db, const std::vector<EntryValues> &entries, qint64 langue);

}  // namespace dico
