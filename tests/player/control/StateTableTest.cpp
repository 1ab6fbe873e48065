// The playback control's state table, every state against every event, and
// every cell of the control panel's table.

#include <gtest/gtest.h>

#include "tests/player/control/ControlTestSupport.h"

namespace quovis {
namespace {

using testing::FakeClip;
using testing::PlayerHarness;
using testing::ScriptedMarkDialogs;

enum class Event {
    TogglePlay,
    Play,
    Pause,
    Back,
    Switch,
    VoteLeft,
    RestartSequence,
    RestartTask,
    QuitTask,
    SequenceEnds,
};

const char* eventName(Event e) {
    static const char* names[] = {
        "togglePlay",       "play",         "pause",     "back",         "switch", "vote left",
        "restart sequence", "restart task", "quit task", "sequence ends"};
    return names[static_cast<int>(e)];
}

void fire(PlayerHarness& h, Event e) {
    TaskPlayer& p = *h.player;
    switch (e) {
        case Event::TogglePlay:
            p.togglePlay();
            break;
        case Event::Play:
            p.play();
            break;
        case Event::Pause:
            p.pause();
            break;
        case Event::Back:
            p.back();
            break;
        case Event::Switch:
            p.switchVideos();
            break;
        case Event::VoteLeft:
            p.vote(Side::Left);
            break;
        case Event::RestartSequence:
            p.restartSequence();
            break;
        case Event::RestartTask:
            p.restartTask();
            break;
        case Event::QuitTask:
            p.quitTask();
            break;
        case Event::SequenceEnds:
            h.playToEnd();
            break;
    }
}

// A two-test KEVCQE task brought into a state; confirmations answer OK.
void reach(PlayerHarness& h, PlayerState state) {
    FakeClip clip;
    clip.frames = 10;
    const std::string a = h.video("a.avi", clip);
    const std::string b = h.video("b.avi", clip);
    PlayerHarness::KevcqeOptions options;
    options.tests = 2;
    if (state != PlayerState::NoTask) h.queue.push(h.kevcqeTask({a, b}, options));
    h.start();
    if (state == PlayerState::Playing || state == PlayerState::Paused) h.player->play();
    if (state == PlayerState::Paused) h.player->pause();
    ASSERT_EQ(h.player->state(), state);
}

TEST(StateTable, EveryStateAgainstEveryEvent) {
    using S = PlayerState;
    using E = Event;
    struct Case {
        S from;
        E event;
        S to;
        int step;
    } cases[] = {
        {S::NoTask, E::TogglePlay, S::NoTask, 0},
        {S::NoTask, E::Play, S::NoTask, 0},
        {S::NoTask, E::Pause, S::NoTask, 0},
        {S::NoTask, E::Back, S::NoTask, 0},
        {S::NoTask, E::Switch, S::NoTask, 0},
        {S::NoTask, E::VoteLeft, S::NoTask, 0},
        {S::NoTask, E::RestartSequence, S::NoTask, 0},
        {S::NoTask, E::RestartTask, S::NoTask, 0},
        {S::NoTask, E::QuitTask, S::NoTask, 0},
        {S::Ready, E::TogglePlay, S::Playing, 0},
        {S::Ready, E::Play, S::Playing, 0},
        {S::Ready, E::Pause, S::Ready, 0},
        {S::Ready, E::Back, S::Ready, 0},
        {S::Ready, E::Switch, S::Ready, 0},
        {S::Ready, E::VoteLeft, S::Ready, 0},
        {S::Ready, E::RestartSequence, S::Ready, 0},
        {S::Ready, E::RestartTask, S::Ready, 0},
        {S::Ready, E::QuitTask, S::NoTask, 0},
        {S::Playing, E::TogglePlay, S::Paused, 0},
        {S::Playing, E::Play, S::Playing, 0},
        {S::Playing, E::Pause, S::Paused, 0},
        {S::Playing, E::Back, S::Playing, 0},
        {S::Playing, E::Switch, S::Playing, 0},
        {S::Playing, E::VoteLeft, S::Playing, 0},
        {S::Playing, E::RestartSequence, S::Ready, 0},
        {S::Playing, E::RestartTask, S::Ready, 0},
        {S::Playing, E::QuitTask, S::NoTask, 0},
        {S::Playing, E::SequenceEnds, S::Ready, 1},
        {S::Paused, E::TogglePlay, S::Playing, 0},
        {S::Paused, E::Play, S::Playing, 0},
        {S::Paused, E::Pause, S::Paused, 0},
        {S::Paused, E::Back, S::Paused, 0},
        {S::Paused, E::Switch, S::Paused, 0},
        {S::Paused, E::VoteLeft, S::Paused, 0},
        {S::Paused, E::RestartSequence, S::Ready, 0},
        {S::Paused, E::RestartTask, S::Ready, 0},
        {S::Paused, E::QuitTask, S::NoTask, 0},
    };
    for (const Case& c : cases) {
        PlayerHarness h;
        reach(h, c.from);
        fire(h, c.event);
        EXPECT_EQ(h.player->state(), c.to)
            << "from " << int(c.from) << " on " << eventName(c.event);
        EXPECT_EQ(h.player->step(), c.step)
            << "from " << int(c.from) << " on " << eventName(c.event);
        // Sources exist exactly while a sequence is on screen.
        const bool onScreen = c.to == S::Playing || c.to == S::Paused;
        EXPECT_EQ(h.player->source(0) != nullptr, onScreen) << eventName(c.event);
    }
}

TEST(StateTable, CancelledQuestionsChangeNothing) {
    for (Event e : {Event::RestartSequence, Event::RestartTask, Event::QuitTask}) {
        PlayerHarness h;
        reach(h, PlayerState::Playing);
        h.questions.confirmAnswer = false;
        fire(h, e);
        EXPECT_EQ(h.player->state(), PlayerState::Playing) << eventName(e);
        EXPECT_TRUE(h.clock.pending(TimerId::CommonFrame)) << eventName(e);
    }
}

// A mark dialog that tries every event while it is open, as keys and timers
// arriving in its event loop would.
class MeddlingMarkDialogs : public ScriptedMarkDialogs {
public:
    ScacjMarkAnswer askScacj(const ScacjMarkRequest& request) override {
        if (meddle) meddle();
        return ScriptedMarkDialogs::askScacj(request);
    }
    std::function<void()> meddle;
};

TEST(StateTable, GivingResultsIgnoresEveryEvent) {
    PlayerHarness h;
    MeddlingMarkDialogs marks;
    FakeClip clip;
    clip.frames = 5;
    const std::string a = h.video("a.avi", clip);
    const std::string b = h.video("b.avi", clip);
    // SCACJ, all pairs, two tests: a mark dialog after each sequence.
    h.queue.push(
        h.writeLines("scacj.tsk", {"99", "1", "0", "1", "1", "1", "scacj", "2", "2", a, b}));
    h.player = std::make_unique<TaskPlayer>(
        TaskPlayerParts{h.view, h.questions, h.clock, marks, h.queue, h.factory(), &h.random});
    std::vector<PlayerState> seen;
    marks.meddle = [&] {
        for (Event e :
             {Event::TogglePlay, Event::Play, Event::Pause, Event::Back, Event::Switch,
              Event::VoteLeft, Event::RestartSequence, Event::RestartTask, Event::QuitTask}) {
            fire(h, e);
            seen.push_back(h.player->state());
        }
        h.player->openTaskDialog();
    };
    marks.okScacj(4);
    ASSERT_TRUE(h.player->play());
    h.playToEnd();
    EXPECT_EQ(seen, std::vector<PlayerState>(9, PlayerState::GivingResults));
    EXPECT_TRUE(h.questions.asked.empty());
    EXPECT_EQ(h.player->state(), PlayerState::Ready);
    EXPECT_EQ(h.player->step(), 1);
    EXPECT_TRUE(marks.allAnswersUsed());
}

// ---- The control panel ------------------------------------------------------

struct Flags {
    bool pause;
    bool rewind;
};

ControlState expectedRow(PlayerState s, Flags f) {
    ControlState c;
    c.state = s;
    auto buttons = [&c](bool back, bool play, bool pause, bool restartSequence, bool restartTask) {
        c.backEnabled = back;
        c.playEnabled = play;
        c.pauseEnabled = pause;
        c.restartSequenceEnabled = restartSequence;
        c.restartTaskEnabled = restartTask;
    };
    switch (s) {
        case PlayerState::NoTask:
            c.openTaskEnabled = true;
            c.taskMenuEnabled = false;
            buttons(false, false, false, false, false);
            c.voteLabelsEnabled = c.playPauseLabelsEnabled = c.rewindLabelsEnabled = true;
            c.hotKeysEnabled = true;
            c.progress = 0;
            c.status = "Open task";
            c.expertName = "expert";
            c.taskName = "";
            c.testNumber = "";
            break;
        case PlayerState::Ready:
            c.openTaskEnabled = false;
            c.taskMenuEnabled = true;
            buttons(false, true, false, false, true);
            c.voteLabelsEnabled = true;  // KEVCQE votes
            c.playPauseLabelsEnabled = f.pause;
            c.rewindLabelsEnabled = f.rewind;
            c.hotKeysEnabled = true;
            c.progress = 0;
            c.status = "Start test";
            c.expertName = "expert";
            c.taskName = "task";
            c.testNumber = "1 of 2";
            break;
        case PlayerState::Playing:
            c.openTaskEnabled = false;
            c.taskMenuEnabled = true;
            buttons(f.rewind, false, f.pause, f.rewind, true);
            c.status = "Playing test";
            break;
        case PlayerState::Paused:
            c.openTaskEnabled = false;
            c.taskMenuEnabled = true;
            buttons(f.rewind, true, false, f.rewind, true);
            c.status = "Paused";
            break;
        case PlayerState::GivingResults:
            c.openTaskEnabled = false;
            c.taskMenuEnabled = false;
            buttons(false, false, false, false, false);
            c.voteLabelsEnabled = c.playPauseLabelsEnabled = c.rewindLabelsEnabled = false;
            c.hotKeysEnabled = false;
            c.status = "Give your results";
            c.expertName = "expert";
            c.taskName = "task";
            c.testNumber = "1 of 2";
            break;
    }
    return c;
}

TEST(UpdateControls, EveryCellOfEveryState) {
    for (Flags f : {Flags{true, true}, Flags{false, false}, Flags{true, false}}) {
        for (PlayerState s : {PlayerState::NoTask, PlayerState::Ready, PlayerState::Playing,
                              PlayerState::Paused, PlayerState::GivingResults}) {
            PlayerHarness h;
            FakeClip clip;
            clip.frames = 10;
            const std::string a = h.video("a.avi", clip);
            const std::string b = h.video("b.avi", clip);
            PlayerHarness::KevcqeOptions options;
            options.tests = 2;
            options.pause = f.pause;
            options.rewind = f.rewind;
            if (s != PlayerState::NoTask) h.queue.push(h.kevcqeTask({a, b}, options));
            h.start();
            if (s == PlayerState::Playing || s == PlayerState::Paused) h.player->play();
            if (s == PlayerState::Paused) {
                // Without PauseAllowed only a pause from outside the rules
                // could reach Paused: skip that combination.
                if (!f.pause) continue;
                h.player->pause();
            }
            if (s == PlayerState::GivingResults) {
                // The row shown while the sequence's results are taken.
                h.player->play();
                h.playToEnd();
                const auto giving = std::find_if(
                    h.view.rows.begin(), h.view.rows.end(),
                    [](const auto& row) { return row.state == PlayerState::GivingResults; });
                ASSERT_NE(giving, h.view.rows.end());
                EXPECT_EQ(*giving, expectedRow(s, f)) << "pause " << f.pause;
                continue;
            }
            ASSERT_EQ(h.player->state(), s);
            EXPECT_EQ(h.view.rows.back(), expectedRow(s, f))
                << "state " << int(s) << " pause " << f.pause << " rewind " << f.rewind;
        }
    }
}

TEST(UpdateControls, ProgressInSixtyFourBits) {
    struct Case {
        int64_t shown;
        int64_t count;
        int progress;
    } cases[] = {
        {0, 250, 0},
        {125, 250, 5000},
        {250, 250, 10000},
        {1, 3, 3333},
        // frames x 10000 passes 32 bits long before a long stream ends.
        {1'500'000'000, 2'000'000'000, 7500},
        {5, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(progressOf(c.shown, c.count), c.progress) << c.shown;
}

}  // namespace
}  // namespace quovis
