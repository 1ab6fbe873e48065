#pragma once
// DSCQS, type I and type II, told apart by the task's method. Sequence A and
// sequence B (either may be the hidden reference) keep playing on one clock;
// after the given number of viewings both are marked 1..5.
// Type I shows one window at a time and the expert switches between the two
// sequences with TAB; type II shows both side by side, each centred in its
// half of the screen under its own caption.

#include "player/methods/DscqsRepetitions.h"
#include "player/methods/MethodRunner.h"

namespace quovis {

class DscqsRunner : public MethodRunner {
public:
    static constexpr int kTopPosition = 1;  // grade 5, "Imperceptible"
    static constexpr int kBottomPosition = 5;

    // A task of another method than DSCQS type I or II is refused.
    DscqsRunner(const Task& task, MarkDialogs& dialogs, RandomSource& random);

    // Playback of test `step` has ended: asks for the marks once the pair has
    // been watched often enough. Returns the next step, or -1 after the last
    // test's marks.
    int finishStep(int step) override;
    std::string instructions(int step) const override;
    std::optional<std::string> caption(int step, bool leftVisible,
                                       bool rightVisible) const override;
    std::string progressText(int step) const override;
    std::string sequenceText(int step) const override;
    int visibleAtStart() const override { return sideBySide_ ? 2 : 1; }
    bool adjacentLayout() const override { return !sideBySide_; }
    int captionCount() const override { return sideBySide_ ? 2 : 1; }
    bool switchingEnabled() const override { return !sideBySide_; }
    // Restarting the task starts its first test from its first viewing again.
    void restartAll() override;

    int repetitions() const { return viewings_.repetitions(); }
    int repetitionsDone() const { return viewings_.repetitionsDone(); }

private:
    TaskMethod type_;
    bool sideBySide_;  // type II
    DscqsRepetitions viewings_;
    std::string instructions_;
    std::string captionA_;
    std::string captionB_;
};

// Type II by name: the factory builds it for a type II task. Everything that
// differs from type I follows from the task's method inside DscqsRunner.
class Dscqs2Runner final : public DscqsRunner {
public:
    using DscqsRunner::DscqsRunner;
};

}  // namespace quovis
