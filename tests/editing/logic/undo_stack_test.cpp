// Undo and redo histories of the editing fields and the removal of a selected range.
#include "editing/logic/undo_stack.h"

#include <gtest/gtest.h>

using editing::stepBack;
using editing::UndoStack;

namespace {
QStringList list(std::initializer_list<const char *> items) {
    QStringList out;
    for (const char *s : items) out << QString::fromUtf8(s);
    return out;
}
}  // namespace

TEST(UndoStack, NewestFirstNoLimitAndEqualSnapshotsAllKept) {
    UndoStack s;
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(s.top(), QString());
    s.push("a");
    EXPECT_EQ(s.snapshots(), list({"a"}));
    s.push("b");
    s.push("b");
    EXPECT_EQ(s.snapshots(), list({"b", "b", "a"}));
    for (int i = 0; i < 5000; ++i) s.push(QString::number(i));
    EXPECT_EQ(s.size(), 5003);
    EXPECT_EQ(s.top(), "4999");
    s.clear();
    EXPECT_TRUE(s.isEmpty());
}

TEST(UndoStack, DroppingTakesTheNewestAndAnEmptyStackStaysEmpty) {
    UndoStack s;
    s.dropNewest();
    EXPECT_TRUE(s.isEmpty());
    s.push("old");
    s.push("new");
    s.dropNewest();
    EXPECT_EQ(s.snapshots(), list({"old"}));
    s.dropNewest();
    EXPECT_TRUE(s.isEmpty());
}

TEST(UndoStack, AnySnapshotTextIsASnapshot) {
    // The empty text and the text that once marked an empty stack are snapshots like any other:
    // the ones below stay reachable.
    for (const QString &odd : {QString(), QStringLiteral("<$@€>")}) {
        UndoStack undo, redo;
        undo.push("first");
        undo.push(odd);
        QString text = "now";
        ASSERT_TRUE(stepBack(undo, redo, text));
        EXPECT_EQ(text, odd);
        ASSERT_TRUE(stepBack(undo, redo, text));
        EXPECT_EQ(text, "first");
        EXPECT_TRUE(undo.isEmpty());
        EXPECT_EQ(redo.snapshots(), (QStringList{odd, "now"}));
    }
}

TEST(UndoStack, UndoAndRedoMoveTheTextBetweenTheStacks) {
    UndoStack undo, redo;
    QString text = "abc";
    EXPECT_FALSE(stepBack(undo, redo, text));  // nothing to undo
    EXPECT_FALSE(stepBack(redo, undo, text));  // nothing to redo
    EXPECT_EQ(text, "abc");
    EXPECT_TRUE(undo.isEmpty() && redo.isEmpty());

    undo.push("a");
    undo.push("ab");
    ASSERT_TRUE(stepBack(undo, redo, text));
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(undo.snapshots(), list({"a"}));
    EXPECT_EQ(redo.snapshots(), list({"abc"}));
    ASSERT_TRUE(stepBack(undo, redo, text));
    EXPECT_EQ(text, "a");
    EXPECT_TRUE(undo.isEmpty());
    EXPECT_EQ(redo.snapshots(), list({"ab", "abc"}));

    // A new edit pushes an undo snapshot and leaves the redo history alone; redo still brings
    // back what the undo saved, after pushing the edited text.
    undo.push(text);
    text = "aX";
    ASSERT_TRUE(stepBack(redo, undo, text));
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(undo.snapshots(), list({"aX", "a"}));
    EXPECT_EQ(redo.snapshots(), list({"abc"}));
}

TEST(UndoStack, RemovingARange) {
    struct Case {
        const char *text;
        qint64 start, length;
        const char *expected;
    } cases[] = {
        {"abcdef", 2, 3, "abf"},   {"abcdef", 1, 3, "aef"}, {"abc", 0, 0, "abc"},     {"abc", 1, -2, "abc"},
        {"abc", 3, 1, "abc"},      {"abc", 7, 1, "abc"},    {"abcdef", 4, 9, "abcd"}, {"abc", -1, 2, "abc"},
        {"déjà vu", 1, 3, "d vu"}, {"", 0, 1, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(editing::withoutRange(QString::fromUtf8(c.text), c.start, c.length),
                  QString::fromUtf8(c.expected))
            << c.text << " " << c.start << " " << c.length;
}
