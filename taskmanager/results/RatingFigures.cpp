/*
 * Derives the rating-method figures from the grades an ExpertResult gathered per video.
 * measureReliability measures one expert's repeat differences and known-answer hits, and
 * reliabilityVerdict judges them against the task's thresholds. The reader calls both once a
 * file's tests are read. computeDmos averages each processed video's differential score against
 * its reference over all accepted records.
 */
#include "taskmanager/results/RatingFigures.h"

#include <cstdlib>

#include "common/MethodFacts.h"

namespace quovis {

namespace {

// The expert's mean grade of a video; 0 for a video without grades (the
// reading discards such a file).
double meanGrade(const std::vector<int32_t>& grades) {
    if (grades.empty()) return 0.0;
    double sum = 0.0;
    for (const int32_t grade : grades) sum += grade;
    return sum / static_cast<double>(grades.size());
}

}  // namespace

RatingReliability measureReliability(const Task& task,
                                     const std::vector<std::vector<int32_t>>& grades) {
    RatingReliability figures;
    figures.checked = true;
    double differenceSum = 0.0;
    int32_t repeated = 0;
    // The bound on both sizes ignores videos beyond a shorter grades vector. Only a repeated
    // video's first two grades are compared. Example: grades 4 and 2 on one video and 3 and 3 on
    // another give (2 + 0) / 2 = 1.0.
    for (int32_t f = 0; f < task.videoCount() && f < static_cast<int32_t>(grades.size()); ++f) {
        const TaskVideo& video = task.video(f);
        const std::vector<int32_t>& given = grades[static_cast<std::size_t>(f)];
        if (video.shownTwice && given.size() >= 2) {
            differenceSum += std::abs(given[0] - given[1]);
            ++repeated;
        }
        // Every viewing counts, so a known-answer video shown twice adds two viewings.
        if (!video.knownAnswer) continue;
        for (const int32_t grade : given) {
            ++figures.knownViewings;
            if (video.knownAnswer->holds(grade)) ++figures.knownHits;
        }
    }
    if (repeated > 0) figures.repeatConsistency = differenceSum / repeated;
    return figures;
}

DiscardReason reliabilityVerdict(const Task& task, const RatingReliability& figures) {
    // A limit of 0 turns the repeat check off. With no video shown twice, repeatConsistency is
    // empty and the check passes.
    if (task.repeatLimit > 0.0 && figures.repeatConsistency &&
        *figures.repeatConsistency > task.repeatLimit) {
        return DiscardReason::RepeatsInconsistent;
    }
    // hits / viewings < percent / 100, in whole numbers.
    if (task.knownHitPercent > 0 && figures.knownViewings > 0 &&
        int64_t{100} * figures.knownHits < int64_t{task.knownHitPercent} * figures.knownViewings) {
        // Comparing whole numbers avoids rounding. Example at 80 percent: 7 hits of 9 gives 700 <
        // 720 and is rejected; 8 of 10 gives 800 < 800, false, and is accepted.
        return DiscardReason::KnownAnswersMissed;
    }
    return DiscardReason::Accepted;
}

bool hasReliabilityChecks(const Task& task) {
    for (int32_t f = 0; f < task.videoCount(); ++f) {
        if (task.video(f).shownTwice || task.video(f).knownAnswer) return true;
    }
    return false;
}

std::vector<DmosFigures> computeDmos(const Task& task, const std::vector<ExpertResult>& records) {
    std::vector<DmosFigures> out;
    if (!methodFacts(task.method).hiddenReferences) return out;
    // Videos without a source path are skipped, and so are those whose source is not a task video
    // or is the video itself. Every other video gets an entry even when no expert's grades
    // qualify.
    for (int32_t f = 0; f < task.videoCount(); ++f) {
        const TaskVideo& video = task.video(f);
        if (!video.sourcePath) continue;
        const int32_t reference = task.indexOf(*video.sourcePath);
        if (reference < 0 || reference == f) continue;
        std::vector<double> scores;
        for (const ExpertResult& record : records) {
            if (!record.accepted() || record.grades.size() <= static_cast<std::size_t>(f) ||
                record.grades.size() <= static_cast<std::size_t>(reference)) {
                continue;
            }
            scores.push_back(differentialScore(
                task.ratingScale, meanGrade(record.grades[static_cast<std::size_t>(f)]),
                meanGrade(record.grades[static_cast<std::size_t>(reference)])));
        }
        out.push_back({f, reference, meanFiguresOf(scores)});
    }
    return out;
}

}  // namespace quovis
