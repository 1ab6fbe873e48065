/*
 * Table-driven Google Test cases for the editor's rules. They check which controls are enabled for
 * a given file count, method, coverage and average-framerate choice, and the allowed range of the
 * test count. They also check which characters a task name may hold, and how a path is recognised
 * as a video and what a task file cannot hold. Each table is walked in a loop, with SCOPED_TRACE
 * or a streamed message naming the failing row. The two PrintTo overloads let Google Test show
 * EditorEnabling and TestCountRange values when an expectation fails.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "taskmanager/editor/EditorRules.h"

namespace quovis {

// Google Test finds this overload through argument-dependent lookup, so it has to stay in
// namespace quovis beside the type. It prints every flag by name, so a failing row shows which one
// differs.
void PrintTo(const EditorEnabling& e, std::ostream* os) {
    *os << "{testCount " << e.testCount << ", averageFramerate " << e.averageFramerate
        << ", rewindAndPause " << e.rewindAndPause << ", methodBox " << e.methodBox
        << ", coverage " << e.coverage << ", repetitions " << e.repetitions << ", swapFrames "
        << e.swapFrames << ", setReference " << e.setReference << ", rating " << e.rating << "}";
}

// Prints a range as minimum..maximum, for example 10..20, in failure messages.
void PrintTo(const TestCountRange& r, std::ostream* os) {
    *os << r.minimum << ".." << r.maximum;
}

namespace {

using M = TaskMethod;
using C = TaskCoverage;

// One row: the four inputs to editorEnablingFor in argument order, then the flags expected,
// written in EditorEnabling's field order.
struct EnablingCase {
    int files;
    TaskMethod method;
    TaskCoverage coverage;
    bool averageFramerateChecked;
    EditorEnabling expected;
};

// Fields in declaration order: testCount, averageFramerate, rewindAndPause,
// methodBox, coverage, repetitions, swapFrames, setReference, rating.
constexpr EditorEnabling kNothing{};

TEST(EditorEnabling, FollowsMethodCoverageAndAverageFramerate) {
    // Worked row: 2 files, Kevcqe, AllPairs and average checked enable every flag except
    // repetitions, setReference and rating. Unchecking the average turns off swapFrames alone. A
    // negative file count is treated like too few files.
    const EnablingCase cases[] = {
        // Below two files nothing of steps 2 to 4 can be used, whatever is chosen.
        {0, M::Dsis, C::ReferenceToAll, true, kNothing},
        {1, M::Kevcqe, C::ReferenceToAll, true, kNothing},
        {1, M::Scacj, C::AllPairs, true, kNothing},
        {-1, M::Kevcqe, C::AllPairs, true, kNothing},
        // KEVCQE: swap frames only with average framerate checked; the
        // reference button only with a reference.
        {2, M::Kevcqe, C::AllPairs, true, {true, true, true, true, true, false, true, false, false}},
        {2, M::Kevcqe, C::AllPairs, false, {true, true, true, true, true, false, false, false, false}},
        {2, M::Kevcqe, C::ReferenceToAll, true, {true, true, true, true, true, false, true, true, false}},
        {20, M::Kevcqe, C::ReferenceToAll, false,
         {true, true, true, true, true, false, false, true, false}},
        // SCACJ never swaps frames.
        {2, M::Scacj, C::AllPairs, true, {true, true, true, true, true, false, false, false, false}},
        {3, M::Scacj, C::ReferenceToAll, true, {true, true, true, true, true, false, false, true, false}},
        // The reference methods: no framerate or coverage choice.
        {2, M::Dsis, C::ReferenceToAll, true, {true, false, true, true, false, false, false, true, false}},
        {2, M::DscqsI, C::ReferenceToAll, true, {true, false, true, true, false, true, false, true, false}},
        {4, M::DscqsII, C::ReferenceToAll, true,
         {true, false, true, true, false, true, false, true, false}},
        // SAMVIQ plays every film, so the number of tests is not chosen.
        {6, M::Samviq, C::ReferenceToAll, true,
         {false, false, true, true, false, false, false, true, false}},
        // The rating methods: the number of tests follows from the videos,
        // one clock, nothing compared, no reference in the list (a coverage
        // left from another method changes nothing), and their own settings.
        {1, M::Acr, C::AllPairs, true, kNothing},
        {2, M::Acr, C::AllPairs, true,
         {false, false, true, true, false, false, false, false, true}},
        {5, M::AcrHr, C::ReferenceToAll, true,
         {false, false, true, true, false, false, false, false, true}},
        {20, M::AcrHr, C::AllPairs, false,
         {false, false, true, true, false, false, false, false, true}},
    };
    for (const auto& c : cases) {
        // All rows share one test, so the trace names the row. The enums are printed as their
        // integer values.
        SCOPED_TRACE(::testing::Message() << c.files << " files, method "
                                          << static_cast<int>(c.method) << ", coverage "
                                          << static_cast<int>(c.coverage) << ", average "
                                          << c.averageFramerateChecked);
        EXPECT_EQ(editorEnablingFor(c.files, c.method, c.coverage, c.averageFramerateChecked),
                  c.expected);
    }
}

TEST(TestCountRange, AllPairsAndReferenceToAll) {
    struct Case {
        int files;
        TaskCoverage coverage;
        TestCountRange expected;
    };
    // The rows show the rule. With n files, all pairs give n(n-1)/2 tests and reference to all
    // gives n-1, and the range runs from that number up to ten more. So 5 files give 10..20 or
    // 4..14, and 20 files give 190..200 or 19..29. Below two files the range is 0..0.
    const Case cases[] = {
        {5, C::AllPairs, {10, 20}},
        {5, C::ReferenceToAll, {4, 14}},
        {2, C::AllPairs, {1, 11}},
        {2, C::ReferenceToAll, {1, 11}},
        {3, C::AllPairs, {3, 13}},
        {20, C::AllPairs, {190, 200}},
        {20, C::ReferenceToAll, {19, 29}},
        {1, C::AllPairs, {0, 0}},
        {0, C::ReferenceToAll, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.files << " files, coverage "
                                          << static_cast<int>(c.coverage));
        EXPECT_EQ(testCountRange(c.files, c.coverage), c.expected);
    }
}

TEST(TaskNameRules, AcceptsLettersDigitsAndTheFifteenSymbols) {
    // The fourth name holds the fifteen accepted symbols, the space included. Names made only of
    // letters, digits and these symbols pass both checks.
    for (const std::string name :
         {"Study (1), #2", "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789",
          " !\"#$'(),-@_{}~", "a"}) {
        EXPECT_EQ(refusedNameCharacter(name), std::nullopt) << name;
        EXPECT_EQ(refusedNameSymbol(name), std::nullopt) << name;
    }
}

TEST(TaskNameRules, RefusesTheFirstOtherCharacter) {
    struct Case {
        std::string name;
        char refused;
    };
    // Only the first refused character is reported, as "ok.then/no" giving '.' shows. A byte
    // outside ASCII is reported as its first byte alone. The NUL row is built with an explicit
    // length, because a plain literal would end the string at the NUL.
    const Case cases[] = {
        {"study.1", '.'},  {"a/b", '/'},      {"ok.then/no", '.'}, {"50%", '%'},
        {"a&b", '&'},      {"a*b", '*'},      {"a+b", '+'},        {"c:", ':'},
        {"a;b", ';'},      {"<a", '<'},       {"a=b", '='},        {"a>", '>'},
        {"why?", '?'},     {"[a", '['},       {"a\\b", '\\'},      {"a]", ']'},
        {"a^b", '^'},      {"a`b", '`'},      {"a|b", '|'},        {"tab\there", '\t'},
        {"bell\x07", '\x07'}, {"del\x7f", '\x7f'}, {"caf\xc3\xa9", '\xc3'},
        {std::string("nul\0x", 5), '\0'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusedNameCharacter(c.name), c.refused) << c.name;
    }
}

TEST(TaskNameRules, RefusedSymbolKeepsAWholeCharacter) {
    struct Case {
        std::string name;
        std::string symbol;
    };
    // Unlike refusedNameCharacter, a lead byte is returned together with the continuation bytes
    // that follow it. A byte that cannot form a whole character is returned alone. An ASCII symbol
    // that comes earlier in the name is still the one reported.
    const Case cases[] = {
        {"Caf\xc3\xa9 1", "\xc3\xa9"},         // é
        {"price \xe2\x82\xac", "\xe2\x82\xac"}, // €
        {"a\xf0\x9f\x8e\xa5z", "\xf0\x9f\x8e\xa5"},
        {"x.y\xc3\xa9", "."},
        {"stray\x80tail", "\x80"},  // a continuation byte alone stays alone
        {"cut\xc3", "\xc3"},        // a lead byte at the end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusedNameSymbol(c.name), c.symbol) << c.name;
    }
}

TEST(VideoPath, RecognisedByLowerCaseExtensionOnly) {
    struct Case {
        std::string path;
        bool video;
    };
    // Only an exact lower-case .avi or .avs suffix counts. ".avi" on its own passes, so nothing is
    // needed before the dot. A trailing space or any further suffix fails.
    const Case cases[] = {
        {"/films/clip.avi", true}, {"clip.avs", true},       {".avi", true},
        {"clip.AVI", false},       {"clip.Avs", false},      {"avi", false},
        {"clip.avi ", false},      {"clip.avix", false},     {"clip.mp4", false},
        {"clipavi", false},        {"", false},              {"a.avi.txt", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isVideoPath(c.path), c.video) << "\"" << c.path << "\"";
    }
}

TEST(VideoPath, ProblemsATaskFileCannotHold) {
    // longest plus ".avi" is exactly kTaskManagerTextLimit characters long and passes; one
    // character more is refused.
    const std::string longest(kTaskManagerTextLimit - 4, 'a');
    struct Case {
        std::string path;
        const char* reasonMentions;  // null: the path is fine
    };
    // A problem row is matched on a few words of the reason, not the whole text. The NUL path is
    // built with its length, 14, so the NUL and what follows it stay in the string.
    const Case cases[] = {
        {"/films/clip one (2).avi", nullptr},
        {longest + ".avi", nullptr},
        {longest + "a.avi", "longer than 319"},
        {"/films/a,b.avi", "comma"},
        {"/films/a\nb.avi", "line break"},
        {"/films/a\rb.avi", "line break"},
        {std::string("/films/a\0b.avi", 14), "NUL"},
    };
    for (const auto& c : cases) {
        // The trace shows the size instead of the path, because the path may hold a line break or
        // a NUL.
        SCOPED_TRACE(c.path.size());
        const auto problem = videoPathProblem(c.path);
        if (!c.reasonMentions) {
            EXPECT_EQ(problem, std::nullopt);
        } else {
            // ASSERT ends the test before problem is dereferenced if no reason came back.
            ASSERT_TRUE(problem.has_value());
            // find only requires the reason to contain the expected words; the whole reason is
            // printed on failure.
            EXPECT_NE(problem->find(c.reasonMentions), std::string::npos) << *problem;
        }
    }
}

}  // namespace
}  // namespace quovis
