#pragma once
// ACR and ACR-HR: each test plays one video once, after which the expert
// grades it on the task's rating scale. The hidden references of ACR-HR are
// ordinary videos of the task and play as ordinary tests, so both methods
// look the same to the expert; only counting tells them apart. A step is a
// test.

#include "player/methods/MethodRunner.h"

namespace quovis {

// One text beside a rating scale: a grade and, where the grade carries one,
// the index of its word in kRatingLabels (Excellent 0 .. Bad 4), else -1.
struct RatingScaleMark {
    int grade = 0;
    int word = -1;
    bool operator==(const RatingScaleMark&) const = default;
};

// What the mark dialog writes beside the scale, best grade first. The
// category scales list every grade; the five words stand at the top, the
// quarters and the bottom of the range, a quarter between two grades going
// to the one nearer its end (the eleven grades: Good at 8, Poor at 2). The
// continuous scale lists the five words only (100, 75, 50, 25, 0).
std::vector<RatingScaleMark> ratingScaleMarks(RatingScale scale);

class AcrRunner final : public MethodRunner {
public:
    AcrRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random);

    // The grade the dialog opens at: the middle of the scale (3, 5, 5, 50).
    static int middleGrade(RatingScale scale);

    int finishStep(int step) override;
    std::string instructions(int step) const override;
};

}  // namespace quovis
