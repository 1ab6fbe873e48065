/*
 * Plays one test sequence of one or two videos, from opening their sources to reporting the
 * sequence's end. open makes each live source through the factory, then startPreDecoding may
 * replace them with memory sources filled by a PreDecoder thread. In that case the Preparation
 * timer polls checkPreparation until beginPlaying (or beginPlayingLive) can run; otherwise
 * beginPlaying runs at once. Once playing, PlayerClock timers reach onTimer: commonTick paces a
 * pair on one shared FrameClock through advancePair, and tickFrame paces each video on its own
 * clock. Either path ends in endOfSequence when a source runs out. sources_, frameClocks_,
 * swapped_ and the presentation record are shared by every path, and each runs on the
 * user-interface thread.
 */
#include "player/control/SequencePlayback.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "player/control/StepLayout.h"
#include "player/methods/StringTable.h"
#include "player/methods/TableText.h"

namespace quovis {

namespace {

// One step of a vote flash: tickFlash shows levels kFlashLevels down to 1, one per period, and one
// more tick clears it, so a flash lasts kFlashLevels + 1 periods.
constexpr ClockTime kFlashPeriod = std::chrono::milliseconds(40);
// How far back the presentation record reaches: a key press handled late
// under load still finds the frame on screen when it was pressed.
constexpr ClockTime kPresentedHistory = std::chrono::seconds(1);
// How often the progress of decoding into memory is looked at.
constexpr ClockTime kPreparationPoll = std::chrono::milliseconds(100);

// Each side has its own timer, so a flash on one side never cancels the other's.
TimerId flashTimer(Side side) {
    return side == Side::Left ? TimerId::LeftFlash : TimerId::RightFlash;
}

// The result indexes two-element arrays (flashCountdown_, flashShown_, and the video number in
// vote), so Side's values must be 0 and 1.
int sideIndex(Side side) {
    return static_cast<int>(side);
}

// The file exists and may be read: a probe before the decoder is asked.
bool fileOpensForReading(const std::string& path) {
    // Opened and closed at once; on failure errno is left for makeSource to report through
    // strerror.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// Moves a source past a frame it cannot decode; its last picture stays on
// screen. A source whose reader cannot be restarted there still counts the
// frame, so a pair keeps the same frame number.
void stepPastUndecodable(VideoSource& source) {
    // position() is the next absolute frame to read, and start() counts from the first frame. With
    // firstFrame 10 and position 14, next is 5, so frame 14, the one that failed, is skipped.
    const int32_t next = source.position() + 1 - source.firstFrame();
    source.stop();
    source.start(next);
}

// Tells a source that has run out from one whose nextFrame failed on a frame it could not decode.
bool atEnd(const VideoSource& source) {
    return source.position() >= source.endFrame();
}

// The messages of a video that cannot be played, by what went wrong.
struct VideoErrors {
    // Message ids for the file not opening for reading, the factory refusing it, and decoding not
    // starting.
    int missing;
    int cannotOpen;
    int cannotStart;
};
// Indexed by the video's number within a pair.
constexpr VideoErrors kPairErrors[2] = {
    {IdFirstVideoMissing, IdOpenFirstVideoFailed, IdPlayFirstVideoFailed},
    {IdSecondVideoMissing, IdOpenSecondVideoFailed, IdPlaySecondVideoFailed},
};
constexpr VideoErrors kSingleErrors = {IdSingleVideoMissing, IdOpenSingleVideoFailed,
                                       IdPlaySingleVideoFailed};

}  // namespace

SequencePlayback::SequencePlayback(SequencePlaybackParts parts)
    : view_(parts.view),
      clock_(parts.clock),
      log_(parts.log),
      makeSource_(std::move(parts.makeSource)),
      progressed_(std::move(parts.progressed)),
      ended_(std::move(parts.ended)),
      preDecode_(std::move(parts.preDecode)),
      preparing_(std::move(parts.preparing)),
      notify_(std::move(parts.notify)),
      abandoned_(std::move(parts.abandoned)) {
    // An empty factory in the parts falls back to the default one, so callers may leave it unset.
    if (!makeSource_) makeSource_ = createVideoSource;
    if (!preDecode_.makeSource) preDecode_.makeSource = createMemoryVideoSource;
}

SequencePlayback::~SequencePlayback() {
    preDecoder_.reset();  // the thread decodes into the sources: it goes first
    for (auto& source : sources_) {
        if (!source) continue;
        source->stop();
        source->close();
    }
}

// Any number other than 0 or 1 gives null instead of indexing past the array; exactRate and
// framesShown then give 0.
const VideoSource* SequencePlayback::source(int video) const {
    return video == 0 || video == 1 ? sources_[video].get() : nullptr;
}

// ---- Opening and closing ----------------------------------------------------

PlayerResult<> SequencePlayback::open(MethodRunner& runner, int step) {
    // Set before makeSource, which reads the step's paths through the runner.
    runner_ = &runner;
    step_ = step;
    // A runner with more than one source always gets exactly two videos.
    const int count = runner.sourceCount() > 1 ? 2 : 1;
    for (int video = 0; video < count; ++video) {
        PlayerResult<> made = makeSource(video);
        // The first failure closes the sources opened so far and clears runner_, so isOpen is
        // false again.
        if (!made) {
            closeSources();
            runner_ = nullptr;
            return made;
        }
    }
    // Success either way: when decoding into memory began, playing waits for checkPreparation.
    if (!startPreDecoding()) beginPlaying();
    return {};
}

void SequencePlayback::closeSources() {
    // Unlike close, this writes nothing to the log and keeps runner_ and the paths;
    // beginPlayingLive depends on that to reopen the same step.
    for (auto& source : sources_) {
        if (!source) continue;
        source->stop();
        source->close();
        source.reset();
    }
}

void SequencePlayback::beginPlaying() {
    swapped_ = false;
    frameTaken_[0] = frameTaken_[1] = -1;
    // Laid out before the windows show, so they appear where the sources' placement was set.
    layoutVideos();
    shown_[0] = true;
    // The second window shows at the start only when the runner says 2; with one source
    // showVideoWindows hides it anyway.
    shown_[1] = runner_->visibleAtStart() == 2;
    showVideoWindows();
    std::vector<std::string> videos{sourcePaths_[0]};
    if (sources_[1]) videos.push_back(sourcePaths_[1]);
    log_.beginSequence(step_, std::move(videos));
    // Cleared so a vote cannot look up frames of an earlier sequence.
    presented_[0].clear();
    presented_[1].clear();
    if (fromMemory_) log_.playedFromMemory(memoryLocked());
    // The first frames go on screen, and the clocks are then anchored to them by start.
    advanceAll();
    clocksNeedAnchor_ = true;
    start();
}

// ---- Playing from memory ----------------------------------------------------

bool SequencePlayback::memoryLocked() const {
    // A live source fails the cast and does not count, so this is true when nothing plays from
    // memory.
    for (const auto& source : sources_) {
        const auto* memory = dynamic_cast<const PreDecodedSource*>(source.get());
        if (memory && !memory->lockedInMemory()) return false;
    }
    return true;
}

bool SequencePlayback::startPreDecoding() {
    fromMemory_ = false;
    // Without a speed probe every sequence plays live.
    if (!preDecode_.liveSpeed) return false;
    const int count = sources_[1] ? 2 : 1;
    VideoSource* live[2] = {sources_[0].get(), sources_[1].get()};
    // The speed is measured against the clock that will pace playback: the mean rate for a common
    // clock, else the faster video. Exact rates 25 and 30 on a common clock give 27.5. A single
    // video has exactRate(1) 0, so the max picks its own rate.
    const double rate = commonClockInUse()
                            ? double((exactRate(0) + exactRate(1)) * 0.5L)
                            : double(std::max(exactRate(0), exactRate(1)));
    const double speed = preDecode_.liveSpeed(std::span(live, std::size_t(count)), rate);
    // Fast enough live: the live sources stay as they are.
    if (speed >= kLiveSpeedMargin) return false;

    // Memory sources are all made before any live source is closed, so returning false at any
    // point still leaves the live sources ready to play.
    std::unique_ptr<PreDecodedSource> memory[2];
    int64_t needed = 0;
    double seconds = 0;
    for (int video = 0; video < count; ++video) {
        auto opened = preDecode_.makeSource(sourcePaths_[video], view_.videoSink(video));
        if (!opened) return false;  // it plays live, as it opened live
        memory[video] = std::move(*opened);
        needed += memory[video]->memoryBytes();
        // The longest video's duration, from the live source's frame count: 250 frames at 25 fps
        // give 10 seconds.
        seconds = std::max(seconds, double(sources_[video]->frameCount()) / double(exactRate(video)));
    }
    const MemoryBudget& budget = preDecode_.budget ? *preDecode_.budget : systemMemory_;
    const PlaybackPlan plan = planPlayback(speed, needed, seconds, budget.availableBytes());
    if (plan.source == PlaybackSource::LiveTooLarge) {
        // The lab learns why the sequence may play slowly, and goes on.
        if (notify_) notify_(IdPreDecodeTooLarge, tooLargeMessage(plan));
        return false;
    }
    // Any plan other than Memory or LiveTooLarge plays live without a message.
    if (plan.source != PlaybackSource::Memory) return false;

    // The memory sources replace the live ones in sources_; the decoder only holds raw pointers,
    // which is why preDecoder_ is always reset before the sources go.
    std::vector<PreDecodedSource*> decoding;
    for (int video = 0; video < count; ++video) {
        sources_[video]->stop();
        sources_[video]->close();
        decoding.push_back(memory[video].get());
        sources_[video] = std::move(memory[video]);
    }
    preDecoder_ = std::make_unique<PreDecoder>(std::move(decoding));
    fromMemory_ = true;
    // The progress starts at 0 and is next looked at a poll period later.
    if (preparing_) preparing_(0);
    clock_.callAt(TimerId::Preparation, clock_.now() + kPreparationPoll);
    return true;
}

void SequencePlayback::postponePreparationCheck() {
    // Nothing is scheduled once the decoder is gone, so a late call cannot restart polling.
    if (preDecoder_) clock_.callAt(TimerId::Preparation, clock_.now() + kPreparationPoll);
}

void SequencePlayback::checkPreparation() {
    if (!preDecoder_) return;
    if (!preDecoder_->finished()) {
        if (preparing_) preparing_(preDecoder_->percent());
        postponePreparationCheck();
        return;
    }
    // finish reports whether every source was decoded; the decoder is then dropped before any
    // source is started.
    const bool ready = preDecoder_->finish();
    preDecoder_.reset();
    // The owner sees 100 and then no value, the end of the preparation.
    if (preparing_) {
        preparing_(100);
        preparing_(std::nullopt);
    }
    // Each memory source must start at frame 0; the first that cannot sends the sequence to live
    // playback.
    for (int video = 0; ready && video < 2; ++video) {
        if (sources_[video] && !sources_[video]->start(0)) {
            beginPlayingLive();
            return;
        }
    }
    if (!ready) {
        beginPlayingLive();
        return;
    }
    beginPlaying();
}

void SequencePlayback::beginPlayingLive() {
    fromMemory_ = false;
    // The message goes out even when the live videos then play.
    if (notify_) notify_(IdPreDecodeFailed, tableText(IdPreDecodeFailed));
    closeSources();
    // The live sources were closed when the memory ones replaced them, so they are made again from
    // the runner's paths.
    const int count = runner_->sourceCount() > 1 ? 2 : 1;
    for (int video = 0; video < count; ++video) {
        PlayerResult<> made = makeSource(video);
        if (!made) {
            if (notify_) notify_(made.error().id, errorMessage(made.error()));
            closeSources();
            runner_ = nullptr;
            // runner_ is already null here, so start and the windows do nothing until the owner
            // opens the step again.
            if (abandoned_) abandoned_();
            return;
        }
    }
    beginPlaying();
}

PlayerResult<> SequencePlayback::makeSource(int video) {
    const bool pair = runner_->sourceCount() > 1;
    // The message set depends on whether the step plays a pair, not on how many sources are open.
    const VideoErrors& errors = pair ? kPairErrors[video] : kSingleErrors;
    const std::optional<std::string> path =
        pair ? runner_->pairVideoPath(step_, video) : runner_->stepVideoPath(step_);
    // The runner gave no file name for this step or video.
    if (!path) return playerFailure(IdNoFilenameFromTask);
    if (!fileOpensForReading(*path))
        return playerFailure(errors.missing, *path, std::strerror(errno));
    // The path was just read successfully, so a failure here is the factory's own, with its reason
    // passed on.
    Result<std::unique_ptr<VideoSource>> opened = makeSource_(*path, view_.videoSink(video));
    if (!opened) return playerFailure(errors.cannotOpen, *path, opened.error());
    std::unique_ptr<VideoSource> source = std::move(*opened);
    // Figures no clock or progress bar can work with are refused like a file
    // that cannot be opened.
    if (source->frameCount() <= 0 || source->rate() <= 0 || source->rateScale() <= 0) {
        source->close();
        return playerFailure(errors.cannotOpen, *path, "no frames or no frame rate");
    }
    // The decoder's description is stored before start, so it is recorded even if decoding then
    // cannot start.
    if (pair) {
        runner_->storePairDecoderInfo(step_, video, source->describe());
    } else {
        runner_->storeDecoderInfo(step_, source->describe());
    }
    // Kept in sources_ before start, so a start failure leaves it for the caller's closeSources to
    // stop and close.
    sources_[video] = std::move(source);
    sourcePaths_[video] = *path;
    if (!sources_[video]->start(0))
        return playerFailure(errors.cannotStart, *path, "decoding cannot start");
    return {};
}

void SequencePlayback::close(SequenceEnd end) {
    if (!sources_[0] && !sources_[1]) return;
    // Preparation still running: the decoder thread is cancelled and dropped before closeSources,
    // since it writes into those sources, and the pending poll is cancelled.
    if (preDecoder_) {
        // Nothing played yet: no record to end.
        preDecoder_->cancel();
        preDecoder_.reset();
        clock_.cancel(TimerId::Preparation);
        if (preparing_) preparing_(std::nullopt);
        closeSources();
        sourcePaths_[0].clear();
        sourcePaths_[1].clear();
        fromMemory_ = false;
        runner_ = nullptr;
        return;
    }
    if (end == SequenceEnd::Finished) {
        // A file cut short ends the sequence before its header's frames.
        for (int video = 0; video < 2; ++video) {
            const VideoSource* s = sources_[video].get();
            // A source with fewer decodable frames than its header declares is logged with how
            // many frames it showed.
            if (s && s->declaredFrameCount() > s->frameCount())
                log_.endedShort(ShortVideo{video, framesShown(video), s->declaredFrameCount()});
        }
    }
    // The record ends before the sources stop, while framesShown still reads from them.
    log_.endSequence(end);
    // All sources stop before the windows hide and the sources close.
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
    fromMemory_ = false;
    runner_ = nullptr;
}

void SequencePlayback::endOfSequence() {
    // Paused first, so no frame timer is pending once the sources close; the owner hears of the
    // end only when everything is closed.
    pause();
    close(SequenceEnd::Finished);
    if (ended_) ended_();
}

// ---- Seeking ----------------------------------------------------------------

PlayerResult<> SequencePlayback::seekBack() {
    auto target = [this](int video) {
        // Three seconds in frames of the video's own rate, floored at frame 0: at 25 fps with 100
        // frames shown, the target is 25.
        const int64_t back = static_cast<int64_t>(static_cast<double>(exactRate(video)) * 3.0);
        return static_cast<int32_t>(std::max<int64_t>(0, framesShown(video) - back));
    };
    int failed = -1;
    if (!sources_[1]) {
        // A single video shows its frame during the seek; a pair seeks without showing and redraws
        // both once both have landed.
        if (!sources_[0]->seekAndShow(target(0), true)) failed = 0;
        frameTaken_[0] = framesShown(0) - 1;
    } else {
        // On the common clock both land on the first video's frame number.
        const int32_t first = target(0);
        const int32_t second = runner_->commonClock() ? first : target(1);
        if (!sources_[0]->seekAndShow(first, false)) failed = 0;
        // The second video is sought only if the first succeeded.
        if (failed < 0 && !sources_[1]->seekAndShow(second, false)) failed = 1;
        if (failed < 0) {
            sources_[0]->redraw();
            sources_[1]->redraw();
            frameTaken_[0] = framesShown(0) - 1;
            frameTaken_[1] = framesShown(1) - 1;
        }
    }
    if (failed >= 0) {
        // Like a failed open: the sources close and the step can be played
        // again from its start.
        const bool pair = runner_->sourceCount() > 1;
        const int id = pair ? kPairErrors[failed].cannotStart : kSingleErrors.cannotStart;
        // The path is copied because close clears sourcePaths_.
        const std::string path = sourcePaths_[failed];
        close(SequenceEnd::Failed);
        return playerFailure(id, path, "the video cannot be sought back");
    }
    // The sides are counted again from the swap frames before the new position, then one present
    // with no pair logging.
    recomputeSwap();
    present(false);
    reportProgress();
    notePresented(0);
    notePresented(1);
    prepareAhead();
    log_.clockRestarted();
    // The next start anchors the clocks at the frame sought to instead of resuming.
    clocksNeedAnchor_ = true;
    return {};
}

// ---- Windows ----------------------------------------------------------------

void SequencePlayback::layoutVideos() {
    // Needs the runner and the first source; a missing second source leaves its size
    // default-constructed.
    if (!runner_ || !sources_[0]) return;
    Size sizes[2];
    for (int video = 0; video < 2; ++video) {
        if (!sources_[video]) continue;
        sizes[video] = Size{sources_[video]->width(), sources_[video]->height()};
    }
    LayoutRequest request = stepLayoutRequest(*runner_, step_, view_.videoArea(),
                                              view_.captionHeight(), sizes[0], sizes[1]);
    // The count comes from the sources actually open, whatever the request was built with.
    request.sourceCount = sources_[1] ? 2 : 1;
    const VideoWindows placed =
        swapped_ ? layoutVideosSwapped(request) : quovis::layoutVideos(request);
    for (int video = 0; video < 2; ++video) {
        windows_.window[video] = placed.window[video];
        windows_.strip[video] = placed.strip[video];
        // Each open source is given its window's size.
        if (sources_[video]) {
            sources_[video]->setPlacement(placed.window[video].width(),
                                          placed.window[video].height());
        }
    }
}

void SequencePlayback::showVideoWindows() {
    for (int video = 0; video < 2; ++video) {
        // A window shows only over a source of this test.
        windows_.shown[video] = runner_ && shown_[video] && sources_[video] != nullptr;
    }
    view_.showVideoWindows(windows_);
}

void SequencePlayback::switchVideos() {
    // With one source the second flag also flips, but showVideoWindows keeps that window hidden.
    shown_[0] = !shown_[0];
    shown_[1] = !shown_[1];
    showVideoWindows();
}

void SequencePlayback::hideWindows() {
    shown_[0] = shown_[1] = false;
    showVideoWindows();
}

void SequencePlayback::repaint() {
    // The last pictures are redrawn and put on screen in one present, with nothing logged for the
    // pair.
    for (auto& source : sources_)
        if (source) source->redraw();
    present(false);
}

std::optional<LoggedVote> SequencePlayback::vote(Side side,
                                                 std::optional<ClockTime> pressedAt) {
    // No votes while decoding into memory: no frames are on screen yet.
    if (preDecoder_) return std::nullopt;
    if (side == Side::Right && !sources_[1]) return std::nullopt;
    // The key names a side of the screen; the vote goes to the video shown
    // there, numbered as the result file numbers it.
    int video = sideIndex(side);
    // Once swapped the sides name the other video: the Right key then votes for video 0.
    if (swapped_ && sources_[1]) video = 1 - video;
    if (!sources_[video]) return std::nullopt;
    std::optional<int64_t> frames;
    // A press time with no record at or before it falls back to the frame on screen now.
    if (pressedAt) frames = framesShownAt(video, *pressedAt);
    const LoggedVote voted{side, video, static_cast<int>(frames.value_or(framesShown(video)))};
    log_.vote(voted);
    // A new vote restarts the flash at full level, even over a flash still running.
    flashCountdown_[sideIndex(side)] = kFlashLevels;
    clock_.callAt(flashTimer(side), clock_.now() + kFlashPeriod);
    return voted;
}

std::optional<int64_t> SequencePlayback::framesShownAt(int video, ClockTime at) const {
    if (video < 0 || video > 1 || !sources_[video] || at > clock_.now()) return std::nullopt;
    const std::deque<Presented>& record = presented_[video];
    // The last presentation at or before `at`.
    auto after = std::upper_bound(record.begin(), record.end(), at,
                                  [](ClockTime t, const Presented& p) { return t < p.at; });
    // `at` is earlier than the oldest entry kept.
    if (after == record.begin()) return std::nullopt;
    return std::prev(after)->framesShown;
}

void SequencePlayback::notePresented(int video) {
    if (!sources_[video]) return;
    std::deque<Presented>& record = presented_[video];
    const ClockTime now = clock_.now();
    // Appended even when the frame was held, so the record shows the count unchanged at that time.
    record.push_back(Presented{framesShown(video), now});
    // The oldest entry kept is the one on screen a history's length ago.
    while (record.size() > 1 && record[1].at <= now - kPresentedHistory) record.pop_front();
}

void SequencePlayback::reanchorIfLate(int clockIndex, ClockTime painted) {
    const int64_t shown = framesShown(clockIndex);
    // The clock is given the index of the frame on screen; nothing happens before the first frame.
    // Clock 0 also reads video 0's count when it is the common clock.
    if (shown > 0) frameClocks_[clockIndex].reanchorIfLate(shown - 1, painted);
}

// ---- Clocks -----------------------------------------------------------------

bool SequencePlayback::commonClockInUse() const {
    return runner_ && sources_[1] && runner_->commonClock();
}

void SequencePlayback::start() {
    // Does nothing while closed or while decoding into memory; beginPlaying calls it again later.
    if (!runner_ || !sources_[0] || preDecoder_) return;
    const ClockTime now = clock_.now();
    auto run = [&](int clockIndex, long double framesPerSecond, int video, TimerId id) {
        FrameClock& clock = frameClocks_[clockIndex];
        const int64_t shown = framesShown(video);
        // A fresh clock is made when anchoring is needed or the rate changed. It puts the frame on
        // screen (shown - 1) at now, so with one frame shown, frame 0 is now and the timer goes
        // off for frame 1.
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
        // The common clock runs at the mean of both exact rates, so 24 and 25 give 24.5.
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

void SequencePlayback::pause() {
    // Zeroed countdowns make the next flash tick clear any flash on screen.
    flashCountdown_[0] = flashCountdown_[1] = 0;
    const ClockTime now = clock_.now();
    if (commonClockRunning_) {
        clock_.cancel(TimerId::CommonFrame);
        // Each running clock is paused at the same instant, so resume in start can leave the time
        // stopped out of its schedule.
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

long double SequencePlayback::exactRate(int video) const {
    const VideoSource* s = source(video);
    if (!s || s->rateScale() == 0) return 0;
    // An exact frame rate such as 30000/1001, about 29.97; zero without a source or with a zero
    // scale.
    return static_cast<long double>(s->rate()) / static_cast<long double>(s->rateScale());
}

int64_t SequencePlayback::framesShown(int video) const {
    const VideoSource* s = source(video);
    // Counts frames already read from the first, which is also the relative number of the next
    // frame.
    return s ? int64_t(s->position()) - int64_t(s->firstFrame()) : 0;
}

void SequencePlayback::advanceAll() {
    advancePair(clock_.now());
    prepareAhead();
}

void SequencePlayback::prepareAhead() {
    // Once the frames are on screen: the next tick then only has to show
    // them, and a slow decode delays no paint that is due before it ends.
    if (fromMemory_ && sources_[0] && sources_[1]) {
        // From memory, preparing is converting the stored frames to the
        // windows' pictures; the two sources share nothing, so the second
        // converts on a thread of its own, joined here, beside the first.
        // Without a thread to be had it converts after the first.
        VideoSource& second = *sources_[1];
        // If no thread can be had, std::thread throws std::system_error; beside then stays
        // unjoinable and is not joined. It captures second by reference, which is only valid
        // because it is joined before return.
        std::thread beside;
        try {
            beside = std::thread([&second] { second.prepareNext(); });
        } catch (const std::system_error&) {
            second.prepareNext();
        }
        sources_[0]->prepareNext();
        if (beside.joinable()) beside.join();
        return;
    }
    // Live sources, or a single one, prepare one after the other.
    for (auto& source : sources_)
        if (source) source->prepareNext();
}

bool SequencePlayback::advancePair(ClockTime due) {
    if (!runner_ || !sources_[0]) return false;
    VideoSource& first = *sources_[0];
    // Sides change from the moment the swap frame itself is on screen; only a
    // pair on one clock has swap frames.
    const bool swapFrame = commonClockInUse() && runner_->isSwapFrame(first.position());
    const bool firstShown = first.nextFrame(true);
    if (firstShown) frameTaken_[0] = framesShown(0) - 1;
    bool held = false;
    // Only on the common clock is an undecodable first frame stepped past, so both videos keep the
    // same frame number; on separate clocks the second then does not advance here.
    if (!firstShown && !atEnd(first) && commonClockInUse()) {
        stepPastUndecodable(first);
        held = true;
    }
    // The second advances only with the first, keeping the pair in step.
    if (sources_[1] && (firstShown || held)) {
        VideoSource& second = *sources_[1];
        if (second.nextFrame(true)) {
            frameTaken_[1] = framesShown(1) - 1;
        } else if (!atEnd(second)) {
            stepPastUndecodable(second);
            held = true;
        }
    }
    if (firstShown || held) {
        notePresented(0);
        notePresented(1);
    }
    if (firstShown && !held) {
        // Lateness is logged only for a real paint; a held frame is logged as held instead.
        log_.framePainted(due, clock_.now(), frameClocks_[0].period());
    } else if (held) {
        log_.frameHeld();
    }
    if (swapFrame && (firstShown || held)) {
        // A swap frame toggles the sides, so two swap frames bring them back.
        swapped_ = !swapped_;
        layoutVideos();
        showVideoWindows();
    }
    // Where the windows are now: a swap frame appears on its new side.
    present(firstShown || held);
    return firstShown;
}

void SequencePlayback::recomputeSwap() {
    bool swapped = false;
    // Every swap frame before the position toggles once: with swap frames at 50 and 120 and the
    // position at 100, the count is one, so the videos are swapped.
    if (commonClockInUse() && runner_->swapFramesEnabled()) {
        const VideoSource& first = *sources_[0];
        for (int32_t frame = first.firstFrame(); frame < first.position(); ++frame) {
            if (runner_->isSwapFrame(frame)) swapped = !swapped;
        }
    }
    // The windows are laid out again only when the sides really change.
    if (swapped == swapped_) return;
    swapped_ = swapped;
    layoutVideos();
    showVideoWindows();
}

void SequencePlayback::reportProgress() {
    // The further of the two videos is reported; with no source nothing is reported.
    int best = -1;
    for (int video = 0; video < 2; ++video) {
        const VideoSource* s = source(video);
        if (!s || s->frameCount() <= 0) continue;
        best = std::max(best, progressOf(framesShown(video), s->frameCount()));
    }
    if (best >= 0 && progressed_) progressed_(best);
}

void SequencePlayback::onTimer(TimerId id) {
    switch (id) {
        case TimerId::CommonFrame:
            // The running flags drop a timer that fires after pause has stopped its clock.
            if (commonClockRunning_) commonTick();
            break;
        case TimerId::FirstFrame:
            if (frameClockRunning_[0]) tickFrame(0);
            break;
        case TimerId::SecondFrame:
            if (frameClockRunning_[1]) tickFrame(1);
            break;
        case TimerId::LeftFlash:
            tickFlash(Side::Left);
            break;
        case TimerId::RightFlash:
            tickFlash(Side::Right);
            break;
        case TimerId::Preparation:
            checkPreparation();
            break;
        case TimerId::GreyInterval:
        case TimerId::BreakTick:
            break;  // the session's
    }
}

void SequencePlayback::commonTick() {
    FrameClock& clock = frameClocks_[0];
    // The due time is read for the frame about to show, before advancePair moves the count.
    advancePair(clock.dueOf(framesShown(0)));
    reanchorIfLate(0, clock_.now());
    reportProgress();
    // The sequence ends as soon as either video runs out.
    if (atEnd(*sources_[0]) || (sources_[1] && atEnd(*sources_[1]))) {
        endOfSequence();
        return;
    }
    prepareAhead();
    // The next tick is scheduled from the count after this one.
    clock_.callAt(TimerId::CommonFrame, clock.tickTimeOf(framesShown(0), clock_.now()));
}

void SequencePlayback::tickFrame(int video) {
    VideoSource* s = sources_[video].get();
    // A tick for a video with no source ends the sequence.
    if (!s) {
        endOfSequence();
        return;
    }
    FrameClock& clock = frameClocks_[video];
    const ClockTime due = clock.dueOf(framesShown(video));
    const bool shown = s->nextFrame(true);
    if (shown) frameTaken_[video] = framesShown(video) - 1;
    present(false);
    const ClockTime now = clock_.now();
    if (shown) notePresented(video);
    // Only video 0's clock is logged, like the common clock's paints.
    if (video == 0) {
        if (shown) {
            log_.framePainted(due, now, clock.period());
        } else {
            log_.frameHeld();
        }
    }
    // A held frame does not re-anchor, so a decode failure does not shift the schedule.
    if (shown) reanchorIfLate(video, now);
    reportProgress();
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

void SequencePlayback::present(bool pairTick) {
    view_.presentFrames();
    // Logging is done only on a tick of the common clock; other presents just paint.
    if (!pairTick || !commonClockInUse()) return;
    // Both windows took their pictures in this present: the sides differ only
    // when one held its last picture (a frame it could not decode).
    const int64_t apart = frameTaken_[0] < 0 || frameTaken_[1] < 0
                              ? 0
                              : std::abs(frameTaken_[0] - frameTaken_[1]);
    // The common clock's period, also before the clock first runs (open).
    log_.pairPresented(apart, FrameClock((exactRate(0) + exactRate(1)) * 0.5L).period());
}

void SequencePlayback::tickFlash(Side side) {
    const int i = sideIndex(side);
    // The countdown itself is the level shown, from kFlashLevels down to 1.
    if (flashCountdown_[i] > 0) {
        view_.setFlash(side, flashCountdown_[i]);
        flashShown_[i] = true;
        --flashCountdown_[i];
        clock_.callAt(flashTimer(side), clock_.now() + kFlashPeriod);
    } else {
        // Clears only a flash that was shown, so a vote whose countdown pause zeroed before its
        // first tick paints nothing.
        if (flashShown_[i]) view_.setFlash(side, 0);
        flashShown_[i] = false;
    }
}

}  // namespace quovis
