// The repetition word of the DSCQS instructions.

#include <gtest/gtest.h>

#include "player/methods/DscqsRepetitions.h"

namespace quovis {
namespace {

// Counts 1 and 2 get words; from 3 on the count is written in digits before "times", checked up to
// 1000.
TEST(DscqsRepetitions, WordForTheNumberOfViewings) {
    const struct {
        int repetitions;
        const char* word;
    } cases[] = {
        {1, "once"}, {2, "twice"}, {3, "3 times"}, {5, "5 times"}, {1000, "1000 times"},
    };
    for (const auto& c : cases) EXPECT_EQ(repetitionWord(c.repetitions), c.word);
}

// Only the first %s is replaced, so a second one stays as typed, and text without %s comes back
// unchanged.
TEST(DscqsRepetitions, WordTakesThePlaceOfTheFirstPercentS) {
    EXPECT_EQ(formatRepetitionText("You will watch them %s and then mark.", 2),
              "You will watch them twice and then mark.");
    EXPECT_EQ(formatRepetitionText("%s, not %s", 1), "once, not %s");
    EXPECT_EQ(formatRepetitionText("no word here", 5), "no word here");
}

}  // namespace
}  // namespace quovis
