#pragma once
// The list PDF holds every listed entry in one document, and the converter's memory and time
// grow with the elements it lays out (about 25 MB and a few seconds per thousand). Each entry's
// rows are written out on their own from their parse, with the bound of every page (so that
// what one entry leaves open, such as formatting the parser would reopen in every later
// paragraph, ends with it), and the entries are counted as they are written: once the list
// passes its budget it stops there, and the user is told which entry it stopped at.
#include <QString>

namespace printing {

// What the list PDF may hold in all: elements of the written entries, and characters.
inline constexpr qint64 kListElementBudget = 40'000;
inline constexpr qint64 kListCharacterBudget = 8'000'000;

// The elements of a page written out by the program's copy: its start tags (the copy escapes
// every "<" of text and attribute values, and writes no comment).
qint64 writtenElements(const QString &copy);

// What lies between the body tags of a page written out by the program's copy; empty when it
// has no body.
QString writtenBody(const QString &copy);

class ListBudget {
public:
    explicit ListBudget(qint64 elements = kListElementBudget, qint64 characters = kListCharacterBudget)
        : elementLimit_(elements), characterLimit_(characters) {}
    // Counts one more entry as written out; false when the list would then pass its budget
    // (the entry is then not counted).
    bool take(const QString &written);
    qint64 elements() const { return elements_; }
    qint64 characters() const { return characters_; }

private:
    qint64 elementLimit_, characterLimit_;
    qint64 elements_ = 0, characters_ = 0;
};

}  // namespace printing
