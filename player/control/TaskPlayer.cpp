/*
 * Drives a task from loading to saved results. The constructor wires playback and session hooks
 * back into this player, installs the clock handler and loads the first queued task. Play opens a
 * step, possibly after a grey interval; at a sequence's end, playback calls finishSequence, which
 * moves to the next step, leaves the training for the scored runner, or saves the results and
 * loads the next queued task. Each state change goes through updateControls and updatePanels, and
 * updateControls also reports the playing state to the session. Dialogs open under ModalGuard, and
 * onTimer holds back some timers while busy().
 */
#include "player/control/TaskPlayer.h"

#include <utility>

#include "common/Paths.h"
#include "common/TaskFile.h"
#include "player/control/ControlTable.h"
#include "player/methods/Journal.h"
#include "player/methods/StringTable.h"
#include "player/methods/TableText.h"

namespace quovis {

TaskPlayer::TaskPlayer(TaskPlayerParts parts)
    : view_(parts.view),
      questions_(parts.questions),
      clock_(parts.clock),
      markDialogs_(parts.markDialogs),
      queue_(parts.queue),
      random_(parts.random),
      localTime_(std::move(parts.localTime)),
      playback_(SequencePlaybackParts{
          view_, clock_, log_, std::move(parts.makeSource),
          [this](int progress) { showProgress(progress); }, [this] { finishSequence(); },
          std::move(parts.preDecode),
          [this](std::optional<int> percent) { showPreparation(percent); },
          [this](int id, const std::string& text) {
              // Playback's messages are shown under the same modal guard as the player's own.
              ModalGuard guard(*this);
              questions_.showMessage(id, text);
          },
          [this] {
              // This playback hook puts the player back to Ready and redraws controls and panels.
              state_ = PlayerState::Ready;
              updateControls();
              updatePanels();
          }}),
      session_(view_, clock_,
               SessionFlow::Hooks{[this] {
                                      // When the grey interval ends, the step opens; a failure to
                                      // open is shown as a message, since the hook has no caller
                                      // to return it to.
                                      if (PlayerResult<> opened = openStep(); !opened)
                                          showError(opened.error());
                                  },
                                  [this] {
                                      // When the break ends, the player only redraws; the next
                                      // Play opens the step.
                                      updateControls();
                                      updatePanels();
                                  }}) {
    // Without a given source, the player seeds its own from the clock and keeps it in ownRandom_
    // for as long as random_ points at it.
    if (!random_) {
        ownRandom_ = std::make_unique<SeededRandom>(clockSeed());
        random_ = ownRandom_.get();
    }
    if (!localTime_) localTime_ = localTimeNow;
    clock_.setHandler([this](TimerId id) { onTimer(id); });
    // A failed first load is kept for takeStartError rather than shown, since the player is still
    // being constructed.
    if (auto path = queue_.takeFront()) {
        if (PlayerResult<> loaded = loadTask(*path); !loaded) startError_ = loaded.error();
    }
    updateControls();
    updatePanels();
}

TaskPlayer::~TaskPlayer() {
    // Every timer id is cancelled and the handler removed, so no timer calls into the destroyed
    // player.
    for (int id = 0; id < kTimerCount; ++id) clock_.cancel(static_cast<TimerId>(id));
    clock_.setHandler({});
}

// ---- Messages ---------------------------------------------------------------

std::optional<PlayerError> TaskPlayer::takeStartError() {
    // The error is handed out once; a later call gets nothing.
    return std::exchange(startError_, std::nullopt);
}

void TaskPlayer::showError(const PlayerError& error) {
    ModalGuard guard(*this);
    questions_.showMessage(error.id, errorMessage(error));
}

bool TaskPlayer::confirm(int id) {
    ModalGuard guard(*this);
    const char* text = playerString(id);
    // A message id with no text in the table falls back to the unrecognised-error text.
    return questions_.confirm(id, text ? text : tableText(IdUnrecognizedError));
}

// ---- The expert -------------------------------------------------------------

namespace {

// The message a typed name is refused with, or -1.
int nameError(const std::string& name) {
    // Checks run in order, so an empty name is reported as empty, not as invalid.
    if (name.empty()) return IdNameEmpty;
    if (name.size() > kMaxExpertNameLength) return IdNameTooLong;
    if (!isValidExpertName(name)) return IdWrongExpertName;
    return -1;
}

}  // namespace

PlayerResult<NameEntry> TaskPlayer::enterName() {
    std::optional<std::string> typed;
    {
        ModalGuard guard(*this);
        typed = questions_.askExpertName(expertName_);
    }
    // Cancelling the dialog keeps the old name.
    if (!typed) return NameEntry::Exit;
    const int error = nameError(*typed);
    // A refused name also leaves expertName_ unchanged.
    if (error != -1) return playerFailure(error);
    expertName_ = *typed;
    updateControls();
    return NameEntry::Accepted;
}

void TaskPlayer::setScreeningAnswers(std::optional<std::vector<int>> answers) {
    screeningAnswers_ = std::move(answers);
}

// ---- Tasks ------------------------------------------------------------------

PlayerResult<> TaskPlayer::loadTask(const std::string& path) {
    // The current sequence and runner go first, so a failed load leaves no old task behind.
    playback_.close(SequenceEnd::Restarted);
    dropRunner();
    // The draws are kept so that the journal can draw the same plan again.
    RecordingRandom draws(*random_);
    // The scored runner draws through the recorder, so the journal can replay exactly those draws.
    auto created = createMethodRunner(path, markDialogs_, draws);
    if (!created) {
        state_ = PlayerState::NoTask;
        return playerFailure(IdTaskUnreadable, path, created.error());
    }
    runner_ = std::move(*created);
    // A task name that cannot name a folder leaves no results folder: saving
    // then fails and the expert chooses a folder.
    runner_->setTaskPath(path);
    journal_.taskLoaded(path, draws.draws());
    // The session loads after the draws are recorded and uses the plain random source, so training
    // draws are not in the journal.
    if (Result<void> session = session_.load(path, markDialogs_, *random_); !session) {
        dropRunner();
        state_ = PlayerState::NoTask;
        return playerFailure(IdTaskUnreadable, path, session.error());
    }
    // With training, runner_ becomes the training runner and the scored one is parked in the
    // session.
    runner_ = session_.beginTraining(std::move(runner_));
    log_.setTraining(session_.inTraining());
    step_ = runner_->firstStep();
    state_ = PlayerState::Ready;
    updateControls();
    updatePanels();
    return {};
}

void TaskPlayer::loadNextQueued() {
    auto path = queue_.takeFront();
    if (!path) {
        state_ = PlayerState::NoTask;
        return;
    }
    // A task that cannot be read leaves the player without a task.
    if (loadTask(*path)) offerResume();
}

void TaskPlayer::openTaskDialog() {
    // A task is opened only when none is loaded and nothing blocks.
    if (blocked() || state_ != PlayerState::NoTask) return;
    std::optional<std::string> path;
    {
        ModalGuard guard(*this);
        path = questions_.chooseTaskFile();
    }
    if (!path) return;
    // The suffix is checked before any reading.
    if (!hasTaskSuffix(*path)) {
        showError(PlayerError{IdNotTskFile});
    } else if (PlayerResult<> loaded = loadTask(*path); !loaded) {
        PlayerError error = loaded.error();
        // The error keeps its details but takes the message id for a task chosen in the dialog.
        error.id = IdTaskUnreadableOpened;
        showError(error);
    } else {
        offerResume();
    }
    updateControls();
    updatePanels();
}

void TaskPlayer::dropRunner() {
    // The session goes first, which also returns any parked scored runner's ownership to nothing.
    session_.reset();
    runner_.reset();
    journal_.close();
    log_.clear();
}

// ---- Playback control -------------------------------------------------------

PlayerResult<> TaskPlayer::togglePlay() {
    // Nothing to play or pause until the sequence is ready in memory.
    if (blocked() || !runner_ || playback_.preparing()) return {};
    // States other than Ready, Paused and Playing ignore the toggle.
    switch (state_) {
        case PlayerState::Ready:
        case PlayerState::Paused:
            return play();
        case PlayerState::Playing:
            pause();
            return {};
        default:
            return {};
    }
}

PlayerResult<> TaskPlayer::play() {
    if (blocked() || !runner_ || playback_.preparing()) return {};
    // A paused sequence resumes directly, with no grey interval or journal check.
    if (state_ == PlayerState::Paused) {
        playback_.start();
        state_ = PlayerState::Playing;
    } else if (state_ == PlayerState::Ready) {
        // When no journal has begun and takeUpJournal returns true, Play stops after a redraw
        // without opening the step.
        if (!journal_.begun() && takeUpJournal()) {
            updateControls();
            updatePanels();
            return {};
        }
        // With a grey interval, the step opens later through the greyEnded hook.
        if (session_.startGrey(*runner_, step_)) return {};
        return openStep();
    }
    updateControls();
    updatePanels();
    return {};
}

PlayerResult<> TaskPlayer::openStep() {
    // Only a Ready player opens a step, so a greyEnded arriving after a restart or quit does
    // nothing.
    if (!runner_ || state_ != PlayerState::Ready) return {};
    view_.setWaitCursor(true);
    PlayerResult<> opened = playback_.open(*runner_, step_);
    // On failure the state stays Ready, so Play can try the same step again.
    if (!opened) {
        view_.setWaitCursor(false);
        updateControls();
        updatePanels();
        return opened;
    }
    state_ = PlayerState::Playing;
    view_.setWaitCursor(false);
    updateControls();
    updatePanels();
    return {};
}

void TaskPlayer::pause() {
    if (blocked() || playback_.preparing()) return;
    // Pause happens only while playing and when the runner allows it; otherwise only the controls
    // are refreshed.
    if (state_ == PlayerState::Playing && runner_ && runner_->pauseAllowed()) {
        playback_.pause();
        state_ = PlayerState::Paused;
    }
    updateControls();
}

PlayerResult<> TaskPlayer::back() {
    if (blocked() || playback_.preparing()) return {};
    const bool running = state_ == PlayerState::Playing || state_ == PlayerState::Paused;
    // Going back needs a running, open sequence and a runner that allows rewinding.
    if (!running || !runner_ || !runner_->rewindAllowed() || !playback_.isOpen()) {
        updateControls();
        return {};
    }
    view_.setWaitCursor(true);
    const bool wasPlaying = state_ == PlayerState::Playing;
    // Playback is paused around the seek and restarted only if it was playing before.
    if (wasPlaying) playback_.pause();
    PlayerResult<> sought = playback_.seekBack();
    if (!sought) {
        // Like a failed Play: the step can be played again from its start;
        // every answer stays.
        state_ = PlayerState::Ready;
        view_.setWaitCursor(false);
        updateControls();
        updatePanels();
        return sought;
    }
    if (wasPlaying) playback_.start();
    view_.setWaitCursor(false);
    updateControls();
    return {};
}

void TaskPlayer::switchVideos() {
    // Playback pauses around the switch, so both windows change at the same point.
    if (blocked() || !runner_ || !runner_->switchingEnabled() || playback_.preparing()) return;
    const bool wasPlaying = state_ == PlayerState::Playing;
    if (wasPlaying) playback_.pause();
    playback_.switchVideos();
    if (wasPlaying) playback_.start();
    updatePanels();
}

void TaskPlayer::vote(Side side, std::optional<ClockTime> pressedAt) {
    if (blocked() || !runner_) return;
    if (state_ != PlayerState::Playing && state_ != PlayerState::Paused) return;
    if (!runner_->votingEnabled()) return;
    // The vote is recorded against the current step only when playback accepts it and returns its
    // frame and video.
    if (const std::optional<LoggedVote> voted = playback_.vote(side, pressedAt))
        runner_->recordVote(step_, voted->frame, voted->video);
}

void TaskPlayer::restartSequence() {
    if (blocked() || !runner_) return;
    if (state_ != PlayerState::Playing && state_ != PlayerState::Paused) return;
    // The button is off without RewindAllowed; its shortcut obeys the same rule.
    if (!runner_->rewindAllowed()) return;
    const bool wasPlaying = state_ == PlayerState::Playing;
    if (wasPlaying) playback_.pause();
    // The confirmation is asked only when the runner requires it; declining resumes a sequence
    // that was playing.
    if (!runner_->confirmRestartSequence() || confirm(IdConfirmRestartSequence)) {
        playback_.close(SequenceEnd::Restarted);
        state_ = PlayerState::Ready;
        // The step stays the same; the runner clears its answers for it and the player returns to
        // Ready.
        runner_->restartStep(step_);
        playback_.hideWindows();
        updatePanels();
        updateControls();
    } else if (wasPlaying) {
        playback_.start();
    }
}

void TaskPlayer::restartTask() {
    if (blocked() || !runner_) return;
    if (state_ != PlayerState::Ready && state_ != PlayerState::Playing &&
        state_ != PlayerState::Paused)
        return;
    const bool wasPlaying = state_ == PlayerState::Playing;
    if (wasPlaying) playback_.pause();
    if (confirm(IdConfirmRestartTask)) {
        playback_.close(SequenceEnd::Restarted);
        state_ = PlayerState::Ready;
        step_ = 0;
        runner_->restartAll();
        // Only the scored runner's restart is written to the journal.
        if (!session_.inTraining()) journal_.restart(*runner_);
        playback_.hideWindows();
        updatePanels();
        updateControls();
    } else if (wasPlaying) {
        playback_.start();
    }
}

bool TaskPlayer::quitTask() {
    // Busy or taskless: refused here, and mayClose treats a missing runner on its own.
    if (busy() || !runner_) return false;
    if (state_ == PlayerState::NoTask || state_ == PlayerState::GivingResults) return true;
    const bool wasPlaying = state_ == PlayerState::Playing;
    if (wasPlaying) playback_.pause();
    if (confirm(IdConfirmQuitTask)) {
        playback_.close(SequenceEnd::Restarted);
        // Quitting also empties the queue, so no further task loads.
        queue_.clear();
        state_ = PlayerState::NoTask;
        step_ = 0;
        dropRunner();
        playback_.hideWindows();
        updatePanels();
        updateControls();
        return true;
    }
    // Declining resumes a sequence that was playing.
    if (wasPlaying) playback_.start();
    return false;
}

void TaskPlayer::continueBreak() {
    if (busy()) return;
    session_.continueBreak();
}

bool TaskPlayer::mayClose() {
    if (busy()) return false;
    // With no runner the window may close; otherwise it closes only if quitting is confirmed.
    return !runner_ || quitTask();
}

void TaskPlayer::abandonTask() {
    // Abandoning asks nothing: the sequence closes as failed and the next queued task, if any,
    // loads.
    playback_.pause();
    playback_.close(SequenceEnd::Failed);
    dropRunner();
    step_ = 0;
    state_ = PlayerState::NoTask;
    if (!queue_.empty()) loadNextQueued();
    updateControls();
    updatePanels();
}

void TaskPlayer::finishSequence() {
    if (!runner_) return;
    // The GivingResults state holds while the runner finishes the step and may ask its questions.
    state_ = PlayerState::GivingResults;
    updateControls();
    updatePanels();
    int next = -1;
    {
        ModalGuard guard(*this);
        // finishStep returns the next step, or -1 when the runner's plan is done.
        next = runner_->finishStep(step_);
    }
    // The journal keeps the scored answers only: training is never counted.
    if (!session_.inTraining()) journal_.stepFinished(*runner_, step_, next);
    if (next != -1) {
        step_ = next;
        playback_.hideWindows();
        state_ = PlayerState::Ready;
    } else if (session_.inTraining()) {
        finishTraining();
    } else {
        finishTask();
    }
    updateControls();
    updatePanels();
    // A break comes only between two steps of the same task.
    if (state_ == PlayerState::Ready && runner_) session_.startBreakIfDue();
}

void TaskPlayer::finishTraining() {
    playback_.hideWindows();
    state_ = PlayerState::Ready;
    bool again = false;
    // The repeat is asked only the first time the training ends.
    if (session_.offerRepeat()) {
        updateControls();
        updatePanels();
        again = confirm(IdRepeatTraining);
    }
    if (again) {
        // Repeating keeps the training runner and clears its answers.
        runner_->restartAll();
    } else {
        runner_ = session_.endTraining(std::move(runner_));
        log_.setTraining(false);
    }
    // Whichever runner now plays starts from its own first step.
    step_ = runner_->firstStep();
}

void TaskPlayer::finishTask() {
    // A name conflict is settled before the results are written.
    saveResults(resolveNamesConflict());
    dropRunner();
    step_ = 0;
    if (!queue_.empty()) {
        loadNextQueued();
    } else {
        state_ = PlayerState::NoTask;
    }
}

// ---- Results ----------------------------------------------------------------

ResultWriteMode TaskPlayer::resolveNamesConflict(bool nameTaken) {
    ModalGuard guard(*this);
    runner_->setExpertName(expertName_);
    // A taken name forces one pass even if the file check passes; std::exchange clears the flag,
    // so later passes depend only on the file existing.
    while (std::exchange(nameTaken, false) || runner_->plan().resultFileExists()) {
        // Overwrite ends the loop at once with Replace.
        if (questions_.askNamesConflict() == NamesConflictChoice::Overwrite)
            return ResultWriteMode::Replace;
        // One opening of the name dialog; a refused name or Exit keeps the old
        // name, and the question comes back while its file exists.
        if (auto typed = questions_.askExpertName(expertName_)) {
            if (nameError(*typed) == -1) expertName_ = *typed;
        }
        runner_->setExpertName(expertName_);
    }
    // The name was free when asked; another booth saving into the same
    // folder may take it before the file is written, which is never replaced.
    return ResultWriteMode::CreateNew;
}

ResultFooter TaskPlayer::footer() const {
    ResultFooter f;
    const Size screen = view_.screenSize();
    f.screenWidth = screen.width;
    f.screenHeight = screen.height;
    // localTime_ is always set, because the constructor fills it with localTimeNow when none is
    // given.
    f.time = localTime_();
    f.screeningAnswers = screeningAnswers_;
    return f;
}

void TaskPlayer::saveResults(ResultWriteMode mode) {
    ModalGuard guard(*this);
    // The loop ends only when saving succeeds or the expert confirms the discard.
    for (;;) {
        const Result<void> saved = runner_->saveResults(footer(), mode);
        const std::string path = runner_->resultFilePath();
        // A name taken between the check and the write asks the conflict question again, then
        // retries.
        if (!saved && runner_->resultNameTaken()) {
            // The name was taken since it was checked: the question again.
            mode = resolveNamesConflict(true);
            continue;
        }
        if (saved) {
            journal_.remove();
            // The log is for the organiser; the expert is not bothered when
            // it cannot be written.
            log_.writeInto(folderPart(path), expertName_);
            questions_.showMessage(IdResultsSaved, tableFormat(IdResultsSaved, path.c_str()));
            return;
        }
        const std::string text = tableFormat(IdResultsSaveFailed, path.c_str()) +
                                 tableFormat(IdSaveFailedCause, saved.error().c_str());
        // Retry loops with the same mode and folder.
        switch (questions_.askSaveFailed(text)) {
            case SaveFailedChoice::Retry:
                break;
            case SaveFailedChoice::SaveElsewhere:
                // Cancelling the folder dialog keeps the old folder for the next attempt.
                if (auto folder = questions_.chooseFolder(folderPart(path))) {
                    runner_->setResultsFolder(*folder);
                    // The chosen folder may hold a result of the same name:
                    // it is never replaced without asking.
                    mode = resolveNamesConflict();
                }
                break;
            case SaveFailedChoice::Discard:
                // Declining the discard goes back to saving again.
                if (questions_.confirm(IdConfirmDiscardResults,
                                       tableText(IdConfirmDiscardResults))) {
                    journal_.remove();
                    return;
                }
                break;
        }
    }
}

// ---- What the view shows ----------------------------------------------------

void TaskPlayer::updateControls() {
    // The row is computed from the state and the runner's current step facts; a missing runner is
    // passed as null.
    ControlState row = controlsFor(state_, controlFactsOf(runner_.get(), step_, expertName_));
    // During training the status text is wrapped so the expert sees that the answers are not
    // counted.
    if (session_.inTraining() && row.status)
        row.status = tableFormat(IdTrainingStatus, row.status->c_str());
    // Every control update tells the session whether playback runs, which keeps its playing time
    // accurate.
    session_.playingShown(state_ == PlayerState::Playing);
    // controls_ keeps the merged state, while the view receives only this row.
    controls_ = mergeControls(controls_, row);
    view_.setControls(row);
}

void TaskPlayer::updatePanels() {
    panels_ = panelsFor(state_, runner_.get(), step_, playback_.shown(0), playback_.shown(1));
    view_.setPanels(panels_);
}

void TaskPlayer::showProgress(int progress) {
    ControlState row;
    row.state = state_;
    row.progress = progress;
    controls_ = mergeControls(controls_, row);
    view_.setControls(row);
}

void TaskPlayer::showPreparation(std::optional<int> percent) {
    ControlState row;
    row.state = state_;
    // Without a percentage the bar and text are cleared.
    row.progress = percent ? progressOf(*percent, 100) : 0;
    row.progressText = percent ? tableFormat(IdPreparingProgress, *percent) : std::string();
    controls_ = mergeControls(controls_, row);
    view_.setControls(row);
}

void TaskPlayer::repaint() {
    // Only an open sequence, playing or paused, has anything to repaint.
    if (state_ != PlayerState::Playing && state_ != PlayerState::Paused) return;
    playback_.repaint();
}

void TaskPlayer::onTimer(TimerId id) {
    // The sequence after a grey interval opens once no modal question is
    // open.
    if (id == TimerId::GreyInterval && busy()) {
        // The grey timer is retried every 100 ms until the question closes, so the sequence does
        // not open behind a dialog.
        clock_.callAt(id, clock_.now() + std::chrono::milliseconds(100));
        return;
    }
    // Session timers are handled first; the rest go to playback.
    if (session_.onTimer(id)) return;
    const bool frameTick = id == TimerId::CommonFrame || id == TimerId::FirstFrame ||
                           id == TimerId::SecondFrame;
    // Frame ticks are dropped, not postponed, while a dialog is open.
    if (frameTick && busy()) return;
    // The sequence begins once no modal question is open.
    if (id == TimerId::Preparation && busy()) {
        // Preparation is checked again later rather than starting under a dialog.
        playback_.postponePreparationCheck();
        return;
    }
    playback_.onTimer(id);
}

}  // namespace quovis
