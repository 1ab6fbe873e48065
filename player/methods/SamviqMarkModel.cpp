/*
 * Holds the SAMVIQ mark dialog's state, so the dialog only has to mirror it. The constructor
 * copies the plan's marks, clamped to the trackbar range, resets the reference cell, selects the
 * cell just watched and decides once whether Finish is available. After that, the expert's
 * operations move the trackbar, switch cells, reopen a stored mark for change or close the dialog.
 * Leaving a cell, Watch video and Finish task all store the selected sequence's trackbar mark when
 * it was just watched or already marked, and they set storedHere so the runner copies back only
 * those cells.
 */
#include "player/methods/SamviqMarkModel.h"

#include <algorithm>
#include <utility>

#include "player/methods/TableText.h"

namespace quovis {

namespace {

std::string markText(int mark) {
    return tableFormat(IdSamviqMark, mark);
}

}  // namespace

SamviqMarkModel::SamviqMarkModel(std::vector<SamviqCellMark> marks, int justWatched) {
    // The reference cell always exists, even for a plan without sequences.
    if (marks.empty()) marks.resize(1);
    cells_.reserve(marks.size());
    for (const SamviqCellMark& m : marks) {
        Cell cell;
        cell.mark.marked = m.marked;
        // Out-of-range plan marks are pulled into 0..100, so 130 becomes 100 and -5 becomes 0.
        cell.mark.mark = std::clamp(m.mark, kTrackbarMin, kTrackbarMax);
        cells_.push_back(std::move(cell));
    }
    // Whatever the caller passed for the reference is discarded, so cell 0 is never marked.
    cells_[0].mark = SamviqCellMark{};
    cells_[0].text = tableText(IdSamviqReferenceName);

    // An index outside the grid falls back to the reference; with 5 cells, a justWatched of 7
    // becomes 0.
    if (justWatched < 0 || justWatched >= cellCount()) justWatched = 0;
    justWatched_ = justWatched;
    selectedCell_ = justWatched;

    // The sequence just watched gets its mark from the trackbar on "Finish
    // task", so only the others need one already.
    finishEnabled_ = true;
    // finishEnabled_ is set only here. For example, with A and C marked and B just watched, Finish
    // is enabled; with A just watched and B unmarked, it stays disabled for the dialog's whole
    // life.
    for (int s = 1; s < cellCount(); ++s) {
        if (s != justWatched_ && !cells_[s].mark.marked) finishEnabled_ = false;
        cells_[s].text =
            cells_[s].mark.marked ? markText(cells_[s].mark.mark) : tableText(IdSamviqMarkNotSet);
    }

    if (isSequence(justWatched_)) {
        if (cells_[justWatched_].mark.marked) {
            // A stored mark of 70 puts the trackbar at position 30. An unmarked sequence keeps the
            // initial position 50, which is mark 50.
            position_ = kTrackbarMax - cells_[justWatched_].mark.mark;
        }
        showNewMark(justWatched_);
    } else {
        // The explicit reference is not evaluated.
        trackbarEnabled_ = false;
        scaleEnabled_ = false;
    }
}

std::string SamviqMarkModel::cellName(int k) const {
    if (k == 0) return tableText(IdSamviqReferenceName);
    if (!isSequence(k)) return {};
    return tableFormat(IdSamviqLetterButton, letterOf(k));
}

std::string SamviqMarkModel::cellButtonText(int k) const {
    if (k != selectedCell_) return cellName(k);
    if (k == 0) return tableText(IdSamviqReferenceButton);
    return tableFormat(IdSamviqSelectedLetter, letterOf(k));
}

std::string SamviqMarkModel::cellText(int k) const {
    if (k < 0 || k >= cellCount()) return {};
    return cells_[k].text;
}

bool SamviqMarkModel::isMarked(int k) const {
    return isMarkedSequence(k);
}

int SamviqMarkModel::markOf(int k) const {
    // The reference and cells outside the grid report 0.
    return isSequence(k) ? cells_[k].mark.mark : 0;
}

bool SamviqMarkModel::storedHere(int k) const {
    return isSequence(k) && cells_[k].storedHere;
}

bool SamviqMarkModel::moveTrackbar(int position) {
    // Moving the trackbar on the reference changes only the position; only a sequence cell shows
    // the new mark.
    if (isClosed() || !trackbarEnabled_) return false;
    if (position < kTrackbarMin || position > kTrackbarMax) return false;
    position_ = position;
    if (isSequence(selectedCell_)) showNewMark(selectedCell_);
    return true;
}

bool SamviqMarkModel::selectCell(int k) {
    if (isClosed() || k < 0 || k >= cellCount() || k == selectedCell_) return false;

    const int old = selectedCell_;
    // Leaving the reference restores its name text. A justWatched of -1 means no cell counts as
    // just watched any longer, so it cannot be stored again later.
    if (old == 0) {
        cells_[0].text = tableText(IdSamviqReferenceName);
        if (justWatched_ == 0) justWatched_ = -1;
    } else if (isMarkedSequence(old) || old == justWatched_) {
        // The stored mark is the current trackbar mark. For a marked cell that was never reopened,
        // the position still equals 100 minus its mark, so the same value is stored again, yet
        // storedHere is set.
        storeMark(old);
        justWatched_ = -1;
    }
    // Any other cell (a sequence never watched nor marked) keeps its text.

    if (isMarkedSequence(k)) {
        changeMarkEnabled_ = true;
        position_ = kTrackbarMax - cells_[k].mark.mark;
    } else {
        changeMarkEnabled_ = false;
        position_ = kTrackbarMax;
    }
    trackbarEnabled_ = false;
    selectedCell_ = k;
    return true;
}

bool SamviqMarkModel::changeMark() {
    // Reopening works only on a marked sequence whose Change mark button is still enabled, and it
    // disables that button until another cell is selected.
    if (isClosed() || !changeMarkEnabled_ || !isMarkedSequence(selectedCell_)) return false;
    changeMarkEnabled_ = false;
    trackbarEnabled_ = true;
    // After the explicit reference the scale starts greyed; it follows the
    // trackbar once that can be moved again.
    scaleEnabled_ = true;
    position_ = kTrackbarMax - cells_[selectedCell_].mark.mark;
    showNewMark(selectedCell_);
    return true;
}

bool SamviqMarkModel::watchVideo() {
    if (isClosed()) return false;
    // The selected mark is stored before closing, so the runner sees it through storedHere.
    storeSelectedIfDue();
    end_ = SamviqDialogEnd::WatchVideo;
    return true;
}

bool SamviqMarkModel::finishTask() {
    if (isClosed() || !finishEnabled_) return false;
    storeSelectedIfDue();
    end_ = SamviqDialogEnd::FinishTask;
    return true;
}

int SamviqMarkModel::result() const {
    // After Watch video, the result can be 0, so the reference is played again.
    return end_ == SamviqDialogEnd::WatchVideo ? selectedCell_ : -1;
}

void SamviqMarkModel::storeMark(int k) {
    Cell& cell = cells_[k];
    cell.mark.marked = true;
    cell.mark.mark = trackbarMark();
    cell.storedHere = true;
    // Once stored, the cell shows the plain "mark" text instead of the old and new pair.
    cell.text = markText(cell.mark.mark);
}

void SamviqMarkModel::storeSelectedIfDue() {
    const int s = selectedCell_;
    if (isSequence(s) && (s == justWatched_ || cells_[s].mark.marked)) storeMark(s);
}

void SamviqMarkModel::showNewMark(int k) {
    // A previously marked cell shows both its stored mark and the trackbar's mark; an unmarked one
    // shows only the new mark.
    cells_[k].text = cells_[k].mark.marked
                         ? tableFormat(IdSamviqOldNewMark, cells_[k].mark.mark, trackbarMark())
                         : tableFormat(IdSamviqNewMark, trackbarMark());
}

}  // namespace quovis
