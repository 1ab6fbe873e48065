/*
 * Holds the part of DSCQS that both types share. The constructor reads the repetition count and
 * formats the instruction and caption texts once. finishStep counts viewings and, after the last
 * one, asks for the two marks and turns trackbar positions into grades. writeHeader writes the
 * result file's heading as lines of caption, comma and value. The runner passes its plan, dialogs
 * and counts into each call.
 */
#include "player/methods/DscqsShared.h"

#include <algorithm>

#include "player/methods/TableText.h"

namespace quovis {

namespace {

constexpr int kTopPosition = 1;  // grade 5, "Imperceptible"
constexpr int kBottomPosition = 5;

// Trackbar position 1..5 (top first) to the grade it shows.
int gradeOf(int position) {
    // Position 1 gives grade 5 and position 5 gives grade 1. A position outside 1..5, such as 0 or
    // 9, is clamped first and so gives 5 or 1.
    return 6 - std::clamp(position, kTopPosition, kBottomPosition);
}

void headerLine(std::string& out, const char* caption, const std::string& value) {
    out += caption;
    out += ", ";
    out += value;
    // Every header line ends in CR LF.
    out += "\r\n";
}

void headerLine(std::string& out, const char* caption, int value) {
    headerLine(out, caption, std::to_string(value));
}

}  // namespace

DscqsShared::DscqsShared(const Task& task, const DscqsTexts& texts)
    : texts_(texts),
      counter_(task.repetitions),
      instructions_(formatRepetitionText(tableText(texts.instructionId), task.repetitions)),
      captionA_(tableText(texts.captionAId)),
      captionB_(tableText(texts.captionBId)) {}

int DscqsShared::finishStep(int step, int testCount, TestPlan& plan, MarkDialogs& dialogs) {
    // The viewing is counted before the step is checked. Until the count reaches the repetitions,
    // the same step is returned so the pair plays again. With 2 repetitions, the first call
    // returns the step and the second opens the dialog.
    if (!counter_.viewingEnded()) return step;
    if (step < 0 || step >= testCount) return -1;

    DscqsMarkRequest request;
    request.method = texts_.method;
    request.test = step;
    // Both trackbars open at the top position, grade 5.
    request.positionA = kTopPosition;
    request.positionB = kTopPosition;
    const DscqsMarkAnswer answer = dialogs.askDscqs(request);
    // "Watch again" stores nothing and keeps the count, so the dialog comes
    // back after one more complete viewing.
    if (answer.action != MarkAction::Ok) return step;

    // Mark 0 holds sequence A and mark 1 holds sequence B.
    plan.setMark(step, 0, gradeOf(answer.positionA));
    plan.setMark(step, 1, gradeOf(answer.positionB));
    // The count is reset only after OK, so the next test starts from its first viewing.
    counter_.marksGiven();
    return step + 1 == testCount ? -1 : step + 1;
}

void DscqsShared::writeHeader(std::string& out, bool pauseAllowed, bool rewindAllowed,
                              int testCount, int videoCount,
                              const std::string& referencePath) const {
    headerLine(out, "task type", texts_.taskType);
    headerLine(out, "repetitions", counter_.repetitions());
    // This line and "one to each" are written as 1 for every task.
    headerLine(out, "average framerate", 1);
    headerLine(out, "pause allowed", pauseAllowed ? 1 : 0);
    headerLine(out, "rewind allowed", rewindAllowed ? 1 : 0);
    headerLine(out, "one to each", 1);
    headerLine(out, "number of tests", testCount);
    headerLine(out, "number of videos", videoCount);
    headerLine(out, "reference video", referencePath);
    // The column heading of the result rows closes the header.
    out += "video 1, video 2, mark of video 1, mark of video 2\r\n";
}

}  // namespace quovis
