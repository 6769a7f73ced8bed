/*
 * Moves whole-text snapshots between a field's two histories and cuts ranges out of a text.
 */
#include "editing/logic/undo_stack.h"

namespace editing {

void UndoStack::dropNewest() {
    if (!snapshots_.isEmpty()) snapshots_.removeFirst();
}

bool stepBack(UndoStack &undo, UndoStack &redo, QString &text) {
    if (undo.isEmpty()) return false;
    redo.push(text);
    text = undo.top();
    undo.dropNewest();
    return true;
}

QString withoutRange(const QString &text, qint64 start, qint64 length) {
    if (start < 0 || length <= 0 || start >= text.size()) return text;
    // The length is bounded before it is narrowed: in a text of 5 characters, start 3 and length
    // 10 remove 2.
    return QString(text).remove(qsizetype(start), qsizetype(qMin<qint64>(length, text.size() - start)));
}

}  // namespace editing
