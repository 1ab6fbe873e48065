/*
 * Builds the repetition texts of DSCQS: the word for a number of viewings, that word placed into
 * an instruction template, and the progress lines, which show test and viewing numbers counted
 * from one.
 */
#include "player/methods/DscqsRepetitions.h"

#include "player/methods/TableText.h"

namespace quovis {

std::string repetitionWord(int repetitions) {
    if (repetitions == 1) return tableText(IdRepetitionOnce);
    if (repetitions == 2) return tableText(IdRepetitionTwice);
    return tableFormat(IdRepetitionTimes, repetitions);
}

std::string formatRepetitionText(std::string_view instructionTemplate, int repetitions) {
    std::string text(instructionTemplate);
    const std::size_t at = text.find("%s");
    // Only the first "%s" is replaced; any later "%s" stays in the text as written.
    if (at != std::string::npos) text.replace(at, 2, repetitionWord(repetitions));
    return text;
}

std::string DscqsRepetitions::progressText(int step, int testCount) const {
    // Step and viewings done are both counted from zero, so each is shown plus one. Step 0 with no
    // viewing ended shows test 1, repetition 1.
    return tableFormat(IdDscqsProgress, step + 1, testCount, repetitionsDone_ + 1, repetitions_);
}

std::string DscqsRepetitions::sequenceText(int step) const {
    return tableFormat(IdDscqsSequence, step + 1, repetitionsDone_ + 1, repetitions_);
}

}  // namespace quovis
