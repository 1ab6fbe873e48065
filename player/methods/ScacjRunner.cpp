#include "ScacjRunner.h"

#include <algorithm>

namespace quovis {

ScacjCircleColours ScacjCircleColoursAt(int position) {
    const int p = std::clamp(position, ScacjRunner::kMinPosition, ScacjRunner::kMaxPosition);
    if (p < 3) return {{255, 255 * p / 3, 0}, {255 * p / 3, 255, 0}};
    if (p == 3) return {{255, 255, 0}, {255, 255, 0}};
    const int fading = (1530 - 255 * p) / 3;
    return {{fading, 255, 0}, {255, fading, 0}};
}

void ScacjCircleBoxes(int width, int height, CircleBox& left, CircleBox& right) {
    const int half = height / 2;
    left = {20, half - 40, 70, half + 10};
    right = {width - 70, half - 40, width - 20, half + 10};
}

ScacjRunner::ScacjRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random)
    : MethodRunner(task, dialogs),
      coverage_(task.coverage),
      averageFramerate_(task.averageFramerate != 0) {
    BuildPlan(PlanShape::Pair, coverage_, true, false, random, 2);
}

std::optional<std::string> ScacjRunner::PairVideoPath(int step, int side) const {
    return PlanVideoPath(step, side);
}

std::string ScacjRunner::Instructions(int) const {
    return Text(IdScacjInstructions);
}

bool ScacjRunner::ProgressText(char* buffer, int size, int step) const {
    return CopyText(buffer, size, Format("%i of %i", step + 1, testCount_));
}

int ScacjRunner::FinishStep(int step) {
    if (step < 0 || step >= testCount_) return -1;
    const ScacjMarkAnswer answer = dialogs_.askScacj({step, kInitialPosition});
    if (answer.action == MarkAction::WatchAgain) return step;
    const int p = std::clamp(answer.position, kMinPosition, kMaxPosition);
    plan_.SetMark(step, 0, p);
    plan_.SetMark(step, 1, kMaxPosition - p);
    return step + 1 >= testCount_ ? -1 : step + 1;
}

void ScacjRunner::WriteHeader(std::string& out) const {
    HeaderLine(out, "task type", "SCACJ");
    HeaderLine(out, "average framerate", averageFramerate_ ? 1 : 0);
    HeaderLine(out, "pause allowed", pauseAllowed_ ? 1 : 0);
    HeaderLine(out, "rewind allowed", rewindAllowed_ ? 1 : 0);
    HeaderLine(out, "one to each", coverage_ == TaskCoverage::ReferenceToAll ? 1 : 0);
    HeaderLine(out, "number of tests", testCount_);
    HeaderLine(out, "number of videos", videoCount_);
    Line(out, "video 1, video 2, mark of video 1, mark of video 2");
}

bool ScacjRunner::StorePairDecoderInfo(int step, int side, const std::optional<std::string>& text) {
    return StorePlanDecoderInfo(step, side, text);
}

}  // namespace quovis
