// The windows this window opens beside itself: the find-and-replace dialog of the three
// fields' replace commands, which takes its snapshots through the field's undo stack, and what
// the tool windows take from this window.
#include <QAction>

#include "app/verbaro.h"
#include "dialogs/feature_window.h"
#include "dialogs/replacebox.h"
#include "mainwindow/frmmain.h"

dialogs::FeatureOpening frmmain::toolWindowOpening(const QAction *item) const {
    return {LabelVersion()->text(), LabelVersion()->palette().color(QPalette::WindowText),
            item ? item->text() : QString()};
}

void frmmain::showReplaceBox(qint64 field) {
    App()->MemoFocus = field;
    const bool opened = replacebox::Opened() != nullptr;
    replacebox::Fields fields;
    fields.textArea = [this](qint64 number) { return memoOfField(number); };
    fields.rememberedSelection = [this](qint64 number) -> std::pair<qint64, qint64> {
        switch (number) {
            case mainwindow::FieldDef:
                return {MemoDefSelStart, MemoDefSelLength};
            case mainwindow::FieldRef:
                return {MemoRefSelStart, MemoRefSelLength};
            case mainwindow::FieldNotes:
                return {MemoNotesSelStart, MemoNotesSelLength};
            default:
                return {0, 0};
        }
    };
    replacebox *box = replacebox::Instance(fields);
    if (!opened) connect(box, &replacebox::undoSnapshotWanted, this, &frmmain::AssigneUndo);
}

void frmmain::RemplaceOccurenceDef() { showReplaceBox(mainwindow::FieldDef); }
void frmmain::RemplaceOccurenceRef() { showReplaceBox(mainwindow::FieldRef); }
void frmmain::RemplaceOccurenceNotes() { showReplaceBox(mainwindow::FieldNotes); }
