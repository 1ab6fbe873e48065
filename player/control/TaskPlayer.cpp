#include "player/control/TaskPlayer.h"

#include <algorithm>
#include <cstdio>

#include "common/Paths.h"
#include "player/control/ControlTable.h"
#include "player/control/StepLayout.h"
#include "player/methods/StringTable.h"
#include "player/methods/TableText.h"

namespace quovis {

namespace {

constexpr ClockTime kFlashPeriod = std::chrono::milliseconds(40);
TimerId flashTimer(Side side) {
    return side == Side::Left ? TimerId::LeftFlash : TimerId::RightFlash;
}

int sideIndex(Side side) {
    return static_cast<int>(side);
}

// The file exists and may be read: a probe before the decoder is asked.
bool fileOpensForReading(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

struct VideoErrors {
    int missing;
    int cannotOpen;
    int cannotStart;
};
constexpr VideoErrors kPairErrors[2] = {
    {IdFirstVideoMissing, IdOpenFirstVideoFailed, IdPlayFirstVideoFailed},
    {IdSecondVideoMissing, IdOpenSecondVideoFailed, IdPlaySecondVideoFailed},
};
constexpr VideoErrors kSingleErrors = {IdSingleVideoMissing, IdOpenSingleVideoFailed,
                                       IdPlaySingleVideoFailed};

// Which video a file-naming message concerns: 0 or 1 of a pair, 2 the single
// video, -1 none.
int videoOfMessage(int code) {
    switch (code) {
        case IdOpenFirstVideoFailed:
        case IdPlayFirstVideoFailed:
        case IdFirstVideoMissing:
            return 0;
        case IdOpenSecondVideoFailed:
        case IdPlaySecondVideoFailed:
        case IdSecondVideoMissing:
            return 1;
        case IdOpenSingleVideoFailed:
        case IdPlaySingleVideoFailed:
        case IdSingleVideoMissing:
            return 2;
        default:
            return -1;
    }
}

// Moves a source past a frame it cannot decode; its last picture stays on
// screen. A source whose reader cannot be restarted there still counts the
// frame, so a pair keeps the same frame number.
void stepPastUndecodable(VideoSource& source) {
    const int32_t next = source.position() + 1 - source.firstFrame();
    source.stop();
    source.start(next);
}

bool atEnd(const VideoSource& source) {
    return source.position() >= source.endFrame();
}

}  // namespace

bool isTaskFilePath(std::string_view path) {
    return path.size() >= 4 && path.substr(path.size() - 4) == ".tsk";
}

// Counts the modal questions open, so that operations reaching the player
// from the nested event loop of one are ignored.
class TaskPlayer::ModalGuard {
public:
    explicit ModalGuard(TaskPlayer& player) : player_(player) { ++player_.modalDepth_; }
    ~ModalGuard() { --player_.modalDepth_; }
    ModalGuard(const ModalGuard&) = delete;
    ModalGuard& operator=(const ModalGuard&) = delete;

private:
    TaskPlayer& player_;
};

TaskPlayer::TaskPlayer(TaskPlayerParts parts)
    : view_(parts.view),
      questions_(parts.questions),
      clock_(parts.clock),
      markDialogs_(parts.markDialogs),
      queue_(parts.queue),
      makeSource_(std::move(parts.makeSource)),
      random_(parts.random),
      localTime_(std::move(parts.localTime)) {
    if (!random_) {
        ownRandom_ = std::make_unique<SeededRandom>(clockSeed());
        random_ = ownRandom_.get();
    }
    if (!makeSource_) makeSource_ = createVideoSource;
    if (!localTime_) localTime_ = localTimeNow;
    clock_.setHandler([this](TimerId id) { onTimer(id); });
    if (auto path = queue_.takeFront()) {
        if (!loadTask(*path)) errorCode_ = IdTaskUnreadable;
    }
    updateControls();
    updatePanels();
}

TaskPlayer::~TaskPlayer() {
    for (int id = 0; id < kTimerCount; ++id) clock_.cancel(static_cast<TimerId>(id));
    clock_.setHandler({});
    for (auto& source : sources_) {
        if (!source) continue;
        source->stop();
        source->close();
    }
}

const VideoSource* TaskPlayer::source(int video) const {
    return video == 0 || video == 1 ? sources_[video].get() : nullptr;
}

// ---- Messages ---------------------------------------------------------------

std::string TaskPlayer::errorText(int code) const {
    const char* text = playerString(code == -1 ? IdNoError : code);
    std::string message = text ? text : tableText(IdUnrecognizedError);
    // The table's text says only that some task could not be read.
    if ((code == IdTaskUnreadable || code == IdTaskUnreadableOpened) && !unreadTask_.empty())
        return message + "\n" + unreadTask_;
    const int video = videoOfMessage(code);
    if (video < 0) return message;
    std::optional<std::string> path;
    if (runner_) {
        path = video == 2 ? runner_->stepVideoPath(step_) : runner_->pairVideoPath(step_, video);
    }
    if (!path && !errorPath_.empty()) path = errorPath_;
    return message + tableText(IdErrorWhileReadingFile) + path.value_or("");
}

void TaskPlayer::showError() {
    ModalGuard guard(*this);
    questions_.showMessage(errorCode_, errorText(errorCode_));
}

bool TaskPlayer::confirm(int id) {
    ModalGuard guard(*this);
    const char* text = playerString(id);
    return questions_.confirm(id, text ? text : tableText(IdUnrecognizedError));
}

// ---- The expert -------------------------------------------------------------

namespace {

// The message a typed name is refused with, or -1.
int nameError(const std::string& name) {
    if (name.empty()) return IdNameEmpty;
    if (name.size() > kMaxExpertNameLength) return IdNameTooLong;
    if (!isValidExpertName(name)) return IdWrongExpertName;
    return -1;
}

}  // namespace

NameEntry TaskPlayer::enterName() {
    std::optional<std::string> typed;
    {
        ModalGuard guard(*this);
        typed = questions_.askExpertName(expertName_);
    }
    if (!typed) return NameEntry::Exit;
    const int error = nameError(*typed);
    if (error != -1) {
        errorCode_ = error;
        return NameEntry::Refused;
    }
    expertName_ = *typed;
    updateControls();
    return NameEntry::Accepted;
}

void TaskPlayer::setScreeningAnswers(std::optional<std::vector<int>> answers) {
    screeningAnswers_ = std::move(answers);
}

// ---- Tasks ------------------------------------------------------------------

bool TaskPlayer::loadTask(const std::string& path) {
    closeSources(SequenceEnd::Restarted);
    dropRunner();
    auto created = createMethodRunner(path, markDialogs_, *random_);
    if (!created) {
        unreadTask_ = path + ": " + created.error();
        state_ = PlayerState::NoTask;
        return false;
    }
    unreadTask_.clear();
    runner_ = std::move(*created);
    shown_[0] = shown_[1] = false;
    // A task name that cannot name a folder leaves no results folder: saving
    // then fails and the expert chooses a folder.
    runner_->setTaskPath(path);
    step_ = runner_->firstStep();
    state_ = PlayerState::Ready;
    updateControls();
    updatePanels();
    return true;
}

bool TaskPlayer::loadNextQueued() {
    auto path = queue_.takeFront();
    if (!path) {
        state_ = PlayerState::NoTask;
        return false;
    }
    return loadTask(*path);
}

void TaskPlayer::openTaskDialog() {
    if (busy() || state_ != PlayerState::NoTask) return;
    std::optional<std::string> path;
    {
        ModalGuard guard(*this);
        path = questions_.chooseTaskFile();
    }
    if (!path) return;
    if (!isTaskFilePath(*path)) {
        errorCode_ = IdNotTskFile;
        showError();
    } else if (!loadTask(*path)) {
        errorCode_ = IdTaskUnreadableOpened;
        showError();
    }
    updateControls();
    updatePanels();
}

void TaskPlayer::dropRunner() {
    runner_.reset();
    log_.clear();
    swapped_ = false;
}

// ---- Playback control -------------------------------------------------------

bool TaskPlayer::togglePlay() {
    if (busy()) return true;
    if (!runner_) return state_ == PlayerState::NoTask;
    switch (state_) {
        case PlayerState::Ready:
        case PlayerState::Paused:
            return play();
        case PlayerState::Playing:
            pause();
            return true;
        default:
            return true;
    }
}

bool TaskPlayer::play() {
    if (busy()) return true;
    if (!runner_) return state_ == PlayerState::NoTask;
    if (state_ == PlayerState::Paused) {
        startClocks();
        state_ = PlayerState::Playing;
    } else if (state_ == PlayerState::Ready) {
        view_.setWaitCursor(true);
        const bool made = makeSources();
        if (!made) {
            view_.setWaitCursor(false);
            updateControls();
            updatePanels();
            return false;
        }
        swapped_ = false;
        layoutVideos();
        shown_[0] = true;
        shown_[1] = runner_->visibleAtStart() == 2;
        showVideoWindows();
        std::vector<std::string> videos{sourcePaths_[0]};
        if (sources_[1]) videos.push_back(sourcePaths_[1]);
        log_.beginSequence(step_, std::move(videos));
        advanceAll();
        clocksNeedAnchor_ = true;
        startClocks();
        state_ = PlayerState::Playing;
        view_.setWaitCursor(false);
    }
    updateControls();
    updatePanels();
    return true;
}

bool TaskPlayer::makeSources() {
    errorPath_.clear();
    const int count = runner_->sourceCount() > 1 ? 2 : 1;
    for (int video = 0; video < count; ++video) {
        if (!makeSource(video)) {
            for (auto& source : sources_) {
                if (!source) continue;
                source->stop();
                source->close();
                source.reset();
            }
            return false;
        }
    }
    return true;
}

bool TaskPlayer::makeSource(int video) {
    const bool pair = runner_->sourceCount() > 1;
    const VideoErrors& errors = pair ? kPairErrors[video] : kSingleErrors;
    const std::optional<std::string> path =
        pair ? runner_->pairVideoPath(step_, video) : runner_->stepVideoPath(step_);
    if (!path) {
        errorCode_ = IdNoFilenameFromTask;
        return false;
    }
    errorPath_ = *path;
    if (!fileOpensForReading(*path)) {
        errorCode_ = errors.missing;
        return false;
    }
    std::unique_ptr<VideoSource> source = makeSource_(*path, view_.videoSink(video));
    if (!source) {
        errorCode_ = errors.cannotOpen;
        return false;
    }
    // Figures no clock or progress bar can work with are refused like a file
    // that cannot be opened.
    if (source->frameCount() <= 0 || source->rate() <= 0 || source->rateScale() <= 0) {
        source->close();
        errorCode_ = errors.cannotOpen;
        return false;
    }
    if (pair) {
        runner_->storePairDecoderInfo(step_, video, source->describe());
    } else {
        runner_->storeDecoderInfo(step_, source->describe());
    }
    sources_[video] = std::move(source);
    sourcePaths_[video] = *path;
    if (!sources_[video]->start(0)) {
        errorCode_ = errors.cannotStart;
        return false;
    }
    return true;
}

void TaskPlayer::pause() {
    if (busy()) return;
    if (state_ == PlayerState::Playing && runner_ && runner_->pauseAllowed()) {
        stopClocks();
        state_ = PlayerState::Paused;
    }
    updateControls();
}

bool TaskPlayer::back() {
    if (busy()) return true;
    const bool running = state_ == PlayerState::Playing || state_ == PlayerState::Paused;
    if (!running || !runner_ || !runner_->rewindAllowed() || !sources_[0]) {
        updateControls();
        return true;
    }
    view_.setWaitCursor(true);
    const bool wasPlaying = state_ == PlayerState::Playing;
    if (wasPlaying) stopClocks();

    auto target = [this](int video) {
        const int64_t back = static_cast<int64_t>(frameRate(video) * 3.0);
        return static_cast<int32_t>(std::max<int64_t>(0, framesShown(video) - back));
    };
    int failed = -1;
    if (!sources_[1]) {
        if (!sources_[0]->seekAndShow(target(0), true)) failed = 0;
    } else {
        // On the common clock both land on the first video's frame number.
        const int32_t first = target(0);
        const int32_t second = runner_->commonClock() ? first : target(1);
        if (!sources_[0]->seekAndShow(first, false)) failed = 0;
        if (failed < 0 && !sources_[1]->seekAndShow(second, false)) failed = 1;
        if (failed < 0) {
            sources_[0]->redraw();
            sources_[1]->redraw();
        }
    }
    if (failed >= 0) {
        // Like a failed Play: the sources close and the step can be played
        // again from its start; every answer stays.
        const bool pair = runner_->sourceCount() > 1;
        errorCode_ = pair ? kPairErrors[failed].cannotStart : kSingleErrors.cannotStart;
        errorPath_ = sourcePaths_[failed];
        closeSources(SequenceEnd::Failed);
        state_ = PlayerState::Ready;
        view_.setWaitCursor(false);
        updateControls();
        updatePanels();
        return false;
    }
    recomputeSwap();
    updateProgress();
    prepareAhead();
    log_.clockRestarted();
    clocksNeedAnchor_ = true;
    if (wasPlaying) startClocks();
    view_.setWaitCursor(false);
    updateControls();
    return true;
}

void TaskPlayer::switchVideos() {
    if (busy() || !runner_ || !runner_->switchingEnabled()) return;
    const bool wasPlaying = state_ == PlayerState::Playing;
    if (wasPlaying) stopClocks();
    shown_[0] = !shown_[0];
    shown_[1] = !shown_[1];
    showVideoWindows();
    if (wasPlaying) startClocks();
    updatePanels();
}

void TaskPlayer::vote(Side side) {
    if (busy() || !runner_) return;
    if (state_ != PlayerState::Playing && state_ != PlayerState::Paused) return;
    if (!runner_->votingEnabled()) return;
    if (side == Side::Right && !sources_[1]) return;
    // The key names a side of the screen; the vote goes to the video shown
    // there, numbered as the result file numbers it.
    int video = sideIndex(side);
    if (swapped_ && sources_[1]) video = 1 - video;
    if (!sources_[video]) return;
    const int frame = static_cast<int>(framesShown(video));
    runner_->recordVote(step_, frame, video);
    log_.vote(LoggedVote{side, video, frame});
    flashCountdown_[sideIndex(side)] = kFlashLevels;
    clock_.callAt(flashTimer(side), clock_.now() + kFlashPeriod);
}

void TaskPlayer::restartSequence() {
    if (busy() || !runner_) return;
    if (state_ != PlayerState::Playing && state_ != PlayerState::Paused) return;
    // The button is off without RewindAllowed; its shortcut obeys the same rule.
    if (!runner_->rewindAllowed()) return;
    const bool wasPlaying = state_ == PlayerState::Playing;
    if (wasPlaying) stopClocks();
    if (!runner_->confirmRestartSequence() || confirm(IdConfirmRestartSequence)) {
        closeSources(SequenceEnd::Restarted);
        state_ = PlayerState::Ready;
        runner_->restartStep(step_);
        shown_[0] = shown_[1] = false;
        showVideoWindows();
        updatePanels();
        updateControls();
    } else if (wasPlaying) {
        startClocks();
    }
}

void TaskPlayer::restartTask() {
    if (busy() || !runner_) return;
    if (state_ != PlayerState::Ready && state_ != PlayerState::Playing &&
        state_ != PlayerState::Paused)
        return;
    const bool wasPlaying = state_ == PlayerState::Playing;
    if (wasPlaying) stopClocks();
    if (confirm(IdConfirmRestartTask)) {
        closeSources(SequenceEnd::Restarted);
        state_ = PlayerState::Ready;
        step_ = 0;
        runner_->restartAll();
        shown_[0] = shown_[1] = false;
        showVideoWindows();
        updatePanels();
        updateControls();
    } else if (wasPlaying) {
        startClocks();
    }
}

bool TaskPlayer::quitTask() {
    if (busy() || !runner_) return false;
    if (state_ == PlayerState::NoTask || state_ == PlayerState::GivingResults) return true;
    const bool wasPlaying = state_ == PlayerState::Playing;
    if (wasPlaying) stopClocks();
    if (confirm(IdConfirmQuitTask)) {
        closeSources(SequenceEnd::Restarted);
        queue_.clear();
        state_ = PlayerState::NoTask;
        step_ = 0;
        dropRunner();
        shown_[0] = shown_[1] = false;
        showVideoWindows();
        updatePanels();
        updateControls();
        return true;
    }
    if (wasPlaying) startClocks();
    return false;
}

bool TaskPlayer::mayClose() {
    if (busy()) return false;
    return !runner_ || quitTask();
}

void TaskPlayer::abortTask() {
    stopClocks();
    closeSources(SequenceEnd::Failed);
    dropRunner();
    state_ = PlayerState::NoTask;
    updateControls();
    updatePanels();
}

void TaskPlayer::abandonTask() {
    stopClocks();
    closeSources(SequenceEnd::Failed);
    dropRunner();
    step_ = 0;
    state_ = PlayerState::NoTask;
    if (!queue_.empty()) loadNextQueued();
    updateControls();
    updatePanels();
}

void TaskPlayer::closeSources(SequenceEnd end) {
    if (!sources_[0] && !sources_[1]) return;
    if (end == SequenceEnd::Finished) {
        // A file cut short ends the sequence before its header's frames.
        for (int video = 0; video < 2; ++video) {
            const VideoSource* s = sources_[video].get();
            if (s && s->declaredFrameCount() > s->frameCount())
                log_.endedShort(ShortVideo{video, framesShown(video), s->declaredFrameCount()});
        }
    }
    log_.endSequence(end);
    for (auto& source : sources_)
        if (source) source->stop();
    shown_[0] = shown_[1] = false;
    showVideoWindows();
    for (int video = 0; video < 2; ++video) {
        if (!sources_[video]) continue;
        sources_[video]->close();
        sources_[video].reset();
        sourcePaths_[video].clear();
    }
    swapped_ = false;
}

void TaskPlayer::endOfSequence() {
    stopClocks();
    closeSources(SequenceEnd::Finished);
    finishSequence();
}

void TaskPlayer::finishSequence() {
    if (!runner_) return;
    state_ = PlayerState::GivingResults;
    updateControls();
    updatePanels();
    int next = -1;
    {
        ModalGuard guard(*this);
        next = runner_->finishStep(step_);
    }
    if (next != -1) {
        step_ = next;
        shown_[0] = shown_[1] = false;
        showVideoWindows();
        state_ = PlayerState::Ready;
    } else {
        resolveNamesConflict();
        saveResults();
        dropRunner();
        step_ = 0;
        if (!queue_.empty()) {
            loadNextQueued();
        } else {
            state_ = PlayerState::NoTask;
        }
    }
    updateControls();
    updatePanels();
}

// ---- Results ----------------------------------------------------------------

void TaskPlayer::resolveNamesConflict() {
    ModalGuard guard(*this);
    runner_->setExpertName(expertName_);
    while (runner_->plan().resultFileExists()) {
        if (questions_.askNamesConflict() == NamesConflictChoice::Overwrite) break;
        // One opening of the name dialog; a refused name or Exit keeps the old
        // name, and the question comes back while its file exists.
        if (auto typed = questions_.askExpertName(expertName_)) {
            const int error = nameError(*typed);
            if (error == -1) {
                expertName_ = *typed;
            } else {
                errorCode_ = error;
            }
        }
        runner_->setExpertName(expertName_);
    }
}

ResultFooter TaskPlayer::footer() const {
    ResultFooter f;
    const Size screen = view_.screenSize();
    f.screenWidth = screen.width;
    f.screenHeight = screen.height;
    f.time = localTime_();
    f.screeningAnswers = screeningAnswers_;
    return f;
}

void TaskPlayer::saveResults() {
    ModalGuard guard(*this);
    for (;;) {
        const Result<void> saved = runner_->saveResults(footer());
        const std::string path = runner_->resultFilePath();
        if (saved) {
            // The log is for the organiser; the expert is not bothered when
            // it cannot be written.
            log_.writeInto(folderPart(path), expertName_);
            questions_.showMessage(IdResultsSaved, tableFormat(IdResultsSaved, path.c_str()));
            return;
        }
        const std::string text = tableFormat(IdResultsSaveFailed, path.c_str()) +
                                 tableFormat(IdSaveFailedCause, saved.error().c_str());
        switch (questions_.askSaveFailed(text)) {
            case SaveFailedChoice::Retry:
                break;
            case SaveFailedChoice::SaveElsewhere:
                if (auto folder = questions_.chooseFolder(folderPart(path))) {
                    runner_->setResultsFolder(*folder);
                    // The chosen folder may hold a result of the same name:
                    // it is never replaced without asking.
                    resolveNamesConflict();
                }
                break;
            case SaveFailedChoice::Discard:
                if (questions_.confirm(IdConfirmDiscardResults, tableText(IdConfirmDiscardResults)))
                    return;
                break;
        }
    }
}

// ---- What the view shows ----------------------------------------------------

void TaskPlayer::updateControls() {
    const ControlState row =
        controlsFor(state_, controlFactsOf(runner_.get(), step_, expertName_));
    controls_ = mergeControls(controls_, row);
    view_.setControls(row);
}

void TaskPlayer::updatePanels() {
    panels_ = panelsFor(state_, runner_.get(), step_, shown_[0], shown_[1]);
    view_.setPanels(panels_);
}

void TaskPlayer::layoutVideos() {
    if (!runner_ || !sources_[0]) return;
    Size sizes[2];
    for (int video = 0; video < 2; ++video) {
        if (!sources_[video]) continue;
        sizes[video] = Size{sources_[video]->width(), sources_[video]->height()};
    }
    LayoutRequest request = stepLayoutRequest(*runner_, step_, view_.videoArea(),
                                              view_.captionHeight(), sizes[0], sizes[1]);
    request.sourceCount = sources_[1] ? 2 : 1;
    const VideoWindows placed =
        swapped_ ? layoutVideosSwapped(request) : quovis::layoutVideos(request);
    for (int video = 0; video < 2; ++video) {
        windows_.window[video] = placed.window[video];
        windows_.strip[video] = placed.strip[video];
        if (sources_[video]) {
            sources_[video]->setPlacement(placed.window[video].width(),
                                          placed.window[video].height());
        }
    }
}

void TaskPlayer::showVideoWindows() {
    for (int video = 0; video < 2; ++video) {
        // A window shows only over a source of this test.
        windows_.shown[video] = runner_ && shown_[video] && sources_[video] != nullptr;
    }
    view_.showVideoWindows(windows_);
}

// ---- Clocks -----------------------------------------------------------------

bool TaskPlayer::commonClockInUse() const {
    return runner_ && sources_[1] && runner_->commonClock();
}

void TaskPlayer::startClocks() {
    if (!runner_ || !sources_[0]) return;
    const ClockTime now = clock_.now();
    auto run = [&](int clockIndex, long double framesPerSecond, int video, TimerId id) {
        FrameClock& clock = frameClocks_[clockIndex];
        const int64_t shown = framesShown(video);
        if (clocksNeedAnchor_ || clock.framesPerSecond() != framesPerSecond) {
            clock = FrameClock(framesPerSecond);
            clock.startAt(now, std::max<int64_t>(0, shown - 1));
        } else {
            clock.resume(now);
        }
        clock_.callAt(id, clock.tickTimeOf(shown, now));
    };
    // Resuming: the time stopped is no interval between frames.
    if (!clocksNeedAnchor_) log_.clockRestarted();
    if (commonClockInUse()) {
        run(0, (exactRate(0) + exactRate(1)) * 0.5L, 0, TimerId::CommonFrame);
        commonClockRunning_ = true;
    } else {
        run(0, exactRate(0), 0, TimerId::FirstFrame);
        frameClockRunning_[0] = true;
        if (sources_[1]) {
            run(1, exactRate(1), 1, TimerId::SecondFrame);
            frameClockRunning_[1] = true;
        }
    }
    clocksNeedAnchor_ = false;
}

void TaskPlayer::stopClocks() {
    flashCountdown_[0] = flashCountdown_[1] = 0;
    const ClockTime now = clock_.now();
    if (commonClockRunning_) {
        clock_.cancel(TimerId::CommonFrame);
        frameClocks_[0].pause(now);
        commonClockRunning_ = false;
    }
    const TimerId ids[2] = {TimerId::FirstFrame, TimerId::SecondFrame};
    for (int video = 0; video < 2; ++video) {
        if (!frameClockRunning_[video]) continue;
        clock_.cancel(ids[video]);
        frameClocks_[video].pause(now);
        frameClockRunning_[video] = false;
    }
}

long double TaskPlayer::exactRate(int video) const {
    const VideoSource* s = source(video);
    if (!s || s->rateScale() == 0) return 0;
    return static_cast<long double>(s->rate()) / static_cast<long double>(s->rateScale());
}

double TaskPlayer::frameRate(int video) const {
    return static_cast<double>(exactRate(video));
}

int64_t TaskPlayer::framesShown(int video) const {
    const VideoSource* s = source(video);
    return s ? int64_t(s->position()) - int64_t(s->firstFrame()) : 0;
}

bool TaskPlayer::advanceAll() {
    const bool shown = advancePair(clock_.now());
    prepareAhead();
    return shown;
}

void TaskPlayer::prepareAhead() {
    // Once the frames are on screen: the next tick then only has to show
    // them, and a slow decode delays no paint that is due before it ends.
    for (auto& source : sources_)
        if (source) source->prepareNext();
}

bool TaskPlayer::advancePair(ClockTime due) {
    if (!runner_ || !sources_[0]) return false;
    VideoSource& first = *sources_[0];
    // Sides change from the moment the swap frame itself is on screen; only a
    // pair on one clock has swap frames.
    const bool swapFrame = commonClockInUse() && runner_->isSwapFrame(first.position());
    const bool firstShown = first.nextFrame(true);
    bool held = false;
    if (!firstShown && !atEnd(first) && commonClockInUse()) {
        stepPastUndecodable(first);
        held = true;
    }
    if (sources_[1] && (firstShown || held)) {
        VideoSource& second = *sources_[1];
        if (!second.nextFrame(true) && !atEnd(second)) {
            stepPastUndecodable(second);
            held = true;
        }
    }
    if (firstShown && !held) {
        log_.framePainted(due, clock_.now(), frameClocks_[0].period());
    } else if (held) {
        log_.frameHeld();
    }
    if (swapFrame && (firstShown || held)) {
        swapped_ = !swapped_;
        layoutVideos();
        showVideoWindows();
    }
    return firstShown;
}

void TaskPlayer::recomputeSwap() {
    bool swapped = false;
    if (commonClockInUse() && runner_->swapFramesEnabled()) {
        const VideoSource& first = *sources_[0];
        for (int32_t frame = first.firstFrame(); frame < first.position(); ++frame) {
            if (runner_->isSwapFrame(frame)) swapped = !swapped;
        }
    }
    if (swapped == swapped_) return;
    swapped_ = swapped;
    layoutVideos();
    showVideoWindows();
}

void TaskPlayer::updateProgress() {
    int best = -1;
    for (int video = 0; video < 2; ++video) {
        const VideoSource* s = source(video);
        if (!s || s->frameCount() <= 0) continue;
        best = std::max(best, progressOf(framesShown(video), s->frameCount()));
    }
    if (best < 0) return;
    ControlState row;
    row.state = state_;
    row.progress = best;
    controls_ = mergeControls(controls_, row);
    view_.setControls(row);
}

void TaskPlayer::repaint() {
    if (state_ != PlayerState::Playing && state_ != PlayerState::Paused) return;
    for (auto& source : sources_)
        if (source) source->redraw();
}

void TaskPlayer::onTimer(TimerId id) {
    switch (id) {
        case TimerId::CommonFrame:
            if (commonClockRunning_ && !busy()) commonTick();
            break;
        case TimerId::FirstFrame:
            if (frameClockRunning_[0] && !busy()) tickFrame(0);
            break;
        case TimerId::SecondFrame:
            if (frameClockRunning_[1] && !busy()) tickFrame(1);
            break;
        case TimerId::LeftFlash:
            tickFlash(Side::Left);
            break;
        case TimerId::RightFlash:
            tickFlash(Side::Right);
            break;
    }
}

void TaskPlayer::commonTick() {
    FrameClock& clock = frameClocks_[0];
    advancePair(clock.dueOf(framesShown(0)));
    updateProgress();
    if (atEnd(*sources_[0]) || (sources_[1] && atEnd(*sources_[1]))) {
        endOfSequence();
        return;
    }
    prepareAhead();
    clock_.callAt(TimerId::CommonFrame, clock.tickTimeOf(framesShown(0), clock_.now()));
}

void TaskPlayer::tickFrame(int video) {
    VideoSource* s = sources_[video].get();
    if (!s) {
        endOfSequence();
        return;
    }
    FrameClock& clock = frameClocks_[video];
    const ClockTime due = clock.dueOf(framesShown(video));
    const bool shown = s->nextFrame(true);
    const ClockTime now = clock_.now();
    if (video == 0) {
        if (shown) {
            log_.framePainted(due, now, clock.period());
        } else {
            log_.frameHeld();
        }
    }
    updateProgress();
    if (atEnd(*s)) {
        endOfSequence();
        return;
    }
    s->prepareNext();
    const TimerId id = video == 0 ? TimerId::FirstFrame : TimerId::SecondFrame;
    // A frame that cannot be decoded is tried again a period later; after a
    // slow decode ahead the next frame comes at once if it is due already.
    clock_.callAt(
        id, shown ? clock.tickTimeOf(framesShown(video), clock_.now()) : now + clock.period());
}

void TaskPlayer::tickFlash(Side side) {
    const int i = sideIndex(side);
    if (flashCountdown_[i] > 0) {
        view_.setFlash(side, flashCountdown_[i]);
        flashShown_[i] = true;
        --flashCountdown_[i];
        clock_.callAt(flashTimer(side), clock_.now() + kFlashPeriod);
    } else {
        if (flashShown_[i]) view_.setFlash(side, 0);
        flashShown_[i] = false;
    }
}

}  // namespace quovis
