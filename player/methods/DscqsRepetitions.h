#pragma once
// What DSCQS type I and type II share about watching a pair several times:
// the repetition word of the instructions and the count of complete viewings.

#include <string>
#include <string_view>

namespace quovis {

// "once" for 1, "twice" for 2, otherwise the number followed by " times".
std::string repetitionWord(int repetitions);

// The instruction template with the repetition word in place of its "%s".
// Every other character is kept as it is (a template without "%s" is
// returned unchanged).
std::string formatRepetitionText(std::string_view instructionTemplate, int repetitions);

// Complete viewings of the current test since its marks were last given.
// Restarting a sequence or the task does not change the count, so a
// restarted viewing still counts as the same repetition.
class DscqsRepetitions {
public:
    explicit DscqsRepetitions(int repetitions) : repetitions_(repetitions) {}

    int repetitions() const { return repetitions_; }
    int repetitionsDone() const { return repetitionsDone_; }

    // A viewing has ended. True when the pair has now been watched often
    // enough for the mark dialog (always true after "Watch again").
    bool viewingEnded() {
        ++repetitionsDone_;
        return repetitionsDone_ >= repetitions_;
    }
    // The marks were given: the next test starts from its first viewing.
    void marksGiven() { repetitionsDone_ = 0; }

    // "test %i of %i, repetition %i of %i"
    std::string progressText(int step, int testCount) const;
    // "%i, repetition %i of %i"
    std::string sequenceText(int step) const;

private:
    int repetitions_;
    int repetitionsDone_ = 0;
};

}  // namespace quovis
