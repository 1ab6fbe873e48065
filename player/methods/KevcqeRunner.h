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

    int finishStep(int step) override;
    std::string instructions(int step) const override;
    bool confirmRestartSequence() const override { return true; }
    bool swapFramesEnabled() const override { return swapFramesEnabled_; }
    bool isSwapFrame(int frame) const override;
    void recordVote(int step, int frame, int side) override;

    const std::vector<int>& swapFrames() const { return swapFrames_; }
    int maxSwaps() const { return maxSwaps_; }
    int minSwapDistance() const { return minSwapDistance_; }

private:
    bool swapFramesEnabled_;
    int maxSwaps_;                 // kept from the task, not used by the player
    int minSwapDistance_;          // kept from the task, not used by the player
    std::vector<int> swapFrames_;  // ascending; empty when swaps are off
};

}  // namespace quovis
