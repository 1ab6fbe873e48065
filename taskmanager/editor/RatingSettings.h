#pragma once
// The rating settings of an ACR or ACR-HR task as the editor changes them
// in one go: the scale, the reliability thresholds, and per video its hidden
// reference, whether it is shown twice and its known answer. The Rating
// dialog edits a copy and the window applies it to the task on OK.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/RatingScale.h"
#include "common/Task.h"

namespace quovis {

struct VideoRating {
    std::optional<std::string> sourcePath;  // the hidden reference, by its path in the task
    bool shownTwice = false;
    std::optional<GradeRange> knownAnswer;

    bool operator==(const VideoRating&) const = default;
};

struct RatingSettings {
    RatingScale scale = RatingScale::Five;
    double repeatLimit = 0.0;
    int32_t knownHitPercent = 0;
    std::vector<VideoRating> videos;  // one per task video, in the task's order

    bool operator==(const RatingSettings&) const = default;
};

RatingSettings ratingSettingsOf(const Task& task);

// Puts the settings into the task (one entry per task video; entries beyond
// the task's videos are left out) and says whether anything changed.
bool applyRatingSettings(Task& task, const RatingSettings& settings);

// The range moved into the scale's grades, each end on its own.
GradeRange clampedToScale(GradeRange range, RatingScale scale);

// The videos (by index) that video `index` may name as its hidden reference:
// every other video that has no reference itself. A video that is the
// reference of another one is a source and may name none.
std::vector<int> referenceChoices(const Task& task, const RatingSettings& settings, int index);

}  // namespace quovis
