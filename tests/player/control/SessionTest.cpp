// A session around the tests, driven on the hand-run clock: the training
// before the scored tests (kept out of the result file, offered once more),
// the grey interval before each sequence, and the breaks.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/Paths.h"
#include "common/SessionFile.h"
#include "player/control/SessionFlow.h"
#include "player/methods/StringTable.h"
#include "tests/player/control/ControlTestSupport.h"

namespace quovis {
namespace {

using testing::FakeClip;
using testing::PlayerHarness;
using testing::readFile;
using namespace std::chrono_literals;
using Kind = SessionScreen::Kind;

// Clips of `seconds` at 25 frames a second.
FakeClip clipOf(int seconds) {
    FakeClip clip;
    clip.frames = 25 * seconds;
    return clip;
}

// A harness with a session file beside its task, and the driving of a whole
// session on the hand-run clock.
struct SessionRun {
    // The session file beside the task.
    void writeSession(const std::string& taskPath, const std::string& text) {
        std::ofstream(sessionPathFor(taskPath)) << text;
    }
    // A KEVCQE task over three videos of `seconds`, `tests` tests.
    std::string kevcqe(int tests, int seconds = 2) {
        const FakeClip clip = clipOf(seconds);
        PlayerHarness::KevcqeOptions options;
        options.tests = tests;
        return h.kevcqeTask({h.video("a.avi", clip), h.video("b.avi", clip), h.video("c.avi", clip)},
                            options);
    }
    // Two training clips beside the task, "t1.avi" and "t2.avi".
    std::string trainingLines(int seconds = 2) {
        h.video("t1.avi", clipOf(seconds));
        h.video("t2.avi", clipOf(seconds));
        return "training = t1.avi\ntraining = t2.avi\n";
    }
    // The player over the task with its session.
    TaskPlayer& start(const std::string& task, const std::string& session) {
        writeSession(task, session);
        h.queue.push(task);
        TaskPlayer& player = h.start();
        EXPECT_FALSE(player.takeStartError());
        return player;
    }
    const SessionFlow& session() const { return h.player->session(); }
    bool onScreen(Kind kind) const {
        return session().holdsScreen() && session().screen().kind == kind;
    }
    // Plays one step: Play from Ready, then the clock through the grey
    // interval, the sequence and a break after it.
    void runStep() {
        TaskPlayer& player = *h.player;
        ASSERT_EQ(player.state(), PlayerState::Ready);
        ASSERT_TRUE(player.play());
        h.clock.runWhile(
            [&] { return session().holdsScreen() || player.state() == PlayerState::Playing; });
    }
    // Plays every step to the end of the task.
    void runTask() {
        for (int guard = 0; guard < 1000 && h.player->state() != PlayerState::NoTask; ++guard)
            runStep();
        ASSERT_EQ(h.player->state(), PlayerState::NoTask);
    }
    // Plays the sequence on screen to its end, without waiting out a break.
    void playSequence() {
        ASSERT_TRUE(h.player->play());
        h.clock.runWhile([&] { return onScreen(Kind::Grey); });
        h.playToEnd();
    }
    int trainingRecords() const {
        const auto& records = h.player->playbackLog().records();
        return static_cast<int>(
            std::count_if(records.begin(), records.end(), [](auto& r) { return r.training; }));
    }

    PlayerHarness h;
};

class Session : public ::testing::Test, protected SessionRun {};

// DSIS, a reference and four impaired videos, four tests with marks, played
// with and without a full session (training, grey, grey intervals, breaks):
// the result files are the same bytes.
TEST_F(Session, TrainingAnswersNeverReachTheResultFile) {
    const FakeClip clip = clipOf(20);
    std::vector<std::string> lines{"99", "2", "1", "1", "1", "1", "dsis", "5", "4"};
    for (const char* name : {"ref.avi", "one.avi", "two.avi", "three.avi", "four.avi"})
        lines.push_back(h.video(name, clip));
    const std::string task = h.writeLines("dsis.tsk", lines);
    h.video("t3.avi", clip);
    const std::string training = trainingLines(20) + "training = t3.avi\n";
    const std::string resultPath = joinPath(resultsFolderOf(task, "dsis"), "expert.csv");

    auto run = [&](const std::string& session, std::vector<int> marks) {
        std::filesystem::remove(resultPath);
        std::filesystem::remove(sessionPathFor(task));
        if (!session.empty()) writeSession(task, session);
        h.random = SeededRandom{1};
        h.player.reset();  // its timers go with it
        for (int mark : marks) h.marks.okDsis(mark);
        h.queue.push(task);
        h.start();
        runTask();
        EXPECT_TRUE(h.marks.allAnswersUsed());
        return readFile(resultPath);
    };
    const std::string plain = run("", {2, 4, 1, 3});
    ASSERT_NE(plain, "");
    // The training's marks (5, 5) come first; then the same answers.
    h.questions.confirms.push_back(false);  // no second training
    const std::string withSession = run(training +
                                            "grey = 50 %\ngrey interval = 2 s\n"
                                            "break after = 1 minute\nbreak length = 1 minute\n",
                                        {5, 5, 2, 4, 1, 3});
    EXPECT_EQ(withSession, plain);
    // The four DSIS steps of the two training tests are in the log, marked
    // so, and nothing else is.
    const std::string log =
        readFile(joinPath(resultsFolderOf(task, "dsis"), "expert.playback.log"));
    std::size_t marked = 0;
    for (std::size_t at = 0; (at = log.find("; training\n", at)) != std::string::npos; ++at)
        ++marked;
    EXPECT_EQ(marked, 4u) << log;
    EXPECT_NE(log.find("videos " + h.folder.file("t1.avi")), std::string::npos) << log;
}

// After the training the expert is asked once whether to see it again: the
// training runs once more or not, the question never comes twice, and the
// control panel says "Training" until the tests start.
TEST(SessionTraining, IsOfferedOnceMore) {
    struct Case {
        bool again;
        int passes;
    } cases[] = {{true, 2}, {false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.again);
        SessionRun r;
        const std::string task = r.kevcqe(1);
        TaskPlayer& player = r.start(task, r.trainingLines());
        EXPECT_TRUE(r.session().inTraining());
        EXPECT_EQ(r.h.view.rows.back().status, "Training: Start test");
        r.h.questions.confirms.push_back(c.again);
        for (int pass = 0; pass < c.passes; ++pass) {
            ASSERT_TRUE(r.session().inTraining()) << pass;
            r.runStep();
        }
        EXPECT_FALSE(r.session().inTraining());
        EXPECT_EQ(player.runner()->taskName(), "task");
        EXPECT_EQ(r.h.view.rows.back().status, "Start test");
        EXPECT_EQ(r.trainingRecords(), c.passes);
        int asked = 0;
        for (const auto& kind : r.h.questions.kinds())
            asked += kind == "confirm " + std::to_string(IdRepeatTraining);
        EXPECT_EQ(asked, 1);
        // The log saved with the results has every training pass, marked.
        r.runTask();
        const std::string log =
            readFile(joinPath(resultsFolderOf(task, "task"), "expert.playback.log"));
        int marked = 0;
        for (std::size_t at = 0; (at = log.find("; training\n", at)) != std::string::npos; ++at)
            ++marked;
        EXPECT_EQ(marked, c.passes) << log;
    }
}

// The training plays the task's method over the clips: one pass of its plan,
// without repetitions; clips that cannot form one test refuse the task.
TEST(SessionTraining, TaskOfTheClips) {
    struct Case {
        TaskMethod method;
        TaskCoverage coverage;
        int clips;
        int tests;  // 0: refused
    } cases[] = {
        {TaskMethod::Kevcqe, TaskCoverage::AllPairs, 3, 3},
        {TaskMethod::Scacj, TaskCoverage::AllPairs, 4, 6},
        {TaskMethod::Dsis, TaskCoverage::AllPairs, 3, 2},
        {TaskMethod::DscqsI, TaskCoverage::AllPairs, 2, 1},
        {TaskMethod::Samviq, TaskCoverage::ReferenceToAll, 3, 2},
        {TaskMethod::Kevcqe, TaskCoverage::AllPairs, 1, 0},
        {TaskMethod::Dsis, TaskCoverage::ReferenceToAll, 1, 0},
        // Rating tasks: every clip graded once, on the task's scale.
        {TaskMethod::Acr, TaskCoverage::AllPairs, 3, 3},
        {TaskMethod::AcrHr, TaskCoverage::AllPairs, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method) * 100 + c.clips);
        Task task;
        task.method = c.method;
        task.coverage = c.coverage;
        task.repetitions = 3;
        task.swapFramesEnabled = true;
        task.swapFrames = {5};
        task.setName("night");
        for (int i = 0; i < 5; ++i) task.addVideo("v" + std::to_string(i) + ".avi", i == 2);
        task.setTestCount(9);
        const bool rating = methodFacts(c.method).usesRatingScale;
        if (rating) {
            task.ratingScale = RatingScale::Eleven;
            for (int i = 1; i < 5; ++i) {
                task.mutableVideo(i).sourcePath = "v0.avi";
                task.mutableVideo(i).shownTwice = true;
                task.mutableVideo(i).knownAnswer = GradeRange{2, 4};
            }
        }
        std::vector<std::string> clips;
        for (int i = 0; i < c.clips; ++i) clips.push_back("t" + std::to_string(i) + ".avi");
        Result<Task> training = trainingTaskOf(task, clips);
        if (c.tests == 0) {
            ASSERT_FALSE(training);
            EXPECT_NE(training.error().find("at least two clips"), std::string::npos);
            continue;
        }
        ASSERT_TRUE(training);
        EXPECT_EQ(training->videoCount(), c.clips);
        EXPECT_EQ(training->testCount(), c.tests);
        EXPECT_EQ(training->name(), "night");
        EXPECT_FALSE(training->swapFramesEnabled);
        EXPECT_EQ(training->repetitions, methodFacts(c.method).usesRepetitions ? 1 : 3);
        EXPECT_EQ(training->ratingScale, task.ratingScale);
        for (int i = 0; i < c.clips; ++i) {
            EXPECT_EQ(training->pathAt(i), clips[std::size_t(i)]);
            EXPECT_EQ(training->isReferenceAt(i), i == 0 && !rating);
            EXPECT_FALSE(training->video(i).sourcePath);
            EXPECT_FALSE(training->video(i).shownTwice);
            EXPECT_FALSE(training->video(i).knownAnswer);
        }
        testing::ScriptedMarkDialogs marks;
        SeededRandom random{1};
        const auto runner = createMethodRunnerFromTask(*training, marks, random);
        ASSERT_TRUE(runner);
        // No clip is graded twice.
        if (rating) {
            EXPECT_EQ((*runner)->testCount(), c.tests);
        }
    }
}

// A session file that cannot be read, or training that cannot run, refuses
// the task as an unreadable task file is refused, naming the reason.
TEST(SessionLoading, BadSessionRefusesTheTask) {
    struct Case {
        const char* session;
        const char* reason;
    } cases[] = {
        {"trainig = a.avi\n", "line 1"},
        {"training = t1.avi\n", "at least two clips"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.session);
        SessionRun r;
        const std::string task = r.kevcqe(1);
        r.writeSession(task, c.session);
        r.h.queue.push(task);
        TaskPlayer& player = r.h.start();
        const std::optional<PlayerError> error = player.takeStartError();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->id, IdTaskUnreadable);
        EXPECT_NE(errorMessage(*error).find(c.reason), std::string::npos) << errorMessage(*error);
        EXPECT_EQ(player.state(), PlayerState::NoTask);
        EXPECT_FALSE(player.hasTask());
    }
}

// A session file without settings: no screen, no surround, no training.
TEST(SessionLoading, PlainSettingsChangeNothing) {
    SessionRun r;
    const std::string task = r.kevcqe(2);
    r.start(task, "# nothing set\n\n");
    r.runTask();
    EXPECT_TRUE(r.h.view.screens.empty());
    for (const auto& surround : r.h.view.surrounds) EXPECT_FALSE(surround);
    const std::string log =
        readFile(joinPath(resultsFolderOf(task, "task"), "expert.playback.log"));
    EXPECT_EQ(log.find("training"), std::string::npos);
}

// The grey: the surround of the whole run, and before each sequence the
// full-window grey for the interval, with nothing opened until it is over.
TEST_F(Session, GreyIntervalBeforeEachSequence) {
    const std::string task = kevcqe(2);
    TaskPlayer& player = start(task, "grey = 40 %\ngrey interval = 1.5 s\n");
    ASSERT_FALSE(h.view.surrounds.empty());
    EXPECT_EQ(h.view.surrounds.back(), 40);
    EXPECT_EQ(greyLevelOf(40), 102);
    EXPECT_EQ(greyLevelOf(50), 128);
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        const ClockTime pressed = h.clock.now();
        std::size_t opens = 0;
        for (const auto& [path, record] : h.records) opens += record.opens;
        ASSERT_TRUE(player.play());
        ASSERT_TRUE(onScreen(Kind::Grey));
        EXPECT_EQ(session().screen().greyPercent, 40);
        EXPECT_EQ(session().screen().leftText, "");
        // Play, Space and the other keys wait while the grey is on.
        player.togglePlay();
        EXPECT_EQ(player.state(), PlayerState::Ready);
        h.clock.runUntil(pressed + 1499ms);
        EXPECT_TRUE(onScreen(Kind::Grey));
        std::size_t opensNow = 0;
        for (const auto& [path, record] : h.records) opensNow += record.opens;
        EXPECT_EQ(opensNow, opens);
        h.clock.runUntil(pressed + 1500ms);
        EXPECT_FALSE(session().holdsScreen());
        EXPECT_EQ(player.state(), PlayerState::Playing);
        EXPECT_EQ(h.view.screens.back().kind, Kind::None);
        h.playToEnd();
    }
    EXPECT_EQ(player.state(), PlayerState::NoTask);
    // The surround goes back to the window's colour with the task.
    EXPECT_EQ(h.view.surrounds.back(), std::nullopt);
}

// DSCQS names the sequences it is about to show on the grey: type I the one
// visible first, type II both, each over its half.
TEST(SessionGrey, DscqsAnnouncesTheSequencesOnTheGrey) {
    struct Case {
        const char* method;
        const char* left;
        const char* right;
    } cases[] = {{"3", "Sequence A", ""}, {"5", "Sequence A", "Sequence B"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        SessionRun r;
        const std::string ref = r.h.video("ref.avi");
        const std::string imp = r.h.video("imp.avi");
        const std::string task = r.h.writeLines(
            "dscqs.tsk", {"99", c.method, "1", "1", "0", "1", "1", "dscqs", "2", "1", ref, imp});
        TaskPlayer& player = r.start(task, "grey = 50 %\ngrey interval = 2 s\n");
        ASSERT_TRUE(player.play());
        ASSERT_TRUE(r.onScreen(Kind::Grey));
        EXPECT_EQ(r.session().screen().leftText, c.left);
        EXPECT_EQ(r.session().screen().rightText, c.right);
    }
}

// Breaks: counted in playing time on the player's clock, taken at the first
// step boundary after the limit, counted down second by second, ended early
// with Continue only after the minimum, and ended by the countdown.
TEST_F(Session, BreakAtTheFirstStepBoundaryAfterTheLimit) {
    const std::string task = kevcqe(7, 10);
    TaskPlayer& player =
        start(task, "break after = 0.4 minutes\nbreak length = 1 minute\nbreak minimum = 0.5\n");
    // 10 s a sequence: 30 s played after the third, over the 24 s limit.
    for (int step = 0; step < 2; ++step) {
        playSequence();
        EXPECT_FALSE(session().holdsScreen()) << step;
        // Time in Ready is not playing time.
        h.clock.runUntil(h.clock.now() + 60s);
    }
    playSequence();
    ASSERT_TRUE(onScreen(Kind::Break));
    const ClockTime begun = h.clock.now();
    EXPECT_EQ(session().screen().countdown, "1:00");
    EXPECT_FALSE(session().screen().continueEnabled);
    EXPECT_EQ(player.state(), PlayerState::Ready);
    player.continueBreak();  // too early: ignored
    player.togglePlay();     // waits for the break
    EXPECT_TRUE(onScreen(Kind::Break));
    h.clock.runUntil(begun + 29s);
    EXPECT_EQ(session().screen().countdown, "0:31");
    EXPECT_FALSE(session().screen().continueEnabled);
    h.clock.runUntil(begun + 30s);
    EXPECT_EQ(session().screen().countdown, "0:30");
    EXPECT_TRUE(session().screen().continueEnabled);
    // Each second of the countdown was shown once, in order.
    std::vector<std::string> shown;
    for (const auto& screen : h.view.screens)
        if (screen.kind == Kind::Break) shown.push_back(screen.countdown);
    ASSERT_EQ(shown.size(), 31u);
    EXPECT_EQ(shown[1], "0:59");
    EXPECT_EQ(shown[30], "0:30");
    player.continueBreak();
    EXPECT_FALSE(session().holdsScreen());
    EXPECT_EQ(player.state(), PlayerState::Ready);
    EXPECT_EQ(session().playedTime(), 0ns);
    // Playing time starts again: the next break after three more sequences,
    // and that one runs out by itself.
    playSequence();
    playSequence();
    EXPECT_FALSE(session().holdsScreen());
    playSequence();
    ASSERT_TRUE(onScreen(Kind::Break));
    const ClockTime second = h.clock.now();
    h.clock.runUntil(second + 59s);
    EXPECT_EQ(session().screen().countdown, "0:01");
    h.clock.runUntil(second + 60s);
    EXPECT_FALSE(session().holdsScreen());
    EXPECT_EQ(h.view.screens.back().kind, Kind::None);
    EXPECT_EQ(player.state(), PlayerState::Ready);
    ASSERT_TRUE(player.play());
    EXPECT_EQ(player.state(), PlayerState::Playing);
}

// Quitting the task while the grey or a break is on screen (the window is
// closed) takes the screen and its timer away with the task.
TEST(SessionQuit, QuittingTakesTheScreenAway) {
    for (const Kind kind : {Kind::Grey, Kind::Break}) {
        SCOPED_TRACE(static_cast<int>(kind));
        SessionRun r;
        const std::string task = r.kevcqe(3);
        TaskPlayer& player =
            r.start(task, "grey = 30\ngrey interval = 2\nbreak after = 0.01\n");
        if (kind == Kind::Break) {
            ASSERT_TRUE(player.play());
            r.h.clock.runWhile([&] { return !r.onScreen(Kind::Break); });
        } else {
            ASSERT_TRUE(player.play());
        }
        ASSERT_TRUE(r.onScreen(kind));
        player.restartTask();  // waits for the screen
        EXPECT_EQ(r.h.questions.asked.size(), 1u);  // the name only
        EXPECT_TRUE(player.quitTask());
        EXPECT_EQ(player.state(), PlayerState::NoTask);
        EXPECT_FALSE(r.session().holdsScreen());
        EXPECT_EQ(r.h.view.screens.back().kind, Kind::None);
        EXPECT_EQ(r.h.view.surrounds.back(), std::nullopt);
        EXPECT_FALSE(r.h.clock.pending(TimerId::GreyInterval));
        EXPECT_FALSE(r.h.clock.pending(TimerId::BreakTick));
    }
}

TEST(SessionBreak, CountdownText) {
    EXPECT_EQ(countdownText(300s), "5:00");
    EXPECT_EQ(countdownText(299s + 1ms), "5:00");
    EXPECT_EQ(countdownText(61s), "1:01");
    EXPECT_EQ(countdownText(9s), "0:09");
    EXPECT_EQ(countdownText(0s), "0:00");
}
}  // namespace
}  // namespace quovis
