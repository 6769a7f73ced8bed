#pragma once
// The entry list's query: list clauses (whole list, text search, search by tag, hidden or
// visible entries), the rows a clause lists, and the count heading above them.
// Every outside value enters SQL as a bound parameter.
#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

#include "app/list_clause.h"
#include "dictionary/format/field_text.h"
#include "dictionary/format/tables.h"

namespace platform {
class Database;
}

namespace dico {

enum class SearchMode { StartingWith, Identical, Containing };

struct SearchFields {
    bool words = true;
    bool definitions = false;
    bool references = false;
    bool notes = false;
    bool any() const { return words || definitions || references || notes; }
};

// The whole list in the given order (RequeteParDefaut); answered from memory when the order is
// the default one.
ListClause wholeListClause(const QString &order);

// The headword list's column for "mot" or "mot_ascii".
HeadwordTest::Column testColumn(const QString &column);

// Order column of text searches for a dictionary language: "mot" or "mot_ascii".
QString orderColumn(qint64 dicoLangue);

// Escapes "\", "%" and "_" so that LIKE ... ESCAPE '\' matches them literally.
QString escapeLike(const QString &text);

// The clause of a text search; nullopt when no field is ticked. The definition, references
// and notes are matched against their text with the CSS header and the markup removed.
std::optional<ListClause> textSearchClause(SearchMode mode, const SearchFields &fields, const QString &text,
                                           qint64 dicoLangue);

// The six comparison operators of search by tag, in the order of their chooser.
const QStringList &tagOperators();

// The clause of a search by tag; nullopt when the operator is not one of the six or the value
// is not a whole number.
std::optional<ListClause> tagSearchClause(const QString &op, const QString &value);

// Only the visible (hidden == false) or only the hidden entries.
ListClause visibilityClause(bool hidden, qint64 dicoLangue);

struct Row {
    qint64 id = 0;
    QString mot;
    qint64 tag = 0;
    bool visible = true;  // false for anything but 1, NULL included
};

struct Listing {
    std::vector<Row> rows;
    bool propertiesRowListed = false;  // rows[0] is the properties row
    int entryCount() const { return int(rows.size()) - (propertiesRowListed ? 1 : 0); }
};

// Runs the list statement and returns the rows to show, in the query's order. A prefix "!"
// narrows by the start of the headword, any other non-empty prefix by the start of the sort
// key. Outside editor mode hidden entries are left out. The properties row (by its ID) is listed
// first, under its headword less its first two characters, when the prefix is empty and the
// result holds it, wherever it sorts; other rows bearing its tag are not listed. The connection must carry
// verbaro_fieldtext (registered once per connection: dictionary connections get it when they open). Throws
// platform::DatabaseError.
Listing queryRows(platform::Database &db, const QString &prefix, const ListClause &clause, bool editorMode);

// The statement queryRows runs (for error messages).
QString listStatement(const QString &prefix, const ListClause &clause);

// The heading of the headword column: the number of entries and, for a narrowed list, " / "
// and the number of entries of the whole list.
QString countHeading(int rowCount, int skip, bool narrowed, qint64 wholeListCount, const QString &strEntree,
                     const QString &strEntrees);

}  // namespace dico
