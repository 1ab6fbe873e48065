#include "DscqsRunner.h"

namespace quovis {

namespace {

const DscqsTexts kTypeITexts{TaskMethod::DscqsI, IdDscqsInstructions, IdDscqsCaptionA,
                             IdDscqsCaptionB, "DSCQS type I"};

}  // namespace

DscqsRunner::DscqsRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random)
    : MethodRunner(task, dialogs), shared_(task, kTypeITexts) {
    if (!shared_.Valid()) {
        Refuse();
        return;
    }
    // Either sequence may be the hidden reference: random order within the pair.
    BuildPlan(PlanShape::Pair, TaskCoverage::ReferenceToAll, true, false, random, 2);
}

std::optional<std::string> DscqsRunner::PairVideoPath(int step, int side) const {
    return PlanVideoPath(step, side);
}

std::string DscqsRunner::Instructions(int) const {
    return shared_.Instructions();
}

// One window: its caption names whichever sequence is visible.
std::optional<std::string> DscqsRunner::Caption(int, bool leftVisible, bool) const {
    return leftVisible ? shared_.CaptionA() : shared_.CaptionB();
}

bool DscqsRunner::ProgressText(char* buffer, int size, int step) const {
    return CopyText(buffer, size, shared_.ProgressText(step, testCount_));
}

bool DscqsRunner::SequenceText(char* buffer, int size, int step) const {
    return CopyText(buffer, size, shared_.SequenceText(step));
}

int DscqsRunner::FinishStep(int step) {
    return shared_.FinishStep(step, testCount_, plan_, dialogs_);
}

void DscqsRunner::WriteHeader(std::string& out) const {
    shared_.WriteHeader(out, pauseAllowed_, rewindAllowed_, testCount_, videoCount_,
                        paths_.empty() ? std::string() : paths_[0]);
}

bool DscqsRunner::StorePairDecoderInfo(int step, int side, const std::optional<std::string>& text) {
    return StorePlanDecoderInfo(step, side, text);
}

void DscqsRunner::RestartAll() {
    MethodRunner::RestartAll();
    shared_.RestartAll();
}

}  // namespace quovis
