#pragma once
// What DSCQS type I (DscqsRunner) and type II (Dscqs2Runner) share: reading
// the repetitions, counting viewings, the mark dialog after the last viewing,
// the progress texts and the header. Both runners hold one DscqsShared and
// forward to it; they differ only in layout, captions and texts.

#include <string>

#include "common/Task.h"
#include "player/methods/DscqsRepetitions.h"
#include "player/methods/MarkDialogs.h"
#include "player/methods/TestPlan.h"

namespace quovis {

struct DscqsTexts {
    TaskMethod method;     // DscqsI or DscqsII
    int instructionId;     // template with "%s" for the repetition word
    int captionAId;        // "Sequence A"
    int captionBId;        // "Sequence B"
    const char* taskType;  // first header line's value
};

class DscqsShared {
public:
    DscqsShared(const Task& task, const DscqsTexts& texts);

    // The task needs at least one repetition.
    bool valid() const { return counter_.repetitions() >= 1; }
    int repetitions() const { return counter_.repetitions(); }
    int repetitionsDone() const { return counter_.repetitionsDone(); }

    const std::string& instructions() const { return instructions_; }
    const std::string& captionA() const { return captionA_; }
    const std::string& captionB() const { return captionB_; }

    // Playback of test `step` has ended: asks for the marks once the pair has
    // been watched often enough. Returns the next step, or -1 after the last
    // test's marks.
    int finishStep(int step, int testCount, TestPlan& plan, MarkDialogs& dialogs);

    // Restarting the task starts its first test from its first viewing again.
    void restartAll() { counter_.marksGiven(); }

    std::string progressText(int step, int testCount) const {
        return counter_.progressText(step, testCount);
    }
    std::string sequenceText(int step) const { return counter_.sequenceText(step); }

    // The header lines, each ending in CR LF.
    void writeHeader(std::string& out, bool pauseAllowed, bool rewindAllowed, int testCount,
                     int videoCount, const std::string& referencePath) const;

private:
    DscqsTexts texts_;
    DscqsRepetitions counter_;
    std::string instructions_;
    std::string captionA_;
    std::string captionB_;
};

}  // namespace quovis
