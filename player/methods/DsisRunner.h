#pragma once
// DSIS: each test is two playbacks in one window, the reference and then an
// impaired video, after which the expert grades the impairment 1..5.
// Step 2t plays the reference of test t, step 2t + 1 its impaired video.

#include "MethodRunner.h"

namespace quovis {

class DsisRunner final : public MethodRunner {
public:
    static constexpr int kTopPosition = 1;     // mark 5, "Imperceptible"
    static constexpr int kBottomPosition = 5;  // mark 1, "Very annoying"

    DsisRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random);

    std::optional<std::string> ResultVideoName(int test) const override;
    std::optional<std::string> StepVideoPath(int step) const override;
    int SourceCount() const override { return 1; }
    bool CommonClock() const override { return true; }
    int TestOfStep(int step) const override { return step / 2; }
    std::string Instructions(int step) const override;
    std::optional<std::string> Caption(int step, bool leftVisible,
                                       bool rightVisible) const override;
    bool ProgressText(char* buffer, int size, int step) const override;
    bool SequenceText(char* buffer, int size, int step) const override;
    int FinishStep(int step) override;
    void WriteHeader(std::string& out) const override;
    bool StoreDecoderInfo(int step, const std::optional<std::string>& text) override;
    bool PauseAllowed() const override { return pauseAllowed_; }
    bool RewindAllowed() const override { return rewindAllowed_; }

    // 2 × the number of tests.
    int StepCount() const { return 2 * testCount_; }

private:
    bool validStep(int step) const { return step >= 0 && step < StepCount(); }
};

}  // namespace quovis
