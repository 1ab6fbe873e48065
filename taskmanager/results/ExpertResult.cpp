/*
 * Implements the ExpertResult record that a reader fills from one result file and the counting
 * later reads. The marks go into a row-major filmCount by filmCount grid of cells through
 * addMarks, and sit beside per-film click bins, grades and own-scale marks. computeFilmMarks and
 * computeWeight derive their figures from the cells, and releaseWorkingData or discard then empty
 * those vectors. Every accessor checks both the index and whether the vector is empty, so a
 * released or discarded record answers with zero cells and zero bins.
 */
#include "taskmanager/results/ExpertResult.h"

namespace quovis {

namespace {

// Zero-valued answers for lookups out of range or after the vectors were freed; cell() and
// clickBinsOf() return references to them, so callers never need a null check.
const MarkCell kEmptyCell{};
const ClickBins kEmptyBins{};

}  // namespace

// Accepted, and any value outside the enumerators, falls through the switch to the internal-error
// text.
const char* discardReasonText(DiscardReason reason) {
    switch (reason) {
        case DiscardReason::FilmNotInTask:
            return "found files in result that are not present in test!,\n";
        case DiscardReason::ResultsTooShort:
            return "results are shorter than they must be!\n";
        case DiscardReason::TestCountMismatch:
            return "wrong number of tests in results header\n";
        case DiscardReason::FilmCountMismatch:
            return "wrong number of films in results header\n";
        case DiscardReason::WrongTaskType:
            return "wrong task type\n";
        case DiscardReason::AverageFramerateMismatch:
            return "possibility of averaging framerate is different from what is set in task!\n";
        case DiscardReason::PauseMismatch:
            return "possibility of pausing is different from what is set in task\n";
        case DiscardReason::RewindMismatch:
            return "possibility of rewinding is different from what is set in task\n";
        case DiscardReason::CoverageMismatch:
            return "Task coverage is not the same as in the task\n";
        case DiscardReason::RatingScaleMismatch:
            return "wrong rating scale\n";
        case DiscardReason::RepeatsInconsistent:
            return "repeated videos graded inconsistently\n";
        case DiscardReason::KnownAnswersMissed:
            return "known-answer videos graded wrong\n";
        case DiscardReason::Accepted:
            break;
    }
    return "Internal error!,\n";
}

// Rounding up keeps every frame of the film below bin 25. Example: 250 frames give (250 + 24) / 25
// = 10; 251 frames give 11, and frame 250 lands in bin 22. The int64 sum keeps a frameCount near
// INT32_MAX from overflowing when 24 is added.
int32_t clickBinWidth(int32_t frameCount) {
    if (frameCount <= 0) return 0;
    return static_cast<int32_t>((int64_t{frameCount} + kClickBinCount - 1) / kClickBinCount);
}

// A negative count becomes 0, which leaves every vector empty. The vectors are sized from the
// filmCount member, which is correct only because filmCount is declared before them in the class.
ExpertResult::ExpertResult(int32_t count)
    : filmCount(count < 0 ? 0 : count),
      decompressors(static_cast<std::size_t>(filmCount)),
      filmMarks(static_cast<std::size_t>(filmCount), 0.0),
      grades(static_cast<std::size_t>(filmCount)),
      ownMarks(static_cast<std::size_t>(filmCount)),
      cells(static_cast<std::size_t>(filmCount) * static_cast<std::size_t>(filmCount)),
      clickBins(static_cast<std::size_t>(filmCount), ClickBins{}) {}

// No checks at all: callers must already have tested that cells is non-empty and that both indices
// are in range.
MarkCell& ExpertResult::cellAt(int32_t row, int32_t column) {
    return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(filmCount) +
                 static_cast<std::size_t>(column)];
}

const MarkCell& ExpertResult::cell(int32_t row, int32_t column) const {
    if (cells.empty() || !inRange(row) || !inRange(column)) return kEmptyCell;
    return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(filmCount) +
                 static_cast<std::size_t>(column)];
}

// a goes to cell (i, j) and b to cell (j, i), so row r always holds the marks film r received.
// Example: addMarks(0, 2, 7.5, 2.5) adds 7.5 to cell (0, 2) and 2.5 to cell (2, 0). A mark of
// exactly 0 is recorded.
void ExpertResult::addMarks(int32_t i, int32_t j, double a, double b) {
    if (cells.empty() || !inRange(i) || !inRange(j)) return;
    if (!(a < 0.0)) {
        MarkCell& c = cellAt(i, j);
        c.total += a;
        c.sumOfSquares += a * a;
        ++c.count;
    }
    if (!(b < 0.0)) {
        MarkCell& c = cellAt(j, i);
        c.total += b;
        c.sumOfSquares += b * b;
        ++c.count;
    }
}

// The bin is checked here because ClickBins is a fixed array. The film is checked inside
// clickBinsOf, which returns the zero bins.
int32_t ExpertResult::clicksIn(int32_t film, int32_t bin) const {
    if (bin < 0 || bin >= kClickBinCount) return 0;
    return clickBinsOf(film)[static_cast<std::size_t>(bin)];
}

const ClickBins& ExpertResult::clickBinsOf(int32_t film) const {
    if (clickBins.empty() || !inRange(film)) return kEmptyBins;
    return clickBins[static_cast<std::size_t>(film)];
}

// A missing text leaves the film's earlier entry as it was.
void ExpertResult::setDecompressor(int32_t film, const std::optional<std::string>& text) {
    if (decompressors.empty() || !inRange(film) || !text) return;
    decompressors[static_cast<std::size_t>(film)] = *text;
}

// Only the upper triangle is tested, so a pair whose marks all went to cell (j, i) counts as
// missing. A record whose cells were freed passes.
bool ExpertResult::allPairsPresent() const {
    if (cells.empty()) return true;
    for (int32_t i = 0; i < filmCount; ++i) {
        for (int32_t j = i + 1; j < filmCount; ++j) {
            if (cell(i, j).count == 0) return false;
        }
    }
    return true;
}

// Example: row 0 with cells (0,1) total 12 from 2 marks and (0,2) total 5 from 1 mark gives 17 / 3
// ≈ 5.67. Single-stimulus marks all sit in column 0 and are averaged the same way.
void ExpertResult::computeFilmMarks() {
    if (cells.empty()) return;
    for (int32_t i = 0; i < filmCount; ++i) {
        double total = 0.0;
        int64_t count = 0;
        for (int32_t j = 0; j < filmCount; ++j) {
            total += cell(i, j).total;
            count += cell(i, j).count;
        }
        filmMarks[static_cast<std::size_t>(i)] =
            count != 0 ? total / static_cast<double>(count) : 0.0;
    }
}

// For each upper-triangle cell with at least two marks, d * (E[x²] − mean²) / (d − 1) is its
// sample variance. Example: marks 4 and 6 give d = 2, mean 5 and 26 − 25 = 1, so the variance is 2
// and the weight is (10 − 1) * 0.1 = 0.9. Any average variance of 10 or more is held at the floor
// of 0.5.
void ExpertResult::computeWeight() {
    if (cells.empty()) return;
    double varianceSum = 0.0;
    int32_t repeatedPairs = 0;
    for (int32_t j = 0; j < filmCount; ++j) {
        for (int32_t k = j + 1; k < filmCount; ++k) {
            const MarkCell& c = cell(j, k);
            if (c.count <= 1) continue;
            const double d = c.count;
            const double mean = c.total / d;
            varianceSum += d * (c.sumOfSquares / d - mean * mean) / (d - 1.0);
            ++repeatedPairs;
        }
    }
    if (repeatedPairs == 0) {
        weight = 1.0;
        return;
    }
    const double v = varianceSum / repeatedPairs;
    const double w = (10.0 - 0.5 * v) * 0.1;
    weight = w > 0.5 ? w : 0.5;
}

// Swapping each vector with an empty temporary gives its capacity back, which clear() would not.
// filmCount, weight, rejected, the name and the reliability stay as they were.
void ExpertResult::discard(DiscardReason reason) {
    discardReason = reason;
    if (reason == DiscardReason::Accepted) return;
    std::vector<MarkCell>().swap(cells);
    std::vector<std::optional<std::string>>().swap(decompressors);
    std::vector<ClickBins>().swap(clickBins);
    screenResolution.reset();
    assessmentTime.reset();
    std::vector<double>().swap(filmMarks);
    std::vector<std::vector<int32_t>>().swap(grades);
    std::vector<MarkCell>().swap(ownMarks);
    std::vector<PairComparison>().swap(comparisons);
}

// None for a film never marked, and for every film once discard() has freed ownMarks.
std::optional<double> ExpertResult::ownMark(int32_t film) const {
    if (ownMarks.empty() || !inRange(film)) return std::nullopt;
    const MarkCell& c = ownMarks[static_cast<std::size_t>(film)];
    if (c.count == 0) return std::nullopt;
    return c.total / static_cast<double>(c.count);
}

// filmMarks, grades, ownMarks and comparisons stay, since the reports and subject models read them
// later.
void ExpertResult::releaseWorkingData() {
    std::vector<MarkCell>().swap(cells);
    std::vector<ClickBins>().swap(clickBins);
}

}  // namespace quovis
