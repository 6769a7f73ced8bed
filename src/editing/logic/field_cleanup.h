#pragma once
// Clean-up of the field HTML that the rich-text panes leave in the text areas: the field's CSS
// header, a field holding only an empty paragraph, "<br />" for line ends. What remains is the
// text-area form the entry is stored from.
#include <QString>

namespace editing {

// The expression that finds the content of the first CSS header, between its two markers.
QString headerExpression();

enum class CleanedField { Definition, References, Notes };

// One field's text cleaned, with its own header; local picture links are left to the caller.
QString cleanFieldHtml(CleanedField field, const QString &text, const QString &ownHeader);

// The HTML a rich-text pane reports, as its field's text area keeps it: without CR LF pairs and
// without the line ends the editor puts between two tags.
QString paneHtmlAsFieldText(const QString &html);

// The text with every line end (CR LF, CR or LF) written "<br />".
QString lineEndsAsBreaks(const QString &text);

}  // namespace editing
