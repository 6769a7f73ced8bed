// Undo and redo stacks with their sentinel, and the main window's own state.
#include <gtest/gtest.h>

#include "mainwindow/logic/frmmain_state.h"
#include "mainwindow/logic/undo_stacks.h"

using namespace mainwindow;

TEST(UndoStacks, SentinelIsReplacedByTheFirstSnapshotAndComesBackAfterTheLast) {
    QStringList s;
    resetStack(s);
    EXPECT_EQ(s, QStringList{QStringLiteral("<$@€>")});
    EXPECT_FALSE(holdsSnapshot(s));
    pushSnapshot(s, QStringLiteral("S"));
    EXPECT_EQ(s, (QStringList{"S"}));
    pushSnapshot(s, QStringLiteral("T"));
    EXPECT_EQ(s, (QStringList{"T", "S"}));
    dropNewest(s);
    EXPECT_EQ(s, (QStringList{"S"}));
    dropNewest(s);
    EXPECT_EQ(s, QStringList{undoSentinel()});
    dropNewest(s);  // dropping from the sentinel stack keeps it
    EXPECT_EQ(s, QStringList{undoSentinel()});
}

TEST(UndoStacks, UndoAndRedoMoveTheTextBetweenTheStacks) {
    QStringList undo, redo;
    resetStack(undo);
    resetStack(redo);
    QString text = QStringLiteral("abc");
    EXPECT_FALSE(stepBack(undo, redo, text));  // nothing to undo: nothing changes
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(redo, QStringList{undoSentinel()});

    pushSnapshot(undo, QStringLiteral("a"));
    pushSnapshot(undo, QStringLiteral("ab"));
    ASSERT_TRUE(stepBack(undo, redo, text));
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(undo, (QStringList{"a"}));
    EXPECT_EQ(redo, (QStringList{"abc"}));
    ASSERT_TRUE(stepBack(undo, redo, text));
    EXPECT_EQ(text, "a");
    EXPECT_EQ(undo, QStringList{undoSentinel()});
    EXPECT_EQ(redo, (QStringList{"ab", "abc"}));
    // Redo is the mirror image.
    ASSERT_TRUE(stepBack(redo, undo, text));
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(undo, (QStringList{"a"}));
    EXPECT_EQ(redo, (QStringList{"abc"}));
}

TEST(UndoStacks, ASnapshotEqualToTheSentinelTextIsStillASnapshotPosition) {
    // A field whose text is empty pushes an empty snapshot, which is not the sentinel.
    QStringList s;
    resetStack(s);
    pushSnapshot(s, QString());
    EXPECT_TRUE(holdsSnapshot(s));
}

TEST(FrmMainState, NewStateHoldsEmptyStacksAndTheEditorResetGivesTheSentinel) {
    FrmMainState st;
    for (qint64 field = FieldMot; field <= FieldTag; ++field) {
        EXPECT_TRUE(st.undoStackOf(field)->isEmpty());
        EXPECT_TRUE(st.redoStackOf(field)->isEmpty());
    }
    EXPECT_TRUE(st.TableauFullDefs.isEmpty());
    EXPECT_EQ(st.undoStackOf(0), nullptr);
    EXPECT_EQ(st.redoStackOf(6), nullptr);

    pushSnapshot(st.MemoNotesUndo, QStringLiteral("x"));
    pushSnapshot(st.MemoNotesUndo, QStringLiteral("y"));
    st.resetUndoStacks();
    for (qint64 field = FieldMot; field <= FieldTag; ++field) {
        EXPECT_EQ(*st.undoStackOf(field), QStringList{undoSentinel()});
        EXPECT_EQ(*st.redoStackOf(field), QStringList{undoSentinel()});
    }
    // Each field number reaches its own pair.
    EXPECT_EQ(st.undoStackOf(FieldRef), &st.MemoRefUndo);
    EXPECT_EQ(st.redoStackOf(FieldTag), &st.ChampTagRedo);
}

TEST(FrmMainState, AnEmptySelectionKeepsTheRememberedOne) {
    FrmMainState st;
    st.rememberSelection(FieldDef, 4, 3);
    st.rememberSelection(FieldDef, 9, 0);
    EXPECT_EQ(st.MemoDefSelStart, 4);
    EXPECT_EQ(st.MemoDefSelLength, 3);
    st.rememberSelection(FieldTag, 1, 2);
    EXPECT_EQ(st.ChampTagSelStart, 1);
    EXPECT_EQ(st.ChampTagSelLength, 2);
    EXPECT_EQ(st.MemoDefSelStart, 4);

    st.rememberMousePosition(FieldNotes, 12);
    st.rememberExitPosition(FieldRef, 5);
    st.rememberExitPosition(FieldMot, 7);  // the headword field keeps no exit position
    EXPECT_EQ(st.MemoNotesPos, 12);
    EXPECT_EQ(st.MemoRefLastPos, 5);
}

TEST(FrmMainState, ShowingAnEntryClearsTheFindStateButKeepsTheRanks) {
    FrmMainState st;
    st.searchTextDef = QStringLiteral("a");
    st.searchTextNotes = QStringLiteral("b");
    st.FindSearchTextRef = st.MenuContextuelDefSuivant = st.MenuContextuelNotesPrecedent = true;
    st.OrdreOccurenceDef = 3;
    st.OrdreOccurenceNotes = 2;
    st.resetFindState();
    EXPECT_TRUE(st.searchTextDef.isEmpty());
    EXPECT_TRUE(st.searchTextNotes.isEmpty());
    EXPECT_FALSE(st.FindSearchTextRef || st.MenuContextuelDefSuivant || st.MenuContextuelNotesPrecedent);
    EXPECT_EQ(st.OrdreOccurenceDef, 3);
    EXPECT_EQ(st.OrdreOccurenceNotes, 2);
}

// Counts the refreshes of the progress box over a run of records.
static int refreshes(bool csvImport, qint64 records) {
    const double step = progressStep(csvImport, records);
    double shown = 0;
    int count = 0;
    for (qint64 place = 1; place <= records; ++place) {
        const double current = percentDone(place, records);
        if (progressRefreshDue(current, shown, step)) {
            shown = current;
            ++count;
        }
    }
    return count;
}

TEST(FrmMainState, ProgressRefreshesAtEveryPercentExceptForLargeImports) {
    EXPECT_EQ(refreshes(true, 100), 100);
    EXPECT_EQ(refreshes(false, 1000), 100);
    EXPECT_EQ(refreshes(true, 101), 20);  // only after a rise of 5 points or more
    EXPECT_EQ(refreshes(true, 1000), 20);
    EXPECT_EQ(percentDone(1, 0), 0);
}
