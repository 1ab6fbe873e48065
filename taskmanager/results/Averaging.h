#pragma once
// Combining the accepted experts' film marks into one mark per film: the
// simple mean, the mean weighted by each expert's consistency, and the mean
// after the ITU-R BT.500 observer screening.

#include <cstdint>
#include <optional>
#include <vector>

#include "taskmanager/results/ExpertResult.h"

namespace quovis {

// A mean with its 95 % confidence interval and the spread of the marks.
struct MeanFigures {
    double mean = 0.0;
    double leftBorder = 0.0;
    double rightBorder = 0.0;
    double stdDev = 0.0;
};

// Mean, sample standard deviation (n - 1) and 95 % confidence borders
// (1.96 s / sqrt(n) either side) of the values; the borders are the mean
// itself for one value, and every figure 0 for none.
MeanFigures meanFiguresOf(const std::vector<double>& values);

// ACR-HR: one processed video's differential scores against its hidden
// reference over the accepted experts.
struct DmosFigures {
    int32_t video = 0;
    int32_t reference = 0;
    MeanFigures dmos;
};

struct FilmAverages {
    MeanFigures simple;
    double kevMean = 0.0;
    // None when the screening rejected every accepted expert: no mean exists.
    std::optional<MeanFigures> itu;
};

struct AverageFigures {
    std::vector<FilmAverages> films;
    // Screening counters per record of the list (discarded records keep 0):
    // films where the expert's mark lay above (p) or below (q) the spread.
    std::vector<int32_t> p;
    std::vector<int32_t> q;
    int32_t acceptedCount = 0;
    int32_t keptByScreening = 0;
    // ACR-HR only (see RatingFigures.h): one entry per processed video, in
    // the task's order.
    std::vector<DmosFigures> dmos;
};

// Needs at least one accepted record with film marks for every film. Marks
// the experts the screening rejects (reject()).
AverageFigures computeAverages(std::vector<ExpertResult>& records, int32_t filmCount);

// The KEVCQE click counts per film and bin, summed over the accepted experts.
class ClickTotals {
public:
    explicit ClickTotals(int32_t filmCount)
        : bins_(static_cast<std::size_t>(filmCount < 0 ? 0 : filmCount), ClickBins{}) {}

    // Adds an accepted record's bins; does nothing for a discarded one.
    void add(const ExpertResult& record);
    const ClickBins& of(int32_t film) const { return bins_.at(static_cast<std::size_t>(film)); }

private:
    std::vector<ClickBins> bins_;
};

}  // namespace quovis
