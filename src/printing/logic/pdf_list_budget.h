#pragma once
// What one PDF of the list may hold. The converter lays out the whole document in memory, and
// its memory and time grow with the elements it lays out and with the characters of their text
// (bench/pdf_export_bench.cpp measures both: BM_ConverterCost). One PDF's budget is what the
// converter bears within the memory and time it is given (kConverterAddressSpace,
// kConversionTimeMs) with room to spare on a slower machine: elements and characters share it,
// each in proportion to its cost. Each entry's rows are written out on their own from their parse,
// with the bound of every page (so that what one entry leaves open, such as formatting the parser
// would reopen in every later paragraph, ends with it), and counted as they are written.
#include <QString>

namespace printing {

// One PDF may hold this many elements of written entries, or this many characters, or a share
// of each whose sum is one.
inline constexpr qint64 kListElementBudget = 100'000;
inline constexpr qint64 kListCharacterBudget = 12'000'000;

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
    // Counts one more written entry; false when the PDF would then pass its budget (the entry is
    // then not counted).
    bool take(const QString &written);
    // The same budget, with nothing counted yet: the next PDF's.
    ListBudget unused() const { return ListBudget(elementLimit_, characterLimit_); }
    qint64 elements() const { return elements_; }
    qint64 characters() const { return characters_; }
    // Whether that many elements and characters stay within the budget.
    bool bears(qint64 elements, qint64 characters) const;

private:
    qint64 elementLimit_, characterLimit_;
    qint64 elements_ = 0, characters_ = 0;
};

}  // namespace printing
