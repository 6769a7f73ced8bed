/*
 * Turns plain entry values into rows of the entry table. One prepared insert is bound, stepped and
 * reset for each entry, with line ends rewritten and the sort key computed on the way in.
 */
#include "dictionary/entries/entry_rows.h"

#include "dictionary/entries/sortkey.h"
#include "platform/database.h"

namespace dico {

QString storedFieldForm(QString html) {
    // The pair goes first: "a\r\nb" must give one break, where replacing single characters first
    // would give two.
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br />"));
    html.replace(QLatin1Char('\r'), QStringLiteral("<br />"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br />"));
    return html;
}

EntryInserter::EntryInserter(platform::Database &db, qint64 langue)
    : db_(db),
      statement_(std::make_unique<platform::Statement>(
          db.prepare(QStringLiteral("INSERT INTO Verbaro (mot, def, ref, notes, tag, mot_ascii, visible) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)")))),
      langue_(langue) {}

EntryInserter::~EntryInserter() = default;

qint64 EntryInserter::insert(const EntryValues &e) {
    statement_->bind(1, e.mot)
        .bind(2, storedFieldForm(e.def))
        .bind(3, storedFieldForm(e.ref))
        .bind(4, storedFieldForm(e.notes))
        .bind(5, e.tag)
        .bind(6, Assigne_ASCII(e.mot, langue_))
        .bind(7, e.visible);
    statement_->step();
    // The statement must be reset before the next call can bind to it again.
    statement_->reset();
    return db_.lastInsertId();
}

void insertEntries(platform::Database &db, const std::vector<EntryValues> &entries, qint64 langue) {
    platform::Transaction tx(db);
    EntryInserter inserter(db, langue);
    for (const EntryValues &e : entries) inserter.insert(e);
    // An insert that throws leaves before this line, so no entry is committed.
    tx.commit();
}

}  // namespace dico
