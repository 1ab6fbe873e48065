/*
 * Runs DSIS with two steps per test. The plan keeps each test's reference first, so step 2t plays
 * plan entry (t, 0) and step 2t + 1 plays entry (t, 1). Only finishing an odd step opens the mark
 * dialog. Its trackbar position is turned into a grade and stored as the test's single mark.
 */
#include "player/methods/DsisRunner.h"

#include <algorithm>

#include "player/methods/TableText.h"

namespace quovis {

DsisRunner::DsisRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random)
    : MethodRunner(task, dialogs) {
    // The reference stays first in every entry, so step 2t shows it.
    buildPairPlan(false, random);
}

int DsisRunner::finishStep(int step) {
    if (!validStep(step)) return -1;
    // A finished reference step just moves on to the impaired video of the same test.
    if (step % 2 == 0) return step + 1;
    const int test = step / 2;
    const DsisMarkAnswer answer = dialogs().askDsis({test, kTopPosition});
    // "Watch again" shows the reference of the same test first.
    if (answer.action == MarkAction::WatchAgain) return 2 * test;
    const int position = std::clamp(answer.position, kTopPosition, kBottomPosition);
    // Position 1 stores mark 5 and position 5 stores mark 1.
    mutablePlan().setMark(test, 0, 6 - position);
    // Otherwise the next step is the next test's reference: after test 2 this is step 6. After the
    // last test the result is -1.
    return test + 1 >= testCount() ? -1 : 2 * test + 2;
}

std::optional<std::string> DsisRunner::stepVideoPath(int step) const {
    if (!validStep(step)) return std::nullopt;
    // Step 3, for example, reads plan entry (1, 1).
    return planVideoPath(step / 2, step % 2);
}

bool DsisRunner::storeDecoderInfo(int step, const std::optional<std::string>& text) {
    if (!validStep(step)) return false;
    return storePlanDecoderInfo(step / 2, step % 2, text);
}

std::string DsisRunner::instructions(int step) const {
    return tableText(step % 2 == 0 ? IdDsisReferenceInstructions : IdDsisImpairedInstructions);
}

std::optional<std::string> DsisRunner::caption(int step, bool, bool) const {
    return tableText(step % 2 == 0 ? IdDsisReferenceCaption : IdDsisImpairedCaption);
}

std::optional<std::string> DsisRunner::resultVideoName(int test) const {
    return planVideoPath(test, 1);
}

}  // namespace quovis
