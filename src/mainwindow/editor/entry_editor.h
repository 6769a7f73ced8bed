#pragma once
// The entry editor: the main window's presentation for editing one entry (modify the shown
// entry, a new entry, a duplicate of the shown entry). It puts the reading controls aside and
// lays out, fills, colours and opens or locks the window's editing controls by the mode, the
// dictionary's options and rights and the window's size. The reading mode (frmmain::DicoRead)
// ends it.
#include <QtGlobal>

#include "mainwindow/editor/logic/entry_editor_layout.h"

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
    // After the window's anchoring moved the controls to a new size, while the editor is open:
    // what the editor lays out by the width (the attachment row, the heading line, the tag row
    // kept clear of the bottom buttons) follows the new size, as entering the editor at that
    // size would lay it out.
    void followResize();
    // From entering the editor until the window goes back to reading.
    bool isOpen() const { return open_; }

private:
    void readingControlsOff(qint64 mode);
    void attachmentButtons(qint64 mode);
    void placeAttachmentRow();
    void heading(qint64 mode);
    void fitHeading();
    void layoutAndFonts(qint64 mode);
    void fieldRights(qint64 mode);
    void tagColourButtons();
    void helpTags(qint64 mode);
    void panesAndTexts(qint64 mode);
    void coloursAndBottomButtons();
    void visualEditor(qint64 mode);
    QWidget *extraButton(qint64 mode) const;
    mainwindow::entryeditor::Layout layoutNow() const;
    mainwindow::entryeditor::LayoutInput layoutInput() const;

    frmmain &w_;
    QWidget *extra_ = nullptr;              // save-and-next or duplicate-again, when shown
    mainwindow::entryeditor::Layout at_{};  // the places of this entry into the editor
    bool open_ = false;
    int givenUp_ = 0;  // the height the definition gave up to the tag row
};

}  // namespace mainwindow
