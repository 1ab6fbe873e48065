/*
 * Runs KEVCQE over a pair plan: the constructor copies the task's swap settings, sorts the swap
 * frames so isSwapFrame can binary-search them, and draws the plan with random order inside each
 * pair; votes go straight into the plan.
 */
#include "player/methods/KevcqeRunner.h"

#include <algorithm>

#include "player/methods/TableText.h"

namespace quovis {

KevcqeRunner::KevcqeRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random)
    : MethodRunner(task, dialogs),
      swapFramesEnabled_(task.swapFramesEnabled),
      maxSwaps_(task.maxSwaps),
      minSwapDistance_(task.minSwapDistance) {
    if (swapFramesEnabled_) {
        swapFrames_.assign(task.swapFrames.begin(), task.swapFrames.end());
        std::sort(swapFrames_.begin(), swapFrames_.end());
    }
    buildPairPlan(true, random);
}

// With three tests, step 1 returns 2, step 2 returns -1, and a negative step also returns -1.
int KevcqeRunner::finishStep(int step) {
    // A step at or past the last test ends the run rather than running on.
    return step + 1 >= testCount() || step < 0 ? -1 : step + 1;
}

std::string KevcqeRunner::instructions(int) const {
    return tableText(IdKevcqeInstructions);
}

bool KevcqeRunner::isSwapFrame(int frame) const {
    if (!swapFramesEnabled_) return false;
    auto it = std::lower_bound(swapFrames_.begin(), swapFrames_.end(), frame);
    return it != swapFrames_.end() && *it == frame;
}

void KevcqeRunner::recordVote(int step, int frame, int side) {
    mutablePlan().addVote(step, frame, side);
}

}  // namespace quovis
