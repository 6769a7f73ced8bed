#pragma once
// The HTML snippet popup of the entry editor: what each row does, and the texts it puts into
// the memo being edited.
#include <QString>
#include <QtGlobal>

namespace mainwindow {

// Row 0 is the popup's title; rows 1-3 are commands; rows 4 and on are snippets to insert.
enum class SnippetAction { Nothing, JoinLines, StripTags, LocalPicture, Insert };
SnippetAction snippetAction(int row);

// The popup's row numbers the window sets from code.
inline constexpr int kSnippetTitleRow = 0;
inline constexpr int kSnippetPictureRow = 3;
inline constexpr int kSnippetRuleRow = 12;

// Every line end (CR LF, a lone CR or LF, and the paragraph and line separators a text control
// may give) becomes one blank.
QString joinLines(const QString &text);

// A row's text as it is inserted: its lines joined without anything between them.
QString snippetText(const QString &rowText);

// The tag of a local picture: a link relative to the dictionary's folder (pictures folder name,
// "/", file name), the missing-picture notice as its alternative text, and a width of 100% when
// the picture is wider than the viewer. The file name is percent-encoded as in a file address
// ("#", "?", "%", blanks, quotes, letters outside ASCII), so that the link leads to it; a single
// quote in the folder's name or in the notice is written &#39;, so that it cannot end the
// attribute early.
QString localPictureTag(const QString &picturesFolderName, const QString &fileName,
                        const QString &missingNotice, qint64 viewerWidth, qint64 pictureWidth);

// The position a text control is given: within 0 and the text's length.
qint64 clampedPosition(qint64 position, qint64 textLength);

}  // namespace mainwindow
