/*
 * Runs DSCQS type II by forwarding to one DscqsShared built with the type II texts. The
 * constructor refuses a task without repetitions and otherwise builds a two-video pair plan with a
 * randomly drawn order. Viewing counts, mark dialogs, progress texts and header lines all come
 * from the shared part, while pair paths and decoder info go straight to the plan.
 */
#include "player/methods/Dscqs2Runner.h"

namespace quovis {

namespace {

// The last value is written as the first header line's value.
const DscqsTexts kTypeIITexts{TaskMethod::DscqsII, IdDscqs2Instructions, IdDscqs2CaptionA,
                              IdDscqs2CaptionB, "DSCQS type II"};

}  // namespace

Dscqs2Runner::Dscqs2Runner(const Task& task, MarkDialogs& dialogs, RandomSource& random)
    : MethodRunner(task, dialogs), shared_(task, kTypeIITexts) {
    // Refusing before the plan is built leaves a refused runner without a plan; the factory turns
    // the refusal into a failure.
    if (!shared_.valid()) {
        refuse();
        return;
    }
    // Either sequence may be the hidden reference: random order within the pair.
    buildPlan(PlanShape::Pair, TaskCoverage::ReferenceToAll, true, false, random, 2);
}

std::optional<std::string> Dscqs2Runner::pairVideoPath(int step, int side) const {
    return planVideoPath(step, side);
}

std::string Dscqs2Runner::instructions(int) const {
    return shared_.instructions();
}

// The shell asks once per window: for the left one with rightVisible false,
// for the right one with leftVisible false.
std::optional<std::string> Dscqs2Runner::caption(int, bool leftVisible, bool rightVisible) const {
    // When both windows are visible the left caption wins. With neither visible there is no
    // caption.
    if (leftVisible) return shared_.captionA();
    if (rightVisible) return shared_.captionB();
    return std::nullopt;
}

bool Dscqs2Runner::progressText(char* buffer, int size, int step) const {
    return copyText(buffer, size, shared_.progressText(step, testCount_));
}

bool Dscqs2Runner::sequenceText(char* buffer, int size, int step) const {
    return copyText(buffer, size, shared_.sequenceText(step));
}

int Dscqs2Runner::finishStep(int step) {
    // The shared part keeps only texts and the viewing counter, so the plan and dialogs are passed
    // in on each call.
    return shared_.finishStep(step, testCount_, plan_, dialogs_);
}

void Dscqs2Runner::writeHeader(std::string& out) const {
    // The reference is written as the task's first path, or as an empty text when the task has no
    // paths.
    shared_.writeHeader(out, pauseAllowed_, rewindAllowed_, testCount_, videoCount_,
                        paths_.empty() ? std::string() : paths_[0]);
}

bool Dscqs2Runner::storePairDecoderInfo(int step, int side,
                                        const std::optional<std::string>& text) {
    return storePlanDecoderInfo(step, side, text);
}

void Dscqs2Runner::restartAll() {
    // The base restart runs first; resetting the counter afterwards makes the first test start
    // again from its first viewing.
    MethodRunner::restartAll();
    shared_.restartAll();
}

}  // namespace quovis
