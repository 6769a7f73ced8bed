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
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

#include "links/logic/link_rules.h"

namespace links {

// One entry as listed for linking, in the list's default order.
struct HeadwordRow {
    qint64 id = 0;
    QString mot;                    // the headword as stored
    std::optional<qint64> visible;  // NULL counts as hidden
};

// What a row's visible flag makes of it: 1 shows the entry, 0 and NULL hide it, and any other
// value (only another program writes one) does neither.
enum class Visibility { Shown, Hidden, Neither };
Visibility visibilityOf(const std::optional<qint64> &visible);

// The anchor of one entry link around `word` (inserted as it is).
QString entryLinkAnchor(qint64 id, const QString &title, const QString &word);

// Made once from the listed entries; links any number of texts, each for the entry it shows.
// Each row stands under a number of its own (its index in the list given, or a number the
// caller keeps for it), so that a changed row can be taken out and added again.
class EntryLinker {
public:
    EntryLinker(const QList<HeadwordRow> &rows, const LinkRules &rules);
    // Empty, for rows given one at a time by add().
    explicit EntryLinker(const LinkRules &rules);

    // Whether a row of this ID and visibility may take part: visible (or hidden in editor mode)
    // and not the properties row. Its headword decides the rest: at least minLength characters.
    bool admits(qint64 id, Visibility visibility) const;
    // The forms of row number `row` (in place of any it had), when it takes part. The caller
    // leaves out a headword too long to be shown (pages::headwordTooLarge): it links nothing.
    void add(quint32 row, qint64 id, const QString &mot, Visibility visibility);
    // Takes out the forms of row number `row`.
    void remove(quint32 row);
    // The rows' places in the list (1 for the first) by row number, 0 for the numbers of no
    // row; set after the rows are added, and again after rows were added or taken out.
    void setPlaces(std::vector<int> places);
    // Room for the forms of about `rows` rows.
    void reserve(qsizetype rows);

    // The text with its links, none of them to the entry shownId.
    QString apply(const QString &html, qint64 shownId) const;

    // Forms taken out by remove() whose room is still held, and forms held in all.
    std::size_t removedForms() const { return removed_; }
    std::size_t formCount() const { return forms_.size(); }
    // Bytes held.
    std::size_t memoryBytes() const;

private:
    static constexpr quint32 kRemoved = 0xFFFFFFFF;
    // One form of one row's headword. Rows whose forms are the same text are chained, the
    // text held once.
    struct Form {
        qint64 id;
        quint32 offset;  // the text, in text_
        quint32 length;
        quint32 next;  // 1 + the index of the form of the same text added before, or 0
        quint32 row;   // the row's number, kRemoved once taken out
    };
    // A text's entry in the table: its hash and 1 + the index of its form added last.
    struct Entry {
        quint32 hash;
        quint32 form;
    };
    void addForm(QStringView form, qint64 id, quint32 row);
    // 1 + the index of the form added last with this text, or 0.
    quint32 find(QStringView text, quint32 hash) const;
    QStringView textOf(const Form &form) const { return QStringView(text_).mid(form.offset, form.length); }
    void resizeTable(std::size_t size);  // a power of two

    LinkRules rules_;
    std::vector<Form> forms_;
    std::vector<Entry> table_;       // the texts, open addressing
    std::size_t texts_ = 0;          // texts in table_
    QString text_;                   // the texts of the forms, one after the other
    std::vector<int> lengths_;       // the distinct form lengths, ascending
    std::vector<quint32> rowForms_;  // by row number: 1 + the index of its first form, or 0
    std::vector<int> places_;        // by row number
    std::size_t removed_ = 0;
};

// One-shot form of EntryLinker.
QString insertEntryLinks(const QString &html, qint64 shownId, const QList<HeadwordRow> &rows,
                         const LinkRules &rules);

}  // namespace links
