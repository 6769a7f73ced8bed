#pragma once
// Undo and redo stacks of the editing fields. A stack is a list of text snapshots, newest
// first; a stack without a snapshot holds exactly one element, the sentinel.
#include <QString>
#include <QStringList>

namespace mainwindow {

// The element that marks an empty stack.
QString undoSentinel();

// Makes the stack the one-element stack of the sentinel.
void resetStack(QStringList &stack);

// True when element 0 is a snapshot (neither an empty list nor the sentinel).
bool holdsSnapshot(const QStringList &stack);

// Pushes a snapshot: it replaces the sentinel, or goes in front of the older snapshots.
void pushSnapshot(QStringList &stack, const QString &text);

// Drops the newest snapshot; the last one gives way to the sentinel.
void dropNewest(QStringList &stack);

// One undo (or, with the stacks swapped, one redo) step on a field's text: when `from` holds
// a snapshot, the current text goes onto `to`, the newest snapshot of `from` becomes the text
// and leaves `from`. Returns false, changing nothing, when `from` holds no snapshot.
bool stepBack(QStringList &from, QStringList &to, QString &text);

}  // namespace mainwindow
