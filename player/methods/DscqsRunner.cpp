#include "player/methods/DscqsRunner.h"

#include <algorithm>

#include "player/methods/TableText.h"

namespace quovis {

namespace {

// Trackbar position 1..5 (top first) to the grade it shows.
int gradeOf(int position) {
    return 6 - std::clamp(position, DscqsRunner::kTopPosition, DscqsRunner::kBottomPosition);
}

}  // namespace

DscqsRunner::DscqsRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random)
    : MethodRunner(task, dialogs),
      type_(task.method),
      sideBySide_(task.method == TaskMethod::DscqsII),
      viewings_(task.repetitions),
      instructions_(formatRepetitionText(
          tableText(sideBySide_ ? IdDscqs2Instructions : IdDscqsInstructions), task.repetitions)),
      captionA_(tableText(sideBySide_ ? IdDscqs2CaptionA : IdDscqsCaptionA)),
      captionB_(tableText(sideBySide_ ? IdDscqs2CaptionB : IdDscqsCaptionB)) {
    if (!facts().usesRepetitions || viewings_.repetitions() < 1) {
        refuse();
        return;
    }
    // Either sequence may be the hidden reference: random order within the pair.
    buildPairPlan(true, random);
}

int DscqsRunner::finishStep(int step) {
    if (!viewings_.viewingEnded()) return step;
    if (step < 0 || step >= testCount()) return -1;

    DscqsMarkRequest request;
    request.method = type_;
    request.test = step;
    request.positionA = kTopPosition;
    request.positionB = kTopPosition;
    const DscqsMarkAnswer answer = dialogs().askDscqs(request);
    // "Watch again" stores nothing and keeps the count, so the dialog comes
    // back after one more complete viewing.
    if (answer.action != MarkAction::Ok) return step;

    mutablePlan().setMark(step, 0, gradeOf(answer.positionA));
    mutablePlan().setMark(step, 1, gradeOf(answer.positionB));
    viewings_.marksGiven();
    return step + 1 == testCount() ? -1 : step + 1;
}

std::string DscqsRunner::instructions(int) const {
    return instructions_;
}

// Type I has one window, whose caption names whichever sequence is visible.
// Type II asks once per window: for the left one with rightVisible false, for
// the right one with leftVisible false.
std::optional<std::string> DscqsRunner::caption(int, bool leftVisible, bool rightVisible) const {
    if (leftVisible) return captionA_;
    if (!sideBySide_ || rightVisible) return captionB_;
    return std::nullopt;
}

std::string DscqsRunner::progressText(int step) const {
    return viewings_.progressText(step, testCount());
}

std::string DscqsRunner::sequenceText(int step) const {
    return viewings_.sequenceText(step);
}

void DscqsRunner::restartAll() {
    MethodRunner::restartAll();
    viewings_.marksGiven();
}

}  // namespace quovis
