#pragma once
// Undo and redo histories of the entry editor's fields. Each field has one undo stack and one
// redo stack of whole-field texts, newest first, with no depth limit; every snapshot counts,
// two equal ones included. A field's undo step and redo step move the field's text between
// its two stacks.
#include <QString>
#include <QStringList>

namespace editing {

class UndoStack {
public:
    // True when the stack holds no snapshot.
    bool isEmpty() const { return snapshots_.isEmpty(); }
    qsizetype size() const { return snapshots_.size(); }
    // The newest snapshot; the empty text when there is none.
    QString top() const { return snapshots_.value(0); }
    // Every snapshot, newest first.
    const QStringList &snapshots() const { return snapshots_; }

    // Puts a snapshot on top; the others move down one place.
    void push(const QString &text) { snapshots_.prepend(text); }
    // Drops the newest snapshot (nothing on an empty stack).
    void dropNewest();
    // Forgets every snapshot.
    void clear() { snapshots_.clear(); }

private:
    QStringList snapshots_;
};

// One undo step: when `undo` holds a snapshot, the field's current `text` goes onto `redo`,
// the newest snapshot becomes the text and leaves `undo`. Returns false, changing nothing,
// when there is nothing to undo. With the stacks swapped, the same step is a redo.
bool stepBack(UndoStack &undo, UndoStack &redo, QString &text);

// The text without `length` characters from `start` (0 = before the first character). A
// range that runs past the end is cut there; an empty or negative range, or one that starts
// outside the text, leaves the text as it is.
QString withoutRange(const QString &text, qint64 start, qint64 length);

}  // namespace editing
