/*
 * Writes entries into Verbaro through one prepared statement inside one transaction, converting
 * the fields and computing the sort key row by row.
 */
#include "dictionary/entry_rows.h"

#include "dictionary/sortkey.h"
#include "platform/database.h"

namespace dico {

QString storedFieldForm(QString html) {
    // The pair goes first: otherwise "\r\n" would become two breaks instead of one.
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br />"));
    html.replace(QLatin1Char('\r'), QStringLiteral("<br />"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br />"));
    return html;
}

void insertEntries(platform::Database &db, const std::vector<EntryValues> &entries, qint64 langue) {
    platform::Transaction tx(db);
    auto insert = db.prepare(QStringLiteral(
        "INSERT INTO Verbaro (mot, def, ref, notes, tag, mot_ascii, visible) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const EntryValues &e : entries) {
        insert.bind(1, e.mot)
            .bind(2, storedFieldForm(e.def))
            .bind(3, storedFieldForm(e.ref))
            .bind(4, storedFieldForm(e.notes))
            .bind(5, e.tag)
            .bind(6, dico::Assigne_ASCII(e.mot, langue))
            .bind(7, e.visible);
        insert.step();
        // The statement must be reset before the next entry can be bound to it.
        insert.reset();
    }
    tx.commit();
}

}  // namespace dico
