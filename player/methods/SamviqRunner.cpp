#include "SamviqRunner.h"

#include "SamviqMarkModel.h"

namespace quovis {

SamviqRunner::SamviqRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random)
    : MethodRunner(task, dialogs) {
    // The named reference first, then every video (the reference among them)
    // in a random order.
    testCount_ = videoCount_ + 1;
    BuildPlan(PlanShape::Single, TaskCoverage::ReferenceToAll, false, true, random, 1);
}

std::optional<std::string> SamviqRunner::ResultVideoName(int test) const {
    return StepVideoPath(test);
}

std::optional<std::string> SamviqRunner::StepVideoPath(int step) const {
    return PlanVideoPath(step, 0);
}

std::string SamviqRunner::Instructions(int step) const {
    return Text(step == 0 ? IdSamviqReferenceInstructions : IdSamviqImpairedInstructions);
}

std::optional<std::string> SamviqRunner::Caption(int step, bool, bool) const {
    if (step == 0) return Text(IdSamviqReferenceCaption);
    // A step beyond the last sequence has no letter either.
    if (!IsSequence(step)) return Text(IdSamviqInternalError);
    return Format(Text(IdSamviqSequenceCaption).c_str(), LetterOf(step));
}

bool SamviqRunner::ProgressText(char* buffer, int size, int step) const {
    if (step == 0) return CopyText(buffer, size, Text(IdSamviqReferenceProgress));
    if (!IsSequence(step)) return CopyText(buffer, size, Text(IdSamviqInternalError));
    return CopyText(buffer, size, Format(Text(IdSamviqSequenceProgress).c_str(), LetterOf(step)));
}

bool SamviqRunner::SequenceText(char* buffer, int size, int step) const {
    if (step == 0) return CopyText(buffer, size, Text(IdSamviqReferenceName));
    if (!IsSequence(step)) return CopyText(buffer, size, Text(IdSamviqInternalError));
    return CopyText(buffer, size, Format(Text(IdSamviqSequenceText).c_str(), LetterOf(step)));
}

int SamviqRunner::FinishStep(int step) {
    std::vector<SamviqCellMark> marks(static_cast<std::size_t>(testCount_));
    for (int s = 1; s < testCount_; ++s) {
        marks[static_cast<std::size_t>(s)] = {plan_.IsMarked(s) != 0, plan_.GetMark(s, 0)};
    }
    SamviqMarkModel model(std::move(marks), step);
    dialogs_.askSamviq(model);
    // The dialog ends only through "Watch video" or "Finish task"; should it
    // come back open all the same, nothing is stored and the step just
    // watched is offered again rather than ending the run.
    if (!model.isClosed()) return step >= 0 && step < testCount_ ? step : 0;

    for (int s = 1; s < testCount_; ++s) {
        if (model.storedHere(s)) plan_.SetMark(s, 0, model.markOf(s));
    }
    return model.result();
}

void SamviqRunner::WriteHeader(std::string& out) const {
    HeaderLine(out, "task type", "SAMVIQ");
    HeaderLine(out, "average framerate", 1);
    HeaderLine(out, "pause allowed", pauseAllowed_ ? 1 : 0);
    HeaderLine(out, "rewind allowed", rewindAllowed_ ? 1 : 0);
    HeaderLine(out, "one to each", 1);
    // The named reference is no test of its own.
    HeaderLine(out, "number of tests", videoCount_);
    HeaderLine(out, "number of videos", videoCount_);
    HeaderLine(out, "reference video", paths_.empty() ? std::string() : paths_[0]);
    Line(out, "video, mark");
}

bool SamviqRunner::StoreDecoderInfo(int step, const std::optional<std::string>& text) {
    return StorePlanDecoderInfo(step, 0, text);
}

}  // namespace quovis
