/*
 * Checks the start-argument helpers on plain string lists. splitCommandLine turns one command-line
 * text into arguments under its quote rules. classifyArguments takes out the screening request and
 * keeps every other argument in order. checkQueue accepts the queue of task paths whole or clears
 * it. The splitting cases run as one parameterised suite, each case named after its name field.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "player/app/StartArguments.h"

namespace quovis {
namespace {

using Args = std::vector<std::string>;

// One splitting case: the name used for the test and its printout, the input line, and the
// expected arguments.
struct SplitCase {
    const char* name;
    const char* text;
    Args expected;
};
// Makes gtest print a case by its name instead of as raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, SplitsAsTheLineReads) {
    EXPECT_EQ(splitCommandLine(GetParam().text), GetParam().expected);
}

// The final lambda turns each case's name into the test's name, so a failure reads, for example,
// as Cases/SplitCommandLineTest.AdjacentQuotesEndTheList.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTest,
    ::testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"OnlySpaces", "   ", {}},
                      SplitCase{"Plain", "a.tsk b.tsk", {"a.tsk", "b.tsk"}},
                      SplitCase{"RunsOfSpaces", "  -c   a.tsk  ", {"-c", "a.tsk"}},
                      SplitCase{
                          "QuotedWithSpaces", "\"my task.tsk\" b.tsk", {"my task.tsk", "b.tsk"}},
                      SplitCase{"MissingClosingQuoteDropsIt", "a.tsk \"b c.tsk", {"a.tsk"}},
                      SplitCase{"AdjacentQuotesEndTheList", "a.tsk \"\" b.tsk", {"a.tsk"}},
                      // A quote ends an unquoted argument and is used up with it.
                      SplitCase{"QuoteEndsAnUnquotedArgument", "ab\"cd\" e", {"ab", "cd", "e"}},
                      SplitCase{"QuotedRightAfterQuoted", "\"a\"\"b\"", {"a", "b"}},
                      SplitCase{"NoEscapeCharacter", "\"a\\\" b", {"a\\", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClassifyArgumentsTest, DashCInAnyArgumentAsksForScreeningOthersAreQueuedInOrder) {
    // "-color" counts as the screening request and is dropped from the queue, while the upper-case
    // "-C" and a lone "-" are kept like any other argument.
    const Args args{"-x", "a.tsk", "-color", "b.TSK", "-C", "-"};
    const StartArguments start = classifyArguments(args);
    EXPECT_TRUE(start.screeningRequested);
    EXPECT_EQ(start.queue, (Args{"-x", "a.tsk", "b.TSK", "-C", "-"}));

    // Without such an argument, no screening is requested.
    EXPECT_FALSE(classifyArguments(Args{"a.tsk"}).screeningRequested);
}

TEST(CheckQueueTest, OnePathThatIsNoTaskFileEmptiesTheWholeQueue) {
    // Paths with spaces, folders, or nothing before ".tsk" are all accepted and left in place.
    Args good{"a.tsk", "dir/b c.tsk", ".tsk"};
    EXPECT_TRUE(checkQueue(good));
    EXPECT_EQ(good.size(), 3u);

    // Rejected in turn: an upper-case ".TSK", a non-path argument, "tsk" without its dot, and a
    // name that only contains ".tsk" before another extension. A single bad path clears the whole
    // list.
    for (Args bad : {Args{"a.tsk", "b.TSK"}, Args{"a.tsk", "-x"}, Args{"tsk"}, Args{"a.tsk.avi"}}) {
        EXPECT_FALSE(checkQueue(bad)) << bad.back();
        EXPECT_TRUE(bad.empty());
    }
    Args none;
    // An empty queue passes.
    EXPECT_TRUE(checkQueue(none));
}

}  // namespace
}  // namespace quovis
