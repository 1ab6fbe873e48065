// The runner factory: every task body it must refuse, the ones it accepts,
// and the per-method answers of the runners it builds.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "player/methods/MethodRunner.h"
#include "player/methods/StringTable.h"
#include "tests/player/methods/MethodTestSupport.h"
#include "tests/player/methods/ScriptedMarkDialogs.h"

namespace quovis {
namespace {

using testing::ScratchFolder;
using testing::ScriptedMarkDialogs;
using Lines = std::vector<std::string>;

// Each line gets its own "\n", the last included, so {"99", "1"} becomes "99\n1\n" and an empty
// list becomes the empty file that one refusal case uses.
std::string join(const Lines& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

// A valid body per method: flags 1, two videos, one test; DSCQS with two
// repetitions, KEVCQE without swaps; the rating methods (coverage 0) on five
// grades without thresholds, two tests, b.avi made from a.avi.
Lines validTask(int method) {
    // Methods 6 and 7 are the rating methods: their coverage is 0, and they carry a scale line,
    // two more lines after it, and one line per video after the paths.
    const bool rating = method == 6 || method == 7;
    // Indices 0 to 5 are version 99, method, coverage, average framerate, pause and rewind, the
    // lines the refusal cases change one at a time.
    Lines head = {"99", std::to_string(method), rating ? "0" : "1", "1", "1", "1"};
    // KEVCQE's three extra lines begin at index 6, where the refusal cases put the swap frames
    // flag; zero here keeps swaps off.
    if (method == 0) head.insert(head.end(), {"0", "0", "0"});
    if (method == 3 || method == 5) head.push_back("2");
    if (rating) head.insert(head.end(), {"5", "0", "0"});
    // For SCACJ the body is {"99","1","1","1","1","1","t","2","1","a.avi","b.avi"}: name at 6,
    // video count at 7 and test count at 8, the indices the refusal cases rewrite.
    head.insert(head.end(), {"t", "2", rating ? "2" : "1", "a.avi", "b.avi"});
    // For ACR-HR these two lines land at indices 14 and 15; the case that resets index 15 takes
    // away what b.avi is made from.
    if (rating) head.insert(head.end(), {"0,0,-1,-1", method == 7 ? "1,0,-1,-1" : "0,0,-1,-1"});
    return head;
}

// Index of the line that holds the task name in validTask(method).
std::size_t nameLine(int method) {
    // Must stay in step with validTask: three extra head lines for KEVCQE and the rating methods
    // put the name at 9, one repetitions line puts it at 7, and none leaves it at 6.
    if (method == 0 || method == 6 || method == 7) return 9;
    return method == 3 || method == 5 ? 7 : 6;
}

// The lines are taken by value, so the caller's list is untouched; at() throws std::out_of_range
// for an index past the end.
Lines withLine(Lines lines, std::size_t index, std::string value) {
    lines.at(index) = std::move(value);
    return lines;
}

// Keeps a method's head lines from validTask and rebuilds only the counts, paths and rating lines,
// so a case can vary the video and test counts alone.
Lines withVideos(int method, int videoCount, int testCount) {
    Lines lines = validTask(method);
    const std::size_t n = nameLine(method);
    // Drops everything after the name line before the counts and paths are appended again.
    lines.resize(n + 1);
    lines.push_back(std::to_string(videoCount));
    lines.push_back(std::to_string(testCount));
    for (int i = 0; i < videoCount; ++i) lines.push_back("clips/v" + std::to_string(i) + ".avi");
    // A rating task's line per video: the second made from the first.
    if (method == 6 || method == 7) {
        for (int i = 0; i < videoCount; ++i)
            lines.push_back(method == 7 && i == 1 ? "1,0,-1,-1" : "0,0,-1,-1");
    }
    return lines;
}

Lines withoutLastLine(Lines lines) {
    lines.pop_back();
    return lines;
}

// The scratch folder, scripted dialogs and seeded random source are shared by every create call
// within one test.
class Factory : public ::testing::Test {
protected:
    // The runner of a task file holding text; none when the factory refuses
    // it, and then why says the reason.
    std::unique_ptr<MethodRunner> create(const std::string& text, std::string* why = nullptr) {
        // The counter gives each call its own file, task0.tsk, task1.tsk and so on, so one case's
        // text never overwrites another's.
        const std::string path = folder.file("task" + std::to_string(count++) + ".tsk");
        testing::writeTaskFile(path, text);
        // The runner is built from the file on disk, so every case also passes through the
        // factory's reading of the scrambled text.
        auto runner = createMethodRunner(path, dialogs, random);
        if (!runner) {
            if (why) *why = runner.error();
            return nullptr;
        }
        return std::move(*runner);
    }
    ScratchFolder folder;
    ScriptedMarkDialogs dialogs;
    SeededRandom random{99};
    int count = 0;
};

// Each case changes one line of a valid body, or cuts or rebuilds its counts and paths, so the
// named reason must come from that change.
TEST_F(Factory, RefusesEveryBadBody) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;  // a piece of the rule the factory names
    };
    // Boundaries pair with the acceptance test: twenty videos and kMaxTestCount tests pass there,
    // so 21 videos and kMaxTestCount + 1 tests are the first counts refused; 2147483647 is the
    // largest int.
    std::vector<Case> cases = {
        {"version 98", join(withLine(validTask(1), 0, "98")), "(version)"},
        {"method 8", join(withLine(validTask(1), 1, "8")), "(method)"},
        {"method -1", join(withLine(validTask(1), 1, "-1")), "(method)"},
        {"KEVCQE coverage 2", join(withLine(validTask(0), 2, "2")), "(coverage)"},
        {"SCACJ coverage 2", join(withLine(validTask(1), 2, "2")), "(coverage)"},
        {"DSIS coverage 2 (ignored, still checked)", join(withLine(validTask(2), 2, "2")),
         "(coverage)"},
        {"SAMVIQ average framerate 2", join(withLine(validTask(4), 3, "2")), "(average framerate)"},
        {"KEVCQE average framerate 2", join(withLine(validTask(0), 3, "2")), "(average framerate)"},
        {"SCACJ pause 2", join(withLine(validTask(1), 4, "2")), "(pause)"},
        {"DSCQS II rewind 2", join(withLine(validTask(5), 5, "2")), "(rewind)"},
        {"KEVCQE swap flag 2", join(withLine(validTask(0), 6, "2")), "(swap frames flag)"},
        {"DSCQS I repetitions 0", join(withLine(validTask(3), 6, "0")), "(repetitions)"},
        {"DSCQS II repetitions 0", join(withLine(validTask(5), 6, "0")), "(repetitions)"},
        {"21 videos", join(withVideos(0, 21, 5)), "(video count)"},
        {"video count -1", join(withLine(validTask(1), 7, "-1")), "(video count)"},
        {"test count -1", join(withLine(validTask(1), 8, "-1")), "(test count)"},
        {"file ends before its paths", join(withoutLastLine(validTask(2))), "(video path)"},
        {"task name with a slash", join(withLine(validTask(1), 6, "a/b")), "(name)"},
        {"task name with a full stop", join(withLine(validTask(1), 6, "x.y")), "(name)"},
        {"empty task name", join(withLine(validTask(1), 6, "")), "(name)"},
        {"KEVCQE with one video", join(withVideos(0, 1, 1)), "does not fit its method"},
        {"SCACJ with one video", join(withVideos(1, 1, 1)), "does not fit its method"},
        {"DSIS with one video", join(withVideos(2, 1, 1)), "does not fit its method"},
        {"DSCQS I with one video", join(withVideos(3, 1, 1)), "does not fit its method"},
        {"DSCQS II with one video", join(withVideos(5, 1, 1)), "does not fit its method"},
        {"SCACJ without videos", join(withVideos(1, 0, 1)), "does not fit its method"},
        {"SAMVIQ without videos", join(withVideos(4, 0, 1)), "does not fit its method"},
        {"KEVCQE without tests", join(withVideos(0, 2, 0)), "does not fit its method"},
        {"DSIS without tests", join(withVideos(2, 2, 0)), "does not fit its method"},
        {"DSCQS I without tests", join(withVideos(3, 2, 0)), "does not fit its method"},
        {"SCACJ with more tests than a plan holds", join(withVideos(1, 2, kMaxTestCount + 1)),
         "too many tests"},
        {"KEVCQE with the largest test count", join(withVideos(0, 3, 2147483647)),
         "too many tests"},
        {"empty file", "", "ends early"},
        {"ACR scale 7", join(withLine(validTask(6), 6, "7")), "(rating scale)"},
        {"ACR-HR without its reference", join(withLine(validTask(7), 15, "0,0,-1,-1")),
         "ACR-HR needs"},
        {"ACR with one video shown twice",
         join({"99", "6", "0", "1", "1", "1", "5", "0", "0", "t", "1", "2", "a.avi", "0,1,-1,-1"}),
         "shown twice"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(create(c.text, &why), nullptr) << c.name;
        // The reason is matched as a substring of the error text, so wording around the rule's
        // name may change without breaking the case.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
    // A path with no file behind it is refused too, with a non-empty error.
    const auto missing = createMethodRunner(folder.file("missing.tsk"), dialogs, random);
    ASSERT_FALSE(missing);
    EXPECT_FALSE(missing.error().empty());
    // The scripted dialogs recorded no SCACJ request, so no refusal reached that dialog.
    EXPECT_TRUE(dialogs.scacjRequests.empty());
}

TEST_F(Factory, AcceptsEachMethodAndTwentyVideos) {
    // Every method accepts its minimal body, and then twenty videos with five tests.
    for (int method = 0; method < kMethodCount; ++method)
        EXPECT_NE(create(join(validTask(method))), nullptr) << method;
    for (int method = 0; method < kMethodCount; ++method)
        EXPECT_NE(create(join(withVideos(method, 20, 5))), nullptr) << method;
    // The largest test count a plan holds is accepted; one more is refused in RefusesEveryBadBody.
    EXPECT_NE(create(join(withVideos(1, 2, kMaxTestCount))), nullptr);
    // DSIS reads its coverage and average framerate lines and ignores them.
    auto dsis = create(join(withLine(withLine(validTask(2), 2, "0"), 3, "0")));
    ASSERT_NE(dsis, nullptr);
    EXPECT_TRUE(dsis->commonClock());
}

// The test count line is ignored; one test per video plus one for the reference gives 6 for five
// videos and 3 for two.
TEST_F(Factory, SamviqDerivesItsOwnTestCount) {
    auto five = create(join(withVideos(4, 5, 3)));
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->plan().testCount(), 6);  // the reference plus five sequences
    auto noTestLine = create(join(withVideos(4, 2, 0)));
    ASSERT_NE(noTestLine, nullptr);
    EXPECT_EQ(noTestLine->plan().testCount(), 3);
    // The line is not used, so no count in it is too large.
    auto hugeTestLine = create(join(withVideos(4, 2, 2147483647)));
    ASSERT_NE(hugeTestLine, nullptr);
    EXPECT_EQ(hugeTestLine->plan().testCount(), 3);
}

TEST_F(Factory, PerMethodAnswers) {
    struct Answers {
        int sourceCount, visibleAtStart;
        bool adjacent, confirmRestart;
        int captionCount;
        bool voting, switching;
    };
    // Indexed by method number: KEVCQE, SCACJ, DSIS, DSCQS I, SAMVIQ, DSCQS II,
    // ACR, ACR-HR.
    const Answers expected[] = {
        {2, 2, true, true, 1, true, false},   {2, 2, true, false, 1, false, false},
        {1, 1, true, false, 1, false, false}, {2, 1, true, false, 1, false, true},
        {1, 1, true, false, 1, false, false}, {2, 2, false, false, 2, false, false},
        {1, 1, true, false, 1, false, false}, {1, 1, true, false, 1, false, false},
    };
    // A method added without a row in this table stops the build.
    static_assert(std::size(expected) == kMethodCount);
    for (int method = 0; method < kMethodCount; ++method) {
        // Pause not allowed, rewind allowed, average framerate 1.
        auto runner = create(join(withLine(validTask(method), 4, "0")));
        ASSERT_NE(runner, nullptr) << method;
        const Answers& a = expected[method];
        EXPECT_EQ(runner->sourceCount(), a.sourceCount) << method;
        EXPECT_EQ(runner->visibleAtStart(), a.visibleAtStart) << method;
        EXPECT_EQ(runner->adjacentLayout(), a.adjacent) << method;
        EXPECT_TRUE(runner->commonClock()) << method;
        EXPECT_EQ(runner->confirmRestartSequence(), a.confirmRestart) << method;
        EXPECT_EQ(runner->captionCount(), a.captionCount) << method;
        EXPECT_EQ(runner->votingEnabled(), a.voting) << method;
        EXPECT_EQ(runner->switchingEnabled(), a.switching) << method;
        EXPECT_FALSE(runner->pauseAllowed()) << method;
        EXPECT_TRUE(runner->rewindAllowed()) << method;
        EXPECT_FALSE(runner->swapFramesEnabled()) << method;
        EXPECT_FALSE(runner->isSwapFrame(1)) << method;
        EXPECT_EQ(runner->firstStep(), 0) << method;
        EXPECT_EQ(runner->taskName(), "t") << method;
        // Index 1 is the second path line, b.avi in every valid body.
        EXPECT_EQ(runner->videoPath(1), "b.avi") << method;
    }
}

TEST(StringTableIds, NumberedTextsAreWhereTheCodeLooks) {
    EXPECT_STREQ(
        playerString(IdTaskUnreadable),
        "Failed to read task file!\nThis file is of incompatible version or is corrupted.");
    // Pins the constant's value, so lookups by the bare number 134 and by the name reach the same
    // text.
    EXPECT_EQ(IdTaskUnreadable, 134);
    EXPECT_STREQ(playerString(152),
                 "Results were saved to %s!\nThank you for participating in the test!");
    EXPECT_STREQ(playerString(153), "Failed to save results to file %s!");
    // Numbers without a text give nullptr, not an empty string.
    EXPECT_EQ(playerString(121), nullptr);
    EXPECT_EQ(playerString(162), nullptr);
}

// Texts the expert has always seen with their slips and stray blanks; they
// are shown as they stand and must not be tidied up.
TEST(StringTableIds, TextsKeepTheirOddities) {
    struct Case {
        int id;
        const char* piece;
    } cases[] = {
        {IdUnhandledException, "Unhandled exception occured!"},
        {IdDsisQuestion, "vote on the impared video"},
        {IdDsisQuestion, "\n\n Impairments are:"},
        {IdDscqsQuestion, "\n\n Impairments are:"},
        {IdKevcqeInstructions, "to start test. \n\nDuring test"},
        {IdTaskUnreadableOpened, "incompatible version, or is corrupted."},
        {IdTaskUnreadable, "incompatible version or is corrupted."},
    };
    // Only each piece's own characters, blanks and line breaks are held fixed; ASSERT_NE ends the
    // case before a null text would reach std::string.
    for (const Case& c : cases) {
        const char* text = playerString(c.id);
        ASSERT_NE(text, nullptr) << c.id;
        EXPECT_NE(std::string(text).find(c.piece), std::string::npos) << c.id << ": " << text;
    }
}

}  // namespace
}  // namespace quovis
