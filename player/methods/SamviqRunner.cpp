#include "player/methods/SamviqRunner.h"

#include "player/methods/SamviqMarkModel.h"
#include "player/methods/TableText.h"

namespace quovis {

SamviqRunner::SamviqRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random)
    : MethodRunner(task, dialogs) {
    // The named reference first, then every video (the reference among them)
    // in a random order.
    buildSinglePlanAfterFixedFirst(videoCount() + 1, random);
}

int SamviqRunner::finishStep(int step) {
    const int steps = testCount();
    std::vector<SamviqCellMark> marks(static_cast<std::size_t>(steps));
    for (int s = 1; s < steps; ++s) {
        marks[static_cast<std::size_t>(s)] = {plan().isMarked(s), plan().getMark(s, 0)};
    }
    SamviqMarkModel model(std::move(marks), step);
    dialogs().askSamviq(model);
    // The dialog ends only through "Watch video" or "Finish task"; should it
    // come back open all the same, nothing is stored and the step just
    // watched is offered again rather than ending the run.
    if (!model.isClosed()) return step >= 0 && step < steps ? step : 0;

    for (int s = 1; s < steps; ++s) {
        if (model.storedHere(s)) mutablePlan().setMark(s, 0, model.markOf(s));
    }
    return model.result();
}

std::string SamviqRunner::instructions(int step) const {
    return tableText(step == 0 ? IdSamviqReferenceInstructions : IdSamviqImpairedInstructions);
}

std::string SamviqRunner::stepText(int step, int referenceId, int sequenceId) const {
    if (step == 0) return tableText(referenceId);
    // A step beyond the last sequence has no letter either.
    if (!isSequence(step)) return tableText(IdSamviqInternalError);
    return tableFormat(sequenceId, letterOf(step));
}

std::optional<std::string> SamviqRunner::caption(int step, bool, bool) const {
    return stepText(step, IdSamviqReferenceCaption, IdSamviqSequenceCaption);
}

std::string SamviqRunner::progressText(int step) const {
    return stepText(step, IdSamviqReferenceProgress, IdSamviqSequenceProgress);
}

std::string SamviqRunner::sequenceText(int step) const {
    return stepText(step, IdSamviqReferenceName, IdSamviqSequenceText);
}

}  // namespace quovis
