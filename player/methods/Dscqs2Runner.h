#pragma once
// DSCQS type II (method 5): sequence A and sequence B play side by side, each
// centred in its half of the screen, on one clock; after the given number
// of viewings both sequences are marked 1..5.

#include "DscqsShared.h"
#include "MethodRunner.h"

namespace quovis {

class Dscqs2Runner final : public MethodRunner {
public:
    Dscqs2Runner(const Task& task, MarkDialogs& dialogs, RandomSource& random);

    std::optional<std::string> PairVideoPath(int step, int side) const override;
    int SourceCount() const override { return 2; }
    bool AdjacentLayout() const override { return false; }
    bool CommonClock() const override { return true; }
    std::string Instructions(int step) const override;
    std::optional<std::string> Caption(int step, bool leftVisible,
                                       bool rightVisible) const override;
    int CaptionCount() const override { return 2; }
    bool ProgressText(char* buffer, int size, int step) const override;
    bool SequenceText(char* buffer, int size, int step) const override;
    int FinishStep(int step) override;
    void WriteHeader(std::string& out) const override;
    bool StorePairDecoderInfo(int step, int side, const std::optional<std::string>& text) override;
    void RestartAll() override;
    bool PauseAllowed() const override { return pauseAllowed_; }
    bool RewindAllowed() const override { return rewindAllowed_; }

    int Repetitions() const { return shared_.Repetitions(); }
    int RepetitionsDone() const { return shared_.RepetitionsDone(); }

private:
    DscqsShared shared_;
};

}  // namespace quovis
