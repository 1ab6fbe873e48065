#include "Dscqs2Runner.h"

namespace quovis {

namespace {

const DscqsTexts kTypeIITexts{TaskMethod::DscqsII, IdDscqs2Instructions, IdDscqs2CaptionA,
                              IdDscqs2CaptionB, "DSCQS type II"};

}  // namespace

Dscqs2Runner::Dscqs2Runner(const Task& task, MarkDialogs& dialogs, RandomSource& random)
    : MethodRunner(task, dialogs), shared_(task, kTypeIITexts) {
    if (!shared_.Valid()) {
        Refuse();
        return;
    }
    // Either sequence may be the hidden reference: random order within the pair.
    BuildPlan(PlanShape::Pair, TaskCoverage::ReferenceToAll, true, false, random, 2);
}

std::optional<std::string> Dscqs2Runner::PairVideoPath(int step, int side) const {
    return PlanVideoPath(step, side);
}

std::string Dscqs2Runner::Instructions(int) const {
    return shared_.Instructions();
}

// The shell asks once per window: for the left one with rightVisible false,
// for the right one with leftVisible false.
std::optional<std::string> Dscqs2Runner::Caption(int, bool leftVisible, bool rightVisible) const {
    if (leftVisible) return shared_.CaptionA();
    if (rightVisible) return shared_.CaptionB();
    return std::nullopt;
}

bool Dscqs2Runner::ProgressText(char* buffer, int size, int step) const {
    return CopyText(buffer, size, shared_.ProgressText(step, testCount_));
}

bool Dscqs2Runner::SequenceText(char* buffer, int size, int step) const {
    return CopyText(buffer, size, shared_.SequenceText(step));
}

int Dscqs2Runner::FinishStep(int step) {
    return shared_.FinishStep(step, testCount_, plan_, dialogs_);
}

void Dscqs2Runner::WriteHeader(std::string& out) const {
    shared_.WriteHeader(out, pauseAllowed_, rewindAllowed_, testCount_, videoCount_,
                        paths_.empty() ? std::string() : paths_[0]);
}

bool Dscqs2Runner::StorePairDecoderInfo(int step, int side,
                                        const std::optional<std::string>& text) {
    return StorePlanDecoderInfo(step, side, text);
}

void Dscqs2Runner::RestartAll() {
    MethodRunner::RestartAll();
    shared_.RestartAll();
}

}  // namespace quovis
