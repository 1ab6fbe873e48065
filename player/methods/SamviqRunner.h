#pragma once
// SAMVIQ: the expert watches the explicitly named reference and the lettered
// sequences in any order he likes and marks each sequence 0..100; the hidden
// reference is one of the sequences.
//
// Step 0 is the named reference, step s >= 1 the sequence 'A' + s - 1; the
// plan has one entry per step, so testCount is videoCount + 1 whatever the
// task file says.

#include "player/methods/MethodRunner.h"

namespace quovis {

class SamviqRunner final : public MethodRunner {
public:
    SamviqRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random);

    // Opens the mark dialog for the step just played and returns the step
    // the expert chose to watch next, or -1 after "Finish task".
    int finishStep(int step) override;
    std::string instructions(int step) const override;
    std::optional<std::string> caption(int step, bool leftVisible,
                                       bool rightVisible) const override;
    std::string progressText(int step) const override;
    std::string sequenceText(int step) const override;

private:
    bool isSequence(int step) const { return step >= 1 && step < testCount(); }
    static char letterOf(int step) { return static_cast<char>('A' + step - 1); }
    // The reference's text at step 0, the sequence's (with its letter) at a
    // sequence step, and the internal-error text at any other step.
    std::string stepText(int step, int referenceId, int sequenceId) const;
};

}  // namespace quovis
