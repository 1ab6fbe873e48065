/*
 * Converts rating scales to and from their file numbers and names, maps grades onto the report's
 * 0..10 range, forms differential scores, and checks the rating settings of tasks whose method
 * uses a rating scale. checkRatingSettings stops at the first problem and names the video by its
 * 1-based position and its path.
 */
#include "common/RatingScale.h"

#include <charconv>
#include <cmath>

#include "common/MethodFacts.h"
#include "common/Task.h"

namespace quovis {

std::optional<RatingScale> ratingScaleFromNumber(int32_t value) {
    // A scale is stored by its number of grades, with 0 for the continuous slider; any other
    // number is refused.
    switch (value) {
        case 0:
            return RatingScale::Continuous;
        case 5:
            return RatingScale::Five;
        case 9:
            return RatingScale::Nine;
        case 11:
            return RatingScale::Eleven;
        default:
            return std::nullopt;
    }
}

std::string_view ratingScaleName(RatingScale scale) {
    switch (scale) {
        case RatingScale::Continuous:
            return "continuous 0..100";
        case RatingScale::Five:
            return "5 grades";
        case RatingScale::Nine:
            return "9 grades";
        case RatingScale::Eleven:
            return "11 grades";
    }
    // Reached only for a value outside the enumeration.
    return "5 grades";
}

double normalisedGrade(RatingScale scale, double grade) {
    const GradeRange range = gradeRange(scale);
    // For a range of 1..5, a grade of 4 gives 10 * (4 - 1) / 4 = 7.5.
    return 10.0 * (grade - range.lowest) / double(range.highest - range.lowest);
}

double differentialScore(RatingScale scale, double processed, double reference) {
    // Adding the scale's top puts an equal grade at that top: 3 against a reference of 3 on a
    // scale topped at 5 gives 5, and a processed video graded above its reference scores higher
    // still.
    return processed - reference + gradeRange(scale).highest;
}

int32_t ratingViewingCount(const Task& task) {
    int32_t count = task.videoCount();
    // Each video counts once, plus once more when shown twice: four videos with one shown twice
    // give five tests.
    for (int i = 0; i < task.videoCount(); ++i) count += task.video(i).shownTwice ? 1 : 0;
    return count;
}

Result<void> checkRatingSettings(const Task& task) {
    const MethodFacts& facts = methodFacts(task.method);
    if (!facts.usesRatingScale) return {};
    const GradeRange range = gradeRange(task.ratingScale);
    auto named = [&task](int i) {
        return "video " + std::to_string(i + 1) + " (" + task.video(i).path.value_or("") + "): ";
    };
    bool anyProcessed = false;
    bool anyTwice = false;
    for (int i = 0; i < task.videoCount(); ++i) {
        const TaskVideo& video = task.video(i);
        anyTwice = anyTwice || video.shownTwice;
        if (video.knownAnswer) {
            const GradeRange known = *video.knownAnswer;
            // A known answer must be an ascending range lying wholly inside the task's scale.
            if (known.lowest > known.highest || !range.holds(known.lowest) ||
                !range.holds(known.highest)) {
                return failure(named(i) + "the known answer " + std::to_string(known.lowest) +
                               ".." + std::to_string(known.highest) + " is not a range of the " +
                               std::string(ratingScaleName(task.ratingScale)) + " scale");
            }
        }
        // A plain ACR task keeps no references (its file names none).
        if (!video.sourcePath || !facts.hiddenReferences) continue;
        // The reference must be another video of the task and must not have a reference of its
        // own, so references are only one level deep.
        const int source = task.indexOf(*video.sourcePath);
        if (source < 0) return failure(named(i) + "its reference is not a video of the task");
        if (source == i) return failure(named(i) + "a video cannot be its own reference");
        if (task.video(source).sourcePath) {
            return failure(named(i) + "its reference is itself a processed video");
        }
        anyProcessed = true;
    }
    // The check applies only to hidden-reference methods and needs at least one video that passed
    // the reference checks above.
    if (facts.hiddenReferences && !anyProcessed) {
        return failure("ACR-HR needs at least one processed video with its reference");
    }
    // A video shown twice alone would be shown back to back.
    if (anyTwice && task.videoCount() < 2) {
        return failure("a video shown twice needs at least one other video between its showings");
    }
    // Written as a negated range test so that a NaN limit fails as well.
    if (!(task.repeatLimit >= 0.0 && task.repeatLimit <= kMaxRepeatLimit)) {
        return failure("the repeat limit must be 0 (off) to " + repeatLimitText(kMaxRepeatLimit));
    }
    if (task.knownHitPercent < 0 || task.knownHitPercent > 100) {
        return failure("the known-answer share must be 0 (off) to 100 %");
    }
    return {};
}

std::string repeatLimitText(double limit) {
    char buffer[32];
    // Without a format, to_chars writes the shortest text that reads back as the same double.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, limit);
    return std::string(buffer, written.ptr);
}

std::optional<double> repeatLimitFromText(std::string_view text) {
    double value = 0.0;
    // Fixed notation only, and the whole text must be used, so "1e3" and "1.5x" are refused.
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed);
    if (read.ec != std::errc() || read.ptr != text.data() + text.size()) return std::nullopt;
    // from_chars also accepts "inf" and "nan", which are refused here.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace quovis
