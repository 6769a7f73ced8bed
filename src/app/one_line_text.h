#pragma once
// A text that must read as one line wherever it is shown (a menu item, a line of a box).
#include <QString>

namespace app {

// The text as one line: control characters (a TAB would be read as the start of a menu item's
// shortcut) and line and paragraph separators become spaces.
inline QString oneLineText(QString text) {
    for (QChar &c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    return text;
}

}  // namespace app
