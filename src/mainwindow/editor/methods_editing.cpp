// Methods of the editor actions and editing aids. The undo and redo histories are the
// window's own state (editing::UndoStack); these methods apply them to the fields.
#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"
#include "editing/logic/pasted_link.h"
#include "editing/logic/undo_stack.h"
#include "mainwindow/frmmain.h"

void frmmain::AssigneUndo(qint64 field) {
    if (editing::UndoStack *stack = undoStackOf(field)) stack->push(fieldText(field));
}

void frmmain::AssigneRedo(qint64 field) {
    if (editing::UndoStack *stack = redoStackOf(field)) stack->push(fieldText(field));
}

void frmmain::AssigneUndoLess(qint64 field) {
    if (editing::UndoStack *stack = undoStackOf(field)) stack->dropNewest();
}

void frmmain::AssigneRedoLess(qint64 field) {
    if (editing::UndoStack *stack = redoStackOf(field)) stack->dropNewest();
}

void frmmain::AnnuleSaisie(qint64 field) {
    editing::UndoStack *undo = undoStackOf(field), *redo = redoStackOf(field);
    if (!undo) return;
    QString text = fieldText(field);
    if (editing::stepBack(*undo, *redo, text)) setFieldText(field, text);
}

void frmmain::RefaisSaisie(qint64 field) {
    editing::UndoStack *undo = undoStackOf(field), *redo = redoStackOf(field);
    if (!redo) return;
    QString text = fieldText(field);
    if (editing::stepBack(*redo, *undo, text)) setFieldText(field, text);
}

QString frmmain::SupprimeSelection(const QString &text, qint64 start, qint64 length) {
    return editing::withoutRange(text, start, length);
}

// A text to paste that is one web address may become a link, as the user chooses.
QString frmmain::FaisLienSiNecessaire(const QString &text) {
    if (!editing::isOneWebAddress(text)) return text;
    const Verbaro *app = App();
    switch (askbox::ShowPrompt(app->Msg_FaireLien, app->Msg_InfoCopieLien, app->Str_Oui, app->Str_Non,
                               app->Str_Annuler, QString(), 0, 370)) {
        case 1:
            return editing::linkTo(text);
        case 2:
            return editing::linkTo(editing::browserOnlyAddress(text));
        default:
            return text;
    }
}
