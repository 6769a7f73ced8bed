// The main window's own state: the fields' undo stacks, selections, find state, progress.
#include <gtest/gtest.h>

#include "mainwindow/logic/frmmain_state.h"

using namespace mainwindow;

TEST(FrmMainState, EachFieldReachesItsOwnStacksAndTheEditorResetEmptiesThem) {
    FrmMainState st;
    // Each undo stack gets its field number and each redo stack the negative, so the ten stacks
    // hold ten different values and a crossed mapping shows up.
    for (qint64 field = FieldMot; field <= FieldTag; ++field) {
        st.undoStackOf(field)->push(QString::number(field));
        st.redoStackOf(field)->push(QString::number(-field));
    }
    EXPECT_TRUE(st.TableauFullDefs.isEmpty());
    // Field numbers run from 1 to 5. Outside them the result is a null pointer, which a caller has
    // to test before using the stack.
    EXPECT_EQ(st.undoStackOf(0), nullptr);
    EXPECT_EQ(st.redoStackOf(6), nullptr);

    // Read through the members themselves, not through undoStackOf, which would agree with its own
    // mistake.
    EXPECT_EQ(st.ChampMotUndo.top(), "1");
    EXPECT_EQ(st.MemoDefUndo.top(), "2");
    EXPECT_EQ(st.MemoRefUndo.top(), "3");
    EXPECT_EQ(st.MemoNotesUndo.top(), "4");
    EXPECT_EQ(st.ChampTagUndo.top(), "5");
    EXPECT_EQ(st.MemoNotesRedo.top(), "-4");
    EXPECT_EQ(st.ChampMotRedo.top(), "-1");
    st.resetUndoStacks();
    for (qint64 field = FieldMot; field <= FieldTag; ++field) {
        EXPECT_TRUE(st.undoStackOf(field)->isEmpty());
        EXPECT_TRUE(st.redoStackOf(field)->isEmpty());
    }
    // Each field number reaches its own pair.
    EXPECT_EQ(st.undoStackOf(FieldRef), &st.MemoRefUndo);
    EXPECT_EQ(st.redoStackOf(FieldTag), &st.ChampTagRedo);
}

TEST(FrmMainState, AnEmptySelectionKeepsTheRememberedOne) {
    FrmMainState st;
    st.rememberSelection(FieldDef, 4, 3);
    // A length of 0 is ignored as a whole: start 9 is not stored either, so start 4 and length 3
    // stay together as a pair.
    st.rememberSelection(FieldDef, 9, 0);
    EXPECT_EQ(st.MemoDefSelStart, 4);
    EXPECT_EQ(st.MemoDefSelLength, 3);
    st.rememberSelection(FieldTag, 1, 2);
    EXPECT_EQ(st.ChampTagSelStart, 1);
    EXPECT_EQ(st.ChampTagSelLength, 2);
    // Each field keeps its own selection, so storing the tag's leaves the definition's alone.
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
    // The ranks are set to values other than 0, so that a reset touching them would be noticed
    // below.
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
            // The rise is measured from the last value shown, not from the previous record, so
            // small steps add up until they reach the threshold.
            shown = current;
            ++count;
        }
    }
    return count;
}

// An import of up to 100 records refreshes at each percent, and the step becomes 5 points from 101
// on. With 1000 records, 5 points are 50 records, hence 20 refreshes; outside an import 1 point is
// 10 records, hence 100. A total of 0 gives 0 percent instead of a division by zero.
TEST(FrmMainState, ProgressRefreshesAtEveryPercentExceptForLargeImports) {
    EXPECT_EQ(refreshes(true, 100), 100);
    EXPECT_EQ(refreshes(false, 1000), 100);
    EXPECT_EQ(refreshes(true, 101), 20);  // only after a rise of 5 points or more
    EXPECT_EQ(refreshes(true, 1000), 20);
    EXPECT_EQ(percentDone(1, 0), 0);
}
