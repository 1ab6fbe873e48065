#pragma once
// DSIS: each test is two playbacks in one window, the reference and then an
// impaired video, after which the expert grades the impairment 1..5.
// Step 2t plays the reference of test t, step 2t + 1 its impaired video.

#include "player/methods/MethodRunner.h"

namespace quovis {

class DsisRunner final : public MethodRunner {
public:
    static constexpr int kTopPosition = 1;     // mark 5, "Imperceptible"
    static constexpr int kBottomPosition = 5;  // mark 1, "Very annoying"

    DsisRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random);

    int finishStep(int step) override;
    int testOfStep(int step) const override { return step / 2; }
    std::optional<std::string> stepVideoPath(int step) const override;
    bool storeDecoderInfo(int step, const std::optional<std::string>& text) override;
    std::string instructions(int step) const override;
    std::optional<std::string> caption(int step, bool leftVisible,
                                       bool rightVisible) const override;
    // The impaired video of the test.
    std::optional<std::string> resultVideoName(int test) const override;

    // 2 × the number of tests.
    int stepCount() const { return 2 * testCount(); }

private:
    bool validStep(int step) const { return step >= 0 && step < stepCount(); }
};

}  // namespace quovis
