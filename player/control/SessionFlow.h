#pragma once
// The session around a task's tests, as its session file sets it up: the
// training clips played first with the task's own method (and offered once
// more), the grey interval before each sequence, and the breaks. The task
// player asks it at a few points (loading, Play, the end of a sequence, the
// end of the training, every state change) and hands it its timers; the
// session shows its screens through the view. Without a session file it
// does nothing at all.
//
// Threads: the user-interface thread only, like the task player.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/Result.h"
#include "common/SessionFile.h"
#include "common/Task.h"
#include "player/control/PlayerClock.h"
#include "player/control/PlayerView.h"
#include "player/control/SessionScreen.h"
#include "player/methods/MarkDialogs.h"
#include "player/methods/MethodRunner.h"
#include "player/methods/Random.h"

namespace quovis {

// The task the training plays: the task's method, layout and permissions
// over the clips, one pass of the method's plan (every pair once for a pair
// method, the first clip as the reference of the others where the method has
// one, one viewing each), without swap frames. Fails when the clips cannot
// form one test of the method.
Result<Task> trainingTaskOf(const Task& task, const std::vector<std::string>& clipPaths);

// A break's time left as "m:ss", whole seconds rounded up.
std::string countdownText(ClockTime left);

class SessionFlow {
public:
    struct Hooks {
        // The grey interval is over: the sequence opens now.
        std::function<void()> greyEnded;
        // The break is over (its countdown ran out, or Continue).
        std::function<void()> breakEnded;
    };

    SessionFlow(PlayerView& view, PlayerClock& clock, Hooks hooks);
    ~SessionFlow();
    SessionFlow(const SessionFlow&) = delete;
    SessionFlow& operator=(const SessionFlow&) = delete;

    // Reads the session file of the task at taskPath and, when it names
    // training clips, builds the training runner. Call it after the scored
    // runner is built, so that the scored plan draws what it draws without a
    // session. The error is the reader's, or why the training cannot run.
    Result<void> load(const std::string& taskPath, MarkDialogs& dialogs, RandomSource& random);
    // Back to a plain session: timers cancelled, screen taken away, the
    // training and any parked runner dropped.
    void reset();
    const SessionSettings& settings() const { return settings_; }

    // Training. beginTraining parks the scored runner and hands back the
    // training one (the scored one itself when there is no training);
    // endTraining drops the training runner and hands back the scored one.
    bool hasTraining() const { return training_ != nullptr; }
    bool inTraining() const { return inTraining_; }
    std::unique_ptr<MethodRunner> beginTraining(std::unique_ptr<MethodRunner> scored);
    std::unique_ptr<MethodRunner> endTraining(std::unique_ptr<MethodRunner> training);
    // The scored runner while the training plays, else null.
    MethodRunner* parked() const { return inTraining_ ? parked_.get() : nullptr; }
    // Leaves the training out (a resumed session had it before): drops the
    // training and the parked runner, whose place a resumed one takes.
    void skipTraining();
    // True the first time the training has ended: it may be seen once more.
    bool offerRepeat();

    // Grey interval before the runner's step: when the session has one,
    // shows the grey (DSCQS names on it the sequences it is about to show)
    // and returns true; greyEnded follows on the clock.
    bool startGrey(const MethodRunner& runner, int step);

    // Playing time: the player reports whether it is playing after every
    // change of state.
    void playingShown(bool playing);
    ClockTime playedTime() const;
    // At a step boundary: starts the break when the playing time has
    // reached the session's limit, and returns whether it did.
    bool startBreakIfDue();
    // Continue on the break screen; ignored until the minimum has passed.
    void continueBreak();

    // A grey interval or a break is on screen: the player's operations wait.
    bool holdsScreen() const { return screen_.kind != SessionScreen::Kind::None; }
    const SessionScreen& screen() const { return screen_; }
    // A timer fired; true when it was one of the session's.
    bool onTimer(TimerId id);

private:
    void show(SessionScreen screen);
    void breakTick();
    void endBreak();

    PlayerView& view_;
    PlayerClock& clock_;
    Hooks hooks_;
    SessionSettings settings_;
    std::unique_ptr<MethodRunner> training_;  // before and during the training
    std::unique_ptr<MethodRunner> parked_;    // the scored runner during the training
    bool inTraining_ = false;
    bool repeatOffered_ = false;
    SessionScreen screen_;
    ClockTime played_{0};
    std::optional<ClockTime> playingSince_;
    ClockTime breakStart_{0};
    int breakSeconds_ = 0;  // countdown ticks so far
};

}  // namespace quovis
