#include "links/headword_rows.h"

#include "platform/database.h"

namespace links {

QString headwordRowsStatement() {
    return QStringLiteral(
        "SELECT ID, mot, visible FROM Verbaro ORDER BY mot_ascii COLLATE NOCASE ASC, ID ASC");
}

QList<HeadwordRow> readHeadwordRows(platform::Database &db) {
    QList<HeadwordRow> rows;
    platform::Statement st = db.prepare(headwordRowsStatement());
    while (st.step()) {
        HeadwordRow row;
        row.id = st.int64(0);
        row.mot = st.isNull(1) ? QString() : st.text(1);
        if (!st.isNull(2)) row.visible = st.int64(2);
        rows.append(row);
    }
    return rows;
}

}  // namespace links
