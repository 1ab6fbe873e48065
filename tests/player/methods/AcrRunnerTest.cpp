// ACR and ACR-HR in the player: the plan (every video once, those shown
// twice once more and never back to back, the same draws the same order),
// the grade asked after each test and the result file a run writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/TaskFile.h"
#include "player/methods/AcrRunner.h"
#include "player/methods/StringTable.h"
#include "tests/player/methods/MethodTestSupport.h"
#include "tests/player/methods/ScriptedMarkDialogs.h"
#include "tests/player/methods/ScriptedRun.h"

namespace quovis {
namespace {

using testing::PlayedStep;
using testing::ScratchFolder;
using testing::ScriptedMarkDialogs;
using testing::ScriptedRandom;

// Keeps only the first video of each entry; the Single plans tested here leave the second at -1,
// as checked below.
std::vector<int> videosInOrder(const TestPlan& plan) {
    std::vector<int> order;
    for (const TestEntry& entry : plan.entries()) order.push_back(entry.first);
    return order;
}

// "ABAB" for videos 0, 1, 0, 1.
std::string letters(const std::vector<int>& order) {
    // Used only in failure messages, so a broken order reads as letters in the output.
    std::string text;
    for (const int v : order) text += static_cast<char>('A' + v);
    return text;
}

// For each shape of viewings and each seed, checks that every video appears as often as asked,
// that the test count is their sum and that no video follows itself. It also checks that a second
// generator with the same seed gives the same order.
TEST(RatingPlan, EveryVideoItsViewingsNeverBackToBackSameSeedSamePlan) {
    const std::vector<std::vector<int>> shapes = {
        {1},
        {1, 1},
        {2, 2},
        {2, 1},
        {1, 1, 1, 1, 1, 1},
        {2, 2, 2},
        {2, 1, 2, 1, 1, 2, 2},
        {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    };
    for (const std::vector<int>& viewings : shapes) {
        // The last seed lies above the signed 32-bit range, so the seed is taken as a full
        // unsigned value.
        for (const uint32_t seed : {1u, 7u, 1234u, 99991u, 4000000000u}) {
            SCOPED_TRACE(::testing::Message() << viewings.size() << " videos, seed " << seed);
            SeededRandom random(seed);
            const TestPlan plan = buildRatingPlan(viewings, random);
            // An ASSERT leaves the whole test body, so one empty plan stops every later shape and
            // seed too.
            ASSERT_FALSE(plan.empty());
            const std::vector<int> order = videosInOrder(plan);
            int total = 0;
            for (int v = 0; v < static_cast<int>(viewings.size()); ++v) {
                total += viewings[static_cast<std::size_t>(v)];
                EXPECT_EQ(std::count(order.begin(), order.end(), v),
                          viewings[static_cast<std::size_t>(v)])
                    << "video " << v << " in " << letters(order);
            }
            EXPECT_EQ(plan.testCount(), total);
            EXPECT_EQ(plan.shape(), PlanShape::Single);
            EXPECT_EQ(plan.videoCount(), static_cast<int>(viewings.size()));
            for (std::size_t i = 0; i < order.size(); ++i) {
                // A single-video plan has no partner video, marked by -1 in every entry.
                EXPECT_EQ(plan.entries()[i].second, -1);
                if (i > 0) {
                    EXPECT_NE(order[i], order[i - 1]) << "test " << i << ": " << letters(order);
                }
            }
            SeededRandom again(seed);
            EXPECT_EQ(videosInOrder(buildRatingPlan(viewings, again)), order);
        }
    }
}

// Traces the draws case by case: shuffle draws 0,1,0,0 give AABB. A fifth draw of 0 puts the
// second A between the Bs (ABAB). A fifth draw of 1 puts it last (ABBA), and a sixth draw then
// moves the second B to the front (0, BABA) or the end (1, ABAB).
TEST(RatingPlan, ARepeatMovesToADrawnPositionWithOtherNeighbours) {
    // Two videos, both twice: the shuffle's draws 0,1,0,0 give AABB. The
    // second A may go between the Bs (draw 0) or last (draw 1); ABBA then
    // moves its second B to the front (0) or the end (1).
    struct Case {
        std::vector<int> draws;
        const char* plan;
    };
    const Case cases[] = {
        {{0, 1, 0, 0, 0}, "ABAB"},
        {{0, 1, 0, 0, 1, 0}, "BABA"},
        {{0, 1, 0, 0, 1, 1}, "ABAB"},
        // No repeat after the shuffle: no further draw.
        {{0, 0, 0, 0}, "ABAB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan);
        ScriptedRandom random(c.draws);
        EXPECT_EQ(letters(videosInOrder(buildRatingPlan({2, 2}, random))), c.plan);
        // Checks that the plan took every scripted draw, so each case pins down exactly how many
        // draws its path needs.
        EXPECT_TRUE(random.allUsed());
    }
}

TEST(RatingPlan, EmptyWhenNothingToShowOrARepeatCannotBeSeparated) {
    // The test expects refusal for no videos, a lone video shown twice, a zero or negative count,
    // and three viewings of one video with only one other video to put between them.
    const std::vector<std::vector<int>> refused = {{}, {2}, {0, 1}, {1, 3}, {-1}};
    for (const std::vector<int>& viewings : refused) {
        SeededRandom random(1);
        EXPECT_TRUE(buildRatingPlan(viewings, random).empty()) << viewings.size() << " videos";
    }
}

// Two sources, each with one processed video; the first processed video
// shown twice.
Task acrHrTask(RatingScale scale) {
    // Videos 1 and 3 get a source, which makes them processed copies and 0 and 2 their references.
    // Video 1 being shown twice gives viewings 1,2,1,1, so five tests.
    Task task;
    task.method = TaskMethod::AcrHr;
    task.setName("rating");
    for (const char* path : {"clips/src1.avi", "clips/a1.avi", "clips/src2.avi", "clips/b1.avi"})
        task.addVideo(std::string(path), false);
    task.mutableVideo(1).sourcePath = "clips/src1.avi";
    task.mutableVideo(3).sourcePath = "clips/src2.avi";
    task.mutableVideo(1).shownTwice = true;
    task.ratingScale = scale;
    return task;
}

// The task goes through the file text and runnerFor, so this also covers what reading a task file
// keeps.
TEST(AcrRun, WholeRunWritesOneLinePerViewingInPlanOrder) {
    // Read back from the task file's text, as the player reads it.
    const std::string text = TaskFile::composeText(acrHrTask(RatingScale::Nine));
    ScriptedMarkDialogs dialogs;
    // Shuffle of five viewings (src1 a1 src2 b1 a1) with draws 0,0,0,1,0:
    // src1 a1 src2 a1 b1, no repeat to move.
    ScriptedRandom random({0, 0, 0, 1, 0});
    auto runner = testing::runnerFor(text, dialogs, random);
    ASSERT_TRUE(runner);
    EXPECT_TRUE(random.allUsed());
    EXPECT_EQ(runner->testCount(), 5);
    // Grades outside 1..9 are clamped.
    for (const int grade : {7, 12, 0, 3, 9}) dialogs.okAcr(grade);
    int opening = 0;
    testing::Playback playback;
    // Each opening gets the next number, so a1, opened at steps 1 and 3, can be told apart by its
    // text.
    playback.decoderText = [&](const std::string&) { return "codec " + std::to_string(opening++); };
    const std::vector<PlayedStep> expectedSteps = {{0, {"clips/src1.avi"}},
                                                   {1, {"clips/a1.avi"}},
                                                   {2, {"clips/src2.avi"}},
                                                   {3, {"clips/a1.avi"}},
                                                   {4, {"clips/b1.avi"}}};
    EXPECT_EQ(testing::playWholeRun(*runner, playback), expectedSteps);
    EXPECT_TRUE(dialogs.allAnswersUsed());
    ASSERT_EQ(dialogs.acrRequests.size(), 5u);
    for (int t = 0; t < 5; ++t) {
        EXPECT_EQ(dialogs.acrRequests[std::size_t(t)].test, t);
        EXPECT_EQ(dialogs.acrRequests[std::size_t(t)].scale, RatingScale::Nine);
        // Every dialog opens at 5, the middle of the nine-point scale, whatever was answered
        // before.
        EXPECT_EQ(dialogs.acrRequests[std::size_t(t)].grade, 5);
    }

    ScratchFolder folder;
    // The mark lines follow plan order, with a1 twice, while the decompressor lines list each file
    // once in task order. a1 shows codec 3, the text from its later opening. The file ends without
    // a final line break.
    const std::string expected =
        "task type, ACR-HR\r\n"
        "average framerate, 1\r\n"
        "pause allowed, 1\r\n"
        "rewind allowed, 1\r\n"
        "one to each, 0\r\n"
        "number of tests, 5\r\n"
        "number of videos, 4\r\n"
        "rating scale, 9\r\n"
        "video, mark\r\n"
        "clips/src1.avi,7,\r\n"
        "clips/a1.avi,9,\r\n"
        "clips/src2.avi,1,\r\n"
        "clips/a1.avi,3,\r\n"
        "clips/b1.avi,9,\r\n"
        "\r\n"
        "Screen resolution, width, 1920, height, 1080,\r\n"
        "\r\n"
        "file, decompressor info,\r\n"
        "clips/src1.avi,codec 0,\r\n"
        "clips/a1.avi,codec 3,\r\n"
        "clips/src2.avi,codec 2,\r\n"
        "clips/b1.avi,codec 4,\r\n"
        "\r\n"
        "time of assessment, 9:5 3/2/2006\r\n"
        "color blindess test,none";
    EXPECT_EQ(testing::savedResults(*runner, folder, "R", testing::fixedFooter()), expected);
}

// Middle, lowest and highest for each scale: five runs 1..5 (middle 3), nine 1..9 (5), eleven
// 0..10 (5) and continuous 0..100 (50).
TEST(AcrRun, EachScaleOpensAtItsMiddleAndClampsToItsRange) {
    struct Case {
        RatingScale scale;
        TaskMethod method;
        int middle;
        int below;  // what an answer under the range stores
        int above;
    };
    const Case cases[] = {
        {RatingScale::Five, TaskMethod::Acr, 3, 1, 5},
        {RatingScale::Nine, TaskMethod::AcrHr, 5, 1, 9},
        {RatingScale::Eleven, TaskMethod::Acr, 5, 0, 10},
        {RatingScale::Continuous, TaskMethod::AcrHr, 50, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scale));
        Task task = acrHrTask(c.scale);
        task.method = c.method;
        // Plain ACR has no hidden references, so the sources are cleared. The shown-twice flag
        // still makes five tests.
        if (c.method == TaskMethod::Acr)
            for (int i = 0; i < task.videoCount(); ++i) task.mutableVideo(i).sourcePath.reset();
        ScriptedMarkDialogs dialogs;
        SeededRandom random(3);
        auto runner = createMethodRunnerFromTask(task, dialogs, random);
        ASSERT_TRUE(runner) << runner.error();
        MethodRunner& r = **runner;
        EXPECT_EQ(r.ratingScale(), c.scale);
        EXPECT_EQ(r.testCount(), 5);
        EXPECT_EQ(r.sourceCount(), 1);
        EXPECT_EQ(r.instructions(0), playerString(IdAcrInstructions));
        // ACR shows no caption over the video.
        EXPECT_FALSE(r.caption(0, true, false));
        dialogs.okAcr(-5);
        dialogs.okAcr(1000);
        dialogs.okAcr(c.middle);
        // finishStep takes the next queued answer and returns the following step. The answers -5,
        // 1000 and the middle value land in steps 0, 1 and 2.
        EXPECT_EQ(r.finishStep(0), 1);
        EXPECT_EQ(r.finishStep(1), 2);
        EXPECT_EQ(r.finishStep(2), 3);
        // The grade recorded for the first request is the value the dialog opened at, which is the
        // scale's middle.
        EXPECT_EQ(dialogs.acrRequests.at(0).grade, c.middle);
        EXPECT_EQ(r.plan().getMark(0, 0), c.below);
        EXPECT_EQ(r.plan().getMark(1, 0), c.above);
        EXPECT_EQ(r.plan().getMark(2, 0), c.middle);
        // A step counts as marked only once its dialog has been answered; step 3 has not run yet.
        EXPECT_TRUE(r.plan().isMarked(2));
        EXPECT_FALSE(r.plan().isMarked(3));
        dialogs.okAcr(2);
        dialogs.okAcr(2);
        EXPECT_EQ(r.finishStep(3), 4);
        // After the last step, and for a step past the end, finishStep returns -1.
        EXPECT_EQ(r.finishStep(4), -1);
        EXPECT_EQ(r.finishStep(5), -1);
        EXPECT_TRUE(dialogs.allAnswersUsed());
    }
}

// With video 0 also shown twice there are six tests, both src1 and a1 appearing twice, for every
// seed.
TEST(AcrRun, PlanShowsEveryVideoOfTheTaskHiddenReferencesIncluded) {
    // The references are tests like any other; the videos shown twice come
    // back with another video between.
    Task task = acrHrTask(RatingScale::Five);
    task.mutableVideo(0).shownTwice = true;
    for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        ScriptedMarkDialogs dialogs;
        SeededRandom random(seed);
        auto runner = createMethodRunnerFromTask(task, dialogs, random);
        ASSERT_TRUE(runner) << runner.error();
        std::map<std::string, int> shown;
        for (int t = 0; t < (*runner)->testCount(); ++t)
            ++shown[(*runner)->stepVideoPath(t).value_or("(none)")];
        const std::map<std::string, int> expected = {
            {"clips/src1.avi", 2}, {"clips/a1.avi", 2}, {"clips/src2.avi", 1}, {"clips/b1.avi", 1}};
        EXPECT_EQ(shown, expected) << "seed " << seed;
    }
}

}  // namespace
}  // namespace quovis
