/*
 * Builds the texts beside the ACR rating scales and runs ACR tests. The constructor draws the
 * rating plan. Each finished step opens the mark dialog at the scale's middle grade, clamps the
 * answer into the scale's range and stores it as the test's only mark.
 */
#include "player/methods/AcrRunner.h"

#include <algorithm>
#include <iterator>

#include "player/methods/TableText.h"

namespace quovis {

std::vector<RatingScaleMark> ratingScaleMarks(RatingScale scale) {
    const GradeRange range = gradeRange(scale);
    const int span = range.highest - range.lowest;
    constexpr int kWords = static_cast<int>(std::size(kRatingLabels));
    // Word k of the five: quarters from the top, rounded away from the
    // middle in the upper half and in the lower half alike.
    auto gradeOfWord = [&](int k) {
        // Integer division truncates, so the upper half subtracts too little and the lower half
        // adds too little, which pushes each word outward. Over a range 0..10: k=1 gives 10 - 10/4
        // = 8, k=2 gives 10 - 20/4 = 5, and k=3 gives 0 + 10/4 = 2.
        return 2 * k <= kWords - 1 ? range.highest - span * k / (kWords - 1)
                                   : range.lowest + span * (kWords - 1 - k) / (kWords - 1);
    };
    std::vector<RatingScaleMark> marks;
    // The continuous scale lists the five word grades only, not every grade in its range.
    if (scale == RatingScale::Continuous) {
        for (int k = 0; k < kWords; ++k) marks.push_back({gradeOfWord(k), k});
        return marks;
    }
    // Category scales list every grade from the top down. A grade that no word lands on keeps -1.
    // When two words land on the same grade, as on a narrow range, the later word overwrites the
    // earlier one.
    for (int grade = range.highest; grade >= range.lowest; --grade) {
        RatingScaleMark mark{grade, -1};
        for (int k = 0; k < kWords; ++k)
            if (gradeOfWord(k) == grade) mark.word = k;
        marks.push_back(mark);
    }
    return marks;
}

AcrRunner::AcrRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random)
    : MethodRunner(task, dialogs) {
    buildRatingPlan(task, random);
}

int AcrRunner::middleGrade(RatingScale scale) {
    const GradeRange range = gradeRange(scale);
    return (range.lowest + range.highest) / 2;
}

int AcrRunner::finishStep(int step) {
    if (step < 0 || step >= testCount()) return -1;
    const AcrMarkAnswer answer =
        dialogs().askAcr({step, ratingScale(), middleGrade(ratingScale())});
    const GradeRange range = gradeRange(ratingScale());
    // The grade from the dialog is clamped into the scale's range before it is stored, so the plan
    // never holds a grade outside the scale.
    mutablePlan().setMark(step, 0, std::clamp(answer.grade, range.lowest, range.highest));
    // Returns -1 after the last test; otherwise returns the next test.
    return step + 1 >= testCount() ? -1 : step + 1;
}

std::string AcrRunner::instructions(int) const {
    return tableText(IdAcrInstructions);
}

}  // namespace quovis
