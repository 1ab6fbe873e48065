#pragma once
// What counting derives from the grades of the rating methods (ACR, ACR-HR)
// beyond the film marks: how reliably each expert graded, and the
// differential scores of the processed videos against their hidden
// references.

#include <cstdint>
#include <vector>

#include "common/Task.h"
#include "taskmanager/results/Averaging.h"
#include "taskmanager/results/ExpertResult.h"

namespace quovis {

// The figures of one expert's grades (grades[film] in file order): the mean
// difference between the two grades of each video shown twice, and how many
// viewings of known-answer videos were graded inside their range.
RatingReliability measureReliability(const Task& task,
                                     const std::vector<std::vector<int32_t>>& grades);

// Accepted when the figures meet the task's thresholds (a threshold of 0 is
// not applied), else the reason the expert is rejected; the repeats are
// judged first.
DiscardReason reliabilityVerdict(const Task& task, const RatingReliability& figures);

// Whether the report and the results view list the reliability figures: the
// task shows a video twice or has a known-answer video.
bool hasReliabilityChecks(const Task& task);

// ACR-HR: per processed video (in the task's order) the mean over the
// accepted experts of differentialScore(scale, V(video), V(reference)), V
// being the expert's mean grade of a video, with its 95 % confidence
// interval as the averaged marks have it. A score above the scale's top
// grade (the processed video graded better than its reference) is kept as
// it is. Empty for any other method.
std::vector<DmosFigures> computeDmos(const Task& task, const std::vector<ExpertResult>& records);

}  // namespace quovis
