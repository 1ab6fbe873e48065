// The SAMVIQ mark dialog's rules, without a window.

#include <gtest/gtest.h>

#include <vector>

#include "player/methods/SamviqMarkModel.h"

namespace quovis {
namespace {

// Cell marks for a dialog: index 0 is the reference; -1 means "not marked".
SamviqMarkModel dialog(std::vector<int> marks, int justWatched) {
    // A negative mark becomes a default cell, which the tests treat as unmarked; zero and above
    // become marked cells holding that value.
    std::vector<SamviqCellMark> cells;
    for (int m : marks) cells.push_back(m < 0 ? SamviqCellMark{} : SamviqCellMark{true, m});
    return SamviqMarkModel(cells, justWatched);
}

// Just after the reference plays nothing is marked, so trackbar, scale, finish and change mark are
// off, watch is on, and a trackbar move is refused, leaving it at 50.
TEST(SamviqMarkModel, FirstDialogAfterTheReference) {
    SamviqMarkModel m = dialog({-1, -1, -1, -1}, 0);
    EXPECT_EQ(m.selectedCell(), 0);
    EXPECT_EQ(m.justWatched(), 0);
    EXPECT_EQ(m.cellButtonText(0), "[Reference]");
    EXPECT_EQ(m.cellText(0), "Reference");
    EXPECT_EQ(m.currentSequenceText(), "Reference");
    // Sequences are lettered from A at cell 1, so cell 3 is "C"; only the selected cell's button
    // text is bracketed.
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(m.cellText(s), "mark not set");
        EXPECT_EQ(m.cellButtonText(s), std::string(1, char('A' + s - 1)));
    }
    EXPECT_FALSE(m.trackbarEnabled());
    EXPECT_FALSE(m.scaleEnabled());
    EXPECT_FALSE(m.finishEnabled());
    EXPECT_FALSE(m.changeMarkEnabled());
    EXPECT_TRUE(m.watchEnabled());
    EXPECT_EQ(m.trackbarPosition(), 50);
    EXPECT_FALSE(m.moveTrackbar(10));
    EXPECT_FALSE(m.finishTask());
    EXPECT_FALSE(m.isClosed());
}

// With only the reference there is nothing to mark, so finish is on at once and finishing gives
// -1.
TEST(SamviqMarkModel, WithoutSequencesFinishIsEnabledAtOnce) {
    SamviqMarkModel m = dialog({-1}, 0);
    EXPECT_TRUE(m.finishEnabled());
    EXPECT_TRUE(m.finishTask());
    EXPECT_EQ(m.result(), -1);
}

// Watching closes the dialog with the selected cell as result and stores the just-watched cell's
// mark: B's opening 50 is stored, while A's 80, passed in, is not.
TEST(SamviqMarkModel, WatchingANewSequenceAgainStoresItsMark) {
    SamviqMarkModel m = dialog({-1, 80, -1, -1}, 2);
    EXPECT_EQ(m.cellButtonText(2), "[B]");
    EXPECT_EQ(m.currentSequenceText(), "B");
    EXPECT_EQ(m.cellText(1), "mark 80");
    EXPECT_EQ(m.cellText(2), "new mark 50");
    EXPECT_TRUE(m.trackbarEnabled());
    EXPECT_TRUE(m.scaleEnabled());

    ASSERT_TRUE(m.watchVideo());
    EXPECT_EQ(m.end(), SamviqDialogEnd::WatchVideo);
    EXPECT_EQ(m.result(), 2);
    EXPECT_TRUE(m.storedHere(2));
    EXPECT_EQ(m.markOf(2), 50);
    EXPECT_FALSE(m.storedHere(1));
    EXPECT_FALSE(m.selectCell(1)) << "a closed dialog takes no more input";
}

// Trackbar position and mark add up to 100: position 30 shows 70, an old mark of 65 opens at 35,
// and position 0 gives 100; 101 and -1 are refused and leave position 0.
TEST(SamviqMarkModel, TrackbarShowsTheNewMarkBesideTheOld) {
    SamviqMarkModel fresh = dialog({-1, -1}, 1);
    ASSERT_TRUE(fresh.moveTrackbar(30));
    EXPECT_EQ(fresh.cellText(1), "new mark 70");

    SamviqMarkModel again = dialog({-1, 65}, 1);
    EXPECT_EQ(again.trackbarPosition(), 35);
    EXPECT_EQ(again.cellText(1), "old mark 65\nnew mark 65");
    ASSERT_TRUE(again.moveTrackbar(0));
    EXPECT_EQ(again.cellText(1), "old mark 65\nnew mark 100");
    EXPECT_FALSE(again.moveTrackbar(101));
    EXPECT_FALSE(again.moveTrackbar(-1));
    EXPECT_EQ(again.trackbarPosition(), 0);
}

// A stored 0 counts as a mark, not as "not set": the trackbar opens at 100 minus 0 and the old
// mark is shown.
TEST(SamviqMarkModel, RestartedSequenceShowsAnOldMarkOfZero) {
    SamviqMarkModel m = dialog({-1, 0, 40}, 1);
    EXPECT_EQ(m.trackbarPosition(), 100);
    EXPECT_EQ(m.cellText(1), "old mark 0\nnew mark 0");
}

// Finish needs every sequence except the one just watched to be marked; the reference never needs
// a mark.
TEST(SamviqMarkModel, FinishIsEnabledWhenEveryOtherSequenceIsMarked) {
    struct Case {
        std::vector<int> marks;
        int justWatched;
        bool finish;
    };
    const Case cases[] = {
        {{-1, 10, 20, -1}, 3, true},   // only the one just watched lacks a mark
        {{-1, 10, -1, -1}, 3, false},  // B has none
        {{-1, 10, 20, 30}, 0, true},   // after the reference, all marked
        {{-1, 10, 20, -1}, 0, false},
    };
    for (const Case& c : cases) {
        SamviqMarkModel m = dialog(c.marks, c.justWatched);
        EXPECT_EQ(m.finishEnabled(), c.finish) << "just watched " << c.justWatched;
    }

    // Position 25 means a mark of 75, stored for D when the task finishes; the result is -1, as it
    // is for finishing with no cell.
    SamviqMarkModel m = dialog({-1, 10, 20, -1}, 3);
    ASSERT_TRUE(m.moveTrackbar(25));
    ASSERT_TRUE(m.finishTask());
    EXPECT_EQ(m.end(), SamviqDialogEnd::FinishTask);
    EXPECT_EQ(m.result(), -1);
    EXPECT_TRUE(m.storedHere(3));
    EXPECT_EQ(m.markOf(3), 75);
}

// Choosing another cell stores the just-watched mark (position 20 gives 80) and ends the
// just-watched state, so A loses its brackets and C gains them.
TEST(SamviqMarkModel, LeavingTheJustWatchedCellStoresItsMark) {
    SamviqMarkModel m = dialog({-1, -1, -1, -1}, 1);
    ASSERT_TRUE(m.moveTrackbar(20));
    ASSERT_TRUE(m.selectCell(3));
    EXPECT_EQ(m.justWatched(), -1);
    EXPECT_TRUE(m.storedHere(1));
    EXPECT_EQ(m.markOf(1), 80);
    EXPECT_EQ(m.cellText(1), "mark 80");
    EXPECT_EQ(m.cellButtonText(1), "A");
    EXPECT_EQ(m.cellButtonText(3), "[C]");
    EXPECT_EQ(m.currentSequenceText(), "C");
    // C was never watched nor marked: nothing to change, trackbar at the bottom.
    EXPECT_FALSE(m.changeMarkEnabled());
    EXPECT_FALSE(m.trackbarEnabled());
    EXPECT_EQ(m.trackbarPosition(), 100);
    EXPECT_EQ(m.cellText(3), "mark not set");

    // Leaving C, or watching it, stores nothing for it.
    ASSERT_TRUE(m.selectCell(2));
    EXPECT_FALSE(m.storedHere(3));
    EXPECT_FALSE(m.isMarked(3));
    EXPECT_EQ(m.cellText(3), "mark not set");
    // Watching B returns 2 but stores nothing, since B was neither just watched nor opened with
    // change mark.
    ASSERT_TRUE(m.watchVideo());
    EXPECT_EQ(m.result(), 2);
    EXPECT_FALSE(m.storedHere(2));
    EXPECT_FALSE(m.selectCell(2)) << "closed";
}

// While the reference is selected the trackbar sits at 100 and change mark stays off; choosing A,
// marked 40, turns it on, and watching stores 40 unchanged.
TEST(SamviqMarkModel, SelectingTheReferenceNeverEnablesChangeMark) {
    SamviqMarkModel m = dialog({-1, 40, 60}, 2);
    ASSERT_TRUE(m.selectCell(0));
    EXPECT_FALSE(m.changeMarkEnabled());
    EXPECT_FALSE(m.changeMark());
    EXPECT_EQ(m.cellButtonText(0), "[Reference]");
    EXPECT_EQ(m.trackbarPosition(), 100);
    ASSERT_TRUE(m.selectCell(1));
    EXPECT_EQ(m.cellText(0), "Reference");
    EXPECT_TRUE(m.changeMarkEnabled());
    ASSERT_TRUE(m.watchVideo());
    EXPECT_EQ(m.markOf(1), 40) << "an unchanged mark is stored as it was";
    EXPECT_FALSE(m.selectCell(0));
}

// Moving off the just-watched reference ends that state, so coming back and watching it gives
// result 0 and stores no mark.
TEST(SamviqMarkModel, LeavingTheReferenceAfterWatchingItEndsJustWatched) {
    SamviqMarkModel m = dialog({-1, -1, -1}, 0);
    ASSERT_TRUE(m.selectCell(2));
    EXPECT_EQ(m.justWatched(), -1);
    EXPECT_EQ(m.cellButtonText(0), "Reference");
    ASSERT_TRUE(m.selectCell(0));
    ASSERT_TRUE(m.watchVideo());
    EXPECT_EQ(m.result(), 0);
    EXPECT_FALSE(m.storedHere(1));
    EXPECT_FALSE(m.storedHere(2));
}

// A marked earlier cell turns change mark on, but the trackbar stays locked at 30, which is 100
// minus 70.
TEST(SamviqMarkModel, ChangeMarkOnAnEarlierSequence) {
    SamviqMarkModel m = dialog({-1, 70, -1, -1}, 0);
    EXPECT_FALSE(m.changeMark()) << "disabled at opening";
    ASSERT_TRUE(m.selectCell(1));
    EXPECT_TRUE(m.changeMarkEnabled());
    EXPECT_FALSE(m.trackbarEnabled());
    EXPECT_EQ(m.trackbarPosition(), 30);
    EXPECT_EQ(m.cellText(1), "mark 70");

    // Pressing change mark unlocks trackbar and scale and turns itself off; position 55 then shows
    // 45, which is stored when the cell is left.
    ASSERT_TRUE(m.changeMark());
    EXPECT_FALSE(m.changeMarkEnabled());
    EXPECT_TRUE(m.trackbarEnabled());
    EXPECT_TRUE(m.scaleEnabled());
    EXPECT_EQ(m.cellText(1), "old mark 70\nnew mark 70");
    ASSERT_TRUE(m.moveTrackbar(55));
    EXPECT_EQ(m.cellText(1), "old mark 70\nnew mark 45");

    ASSERT_TRUE(m.selectCell(2));
    EXPECT_EQ(m.markOf(1), 45);
    EXPECT_EQ(m.cellText(1), "mark 45");
    EXPECT_FALSE(m.trackbarEnabled());
}

// Cells fill rows of four and the row count rounds up: ten cells give rows of 4, 4 and 2, and 21
// give six rows, the last holding one.
TEST(SamviqMarkModel, CellsFillRowsOfFour) {
    struct Case {
        int cells;
        int rows;
        std::vector<int> perRow;
    };
    const Case cases[] = {
        {1, 1, {1}}, {4, 1, {4}}, {5, 2, {4, 1}}, {10, 3, {4, 4, 2}}, {21, 6, {4, 4, 4, 4, 4, 1}},
    };
    for (const Case& c : cases) {
        SamviqMarkModel m(std::vector<SamviqCellMark>(c.cells), 0);
        EXPECT_EQ(m.rowCount(), c.rows) << c.cells << " cells";
        std::vector<int> perRow(m.rowCount(), 0);
        for (int k = 0; k < m.cellCount(); ++k) {
            EXPECT_EQ(SamviqMarkModel::cellColumn(k), k % 4);
            ++perRow.at(SamviqMarkModel::cellRow(k));
        }
        EXPECT_EQ(perRow, c.perRow) << c.cells << " cells";
    }
    // With ten cells the ninth sequence is I; index 10 is past the last cell and has no name.
    SamviqMarkModel nine(std::vector<SamviqCellMark>(10), 0);
    EXPECT_EQ(nine.cellName(9), "I");
    EXPECT_EQ(nine.cellName(10), "");
}

TEST(SamviqMarkModel, OutOfRangeInputIsRefused) {
    SamviqMarkModel m = dialog({-1, -1}, 7);  // an impossible step opens on the reference
    // A cell past the end, a negative index and the cell already selected are all refused, and the
    // text of a missing cell is empty.
    EXPECT_EQ(m.selectedCell(), 0);
    EXPECT_FALSE(m.selectCell(2));
    EXPECT_FALSE(m.selectCell(-1));
    EXPECT_FALSE(m.selectCell(0)) << "already selected";
    EXPECT_EQ(m.cellText(5), "");
}

}  // namespace
}  // namespace quovis
