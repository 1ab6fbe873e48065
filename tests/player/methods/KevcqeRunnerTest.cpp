// KEVCQE through the runner: a whole scripted run compared byte for byte with
// the result file, the vote rules, the swap frames and the runner's answers.

#include <gtest/gtest.h>

#include "player/methods/KevcqeRunner.h"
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
using testing::TaskFileBuilder;

// All pairs of three videos in four tests, swaps at 400, 100, 250 (unsorted
// on purpose), rewind not allowed.
TaskFileBuilder demoTask() {
    // swapLimits(3, 10) reads back as maxSwaps 3 and minSwapDistance 10, and the swap line is kept
    // unsorted to show the runner sorts it.
    return TaskFileBuilder(TaskMethod::Kevcqe)
        .rewindAllowed(false)
        .swapLimits(3, 10)
        .swapListLine("400,100,250,")
        .name("demo")
        .videos({"clips/a.avi", "clips/b.avi", "clips/c.avi"})
        .testCount(4);
}

// Candidates (0,1) (0,2) (1,2) + (2,1); permutation [3,1,0,2]; the second
// test exchanged: tests (2,1) (2,0) (0,1) (1,2). Worked out in the plan tests.
std::vector<int> demoDraws() {
    return {2, 3, 0, 1, 0, 1, 2, 3, 5};
}

// The task is written to a real file and read through createMethodRunner, so the runner is built
// the same way as in the player.
class KevcqeRun : public ::testing::Test {
protected:
    void SetUp() override {
        taskPath = folder.file("demo.tsk");
        demoTask().write(taskPath);
        auto created = createMethodRunner(taskPath, dialogs, random);
        ASSERT_TRUE(created) << created.error();
        runner = std::move(*created);
        // setTaskPath ties the results to the task's folder: saveResults later writes
        // demo/expert_07.csv beside demo.tsk.
        ASSERT_TRUE(runner->setTaskPath(taskPath));
    }
    ScratchFolder folder;
    std::string taskPath;
    ScriptedMarkDialogs dialogs;
    // random is declared before runner, which draws from it while SetUp creates it.
    ScriptedRandom random{demoDraws()};
    std::unique_ptr<MethodRunner> runner;
};

TEST_F(KevcqeRun, WholeRunWritesTheExpectedFile) {
    // A first attempt, then the task is restarted: nothing of it may remain.
    runner->storePairDecoderInfo(0, 0, std::string("early c"));
    runner->recordVote(0, 33, 0);
    runner->recordVote(0, 34, 1);
    // restartAll drops the early votes and the early decoder text; neither frame 33 or 34 nor
    // "early c" shows in the file.
    runner->restartAll();

    // b and c always decode with XviD; a's last opening gives its text.
    const char* const aTexts[] = {"MJPG a first", "MJPG a second", "MJPG a last"};
    // a is opened three times, twice for the restarted step 1 and once in step 2; only the last
    // text reaches the footer.
    int aOpenings = 0;
    testing::Playback playback;
    playback.decoderText = [&](const std::string& path) -> std::string {
        if (path == "clips/a.avi") return aTexts[aOpenings++];
        // substr(6, 1) is the letter after "clips/", giving XVID b and XVID c.
        return "XVID " + path.substr(6, 1);
    };
    bool restarted = false;
    playback.duringPlayback = [&](MethodRunner& r, int step) {
        switch (step) {
            case 0:  // (c, b): a vote before the first frame, votes out of
                     // order and three at the same frame.
                for (int frame : {0, 340, 120, 120, 120}) r.recordVote(step, frame, 0);
                // Frame 0 is dropped and the three votes at 120 count once, so the left side reads
                // 2 with its frames sorted as 120, 340.
                r.recordVote(step, 95, 1);
                return true;
            case 1:  // (c, a): restarting the sequence drops its votes.
                if (!restarted) {
                    restarted = true;
                    r.recordVote(step, 50, 1);
                    // The vote at 50 is lost with the restart; returning false replays step 1,
                    // where only 70 counts.
                    r.restartStep(step);
                    return false;
                }
                r.recordVote(step, 70, 1);
                return true;
            case 3:  // (b, c): one vote against each.
                r.recordVote(step, 10, 0);
                // The same frame on both sides counts once per side, giving 1 and 1.
                r.recordVote(step, 10, 1);
                return true;
            default:  // (a, b): no votes.
                return true;
        }
    };
    const std::vector<PlayedStep> expectedSteps = {
        {0, {"clips/c.avi", "clips/b.avi"}}, {1, {"clips/c.avi", "clips/a.avi"}},
        {1, {"clips/c.avi", "clips/a.avi"}}, {2, {"clips/a.avi", "clips/b.avi"}},
        {3, {"clips/b.avi", "clips/c.avi"}},
    };
    EXPECT_EQ(testing::playWholeRun(*runner, playback), expectedSteps);

    // KEVCQE opens no mark dialog; the votes are its only marks.
    EXPECT_TRUE(dialogs.scacjRequests.empty() && dialogs.dsisRequests.empty() &&
                dialogs.dscqsRequests.empty() && dialogs.samviqRequests == 0);

    EXPECT_TRUE(runner->setExpertName("expert_07"));
    EXPECT_FALSE(runner->plan().resultFileExists());
    ASSERT_TRUE(runner->saveResults(testing::fixedFooter()));
    // The path is the task's folder, then a folder named after the task, then the expert name with
    // .csv.
    EXPECT_EQ(runner->resultFilePath(), folder.file("demo/expert_07.csv"));
    EXPECT_TRUE(runner->plan().resultFileExists());

    // Unlike DSCQS and DSIS there is no reference video line, and a row lists clicked frames per
    // side only when it has votes: (a, b) ends after its counts.
    const std::string expected =
        "task type, KEVCQE\r\n"
        "average framerate, 1\r\n"
        "pause allowed, 1\r\n"
        "rewind allowed, 0\r\n"
        "one to each, 0\r\n"
        "number of tests, 4\r\n"
        "number of videos, 3\r\n"
        "video 1, video 2, clicked on video 1, clicked on video 2\r\n"
        "clips/c.avi,clips/b.avi,2,1,left frames clicked,120,340,right frames clicked,95,\r\n"
        "clips/c.avi,clips/a.avi,0,1,left frames clicked,right frames clicked,70,\r\n"
        "clips/a.avi,clips/b.avi,0,0,\r\n"
        "clips/b.avi,clips/c.avi,1,1,left frames clicked,10,right frames clicked,10,\r\n"
        "\r\n"
        "Screen resolution, width, 1920, height, 1080,\r\n"
        "\r\n"
        "file, decompressor info,\r\n"
        "clips/a.avi,MJPG a last,\r\n"
        "clips/b.avi,XVID b,\r\n"
        "clips/c.avi,XVID c,\r\n"
        "\r\n"
        "time of assessment, 9:5 3/2/2006\r\n"
        "color blindess test,none";
    EXPECT_EQ(testing::readFile(runner->resultFilePath()), expected);
}

// What this task adds to the factory's per-method answers: its own flags,
// counts, texts and paths.
TEST_F(KevcqeRun, RunnerAnswers) {
    // commonClock holds here, where the average framerate line is 1, against the 0 case in
    // EmptySwapListReadsAsNoFrames.
    EXPECT_TRUE(runner->commonClock());
    EXPECT_FALSE(runner->rewindAllowed());
    EXPECT_TRUE(runner->swapFramesEnabled());
    EXPECT_EQ(runner->testCount(), 4);
    EXPECT_EQ(runner->instructions(2), playerString(IdKevcqeInstructions));
    EXPECT_FALSE(runner->caption(0, true, true).has_value());
    // Test 1 is (c, a), so side 0 is c.avi and side 1 is a.avi.
    EXPECT_EQ(runner->pairVideoPath(1, 0), "clips/c.avi");
    EXPECT_EQ(runner->pairVideoPath(1, 1), "clips/a.avi");
    // Test 4 is past the four tests and side 2 past the pair; videoPath likewise stops at video 2.
    EXPECT_FALSE(runner->pairVideoPath(4, 0).has_value());
    EXPECT_FALSE(runner->pairVideoPath(0, 2).has_value());
    EXPECT_FALSE(runner->stepVideoPath(0).has_value());
    EXPECT_EQ(runner->videoPath(2), "clips/c.avi");
    EXPECT_FALSE(runner->videoPath(3).has_value());
    // One step per test, so step 2 is test 3 of 4.
    EXPECT_EQ(runner->progressText(2), "3 of 4");
    EXPECT_EQ(runner->sequenceText(2), "3");
}

TEST_F(KevcqeRun, SwapFramesAreSortedAndMatchedExactly) {
    const auto& kevcqe = dynamic_cast<const KevcqeRunner&>(*runner);
    // The list 400,100,250 comes back sorted.
    EXPECT_EQ(kevcqe.swapFrames(), (std::vector<int>{100, 250, 400}));
    EXPECT_EQ(kevcqe.maxSwaps(), 3);
    EXPECT_EQ(kevcqe.minSwapDistance(), 10);
    // Only exact frames match: neighbours one frame away, 0 and negative frames do not.
    for (int frame : {100, 250, 400}) EXPECT_TRUE(runner->isSwapFrame(frame)) << frame;
    for (int frame : {0, 99, 101, 249, 399, 401, -100})
        EXPECT_FALSE(runner->isSwapFrame(frame)) << frame;
}

TEST(KevcqeSwaps, DisabledSwapsNeverSwap) {
    // Built in memory, so the file reader is bypassed and the flag set on the Task decides.
    Task task;
    task.method = TaskMethod::Kevcqe;
    task.setName("t");
    task.setTestCount(1);
    task.addVideo(std::string("a"), false);
    task.addVideo(std::string("b"), false);
    task.swapFramesEnabled = false;
    task.swapFrames = {100};
    ScriptedMarkDialogs dialogs;
    SeededRandom random(1);
    auto runner = createMethodRunnerFromTask(task, dialogs, random);
    ASSERT_TRUE(runner);
    EXPECT_FALSE((*runner)->swapFramesEnabled());
    // With swaps disabled, frame 100 in the list is not a swap frame.
    EXPECT_FALSE((*runner)->isSwapFrame(100));
}

TEST(KevcqeSwaps, EmptySwapListReadsAsNoFrames) {
    ScratchFolder folder;
    const std::string path = folder.file("t.tsk");
    TaskFileBuilder(TaskMethod::Kevcqe)
        .coverage(TaskCoverage::ReferenceToAll)
        .averageFramerate(false)
        .swapFrames({})
        .videos({"a", "b"})
        .write(path);
    ScriptedMarkDialogs dialogs;
    SeededRandom random(1);
    auto runner = createMethodRunner(path, dialogs, random);
    ASSERT_TRUE(runner);
    // An empty list keeps swaps enabled, but no frame, 0 included, matches.
    EXPECT_TRUE((*runner)->swapFramesEnabled());
    EXPECT_FALSE((*runner)->isSwapFrame(0));
    EXPECT_FALSE((*runner)->commonClock());  // average framerate 0
}

}  // namespace
}  // namespace quovis
