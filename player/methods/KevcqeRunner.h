#pragma once
// KEVCQE: the two videos of a pair play side by side and the expert votes,
// with the arrow keys, against the one he dislikes at that moment. No mark
// dialog; the votes are the answers.

#include <vector>

#include "MethodRunner.h"

namespace quovis {

class KevcqeRunner final : public MethodRunner {
public:
    KevcqeRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random);

    void RecordVote(int step, int frame, int side) override;
    std::optional<std::string> PairVideoPath(int step, int side) const override;
    int SourceCount() const override { return 2; }
    bool CommonClock() const override { return averageFramerate_; }
    bool ConfirmRestartSequence() const override { return true; }
    std::string Instructions(int step) const override;
    bool ProgressText(char* buffer, int size, int step) const override;
    int FinishStep(int step) override;
    void WriteHeader(std::string& out) const override;
    bool StorePairDecoderInfo(int step, int side, const std::optional<std::string>& text) override;
    bool VotingEnabled() const override { return true; }
    bool PauseAllowed() const override { return pauseAllowed_; }
    bool RewindAllowed() const override { return rewindAllowed_; }
    bool SwapFramesEnabled() const override { return swapFramesEnabled_; }
    bool IsSwapFrame(int frame) const override;

    TaskCoverage Coverage() const { return coverage_; }
    const std::vector<int>& SwapFrames() const { return swapFrames_; }
    int MaxSwaps() const { return maxSwaps_; }
    int MinSwapDistance() const { return minSwapDistance_; }

private:
    TaskCoverage coverage_;
    bool averageFramerate_;
    bool swapFramesEnabled_;
    int maxSwaps_;                 // kept from the task, not used by the player
    int minSwapDistance_;          // kept from the task, not used by the player
    std::vector<int> swapFrames_;  // ascending; empty when swaps are off
};

}  // namespace quovis
