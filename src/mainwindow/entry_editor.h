#pragma once
// The entry editor: the main window's presentation for editing one entry (modify the shown
// entry, a new entry, a duplicate of the shown entry). It puts the reading controls aside and
// lays out, fills, colours and opens or locks the window's editing controls by the mode, the
// dictionary's options and rights and the window's size. The reading mode (frmmain::DicoRead)
// ends it.
#include <QtGlobal>

class frmmain;

namespace mainwindow {

class EntryEditor {
public:
    explicit EntryEditor(frmmain &window) : w_(window) {}

    // Switches the window into the editor in `mode` (mainwindow::entryeditor::Mode).
    void enter(qint64 mode);

private:
    void readingControlsOff(qint64 mode);
    void attachmentButtons(qint64 mode);
    void heading(qint64 mode);
    void layoutAndFonts(qint64 mode);
    void fieldRights(qint64 mode);
    void tagColourButtons();
    void helpTags(qint64 mode);
    void panesAndTexts(qint64 mode);
    void coloursAndBottomButtons(qint64 mode);
    void visualEditor(qint64 mode);

    frmmain &w_;
};

}  // namespace mainwindow
