#include "player/methods/DscqsRunner.h"

namespace quovis {

namespace {

const DscqsTexts kTypeITexts{TaskMethod::DscqsI, IdDscqsInstructions, IdDscqsCaptionA,
                             IdDscqsCaptionB, "DSCQS type I"};

}  // namespace

DscqsRunner::DscqsRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random)
    : MethodRunner(task, dialogs), shared_(task, kTypeITexts) {
    if (!shared_.valid()) {
        refuse();
        return;
    }
    // Either sequence may be the hidden reference: random order within the pair.
    buildPlan(PlanShape::Pair, TaskCoverage::ReferenceToAll, true, false, random, 2);
}

std::optional<std::string> DscqsRunner::pairVideoPath(int step, int side) const {
    return planVideoPath(step, side);
}

std::string DscqsRunner::instructions(int) const {
    return shared_.instructions();
}

// One window: its caption names whichever sequence is visible.
std::optional<std::string> DscqsRunner::caption(int, bool leftVisible, bool) const {
    return leftVisible ? shared_.captionA() : shared_.captionB();
}

bool DscqsRunner::progressText(char* buffer, int size, int step) const {
    return copyText(buffer, size, shared_.progressText(step, testCount_));
}

bool DscqsRunner::sequenceText(char* buffer, int size, int step) const {
    return copyText(buffer, size, shared_.sequenceText(step));
}

int DscqsRunner::finishStep(int step) {
    return shared_.finishStep(step, testCount_, plan_, dialogs_);
}

void DscqsRunner::writeHeader(std::string& out) const {
    shared_.writeHeader(out, pauseAllowed_, rewindAllowed_, testCount_, videoCount_,
                        paths_.empty() ? std::string() : paths_[0]);
}

bool DscqsRunner::storePairDecoderInfo(int step, int side, const std::optional<std::string>& text) {
    return storePlanDecoderInfo(step, side, text);
}

void DscqsRunner::restartAll() {
    MethodRunner::restartAll();
    shared_.restartAll();
}

}  // namespace quovis
