/*
 * Moves text snapshots between an undo and a redo list; every function that changes a list leaves
 * at least one element in it, the sentinel if nothing else.
 */
#include "mainwindow/logic/undo_stacks.h"

namespace mainwindow {

QString undoSentinel() { return QStringLiteral("<$@€>"); }

void resetStack(QStringList &stack) { stack = QStringList{undoSentinel()}; }

bool holdsSnapshot(const QStringList &stack) { return !stack.isEmpty() && stack.first() != undoSentinel(); }

void pushSnapshot(QStringList &stack, const QString &text) {
    if (!stack.isEmpty() && stack.first() == undoSentinel())
        stack.first() = text;
    else
        stack.prepend(text);
}

void dropNewest(QStringList &stack) {
    if (stack.size() <= 1)
        resetStack(stack);
    else
        stack.removeFirst();
}

bool stepBack(QStringList &from, QStringList &to, QString &text) {
    if (!holdsSnapshot(from)) return false;
    // The current text has to be saved before the next line overwrites it, or the opposite step
    // could not restore it.
    pushSnapshot(to, text);
    text = from.first();
    dropNewest(from);
    return true;
}

}  // namespace mainwindow
