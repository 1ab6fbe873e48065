// SCACJ through the runner: a whole scripted run compared byte for byte with
// the result file, the mark rules of the dialog and the circle colours.

#include <gtest/gtest.h>

#include "player/methods/ScacjRunner.h"
#include "player/methods/StringTable.h"
#include "tests/player/methods/MethodTestSupport.h"
#include "tests/player/methods/ScriptedMarkDialogs.h"
#include "tests/support/TaskFileBuilder.h"

namespace quovis {
namespace {

using testing::ScratchFolder;
using testing::ScriptedMarkDialogs;
using testing::ScriptedRandom;

TEST(ScacjRun, WholeRunWritesTheExpectedFile) {
    ScratchFolder folder;
    const std::string taskPath = folder.file("cmp.tsk");
    // Reference to all, average framerate 0, three videos, two tests.
    testing::TaskFileBuilder(TaskMethod::Scacj)
        .coverage(TaskCoverage::ReferenceToAll)
        .averageFramerate(false)
        .name("cmp")
        .videos({"clips/a.avi", "clips/b.avi", "clips/c.avi"})
        .testCount(2)
        .write(taskPath);
    // Candidates (0,1) (0,2); permutation [1,0]; the first test exchanged:
    // tests (2,0) and (0,1).
    ScriptedRandom random({1, 0, 2, 1});
    ScriptedMarkDialogs dialogs;
    auto created = createMethodRunner(taskPath, dialogs, random);
    ASSERT_TRUE(created) << created.error();
    MethodRunner* runner = created->get();
    ASSERT_TRUE(runner->setTaskPath(taskPath));
    EXPECT_FALSE(runner->commonClock());

    // First attempt: test 0 marked, then the task is restarted.
    dialogs.okScacj(6);
    runner->storePairDecoderInfo(0, 0, std::string("c codec"));
    runner->storePairDecoderInfo(0, 1, std::string("a codec"));
    ASSERT_EQ(runner->finishStep(0), 1);
    EXPECT_EQ(runner->plan().getMark(0, 0), 6);
    runner->restartAll();
    EXPECT_EQ(runner->plan().getMark(0, 0), 0);
    EXPECT_TRUE(runner->plan().isMarked(0));
    // The same order after the restart.
    EXPECT_EQ(runner->pairVideoPath(0, 0), "clips/c.avi");

    // Test 0: watch again, then "Much worse" for the left video.
    dialogs.watchAgainScacj();
    dialogs.okScacj(0);
    ASSERT_EQ(runner->finishStep(0), 0);
    ASSERT_EQ(runner->finishStep(0), 1);
    // Test 1, the last: watch again does not end the task; OK untouched.
    runner->storePairDecoderInfo(1, 0, std::string("a codec"));
    runner->storePairDecoderInfo(1, 1, std::string("b codec"));
    dialogs.watchAgainScacj();
    dialogs.okScacj(ScacjRunner::kInitialPosition);
    ASSERT_EQ(runner->finishStep(1), 1);
    ASSERT_EQ(runner->finishStep(1), -1);
    EXPECT_TRUE(dialogs.allAnswersUsed());

    // Every dialog opened at "The same", also after "Watch again".
    ASSERT_EQ(dialogs.scacjRequests.size(), 5u);
    const int tests[] = {0, 0, 0, 1, 1};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(dialogs.scacjRequests[i].test, tests[i]);
        EXPECT_EQ(dialogs.scacjRequests[i].position, 3);
    }

    runner->setExpertName("Duva Diziziz");
    ResultFooter footer = testing::fixedFooter();
    footer.screeningAnswers = std::vector<int>{74, 0, 12, 8, 5, 0};
    ASSERT_TRUE(runner->saveResults(footer));
    const std::string expected =
        "task type, SCACJ\r\n"
        "average framerate, 0\r\n"
        "pause allowed, 1\r\n"
        "rewind allowed, 1\r\n"
        "one to each, 1\r\n"
        "number of tests, 2\r\n"
        "number of videos, 3\r\n"
        "video 1, video 2, mark of video 1, mark of video 2\r\n"
        "clips/c.avi,clips/a.avi,0,6,\r\n"
        "clips/a.avi,clips/b.avi,3,3,\r\n"
        "\r\n"
        "Screen resolution, width, 1920, height, 1080,\r\n"
        "\r\n"
        "file, decompressor info,\r\n"
        "clips/a.avi,a codec,\r\n"
        "clips/b.avi,b codec,\r\n"
        "clips/c.avi,c codec,\r\n"
        "\r\n"
        "time of assessment, 9:5 3/2/2006\r\n"
        "color blindess test,74,0,12,8,5,0,";
    EXPECT_EQ(testing::readFile(folder.file("cmp/Duva Diziziz.csv")), expected);
}

TEST(ScacjMarks, PositionsStoreComplementaryMarks) {
    Task task;
    task.method = TaskMethod::Scacj;
    task.setName("t");
    task.setTestCount(3);
    task.addVideo(std::string("a"), false);
    task.addVideo(std::string("b"), false);
    ScriptedMarkDialogs dialogs;
    SeededRandom random(3);
    auto created = createMethodRunnerFromTask(task, dialogs, random);
    ASSERT_TRUE(created) << created.error();
    MethodRunner* runner = created->get();
    EXPECT_FALSE(runner->votingEnabled());
    EXPECT_FALSE(runner->confirmRestartSequence());
    EXPECT_EQ(runner->instructions(0), playerString(IdScacjInstructions));

    // Position 6 (left much better), 3, and an impossible 9 taken as 6.
    const int positions[] = {6, 3, 9};
    const int left[] = {6, 3, 6};
    for (int p : positions) dialogs.okScacj(p);
    EXPECT_EQ(runner->finishStep(0), 1);
    EXPECT_EQ(runner->finishStep(1), 2);
    EXPECT_EQ(runner->finishStep(2), -1);
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(runner->plan().getMark(t, 0), left[t]);
        EXPECT_EQ(runner->plan().getMark(t, 1), 6 - left[t]);
        EXPECT_TRUE(runner->plan().isMarked(t));
    }
}

TEST(ScacjCircles, ColoursFollowThePosition) {
    const ScacjCircleColours expected[] = {
        {{255, 0, 0}, {0, 255, 0}},     {{255, 85, 0}, {85, 255, 0}},
        {{255, 170, 0}, {170, 255, 0}}, {{255, 255, 0}, {255, 255, 0}},
        {{170, 255, 0}, {255, 170, 0}}, {{85, 255, 0}, {255, 85, 0}},
        {{0, 255, 0}, {255, 0, 0}},
    };
    for (int p = 0; p <= 6; ++p) EXPECT_EQ(scacjCircleColoursAt(p), expected[p]) << p;
    EXPECT_EQ(scacjCircleColoursAt(-2), expected[0]);
    EXPECT_EQ(scacjCircleColoursAt(40), expected[6]);
}

TEST(ScacjCircles, BoxesSitBesideTheMiddleOfTheClientArea) {
    CircleBox left, right;
    scacjCircleBoxes(300, 101, left, right);  // half of 101 is 50
    EXPECT_EQ(left, (CircleBox{20, 10, 70, 60}));
    EXPECT_EQ(right, (CircleBox{230, 10, 280, 60}));
}

}  // namespace
}  // namespace quovis
