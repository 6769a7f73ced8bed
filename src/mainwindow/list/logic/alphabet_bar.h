#pragma once
// The titles of the alphabet bar's 33 segments for a dictionary language, and the test that
// decides whether a saved headword still belongs to the selected segment. The bar itself is a
// control of the main window; this is what it shows and compares.
#include <QString>
#include <QStringList>

#include "dictionary/entries/alphabet_tables.h"

namespace mainwindow::alphabet {

inline constexpr int kSegmentCount = 33;

// The title list of a language code, element n titling segment n (0 = empty title). Codes 10
// and 11 share one list; codes 3, 5, 8, 19 and every code outside 1-19 have lists of the bar's
// own.
dico::CharTable titleTable(qint64 langue);

// The 33 titles of a language code ("" for an empty title, which disables its segment).
QStringList barTitles(qint64 langue);

// The titles the bar shows before any dictionary has been opened.
QStringList creationTitles();

// A segment with an empty title is disabled.
inline bool segmentEnabled(const QString &title) { return !title.isEmpty(); }

// Whether a headword (untrimmed, as typed) begins with a segment's title: the title and the
// headword's first character compared upper-cased.
bool titleMatchesHeadword(const QString &title, const QString &headword);

}  // namespace mainwindow::alphabet
