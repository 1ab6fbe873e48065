#pragma once
// DSCQS type I (method 3): one window shows sequence A or sequence B, the
// expert switches between them with TAB while both keep playing on one
// clock; after the given number of viewings both sequences are marked 1..5.

#include "DscqsShared.h"
#include "MethodRunner.h"

namespace quovis {

class DscqsRunner final : public MethodRunner {
public:
    DscqsRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random);

    std::optional<std::string> PairVideoPath(int step, int side) const override;
    int SourceCount() const override { return 2; }
    int VisibleAtStart() const override { return 1; }
    bool CommonClock() const override { return true; }
    std::string Instructions(int step) const override;
    std::optional<std::string> Caption(int step, bool leftVisible,
                                       bool rightVisible) const override;
    bool ProgressText(char* buffer, int size, int step) const override;
    bool SequenceText(char* buffer, int size, int step) const override;
    int FinishStep(int step) override;
    void WriteHeader(std::string& out) const override;
    bool StorePairDecoderInfo(int step, int side, const std::optional<std::string>& text) override;
    void RestartAll() override;
    bool SwitchingEnabled() const override { return true; }
    bool PauseAllowed() const override { return pauseAllowed_; }
    bool RewindAllowed() const override { return rewindAllowed_; }

    int Repetitions() const { return shared_.Repetitions(); }
    int RepetitionsDone() const { return shared_.RepetitionsDone(); }

private:
    DscqsShared shared_;
};

}  // namespace quovis
