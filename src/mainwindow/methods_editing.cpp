// Methods of the editor actions and editing aids and of the visual/text field modes. The
// undo and redo stacks are the window's own state; the rest is filled in by those subsystems.
#include "mainwindow/frmmain.h"
#include "mainwindow/logic/undo_stacks.h"

// Keeps the undo and redo history of the text fields. The field number selects a pair of stacks,
// and a number without a stack is ignored. The Assigne methods push the field's present text or
// drop the newest snapshot, while AnnuleSaisie and RefaisSaisie move between the two stacks and
// write the field only when a step was made.
void frmmain::AssigneUndo(qint64 field) {
    if (QStringList *stack = undoStackOf(field)) mainwindow::pushSnapshot(*stack, fieldText(field));
}

void frmmain::AssigneRedo(qint64 field) {
    if (QStringList *stack = redoStackOf(field)) mainwindow::pushSnapshot(*stack, fieldText(field));
}

void frmmain::AssigneUndoLess(qint64 field) {
    if (QStringList *stack = undoStackOf(field)) mainwindow::dropNewest(*stack);
}

void frmmain::AssigneRedoLess(qint64 field) {
    if (QStringList *stack = redoStackOf(field)) mainwindow::dropNewest(*stack);
}

void frmmain::AnnuleSaisie(qint64 field) {
    QStringList *undo = undoStackOf(field), *redo = redoStackOf(field);
    // This test stands for both stacks: redo is dereferenced below, so undoStackOf and redoStackOf
    // must know the same fields.
    if (!undo) return;
    QString text = fieldText(field);
    if (mainwindow::stepBack(*undo, *redo, text)) setFieldText(field, text);
}

void frmmain::RefaisSaisie(qint64 field) {
    QStringList *undo = undoStackOf(field), *redo = redoStackOf(field);
    if (!redo) return;
    QString text = fieldText(field);
    // The same step as in AnnuleSaisie with the stacks exchanged.
    if (mainwindow::stepBack(*redo, *undo, text)) setFieldText(field, text);
}

QString frmmain::SupprimeSelection(const QString &text, qint64 start, qint64 length) {
    // A negative start must stop here, as QString::remove would count it from the end.
    if (start < 0 || length <= 0 || start >= text.size()) return text;
    // A length past the end is cut short: "bonjour" with start 3 and length 10 gives "bon".
    return QString(text).remove(start, length);
}

void frmmain::ChercheOccurenceDef() {}
void frmmain::NextOccurenceDef() {}
void frmmain::PreviousOccurenceDef() {}
void frmmain::ChercheOccurenceRef() {}
void frmmain::ChercheOccurenceNotes() {}
void frmmain::NextOccurenceRef() {}
void frmmain::NextOccurenceNotes() {}
void frmmain::PreviousOccurenceRef() {}
void frmmain::PreviousOccurenceNotes() {}
QString frmmain::FaisLienSiNecessaire(const QString &text) { return text; }
bool frmmain::TesteDossierImage(QPlainTextEdit *) { return false; }
QString frmmain::InfoDossierImage(bool) { return {}; }
QString frmmain::OuvrirImageLocale() { return {}; }
QString frmmain::GetPathImg() { return {}; }
