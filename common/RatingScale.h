#pragma once
// The rating methods (ACR and ACR with hidden reference): the scales a task
// may choose, what a grade means on each, and the rules a rating task's
// per-video settings follow.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/Result.h"

namespace quovis {

class Task;

// The numbers are what a task file stores on its scale line.
enum class RatingScale : int32_t {
    Continuous = 0,  // a slider 0..100 with the five labels beside it
    Five = 5,        // 5 Excellent, 4 Good, 3 Fair, 2 Poor, 1 Bad
    Nine = 9,        // 1..9
    Eleven = 11,     // 0..10
};

struct GradeRange {
    int32_t lowest = 0;
    int32_t highest = 0;

    constexpr bool holds(int32_t grade) const { return grade >= lowest && grade <= highest; }
    bool operator==(const GradeRange&) const = default;
};

std::optional<RatingScale> ratingScaleFromNumber(int32_t value);

// The grades the player writes on the scale.
constexpr GradeRange gradeRange(RatingScale scale) {
    switch (scale) {
        case RatingScale::Continuous:
            return {0, 100};
        case RatingScale::Five:
            return {1, 5};
        case RatingScale::Nine:
            return {1, 9};
        case RatingScale::Eleven:
            return {0, 10};
    }
    return {1, 5};
}

// "5 grades", "9 grades", "11 grades", "continuous 0..100".
std::string_view ratingScaleName(RatingScale scale);

// A grade on the report's 0..10, the higher the better: the scale's range
// mapped linearly onto 0..10.
double normalisedGrade(RatingScale scale, double grade);

// The differential viewer score of a processed video against its hidden
// reference, on the grade scale: V(processed) - V(reference) + the scale's
// top grade (5 on the five-grade scale).
double differentialScore(RatingScale scale, double processed, double reference);

// The five category labels, best first, in the words the expert sees.
inline constexpr std::string_view kRatingLabels[5] = {"Excellent", "Good", "Fair", "Poor", "Bad"};

// How many tests a rating task plays: every video once, and those shown
// twice once more.
int32_t ratingViewingCount(const Task& task);

// Checks a rating task's per-video settings against its method and scale;
// the failure names the video ("video 3 (b.avi): ..."). Methods without a
// rating scale always pass.
Result<void> checkRatingSettings(const Task& task);

// A repeat limit as the task file writes it: the shortest decimal that reads
// back to the same value ("0", "1.5").
std::string repeatLimitText(double limit);
std::optional<double> repeatLimitFromText(std::string_view text);

// The largest repeat limit a task may set, in grades of any scale.
constexpr double kMaxRepeatLimit = 100.0;

}  // namespace quovis
