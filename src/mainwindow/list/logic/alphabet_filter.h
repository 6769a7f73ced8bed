#pragma once
// The alphabet bar's filter of the entry list: which entries a segment stands for, in the
// open dictionary's language, as a list clause with bound values. The window refills the list
// with it (the query is not kept as the active list query).
#include <QString>
#include <QVariantList>
#include <optional>

#include "app/list_clause.h"

namespace mainwindow::alphabet {

struct SegmentFilter {
    enum class Outcome {
        Refill,     // list the entries that sql selects
        WholeList,  // back to the whole list with the shown entry selected (the "*" segment)
        Nothing,    // the segment lists nothing of its own: the list stays as it is
    };
    Outcome outcome = Outcome::Nothing;
    QString sql;        // list clause after "SELECT * FROM Verbaro ": a WHERE test and an ORDER BY
    QVariantList args;  // the values of the "?" placeholders of sql, in order
    std::optional<dico::HeadwordTest> headwords;  // the same test for the headword list in memory

    dico::ListClause clause() const { return {sql, args, headwords}; }
};

// The default list order, "ORDER BY mot_ascii COLLATE NOCASE ASC, ID".
QString defaultListOrder();

// The filter of segment `index` (0 to 32) of the bar of language code `langue`. `title` is the
// title the segment shows; only the languages whose segments stand for their titles read it.
// `order` is the default list order the key tests sort by.
SegmentFilter segmentFilter(qint64 langue, int index, const QString &title,
                            const QString &order = defaultListOrder());

}  // namespace mainwindow::alphabet
