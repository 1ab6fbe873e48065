#include "player/methods/SamviqRunner.h"

#include "player/methods/SamviqMarkModel.h"

namespace quovis {

SamviqRunner::SamviqRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random)
    : MethodRunner(task, dialogs) {
    // The named reference first, then every video (the reference among them)
    // in a random order.
    testCount_ = videoCount_ + 1;
    buildPlan(PlanShape::Single, TaskCoverage::ReferenceToAll, false, true, random, 1);
}

std::optional<std::string> SamviqRunner::resultVideoName(int test) const {
    return stepVideoPath(test);
}

std::optional<std::string> SamviqRunner::stepVideoPath(int step) const {
    return planVideoPath(step, 0);
}

std::string SamviqRunner::instructions(int step) const {
    return text(step == 0 ? IdSamviqReferenceInstructions : IdSamviqImpairedInstructions);
}

std::optional<std::string> SamviqRunner::caption(int step, bool, bool) const {
    if (step == 0) return text(IdSamviqReferenceCaption);
    // A step beyond the last sequence has no letter either.
    if (!isSequence(step)) return text(IdSamviqInternalError);
    return format(text(IdSamviqSequenceCaption).c_str(), letterOf(step));
}

bool SamviqRunner::progressText(char* buffer, int size, int step) const {
    if (step == 0) return copyText(buffer, size, text(IdSamviqReferenceProgress));
    if (!isSequence(step)) return copyText(buffer, size, text(IdSamviqInternalError));
    return copyText(buffer, size, format(text(IdSamviqSequenceProgress).c_str(), letterOf(step)));
}

bool SamviqRunner::sequenceText(char* buffer, int size, int step) const {
    if (step == 0) return copyText(buffer, size, text(IdSamviqReferenceName));
    if (!isSequence(step)) return copyText(buffer, size, text(IdSamviqInternalError));
    return copyText(buffer, size, format(text(IdSamviqSequenceText).c_str(), letterOf(step)));
}

int SamviqRunner::finishStep(int step) {
    std::vector<SamviqCellMark> marks(static_cast<std::size_t>(testCount_));
    for (int s = 1; s < testCount_; ++s) {
        marks[static_cast<std::size_t>(s)] = {plan_.isMarked(s) != 0, plan_.getMark(s, 0)};
    }
    SamviqMarkModel model(std::move(marks), step);
    dialogs_.askSamviq(model);
    // The dialog ends only through "Watch video" or "Finish task"; should it
    // come back open all the same, nothing is stored and the step just
    // watched is offered again rather than ending the run.
    if (!model.isClosed()) return step >= 0 && step < testCount_ ? step : 0;

    for (int s = 1; s < testCount_; ++s) {
        if (model.storedHere(s)) plan_.setMark(s, 0, model.markOf(s));
    }
    return model.result();
}

void SamviqRunner::writeHeader(std::string& out) const {
    headerLine(out, "task type", "SAMVIQ");
    headerLine(out, "average framerate", 1);
    headerLine(out, "pause allowed", pauseAllowed_ ? 1 : 0);
    headerLine(out, "rewind allowed", rewindAllowed_ ? 1 : 0);
    headerLine(out, "one to each", 1);
    // The named reference is no test of its own.
    headerLine(out, "number of tests", videoCount_);
    headerLine(out, "number of videos", videoCount_);
    headerLine(out, "reference video", paths_.empty() ? std::string() : paths_[0]);
    line(out, "video, mark");
}

bool SamviqRunner::storeDecoderInfo(int step, const std::optional<std::string>& text) {
    return storePlanDecoderInfo(step, 0, text);
}

}  // namespace quovis
