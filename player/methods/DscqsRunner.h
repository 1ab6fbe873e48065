#pragma once
// DSCQS type I (method 3): one window shows sequence A or sequence B, the
// expert switches between them with TAB while both keep playing on one
// clock; after the given number of viewings both sequences are marked 1..5.

#include "player/methods/DscqsShared.h"
#include "player/methods/MethodRunner.h"

namespace quovis {

class DscqsRunner final : public MethodRunner {
public:
    DscqsRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random);

    std::optional<std::string> pairVideoPath(int step, int side) const override;
    int sourceCount() const override { return 2; }
    int visibleAtStart() const override { return 1; }
    bool commonClock() const override { return true; }
    std::string instructions(int step) const override;
    std::optional<std::string> caption(int step, bool leftVisible,
                                       bool rightVisible) const override;
    bool progressText(char* buffer, int size, int step) const override;
    bool sequenceText(char* buffer, int size, int step) const override;
    int finishStep(int step) override;
    void writeHeader(std::string& out) const override;
    bool storePairDecoderInfo(int step, int side, const std::optional<std::string>& text) override;
    void restartAll() override;
    bool switchingEnabled() const override { return true; }
    bool pauseAllowed() const override { return pauseAllowed_; }
    bool rewindAllowed() const override { return rewindAllowed_; }

    int repetitions() const { return shared_.repetitions(); }
    int repetitionsDone() const { return shared_.repetitionsDone(); }

private:
    DscqsShared shared_;
};

}  // namespace quovis
