// The end of a task: the names conflict, results that cannot be written, and
// the playback log beside the result file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "common/Paths.h"
#include "player/control/FrameClock.h"
#include "player/methods/StringTable.h"
#include "tests/player/control/ControlTestSupport.h"

namespace quovis {
namespace {

using testing::FakeClip;
using testing::PlayerHarness;
using testing::readFile;
using namespace std::chrono_literals;

// A one-test KEVCQE task over two 10-frame fakes, loaded and named.
class TaskEnd : public ::testing::Test {
protected:
    TaskPlayer& load(const std::string& expert = "expert") {
        FakeClip clip;
        clip.frames = 10;
        a = h.video("a.avi", clip);
        b = h.video("b.avi", clip);
        taskPath = h.kevcqeTask({a, b}, {});
        h.queue.push(taskPath);
        TaskPlayer& player = h.start(expert);
        a = *player.runner()->pairVideoPath(0, 0);
        b = *player.runner()->pairVideoPath(0, 1);
        resultsFolder = resultsFolderOf(taskPath, "task");
        return player;
    }
    // Plays the one test with a vote against the left video at frame 3.
    void playWithVote(TaskPlayer& player) {
        ASSERT_TRUE(player.play());
        h.clock.runUntil(h.clock.now() + 100ms);
        player.vote(Side::Left);
        h.playToEnd();
    }
    PlayerHarness h;
    std::string a, b, taskPath, resultsFolder;
};

TEST_F(TaskEnd, NamesConflictExitInTheNameDialogGoesBackToTheQuestion) {
    TaskPlayer& player = load("anna");
    std::filesystem::create_directory(resultsFolder);
    std::ofstream(joinPath(resultsFolder, "anna.csv")) << "old";
    h.questions.conflicts = {NamesConflictChoice::ChangeName, NamesConflictChoice::ChangeName,
                             NamesConflictChoice::ChangeName};
    // Exit, then a refused name, then a free one.
    h.questions.names = {std::nullopt, std::string("x.y"), std::string("bert")};
    h.questions.asked.clear();
    playWithVote(player);
    EXPECT_EQ(h.questions.kinds(), (std::vector<std::string>{"conflict", "name", "conflict", "name",
                                                             "conflict", "name", "message 152"}));
    EXPECT_EQ(player.expertName(), "bert");
    EXPECT_EQ(readFile(joinPath(resultsFolder, "anna.csv")), "old");
    EXPECT_NE(readFile(joinPath(resultsFolder, "bert.csv")).find("left frames clicked,3,"),
              std::string::npos);
    EXPECT_EQ(player.state(), PlayerState::NoTask);
}

TEST_F(TaskEnd, OverwriteKeepsTheName) {
    TaskPlayer& player = load("anna");
    std::filesystem::create_directory(resultsFolder);
    std::ofstream(joinPath(resultsFolder, "anna.csv")) << "old";
    h.questions.conflicts = {NamesConflictChoice::Overwrite};
    playWithVote(player);
    EXPECT_NE(readFile(joinPath(resultsFolder, "anna.csv")), "old");
}

TEST_F(TaskEnd, UnwritableResultsFolderKeepsTheAnswersUntilSavedElsewhere) {
    TaskPlayer& player = load();
    // A file stands where the results folder goes: no save can succeed there.
    std::ofstream(resultsFolder) << "in the way";
    const std::string elsewhere = h.folder.file("elsewhere");
    std::filesystem::create_directory(elsewhere);
    h.questions.saveFailed = {SaveFailedChoice::Retry, SaveFailedChoice::Discard,
                              SaveFailedChoice::SaveElsewhere, SaveFailedChoice::SaveElsewhere};
    h.questions.confirms = {false};                   // "discard?" - no
    h.questions.folders = {std::nullopt, elsewhere};  // the first chooser is cancelled
    h.questions.asked.clear();
    playWithVote(player);
    ASSERT_EQ(
        h.questions.kinds(),
        (std::vector<std::string>{
            "save failed", "save failed", "confirm " + std::to_string(IdConfirmDiscardResults),
            "save failed", "folder", "save failed", "folder", "message 152"}));
    EXPECT_NE(h.questions.asked.front().text.find("Failed to save results to file "),
              std::string::npos);
    const std::string saved = readFile(joinPath(elsewhere, "expert.csv"));
    EXPECT_NE(saved.find("left frames clicked,3,"), std::string::npos);
    EXPECT_EQ(h.questions.asked.back().text, "Results were saved to " +
                                                 joinPath(elsewhere, "expert.csv") +
                                                 "!\nThank you for participating in the test!");
    EXPECT_TRUE(std::filesystem::exists(joinPath(elsewhere, "expert.playback.log")));
    EXPECT_EQ(player.state(), PlayerState::NoTask);
}

TEST_F(TaskEnd, SavingElsewhereAsksBeforeReplacingAResultOfTheSameName) {
    TaskPlayer& player = load("anna");
    std::ofstream(resultsFolder) << "in the way";
    const std::string elsewhere = h.folder.file("elsewhere");
    std::filesystem::create_directory(elsewhere);
    std::ofstream(joinPath(elsewhere, "anna.csv")) << "old";
    h.questions.saveFailed = {SaveFailedChoice::SaveElsewhere};
    h.questions.folders = {elsewhere};
    h.questions.conflicts = {NamesConflictChoice::ChangeName};
    h.questions.names = {std::string("bert")};
    h.questions.asked.clear();
    playWithVote(player);
    EXPECT_EQ(h.questions.kinds(), (std::vector<std::string>{"save failed", "folder", "conflict",
                                                             "name", "message 152"}));
    EXPECT_EQ(readFile(joinPath(elsewhere, "anna.csv")), "old");
    EXPECT_NE(readFile(joinPath(elsewhere, "bert.csv")).find("left frames clicked,3,"),
              std::string::npos);
}

TEST_F(TaskEnd, ConfirmedDiscardDropsTheAnswers) {
    TaskPlayer& player = load();
    std::ofstream(resultsFolder) << "in the way";
    h.questions.saveFailed = {SaveFailedChoice::Discard};
    h.questions.confirms = {true};
    playWithVote(player);
    EXPECT_FALSE(player.hasTask());
    EXPECT_EQ(player.state(), PlayerState::NoTask);
    EXPECT_FALSE(std::filesystem::exists(h.folder.file("expert.playback.log")));
}

TEST_F(TaskEnd, PlaybackLogHasALinePerSequence) {
    TaskPlayer& player = load();
    // A restarted attempt, then the sequence played to its end.
    ASSERT_TRUE(player.play());
    h.clock.runUntil(h.clock.now() + 50ms);
    player.restartSequence();  // confirmed
    h.clock.runUntil(h.clock.now() + 1s);
    playWithVote(player);
    const std::string log = readFile(joinPath(resultsFolder, "expert.playback.log"));
    const std::string videos = "videos " + a + " | " + b;
    EXPECT_EQ(log, "step 1; " + videos +
                       "; frames 2; late 0; worst late 0.0 ms; interval p50 40.0 ms p99 40.0 ms; "
                       "undecodable 0; ended restarted; votes none; shown short 0; pair offset max "
                       "0 frames 0.0 ms, 0.0 % of frames\n"
                       "step 1; " +
                       videos +
                       "; frames 10; late 0; worst late 0.0 ms; interval p50 40.0 ms p99 40.0 ms; "
                       "undecodable 0; ended finished; votes left 3 (video 1); shown short 0; pair "
                       "offset max 0 frames 0.0 ms, 0.0 % of frames\n");
    // Never a result file: counting looks at .csv files only.
    for (const auto& entry : std::filesystem::directory_iterator(resultsFolder)) {
        EXPECT_TRUE(entry.path().extension() == ".csv" ||
                    entry.path().filename() == "expert.playback.log")
            << entry.path();
    }
}

TEST(PlaybackLogLine, LateFramesAndPercentiles) {
    PlaybackLog log;
    log.beginSequence(2, {"a.avi"});
    const ClockTime period = 40ms;
    for (int i = 0; i < 100; ++i) {
        const ClockTime due = i * period;
        const ClockTime late = i == 50 ? 30ms : (i == 51 ? 10ms : 0ms);
        log.framePainted(due, due + late, period);
    }
    log.frameHeld();
    log.vote(LoggedVote{Side::Right, 0, 77});
    log.endSequence(SequenceEnd::Finished);
    EXPECT_EQ(log.text(),
              "step 3; videos a.avi; frames 101; late 1; worst late 30.0 ms; interval p50 40.0 ms "
              "p99 70.0 ms; undecodable 1; ended finished; votes right 77 (video 1); shown short 0\n");
    EXPECT_EQ(playbackLogName("anna"), "anna.playback.log");
}

TEST(PlaybackLogLine, MarksAVideoThatEndedBeforeItsHeadersFrames) {
    PlaybackLog log;
    log.beginSequence(0, {"a.avi", "b.avi"});
    log.framePainted(0ms, 0ms, 40ms);
    log.endedShort(ShortVideo{1, 47, 100});
    log.endSequence(SequenceEnd::Finished);
    EXPECT_EQ(log.text(),
              "step 1; videos a.avi | b.avi; frames 1; late 0; worst late 0.0 ms; interval p50 "
              "0.0 ms p99 0.0 ms; undecodable 0; ended finished; ended early: video 2 showed 47 "
              "of 100 frames in its header; votes none; shown short 0\n");
}

// How well a sequence of 100 frames at 40 ms played, at the end of its line:
// the frames shown short, and the mark when the late and short-shown frames
// are more than 2 % of the frames. Neither the frame shown at open nor the
// first after play or a seek is judged; the frame after a start from a late
// frame is.
TEST(PlaybackLogLine, MarksPlaybackThatFellShort) {
    struct Case {
        const char* name;
        std::map<int, ClockTime> late;  // frames painted late by that much
        // The clock starts again from a late frame (otherwise the frames after
        // it come at once until they are on time).
        bool reanchor = true;
        std::set<int> restartBefore;  // play after a pause before these frames
        std::string tail;             // the line after "votes none"
        int64_t lateField = 0;
    };
    const Case cases[] = {
        {"the first frame late at open", {{0, 300ms}}, true, {}, "; shown short 0", 1},
        {"two stalls in 100 frames", {{10, 100ms}, {50, 60ms}}, true, {}, "; shown short 0", 2},
        {"three stalls in 100 frames",
         {{10, 100ms}, {50, 60ms}, {80, 21ms}},
         true,
         {},
         "; shown short 0; playback short (late 3 > 2 % of 100 frames)",
         3},
        // Frame 10 late by 130 ms, 11 to 13 at once after it.
        {"a stall caught up at once",
         {{10, 130ms}},
         false,
         {},
         "; shown short 3; playback short (late 3 + shown short 3 > 2 % of 100 frames)",
         3},
        // Decoding too slow for real time: every frame late, the clock
        // starting again from each.
        {"every frame late by 30 ms",
         [] {
             std::map<int, ClockTime> late;
             for (int i = 0; i < 100; ++i) late[i] = 30ms;
             return late;
         }(),
         true,
         {},
         "; shown short 0; playback short (late 99 > 2 % of 100 frames)",
         100},
        {"late only right after a pause",
         {{20, 200ms}, {40, 200ms}, {60, 200ms}},
         true,
         {20, 40, 60},
         "; shown short 0",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybackLog log;
        log.beginSequence(0, {"a.avi"});
        const ClockTime period = 40ms;
        ClockTime shift{0};
        ClockTime lastPaint{0};
        for (int i = 0; i < 100; ++i) {
            if (c.restartBefore.count(i)) log.clockRestarted();
            const ClockTime due = i * period + shift;
            const auto late = c.late.find(i);
            ClockTime painted = due + (late == c.late.end() ? 0ms : late->second);
            if (!c.reanchor) painted = std::max(painted, lastPaint);
            log.framePainted(due, painted, period);
            if (c.reanchor && isLatePaint(due, painted, period)) shift += painted - due;
            lastPaint = painted;
        }
        log.endSequence(SequenceEnd::Finished);
        const std::string line = log.text();
        EXPECT_EQ(line.substr(line.find("; votes none") + 12), c.tail + "\n");
        EXPECT_EQ(log.records()[0].lateFrames, c.lateField);
        EXPECT_EQ(playbackFellShort(log.records()[0]), c.tail.find("short (") != std::string::npos);
    }
}

}  // namespace
}  // namespace quovis
