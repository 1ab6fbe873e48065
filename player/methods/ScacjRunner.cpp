/*
 * Builds the SCACJ runner's pair plan, asks its mark dialog per step, and supplies the colours and
 * boxes of its two indicator circles.
 */
#include "player/methods/ScacjRunner.h"

#include <algorithm>

#include "player/methods/TableText.h"

namespace quovis {

ScacjCircleColours scacjCircleColoursAt(int position) {
    const int p = std::clamp(position, ScacjRunner::kMinPosition, ScacjRunner::kMaxPosition);
    // Below 3 the colours move towards yellow: p = 1 gives {255,85,0} and {85,255,0}. Above 3 they
    // fade back: p = 4 gives fading 170.
    if (p < 3) return {{255, 255 * p / 3, 0}, {255 * p / 3, 255, 0}};
    if (p == 3) return {{255, 255, 0}, {255, 255, 0}};
    const int fading = (1530 - 255 * p) / 3;
    return {{fading, 255, 0}, {255, fading, 0}};
}

void scacjCircleBoxes(int width, int height, CircleBox& left, CircleBox& right) {
    const int half = height / 2;
    left = {20, half - 40, 70, half + 10};
    right = {width - 70, half - 40, width - 20, half + 10};
}

ScacjRunner::ScacjRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random)
    : MethodRunner(task, dialogs) {
    buildPairPlan(true, random);
}

int ScacjRunner::finishStep(int step) {
    if (step < 0 || step >= testCount()) return -1;
    const ScacjMarkAnswer answer = dialogs().askScacj({step, kInitialPosition});
    if (answer.action == MarkAction::WatchAgain) return step;
    // The two marks always add up to kMaxPosition, and the second source gets the complement.
    const int p = std::clamp(answer.position, kMinPosition, kMaxPosition);
    mutablePlan().setMark(step, 0, p);
    mutablePlan().setMark(step, 1, kMaxPosition - p);
    // After the last test, -1 ends the run.
    return step + 1 >= testCount() ? -1 : step + 1;
}

std::string ScacjRunner::instructions(int) const {
    return tableText(IdScacjInstructions);
}

}  // namespace quovis
