#include "player/methods/KevcqeRunner.h"

#include <algorithm>

namespace quovis {

KevcqeRunner::KevcqeRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random)
    : MethodRunner(task, dialogs),
      coverage_(task.coverage),
      averageFramerate_(task.averageFramerate != 0),
      swapFramesEnabled_(task.swapFramesEnabled != 0),
      maxSwaps_(task.maxSwaps),
      minSwapDistance_(task.minSwapDistance) {
    if (swapFramesEnabled_) {
        swapFrames_.assign(task.swapFrames.begin(), task.swapFrames.end());
        std::sort(swapFrames_.begin(), swapFrames_.end());
    }
    buildPlan(PlanShape::Pair, coverage_, true, false, random, 2);
}

void KevcqeRunner::recordVote(int step, int frame, int side) {
    plan_.addVote(step, frame, side);
}

std::optional<std::string> KevcqeRunner::pairVideoPath(int step, int side) const {
    return planVideoPath(step, side);
}

std::string KevcqeRunner::instructions(int) const {
    return text(IdKevcqeInstructions);
}

bool KevcqeRunner::progressText(char* buffer, int size, int step) const {
    return copyText(buffer, size, format("%i of %i", step + 1, testCount_));
}

int KevcqeRunner::finishStep(int step) {
    // A step at or past the last test ends the run rather than running on.
    return step + 1 >= testCount_ || step < 0 ? -1 : step + 1;
}

void KevcqeRunner::writeHeader(std::string& out) const {
    headerLine(out, "task type", "KEVCQE");
    headerLine(out, "average framerate", averageFramerate_ ? 1 : 0);
    headerLine(out, "pause allowed", pauseAllowed_ ? 1 : 0);
    headerLine(out, "rewind allowed", rewindAllowed_ ? 1 : 0);
    headerLine(out, "one to each", coverage_ == TaskCoverage::ReferenceToAll ? 1 : 0);
    headerLine(out, "number of tests", testCount_);
    headerLine(out, "number of videos", videoCount_);
    line(out, "video 1, video 2, clicked on video 1, clicked on video 2");
}

bool KevcqeRunner::storePairDecoderInfo(int step, int side,
                                        const std::optional<std::string>& text) {
    return storePlanDecoderInfo(step, side, text);
}

bool KevcqeRunner::isSwapFrame(int frame) const {
    if (!swapFramesEnabled_) return false;
    auto it = std::lower_bound(swapFrames_.begin(), swapFrames_.end(), frame);
    return it != swapFrames_.end() && *it == frame;
}

}  // namespace quovis
