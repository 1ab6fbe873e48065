// DSCQS type I and type II runners: whole runs with scripted marks checked
// against the result file's bytes, and the repetition counting around them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/TaskFile.h"
#include "player/methods/DscqsRunner.h"
#include "tests/player/methods/MethodTestSupport.h"
#include "tests/player/methods/ScriptedMarkDialogs.h"
#include "tests/player/methods/ScriptedRun.h"
#include "tests/support/TaskFileBuilder.h"

namespace quovis {
namespace {

using testing::ScratchFolder;
using testing::ScriptedMarkDialogs;
using testing::ScriptedRandom;

// A DSCQS task (method 3 or 5) named night, pause allowed, rewind not.
std::string dscqsTaskText(int method, int repetitions, int videoCount, int testCount) {
    // Tasks take the first videoCount of these paths, so ref.avi is always video 0, the reference
    // named in the result file; a count of 3 gives ref, low and mid.
    const std::vector<std::string> paths{"ref.avi", "low.avi", "mid.avi", "high.avi"};
    // The int method is cast to TaskMethod; the mark requests show 3 reading as DscqsI and 5 as
    // DscqsII.
    return testing::TaskFileBuilder(static_cast<TaskMethod>(method))
        .rewindAllowed(false)
        .repetitions(repetitions)
        .name("night")
        .videos({paths.begin(), paths.begin() + videoCount})
        .testCount(testCount)
        .text();
}

// A reference dynamic_cast throws std::bad_cast rather than yielding null, so a runner of another
// type fails the test at once.
DscqsRunner& asDscqs(MethodRunner& runner) {
    return dynamic_cast<DscqsRunner&>(runner);
}

// Plays the step `viewings` times; every viewing but the last must come
// back to the same step without a dialog.
int watch(MethodRunner& runner, int step, int viewings) {
    // Starting at step means zero viewings plays nothing and returns the step unchanged.
    int next = step;
    for (int v = 0; v < viewings; ++v) {
        testing::playStep(runner, step);
        // finishStep gives the step to play next: the same step while repetitions remain, the next
        // test's step once the dialog is answered, and -1 after the last test.
        next = runner.finishStep(step);
        if (v + 1 < viewings) {
            EXPECT_EQ(next, step) << "viewing " << v + 1;
        }
    }
    return next;
}

// The footer shared by the three-video runs: every file was opened, so each has decoder text, and
// no screening was done.
const char* const kFooter3 =
    "\r\n"
    "Screen resolution, width, 1920, height, 1080,\r\n"
    "\r\n"
    "file, decompressor info,\r\n"
    "ref.avi,XviD ref.avi,\r\n"
    "low.avi,XviD low.avi,\r\n"
    "mid.avi,XviD mid.avi,\r\n"
    "\r\n"
    "time of assessment, 9:5 3/2/2006\r\n"
    "color blindess test,none";

TEST(DscqsTypeI, WholeRunWithWatchAgainAndRestarts) {
    // Candidates (0,1), (0,2) and a copy of (0,2); permutation 2, 1, 0; the
    // second test's pair is shown reversed.
    ScriptedRandom random({1, 2, 0, 0, 1, 0, 1});
    ScriptedMarkDialogs dialogs;
    auto created = testing::runnerFor(dscqsTaskText(3, 2, 3, 3), dialogs, random);
    ASSERT_TRUE(created);
    MethodRunner& runner = *created;
    // Every scripted draw is consumed while the runner is built, so play and marking take no
    // further draws.
    EXPECT_TRUE(random.allUsed());
    ASSERT_EQ(runner.plan().testCount(), 3);
    const std::vector<std::pair<int, int>> order = {{0, 2}, {2, 0}, {0, 1}};
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(runner.plan().videoOf(t, 0), order[t].first) << "test " << t;
        EXPECT_EQ(runner.plan().videoOf(t, 1), order[t].second) << "test " << t;
    }

    // DSCQS uses one step per test, numbered from 0; repetitions are counted inside the step
    // rather than as extra steps.
    int step = runner.firstStep();
    ASSERT_EQ(step, 0);
    EXPECT_EQ(runner.progressText(step), "test 1 of 3, repetition 1 of 2");
    EXPECT_EQ(runner.sequenceText(step), "1, repetition 1 of 2");
    testing::playStep(runner, step);
    // The first of two viewings returns step 0 with no dialog and moves the counter to repetition
    // 2.
    ASSERT_EQ(runner.finishStep(step), 0);
    EXPECT_EQ(runner.progressText(step), "test 1 of 3, repetition 2 of 2");
    // Restarting the sequence replays the same repetition.
    runner.restartStep(step);
    EXPECT_EQ(runner.progressText(step), "test 1 of 3, repetition 2 of 2");
    dialogs.watchAgainDscqs();
    // The second viewing brings up the dialog; answering Watch again keeps step 0 and lets the
    // counter pass the repetition count, giving 3 of 2.
    ASSERT_EQ(watch(runner, step, 1), 0);
    EXPECT_EQ(runner.progressText(step), "test 1 of 3, repetition 3 of 2");
    EXPECT_EQ(runner.sequenceText(step), "1, repetition 3 of 2");
    // Marks are six minus the trackbar position: positions 2 and 4 become marks 4 and 2, as
    // getMark shows for videos 0 and 1.
    dialogs.okDscqs(2, 4);
    ASSERT_EQ(watch(runner, step, 1), 1) << "one more viewing brings the dialog back";
    EXPECT_EQ(runner.plan().getMark(0, 0), 4);
    EXPECT_EQ(runner.plan().getMark(0, 1), 2);
    // Moving to the next test resets the counter to repetition 1.
    EXPECT_EQ(runner.progressText(1), "test 2 of 3, repetition 1 of 2");

    dialogs.okDscqs(5, 5);
    ASSERT_EQ(watch(runner, 1, 2), 2);

    // Restarting the task keeps the order and starts from the first viewing.
    runner.restartAll();
    // Marks are cleared to 0, while test 1 still shows video 2 first.
    EXPECT_EQ(runner.plan().getMark(0, 0), 0);
    EXPECT_EQ(runner.plan().videoOf(1, 0), 2);
    EXPECT_EQ(runner.progressText(0), "test 1 of 3, repetition 1 of 2");
    dialogs.okDscqs(3, 5);
    ASSERT_EQ(watch(runner, 0, 2), 1);
    dialogs.okDscqs(5, 2);
    ASSERT_EQ(watch(runner, 1, 2), 2);
    dialogs.okDscqs(1, 1);  // both trackbars untouched: 5 and 5
    // -1 after the last test's dialog ends the run.
    ASSERT_EQ(watch(runner, 2, 2), -1);
    EXPECT_TRUE(dialogs.allAnswersUsed());

    // Six dialogs: Watch again and OK for test 0, OK for test 1, then three OKs after the restart;
    // each opens with both trackbars at position 1.
    ASSERT_EQ(dialogs.dscqsRequests.size(), 6u);
    for (const DscqsMarkRequest& r : dialogs.dscqsRequests) {
        EXPECT_EQ(r.method, TaskMethod::DscqsI);
        EXPECT_EQ(r.positionA, 1);
        EXPECT_EQ(r.positionB, 1);
    }
    // Request 1 is the OK that followed Watch again, so it still concerns test 0.
    EXPECT_EQ(dialogs.dscqsRequests[1].test, 0);
    EXPECT_EQ(dialogs.dscqsRequests[5].test, 2);

    ScratchFolder folder;
    // Only the second attempt's marks reach the file, one row per test in test order with the
    // videos as shown; test 1 (mid, ref) with positions 5 and 2 gives marks 1 and 4.
    EXPECT_EQ(testing::savedResults(runner, folder, "Ann"),
              std::string("task type, DSCQS type I\r\n"
                          "repetitions, 2\r\n"
                          "average framerate, 1\r\n"
                          "pause allowed, 1\r\n"
                          "rewind allowed, 0\r\n"
                          "one to each, 1\r\n"
                          "number of tests, 3\r\n"
                          "number of videos, 3\r\n"
                          "reference video, ref.avi\r\n"
                          "video 1, video 2, mark of video 1, mark of video 2\r\n"
                          "ref.avi,mid.avi,3,1,\r\n"
                          "mid.avi,ref.avi,1,4,\r\n"
                          "ref.avi,low.avi,5,5,\r\n") +
                  kFooter3);
}

TEST(DscqsTypeII, WholeRunOnceEachWithAVideoNeverShown) {
    // Four videos, two tests: only (0,1) and (0,2) are drawn, the first one
    // reversed; high.avi never plays.
    ScriptedRandom random({0, 0, 0, 1});
    ScriptedMarkDialogs dialogs;
    auto created = testing::runnerFor(dscqsTaskText(5, 1, 4, 2), dialogs, random);
    ASSERT_TRUE(created);
    MethodRunner& runner = *created;
    EXPECT_TRUE(random.allUsed());

    EXPECT_EQ(runner.progressText(0), "test 1 of 2, repetition 1 of 1");
    dialogs.watchAgainDscqs();
    // Type II also counts a Watch again viewing past the repetition count, giving 2 of 1.
    ASSERT_EQ(watch(runner, 0, 1), 0);
    EXPECT_EQ(runner.progressText(0), "test 1 of 2, repetition 2 of 1");
    runner.restartStep(0);
    dialogs.okDscqs(4, 3);
    // After the restart the single viewing again ends with the dialog; positions 4 and 3 on the
    // reversed pair (low, ref) give marks 2 and 3.
    ASSERT_EQ(watch(runner, 0, 1), 1);
    dialogs.okDscqs(1, 5);
    ASSERT_EQ(watch(runner, 1, 1), -1);
    EXPECT_TRUE(dialogs.allAnswersUsed());
    EXPECT_EQ(dialogs.dscqsRequests.at(0).method, TaskMethod::DscqsII);

    ScratchFolder folder;
    // high.avi was never opened, so its decoder entry is written as (null).
    EXPECT_EQ(testing::savedResults(runner, folder, "Ann"),
              "task type, DSCQS type II\r\n"
              "repetitions, 1\r\n"
              "average framerate, 1\r\n"
              "pause allowed, 1\r\n"
              "rewind allowed, 0\r\n"
              "one to each, 1\r\n"
              "number of tests, 2\r\n"
              "number of videos, 4\r\n"
              "reference video, ref.avi\r\n"
              "video 1, video 2, mark of video 1, mark of video 2\r\n"
              "low.avi,ref.avi,2,3,\r\n"
              "ref.avi,mid.avi,5,1,\r\n"
              "\r\n"
              "Screen resolution, width, 1920, height, 1080,\r\n"
              "\r\n"
              "file, decompressor info,\r\n"
              "ref.avi,XviD ref.avi,\r\n"
              "low.avi,XviD low.avi,\r\n"
              "mid.avi,XviD mid.avi,\r\n"
              "high.avi,(null),\r\n"
              "\r\n"
              "time of assessment, 9:5 3/2/2006\r\n"
              "color blindess test,none");
}

// The runner of a DSCQS task, with any draws.
std::unique_ptr<MethodRunner> dscqsRunner(const std::string& taskText, MarkDialogs& dialogs) {
    // A fixed seed keeps draws repeatable; these tests do not depend on which pairs are drawn.
    SeededRandom random(7);
    return testing::runnerFor(taskText, dialogs, random);
}

TEST(DscqsRunners, DialogAfterTheLastRepetition) {
    // With 1 or 3 repetitions the single dialog comes only after the last viewing, and answering
    // it resets repetitionsDone to 0.
    for (int repetitions : {1, 3}) {
        ScriptedMarkDialogs dialogs;
        auto runner = dscqsRunner(dscqsTaskText(3, repetitions, 2, 1), dialogs);
        ASSERT_TRUE(runner);
        dialogs.okDscqs(3, 3);
        EXPECT_EQ(watch(*runner, 0, repetitions), -1) << repetitions << " repetitions";
        EXPECT_EQ(dialogs.dscqsRequests.size(), 1u);
        EXPECT_EQ(asDscqs(*runner).repetitionsDone(), 0);
    }
}

TEST(DscqsRunners, PositionsBeyondTheTrackbarAreHeldToItsEnds) {
    ScriptedMarkDialogs dialogs;
    auto runner = dscqsRunner(dscqsTaskText(5, 1, 2, 1), dialogs);
    ASSERT_TRUE(runner);
    // Positions outside 1..5 are clamped before the six-minus rule: 0 counts as 1 (mark 5) and 9
    // as 5 (mark 1).
    dialogs.okDscqs(0, 9);
    // With one repetition the dialog comes on the first finishStep, so no playback is needed.
    ASSERT_EQ(runner->finishStep(0), -1);
    EXPECT_EQ(runner->plan().getMark(0, 0), 5);
    EXPECT_EQ(runner->plan().getMark(0, 1), 1);
}

TEST(DscqsRunners, TasksThatCannotBePlayedAreRefused) {
    struct Case {
        const char* what;
        int repetitions, videoCount, testCount;
    };
    const Case cases[] = {
        {"no repetition", 0, 3, 2},
        {"one video", 2, 1, 1},
        {"no test", 2, 3, 0},
    };
    for (const Case& c : cases) {
        for (int method : {3, 5}) {
            // The player's reader refuses repetitions 0 itself; the runner
            // checks again for tasks built in memory.
            Task task;
            // The text carries at least 1 repetition so the reader accepts it; the real count is
            // set on the Task afterwards.
            const std::string text = dscqsTaskText(method, c.repetitions == 0 ? 1 : c.repetitions,
                                                   c.videoCount, c.testCount);
            ASSERT_TRUE(TaskFile::readText(text, task, TaskReadRules::Player)) << c.what;
            task.repetitions = c.repetitions;
            ScriptedMarkDialogs dialogs;
            SeededRandom random(7);
            // Each case must be refused for both method 3 and method 5: no repetitions, fewer than
            // two videos, or no tests.
            EXPECT_FALSE(createMethodRunnerFromTask(task, dialogs, random))
                << c.what << ", method " << method;
        }
    }
}

TEST(DscqsRunners, CaptionsInstructionsAndPaths) {
    ScriptedMarkDialogs dialogs;
    auto one = dscqsRunner(dscqsTaskText(3, 2, 3, 2), dialogs);
    auto two = dscqsRunner(dscqsTaskText(5, 5, 3, 2), dialogs);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(dynamic_cast<Dscqs2Runner*>(one.get()), nullptr);
    EXPECT_NE(dynamic_cast<Dscqs2Runner*>(two.get()), nullptr);

    EXPECT_EQ(one->caption(0, true, false), "Sequence A");
    EXPECT_EQ(one->caption(0, false, true), "Sequence B");

    EXPECT_EQ(two->caption(0, true, false), "Sequence A");
    EXPECT_EQ(two->caption(0, false, true), "Sequence B");
    // Type II gives no caption when neither sequence flag is set.
    EXPECT_EQ(two->caption(0, false, false), std::nullopt);

    for (const MethodRunner* r : {one.get(), two.get()}) {
        // DSCQS has no single video per step, and pairVideoPath gives nothing for test 2 of two or
        // for side 2.
        EXPECT_EQ(r->stepVideoPath(0), std::nullopt);
        EXPECT_EQ(r->pairVideoPath(2, 0), std::nullopt);
        EXPECT_EQ(r->pairVideoPath(0, 2), std::nullopt);
    }

    EXPECT_EQ(one->instructions(1),
              "Now you will evaluate quality of two video sequences, named \"Sequence A\" and "
              "\"Sequence B\".\n\nYou can see only one of them, and you can switch sequence by "
              "pressing TAB button. You will watch them twice and then you will be asked to give "
              "your mark for each sequence.");
    EXPECT_EQ(two->instructions(0),
              "Now you will evaluate quality of two video sequences, named \"Sequence A\" and "
              "\"Sequence B\". You will watch them 5 times and then you will be asked to give "
              "your mark for each sequence.");
}

}  // namespace
}  // namespace quovis
