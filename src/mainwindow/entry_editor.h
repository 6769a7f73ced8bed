#pragma once
// The entry editor: the main window's presentation for editing one entry (modify the shown
// entry, a new entry, a duplicate of the shown entry). It puts the reading controls aside and
// lays out, fills, colours and opens or locks the window's editing controls by the mode, the
// dictionary's options and rights and the window's size. The reading mode (frmmain::DicoRead)
// ends it.
#include <QtGlobal>

#include "mainwindow/logic/entry_editor_layout.h"

class frmmain;
class QWidget;

namespace mainwindow {

class EntryEditor {
public:
    explicit EntryEditor(frmmain &window) : w_(window) {}

    // Switches the window into the editor in `mode` (mainwindow::entryeditor::Mode).
    void enter(qint64 mode);
    // On the way back to reading: what the editor resized and reading shows or the next entry
    // starts from goes back to its design place.
    void leave();

private:
    void readingControlsOff(qint64 mode);
    void attachmentButtons(qint64 mode);
    void heading(qint64 mode);
    void layoutAndFonts(qint64 mode);
    void fieldRights(qint64 mode);
    void tagColourButtons();
    void helpTags(qint64 mode);
    void panesAndTexts(qint64 mode);
    void coloursAndBottomButtons();
    void visualEditor(qint64 mode);
    QWidget *extraButton(qint64 mode) const;
    mainwindow::entryeditor::Layout layoutNow() const;

    frmmain &w_;
    QWidget *extra_ = nullptr;              // save-and-next or duplicate-again, when shown
    mainwindow::entryeditor::Layout at_{};  // the places of this entry into the editor
};

}  // namespace mainwindow
