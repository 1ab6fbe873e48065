#pragma once
// The state of the SAMVIQ mark dialog: the grid of sequence cells, the mark
// trackbar and the three buttons. The Qt dialog only mirrors this class; the
// runner reads the outcome and the stored marks once the dialog has closed.
//
// Cell 0 is the explicit reference, cell s >= 1 the sequence lettered
// 'A' + s - 1. The trackbar runs 0..100 with the mark 100 - position (top is
// 100). Owned and used on the user-interface thread only.

#include <string>
#include <vector>

namespace quovis {

// What the plan knows about one cell when the dialog opens.
struct SamviqCellMark {
    bool marked = false;
    int mark = 0;
};

enum class SamviqDialogEnd {
    Open,        // still showing
    WatchVideo,  // the selected cell is played next
    FinishTask,  // the run is over
};

class SamviqMarkModel {
public:
    static constexpr int kCellsPerRow = 4;
    static constexpr int kTrackbarMin = 0;
    static constexpr int kTrackbarMax = 100;
    static constexpr int kInitialPosition = 50;

    // marks: one per step, entry 0 for the explicit reference (its flag is
    // ignored). justWatched: the step whose playback has just ended; it must
    // name a cell, otherwise the reference cell is taken.
    SamviqMarkModel(std::vector<SamviqCellMark> marks, int justWatched);

    // Grid of cells, four to a row, in step order.
    int cellCount() const { return static_cast<int>(cells_.size()); }
    int rowCount() const { return (cellCount() - 1) / kCellsPerRow + 1; }
    static int cellRow(int k) { return k / kCellsPerRow; }
    static int cellColumn(int k) { return k % kCellsPerRow; }

    // "Reference" or the sequence letter; empty outside the grid.
    std::string cellName(int k) const;
    // The cell's button: its name, in square brackets while selected.
    std::string cellButtonText(int k) const;
    // The cell's state text: "Reference", "mark %i", "mark not set",
    // "new mark %i" or "old mark %i\nnew mark %i".
    std::string cellText(int k) const;
    // The "Current sequence:" text: the selected cell's name.
    std::string currentSequenceText() const { return cellName(selectedCell_); }

    int justWatched() const { return justWatched_; }
    int selectedCell() const { return selectedCell_; }
    int trackbarPosition() const { return position_; }
    int trackbarMark() const { return kTrackbarMax - position_; }

    bool trackbarEnabled() const { return trackbarEnabled_; }
    // The numeric scale labels and the "Please, vote ..." text.
    bool scaleEnabled() const { return scaleEnabled_; }
    bool changeMarkEnabled() const { return changeMarkEnabled_; }
    bool finishEnabled() const { return finishEnabled_; }
    bool watchEnabled() const { return !isClosed(); }

    // Marks as they stand now (those stored while the dialog is open included).
    bool isMarked(int k) const;
    int markOf(int k) const;
    // Whether this dialog stored a mark for cell k.
    bool storedHere(int k) const;

    // The expert's operations. Each returns false and changes nothing when
    // the control it stands for is disabled, the argument is out of range or
    // the dialog has closed.
    bool moveTrackbar(int position);
    bool selectCell(int k);
    bool changeMark();
    bool watchVideo();
    bool finishTask();

    bool isClosed() const { return end_ != SamviqDialogEnd::Open; }
    SamviqDialogEnd end() const { return end_; }
    // The step to play next after "Watch video", -1 after "Finish task"
    // (and while the dialog is open).
    int result() const;

private:
    struct Cell {
        SamviqCellMark mark;
        bool storedHere = false;
        std::string text;
    };

    static char letterOf(int k) { return static_cast<char>('A' + k - 1); }
    bool isSequence(int k) const { return k >= 1 && k < cellCount(); }
    bool isMarkedSequence(int k) const { return isSequence(k) && cells_[k].mark.marked; }
    void storeMark(int k);
    // Stores the selected cell's mark when it is the sequence just watched or
    // a marked one: what leaving it, "Watch video" and "Finish task" share.
    void storeSelectedIfDue();
    void showNewMark(int k);

    std::vector<Cell> cells_;
    int justWatched_ = 0;
    int selectedCell_ = 0;
    int position_ = kInitialPosition;
    bool trackbarEnabled_ = true;
    bool scaleEnabled_ = true;
    bool changeMarkEnabled_ = false;
    bool finishEnabled_ = false;
    SamviqDialogEnd end_ = SamviqDialogEnd::Open;
};

}  // namespace quovis
