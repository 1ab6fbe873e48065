// The playback control's state table, every state against every event, and
// every cell of the control panel's table.

#include <gtest/gtest.h>

#include "player/control/ControlTable.h"
#include "tests/player/control/ControlTestSupport.h"

namespace quovis {
namespace {

using testing::FakeClip;
using testing::PlayerHarness;
using testing::ScriptedMarkDialogs;

// Each value is one input the table below applies to a player. Every value but SequenceEnds maps
// to one TaskPlayer call; SequenceEnds is the harness playing the clip to its end. The order must
// match the names in eventName, which are looked up by position.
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

// Looks up the name by the event's underlying value, so a new event needs its name added at the
// same position in the array; otherwise the wrong name is printed, or the read runs past the end
// of the array.
const char* eventName(Event e) {
    static const char* names[] = {
        "togglePlay",       "play",         "pause",     "back",         "switch", "vote left",
        "restart sequence", "restart task", "quit task", "sequence ends"};
    return names[static_cast<int>(e)];
}

// Applies one event to the harness's player. The results of play() and quitTask() are dropped,
// because the callers judge each event only by the state and step that follow.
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
    // Both videos share one ten-frame clip, and the task is built the same way for every starting
    // state.
    FakeClip clip;
    clip.frames = 10;
    const std::string a = h.video("a.avi", clip);
    const std::string b = h.video("b.avi", clip);
    PlayerHarness::KevcqeOptions options;
    options.tests = 2;
    // NoTask is reached by starting with an empty queue. Every other state needs the task queued
    // before start() loads it.
    if (state != PlayerState::NoTask) h.queue.push(h.kevcqeTask({a, b}, options));
    h.start();
    // Playing comes from Ready through play(), and Paused from Playing through pause(). The helper
    // only knows these four states, so the tables never ask it for GivingResults.
    if (state == PlayerState::Playing || state == PlayerState::Paused) h.player->play();
    if (state == PlayerState::Paused) h.player->pause();
    // A failed ASSERT here returns from this helper only, so the calling test goes on and its own
    // checks report what follows.
    ASSERT_EQ(h.player->state(), state);
}

// Each row gives the state the player starts in, the event fired, and the expected state and step
// index. SequenceEnds appears only from Playing: there it moves the two-test task to its second
// step. RestartTask goes back to step 0.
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
    // A fresh harness for every row keeps clips, timers and queued tasks from leaking between
    // cases.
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
        // A player source exists exactly while a sequence is on screen, that is in Playing or
        // Paused. NoTask and Ready, including Ready after a restart, must have released it.
        EXPECT_EQ(h.player->source(0) != nullptr, onScreen) << eventName(c.event);
    }
}

// With confirmAnswer false every confirmation is declined. Each of these three events asks one, so
// the player must stay in Playing. The CommonFrame timer still being pending shows that playback
// kept running through the question.
TEST(StateTable, CancelledQuestionsChangeNothing) {
    for (Event e : {Event::RestartSequence, Event::RestartTask, Event::QuitTask}) {
        PlayerHarness h;
        reach(h, PlayerState::Playing);
        // Must be set before fire, since the question is asked inside the event call.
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
    // Runs the meddling before giving the scripted answer, so every event arrives while the player
    // is waiting on the mark dialog, in GivingResults.
    ScacjMarkAnswer askScacj(const ScacjMarkRequest& request) override {
        if (meddle) meddle();
        return ScriptedMarkDialogs::askScacj(request);
    }
    // Left empty, the dialog only answers as scripted.
    std::function<void()> meddle;
};

// The events tried inside the mark dialog leave the state untouched. The dialog's single answer
// then finishes the first step as usual.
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
    // The player is built by hand, not through h.start(), so that it takes the meddling dialogs in
    // place of the harness's own mark dialogs.
    h.player = std::make_unique<TaskPlayer>(
        TaskPlayerParts{h.view, h.questions, h.clock, marks, h.queue, h.factory(), &h.random});
    // Records the player's state after each meddling event, one entry per event.
    std::vector<PlayerState> seen;
    // Fires the nine player events, then tries opening a task. None of them may change the state
    // or ask a question; questions.asked staying empty below checks the confirming ones too.
    marks.meddle = [&] {
        for (Event e :
             {Event::TogglePlay, Event::Play, Event::Pause, Event::Back, Event::Switch,
              Event::VoteLeft, Event::RestartSequence, Event::RestartTask, Event::QuitTask}) {
            fire(h, e);
            seen.push_back(h.player->state());
        }
        h.player->openTaskDialog();
    };
    // One scripted SCACJ answer, for the only dialog reached. allAnswersUsed confirms that it was
    // taken.
    marks.okScacj(4);
    ASSERT_TRUE(h.player->play());
    h.playToEnd();
    // Nine entries, one per event, all GivingResults: no event moved the player out of the dialog.
    EXPECT_EQ(seen, std::vector<PlayerState>(9, PlayerState::GivingResults));
    EXPECT_TRUE(h.questions.asked.empty());
    // After the dialog returns, the player stands at Ready on step 1, as if the meddled
    // RestartTask and QuitTask had never come.
    EXPECT_EQ(h.player->state(), PlayerState::Ready);
    EXPECT_EQ(h.player->step(), 1);
    EXPECT_TRUE(marks.allAnswersUsed());
}

// ---- The control panel ------------------------------------------------------

constexpr PlayerState kStates[] = {PlayerState::NoTask, PlayerState::Ready, PlayerState::Playing,
                                   PlayerState::Paused, PlayerState::GivingResults};

// controlRow and kPanelTable are looked up by the state's enum value. Each row's own state field
// must equal its index, so reordering either table breaks the lookup.
TEST(ControlTable, RowsAreIndexedByTheirState) {
    for (PlayerState s : kStates) {
        EXPECT_EQ(controlRow(s).state, s);
        EXPECT_EQ(kPanelTable[std::size_t(s)].state, s);
    }
}

// The rules of the buttons and labels, for every state and every mix of the
// task's permissions: what the table must come to, said rule by rule.
TEST(ControlTable, ButtonsAndLabelsFollowTheStateAndTheTasksPermissions) {
    using S = PlayerState;
    // Bit 0 sets pause, bit 1 rewind and bit 2 voting. For example, bits 5 allows pause and voting
    // but not rewind. All eight mixes are run against all five states.
    for (int bits = 0; bits < 8; ++bits) {
        ControlFacts f;
        f.pauseAllowed = bits & 1;
        f.rewindAllowed = bits & 2;
        f.votingEnabled = bits & 4;
        for (S s : kStates) {
            SCOPED_TRACE(::testing::Message() << "state " << int(s) << " pause " << f.pauseAllowed
                                            << " rewind " << f.rewindAllowed << " voting "
                                            << f.votingEnabled);
            const ControlState c = controlsFor(s, f);
            const bool running = s == S::Playing || s == S::Paused;
            const bool taskOpen = s == S::Ready || running;
            EXPECT_EQ(c.state, s);
            EXPECT_EQ(c.openTaskEnabled, s == S::NoTask);
            EXPECT_EQ(c.taskMenuEnabled, taskOpen);
            EXPECT_EQ(c.playEnabled, s == S::Ready || s == S::Paused);
            EXPECT_EQ(c.pauseEnabled, s == S::Playing && f.pauseAllowed);
            EXPECT_EQ(c.backEnabled, running && f.rewindAllowed);
            EXPECT_EQ(c.restartSequenceEnabled, running && f.rewindAllowed);
            EXPECT_EQ(c.restartTaskEnabled, taskOpen);
            // While a sequence plays the hot-key reminder stays as Ready left it.
            using Flag = std::optional<bool>;
            // An empty optional is a blank cell, which leaves the shown value as it was. The hot
            // keys are blank while running, false while giving results, and true in NoTask and
            // Ready.
            const Flag keys = running ? Flag() : Flag(s != S::GivingResults);
            EXPECT_EQ(c.hotKeysEnabled, keys);
            // Only Ready sets the key labels from the task's permissions. Every other state gives
            // the labels the same value as the hot keys: blank while running, false in
            // GivingResults, true in NoTask.
            if (s == S::Ready) {
                EXPECT_EQ(c.voteLabelsEnabled, f.votingEnabled);
                EXPECT_EQ(c.playPauseLabelsEnabled, f.pauseAllowed);
                EXPECT_EQ(c.rewindLabelsEnabled, f.rewindAllowed);
            } else {
                EXPECT_EQ(c.voteLabelsEnabled, keys);
                EXPECT_EQ(c.playPauseLabelsEnabled, keys);
                EXPECT_EQ(c.rewindLabelsEnabled, keys);
            }
        }
    }
}

// Names show in NoTask, Ready and GivingResults, and are blank while a sequence runs. Progress is
// reset to 0 outside a sequence and left blank otherwise, so the running value stays.
TEST(ControlTable, StatusProgressAndNames) {
    using S = PlayerState;
    ControlFacts f;
    f.expertName = "expert";
    f.taskName = "task";
    f.testNumber = "1 of 2";
    struct Case {
        S state;
        const char* status;
        std::optional<int> progress;
        bool names;
    } cases[] = {
        {S::NoTask, "Open task", 0, true},
        {S::Ready, "Start test", 0, true},
        {S::Playing, "Playing test", std::nullopt, false},
        {S::Paused, "Paused", std::nullopt, false},
        {S::GivingResults, "Give your results", std::nullopt, true},
    };
    for (const Case& c : cases) {
        const ControlState row = controlsFor(c.state, f);
        EXPECT_EQ(row.status, c.status) << int(c.state);
        EXPECT_EQ(row.progress, c.progress) << int(c.state);
        using Text = std::optional<std::string>;
        EXPECT_EQ(row.expertName, c.names ? Text("expert") : Text()) << int(c.state);
        EXPECT_EQ(row.taskName, c.names ? Text("task") : Text()) << int(c.state);
        EXPECT_EQ(row.testNumber, c.names ? Text("1 of 2") : Text()) << int(c.state);
    }
}

// mergeControls lays a row over what is shown, taking only its filled cells. The layers here are
// an empty row, then Ready, then Playing, then a row that holds only state and progress; whatever
// the later rows leave blank keeps Ready's value.
TEST(ControlTable, BlankCellsKeepWhatIsShown) {
    ControlFacts f;
    f.pauseAllowed = f.rewindAllowed = f.votingEnabled = true;
    f.expertName = "expert";
    const ControlState ready = controlsFor(PlayerState::Ready, f);
    ControlState progress;
    progress.state = PlayerState::Playing;
    progress.progress = 5000;
    const ControlState shown = mergeControls(
        mergeControls(mergeControls({}, ready), controlsFor(PlayerState::Playing, f)), progress);
    EXPECT_EQ(shown.state, PlayerState::Playing);
    EXPECT_EQ(shown.progress, 5000);
    EXPECT_EQ(shown.status, "Playing test");
    // The Playing row fills playEnabled with false, over Ready's true.
    EXPECT_EQ(shown.playEnabled, false);
    EXPECT_EQ(shown.hotKeysEnabled, true);    // from Ready
    EXPECT_EQ(shown.expertName, "expert");    // from Ready
    EXPECT_EQ(shown.voteLabelsEnabled, true);  // from Ready
}

// Without a runner no permission is set and the task name and test number are empty, while the
// expert name is passed through. With a runner at index 1 of two tests, the number reads "2 of 2".
TEST(ControlTable, FactsOfTheLoadedTask) {
    const ControlFacts none = controlFactsOf(nullptr, 0, "expert");
    EXPECT_FALSE(none.pauseAllowed || none.rewindAllowed || none.votingEnabled);
    EXPECT_EQ(none.expertName, "expert");
    EXPECT_EQ(none.taskName, "");
    EXPECT_EQ(none.testNumber, "");

    PlayerHarness h;
    const std::string a = h.video("a.avi");
    const std::string b = h.video("b.avi");
    PlayerHarness::KevcqeOptions options;
    options.tests = 2;
    // With pause turned off in the task, pauseAllowed comes out false while rewind and voting stay
    // on.
    options.pause = false;
    h.queue.push(h.kevcqeTask({a, b}, options));
    h.start();
    const ControlFacts f = controlFactsOf(h.player->runner(), 1, "expert");
    EXPECT_FALSE(f.pauseAllowed);
    EXPECT_TRUE(f.rewindAllowed);
    EXPECT_TRUE(f.votingEnabled);  // KEVCQE votes
    EXPECT_EQ(f.taskName, "task");
    EXPECT_EQ(f.testNumber, "2 of 2");
}

// Both tasks are queued before start(), so DSIS loads first and DSCQS II loads once DSIS is
// dropped.
TEST(PanelTable, EachStateShowsItsGroup) {
    PlayerHarness h;
    const std::string ref = h.video("ref.avi");
    const std::string imp = h.video("imp.avi");
    // DSIS: one caption over the videos; DSCQS II: one over each window.
    h.queue.push(h.dsisTask(ref, imp));
    h.queue.push(h.writeLines("dscqs2.tsk",
                              {"99", "5", "1", "1", "0", "1", "1", "dscqs2", "2", "1", ref, imp}));
    h.start();
    const MethodRunner* dsis = h.player->runner();

    PanelState hint;
    hint.hintShown = true;
    // With no task only the hint shows. While results are given, and in Ready without a runner,
    // every panel is hidden.
    EXPECT_EQ(panelsFor(PlayerState::NoTask, nullptr, 0, false, false), hint);
    EXPECT_EQ(panelsFor(PlayerState::GivingResults, dsis, 0, true, false), PanelState{});
    EXPECT_EQ(panelsFor(PlayerState::Ready, nullptr, 0, false, false), PanelState{});

    const PanelState ready = panelsFor(PlayerState::Ready, dsis, 0, false, false);
    EXPECT_TRUE(ready.instructionsShown);
    EXPECT_FALSE(ready.hintShown);
    EXPECT_EQ(ready.taskName, "dsis");
    EXPECT_EQ(ready.testCount, "1");
    EXPECT_EQ(ready.instructions, dsis->instructions(0));
    EXPECT_FALSE(ready.leftCaptionShown || ready.rightCaptionShown);

    const PanelState playing = panelsFor(PlayerState::Playing, dsis, 0, true, false);
    EXPECT_FALSE(playing.instructionsShown || playing.hintShown);
    EXPECT_FALSE(playing.captionPerWindow);
    EXPECT_TRUE(playing.leftCaptionShown);
    EXPECT_EQ(playing.leftCaption, dsis->caption(0, true, false).value_or(""));
    EXPECT_FALSE(playing.rightCaptionShown);
    // Paused shows exactly the panels of Playing.
    EXPECT_EQ(panelsFor(PlayerState::Paused, dsis, 0, true, false), playing);

    // Dropping the DSIS task loads the DSCQS II task next in the queue.
    h.player->abandonTask();
    // The runner is now the next queued task, DSCQS II, which has one caption for each window.
    const MethodRunner* dscqs = h.player->runner();
    ASSERT_NE(dscqs, nullptr);
    const PanelState both = panelsFor(PlayerState::Playing, dscqs, 0, true, true);
    EXPECT_TRUE(both.captionPerWindow);
    EXPECT_TRUE(both.leftCaptionShown);
    EXPECT_TRUE(both.rightCaptionShown);
    EXPECT_EQ(both.leftCaption, dscqs->caption(0, true, false).value_or(""));
    EXPECT_EQ(both.rightCaption, dscqs->caption(0, false, true).value_or(""));
}

// The player hands the view its state's row of the table, filled from the
// task, and keeps what the view shows after it.
TEST(UpdateControls, ThePlayerShowsTheRowOfItsState) {
    // Every state is run with pause allowed and with it forbidden. Paused cannot be reached
    // without pause, so that pair is skipped.
    for (bool pause : {true, false}) {
        for (PlayerState s : kStates) {
            if (s == PlayerState::Paused && !pause) continue;  // unreachable
            PlayerHarness h;
            FakeClip clip;
            clip.frames = 10;
            const std::string a = h.video("a.avi", clip);
            const std::string b = h.video("b.avi", clip);
            PlayerHarness::KevcqeOptions options;
            options.tests = 2;
            options.pause = pause;
            if (s != PlayerState::NoTask) h.queue.push(h.kevcqeTask({a, b}, options));
            h.start();
            // The facts come from the runner at step 0 before any play, matching what the player
            // fills its rows from.
            const ControlFacts facts = controlFactsOf(h.player->runner(), 0, "expert");
            if (s != PlayerState::NoTask && s != PlayerState::Ready) h.player->play();
            if (s == PlayerState::Paused) h.player->pause();
            // Once playToEnd returns, the player has left GivingResults, so the check looks back
            // through the rows the view received for that state's row.
            if (s == PlayerState::GivingResults) {
                h.playToEnd();
                const auto giving = std::find_if(
                    h.view.rows.begin(), h.view.rows.end(),
                    [](const auto& row) { return row.state == PlayerState::GivingResults; });
                ASSERT_NE(giving, h.view.rows.end());
                EXPECT_EQ(*giving, controlsFor(s, facts));
                continue;
            }
            ASSERT_EQ(h.player->state(), s);
            EXPECT_EQ(h.view.rows.back(), controlsFor(s, facts)) << int(s);
            ControlState shown;
            // Folding every handed row through mergeControls must give the player's own
            // controls(), so the player's record matches what the view shows.
            for (const ControlState& row : h.view.rows) shown = mergeControls(shown, row);
            EXPECT_EQ(h.player->controls(), shown) << int(s);
        }
    }
}

// progressOf scales shown over count to a range from 0 to 10000, truncating: 1 of 3 gives 3333. A
// count of 0 gives 0 rather than a division.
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
