#include "KevcqeRunner.h"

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
    BuildPlan(PlanShape::Pair, coverage_, true, false, random, 2);
}

void KevcqeRunner::RecordVote(int step, int frame, int side) {
    plan_.AddVote(step, frame, side);
}

std::optional<std::string> KevcqeRunner::PairVideoPath(int step, int side) const {
    return PlanVideoPath(step, side);
}

std::string KevcqeRunner::Instructions(int) const {
    return Text(IdKevcqeInstructions);
}

bool KevcqeRunner::ProgressText(char* buffer, int size, int step) const {
    return CopyText(buffer, size, Format("%i of %i", step + 1, testCount_));
}

int KevcqeRunner::FinishStep(int step) {
    // A step at or past the last test ends the run rather than running on.
    return step + 1 >= testCount_ || step < 0 ? -1 : step + 1;
}

void KevcqeRunner::WriteHeader(std::string& out) const {
    HeaderLine(out, "task type", "KEVCQE");
    HeaderLine(out, "average framerate", averageFramerate_ ? 1 : 0);
    HeaderLine(out, "pause allowed", pauseAllowed_ ? 1 : 0);
    HeaderLine(out, "rewind allowed", rewindAllowed_ ? 1 : 0);
    HeaderLine(out, "one to each", coverage_ == TaskCoverage::ReferenceToAll ? 1 : 0);
    HeaderLine(out, "number of tests", testCount_);
    HeaderLine(out, "number of videos", videoCount_);
    Line(out, "video 1, video 2, clicked on video 1, clicked on video 2");
}

bool KevcqeRunner::StorePairDecoderInfo(int step, int side,
                                        const std::optional<std::string>& text) {
    return StorePlanDecoderInfo(step, side, text);
}

bool KevcqeRunner::IsSwapFrame(int frame) const {
    if (!swapFramesEnabled_) return false;
    auto it = std::lower_bound(swapFrames_.begin(), swapFrames_.end(), frame);
    return it != swapFrames_.end() && *it == frame;
}

}  // namespace quovis
