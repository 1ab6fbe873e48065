#include "DsisRunner.h"

#include <algorithm>

namespace quovis {

DsisRunner::DsisRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random)
    : MethodRunner(task, dialogs) {
    // The reference stays first in every entry, so step 2t shows it.
    BuildPlan(PlanShape::Pair, TaskCoverage::ReferenceToAll, false, false, random, 2);
}

std::optional<std::string> DsisRunner::ResultVideoName(int test) const {
    return PlanVideoPath(test, 1);
}

std::optional<std::string> DsisRunner::StepVideoPath(int step) const {
    if (!validStep(step)) return std::nullopt;
    return PlanVideoPath(step / 2, step % 2);
}

std::string DsisRunner::Instructions(int step) const {
    return Text(step % 2 == 0 ? IdDsisReferenceInstructions : IdDsisImpairedInstructions);
}

std::optional<std::string> DsisRunner::Caption(int step, bool, bool) const {
    return Text(step % 2 == 0 ? IdDsisReferenceCaption : IdDsisImpairedCaption);
}

bool DsisRunner::ProgressText(char* buffer, int size, int step) const {
    return CopyText(buffer, size, Format("%i of %i", step / 2 + 1, testCount_));
}

bool DsisRunner::SequenceText(char* buffer, int size, int step) const {
    return CopyText(buffer, size, Format("%i", step / 2 + 1));
}

int DsisRunner::FinishStep(int step) {
    if (!validStep(step)) return -1;
    if (step % 2 == 0) return step + 1;
    const int test = step / 2;
    const DsisMarkAnswer answer = dialogs_.askDsis({test, kTopPosition});
    // "Watch again" shows the reference of the same test first.
    if (answer.action == MarkAction::WatchAgain) return 2 * test;
    const int position = std::clamp(answer.position, kTopPosition, kBottomPosition);
    plan_.SetMark(test, 0, 6 - position);
    return test + 1 >= testCount_ ? -1 : 2 * test + 2;
}

void DsisRunner::WriteHeader(std::string& out) const {
    HeaderLine(out, "task type", "DSIS");
    HeaderLine(out, "average framerate", 1);
    HeaderLine(out, "pause allowed", pauseAllowed_ ? 1 : 0);
    HeaderLine(out, "rewind allowed", rewindAllowed_ ? 1 : 0);
    HeaderLine(out, "one to each", 1);
    HeaderLine(out, "number of tests", testCount_);
    HeaderLine(out, "number of videos", videoCount_);
    HeaderLine(out, "reference video", VideoPath(0).value_or("(null)"));
    Line(out, "video, mark");
}

bool DsisRunner::StoreDecoderInfo(int step, const std::optional<std::string>& text) {
    if (!validStep(step)) return false;
    return StorePlanDecoderInfo(step / 2, step % 2, text);
}

}  // namespace quovis
