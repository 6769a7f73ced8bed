#pragma once
// The text of an HTML fragment as the reader sees it: the stretches between markup, leaving
// out tags (quoted attribute values included), comments, and the content of scripts, styles,
// text areas and titles. A "<" that opens no markup is text.
#include <QList>
#include <QString>

namespace links {

struct TextRun {
    qsizetype start, end;  // [start, end) in the fragment
};

enum class SkipLinks { No, Yes };

// The stretches of text in order; with SkipLinks::Yes, the text inside <a> elements is left out.
QList<TextRun> textRuns(const QString &html, SkipLinks skipLinks);

}  // namespace links
