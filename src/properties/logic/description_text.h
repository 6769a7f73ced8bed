#pragma once
// The dictionary's description between its two presentations: the style header put in front
// of it for the rich-text editor, and the text-mode form it gets back from the editor.
#include <QString>

class Verbaro;

namespace properties {

// The header that styles the description like a definition, from the open dictionary's
// definition options: from "<!--debut_entete-->" to "<!--fin_entete-->", on one line, with a
// blank before "</style>". The colours and the font name are checked and written as the
// entry editor's headers write them, so that no value can end the style element.
QString descriptionHeader(const Verbaro &app);

// The description as the rich-text editor gets it: the header in front (none added when the
// text already has one), "<p></p>" for an empty text, line ends as "<br />".
QString descriptionForEditor(const QString &text, const QString &header);

// The description back in text mode: the header removed (the exact one, else everything from
// the start marker to the end marker, line ends included), empty paragraphs dropped, an
// empty paragraph alone giving the empty text, "<br />" turned into line ends.
QString descriptionFromEditor(const QString &html, const QString &header);

}  // namespace properties
