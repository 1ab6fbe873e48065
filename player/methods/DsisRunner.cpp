#include "player/methods/DsisRunner.h"

#include <algorithm>

namespace quovis {

DsisRunner::DsisRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random)
    : MethodRunner(task, dialogs) {
    // The reference stays first in every entry, so step 2t shows it.
    buildPlan(PlanShape::Pair, TaskCoverage::ReferenceToAll, false, false, random, 2);
}

std::optional<std::string> DsisRunner::resultVideoName(int test) const {
    return planVideoPath(test, 1);
}

std::optional<std::string> DsisRunner::stepVideoPath(int step) const {
    if (!validStep(step)) return std::nullopt;
    return planVideoPath(step / 2, step % 2);
}

std::string DsisRunner::instructions(int step) const {
    return text(step % 2 == 0 ? IdDsisReferenceInstructions : IdDsisImpairedInstructions);
}

std::optional<std::string> DsisRunner::caption(int step, bool, bool) const {
    return text(step % 2 == 0 ? IdDsisReferenceCaption : IdDsisImpairedCaption);
}

bool DsisRunner::progressText(char* buffer, int size, int step) const {
    return copyText(buffer, size, format("%i of %i", step / 2 + 1, testCount_));
}

bool DsisRunner::sequenceText(char* buffer, int size, int step) const {
    return copyText(buffer, size, format("%i", step / 2 + 1));
}

int DsisRunner::finishStep(int step) {
    if (!validStep(step)) return -1;
    if (step % 2 == 0) return step + 1;
    const int test = step / 2;
    const DsisMarkAnswer answer = dialogs_.askDsis({test, kTopPosition});
    // "Watch again" shows the reference of the same test first.
    if (answer.action == MarkAction::WatchAgain) return 2 * test;
    const int position = std::clamp(answer.position, kTopPosition, kBottomPosition);
    plan_.setMark(test, 0, 6 - position);
    return test + 1 >= testCount_ ? -1 : 2 * test + 2;
}

void DsisRunner::writeHeader(std::string& out) const {
    headerLine(out, "task type", "DSIS");
    headerLine(out, "average framerate", 1);
    headerLine(out, "pause allowed", pauseAllowed_ ? 1 : 0);
    headerLine(out, "rewind allowed", rewindAllowed_ ? 1 : 0);
    headerLine(out, "one to each", 1);
    headerLine(out, "number of tests", testCount_);
    headerLine(out, "number of videos", videoCount_);
    headerLine(out, "reference video", videoPath(0).value_or("(null)"));
    line(out, "video, mark");
}

bool DsisRunner::storeDecoderInfo(int step, const std::optional<std::string>& text) {
    if (!validStep(step)) return false;
    return storePlanDecoderInfo(step / 2, step % 2, text);
}

}  // namespace quovis
