#pragma once
// Module-level helpers that act on widgets.
#include <QString>

class QComboBox;
class QWidget;

namespace Modules {

// Selects the first row whose text equals text, ignoring case; no such row: no change.
void SelectByText(QComboBox *popup, const QString &text);

// Gives the window's labels, buttons, check boxes, radio buttons and one-line fields the
// interface font at the sizes of the language (Serbian Cyrillic, code 16, has smaller ones).
// Push buttons are QPushButton, bevel buttons QToolButton.
void SetWindowFontAndSize(QWidget *window, qint64 code);

// The same for one control (a label, button, check box, radio button or one-line field).
void SetControlFontAndSize(QWidget *control, qint64 code);

}  // namespace Modules
