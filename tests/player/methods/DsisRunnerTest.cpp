// DSIS through the runner: two steps per test, "Watch again" replaying the
// reference, and a whole scripted run compared byte for byte.

#include <gtest/gtest.h>

#include "player/methods/DsisRunner.h"
#include "player/methods/StringTable.h"
#include "tests/player/methods/MethodTestSupport.h"
#include "tests/player/methods/ScriptedMarkDialogs.h"
#include "tests/player/methods/ScriptedRun.h"
#include "tests/support/TaskFileBuilder.h"

namespace quovis {
namespace {

using testing::PlayedStep;
using testing::ScratchFolder;
using testing::ScriptedMarkDialogs;
using testing::ScriptedRandom;

// Each test builds its own runner in SetUp from a DSIS task text, using the fixture's scripted
// dialogs and draws.
class DsisRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Coverage and average framerate lines 0: read and ignored. Pause
        // not allowed. Four videos, three tests.
        runner = testing::runnerFor(
            testing::TaskFileBuilder(TaskMethod::Dsis)
                .coverageLine(0)
                .averageFramerate(false)
                .pauseAllowed(false)
                .name("grades")
                .videos({"clips/ref.avi", "clips/b.avi", "clips/c.avi", "clips/d.avi"})
                .testCount(3)
                .text(),
            dialogs, random);
        // An ASSERT in SetUp ends the test before its body runs if the runner is not created.
        ASSERT_TRUE(runner);
    }
    ScratchFolder folder;
    ScriptedMarkDialogs dialogs;
    // Permutation of three with draws 2,0,0: [2,1,0]; no order draws.
    // Tests (0,3) (0,2) (0,1).
    ScriptedRandom random{{2, 0, 0}};
    // Declared after dialogs and random, which it uses, so it is destroyed before them.
    std::unique_ptr<MethodRunner> runner;
};

TEST_F(DsisRun, WholeRunWritesTheExpectedFile) {
    // Test 0: "Watch again" goes back to the reference, then the top grade.
    // Test 1: the sequence is restarted during the impaired video, then the
    // bottom position. Test 2: the middle.
    dialogs.watchAgainDsis();
    dialogs.okDsis(DsisRunner::kTopPosition);
    dialogs.okDsis(DsisRunner::kBottomPosition);
    dialogs.okDsis(3);
    int opening = 0;
    bool restarted = false;
    testing::Playback playback;
    // Each opening gets the next number and the footer keeps a file's last text: ref.avi is opened
    // at 0, 2, 4 and 7, so it reports codec 7.
    playback.decoderText = [&](const std::string&) { return "codec " + std::to_string(opening++); };
    playback.duringPlayback = [&](MethodRunner& r, int step) {
        // Returning false abandons the current playback; after restartStep the same step 3 is
        // played again, which is why c.avi appears twice.
        if (step != 3 || restarted) return true;
        restarted = true;
        r.restartStep(step);  // the shell stays at the same step
        return false;
    };
    // Even steps show the reference and odd steps the impaired video; Watch again sends test 0
    // back to step 0.
    const std::vector<PlayedStep> expectedSteps = {
        {0, {"clips/ref.avi"}}, {1, {"clips/d.avi"}},   {0, {"clips/ref.avi"}},
        {1, {"clips/d.avi"}},   {2, {"clips/ref.avi"}}, {3, {"clips/c.avi"}},
        {3, {"clips/c.avi"}},   {4, {"clips/ref.avi"}}, {5, {"clips/b.avi"}}};
    EXPECT_EQ(testing::playWholeRun(*runner, playback), expectedSteps);
    EXPECT_TRUE(dialogs.allAnswersUsed());
    // Four dialogs: Watch again and OK for test 0, then one OK each for tests 1 and 2, all
    // starting at position 1.
    ASSERT_EQ(dialogs.dsisRequests.size(), 4u);
    const int tests[] = {0, 0, 1, 2};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(dialogs.dsisRequests[i].test, tests[i]);
        EXPECT_EQ(dialogs.dsisRequests[i].position, 1);
    }

    ResultFooter footer = testing::fixedFooter();
    footer.screeningAnswers = std::vector<int>{12, 0, 8};
    // Marks follow six minus position: top gives 5 for d.avi, bottom 1 for c.avi, position 3 gives
    // 3. Unlike DSCQS there is no repetitions line, and average framerate reads 1 though the task
    // line was 0.
    const std::string expected =
        "task type, DSIS\r\n"
        "average framerate, 1\r\n"
        "pause allowed, 0\r\n"
        "rewind allowed, 1\r\n"
        "one to each, 1\r\n"
        "number of tests, 3\r\n"
        "number of videos, 4\r\n"
        "reference video, clips/ref.avi\r\n"
        "video, mark\r\n"
        "clips/d.avi,5,\r\n"
        "clips/c.avi,1,\r\n"
        "clips/b.avi,3,\r\n"
        "\r\n"
        "Screen resolution, width, 1920, height, 1080,\r\n"
        "\r\n"
        "file, decompressor info,\r\n"
        "clips/ref.avi,codec 7,\r\n"
        "clips/b.avi,codec 8,\r\n"
        "clips/c.avi,codec 6,\r\n"
        "clips/d.avi,codec 3,\r\n"
        "\r\n"
        "time of assessment, 9:5 3/2/2006\r\n"
        "color blindess test,12,0,8,";
    EXPECT_EQ(testing::savedResults(*runner, folder, "J (night shift)", footer), expected);
}

TEST_F(DsisRun, SixStepsForThreeTestsWithTheirTexts) {
    struct Case {
        int step;
        const char* progress;
        const char* sequence;
        int instructions;
        int caption;
    } cases[] = {
        {0, "1 of 3", "1", IdDsisReferenceInstructions, IdDsisReferenceCaption},
        {1, "1 of 3", "1", IdDsisImpairedInstructions, IdDsisImpairedCaption},
        {2, "2 of 3", "2", IdDsisReferenceInstructions, IdDsisReferenceCaption},
        {3, "2 of 3", "2", IdDsisImpairedInstructions, IdDsisImpairedCaption},
        {5, "3 of 3", "3", IdDsisImpairedInstructions, IdDsisImpairedCaption},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runner->progressText(c.step), c.progress) << c.step;
        EXPECT_EQ(runner->sequenceText(c.step), c.sequence) << c.step;
        EXPECT_EQ(runner->instructions(c.step), playerString(c.instructions)) << c.step;
        EXPECT_EQ(runner->caption(c.step, true, false), playerString(c.caption)) << c.step;
        // Two steps per test, so step / 2 is the test.
        EXPECT_EQ(runner->testOfStep(c.step), c.step / 2);
    }
    // Steps outside 0..5 give no path, and storeDecoderInfo refuses them.
    EXPECT_FALSE(runner->stepVideoPath(6).has_value());
    EXPECT_FALSE(runner->stepVideoPath(-1).has_value());
    EXPECT_FALSE(runner->storeDecoderInfo(6, std::string("x")));
    // The result row names the impaired video, d.avi for test 0, not the reference.
    EXPECT_EQ(runner->resultVideoName(0), "clips/d.avi");
    EXPECT_EQ(runner->sourceCount(), 1);
    EXPECT_EQ(runner->visibleAtStart(), 1);
    // Pause follows the task's false setting; rewind stays allowed as the builder left it.
    EXPECT_FALSE(runner->pauseAllowed());
    EXPECT_TRUE(runner->rewindAllowed());
    EXPECT_FALSE(runner->pairVideoPath(0, 0).has_value());
}

TEST_F(DsisRun, RestartingAStepClearsOnlyItsTest) {
    dialogs.okDsis(2);
    dialogs.okDsis(4);
    // Answering step 1 leads to step 2 and step 3 to step 4; positions 2 and 4 are stored as marks
    // 4 and 2.
    ASSERT_EQ(runner->finishStep(1), 2);
    ASSERT_EQ(runner->finishStep(3), 4);
    EXPECT_EQ(runner->plan().getMark(0, 0), 4);
    EXPECT_EQ(runner->plan().getMark(1, 0), 2);
    runner->restartStep(3);  // the impaired video of test 1
    // Only test 1's mark is cleared to 0; test 0 keeps its 4.
    EXPECT_EQ(runner->plan().getMark(1, 0), 0);
    EXPECT_TRUE(runner->plan().isMarked(1));
    runner->restartStep(-1);  // no step: test 0 must not be touched
    EXPECT_EQ(runner->plan().getMark(0, 0), 4);
}

}  // namespace
}  // namespace quovis
