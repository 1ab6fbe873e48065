#include "player/methods/ScacjRunner.h"

#include <algorithm>

namespace quovis {

ScacjCircleColours scacjCircleColoursAt(int position) {
    const int p = std::clamp(position, ScacjRunner::kMinPosition, ScacjRunner::kMaxPosition);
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
    : MethodRunner(task, dialogs),
      coverage_(task.coverage),
      averageFramerate_(task.averageFramerate != 0) {
    buildPlan(PlanShape::Pair, coverage_, true, false, random, 2);
}

std::optional<std::string> ScacjRunner::pairVideoPath(int step, int side) const {
    return planVideoPath(step, side);
}

std::string ScacjRunner::instructions(int) const {
    return text(IdScacjInstructions);
}

bool ScacjRunner::progressText(char* buffer, int size, int step) const {
    return copyText(buffer, size, format("%i of %i", step + 1, testCount_));
}

int ScacjRunner::finishStep(int step) {
    if (step < 0 || step >= testCount_) return -1;
    const ScacjMarkAnswer answer = dialogs_.askScacj({step, kInitialPosition});
    if (answer.action == MarkAction::WatchAgain) return step;
    const int p = std::clamp(answer.position, kMinPosition, kMaxPosition);
    plan_.setMark(step, 0, p);
    plan_.setMark(step, 1, kMaxPosition - p);
    return step + 1 >= testCount_ ? -1 : step + 1;
}

void ScacjRunner::writeHeader(std::string& out) const {
    headerLine(out, "task type", "SCACJ");
    headerLine(out, "average framerate", averageFramerate_ ? 1 : 0);
    headerLine(out, "pause allowed", pauseAllowed_ ? 1 : 0);
    headerLine(out, "rewind allowed", rewindAllowed_ ? 1 : 0);
    headerLine(out, "one to each", coverage_ == TaskCoverage::ReferenceToAll ? 1 : 0);
    headerLine(out, "number of tests", testCount_);
    headerLine(out, "number of videos", videoCount_);
    line(out, "video 1, video 2, mark of video 1, mark of video 2");
}

bool ScacjRunner::storePairDecoderInfo(int step, int side, const std::optional<std::string>& text) {
    return storePlanDecoderInfo(step, side, text);
}

}  // namespace quovis
