#pragma once
// One sequence on screen: the step's video sources (one, or two side by
// side), the frame clocks that pace them (one common clock for a pair, or one
// per video), the swap frames that exchange the sides, the vote flashes, and
// the playback log's record of the sequence. The task player opens it when a
// step starts to play and acts on its end; the playback benchmark drives it
// the same way. Qt-free: windows and time come through PlayerView and
// PlayerClock.
//
// Threads: every operation runs on the user-interface thread, and so does
// onTimer, which the owner of the clock's handler calls.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "player/control/FrameClock.h"
#include "player/control/PlaybackLog.h"
#include "player/control/PlayerClock.h"
#include "player/control/PlayerError.h"
#include "player/control/PlayerView.h"
#include "player/control/PreDecodePlan.h"
#include "player/control/VideoLayout.h"
#include "player/methods/MethodRunner.h"
#include "player/video/MemoryVideoSource.h"
#include "player/video/PreDecoder.h"
#include "player/video/VideoSource.h"

namespace quovis {

// Opens a video for playback into a window, or says why it cannot.
using VideoSourceFactory = std::function<Result<std::unique_ptr<VideoSource>>(
    const std::string& path, FrameSink* window)>;

// Opens a video to be decoded into memory before it plays.
using PreDecodedSourceFactory = std::function<Result<std::unique_ptr<PreDecodedSource>>(
    const std::string& path, FrameSink* window)>;

// Playing from memory when live decoding is too slow. Without liveSpeed every
// sequence plays live.
struct PreDecodeParts {
    // Times real time the started sources decode at live, for a clock of
    // framesPerSecond (measureLiveSpeed); the sources are left started at
    // their first frame.
    std::function<double(std::span<VideoSource* const> sources, double framesPerSecond)>
        liveSpeed;
    // Null: the machine's free memory (SystemMemory).
    const MemoryBudget* budget = nullptr;
    PreDecodedSourceFactory makeSource = createMemoryVideoSource;
};

// What a sequence plays with. The references must outlive it.
struct SequencePlaybackParts {
    PlayerView& view;
    PlayerClock& clock;
    PlaybackLog& log;
    VideoSourceFactory makeSource = createVideoSource;
    // The progress bar's value after a tick or a seek; may be empty.
    std::function<void(int progress)> progressed;
    // The sequence has reached its end: its clocks are stopped and its
    // sources closed. The owner goes on from there (marks, next step); may
    // be empty.
    std::function<void()> ended;
    PreDecodeParts preDecode = {};
    // While the sequence is decoded into memory: how far, 0 to 100; none
    // once it is done or given up. May be empty.
    std::function<void(std::optional<int> percent)> preparing = {};
    // A message for the expert (the message id and its text); may be empty.
    std::function<void(int id, const std::string& text)> notify = {};
    // The prepared sequence could not begin (its videos could not be played
    // live either, after the message said why): the sources are closed and
    // the step can be played again from its start. May be empty.
    std::function<void()> abandoned = {};
};

class SequencePlayback {
public:
    explicit SequencePlayback(SequencePlaybackParts parts);
    // Stops and closes the sources still open.
    ~SequencePlayback();
    SequencePlayback(const SequencePlayback&) = delete;
    SequencePlayback& operator=(const SequencePlayback&) = delete;

    // Opens the sources of the runner's step (handing it each decoder's
    // description), lays out and shows their windows, shows the first frames
    // and starts the clocks. When live decoding is too slow (PreDecodeParts)
    // and the sequence fits into memory, the sources are decoded into memory
    // first, off this thread: open then returns with preparing() true, and
    // the rest follows on the Preparation timer once they are ready. On failure the sources opened are closed again
    // and the error names the message, the video and the cause. The runner must stay
    // until close.
    PlayerResult<> open(MethodRunner& runner, int step);
    // Runs the clocks: from the frame on screen after open or a seek,
    // otherwise resuming where pause stopped them.
    void start();
    // Stops the clocks and ends the flashes.
    void pause();
    // Three seconds back on each video's own rate (on the common clock both
    // land on the first video's frame number), with the clocks stopped. The
    // frames there are shown, the sides recomputed and the progress reported.
    // On failure the sources are closed (SequenceEnd::Failed) and the error
    // names the video.
    PlayerResult<> seekBack();
    // Ends the sequence's record in the log, hides the windows and closes
    // the sources. Nothing happens when no source is open.
    void close(SequenceEnd end);
    // A timer of the clock has fired.
    void onTimer(TimerId id);

    bool isOpen() const { return sources_[0] != nullptr; }
    // The sources are being decoded into memory: the windows, the clocks,
    // votes and seeks wait until they are ready; close cancels it.
    bool preparing() const { return preDecoder_ != nullptr; }
    // The sequence on screen plays from memory.
    bool fromMemory() const { return fromMemory_; }
    // Asks again a little later whether the preparation is done (the owner
    // cannot take its end now, during a modal question).
    void postponePreparationCheck();
    const VideoSource* source(int video) const;
    // Whether the two videos have exchanged sides (a swap frame is on screen).
    bool swapped() const { return swapped_; }
    const VideoWindows& windows() const { return windows_; }
    // Whether the window of video 0 or 1 is meant to show.
    bool shown(int video) const { return shown_[video]; }
    // Shows the hidden window and hides the shown one.
    void switchVideos();
    // Hides both windows.
    void hideWindows();
    // The vote of the key on side: the video shown there and its frame on
    // screen, logged and flashed above that side; none when no video shows
    // there. With pressedAt (the key's own time on the player's clock) the
    // frame is the one that was on screen then, when the presentation record
    // reaches back that far and the time has not yet come; otherwise the
    // frame on screen now.
    std::optional<LoggedVote> vote(Side side, std::optional<ClockTime> pressedAt = std::nullopt);
    // The frame count of video (0 or 1) on screen at `at`, from what was
    // presented when during about the last second; none when `at` is before
    // that record or after now.
    std::optional<int64_t> framesShownAt(int video, ClockTime at) const;
    // The existing sources draw their last pictures again.
    void repaint();

private:
    PlayerResult<> makeSource(int video);
    // The rest of open once the sources are ready to play.
    void beginPlaying();
    // After the live sources are open: decodes into memory when they are too
    // slow and it fits; true when that began.
    bool startPreDecoding();
    // Whether the sources playing from memory could lock all their frames.
    bool memoryLocked() const;
    void checkPreparation();
    // Preparing failed: says so, then opens the videos live and plays them.
    void beginPlayingLive();
    void closeSources();
    void layoutVideos();
    void showVideoWindows();
    bool commonClockInUse() const;
    long double exactRate(int video) const;
    int64_t framesShown(int video) const;
    // One tick of the common clock at open: the first frames are shown,
    // then the next ones decoded.
    void advanceAll();
    bool advancePair(ClockTime due);
    // Each source decodes its next frame ahead of its tick.
    void prepareAhead();
    void commonTick();
    void tickFrame(int video);
    void tickFlash(Side side);
    // The pictures the sources handed over go on screen in one paint; after
    // a tick of the common clock the log learns how far apart the two sides'
    // frames are on screen.
    void present(bool pairTick);
    void recomputeSwap();
    void reportProgress();
    void endOfSequence();
    // A frame of video has been presented (or held): its count and time go
    // into the presentation record.
    void notePresented(int video);
    // After a tick of clock 0 (the common clock, or the first video's) or 1
    // presented its video's frame at `painted`: the clock starts again from
    // that frame when it was late.
    void reanchorIfLate(int clockIndex, ClockTime painted);

    // Given at construction; the references outlive the playback.
    PlayerView& view_;
    PlayerClock& clock_;
    PlaybackLog& log_;
    VideoSourceFactory makeSource_;
    std::function<void(int)> progressed_;
    std::function<void()> ended_;
    PreDecodeParts preDecode_;
    std::function<void(std::optional<int>)> preparing_;
    std::function<void(int, const std::string&)> notify_;
    std::function<void()> abandoned_;
    SystemMemory systemMemory_;

    // User-interface thread only, like every operation and timer. The
    // sources' reading threads touch none of it.
    // The sequence on screen: set by open, cleared by close.
    MethodRunner* runner_ = nullptr;
    int step_ = 0;
    std::unique_ptr<VideoSource> sources_[2];
    std::string sourcePaths_[2];
    bool shown_[2] = {false, false};
    bool swapped_ = false;
    VideoWindows windows_;
    // Frame clocks: the common clock, or one per video.
    FrameClock frameClocks_[2];
    bool commonClockRunning_ = false;
    bool frameClockRunning_[2] = {false, false};
    // Set when playback begins and after a seek: the next start counts the
    // frame on screen as due now instead of resuming the old start.
    bool clocksNeedAnchor_ = true;
    // What each video presented when, oldest first, reaching back about a
    // second: the frame count after the presentation and its time.
    struct Presented {
        int64_t framesShown = 0;
        ClockTime at{0};
    };
    std::deque<Presented> presented_[2];
    // The frame (counted from the video's first) whose picture each video's
    // window last took; -1 before the first.
    int64_t frameTaken_[2] = {-1, -1};
    // Decoding into memory; owned here, joined before the sources go.
    std::unique_ptr<PreDecoder> preDecoder_;
    bool fromMemory_ = false;
    int flashCountdown_[2] = {0, 0};  // by side
    bool flashShown_[2] = {false, false};
};

}  // namespace quovis
