#pragma once
// Generated entries for comparing listings: headwords in several scripts and cases with ties,
// wildcard and escape characters among them, tags (NULL included) and visible flags of every
// kind; odd sort keys and headwords written over a made dictionary; and listings as text.
#include <QString>
#include <QVariant>
#include <random>
#include <vector>

#include "dictionary/entries/entry_rows.h"
#include "dictionary/entries/headword_index.h"
#include "platform/database.h"

namespace testsupport {

inline QString randomHeadword(std::mt19937 &rng) {
    static const char *const pieces[] = {
        "a", "A", "b", "B", "e", "é", "É",  "à",  "ß", "ж", "Ж", "σ", "ς", "Σ", "ñ", "Ñ", "-", "_", "%", "\\",
        " ", "!", "æ", "Æ", "ş", "ș", "み", "か", "å", "Å", "0", "z", "Z", "o", "ó", "ń", "ä", "'", "y", "{"};
    const int n = 1 + int(rng() % 5);
    QString out;
    for (int i = 0; i < n; ++i) out += QString::fromUtf8(pieces[rng() % std::size(pieces)]);
    return out;
}

inline QVariant randomTag(std::mt19937 &rng) {
    static const int tags[] = {0, 0, 0, 1, 2, 3, 5, 9, -4, 12};
    const unsigned r = rng() % 12;
    if (r == 0) return QVariant();  // NULL
    return tags[r % std::size(tags)];
}

inline QVariant randomVisible(std::mt19937 &rng) {
    switch (rng() % 10) {
        case 0:
            return 0;
        case 1:
            return QVariant();  // NULL: hidden
        case 2:
            return 2;
        default:
            return 1;
    }
}

// `count` entries; about one in six repeats an earlier headword (ties) or its other case.
inline std::vector<dico::EntryValues> randomEntries(std::mt19937 &rng, int count) {
    std::vector<dico::EntryValues> out;
    for (int i = 0; i < count; ++i) {
        QString mot = randomHeadword(rng);
        if (!out.empty() && rng() % 6 == 0) {
            mot = out[rng() % out.size()].mot;
            if (rng() % 2) mot = mot.toUpper();
        }
        out.push_back({mot, QStringLiteral("<p>def %1 %2</p>").arg(i).arg(mot), QString(), QString(),
                       randomTag(rng), randomVisible(rng)});
    }
    return out;
}

// Writes odd values over some rows of an open dictionary: NULL, empty, blank, lower-case and
// non-ASCII sort keys, a NULL and an empty headword, and a second row bearing the properties
// row's tag.
inline void writeOddRows(platform::Database &db) {
    db.execute(QStringLiteral("UPDATE Verbaro SET mot_ascii = NULL WHERE ID IN (3, 17)"), {});
    db.execute(QStringLiteral("UPDATE Verbaro SET mot_ascii = '' WHERE ID = 5"), {});
    db.execute(QStringLiteral("UPDATE Verbaro SET mot_ascii = '  b' WHERE ID = 6"), {});
    db.execute(QStringLiteral("UPDATE Verbaro SET mot_ascii = lower(mot_ascii) WHERE ID % 7 = 0"), {});
    db.execute(QStringLiteral("UPDATE Verbaro SET mot_ascii = mot WHERE ID % 11 = 0"), {});
    db.execute(QStringLiteral("UPDATE Verbaro SET mot = NULL WHERE ID = 8"), {});
    db.execute(QStringLiteral("UPDATE Verbaro SET mot = '' WHERE ID = 9"), {});
    db.execute(QStringLiteral("UPDATE Verbaro SET tag = 2147483647 WHERE ID = 12"), {});
}

// A listing as lines "ID:headword:tag:visible", after a line telling that the properties row
// is listed first; for comparing listings row for row.
inline QStringList describeListing(const dico::ListedRows &rows) {
    QStringList out;
    if (rows.propertiesRowListed()) out << QStringLiteral("[properties row first]");
    for (int i = 0; i < rows.size(); ++i) {
        const dico::Row r = rows.row(i);
        out << QStringLiteral("%1:%2:%3:%4").arg(r.id).arg(r.mot).arg(r.tag).arg(r.visible);
    }
    return out;
}

}  // namespace testsupport
