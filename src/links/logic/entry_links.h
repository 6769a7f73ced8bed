#pragma once
// Links between entries: the words of a definition that are headwords of other entries become
// links to those entries, at display time only (nothing is stored).
//
// A word is linked where it stands in the text of the page, never inside markup (attribute
// values, comments, scripts, styles) nor inside an existing link, and only as one of three
// forms of a headword, byte for byte: the headword with its first character in title case, in
// upper case, or in lower case. It must start after a space, after a tag or at the start of the
// text, and end before a space, ".", ",", ":" or a tag (the exact pairs are in entry_links.cpp).
// Where two headwords claim overlapping words, the one listed first wins.
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace links {

// One entry as listed for linking, in the list's default order.
struct HeadwordRow {
    qint64 id = 0;
    QString mot;                    // the headword as stored
    std::optional<qint64> visible;  // NULL counts as hidden
};

// What decides which entries take part, and how their links read. The entry on screen, never
// linked to itself, is given with each text linked.
struct LinkRules {
    bool editorMode = false;  // hidden entries take part in editor mode only
    qint64 minLength = 4;     // shortest headword linked, in characters
    QString title;            // the title every link carries (plain text)
    bool operator==(const LinkRules &) const = default;
};

// The anchor of one entry link around `word` (inserted as it is).
QString entryLinkAnchor(qint64 id, const QString &title, const QString &word);

// Whether the row takes part in links: visible (or hidden in editor mode), not the properties
// row, and a headword of at least minLength characters.
bool takesPart(const HeadwordRow &row, const LinkRules &rules);

// Built once from the listed entries; links any number of texts, each for the entry it shows.
class EntryLinker {
public:
    EntryLinker(const QList<HeadwordRow> &rows, const LinkRules &rules);
    // The text with its links, none of them to the entry shownId.
    QString apply(const QString &html, qint64 shownId) const;

private:
    struct Form {
        QString text;  // exact form
        int order;     // the row's place in the list
        qint64 id;
    };
    QMultiHash<QString, Form> forms_;  // by lower-case form
    QList<int> lengths_;               // the distinct form lengths, ascending
    QString title_;
};

// One-shot form of EntryLinker.
QString insertEntryLinks(const QString &html, qint64 shownId, const QList<HeadwordRow> &rows,
                         const LinkRules &rules);

}  // namespace links
