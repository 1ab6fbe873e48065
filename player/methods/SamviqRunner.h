#pragma once
// SAMVIQ (method 4): the expert watches the explicitly named reference and
// the lettered sequences in any order he likes and marks each sequence
// 0..100; the hidden reference is one of the sequences.
//
// Step 0 is the named reference, step s >= 1 the sequence 'A' + s - 1; the
// plan has one entry per step, so testCount is videoCount + 1 whatever the
// task file says.

#include "MethodRunner.h"

namespace quovis {

class SamviqRunner final : public MethodRunner {
public:
    SamviqRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random);

    std::optional<std::string> ResultVideoName(int test) const override;
    std::optional<std::string> StepVideoPath(int step) const override;
    int SourceCount() const override { return 1; }
    bool CommonClock() const override { return true; }
    std::string Instructions(int step) const override;
    std::optional<std::string> Caption(int step, bool leftVisible,
                                       bool rightVisible) const override;
    bool ProgressText(char* buffer, int size, int step) const override;
    bool SequenceText(char* buffer, int size, int step) const override;
    // Opens the mark dialog for the step just played and returns the step
    // the expert chose to watch next, or -1 after "Finish task".
    int FinishStep(int step) override;
    void WriteHeader(std::string& out) const override;
    bool StoreDecoderInfo(int step, const std::optional<std::string>& text) override;
    bool PauseAllowed() const override { return pauseAllowed_; }
    bool RewindAllowed() const override { return rewindAllowed_; }

private:
    bool IsSequence(int step) const { return step >= 1 && step < testCount_; }
    static char LetterOf(int step) { return static_cast<char>('A' + step - 1); }
};

}  // namespace quovis
