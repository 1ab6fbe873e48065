#include "DscqsRepetitions.h"

namespace quovis {

std::string repetitionWord(int repetitions) {
    if (repetitions == 1) return "once";
    if (repetitions == 2) return "twice";
    return std::to_string(repetitions) + " times";
}

std::string formatRepetitionText(std::string_view instructionTemplate, int repetitions) {
    std::string text(instructionTemplate);
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, repetitionWord(repetitions));
    return text;
}

std::string DscqsRepetitions::progressText(int step, int testCount) const {
    return "test " + std::to_string(step + 1) + " of " + std::to_string(testCount) +
           ", repetition " + std::to_string(repetitionsDone_ + 1) + " of " +
           std::to_string(repetitions_);
}

std::string DscqsRepetitions::sequenceText(int step) const {
    return std::to_string(step + 1) + ", repetition " + std::to_string(repetitionsDone_ + 1) +
           " of " + std::to_string(repetitions_);
}

}  // namespace quovis
