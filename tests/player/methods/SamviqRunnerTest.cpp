// The SAMVIQ runner: a whole run through its mark dialog with scripted
// answers, checked against the result file's bytes, and its step texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "player/methods/SamviqMarkModel.h"
#include "player/methods/SamviqRunner.h"
#include "tests/player/methods/MethodTestSupport.h"
#include "tests/player/methods/ScriptedMarkDialogs.h"
#include "tests/player/methods/ScriptedRun.h"
#include "tests/support/TaskFileBuilder.h"

namespace quovis {
namespace {

using testing::ScratchFolder;
using testing::ScriptedMarkDialogs;
using testing::ScriptedRandom;

// A SAMVIQ task with pause allowed and rewind not; the test count line says
// testCountLine, which the runner does not use.
std::string samviqTask(int videoCount, int testCountLine = 0) {
    // Video 0 is always "ref.avi" and video i after it takes the letter i-1, so four videos give
    // ref.avi, a.avi, b.avi and c.avi.
    std::vector<std::string> videos;
    for (int i = 0; i < videoCount; ++i)
        videos.push_back(i == 0 ? "ref.avi" : std::string(1, char('a' + i - 1)) + ".avi");
    return testing::TaskFileBuilder(TaskMethod::Samviq)
        .rewindAllowed(false)
        .name("night")
        .videos(videos)
        .testCount(testCountLine)
        .text();
}

// Each samviqScript answer is used by the next SAMVIQ dialog the runner opens, so the scripts
// below must stay in the order the dialogs open; the expected cell texts show that a mark is 100
// minus the trackbar move, so 30 gives 70 and 10 gives 90.
TEST(SamviqRunner, WholeRunWithCellChangesChangeMarkAndRestarts) {
    // Sequences A..D are b.avi, ref.avi (the hidden reference), c.avi, a.avi.
    ScriptedRandom random({2, 1, 1, 0});
    ScriptedMarkDialogs dialogs;
    auto created = testing::runnerFor(samviqTask(4, 4), dialogs, random);
    ASSERT_TRUE(created);
    MethodRunner& runner = *created;
    // Five steps: step 0 plays the named reference and steps 1 to 4 play sequences A to D, one per
    // video, the reference included.
    ASSERT_EQ(runner.testCount(), 5);
    const char* const order[] = {"ref.avi", "b.avi", "ref.avi", "c.avi", "a.avi"};
    for (int s = 0; s < 5; ++s) EXPECT_EQ(runner.stepVideoPath(s), order[s]) << "step " << s;

    // The named reference first; its dialog lets nothing be marked.
    dialogs.samviqScript([](SamviqMarkModel& m) {
        // One cell for the named reference plus one per sequence.
        EXPECT_EQ(m.cellCount(), 5);
        EXPECT_EQ(m.cellButtonText(0), "[Reference]");
        for (int s = 1; s <= 4; ++s) EXPECT_EQ(m.cellText(s), "mark not set");
        EXPECT_FALSE(m.trackbarEnabled());
        EXPECT_FALSE(m.finishEnabled());
        // Selecting a cell and then watching makes finishStep go to that cell's step, here 1 for
        // A.
        m.selectCell(1);
        m.watchVideo();
    });
    // A: marked 70, then B chosen.
    dialogs.samviqScript([](SamviqMarkModel& m) {
        // A freshly watched sequence starts at 50, which is what an untouched trackbar means.
        EXPECT_EQ(m.cellText(1), "new mark 50");
        m.moveTrackbar(30);
        m.selectCell(2);
        m.watchVideo();
    });
    // B, after a restarted sequence: 90, and B once more.
    dialogs.samviqScript([](SamviqMarkModel& m) {
        // Watching without selecting another cell sends the run back to the same step, here B.
        EXPECT_EQ(m.cellText(1), "mark 70");
        m.moveTrackbar(10);
        m.watchVideo();
    });
    // B again: its old mark is offered; C chosen.
    dialogs.samviqScript([](SamviqMarkModel& m) {
        // Watching B a second time shows its earlier mark next to the one the trackbar now gives.
        EXPECT_EQ(m.cellText(2), "old mark 90\nnew mark 90");
        m.selectCell(3);
        m.watchVideo();
    });
    // C: 40; A changed to 75; D chosen.
    dialogs.samviqScript([](SamviqMarkModel& m) {
        m.moveTrackbar(60);
        m.selectCell(1);
        // changeMark lets an already marked sequence take a new trackbar value: 25 gives A the
        // mark 75.
        EXPECT_TRUE(m.changeMark());
        m.moveTrackbar(25);
        m.selectCell(4);
        m.watchVideo();
    });
    // After the task was restarted: the marks are gone but remembered as given.
    dialogs.samviqScript([](SamviqMarkModel& m) {
        // restartAll clears the marks to 0 but keeps each test flagged as marked, so A and C read
        // "mark 0" while D, never watched, stays unset.
        EXPECT_EQ(m.cellText(1), "mark 0");
        EXPECT_EQ(m.cellText(3), "mark 0");
        EXPECT_EQ(m.cellText(4), "mark not set");
        // Finish stays disabled until D, the one sequence not yet marked, has been watched.
        EXPECT_FALSE(m.finishEnabled());
        m.selectCell(4);
        m.watchVideo();
    });
    // D: 55, then A, B and C marked anew, finishing on C.
    dialogs.samviqScript([](SamviqMarkModel& m) {
        // After D plays every sequence has been marked, so Finish is offered; the last four moves
        // give D 55, A 80, B 95 and C 30.
        EXPECT_TRUE(m.finishEnabled());
        m.moveTrackbar(45);
        m.selectCell(1);
        m.changeMark();
        m.moveTrackbar(20);
        m.selectCell(2);
        m.changeMark();
        m.moveTrackbar(5);
        m.selectCell(3);
        m.changeMark();
        m.moveTrackbar(70);
        // finishTask makes finishStep return -1 and end the run.
        EXPECT_TRUE(m.finishTask());
    });

    int step = runner.firstStep();
    ASSERT_EQ(step, 0);
    // Each value is the step finishStep must return; the third pass is the one with step 2 and
    // next 2, so B is restarted while it plays and is shown again.
    for (int next : {1, 2, 2, 3, 4}) {
        testing::playStep(runner, step);
        // restartStep comes after playStep and before finishStep, as a restart would come during
        // playback.
        if (step == 2 && next == 2) runner.restartStep(step);  // B restarted mid-way
        step = runner.finishStep(step);
        ASSERT_EQ(step, next);
    }
    // Test 1 holds A's changed mark 75 and test 3 holds C's 40, both given before the whole task
    // is restarted.
    EXPECT_EQ(runner.plan().getMark(1, 0), 75);
    EXPECT_EQ(runner.plan().getMark(3, 0), 40);

    // Restarted, the run goes from the reference straight to D and ends.
    runner.restartAll();
    std::vector<int> steps;
    // Only the reference and D are played, because the reference's script selects cell 4 and D's
    // script finishes the task.
    for (const auto& played : testing::playWholeRun(runner)) steps.push_back(played.step);
    EXPECT_EQ(steps, (std::vector<int>{0, 4}));
    // All seven scripts were used, one per SAMVIQ dialog opened.
    EXPECT_TRUE(dialogs.allAnswersUsed());
    EXPECT_FALSE(runner.plan().isMarked(0)) << "the named reference is never marked";

    ScratchFolder folder;
    ResultFooter footer;
    footer.screenWidth = 800;
    footer.screenHeight = 600;
    footer.time = LocalTime{23, 59, 31, 12, 2006};
    footer.screeningAnswers = std::vector<int>{12, 8, 0};
    // Marks come in step order A to D (b, ref, c, a), while the decoder lines follow the task's
    // video order and carry the "XviD " text playStep hands back by default.
    EXPECT_EQ(testing::savedResults(runner, folder, "Ann", footer),
              "task type, SAMVIQ\r\n"
              "average framerate, 1\r\n"
              "pause allowed, 1\r\n"
              "rewind allowed, 0\r\n"
              "one to each, 1\r\n"
              "number of tests, 4\r\n"
              "number of videos, 4\r\n"
              "reference video, ref.avi\r\n"
              "video, mark\r\n"
              "b.avi,80,\r\n"
              "ref.avi,95,\r\n"
              "c.avi,30,\r\n"
              "a.avi,55,\r\n"
              "\r\n"
              "Screen resolution, width, 800, height, 600,\r\n"
              "\r\n"
              "file, decompressor info,\r\n"
              "ref.avi,XviD ref.avi,\r\n"
              "a.avi,XviD a.avi,\r\n"
              "b.avi,XviD b.avi,\r\n"
              "c.avi,XviD c.avi,\r\n"
              "\r\n"
              "time of assessment, 23:59 31/12/2006\r\n"
              "color blindess test,12,8,0,");
}

// Nine videos give nine sequences, so there are ten cells; the ninth sequence, cell 9, sits on row
// 2.
TEST(SamviqRunner, NineSequencesAfterTheReference) {
    SeededRandom random(3);
    ScriptedMarkDialogs dialogs;
    auto runner = testing::runnerFor(samviqTask(9, 9), dialogs, random);
    ASSERT_TRUE(runner);
    dialogs.samviqScript([](SamviqMarkModel& m) {
        EXPECT_EQ(m.cellCount(), 10);
        EXPECT_EQ(m.rowCount(), 3);
        EXPECT_EQ(SamviqMarkModel::cellRow(9), 2);
        EXPECT_EQ(m.cellName(9), "I");
        EXPECT_EQ(m.justWatched(), 0);
        EXPECT_FALSE(m.trackbarEnabled());
        EXPECT_FALSE(m.scaleEnabled());
        EXPECT_FALSE(m.finishEnabled());
        EXPECT_FALSE(m.changeMarkEnabled());
        m.watchVideo();
    });
    // Watching from the reference dialog with no cell selected returns the reference step again.
    EXPECT_EQ(runner->finishStep(0), 0) << "watching the reference again";
    for (int s = 1; s <= 9; ++s) EXPECT_FALSE(runner->plan().isMarked(s));
}

// The script only moves the trackbar, without watching or finishing, so the step repeats and no
// mark is kept.
TEST(SamviqRunner, DialogLeftOpenStoresNothing) {
    SeededRandom random(3);
    ScriptedMarkDialogs dialogs;
    auto runner = testing::runnerFor(samviqTask(2), dialogs, random);
    ASSERT_TRUE(runner);
    dialogs.samviqScript([](SamviqMarkModel& m) { m.moveTrackbar(0); });
    // Step 2 is sequence B, the last step of a two-video task.
    EXPECT_EQ(runner->finishStep(2), 2);
    EXPECT_FALSE(runner->plan().isMarked(2));
}

// The test count line says 3, but the runner makes one step per video plus the reference step.
TEST(SamviqRunner, StepsFollowTheVideosNotTheTestCountLine) {
    SeededRandom random(11);
    ScriptedMarkDialogs dialogs;
    auto runner = testing::runnerFor(samviqTask(5, 3), dialogs, random);
    ASSERT_TRUE(runner);
    EXPECT_EQ(runner->testCount(), 6);
    EXPECT_EQ(runner->stepVideoPath(0), "ref.avi");
    std::vector<int> seen;
    // Each of the five videos, the reference included, backs exactly one sequence.
    for (int s = 1; s <= 5; ++s) seen.push_back(runner->plan().videoOf(s, 0));
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    // Step 6 is past the last step, so there is no video path and no result name.
    EXPECT_EQ(runner->stepVideoPath(6), std::nullopt);
    EXPECT_EQ(runner->resultVideoName(6), std::nullopt);

    Task empty;
    // A SAMVIQ task with no videos is still read as a task file, but the factory refuses to build
    // a runner for it.
    ASSERT_TRUE(TaskFile::readText(samviqTask(0, 3), empty, TaskReadRules::Player));
    EXPECT_FALSE(createMethodRunnerFromTask(empty, dialogs, random));
}

TEST(SamviqRunner, StepTexts) {
    SeededRandom random(5);
    ScriptedMarkDialogs dialogs;
    auto created = testing::runnerFor(samviqTask(4), dialogs, random);
    ASSERT_TRUE(created);
    const MethodRunner& runner = *created;
    struct Case {
        int step;
        const char* caption;
        const char* progress;
        const char* sequence;
    };
    // Steps -1 and 5 fall outside the four-sequence task, so each text becomes "internal error  ".
    const Case cases[] = {
        {0, "Reference video", "reference video", "Reference"},
        {1, "Sequence A     ", "sequence A       ", "Sequence A"},
        {4, "Sequence D     ", "sequence D       ", "Sequence D"},
        {-1, "internal error  ", "internal error  ", "internal error  "},
        {5, "internal error  ", "internal error  ", "internal error  "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runner.caption(c.step, true, false), c.caption) << c.step;
        EXPECT_EQ(runner.progressText(c.step), c.progress) << c.step;
        EXPECT_EQ(runner.sequenceText(c.step), c.sequence) << c.step;
    }
    EXPECT_EQ(runner.instructions(0),
              "\n\nNow you are watching reference video.\n\nIts quality is not evaluated.");
    EXPECT_EQ(runner.instructions(3),
              "\n\nNow you are watching impaired video.\n\nAfter playback you will be asked to "
              "give your opinion on it.");
    // SAMVIQ opens one video per step, so no pair path exists for either side.
    EXPECT_EQ(runner.pairVideoPath(1, 0), std::nullopt);
}

}  // namespace
}  // namespace quovis
