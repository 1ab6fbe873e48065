#pragma once
// SAMVIQ (method 4): the expert watches the explicitly named reference and
// the lettered sequences in any order he likes and marks each sequence
// 0..100; the hidden reference is one of the sequences.
//
// Step 0 is the named reference, step s >= 1 the sequence 'A' + s - 1; the
// plan has one entry per step, so testCount is videoCount + 1 whatever the
// task file says.

#include "player/methods/MethodRunner.h"

namespace quovis {

class SamviqRunner final : public MethodRunner {
public:
    SamviqRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random);

    std::optional<std::string> resultVideoName(int test) const override;
    std::optional<std::string> stepVideoPath(int step) const override;
    int sourceCount() const override { return 1; }
    bool commonClock() const override { return true; }
    std::string instructions(int step) const override;
    std::optional<std::string> caption(int step, bool leftVisible,
                                       bool rightVisible) const override;
    bool progressText(char* buffer, int size, int step) const override;
    bool sequenceText(char* buffer, int size, int step) const override;
    // Opens the mark dialog for the step just played and returns the step
    // the expert chose to watch next, or -1 after "Finish task".
    int finishStep(int step) override;
    void writeHeader(std::string& out) const override;
    bool storeDecoderInfo(int step, const std::optional<std::string>& text) override;
    bool pauseAllowed() const override { return pauseAllowed_; }
    bool rewindAllowed() const override { return rewindAllowed_; }

private:
    bool isSequence(int step) const { return step >= 1 && step < testCount_; }
    static char letterOf(int step) { return static_cast<char>('A' + step - 1); }
};

}  // namespace quovis
