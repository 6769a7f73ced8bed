#pragma once
// The entry list's rows as "ID:headword" texts: as the list model holds them, and as the list
// statements of clauses, run one after the other, list them.
#include <QStringList>
#include <vector>

#include "app/verbaro.h"
#include "dictionary/entries/entry_list.h"
#include "mainwindow/list/logic/entry_list_model.h"
#include "platform/database.h"

namespace testsupport {

inline QStringList statementRows(Verbaro &app, const std::vector<dico::ListClause> &clauses) {
    QStringList out;
    for (const dico::ListClause &clause : clauses)
        for (const dico::Row &r : dico::queryRows(*app.DB, QString(), clause, app.Redacteur).rows)
            out << QStringLiteral("%1:%2").arg(r.id).arg(r.mot);
    return out;
}

inline QStringList modelRows(const mainwindow::EntryListModel &m) {
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << QStringLiteral("%1:%2").arg(m.idAt(r)).arg(m.entry(r).headword);
    return out;
}

}  // namespace testsupport
