// The context menus of the entry editor's editing fields: built from the menu models of
// logic/field_menus, each command item carrying its command; the chosen command is carried out
// on its field. Every command that changes the field's text takes an undo snapshot first.
#include "mainwindow/editor/logic/field_menus.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

#include "app/verbaro.h"
#include "mainwindow/editor/editing_fields.h"
#include "mainwindow/editor/logic/snippet_popup.h"
#include "mainwindow/editor/logic/tag_field.h"
#include "mainwindow/frmmain.h"

using mainwindow::FieldCommand;

namespace {

// One editing field, single-line or memo, through the few operations the commands need.
class FieldEdit {
public:
    // The line edit wins when both pointers are set: the callers pass the notes memo along with
    // the headword or tag field, so every method must test line_ first. Neither widget is owned.
    FieldEdit(QLineEdit *line, QPlainTextEdit *memo) : line_(line), memo_(memo) {}

    QString text() const { return line_ ? line_->text() : memo_->toPlainText(); }
    QString selectedText() const {
        return line_ ? line_->selectedText() : mainwindow::selectedMemoText(memo_);
    }
    qint64 selectionStart() const {
        // A QLineEdit without a selection gives -1 as its selection start, so the caret position
        // stands in. A text cursor already gives its own position in that case.
        if (line_) return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
        return memo_->textCursor().selectionStart();
    }
    qint64 selectionLength() const {
        if (line_) return line_->selectedText().size();
        const QTextCursor c = memo_->textCursor();
        return c.selectionEnd() - c.selectionStart();
    }
    // The whole text replaced, the caret at a position kept within it.
    void replaceAll(const QString &text, qint64 caret) {
        // Bounded by the new text's length, not the old one's, since the caret usually comes from
        // before the replacement.
        const int at = int(mainwindow::clampedPosition(caret, text.size()));
        if (line_) {
            // Setting the whole text moves the caret and drops the widget's own undo history, for
            // memos too. The caret is therefore placed afterwards, and undoing relies on the
            // snapshot taken by the command.
            line_->setText(text);
            line_->setCursorPosition(at);
            return;
        }
        memo_->setPlainText(text);
        // textCursor() gives a copy, so moving it shows nothing until it is set back on the memo.
        QTextCursor c = memo_->textCursor();
        c.setPosition(at);
        memo_->setTextCursor(c);
    }
    // Text put in at a position kept within the text; a selection that starts there is replaced.
    void insertAt(qint64 position, const QString &inserted) {
        const int at = int(mainwindow::clampedPosition(position, text().size()));
        if (line_) {
            // Moving the caret would drop the selection, so it stays put when the selection starts
            // at the target. With "cd" selected in "abcdef", inserting "X" at 2 gives "abXef",
            // while at 5 it gives "abcdeXf".
            if (!(line_->hasSelectedText() && line_->selectionStart() == at)) line_->setCursorPosition(at);
            line_->insert(inserted);
            return;
        }
        QTextCursor c = memo_->textCursor();
        if (!(c.hasSelection() && c.selectionStart() == at)) c.setPosition(at);
        c.insertText(inserted);
        memo_->setTextCursor(c);
    }
    void selectAll() { line_ ? line_->selectAll() : memo_->selectAll(); }

private:
    QLineEdit *line_;
    QPlainTextEdit *memo_;
};

bool clipboardHasText() {
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The clipboard may offer no data object at all, hence the null test before asking for text.
    return data && data->hasText();
}

}  // namespace

void frmmain::fillFieldMenu(qint64 field, QMenu *menu) {
    using namespace mainwindow;
    // Null stands for a single-line field: it selects the shorter menu and leaves the two find
    // flags at their defaults.
    const MemoFacts *memo = memoFacts(field);
    const FieldEdit edit(field == FieldMot   ? ChampMot()
                         : field == FieldTag ? ChampTag()
                                             : nullptr,
                         field == FieldDef   ? MemoDef()
                         : field == FieldRef ? MemoRef()
                                             : MemoNotes());
    // The state is read once, while the menu is being filled, so the enabled items reflect the
    // field at that moment.
    FieldMenuState state;
    state.text = edit.text();
    state.selectionLength = edit.selectionLength();
    state.newestUndo = newestUndo(field);
    state.newestRedo = newestRedo(field);
    state.clipboardHasText = clipboardHasText();
    if (memo) {
        // These are data members of the window reached through member pointers, so one line serves
        // the three memos.
        state.findNext = this->*memo->nextAllowed;
        state.findPrevious = this->*memo->previousAllowed;
    }
    const FieldMenuTexts texts = fieldMenuTexts(*App());
    for (const FieldMenuItem &item : memo ? memoMenu(texts, state) : lineFieldMenu(texts, state)) {
        switch (item.command) {
            case FieldCommand::Separator:
                menu->addSeparator();
                break;
            case FieldCommand::CharacterTable:
                // The menu bar's own item: it runs its own command and keeps its own state.
                menu->addAction(MnuTableCaracteres());
                break;
            default: {
                QAction *action = menu->addAction(item.caption);
                // The command travels on the action as a typed value, and runFieldCommand accepts
                // only this exact type. Storing a plain integer here would make the item do
                // nothing.
                action->setData(QVariant::fromValue(item.command));
                action->setEnabled(item.enabled);
            }
        }
    }
}

void frmmain::runFieldCommand(qint64 field, QAction *chosen) {
    using namespace mainwindow;
    const QVariant data = chosen->data();
    // Skips actions that carry no command. Without this test, value() would give a default
    // FieldCommand that the switch could not tell from a chosen one.
    if (data.metaType() != QMetaType::fromType<FieldCommand>()) return;
    const MemoFacts *memo = memoFacts(field);
    QLineEdit *line = field == FieldMot ? ChampMot() : field == FieldTag ? ChampTag() : nullptr;
    FieldEdit edit(line, field == FieldDef ? MemoDef() : field == FieldRef ? MemoRef() : MemoNotes());
    // The memories the field's handlers keep: the press position, the last non-empty selection.
    struct Memories {
        // Filled by position below, so the order press, start, length must match in all five rows.
        qint64 press, start, length;
    };
    // Copied before any command runs, because changing the text or selection fires the field's
    // selection handlers while these numbers are still needed.
    const Memories remembered =
        field == FieldMot   ? Memories{ChampMotPos, ChampMotSelStart, ChampMotSelLength}
        : field == FieldTag ? Memories{ChampTagPos, ChampTagSelStart, ChampTagSelLength}
        : field == FieldDef ? Memories{MemoDefPos, MemoDefSelStart, MemoDefSelLength}
        : field == FieldRef ? Memories{MemoRefPos, MemoRefSelStart, MemoRefSelLength}
                            : Memories{MemoNotesPos, MemoNotesSelStart, MemoNotesSelLength};

    switch (data.value<FieldCommand>()) {
        case FieldCommand::Undo:
            AnnuleSaisie(field);
            break;
        case FieldCommand::Redo:
            RefaisSaisie(field);
            break;
        case FieldCommand::Cut: {
            const QString selected = edit.selectedText();
            // Nothing selected leaves the clipboard, the text and the undo stack as they were.
            if (selected.isEmpty()) break;
            QGuiApplication::clipboard()->setText(selected);
            // Cleared before AssigneUndo, as in Paste and Delete, so the snapshot call starts with
            // it false.
            ToucheSuppression = false;
            AssigneUndo(field);
            // Cut works on the live selection, unlike Delete. The start serves twice: as the place
            // to remove from and as the caret's new position.
            const qint64 start = edit.selectionStart();
            edit.replaceAll(SupprimeSelection(edit.text(), start, edit.selectionLength()), start);
            break;
        }
        case FieldCommand::Copy: {
            const QString selected = edit.selectedText();
            if (!selected.isEmpty()) QGuiApplication::clipboard()->setText(selected);
            break;
        }
        case FieldCommand::Paste: {
            // Both refusals come before the snapshot, so a paste that inserts nothing adds no undo
            // step.
            if (!clipboardHasText()) break;
            QString pasted = QGuiApplication::clipboard()->text();
            // The tag field takes only a number.
            if (field == FieldTag && !isNumericTag(pasted)) break;
            ToucheSuppression = false;
            AssigneUndo(field);
            // Only memo text goes through the link step; the headword and tag fields receive the
            // clipboard text as it is.
            if (memo) pasted = FaisLienSiNecessaire(pasted);
            // The text goes in at the remembered press position, not at the current caret. If the
            // text has since become shorter, insertAt brings the position back to its end: a press
            // at 40 in 25 characters inserts at 25.
            edit.insertAt(remembered.press, pasted);
            break;
        }
        case FieldCommand::Delete:
            ToucheSuppression = false;
            // The headword keeps its stack for a deletion that removes something.
            if (field != FieldMot || remembered.length != 0) AssigneUndo(field);
            // Delete uses the remembered selection, which may differ from the live one. With a
            // length of 0 the text and caret stay untouched, though the tag field and the memos
            // have already taken a snapshot.
            if (remembered.length != 0)
                edit.replaceAll(SupprimeSelection(edit.text(), remembered.start, remembered.length),
                                remembered.start);
            break;
        case FieldCommand::SelectAll:
            edit.selectAll();
            break;
        case FieldCommand::Find:
            // The find commands and Replace exist only for memos; on a single-line field they do
            // nothing.
            if (memo) (this->*memo->find)();
            break;
        case FieldCommand::FindNext:
            if (memo) (this->*memo->findNext)();
            break;
        case FieldCommand::FindPrevious:
            if (memo) (this->*memo->findPrevious)();
            break;
        case FieldCommand::Replace:
            if (!memo) break;
            // The replace handler takes no arguments, so the selected text must be in MemoSelText
            // before the call.
            App()->MemoSelText = edit.selectedText();
            (this->*memo->replace)();
            break;
        // Nothing to run here: a separator cannot be chosen, and the character table item runs its
        // own command.
        case FieldCommand::Separator:
        case FieldCommand::CharacterTable:
            break;
    }
}
