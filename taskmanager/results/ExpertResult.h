#pragma once
// One expert's answers to a task as read from that expert's result file, and
// what the counting derives from them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "taskmanager/results/SubjectModels.h"

namespace quovis {

// The marks a film received against one other film (or, for the
// single-stimulus methods, all its marks in column 0).
struct MarkCell {
    double total = 0.0;
    double sumOfSquares = 0.0;
    int32_t count = 0;
};

// Why a result file was left out of the averages; Accepted when it was not.
enum class DiscardReason : int32_t {
    Accepted = 0,
    FilmNotInTask = 1,
    ResultsTooShort = 2,
    TestCountMismatch = 3,
    FilmCountMismatch = 4,
    WrongTaskType = 5,
    AverageFramerateMismatch = 6,
    PauseMismatch = 7,
    RewindMismatch = 8,
    CoverageMismatch = 9,
    // The rating methods: the header's rating scale is not the task's; the
    // expert's two grades of the videos shown twice lie further apart than
    // the task allows; too few known-answer viewings were graded inside
    // their range.
    RatingScaleMismatch = 10,
    RepeatsInconsistent = 11,
    KnownAnswersMissed = 12,
};

// The text the report writes behind a discarded file's name, line feed
// included. Values without a text of their own give "Internal error!,\n".
const char* discardReasonText(DiscardReason reason);

// A KEVCQE film's length is split into this many equal bins for counting clicks.
constexpr int kClickBinCount = 25;
using ClickBins = std::array<int32_t, kClickBinCount>;

// Frames per click bin: frameCount / 25 rounded up; 0 for a film of no known
// length.
int32_t clickBinWidth(int32_t frameCount);

// How reliably an expert of a rating task graded, as the reading found it.
struct RatingReliability {
    // The file was read up to the check; the figures below are its own.
    bool checked = false;
    // The mean over the videos shown twice of the difference between their
    // two grades, in the scale's grades; none when no video is shown twice.
    std::optional<double> repeatConsistency;
    // The viewings of known-answer videos graded inside their range, out of
    // all viewings of known-answer videos.
    int32_t knownHits = 0;
    int32_t knownViewings = 0;
};

class ExpertResult {
public:
    explicit ExpertResult(int32_t filmCount);

    void setExpertName(const std::string& text) { expertName = text; }

    // Records a for film i against film j and b for film j against film i; a
    // negative mark means "no mark" and is not recorded. Films out of range
    // are ignored.
    void addMarks(int32_t i, int32_t j, double a, double b);
    void addClick(int32_t film, int32_t bin) {
        if (clickBins.empty() || !inRange(film) || bin < 0 || bin >= kClickBinCount) return;
        ++clickBins[static_cast<std::size_t>(film)][static_cast<std::size_t>(bin)];
    }
    int32_t clicksIn(int32_t film, int32_t bin) const;
    // A rating method's grade of film, on the task's scale, in file order.
    void addGrade(int32_t film, int32_t grade) {
        if (!grades.empty() && inRange(film)) {
            grades[static_cast<std::size_t>(film)].push_back(grade);
        }
    }
    // A film's mark on the method's own scale (a DSIS or ACR grade, a SAMVIQ
    // mark, a DSCQS film mark as the report forms it), in file order.
    void addOwnMark(int32_t film, double mark) {
        if (!ownMarks.empty() && inRange(film)) {
            MarkCell& c = ownMarks[static_cast<std::size_t>(film)];
            c.total += mark;
            c.sumOfSquares += mark * mark;
            ++c.count;
        }
    }
    // The mean of a film's own-scale marks; none for a film never marked.
    std::optional<double> ownMark(int32_t film) const;
    // A comparison method's test as a signed comparison of two films.
    void addComparison(int32_t first, int32_t second, double value) {
        if (accepted() && inRange(first) && inRange(second)) {
            comparisons.push_back(
                {static_cast<std::size_t>(first), static_cast<std::size_t>(second), value});
        }
    }
    void setDecompressor(int32_t film, const std::optional<std::string>& text);
    void setScreenResolution(const std::string& text) { screenResolution = text; }
    void setAssessmentTime(const std::string& text) { assessmentTime = text; }

    // Whether every pair of films i < j has at least one mark for film i.
    bool allPairsPresent() const;
    // Per film: the mean of every mark in its row, 0.0 for a film never marked.
    void computeFilmMarks();
    // The consistency weight from the pairs judged more than once.
    void computeWeight();

    // A nonzero reason frees everything but the name and the reliability.
    void discard(DiscardReason reason);
    void reject() { rejected = 1; }
    bool accepted() const { return discardReason == DiscardReason::Accepted; }

    // Frees the mark cells and click bins once the film marks, the weight and
    // the click totals have been taken from them; the rest (the rating
    // grades included) stays.
    void releaseWorkingData();

    const MarkCell& cell(int32_t row, int32_t column) const;
    bool hasCells() const { return !cells.empty(); }
    bool hasClickBins() const { return !clickBins.empty(); }
    const ClickBins& clickBinsOf(int32_t film) const;

    double weight = 1.0;
    int32_t filmCount = 0;
    std::vector<std::optional<std::string>> decompressors;
    std::optional<std::string> screenResolution;
    std::optional<std::string> assessmentTime;
    std::vector<double> filmMarks;
    int32_t rejected = 0;
    std::optional<std::string> expertName;
    DiscardReason discardReason = DiscardReason::Accepted;
    // The rating methods: every grade per film, as the file gave them (a
    // video shown twice has two), and the reliability figures from them.
    std::vector<std::vector<int32_t>> grades;
    RatingReliability reliability;
    // What the subject models take from the file: the marks per film on the
    // method's own scale, and a comparison method's comparisons. Kept past
    // releaseWorkingData(); discard() frees them.
    std::vector<MarkCell> ownMarks;
    std::vector<PairComparison> comparisons;

private:
    bool inRange(int32_t film) const { return film >= 0 && film < filmCount; }
    MarkCell& cellAt(int32_t row, int32_t column);

    // Row-major filmCount x filmCount.
    std::vector<MarkCell> cells;
    std::vector<ClickBins> clickBins;
};

}  // namespace quovis
