#pragma once
// The playback control: the loaded task's method runner, the current step,
// the state machine the buttons, hot keys and menu commands drive, and the
// saving of the results. The sequence on screen (its video sources, frame
// clocks, swap frames and vote flashes) is its SequencePlayback's; what the
// controls show in each state is the ControlTable's. Qt-free: it reaches
// the windows, the modal questions and time only through the interfaces it
// is given, so its rules run in plain tests.
//
// Threads: every operation runs on the user-interface thread, and so do the
// clock's callbacks. While a modal question is open (a confirmation, a mark
// dialog, the save questions) the event loop still runs; operations that
// arrive then are ignored, so no key or click is acted on twice or in the
// middle of another operation.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player/control/ControlState.h"
#include "player/control/PlaybackLog.h"
#include "player/control/PlayerClock.h"
#include "player/control/PlayerError.h"
#include "player/control/PlayerQuestions.h"
#include "player/control/PlayerState.h"
#include "player/control/PlayerView.h"
#include "player/control/RunJournal.h"
#include "player/control/SequencePlayback.h"
#include "player/control/SessionFlow.h"
#include "player/control/VideoLayout.h"
#include "player/methods/MarkDialogs.h"
#include "player/methods/MethodRunner.h"
#include "player/methods/Random.h"
#include "player/methods/ResultFile.h"
#include "player/video/VideoSource.h"

namespace quovis {

// What the task player works with. The references must outlive it.
struct TaskPlayerParts {
    PlayerView& view;
    PlayerQuestions& questions;
    PlayerClock& clock;
    MarkDialogs& markDialogs;
    TaskQueue& queue;
    VideoSourceFactory makeSource = createVideoSource;
    // The plan's draws; null: a generator seeded from the clock.
    RandomSource* random = nullptr;
    // The time written into result files.
    std::function<LocalTime()> localTime = localTimeNow;
    // Playing from memory when live decoding is too slow; by default never.
    PreDecodeParts preDecode = {};
};

// What one opening of the enter-name dialog came to; a refused name (empty,
// too long, not allowed) is an error instead.
enum class NameEntry {
    Accepted,  // a valid name is now the expert's name
    Exit,      // the expert pressed Exit
};

class TaskPlayer {
public:
    // Loads the queue's front task if there is one (takeStartError then
    // gives IdTaskUnreadable, and the state is NoTask, when it cannot be
    // loaded; the front is taken either way), then shows the controls and
    // panels of the resulting state.
    explicit TaskPlayer(TaskPlayerParts parts);
    ~TaskPlayer();
    TaskPlayer(const TaskPlayer&) = delete;
    TaskPlayer& operator=(const TaskPlayer&) = delete;

    PlayerState state() const { return state_; }
    int step() const { return step_; }
    bool hasTask() const { return runner_ != nullptr; }
    const MethodRunner* runner() const { return runner_.get(); }
    const std::string& expertName() const { return expertName_; }
    // The failure of loading the queue's front task at construction, once;
    // none after that or when it loaded.
    std::optional<PlayerError> takeStartError();
    // Shows the error's message box; operations arriving meanwhile are
    // ignored.
    void showError(const PlayerError& error);
    const ControlState& controls() const { return controls_; }
    const PanelState& panels() const { return panels_; }
    const VideoWindows& videoWindows() const { return playback_.windows(); }
    // Whether the two videos have exchanged sides (a swap frame is on screen).
    bool swapped() const { return playback_.swapped(); }
    const PlaybackLog& playbackLog() const { return log_; }
    const VideoSource* source(int video) const { return playback_.source(video); }

    // Start-up: one opening of the enter-name dialog.
    PlayerResult<NameEntry> enterName();
    // The colour-vision answers of this run, written into every result file.
    void setScreeningAnswers(std::optional<std::vector<int>> answers);
    // Once the expert is named (and screened): offers to resume an
    // interrupted run of the loaded task, if one was kept. Otherwise the
    // offer comes when a task is opened or queued, or at its first Play.
    void offerResume();

    // Tasks.
    // Fails with IdTaskUnreadable, the path and the reader's reason.
    PlayerResult<> loadTask(const std::string& path);
    // The Open Task command: chooser, suffix check (IdNotTskFile), load
    // (IdTaskUnreadableOpened).
    void openTaskDialog();

    // Playback control. A failure of togglePlay, play or back means the
    // sources could not be opened, started or sought: the error names the
    // message and the video, the sources are closed, and the player waits in
    // Ready on the same step with every answer kept.
    PlayerResult<> togglePlay();
    PlayerResult<> play();
    void pause();
    PlayerResult<> back();
    void switchVideos();
    void vote(Side side, std::optional<ClockTime> pressedAt = std::nullopt);
    void restartSequence();
    void restartTask();
    // True when no task is left running: nothing was loaded, or the expert
    // confirmed. Empties the queue on confirmation.
    bool quitTask();
    // Everything of the current task is dropped after an unexpected failure;
    // the next queued task is loaded, or the player goes to NoTask.
    void abandonTask();
    // Closing the main window is allowed (no task, or quitTask agreed).
    bool mayClose();
    // Continue on the break screen (once the break's minimum has passed).
    void continueBreak();
    // The session around the task's tests: training, grey, breaks.
    const SessionFlow& session() const { return session_; }

    // Shows the controls of the state again.
    void updateControls();
    // The video windows were exposed: the existing sources draw again.
    void repaint();

private:
    // Counts the modal questions open, so that operations reaching the player
    // from the nested event loop of one are ignored.
    class ModalGuard {
    public:
        explicit ModalGuard(TaskPlayer& player) : player_(player) { ++player_.modalDepth_; }
        ~ModalGuard() { --player_.modalDepth_; }
        ModalGuard(const ModalGuard&) = delete;
        ModalGuard& operator=(const ModalGuard&) = delete;

    private:
        TaskPlayer& player_;
    };

    bool busy() const { return modalDepth_ > 0; }
    // Busy, or a grey interval or a break stands in front of the window.
    bool blocked() const { return busy() || session_.holdsScreen(); }
    // Opens the step's sources and starts playing (Play from Ready, after
    // the grey interval when the session has one).
    PlayerResult<> openStep();
    // The training has played to its end: once more, or the tests.
    void finishTraining();
    bool confirm(int id);
    void loadNextQueued();
    void dropRunner();
    void updatePanels();
    // The progress bar after a tick or a seek of the sequence.
    void showProgress(int progress);
    // The progress bar while the sequence is decoded into memory ("Preparing…
    // 40 %"), and back to the plain bar after it (none).
    void showPreparation(std::optional<int> percent);
    // A timer of the clock has fired; a frame tick that arrives while a
    // modal question is open is ignored.
    void onTimer(TimerId id);
    // The sequence has ended: mark dialog, next step or saving.
    void finishSequence();
    // Asks until the result file's name is free or overwriting it was
    // confirmed (at least once when the name was found taken while saving);
    // says how the file may then be written.
    ResultWriteMode resolveNamesConflict(bool nameTaken = false);
    void saveResults(ResultWriteMode mode);
    // Every answer is given: the results are saved and the next task loaded.
    void finishTask();
    // Before the first step of a task plays: takes up an interrupted run of
    // the same task and expert when the expert wants to, else starts the
    // journal (when no journal was found, only if startAnyway: nothing is
    // written before the first Play). True when the run was taken up (it
    // then waits at the step it goes on at, or has been saved when every
    // answer was given).
    bool takeUpJournal(bool startAnyway = true);
    ResultFooter footer() const;

    // Given at construction; the references outlive the player.
    PlayerView& view_;
    PlayerQuestions& questions_;
    PlayerClock& clock_;
    MarkDialogs& markDialogs_;
    TaskQueue& queue_;
    std::unique_ptr<RandomSource> ownRandom_;
    RandomSource* random_ = nullptr;
    std::function<LocalTime()> localTime_;

    // User-interface thread only: every operation, timer and modal question
    // runs there.
    PlayerState state_ = PlayerState::NoTask;
    std::unique_ptr<MethodRunner> runner_;
    int step_ = 0;
    std::optional<PlayerError> startError_;
    std::string expertName_;
    std::optional<std::vector<int>> screeningAnswers_;
    int modalDepth_ = 0;
    ControlState controls_;
    PanelState panels_;
    PlaybackLog log_;
    RunJournal journal_;
    // Declared after log_, which it writes into.
    SequencePlayback playback_;
    SessionFlow session_;
};

}  // namespace quovis
