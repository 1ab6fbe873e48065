#pragma once
// KEVCQE: the two videos of a pair play side by side and the expert votes,
// with the arrow keys, against the one he dislikes at that moment. No mark
// dialog; the votes are the answers.

#include <vector>

#include "player/methods/MethodRunner.h"

namespace quovis {

class KevcqeRunner final : public MethodRunner {
public:
    KevcqeRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random);

    void recordVote(int step, int frame, int side) override;
    std::optional<std::string> pairVideoPath(int step, int side) const override;
    int sourceCount() const override { return 2; }
    bool commonClock() const override { return averageFramerate_; }
    bool confirmRestartSequence() const override { return true; }
    std::string instructions(int step) const override;
    bool progressText(char* buffer, int size, int step) const override;
    int finishStep(int step) override;
    void writeHeader(std::string& out) const override;
    bool storePairDecoderInfo(int step, int side, const std::optional<std::string>& text) override;
    bool votingEnabled() const override { return true; }
    bool pauseAllowed() const override { return pauseAllowed_; }
    bool rewindAllowed() const override { return rewindAllowed_; }
    bool swapFramesEnabled() const override { return swapFramesEnabled_; }
    bool isSwapFrame(int frame) const override;

    TaskCoverage coverage() const { return coverage_; }
    const std::vector<int>& swapFrames() const { return swapFrames_; }
    int maxSwaps() const { return maxSwaps_; }
    int minSwapDistance() const { return minSwapDistance_; }

private:
    TaskCoverage coverage_;
    bool averageFramerate_;
    bool swapFramesEnabled_;
    int maxSwaps_;                 // kept from the task, not used by the player
    int minSwapDistance_;          // kept from the task, not used by the player
    std::vector<int> swapFrames_;  // ascending; empty when swaps are off
};

}  // namespace quovis
